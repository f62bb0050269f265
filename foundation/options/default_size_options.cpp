/*
 * Resets, visits and copies the four values of a size record.
 */
#include "foundation/options/default_size_options.h"

// Also overrides a size given to the constructor: the 4.0 by 1.0 record in THistStatsOptions would
// become 1.0 by 1.0.
void tDefaultSizeOptions::SetDefaults()
{
    DefaultWidth = 1.0f;
    DefaultHeight = 1.0f;
    DefaultSizeUnits = ds_inches;
    Autosize = false;
}

void tDefaultSizeOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Single("DefaultWidth", DefaultWidth);
    v.Single("DefaultHeight", DefaultHeight);
    v.Enum("DefaultSizeUnits", DefaultSizeUnits);
    v.Boolean("Autosize", Autosize);
}

void tDefaultSizeOptions::Assign(const TOptionRecord &source)
{
    const auto &s = AssignSource<tDefaultSizeOptions>(source, "Invalid assign to tDefaultSizeOptions");
    DefaultWidth = s.DefaultWidth;
    DefaultHeight = s.DefaultHeight;
    DefaultSizeUnits = s.DefaultSizeUnits;
    Autosize = s.Autosize;
}
