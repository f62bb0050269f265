#pragma once

#include "pageobjects/plotoptions/plot_enums.h"

// One chart axis. A new record is all zero with new fonts until SetDefaults.
class TPlotAxisOptions : public TOptionRecord
{
public:
    TColor axisColor = 0; // axis line and grid lines
    bool showGridLines = false;
    bool isScaleAuto = false;
    bool isScaleMaxAuto = false;
    qint32 scaleMax = 0;
    bool isScaleMinAuto = false;
    qint32 scaleMin = 0;
    // Intervals into which the histogram divides the axis for its tick increment.
    qint32 numTickMarks = 0;
    bool isVisible = false;
    QString titleText;
    TFont titleFont;
    qint32 titleAngle = 0; // degrees
    qint32 titleSize = 0;  // pixels; kept in the stored form only
    bool labelVisible = false;
    TFont labelFont;
    qint32 labelAngle = 0;

    // Automatic range (fixed range 0..1024 kept for when it is switched off), 4 tick
    // intervals, no grid, fonts "Arial".
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("TPlotAxisOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    // A source of another class is ignored.
    void Assign(const TOptionRecord &source) override;
};
