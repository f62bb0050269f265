/*
 * Measures the room the axes need and paints axes, grid and walls, with every point sent through
 * the chart's projection so that 2D and 3D share one path. Tick values come from the axis, so its
 * range and increment must be set before measuring, and its pixel span too before drawing.
 * AxisSpace and DrawTitle add up the same tick, gap, label and title extents; a change to one has
 * to be made in the other, or the title leaves the space reserved for it.
 */
#include "platform/chart/chart_axis_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "platform/chart/axis_label.h"
#include "platform/chart/chart.h"

namespace chart {

namespace {

constexpr int kLabelGap = 2;
constexpr double kPi = 3.14159265358979323846;

// Gives the upright box that encloses the turned one: 40 × 10 at 90 degrees becomes 10 × 40.
// Multiples of 180 return the size untouched, free of rounding from the sine and cosine.
QSizeF Rotated(const QSizeF &size, int angle)
{
    if (angle % 180 == 0)
        return size;
    const double a = angle * kPi / 180;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    return QSizeF(size.width() * c + size.height() * s, size.width() * s + size.height() * c);
}

// The screen point of an axis value on the axis line, and the outward direction.
QPointF AxisPoint(const TChart &chart, const TChartAxis &axis, double value)
{
    const QRect r = chart.ChartRect();
    const TChartProjection &p = chart.Projection();
    switch (axis.Kind()) {
    case TAxisKind::Bottom: return p.Project(axis.CalcPosValueF(value), r.bottom(), 0);
    case TAxisKind::Left: return p.Project(r.left(), axis.CalcPosValueF(value), 0);
    case TAxisKind::Depth: break;
    }
    return p.Project(r.right(), r.bottom(), axis.CalcPosValueF(value));
}

// A unit vector in screen coordinates, where y grows downwards. It is not projected, so ticks and
// labels leave the axis straight down or sideways in 3D as well. Along and HalfExtent rely on its
// length of 1 and on one component being zero.
QPointF Outward(const TChartAxis &axis)
{
    switch (axis.Kind()) {
    case TAxisKind::Bottom: return QPointF(0, 1);
    case TAxisKind::Left: return QPointF(-1, 0);
    case TAxisKind::Depth: break;
    }
    return QPointF(1, 0);
}

// Where a pixel position along the axis (from MinorTickPositions) lies on the screen.
QPointF AxisPointAtPosition(const TChart &chart, const TChartAxis &axis, int position)
{
    const QRect r = chart.ChartRect();
    const TChartProjection &p = chart.Projection();
    switch (axis.Kind()) {
    case TAxisKind::Bottom: return p.Project(position, r.bottom(), 0);
    case TAxisKind::Left: return p.Project(r.left(), position, 0);
    case TAxisKind::Depth: break;
    }
    return p.Project(r.right(), r.bottom(), position);
}

// The dot product tells how far out a point lies. For the left axis, whose direction is (-1, 0), x
// = 50 gives -50 and x = 40 gives -40, so the larger result is the one further out.
double Along(const QPointF &v, const QPointF &direction)
{
    return v.x() * direction.x() + v.y() * direction.y();
}

// Half the extent of a box along the (axis-parallel) outward direction.
double HalfExtent(const QSizeF &size, const QPointF &out)
{
    return (size.width() * std::fabs(out.x()) + size.height() * std::fabs(out.y())) / 2;
}

bool TitleShown(const TChartAxis &axis)
{
    return axis.Title.Visible && !axis.Title.Caption.isEmpty();
}

QSizeF TitleSize(const TChartAxis &axis, QPaintDevice *device)
{
    // Measuring against the paint device makes the size follow its resolution; without a device
    // the font's default metrics are used.
    const QFontMetricsF fm = device ? QFontMetricsF(axis.Title.Font, device) : QFontMetricsF(axis.Title.Font);
    return Rotated(QSizeF(fm.horizontalAdvance(axis.Title.Caption), fm.height()), axis.Title.Angle);
}

double LabelExtent(const TChart &chart, const TChartAxis &axis, QPaintDevice *device)
{
    if (!axis.LabelsVisible)
        return 0;
    const QSizeF size = LargestLabel(chart, axis, device);
    // Only the extent perpendicular to the axis matters here: height below the bottom axis, width
    // beside the others.
    return axis.Kind() == TAxisKind::Bottom ? size.height() : size.width();
}

} // namespace

QSizeF LargestLabel(const TChart &chart, const TChartAxis &axis, QPaintDevice *device)
{
    QSizeF largest(0, 0);
    for (double v : axis.MajorTickValues()) {
        const QString text = chart.AxisLabel(axis, v);
        if (text.isEmpty())
            continue;
        const QSizeF s = Rotated(AxisLabelSize(text, axis.LabelsFont, axis.LabelsExponent, device), axis.LabelsAngle);
        // Width and height grow separately, so the result may fit no single label: 40 × 10 and 20
        // × 15 give 40 × 15.
        largest = largest.expandedTo(s);
    }
    // With no label text at all, one line of height is still kept but no width, so the bottom axis
    // holds its room while the left and depth axes reserve nothing for labels.
    if (largest.isNull()) {
        const QFontMetricsF fm = device ? QFontMetricsF(axis.LabelsFont, device) : QFontMetricsF(axis.LabelsFont);
        largest = QSizeF(0, fm.height());
    }
    return largest;
}

int AxisSpace(const TChart &chart, const TChartAxis &axis, QPaintDevice *device)
{
    if (!axis.Visible)
        return 0;
    // With a tick of 4, a label height of 12 and a title height of 14, a bottom axis takes 4 + 2 +
    // 12, then 2 + 14, then a closing gap of 2, which is 36 pixels.
    double space = axis.TickLength + kLabelGap + LabelExtent(chart, axis, device);
    if (TitleShown(axis)) {
        const QSizeF t = TitleSize(axis, device);
        space += kLabelGap + (axis.Kind() == TAxisKind::Bottom ? t.height() : t.width());
    }
    return int(std::ceil(space)) + kLabelGap;
}

void DrawWalls(QPainter &painter, const TChart &chart)
{
    const TChartWall &wall = chart.BackWall;
    if (!wall.Visible)
        return;
    const QRect r = chart.ChartRect();
    const TChartProjection &p = chart.Projection();
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide under any painter transform.
    painter.setPen(QPen(wall.PenColor, 0));
    if (!p.Is3D()) {
        painter.setBrush(wall.Transparent ? QBrush(Qt::NoBrush) : QBrush(wall.Color));
        // QPainter outlines a rectangle one pixel beyond its width and height, so it is shrunk by
        // one to stay within the plot.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    const double d = p.Depth();
    // Corners must be listed in order around the face, since the polygon joins them as given. A
    // transparent wall loses its fill but keeps its outline.
    auto face = [&](std::initializer_list<TPoint3D> corners, const QColor &colour) {
        QPolygonF polygon;
        for (const TPoint3D &c : corners)
            polygon << p.Project(c);
        painter.setBrush(wall.Transparent ? QBrush(Qt::NoBrush) : QBrush(colour));
        painter.drawPolygon(polygon);
    };
    const double l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    // Back wall, left wall and floor, in that order; the last two are slightly darkened so that
    // the faces can be told apart.
    face({{l, t, d}, {rr, t, d}, {rr, b, d}, {l, b, d}}, wall.Color);
    face({{l, t, 0}, {l, t, d}, {l, b, d}, {l, b, 0}}, wall.Color.darker(108));
    face({{l, b, 0}, {rr, b, 0}, {rr, b, d}, {l, b, d}}, wall.Color.darker(115));
}

void DrawGrid(QPainter &painter, const TChart &chart, const TChartAxis &axis)
{
    if (!axis.Visible || !axis.GridVisible)
        return;
    const QRect r = chart.ChartRect();
    const TChartProjection &p = chart.Projection();
    const double d = p.Depth();
    QPen pen(axis.GridColor, 0, axis.GridStyle);
    painter.setPen(pen);
    // Bottom and left grid lines lie on the back wall at depth d. In 3D each is carried forward to
    // the front edge, over the floor or the left wall, where it meets its tick.
    for (double v : axis.MajorTickValues()) {
        const double pos = axis.CalcPosValueF(v);
        switch (axis.Kind()) {
        case TAxisKind::Bottom:
            painter.drawLine(p.Project(pos, r.top(), d), p.Project(pos, r.bottom(), d));
            if (p.Is3D())
                painter.drawLine(p.Project(pos, r.bottom(), 0), p.Project(pos, r.bottom(), d));
            break;
        case TAxisKind::Left:
            painter.drawLine(p.Project(r.left(), pos, d), p.Project(r.right(), pos, d));
            if (p.Is3D())
                painter.drawLine(p.Project(r.left(), pos, 0), p.Project(r.left(), pos, d));
            break;
        case TAxisKind::Depth:
            painter.drawLine(p.Project(r.left(), r.bottom(), pos), p.Project(r.right(), r.bottom(), pos));
            break;
        }
    }
}

namespace {

void DrawLineAndTicks(QPainter &painter, const TChart &chart, const TChartAxis &axis, const std::vector<double> &majors)
{
    const QPointF out = Outward(axis);
    painter.setPen(QPen(axis.AxisColor, 0));
    // The span's ends are turned back into values because AxisPoint takes a value. On the left
    // axis low receives the upper value, as its span starts there; the line drawn is the same
    // either way.
    const double low = axis.CalcPosPoint(axis.IStartPos()), high = axis.CalcPosPoint(axis.IEndPos());
    painter.drawLine(AxisPoint(chart, axis, low), AxisPoint(chart, axis, high));
    for (double v : majors) {
        const QPointF at = AxisPoint(chart, axis, v);
        painter.drawLine(at, at + out * axis.TickLength);
    }
    // These are pixel positions that the hook may have moved, so they are projected directly
    // instead of being converted from values.
    for (int position : axis.MinorTickPositions(majors)) {
        const QPointF at = AxisPointAtPosition(chart, axis, position);
        painter.drawLine(at, at + out * axis.MinorTickLength);
    }
}

void DrawLabels(QPainter &painter, const TChart &chart, const TChartAxis &axis, const std::vector<double> &majors)
{
    const QPointF out = Outward(axis);
    painter.setPen(axis.LabelsFontColor);
    for (double v : majors) {
        const QString text = chart.AxisLabel(axis, v);
        if (text.isEmpty())
            continue;
        const QSizeF size =
            Rotated(AxisLabelSize(text, axis.LabelsFont, axis.LabelsExponent, painter.device()), axis.LabelsAngle);
        // The label is placed by its centre, so half its extent is added: a tick of 4, the gap of
        // 2 and a label 12 high put the centre 12 pixels below the axis, and its upper edge 2
        // pixels past the tick.
        const QPointF centre = AxisPoint(chart, axis, v) + out * (axis.TickLength + kLabelGap + HalfExtent(size, out));
        DrawAxisLabel(painter, centre, text, axis.LabelsFont, axis.LabelsExponent, axis.LabelsAngle);
    }
}

// The title sits beyond the labels, centred on the axis, measured from the axis's
// outermost screen point so that a tilted 3D edge does not run into it.
void DrawTitle(QPainter &painter, const TChart &chart, const TChartAxis &axis)
{
    const QPointF out = Outward(axis);
    const double low = axis.CalcPosPoint(axis.IStartPos()), high = axis.CalcPosPoint(axis.IEndPos());
    const QPointF a = AxisPoint(chart, axis, low), b = AxisPoint(chart, axis, high);
    const QSizeF t = TitleSize(axis, painter.device());
    const double edge = std::max(Along(a, out), Along(b, out));
    const double offset = edge + axis.TickLength + kLabelGap + LabelExtent(chart, axis, painter.device()) + kLabelGap +
                          HalfExtent(t, out);
    QPointF centre = (a + b) / 2;
    // Moves the title only in the outward direction, keeping it centred along the axis. If the
    // centre lies at 200 and offset is 240, it shifts by 40.
    centre += out * (offset - Along(centre, out));
    painter.save();
    painter.translate(centre);
    // Title angles count counter-clockwise while QPainter turns clockwise for positive angles,
    // hence the minus sign.
    painter.rotate(-axis.Title.Angle);
    painter.setFont(axis.Title.Font);
    painter.setPen(axis.Title.FontColor);
    const QFontMetricsF fm(axis.Title.Font, painter.device());
    const double w = fm.horizontalAdvance(axis.Title.Caption);
    // drawText expects the baseline, not the top of the text. With a height of 14 and a descent of
    // 3 it lies at 7 - 3 = 4 below the centre, which centres the line's box on the origin.
    painter.drawText(QPointF(-w / 2, fm.height() / 2 - fm.descent()), axis.Title.Caption);
    painter.restore();
}

} // namespace

void DrawAxis(QPainter &painter, const TChart &chart, const TChartAxis &axis)
{
    if (!axis.Visible)
        return;
    // Computed once and shared, so that ticks and labels stand at the same values.
    const std::vector<double> majors = axis.MajorTickValues();
    DrawLineAndTicks(painter, chart, axis, majors);
    if (axis.LabelsVisible)
        DrawLabels(painter, chart, axis, majors);
    if (TitleShown(axis))
        DrawTitle(painter, chart, axis);
}

} // namespace chart
