/*
 * Paints the chart panel in two layers: a plain colour or gradient over the whole rectangle, then
 * the picture, if there is one, stretched, tiled or centred on top.
 */
#include "platform/chart/chart_background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace chart {

namespace {

QBrush GradientBrush(const TChartGradient &g, const QRect &r)
{
    // QRect's right() and bottom() name the last pixel inside, so 1 is added to reach the true
    // edge: left 0 and width 100 give right() = 99 and an edge at 100.
    const QPointF tl = r.topLeft(), tr = QPointF(r.right() + 1, r.top());
    const QPointF bl = QPointF(r.left(), r.bottom() + 1), br = QPointF(r.right() + 1, r.bottom() + 1);
    if (g.Direction == gdFromCenter) {
        // Half the diagonal, so EndColor is reached just at the corners: 300 × 400 gives a radius
        // of 250.
        const double radius = std::hypot(r.width(), r.height()) / 2;
        QRadialGradient radial(QRectF(r).center(), radius);
        radial.setColorAt(0, g.StartColor);
        radial.setColorAt(1, g.EndColor);
        return QBrush(radial);
    }
    QPointF from, to;
    switch (g.Direction) {
    case gdTopBottom: from = tl; to = bl; break;
    case gdBottomTop: from = bl; to = tl; break;
    case gdLeftRight: from = tl; to = tr; break;
    case gdRightLeft: from = tr; to = tl; break;
    case gdFromTopLeft: from = tl; to = br; break;
    case gdFromBottomLeft: from = bl; to = tr; break;
    case gdFromCenter: break;
    }
    QLinearGradient linear(from, to);
    linear.setColorAt(0, g.StartColor);
    linear.setColorAt(1, g.EndColor);
    return QBrush(linear);
}

} // namespace

void TChartBackground::Paint(QPainter &painter, const QRect &bounds) const
{
    if (Gradient.Visible)
        painter.fillRect(bounds, GradientBrush(Gradient, bounds));
    else
        painter.fillRect(bounds, Color);
    if (BackImage.isNull())
        return;
    switch (BackImageMode) {
    case pbmStretch:
        painter.drawImage(bounds, BackImage);
        break;
    case pbmTile:
        painter.save();
        // Tiles in the last row and column may stick out of the bounds and are cut off here.
        // Intersecting respects a clip the caller has set, and restore brings that back.
        painter.setClipRect(bounds, Qt::IntersectClip);
        // The loops step by the picture's size, so they depend on the null check above: a null
        // image has size 0 and they would never end.
        for (int y = bounds.top(); y <= bounds.bottom(); y += BackImage.height())
            for (int x = bounds.left(); x <= bounds.right(); x += BackImage.width())
                painter.drawImage(QPoint(x, y), BackImage);
        painter.restore();
        break;
    case pbmCenter: {
        QRect target(QPoint(0, 0), BackImage.size());
        target.moveCenter(bounds.center());
        painter.drawImage(target, BackImage);
        break;
    }
    }
}

} // namespace chart
