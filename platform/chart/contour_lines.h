#pragma once

#include <QLineF>
#include <vector>

namespace chart {

// A regular grid of values: value(i, j) at column i (0..nx-1) and row j (0..nz-1).
struct TValueGrid
{
    int nx = 0;
    int nz = 0;
    std::vector<double> values; // row-major: values[j * nx + i]

    double at(int i, int j) const { return values[std::size_t(j) * nx + i]; }
};

// Marching squares: the segments, in grid coordinates (x = column, y = row), where the
// grid crosses level. A corner counts as inside when its value is at least the level;
// crossings are interpolated linearly along the cell edges; a saddle cell is resolved by
// the mean of its four corners.
std::vector<QLineF> ContourSegments(const TValueGrid &grid, double level);

} // namespace chart
