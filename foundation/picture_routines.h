#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPicture>

class TPicture;

// The picture drawn at 0,0 into a bitmap of its size.
QImage GraphicToBitmap(const TPicture &picture);

// The metafile drawn at 0,0 into a bitmap of its size, encoded as a JPEG picture. Raises
// EJpegError for an empty metafile.
QByteArray MetafileToJpeg(const QPicture &metafile, int quality = 75);

// The closed outline (0,0) (width,0) (width,height) (0,height) in the colour, 10 pixels wide.
void DrawBitmapFrame(QImage &bitmap, const QColor &penColor);
