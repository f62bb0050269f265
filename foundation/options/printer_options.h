/*
 * Holds page size and margins, with defaults given by the field initialisers, which SetDefaults
 * reapplies by assigning a fresh object.
 */
#pragma once

#include "foundation/options/option_enums.h"

// Page size and margins of a layout, in inches. Creation applies the defaults (US letter).
class TPrinterOptionsV2 : public TOptionRecord
{
public:
    TPrinterOrientation orientation = poPortrait;
    float margintop = 0.5f;
    float marginleft = 1.0f;
    float marginright = 1.0f;
    float marginbottom = 0.5f;
    float incheswide = 8.5f;
    float incheshigh = 11.0f;

    void SetDefaults() { *this = TPrinterOptionsV2(); }
    // With the defaults this gives 11 - 0.5 - 0.5 = 10 inches, and the width 8.5 - 1 - 1 = 6.5.
    // Orientation plays no part in either.
    float PrintableHeight() const { return incheshigh - margintop - marginbottom; }
    float PrintableWidth() const { return incheswide - marginleft - marginright; }

    QString ClassName() const override { return QStringLiteral("TPrinterOptionsV2"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
