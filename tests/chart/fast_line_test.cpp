/*
 * Tests the fast line from single pixels up to a drawn chart. The tracer is checked alone first;
 * then the fixture's chart shows which points a series passes on to the screen, and finally
 * whether a custom pixel routine gets exactly the pixels the tracer yields between those points.
 * Screen points depend on the layout, so Layout() comes before ScreenPoints().
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "chart_test_support.h"
#include "platform/chart/chart.h"
#include "platform/chart/fast_line_series.h"
#include "platform/chart/line_dda.h"

using namespace chart;

namespace {

// Collects the visited pixels in order, so that comparisons check the direction of travel as well
// as the set.
std::vector<QPoint> Trace(int x1, int y1, int x2, int y2)
{
    std::vector<QPoint> pixels;
    TraceLine(x1, y1, x2, y2, [&](int x, int y) { pixels.emplace_back(x, y); });
    return pixels;
}

TEST(LineDda, VisitsThePixelsOfTheSegmentWithoutItsEnd)
{
    // The longer side sets the number of pixels and the other coordinate is rounded: from (0, 0)
    // to (3, 1), y is 0.33 at x 1 and 0.67 at x 2, giving rows 0 and 1. The end (3, 1) is left
    // out.
    EXPECT_EQ(Trace(0, 0, 3, 1), (std::vector<QPoint>{{0, 0}, {1, 0}, {2, 1}}));
    EXPECT_EQ(Trace(0, 0, 4, 0), (std::vector<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Trace(2, 5, 2, 2), (std::vector<QPoint>{{2, 5}, {2, 4}, {2, 3}}));
    EXPECT_EQ(Trace(0, 0, 2, 2), (std::vector<QPoint>{{0, 0}, {1, 1}}));
    EXPECT_EQ(Trace(3, 0, 0, 1), (std::vector<QPoint>{{3, 0}, {2, 0}, {1, 1}}));
    EXPECT_EQ(Trace(0, 0, 1, 3), (std::vector<QPoint>{{0, 0}, {0, 1}, {1, 2}}));
    EXPECT_TRUE(Trace(4, 4, 4, 4).empty());
}

TEST(LineDda, ConsecutiveSegmentsVisitEveryPixelOnce)
{
    // The first segment gives 5 pixels and the second 7. Their shared point (5, 2) comes only from
    // the second, so the 12 are distinct.
    std::vector<QPoint> all = Trace(0, 0, 5, 2);
    const std::vector<QPoint> next = Trace(5, 2, 9, 9);
    all.insert(all.end(), next.begin(), next.end());
    std::vector<QPoint> unique = all;
    // std::unique only drops neighbouring repeats, hence the sort.
    std::sort(unique.begin(), unique.end(), [](QPoint a, QPoint b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    EXPECT_EQ(std::unique(unique.begin(), unique.end()) - unique.begin(), long(all.size()));
}

class FastLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestFonts(chart);
        chart.Legend.Visible = false;
        chart.BottomAxis.SetMinMax(0, 100);
        chart.LeftAxis.SetMinMax(0, 100);
    }
    void Layout() { chart.CalcLayout(&device, QRect(0, 0, 200, 150)); }

    TChart chart;
    QImage device{200, 150, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(FastLine, DrawAllPointsSkipsOnlyRepeatsOfTheSamePixel)
{
    auto &line = chart.AddSeries<TFastLineSeries>();
    // Many points per pixel column on a 100-unit axis over fewer than 200 pixels.
    for (int i = 0; i <= 1000; ++i)
        line.AddXY(i / 10.0, (i % 2) * 50);
    // Steps of 0.1 put at least five points on a pixel column, and their y jumps between 0 and 50.
    // Neighbours thus share a column but not a pixel, which separates the two modes.
    Layout();
    line.DrawAllPoints = true;
    const auto all = line.ScreenPoints();
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_NE(all[i], all[i - 1]);
    line.DrawAllPoints = false;
    const auto columns = line.ScreenPoints();
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_NE(columns[i].x(), columns[i - 1].x());
    EXPECT_LT(columns.size(), all.size());
    // With at most one point for each column, the plot's width is the upper limit.
    EXPECT_LE(columns.size(), std::size_t(chart.ChartRect().width()));
}

TEST_F(FastLine, DrawnSpanStartsOnePointBeforeTheVisibleRange)
{
    auto &line = chart.AddSeries<TFastLineSeries>();
    for (int x : {-30, -20, -10, 10, 50, 90, 110, 120})
        line.AddXY(x, 50);
    Layout();
    const auto points = line.ScreenPoints();
    // The visible points are 10, 50 and 90. One neighbour on each side is kept because the
    // segments to -10 and 110 cross the plot's edges.
    ASSERT_EQ(points.size(), 5u); // -10 .. 110
    EXPECT_EQ(points.front().x(), line.CalcXPosValue(-10));
    EXPECT_EQ(points.back().x(), line.CalcXPosValue(110));
}

TEST_F(FastLine, PixelRoutineGetsEveryTracedPixelInOrder)
{
    auto &line = chart.AddSeries<TFastLineSeries>();
    line.AddXY(0, 0);
    line.AddXY(50, 30);
    line.AddXY(100, 0);
    Layout();
    std::vector<QPoint> expected;
    // Taken from the layout above; the drawing below uses the same device and rectangle, so its
    // pixels can be compared with these.
    const auto points = line.ScreenPoints();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const auto seg = Trace(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y());
        expected.insert(expected.end(), seg.begin(), seg.end());
    }
    std::vector<QPoint> seen;
    line.OnDrawPixel = [&](QPainter &painter, int x, int y) {
        seen.emplace_back(x, y);
        painter.fillRect(x, y, 1, 1, Qt::black);
    };
    device.fill(Qt::white);
    QPainter painter(&device);
    chart.Draw(painter, QRect(0, 0, 200, 150));
    // A device takes one active painter at a time, so this one ends before the next begins.
    painter.end();
    EXPECT_EQ(seen, expected);
    // The routine decides: the pen never drew the line itself.
    line.OnDrawPixel = [](QPainter &, int, int) {};
    device.fill(Qt::white);
    QPainter again(&device);
    chart.Draw(again, QRect(0, 0, 200, 150));
    again.end();
    EXPECT_NE(device.pixel(points[1]), QColor(Qt::red).rgb());
}

TEST_F(FastLine, EmptyOrOffRangeSeriesDrawsNothing)
{
    auto &line = chart.AddSeries<TFastLineSeries>();
    Layout();
    EXPECT_TRUE(line.ScreenPoints().empty());
    // Both points lie right of the 0 to 100 range and no segment enters it, so not even a
    // neighbouring point is kept.
    line.AddXY(200, 5);
    line.AddXY(300, 5);
    Layout();
    EXPECT_TRUE(line.ScreenPoints().empty());
}

} // namespace
