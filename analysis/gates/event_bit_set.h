#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One bit per event of a data file (event index 0-based): the membership of the events in a
// gate or a gate formula, computed for all events in one pass. Bits past Size() are always 0,
// so counting and comparing need no masking.
class TEventBitSet
{
public:
    TEventBitSet() = default;
    explicit TEventBitSet(int64_t size, bool value = false) { Resize(size, value); }

    void Resize(int64_t size, bool value = false);
    int64_t Size() const { return m_size; }

    bool Test(int64_t i) const { return (m_words[size_t(i >> 6)] >> (i & 63)) & 1u; }
    void Set(int64_t i, bool value)
    {
        const uint64_t bit = uint64_t(1) << (i & 63);
        uint64_t &w = m_words[size_t(i >> 6)];
        w = value ? (w | bit) : (w & ~bit);
    }

    void Fill(bool value);
    void Invert();
    // The other set must have the same size.
    void AndWith(const TEventBitSet &other);
    void OrWith(const TEventBitSet &other);
    void XorWith(const TEventBitSet &other);

    int64_t Count() const;

    // 64 events per word, event i in bit (i mod 64) of word (i div 64).
    uint64_t *Words() { return m_words.data(); }
    const uint64_t *Words() const { return m_words.data(); }
    size_t WordCount() const { return m_words.size(); }

    bool operator==(const TEventBitSet &other) const = default;

    // Restores the invariant after writing whole words through Words().
    void ClearTail();

private:

    std::vector<uint64_t> m_words;
    int64_t m_size = 0;
};
