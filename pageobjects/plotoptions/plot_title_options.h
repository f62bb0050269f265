#pragma once

#include "pageobjects/plotoptions/plot_enums.h"

// One chart title (the head and the foot title each have one). A new record is all zero
// with an empty text and a new font until SetDefaults.
class TPlotTitleOptions : public TOptionRecord
{
public:
    TColor ShadowColor = 0;
    qint32 ShadowSize = 0;  // pixels
    bool isVisible = false;
    // Title lines; data-file plots replace keyword names by their first file's values.
    QStringList text;
    TFont font;
    TAlignment alignment = taLeftJustify;
    TColor BackroundColor = 0;
    bool isBackroundVisible = false;

    // A silver box with a shadow, centred, one line "$FIL", font "Arial".
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("TPlotTitleOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    // A source of another class is ignored.
    void Assign(const TOptionRecord &source) override;
};
