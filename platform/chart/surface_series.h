#pragma once

#include <QColor>

#include "platform/chart/grid_series.h"

namespace chart {

// The grid as a 3D mesh: x (the column) on the bottom axis, z (the row) on the depth axis,
// y (the value) on the left axis. Cells are drawn as shaded quadrilaterals, the farthest
// first, so nearer cells cover farther ones.
class TSurfaceSeries : public TGridSeries
{
public:
    TSurfaceSeries() { Color = QColor(0, 128, 255); }

    // Depth of the surface in 3D as a multiple of a tenth of the chart's depth: 10 keeps
    // the chart's depth, 20 doubles it (never deeper than the plot is wide).
    int TimesZOrder = 10;
    bool UseColorRange = false; // colour by value from StartColor to EndColor
    QColor StartColor = Qt::white;
    QColor EndColor = QColor(0, 0, 160);
    bool PenVisible = true;
    QColor PenColor = Qt::black;

    bool TakesDepthSlot() const override { return false; }
    double WantedDepth(double chartDepth) const override;
    void Draw(TDrawContext &context) override;
};

} // namespace chart
