#pragma once

#include "platform/chart/chart_series.h"
#include "platform/chart/contour_lines.h"

namespace chart {

// A series over a regular grid of NumXValues × NumZValues cells given as (x, y, z) points:
// x and z are the cell's column and row (whole numbers from 0), y its value. Points may
// come in any order; cells without a point are 0; points outside the grid are ignored.
class TGridSeries : public TChartSeries
{
public:
    // The grid is capped so that a bad count cannot allocate without bound.
    static constexpr int kMaxGridSide = 4096;

    int NumXValues = 0;
    int NumZValues = 0;
    TChartValueList ZValues;

    void AddXYZ(double x, double y, double z);
    void Clear() override;
    std::size_t Count() const { return std::min(TChartSeries::Count(), ZValues.Count()); }

    TValueGrid BuildGrid() const;
    bool ValueRange(TAxisKind axis, double &minimum, double &maximum) const override;

protected:
    // The grid to draw; false when the series is on no chart or the grid has fewer than
    // 2 × 2 points (nothing to draw).
    bool DrawableGrid(TValueGrid &grid) const;
};

} // namespace chart
