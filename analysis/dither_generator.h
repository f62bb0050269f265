#pragma once

#include <cstdint>

// Uniform numbers in [0, 1) for the dither that compensation adds to logarithmic parameters.
// The program has one such generator (DitherGenerator()); a compensation set can be given its
// own, seeded one, so that a compensated file is reproducible where it must be (tests, the
// comparison of the per-event and the bulk path). The sequence depends only on the seed.
//
// Four xoshiro256** generators, seeded one after the other through splitmix64, take turns:
// number i comes from generator i mod 4, as the top 53 bits of its draw. Next and Fill give
// the same sequence; Fill advances the four side by side, which the compiler turns into
// vector code, so a number per event and parameter of a large file costs little.
class TDitherGenerator
{
public:
    // Seeded from the system.
    TDitherGenerator();
    explicit TDitherGenerator(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    double Next()
    {
        const uint64_t bits = Step(m_lane);
        m_lane = (m_lane + 1) & 3;
        return ToUnit(bits);
    }
    void Fill(double *out, int64_t count);

private:
    static constexpr int kLanes = 4;
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static double ToUnit(uint64_t bits) { return double(bits >> 11) * 0x1.0p-53; }
    uint64_t Step(int lane)
    {
        uint64_t &s0 = m_s[0][lane], &s1 = m_s[1][lane], &s2 = m_s[2][lane], &s3 = m_s[3][lane];
        const uint64_t result = Rotl(s1 * 5, 7) * 9;
        const uint64_t t = s1 << 17;
        s2 ^= s0;
        s3 ^= s1;
        s1 ^= s2;
        s0 ^= s3;
        s2 ^= t;
        s3 = Rotl(s3, 45);
        return result;
    }

    uint64_t m_s[4][kLanes]; // state word, lane
    int m_lane = 0;
};

// The program's one dither generator, seeded from the system once.
TDitherGenerator &DitherGenerator();
