#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <array>

namespace chart {

// The chart's 3D options (angles in degrees; 360 and 0 both mean "none").
struct TView3DOptions
{
    bool View3D = false;
    int Chart3DPercent = 15; // depth of the 3D box, percent of the plot's smaller side
    int Zoom = 100;          // percent
    int Rotation = 345;      // about the vertical axis
    int Elevation = 345;     // about the horizontal axis
    int HorizOffset = 0;     // pixels
    int VertOffset = 0;      // pixels
    int Perspective = 15;    // percent; 0 is a parallel projection
    // Oblique instead of rotated: the depth runs up and to the right at OrthoAngle degrees,
    // and rotation, elevation and perspective are not used.
    bool Orthogonal = false;
    int OrthoAngle = 45;
};

// A point of the 3D box: x and y are plot pixels of the front face, z runs from the
// front (0) to the back (Depth()).
struct TPoint3D
{
    double x = 0;
    double y = 0;
    double z = 0;
};

// Projection of the 3D box onto the screen: rotation about the box centre, perspective,
// then a fit that keeps the projected box inside the plot rectangle, the 3D zoom about
// its centre and the offsets. Without 3D it is the identity on the front face.
class TChartProjection
{
public:
    TChartProjection() = default;
    TChartProjection(const QRectF &plot, double depth, const TView3DOptions &options);

    bool Is3D() const { return m_3d; }
    double Depth() const { return m_depth; }
    const QRectF &Plot() const { return m_plot; }

    QPointF Project(const TPoint3D &p) const;
    QPointF Project(double x, double y, double z) const { return Project(TPoint3D{x, y, z}); }
    // Distance from the viewer after rotation (larger is farther); orders faces back to front.
    double ViewDepth(const TPoint3D &p) const;
    // The point of plane z that projects to the screen point (exact: a plane maps by a homography).
    QPointF Unproject(const QPointF &screen, double z) const;
    // Maps front-face coordinates of plane z to the screen, for drawing flat shapes there.
    QTransform PlaneTransform(double z) const;
    // The outline of the projected box (its convex hull), for clipping.
    QPolygonF Outline() const;

private:
    TPoint3D Rotate(const TPoint3D &p) const;
    QPointF Raw(const TPoint3D &p) const;

    bool m_3d = false;
    QRectF m_plot;
    double m_depth = 0;
    double m_cosA = 1, m_sinA = 0, m_cosE = 1, m_sinE = 0;
    double m_focal = 0; // 0: parallel
    bool m_oblique = false;
    double m_obliqueX = 0, m_obliqueY = 0;
    double m_scale = 1;
    QPointF m_shift;
};

} // namespace chart
