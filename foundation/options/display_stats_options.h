#pragma once

#include "foundation/options/property_visitor.h"

// Font and sizing of statistics tables.
class tDisplayStatsOptions : public TOptionRecord
{
public:
    TFont statFont;             // a new record has the platform's default font
    bool autosize = false;
    bool AllowStatsToggle = true; // set at creation; SetDefaults leaves it

    void SetstatFont(const TFont &font) { statFont = font; }
    // "arial" 11 points, no autosize.
    virtual void SetDefaults();

    QString ClassName() const override { return QStringLiteral("tDisplayStatsOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
