// The statistics over the real overlays: what a histogram or 2D overlay gated and binned is
// what its statistics count, and the layout's concentration settings and control histogram
// reach the 1D statistics through the calculators.

#include "analysis/overlays/concentration.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/overlays/overlay_sources.h"
#include "analysis/statistics/stats_cache.h"
#include "analysis/statistics/stats_calculators.h"
#include "../overlays/overlay_test_support.h"
#include "support/fake_layout.h"
#include "support/recording_notifier.h"
#include "support/stats_fakes.h"

#include <gtest/gtest.h>

namespace {

struct OverlayStatsFixture : ::testing::Test
{
    OverlayStatsFixture()
    {
        // Parameter 1 runs over 0..1023; parameter 2 is 0 for the first 5000 events (the
        // beads of the concentration) and 512 for the rest.
        file = MakeTestFile({{1024, scl_lin}, {1024, scl_lin}}, 20000,
                            [](int32_t e, int32_t p) { return p == 0 ? (e * 37) % 1024 : (e < 5000 ? 0 : 512); });
        files.files.insert(4, file.get());
        gates.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(0, 0, 128, 256), nullptr);
        Bind(hist1);
        hist1.SetGateStr(QStringLiteral("1"));
        hist1.Populate();
        hist.Overlays.push_back({&hist1, nullptr});
        hist.AddMarker(1, 100, 199, 1024);
        Bind(dot1);
        dot1.Setyparm(2);
        dot1.Populate();
        dot.Overlays.push_back(&dot1);
        layout.plots.insert(hist.Id, &hist);
        layout.plots.insert(dot.Id, &dot);
        layout.gates = &gates;
        layout.userOptions = SomeUserOptions();
        cache.SetOnLayout(&layout);
    }

    template <class Overlay>
    void Bind(Overlay &o)
    {
        o.SetFcsManager(&files);
        o.SetGateManager(&gates);
        o.SetCompensationManager(&comps);
        o.UserOptions = SomeUserOptions();
        o.Setfcsid(4);
        o.SetxParm(1);
    }

    // Events passing the formula whose parameter-1 value lies in low..high, counted one by one.
    int32_t CountPerEvent(const QString &formula, int32_t low, int32_t high, const ICompensationSet *comp = nullptr)
    {
        const tgateinstarr compiled = gates.CompileFormula(formula);
        int32_t n = 0;
        tCell cell;
        for (int32_t e = 1; e <= file->EventCount; ++e) {
            file->GetWholeCellCompensated(e, comp, cell);
            if (gates.TestEvent(cell, compiled) && cell.value[0] >= low && cell.value[0] <= high)
                ++n;
        }
        return n;
    }

    std::unique_ptr<Tfcs> file;
    FakeFcsManager files;
    FakeCompensationManager comps;
    tgatemanager gates;
    T1DFcsOverlay hist1;
    T2DFcsOverlay dot1;
    TestHistogramPlot hist{1};
    TestDotPlot dot{2};
    FakeLayout layout;
    TStatsItemManager cache;
};

TEST_F(OverlayStatsFixture, HistogramStatisticsCountWhatTheOverlayGated)
{
    TStats1DItem *whole = cache.get1DStatItem(1, 0, -1);
    EXPECT_EQ(whole->results.NumEvents, CountPerEvent(QStringLiteral("1"), 0, 1023));
    EXPECT_EQ(whole->results.NumEvents, hist1.GatedEventCount());
    EXPECT_DOUBLE_EQ(whole->results.PercentGated, 100);
    EXPECT_EQ(whole->results.GateStr, QStringLiteral("1"));
    EXPECT_EQ(whole->OverlayId, hist1.InternalID);

    TStats1DItem *marked = cache.get1DStatItem(1, 0, 1);
    EXPECT_EQ(marked->results.NumEvents, CountPerEvent(QStringLiteral("1"), 100, 199));
    EXPECT_DOUBLE_EQ(marked->results.PercentTotal, 100.0 * marked->results.NumEvents / 20000);
}

TEST_F(OverlayStatsFixture, CompensatedOverlayGivesCompensatedStatistics)
{
    TestCompensation comp;
    comp.Offset = 100;
    comps.sets.insert(6, &comp);
    hist1.SetUseComp(6);
    hist1.Populate();
    TStats1DItem *item = cache.get1DStatItem(1, 0, 1);
    EXPECT_EQ(item->Dependencies.CompensationId, 6);
    EXPECT_EQ(item->results.NumEvents, CountPerEvent(QStringLiteral("1"), 100, 199, &comp));
}

TEST_F(OverlayStatsFixture, RegionStatisticsOfTheOverlaysEvents)
{
    TStats2DRegionItem *all = cache.getRegionStatItemByNum(2, 0, -1);
    EXPECT_EQ(all->results.NumEvents, 20000);
    EXPECT_DOUBLE_EQ(all->results.YGeoMean, 512.0 * 15000 / 20000);
    TStats2DRegionItem *inside = cache.getRegionStatItemByNum(2, 0, 1);
    EXPECT_EQ(inside->results.NumEvents, CountPerEvent(QStringLiteral("1"), 0, 1023));
    TStats2DQuadItem *quads = cache.getQuadStatItem(2, 0);
    EXPECT_EQ(quads->getQuadStat(4, s2d_NumOfEvents) + quads->getQuadStat(5, s2d_NumOfEvents), 20000);
}

TEST_F(OverlayStatsFixture, ConcentrationByBeadsThroughTheLayoutsSettings)
{
    TConcCalcData settings;
    settings.concType = csbeads;
    settings.beadGatestr = QStringLiteral("2");
    settings.beadConc = 1000;
    layout.concentration = &settings;
    // Gate 2: the beads, parameter 2 at 0.
    gates.CreateRectangleGate(2, 1, 2, false, false, TRect::FromLTRB(0, 0, 256, 1), nullptr);
    TStatsLayoutCalculators calculators(&layout);
    cache.Calculators = &calculators;
    // 5000 beads at 1000 per ml: 5 ml; the 1D item counts the overlay's formula.
    TStats1DItem *item = cache.get1DStatItem(1, 0, -1);
    EXPECT_DOUBLE_EQ(item->results.Concentration, CountPerEvent(QStringLiteral("1"), 0, 1023) / 5.0);
    settings.concType = csnone;
    cache.DeleteStatsWithConcentration();
    EXPECT_EQ(cache.get1DStatItem(1, 0, -1)->results.Concentration, 0);
}

TEST_F(OverlayStatsFixture, PositivePercentAgainstTheControlHistogram)
{
    TStatsLayoutCalculators calculators(&layout);
    cache.Calculators = &calculators;
    EXPECT_EQ(cache.get1DStatItem(1, 0, -1)->results.PercentPositive, 0); // no control
    // The overlay against itself as control: nothing is positive.
    hist.CtrlOvNum = 0;
    cache.DeleteStatsForPlot(1);
    EXPECT_NEAR(cache.get1DStatItem(1, 0, -1)->results.PercentPositive, 0, 1e-9);
    // A control of other events: a part of the sample is positive.
    T1DFcsOverlay control;
    Bind(control);
    control.SetxParm(2);
    hist.Overlays.insert(hist.Overlays.begin(), {&control, nullptr});
    cache.DeleteStatsForPlot(1);
    EXPECT_GT(cache.get1DStatItem(1, 1, -1)->results.PercentPositive, 0);
}

// Every marker's item subtracts against the same control: an empty control is one warning
// for the plot's refresh, however many markers it has, and one again after the next change.
TEST_F(OverlayStatsFixture, AnEmptyControlIsReportedOncePerRefreshOfThePlot)
{
    RecordingNotifier notifier;
    TStatsLayoutCalculators calculators(&layout);
    cache.Calculators = &calculators;
    // Gate 3 lies above every value of parameter 2 (0 and 512): the control holds no event.
    gates.CreateRectangleGate(3, 1, 2, false, false, TRect::FromLTRB(0, 200, 255, 250), nullptr);
    T1DFcsOverlay control;
    Bind(control);
    control.SetGateStr(QStringLiteral("3"));
    hist.Overlays.insert(hist.Overlays.begin(), {&control, nullptr});
    hist.CtrlOvNum = 0;
    for (int32_t m = 2; m <= 5; ++m)
        hist.AddMarker(m, 200 * (m - 1), 200 * (m - 1) + 99, 1024);

    const auto refresh = [&] {
        for (int32_t m = 1; m <= 5; ++m)
            cache.get1DStatItem(1, 1, m);
    };
    refresh();
    for (int32_t m = 1; m <= 5; ++m)
        EXPECT_EQ(cache.get1DStatItem(1, 1, m)->results.PercentPositive, 0) << "marker " << m;
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Warning);
    EXPECT_EQ(notifier.messages[0].caption, QStringLiteral("Histogram Subtraction"));
    refresh(); // served from the cache: nothing computed, nothing said
    EXPECT_EQ(notifier.messages.size(), 1);

    cache.deleteStatsWithMarker(1, 3);
    refresh();
    EXPECT_EQ(notifier.messages.size(), 2);
    cache.DeleteStatsForPlot(1);
    refresh();
    EXPECT_EQ(notifier.messages.size(), 3);

    // A control with events says nothing.
    control.SetGateStr(QString());
    cache.DeleteStatsForPlot(1);
    refresh();
    EXPECT_EQ(notifier.messages.size(), 3);
}

} // namespace
