#pragma once

#include "analysis/gates/event_bit_set.h"
#include "analysis/gates/gate_formula.h"

#include <span>
#include <vector>

// A gate formula turned into a postfix program over whole event sets: the bulk form of the
// per-event rule. Built from the tokens by the same left-to-right walk (pending operator, N for
// the next operand, an empty list or group true, a list with an invalid code true, an unmatched
// open bracket making the whole formula true), so that for every event the program's bit equals
// EvaluateTokens of that event.
class TFormulaProgram
{
public:
    static TFormulaProgram FromTokens(const tgateinstarr &tokens);

    // The distinct gate numbers the program reads, in first-use order; Evaluate takes one set
    // per entry, in this order.
    const std::vector<int32_t> &Gates() const { return m_gates; }

    // For all events at once. Every set must hold `eventCount` bits.
    TEventBitSet Evaluate(std::span<const TEventBitSet *const> gateSets, int64_t eventCount) const;

    // For a run of `words` membership words: gateWords[i] holds the words of Gates()[i], out
    // receives the formula's words. Constants and NOT also set the bits past the last event of
    // a set; the caller clears them. scratch is working space kept between calls.
    void EvaluateWords(std::span<const uint64_t *const> gateWords, size_t words, uint64_t *out,
                       std::vector<uint64_t> &scratch) const;

    // For one event; membership[i] answers for Gates()[i].
    bool EvaluateOne(std::span<const bool> membership) const;

private:
    enum class Op : uint8_t { False, True, Gate, Not, And, Or, Xor };
    struct Step
    {
        Op op;
        int32_t gate; // index into m_gates for Op::Gate
    };
    struct Builder;

    template <class Word, class Load>
    Word Run(Load &&load, std::vector<Word> &stack) const;

    std::vector<Step> m_steps;
    std::vector<int32_t> m_gates;
    size_t m_depth = 0; // the deepest the stack of Run grows
};
