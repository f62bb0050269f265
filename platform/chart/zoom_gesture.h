#pragma once

#include <QPoint>
#include <QRect>

namespace chart {

class TChart;

// The chart's mouse zoom, apart from any widget, so that a plot that receives the mouse
// through its container zooms the same way as the chart view: a left-button drag to the
// right and down zooms into the dragged rectangle, a drag to the left or up undoes the zoom.
class TChartZoomGesture
{
public:
    enum Result { None, Zoomed, UndoneZoom };

    explicit TChartZoomGesture(TChart &chart) : m_chart(chart) {}

    // A press starts a gesture only while the chart allows mouse zoom.
    void Press(const QPoint &point);
    void Move(const QPoint &point);
    Result Release(const QPoint &point);
    void Cancel() { m_active = false; }

    bool Active() const { return m_active; }
    // The rectangle to show as the rubber band while active.
    QRect RubberBand() const;

private:
    TChart &m_chart;
    bool m_active = false;
    QPoint m_from;
    QPoint m_to;
};

} // namespace chart
