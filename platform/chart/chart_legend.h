#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <vector>

#include "platform/chart/chart_enums.h"

class QPainter;
class QPaintDevice;

namespace chart {

class TChartSeries;

// The legend: one entry (symbol and title) per series that is visible and shown in the
// legend, in series order. A point series without points makes a legend-only entry.
struct TChartLegend
{
    bool Visible = true;
    TLegendAlignment Alignment = laRight;
    QFont Font = QFont(QStringLiteral("Arial"), 8);
    QColor FontColor = Qt::black;
    int SymbolWidth = 20; // pixels; 0 draws no symbols
    int VertMargin = 0;   // pixels between the legend and the chart's edge
    int HorizMargin = 0;
    int TopPos = 10; // top of a left or right legend, percent of the chart height
    QColor Color = Qt::white;
    bool FrameVisible = true;
    int ShadowSize = 3;
    QColor ShadowColor = Qt::black;
    bool ResizeChart = true; // the plot shrinks to make room

    QSize Size(const std::vector<const TChartSeries *> &entries, QPaintDevice *device) const;
    void Draw(QPainter &painter, const std::vector<const TChartSeries *> &entries, const QRect &box) const;
};

} // namespace chart
