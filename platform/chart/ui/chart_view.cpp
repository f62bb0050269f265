#include "platform/chart/ui/chart_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/chart/chart.h"

TChartView::TChartView(chart::TChart *chart, QWidget *parent) : QWidget(parent), m_chart(chart)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_chart->OnInvalidate = [this] { update(); };
}

TChartView::~TChartView()
{
    m_chart->OnInvalidate = nullptr;
}

QRect TChartView::RubberBand() const
{
    return m_dragging ? QRect(m_from, m_to).normalized() : QRect();
}

void TChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_chart->Draw(painter, rect());
    if (m_dragging) {
        painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(RubberBand());
    }
}

void TChartView::mousePressEvent(QMouseEvent *event)
{
    if (AllowZoom && event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_from = m_to = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void TChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        m_to = event->position().toPoint();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_to = event->position().toPoint();
    const QRect band(m_from, m_to);
    if (m_to.x() < m_from.x() || m_to.y() < m_from.y()) {
        m_chart->UndoZoom();
        emit UndoZoomed();
    } else if (band.width() > 2 && band.height() > 2) {
        m_chart->ZoomRect(band);
        emit Zoomed(m_chart->BottomAxis.Minimum, m_chart->BottomAxis.Maximum, m_chart->LeftAxis.Minimum,
                    m_chart->LeftAxis.Maximum);
    }
    update();
}
