// Batch-tracking items over real plots: the values they read are the statistics cache's for
// that plot, overlay and marker or region, and keywords come from the overlay's data file.

#include "plot_fixture.h"

#include "analysis/statistics/stats_1d.h"
#include "analysis/statistics/stats_2d.h"
#include "analysis/statistics/stats_cache.h"
#include "batch/tracking/batch_track.h"

#include <QFileInfo>

namespace
{
// Compares what batch items read from a plot with what the statistics cache gives for the same
// plot, overlay and marker, region or quadrant, so the expected statistics are not fixed numbers.
// The fixture ties the cache, the gates and the item list to one layout. A test registers its plot
// in layout.plots under the number it was created with, and the items name it through forPlotID.
// Both tests also point an item at a target that does not exist and expect isValid to refuse it.
constexpr int32_t kFL1 = 3;
constexpr int32_t kFL2 = 4;

class BatchTrackOnPlots : public PlotFixture
{
protected:
    TStatsItemManager cache;
    TBatchTrackColl list;

    void SetUp() override
    {
        cache.SetOnLayout(&layout);
        layout.stats = &cache;
        layout.gates = &gates;
        list.layout = &layout;
    }
};
} // namespace

TEST_F(BatchTrackOnPlots, HistogramMedianThroughAMarkerIsTheCachedOne)
{
    auto plot = NewHistogram(1);
    layout.plots.insert(1, plot.get());
    AddOverlay(*plot, Data1File(), kFL1);
    Tmarkerv2 &marker = plot->MarkerList.AddItem()->Marker();
    marker.SetNumber(1);
    marker.resolution = 1024;
    marker.low = 512;
    marker.high = 1023;
    marker.ApplyToOverlay = -1;

    auto &median = list.Add<TBatchTrack1DStatItem>();
    median.forPlotID = 1;
    median.overlayNum = 0;
    median.markerNum = 1;
    median.stat = s1d_Median;
    QString reason;
    ASSERT_TRUE(median.isValid(reason)) << reason.toStdString();
    const QVariant value = median.getValue();
    EXPECT_DOUBLE_EQ(value.toDouble(), cache.get1DStatItem(1, 0, 1)->results.Median);
    // Two empty results would compare equal as well, so the median also has to lie above zero.
    EXPECT_GT(value.toDouble(), 0.0);
    EXPECT_EQ(median.getPlotName(), plot->GetIdentifierText());

    median.markerNum = 2;
    EXPECT_FALSE(median.isValid(reason));
    EXPECT_EQ(reason, QStringLiteral("Marker 2 in invalid for plot 1"));

    auto &key = list.Add<TBatchTrackKeywordItem>();
    key.forPlotID = 1;
    key.overlayNum = 0;
    key.keyword = QStringLiteral("$CYQL_FILENAME");
    ASSERT_TRUE(key.isValid(reason));
    EXPECT_EQ(QFileInfo(key.getValueStr()).fileName(), QFileInfo(Data1File()).fileName());
    key.overlayNum = 1;
    EXPECT_FALSE(key.isValid(reason));
}

TEST_F(BatchTrackOnPlots, TwoDItemsReadTheirRegionAndTheirQuadrant)
{
    auto plot = NewPlot2D(dt_Dot, 2);
    layout.plots.insert(2, plot.get());
    AddOverlay(*plot, Data1File(), kFL1, kFL2);

    auto &all = list.Add<TBatchTrack2DStatItem>();
    all.forPlotID = 2;
    all.overlayNum = 0;
    all.stat = s2d_NumOfEvents;
    QString reason;
    ASSERT_TRUE(all.isValid(reason)) << reason.toStdString();
    // The item still has its default region setting here, which has to match the cache entry
    // looked up with region number -1.
    EXPECT_EQ(all.getValue().toDouble(), cache.getRegionStatItemByNum(2, 0, -1)->GetStatValue(s2d_NumOfEvents));

    all.regionQuad = rq_Region;
    all.regionNum = 3;
    EXPECT_FALSE(all.isValid(reason));
    EXPECT_EQ(reason, QStringLiteral("Region 3 is invalid."));

    auto &lr = list.Add<TBatchTrack2DStatItem>();
    lr.forPlotID = 2;
    lr.overlayNum = 0;
    lr.regionQuad = rq_LR;
    lr.stat = s2d_NumOfEvents;
    plot->plotOptionsFcs2D.Quads.visible = true;
    ASSERT_TRUE(lr.isValid(reason));
    QVariant expected;
    // Quadrant result 3 is the one that rq_LR has to read; the cache hands the value back through
    // the second argument.
    cache.getQuadStatItem(2, 0)->GetQuadResults(3)->GetStatValue(s2d_NumOfEvents, expected);
    EXPECT_EQ(lr.getValue(), expected);
}
