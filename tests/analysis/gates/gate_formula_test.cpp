/*
 * Pins the gate formula language from text to result: the tokenizer, the per-event walk, the
 * compiled program that works on whole event sets, the problem finder and the text validator.
 * Formula text goes through TokenizeFormula, and the token list then feeds EvaluateTokens,
 * TFormulaProgram::FromTokens or FindEvaluationProblems, while FormulaTextError takes the text
 * itself. Hand-worked tables fix the answers of both evaluators, and random token lists then check
 * the program against the per-event walk. The tests share no state beyond the two helpers at the
 * top, so their order does not matter.
 */
#include "analysis/gates/formula_program.h"
#include "analysis/gates/formula_validator.h"
#include "analysis/gates/gate_formula.h"

#include "support/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace gate_formula;

namespace
{

// Gates named in the map answer with their value; any other gate is missing and passes.
bool Eval(const QString &text, std::map<int, bool> gates)
{
    // The tokenizer's problem list is dropped here, so a text such as 12345 is judged only by the
    // kBadNumber token it leaves behind.
    const tgateinstarr t = TokenizeFormula(text).tokens;
    return EvaluateTokens(t, [&](int32_t g) {
        auto it = gates.find(g);
        return it == gates.end() ? true : it->second;
    });
}

// Runs the same rule through the compiled program. EvaluateOne takes its inputs by position, not
// by gate number, so one value is lined up for each entry of p.Gates(), in that order. For "7 A 1"
// with only gate 1 given as false, gate 7 gets true and gate 1 gets false.
bool EvalProgram(const tgateinstarr &t, std::map<int, bool> gates)
{
    const TFormulaProgram p = TFormulaProgram::FromTokens(t);
    std::vector<char> m;
    for (int32_t g : p.Gates())
        m.push_back(gates.count(g) ? gates[g] : true);
    // A std::vector<bool> packs its bits and offers no bool array for a span to point at, hence
    // the char vector and this copy. The extra element keeps the array non-empty when the formula
    // names no gate; the span leaves it out.
    std::unique_ptr<bool[]> b(new bool[m.size() + 1]);
    for (size_t i = 0; i < m.size(); ++i)
        b[i] = m[i];
    return p.EvaluateOne(std::span<const bool>(b.get(), m.size()));
}

} // namespace

// Gate numbers and operators share one integer list, so a number above 9999 must become kBadNumber
// or it could be taken for an operator code. A character outside the language is dropped and
// noted: "1 AND 2" gives A, then N, loses D, and so ends as 1, AND, NOT, 2 with one problem.
TEST(GateFormulaTokenizer, Tokens)
{
    struct Case
    {
        const char *text;
        tgateinstarr tokens;
        int problems;
    } cases[] = {
        {"", {}, 0},
        {"1 A 2", {1, kAnd, 2}, 0},
        {"(1o2)x n3", {kOpen, 1, kOr, 2, kClose, kXor, kNot, 3}, 0},
        {"300", {300}, 0},
        {"9999", {9999}, 0},
        {"2 3", {2, 3}, 0},
        {"0012", {12}, 0},
        {"10002", {kBadNumber}, 1},
        {"12345 O 1", {kBadNumber, kOr, 1}, 1},
        {"99999999999999999999", {kBadNumber}, 1},
        {"1 AND 2", {1, kAnd, kNot, 2}, 1},
    };
    for (const Case &c : cases) {
        const TTokenizeResult r = TokenizeFormula(QString::fromLatin1(c.text));
        EXPECT_EQ(r.tokens, c.tokens) << c.text;
        EXPECT_EQ(r.problems.size(), c.problems) << c.text;
    }
    EXPECT_EQ(TokenizeFormula("1 AND 2").problems, QStringList{"Invalid character in gate formula: D"});
    EXPECT_TRUE(TokenizeFormula("12345").problems.at(0).contains("12345"));
}

// No operator binds tighter than another: "1 O 2 A 3" with 1 true and 3 false gives (true OR
// false) AND false, which is false, where the usual precedence would give true. NOT sets a flag
// and does not toggle it, so "N N 1" equals "N 1". The last operator stays pending, so "1 O 2 3"
// reads as (1 OR 2) OR 3.
TEST(GateFormulaEvaluator, StrictlyLeftToRightWithPendingOperatorsAndNotFlags)
{
    struct Case
    {
        const char *text;
        std::map<int, bool> gates;
        bool expected;
    } cases[] = {
        {"", {}, true},
        {"1 O 2 A 3", {{1, true}, {2, false}, {3, false}}, false}, // (1 OR 2) AND 3
        {"1 O 2 A 3", {{1, false}, {2, true}, {3, true}}, true},
        {"N 1 A 2", {{1, false}, {2, true}}, true},
        {"N 1 A 2", {{1, true}, {2, true}}, false},
        {"N (1 A 2)", {{1, true}, {2, false}}, true},
        {"N N 1", {{1, true}}, false},
        {"N N 1", {{1, false}}, true},
        {"1 A 2 3", {{1, true}, {2, true}, {3, false}}, false}, // (1 AND 2) AND 3
        {"1 O 2 3", {{1, false}, {2, false}, {3, true}}, true},
        {"1 X 2", {{1, true}, {2, true}}, false},
        {"1 X 2", {{1, true}, {2, false}}, true},
        {"300", {{300, false}}, false},
        {"7", {}, true},                                     // a missing gate passes
        {"7 A 1", {{1, false}}, false},
        {"A 1", {{1, true}}, false},                         // starts from false AND 1
        {"()", {}, true},                                    // an empty group is true
        {"1 A ()", {{1, false}}, false},
        {"(1", {{1, false}}, true},                          // mismatched: true for every event
        {"1 A (2", {{1, false}}, true},
        {"1) (2", {{1, false}, {2, false}}, true},
        {"1) A 2", {{1, true}, {2, false}}, false},          // a stray close bracket is skipped
        {"12345", {}, true},                                 // invalid code: the list is true
        {"1 A 12345", {{1, false}}, true},
        {"2 A (1 O 12345)", {{1, false}, {2, false}}, false}, // only the group becomes true
        {"2 O (1 A 12345)", {{1, false}, {2, false}}, true},
        {"10002", {}, true},                                 // never read as AND
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Eval(c.text, c.gates), c.expected) << c.text;
        // The same row goes to both evaluators, so a change of the rule in one of them has to be
        // made in the other too.
        EXPECT_EQ(EvalProgram(TokenizeFormula(c.text).tokens, c.gates), c.expected) << c.text;
    }
}

TEST(GateFormulaEvaluator, ProblemsAreFoundOnceFromTheTokens)
{
    using P = TEvaluationProblem;
    // N 4 follows the bracket with no operator between them. The evaluator has an answer for that,
    // so it does not count as a problem here.
    EXPECT_TRUE(FindEvaluationProblems(TokenizeFormula("1 A (2 O 3) N 4").tokens).empty());
    auto p = FindEvaluationProblems(TokenizeFormula("1 A (2").tokens);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].kind, P::MismatchedBrackets);
    EXPECT_EQ(p[0].Message(), "Invalid region sting. Mismatched brackets");
    // Codes like 10017 are written straight into the token list, because from text a number above
    // 9999 would arrive as kBadNumber.
    p = FindEvaluationProblems({1, kAnd, 10017});
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Message(), "Invalid character in region: 10017");
    // An invalid code ends its group only; the walk goes on and meets the bracket.
    p = FindEvaluationProblems({kOpen, 10020, kClose, kOr, kOpen, 1});
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, P::InvalidCode);
    EXPECT_EQ(p[1].kind, P::MismatchedBrackets);
    // At the top level an invalid code ends the whole walk.
    p = FindEvaluationProblems({10020, kOpen, 1});
    ASSERT_EQ(p.size(), 1u);
}

// The bulk program must equal the per-event rule on any token list, sensible or not.
TEST(GateFormulaEvaluator, BulkProgramEqualsPerEventRuleOnRandomFormulas)
{
    // The fixed seed gives the same generator output on each run, so a failing round can be
    // repeated with the same standard library. The distributions may map that output differently
    // in another one.
    std::mt19937 rng(2024);
    const int32_t vocabulary[] = {1, 2, 3, 4, 5, 6, kOpen, kClose, kAnd, kOr, kNot, kXor};
    std::uniform_int_distribution<int> pick(0, int(std::size(vocabulary)) - 1);
    std::uniform_int_distribution<int> length(0, 14);
    // One token in 61 on average is an invalid code. With about 7 tokens a list, roughly one list
    // in nine holds one, and the others exercise the ordinary paths.
    std::uniform_int_distribution<int> rare(0, 60);
    // 517 is 8 full words of 64 bits and 5 bits more, so the last word is only partly used.
    constexpr int64_t kEvents = 517; // not a multiple of 64
    for (int round = 0; round < 3000; ++round) {
        tgateinstarr t;
        const int n = length(rng);
        for (int i = 0; i < n; ++i)
            t.push_back(rare(rng) == 0 ? kBadNumber : vocabulary[pick(rng)]);
        // Gates 1..5 exist with random members; gate 6 is missing (passes every event).
        std::vector<TEventBitSet> sets(7, TEventBitSet(kEvents));
        // The sets are indexed by gate number, so slot 0 stays unused.
        for (int g = 1; g <= 5; ++g)
            for (int64_t e = 0; e < kEvents; ++e)
                sets[size_t(g)].Set(e, rng() & 1);
        sets[6].Fill(true);
        const TFormulaProgram p = TFormulaProgram::FromTokens(t);
        // The inputs follow the order of p.Gates(), as the program finds them by position.
        std::vector<const TEventBitSet *> inputs;
        for (int32_t g : p.Gates())
            inputs.push_back(&sets[size_t(g)]);
        const TEventBitSet bulk = p.Evaluate(inputs, kEvents);
        ASSERT_EQ(bulk.Size(), kEvents);
        for (int64_t e = 0; e < kEvents; ++e) {
            const bool one = EvaluateTokens(t, [&](int32_t g) { return sets[size_t(g)].Test(e); });
            ASSERT_EQ(bulk.Test(e), one) << "round " << round << " event " << e;
        }
        // Bits past the last event stay clear (constants and NOT fill whole words).
        EXPECT_LE(bulk.Count(), kEvents);
    }
}

// A text gets one message, so the rows also fix which check speaks first. "(0" has unequal
// brackets, a zero after a bracket and no usable gate number, and the bracket count is what it
// reports. With equal brackets, "(01)" gets as far as the zero. A lone "0" does not count as a
// gate number, although 0 is inside the range the messages name.
TEST(GateFormulaValidator, MessagesInOrder)
{
    struct Case
    {
        const char *text;
        const char *message;
    } cases[] = {
        {"", ""},
        {"1 A 2", ""},
        {"(1 O 2) A N 3", ""},
        {"9999", ""},
        {"1 AND 2", "D is not allowed after NOT"},
        {"0", "There must be at least 1 gate number in the gating formula"},
        {"1 0", "0 is not allowed after a SPACE"},
        {"(01)", "0 is not allowed after ("},
        {"(0", "The number of open brackets is not equal to the number of close brackets"},
        {"(1 A 2", "The number of open brackets is not equal to the number of close brackets"},
        {"A 1", "AND is not allowed at the beginning of a gating formula"},
        {"O1", "OR is not allowed at the beginning of a gating formula"},
        {"  O 1", ""}, // after a blank every operator letter may follow
        {"1 A", "\"A\" cannot be the last character in a gating formula"},
        {"1 A (", "The number of open brackets is not equal to the number of close brackets"},
        {"N 1 x", "\"x\" cannot be the last character in a gating formula"},
        {"1 A NA 2", "AND is not allowed after NOT"},
        {"1N 2", "NOT is not allowed after 1"},
        {"1 (2)", ""},
        {"1) (2", "A close bracket comes before its open bracket in the gating formula"},
        {"10002", "Gate number 10002 is not allowed. Gate numbers must be between 0-9999"},
        {"1 O 12345", "Gate number 12345 is not allowed. Gate numbers must be between 0-9999"},
        {"1 + 2", "+ is not allowed after 1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormulaTextError(QString::fromLatin1(c.text)), QString::fromLatin1(c.message)) << c.text;
}

// The bracket order and depth are checked only on texts that pass every character check, so
// a text refused by those keeps its message, whatever its brackets do.
TEST(GateFormulaValidator, BracketOrderDecidesOnlyTextsTheCharacterChecksPass)
{
    const QString deep = QString(kMaxBracketDepth + 1, u'(') + u'1' + QString(kMaxBracketDepth + 1, u')');
    // Too deep as well, but here the close brackets come right after A, so the character check
    // refuses the text before its depth counts.
    const QString deepBroken = QString(kMaxBracketDepth + 1, u'(') + QStringLiteral("1 A") +
                               QString(kMaxBracketDepth + 1, u')');
    const QString depthMessage =
        QStringLiteral("Brackets are nested deeper than %1 levels in the gating formula").arg(kMaxBracketDepth);
    // Equal totals are not enough: "(1)) O ((2)" has three brackets of each kind, but counting
    // along it gives 1, 0, -1 at the second close bracket.
    const QString closeFirst = QStringLiteral("A close bracket comes before its open bracket in the gating formula");
    struct Case
    {
        QString text;
        QString message;
    } cases[] = {
        {")1(", ") is not allowed at the beginning of a gating formula"},
        {"1 A ) 2 (", ") is not allowed after AND"},
        {")0(", "There must be at least 1 gate number in the gating formula"},
        {"1 O )2(", ") is not allowed after OR"},
        {"1) (2 A", "\"A\" cannot be the last character in a gating formula"},
        {"1) (2", closeFirst},
        {"(1)) O ((2)", closeFirst},
        {"1)A(2", closeFirst},
        {deepBroken, ") is not allowed after AND"},
        {deep, depthMessage},
        {QString(kMaxBracketDepth, u'(') + u'1' + QString(kMaxBracketDepth, u')'), ""},
    };
    // The deep texts run past 200 characters, so a failure prints only the first 40.
    for (const Case &c : cases)
        EXPECT_EQ(FormulaTextError(c.text), c.message) << c.text.left(40).toStdString();
}

TEST(EventBitSet, TailBitsStayClear)
{
    // 70 bits fill one 64-bit word and 6 bits of a second. If Invert also flipped the 58 spare
    // bits, the first count after it would be 58 and not 0.
    TEventBitSet s(70, true);
    EXPECT_EQ(s.Count(), 70);
    s.Invert();
    EXPECT_EQ(s.Count(), 0);
    s.Invert();
    TEventBitSet t(70);
    t.Set(69, true);
    // The second Invert has filled s again, so the XOR with bit 69, the last valid one, clears
    // just that bit: 70 - 1 = 69.
    s.XorWith(t);
    EXPECT_EQ(s.Count(), 69);
    EXPECT_FALSE(s.Test(69));
}

// Formulas from files may nest or chain without end: the walkers must neither overflow the stack
// nor disagree about where the limit lies.
TEST(GateFormulaEvaluator, DeepNestingAndLongChainsAreSafe)
{
    // nested(2) is the list ( ( 1 ) ).
    auto nested = [](int depth) {
        tgateinstarr t(size_t(depth), kOpen);
        t.push_back(1);
        t.insert(t.end(), size_t(depth), kClose);
        return t;
    };
    std::map<int, bool> gate1False{{1, false}};
    // The gate answers false, so for a nested list a true result shows that the limit was applied
    // and the list refused.
    auto perEvent = [&](const tgateinstarr &t) { return EvaluateTokens(t, [](int32_t) { return false; }); };
    EXPECT_FALSE(perEvent(nested(kMaxBracketDepth)));
    EXPECT_FALSE(EvalProgram(nested(kMaxBracketDepth), gate1False));
    EXPECT_TRUE(FindEvaluationProblems(nested(kMaxBracketDepth)).empty());
    EXPECT_TRUE(perEvent(nested(kMaxBracketDepth + 1)));
    EXPECT_TRUE(EvalProgram(nested(kMaxBracketDepth + 1), gate1False));
    // Going too deep is reported once, and the brackets left unread are not reported as mismatched
    // on top of it.
    const auto p = FindEvaluationProblems(nested(kMaxBracketDepth + 1));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].kind, TEvaluationProblem::TooDeep);
    EXPECT_TRUE(perEvent(nested(200000)));
    EXPECT_TRUE(EvalProgram(nested(200000), gate1False));

    // The chain has no brackets, so the depth limit does not cut it short and it has to be worked
    // out to its end. It holds 200001 operands, an odd number, so XOR over all true gives true.
    tgateinstarr chain{1};
    for (int i = 0; i < 200000; ++i)
        chain.insert(chain.end(), {kXor, 1});
    EXPECT_FALSE(perEvent(chain));
    EXPECT_EQ(EvalProgram(chain, {{1, true}}), true); // 200001 trues XORed
    // The literal 100 and 101 tie kMaxBracketDepth to 100; changing the constant fails here, while
    // the checks above follow it.
    EXPECT_EQ(FormulaTextError(QString(101, u'(') + "1" + QString(101, u')')),
              "Brackets are nested deeper than 100 levels in the gating formula");
    EXPECT_EQ(FormulaTextError(QString(100, u'(') + "1" + QString(100, u')')), "");
}
