/*
 * Sets defaults for, visits and copies one chart title. Other records call these methods for their
 * head and foot titles.
 */
#include "pageobjects/plotoptions/plot_title_options.h"

void TPlotTitleOptions::SetDefaults()
{
    ShadowColor = clBlack;
    ShadowSize = 3;
    isVisible = true;
    text = QStringList{QStringLiteral("$FIL")};
    // Starts from a new font so that nothing of an earlier one, such as its colour, survives
    // beside the new name.
    font = TFont();
    font.Name = QStringLiteral("Arial");
    alignment = taCenter;
    BackroundColor = clSilver;
    isBackroundVisible = true;
}

void TPlotTitleOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Color("ShadowColor", ShadowColor);
    v.Integer("ShadowSize", ShadowSize);
    v.Boolean("isVisible", isVisible);
    v.Strings("text", text);
    v.Font("font", font);
    v.Enum("alignment", alignment);
    v.Color("BackroundColor", BackroundColor);
    v.Boolean("isBackroundVisible", isBackroundVisible);
}

void TPlotTitleOptions::Assign(const TOptionRecord &source)
{
    // The pointer cast gives null for another class where the reference form would throw.
    if (const auto *s = dynamic_cast<const TPlotTitleOptions *>(&source))
        *this = *s;
}
