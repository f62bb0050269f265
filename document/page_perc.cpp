/*
 * Converts a rectangle to fractions of a page and back, and stores the four fractions as raw
 * bytes. SetFromInner and MapOnto are inverse up to rounding, and fractions below 0 or above 1 are
 * kept, so objects may stick out of the page. ToBytes and FromBytes must agree on the order of the
 * edges.
 */
#include "document/page_perc.h"

#include "foundation/geometry.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <bit>

namespace
{
constexpr qsizetype kPercBytes = 16;

// start + round(extent * fraction), computed without overflow.
int32_t Edge(int32_t start, int64_t extent, float fraction)
{
    // The product is rounded before the start is added, so an edge's distance from the page's edge
    // does not depend on where the page lies. With start 11, extent 101 and fraction 0.5, 50.5
    // rounds to 50 and the edge is 61.
    return RoundToPixel(double(start) + double(RoundToPixel(double(extent) * double(fraction))));
}
} // namespace

TRect tpercclass::MapOnto(const TRect &page) const
{
    // Widened first, because the difference of two 32-bit edges may not fit in 32 bits.
    const int64_t height = int64_t(page.Bottom) - page.Top;
    const int64_t width = int64_t(page.Right) - page.Left;
    return TRect::FromLTRB(Edge(page.Left, width, Left), Edge(page.Top, height, Top), Edge(page.Left, width, Right),
                           Edge(page.Top, height, Bottom));
}

void tpercclass::SetFromInner(const TRect &inner, const TRect &page)
{
    const double height = double(page.Bottom) - page.Top;
    const double width = double(page.Right) - page.Left;
    if (height == 0 || width == 0)
        return;
    Top = float((double(inner.Top) - page.Top) / height);
    Left = float((double(inner.Left) - page.Left) / width);
    Right = float((double(inner.Right) - page.Left) / width);
    Bottom = float((double(inner.Bottom) - page.Top) / height);
}

void tpercclass::Assign(const tpercclass &source)
{
    Top = source.Top;
    Left = source.Left;
    Right = source.Right;
    Bottom = source.Bottom;
}

void tpercclass::Assign(const tIntPersistent &source)
{
    Assign(AssignSourceAs<tpercclass>(source, "Invalid assign to tpercclass"));
}

bool tpercclass::operator==(const tpercclass &o) const
{
    return Top == o.Top && Left == o.Left && Right == o.Right && Bottom == o.Bottom;
}

QByteArray tpercclass::ToBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    for (float f : {Top, Left, Right, Bottom})
        WriteRawInt32(buffer, std::bit_cast<qint32>(f));
    return bytes;
}

void tpercclass::FromBytes(const QByteArray &bytes)
{
    // Checked before a field is touched, so a wrong length leaves the position unchanged.
    if (bytes.size() != kPercBytes)
        throw EReadError(QStringLiteral("The page position \"pperc\" holds %1 bytes instead of 16").arg(bytes.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Read into a local array first; the fields are set once all four values have been read.
    float values[4];
    for (float &f : values)
        f = std::bit_cast<float>(ReadRawInt32(buffer));
    Top = values[0];
    Left = values[1];
    Right = values[2];
    Bottom = values[3];
}

void tpercclass::DefineProperties(TFiler &filer)
{
    filer.DefineBinaryProperty(
        QStringLiteral("pperc"), [this](QIODevice &device) { FromBytes(device.readAll()); },
        [this](QIODevice &device) { WriteRawBytes(device, ToBytes()); }, true);
}
