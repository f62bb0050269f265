/*
 * Follows one drag from press to release and zooms the chart or undoes its zoom; Move and Release
 * do nothing unless Press found zooming allowed.
 */
#include "platform/chart/zoom_gesture.h"

#include "platform/chart/chart.h"

namespace chart {

namespace {
// A drag shorter than this either way is a click, not a zoom.
constexpr int kMinimumDrag = 3;
} // namespace

void TChartZoomGesture::Press(const QPoint &point)
{
    m_active = m_chart.AllowZoom;
    m_from = m_to = point;
}

void TChartZoomGesture::Move(const QPoint &point)
{
    if (m_active)
        m_to = point;
}

TChartZoomGesture::Result TChartZoomGesture::Release(const QPoint &point)
{
    if (!m_active)
        return None;
    m_active = false;
    m_to = point;
    // Going back either way is enough to undo: from (50, 50), a release at (90, 46) undoes
    // although x grew, while (90, 47) does nothing.
    if (m_to.x() < m_from.x() - kMinimumDrag || m_to.y() < m_from.y() - kMinimumDrag) {
        m_chart.UndoZoom();
        return UndoneZoom;
    }
    if (m_to.x() - m_from.x() < kMinimumDrag || m_to.y() - m_from.y() < kMinimumDrag)
        return None;
    m_chart.ZoomRect(QRect(m_from, m_to));
    return m_chart.Zoomed() ? Zoomed : None;
}

QRect TChartZoomGesture::RubberBand() const
{
    return m_active ? QRect(m_from, m_to).normalized() : QRect();
}

} // namespace chart
