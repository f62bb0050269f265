/*
 * Maps points of the plot box to the screen and back. The constructor reduces the options to
 * sines, cosines and a focal length, then runs the eight box corners through Raw to find the scale
 * and shift. Project is Raw followed by that scale and shift, and PlaneTransform, Unproject and
 * Outline all build on Project, so they stay consistent with it. ViewDepth needs only Rotate,
 * because the fit does not change which point is farther.
 */
#include "platform/chart/chart_view3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace chart {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Builds the hull as two chains over the sorted points, one left to right and one back. Popping
// while the cross product is zero or negative also drops duplicate and collinear points. There
// must be at least one point, since the second loop starts from size() - 1.
QPolygonF ConvexHull(std::vector<QPointF> points)
{
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](const QPointF &o, const QPointF &a, const QPointF &b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> hull(2 * points.size());
    std::size_t k = 0;
    for (const QPointF &p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // t stops the second chain from popping points of the first. The decrement in the condition
    // skips the last sorted point, which is already in the hull.
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The second chain ends on the starting point again, so that repeated entry is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    return QPolygonF(QList<QPointF>(hull.begin(), hull.end()));
}

} // namespace

TChartProjection::TChartProjection(const QRectF &plot, double depth, const TView3DOptions &options)
    : m_3d(options.View3D), m_plot(plot), m_depth(options.View3D ? std::max(0.0, depth) : 0)
{
    if (!m_3d)
        return;
    const double a = (options.Rotation % 360) * kPi / 180;
    const double e = (options.Elevation % 360) * kPi / 180;
    m_oblique = options.Orthogonal;
    const double o = options.OrthoAngle * kPi / 180;
    m_obliqueX = std::cos(o);
    // Screen y grows downwards, so the minus sign makes a positive angle lift the back of the box.
    m_obliqueY = -std::sin(o);
    m_cosA = std::cos(a);
    m_sinA = std::sin(a);
    m_cosE = std::cos(e);
    m_sinE = std::sin(e);
    // A stronger perspective means a shorter focal length: a 400 x 300 plot with depth 45 at 15
    // percent gives 745 * 50 / 15, about 2483.
    if (options.Perspective > 0 && !m_oblique)
        m_focal = (plot.width() + plot.height() + m_depth) * 50.0 / options.Perspective;

    // Fit: the projected corners of the box fill the plot rectangle as the front face did.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (double z : {0.0, m_depth})
        for (double x : {plot.left(), plot.right()})
            for (double y : {plot.top(), plot.bottom()}) {
                // Raw must not depend on m_scale or m_shift, which are derived from these results.
                // The angles, focal length, plot and depth it reads are already set.
                const QPointF q = Raw({x, y, z});
                minX = std::min(minX, q.x());
                maxX = std::max(maxX, q.x());
                minY = std::min(minY, q.y());
                maxY = std::max(maxY, q.y());
            }
    const double w = maxX - minX, h = maxY - minY;
    double fit = 1;
    // A box that projects to no width or height keeps a fit of 1 instead of dividing by zero.
    if (w > 0 && h > 0)
        fit = std::min(plot.width() / w, plot.height() / h);
    m_scale = fit * std::max(1, options.Zoom) / 100.0;
    const QPointF projectedCentre((minX + maxX) / 2, (minY + maxY) / 2);
    // The shift puts the centre of the projected bounds on the plot centre after scaling; the user
    // offsets are added last and so are not zoomed.
    m_shift = plot.center() - projectedCentre * m_scale + QPointF(options.HorizOffset, options.VertOffset);
}

TPoint3D TChartProjection::Rotate(const TPoint3D &p) const
{
    // The front face (z = 0) is only moved relative to the plot centre here; depth slides a point
    // along the oblique direction.
    if (m_oblique)
        return {p.x - m_plot.center().x() + p.z * m_obliqueX, p.y - m_plot.center().y() + p.z * m_obliqueY, p.z};
    const double cx = m_plot.center().x(), cy = m_plot.center().y(), cz = m_depth / 2;
    const double dx = p.x - cx, dy = p.y - cy, dz = p.z - cz;
    // Rotation turns the back of the box to the right, elevation lifts it (screen y is down).
    const double x1 = dx * m_cosA - dz * m_sinA;
    const double z1 = dx * m_sinA + dz * m_cosA;
    const double y2 = dy * m_cosE + z1 * m_sinE;
    const double z2 = -dy * m_sinE + z1 * m_cosE;
    return {x1, y2, z2};
}

QPointF TChartProjection::Raw(const TPoint3D &p) const
{
    const TPoint3D r = Rotate(p);
    double s = 1;
    // With a focal length of 1000, a point at z = 250 shrinks to 0.8. The floor of 5 percent of
    // the focal length limits magnification to 20 and keeps the divisor positive for points close
    // to the eye.
    if (m_focal > 0)
        s = m_focal / std::max(m_focal + r.z, m_focal * 0.05);
    return QPointF(m_plot.center().x() + r.x * s, m_plot.center().y() + r.y * s);
}

QPointF TChartProjection::Project(const TPoint3D &p) const
{
    if (!m_3d)
        return QPointF(p.x, p.y);
    return Raw(p) * m_scale + m_shift;
}

double TChartProjection::ViewDepth(const TPoint3D &p) const
{
    return m_3d ? Rotate(p).z : p.z;
}

QTransform TChartProjection::PlaneTransform(double z) const
{
    if (!m_3d)
        return QTransform();
    const QRectF &r = m_plot;
    QPolygonF from, to;
    from << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
    for (const QPointF &c : from)
        to << Project(c.x(), c.y(), z);
    QTransform t;
    // A plane seen edge-on collapses to a line and has no such mapping; the identity is the
    // fallback.
    if (!QTransform::quadToQuad(from, to, t))
        return QTransform();
    return t;
}

QPointF TChartProjection::Unproject(const QPointF &screen, double z) const
{
    if (!m_3d)
        return screen;
    bool invertible = false;
    const QTransform inverse = PlaneTransform(z).inverted(&invertible);
    return invertible ? inverse.map(screen) : screen;
}

QPolygonF TChartProjection::Outline() const
{
    std::vector<QPointF> corners;
    for (double z : {0.0, m_depth})
        for (double x : {m_plot.left(), m_plot.right()})
            for (double y : {m_plot.top(), m_plot.bottom()})
                corners.push_back(Project(x, y, z));
    return ConvexHull(std::move(corners));
}

} // namespace chart
