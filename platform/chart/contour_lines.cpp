/*
 * Finds where a grid crosses a level, one cell at a time. The four corner tests form an index into
 * kCases, which names the two edges to join, and Cross places the point on each edge. Neighbouring
 * cells interpolate a shared edge from the same two values in the same direction, so their
 * segments meet there. The segments come out cell by cell and are not chained into longer lines.
 */
#include "platform/chart/contour_lines.h"

namespace chart {

namespace {

// Bottom lies on row j and Top on row j + 1; Left lies on column i and Right on column i + 1.
enum Edge { Bottom, Right, Top, Left };

// The one segment of each case: bit 0 is corner (i, j), bit 1 (i+1, j), bit 2 (i+1, j+1),
// bit 3 (i, j+1). Cases 0 and 15 have none; the saddles 5 and 10 have two (below).
struct CaseSegment
{
    // When false, a and b are placeholders and must not be used.
    bool single;
    Edge a;
    Edge b;
};

// A case and its complement share their edges, as swapping inside and outside leaves the line in
// place: 1 and 14 both join Left and Bottom.
constexpr CaseSegment kCases[16] = {
    {false, Bottom, Bottom}, {true, Left, Bottom},   {true, Bottom, Right}, {true, Left, Right},
    {true, Right, Top},      {false, Bottom, Bottom}, {true, Bottom, Top},   {true, Left, Top},
    {true, Left, Top},       {true, Bottom, Top},     {false, Bottom, Bottom}, {true, Right, Top},
    {true, Left, Right},     {true, Bottom, Right},   {true, Left, Bottom},  {false, Bottom, Bottom},
};

// Fraction of the way along the edge: from 10 to 30, level 15 gives 0.25. The 0.5 guards the
// division when both ends are equal.
double Cross(double from, double to, double level)
{
    const double d = to - from;
    return d == 0 ? 0.5 : (level - from) / d;
}

} // namespace

std::vector<QLineF> ContourSegments(const TValueGrid &grid, double level)
{
    std::vector<QLineF> segments;
    // at() does no bounds check, so a value array shorter than the grid is refused here.
    if (grid.nx < 2 || grid.nz < 2 || grid.values.size() < std::size_t(grid.nx) * grid.nz)
        return segments;
    for (int j = 0; j + 1 < grid.nz; ++j) {
        for (int i = 0; i + 1 < grid.nx; ++i) {
            const double v00 = grid.at(i, j), v10 = grid.at(i + 1, j);
            const double v11 = grid.at(i + 1, j + 1), v01 = grid.at(i, j + 1);
            const int index = (v00 >= level ? 1 : 0) | (v10 >= level ? 2 : 0) | (v11 >= level ? 4 : 0) |
                              (v01 >= level ? 8 : 0);
            if (index == 0 || index == 15)
                continue;
            const CaseSegment &c = kCases[index];
            auto point = [&](Edge e) {
                switch (e) {
                case Bottom: return QPointF(i + Cross(v00, v10, level), j);
                case Right: return QPointF(i + 1, j + Cross(v10, v11, level));
                case Top: return QPointF(i + Cross(v01, v11, level), j + 1);
                case Left: break;
                }
                return QPointF(i, j + Cross(v00, v01, level));
            };
            if (c.single) {
                segments.emplace_back(point(c.a), point(c.b));
                continue;
            }
            // Saddle: with the centre inside, the inside corners join across the cell.
            const bool centreInside = (v00 + v10 + v11 + v01) / 4 >= level;
            // Corners (i, j) and (i+1, j+1) are inside. With both at 10, the others at 0 and level
            // 4, the mean 5 is inside, so the segments cut off the two outside corners.
            if (index == 5) {
                if (centreInside) {
                    segments.emplace_back(point(Bottom), point(Right));
                    segments.emplace_back(point(Left), point(Top));
                } else {
                    segments.emplace_back(point(Left), point(Bottom));
                    segments.emplace_back(point(Right), point(Top));
                }
            } else {
                // In case 10 the other two corners are inside, so the edge pairs are the reverse
                // of case 5.
                if (centreInside) {
                    segments.emplace_back(point(Left), point(Bottom));
                    segments.emplace_back(point(Right), point(Top));
                } else {
                    segments.emplace_back(point(Bottom), point(Right));
                    segments.emplace_back(point(Left), point(Top));
                }
            }
        }
    }
    return segments;
}

} // namespace chart
