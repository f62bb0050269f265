/*
 * Compiles a token list into postfix steps and runs them on a stack, either on runs of 64-event
 * words or for a single event. FromTokens lets Builder::List parse and fold the tokens into nodes,
 * Emit turn the nodes reachable from the root into steps, and then measures the stack depth.
 * Evaluate splits the words into ranges for EvaluateWords, which relies on that depth to size its
 * scratch space; EvaluateOne goes through Run instead.
 */
#include "analysis/gates/formula_program.h"

#include "platform/parallel/parallel.h"

#include <algorithm>

using namespace gate_formula;

// Builds a small expression tree with constants folded, then flattens it into postfix steps.
struct TFormulaProgram::Builder
{
    struct Node
    {
        Op op;
        int32_t value = 0; // gate number
        // Children are indexes into nodes, not pointers, because Add may reallocate the vector. -1
        // means no child.
        int left = -1;
        int right = -1;
    };

    const tgateinstarr &t;
    std::vector<Node> nodes;
    // Set on an unmatched or too deeply nested bracket; it makes each enclosing List return at
    // once and FromTokens discard the tree.
    bool mismatched = false;

    int Add(Node n)
    {
        nodes.push_back(n);
        return int(nodes.size() - 1);
    }
    bool IsConst(int n, bool v) const { return nodes[n].op == (v ? Op::True : Op::False); }
    int Const(bool v) { return Add({v ? Op::True : Op::False}); }

    int Negate(int n)
    {
        if (nodes[n].op == Op::True || nodes[n].op == Op::False)
            return Const(nodes[n].op == Op::False);
        return Add({Op::Not, 0, n});
    }

    // result := result <op> operand, where result starts as the constant false.
    int Combine(int32_t token, int result, int operand)
    {
        const Op op = token == kAnd ? Op::And : token == kXor ? Op::Xor : Op::Or;
        // Folding leaves at most one side in use, and a node no longer referenced is never
        // emitted. Gate 5 OR an empty group becomes the constant true, so gate 5 does not appear
        // in Gates() and no set is needed for it.
        if (IsConst(result, false))
            return op == Op::And ? result : operand;
        if (IsConst(result, true)) {
            if (op == Op::Or)
                return result;
            // XOR with true is a negation of the other side.
            return op == Op::And ? operand : Negate(operand);
        }
        if (IsConst(operand, false))
            return op == Op::And ? operand : result;
        if (IsConst(operand, true)) {
            if (op == Op::And)
                return result;
            return op == Op::Or ? operand : Negate(result);
        }
        return Add({op, 0, result, operand});
    }

    int List(size_t begin, size_t end, int depth)
    {
        if (begin == end)
            return Const(true);
        // Starting from false with a pending OR makes the first operand the result unchanged. A
        // list that opens with AND therefore stays false until an OR or XOR brings in another
        // operand.
        int result = Const(false);
        int32_t op = kOr;
        bool negate = false;
        for (size_t i = begin; i < end; ++i) {
            const int32_t token = t[i];
            if (token == kClose)
                continue;
            if (token == kAnd || token == kOr || token == kXor) {
                // Stays pending until another operator replaces it, so operands with none between
                // them reuse the last one. There is no precedence: 1 OR 2 AND 3 gives (1 OR 2) AND
                // 3.
                op = token;
                continue;
            }
            if (token == kNot) {
                // A flag and not a toggle: two NOT tokens in a row still negate once. It lasts
                // across operators until the next operand uses it up.
                negate = true;
                continue;
            }
            // Gives up only this list, dropping what it had gathered; an enclosing list takes the
            // true as its operand and goes on.
            if (token > kXor || token < 0)
                return Const(true);
            int operand;
            if (token == kOpen) {
                const size_t close = detail::MatchingClose(t.data(), i, end);
                // The depth limit also bounds the recursion of List.
                if (close == end || depth + 1 > kMaxBracketDepth) {
                    mismatched = true;
                    return Const(true);
                }
                operand = List(i + 1, close, depth + 1);
                if (mismatched)
                    return Const(true);
                // The loop's increment then steps past the closing bracket.
                i = close;
            } else {
                operand = Add({Op::Gate, token});
            }
            if (negate) {
                operand = Negate(operand);
                negate = false;
            }
            result = Combine(op, result, operand);
        }
        return result;
    }

    // The chain of a list (result := result op operand) hangs down the left children, one level
    // per operand; it is walked in a loop so that only bracket nesting costs recursion.
    void Emit(int n, TFormulaProgram &p) const
    {
        // For 1 AND 2 OR 3 the chain holds OR, then AND, and the descent ends at gate 1. Walking
        // it backwards emits 1 2 AND 3 OR.
        std::vector<int> chain;
        while (IsBinary(nodes[n].op)) {
            chain.push_back(n);
            n = nodes[n].left;
        }
        EmitNode(n, p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            Emit(nodes[*it].right, p);
            p.m_steps.push_back({nodes[*it].op, 0});
        }
    }

    static bool IsBinary(Op op) { return op == Op::And || op == Op::Or || op == Op::Xor; }

    // A constant, a gate or a NOT.
    void EmitNode(int n, TFormulaProgram &p) const
    {
        const Node &node = nodes[n];
        if (node.op == Op::Not)
            Emit(node.left, p);
        int32_t gate = 0;
        if (node.op == Op::Gate) {
            auto it = std::find(p.m_gates.begin(), p.m_gates.end(), node.value);
            // For a gate not seen before this equals the current size, which is the position
            // push_back then gives it. Gates 7, 3, 7 yield the list 7, 3 and the indexes 0, 1, 0.
            gate = int32_t(it - p.m_gates.begin());
            if (it == p.m_gates.end())
                p.m_gates.push_back(node.value);
        }
        p.m_steps.push_back({node.op, gate});
    }
};

TFormulaProgram TFormulaProgram::FromTokens(const tgateinstarr &tokens)
{
    Builder b{tokens, {}, false};
    int root = b.List(0, tokens.size(), 0);
    if (b.mismatched)
        root = b.Const(true);
    TFormulaProgram p;
    b.Emit(root, p);
    size_t depth = 0;
    // An operand adds an entry, NOT keeps the count and a binary step turns two entries into one.
    // 1 AND (2 OR 3) is emitted as 1 2 3 OR AND and needs depth 3.
    for (const Step &step : p.m_steps) {
        if (step.op == Op::False || step.op == Op::True || step.op == Op::Gate)
            p.m_depth = std::max(p.m_depth, ++depth);
        else if (step.op != Op::Not)
            --depth;
    }
    return p;
}

template <class Word, class Load>
Word TFormulaProgram::Run(Load &&load, std::vector<Word> &stack) const
{
    stack.clear();
    for (const Step &s : m_steps) {
        switch (s.op) {
        case Op::False:
            stack.push_back(Word(0));
            break;
        case Op::True:
            stack.push_back(Word(~Word(0)));
            break;
        case Op::Gate:
            stack.push_back(load(s.gate));
            break;
        case Op::Not:
            stack.back() = Word(~stack.back());
            break;
        default: {
            const Word r = stack.back();
            stack.pop_back();
            Word &l = stack.back();
            l = s.op == Op::And ? Word(l & r) : s.op == Op::Or ? Word(l | r) : Word(l ^ r);
        }
        }
    }
    // One entry remains, because FromTokens emits a complete expression with at least one operand.
    return stack.back();
}

TEventBitSet TFormulaProgram::Evaluate(std::span<const TEventBitSet *const> gateSets, int64_t eventCount) const
{
    TEventBitSet out(eventCount);
    const size_t words = out.WordCount();
    // The split is by words and not by events, so different ranges do not write to the same word
    // of out. Pointers and scratch are local to each range for the same reason.
    parallel::ForEachRange(int64_t(words), parallel::kEventBlock / 64, [&](int64_t first, int64_t last) {
        std::vector<const uint64_t *> from(gateSets.size());
        for (size_t g = 0; g < from.size(); ++g)
            from[g] = gateSets[g]->Words() + first;
        std::vector<uint64_t> scratch;
        EvaluateWords(from, size_t(last - first), out.Words() + first, scratch);
    });
    // Constants and NOT set bits past the last event; keep the set's invariant.
    out.ClearTail();
    return out;
}

// The program run on whole runs of words, one step at a time: each step is a short loop the
// compiler vectorises, and a formula costs a few operations per 64 events.
void TFormulaProgram::EvaluateWords(std::span<const uint64_t *const> gateWords, size_t words, uint64_t *out,
                                    std::vector<uint64_t> &scratch) const
{
    if (words == 0)
        return;
    scratch.resize(std::max<size_t>(m_depth, 1) * words);
    uint64_t *const base = scratch.data();
    size_t top = 0; // entries on the stack; entry k at base + k * words
    for (const Step &s : m_steps) {
        // The first free entry; the operands lie just below it. With top 2 and 4 words per entry,
        // r is at base + 4 and l at base, where the result replaces l.
        uint64_t *const slot = base + top * words;
        switch (s.op) {
        case Op::False:
        case Op::True:
            std::fill(slot, slot + words, s.op == Op::True ? ~uint64_t(0) : 0);
            ++top;
            break;
        case Op::Gate:
            std::copy(gateWords[size_t(s.gate)], gateWords[size_t(s.gate)] + words, slot);
            ++top;
            break;
        case Op::Not: {
            uint64_t *const x = slot - words;
            for (size_t w = 0; w < words; ++w)
                x[w] = ~x[w];
            break;
        }
        default: {
            const uint64_t *const r = slot - words;
            uint64_t *const l = slot - 2 * words;
            if (s.op == Op::And)
                for (size_t w = 0; w < words; ++w)
                    l[w] &= r[w];
            else if (s.op == Op::Or)
                for (size_t w = 0; w < words; ++w)
                    l[w] |= r[w];
            else
                for (size_t w = 0; w < words; ++w)
                    l[w] ^= r[w];
            --top;
        }
        }
    }
    // The result is entry 0. out is written only here, after the gate words have been read.
    std::copy(base, base + words, out);
}

bool TFormulaProgram::EvaluateOne(std::span<const bool> membership) const
{
    std::vector<uint8_t> stack;
    // A member is 0xFF, not 1, because NOT flips all the bits: 0xFF becomes 0, whereas 1 would
    // become 0xFE and still count as true.
    return Run<uint8_t>([&](int32_t g) { return uint8_t(membership[size_t(g)] ? 0xFF : 0); }, stack) != 0;
}
