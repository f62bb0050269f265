#pragma once

#include <QWidget>

#include "platform/chart/zoom_gesture.h"

namespace chart {
class TChart;
}

// A widget that shows a chart and zooms it with the mouse (the chart's zoom gesture, while
// the chart's AllowZoom is set), showing the rubber band while dragging. The chart is not
// owned and must outlive the view.
class TChartView : public QWidget
{
    Q_OBJECT
public:
    explicit TChartView(chart::TChart *chart, QWidget *parent = nullptr);
    ~TChartView() override;

    chart::TChart *Chart() const { return m_chart; }
    QRect RubberBand() const { return m_gesture.RubberBand(); }

signals:
    // New bottom and left axis ranges after a zoom.
    void Zoomed(double bottomMinimum, double bottomMaximum, double leftMinimum, double leftMaximum);
    void UndoZoomed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    chart::TChart *m_chart;
    chart::TChartZoomGesture m_gesture;
};
