/*
 * Pins down how formula text turns into numbers. One helper lists the parameter references found
 * in a text, another compiles a formula and evaluates a set of rows in one call, and a third turns
 * a compile failure into its message. The order of calls matters: Compile settles what
 * Parameters() holds, then the Input buffers are filled, and only then does Evaluate read them for
 * the given number of events.
 */
#include "analysis/parammath/math_formula.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <cmath>
#include <vector>

namespace {

QStringList Spellings(const QString &text)
{
    QStringList out;
    for (const TMathParamRef &r : ScanMathParamRefs(text))
        out << QStringLiteral("%1:%2").arg(r.spelling).arg(r.number);
    return out;
}

TEST(MathFormulaRefs, DistinctReferencesInOrderOfFirstAppearanceWithoutRegardToCase)
{
    EXPECT_EQ(Spellings("P3 + p1 * p3 - P1"), (QStringList{"P3:3", "p1:1"}));
    EXPECT_EQ(Spellings("P12/P2"), (QStringList{"P12:12", "P2:2"}));
    EXPECT_EQ(Spellings("log10(P1) * P2 / (P3 + 1)"), (QStringList{"P1:1", "P2:2", "P3:3"}));
    // No digit after the letter: not a reference (function names, constants).
    EXPECT_TRUE(Spellings("exp(2) + _pi + P + p").isEmpty());
    // P0 counts as a reference with number 0, whereas 99999999999 is too large for a 32-bit int
    // and is reported as -1.
    EXPECT_EQ(Spellings("P0 + P99999999999"), (QStringList{"P0:0", "P99999999999:-1"}));
}

// Evaluates the formula for each row of inputs (one value per reference).
std::vector<double> EvaluateRows(const QString &text, const std::vector<std::vector<double>> &rows)
{
    TMathFormula formula;
    formula.Compile(text);
    // Input(i) is the column of the i-th entry in Parameters(), indexed by event, so every row
    // must hold at least as many values as the formula has parameters.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < formula.Parameters().size(); ++i)
            formula.Input(int(i))[r] = rows[r][i];
    std::vector<double> out(rows.size());
    formula.Evaluate(int(rows.size()), out.data());
    return out;
}

TEST(MathFormula, BulkEvaluationReadsEachEventsOwnInputs)
{
    const auto out = EvaluateRows("log10(P1) * P2 / (P3 + 1)", {{10, 4, 1}, {100, 6, 2}, {1000, 1, 0}});
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_DOUBLE_EQ(out[1], 4.0);
    EXPECT_DOUBLE_EQ(out[2], 3.0);
}

TEST(MathFormula, BothSpellingsOfAParameterAreOneVariable)
{
    TMathFormula formula;
    // Ignoring case leaves two references, P2 and P02, but both mean parameter 2, so one input is
    // enough: 3 * 3 + 3 = 12.
    formula.Compile("p2 * P2 + P02");
    ASSERT_EQ(formula.References().size(), 2u); // P2 and P02
    ASSERT_EQ(formula.Parameters(), std::vector<int>{2});
    formula.Input(0)[0] = 3;
    double out = 0;
    formula.Evaluate(1, &out);
    EXPECT_DOUBLE_EQ(out, 12.0);
}

TEST(MathFormula, OperatorsAndFunctionsTheFormulasAccept)
{
    struct Case { const char *text; double expected; };
    // Every parameter is set to 4. Powers group from the right, so 2^3^2 is 2^9 = 512 and not 8^2
    // = 64; log is the natural logarithm, like ln; comparisons yield 1 or 0 and can be added.
    const Case cases[] = {
        {"2^3^2", 512},          {"-P1 + 10", 6},     {"P1 > 3 ? 7 : 9", 7},    {"sqrt(P1) + abs(-1)", 3},
        {"ln(_e) + log(_e) + log10(10)", 3}, {"min(P1, 2, 8)", 2}, {"max(P1, 2, 8)", 8},     {"rint(2.6)", 3},
        {"log2(P1 * 2)", 3},      {"(P1 == 4) + (P1 != 4)", 1}, {"sum(1,2,3) + avg(2,4)", 9}, {"1.5e1", 15},
        {"(P1 > 3 && P1 < 5) + (P1 < 0 || P1 > 9)", 1}, {"sign(-P1) + tanh(0)", -1},
    };
    for (const Case &c : cases) {
        TMathFormula formula;
        formula.Compile(c.text);
        for (std::size_t i = 0; i < formula.Parameters().size(); ++i)
            formula.Input(int(i))[0] = 4;
        double out = 0;
        formula.Evaluate(1, &out);
        EXPECT_NEAR(out, c.expected, 1e-9) << c.text;
    }
}

// An empty result means the text compiled. Exceptions of other types are not caught and fail the
// calling test.
QString CompileError(const QString &text)
{
    try {
        TMathFormula formula;
        formula.Compile(text);
    } catch (const EMathFormulaError &e) {
        return e.Message();
    }
    return {};
}

TEST(MathFormula, InvalidTextsAndConstantDivisionsAreRefusedWithTheirMessages)
{
    EXPECT_EQ(CompileError("P1 +"), "P1 + is an invalid expression.");
    EXPECT_EQ(CompileError("P1 * Q2"), "P1 * Q2 is an invalid expression.");
    EXPECT_EQ(CompileError("P1P2"), "P1P2 is an invalid expression.");
    EXPECT_EQ(CompileError(""), " is an invalid expression.");
    EXPECT_EQ(CompileError("1/0"), "1/0 cannot be calculated.  Division by 0 will occur.");
    // The divisor holds no parameter, so 2 - 2 = 0 is detected while compiling, before any event
    // exists.
    EXPECT_EQ(CompileError("5 / (2 - 2)"), "5 / (2 - 2) cannot be calculated.  Division by 0 will occur.");
    EXPECT_EQ(CompileError("P1 / 2"), "");
}

TEST(MathFormula, AnInfiniteOrNaNEventResultIsADivisionByZero)
{
    // Zeros that come from events do not throw: 1/0 gives infinity and 0/0 gives NaN, and the
    // caller must test each result.
    const auto out = EvaluateRows("P1 / P2", {{1, 0}, {0, 0}, {4, 2}});
    EXPECT_TRUE(TMathFormula::IsDivisionByZero(out[0]));
    EXPECT_TRUE(TMathFormula::IsDivisionByZero(out[1]));
    EXPECT_FALSE(TMathFormula::IsDivisionByZero(out[2]));
}

TEST(MathFormula, AFullChunkKeepsEveryEventInItsPlace)
{
    TMathFormula formula;
    formula.Compile("P1 * 2 + 1");
    for (int i = 0; i < TMathFormula::kChunk; ++i)
        formula.Input(0)[i] = i;
    std::vector<double> out(TMathFormula::kChunk);
    formula.Evaluate(TMathFormula::kChunk, out.data());
    for (int i = 0; i < TMathFormula::kChunk; ++i)
        ASSERT_EQ(out[std::size_t(i)], 2.0 * i + 1) << i;
}

} // namespace
