/*
 * Translates QPainter's calls into metafile records. updateState keeps copies of the pen, brush,
 * transform and clip; a draw function then starts with StartDrawing, which refuses a state that
 * cannot be expressed and writes a pending clip. Shapes resolve their colours with PenStroke and
 * BrushFill, are mapped to metafile units with ToDevice, are checked by InRange and go to the
 * writer after the pen and brush have been selected. The first call to Unsupported settles the
 * reason reported to the caller, and drawing calls after it write nothing.
 */
#include "platform/imaging/emf_paint_engine.h"

#include "platform/imaging/dash_segments.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPixmap>
#include <QRawFont>
#include <QTextItem>

#include <cmath>
#include <numbers>

namespace {

// Beyond this a dashed line is not worth writing dash by dash (a hair-thin dotted line
// around a poster): the picture goes out as a bitmap instead.
constexpr int kMaxDashes = 100000;
// Coordinates in units stay well inside the 32-bit range of the records.
constexpr qreal kUnitLimit = qreal(1 << 30);

// Out-of-range and NaN values are caught before anything is written (InRange); clamping
// here only keeps the conversion defined for widths and sizes that are not checked.
int Units(qreal value)
{
    // NaN fails this comparison too and, being neither above nor below zero, becomes 0; other
    // values stop at the limit with their sign kept.
    if (!(std::abs(value) <= kUnitLimit))
        return value > 0 ? int(kUnitLimit) : value < 0 ? -int(kUnitLimit) : 0;
    return int(std::nearbyint(value));
}

QPoint UnitsPoint(const QPointF &p)
{
    return QPoint(Units(p.x()), Units(p.y()));
}

QPolygon UnitsPolygon(const QPolygonF &points)
{
    QPolygon out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out << UnitsPoint(p);
    return out;
}

// Edges rounded on their own, so that adjoining boxes keep meeting.
QRect UnitsRect(const QRectF &r)
{
    // Boxes from 0 to 10.4, 10.4 to 20.8 and on from 20.8 get the edges 0, 10 and 21, thus widths
    // of 10 and 11. Rounding the second width by itself would end that box at 20 and leave a gap.
    const QRectF n = r.normalized();
    const int left = Units(n.left());
    const int top = Units(n.top());
    return QRect(left, top, Units(n.right()) - left, Units(n.bottom()) - top);
}

QPolygonF Corners(const QRectF &r)
{
    return QPolygonF{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

// The box of a closed figure of four axis-aligned sides (the first point repeated last).
std::optional<QRectF> AsRectangle(const QPolygonF &points)
{
    if (points.size() != 5)
        return std::nullopt;
    // Neighbouring points must share an x or a y, which makes each side horizontal or vertical.
    for (int i = 0; i < 4; ++i)
        if (points[i].x() != points[i + 1].x() && points[i].y() != points[i + 1].y())
            return std::nullopt;
    const QRectF box = points.boundingRect();
    // Equal opposite corners mean a line that runs out and back. It passes the test of the sides
    // but is no rectangle.
    if (points[0] == points[2] || points[1] == points[3] || box.isEmpty())
        return std::nullopt;
    return box;
}

QPolygonF Closed(QPolygonF points)
{
    // A figure that already ends where it starts is left alone, so no side of length zero is
    // added.
    if (!points.isEmpty() && points.first() != points.last())
        points << points.first();
    return points;
}

} // namespace

// QPainter emulates features that an engine does not claim. Claiming them all brings gradients,
// opacity and the like here unchanged, where they can be named as unsupported.
EmfPaintEngine::EmfPaintEngine(EmfRecordWriter &writer) : QPaintEngine(AllFeatures), m_writer(writer) {}

bool EmfPaintEngine::begin(QPaintDevice *)
{
    setActive(true);
    return true;
}

bool EmfPaintEngine::end()
{
    setActive(false);
    return true;
}

// Later reasons are dropped: the caller gets to see the operation that first ended the recording.
void EmfPaintEngine::Unsupported(const QString &what)
{
    if (m_unsupported.isEmpty())
        m_unsupported = what;
}

// Returns true when the caller may write records. The state is tested at drawing time, not in
// updateState, so a state that is set but never drawn with does no harm. The clip is flushed only
// once the state is accepted, and IsVector is asked again at the end because the tests above may
// have changed the answer.
bool EmfPaintEngine::StartDrawing()
{
    if (!IsVector())
        return false;
    if (m_composition != QPainter::CompositionMode_SourceOver)
        Unsupported(QStringLiteral("a composition mode other than source over"));
    else if (m_opacity < 1)
        Unsupported(QStringLiteral("opacity"));
    else if (m_transform.type() == QTransform::TxProject)
        Unsupported(QStringLiteral("a perspective transform"));
    else
        FlushClip();
    return IsVector();
}

bool EmfPaintEngine::IsAxisAligned() const
{
    // QTransform's types rise from none through translate and scale to rotate, shear and project.
    // Mirroring counts as a scale and passes; a quarter turn is a rotation and does not, although
    // its boxes would stay upright.
    return m_transform.type() <= QTransform::TxScale;
}

QTransform EmfPaintEngine::ToDevice() const
{
    // Qt applies the left matrix first: painter coordinates become pixels, then pixels become
    // metafile units. Swapped, the painter's own translation would not be scaled to units.
    return m_transform * QTransform::fromScale(kEmfUnitsPerPixel, kEmfUnitsPerPixel);
}

bool EmfPaintEngine::InRange(const QRectF &deviceBounds)
{
    // Written so that NaN fails too.
    const bool inside = deviceBounds.left() >= -kUnitLimit && deviceBounds.right() <= kUnitLimit &&
                        deviceBounds.top() >= -kUnitLimit && deviceBounds.bottom() <= kUnitLimit;
    if (!inside)
        Unsupported(QStringLiteral("coordinates beyond the metafile's range"));
    return inside;
}

std::optional<QRgb> EmfPaintEngine::OpaqueColor(const QColor &color, const char *what)
{
    // A fully transparent colour would be refused here as well, so callers that treat it as "draw
    // nothing" have to test for that first.
    if (color.alpha() != 255) {
        Unsupported(QString::fromLatin1(what));
        return std::nullopt;
    }
    return color.rgb();
}

// There are three outcomes: nullopt when the pen cannot be expressed (already noted as
// unsupported), a Stroke without a pen when there is nothing to stroke, and a Stroke with a pen.
// Callers have to tell the first two apart, as a missing outline still lets the fill be drawn.
std::optional<EmfPaintEngine::Stroke> EmfPaintEngine::PenStroke()
{
    Stroke stroke;
    if (m_pen.style() == Qt::NoPen || (m_pen.brush().style() == Qt::SolidPattern && m_pen.color().alpha() == 0))
        return stroke;
    if (m_pen.brush().style() != Qt::SolidPattern) {
        Unsupported(QStringLiteral("a pen filled with a gradient or a pattern"));
        return std::nullopt;
    }
    const std::optional<QRgb> color = OpaqueColor(m_pen.color(), "a translucent pen");
    if (!color)
        return std::nullopt;
    // A cosmetic pen keeps its width in pixels whatever the transform; a geometric one
    // scales with it (by the mean scale under an uneven scale, which QPainter draws as an
    // uneven stroke and a metafile pen cannot).
    const bool cosmetic = m_pen.isCosmetic();
    // A scale of 2 by 8 has the determinant 16 and so counts as 4: a pen 3 wide becomes 12 pixels
    // wide. The absolute value keeps mirrored transforms from giving a root of a negative number.
    const qreal scale = cosmetic ? 1 : std::sqrt(std::abs(m_transform.determinant()));
    const qreal width = m_pen.widthF();
    // A cosmetic pen of width 0 is drawn one pixel wide.
    const qreal widthUnits = (cosmetic ? std::max<qreal>(width, 1) : width * scale) * kEmfUnitsPerPixel;
    stroke.pen = EmfRecordWriter::Pen{*color, Units(widthUnits), m_pen.capStyle(), m_pen.joinStyle()};
    // QPainter's limit runs from the join's centre, GDI's over the whole miter length.
    stroke.miterLimit = Units(2 * m_pen.miterLimit());
    if (m_pen.style() != Qt::SolidLine) {
        if (m_pen.dashOffset() != 0) {
            Unsupported(QStringLiteral("a dash offset"));
            return std::nullopt;
        }
        if (m_backgroundMode == Qt::OpaqueMode) {
            Unsupported(QStringLiteral("dashes on an opaque background"));
            return std::nullopt;
        }
        // The pattern counts in pen widths, a width below one pixel counting as one.
        const qreal dashUnit = std::max<qreal>(width, 1) * scale * kEmfUnitsPerPixel;
        // The lengths are stored in metafile units because DashSegments walks figures that are
        // already mapped. The pattern 4, 2 of a pen 2 wide at scale 1 becomes a dash of 8 pixels
        // and a gap of 4, times the units per pixel.
        for (qreal length : m_pen.dashPattern())
            stroke.dashes << length * dashUnit;
    }
    return stroke;
}

// ok is false when the brush cannot be expressed; ok without a colour means that there is nothing
// to fill. Keeping the two apart lets an outline be drawn without a fill, yet drops the whole
// shape when its fill would be missing.
EmfPaintEngine::Fill EmfPaintEngine::BrushFill()
{
    switch (m_brush.style()) {
    case Qt::NoBrush: return Fill{true, std::nullopt};
    case Qt::SolidPattern: {
        if (m_brush.color().alpha() == 0)
            return Fill{true, std::nullopt};
        const std::optional<QRgb> color = OpaqueColor(m_brush.color(), "a translucent brush");
        return Fill{color.has_value(), color};
    }
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern: Unsupported(QStringLiteral("a gradient brush")); break;
    case Qt::TexturePattern: Unsupported(QStringLiteral("a texture brush")); break;
    default: Unsupported(QStringLiteral("a pattern brush")); break;
    }
    return Fill{false, std::nullopt};
}

void EmfPaintEngine::SelectStroke(const Stroke &stroke)
{
    m_writer.SelectPen(stroke.pen);
    // The limit has no effect on round and bevel joins, so it is written for the miter joins
    // alone.
    if (stroke.pen && (stroke.pen->join == Qt::MiterJoin || stroke.pen->join == Qt::SvgMiterJoin))
        m_writer.SetMiterLimit(stroke.miterLimit);
}

// Expects figures in metafile units. The dashes of all figures are collected before a record is
// written, so a line with too many dashes leaves no half-drawn remains.
void EmfPaintEngine::DrawDashes(const std::vector<QPolygonF> &figures, const Stroke &stroke)
{
    std::vector<QPolygon> segments;
    for (const QPolygonF &figure : figures) {
        // The limit holds for the call as a whole: if the first figure takes 60000 dashes, 40000
        // are left for the others.
        const auto dashes = DashSegments(figure, stroke.dashes, kMaxDashes - int(segments.size()));
        if (!dashes) {
            Unsupported(QStringLiteral("a dashed line of too many dashes"));
            return;
        }
        for (const QPolygonF &dash : *dashes)
            segments.push_back(UnitsPolygon(dash));
    }
    // The gaps are now part of the geometry, so the pen goes out as a plain line with the same
    // width, cap and join.
    Stroke solid = stroke;
    solid.dashes.clear();
    SelectStroke(solid);
    m_writer.PolyPolyline(segments);
}

// devicePath is in metafile units already. An undashed figure goes out as a single path record; a
// dashed one needs a fill and separate dashes.
void EmfPaintEngine::DrawFigures(const QPainterPath &devicePath, const Stroke &stroke, const std::optional<QRgb> &fill)
{
    // The box of the control points encloses the curves and is cheaper to get than their exact
    // bounds; it also covers control points that lie outside the curve.
    if ((!stroke.pen && !fill) || devicePath.isEmpty() || !InRange(devicePath.controlPointRect()))
        return;
    using Action = EmfRecordWriter::PathAction;
    if (stroke.dashes.isEmpty()) {
        SelectStroke(stroke);
        m_writer.SelectBrush(fill);
        m_writer.Path(devicePath, !fill ? Action::Stroke : stroke.pen ? Action::StrokeAndFill : Action::Fill);
        return;
    }
    // The fill is written first and without a pen, so that the dashes lie on top of it and no
    // solid outline fills their gaps.
    if (fill) {
        m_writer.SelectPen(std::nullopt);
        m_writer.SelectBrush(fill);
        m_writer.Path(devicePath, Action::Fill);
    }
    if (stroke.pen) {
        // DashSegments knows straight edges only, so curves are flattened here. This happens in
        // metafile units, which are finer than pixels, so the corners stay small.
        const QList<QPolygonF> figures = devicePath.toSubpathPolygons();
        DrawDashes(std::vector<QPolygonF>(figures.begin(), figures.end()), stroke);
    }
}

// QPicture records rectangles and lines as paths: straight figures go back to the metafile's
// own shapes, which every reader draws (and clips) alike.
bool EmfPaintEngine::DrawAsShape(const QPainterPath &path)
{
    QPolygonF points;
    // Accepts a single figure of straight lines: a curve or a second move returns false, and
    // drawPath then writes the figure as a path.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (i == 0 ? !e.isMoveTo() : !e.isLineTo())
            return false;
        points << QPointF(e);
    }
    if (points.size() < 2)
        return false;
    const PolygonDrawMode fillMode = path.fillRule() == Qt::WindingFill ? WindingMode : OddEvenMode;
    if (points.first() == points.last()) {
        if (const std::optional<QRectF> box = AsRectangle(points)) {
            drawRects(&*box, 1);
            return true;
        }
        // The repeated last point is left off because the polygon modes close the outline
        // themselves.
        drawPolygon(points.constData(), int(points.size()) - 1, fillMode);
        return true;
    }
    // An open figure is filled as if closed but stroked open.
    const bool filled = m_brush.style() != Qt::NoBrush &&
                        !(m_brush.style() == Qt::SolidPattern && m_brush.color().alpha() == 0);
    const bool stroked = m_pen.style() != Qt::NoPen;
    // Neither shape can do both: a polygon would stroke the closing side as well, and a polyline
    // has no fill. The path route handles this case.
    if (filled && stroked)
        return false;
    // Without a pen the closing side cannot be seen, so a polygon serves for a fill alone.
    drawPolygon(points.constData(), int(points.size()), filled ? fillMode : PolylineMode);
    return true;
}

void EmfPaintEngine::drawPath(const QPainterPath &path)
{
    // DrawAsShape returns true when it has dealt with the path, even if the shape turned out to be
    // unsupported.
    if (!StartDrawing() || DrawAsShape(path))
        return;
    const std::optional<Stroke> stroke = PenStroke();
    const Fill fill = BrushFill();
    if (stroke && fill.ok)
        DrawFigures(ToDevice().map(path), *stroke, fill.color);
}

// points are in metafile units. The pen and brush are resolved before the first record is written,
// so a shape whose fill cannot be expressed does not leave its outline behind.
void EmfPaintEngine::DrawPolygonInUnits(const QPolygonF &points, PolygonDrawMode mode)
{
    const std::optional<Stroke> stroke = PenStroke();
    // A polyline has no inside, so its brush is not looked at; a gradient brush left set on the
    // painter does not make a plain line unsupported.
    const Fill fill = mode == PolylineMode ? Fill{true, std::nullopt} : BrushFill();
    if (!stroke || !fill.ok || (!stroke->pen && !fill.color) || points.size() < 2 || !InRange(points.boundingRect()))
        return;
    const QPolygon rounded = UnitsPolygon(points);
    if (mode == PolylineMode) {
        if (!stroke->dashes.isEmpty()) {
            // Dashes are cut from the unrounded points, so their lengths do not pick up the
            // rounding of the corners.
            DrawDashes({points}, *stroke);
        } else {
            SelectStroke(*stroke);
            m_writer.Polyline(rounded);
        }
        return;
    }
    // Polygon takes no fill rule of its own, so the rule has to be set before it. Convex polygons
    // go with winding, which gives them the same area as odd-even.
    m_writer.SetFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    if (stroke->dashes.isEmpty()) {
        SelectStroke(*stroke);
        m_writer.SelectBrush(fill.color);
        m_writer.Polygon(rounded);
        return;
    }
    if (fill.color) {
        m_writer.SelectPen(std::nullopt);
        m_writer.SelectBrush(fill.color);
        m_writer.Polygon(rounded);
    }
    // DashSegments does not close a figure, so without the added first point the last side would
    // stay undashed.
    if (stroke->pen)
        DrawDashes({Closed(points)}, *stroke);
}

void EmfPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    if (!StartDrawing() || pointCount < 2)
        return;
    DrawPolygonInUnits(ToDevice().map(QPolygonF(QList<QPointF>(points, points + pointCount))), mode);
}

void EmfPaintEngine::drawRects(const QRectF *rects, int rectCount)
{
    if (!StartDrawing())
        return;
    const QTransform toDevice = ToDevice();
    // IsVector is asked on each turn because a rectangle may have ended the recording.
    for (int i = 0; i < rectCount && IsVector(); ++i) {
        if (!IsAxisAligned()) {
            // A rectangle record has upright sides, so a turned or sheared one is written as a
            // polygon of its four mapped corners.
            DrawPolygonInUnits(toDevice.map(Corners(rects[i])), OddEvenMode);
            continue;
        }
        const QRectF box = toDevice.mapRect(rects[i]);
        const std::optional<Stroke> stroke = PenStroke();
        const Fill fill = BrushFill();
        if (!stroke || !fill.ok || (!stroke->pen && !fill.color) || !InRange(box))
            return;
        // Each undashed rectangle gets one record for outline and fill; a dashed one is split into
        // a fill without a pen and dashes around the closed corners.
        if (stroke->dashes.isEmpty()) {
            SelectStroke(*stroke);
            m_writer.SelectBrush(fill.color);
            m_writer.Rectangle(UnitsRect(box));
            continue;
        }
        if (fill.color) {
            m_writer.SelectPen(std::nullopt);
            m_writer.SelectBrush(fill.color);
            m_writer.Rectangle(UnitsRect(box));
        }
        if (stroke->pen)
            DrawDashes({Closed(Corners(box))}, *stroke);
    }
}

void EmfPaintEngine::drawEllipse(const QRectF &rect)
{
    if (!StartDrawing())
        return;
    const std::optional<Stroke> stroke = PenStroke();
    const Fill fill = BrushFill();
    if (!stroke || !fill.ok)
        return;
    QPainterPath outline;
    outline.addEllipse(rect);
    // The ellipse record is described by an upright box and cannot hold a turned ellipse, and
    // dashes need an outline to walk along; both cases take the path route.
    if (!IsAxisAligned() || !stroke->dashes.isEmpty()) {
        DrawFigures(ToDevice().map(outline), *stroke, fill.color);
        return;
    }
    const QRectF box = ToDevice().mapRect(rect);
    if ((!stroke->pen && !fill.color) || !InRange(box))
        return;
    SelectStroke(*stroke);
    m_writer.SelectBrush(fill.color);
    m_writer.Ellipse(UnitsRect(box));
}

// The brush plays no part. Each line becomes a figure of its own, so a dash pattern starts anew on
// each, and the undashed lines share one record.
void EmfPaintEngine::drawLines(const QLineF *lines, int lineCount)
{
    if (!StartDrawing())
        return;
    const std::optional<Stroke> stroke = PenStroke();
    if (!stroke || !stroke->pen)
        return;
    const QTransform toDevice = ToDevice();
    std::vector<QPolygonF> figures;
    QRectF bounds;
    for (int i = 0; i < lineCount; ++i) {
        const QLineF line = toDevice.map(lines[i]);
        figures.push_back(QPolygonF{line.p1(), line.p2()});
        bounds |= figures.back().boundingRect();
    }
    // The common box is tested once for the whole batch, before the first record.
    if (figures.empty() || !InRange(bounds))
        return;
    if (!stroke->dashes.isEmpty()) {
        DrawDashes(figures, *stroke);
        return;
    }
    std::vector<QPolygon> segments;
    for (const QPolygonF &figure : figures)
        segments.push_back(UnitsPolygon(figure));
    SelectStroke(*stroke);
    m_writer.PolyPolyline(segments);
}

// A point is a dot of the pen's width: round for a round cap, square otherwise.
void EmfPaintEngine::drawPoints(const QPointF *points, int pointCount)
{
    if (!StartDrawing())
        return;
    const std::optional<Stroke> stroke = PenStroke();
    if (!stroke || !stroke->pen)
        return;
    // Dots get at least one pixel, as a thinner pen would make them nearly invisible.
    const qreal size = std::max(stroke->pen->width, kEmfUnitsPerPixel);
    const bool round = stroke->pen->cap == Qt::RoundCap;
    // The dot is a filled shape in the pen's colour. Stroking it as well would make it wider than
    // the pen.
    m_writer.SelectPen(std::nullopt);
    m_writer.SelectBrush(stroke->pen->color);
    const QTransform toDevice = ToDevice();
    for (int i = 0; i < pointCount; ++i) {
        const QPointF centre = toDevice.map(points[i]);
        const QRectF dot(centre.x() - size / 2, centre.y() - size / 2, size, size);
        // InRange has noted the reason by now, so the remaining points would not be of use to the
        // caller.
        if (!InRange(dot))
            return;
        if (round)
            m_writer.Ellipse(UnitsRect(dot));
        else
            m_writer.Rectangle(UnitsRect(dot));
    }
}

void EmfPaintEngine::drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source)
{
    if (StartDrawing())
        DrawImageInUnits(rect, pixmap.toImage(), source);
}

void EmfPaintEngine::drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                               Qt::ImageConversionFlags)
{
    if (StartDrawing())
        DrawImageInUnits(rect, image, source);
}

// rect is in painter coordinates and is mapped to units here; source is in pixels of the image.
void EmfPaintEngine::DrawImageInUnits(const QRectF &rect, const QImage &image, const QRectF &source)
{
    if (!IsAxisAligned()) {
        Unsupported(QStringLiteral("a rotated or sheared image"));
        return;
    }
    // Only whole pixels of the image can be written; the target shrinks with the source.
    const QRect pixels = source.toAlignedRect().intersected(image.rect());
    // This also keeps the two divisions below from dividing by zero.
    if (pixels.isEmpty() || source.width() <= 0 || source.height() <= 0)
        return;
    const qreal sx = rect.width() / source.width();
    const qreal sy = rect.height() / source.height();
    // A source from -2 to 8 shown in a rect from 0 to 20 has the scale 2. The image has pixels
    // from 0 on, so the part shown starts at (0 + 2) * 2 = 4 and is 8 * 2 = 16 wide, which leaves
    // the empty margin where QPainter would.
    const QRectF part(rect.x() + (pixels.x() - source.x()) * sx, rect.y() + (pixels.y() - source.y()) * sy,
                      pixels.width() * sx, pixels.height() * sy);
    const QTransform toDevice = ToDevice();
    const QRectF target = toDevice.mapRect(part);
    if (!InRange(target))
        return;
    QImage shown = pixels == image.rect() ? image : image.copy(pixels);
    // mapRect drops a mirroring scale; the image is mirrored instead.
    const bool mirrorX = (toDevice.m11() < 0) != (rect.width() < 0);
    const bool mirrorY = (toDevice.m22() < 0) != (rect.height() < 0);
    if (mirrorX || mirrorY)
        shown = shown.mirrored(mirrorX, mirrorY);
    m_writer.Image(UnitsRect(target), shown);
}

void EmfPaintEngine::drawTextItem(const QPointF &point, const QTextItem &textItem)
{
    if (!StartDrawing())
        return;
    const QString text = textItem.text();
    // Text is painted with the pen, so without one there is nothing to write.
    if (text.isEmpty() || m_pen.style() == Qt::NoPen)
        return;
    if (m_pen.brush().style() != Qt::SolidPattern) {
        Unsupported(QStringLiteral("text filled with a gradient or a pattern"));
        return;
    }
    if (m_pen.color().alpha() == 0)
        return;
    const std::optional<QRgb> color = OpaqueColor(m_pen.color(), "translucent text");
    if (!color)
        return;
    if (textItem.renderFlags() & QTextItem::RightToLeft) {
        Unsupported(QStringLiteral("right-to-left text"));
        return;
    }
    // A metafile font turns and scales, but neither shears, mirrors nor stretches.
    const QTransform &t = m_transform;
    const qreal det = t.determinant();
    const qreal scale = std::sqrt(std::abs(det));
    const qreal tolerance = 1e-9 * std::max<qreal>(scale, 1);
    // A turn with an even scale has m11 equal to m22 and m12 equal to -m21, with a positive
    // determinant. A mirror makes the determinant negative, and the negated test also catches zero
    // and NaN. The tolerance grows with the scale because sines and cosines leave small rounding
    // errors in the matrix.
    if (!(det > 0) || std::abs(t.m11() - t.m22()) > tolerance || std::abs(t.m12() + t.m21()) > tolerance) {
        Unsupported(QStringLiteral("text under a shear, a mirror or an uneven scale"));
        return;
    }
    const QFont font = textItem.font();
    const QRawFont raw = QRawFont::fromFont(font);
    // The raw font tells the size really in use. Without it a font set in points is converted by
    // the device's resolution: 12 points at 96 dpi are 16 pixels.
    const qreal pixelSize = raw.isValid()            ? raw.pixelSize()
                            : font.pixelSize() > 0   ? qreal(font.pixelSize())
                                                     : font.pointSizeF() * paintDevice()->logicalDpiY() / 72.0;
    // Each UTF-16 unit's advance (the second of a surrogate pair none), stretched to the
    // item's width so that the text ends where QPainter ends it.
    const QFontMetricsF metrics(font);
    std::vector<qreal> advances(size_t(text.size()), 0);
    qreal total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        advances[size_t(i)] = metrics.horizontalAdvance(text.mid(i, pair ? 2 : 1));
        total += advances[size_t(i)];
        if (pair)
            ++i;
    }
    // Advances measured one by one miss kerning, for example. If they add up to 98 and the item is
    // 100 wide, each is stretched by 100/98; a sum of zero leaves them alone.
    const qreal stretch = total > 0 ? textItem.width() / total : 1;
    const qreal toUnits = stretch * scale * kEmfUnitsPerPixel;
    std::vector<int32_t> dx(advances.size());
    qreal position = 0;
    for (size_t i = 0; i < advances.size(); ++i) {
        // Rounding the running position instead of each advance keeps the error from adding up.
        // Three advances of 10.4 units end at 10, 21 and 31, giving steps of 10, 11 and 10;
        // rounded singly they would fall short at 30.
        const int from = Units(position * toUnits);
        position += advances[i];
        dx[i] = Units(position * toUnits) - from;
    }
    const QPointF reference = ToDevice().map(point);
    if (!InRange(QRectF(reference, QSizeF(1, 1))))
        return;
    // Page angles run clockwise (y points down); a font's escapement counter-clockwise.
    const qreal degrees = std::atan2(t.m12(), t.m11()) * 180 / std::numbers::pi;
    // Counted in tenths of a degree and brought into 0 to 3599. A clockwise turn of 30 degrees
    // gives -300, the remainder keeps its minus sign, and adding 3600 makes it 3300.
    int escapement = Units(-degrees * 10) % 3600;
    if (escapement < 0)
        escapement += 3600;
    EmfRecordWriter::Font emfFont;
    emfFont.family = font.family();
    // A tiny scale may round the size to 0, so it is held at one unit or more.
    emfFont.height = std::max(Units(pixelSize * scale * kEmfUnitsPerPixel), 1);
    emfFont.weight = std::clamp(int(font.weight()), 1, 1000);
    // Oblique fonts count as italic too.
    emfFont.italic = font.style() != QFont::StyleNormal;
    emfFont.escapement = escapement;
    m_writer.Text(UnitsPoint(reference), text, dx, emfFont, *color);
}

// QPainter marks what has changed since the last call, and just those parts are read; the members
// keep the rest for later drawing.
void EmfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyBackgroundMode)
        m_backgroundMode = state.backgroundMode();
    if (flags & DirtyCompositionMode)
        m_composition = state.compositionMode();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    // Before the clip: a clip comes in the coordinates of the transform set with it.
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyClipPath)
        ChangeClip(state.clipOperation(), state.clipPath());
    if (flags & DirtyClipRegion) {
        // A region is turned into a path so that both kinds of clip share ChangeClip.
        QPainterPath path;
        path.addRegion(state.clipRegion());
        ChangeClip(state.clipOperation(), path);
    }
    if (flags & DirtyClipEnabled) {
        // Switching the clip off leaves m_clip in place, so switching it on again brings back the
        // same clip.
        m_clipEnabled = state.isClipEnabled();
        m_clipChanged = true;
    }
}

// The clip is kept in metafile units, mapped by the transform in force now. Later changes of the
// transform therefore do not move it.
void EmfPaintEngine::ChangeClip(Qt::ClipOperation operation, const QPainterPath &logicalPath)
{
    m_clipChanged = true;
    if (operation == Qt::NoClip) {
        m_clip.reset();
        return;
    }
    QPainterPath device = ToDevice().map(logicalPath);
    // A clip far larger than the picture (QPainter's "everything") is cut to the picture,
    // which keeps its coordinates in range.
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(paintDevice()->width(), paintDevice()->height()))
                             .adjusted(-1, -1, 1, 1);
    const QRectF frameUnits = QTransform::fromScale(kEmfUnitsPerPixel, kEmfUnitsPerPixel).mapRect(frame);
    // A clip that lies within the frame keeps its path as it is; intersecting would rebuild it for
    // no gain.
    if (!frameUnits.contains(device.controlPointRect())) {
        QPainterPath framePath;
        framePath.addRect(frameUnits);
        device = device.intersected(framePath);
    }
    // Intersecting with no clip set is the same as setting one, as nothing was cut off before.
    if (operation == Qt::IntersectClip && m_clip)
        m_clip = m_clip->intersected(device);
    else
        m_clip = device;
}

// Called by StartDrawing, so several clip changes between two drawings lead to one write. m_clip
// already holds the intersection of the steps before, so what goes out is the complete clip.
void EmfPaintEngine::FlushClip()
{
    if (!m_clipChanged)
        return;
    m_clipChanged = false;
    if (m_clipEnabled && m_clip)
        m_writer.ClipTo(*m_clip);
    else
        m_writer.ResetClip();
}
