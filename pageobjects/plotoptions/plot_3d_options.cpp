#include "pageobjects/plotoptions/plot_3d_options.h"

void TPlot3DOptions::SetDefaults()
{
    view3D = false;
    threeDPercent = 15;
    zoom = 100;
    rotation = 340;
    elevation = 345;
    horizOffset = 0;
    vertOffset = 0;
    perspective = 15;
    surfaceDepth = 10;
}

void TPlot3DOptions::SetSurfaceDefaults()
{
    view3D = true;
    threeDPercent = 15;
    zoom = 90;
    rotation = 325;
    elevation = 345;
    horizOffset = 0;
    vertOffset = 0;
    perspective = 15;
    surfaceDepth = 20;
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
