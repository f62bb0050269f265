/*
 * Checks the binning kernels on small data, with hand-worked tables for the mapping of a value to
 * a bin and a slow reference count for the bulk counters. A scaling built from range, bin count
 * and decades answers Bin(value). CountEvents1D and CountEvents2D must fill the same bins from a
 * column and a selection as one Bin call per selected event does. Smoothing, display scaling,
 * clipboard text and rounding are checked on literal input.
 */
#include "analysis/overlays/bin_kernels.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct ScalingCase
{
    const char *name;
    int32_t range, bins, decades;
    int64_t value;
    int32_t bin;
};

TEST(ChannelScaling, TableOfShiftsRebinningAndClamps)
{
    // Linear scalings shift by the difference of the two bit counts, then clamp. Range 1000 works
    // as 9 bits, so at 256 bins 100 >> 1 gives 50, while 999 >> 1 = 499 is cut to 255. On 4
    // decades 102 lies a little over one decade below 1023, so it falls just under three quarters
    // of 256 (192) and lands in bin 191.
    const ScalingCase cases[] = {
        {"1024 at 256 shifts right by 2", 1024, 256, 0, 1023, 255},
        {"1024 at 256 shifts right by 2 (low)", 1024, 256, 0, 7, 1},
        {"1024 at 2048 shifts left by 1", 1024, 2048, 0, 1, 2},
        {"1024 at 2048 top", 1024, 2048, 0, 1023, 2046},
        {"same resolution", 256, 256, 0, 200, 200},
        {"4 decades: 0 is channel 0", 1024, 256, 4, 0, 0},
        {"4 decades: 1023 is the last channel", 1024, 256, 4, 1023, 255},
        {"4 decades: below the minimum", 1024, 256, 4, 0, 0},
        {"4 decades: one decade below the top", 1024, 256, 4, 102, 191},
        {"3 decades: top", 1024, 256, 3, 1023, 255},
        {"3 decades: 1 is below the minimum 1.023", 1024, 256, 3, 1, 0},
        {"value at the range counts as R - 1", 1024, 256, 0, 1024, 255},
        {"value far above the range", 1024, 256, 0, 1 << 30, 255},
        {"negative value", 1024, 256, 0, -5, 0},
        {"range not a power of two is clamped", 1000, 256, 0, 999, 255},
        {"range not a power of two, low", 1000, 256, 0, 100, 50},
        {"log re-binning of values past the range", 1024, 256, 4, 5000, 255},
        {"range 1", 1, 256, 4, 0, 0},
    };
    for (const ScalingCase &c : cases) {
        const TChannelScaling s = MakeChannelScaling(c.range, c.bins, BitCount(c.bins), c.decades);
        EXPECT_EQ(s.Bin(c.value), c.bin) << c.name;
    }
}

TEST(ChannelScaling, EveryLogTopChannelReachesTheLastBin)
{
    // The value range - 1 is the top of the log scale, so rounding in the logarithm must not drop
    // it into bins - 2.
    for (int32_t range : {256, 1024, 4096, 65536, 262144})
        for (int32_t bins : {64, 128, 256, 1024, 65536})
            for (int32_t decades : {3, 4})
                EXPECT_EQ(MakeChannelScaling(range, bins, BitCount(bins), decades).Bin(range - 1), bins - 1)
                    << range << " " << bins << " " << decades;
}

// Counting through the tables equals mapping each event on its own, for every storage width,
// with and without a membership set and for windows that do not start on a word.
TEST(CountEvents, BulkCountsEqualEventByEventMapping)
{
    std::mt19937 rng(5);
    const int64_t n = 1000;
    std::vector<uint8_t> v8(n);
    std::vector<uint16_t> v16(n);
    std::vector<int32_t> v32(n);
    // The draw reaches below 0 and above 65535, so the 32-bit column meets both clamps of a
    // scaling. The narrower copies are first cut to what their type can hold.
    std::uniform_int_distribution<int> any(-20, 70000);
    for (int64_t i = 0; i < n; ++i) {
        v32[size_t(i)] = any(rng);
        v16[size_t(i)] = uint16_t(std::clamp(v32[size_t(i)], 0, 65535));
        v8[size_t(i)] = uint8_t(std::clamp(v32[size_t(i)], 0, 255));
    }
    std::vector<uint64_t> bits((n + 63) / 64);
    for (uint64_t &w : bits)
        w = (uint64_t(rng()) << 32) | rng();
    // One full word, events 192 to 255, stands among the random ones. The last word covers 1000 -
    // 960 = 40 events, so its upper 24 bits are cleared and the set names no event past the end.
    bits[3] = ~uint64_t(0);
    bits.back() &= (uint64_t(1) << (n % 64)) - 1;

    const TValueColumn columns[] = {{v8.data(), 0}, {v16.data(), 1}, {v32.data(), 2}};
    const TChannelScaling scalings[] = {MakeChannelScaling(1024, 256, 8, 0), MakeChannelScaling(1024, 256, 8, 4),
                                        MakeChannelScaling(1000, 64, 6, 0), MakeChannelScaling(256, 1024, 10, 0),
                                        MakeChannelScaling(1 << 30, 256, 8, 3)};
    // Windows are half open. 37 to 901 begins and ends inside a word, 64 to 128 is exactly the
    // second word, and 500 to 400 is empty and must count nothing.
    const TEventSelection selections[] = {{nullptr, 0, n}, {bits.data(), 0, n}, {bits.data(), 37, 901},
                                          {bits.data(), 64, 128}, {bits.data(), 500, 400}};
    for (size_t c = 0; c < std::size(columns); ++c) {
        for (const TChannelScaling &s : scalings) {
            for (const TEventSelection &sel : selections) {
                std::vector<int64_t> bulk(size_t(s.bins), 0), single(size_t(s.bins), 0);
                CountEvents1D(columns[c], sel, s, bulk.data());
                for (int64_t i = std::max<int64_t>(sel.first, 0); i < sel.last; ++i) {
                    if (sel.bits && !((sel.bits[i >> 6] >> (i & 63)) & 1))
                        continue;
                    const int64_t v = c == 0 ? v8[size_t(i)] : c == 1 ? v16[size_t(i)] : v32[size_t(i)];
                    ++single[size_t(s.Bin(v))];
                }
                ASSERT_EQ(bulk, single) << "width " << c << " range " << s.range << " from " << sel.first;
                EXPECT_EQ(SelectedIndexes(sel, 0).size(), size_t(CountSelected(sel)));
            }
        }
    }
    // The 2D form on the same data.
    const TChannelScaling x = MakeChannelScaling(1024, 64, 6, 4), y = MakeChannelScaling(65536, 64, 6, 0);
    std::vector<int64_t> bulk(64 * 64, 0), single(64 * 64, 0);
    // The matrix is stored by x bin: the cell index is x bin * 64 + y bin, so swapping the columns
    // would transpose it.
    CountEvents2D({v16.data(), 1}, {v32.data(), 2}, {bits.data(), 3, 977}, x, y, bulk.data());
    for (int64_t i = 3; i < 977; ++i)
        if ((bits[size_t(i >> 6)] >> (i & 63)) & 1)
            ++single[size_t(x.Bin(v16[size_t(i)])) * 64 + size_t(y.Bin(v32[size_t(i)]))];
    EXPECT_EQ(bulk, single);
}

TEST(SmoothBins, WindowsAreCutAtTheEdgesAndHalvesRoundToEven)
{
    std::vector<int64_t> bins{0, 0, 10, 0, 0};
    // The divisor is the number of bins that exist in the window: 10 / 3 = 3.33 gives 3 at the
    // edge, 10 / 4 = 2.5 rounds to the even 2, and the middle is 10 / 5 = 2.
    SmoothBins(bins, 2);
    EXPECT_EQ(bins, (std::vector<int64_t>{3, 2, 2, 2, 3}));

    std::vector<int64_t> unchanged{1, 5, 9};
    SmoothBins(unchanged, 0);
    EXPECT_EQ(unchanged, (std::vector<int64_t>{1, 5, 9}));

    std::vector<int64_t> wide{4, 0};
    SmoothBins(wide, 10); // every window is the whole histogram
    EXPECT_EQ(wide, (std::vector<int64_t>{2, 2}));
}

TEST(SmoothMatrix, MeanOfTheExistingNeighbours)
{
    const int32_t n = 5;
    std::vector<int64_t> m(n * n, 0);
    m[2 * n + 2] = 8;
    // A cell becomes the mean of itself and its neighbours' mean: the centre is (8 + 0) / 2 = 4,
    // and a cell beside it is (0 + 8 / 8) / 2 = 0.5.
    SmoothMatrix(m, n);
    EXPECT_EQ(m[2 * n + 2], 4);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                EXPECT_EQ(m[size_t(2 + dx) * n + size_t(2 + dy)], 0) << "0.5 rounds to 0";

    // A corner averages over its three neighbours: (0 + (6 + 6 + 6) / 3) / 2 = 3.
    std::vector<int64_t> c(n * n, 0);
    c[1] = c[n] = c[n + 1] = 6;
    SmoothMatrix(c, n);
    EXPECT_EQ(c[0], 3);
    // The new values come from the previous matrix only: (6 + (0 + 6 + 6 + 0 + 0) / 5) / 2.
    EXPECT_EQ(c[1], RoundHalfEven((6 + 12.0 / 5) / 2));
}

TEST(DisplayValues1D, CumulativeEndsAtOneAndNormalisationScales)
{
    const std::vector<int64_t> bins{100, 0, 200, 100};
    // The running sum is divided by the total of 400, so bin 2 shows 300 / 400. The -1 asks for no
    // normalisation.
    const std::vector<float> cdf = DisplayValues1D(bins, true, -1);
    EXPECT_FLOAT_EQ(cdf[0], 0.25f);
    EXPECT_FLOAT_EQ(cdf[2], 0.75f);
    EXPECT_FLOAT_EQ(cdf.back(), 1.0f);

    const std::vector<float> normal = DisplayValues1D(bins, false, 100);
    EXPECT_EQ(normal, (std::vector<float>{25, 0, 50, 25}));

    // A total of 0 must give zeros, not the NaN of 0 / 0.
    const std::vector<float> empty = DisplayValues1D({0, 0, 0}, true, 100);
    EXPECT_EQ(empty, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(DisplayValues1D({3, 1}, false, 4), (std::vector<float>{3, 1})); // factor 1: untouched
}

TEST(ClipboardTexts, CarriageReturnAloneEndsEachLine)
{
    EXPECT_EQ(HistogramText({0, 7, 12}), QStringLiteral("0\t0\r1\t7\r2\t12\r"));
    // Unlike the histogram lines, a matrix row keeps a tab after its last value too.
    EXPECT_EQ(MatrixText({1, 2, 3, 4}, 2), QStringLiteral("1\t2\t\r3\t4\t\r"));
}

TEST(RoundHalfEven, HalvesGoToEvenAndNaNIsZero)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    // Converting a double beyond int64_t is undefined in C++, so the result has to be held at the
    // limit.
    EXPECT_EQ(RoundHalfEven(1e300), INT64_MAX);
}

} // namespace
