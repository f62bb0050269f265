/*
 * Both default views go through SetView, which writes every field, so nothing of an earlier view
 * survives a reset.
 */
#include "pageobjects/plotoptions/plot_3d_options.h"

void TPlot3DOptions::SetView(bool on, qint32 zoomPercent, qint32 rotationDegrees, qint32 depth)
{
    view3D = on;
    threeDPercent = 15;
    zoom = zoomPercent;
    rotation = rotationDegrees;
    // 345 degrees is the same angle as -15, since 345 - 360 = -15.
    elevation = 345;
    horizOffset = 0;
    vertOffset = 0;
    perspective = 15;
    surfaceDepth = depth;
}

void TPlot3DOptions::SetDefaults()
{
    // The flat view still gets a zoom and angles, so turning on view3D alone later finds 100
    // percent and 340 degrees instead of zeros.
    SetView(false, 100, 340, 10);
}

void TPlot3DOptions::SetSurfaceDefaults()
{
    SetView(true, 90, 325, 20);
}

void TPlot3DOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Boolean("view3D", view3D);
    v.Integer("threeDPercent", threeDPercent);
    v.Integer("zoom", zoom);
    v.Integer("rotation", rotation);
    v.Integer("elevation", elevation);
    v.Integer("horizOffset", horizOffset);
    v.Integer("vertOffset", vertOffset);
    v.Integer("perspective", perspective);
    v.Integer("surfaceDepth", surfaceDepth);
}

void TPlot3DOptions::Assign(const TOptionRecord &source)
{
    if (const auto *s = dynamic_cast<const TPlot3DOptions *>(&source))
        *this = *s;
}
