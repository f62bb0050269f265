#pragma once

#include "platform/imaging/picture_export.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPicture>
#include <QString>

class QPainter;
class QRect;
class TPicture;

// The picture drawn at 0,0 into a bitmap of its size.
QImage GraphicToBitmap(const TPicture &picture);

// The metafile drawn at 0,0 into a bitmap of its size, encoded as a JPEG picture. Raises
// EJpegError for an empty metafile.
QByteArray MetafileToJpeg(const QPicture &metafile, int quality = 75);

// The closed outline (0,0) (width,0) (width,height) (0,height) in the colour, 10 pixels wide.
void DrawBitmapFrame(QImage &bitmap, const QColor &penColor);

// A picture written out for another program (a presentation, the clipboard, page export).
struct TPictureFile
{
    QString fileName;
    PictureFileKind kind = PictureFileKind::Emf;
};

// Writes the picture (played into a frame of frameSize pixels, see EncodePictureForExport)
// as a new file in PrivateTempFolder(), named with the prefix and ending in ".emf", or in
// ".png" for a picture an enhanced metafile cannot hold. The file is the caller's to delete.
// Raises Exception when the file cannot be made or written; no file is left then.
TPictureFile SavePictureToTempFile(const QPicture &picture, const QSize &frameSize,
                                   const QString &prefix = QStringLiteral("~CQ"));

// Plays the picture so that its bounding rectangle (the frame its painter set) fills target.
// Nothing is drawn for a picture with an empty frame.
void DrawPictureStretched(QPainter &painter, const QPicture &picture, const QRect &target);

// The picture stretched over an image of that size with a transparent background, for
// painting it again and again without replaying it. A null image for an empty size or one of
// more than 8192 × 8192 pixels.
QImage PictureAsImage(const QPicture &picture, const QSize &size);
