/*
 * Plays a picture into a placeable Windows metafile, or stores it as one bitmap record when that
 * fails. The painter drives EmfPaintEngine, which calls WmfRecordWriter in enhanced-metafile
 * units; the writer divides these down to 16 bits and collects the records in one byte array.
 * Drawing calls report trouble through a shared failure flag, which makes Finish return no bytes,
 * and EncodePictureAsWmf then starts again with a fresh writer. Records name pens, brushes and
 * fonts by table index, so the writer mirrors the table that the reader will build. Finish comes
 * last and once, since it closes the record list.
 */
#include "platform/imaging/wmf_writer.h"

#include "platform/error.h"
#include "platform/imaging/emf_paint_engine.h"
#include "platform/imaging/emf_records.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <uwmf.h>
}

// Append reads a record's size straight from its first bytes, which gives the right number on a
// little-endian machine only.
static_assert(std::endian::native == std::endian::little, "WMF records are little-endian");
static_assert(kWmfUnitsPerPixel == kEmfUnitsPerPixel, "the paint engine hands over enhanced-metafile units");

namespace
{
// The resolution the paint device reports; the units per inch in the file header are derived from
// it, so both must stay the same.
constexpr int kDpi = 96;
// Coordinates stay within this, so that shapes slightly outside the frame still fit 16 bits.
constexpr int kMaxExtent = 30000;
constexpr int kMaxPolyPoints = 8000;

U_COLORREF ColorRef(QRgb color)
{
    return colorref3_set(uint8_t(qRed(color)), uint8_t(qGreen(color)), uint8_t(qBlue(color)));
}

uint16_t CapStyle(Qt::PenCapStyle cap)
{
    switch (cap) {
    case Qt::FlatCap: return U_PS_ENDCAP_FLAT;
    case Qt::RoundCap: return U_PS_ENDCAP_ROUND;
    default: return U_PS_ENDCAP_SQUARE;
    }
}

uint16_t JoinStyle(Qt::PenJoinStyle join)
{
    switch (join) {
    case Qt::RoundJoin: return U_PS_JOIN_ROUND;
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin: return U_PS_JOIN_MITER;
    default: return U_PS_JOIN_BEVEL;
    }
}

// A bitmap in a metafile with a positive height stores its last row first. Whole strides can be
// copied because QImage pads its rows to four bytes, just as the bitmap format does.
QByteArray BottomUpRows(const QImage &image)
{
    const qsizetype stride = image.bytesPerLine();
    QByteArray rows(stride * image.height(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(rows.data() + stride * (image.height() - 1 - y), image.constScanLine(y), size_t(stride));
    return rows;
}

// Records of the older form for the drawing calls of the enhanced-metafile writer.
class WmfRecordWriter final : public EmfRecordWriter
{
public:
    // Picks the scale for the whole file, then writes the drawing state that later records rely
    // on. The state must be complete before the final save, because each clip reset goes back to
    // it.
    WmfRecordWriter(const QSize &frame) : EmfRecordWriter(TNoHeader{})
    {
        const int longest = std::max({frame.width(), frame.height(), 1}) * kWmfUnitsPerPixel;
        // Division rounded up, so that the longer side ends at or below kMaxExtent: 70000 units
        // give a divisor of 3 and an extent of 23333. Small frames keep a divisor of 1.
        m_divisor = std::max(1, (longest + kMaxExtent - 1) / kMaxExtent);
        // In a very long, thin frame the short side can divide down to 0; a window extent needs at
        // least 1.
        m_extent = QSize(frame.width() * kWmfUnitsPerPixel / m_divisor, frame.height() * kWmfUnitsPerPixel / m_divisor)
                       .expandedTo(QSize(1, 1));
        Append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
        Append(U_WMRSETWINDOWEXT_set(point16_set(int16_t(m_extent.width()), int16_t(m_extent.height()))));
        Append(U_WMRSETBKMODE_set(U_TRANSPARENT));
        Append(U_WMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT | U_TA_NOUPDATECP));
        Append(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
        Append(U_WMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
        // The state a reset clip returns to.
        Append(U_WMRSAVEDC_set());
    }

    bool IsValid() const override { return !m_failed; }

    void SelectPen(const std::optional<Pen> &pen) override
    {
        // m_penSet tells "nothing selected yet" from "no pen wanted". Both leave m_pen empty, and
        // without the flag a first request for no pen would be skipped and the reader would go on
        // outlining with its default pen.
        if (m_penSet && m_pen == pen)
            return;
        m_penSet = true;
        m_pen = pen;
        const U_PEN logPen = pen ? U_PEN_set(uint16_t(U_PS_SOLID | CapStyle(pen->cap) | JoinStyle(pen->join)),
                                             uint16_t(std::clamp(Scaled(pen->width), 0, 32767)), ColorRef(pen->color))
                                 : U_PEN_set(U_PS_NULL, 0, colorref3_set(0, 0, 0));
        Replace(kPen, U_WMRCREATEPENINDIRECT_set(logPen));
    }

    void SelectBrush(const std::optional<QRgb> &color) override
    {
        // The same guard as for pens: a first request for no brush must still produce a record.
        if (m_brushSet && m_brush == color)
            return;
        m_brushSet = true;
        m_brush = color;
        const U_WLOGBRUSH brush = color ? U_WLOGBRUSH_set(U_BS_SOLID, ColorRef(*color), 0)
                                        : U_WLOGBRUSH_set(U_BS_NULL, colorref3_set(0, 0, 0), 0);
        Replace(kBrush, U_WMRCREATEBRUSHINDIRECT_set(brush));
    }

    void SetFillRule(Qt::FillRule rule) override
    {
        // m_fillRule starts as OddEvenFill, which matches the U_ALTERNATE mode written by the
        // constructor, so the first comparison is already valid.
        if (rule == m_fillRule)
            return;
        m_fillRule = rule;
        Append(U_WMRSETPOLYFILLMODE_set(rule == Qt::WindingFill ? U_WINDING : U_ALTERNATE));
    }

    // The older form has no miter limit.
    void SetMiterLimit(int) override {}

    // Each step is one point shorter than a piece, so the last point of a piece opens the next.
    // 20000 points go as pieces starting at 0, 7999 and 15998, with 8000, 8000 and 4002 points.
    // The loop condition prevents a last piece of a single point.
    void Polyline(const QPolygon &points) override
    {
        // Long lines go in pieces that share their end points.
        for (qsizetype start = 0; start + 1 < points.size(); start += kMaxPolyPoints - 1) {
            const std::vector<U_POINT16> p = Points(points.mid(start, kMaxPolyPoints));
            Append(U_WMRPOLYLINE_set(uint16_t(p.size()), p.data()));
        }
    }

    void PolyPolyline(const std::vector<QPolygon> &lines) override
    {
        for (const QPolygon &line : lines)
            Polyline(line);
    }

    void Polygon(const QPolygon &points) override
    {
        if (points.size() < 2)
            return;
        // Unlike a line, a filled shape cannot be cut into pieces without changing it, so too many
        // points for the 16-bit count fail the whole metafile and lead to the bitmap.
        if (points.size() > 32767) {
            m_failed = true;
            return;
        }
        const std::vector<U_POINT16> p = Points(points);
        Append(U_WMRPOLYGON_set(uint16_t(p.size()), p.data()));
    }

    void Rectangle(const QRect &box) override { Append(U_WMRRECTANGLE_set(Edges(box))); }
    void Ellipse(const QRect &box) override { Append(U_WMRELLIPSE_set(Edges(box))); }

    // Curves are flattened to polygons by toSubpathPolygons. A stroke goes as separate lines; the
    // other actions put the figures into one record, so that the fill rule works across them and
    // inner figures can form holes.
    void Path(const QPainterPath &path, PathAction action) override
    {
        if (path.elementCount() < 2)
            return;
        SetFillRule(path.fillRule());
        const QList<QPolygonF> figures = path.toSubpathPolygons();
        if (action != PathAction::Stroke) {
            // The older form outlines what it fills; a fill alone goes with no pen.
            const std::optional<Pen> pen = m_pen;
            // SelectPen overwrites m_pen, hence the copy taken before; the pen is put back below
            // even when the record was refused.
            if (action == PathAction::Fill)
                SelectPen(std::nullopt);
            std::vector<U_POINT16> points;
            std::vector<uint16_t> counts;
            for (const QPolygonF &figure : figures) {
                if (figure.size() < 2)
                    continue;
                const std::vector<U_POINT16> p = Points(figure.toPolygon());
                points.insert(points.end(), p.begin(), p.end());
                // The limit only keeps the cast in range. A figure that reaches past it also
                // pushes the total over 32767, and the check after the loop then refuses the
                // record.
                counts.push_back(uint16_t(std::min<size_t>(p.size(), 32767)));
            }
            if (points.size() > 32767 || counts.size() > 32767)
                m_failed = true;
            else if (!counts.empty())
                Append(U_WMRPOLYPOLYGON_set(uint16_t(counts.size()), counts.data(), points.data()));
            if (action == PathAction::Fill)
                SelectPen(pen);
            return;
        }
        for (const QPolygonF &figure : figures)
            Polyline(figure.toPolygon());
    }

    // Clips go as rectangles: a path clips to its bounding rectangle.
    void ClipTo(const QPainterPath &path) override
    {
        // Clip records can only shrink the current clip. Without the reset, the new rectangle
        // would be cut down by the one before.
        ResetClip();
        QRect box = path.boundingRect().toAlignedRect();
        // Fewer than three elements enclose no area. The substitute rectangle lies above and to
        // the left of the frame, so nothing drawn under this clip shows.
        if (path.elementCount() < 3 || box.isEmpty())
            box = QRect(-1000, -1000, 1, 1);
        Append(U_WMRINTERSECTCLIPRECT_set(Edges(box)));
    }

    void ResetClip() override
    {
        // Back to the saved state, which knows no clip, then the objects in use again.
        Append(U_WMRRESTOREDC_set(-1));
        // Restoring uses up the saved state, so it is saved again at once for the next reset and
        // for the restore in Finish.
        Append(U_WMRSAVEDC_set());
        // Restoring brings back the objects selected at the time of the save, that is the
        // defaults. The created objects still exist in the table and only need selecting again.
        for (int kind = 0; kind < 3; ++kind)
            if (m_selected[kind] >= 0)
                Append(U_WMRSELECTOBJECT_set(uint16_t(m_selected[kind])));
        if (m_textColor)
            Append(U_WMRSETTEXTCOLOR_set(ColorRef(*m_textColor)));
        // The saved state has U_ALTERNATE, so only the other mode must be repeated.
        if (m_fillRule != Qt::OddEvenFill)
            Append(U_WMRSETPOLYFILLMODE_set(U_WINDING));
    }

    void Text(const QPoint &reference, const QString &text, const std::vector<int32_t> &dx, const Font &font,
              QRgb color) override
    {
        // Each UTF-16 unit needs its own advance, and the length must fit 16 bits; text that
        // breaks this is left out without failing the file.
        if (text.isEmpty() || dx.size() != size_t(text.size()) || text.size() > 32767)
            return;
        // Font and colour are remembered separately, so a run that changes only its colour creates
        // no new font object.
        if (!m_font || !(*m_font == font)) {
            m_font = font;
            // A face name has room for 32 bytes including the closing zero.
            QByteArray face = font.family.toLatin1().left(31);
            face.append('\0');
            // A negative height asks for the character height rather than the cell height with its
            // internal leading. Scaling must not reach 0, which would mean a default size.
            U_FONT *logFont = U_FONT_set(int16_t(-std::clamp(Scaled(font.height), 1, 32767)), 0,
                                         int16_t(font.escapement), int16_t(font.escapement), int16_t(font.weight),
                                         font.italic ? 1 : 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                                         U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, face.data());
            if (!logFont) {
                m_failed = true;
                return;
            }
            Replace(kFont, U_WMRCREATEFONTINDIRECT_set(logFont));
            std::free(logFont);
        }
        if (!m_textColor || *m_textColor != color) {
            m_textColor = color;
            Append(U_WMRSETTEXTCOLOR_set(ColorRef(color)));
        }
        // One byte per UTF-16 unit, so that the advances still pair with the characters.
        QByteArray bytes(text.size(), '?');
        // Units from 256 up keep the '?' from the fill: U+00E9 becomes the byte 0xE9, while U+20AC
        // stays '?'.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].unicode() < 256)
                bytes[i] = char(text[i].unicode());
        std::vector<int16_t> spacing;
        spacing.reserve(dx.size());
        for (int32_t d : dx)
            spacing.push_back(int16_t(std::clamp(Scaled(d), -32768, 32767)));
        const QPoint at = Map(reference);
        Append(U_WMREXTTEXTOUT_set(point16_set(int16_t(at.x()), int16_t(at.y())), int16_t(bytes.size()), 0,
                                   bytes.constData(), spacing.data(), U_RECT16{0, 0, 0, 0}));
    }

    void Image(const QRect &target, const QImage &image) override
    {
        if (image.isNull() || target.isEmpty())
            return;
        // The bitmap record has no alpha, so transparent parts are laid over white first.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        {
            QPainter painter(&opaque);
            painter.drawImage(0, 0, image);
        }
        // BGR888 has the byte order of a 24-bit metafile bitmap: blue, green, red.
        const QImage pixels = opaque.convertToFormat(QImage::Format_BGR888);
        // Source sizes are written as 16-bit numbers, and the byte limit keeps the record size
        // well inside int.
        if (pixels.isNull() || pixels.sizeInBytes() > qsizetype(INT_MAX) / 4 || pixels.width() > 32767 ||
            pixels.height() > 32767) {
            m_failed = true;
            return;
        }
        const QByteArray rows = BottomUpRows(pixels);
        const U_BITMAPINFOHEADER header = bitmapinfoheader_set(pixels.width(), pixels.height(), 1, 24, U_BI_RGB,
                                                               uint32_t(rows.size()), 0, 0, 0, 0);
        PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
        if (!info) {
            m_failed = true;
            return;
        }
        const QRect box = Map(target);
        Append(U_WMRSTRETCHDIB_set(point16_set(int16_t(box.x()), int16_t(box.y())),
                                   point16_set(int16_t(box.width()), int16_t(box.height())), point16_set(0, 0),
                                   point16_set(int16_t(pixels.width()), int16_t(pixels.height())), U_DIB_RGB_COLORS,
                                   U_SRCCOPY, info, uint32_t(rows.size()), rows.constData()));
        // The record was built by the call above, so the header block can be released here.
        std::free(info);
    }

    QByteArray Finish() override
    {
        // Undoes the last save, which also deselects the created objects so that they can be
        // deleted.
        Append(U_WMRRESTOREDC_set(-1));
        for (int kind = 0; kind < 3; ++kind)
            if (m_selected[kind] >= 0)
                Delete(m_selected[kind]);
        Append(U_WMREOF_set());
        // Checked after the closing records, because adding those can fail too.
        if (m_failed)
            return {};
        // The placeable header, then the metafile header, then the records.
        QByteArray file(22 + 18, '\0');
        char *p = file.data();
        qToLittleEndian<uint32_t>(0x9AC6CDD7u, p);
        qToLittleEndian<int16_t>(0, p + 6);
        qToLittleEndian<int16_t>(0, p + 8);
        qToLittleEndian<int16_t>(int16_t(m_extent.width()), p + 10);
        qToLittleEndian<int16_t>(int16_t(m_extent.height()), p + 12);
        // Units per inch, which give the picture its physical size. Dividing by m_divisor matches
        // the scaling of the coordinates.
        qToLittleEndian<uint16_t>(uint16_t(kDpi * kWmfUnitsPerPixel / m_divisor), p + 14);
        // The checksum is the exclusive or of the first ten 16-bit words, bytes 0 to 19, so those
        // fields must be filled in before it is computed.
        uint16_t checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= qFromLittleEndian<uint16_t>(p + 2 * i);
        qToLittleEndian<uint16_t>(checksum, p + 20);
        char *h = p + 22;
        qToLittleEndian<uint16_t>(1, h);          // in memory
        qToLittleEndian<uint16_t>(9, h + 2);      // header words
        qToLittleEndian<uint16_t>(0x0300, h + 4); // version
        // The size counts 16-bit words of the metafile header and the records, without the 22
        // bytes in front: 100 bytes of records give (18 + 100) / 2 = 59.
        const uint32_t words = uint32_t((18 + m_records.size()) / 2);
        qToLittleEndian<uint16_t>(uint16_t(words & 0xFFFF), h + 6);
        qToLittleEndian<uint16_t>(uint16_t(words >> 16), h + 8);
        // m_table does not shrink, so its size is the largest number of places the reader needs at
        // one time.
        qToLittleEndian<uint16_t>(uint16_t(m_table.size()), h + 10);
        qToLittleEndian<uint32_t>(m_maxRecordWords, h + 12);
        file += m_records;
        return file;
    }

private:
    // The values index m_selected, and the loops over it count to 3; a new kind needs both
    // extended.
    enum Kind { kPen = 0, kBrush = 1, kFont = 2 };

    int Scaled(int units) const { return int(std::lround(double(units) / m_divisor)); }
    // Far-off points are pinned to the 16-bit range instead of wrapping round to the other side:
    // with a divisor of 3, 100001 units scale to 33334 and are written as 32767.
    int16_t Coordinate(int units) const { return int16_t(std::clamp(Scaled(units), -32768, 32767)); }
    QPoint Map(const QPoint &p) const { return QPoint(Coordinate(p.x()), Coordinate(p.y())); }
    QRect Map(const QRect &r) const
    {
        const QPoint topLeft = Map(r.topLeft());
        // At least one unit each way, so that a thin image does not vanish when scaled down.
        return QRect(topLeft, QSize(std::max(1, Scaled(r.width())), std::max(1, Scaled(r.height()))));
    }
    U_RECT16 Edges(const QRect &box) const
    {
        // The right and bottom edges are x + width and y + height, one more than QRect::right()
        // and bottom() return. For x 10 and width 20 the edge is 30 before scaling, not 29.
        return U_RECT16{Coordinate(box.x()), Coordinate(box.y()), Coordinate(box.x() + box.width()),
                        Coordinate(box.y() + box.height())};
    }
    std::vector<U_POINT16> Points(const QPolygon &points) const
    {
        std::vector<U_POINT16> out;
        out.reserve(size_t(points.size()));
        for (const QPoint &p : points)
            out.push_back(point16_set(Coordinate(p.x()), Coordinate(p.y())));
        return out;
    }

    // Takes ownership of a record allocated with malloc and frees it whether or not it is kept. A
    // null record, a bad size or a full buffer sets m_failed, after which nothing more is added.
    void Append(char *record)
    {
        if (!record) {
            m_failed = true;
            return;
        }
        uint32_t words = 0;
        std::memcpy(&words, record, sizeof words);
        const qsizetype bytes = qsizetype(words) * 2;
        // A record has at least three words: two for its size and one for its function. The limit
        // is rearranged as a subtraction so that the sum is not formed.
        if (!m_failed && words >= 3 && bytes <= qsizetype(INT_MAX / 2) - m_records.size()) {
            m_records.append(record, bytes);
            m_maxRecordWords = std::max(m_maxRecordWords, words);
        } else {
            m_failed = true;
        }
        std::free(record);
    }

    // A new object takes the lowest free place of the reader's table; it is selected and
    // the one it replaces deleted.
    void Replace(int kind, char *create)
    {
        // The index must be the one the reader will pick. With pen 0 and brush 1 in use, a new pen
        // gets 2 and frees 0; the next brush then gets 0 and frees 1.
        const auto free = std::find(m_table.begin(), m_table.end(), false);
        const int index = int(free - m_table.begin());
        if (free == m_table.end())
            m_table.push_back(true);
        else
            *free = true;
        Append(create);
        Append(U_WMRSELECTOBJECT_set(uint16_t(index)));
        // Deleted only after its successor is selected, since an object in use must not be
        // deleted.
        if (m_selected[kind] >= 0)
            Delete(m_selected[kind]);
        m_selected[kind] = index;
    }

    void Delete(int index)
    {
        Append(U_WMRDELETEOBJECT_set(uint16_t(index)));
        m_table[size_t(index)] = false;
    }

    QByteArray m_records;
    uint32_t m_maxRecordWords = 0;
    // Stays set once it is true; the writer cannot recover and Finish returns nothing.
    bool m_failed = false;
    int m_divisor = 1;
    QSize m_extent;
    std::vector<bool> m_table;
    // Table index of the pen, brush and font in use, or -1 while the reader's default still
    // applies.
    int m_selected[3] = {-1, -1, -1};
    bool m_penSet = false;
    std::optional<Pen> m_pen;
    bool m_brushSet = false;
    std::optional<QRgb> m_brush;
    std::optional<Font> m_font;
    std::optional<QRgb> m_textColor;
    Qt::FillRule m_fillRule = Qt::OddEvenFill;
};

// Ties the writer and the paint engine to a QPaintDevice of the frame's size. The engine is built
// on the writer, so m_writer must be declared before m_engine.
class WmfPaintDevice : public QPaintDevice
{
public:
    explicit WmfPaintDevice(const QSize &frame) : m_frame(frame), m_writer(frame), m_engine(m_writer) {}
    // Qt asks for the engine through a const method but needs to change it while painting.
    QPaintEngine *paintEngine() const override { return const_cast<EmfPaintEngine *>(&m_engine); }
    bool IsVector() const { return m_engine.IsVector(); }
    QByteArray Finish() { return m_writer.Finish(); }
    WmfRecordWriter &Writer() { return m_writer; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_frame.width();
        case PdmHeight: return m_frame.height();
        // Millimetres follow from pixels and kDpi, so that size and resolution agree: 960 pixels
        // are 254 mm.
        case PdmWidthMM: return int(std::nearbyint(m_frame.width() * 25.4 / kDpi));
        case PdmHeightMM: return int(std::nearbyint(m_frame.height() * 25.4 / kDpi));
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiY: return kDpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_frame;
    WmfRecordWriter m_writer;
    EmfPaintEngine m_engine;
};
} // namespace

QByteArray EncodePictureAsWmf(const QPicture &picture, const QSize &frameSize)
{
    // Sides whose units are still scaled into 16 bits with some precision.
    const QSize frame = frameSize.expandedTo(QSize(1, 1)).boundedTo(QSize(32767, 32767));
    {
        WmfPaintDevice device(frame);
        {
            QPainter painter(&device);
            painter.drawPicture(0, 0, picture);
        }
        // Valid only once the painter above has ended, as the engine judges the picture while it
        // is played.
        if (device.IsVector()) {
            QByteArray bytes = device.Finish();
            if (!bytes.isEmpty())
                return bytes;
        }
    }
    // What the records cannot hold goes as one bitmap of the frame.
    if (qint64(frame.width()) * frame.height() > (qint64(1) << 26))
        throw Exception(QStringLiteral("The picture of %1 x %2 pixels is too large for a metafile")
                            .arg(frame.width())
                            .arg(frame.height()));
    QImage image(frame, QImage::Format_RGB32);
    // The bitmap record cannot be transparent, so the picture is painted on white.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.drawPicture(0, 0, picture);
    }
    // A new writer is needed, since the first may hold part of the drawing or a failure that
    // cannot be cleared.
    WmfRecordWriter writer(frame);
    // The target is given in metafile units, not pixels, and covers the whole frame.
    writer.Image(QRect(QPoint(0, 0), frame * kWmfUnitsPerPixel), image);
    QByteArray bytes = writer.Finish();
    if (bytes.isEmpty())
        throw Exception(QStringLiteral("The picture could not be written as a metafile"));
    return bytes;
}
