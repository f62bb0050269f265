/*
 * Checks FormatFloat against tables of values and expected texts, one table per pattern. The
 * tables go through one shared helper that puts the pattern and value into the failure message.
 * They lead from plain decimals to scientific, grouped and sectioned patterns, and then to inputs
 * that a pattern does not lay out, such as huge or non-finite values. The last test sets the
 * rounding used here against Round and RoundToDecimals. The tests share no state, so their order
 * does not matter.
 */
#include "platform/format/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case
{
    double value;
    const char *expected;
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. Patterns and
// expected texts are read as Latin-1, so keep them ASCII.
void ExpectPattern(const char *pattern, std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(pattern), c.value), QString::fromLatin1(c.expected))
            << "pattern " << pattern << ", value " << c.value;
}

} // namespace

// The last shown digit rounds half away from zero; exact binary halves (x/2^k) show it.
TEST(FormatFloat, VolumePattern)
{
    // Seven decimals at most: 0.00390625 has eight and ends in a 5, so it becomes 0.0039063. A
    // negative value that rounds to zero loses its minus sign.
    ExpectPattern("###0.0######", {
        {0, "0.0"},
        {1, "1.0"},
        {12345.678, "12345.678"},
        {0.1234567891, "0.1234568"},
        {-2.5, "-2.5"},
        {1e-8, "0.0"},
        {-1e-8, "0.0"},
        {0.0078125, "0.0078125"},
        {0.00390625, "0.0039063"},
        {1e17, "100000000000000000.0"},
    });
}

TEST(FormatFloat, EightDecimals)
{
    // 0.001953125 has nine decimals and is stored exactly, so its last 5 is a true tie and rounds
    // away from zero on both sides.
    ExpectPattern("#0.0#######", {
        {0.5, "0.5"},
        {1.0 / 3, "0.33333333"},
        {2.0 / 3, "0.66666667"},
        {12, "12.0"},
        {-0.001, "-0.001"},
        {1e-9, "0.0"},
        {0.001953125, "0.00195313"},
        {-0.001953125, "-0.00195313"},
    });
}

TEST(FormatFloat, FiveDecimals)
{
    // 0.000004 and 0.000006 lie on either side of half of the last decimal, so one vanishes and
    // the other becomes 0.00001.
    ExpectPattern("#0.0####", {
        {0.015625, "0.01563"},
        {100, "100.0"},
        {-3.14159265, "-3.14159"},
        {0.000004, "0.0"},
        {0.000006, "0.00001"},
        {0, "0.0"},
    });
}

TEST(FormatFloat, SixFourAndThreeDecimals)
{
    ExpectPattern("#0.0#####", {{1.5, "1.5"}, {0.0078125, "0.007813"}, {-0.0078125, "-0.007813"}, {7, "7.0"}});
    ExpectPattern("#0.0###", {{0.03125, "0.0313"}, {-7, "-7.0"}, {123.45678, "123.4568"}});
    ExpectPattern("#0.0##", {
        {0.0625, "0.063"},
        {12.3456, "12.346"},
        {-100.5, "-100.5"},
        {0, "0.0"},
        {1e-300, "0.0"},
        {-1e-300, "0.0"},
    });
}

TEST(FormatFloat, TwoDecimalPatterns)
{
    // The count of '#' before the point is no limit: 1234567.891 keeps its seven integer digits.
    ExpectPattern("####0.0#", {{2.125, "2.13"}, {-2.125, "-2.13"}, {1234567.891, "1234567.89"}, {0.004, "0.0"}});
    ExpectPattern("#####0.0#", {{0.1, "0.1"}, {1000000, "1000000.0"}, {-0.375, "-0.38"}});
    // Rounding 9.996 carries into a new integer digit and gives 10.00; the optional last zero is
    // then dropped.
    ExpectPattern("#0.0#", {{9.996, "10.0"}, {0.125, "0.13"}, {-0.125, "-0.13"}, {3, "3.0"}});
    ExpectPattern("##0.0#", {{8.5, "8.5"}, {0.999, "1.0"}});
    ExpectPattern("###0.0#", {{-0.98765, "-0.99"}, {42, "42.0"}});
}

// 1.005 is stored as 1.00499999999999989..., so it does not round up.
TEST(FormatFloat, RoundsTheStoredValueNotTheWrittenOne)
{
    ExpectPattern("#0.0#", {{1.005, "1.0"}, {9.995, "9.99"}});
}

TEST(FormatFloat, LeadingZeroPatterns)
{
    ExpectPattern("0.0##", {{0.9876, "0.988"}, {1, "1.0"}, {0.99951, "1.0"}, {-0.25, "-0.25"}});
    ExpectPattern("###0", {{2.5, "3"}, {-2.5, "-3"}, {0.4, "0"}, {12345, "12345"}});
}

// '#' placeholders write nothing for zero digits: 0 shows as an empty text.
TEST(FormatFloat, OptionalDigitsOnly)
{
    // 0.001 rounds to zero at two decimals and so gives the same empty text as 0. For 5 the point
    // goes too, since no decimal follows it.
    ExpectPattern("#.##", {
        {0, ""},
        {0.5, ".5"},
        {5, "5"},
        {3.14159, "3.14"},
        {-2.5, "-2.5"},
        {0.001, ""},
        {1234.5, "1234.5"},
    });
}

// The axis labels of log decades: a two-digit mantissa and an unsigned exponent.
TEST(FormatFloat, ScientificTwoDigitMantissa)
{
    // The mantissa is rounded after scaling to two digits: 125 is 12.5 times 10, and the tie goes
    // up to 13E1.
    ExpectPattern("##E-0", {
        {10, "10E0"},
        {100, "10E1"},
        {1000, "10E2"},
        {10000, "10E3"},
        {100000, "10E4"},
        {12345, "12E3"},
        {125, "13E1"},
        {0.5, "50E-2"},
        {-100, "-10E1"},
    });
}

TEST(FormatFloat, ScientificWithSignAndExponentDigits)
{
    // 9.999 rounds to 10.00, which has one integer digit too many, so the mantissa returns to 1.00
    // and the exponent grows by one.
    ExpectPattern("0.00E+00", {{12345, "1.23E+04"}, {0.000123, "1.23E-04"}, {-1, "-1.00E+00"}, {9.999, "1.00E+01"}});
    // With "e-" a sign is written for negative exponents only; the zeros set the least number of
    // exponent digits. The letter comes out as a capital E.
    ExpectPattern("0.0e-000", {{1.5e-20, "1.5E-020"}, {2e100, "2.0E100"}});
}

TEST(FormatFloat, ThousandsSeparators)
{
    ExpectPattern("#,##0.00", {{1234567.891, "1,234,567.89"}, {0, "0.00"}, {-1234.5, "-1,234.50"}, {999, "999.00"}});
    ExpectPattern("#,##0", {{1000, "1,000"}, {12, "12"}, {123456789, "123,456,789"}});
}

TEST(FormatFloat, SectionsAndLiterals)
{
    // The section is chosen after rounding: 0.01 and -0.01 become 0.0 and take the third one. The
    // second section writes no minus of its own.
    ExpectPattern("0.0;(0.0);\"zero\"", {{1.25, "1.3"}, {-1.25, "(1.3)"}, {0, "zero"}, {0.01, "zero"}, {-0.01, "zero"}});
    // An empty negative section falls back to the first one, with a minus sign.
    ExpectPattern("0.0;;", {{-2, "-2.0"}});
    ExpectPattern("0.0 \"mV\"", {{1.5, "1.5 mV"}});
    // The minus stands before the whole text, in front of the literal too.
    ExpectPattern("'x='0", {{-4, "-x=4"}});
    // The percent sign is a plain literal here; the value is not multiplied by 100.
    ExpectPattern("0%", {{50, "50%"}});
}

TEST(FormatFloat, StatisticsTablePattern)
{
    ExpectPattern("#################0.0##", {{12.345, "12.345"}, {12.5, "12.5"}, {12, "12.0"}, {-0.0004, "0.0"}});
    // Doubles of this size are 16 apart, so the literal ending in 678 is already stored as ...680.
    ExpectPattern("#################0.0", {{123456789012345678.0, "123456789012345680.0"}});
}

// Above 18 integer digits a fixed pattern gives up and writes the general format.
TEST(FormatFloat, HugeValuesFallBackToGeneralFormat)
{
    // 1e18 has 19 integer digits and is the first power of ten to fall back; 1e17 still follows
    // its pattern.
    ExpectPattern("#0.0", {{1e18, "1E18"}, {-2.5e30, "-2.5E30"}});
}

TEST(FormatFloat, NonFiniteValuesAndEmptyPattern)
{
    const double inf = std::numeric_limits<double>::infinity();
    ExpectPattern("#0.0##", {{std::nan(""), "NAN"}, {inf, "INF"}, {-inf, "-INF"}});
    ExpectPattern("", {{1.5, "1.5"}, {1e-7, "1E-7"}});
}

// Round is half to even on the binary value; FormatFloat rounds half away from zero.
TEST(FormatFloat, DiffersFromRoundToDecimals)
{
    // Both start from 0.125, which is an exact tie at two decimals; rounding first gives 0.12, and
    // formatting that cannot bring the 0.13 back.
    EXPECT_EQ(FormatFloat("0.00", 0.125), "0.13");
    EXPECT_EQ(FormatFloat("0.00", RoundToDecimals(0.125, 2)), "0.12");
    EXPECT_EQ(FormatFloat("0", 2.5), "3");
    EXPECT_EQ(Round(2.5), 2);
}
