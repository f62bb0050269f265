#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>

#include "platform/chart/chart_enums.h"

class QPainter;
class QPaintDevice;

namespace chart {

// The head title above the plot or the foot title below it: lines of text in a box.
struct TChartTitle
{
    QStringList Text;
    QFont Font = QFont(QStringLiteral("Arial"), 10);
    QColor FontColor = Qt::black;
    TAlignment Alignment = taCenter;
    bool Visible = true;
    QColor Color = QColor(192, 192, 192); // the box fill
    bool Transparent = true;              // no box fill
    QColor ShadowColor = Qt::black;
    int ShadowSize = 0; // pixels; drawn only under a filled box

    bool Shown() const;
    // Height the title takes (0 when not shown).
    int Height(QPaintDevice *device) const;
    // Draws the title in the band [top, top + Height) across the given horizontal span.
    void Draw(QPainter &painter, int left, int right, int top) const;
};

} // namespace chart
