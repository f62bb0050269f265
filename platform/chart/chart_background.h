#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "platform/chart/chart_enums.h"

class QPainter;

namespace chart {

// The gradient runs from StartColor at the side (or centre, or corner) the direction
// names first to EndColor at the opposite one.
struct TChartGradient
{
    bool Visible = false;
    QColor StartColor = Qt::white;
    QColor EndColor = Qt::blue;
    TGradientDirection Direction = gdTopBottom;
};

// The chart panel behind everything: a colour or a gradient, then an optional picture.
struct TChartBackground
{
    QColor Color = Qt::white;
    TChartGradient Gradient;
    QImage BackImage;
    TTeeBackImageMode BackImageMode = pbmStretch;

    void Paint(QPainter &painter, const QRect &bounds) const;
};

// The wall behind the series (the plot rectangle; in 3D also the left wall and floor).
struct TChartWall
{
    bool Visible = true;
    QColor Color = Qt::white;
    bool Transparent = false;
    QColor PenColor = Qt::black;
};

} // namespace chart
