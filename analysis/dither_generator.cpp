/*
 * Draws one number at a time in Next and four at a time in Fill. Both work on the same m_s and
 * m_lane, so calls of the two can be mixed without disturbing the sequence. Seed sets that whole
 * state, and both constructors go through it.
 */
#include "analysis/dither_generator.h"

#include <random>

TDitherGenerator::TDitherGenerator()
{
    std::random_device device;
    Seed((uint64_t(device()) << 32) ^ device());
}

void TDitherGenerator::Seed(uint64_t seed)
{
    // splitmix64: spreads any seed, 0 included, over states that are never all zero.
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int word = 0; word < 4; ++word) {
            // The running seed carries on from lane to lane, so the 16 state words come from 16
            // successive steps.
            uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            m_s[word][lane] = z ^ (z >> 31);
        }
    }
    m_lane = 0;
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void TDitherGenerator::Fill(double *out, int64_t count)
{
    int64_t i = 0;
    // The block loop needs lane 0 to be next. With m_lane 3 and count 10, one number is drawn
    // here, eight in blocks and one at the end, leaving m_lane at 1.
    for (; i < count && m_lane != 0; ++i)
        out[i] = Next();
    uint64_t s0[kLanes], s1[kLanes], s2[kLanes], s3[kLanes];
    for (int l = 0; l < kLanes; ++l) {
        s0[l] = m_s[0][l];
        s1[l] = m_s[1][l];
        s2[l] = m_s[2][l];
        s3[l] = m_s[3][l];
    }
    for (; i + kLanes <= count; i += kLanes) {
        for (int l = 0; l < kLanes; ++l) {
            const uint64_t result = Rotl(s1[l] * 5, 7) * 9;
            const uint64_t t = s1[l] << 17;
            s2[l] ^= s0[l];
            s3[l] ^= s1[l];
            s1[l] ^= s2[l];
            s0[l] ^= s3[l];
            s2[l] ^= t;
            s3[l] = Rotl(s3[l], 45);
            out[i + l] = ToUnit(result);
        }
    }
    // Has to precede the tail loop, since Next steps m_s itself.
    for (int l = 0; l < kLanes; ++l) {
        m_s[0][l] = s0[l];
        m_s[1][l] = s1[l];
        m_s[2][l] = s2[l];
        m_s[3][l] = s3[l];
    }
    for (; i < count; ++i)
        out[i] = Next();
}

TDitherGenerator &DitherGenerator()
{
    static TDitherGenerator generator;
    return generator;
}
