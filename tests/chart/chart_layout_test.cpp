/*
 * Checks how a chart divides its area between plot, margins and legend, and how values map to
 * pixels and back, without comparing rendered images. The fixture gives each test a fresh chart
 * with one line of 257 points and fixed axis ranges. A test changes settings, calls Layout() and
 * then reads rectangles, axis positions or the projection, because those results belong to the
 * last layout. Zooming, series ownership, data sources and invalidation are tested on the same
 * chart, in part without a layout.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "chart_test_support.h"
#include "platform/chart/area_series.h"
#include "platform/chart/chart.h"
#include "platform/chart/fast_line_series.h"
#include "platform/chart/point_series.h"
#include "platform/chart/surface_series.h"

using namespace chart;

namespace {

class ChartLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestFonts(chart);
        auto &line = chart.AddSeries<TFastLineSeries>();
        line.Title = QStringLiteral("line");
        // The y values cycle through 0 to 16, so the automatic range test can expect a maximum of
        // 16, with x ending at 256.
        for (int i = 0; i <= 256; ++i)
            line.AddXY(i, i % 17);
        chart.BottomAxis.SetMinMax(0, 256);
        chart.LeftAxis.SetMinMax(0, 20);
    }
    // Call it again after every settings change, before reading positions. On 400 by 300 pixels
    // one percent is 4 pixels across and 3 pixels down, which gives the margin test whole numbers.
    void Layout() { chart.CalcLayout(&device, QRect(0, 0, 400, 300)); }

    TChart chart;
    QImage device{400, 300, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(ChartLayout, MarginsArePercentOfTheChart)
{
    chart.Legend.Visible = false;
    chart.MarginLeft = chart.MarginRight = chart.MarginTop = chart.MarginBottom = 0;
    Layout();
    // Measuring against a layout with zero margins cancels whatever else takes room around the
    // plot, so only the margins show in the differences.
    const QRect without = chart.ChartRect();
    chart.MarginLeft = 10;  // 40 px
    chart.MarginTop = 10;   // 30 px
    chart.MarginRight = 5;  // 20 px
    chart.MarginBottom = 20; // 60 px
    Layout();
    const QRect with = chart.ChartRect();
    EXPECT_EQ(with.left() - without.left(), 40);
    EXPECT_EQ(with.top() - without.top(), 30);
    EXPECT_EQ(without.right() - with.right(), 20);
    EXPECT_EQ(without.bottom() - with.bottom(), 60);
}

TEST_F(ChartLayout, AxesSpanThePlotRectangle)
{
    Layout();
    const QRect r = chart.ChartRect();
    // Pixel positions run left to right and top to bottom. The left axis therefore starts at the
    // top of the plot, where its largest value lies, not its smallest.
    EXPECT_EQ(chart.BottomAxis.IStartPos(), r.left());
    EXPECT_EQ(chart.BottomAxis.IEndPos(), r.right());
    EXPECT_EQ(chart.LeftAxis.IStartPos(), r.top());
    EXPECT_EQ(chart.LeftAxis.IEndPos(), r.bottom());
    const TChartSeries &s = chart.Series(0);
    // Both ends are inclusive: the axis maximum falls on the last pixel of the plot, not one past
    // it. The range thus spans width - 1 pixel steps.
    EXPECT_EQ(s.CalcXPosValue(0), r.left());
    EXPECT_EQ(s.CalcXPosValue(256), r.right());
    EXPECT_EQ(s.CalcYPosValue(0), r.bottom());
    EXPECT_EQ(s.CalcYPosValue(20), r.top());
}

TEST_F(ChartLayout, PixelToValueRoundTripsWithAndWithoutMargins)
{
    for (int margin : {0, 3, 15}) {
        chart.MarginLeft = chart.MarginRight = chart.MarginTop = chart.MarginBottom = margin;
        Layout();
        const TChartSeries &s = chart.Series(0);
        // Value -> pixel -> value is good to half a pixel's worth of values.
        const QRect r = chart.ChartRect();
        // Rounding to a whole pixel moves a value by at most half a pixel step. With a plot 321
        // pixels wide that is 256 / 320 / 2 = 0.4 values; the added 1e-9 covers floating-point
        // error.
        const double xHalfPixel = 256.0 / (r.width() - 1) / 2, yHalfPixel = 20.0 / (r.height() - 1) / 2;
        for (int bin : {0, 1, 63, 128, 255, 256})
            EXPECT_NEAR(s.XScreenToValue(s.CalcXPosValue(bin)), bin, xHalfPixel + 1e-9) << "margin " << margin;
        for (double y : {0.0, 5.0, 19.0, 20.0, 7.3})
            EXPECT_NEAR(s.YScreenToValue(s.CalcYPosValue(y)), y, yHalfPixel + 1e-9) << "margin " << margin;
        // Pixel -> value -> pixel is exact for every pixel of the plot.
        for (int px = chart.ChartRect().left(); px <= chart.ChartRect().right(); ++px)
            ASSERT_EQ(s.CalcXPosValue(s.XScreenToValue(px)), px);
    }
}

// ScreenToValue must undo ValueToScreen for turned, tilted, zoomed, shifted and orthogonal views.
// Both work in fractions of a pixel, so the tolerance is 1e-6 rather than the half pixel allowed
// for whole-pixel positions.
TEST_F(ChartLayout, ThreeDRoundTripsThroughTheProjection)
{
    struct View
    {
        int rotation, elevation, perspective, zoom, percent, h, v;
        bool orthogonal = false;
    };
    // The rows follow the member order of View. Only the last sets orthogonal; the others leave it
    // at its false default.
    const View views[] = {{340, 345, 15, 100, 15, 0, 0},     {325, 345, 15, 90, 15, 5, -3},
                          {360, 314, 0, 100, 1, 0, 0},       {300, 320, 60, 130, 40, 0, 0},
                          {360, 360, 0, 100, 15, 0, 0, true}};
    for (const View &view : views) {
        // Each pass assigns every option that View holds, so no setting carries over from the view
        // before it.
        chart.View3DOptions.View3D = true;
        chart.View3DOptions.Rotation = view.rotation;
        chart.View3DOptions.Elevation = view.elevation;
        chart.View3DOptions.Perspective = view.perspective;
        chart.View3DOptions.Zoom = view.zoom;
        chart.View3DOptions.Chart3DPercent = view.percent;
        chart.View3DOptions.HorizOffset = view.h;
        chart.View3DOptions.VertOffset = view.v;
        chart.View3DOptions.Orthogonal = view.orthogonal;
        Layout();
        // The axis ends give the four corners of the plot, where perspective distorts differently
        // from the middle; 100 and 7.5 add points inside.
        for (double x : {0.0, 100.0, 256.0})
            for (double y : {0.0, 7.5, 20.0}) {
                const QPointF screen = chart.ValueToScreen(x, y);
                const QPointF back = chart.ScreenToValue(screen);
                EXPECT_NEAR(back.x(), x, 1e-6) << view.rotation;
                EXPECT_NEAR(back.y(), y, 1e-6) << view.rotation;
            }
    }
}

TEST_F(ChartLayout, ThreeDBoxFitsThePlotAndTiltsTheBack)
{
    chart.View3DOptions.View3D = true;
    chart.View3DOptions.Rotation = 340;
    chart.View3DOptions.Elevation = 345;
    Layout();
    const TChartProjection &p = chart.Projection();
    EXPECT_GT(p.Depth(), 0);
    const QRectF plot = chart.ChartRect();
    const QRectF outline = p.Outline().boundingRect();
    // Only the sizes are compared, not the positions. The 1e-6 absorbs rounding when the box fills
    // the plot exactly.
    EXPECT_LE(outline.width(), plot.width() + 1e-6);
    EXPECT_LE(outline.height(), plot.height() + 1e-6);
    // The back of the box lies to the right of and above its front.
    const QPointF front = p.Project(plot.left(), plot.bottom(), 0);
    const QPointF back = p.Project(plot.left(), plot.bottom(), p.Depth());
    // Screen y grows downwards, so a back corner that lies higher has the smaller y.
    EXPECT_GT(back.x(), front.x());
    EXPECT_LT(back.y(), front.y());
}

TEST_F(ChartLayout, OrthogonalViewShiftsTheBackUpAndRight)
{
    chart.View3DOptions.View3D = true;
    chart.View3DOptions.Orthogonal = true;
    chart.View3DOptions.Rotation = 200; // ignored
    Layout();
    const TChartProjection &p = chart.Projection();
    const QRectF plot = chart.ChartRect();
    const QPointF front = p.Project(plot.left(), plot.bottom(), 0);
    const QPointF back = p.Project(plot.left(), plot.bottom(), p.Depth());
    // Depth moves a point as far up as it moves it right: 12 pixels right must go with 12 pixels
    // up.
    EXPECT_NEAR(back.x() - front.x(), front.y() - back.y(), 1e-9); // 45 degrees
    EXPECT_GT(back.x(), front.x());
    // Front face edges stay parallel to the screen's axes.
    EXPECT_NEAR(p.Project(plot.right(), plot.bottom(), 0).y(), front.y(), 1e-9);
}

TEST_F(ChartLayout, WithoutThreeDTheProjectionIsTheIdentity)
{
    // The fixture leaves View3D alone, so this also relies on a new chart being flat.
    Layout();
    EXPECT_FALSE(chart.Projection().Is3D());
    // Both sides stay unrounded; a projection that snapped to whole pixels would fail here unless
    // the positions happened to be whole.
    EXPECT_EQ(chart.ValueToScreen(128, 10), QPointF(chart.BottomAxis.CalcPosValueF(128), chart.LeftAxis.CalcPosValueF(10)));
}

TEST_F(ChartLayout, LegendTakesRoomOnItsSide)
{
    chart.Legend.Visible = false;
    Layout();
    // The plot without a legend is the yardstick for each alignment below, including the last,
    // where the legend must take no room.
    const QRect alone = chart.ChartRect();
    chart.Legend.Visible = true;
    chart.Legend.Alignment = laRight;
    Layout();
    EXPECT_LT(chart.ChartRect().right(), alone.right());
    EXPECT_GT(chart.LegendRect().left(), chart.ChartRect().right());
    chart.Legend.Alignment = laBottom;
    Layout();
    EXPECT_LT(chart.ChartRect().bottom(), alone.bottom());
    // With ResizeChart off the legend may be shown on the left, yet the plot must have exactly the
    // size and place it has without a legend.
    chart.Legend.ResizeChart = false;
    chart.Legend.Alignment = laLeft;
    Layout();
    EXPECT_EQ(chart.ChartRect(), alone);
}

TEST_F(ChartLayout, LegendListsVisibleSeriesShownInLegendInOrder)
{
    // One series is left out through ShowInLegend and one through Visible, while a series without
    // points is still listed. That leaves the fixture's line and legendOnly, in the order they
    // were added.
    auto &hidden = chart.AddSeries<TAreaSeries>();
    hidden.ShowInLegend = false;
    auto &legendOnly = chart.AddSeries<TPointSeries>(); // no points: only a legend entry
    legendOnly.Title = QStringLiteral("Not in gate");
    auto &invisible = chart.AddSeries<TPointSeries>();
    invisible.Visible = false;
    const auto entries = chart.LegendEntries();
    // Stops the test on a wrong count, since the indexing below would otherwise read past the end.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], &chart.Series(0));
    EXPECT_EQ(entries[1], &legendOnly);
}

TEST_F(ChartLayout, AutomaticRangeFollowsTheVisibleSeries)
{
    chart.BottomAxis.Automatic = true;
    chart.LeftAxis.Automatic = true;
    auto &extra = chart.AddSeries<TPointSeries>();
    // This point widens the bottom range on the left, to -10, and the left range at the top, from
    // 16 to 40. The line still supplies the 256.
    extra.AddXY(-10, 40);
    Layout();
    EXPECT_EQ(chart.BottomAxis.CurrentMinimum(), -10);
    EXPECT_EQ(chart.BottomAxis.CurrentMaximum(), 256);
    EXPECT_EQ(chart.LeftAxis.CurrentMaximum(), 40);
    // Hiding the series must drop its 40 from the range, so the maximum falls back to 16. Turning
    // off only AutomaticMinimum fixes the lower end at -5 while the upper end still follows the
    // data.
    extra.Visible = false;
    chart.LeftAxis.AutomaticMinimum = false;
    chart.LeftAxis.Minimum = -5;
    Layout();
    EXPECT_EQ(chart.LeftAxis.CurrentMinimum(), -5);
    EXPECT_EQ(chart.LeftAxis.CurrentMaximum(), 16);
}

TEST_F(ChartLayout, ZoomSetsRangesAndUndoRestoresThem)
{
    // One axis is automatic and the other fixed, so the undo below has to bring back both kinds of
    // state.
    chart.LeftAxis.Automatic = true;
    Layout();
    int zooms = 0, undos = 0;
    chart.OnZoom = [&](TChart &) { ++zooms; };
    chart.OnUndoZoom = [&](TChart &) { ++undos; };
    const TChartSeries &s = chart.Series(0);
    // Value 12 lies above value 4 on the screen, so it belongs to the top left corner of the band.
    const QRect band(QPoint(s.CalcXPosValue(64), s.CalcYPosValue(12)), QPoint(s.CalcXPosValue(128), s.CalcYPosValue(4)));
    chart.ZoomRect(band);
    EXPECT_TRUE(chart.Zoomed());
    EXPECT_EQ(zooms, 1);
    EXPECT_FALSE(chart.BottomAxis.Automatic);
    // The band was rounded to whole pixels, so the zoomed range only comes close to the chosen
    // values.
    EXPECT_NEAR(chart.BottomAxis.Minimum, 64, 1);
    EXPECT_NEAR(chart.BottomAxis.Maximum, 128, 1);
    EXPECT_NEAR(chart.LeftAxis.Minimum, 4, 0.2);
    EXPECT_NEAR(chart.LeftAxis.Maximum, 12, 0.2);
    // A second zoom inside the first; undo goes back to the state before the first.
    Layout();
    chart.ZoomRect(QRect(chart.ChartRect().center(), QSize(20, 20)));
    chart.UndoZoom();
    EXPECT_FALSE(chart.Zoomed());
    EXPECT_EQ(undos, 1);
    EXPECT_FALSE(chart.BottomAxis.Automatic);
    // Exact equality holds because the undo must bring back the stored range instead of working it
    // out from pixels. One undo covers both zooms and calls OnUndoZoom once.
    EXPECT_EQ(chart.BottomAxis.Minimum, 0);
    EXPECT_EQ(chart.BottomAxis.Maximum, 256);
    EXPECT_TRUE(chart.LeftAxis.Automatic);
}

TEST_F(ChartLayout, ExtractedSeriesCanComeBack)
{
    auto &legendOnly = chart.AddSeries<TPointSeries>();
    legendOnly.Title = QStringLiteral("Gate 1");
    // Extracting hands ownership to the caller and clears the parent, so the series outlives its
    // place on the chart.
    std::unique_ptr<TChartSeries> kept = chart.ExtractSeries(&legendOnly);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->ParentChart(), nullptr);
    EXPECT_EQ(chart.SeriesCount(), 1u);
    // A series that is not on the chart yields null. Anything else would make a second owner for
    // the object that kept still holds.
    EXPECT_EQ(chart.ExtractSeries(kept.get()), nullptr); // not on the chart any more
    // The move leaves kept empty, so the series is reached through the returned reference from
    // here on.
    TChartSeries &back = chart.AddSeries(std::move(kept));
    EXPECT_EQ(back.ParentChart(), &chart);
    EXPECT_EQ(chart.LegendEntries().back()->Title, QStringLiteral("Gate 1"));
}

TEST_F(ChartLayout, TinyZoomRectangleIsIgnored)
{
    Layout();
    // One thin side is enough to reject the rectangle: it is 1 pixel wide although 30 high.
    chart.ZoomRect(QRect(50, 50, 1, 30));
    EXPECT_FALSE(chart.Zoomed());
}

TEST_F(ChartLayout, AutoRepaintOffHoldsInvalidations)
{
    int repaints = 0;
    chart.OnInvalidate = [&] { ++repaints; };
    chart.AutoRepaint = false;
    chart.RemoveAllSeries();
    chart.AddSeries<TFastLineSeries>();
    EXPECT_EQ(repaints, 0);
    chart.AutoRepaint = true;
    // The count must be exactly one: neither the changes made while AutoRepaint was off nor
    // switching it on again may add a call.
    chart.Repaint();
    EXPECT_EQ(repaints, 1);
}

TEST_F(ChartLayout, RemovingADataSourceDetachesItsUsers)
{
    auto &area = chart.AddSeries<TAreaSeries>();
    area.DataSource = &chart.Series(0);
    // The area has no points of its own; the 257 are those of the line it draws from.
    EXPECT_EQ(area.Count(), 257u);
    chart.MoveSeries(1, 0); // fills behind lines
    EXPECT_EQ(&chart.Series(0), &area);
    // After the move the line is at index 1. Removing it must also clear the area's pointer to it,
    // and the area then counts zero points.
    chart.RemoveSeries(&chart.Series(1));
    EXPECT_EQ(area.DataSource, nullptr);
    EXPECT_EQ(area.Count(), 0u);
    QPainter painter(&device);
    chart.Draw(painter, QRect(0, 0, 400, 300)); // no dangling source
}

TEST_F(ChartLayout, SurfaceUsesTheDepthAxisAndDeepensTheBox)
{
    // The line's x values reach 256 and would hide the surface's own range on the automatic bottom
    // axis.
    chart.RemoveAllSeries();
    auto &surface = chart.AddSeries<TSurfaceSeries>();
    // Four grid columns are the positions 0 to 3. Both automatic axes must therefore end at 3,
    // although the only point lies at x 1 and z 2.
    surface.NumXValues = surface.NumZValues = 4;
    surface.AddXYZ(1, 5, 2);
    chart.View3DOptions.View3D = true;
    chart.DepthAxis.Visible = true;
    chart.BottomAxis.Automatic = chart.DepthAxis.Automatic = true;
    surface.TimesZOrder = 10;
    Layout();
    const double normal = chart.Depth3D();
    EXPECT_EQ(chart.DepthAxis.CurrentMaximum(), 3);
    EXPECT_EQ(chart.BottomAxis.CurrentMaximum(), 3);
    surface.TimesZOrder = 20;
    Layout();
    // Twice the TimesZOrder must give twice the depth, within 2 units.
    EXPECT_NEAR(chart.Depth3D(), 2 * normal, 2);
}

} // namespace
