/*
 * Shows a chart in a widget and turns left-button drags into zoom signals. Paint events go to the
 * chart and mouse events to the gesture, which changes the chart itself on release. Repaints are
 * asked for by the chart's OnInvalidate callback and, for the rubber band, by the mouse handlers.
 */
#include "platform/chart/ui/chart_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/chart/chart.h"

TChartView::TChartView(chart::TChart *chart, QWidget *parent) : QWidget(parent), m_chart(chart), m_gesture(*chart)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_chart->OnInvalidate = [this] { update(); };
}

TChartView::~TChartView()
{
    // The callback holds this view's address, and the chart lives longer than the view.
    m_chart->OnInvalidate = nullptr;
}

void TChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_chart->Draw(painter, rect());
    if (m_gesture.Active()) {
        painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_gesture.RubberBand());
    }
}

void TChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_gesture.Press(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void TChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_gesture.Active()) {
        m_gesture.Move(event->position().toPoint());
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_gesture.Active()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    switch (m_gesture.Release(event->position().toPoint())) {
    case chart::TChartZoomGesture::Zoomed:
        // Release has already changed the axes, so these are the new ranges.
        emit Zoomed(m_chart->BottomAxis.Minimum, m_chart->BottomAxis.Maximum, m_chart->LeftAxis.Minimum,
                    m_chart->LeftAxis.Maximum);
        break;
    case chart::TChartZoomGesture::UndoneZoom:
        emit UndoZoomed();
        break;
    case chart::TChartZoomGesture::None:
        break;
    }
    // Also needed after None, to remove the band.
    update();
}
