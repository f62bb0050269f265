#include "foundation/picture_routines.h"

#include "foundation/file_routines.h"
#include "foundation/picture.h"
#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"

#include <QFile>
#include <QPainter>
#include <QPicture>

QImage GraphicToBitmap(const TPicture &picture)
{
    return picture.ToImage();
}

QByteArray MetafileToJpeg(const QPicture &metafile, int quality)
{
    TPicture picture;
    picture.SetMetafile(metafile);
    return EncodeJpeg(picture.ToImage(), quality);
}

void DrawBitmapFrame(QImage &bitmap, const QColor &penColor)
{
    if (bitmap.isNull())
        return;
    QPainter painter(&bitmap);
    painter.setPen(QPen(penColor, 10));
    const int w = bitmap.width(), h = bitmap.height();
    const QPoint outline[] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    painter.drawPolyline(outline, 5);
}

TPictureFile SavePictureToTempFile(const QPicture &picture, const QSize &frameSize, const QString &prefix)
{
    const ExportedPicture exported = EncodePictureForExport(picture, frameSize);
    TPictureFile result{GetTempFileNameIn({}, prefix, exported.Suffix()), exported.kind};
    // The file was just made, empty, in the private folder: it is written in place.
    QFile file(result.fileName);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(exported.bytes) == exported.bytes.size() && file.flush();
    if (!written) {
        const QString reason = file.errorString();
        file.close();
        QFile::remove(result.fileName);
        throw Exception(QStringLiteral("Unable to write the picture file \"%1\": %2").arg(result.fileName, reason));
    }
    return result;
}

void DrawPictureStretched(QPainter &painter, const QPicture &picture, const QRect &target)
{
    const QRect frame = picture.boundingRect();
    if (frame.width() <= 0 || frame.height() <= 0 || target.isEmpty())
        return;
    // A picture played on a device of another resolution (a printer) is scaled by the ratio
    // of the resolutions as well: that share is taken out of the stretch.
    double rx = 1.0, ry = 1.0;
    if (const QPaintDevice *device = painter.device()) {
        const QPicture reference;
        if (device->logicalDpiX() > 0 && reference.logicalDpiX() > 0)
            rx = double(device->logicalDpiX()) / reference.logicalDpiX();
        if (device->logicalDpiY() > 0 && reference.logicalDpiY() > 0)
            ry = double(device->logicalDpiY()) / reference.logicalDpiY();
    }
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(double(target.width()) / frame.width() / rx, double(target.height()) / frame.height() / ry);
    painter.translate(-frame.topLeft());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

QImage PictureAsImage(const QPicture &picture, const QSize &size)
{
    constexpr qint64 kMaxPixels = qint64(8192) * 8192;
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DrawPictureStretched(painter, picture, QRect(QPoint(0, 0), size));
    return image;
}
