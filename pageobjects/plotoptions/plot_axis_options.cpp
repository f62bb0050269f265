/*
 * Resets an axis record, presents its fields to a visitor by name and copies it from another axis
 * record. Assign copies the whole object and picks up a new field by itself, while SetDefaults and
 * VisitProperties list their fields and need a line added for it.
 */
#include "pageobjects/plotoptions/plot_axis_options.h"

void TPlotAxisOptions::SetDefaults()
{
    axisColor = clBlack;
    showGridLines = false;
    isScaleAuto = true;
    isScaleMaxAuto = true;
    scaleMax = 1024;
    isScaleMinAuto = true;
    scaleMin = 0;
    // Over the fixed range 0..1024, 4 intervals are 256 units each.
    numTickMarks = 4;
    isVisible = true;
    titleText.clear();
    // Replacing the font drops its earlier settings; assigning Name alone would keep them.
    titleFont = TFont();
    titleFont.Name = QStringLiteral("Arial");
    titleAngle = 0;
    titleSize = 10;
    labelVisible = true;
    labelFont = TFont();
    labelFont.Name = QStringLiteral("Arial");
    labelAngle = 0;
}

void TPlotAxisOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Color("axisColor", axisColor);
    v.Boolean("showGridLines", showGridLines);
    v.Boolean("isScaleAuto", isScaleAuto);
    v.Boolean("isScaleMaxAuto", isScaleMaxAuto);
    v.Integer("scaleMax", scaleMax);
    v.Boolean("isScaleMinAuto", isScaleMinAuto);
    v.Integer("scaleMin", scaleMin);
    v.Integer("numTickMarks", numTickMarks);
    v.Boolean("isVisible", isVisible);
    v.String("titleText", titleText);
    v.Font("titleFont", titleFont);
    v.Integer("titleAngle", titleAngle);
    v.Integer("titleSize", titleSize);
    v.Boolean("labelVisible", labelVisible);
    v.Font("labelFont", labelFont);
    v.Integer("labelAngle", labelAngle);
}

void TPlotAxisOptions::Assign(const TOptionRecord &source)
{
    if (const auto *s = dynamic_cast<const TPlotAxisOptions *>(&source))
        *this = *s;
}
