/*
 * Handles the events 64 at a time as whole words. Operations that can set bits past the last event
 * end with ClearTail; AND, OR and XOR need no such step, as zero tails combine to zero.
 */
#include "analysis/gates/event_bit_set.h"

#include <bit>

void TEventBitSet::Resize(int64_t size, bool value)
{
    m_size = size < 0 ? 0 : size;
    m_words.assign(size_t((m_size + 63) / 64), value ? ~uint64_t(0) : 0);
    ClearTail();
}

void TEventBitSet::Fill(bool value)
{
    for (uint64_t &w : m_words)
        w = value ? ~uint64_t(0) : 0;
    ClearTail();
}

void TEventBitSet::Invert()
{
    for (uint64_t &w : m_words)
        w = ~w;
    ClearTail();
}

void TEventBitSet::AndWith(const TEventBitSet &other)
{
    // Reads as many words as this set has, without checking the other's size.
    const uint64_t *o = other.m_words.data();
    for (size_t i = 0; i < m_words.size(); ++i)
        m_words[i] &= o[i];
}

void TEventBitSet::OrWith(const TEventBitSet &other)
{
    const uint64_t *o = other.m_words.data();
    for (size_t i = 0; i < m_words.size(); ++i)
        m_words[i] |= o[i];
}

void TEventBitSet::XorWith(const TEventBitSet &other)
{
    const uint64_t *o = other.m_words.data();
    for (size_t i = 0; i < m_words.size(); ++i)
        m_words[i] ^= o[i];
}

int64_t TEventBitSet::Count() const
{
    int64_t n = 0;
    for (uint64_t w : m_words)
        n += std::popcount(w);
    return n;
}

void TEventBitSet::ClearTail()
{
    // For 70 events rest is 6, and the mask 0x3F keeps bits 0 to 5 of the second word. With rest 0
    // the last word is full and stays as it is.
    const int rest = int(m_size & 63);
    if (rest != 0 && !m_words.empty())
        m_words.back() &= (uint64_t(1) << rest) - 1;
}
