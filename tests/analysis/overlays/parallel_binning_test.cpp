// Binning spread over threads: the counts of one thread and of eight, and the counts of mapping
// each event on its own, on the generated file (windows that begin and end inside blocks) and
// on the real files.

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/bin_kernels.h"
#include "support/thread_count_files.h"

#include <gtest/gtest.h>

namespace
{

// Widens to 64 bits from the storage that the width code names: 0 for bytes, 1 for 16-bit values,
// anything else for 32-bit ones. A wrong code would read with the wrong stride.
int64_t ValueAt(const TValueColumn &c, int64_t i)
{
    switch (c.width) {
    case 0: return static_cast<const uint8_t *>(c.values)[i];
    case 1: return static_cast<const uint16_t *>(c.values)[i];
    default: return static_cast<const int32_t *>(c.values)[i];
    }
}

// A null membership set selects every event. Otherwise event i is bit i & 63 of word i >> 6, so
// event 70 is bit 6 of word 1.
bool Selected(const TEventSelection &s, int64_t i)
{
    return !s.bits || ((s.bits[i >> 6] >> (i & 63)) & 1u);
}

// The reference for CountEvents1D: single-threaded, with no table. A negative start is raised to
// 0, but the end is not limited, so the caller must keep it within the column.
std::vector<int64_t> Count1DByEvent(const TValueColumn &c, const TEventSelection &s, const TChannelScaling &scaling)
{
    std::vector<int64_t> bins(size_t(scaling.bins), 0);
    for (int64_t i = std::max<int64_t>(s.first, 0); i < s.last; ++i)
        if (Selected(s, i))
            ++bins[size_t(scaling.Bin(ValueAt(c, i)))];
    return bins;
}

// The reference for CountEvents2D. Size and row stride both come from x.bins, so the two scalings
// must have the same number of bins, as those passed in this file do.
std::vector<int64_t> Count2DByEvent(const TValueColumn &cx, const TValueColumn &cy, const TEventSelection &s,
                                    const TChannelScaling &x, const TChannelScaling &y)
{
    std::vector<int64_t> m(size_t(x.bins) * size_t(x.bins), 0);
    for (int64_t i = std::max<int64_t>(s.first, 0); i < s.last; ++i)
        if (Selected(s, i))
            ++m[size_t(x.Bin(ValueAt(cx, i))) * size_t(x.bins) + size_t(y.Bin(ValueAt(cy, i)))];
    return m;
}

// Parameters are numbered from 1, the vector from 0. The result points into the columns, which
// must outlive it.
TValueColumn Column(const TGateEventColumns &c, int p)
{
    return {c.Params[size_t(p - 1)].values, c.Params[size_t(p - 1)].width};
}

// The membership of a formula that selects about a third of the events.
TEventBitSet Membership(const TGateEventColumns &columns)
{
    // Both gates test only parameters 1 and 2, so a file needs at least these two.
    tgatemanager gm;
    gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(40, 30, 200, 190), nullptr);
    gm.CreateMarkerGate(2, 2, nullptr, false, 0, 120);
    return gm.EvaluateFormulaBulk(gm.CompileFormula("1 X 2"), columns);
}

template <class Count>
void ExpectSameCounts(Count &&count, const std::vector<int64_t> &byEvent, const char *what)
{
    // The callable runs once per thread count, so it has to build a fresh zeroed result on each
    // call; a shared buffer would add the second run to the first.
    const auto [one, eight] = WithOneAndEightThreads(count);
    EXPECT_EQ(one, byEvent) << what;
    EXPECT_EQ(eight, byEvent) << what;
}

} // namespace

TEST(ParallelBinning, GeneratedFileCountsTheSameWithAnyThreadCount)
{
    const TGateEventColumns columns = TGateEventColumns::FromFcs(GeneratedFcs());
    const TEventBitSet bits = Membership(columns);
    const int64_t n = columns.EventCount;
    // Guards against a membership so sparse that the counts would agree without testing much.
    ASSERT_GT(bits.Count(), n / 10);
    // The windows hold pointers into bits, which has to stay alive. 12'345 begins at bit 57 of its
    // word, and 8'192 to 8'256 is exactly one word, too little to share between eight threads by
    // words. The unfiltered window needs at least 2'500'001 events in the file.
    const TEventSelection selections[] = {
        {bits.Words(), 0, n}, {bits.Words(), 12'345, n - 7}, {nullptr, 4'000, 2'500'001}, {bits.Words(), 8'192, 8'256}};
    // Parameter numbers with one scaling per axis. sx and sy have equal bin counts in each row,
    // which the square matrix below relies on.
    struct Case
    {
        int x, y;
        TChannelScaling sx, sy;
    } cases[] = {
        {1, 2, MakeChannelScaling(1024, 256, 8, 0), MakeChannelScaling(1024, 256, 8, 0)},
        {3, 4, MakeChannelScaling(1024, 256, 8, 4), MakeChannelScaling(65536, 256, 8, 3)},
        {4, 6, MakeChannelScaling(65536, 1024, 10, 0), MakeChannelScaling(4096, 1024, 10, 4)},
    };
    for (const Case &c : cases) {
        for (const TEventSelection &s : selections) {
            const TValueColumn cx = Column(columns, c.x), cy = Column(columns, c.y);
            ExpectSameCounts(
                [&] {
                    std::vector<int64_t> bins(size_t(c.sx.bins), 0);
                    CountEvents1D(cx, s, c.sx, bins.data());
                    return bins;
                },
                Count1DByEvent(cx, s, c.sx), "1D");
            ExpectSameCounts(
                [&] {
                    std::vector<int64_t> m(size_t(c.sx.bins) * size_t(c.sx.bins), 0);
                    CountEvents2D(cx, cy, s, c.sx, c.sy, m.data());
                    return m;
                },
                Count2DByEvent(cx, cy, s, c.sx, c.sy), "2D");
        }
    }
}

TEST(ParallelBinning, SelectedEventsAreCountedAndListedInOrderWithAnyThreadCount)
{
    const TGateEventColumns columns = TGateEventColumns::FromFcs(GeneratedFcs());
    const TEventBitSet bits = Membership(columns);
    const int64_t n = columns.EventCount;
    for (const TEventSelection &s :
         {TEventSelection{bits.Words(), 0, n}, TEventSelection{bits.Words(), 4'095, 2'999'937},
          TEventSelection{nullptr, 10, 20'000}, TEventSelection{bits.Words(), 900, 100}}) {
        std::vector<int32_t> expected;
        for (int64_t i = std::max<int64_t>(s.first, 0); i < s.last; ++i)
            if (Selected(s, i))
                expected.push_back(int32_t(i) + 1);
        // The last window, 900 to 100, is empty, so here both counts must be 0.
        const auto [count1, count8] = WithOneAndEightThreads([&] { return CountSelected(s); });
        EXPECT_EQ(count1, int64_t(expected.size()));
        EXPECT_EQ(count8, int64_t(expected.size()));
        // The 1 is added to each index, giving event numbers from 1 as in expected. Vector
        // equality also checks the order, so parts found by different threads must be joined in
        // event order.
        const auto [list1, list8] = WithOneAndEightThreads([&] { return SelectedIndexes(s, 1); });
        EXPECT_EQ(list1, expected);
        EXPECT_EQ(list8, expected);
    }
}

// Every parameter of the real files at its own range, and a range too large for a table
// (each event then maps on its own).
TEST(ParallelBinning, RealFilesCountTheSameWithAnyThreadCount)
{
    const auto files = LoadRealFcsFiles();
    ASSERT_GE(files.size(), 4u);
    for (const auto &fcs : files) {
        SCOPED_TRACE(fcs->FileName.toStdString());
        const TGateEventColumns columns = TGateEventColumns::FromFcs(*fcs);
        const TEventBitSet bits = Membership(columns);
        const TEventSelection all{bits.Words(), 0, columns.EventCount};
        for (int p = 1; p <= columns.ParamCount(); ++p) {
            const TValueColumn c = Column(columns, p);
            const int32_t range = fcs->GetParamRange(p);
            // At range 1 << 30 and 64 bins the shift is 30 - 6 = 24, so values below 16'777'216
            // all fall into bin 0.
            for (const TChannelScaling &s : {MakeChannelScaling(range, 256, 8, 0), MakeChannelScaling(range, 256, 8, 4),
                                             MakeChannelScaling(1 << 30, 64, 6, 0)}) {
                ExpectSameCounts(
                    [&] {
                        std::vector<int64_t> bins(size_t(s.bins), 0);
                        CountEvents1D(c, all, s, bins.data());
                        return bins;
                    },
                    Count1DByEvent(c, all, s), "1D");
            }
            // Pairs a parameter with the next one and the last with the first: of 5 parameters, 5
            // % 5 + 1 = 1. A file with a single parameter is paired with itself.
            const TValueColumn other = Column(columns, p % columns.ParamCount() + 1);
            // The range of parameter p serves both axes, so larger values of the other parameter
            // are clamped into bin 127.
            const TChannelScaling s = MakeChannelScaling(range, 128, 7, 0);
            ExpectSameCounts(
                [&] {
                    std::vector<int64_t> m(128 * 128, 0);
                    CountEvents2D(c, other, all, s, s, m.data());
                    return m;
                },
                Count2DByEvent(c, other, all, s, s), "2D");
        }
    }
}
