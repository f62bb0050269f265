#pragma once

#include <QSizeF>
#include <vector>

class QPainter;
class QPaintDevice;

namespace chart {

class TChart;
class TChartAxis;

// Geometry and drawing of the axes, their grid and the walls, in 2D and through the 3D
// projection. The bottom axis runs along the front bottom edge of the plot, the left axis
// along the front left edge, the depth axis along the bottom right edge.

// Space an axis takes outside the plot (ticks, labels, title), perpendicular to it.
int AxisSpace(const TChart &chart, const TChartAxis &axis, QPaintDevice *device);
// The largest label of the axis's current ticks, as drawn (rotation included).
QSizeF LargestLabel(const TChart &chart, const TChartAxis &axis, QPaintDevice *device);

void DrawWalls(QPainter &painter, const TChart &chart);
void DrawGrid(QPainter &painter, const TChart &chart, const TChartAxis &axis);
void DrawAxis(QPainter &painter, const TChart &chart, const TChartAxis &axis);

} // namespace chart
