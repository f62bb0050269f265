/*
 * Drives a chart's zoom gesture with press, move and release points and checks the axis ranges
 * that result. The fixture lays the chart out on a 400 by 300 image so that At can turn axis
 * values into pixels, and its OnZoom hook trims the ranges and counts the zooms. A drag to the
 * right and down zooms, a drag upwards undoes, and a one-pixel or forbidden drag does nothing.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "chart_test_support.h"
#include "platform/chart/chart.h"
#include "platform/chart/fast_line_series.h"
#include "platform/chart/zoom_gesture.h"

using namespace chart;

namespace {

class ZoomGesture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestFonts(chart);
        auto &line = chart.AddSeries<TFastLineSeries>();
        line.AddXY(0, 0);
        line.AddXY(256, 256);
        chart.BottomAxis.SetMinMax(0, 256);
        chart.LeftAxis.SetMinMax(0, 256);
        // At needs pixel positions, so the layout comes after the ranges are set and before any
        // test runs.
        chart.CalcLayout(&device, QRect(0, 0, 400, 300));
        chart.OnZoom = [this](TChart &c) {
            // What the 2D plot does after a zoom: keep the ranges inside the matrix.
            c.BottomAxis.Maximum = std::min(c.BottomAxis.Maximum, 255.0);
            c.BottomAxis.Minimum = std::max(c.BottomAxis.Minimum, 0.0);
            ++zooms;
        };
    }
    QPoint At(double x, double y) const
    {
        return QPoint(chart.BottomAxis.CalcPosValue(x), chart.LeftAxis.CalcPosValue(y));
    }

    TChart chart;
    TChartZoomGesture gesture{chart};
    QImage device{400, 300, QImage::Format_ARGB32_Premultiplied};
    int zooms = 0;
};

TEST_F(ZoomGesture, RightDownDragZoomsIntoTheBand)
{
    gesture.Press(At(32, 200));
    gesture.Move(At(100, 120));
    EXPECT_EQ(gesture.RubberBand(), QRect(At(32, 200), At(100, 120)).normalized());
    // Left axis values grow upwards, so going from 200 to 64 is a downward drag.
    EXPECT_EQ(gesture.Release(At(128, 64)), TChartZoomGesture::Zoomed);
    EXPECT_FALSE(gesture.Active());
    EXPECT_TRUE(gesture.RubberBand().isNull());
    EXPECT_EQ(zooms, 1);
    // Pixels are whole numbers, so the values read back from them may miss by a fraction; hence
    // the tolerance of 1.
    EXPECT_NEAR(chart.BottomAxis.Minimum, 32, 1);
    EXPECT_NEAR(chart.BottomAxis.Maximum, 128, 1);
    EXPECT_NEAR(chart.LeftAxis.Minimum, 64, 1);
    EXPECT_NEAR(chart.LeftAxis.Maximum, 200, 1);
}

TEST_F(ZoomGesture, TheZoomHookMayCorrectTheRanges)
{
    gesture.Press(At(200, 200));
    EXPECT_EQ(gesture.Release(QPoint(chart.ChartRect().right() + 40, At(0, 100).y())), TChartZoomGesture::Zoomed);
    // The comparison is exact because the hook itself sets 255.
    EXPECT_EQ(chart.BottomAxis.Maximum, 255);
}

TEST_F(ZoomGesture, LeftOrUpDragUndoes)
{
    gesture.Press(At(32, 200));
    gesture.Release(At(128, 64));
    ASSERT_TRUE(chart.Zoomed());
    // The zoom changed the ranges, so At needs a fresh layout.
    chart.CalcLayout(&device, QRect(0, 0, 400, 300));
    gesture.Press(At(100, 100));
    EXPECT_EQ(gesture.Release(At(100, 150)), TChartZoomGesture::UndoneZoom); // upwards
    EXPECT_FALSE(chart.Zoomed());
    // Undo brings back the fixture's 256, not the 255 the hook allows.
    EXPECT_EQ(chart.BottomAxis.Maximum, 256);
}

TEST_F(ZoomGesture, ClicksAndForbiddenZoomDoNothing)
{
    gesture.Press(At(100, 100));
    EXPECT_EQ(gesture.Release(At(100, 100) + QPoint(1, 1)), TChartZoomGesture::None);
    chart.AllowZoom = false;
    gesture.Press(At(32, 200));
    // With AllowZoom off, Press starts nothing, so the release below has no band to finish.
    EXPECT_FALSE(gesture.Active());
    EXPECT_EQ(gesture.Release(At(128, 64)), TChartZoomGesture::None);
    EXPECT_FALSE(chart.Zoomed());
    EXPECT_EQ(zooms, 0);
}

} // namespace
