/*
 * Drives the chart widget with simulated mouse drags and checks the zoom signals, the chart's
 * ranges and the link between the two objects. The fixture shows a real window and paints it once,
 * because the pixel positions for the drags come from the chart's last layout.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "chart_test_support.h"
#include "platform/chart/chart.h"
#include "platform/chart/fast_line_series.h"
#include "platform/chart/ui/chart_view.h"

using namespace chart;

namespace {

class ChartViewZoom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestFonts(chart);
        auto &line = chart.AddSeries<TFastLineSeries>();
        for (int i = 0; i <= 100; ++i)
            line.AddXY(i, i);
        chart.BottomAxis.SetMinMax(0, 100);
        chart.LeftAxis.SetMinMax(0, 100);
        view = std::make_unique<TChartView>(&chart);
        view->resize(300, 200);
        view->show();
        // Failing here skips the test body, which would otherwise drag on a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Lays the chart out in the widget.
        view->repaint();
    }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(view.get(), to);
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, to);
    }
    QPoint At(double x, double y) const
    {
        // Valid only for the last layout: after a zoom the same value lies on another pixel, so
        // repaint first.
        return QPoint(chart.Series(0).CalcXPosValue(x), chart.Series(0).CalcYPosValue(y));
    }

    // Declared before the view, so it is destroyed after the view that points to it.
    TChart chart;
    std::unique_ptr<TChartView> view;
};

TEST_F(ChartViewZoom, DragRightDownZoomsAndReportsTheRanges)
{
    QSignalSpy zoomed(view.get(), &TChartView::Zoomed);
    // Value 80 lies above 40 on the screen, so this drag runs right and down. The signal reports
    // the x range first, then the y range, each with its lower end first.
    Drag(At(20, 80), At(60, 40));
    ASSERT_EQ(zoomed.count(), 1);
    const QList<QVariant> args = zoomed.takeFirst();
    EXPECT_NEAR(args[0].toDouble(), 20, 1);
    EXPECT_NEAR(args[1].toDouble(), 60, 1);
    EXPECT_NEAR(args[2].toDouble(), 40, 1);
    EXPECT_NEAR(args[3].toDouble(), 80, 1);
    EXPECT_TRUE(chart.Zoomed());
}

TEST_F(ChartViewZoom, DragLeftOrUpUndoesTheZoom)
{
    QSignalSpy undone(view.get(), &TChartView::UndoZoomed);
    Drag(At(20, 80), At(60, 40));
    view->repaint();
    // The plot now shows about 20 to 60 by 40 to 80, so this runs from its bottom right corner to
    // its top left.
    Drag(At(60, 40), At(20, 80));
    EXPECT_EQ(undone.count(), 1);
    EXPECT_FALSE(chart.Zoomed());
    EXPECT_EQ(chart.BottomAxis.Minimum, 0);
    EXPECT_EQ(chart.BottomAxis.Maximum, 100);
}

TEST_F(ChartViewZoom, ZoomOffIgnoresDrags)
{
    chart.AllowZoom = false;
    QSignalSpy zoomed(view.get(), &TChartView::Zoomed);
    Drag(At(20, 80), At(60, 40));
    EXPECT_EQ(zoomed.count(), 0);
    EXPECT_FALSE(chart.Zoomed());
}

TEST_F(ChartViewZoom, ChartInvalidationRepaintsTheView)
{
    EXPECT_TRUE(static_cast<bool>(chart.OnInvalidate));
    // The view must remove its callback when destroyed, since the chart lives on.
    view.reset();
    EXPECT_FALSE(static_cast<bool>(chart.OnInvalidate)); // no call into a destroyed view
}

} // namespace
