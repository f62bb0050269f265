#include "analysis/compensation/dither_generator.h"

#include "platform/parallel/processor_level.h"

#include <array>
#include <cstring>
#include <memory>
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

// The vector part of Fill: whole groups of kLanes numbers from i on. Built once plain and once
// for AVX2 (inlined into both); the operations are integer ones and one exact subtraction, so
// both give the same numbers.
struct TDitherFill
{
    [[gnu::always_inline]] static inline int64_t Body(uint64_t (&state)[4][TDitherGenerator::kLanes], double *out,
                                                      int64_t i, int64_t count)
    {
        static_assert(TDitherGenerator::kLanes == kVectors * 4);
        TLanes s[4][kVectors]; // the layout of the state
        std::memcpy(s, state, sizeof s);
        for (; i + TDitherGenerator::kLanes <= count; i += TDitherGenerator::kLanes) {
            for (int v = 0; v < kVectors; ++v) {
                TLanes result;
                TDitherGenerator::Advance(s[0][v], s[1][v], s[2][v], s[3][v], result);
                // ToUnit, four at once.
                const TLanes bits = (result >> 12) | 0x3FF0000000000000ull;
                TUnits units;
                std::memcpy(&units, &bits, sizeof units);
                units -= 1.0;
                std::memcpy(out + i + 4 * v, &units, sizeof units);
            }
        }
        std::memcpy(state, s, sizeof s);
        return i;
    }
    static int64_t Plain(uint64_t (&state)[4][TDitherGenerator::kLanes], double *out, int64_t i, int64_t count)
    {
        return Body(state, out, i, count);
    }
#if defined(__GNUC__) && defined(__x86_64__)
    __attribute__((target("avx2"))) static int64_t Avx2(uint64_t (&state)[4][TDitherGenerator::kLanes], double *out,
                                                         int64_t i, int64_t count)
    {
        return Body(state, out, i, count);
    }
#endif
};

void TDitherGenerator::Fill(double *out, int64_t count)
{
    int64_t i = 0;
    for (; i < count && m_lane != 0; ++i)
        out[i] = Next();
#if defined(__GNUC__) && defined(__x86_64__)
    if (processor::Allows(processor::TLevel::Avx2))
        i = TDitherFill::Avx2(m_s, out, i, count);
    else
#endif
        i = TDitherFill::Plain(m_s, out, i, count);
    for (; i < count; ++i)
        out[i] = Next();
}

namespace
{

// A 256 x 256 matrix over GF(2), column j (the image of state bit j, bit b of word w being
// state bit 64 w + b) as four words.
using TBits = std::array<uint64_t, 4>;
using TMatrix = std::array<TBits, 256>;

TBits Times(const TMatrix &m, const TBits &v)
{
    TBits out{};
    for (size_t word = 0; word < 4; ++word)
        for (uint64_t bits = v[word]; bits; bits &= bits - 1) {
            const TBits &column = m[word * 64 + size_t(std::countr_zero(bits))];
            for (size_t w = 0; w < 4; ++w)
                out[w] ^= column[w];
        }
    return out;
}

// The step and its powers 2^k, k = 0 .. 63.
class TJumpTable
{
public:
    template <class Step>
    explicit TJumpTable(Step &&step)
    {
        for (int j = 0; j < 256; ++j) {
            TBits unit{};
            unit[size_t(j / 64)] = uint64_t(1) << (j % 64);
            step(unit);
            m_powers[0][size_t(j)] = unit;
        }
        for (size_t k = 1; k < m_powers.size(); ++k)
            for (size_t j = 0; j < 256; ++j)
                m_powers[k][j] = Times(m_powers[k - 1], m_powers[k - 1][j]);
    }
    void Apply(TBits &state, uint64_t steps) const
    {
        for (size_t k = 0; steps != 0; ++k, steps >>= 1)
            if (steps & 1u)
                state = Times(m_powers[k], state);
    }

private:
    std::array<TMatrix, 64> m_powers;
};

} // namespace

void TDitherGenerator::Jump(int lane, uint64_t steps)
{
    static const std::unique_ptr<const TJumpTable> table = std::make_unique<const TJumpTable>([](TBits &s) {
        uint64_t unused;
        Advance(s[0], s[1], s[2], s[3], unused);
    });
    TBits state{m_s[0][lane], m_s[1][lane], m_s[2][lane], m_s[3][lane]};
    table->Apply(state, steps);
    for (size_t w = 0; w < 4; ++w)
        m_s[w][lane] = state[w];
}

void TDitherGenerator::Discard(uint64_t count)
{
    // Number i from here comes from lane (m_lane + i) mod 8: every lane moves count / 8 steps,
    // and the count mod 8 lanes from m_lane on one more.
    const uint64_t each = count / kLanes;
    const int extra = int(count % kLanes);
    for (int k = 0; k < kLanes; ++k) {
        const uint64_t steps = each + (k < extra ? 1 : 0);
        if (steps != 0)
            Jump((m_lane + k) % kLanes, steps);
    }
    m_lane = int((uint64_t(m_lane) + count) % kLanes);
}

TDitherGenerator &DitherGenerator()
{
    static TDitherGenerator generator;
    return generator;
}
