/*
 * Tests the conversions between numbers and text, and the rounding functions beside them.
 * FloatToStr and StrToFloat are checked alone and then against each other. Round, Trunc and
 * RoundToDecimals are checked with ties, with values next to a tie and at the limits of a 64-bit
 * integer. The last test turns the neutral text into the separators of a locale and reads it back.
 */
#include "platform/format/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

TEST(FloatToStr, GeneralFormatTable)
{
    // Fifteen significant digits are written, which hides the error in 0.1 + 0.2. Exponents start
    // at 1E15 and below 0.0001. The choice is made after rounding: 999999999999999.9 becomes 1E15.
    // Negative zero shows no sign.
    const struct
    {
        double value;
        const char *expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-42, "-42"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456.789, "123456.789"},
        {0.0001, "0.0001"},
        {1e-5, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {999999999999999, "999999999999999"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1e16, "1E16"},
        {1e20, "1E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1.5e300, "1.5E300"},
        {5e-324, "4.94065645841247E-324"},
        {DBL_MAX, "1.79769313486232E308"},
        {std::nan(""), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.expected)) << c.value;
}

TEST(FloatToStr, OtherPrecisionsAndIntegers)
{
    EXPECT_EQ(FloatToStrGeneral(0.1, 17), "0.10000000000000001");
    EXPECT_EQ(FloatToStrGeneral(2.0 / 3, 3), "0.667");
    // 1234 has more integer digits than the precision allows, so it changes to the exponent form.
    EXPECT_EQ(FloatToStrGeneral(1234, 3), "1.23E3");
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-17), "-17");
    // The smallest 64-bit integer has no positive counterpart, so it cannot simply be negated
    // before its digits are written.
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(StrToFloat, AcceptsPointAndComma)
{
    // A comma is a decimal separator here, and blanks around the number are ignored. A value too
    // small for a double, such as 1e-400, gives 0 and is no error.
    const struct
    {
        const char *text;
        double expected;
    } cases[] = {
        {"1.5", 1.5},     {"1,5", 1.5},       {" -2.25 ", -2.25}, {"+3", 3},      {"1e3", 1000},
        {"1E-5", 1e-5},   {"2,5e+2", 250},    {".5", 0.5},        {",5", 0.5},    {"5.", 5},
        {"1e-400", 0},    {"007", 7},         {"-0", 0},          {"4.94065645841247E-324", 5e-324},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StrToFloat(QString::fromLatin1(c.text)), c.expected) << c.text;
        // Starts at a value that no row expects, so a call that returns true without writing would
        // be noticed.
        double value = -1;
        EXPECT_TRUE(TryStrToFloat(QString::fromLatin1(c.text), value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(StrToFloat, RefusesEverythingElse)
{
    // "1,234.5" is refused because the comma already counts as the decimal separator. Overflow is
    // an error, unlike underflow. The words that FloatToStr writes for non-finite values are not
    // read back.
    for (const char *text : {"", " ", "abc", "1.2.3", "1,2.3", "1,234.5", "1e", "e5", "--1", "1 000", "0x10",
                             "NAN", "INF", "-inf", "1e400", "-1e400", "1.5mV", ".", "+", "1e+"}) {
        double value = 7;
        EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(text), value)) << text;
        // On failure the caller's variable keeps its old value.
        EXPECT_EQ(value, 7) << text;
        EXPECT_THROW(StrToFloat(QString::fromLatin1(text)), EConvertError) << text;
    }
    try {
        StrToFloat(QStringLiteral("abc"));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
}

TEST(StrToFloat, ReadsBackWhatFloatToStrWrites)
{
    // Texts are compared, not numbers: fifteen digits do not restore every double, and -1.0 / 3
    // comes back slightly different.
    for (double v : {0.1, -1.0 / 3, 1e-5, 1e15, 6.02214076e23, 1e-300})
        EXPECT_EQ(FloatToStr(StrToFloat(FloatToStr(v))), FloatToStr(v));
    // Seventeen digits are enough to restore any double exactly.
    EXPECT_EQ(StrToFloat(FloatToStrGeneral(0.1, 17)), 0.1);
}

TEST(Round, HalfToEven)
{
    // 0.49999999999999994 is the largest double below one half; adding 0.5 and cutting off would
    // wrongly give 1. Near 1e15 halves are still stored exactly, so that row is a true tie. The
    // last value is the lowest that fits.
    const struct
    {
        double value;
        std::int64_t expected;
    } cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},  {3.5, 4},   {-0.5, 0},  {-1.5, -2},
        {-2.5, -2}, {0.49999999999999994, 0}, {2.5000000000000004, 3}, {-7.6, -8},
        {1e15 + 0.5, 1000000000000000}, {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(Trunc, TowardZero)
{
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(0.999), 0);
    EXPECT_EQ(Trunc(-0.5), 0);
    EXPECT_EQ(Trunc(1e18), 1000000000000000000);
}

TEST(Round, NoIntegerForNonFiniteOrHugeValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 9223372036854775808.0 is 2^63, one more than the largest 64-bit integer, while its negative
    // still fits and is accepted by Round.
    for (double v : {std::nan(""), inf, -inf, 9.3e18, -9.3e18, 9223372036854775808.0}) {
        EXPECT_THROW(Round(v), EInvalidOp) << v;
        EXPECT_THROW(Trunc(v), EInvalidOp) << v;
    }
    try {
        Round(std::nan(""));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains("Round(NAN)")) << e.Message().toStdString();
    }
}

TEST(RoundToDecimals, HalfToEvenOnTheScaledValue)
{
    // 0.125 scales to 12.5 and goes to the even 12, while 0.375 scales to 37.5 and goes to 38.
    EXPECT_EQ(RoundToDecimals(0.125, 2), 0.12);
    EXPECT_EQ(RoundToDecimals(0.375, 2), 0.38);
    EXPECT_EQ(RoundToDecimals(-0.125, 2), -0.12);
    EXPECT_EQ(RoundToDecimals(12.5, 0), 12);
    // A negative number of decimals acts like 0; it does not round to tens.
    EXPECT_EQ(RoundToDecimals(13.5, -1), 14);
    EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), 2)));
    // Scaling this value by 10^10 would overflow to infinity, so it comes back unchanged.
    EXPECT_EQ(RoundToDecimals(1e308, 10), 1e308);
}

TEST(ToLocaleSeparators, SwapsPointAndGroupForTheUserInterface)
{
    // Both characters must change in one pass: replacing the commas first and then all points
    // would give "1,234,5".
    EXPECT_EQ(ToLocaleSeparators(QStringLiteral("1,234.5"), QLocale(QLocale::German)), "1.234,5");
    EXPECT_EQ(ToLocaleSeparators(QStringLiteral("1,234.5"), QLocale::c()), "1,234.5");
    EXPECT_EQ(StrToFloat(ToLocaleSeparators(FloatToStr(2.75), QLocale(QLocale::German))), 2.75);
}
