#pragma once

#include "foundation/options/option_enums.h"

// Size of a new page object. With ds_inches the layout converts the values with the
// screen's pixels per inch and the zoom; with ds_pixels they are pixels.
class tDefaultSizeOptions : public TOptionRecord
{
public:
    tDefaultSizeOptions() { SetDefaults(); }
    tDefaultSizeOptions(float width, float height) : DefaultWidth(width), DefaultHeight(height) {}

    float DefaultWidth = 1.0f;
    float DefaultHeight = 1.0f;
    tDefaultSizeUnits DefaultSizeUnits = ds_inches;
    bool Autosize = false;

    // 1.0 x 1.0 inches, not autosized.
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("tDefaultSizeOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
