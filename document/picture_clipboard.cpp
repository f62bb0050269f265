/*
 * Turns a recorded picture into clipboard data in the requested format. PictureMimeData checks the
 * picture, then the helpers replay it into an image, an SVG document or a picture moved to the
 * origin. Each helper draws into a rectangle of the frame's size at (0, 0), so the frame's own
 * offset does not reach the clipboard.
 */
#include "document/picture_clipboard.h"

#include "foundation/picture_routines.h"
#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_export.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

namespace
{
// The picture played so that its frame fills the image, over white (the clipboard's readers
// do not agree on transparency).
QImage ToImage(const QPicture &picture, const QRect &frame)
{
    QImage image(frame.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPictureStretched(painter, picture, QRect(QPoint(0, 0), frame.size()));
    return image;
}

QByteArray ToSvg(const QPicture &picture, const QRect &frame)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(frame.size());
    svg.setViewBox(QRect(QPoint(0, 0), frame.size()));
    {
        // The painter's scope must end before the buffer is read, because the generator writes out
        // the document when painting ends.
        QPainter painter(&svg);
        DrawPictureStretched(painter, picture, QRect(QPoint(0, 0), frame.size()));
    }
    return buffer.data();
}

// A picture whose frame starts at (0, 0), as the metafile writer takes it.
QPicture AtOrigin(const QPicture &picture, const QRect &frame)
{
    if (frame.topLeft() == QPoint(0, 0))
        return picture;
    QPicture moved;
    {
        QPainter painter(&moved);
        DrawPictureStretched(painter, picture, QRect(QPoint(0, 0), frame.size()));
    }
    // Sets the frame explicitly, so that it keeps the full size even where the drawing does not
    // reach the edges.
    moved.setBoundingRect(QRect(QPoint(0, 0), frame.size()));
    return moved;
}
} // namespace

std::unique_ptr<QMimeData> PictureMimeData(const QPicture &picture, TPictureFormat format)
{
    const QRect frame = picture.boundingRect();
    // An empty frame would give an image without pixels, so it is refused like a picture with no
    // content.
    if (picture.isNull() || frame.isEmpty())
        throw Exception(QStringLiteral("There is no picture to copy"));
    auto data = std::make_unique<QMimeData>();
    switch (format) {
    case pfJPG:
        data->setData(QString::fromLatin1(kJpegMimeType), EncodeJpeg(ToImage(picture, frame)));
        break;
    case pfBitmap:
        data->setImageData(ToImage(picture, frame));
        break;
    case pfMetafile: {
        const ExportedPicture exported = EncodePictureForExport(AtOrigin(picture, frame), frame.size());
        // The export may come back as another kind than EMF; a bitmap then takes its place. The
        // SVG is added in both cases.
        if (exported.kind == PictureFileKind::Emf)
            data->setData(QString::fromLatin1(kEmfMimeType), exported.bytes);
        else
            data->setImageData(ToImage(picture, frame));
        data->setData(QString::fromLatin1(kSvgMimeType), ToSvg(picture, frame));
        break;
    }
    }
    return data;
}
