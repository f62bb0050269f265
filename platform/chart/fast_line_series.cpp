/*
 * Turns the points into a thinned list of pixels and draws it as a line. ScreenPoints narrows the
 * points to those near the visible range with VisibleSpan, converts them through the chart's axes
 * and skips repeats. Draw then takes one of three paths: a projected polyline in 3D, the installed
 * pixel routine, or the pen. The 3D test comes first, so the pixel routine is used in 2D only.
 */
#include "platform/chart/fast_line_series.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "platform/chart/chart.h"
#include "platform/chart/line_dda.h"

namespace chart {

namespace {

// Indices [first, last] of the points to draw: one beyond each end of the visible range.
bool VisibleSpan(const TChartValueList &x, std::size_t n, double minimum, double maximum, std::size_t &first,
                 std::size_t &last)
{
    // All points are scanned because x need not be sorted; points outside the range that lie
    // between first and last stay in the span. For x = 0, 10, 20, 30, 40 and the range 15 to 25,
    // only index 2 is inside and the span becomes 1 to 3.
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (x[i] >= minimum && x[i] <= maximum) {
            if (!any)
                first = i;
            last = i;
            any = true;
        }
    }
    if (!any)
        return false;
    if (first > 0)
        --first;
    if (last + 1 < n)
        ++last;
    return true;
}

} // namespace

std::vector<QPoint> TFastLineSeries::ScreenPoints() const
{
    std::vector<QPoint> points;
    const TChart *chart = ParentChart();
    const std::size_t n = Count();
    if (!chart || n == 0)
        return points;
    const TChartAxis &h = chart->BottomAxis;
    const TChartAxis &v = chart->LeftAxis;
    std::size_t first = 0, last = 0;
    if (!VisibleSpan(X(), n, h.CurrentMinimum(), h.CurrentMaximum(), first, last))
        return points;
    points.reserve(last - first + 1);
    const TChartValueList &xs = X();
    const TChartValueList &ys = Y();
    for (std::size_t i = first; i <= last; ++i) {
        // A point that is not finite is dropped without a gap: the line joins its neighbours.
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        const QPoint p(h.CalcPosValue(xs[i]), v.CalcPosValue(ys[i]));
        if (!points.empty()) {
            const QPoint &previous = points.back();
            // The comparison is with the last point kept, not the last one read. Without
            // DrawAllPoints, (5, 10), (5, 40), (6, 20) becomes (5, 10), (6, 20): the first point
            // of a column wins.
            if (DrawAllPoints ? p == previous : p.x() == previous.x())
                continue;
        }
        points.push_back(p);
    }
    return points;
}

void TFastLineSeries::Draw(TDrawContext &context)
{
    const std::vector<QPoint> points = ScreenPoints();
    if (points.empty())
        return;
    QPainter &painter = context.painter;
    if (context.projection.Is3D()) {
        // The line runs through the middle of the series' depth slot.
        const double z = (context.z0 + context.z1) / 2;
        QPolygonF line;
        line.reserve(points.size());
        for (const QPoint &p : points)
            line << context.projection.Project(p.x(), p.y(), z);
        QPen pen(Color, LinePenWidth, LinePenStyle);
        painter.setPen(pen);
        painter.drawPolyline(line);
        return;
    }
    if (OnDrawPixel) {
        // TraceLine leaves out each end point, and the next segment starts on it, so a joint is
        // not visited twice.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            TraceLine(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y(),
                      [&](int x, int y) { OnDrawPixel(painter, x, y); });
        return;
    }
    QPen pen(Color, LinePenWidth, LinePenStyle);
    if (LinePenWidth <= 1)
        pen.setWidth(0); // cosmetic: one pixel on every device
    painter.setPen(pen);
    // A polyline needs two points to show anything, so a single one is drawn as a point.
    if (points.size() == 1)
        painter.drawPoint(points.front());
    else
        painter.drawPolyline(points.data(), int(points.size()));
}

void TFastLineSeries::DrawLegendSymbol(QPainter &painter, const QRect &symbol) const
{
    QPen pen(Color, std::max(1, LinePenWidth), LinePenStyle);
    painter.setPen(pen);
    const int y = symbol.center().y();
    painter.drawLine(symbol.left(), y, symbol.right(), y);
}

} // namespace chart
