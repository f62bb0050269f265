#pragma once

#include <QImage>
#include <QRgb>
#include <vector>

#include "platform/chart/chart_enums.h"
#include "platform/chart/chart_series.h"

namespace chart {

struct TSeriesPointer
{
    TSeriesPointerStyle Style = psRectangle;
    // Full width and height of each pointer in pixels, centred on the point (the left
    // or top half is size div 2).
    int HorizSize = 4;
    int VertSize = 4;
    bool PenVisible = true;
    QColor PenColor = Qt::black;
    // Kept for the plots' settings; the automatic axis range is never widened for pointers.
    bool InflateMargins = true;
    bool Visible = true;
};

// One pointer per point, each in its own colour when Colors holds one per point.
class TPointSeries : public TChartSeries
{
public:
    TPointSeries() { Color = Qt::red; }

    TSeriesPointer Pointer;
    // Per-point colours (0xAARRGGBB); empty: every point in the series colour.
    std::vector<QRgb> Colors;

    void AddXY(double x, double y, QRgb colour);
    using TChartSeries::AddXY;
    void Clear() override;
    QRgb PointColor(std::size_t index) const;

    void Draw(TDrawContext &context) override;
    void DrawLegendSymbol(QPainter &painter, const QRect &symbol) const override;

    // Above this many points a picture records the pointers as one image.
    static constexpr std::size_t kPictureImageThreshold = 4096;

    // Pointer sizes are clamped to this many pixels.
    static constexpr int kMaxPointerSize = 4096;

private:
    int PointerWidth() const;
    int PointerHeight() const;
    bool CanFill() const;
    void FillPointers(QImage &image, const QPoint &offset, const QRect &clip) const;
    bool DrawDirect(TDrawContext &context);
    void DrawWithPainter(TDrawContext &context);
};

} // namespace chart
