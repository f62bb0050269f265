// Region and quadrant statistics of 2D overlays over in-memory files.

#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/region_stats.h"
#include "analysis/statistics/stats_2d.h"
#include "support/fake_layout.h"
#include "support/recording_notifier.h"
#include "support/stats_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 256-channel parameters, so gate cells equal channels. Event e lies at (e mod 256, e div 256)
// of a 256 x 256 grid: one event per cell.
struct RegionFixture : ::testing::Test
{
    RegionFixture()
    {
        // Event 300, for example, lies at (44, 1). Because the grid is full and uniform, the tests
        // can write a count as width times height and a mean as the midpoint of a channel range.
        file = MakeTestFile({{256, scl_lin}, {256, scl_lin}}, 65536,
                            [](int32_t e, int32_t p) { return p == 0 ? e % 256 : e / 256; });
        overlay = std::make_unique<TestFcsOverlay>(5, file.get(), 1, 2);
        plot.Overlays.push_back(overlay.get());
        region.Overlay = overlay.get();
        region.GateManager = &gates;
        region.Plot = &plot;
        // The index text counts from zero, while the results report the same overlay as number 1.
        region.OverlayIndexText = QStringLiteral("0");
        quad.Overlay = overlay.get();
        quad.GateManager = &gates;
        quad.Quads = &plot.Quads;
        quad.OverlayIndexText = QStringLiteral("0");
    }

    // Declaration order matters: the overlay and the two items are given raw pointers to members
    // declared above them. Members are destroyed in reverse order, so the holders go before what
    // they point to.
    std::unique_ptr<Tfcs> file;
    std::unique_ptr<TestFcsOverlay> overlay;
    TestDotPlot plot{21};
    tgatemanager gates;
    TStats2DRegionItem region;
    TStats2DQuadItem quad;
};

TEST_F(RegionFixture, EmptyRegionCountsEveryGatedEvent)
{
    // 256 is a multiple of 4, so this clears columns 0, 4, 8 and so on in each row. 49152 events
    // stay gated, and since all rows lose equally many, the Y mean stays at (0 + 255) / 2 = 127.5.
    for (int64_t e = 0; e < 65536; e += 4)
        overlay->Gated.Set(e, false);
    region.myrefresh();
    const tStats2DResults &r = region.results;
    EXPECT_EQ(r.RegionName, QStringLiteral("None"));
    EXPECT_EQ(r.OverlayNum, QStringLiteral("1"));
    EXPECT_EQ(r.FileName, QStringLiteral("test.fcs"));
    EXPECT_EQ(r.GateStr, QStringLiteral("None"));
    EXPECT_EQ(r.NumEvents, 65536 / 4 * 3);
    // The two percentages differ in their divisor: PercentGated uses the gated events, 49152 /
    // 49152, and PercentAll the events of the file, 49152 / 65536.
    EXPECT_DOUBLE_EQ(r.PercentGated, 100);
    EXPECT_DOUBLE_EQ(r.PercentAll, 75);
    // Linear axes: arithmetic means equal the geometric ones.
    EXPECT_DOUBLE_EQ(r.XArithMean, r.XGeoMean);
    EXPECT_DOUBLE_EQ(r.YArithMean, r.YGeoMean);
    EXPECT_DOUBLE_EQ(r.YGeoMean, 127.5);
    EXPECT_EQ(region.GetStatValue(s2d_NumOfEvents), 65536 / 4 * 3);
    // The overlay name is text, so asking for it as a number gives 0 and no error.
    EXPECT_EQ(region.GetStatValue(s2d_OvName), 0);
}

TEST_F(RegionFixture, RegionFormulaSelectsTheEventsInside)
{
    // Region rasters leave out the right and top edges of the rectangle, as regions do.
    gates.CreateRectangleGate(3, 1, 2, false, false, TRect::FromLTRB(0, 0, 64, 128), nullptr);
    // The region text is read as a gate formula. Channels 0..63 by 0..127 lie inside gate 3, which
    // gives 8192 events, means of 63 / 2 and 127 / 2, and 12.5 % of the gated events.
    region.RegionText = QStringLiteral("3");
    region.myrefresh();
    const tStats2DResults &r = region.results;
    EXPECT_EQ(r.RegionName, QStringLiteral("3"));
    EXPECT_EQ(r.NumEvents, 64 * 128);
    EXPECT_DOUBLE_EQ(r.XGeoMean, 31.5);
    EXPECT_DOUBLE_EQ(r.YGeoMean, 63.5);
    EXPECT_DOUBLE_EQ(r.PercentGated, 100.0 * 64 * 128 / 65536);
}

TEST_F(RegionFixture, LogAxesOfALogParameterConvertPerAxis)
{
    // Two events are enough to tell the means apart: parameter 1 holds channels 64 and 128,
    // parameter 2 holds 10 in both.
    auto logFile = MakeTestFile({{256, scl_log4}, {256, scl_lin}}, 2,
                                [](int32_t e, int32_t p) { return p == 0 ? (e == 0 ? 64 : 128) : 10; });
    TestFcsOverlay o(6, logFile.get(), 1, 2);
    o.XScale = scl_log4;
    o.YScale = scl_log4; // a log axis of a parameter the file marks linear: nothing converts
    region.Overlay = &o;
    region.myrefresh();
    // Four decades over 256 channels make 64 channels per decade. The geometric mean converts the
    // mean channel, 96, to 10^1.5, about 31.6. The arithmetic mean converts each event first, to
    // 10 and 100, and then averages them to 55.
    EXPECT_NEAR(region.results.XGeoMean, std::pow(10.0, 96.0 / 64), 1e-9);
    EXPECT_NEAR(region.results.XArithMean, 55, 1e-9);
    EXPECT_DOUBLE_EQ(region.results.YGeoMean, 10);
    EXPECT_DOUBLE_EQ(region.results.YArithMean, 10);
}

TEST_F(RegionFixture, CalibrationConvertsBothMeansOfItsAxis)
{
    TChannelCalibrationColl cal;
    // The entry belongs to parameter 2, the Y axis of the overlay. Both Y means come out divided
    // by 4, 127.5 / 4 = 31.875, and the X mean keeps its channel value.
    AddTestCalibration(cal, 2, 1, 0, 4);
    region.YCalibrations = &cal;
    region.myrefresh();
    EXPECT_NEAR(region.results.YGeoMean, 127.5 / 4, 1e-12);
    EXPECT_NEAR(region.results.YArithMean, 127.5 / 4, 1e-12);
    EXPECT_DOUBLE_EQ(region.results.XGeoMean, 127.5);
}

// With no event gated, each mean and percentage would divide by zero. The items must report 0
// instead of NaN, for the region as well as for all eight quadrant results.
TEST_F(RegionFixture, NoGatedEventsGiveZeros)
{
    overlay->Gated.Fill(false);
    region.myrefresh();
    quad.myrefresh();
    EXPECT_EQ(region.results.NumEvents, 0);
    EXPECT_EQ(region.results.XGeoMean, 0);
    EXPECT_EQ(region.results.PercentGated, 0);
    EXPECT_EQ(region.results.PercentAll, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(quad.getQuadStat(i, s2d_NumOfEvents), 0);
        EXPECT_EQ(quad.getQuadStat(i, s2d_xmean), 0);
        EXPECT_EQ(quad.getQuadStat(i, s2d_PercOfGated), 0);
    }
}

TEST_F(RegionFixture, QuadrantSetsAndHalfPlanes)
{
    // The center column falls to the left and the center row to the upper side. That makes 100
    // columns against 156 and 207 rows against 49, and the four products add up to 65536.
    plot.Quads.SetCenter({99, 49}); // x <= 99 left, y >= 49 upper
    quad.myrefresh();
    const double ul = 100 * 207, ur = 156 * 207, ll = 100 * 49, lr = 156 * 49;
    EXPECT_EQ(quad.getQuadStat(0, s2d_NumOfEvents), ul);
    EXPECT_EQ(quad.getQuadStat(1, s2d_NumOfEvents), ur);
    EXPECT_EQ(quad.getQuadStat(2, s2d_NumOfEvents), ll);
    EXPECT_EQ(quad.getQuadStat(3, s2d_NumOfEvents), lr);
    // Indexes 4 to 7 are half planes, each the sum of two quarters: upper, lower, left, right.
    EXPECT_EQ(quad.getQuadStat(4, s2d_NumOfEvents), ul + ur);
    EXPECT_EQ(quad.getQuadStat(5, s2d_NumOfEvents), ll + lr);
    EXPECT_EQ(quad.getQuadStat(6, s2d_NumOfEvents), ul + ll);
    EXPECT_EQ(quad.getQuadStat(7, s2d_NumOfEvents), ur + lr);
    // Means are midpoints again: columns 0..99 give 49.5, columns 100..255 give 177.5, and rows
    // 0..48 give 24.
    EXPECT_DOUBLE_EQ(quad.getQuadStat(0, s2d_xmean), 49.5);
    EXPECT_DOUBLE_EQ(quad.getQuadStat(7, s2d_xmean), 177.5);
    EXPECT_DOUBLE_EQ(quad.getQuadStat(5, s2d_ymean), 24);
    EXPECT_DOUBLE_EQ(quad.getQuadStat(3, s2d_PercOfGated), 100.0 * lr / 65536);
    // An index past the last half plane reads as 0 here, and GetQuadResults returns null for it,
    // so callers of the latter must check. Arithmetic means and concentration also read as 0 for a
    // quadrant.
    EXPECT_EQ(quad.getQuadStat(8, s2d_NumOfEvents), 0);
    EXPECT_EQ(quad.getQuadStat(0, s2d_xArithMean), 0);
    EXPECT_EQ(quad.getQuadStat(0, s2d_Concentration), 0);
    const char *names[8] = {"UL", "UR", "LL", "LR", "Upper", "Lower", "Left", "Right"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(quad.GetQuadResults(i)->RegionName, QString::fromLatin1(names[i]));
    EXPECT_EQ(quad.GetQuadResults(8), nullptr);
    TStats2DQuadItem::TQuadStatRecord rec;
    quad.GetQuadStatRecord(1, rec);
    EXPECT_EQ(rec.NumEvents, int(ur));
}

TEST_F(RegionFixture, EventsInNoQuarterAreOutsideAndReportedOnce)
{
    // Quarters that leave column 200 and everything above row 250 uncovered.
    TBaseGate g[4];
    // SetRectangleBits includes the right and top edges, unlike the region rasters above. Ending
    // at 199 and starting again at 201 therefore leaves exactly column 200 open.
    g[0].SetRectangleBits(TRect::FromLTRB(0, 128, 199, 250));
    g[1].SetRectangleBits(TRect::FromLTRB(201, 128, 255, 250));
    g[2].SetRectangleBits(TRect::FromLTRB(0, 0, 199, 127));
    g[3].SetRectangleBits(TRect::FromLTRB(201, 0, 255, 127));
    plot.Quads.CopyRasters({&g[0], &g[1], &g[2], &g[3]});
    // The notifier has to exist before the refresh in order to record its message.
    RecordingNotifier notes;
    quad.myrefresh();
    // Column 200 misses 251 events in rows 0..250, and rows 251..255 miss 5 * 256, in all 1531.
    // These events count in no quarter, and they share a single message.
    EXPECT_EQ(quad.OutsideCount(), 251 + 5 * 256);
    EXPECT_EQ(notes.Texts(), QStringList{QStringLiteral("pt not found in quad")});
    double inside = 0;
    for (int i = 0; i < 4; ++i)
        inside += quad.getQuadStat(i, s2d_NumOfEvents);
    EXPECT_EQ(inside, 65536 - quad.OutsideCount());
}

TEST_F(RegionFixture, Failures)
{
    // Gives an empty string when nothing is thrown, so a missing error fails the comparison with
    // the expected text.
    const auto message = [](auto &&f) {
        try {
            f();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    TStats2DRegionItem bare;
    EXPECT_EQ(message([&] { bare.myrefresh(); }),
              QStringLiteral("TStats2DRegionItem.myrefresh called before Overlay property was set"));
    // The overlay is checked before the gate manager, so setting one property at a time brings up
    // the next message.
    bare.Overlay = overlay.get();
    EXPECT_EQ(message([&] { bare.myrefresh(); }),
              QStringLiteral("TStats2DRegionItem.myrefresh called before GateManager property was set"));
    TStats2DQuadItem noQuads;
    noQuads.Overlay = overlay.get();
    noQuads.GateManager = &gates;
    EXPECT_EQ(message([&] { noQuads.myrefresh(); }),
              QStringLiteral("Error in TStats2DQuadItem.myrefresh, Quads or basegate not set."));
    // The refresh above failed, so there are no quadrant results to read, and the getter throws
    // where a calculated set would answer 0 for an unknown index.
    EXPECT_EQ(message([&] { noQuads.getQuadStat(0, 1); }),
              QStringLiteral("getQuadStat called when quads were not calculated"));
}

TEST(QuarterTable, FirstContainingGateWins)
{
    TBaseGate all, left;
    all.SetRectangleBits(TRect::FromLTRB(0, 0, 255, 255));
    left.SetRectangleBits(TRect::FromLTRB(0, 0, 9, 255));
    // Both gates contain channel 5, and the order of the array decides. The table is indexed by x
    // + 256 * y, so (5, 7) belongs to entry 0, while (10, 7) lies past the left gate and falls to
    // entry 1. Null entries are skipped, and a cell in no gate gets 4.
    const TBaseGate *order[4] = {&left, &all, nullptr, nullptr};
    const TQuarterTable t = BuildQuarterTable(order);
    EXPECT_EQ(t[5 + 256 * 7], 0);
    EXPECT_EQ(t[10 + 256 * 7], 1);
    const TBaseGate *none[4] = {};
    EXPECT_EQ(BuildQuarterTable(none)[0], 4);
}

} // namespace
