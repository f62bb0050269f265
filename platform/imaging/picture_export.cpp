/*
 * Plays the picture into an EmfPaintDevice and keeps the metafile if the device still counts as
 * vector afterwards and yields bytes. Otherwise the same picture is played a second time, now by
 * RenderPng into a bitmap scaled from the picture's resolution to the fallback one. The decision
 * can only fall after the first playback, since the device learns what is drawn while it is
 * painted on.
 */
#include "platform/imaging/picture_export.h"

#include "platform/error.h"
#include "platform/imaging/emf_paint_device.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// A bitmap of more pixels than this (a 4 m² page at 300 dpi) is not made.
constexpr qint64 kMaxFallbackPixels = qint64(1) << 28;

// Dots per inch to dots per metre, rounded to nearest: 300 / 0.0254 gives 11811.
int DotsPerMeter(int dpi)
{
    return int(std::nearbyint(dpi / 0.0254));
}

QByteArray RenderPng(const QPicture &picture, const QSize &frame)
{
    const int dpiX = std::max(picture.logicalDpiX(), 1);
    const int dpiY = std::max(picture.logicalDpiY(), 1);
    const qreal sx = qreal(kFallbackPictureDpi) / dpiX;
    const qreal sy = qreal(kFallbackPictureDpi) / dpiY;
    // Rounded up so that a partly covered last pixel is kept: 100 pixels at 96 dpi become 312.5,
    // so 313.
    const qint64 width = qint64(std::ceil(frame.width() * sx));
    const qint64 height = qint64(std::ceil(frame.height() * sy));
    if (width * height > kMaxFallbackPixels)
        throw Exception(QStringLiteral("The picture of %1 x %2 pixels is too large to export").arg(frame.width()).arg(frame.height()));
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Exception(QStringLiteral("Not enough memory to export a picture of %1 x %2 pixels").arg(frame.width()).arg(frame.height()));
    image.fill(Qt::transparent);
    // Painted at the picture's own resolution, so that its fonts keep their pixel sizes,
    // then labelled with the bitmap's.
    image.setDotsPerMeterX(DotsPerMeter(dpiX));
    image.setDotsPerMeterY(DotsPerMeter(dpiY));
    {
        // The block ends the painter before the image gets its final resolution and is saved.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(sx, sy);
        painter.drawPicture(0, 0, picture);
    }
    image.setDotsPerMeterX(DotsPerMeter(kFallbackPictureDpi));
    image.setDotsPerMeterY(DotsPerMeter(kFallbackPictureDpi));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Exception(QStringLiteral("The picture could not be encoded as PNG"));
    return bytes;
}

} // namespace

QString ExportedPicture::Suffix() const
{
    return kind == PictureFileKind::Emf ? QStringLiteral(".emf") : QStringLiteral(".png");
}

ExportedPicture EncodePictureForExport(const QPicture &picture, const QSize &frameSize)
{
    const QSize frame = frameSize.expandedTo(QSize(1, 1));
    EmfPaintDevice device(frame, picture.logicalDpiX(), picture.logicalDpiY());
    {
        QPainter painter(&device);
        painter.drawPicture(0, 0, picture);
    }
    ExportedPicture result;
    if (device.IsVector()) {
        result.bytes = device.Finish();
        // No bytes means that the metafile failed after all; control then drops through to the
        // PNG.
        if (!result.bytes.isEmpty())
            return result;
    }
    result.kind = PictureFileKind::Png;
    result.unsupported = device.UnsupportedOperation();
    result.bytes = RenderPng(picture, frame);
    return result;
}
