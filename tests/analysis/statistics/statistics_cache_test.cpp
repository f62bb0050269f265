// The statistics cache: identity of cached items, what drops them, and its messages.

#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/stats_cache.h"
#include "support/fake_layout.h"
#include "support/stats_fakes.h"

#include <gtest/gtest.h>

namespace {

// Gives the text of the Exception thrown by f, or an empty string when f returns normally, so an
// expected error that does not come fails the comparison.
QString MessageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

struct CacheFixture : ::testing::Test
{
    CacheFixture()
    {
        // 1000 events are three full rounds of 256 channels plus 232, so channels 0..231 hold four
        // events each and 232..255 hold three. Markers 1 and 2 both lie in the part with four.
        file = MakeTestFile({{256, scl_lin}, {256, scl_lin}}, 1000,
                            [](int32_t e, int32_t p) { return p == 0 ? e % 256 : (e * 7) % 256; });
        ov1 = std::make_unique<TestFcsOverlay>(101, file.get(), 1);
        ov2 = std::make_unique<TestFcsOverlay>(201, file.get(), 1, 2);
        hist.Overlays.push_back({ov1.get(), nullptr});
        hist.AddMarker(1, 0, 99, 256);
        hist.AddMarker(2, 100, 199, 256);
        dot.Overlays.push_back(ov2.get());
        // Plots are found by id: 1 is the histogram and 2 the dot plot. The tests use these ids,
        // with overlay index 0 on either plot.
        layout.plots.insert(hist.Id, &hist);
        layout.plots.insert(dot.Id, &dot);
        layout.gates = &gates;
        layout.calibrations = &calibrations;
        cache.SetOnLayout(&layout);
    }

    // The cache comes last so that it is destroyed first, while the layout, plots and overlays it
    // was bound to still exist.
    std::unique_ptr<Tfcs> file;
    std::unique_ptr<TestFcsOverlay> ov1, ov2;
    TestHistogramPlot hist{1};
    TestDotPlot dot{2};
    tgatemanager gates;
    TChannelCalibrationColl calibrations;
    FakeLayout layout;
    TStatsItemManager cache;
};

TEST_F(CacheFixture, SameKeyGivesTheSameItemWithoutRecomputing)
{
    TStats1DItem *a = cache.get1DStatItem(1, 0, 1);
    EXPECT_EQ(a->results.NumEvents, 400); // channels 0..99, four events each
    const int32_t before = a->results.NumEvents;
    // The gating is changed behind the cache's back. Getting the old pointer and the old 400
    // events shows that the second request did not compute again.
    ov1->Gated.Fill(false); // changes nothing until the item is dropped
    EXPECT_EQ(cache.get1DStatItem(1, 0, 1), a);
    EXPECT_EQ(a->results.NumEvents, before);
    EXPECT_NE(cache.get1DStatItem(1, 0, 2), a);
    EXPECT_EQ(cache.Items1D().Count(), 2);

    // Region and quadrant items share one 2D list, so one of each makes a count of 2, and asking
    // twice adds nothing. Equal addresses matter to callers that keep a pointer to the results.
    tStats2DResults *r = &cache.getRegionStatItem(2, 0, QString())->results;
    EXPECT_EQ(&cache.getRegionStatItem(2, 0, QString())->results, r);
    TStats2DQuadItem *q = cache.getQuadStatItem(2, 0);
    EXPECT_EQ(cache.getQuadStatItem(2, 0), q);
    EXPECT_EQ(cache.Items2D().Count(), 2);
}

TEST_F(CacheFixture, ScaleChangeRebuildsTheItem)
{
    TStats1DItem *a = cache.get1DStatItem(1, 0, -1);
    EXPECT_EQ(a->Scale, scl_lin);
    // The scale is changed on the plot without telling the cache. The next request has to notice
    // it, and the new item takes the place of the old one: the count stays at 1.
    hist.XScale = scl_log4;
    TStats1DItem *b = cache.get1DStatItem(1, 0, -1);
    EXPECT_EQ(b->Scale, scl_log4);
    EXPECT_EQ(cache.Items1D().Count(), 1);
}

TEST_F(CacheFixture, UnknownMarkerNumberSharesTheWholeHistogramKey)
{
    TStats1DItem *whole = cache.get1DStatItem(1, 0, -1);
    // Marker 42 does not exist on the plot, so the request falls back to the item of the whole
    // histogram and does not make a second one with the same numbers.
    EXPECT_EQ(cache.get1DStatItem(1, 0, 42), whole);
    EXPECT_EQ(whole->results.MarkerText, QStringLiteral("None"));
    EXPECT_EQ(whole->results.NumEvents, 1000);
}

TEST_F(CacheFixture, RegionByNumberMinusOneIsTheWholeOverlay)
{
    // The number -1 turns into an empty region text, and any gate number into its decimal text.
    // Both ways of asking therefore meet at the same key and share one item.
    TStats2DRegionItem *r = cache.getRegionStatItemByNum(2, 0, -1);
    EXPECT_EQ(r->RegionText, QString());
    EXPECT_EQ(r->results.RegionName, QStringLiteral("None"));
    EXPECT_EQ(r->results.NumEvents, 1000);
    EXPECT_EQ(cache.getRegionStatItem(2, 0, QString()), r);
    EXPECT_EQ(cache.getRegionStatItemByNum(2, 0, 3)->RegionText, QStringLiteral("3"));
}

TEST_F(CacheFixture, GateDeletionKeepsItemsComputedWithoutFormula)
{
    gates.CreateRectangleGate(5, 1, 2, false, false, TRect::FromLTRB(0, 0, 127, 255), nullptr);
    TStats1DItem *ungated = cache.get1DStatItem(1, 0, -1);
    // A 1D item is judged by the formula it was computed with, not by the overlay's present one.
    // The item therefore outlives the deletion of gate 5, even though the overlay names that gate
    // by now.
    ov1->Formula = QStringLiteral("5"); // set after the item was computed
    cache.DeleteStatsWithGate(5);
    EXPECT_EQ(cache.Items1D().Count(), 1);
    EXPECT_EQ(cache.Items1D().GetItem(0), ungated);

    TStats1DItem *gated = cache.get1DStatItem(1, 0, 1);
    EXPECT_EQ(gated->results.GateStr, QStringLiteral("5"));
    // One 2D item depends on gate 5 through its region text and the other not at all, since the
    // second overlay has no formula yet. Only the first one goes.
    TStats2DRegionItem *region = cache.getRegionStatItem(2, 0, QStringLiteral("5"));
    TStats2DRegionItem *whole = cache.getRegionStatItem(2, 0, QString());
    cache.DeleteStatsWithGate(5);
    EXPECT_EQ(cache.Items1D().Count(), 1);
    EXPECT_EQ(cache.Items2D().Count(), 1);
    EXPECT_EQ(cache.Items2D().GetItem(0), whole);
    (void)region;
    // For a 2D item the overlay's present formula counts as well: the whole-overlay item was
    // computed without one, yet it is dropped as soon as the overlay names gate 5.
    ov2->Formula = QStringLiteral("5");
    cache.DeleteStatsWithGate(5);
    EXPECT_EQ(cache.Items2D().Count(), 0);
}

TEST_F(CacheFixture, MarkerDeletionWithMinusOneDropsOnlyWholeHistogramItems)
{
    cache.get1DStatItem(1, 0, -1);
    TStats1DItem *m1 = cache.get1DStatItem(1, 0, 1);
    TStats1DItem *m2 = cache.get1DStatItem(1, 0, 2);
    // Here -1 means the items without a marker, not all markers, so those of markers 1 and 2 stay.
    cache.deleteStatsWithMarker(1, -1);
    ASSERT_EQ(cache.Items1D().Count(), 2);
    EXPECT_EQ(cache.Items1D().GetItem(0), m1);
    cache.deleteStatsWithMarker(1, 2);
    ASSERT_EQ(cache.Items1D().Count(), 1);
    EXPECT_EQ(cache.Items1D().GetItem(0), m1);
    (void)m2;
    // Plot 2 exists but is a dot plot, and markers belong to histograms, so its id is refused.
    EXPECT_EQ(MessageOf([&] { cache.deleteStatsWithMarker(2, 1); }),
              QStringLiteral("invalid plotID passed to deleteStatsWithMarker"));
}

TEST_F(CacheFixture, ChangedMarkerBoundsAreNotServedStale)
{
    TStats1DItem *a = cache.get1DStatItem(1, 0, 1);
    const int32_t n = a->results.NumEvents;
    // The marker is moved directly, with no delete call. Channels 0..9 hold 40 events against 400
    // before, and the outdated item is replaced, not kept beside the new one.
    hist.Markers[0]->high = 9;
    TStats1DItem *b = cache.get1DStatItem(1, 0, 1);
    EXPECT_LT(b->results.NumEvents, n);
    EXPECT_EQ(cache.Items1D().Count(), 1);
}

TEST_F(CacheFixture, CompensationChangeDropsWhatDependedOnIt)
{
    // An item records the id and the stamp of the compensation set it was computed with. As long
    // as the stamp stays the same the item is served again; once it differs, the next request
    // computes a new one.
    TestCompensation comp;
    ov1->Compensation = &comp;
    ov1->CompensationId = 3;
    ov2->Compensation = &comp;
    ov2->CompensationId = 3;
    TStats1DItem *a = cache.get1DStatItem(1, 0, -1);
    TStats2DRegionItem *r = cache.getRegionStatItem(2, 0, QString());
    EXPECT_EQ(cache.get1DStatItem(1, 0, -1), a);
    comp.Stamp = 2; // an edit of the set
    // The smallest value becomes 300, so no event is left inside the 256 channels.
    comp.Offset = 300;
    TStats1DItem *b = cache.get1DStatItem(1, 0, -1);
    EXPECT_EQ(b->Dependencies.CompensationStamp, 2);
    EXPECT_EQ(b->results.NumEvents, 0); // every value moved past channel 255
    EXPECT_EQ(cache.getRegionStatItem(2, 0, QString())->Dependencies.CompensationStamp, 2);
    (void)r;
    // One call clears both lists, because the 1D item and the region item were each computed with
    // set 3.
    cache.DeleteStatsWithCompensation(3);
    EXPECT_EQ(cache.Items1D().Count() + cache.Items2D().Count(), 0);
}

TEST_F(CacheFixture, CalibrationChangeDropsWhatDependedOnIt)
{
    // The log scale and the calibrated axis are set before the first request, so that the item
    // takes up the calibration from the start.
    hist.XScale = scl_log4;
    hist.UseCalibAxis = true;
    TChannelCalibrationItem *c = &AddTestCalibration(calibrations, 1, 1, 0, 1);
    TStats1DItem *a = cache.get1DStatItem(1, 0, -1);
    EXPECT_EQ(a->Calibrations, &calibrations);
    const double mean = a->results.GeoMean;
    // The entry is edited in place while the collection stays the same object. Comparing the
    // collection's address would miss this; the item has to remember the values it used.
    c->pRatio = 10;
    TStats1DItem *b = cache.get1DStatItem(1, 0, -1);
    EXPECT_DOUBLE_EQ(b->results.GeoMean, mean / 10);
    c->useMe = false;
    EXPECT_FALSE(cache.get1DStatItem(1, 0, -1)->Dependencies.XCalibration.Used);
    // The item left at this point was computed with the entry switched off, and it is dropped all
    // the same.
    cache.DeleteStatsWithCalibration();
    EXPECT_EQ(cache.Items1D().Count(), 0);
}

TEST_F(CacheFixture, AReplacedOverlayIsNotTheOldOne)
{
    TStats1DItem *a = cache.get1DStatItem(1, 0, -1);
    TestFcsOverlay other(102, file.get(), 2);
    // Plot and position stay the same and only the overlay behind them changes. The cache must
    // compare the overlay's id, or it would serve the numbers of parameter 1 for an overlay on
    // parameter 2.
    hist.Overlays[0] = {&other, nullptr};
    TStats1DItem *b = cache.get1DStatItem(1, 0, -1);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->OverlayId, 102);
    EXPECT_EQ(b->results.ParamNum, 2);
}

TEST_F(CacheFixture, DeletionsByPlotAndOverlay)
{
    cache.get1DStatItem(1, 0, -1);
    cache.getRegionStatItem(2, 0, QString());
    cache.getQuadStatItem(2, 0);
    // The three items are taken away step by step: first the quadrant set, then the region item of
    // the same overlay, and last the histogram item, which the calls for plot 2 leave alone.
    cache.DeleteQuadStatsForPlot(2);
    EXPECT_EQ(cache.Items2D().Count(), 1);
    cache.DeleteStatsForOverlay(2, 0);
    EXPECT_EQ(cache.Items2D().Count(), 0);
    EXPECT_EQ(cache.Items1D().Count(), 1);
    cache.DeleteStatsForPlot(1);
    EXPECT_EQ(cache.Items1D().Count(), 0);
    cache.get1DStatItem(1, 0, -1);
    cache.getQuadStatItem(2, 0);
    cache.DeleteStatsWithConcentration();
    EXPECT_EQ(cache.Items1D().Count(), 0);
    EXPECT_EQ(cache.Items2D().Count(), 1); // quadrant sets carry no concentration
    cache.Clear();
    EXPECT_EQ(cache.Items2D().Count(), 0);
    cache.DeleteStatsForPlot(77); // nothing for an id without items
}

TEST_F(CacheFixture, Messages)
{
    EXPECT_EQ(MessageOf([&] { cache.get1DStatItem(9, 0, -1); }),
              QStringLiteral("TStatsItemManager.get1DStatItem: Plot 9 does not exist."));
    // Plot 2 is in the layout, but it is not a histogram, and the 1D request reports it as if it
    // did not exist.
    EXPECT_EQ(MessageOf([&] { cache.get1DStatItem(2, 0, -1); }),
              QStringLiteral("TStatsItemManager.get1DStatItem: Plot 2 does not exist."));
    EXPECT_EQ(MessageOf([&] { cache.getRegionStatItem(9, 0, QString()); }),
              QStringLiteral("TStatsItemManager.getRegionStatItem: Plot 9 does not exist."));
    EXPECT_EQ(MessageOf([&] { cache.getQuadStatItem(9, 0); }),
              QStringLiteral("TStatsItemManager.getQuadStatItem: Plot 9 does not exist."));
    EXPECT_EQ(MessageOf([&] { cache.DeleteStatsForOverlay(9, 0); }),
              QStringLiteral("TStatsItemManager.DeleteStatsForOverlay: Plot 9 does not exist."));
    // The plot is found here, so the message comes from its own overlay lookup: index 5 on a
    // histogram with one overlay.
    EXPECT_EQ(MessageOf([&] { cache.get1DStatItem(1, 5, -1); }),
              QStringLiteral("TPlotFrame1D.getoverlay: attempted to access invalid overlay"));
    QObject notALayout;
    EXPECT_EQ(MessageOf([&] { cache.SetOnLayout(&notALayout); }), QStringLiteral("Invalid assign to TStatsItemManager"));
    // A wrong layout object is refused when it is assigned, whereas a cache without any layout
    // reports that on the first request.
    TStatsItemManager unbound;
    EXPECT_EQ(MessageOf([&] { unbound.get1DStatItem(1, 0, -1); }),
              QStringLiteral("Layout object does not implement IBaseLayout"));
}

// Concentration and histogram subtraction as the layout side hands them in.
class TestCalculators : public IStatsCalculators
{
public:
    // One entry per call, in order, with its arguments, so a test can see which formula reached
    // the calculator.
    QStringList calls;
    double StatsConcentration(Tfcs &, const QString &formula) override
    {
        calls << QStringLiteral("conc ") + formula;
        return 4000;
    }
    TPercentPositive StatsPercentPositive(IStats1DPlot &plot, Tfcs &, int32_t param, const QString &formula,
                                          double &percent) override
    {
        // Recorded before the control is checked, so a call without a control histogram shows up
        // too. In that case percent is left untouched, and the caller has to go by the returned
        // status.
        calls << QStringLiteral("pos %1 %2 %3").arg(plot.StatsCtrlOvNum()).arg(param).arg(formula);
        if (plot.StatsCtrlOvNum() < 0)
            return TPercentPositive::NoControl;
        percent = 12.5;
        return TPercentPositive::Computed;
    }
};

TEST_F(CacheFixture, ConcentrationAndPositivePercentComeFromTheCalculators)
{
    TestCalculators calc;
    cache.Calculators = &calc;
    ov1->Formula = QStringLiteral("1 A 2");
    TStats1DItem *a = cache.get1DStatItem(1, 0, -1);
    EXPECT_EQ(a->results.Concentration, 4000);
    EXPECT_EQ(a->results.PercentPositive, 0); // no control histogram
    hist.CtrlOvNum = 0;
    // Dropping the item forces a new computation, which now finds overlay 0 as the control.
    cache.DeleteStatsForPlot(1);
    EXPECT_EQ(cache.get1DStatItem(1, 0, -1)->results.PercentPositive, 12.5);
    // The parts are control overlay 0, parameter 1 and the overlay's formula.
    EXPECT_EQ(calc.calls.last(), QStringLiteral("pos 0 1 1 A 2"));
    // Regions count the overlay's formula, not the region; quadrant sets carry none.
    EXPECT_EQ(cache.getRegionStatItem(2, 0, QStringLiteral("7"))->results.Concentration, 4000);
    EXPECT_EQ(calc.calls.last(), QStringLiteral("conc "));
    EXPECT_EQ(cache.getQuadStatItem(2, 0)->getQuadStat(0, s2d_Concentration), 0);
}

TEST_F(CacheFixture, AFailedComputationAddsNoItem)
{
    file->Keywords.clear(); // no $P1R: the range cannot be read
    // An item may join the list only after its computation succeeded; otherwise the next request
    // with the same key would be served a half-filled one.
    EXPECT_THROW(cache.get1DStatItem(1, 0, -1), Exception);
    EXPECT_EQ(cache.Items1D().Count(), 0);
}

} // namespace
