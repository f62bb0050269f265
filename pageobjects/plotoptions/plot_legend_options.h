#pragma once

#include "pageobjects/plotoptions/plot_enums.h"

// The chart's legend. A new record is all zero with a new font until SetDefaults.
class TPlotLegendOptions : public TOptionRecord
{
public:
    bool isVisible = false;
    TLegendAlignment position = laLeft;
    qint32 margin = 0;  // both the vertical and the horizontal margin
    qint32 topPos = 0;  // percent of the chart height
    TColor backColor = 0;
    qint32 shadowSize = 0;
    TColor shadowColor = 0;
    bool resizeChart = false; // the chart shrinks to make room
    TFont font;

    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("TPlotLegendOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    // A source of another class is ignored.
    void Assign(const TOptionRecord &source) override;
};
