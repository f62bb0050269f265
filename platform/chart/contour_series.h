#pragma once

#include <QColor>
#include <vector>

#include "platform/chart/grid_series.h"

namespace chart {

struct TContourLevel
{
    double UpToValue = 0; // the line is drawn where the grid crosses this value
    QColor Color;
};

// Contour lines of the grid drawn flat: x (the column) on the bottom axis and z (the row)
// on the left axis; y is the value the levels cut.
class TContourSeries : public TGridSeries
{
public:
    TContourSeries() { Color = Qt::black; }

    std::vector<TContourLevel> Levels;
    int LinePenWidth = 1;

    void AddLevel(double upToValue, const QColor &colour) { Levels.push_back({upToValue, colour}); }

    bool ValueRange(TAxisKind axis, double &minimum, double &maximum) const override;
    bool TakesDepthSlot() const override { return false; }
    void Draw(TDrawContext &context) override;
    // One stripe per level in the level's colour.
    void DrawLegendSymbol(QPainter &painter, const QRect &symbol) const override;
};

} // namespace chart
