/*
 * Draws a series as one rectangle or circle per point. Draw first tries DrawDirect, which writes
 * pixels itself, and a false result sends the same points through DrawWithPainter, so DrawDirect
 * must give up before it has drawn anything. Both paths take size, colour and position from the
 * same helpers and axes, so the pointers look alike on either. Colors runs beside the base class's
 * values by index and may be shorter than them.
 */
#include "platform/chart/point_series.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/chart/chart.h"

namespace chart {

void TPointSeries::AddXY(double x, double y, QRgb colour)
{
    // Points added without a colour leave Colors short, so the gap is filled with the present
    // series colour before the count grows. With three plain points, three entries go in and the
    // new colour gets index 3; later changes of Color no longer reach those three.
    if (Colors.size() < XValues.Count())
        Colors.resize(XValues.Count(), Color.rgba());
    TChartSeries::AddXY(x, y);
    Colors.push_back(colour);
}

void TPointSeries::Clear()
{
    TChartSeries::Clear();
    Colors.clear();
}

QRgb TPointSeries::PointColor(std::size_t index) const
{
    return index < Colors.size() ? Colors[index] : Color.rgba();
}

void TPointSeries::Draw(TDrawContext &context)
{
    if (!Pointer.Visible || Count() == 0 || !ParentChart())
        return;
    if (!DrawDirect(context))
        DrawWithPainter(context);
}

int TPointSeries::PointerWidth() const
{
    return std::clamp(Pointer.HorizSize, 1, kMaxPointerSize);
}

int TPointSeries::PointerHeight() const
{
    return std::clamp(Pointer.VertSize, 1, kMaxPointerSize);
}

// FillPointers overwrites pixels without blending or outlines, so one translucent point or a
// visible pen rules out the whole series.
bool TPointSeries::CanFill() const
{
    if (Pointer.Style != psRectangle || Pointer.PenVisible)
        return false;
    const std::size_t n = Count();
    for (std::size_t i = 0; i < n; ++i)
        if (qAlpha(PointColor(i)) != 255)
            return false;
    return true;
}

void TPointSeries::FillPointers(QImage &image, const QPoint &offset, const QRect &clip) const
{
    const TChart &chart = *ParentChart();
    const TChartAxis &h = chart.BottomAxis;
    const TChartAxis &v = chart.LeftAxis;
    const int w = PointerWidth(), hh = PointerHeight();
    const TChartValueList &xs = X();
    const TChartValueList &ys = Y();
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // This intersection keeps the raw writes inside the buffer. When it is empty, right lies below
    // left and each point is skipped further down.
    const QRect bounds = clip & image.rect();
    const int cl = bounds.left(), cr = bounds.right(), ct = bounds.top(), cb = bounds.bottom();
    const std::size_t n = Count();
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        // A width of 4 at position 10 covers pixels 8 to 11, a width of 5 covers 8 to 12.
        const int x = h.CalcPosValue(xs[i]) + offset.x() - w / 2;
        const int y = v.CalcPosValue(ys[i]) + offset.y() - hh / 2;
        const int x0 = std::max(x, cl), x1 = std::min(x + w - 1, cr);
        const int y0 = std::max(y, ct), y1 = std::min(y + hh - 1, cb);
        if (x0 > x1 || y0 > y1)
            continue;
        // At full alpha the plain and the premultiplied form are the same number, so one value
        // fits all the accepted formats.
        const QRgb colour = PointColor(i) | 0xff000000u;
        for (int row = y0; row <= y1; ++row) {
            QRgb *line = reinterpret_cast<QRgb *>(bits + row * stride);
            std::fill(line + x0, line + x1 + 1, colour);
        }
    }
}

// The fast path of the dense plots: opaque rectangles without pen written straight into a
// 32-bit image, clipped to the painter's rectangular clip. A picture of many points gets
// them as one image of the plot instead of one command per colour run, which keeps the
// plots' cached pictures quick to record and replay. Printers, transforms, circles and
// translucent colours go through the painter.
bool TPointSeries::DrawDirect(TDrawContext &context)
{
    QPainter &painter = context.painter;
    if (context.projection.Is3D() || !painter.device())
        return false;
    const int type = painter.device()->devType();
    const bool intoImage = type == QInternal::Image;
    const bool intoPicture = type == QInternal::Picture && Count() > kPictureImageThreshold;
    if (!intoImage && !intoPicture)
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform &t = painter.deviceTransform();
    // Direct writes can only shift by whole pixels: an offset of 12.0 passes, while 12.5 or any
    // scaling goes to the painter.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    if (!CanFill())
        return false;
    const QPoint shift(int(t.dx()), int(t.dy()));
    QRect clip = context.plot;
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        if (region.rectCount() != 1)
            return false;
        clip = region.boundingRect();
    }
    if (intoPicture) {
        QImage layer(clip.size(), QImage::Format_ARGB32_Premultiplied);
        // An empty clip or a failed allocation gives a null image; nothing has been drawn yet, so
        // the painter can still take over.
        if (layer.isNull())
            return false;
        // A new image holds undefined pixels; clearing them lets the background show between the
        // pointers.
        layer.fill(Qt::transparent);
        // The layer's origin is the clip's corner: with a corner at (40, 10), position (45, 12)
        // becomes (5, 2). The painter's own shift is left out because drawImage applies it.
        FillPointers(layer, -clip.topLeft(), layer.rect());
        painter.drawImage(clip.topLeft(), layer);
        return true;
    }
    QImage *image = static_cast<QImage *>(painter.device());
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    FillPointers(*image, shift, clip.translated(shift));
    return true;
}

void TPointSeries::DrawWithPainter(TDrawContext &context)
{
    QPainter &painter = context.painter;
    const TChart &chart = *ParentChart();
    const TChartAxis &h = chart.BottomAxis;
    const TChartAxis &v = chart.LeftAxis;
    const int w = PointerWidth(), hh = PointerHeight();
    const std::size_t n = Count();
    const bool is3D = context.projection.Is3D();
    painter.save();
    if (is3D)
        painter.setTransform(context.projection.PlaneTransform((context.z0 + context.z1) / 2), true);
    painter.setPen(Pointer.PenVisible ? QPen(Pointer.PenColor, 0) : QPen(Qt::NoPen));
    // Runs of one colour go out in one call (small pictures and print jobs); runs keep the
    // point order, so overlapping pointers cover each other as on the direct path.
    const TChartValueList &xs = X();
    const TChartValueList &ys = Y();
    QList<QRect> run;
    auto flush = [&](QRgb colour) {
        if (run.isEmpty())
            return;
        painter.setBrush(QColor::fromRgba(colour));
        if (Pointer.Style == psCircle) {
            for (const QRect &r : run)
                painter.drawEllipse(r);
        } else {
            painter.drawRects(run);
        }
        run.clear();
    };
    // The pen's outline covers the right and bottom pixels of a rectangle.
    const int shrink = Pointer.PenVisible && Pointer.Style == psRectangle ? 1 : 0;
    QRgb current = n > 0 ? PointColor(0) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        const QRgb colour = PointColor(i);
        if (colour != current) {
            flush(current);
            current = colour;
        }
        // With a pen, a width of 4 gives a rectangle of 3 whose outline brings it back to 4
        // pixels.
        run.append(QRect(h.CalcPosValue(xs[i]) - w / 2, v.CalcPosValue(ys[i]) - hh / 2, w - shrink, hh - shrink));
    }
    // The last run has no colour change after it to send it out.
    flush(current);
    painter.restore();
}

void TPointSeries::DrawLegendSymbol(QPainter &painter, const QRect &symbol) const
{
    // The symbol is a centred square of the shorter side, 10 by 10 in a 20 by 10 area, whatever
    // the pointer sizes.
    const int side = std::min(symbol.width(), symbol.height());
    QRect r(0, 0, side, side);
    r.moveCenter(symbol.center());
    painter.setPen(Pointer.PenVisible ? QPen(Pointer.PenColor, 0) : QPen(Qt::NoPen));
    painter.setBrush(Color);
    if (Pointer.Style == psCircle)
        painter.drawEllipse(r);
    else
        painter.drawRect(r.adjusted(0, 0, Pointer.PenVisible ? -1 : 0, Pointer.PenVisible ? -1 : 0));
}

} // namespace chart
