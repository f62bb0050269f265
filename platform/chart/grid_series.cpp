/*
 * Turns loose x, y, z points into a dense grid for derived series to draw. AddXYZ and Clear change
 * the z list together with the base lists, because BuildGrid pairs the three by index.
 * DrawableGrid rebuilds the grid on each call, so changed points or counts show up at the next
 * draw.
 */
#include "platform/chart/grid_series.h"

#include <cmath>

namespace chart {

void TGridSeries::AddXYZ(double x, double y, double z)
{
    AddXY(x, y);
    ZValues.Append(z);
}

void TGridSeries::Clear()
{
    TChartSeries::Clear();
    ZValues.Clear();
}

TValueGrid TGridSeries::BuildGrid() const
{
    TValueGrid grid;
    grid.nx = std::clamp(NumXValues, 0, kMaxGridSide);
    grid.nz = std::clamp(NumZValues, 0, kMaxGridSide);
    grid.values.assign(std::size_t(grid.nx) * grid.nz, 0.0);
    // This is the class's own Count, which includes the z list, so the shortest list bounds the
    // loop.
    const std::size_t n = Count();
    const TChartValueList &xs = X();
    const TChartValueList &ys = Y();
    for (std::size_t k = 0; k < n; ++k) {
        // Rounding absorbs small errors in computed indices: 2.9999 lands in column 3.
        const double x = std::nearbyint(xs[k]), z = std::nearbyint(ZValues[k]), y = ys[k];
        if (!std::isfinite(x) || !std::isfinite(z) || !std::isfinite(y))
            continue;
        // These checks must come before the casts below, since converting a negative or oversized
        // double to an integer is undefined.
        if (x < 0 || z < 0 || x >= grid.nx || z >= grid.nz)
            continue;
        // If several points name the same cell, the last one wins.
        grid.values[std::size_t(z) * grid.nx + std::size_t(x)] = y;
    }
    return grid;
}

bool TGridSeries::DrawableGrid(TValueGrid &grid) const
{
    if (!ParentChart())
        return false;
    grid = BuildGrid();
    return grid.nx >= 2 && grid.nz >= 2;
}

bool TGridSeries::ValueRange(TAxisKind axis, double &minimum, double &maximum) const
{
    if (axis == TAxisKind::Bottom || axis == TAxisKind::Depth) {
        const int n = axis == TAxisKind::Bottom ? NumXValues : NumZValues;
        if (n <= 0)
            return false;
        minimum = 0;
        // Uses the same cap as BuildGrid; 5 columns give the range 0 to 4.
        maximum = std::min(n, kMaxGridSide) - 1;
        return true;
    }
    if (Count() == 0)
        return false;
    return Y().MinMax(minimum, maximum);
}

} // namespace chart
