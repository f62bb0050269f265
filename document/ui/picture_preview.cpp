/*
 * Paints a picture stretched over the whole widget, with a frame around it.
 */
#include "document/ui/picture_preview.h"

#include <QPainter>
#include <QPicture>

TPicturePreview::TPicturePreview(QWidget *parent) : QWidget(parent)
{
    // Qt then does not clear the background, so paintEvent has to fill every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPicturePreview::SetPicture(const QPicture *picture)
{
    // Only the pointer is kept; the picture must outlive its display here.
    m_picture = picture;
    update();
}

void TPicturePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_picture) {
        const QRect bounds = m_picture->boundingRect();
        if (bounds.width() > 0 && bounds.height() > 0) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Each axis scales separately, so proportions may change.
            painter.scale(double(width()) / bounds.width(), double(height()) / bounds.height());
            painter.translate(-bounds.topLeft());
            painter.drawPicture(0, 0, *m_picture);
            painter.resetTransform();
        }
    }
    painter.setPen(palette().color(QPalette::Mid));
    // The outline would otherwise fall one pixel outside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
