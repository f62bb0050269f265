#pragma once

#include "pageobjects/plotoptions/plot_enums.h"

// The chart's 3D view. Every field is 0 until one of the default operations runs.
class TPlot3DOptions : public TOptionRecord
{
public:
    bool view3D = false;
    qint32 threeDPercent = 0; // depth of the effect, percent
    qint32 zoom = 0;          // percent
    qint32 rotation = 0;      // degrees
    qint32 elevation = 0;     // degrees
    qint32 horizOffset = 0;   // pixels
    qint32 vertOffset = 0;    // pixels
    qint32 perspective = 0;   // percent
    qint32 surfaceDepth = 0;  // depth factor given to every surface series

    void SetDefaults();        // flat view
    void SetSurfaceDefaults(); // the view of a new surface plot

    QString ClassName() const override { return QStringLiteral("TPlot3DOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    // A source of another class is ignored.
    void Assign(const TOptionRecord &source) override;

private:
    void SetView(bool on, qint32 zoomPercent, qint32 rotationDegrees, qint32 depth);
};
