/*
 * Draws the contour lines of a grid flat on the plane of the bottom and left axes. Draw builds the
 * grid once, cuts it at each level with ContourSegments and maps columns through the bottom axis
 * and rows through the left one. ValueRange has to report the same assignment, or automatic
 * scaling would not fit the drawn lines. In 3D the same 2D coordinates are used, and a painter
 * transform lays them on the front face.
 */
#include "platform/chart/contour_series.h"

#include <QPainter>

#include "platform/chart/chart.h"
#include "platform/chart/contour_lines.h"

namespace chart {

bool TContourSeries::ValueRange(TAxisKind axis, double &minimum, double &maximum) const
{
    // Drawn flat, the rows go on the vertical axis.
    if (axis == TAxisKind::Left)
        return TGridSeries::ValueRange(TAxisKind::Depth, minimum, maximum);
    if (axis == TAxisKind::Depth)
        return false;
    return TGridSeries::ValueRange(axis, minimum, maximum);
}

void TContourSeries::Draw(TDrawContext &context)
{
    TValueGrid grid;
    if (Levels.empty() || !DrawableGrid(grid))
        return;
    // DrawableGrid has already returned false for a series without a chart, so this pointer is not
    // null.
    const TChart *chart = ParentChart();
    const TChartAxis &h = chart->BottomAxis;
    const TChartAxis &v = chart->LeftAxis;
    QPainter &painter = context.painter;
    painter.save();
    // The transform is combined with the one already on the painter; the save and restore around
    // the drawing keep it from leaking out.
    if (context.projection.Is3D())
        painter.setTransform(context.projection.PlaneTransform(0), true);
    QList<QLineF> lines;
    for (const TContourLevel &level : Levels) {
        const std::vector<QLineF> segments = ContourSegments(grid, level.UpToValue);
        if (segments.empty())
            continue;
        lines.clear();
        lines.reserve(qsizetype(segments.size()));
        for (const QLineF &s : segments)
            lines.append(QLineF(h.CalcPosValueF(s.x1()), v.CalcPosValueF(s.y1()), h.CalcPosValueF(s.x2()),
                                v.CalcPosValueF(s.y2())));
        // A level without a valid colour uses the series colour. Width 0 is a cosmetic pen, which
        // stays one pixel wide under the 3D transform, while wider pens are transformed with the
        // lines.
        painter.setPen(QPen(level.Color.isValid() ? level.Color : Color, LinePenWidth <= 1 ? 0 : LinePenWidth));
        painter.drawLines(lines);
    }
    painter.restore();
}

void TContourSeries::DrawLegendSymbol(QPainter &painter, const QRect &symbol) const
{
    if (Levels.empty()) {
        TGridSeries::DrawLegendSymbol(painter, symbol);
        return;
    }
    const int n = int(Levels.size());
    for (int i = 0; i < n; ++i) {
        // Taking both edges from the same formula leaves no gaps: 10 pixels and 3 levels give
        // stripes of 3, 3 and 4. With more levels than pixels, each stripe is still at least one
        // pixel wide.
        const int left = symbol.left() + symbol.width() * i / n;
        const int right = symbol.left() + symbol.width() * (i + 1) / n;
        painter.fillRect(QRect(left, symbol.top(), std::max(1, right - left), symbol.height()),
                         Levels[std::size_t(i)].Color.isValid() ? Levels[std::size_t(i)].Color : Color);
    }
}

} // namespace chart
