// The packed bits of the bulk gate test equal reading each event's cell from the raster, for
// rasters tested as runs of cells and rasters of more runs than that, full and partial words.

#include "analysis/gates/membership_pack.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

bool Cell(const std::vector<uint64_t> &bits, uint32_t i)
{
    return (bits[i / 64] >> (i % 64)) & 1u;
}

// Columns of `runs` runs of cells at random places (0: empty columns, 256: every cell), some
// columns full or empty.
std::vector<uint64_t> Raster(std::mt19937 &random, int runs)
{
    std::vector<uint64_t> bits(1024, 0);
    for (int x = 0; x < 256; ++x) {
        const int kind = int(random() % 16);
        for (int y = 0; y < 256; ++y) {
            bool set;
            if (kind == 0)
                set = true;
            else if (kind == 1)
                set = false;
            else if (runs >= 256)
                set = random() & 1u;
            else // runs of equal length with gaps between them
                set = runs > 0 && (y * 2 * runs / 256) % 2 == 1 && y > int(x % 3);
            if (set)
                bits[size_t(x) * 4 + size_t(y / 64)] |= uint64_t(1) << (y % 64);
        }
    }
    return bits;
}

} // namespace

TEST(MembershipPack, RasterTestEqualsTheCellOfEveryEvent)
{
    std::mt19937 random(4);
    std::vector<uint8_t> xs(5000), ys(5000);
    for (size_t e = 0; e < xs.size(); ++e) {
        xs[e] = uint8_t(random());
        ys[e] = uint8_t(random());
    }
    xs[7] = 0, ys[7] = 0, xs[8] = 255, ys[8] = 255, xs[9] = 128, ys[9] = 127;
    for (int runs : {0, 1, 2, 3, 5, 8, 9, 256}) {
        const std::vector<uint64_t> raster = Raster(random, runs);
        const TRasterTest test = TRasterTest::Cells(raster.data());
        EXPECT_EQ(test.Runs() <= TRasterTest::kMaxRuns, runs <= TRasterTest::kMaxRuns) << runs;
        for (int64_t n : {int64_t(0), int64_t(1), int64_t(63), int64_t(64), int64_t(200), int64_t(5000)}) {
            std::vector<uint64_t> out(size_t((n + 63) / 64) + 1, ~uint64_t(0));
            test.Pack(xs.data(), ys.data(), n, out.data());
            for (int64_t e = 0; e < (n + 63) / 64 * 64; ++e) {
                const bool expected = e < n && Cell(raster, (uint32_t(xs[size_t(e)]) << 8) | ys[size_t(e)]);
                ASSERT_EQ(((out[size_t(e / 64)] >> (e % 64)) & 1u) != 0, expected)
                    << runs << " runs, " << n << " events, event " << e;
            }
        }
    }
}

TEST(MembershipPack, RangeTestEqualsTheValueOfEveryEvent)
{
    std::mt19937 random(6);
    std::vector<uint8_t> xs(1000);
    for (uint8_t &x : xs)
        x = uint8_t(random());
    for (int runs : {0, 1, 2, 8, 9, 128}) {
        std::vector<uint64_t> range(4, 0);
        for (int v = 0; v < 256; ++v)
            if (runs > 0 && (v * 2 * runs / 256) % 2 == 1)
                range[size_t(v / 64)] |= uint64_t(1) << (v % 64);
        const TRasterTest test = TRasterTest::Range(range.data());
        std::vector<uint64_t> out(16, ~uint64_t(0));
        test.Pack(xs.data(), nullptr, int64_t(xs.size()), out.data());
        for (size_t e = 0; e < 1024; ++e)
            ASSERT_EQ(((out[e / 64] >> (e % 64)) & 1u) != 0, e < xs.size() && Cell(range, xs[e])) << runs << " runs, event " << e;
    }
}
