/*
 * Resets, visits and copies the legend settings of a chart.
 */
#include "pageobjects/plotoptions/plot_legend_options.h"

void TPlotLegendOptions::SetDefaults()
{
    isVisible = true;
    // Set explicitly because the zero value of a new record is laLeft.
    position = laRight;
    margin = 0;
    // On a chart 300 pixels high, 10 percent is 30 pixels.
    topPos = 10;
    backColor = clWhite;
    shadowSize = 3;
    shadowColor = clBlack;
    resizeChart = true;
    // A new font first, so no earlier setting outlives the reset.
    font = TFont();
    font.Name = QStringLiteral("Arial");
}

void TPlotLegendOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Boolean("isVisible", isVisible);
    v.Enum("position", position);
    v.Integer("margin", margin);
    v.Integer("topPos", topPos);
    v.Color("backColor", backColor);
    v.Integer("shadowSize", shadowSize);
    v.Color("shadowColor", shadowColor);
    v.Boolean("resizeChart", resizeChart);
    v.Font("font", font);
}

void TPlotLegendOptions::Assign(const TOptionRecord &source)
{
    if (const auto *s = dynamic_cast<const TPlotLegendOptions *>(&source))
        *this = *s;
}
