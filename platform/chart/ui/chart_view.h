#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace chart {
class TChart;
}

// A widget that shows a chart and zooms it with the mouse: dragging a rectangle to the
// right and down zooms into it; dragging to the left or up undoes the zoom. The chart is
// not owned and must outlive the view.
class TChartView : public QWidget
{
    Q_OBJECT
public:
    explicit TChartView(chart::TChart *chart, QWidget *parent = nullptr);
    ~TChartView() override;

    chart::TChart *Chart() const { return m_chart; }
    bool AllowZoom = true;

    // The rubber band being dragged (empty when none), in widget pixels.
    QRect RubberBand() const;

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
    bool m_dragging = false;
    QPoint m_from;
    QPoint m_to;
};
