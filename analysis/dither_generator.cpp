#include "analysis/dither_generator.h"

#include <random>

TDitherGenerator::TDitherGenerator()
{
    std::random_device device;
    Seed((uint64_t(device()) << 32) ^ device());
}

void TDitherGenerator::Seed(uint64_t seed)
{
    // splitmix64: spreads any seed, 0 included, over a state that is never all zero.
    for (uint64_t &s : m_s) {
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s = z ^ (z >> 31);
    }
}

TDitherGenerator &DitherGenerator()
{
    static TDitherGenerator generator;
    return generator;
}
