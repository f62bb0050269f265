#pragma once

#include <QPoint>
#include <functional>
#include <vector>

#include "platform/chart/chart_series.h"

namespace chart {

// A polyline through the points in list order, drawn in the series colour.
//
// Point skipping: with DrawAllPoints a point at the same pixel (x and y) as the previous
// drawn point is skipped; without it, a point in the same pixel column is skipped. The
// first drawn segment starts at the point just before the first point inside the
// horizontal axis range, the last ends at the point just after the last one inside.
class TFastLineSeries : public TChartSeries
{
public:
    // Sets one pixel of a traced segment; when installed (and the chart is 2D) every
    // segment is traced pixel by pixel (end point excluded) instead of drawn with the pen.
    using PixelRoutine = std::function<void(QPainter &painter, int x, int y)>;

    TFastLineSeries() { Color = Qt::red; }

    bool DrawAllPoints = true;
    int LinePenWidth = 1;
    Qt::PenStyle LinePenStyle = Qt::SolidLine;
    PixelRoutine OnDrawPixel;

    // The screen points the series draws in 2D, after skipping.
    std::vector<QPoint> ScreenPoints() const;

    void Draw(TDrawContext &context) override;
    void DrawLegendSymbol(QPainter &painter, const QRect &symbol) const override;
};

} // namespace chart
