#pragma once

#include "foundation/picture.h"
#include "pageobjects/plotoptions/plot_enums.h"

// The chart's background: a solid colour or a gradient, and optionally a stored picture
// (the picture itself, not a file name). A new record is all zero until SetDefaults.
class TPlotBackroundOptions : public TOptionRecord
{
public:
    TPlotBackroundColorType solidOrGradient = pbSolid;
    TColor solidColor = 0;
    TColor gradientStartColor = 0;
    TColor gradientEndColor = 0;
    TGradientDirection gradientDirection = gdTopBottom;
    bool hasImage = false;
    TPicture image;
    TTeeBackImageMode imageStyle = pbmStretch;

    // White, no picture; gradient aqua to blue from the top.
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("TPlotBackroundOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    // A source of another class is ignored.
    void Assign(const TOptionRecord &source) override;
};
