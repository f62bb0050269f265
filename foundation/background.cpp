/*
 * Paints a page or box background and keeps its settings in a component stream. Draw picks one of
 * the fill routines by Style; these read the colours, the gradient record or the picture held in
 * the object. The picture, its placement and its file name travel together through Assign,
 * comparison and streaming, while the gradient record takes a separate route through
 * DefineProperties. Edit works on a copy through one callback shared by all instances, which
 * SetEditor must install beforehand.
 */
#include "foundation/background.h"

#include "foundation/palette.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// The function-local static is built on first use, so SetEditor works even when called during
// static initialisation of another unit.
tBackround::TEditor &Editor()
{
    static tBackround::TEditor editor;
    return editor;
}

// Restores pen and brush also when drawing raises.
class TPenBrushGuard
{
public:
    // Takes pen and brush at construction; the painter is held by reference and must outlive the
    // guard.
    explicit TPenBrushGuard(QPainter &p) : m_painter(p), m_pen(p.pen()), m_brush(p.brush()) {}
    ~TPenBrushGuard()
    {
        m_painter.setPen(m_pen);
        m_painter.setBrush(m_brush);
    }

private:
    QPainter &m_painter;
    QPen m_pen;
    QBrush m_brush;
};

// Interpolates each channel linearly, k = 0 giving start and k = length giving end. The product is
// formed in double, so a large k cannot overflow. With red going from 0 to 200, length 100 and k =
// 25, the result is 25 * 200 / 100 + 0 = 50. The length must not be zero; Draw ensures this by
// returning early on empty rectangles.
QColor GradientColor(const QColor &start, const QColor &end, int k, int length)
{
    auto channel = [&](int s, int e) { return int(std::nearbyint(double(k) * (e - s) / length + s)); };
    return QColor(channel(start.red(), end.red()), channel(start.green(), end.green()),
                  channel(start.blue(), end.blue()));
}

// The position in names becomes the enum value, so the list must follow the order of the enum. The
// comparison is case-sensitive, and out keeps its value when nothing matches.
template <class E> bool IdentToEnum(const QString &ident, const QList<const char *> &names, E &out)
{
    for (int i = 0; i < names.size(); ++i)
        if (ident == QLatin1String(names[i])) {
            out = E(i);
            return true;
        }
    return false;
}

} // namespace

void tBackround::SetEditor(TEditor editor)
{
    Editor() = std::move(editor);
}

void tBackround::Assign(const tBackround &source)
{
    if (&source == this)
        return;
    // These six fields are the ones operator== compares; a field added to one belongs in the other
    // too, and in the streaming methods if it is to be stored.
    Style = source.Style;
    Gradient = source.Gradient;
    SolidColor = source.SolidColor;
    m_image = source.m_image;
    ImagePlace = source.ImagePlace;
    m_imageFileName = source.m_imageFileName;
}

void tBackround::Assign(const tIntPersistent &source)
{
    Assign(AssignSourceAs<tBackround>(source, "invalid assign to tslidebackround"));
}

void tBackround::SetDefaults()
{
    // Leaves picture, placement and file name as they are. Style becomes solid here, whereas a
    // newly constructed object starts with br_image.
    Style = br_solid;
    SolidColor = 0xFFFFFF;
    Gradient = {0x0000FF, 0x00FFFF, 0};
}

void tBackround::SetImageFileName(const QString &fileName)
{
    // Loading into a local keeps m_image and m_imageFileName a matching pair if LoadFromFile
    // raises.
    TPicture loaded;
    loaded.LoadFromFile(fileName);
    m_image = loaded;
    m_imageFileName = fileName;
}

bool tBackround::Edit()
{
    if (!Editor())
        return false;
    // The editor may change its argument freely, because a cancelled dialog simply discards the
    // copy. True means accepted, even if nothing was altered.
    tBackround copy;
    copy.Assign(*this);
    if (!Editor()(copy))
        return false;
    Assign(copy);
    return true;
}

bool tBackround::operator==(const tBackround &o) const
{
    return ImagePlace == o.ImagePlace && Style == o.Style && SolidColor == o.SolidColor && Gradient == o.Gradient &&
           m_image == o.m_image && m_imageFileName == o.m_imageFileName;
}

void tBackround::Draw(QPainter &painter, const TRect &rect, int zoomPercent) const
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // Needed for DrawImage, which replaces pen and brush for its outline.
    TPenBrushGuard guard(painter);
    switch (Style) {
    case br_solid: DrawSolid(painter, rect); break;
    case br_gradient: DrawGradient(painter, rect); break;
    case br_image: DrawImage(painter, rect, zoomPercent); break;
    case br_none: break;
    }
}

void tBackround::DrawSolid(QPainter &painter, const TRect &r) const
{
    // One pixel beyond the right and bottom edges, as the fill always did.
    // Qt's integer rectangles overflow near the Int32 range, and nothing beyond 2^30 pixels
    // is ever seen: the edges of a damaged layout's rectangle are pulled in to that reach.
    static constexpr int32_t kReach = 1 << 30;
    auto reach = [](int32_t edge) { return std::clamp(edge, -kReach, kReach); };
    // A QRect built from two points includes both corners: Left 0 and Right 10 cover the eleven
    // columns 0 to 10.
    painter.fillRect(QRect(QPoint(reach(r.Left), reach(r.Top)), QPoint(reach(r.Right), reach(r.Bottom))),
                     ColorToQColor(SolidColor));
}

void tBackround::DrawGradient(QPainter &painter, const TRect &r) const
{
    const QColor start = ColorToQColor(Gradient.startColor);
    const QColor end = ColorToQColor(Gradient.endColor);
    const bool vertical = Gradient.direction <= 1; // colour changes from row to row
    // The direction byte is taken from the stream without a range check, so values above 3 arrive
    // here and draw nothing.
    if (Gradient.direction > 3)
        return;
    const int length = vertical ? r.Height() : r.Width();
    // k runs 0..length inclusive: length + 1 lines, the first on the start edge itself.
    // The counter is wider than the length, so that the last line of a rectangle of the
    // largest extent ends the loop.
    for (int64_t line = 0; line <= length; ++line) {
        const int k = int(line);
        const QColor c = GradientColor(start, end, k, length);
        switch (Gradient.direction) {
        // Direction 0 counts upwards: with Top 0 and Bottom 100, k = 0 paints row 100 in the start
        // colour and k = 100 paints row 0 in the end colour.
        case 0: painter.fillRect(QRect(r.Left, r.Bottom - k, r.Width(), 1), c); break;
        case 1: painter.fillRect(QRect(r.Left, r.Top + k, r.Width(), 1), c); break;
        case 2: painter.fillRect(QRect(r.Right - k, r.Top, 1, r.Height()), c); break;
        case 3: painter.fillRect(QRect(r.Left + k, r.Top, 1, r.Height()), c); break;
        }
    }
}

void tBackround::DrawImage(QPainter &painter, const TRect &r, int zoomPercent) const
{
    // Stretching ignores the zoom and needs neither bands nor outline.
    if (ImagePlace == ip_stretch) {
        m_image.Draw(painter, r.ToQRect());
        return;
    }
    // The zoom scales the picture's own size: a picture 200 wide at 50 percent gives w = 100.
    const int w = int(std::nearbyint(double(zoomPercent) * m_image.Width() / 100));
    const int h = int(std::nearbyint(double(zoomPercent) * m_image.Height() / 100));
    // Centres the picture: in a rectangle 300 wide, w = 100 leaves 200, so x is Left + 100. A
    // picture larger than the rectangle gives a negative remainder and starts outside the left or
    // top edge.
    const int x = r.Left + (r.Width() - w) / 2;
    const int y = r.Top + (r.Height() - h) / 2;
    m_image.Draw(painter, QRect(x, y, w, h));
    // Bands of the rectangle around the picture (edges exclusive); a band that is turned
    // inside out because the picture is larger than the rectangle is not drawn.
    const QColor band = ColorToQColor(SolidColor);
    auto fill = [&](int left, int top, int right, int bottom) {
        if (right > left && bottom > top)
            painter.fillRect(QRect(left, top, right - left, bottom - top), band);
    };
    // The upper and lower bands take the full width and the side bands just the picture's height,
    // so the corners are not painted twice.
    fill(r.Left, r.Top, r.Right, y);         // above
    fill(r.Left, y + h, r.Right, r.Bottom);  // below
    fill(r.Left, y, x, y + h);               // left
    fill(x + w, y, r.Right, y + h);          // right
    QPen outline(Qt::black);
    // The width has to be read before setPen replaces the caller's pen.
    outline.setWidthF(painter.pen().widthF());
    painter.setPen(outline);
    // Without this, drawRect would fill its interior with the caller's brush and cover the
    // picture.
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline drawn by drawRect reaches one pixel beyond the given width and height,
    // hence the minus one.
    painter.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void tBackround::WriteProperties(TWriter &writer)
{
    writer.WriteIdentProperty(QStringLiteral("ImagePlace"), QLatin1String(tImagePlaceNames().value(ImagePlace)));
    writer.WriteIdentProperty(QStringLiteral("Style"), QLatin1String(tBackroundTypeNames().value(Style)));
    // The picture is written as an owned object; its name must match the one OwnedPersistent
    // answers to.
    WriteOwnedProperties(writer, QStringLiteral("Image"), m_image);
    writer.WriteIntegerProperty(QStringLiteral("SolidColor"), SolidColor);
    writer.WriteStringProperty(QStringLiteral("ImageFileName"), m_imageFileName);
}

bool tBackround::ReadProperty(const QString &name, TReader &reader)
{
    // Returning false tells the caller that the name is not handled here; that includes "Image",
    // which OwnedPersistent resolves.
    if (name == QLatin1String("ImagePlace")) {
        const QString ident = reader.ReadIdent();
        if (!IdentToEnum(ident, tImagePlaceNames(), ImagePlace))
            reader.Fail(QStringLiteral("Invalid property value %1 for ImagePlace").arg(ident));
    } else if (name == QLatin1String("Style")) {
        const QString ident = reader.ReadIdent();
        if (!IdentToEnum(ident, tBackroundTypeNames(), Style))
            reader.Fail(QStringLiteral("Invalid property value %1 for Style").arg(ident));
    } else if (name == QLatin1String("SolidColor")) {
        SolidColor = reader.ReadInt32();
    } else if (name == QLatin1String("ImageFileName")) {
        // The stored name only: the picture came with the stream, the file is not read again.
        m_imageFileName = reader.ReadString();
    } else {
        return false;
    }
    return true;
}

IStreamPersistent *tBackround::OwnedPersistent(const QString &propertyName)
{
    // The pointer refers to a member, so ownership stays here and it is valid only while this
    // object lives.
    return propertyName == QLatin1String("Image") ? &m_image : nullptr;
}

void tBackround::DefineProperties(TFiler &filer)
{
    // Both callbacks capture this, so the object must still exist when the filer runs them.
    filer.DefineProperty(
        QStringLiteral("ColorGrad"),
        [this](TReader &reader) {
            // The value is dropped, but it must be read to bring the stream to the binary record.
            reader.ReadInteger(); // version
            const QByteArray record = reader.ReadBinary();
            if (record.size() != 12)
                reader.Fail(QStringLiteral("Invalid gradient record of %1 bytes").arg(record.size()));
            Gradient.startColor = qFromLittleEndian<qint32>(record.constData());
            Gradient.endColor = qFromLittleEndian<qint32>(record.constData() + 4);
            Gradient.direction = uint8_t(record[8]);
        },
        [this](TWriter &writer) {
            writer.WriteInteger(2);
            // Zeroing the array fixes bytes 9 to 11, which nothing below sets. A start colour of
            // 0x0000FF is stored as the bytes FF 00 00 00.
            char record[12] = {};
            qToLittleEndian<qint32>(Gradient.startColor, record);
            qToLittleEndian<qint32>(Gradient.endColor, record + 4);
            record[8] = char(Gradient.direction);
            writer.WriteBinary(QByteArray(record, 12));
        },
        true);
}
