// A histogram table over a real data file: its cells are the cache's results for that plot,
// overlay and marker, and rebuilding a table whose items are cached computes nothing again.

#include "plot_fixture.h"

#include "analysis/statistics/stats_cache.h"
#include "analysis/statistics/stats_2d.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"

#include <QPicture>

namespace {

// Checks table cells against the statistics cache, using a real data file and tables that are
// linked to their plot by hand instead of by a document. Each test registers a plot with the
// layout, adds overlays and draws the plot, then hands the plot, cache, gates and overlays to a
// table. Only then is the table updated and its grid compared with the items the cache returns for
// the same keys. Asking the cache again must give the same item pointers, which shows that a
// rebuild reuses results. The constant is the parameter that the histogram's overlay plots.
constexpr int32_t kFL1 = 3;

class StatsTableOnData : public PlotFixture
{
};

TEST_F(StatsTableOnData, CellsAreTheCachedResultsOfThePlotsMarker)
{
    // Declared before the plot and the table, so it is destroyed after them; layout and table only
    // point at it.
    TStatsItemManager cache;
    cache.SetOnLayout(&layout);
    layout.stats = &cache;

    auto plot = NewHistogram(1);
    // The layout holds a bare pointer under the plot's number, and the cache's items are asked for
    // by that same number.
    layout.plots.insert(1, plot.get());
    AddOverlay(*plot, Data1File(), kFL1);
    // FL1-H spans four decades over 1024 channels: the upper two begin at channel 512.
    Tmarkerv2 &marker = plot->MarkerList.AddItem()->Marker();
    marker.SetNumber(1);
    marker.resolution = 1024;
    // Four decades over 1024 channels make 256 channels each, so the third starts at 2 x 256 = 512
    // and the fourth ends at 1023.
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
    // With the M0 row switched off, the marker's row is the only one, which is why the grid must
    // have exactly one row.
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
    // The keys are plot 1, overlay 0 and marker 1. With -1 as the marker, used below, the item
    // covers the overlay without a marker.
    TStats1DItem *item = cache.get1DStatItem(1, 0, 1);
    const TStats1DResults &r = item->results;
    // The two checks together show that the marker cuts: some events lie inside it, but fewer than
    // in the whole overlay.
    EXPECT_GT(r.NumEvents, 0);
    EXPECT_LT(r.NumEvents, cache.get1DStatItem(1, 0, -1)->results.NumEvents);
    EXPECT_EQ(table.Grid().Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(table.Grid().Cell(4, 0), r.MarkerText);
    EXPECT_EQ(table.Grid().Cell(7, 0), QString::number(r.NumEvents));
    // Expected texts go through the table's own formatting, so they follow the two decimals set
    // above. Event counts are plain whole numbers.
    EXPECT_EQ(table.Grid().Cell(8, 0), table.FormatStatValue(r.PercentTotal));
    EXPECT_EQ(table.Grid().Cell(10, 0), table.FormatStatValue(r.Median));
    EXPECT_EQ(table.Grid().Cell(12, 0), table.FormatStatValue(r.ArithMean));

    // Rebuilding asks the cache again and gets the very same item.
    table.UpdateContents();
    table.getMetafile(picture, nullptr);
    // Compares pointers, not values: a result computed anew into another item would fail here. The
    // reference r is also still good because of this.
    EXPECT_EQ(cache.get1DStatItem(1, 0, 1), item);
    EXPECT_EQ(table.Grid().Cell(10, 0), table.FormatStatValue(r.Median));

    // Once the plot is gone the table keeps its rows and still draws.
    layout.plots.remove(1);
    // Taken out of the layout first, so that the layout never holds a pointer to a freed plot.
    plot.reset();
    table.UpdateContents();
    EXPECT_NO_THROW(table.getMetafile(picture, nullptr));
    EXPECT_EQ(table.Grid().RowCount(), 1);
}

TEST_F(StatsTableOnData, RegionAndQuadrantTablesListEachOverlaysRows)
{
    TStatsItemManager cache;
    cache.SetOnLayout(&layout);
    layout.stats = &cache;
    auto plot = NewPlot2D(dt_Dot, 2);
    layout.plots.insert(2, plot.get());
    AddOverlay(*plot, Data1File(), 1, 2);
    // The second overlay shows the same file and parameters, gated by region 1, so its numbers can
    // differ from the first overlay's.
    AddOverlay(*plot, Data1File(), 1, 2, QStringLiteral("1"));
    AddRectangleGate(1, 1, 2, TRect::FromLTRB(0, 0, 400, 400), 0x0000FF);
    // The regions are numbered 1 and 3, so a table that printed positions instead of gate numbers
    // would show 2 here and fail.
    AddRectangleGate(3, 1, 2, TRect::FromLTRB(200, 200, 900, 900), 0x00FF00);
    plot->plotOptionsFcs2D.Quads.visible = true;
    RenderPlot(*plot);

    // Does the linking that both kinds of table share. Regions and quadrants are handed over
    // separately, as each kind has its own call for it.
    auto link = [&](TStats2DCoreForm &table, int32_t id) {
        table.SetNewChild(&layout);
        table.SetInternalID(id);
        table.updateIfInvisible = true;
        table.SetForPlot(*plot);
        table.StatsCache = &cache;
        table.SetGateManager(&gates);
        table.SetOverlays();
        table.SetBounds(TRect::FromLTRB(0, 0, 600, 200));
    };
    TStats2DRegionsCoreForm regions;
    link(regions, 41);
    regions.UpdateContents();
    EXPECT_EQ(regions.Grid().RowCount(), 0) << "no rows before the regions are handed over";
    regions.SetGates(gates.MyGateList);
    regions.UpdateContents();

    // Two overlays with one ungated row and two regions each: 2 x (1 + 2) = 6 rows.
    const QStringList regionTexts{"None", "1", "3", "None", "1", "3"};
    ASSERT_EQ(regions.Grid().RowCount(), regionTexts.size());
    for (int r = 0; r < regionTexts.size(); ++r) {
        // Rows 0 to 2 belong to overlay 1 and rows 3 to 5 to overlay 2: row 4 gives 4 / 3 + 1 = 2.
        EXPECT_EQ(regions.Grid().Cell(0, r), QString::number(r / 3 + 1)) << r;
        EXPECT_EQ(regions.Grid().Cell(3, r), regionTexts[r]) << r;
    }
    // The cache counts overlays from 0, the table shows them from 1. The second overlay's rows
    // start at 3, so own is row 3 and inThree is row 5.
    const tStats2DResults &own = cache.getRegionStatItem(2, 1, QString())->results;
    const tStats2DResults &inThree = cache.getRegionStatItem(2, 1, QStringLiteral("3"))->results;
    EXPECT_EQ(regions.Grid().Cell(4, 3), QString::number(own.NumEvents));
    EXPECT_EQ(regions.Grid().Cell(4, 5), QString::number(inThree.NumEvents));
    EXPECT_EQ(regions.Grid().Cell(7, 5), regions.FormatStatValue(inThree.XArithMean));
    EXPECT_LE(inThree.NumEvents, own.NumEvents);

    TStats2DQuadsCoreForm quads;
    link(quads, 42);
    quads.SetQuads();
    quads.UpdateContents();
    const QStringList quarters{"UL", "UR", "LL", "LR", "UL", "UR", "LL", "LR"};
    // Four quarters for each of the two overlays make 8 rows.
    ASSERT_EQ(quads.Grid().RowCount(), quarters.size());
    for (int r = 0; r < quarters.size(); ++r)
        EXPECT_EQ(quads.Grid().Cell(3, r), quarters[r]) << r;
    EXPECT_EQ(quads.Grid().Column(3).heading, QStringLiteral("Quadrant"));
    // One item holds all four quarters of an overlay; index 1 is the second quarter, UR, and so
    // matches row 1.
    TStats2DQuadItem *item = cache.getQuadStatItem(2, 0);
    EXPECT_EQ(quads.Grid().Cell(4, 1), QString::number(item->GetQuadResults(1)->NumEvents));

    // Rebuilding hands out the same cached items: nothing is computed again.
    TStats2DRegionItem *before = cache.getRegionStatItem(2, 0, QStringLiteral("1"));
    regions.UpdateContents();
    quads.UpdateContents();
    EXPECT_EQ(cache.getRegionStatItem(2, 0, QStringLiteral("1")), before);
    EXPECT_EQ(cache.getQuadStatItem(2, 0), item);
}

} // namespace
