// The sums of the statistics spread over threads: the same with one thread and with eight, and
// the same as one pass over the events, on the generated file and on the real files.

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/histogram_stats.h"
#include "analysis/statistics/region_stats.h"
#include "support/thread_count_files.h"

#include <gtest/gtest.h>

namespace
{

// Recomputes each statistic with a plain loop over the events and requires the library's sums to
// match it exactly, on one thread and on eight. A file becomes event columns, a gate or a full bit
// set selects events, and ExpectSameSums takes a pair of parameters through histogram bins, region
// sums and quarter sums. ValueAt reads any column width as a 64-bit integer, so that the reference
// loops need no case for each width.
int64_t ValueAt(const TGateEventColumns::TParam &p, int64_t i)
{
    switch (p.width) {
    case 0: return static_cast<const uint8_t *>(p.values)[i];
    case 1: return static_cast<const uint16_t *>(p.values)[i];
    default: return static_cast<const int32_t *>(p.values)[i];
    }
}

// The ellipse passes only part of the events, which gives the summing code a membership with both
// set and clear bits.
TEventBitSet Membership(const TGateEventColumns &columns)
{
    tgatemanager gm;
    gm.CreateEllipseGateRect(1, 1, 2, false, false, TRect::FromLTRB(20, 20, 230, 210), nullptr);
    return gm.EvaluateFormulaBulk(gm.CompileFormula("1"), columns);
}

// Doubles are compared exactly on purpose. Floating-point addition depends on its order, so a
// split over threads that rounds SumFX or SumFY differently counts as a failure.
bool operator==(const TRegionSums &a, const TRegionSums &b)
{
    return a.Count == b.Count && a.SumX == b.SumX && a.SumY == b.SumY && a.SumFX == b.SumFX && a.SumFY == b.SumFY;
}

// Channel sums are gathered as integers and turned into doubles once at the end, so no rounding
// creeps in per event. A null table leaves its converted sum at 0.
TRegionSums SumByEvent(const TEventBitSet &bits, const TGateEventColumns::TParam &x, const TGateEventColumns::TParam &y,
                       const TChannelValueTable *fx, const TChannelValueTable *fy)
{
    TRegionSums s;
    int64_t sx = 0, sy = 0;
    for (int64_t i = 0; i < bits.Size(); ++i)
        if (bits.Test(i)) {
            ++s.Count;
            sx += ValueAt(x, i);
            sy += ValueAt(y, i);
            if (fx)
                s.SumFX += (*fx)(ValueAt(x, i));
            if (fy)
                s.SumFY += (*fy)(ValueAt(y, i));
        }
    s.SumX = double(sx);
    s.SumY = double(sy);
    return s;
}

// Quarters by a pattern of the cells, with cells in no quarter.
TQuarterTable PatternQuarters()
{
    TQuarterTable t;
    // The pattern yields 0 to 4, where 4 means no quarter: cell 1 gives 7 % 5 = 2 and cell 2 gives
    // 14 % 5 = 4. Neighbouring cells differ, so a wrong cell index changes the sums.
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = uint8_t((i * 7 + i / 256) % 5);
    return t;
}

// px and py count parameters from 1, while the columns are stored from 0.
void ExpectSameSums(const TGateEventColumns &columns, int px, int py, const TEventBitSet &bits)
{
    const TGateEventColumns::TParam &x = columns.Params[size_t(px - 1)];
    const TGateEventColumns::TParam &y = columns.Params[size_t(py - 1)];

    // Histogram bins of a window of channels.
    for (int32_t low : {0, 3, 200}) {
        std::vector<int64_t> expected(700, 0);
        for (int64_t i = 0; i < bits.Size(); ++i)
            if (bits.Test(i) && ValueAt(x, i) >= low && ValueAt(x, i) < low + 700)
                ++expected[size_t(ValueAt(x, i) - low)];
        // Each run fills its own zeroed bins, so nothing carries over from the first to the
        // second.
        const auto [one, eight] = WithOneAndEightThreads([&] {
            std::vector<int64_t> bins(700, 0);
            BinGatedEvents(bits, x.values, x.width, low, bins);
            return bins;
        });
        EXPECT_EQ(one, expected) << "from channel " << low;
        EXPECT_EQ(eight, expected) << "from channel " << low;
    }

    // Region sums without and with converted values.
    const TChannelValueTable f(scl_log4, 1024, 1023);
    // The cast gives both list elements one type; a bare nullptr beside &f could not be deduced.
    for (const TChannelValueTable *table : {static_cast<const TChannelValueTable *>(nullptr), &f}) {
        const TRegionSums expected = SumByEvent(bits, x, y, table, table);
        const auto [one, eight] = WithOneAndEightThreads([&] { return SumRegion(bits, x, y, table, table); });
        EXPECT_TRUE(one == expected);
        EXPECT_TRUE(eight == expected);
    }

    // Quarter sums.
    const TQuarterTable quarters = PatternQuarters();
    TQuarterSums expected;
    // Slot 4 gathers the events in no quarter; only its count is compared later, against Outside.
    int64_t sx[5] = {}, sy[5] = {}, n[5] = {};
    for (int64_t i = 0; i < bits.Size(); ++i)
        if (bits.Test(i)) {
            // The cell index has x in the low byte and y in the high byte: x = 2, y = 1 is cell
            // 258. Gate values choose the cell, but the sums take the full channel values.
            const uint8_t q = quarters[size_t(x.gateValues[i]) | (size_t(y.gateValues[i]) << 8)];
            ++n[q];
            sx[q] += ValueAt(x, i);
            sy[q] += ValueAt(y, i);
        }
    const auto [one, eight] = WithOneAndEightThreads([&] { return SumQuarters(bits, x, y, quarters); });
    for (int q = 0; q < 4; ++q) {
        const TRegionSums e{n[q], double(sx[q]), double(sy[q]), 0, 0};
        EXPECT_TRUE(one.Quarter[q] == e) << "quarter " << q;
        EXPECT_TRUE(eight.Quarter[q] == e) << "quarter " << q;
    }
    EXPECT_EQ(one.Outside, n[4]);
    EXPECT_EQ(eight.Outside, n[4]);
}

} // namespace

TEST(ParallelStatistics, GeneratedFileSumsTheSameWithAnyThreadCount)
{
    const TGateEventColumns columns = TGateEventColumns::FromFcs(GeneratedFcs());
    const TEventBitSet bits = Membership(columns);
    // Guards against an almost empty gate, with which the comparisons would prove little.
    ASSERT_GT(bits.Count(), columns.EventCount / 10);
    ExpectSameSums(columns, 1, 3, bits);
    ExpectSameSums(columns, 4, 6, bits);
}

TEST(ParallelStatistics, RealFilesSumTheSameWithAnyThreadCount)
{
    const auto files = LoadRealFcsFiles();
    // Without this check an empty list of files would skip the loop and pass.
    ASSERT_GE(files.size(), 4u);
    for (const auto &fcs : files) {
        SCOPED_TRACE(fcs->FileName.toStdString());
        const TGateEventColumns columns = TGateEventColumns::FromFcs(*fcs);
        ExpectSameSums(columns, 1, 2, Membership(columns));
        // Here all events are members, which covers the full bit set beside the partial one above.
        ExpectSameSums(columns, 3, columns.ParamCount(), TEventBitSet(columns.EventCount, true));
    }
}
