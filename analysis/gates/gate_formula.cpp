/*
 * Turns formula text into a flat token list and finds the tokens that would cut an evaluation
 * short, without needing an event. Bad text is reported beside the tokens, not instead of them.
 * The problem search walks the list with the bracket matching and depth limit of the evaluator in
 * gate_formula_eval.h, so the two walks must change together.
 */
#include "analysis/gates/gate_formula.h"

namespace gate_formula
{
namespace
{

// Characters outside Latin-1 become 0 in toLatin1 and so end in the default branch with -1.
int32_t OperatorCode(QChar c)
{
    switch (c.toLatin1()) {
    case '(':
        return kOpen;
    case ')':
        return kClose;
    case 'A':
    case 'a':
        return kAnd;
    case 'O':
    case 'o':
        return kOr;
    case 'N':
    case 'n':
        return kNot;
    case 'X':
    case 'x':
        return kXor;
    default:
        return -1;
    }
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A run of digits as a token: its value, or kBadNumber above 9999 (any length of run).
int32_t NumberToken(const QString &digits)
{
    // Leading zeros are dropped but the last digit stays: "0012" gives 12 and "000" gives 0.
    int start = 0;
    while (start < digits.size() - 1 && digits[start] == u'0')
        ++start;
    // Counting digits instead of comparing values keeps toInt from overflowing on a long run.
    if (digits.size() - start > 4)
        return kBadNumber;
    return digits.mid(start).toInt();
}

void WalkForProblems(const tgateinstarr &t, size_t begin, size_t end, std::vector<TEvaluationProblem> &out,
                     bool &stop, int depth)
{
    for (size_t i = begin; i < end && !stop; ++i) {
        const int32_t token = t[i];
        if (token == kClose || token == kAnd || token == kOr || token == kXor || token == kNot)
            continue;
        if (token > kXor || token < 0) {
            out.push_back({TEvaluationProblem::InvalidCode, token});
            return; // this list gives true at once; the list around a group goes on
        }
        if (token != kOpen)
            continue;
        // MatchingClose answers `end` when there is no partner, hence the comparison with `end`
        // below.
        const size_t close = detail::MatchingClose(t.data(), i, end);
        if (close == end || depth + 1 > kMaxBracketDepth) {
            out.push_back({close == end ? TEvaluationProblem::MismatchedBrackets : TEvaluationProblem::TooDeep, token});
            stop = true;
            return;
        }
        WalkForProblems(t, i + 1, close, out, stop, depth + 1);
        // The group was walked by the recursion; the loop's ++i then steps past its close bracket.
        i = close;
    }
}

} // namespace

TTokenizeResult TokenizeFormula(const QString &text)
{
    TTokenizeResult r;
    QString digits;
    auto flushNumber = [&] {
        if (digits.isEmpty())
            return;
        const int32_t token = NumberToken(digits);
        if (token == kBadNumber)
            r.problems << QStringLiteral("Invalid gate number in gate formula: %1. Must be between 0-9999").arg(digits);
        // A bad number is pushed too, so it keeps its place and makes its list give true there.
        r.tokens.push_back(token);
        digits.clear();
    };
    for (QChar c : text) {
        if (IsDigit(c)) {
            digits += c;
            continue;
        }
        flushNumber();
        if (c == u' ')
            continue;
        const int32_t op = OperatorCode(c);
        if (op >= 0)
            r.tokens.push_back(op);
        else
            r.problems << QStringLiteral("Invalid character in gate formula: ") + c;
    }
    // Text may end in digits: the 3 of "2A3" is stored here.
    flushNumber();
    return r;
}

QString TEvaluationProblem::Message() const
{
    if (kind == MismatchedBrackets)
        return QStringLiteral("Invalid region sting. Mismatched brackets");
    if (kind == TooDeep)
        return QStringLiteral("Invalid region string. Brackets are nested deeper than %1 levels").arg(kMaxBracketDepth);
    return QStringLiteral("Invalid character in region: %1").arg(code);
}

std::vector<TEvaluationProblem> FindEvaluationProblems(const tgateinstarr &tokens)
{
    std::vector<TEvaluationProblem> out;
    bool stop = false;
    WalkForProblems(tokens, 0, tokens.size(), out, stop, 0);
    return out;
}

} // namespace gate_formula
