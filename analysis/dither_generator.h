#pragma once

#include <cstdint>
#include <random>

// Uniform numbers in [0, 1) for the dither that compensation adds to logarithmic parameters.
// The program has one such generator (DitherGenerator()); a compensation set can be given its
// own, seeded one, so that a compensated file is reproducible where it must be (tests, the
// comparison of the per-event and the bulk path). The sequence depends only on the seed:
// each number is the top 53 bits of one 64-bit Mersenne Twister draw.
class TDitherGenerator
{
public:
    TDitherGenerator() : m_engine(std::random_device{}()) {}
    explicit TDitherGenerator(uint64_t seed) : m_engine(seed) {}

    void Seed(uint64_t seed) { m_engine.seed(seed); }
    double Next() { return double(m_engine() >> 11) * 0x1.0p-53; }
    void Fill(double *out, int64_t count)
    {
        for (int64_t i = 0; i < count; ++i)
            out[i] = Next();
    }

private:
    std::mt19937_64 m_engine;
};

// The program's one dither generator, seeded from the system once.
TDitherGenerator &DitherGenerator();
