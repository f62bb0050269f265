/*
 * Resets, visits and copies the background settings of a chart, including the picture data itself.
 */
#include "pageobjects/plotoptions/plot_backround_options.h"

void TPlotBackroundOptions::SetDefaults()
{
    solidOrGradient = pbSolid;
    solidColor = clWhite;
    gradientStartColor = clAqua;
    // The gradient is filled in although the background starts solid, so switching solidOrGradient
    // alone gives aqua to blue.
    gradientEndColor = clBlue;
    gradientDirection = gdTopBottom;
    hasImage = false;
    // Lowering hasImage does not empty the picture, which VisitProperties passes on whatever the
    // flag says.
    image.Clear();
    imageStyle = pbmStretch;
}

void TPlotBackroundOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Enum("solidOrGradient", solidOrGradient);
    v.Color("solidColor", solidColor);
    v.Color("gradientStartColor", gradientStartColor);
    v.Color("gradientEndColor", gradientEndColor);
    v.Enum("gradientDirection", gradientDirection);
    v.Boolean("hasImage", hasImage);
    v.Persistent("image", image);
    v.Enum("imageStyle", imageStyle);
}

void TPlotBackroundOptions::Assign(const TOptionRecord &source)
{
    if (const auto *s = dynamic_cast<const TPlotBackroundOptions *>(&source))
        *this = *s;
}
