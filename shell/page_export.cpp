#include "shell/page_export.h"

#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_export.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

const QString kExportPageFilter =
    QStringLiteral("Windows Metafile (*.emf)|*.emf|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp");

namespace {

QImage PictureAsBitmap(const QPicture &picture, const QSize &size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    if (image.isNull())
        throw Exception(QStringLiteral("The page is too large for a bitmap"));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

QByteArray EncodePage(const QPicture &picture, int filterIndex)
{
    const QSize size = picture.boundingRect().size();
    switch (filterIndex) {
    case 2:
        return EncodeJpeg(PictureAsBitmap(picture, size));
    case 3: {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!PictureAsBitmap(picture, size).save(&buffer, "BMP"))
            throw Exception(QStringLiteral("The bitmap could not be made"));
        return bytes;
    }
    default: {
        ExportedPicture exported = EncodePictureForExport(picture, size);
        // A metafile name must not hold a bitmap.
        if (exported.kind != PictureFileKind::Emf)
            throw Exception(QStringLiteral("The page draws something a metafile cannot hold: ") + exported.unsupported);
        return exported.bytes;
    }
    }
}

} // namespace

QString ExportFileName(const QString &chosen, int filterIndex)
{
    if (chosen.contains(QLatin1Char('.')))
        return chosen;
    switch (filterIndex) {
    case 2:
        return chosen + QStringLiteral(".jpg");
    case 3:
        return chosen + QStringLiteral(".bmp");
    default:
        return chosen + QStringLiteral(".emf");
    }
}

void ExportPagePicture(const QPicture &picture, const QString &fileName, int filterIndex)
{
    const QByteArray bytes = EncodePage(picture, filterIndex);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(file.errorString());
}

QString ExportErrorMessage(const QString &chosen, const QString &reason)
{
    return QStringLiteral("Error ocurred while saving ") + chosen + QStringLiteral(". The error was: ") + reason;
}
