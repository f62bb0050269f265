/*
 * Evaluates a token list for one event by recursing over index ranges of the same array, one level
 * per bracket pair. An invalid code ends the list that holds it with true, while a bracket failure
 * sets a flag that makes the outer levels return at once.
 */
#pragma once

// Template part of gate_formula.h: the per-event evaluator. Kept in a header so that the gate
// test is inlined into the token walk.

namespace gate_formula
{
namespace detail
{

// Index of the close bracket that matches the open bracket at `open`, or `end` when none.
inline size_t MatchingClose(const int32_t *t, size_t open, size_t end)
{
    // In "(2(3))" the depth goes to 2 at index 2, back to 1 at index 4 and to 0 at index 5, which
    // is returned.
    int depth = 1;
    for (size_t k = open + 1; k < end; ++k) {
        if (t[k] == kOpen)
            ++depth;
        else if (t[k] == kClose && --depth == 0)
            return k;
    }
    return end;
}

inline bool Combine(int32_t op, bool result, bool operand)
{
    switch (op) {
    case kAnd:
        return result && operand;
    case kXor:
        return result != operand;
    default:
        return result || operand;
    }
}

template <class GateTest>
bool EvaluateRange(const int32_t *t, size_t begin, size_t end, GateTest &contains, bool &mismatched, int depth)
{
    if (begin == end)
        return true;
    // False with a pending OR lets the first operand become the result. After that order alone
    // counts: "2O3A4" is (2 or 3) and 4.
    bool result = false;
    int32_t op = kOr;
    bool negate = false;
    size_t i = begin;
    while (i < end) {
        const int32_t token = t[i];
        bool operand;
        if (token == kClose) {
            ++i;
            continue;
        }
        if (token == kAnd || token == kOr || token == kXor) {
            // The last of several operators wins: "2AO3" is 2 or 3.
            op = token;
            ++i;
            continue;
        }
        if (token == kNot) {
            negate = true;
            ++i;
            continue;
        }
        if (token > kXor || token < 0)
            return true;
        if (token == kOpen) {
            const size_t close = MatchingClose(t, i, end);
            if (close == end || depth + 1 > kMaxBracketDepth) {
                mismatched = true;
                return true;
            }
            operand = EvaluateRange(t, i + 1, close, contains, mismatched, depth + 1);
            if (mismatched)
                return true;
            i = close + 1;
        } else {
            operand = contains(token);
            ++i;
        }
        // Applies to a whole group as well as to a gate, and is used up by one operand.
        if (negate) {
            operand = !operand;
            negate = false;
        }
        result = Combine(op, result, operand);
    }
    return result;
}

} // namespace detail

template <class GateTest>
bool EvaluateTokens(const tgateinstarr &tokens, GateTest &&contains)
{
    bool mismatched = false;
    const bool r = detail::EvaluateRange(tokens.data(), 0, tokens.size(), contains, mismatched, 0);
    return mismatched ? true : r;
}

} // namespace gate_formula
