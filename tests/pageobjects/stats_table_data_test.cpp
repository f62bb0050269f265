// A histogram table over a real data file: its cells are the cache's results for that plot,
// overlay and marker, and rebuilding a table whose items are cached computes nothing again.

#include "plot_fixture.h"

#include "analysis/statistics/stats_cache.h"
#include "pageobjects/stats_1d_core_form.h"

#include <QPicture>

namespace {

constexpr int32_t kFL1 = 3;

class StatsTableOnData : public PlotFixture
{
};

TEST_F(StatsTableOnData, CellsAreTheCachedResultsOfThePlotsMarker)
{
    TStatsItemManager cache;
    cache.SetOnLayout(&layout);
    layout.stats = &cache;

    auto plot = NewHistogram(1);
    layout.plots.insert(1, plot.get());
    AddOverlay(*plot, Data1File(), kFL1);
    // FL1-H spans four decades over 1024 channels: the upper two begin at channel 512.
    Tmarkerv2 &marker = plot->MarkerList.AddItem()->Marker();
    marker.SetNumber(1);
    marker.resolution = 1024;
    marker.low = 512;
    marker.high = 1023;
    marker.ApplyToOverlay = -1;
    RenderPlot(*plot); // the plot computes its histogram when it is drawn

    TStats1DCoreForm table;
    table.SetNewChild(&layout);
    table.SetInternalID(40);
    table.updateIfInvisible = true;
    table.SetForPlot(*plot);
    table.StatsCache = &cache;
    table.SetGateManager(&gates);
    THistStatsOptions options;
    options.SetMakeM0(false);
    options.Decimals = 2;
    table.SetHistStatsOptions(options);
    table.SetOverlays(1);
    table.SetMarkers(plot->MarkerList);
    table.SetBounds(TRect::FromLTRB(0, 0, 400, 100));
    table.UpdateContents();
    QPicture picture;
    table.getMetafile(picture, nullptr);

    ASSERT_EQ(table.Grid().RowCount(), 1);
    TStats1DItem *item = cache.get1DStatItem(1, 0, 1);
    const TStats1DResults &r = item->results;
    EXPECT_GT(r.NumEvents, 0);
    EXPECT_LT(r.NumEvents, cache.get1DStatItem(1, 0, -1)->results.NumEvents);
    EXPECT_EQ(table.Grid().Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(table.Grid().Cell(4, 0), r.MarkerText);
    EXPECT_EQ(table.Grid().Cell(7, 0), QString::number(r.NumEvents));
    EXPECT_EQ(table.Grid().Cell(8, 0), table.FormatStatValue(r.PercentTotal));
    EXPECT_EQ(table.Grid().Cell(10, 0), table.FormatStatValue(r.Median));
    EXPECT_EQ(table.Grid().Cell(12, 0), table.FormatStatValue(r.ArithMean));

    // Rebuilding asks the cache again and gets the very same item.
    table.UpdateContents();
    table.getMetafile(picture, nullptr);
    EXPECT_EQ(cache.get1DStatItem(1, 0, 1), item);
    EXPECT_EQ(table.Grid().Cell(10, 0), table.FormatStatValue(r.Median));

    // Once the plot is gone the table keeps its rows and still draws.
    layout.plots.remove(1);
    plot.reset();
    table.UpdateContents();
    EXPECT_NO_THROW(table.getMetafile(picture, nullptr));
    EXPECT_EQ(table.Grid().RowCount(), 1);
}

} // namespace
