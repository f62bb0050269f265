/*
 * Converts a page rectangle to its streamed bytes and back; the writer and the reader must go
 * through the edges in the same order.
 */
#include "document/slide_rect.h"

#include "platform/streaming/raw_io.h"

#include <QBuffer>

namespace
{
constexpr qsizetype kSlideRectBytes = 16;
} // namespace

QByteArray SlideRectToBytes(const TRect &rect)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    for (int32_t edge : {rect.Left, rect.Top, rect.Right, rect.Bottom})
        WriteRawInt32(buffer, edge);
    return bytes;
}

TRect SlideRectFromBytes(const QByteArray &bytes)
{
    // Checked before anything is read, so each of the four reads below finds its four bytes and no
    // partly filled rectangle is returned.
    if (bytes.size() != kSlideRectBytes)
        throw EReadError(
            QStringLiteral("The page rectangle \"sliderect\" holds %1 bytes instead of 16").arg(bytes.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TRect rect;
    rect.Left = ReadRawInt32(buffer);
    rect.Top = ReadRawInt32(buffer);
    rect.Right = ReadRawInt32(buffer);
    rect.Bottom = ReadRawInt32(buffer);
    return rect;
}
