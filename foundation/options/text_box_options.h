#pragma once

#include "foundation/background.h"
#include "foundation/options/default_size_options.h"

// Defaults of new text boxes. A new record has an all-zero background and the platform's
// default font until SetDefaults.
class tTextBoxOptions : public TOptionRecord
{
public:
    TFont DefaultFont;
    tBackround Backround;
    tDefaultSizeOptions DefaultSize;

    void SetDefaultFont(const TFont &font) { DefaultFont = font; }
    void SetBackround(const tBackround &backround) { Backround.Assign(backround); }
    void SetDefaultSize(const tDefaultSizeOptions &size) { DefaultSize.Assign(size); }

    // "arial" 12 points without style, the background defaults without a fill, 1 x 1 inch.
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("tTextBoxOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
