/*
 * Turns the points of a series into pixels and fills the region between them and the bottom of the
 * left axis. Draw builds the top line once, then either paints it flat or hands the same line and
 * base to Draw3D, which projects it at the front and back of the depth slot in the context. Pen
 * and brush are left changed, because TChart::DrawSeries saves and restores the painter around
 * each series.
 */
#include "platform/chart/area_series.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "platform/chart/chart.h"

namespace chart {

void TAreaSeries::Draw(TDrawContext &context)
{
    const std::size_t n = Count();
    const TChart *chart = ParentChart();
    if (n == 0 || !chart)
        return;
    const TChartAxis &h = chart->BottomAxis;
    const TChartAxis &v = chart->LeftAxis;
    const TChartValueList &xs = X();
    const TChartValueList &ys = Y();
    QPolygonF top;
    top.reserve(int(n));
    // Points that are not finite are skipped rather than splitting the area, so their neighbours
    // are joined directly. A point on the same pixel position as the one before adds nothing and
    // is dropped.
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        const QPointF p(h.CalcPosValue(xs[i]), v.CalcPosValue(ys[i]));
        if (!top.isEmpty() && top.back() == p)
            continue;
        top << p;
    }
    if (top.isEmpty())
        return;
    const double base = v.CalcPosValue(v.CurrentMinimum());
    if (context.projection.Is3D()) {
        Draw3D(context, top, base);
        return;
    }
    QPolygonF area(top);
    // The base corners go from last x back to first x; the other order would make the polygon
    // cross itself.
    area << QPointF(top.back().x(), base) << QPointF(top.front().x(), base);
    QPainter &painter = context.painter;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color);
    painter.drawPolygon(area);
    if (OutlineVisible) {
        painter.setPen(QPen(OutlineColor.isValid() ? OutlineColor : Color, OutlineWidth));
        painter.setBrush(Qt::NoBrush);
        // An open polyline: the outline follows the top only, not the sides or the base.
        painter.drawPolyline(top);
    }
    if (AreaLinesVisible) {
        painter.setPen(QPen(Color.darker(150), 0));
        for (const QPointF &p : top)
            painter.drawLine(p, QPointF(p.x(), base));
    }
}

void TAreaSeries::Draw3D(TDrawContext &context, const QPolygonF &top, double base)
{
    const TChartProjection &projection = context.projection;
    QPainter &painter = context.painter;
    const double zFront = context.z0;
    // With a slot from 10 to 30, Depth 5 ends at 15, Depth 50 is cut to 30 and -1 gives 30.
    const double zBack = Depth >= 0 ? std::min(context.z1, context.z0 + Depth) : context.z1;
    const QColor outline = OutlineColor.isValid() ? OutlineColor : Color.darker(140);
    painter.setPen(OutlineVisible ? QPen(outline, 0) : QPen(Qt::NoPen));
    // The strips along the top, then the front face over them.
    if (zBack > zFront) {
        painter.setBrush(Color.darker(125));
        for (int i = 0; i + 1 < top.size(); ++i) {
            QPolygonF strip;
            strip << projection.Project(top[i].x(), top[i].y(), zFront)
                  << projection.Project(top[i + 1].x(), top[i + 1].y(), zFront)
                  << projection.Project(top[i + 1].x(), top[i + 1].y(), zBack)
                  << projection.Project(top[i].x(), top[i].y(), zBack);
            painter.drawPolygon(strip);
        }
    }
    QPolygonF front;
    for (const QPointF &p : top)
        front << projection.Project(p.x(), p.y(), zFront);
    front << projection.Project(top.back().x(), base, zFront) << projection.Project(top.front().x(), base, zFront);
    painter.setBrush(Color);
    painter.drawPolygon(front);
}

} // namespace chart
