#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

// A compiled gate formula: gate numbers 0..9999 and the operator codes below, in text order.
using tgateinstarr = std::vector<int32_t>;

namespace gate_formula
{

constexpr int32_t kMaxGateNumber = 9999;
constexpr int32_t kOpen = 10000;
constexpr int32_t kClose = 10001;
constexpr int32_t kAnd = 10002;
constexpr int32_t kOr = 10003;
constexpr int32_t kNot = 10004;
constexpr int32_t kXor = 10005;
// Stands for a number above 9999 in the text: an invalid code, so that "10002" can never read
// as AND. The evaluator treats it like every code above kXor.
constexpr int32_t kBadNumber = 10006;
// Brackets nested deeper than this make the whole formula pass every event, as an unmatched
// bracket does: the evaluators recurse once per level, and a formula from a file may nest
// without end.
constexpr int kMaxBracketDepth = 100;

inline bool IsOperand(int32_t token) { return token >= 0 && token <= kMaxGateNumber; }

struct TTokenizeResult
{
    tgateinstarr tokens;
    // "Invalid character in gate formula: c" and the like, in text order; the offending
    // characters were skipped.
    QStringList problems;
};

// The tokenizer, without alias expansion and without telling anyone. Blanks separate tokens
// (so "2 3" are two gates, never gate 23); a run of digits is one gate number.
TTokenizeResult TokenizeFormula(const QString &text);

// What the per-event rule runs into, the same for every event since it visits the tokens left to
// right whatever the gates answer: a code above kXor (or below 0: the list holding it gives
// true), or an open bracket without its close bracket or nested deeper than kMaxBracketDepth
// (the whole evaluation gives true). The
// problems come in the order the rule meets them; each is shown once per pass.
struct TEvaluationProblem
{
    enum Kind { InvalidCode, MismatchedBrackets, TooDeep } kind = InvalidCode;
    int32_t code = 0;
    QString Message() const;
};
std::vector<TEvaluationProblem> FindEvaluationProblems(const tgateinstarr &tokens);

// The per-event rule: strictly left to right, no precedence, the pending operator stays until
// the next one, N sets (never toggles) a flag for the next operand, an empty list is true.
// contains(number) answers whether the event lies in that gate (true for a missing gate).
template <class GateTest>
bool EvaluateTokens(const tgateinstarr &tokens, GateTest &&contains);

} // namespace gate_formula

#include "analysis/gates/gate_formula_eval.h"
