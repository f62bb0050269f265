#pragma once

#include "platform/chart/chart_series.h"

namespace chart {

// The region between the polyline through the points and the bottom of the vertical axis,
// filled with the series colour. In 3D it becomes a slab across its depth slot (unless
// Depth is 0, which keeps it flat at the front of the slot).
class TAreaSeries : public TChartSeries
{
public:
    TAreaSeries() { Color = Qt::green; }

    bool OutlineVisible = true;
    int OutlineWidth = 0;      // 0: one pixel on every device
    QColor OutlineColor;       // invalid: the series colour
    bool AreaLinesVisible = false; // vertical lines from each point down to the base
    int Depth = -1;            // pixels in 3D; -1: the whole depth slot

    void Draw(TDrawContext &context) override;

private:
    void Draw3D(TDrawContext &context, const QPolygonF &top, double base);
};

} // namespace chart
