#include "foundation/picture_routines.h"

#include "foundation/picture.h"
#include "platform/imaging/jpeg_codec.h"

#include <QPainter>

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

void DrawPictureStretched(QPainter &painter, const QPicture &picture, const QRect &target)
{
    const QRect frame = picture.boundingRect();
    if (frame.width() <= 0 || frame.height() <= 0 || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(double(target.width()) / frame.width(), double(target.height()) / frame.height());
    painter.translate(-frame.topLeft());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}
