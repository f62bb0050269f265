#pragma once

#include <cstdint>

// Uniform numbers in [0, 1) for the dither that compensation adds to logarithmic parameters.
// The program has one such generator (DitherGenerator()); a compensation set can be given its
// own, seeded one, so that a compensated file is reproducible where it must be (tests, the
// comparison of the per-event and the bulk path). The sequence depends only on the seed:
// xoshiro256** seeded through splitmix64, each number the top 53 bits of one draw. It is
// fast enough to draw a number per event and parameter of a large file.
class TDitherGenerator
{
public:
    // Seeded from the system.
    TDitherGenerator();
    explicit TDitherGenerator(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    double Next() { return double(NextBits() >> 11) * 0x1.0p-53; }
    void Fill(double *out, int64_t count)
    {
        for (int64_t i = 0; i < count; ++i)
            out[i] = Next();
    }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t NextBits()
    {
        const uint64_t result = Rotl(m_s[1] * 5, 7) * 9;
        const uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = Rotl(m_s[3], 45);
        return result;
    }

    uint64_t m_s[4];
};

// The program's one dither generator, seeded from the system once.
TDitherGenerator &DitherGenerator();
