/*
 * Draws a value grid as a mesh of shaded quadrilaterals. Draw first places the grid nodes in chart
 * space, then builds one Cell per quadrilateral with its colour, projected corners and view depth,
 * and finally sorts and paints them. The shading uses the positions before projection, so the
 * projection affects the order and shape of the cells but not their light. Hiding rests on the
 * painting order alone.
 */
#include "platform/chart/surface_series.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/chart/chart.h"

namespace chart {

namespace {

struct Cell
{
    double depth;
    QPointF corners[4];
    QColor colour;
};

// Alpha is dropped, so the result is opaque. A t outside 0..1 gives an end colour.
QColor Mix(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor Shade(const QColor &c, double intensity)
{
    intensity = std::clamp(intensity, 0.0, 1.0);
    return QColor::fromRgbF(float(c.redF() * intensity), float(c.greenF() * intensity), float(c.blueF() * intensity));
}

} // namespace

double TSurfaceSeries::WantedDepth(double chartDepth) const
{
    // A setting of 15 turns a depth of 100 into 150; zero and below count as 1.
    return chartDepth * std::max(1, TimesZOrder) / 10.0;
}

void TSurfaceSeries::Draw(TDrawContext &context)
{
    TValueGrid grid;
    if (!DrawableGrid(grid))
        return;
    const TChart *chart = ParentChart();
    const TChartAxis &h = chart->BottomAxis;
    const TChartAxis &v = chart->LeftAxis;
    const TChartAxis &d = chart->DepthAxis;
    const TChartProjection &projection = context.projection;

    // Rows follow one another: with nx of 5, column 2 of row 3 is at index 17.
    std::vector<TPoint3D> points(grid.values.size());
    for (int j = 0; j < grid.nz; ++j)
        for (int i = 0; i < grid.nx; ++i)
            points[std::size_t(j) * grid.nx + i] = {h.CalcPosValueF(i), v.CalcPosValueF(grid.at(i, j)),
                                                    d.CalcPosValueF(j)};
    double minimum = 0, maximum = 0;
    // A flat grid has no range to divide by, so its cells keep the series colour.
    const bool haveRange = Y().MinMax(minimum, maximum) && maximum > minimum;

    std::vector<Cell> cells;
    cells.reserve(std::size_t(grid.nx - 1) * (grid.nz - 1));
    for (int j = 0; j + 1 < grid.nz; ++j) {
        for (int i = 0; i + 1 < grid.nx; ++i) {
            const TPoint3D &p00 = points[std::size_t(j) * grid.nx + i];
            const TPoint3D &p10 = points[std::size_t(j) * grid.nx + i + 1];
            const TPoint3D &p11 = points[std::size_t(j + 1) * grid.nx + i + 1];
            const TPoint3D &p01 = points[std::size_t(j + 1) * grid.nx + i];
            const TPoint3D centre{(p00.x + p11.x) / 2, (p00.y + p10.y + p11.y + p01.y) / 4, (p00.z + p11.z) / 2};
            // Lambert shading of the cell's normal against light from above and in front.
            const double ax = p10.x - p00.x, ay = p10.y - p00.y, az = p10.z - p00.z;
            const double bx = p01.x - p00.x, by = p01.y - p00.y, bz = p01.z - p00.z;
            const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // The light direction has length 1, so this lies within 0..1, and fabs lights either
            // side alike. A cell without area counts as fully lit, which avoids dividing by zero.
            // A level cell gives 0.6.
            const double light = length > 0 ? std::fabs(-0.6 * ny - 0.8 * nz) / length : 1;
            QColor base = Color;
            if (UseColorRange && haveRange) {
                const double mean = (grid.at(i, j) + grid.at(i + 1, j) + grid.at(i + 1, j + 1) + grid.at(i, j + 1)) / 4;
                base = Mix(StartColor, EndColor, (mean - minimum) / (maximum - minimum));
            }
            Cell cell;
            cell.depth = projection.ViewDepth(centre);
            cell.corners[0] = projection.Project(p00);
            cell.corners[1] = projection.Project(p10);
            cell.corners[2] = projection.Project(p11);
            cell.corners[3] = projection.Project(p01);
            // A cell edge-on to the light keeps 45% of its colour; a level one gets 0.78.
            cell.colour = Shade(base, 0.45 + 0.55 * light);
            cells.push_back(cell);
        }
    }
    // Equal depths keep their grid order, so ties paint the same way at each draw.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) { return a.depth > b.depth; });
    QPainter &painter = context.painter;
    painter.setPen(PenVisible ? QPen(PenColor, 0) : QPen(Qt::NoPen));
    for (const Cell &cell : cells) {
        painter.setBrush(cell.colour);
        painter.drawPolygon(cell.corners, 4);
    }
}

} // namespace chart
