#include "analysis/compensation/dither_generator.h"

#include <cstring>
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
            uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            m_s[word][lane] = z ^ (z >> 31);
        }
    }
    m_lane = 0;
}

namespace
{

// Four lanes of the generators, and four numbers; the compiler's vector types, as the loop
// over plain arrays was not vectorised (the 64-bit products and the conversion to double
// have no AVX2 instruction).
using TLanes = uint64_t __attribute__((vector_size(32)));
using TUnits = double __attribute__((vector_size(32)));
constexpr int kVectors = 2;

} // namespace

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void TDitherGenerator::Fill(double *out, int64_t count)
{
    static_assert(kLanes == kVectors * 4);
    int64_t i = 0;
    for (; i < count && m_lane != 0; ++i)
        out[i] = Next();
    TLanes s[4][kVectors]; // the layout of m_s
    std::memcpy(s, m_s, sizeof s);
    for (; i + kLanes <= count; i += kLanes) {
        for (int v = 0; v < kVectors; ++v) {
            TLanes result;
            Advance(s[0][v], s[1][v], s[2][v], s[3][v], result);
            // ToUnit, four at once.
            const TLanes bits = (result >> 12) | 0x3FF0000000000000ull;
            TUnits units;
            std::memcpy(&units, &bits, sizeof units);
            units -= 1.0;
            std::memcpy(out + i + 4 * v, &units, sizeof units);
        }
    }
    std::memcpy(m_s, s, sizeof s);
    for (; i < count; ++i)
        out[i] = Next();
}

TDitherGenerator &DitherGenerator()
{
    static TDitherGenerator generator;
    return generator;
}
