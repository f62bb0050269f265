/*
 * Pins down the text helpers with small tables and single calls: spreadsheet columns and cell
 * references, numbers found in text, iteration marks, name=value lines, file extensions and scale
 * codes. The helpers are free functions that share no state, so the tests can run in any order.
 * Much of the table space goes to empty input and to the values on either side of a limit.
 */
#include "foundation/text_routines.h"

#include <gtest/gtest.h>

TEST(IntToExcelColumn, LettersOfColumnNumbers)
{
    // The letters count in base 26 without a zero digit: 27 is 1 x 26 + 1, so "AA", and 702 is 26
    // x 26 + 26, so "ZZ", the last name with two letters.
    const struct { int n; const char *letters; } cases[] = {
        {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {677, "ZA"}, {702, "ZZ"}};
    for (const auto &c : cases)
        EXPECT_EQ(intToExcelColumn(c.n), QString::fromLatin1(c.letters)) << c.n;
}

TEST(IntToExcelColumn, BeyondZZRaisesWithTheNumber)
{
    // Caught by hand because the message is compared as well as the type.
    try {
        intToExcelColumn(703);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("invalide parameter to intToExcelColumn: 703"));
    }
    // Column 0 would give "@"; it is refused the same way.
    EXPECT_THROW(intToExcelColumn(0), Exception);
}

TEST(IsCellReference, Table)
{
    // One or two capitals followed by digits up to the end: "ABC1" has a letter too many and "A1B"
    // a letter after the digits.
    const struct { const char *text; bool ok; } cases[] = {
        {"A1", true}, {"AB12", true}, {"A12", true}, {"Z9", true}, {"AB", false}, {"ABC1", false},
        {"a1", false}, {"A", false}, {"", false}, {"1A", false}, {"A1B", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsCellReference(QString::fromLatin1(c.text)), c.ok) << c.text;
}

TEST(NumbersInText, FirstAndLastRunOfDigits)
{
    // The result is text, so the leading zeros of "007" survive; text without a digit gives "0",
    // not an empty string.
    EXPECT_EQ(FirstNumberIn("x12y345"), "12");
    EXPECT_EQ(LastNumberIn("x12y345"), "345");
    EXPECT_EQ(FirstNumberIn("007abc"), "007");
    EXPECT_EQ(LastNumberIn("run 9"), "9");
    EXPECT_EQ(FirstNumberIn("no digits"), "0");
    EXPECT_EQ(LastNumberIn(""), "0");
}

TEST(ReplaceIterationMark, FirstMarkOrPrefix)
{
    EXPECT_EQ(ReplaceIterationMark("run#.fcs", 12), "run12.fcs");
    // Only the first mark is replaced, the second stays in the name.
    EXPECT_EQ(ReplaceIterationMark("a#b#", 3), "a3b#");
    EXPECT_EQ(ReplaceIterationMark("abc", 5), "5abc");
    EXPECT_EQ(ReplaceIterationMark("#", 0), "0");
}

TEST(DigitsToFloat, KeepsDigitsAndSeparatorOnly)
{
    // The minus sign, the "E" and the unit are dropped and the digits close up: "-1.5E3 mV"
    // becomes "1.53".
    EXPECT_DOUBLE_EQ(DigitsToFloat("-1.5E3 mV", u'.'), 1.53);
    EXPECT_DOUBLE_EQ(DigitsToFloat("12,5 %", u','), 12.5);
    // With "," as the separator a point is dropped like any other character.
    EXPECT_DOUBLE_EQ(DigitsToFloat("1.234,5", u','), 1234.5);
    EXPECT_DOUBLE_EQ(DigitsToFloat(" 42 "), 42.0);
}

TEST(DigitsToFloat, NothingLeftRaisesTheConversionError)
{
    EXPECT_THROW(DigitsToFloat("abc", u'.'), EConvertError);
    EXPECT_THROW(DigitsToFloat("", u'.'), EConvertError);
    // Both separators are kept, and what remains is not a number.
    EXPECT_THROW(DigitsToFloat("1.2.3", u'.'), EConvertError);
}

TEST(TextRoutines, SmallHelpers)
{
    // The lowest 32-bit value is accepted; the next line is one above the highest, 2147483647.
    EXPECT_TRUE(IsIntegerText("-2147483648"));
    EXPECT_FALSE(IsIntegerText("2147483648"));
    EXPECT_FALSE(IsIntegerText("1.0"));
    EXPECT_FALSE(IsIntegerText(""));
    EXPECT_EQ(IfThenStr(true, "a", "b"), "a");
    EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
    EXPECT_EQ(JoinWithBlanks({"a", "b", "c"}), "a b c");
    EXPECT_EQ(JoinWithBlanks({}), "");
    // Only the first "=" splits: a formula or keyword value may hold more.
    EXPECT_EQ(NameOfLine("a=b=c"), "a");
    EXPECT_EQ(ValueOfLine("a=b=c"), "b=c");
    EXPECT_EQ(NameOfLine("abc"), "abc");
    // Without a "=" the whole line is the name and the value is empty.
    EXPECT_EQ(ValueOfLine("abc"), "");
    EXPECT_EQ(NameOfLine("=x"), "");

    QString longest;
    // "bbbb" and "dddd" are equally long; the first one wins.
    EXPECT_EQ(LongestWordOf("aa bbbb cc dddd", longest), 4);
    EXPECT_EQ(longest, "bbbb");
    // The variable still holds "bbbb", so this shows that empty text overwrites it.
    EXPECT_EQ(LongestWordOf("", longest), 0);
    EXPECT_EQ(longest, "");
}

TEST(AddExtensionIfNone, OnlyWhenTheNameHasNone)
{
    // The dot in the folder "run.1" does not count as an extension, and an empty name stays empty
    // instead of turning into ".cqy".
    const struct { const char *in; const char *out; } cases[] = {
        {"layout", "layout.cqy"}, {"layout.old", "layout.old"}, {"", ""},
        {"/data/run.1/layout", "/data/run.1/layout.cqy"}, {"/data/x.cqy", "/data/x.cqy"}};
    for (const auto &c : cases) {
        QString name = QString::fromLatin1(c.in);
        AddExtensionIfNone(name, "cqy");
        EXPECT_EQ(name, QString::fromLatin1(c.out)) << c.in;
    }
}

TEST(ScaleFromPnE, ByFirstCharacter)
{
    EXPECT_EQ(ScaleFromPnE("0,0"), scl_lin);
    EXPECT_EQ(ScaleFromPnE("4,1"), scl_log4);
    EXPECT_EQ(ScaleFromPnE("3,1"), scl_log3);
    EXPECT_EQ(ScaleFromPnE("2,1"), scl_unknown);
    EXPECT_EQ(ScaleFromPnE(""), scl_unknown);
}
