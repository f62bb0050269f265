#pragma once

#include <bit>
#include <cstdint>

// Uniform numbers in [0, 1) for the dither that compensation adds to logarithmic parameters.
// The program has one such generator (DitherGenerator()); a compensation set can be given its
// own, seeded one, so that a compensated file is reproducible where it must be (tests, the
// comparison of the per-event and the bulk path). The sequence depends only on the seed.
//
// Eight xoshiro256** generators, seeded one after the other through splitmix64, take turns:
// number i comes from generator i mod 8, as the top 52 bits of its draw put under the
// exponent of 1.0, less 1 (a multiple of 2^-52; unlike a conversion of 53 bits to double this
// has a vector form without AVX-512). Next and Fill give
// the same sequence; Fill advances the eight side by side in two vectors of four (two
// chains keep the vector units busy), so a number per event and parameter of a large file
// costs little.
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
        m_lane = (m_lane + 1) % kLanes;
        return ToUnit(bits);
    }
    void Fill(double *out, int64_t count);
    // Moves on as `count` calls of Next would, in time that grows with the number's bits, not
    // with the number: a pass split over threads starts each part where the sequence is there.
    void Discard(uint64_t count);

private:
    friend struct TDitherFill;
    static constexpr int kLanes = 8;
    static double ToUnit(uint64_t bits)
    {
        return std::bit_cast<double>(0x3FF0000000000000ull | (bits >> 12)) - 1.0;
    }
    // One xoshiro256** step of one lane (W = uint64_t) or of four (a vector type in Fill);
    // the products by 5 and 9 as shifts and sums, which vectors have. The draw goes to
    // result rather than being returned: a vector returned by value differs between the
    // instruction sets Fill is built for.
    template <class W>
    [[gnu::always_inline]] static void Advance(W &s0, W &s1, W &s2, W &s3, W &result)
    {
        const W times5 = (s1 << 2) + s1, rotated = (times5 << 7) | (times5 >> 57);
        result = (rotated << 3) + rotated;
        const W t = s1 << 17;
        s2 ^= s0;
        s3 ^= s1;
        s1 ^= s2;
        s0 ^= s3;
        s2 ^= t;
        s3 = (s3 << 45) | (s3 >> 19);
    }
    uint64_t Step(int lane)
    {
        uint64_t result;
        Advance(m_s[0][lane], m_s[1][lane], m_s[2][lane], m_s[3][lane], result);
        return result;
    }

    // One lane `steps` steps on (the jump is a product over GF(2): the step is linear in the
    // 256 state bits).
    void Jump(int lane, uint64_t steps);

    uint64_t m_s[4][kLanes]; // state word, lane
    int m_lane = 0;
};

// The program's one dither generator, seeded from the system once.
TDitherGenerator &DitherGenerator();
