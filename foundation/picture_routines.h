#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPicture>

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

// Plays the picture so that its bounding rectangle (the frame its painter set) fills target.
// Nothing is drawn for a picture with an empty frame.
void DrawPictureStretched(QPainter &painter, const QPicture &picture, const QRect &target);
