/*
 * Sets, streams and copies the starting values for text boxes, leaving the background and the size
 * to their own methods.
 */
#include "foundation/options/text_box_options.h"

void tTextBoxOptions::SetDefaults()
{
    DefaultFont = TFont();
    DefaultFont.Name = QStringLiteral("arial");
    DefaultFont.SetSize(12);
    DefaultFont.Style = 0;
    Backround.SetDefaults();
    // Must follow Backround.SetDefaults, which would otherwise be free to replace this style with
    // its own.
    Backround.Style = br_none;
    DefaultSize.SetDefaults();
}

void tTextBoxOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Font("DefaultFont", DefaultFont);
    v.Persistent("Backround", Backround);
    v.Record("DefaultSize", DefaultSize);
}

void tTextBoxOptions::Assign(const TOptionRecord &source)
{
    const auto &s = AssignSource<tTextBoxOptions>(source, "Invalid assign to tTextBoxOptions");
    DefaultFont = s.DefaultFont;
    Backround.Assign(s.Backround);
    DefaultSize.Assign(s.DefaultSize);
}
