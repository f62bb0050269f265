/*
 * Builds an enhanced metafile in memory as a run of libuemf records. The constructor writes the
 * header and the starting state, drawing calls turn Qt geometry into records, and Finish appends
 * the end record and patches the totals into the header. Records go through Append, which owns
 * their memory and latches the first failure, so a caller can draw on and check once at the end.
 * Pen, brush, font, text colour, fill rule and miter limit are cached, and a record is written
 * only on a change; the caches must therefore match what the records already written have set.
 */
#include "platform/imaging/emf_records.h"

#include <QImage>
#include <QtEndian>

#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <uemf.h>
}

// Records are written as libuemf lays them out in memory, which is the file's byte order
// only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "EMF records are little-endian");

namespace {

// The values index m_current and fix each kind's handle slots, so they must stay consecutive from
// 0.
enum ObjectKind { kPen = 0, kBrush = 1, kFont = 2 };
// Finish writes this count into the header; a further object kind would need two more.
constexpr uint32_t kHandleCount = 7; // handle 0 is the metafile itself; two slots per kind

// Picks the slot of a kind that is not in use. Brushes (kind 1) own handles 3 and 4: current 3
// gives 4, while current 4, or 0 for a stock object, gives 3.
uint32_t SlotFor(int kind, uint32_t current)
{
    const uint32_t first = 1 + uint32_t(kind) * 2;
    return current == first ? first + 1 : first;
}

// Alpha is dropped here, so translucency has to be settled before a colour reaches the writer.
U_COLORREF ColorRef(QRgb color)
{
    return colorref3_set(uint8_t(qRed(color)), uint8_t(qGreen(color)), uint8_t(qBlue(color)));
}

U_POINTL PointL(const QPoint &p)
{
    return point32_set(p.x(), p.y());
}

// Inclusive bounds, as the records want them.
U_RECTL RectL(const QRect &r)
{
    return U_RECTL{r.left(), r.top(), r.right(), r.bottom()};
}

// The four edges of a box given by position and size, as shapes want them.
U_RECTL EdgesL(const QRect &r)
{
    return U_RECTL{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// QPolygon's bounding rectangle has its right and bottom on the largest coordinates, so the
// inclusive form names the outermost points exactly.
U_RECTL BoundsOf(const QPolygon &points)
{
    return RectL(points.boundingRect());
}

std::vector<U_POINTL> PointsL(const QPolygon &points)
{
    std::vector<U_POINTL> out;
    out.reserve(size_t(points.size()));
    for (const QPoint &p : points)
        out.push_back(PointL(p));
    return out;
}

// Rounds to a whole unit and clamps to ±2^30, because converting an out-of-range double to int is
// undefined.
int RoundedUnit(qreal value)
{
    constexpr qreal kLimit = qreal(1 << 30);
    // The negated comparison also catches NaN, for which each comparison is false; NaN thus falls
    // through both tests and becomes 0.
    if (!(std::abs(value) <= kLimit))
        return value > 0 ? int(kLimit) : value < 0 ? -int(kLimit) : 0;
    // Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    return int(std::nearbyint(value));
}

QPoint Rounded(const QPointF &p)
{
    return QPoint(RoundedUnit(p.x()), RoundedUnit(p.y()));
}

// Square is the fallback, which also covers Qt::SquareCap itself.
uint32_t CapStyle(Qt::PenCapStyle cap)
{
    switch (cap) {
    case Qt::FlatCap: return U_PS_ENDCAP_FLAT;
    case Qt::RoundCap: return U_PS_ENDCAP_ROUND;
    default: return U_PS_ENDCAP_SQUARE;
    }
}

uint32_t JoinStyle(Qt::PenJoinStyle join)
{
    switch (join) {
    case Qt::RoundJoin: return U_PS_JOIN_ROUND;
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin: return U_PS_JOIN_MITER;
    default: return U_PS_JOIN_BEVEL;
    }
}

// A DIB's rows run bottom-up, each padded to four bytes; QImage's rows are top-down and
// padded the same way, so rows are copied whole in reverse order.
QByteArray BottomUpRows(const QImage &image)
{
    // The stride includes the padding: a 24-bit row of 10 pixels is 30 bytes of colour in a stride
    // of 32.
    const qsizetype stride = image.bytesPerLine();
    QByteArray rows(stride * image.height(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(rows.data() + stride * (image.height() - 1 - y), image.constScanLine(y), size_t(stride));
    return rows;
}

// The rectangle a path outlines, when it is one figure of four axis-aligned sides.
std::optional<QRect> AsRectangle(const QPainterPath &path)
{
    // Curves come back flattened into short segments, so a rounded shape normally fails the corner
    // count below.
    const QList<QPolygonF> figures = path.toSubpathPolygons();
    if (figures.size() != 1)
        return std::nullopt;
    QPolygon corners;
    // Neighbouring points that round to the same unit count as one corner, so tiny segments do not
    // hide a rectangle.
    for (const QPointF &p : figures.front())
        if (corners.isEmpty() || Rounded(p) != corners.back())
            corners << Rounded(p);
    // A closed figure repeats its first point at the end; dropping it leaves the four real
    // corners.
    if (corners.size() == 5 && corners.front() == corners.back())
        corners.removeLast();
    if (corners.size() != 4)
        return std::nullopt;
    const QRect box = corners.boundingRect();
    for (const QPoint &c : corners)
        if ((c.x() != box.left() && c.x() != box.right()) || (c.y() != box.top() && c.y() != box.bottom()))
            return std::nullopt;
    // Four corners on the box's edges still could be a bow tie.
    for (int i = 0; i < 4; ++i)
        if (corners[i].x() != corners[(i + 1) % 4].x() && corners[i].y() != corners[(i + 1) % 4].y())
            return std::nullopt;
    // The bounding box is inclusive, so right minus left is the distance between the edges.
    // Corners at x 0 and 100 give width 100, and EdgesL turns that back into edges 0 and 100;
    // box.width() would give 101.
    return QRect(box.left(), box.top(), box.right() - box.left(), box.bottom() - box.top());
}

// Looks at the pixels and not just the format, so that an image with an alpha channel but no
// translucent pixel can still be stored as 24-bit. One pixel with alpha below 255 is enough to
// return true.
bool HasTranslucentPixels(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

EmfRecordWriter::EmfRecordWriter(const QSize &frameSize, int dpiX, int dpiY)
{
    dpiX = std::max(dpiX, 1);
    dpiY = std::max(dpiY, 1);
    // The reference device: 254 mm (ten inches) across, at kEmfUnitsPerPixel units per pixel
    // of the picture's resolution, so that a unit converts to millimetres exactly.
    const U_SIZEL millimetres = sizel_set(254, 254);
    // At 96 dpi this is 19200 units for 254 mm. A picture 96 pixels wide then has bounds of 1920
    // units and a frame of 2540 hundredths of a millimetre, and both come to 25.4 mm.
    const U_SIZEL device = sizel_set(10 * dpiX * kEmfUnitsPerPixel, 10 * dpiY * kEmfUnitsPerPixel);
    // Bounds and frame name the picture's own rectangle. Readers scale by right − left, so
    // the right and bottom edges are the frame's far edges, not the last unit inside it.
    const U_RECTL bounds{0, 0, frameSize.width() * kEmfUnitsPerPixel, frameSize.height() * kEmfUnitsPerPixel};
    const U_RECTL frame{0, 0, int32_t(std::nearbyint(frameSize.width() * 2540.0 / dpiX)),
                        int32_t(std::nearbyint(frameSize.height() * 2540.0 / dpiY))};
    // The description: application, NUL, picture name, NUL, NUL (UTF-16).
    static const char16_t kDescription[] = u"Cytoquill\0picture\0";
    // The count takes in the literal's implicit terminator, which serves as the second closing
    // NUL: 9 + 1 + 7 + 1 + 1 = 19 units.
    constexpr uint32_t kDescriptionLength = sizeof(kDescription) / sizeof(char16_t);
    uint16_t description[kDescriptionLength];
    std::memcpy(description, kDescription, sizeof description);
    // The header has to be the first record, since Finish patches its fields at the start of
    // m_bytes.
    Append(U_EMRHEADER_set(bounds, frame, nullptr, kDescriptionLength, description, device, millimetres, 0));
    Append(U_EMRSETMAPMODE_set(U_MM_TEXT));
    Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT | U_TA_NOUPDATECP));
    // Must agree with the initial m_fillRule (odd-even), because SetFillRule writes nothing while
    // the rule equals the cached one.
    Append(U_EMRSETPOLYFILLMODE_set(U_ALTERNATE));
    Append(U_EMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
}

// Takes ownership of the record and frees it whether or not it is stored. A null record sets
// m_failed, and from then on nothing more is appended, so a broken file cannot grow past the gap.
void EmfRecordWriter::Append(char *record)
{
    if (!record) {
        m_failed = true;
        return;
    }
    uint32_t size = 0;
    std::memcpy(&size, record + offsetof(U_EMR, nSize), sizeof size);
    // m_bytes never exceeds INT_MAX thanks to this same test, so the subtraction cannot wrap;
    // comparing the sum instead could.
    if (!m_failed && size <= uint32_t(INT_MAX) - uint32_t(m_bytes.size())) {
        m_bytes.append(record, qsizetype(size));
        ++m_records;
    } else {
        m_failed = true;
    }
    std::free(record);
}

// The order matters: the new object is created in the free slot and selected before the old one is
// deleted, because GDI does not delete an object that is still selected. If create returns null,
// Append latches the failure.
void EmfRecordWriter::ReplaceObject(int kind, const std::function<char *(uint32_t)> &create)
{
    const uint32_t previous = m_current[kind];
    const uint32_t slot = SlotFor(kind, previous);
    Append(create(slot));
    Append(U_EMRSELECTOBJECT_set(slot));
    if (previous != 0)
        Append(U_EMRDELETEOBJECT_set(previous));
    m_current[kind] = slot;
}

// Stock objects have fixed handles outside the file's table, so nothing is created. The old object
// is deleted after the stock one has taken its place, and 0 marks both slots as free.
void EmfRecordWriter::SelectStock(int kind, uint32_t stockObject)
{
    Append(U_EMRSELECTOBJECT_set(stockObject));
    if (m_current[kind] != 0)
        Append(U_EMRDELETEOBJECT_set(m_current[kind]));
    m_current[kind] = 0;
}

// The cache is an optional inside an optional: the outer one is empty until a first choice is
// made, the inner one means "no pen". A first call with no pen therefore still writes the null pen
// instead of being taken for a repeat.
void EmfRecordWriter::SelectPen(const std::optional<Pen> &pen)
{
    if (m_pen && *m_pen == pen)
        return;
    m_pen = pen;
    if (!pen) {
        SelectStock(kPen, U_NULL_PEN);
        return;
    }
    ReplaceObject(kPen, [&](uint32_t slot) -> char * {
        const uint32_t style = U_PS_GEOMETRIC | U_PS_SOLID | CapStyle(pen->cap) | JoinStyle(pen->join);
        // The EXTLOGPEN is a temporary that this lambda frees once the record is built; the record
        // itself is freed by Append.
        PU_EXTLOGPEN logPen =
            extlogpen_set(style, uint32_t(std::max(pen->width, 1)), U_BS_SOLID, ColorRef(pen->color), 0, 0, nullptr);
        if (!logPen)
            return nullptr;
        char *record = U_EMREXTCREATEPEN_set(slot, nullptr, 0, nullptr, logPen);
        std::free(logPen);
        return record;
    });
}

// Caches like SelectPen, with "nothing chosen yet" kept apart from "no brush".
void EmfRecordWriter::SelectBrush(const std::optional<QRgb> &color)
{
    if (m_brush && *m_brush == color)
        return;
    m_brush = color;
    if (!color) {
        SelectStock(kBrush, U_NULL_BRUSH);
        return;
    }
    ReplaceObject(kBrush, [&](uint32_t slot) {
        return U_EMRCREATEBRUSHINDIRECT_set(slot, logbrush_set(U_BS_SOLID, ColorRef(*color), 0));
    });
}

// Path and ClipTo call this themselves, but Polygon does not: it fills by whichever rule was set
// last, possibly by one of those two. Set the rule before drawing a polygon whose sides cross.
void EmfRecordWriter::SetFillRule(Qt::FillRule rule)
{
    if (rule == m_fillRule)
        return;
    m_fillRule = rule;
    Append(U_EMRSETPOLYFILLMODE_set(rule == Qt::WindingFill ? U_WINDING : U_ALTERNATE));
}

void EmfRecordWriter::SetMiterLimit(int limit)
{
    limit = std::max(limit, 1);
    // The cache starts at 10, GDI's own default, so asking for 10 first writes no record.
    if (limit == m_miterLimit)
        return;
    m_miterLimit = limit;
    Append(U_EMRSETMITERLIMIT_set(uint32_t(limit)));
}

void EmfRecordWriter::Polyline(const QPolygon &points)
{
    if (points.size() < 2)
        return;
    const std::vector<U_POINTL> p = PointsL(points);
    Append(U_EMRPOLYLINE_set(BoundsOf(points), uint32_t(p.size()), p.data()));
}

// Packs the lines into one point array plus a list of lengths: lines of 3 and 2 points give 5
// points and counts 3, 2. Lines of fewer than two points are left out of both, which keeps them in
// step.
void EmfRecordWriter::PolyPolyline(const std::vector<QPolygon> &lines)
{
    std::vector<U_POINTL> points;
    std::vector<uint32_t> counts;
    QRect bounds;
    for (const QPolygon &line : lines) {
        if (line.size() < 2)
            continue;
        counts.push_back(uint32_t(line.size()));
        for (const QPoint &p : line)
            points.push_back(PointL(p));
        bounds |= line.boundingRect();
    }
    if (counts.empty())
        return;
    Append(U_EMRPOLYPOLYLINE_set(RectL(bounds), uint32_t(counts.size()), counts.data(), uint32_t(points.size()),
                                 points.data()));
}

// The closing side is implied by the record, so the first point need not be repeated.
void EmfRecordWriter::Polygon(const QPolygon &points)
{
    if (points.size() < 2)
        return;
    const std::vector<U_POINTL> p = PointsL(points);
    Append(U_EMRPOLYGON_set(BoundsOf(points), uint32_t(p.size()), p.data()));
}

void EmfRecordWriter::Rectangle(const QRect &box)
{
    Append(U_EMRRECTANGLE_set(EdgesL(box)));
}

void EmfRecordWriter::Ellipse(const QRect &box)
{
    Append(U_EMRELLIPSE_set(EdgesL(box)));
}

// A figure whose last point meets its first is closed, as QPainter strokes it: with a join
// where it meets itself instead of two caps.
void EmfRecordWriter::AppendPathBody(const QPainterPath &path)
{
    // Right and bottom lie below left and top, which marks the bounds as empty; the record that
    // later paints the path carries real ones.
    const U_RECTL noBounds{0, 0, -1, -1};
    QPoint figureStart;
    QPoint last;
    bool inFigure = false;
    // Compares rounded points, so ends less than a unit apart may count as meeting. inFigure keeps
    // a move with nothing drawn after it from being closed, although its start and last point are
    // equal.
    auto closeFigure = [&] {
        if (inFigure && last == figureStart)
            Append(U_EMRCLOSEFIGURE_set());
        inFigure = false;
    };
    Append(U_EMRBEGINPATH_set());
    const int count = path.elementCount();
    // The loop has no step of its own: each branch must advance i or leave the loop.
    for (int i = 0; i < count;) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            closeFigure();
            figureStart = last = Rounded(e);
            Append(U_EMRMOVETOEX_set(PointL(last)));
            ++i;
            continue;
        }
        if (!inFigure && !e.isMoveTo())
            inFigure = true;
        std::vector<U_POINTL> points;
        if (e.isLineTo()) {
            // A run of line elements goes into a single record, and stops at the next move or
            // curve.
            for (; i < count && path.elementAt(i).isLineTo(); ++i)
                points.push_back(PointL(last = Rounded(path.elementAt(i))));
            Append(U_EMRPOLYLINETO_set(noBounds, uint32_t(points.size()), points.data()));
        } else if (e.isCurveTo()) {
            // QPainterPath stores a cubic as three elements, two control points and the end point,
            // of which the first alone reports isCurveTo. Two curves in a row thus give one record
            // of 6 points.
            for (; i + 2 < count && path.elementAt(i).isCurveTo(); i += 3)
                for (int k = 0; k < 3; ++k)
                    points.push_back(PointL(last = Rounded(path.elementAt(i + k))));
            if (points.empty())
                break; // a curve element without its two data elements
            Append(U_EMRPOLYBEZIERTO_set(noBounds, uint32_t(points.size()), points.data()));
        } else {
            ++i; // stray curve data
        }
    }
    // The last figure has no following move to close it, so it is closed here, before the path
    // bracket ends.
    closeFigure();
    Append(U_EMRENDPATH_set());
}

// Paints with the pen and brush selected at the time, so the caller selects them first. The fill
// rule is set ahead of the bracket, leaving just the outline's records inside it.
void EmfRecordWriter::Path(const QPainterPath &path, PathAction action)
{
    if (path.elementCount() < 2)
        return;
    SetFillRule(path.fillRule());
    AppendPathBody(path);
    const U_RECTL bounds = RectL(path.boundingRect().toAlignedRect());
    switch (action) {
    case PathAction::Fill: Append(U_EMRFILLPATH_set(bounds)); break;
    case PathAction::Stroke: Append(U_EMRSTROKEPATH_set(bounds)); break;
    case PathAction::StrokeAndFill: Append(U_EMRSTROKEANDFILLPATH_set(bounds)); break;
    }
}

void EmfRecordWriter::ClipTo(const QPainterPath &path)
{
    // A rectangle, the usual clip, goes in the form every reader knows.
    if (const std::optional<QRect> box = AsRectangle(path)) {
        // An intersect record can only narrow the clip in force, so the old clip is removed first;
        // otherwise the result would be the overlap of the two.
        ResetClip();
        Append(U_EMRINTERSECTCLIPRECT_set(EdgesL(*box)));
        return;
    }
    QPainterPath clip = path;
    if (clip.elementCount() < 3 || clip.boundingRect().isEmpty()) {
        // Nothing may show: a path of no area is refused as a clip, so clip to one unit
        // far outside the picture instead.
        clip = QPainterPath();
        clip.addRect(QRectF(-1000, -1000, 1, 1));
    }
    SetFillRule(clip.fillRule());
    AppendPathBody(clip);
    // Copy mode replaces the previous clip outright, so this route needs no reset beforehand.
    Append(U_EMRSELECTCLIPPATH_set(U_RGN_COPY));
}

void EmfRecordWriter::ResetClip()
{
    // RGN_COPY with no region data restores the default clip (libuemf has no setter for it).
    const uint32_t record[4] = {U_EMR_EXTSELECTCLIPRGN, sizeof record, 0, U_RGN_COPY};
    // Append releases records with free, so this handmade one must come from malloc. A failed
    // allocation is passed on as null and marks the file as failed.
    char *copy = static_cast<char *>(std::malloc(sizeof record));
    if (copy)
        std::memcpy(copy, record, sizeof record);
    Append(copy);
}

void EmfRecordWriter::Text(const QPoint &reference, const QString &text, const std::vector<int32_t> &dx,
                           const Font &font, QRgb color)
{
    // Text whose advances do not match its UTF-16 units one to one is skipped without marking the
    // file as failed. A character outside the BMP takes two units and so needs two entries.
    if (text.isEmpty() || dx.size() != size_t(text.size()))
        return;
    if (!m_font || !(*m_font == font)) {
        m_font = font;
        ReplaceObject(kFont, [&](uint32_t slot) {
            uint16_t face[U_LF_FACESIZE] = {};
            // Longer family names are cut to leave the last unit of the zero-filled array as
            // terminator.
            const qsizetype length = std::min<qsizetype>(font.family.size(), U_LF_FACESIZE - 1);
            std::memcpy(face, font.family.utf16(), size_t(length) * sizeof(uint16_t));
            // A negative height asks for the em height rather than the cell height.
            const U_LOGFONT logFont =
                logfont_set(-font.height, 0, font.escapement, font.escapement, font.weight, font.italic ? 1 : 0, 0, 0,
                            U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, 0, face);
            return U_EMREXTCREATEFONTINDIRECTW_set(slot, reinterpret_cast<const char *>(&logFont), nullptr);
        });
    }
    if (!m_textColor || *m_textColor != color) {
        m_textColor = color;
        Append(U_EMRSETTEXTCOLOR_set(ColorRef(color)));
    }
    // The conversion to unsigned keeps a negative advance's bit pattern: -5 becomes 4294967291,
    // the same 32 bits.
    std::vector<uint32_t> spacing(dx.begin(), dx.end());
    std::vector<uint16_t> units(size_t(text.size()));
    std::memcpy(units.data(), text.utf16(), units.size() * sizeof(uint16_t));
    char *emrText = emrtext_set(PointL(reference), uint32_t(units.size()), 2, units.data(), U_ETO_NONE,
                                U_RECTL{0, 0, -1, -1}, spacing.data());
    if (!emrText) {
        m_failed = true;
        return;
    }
    Append(U_EMREXTTEXTOUTW_set(U_RECTL{0, 0, -1, -1}, U_GM_COMPATIBLE, 1.0f, 1.0f,
                                reinterpret_cast<PU_EMRTEXT>(emrText)));
    // The text block stays owned here, as Append frees just the record built from it.
    std::free(emrText);
}

void EmfRecordWriter::Image(const QRect &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty())
        return;
    // Decides both the pixel format and the record type, so the two must keep following the same
    // flag.
    const bool blend = HasTranslucentPixels(image);
    // 24-bit rows are B, G, R; 32-bit rows B, G, R, A with the colour premultiplied, as
    // AlphaBlend wants them.
    const QImage pixels =
        image.convertToFormat(blend ? QImage::Format_ARGB32_Premultiplied : QImage::Format_BGR888);
    // Covers a failed conversion as well as oversized pixels. Half of INT_MAX leaves room for the
    // record's own fields; the file's total size is checked in Append.
    if (pixels.isNull() || pixels.sizeInBytes() > qsizetype(INT_MAX) / 2) {
        m_failed = true;
        return;
    }
    QByteArray rows = BottomUpRows(pixels);
    // A positive height declares the rows bottom-up, matching the order BottomUpRows produced.
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(pixels.width(), pixels.height(), 1, blend ? 32 : 24,
                                                           U_BI_RGB, uint32_t(rows.size()), 0, 0, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    if (!info) {
        m_failed = true;
        return;
    }
    const U_RECTL bounds = RectL(target);
    const U_POINTL dest = point32_set(target.left(), target.top());
    const U_POINTL destSize = point32_set(target.width(), target.height());
    const U_POINTL source = point32_set(0, 0);
    const U_POINTL sourceSize = point32_set(pixels.width(), pixels.height());
    if (blend) {
        // The constant alpha of 255 leaves the image's own per-pixel alpha as the sole source of
        // translucency.
        const U_BLEND function{0, 0, 255, U_AC_SRC_ALPHA};
        Append(U_EMRALPHABLEND_set(bounds, dest, destSize, source, sourceSize, xform_set(1, 0, 0, 1, 0, 0),
                                   colorref3_set(0, 0, 0), U_DIB_RGB_COLORS, function, info, uint32_t(rows.size()),
                                   rows.data()));
    } else {
        Append(U_EMRSTRETCHDIBITS_set(bounds, dest, destSize, source, sourceSize, U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                      uint32_t(rows.size()), rows.data()));
    }
    std::free(info);
}

QByteArray EmfRecordWriter::Finish()
{
    // Deselect and delete the objects, so that a reader's handle table ends empty.
    SelectPen(std::nullopt);
    SelectBrush(std::nullopt);
    // Fonts have no "none" choice as pens and brushes do, so the default font is selected by hand
    // before the last one is deleted.
    if (m_current[kFont] != 0) {
        Append(U_EMRSELECTOBJECT_set(U_DEVICE_DEFAULT_FONT));
        Append(U_EMRDELETEOBJECT_set(m_current[kFont]));
        m_current[kFont] = 0;
    }
    EMFTRACK track{};
    Append(U_EMREOF_set(0, nullptr, &track));
    // Any earlier failure yields an empty array instead of a partial file. The size test keeps the
    // patches below inside the buffer.
    if (m_failed || m_bytes.size() < qsizetype(sizeof(U_EMRHEADER)))
        return {};
    char *header = m_bytes.data();
    // The totals are written after the end record has been appended, so they include it.
    qToLittleEndian<uint32_t>(uint32_t(m_bytes.size()), header + offsetof(U_EMRHEADER, nBytes));
    qToLittleEndian<uint32_t>(m_records, header + offsetof(U_EMRHEADER, nRecords));
    qToLittleEndian<uint16_t>(uint16_t(kHandleCount), header + offsetof(U_EMRHEADER, nHandles));
    // The bytes are handed over and the writer is left empty, so the result can be collected once.
    QByteArray done = std::move(m_bytes);
    m_bytes.clear();
    return done;
}
