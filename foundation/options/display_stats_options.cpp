/*
 * Resets, visits and copies the font and the two flags of a statistics display.
 */
#include "foundation/options/display_stats_options.h"

void tDisplayStatsOptions::SetDefaults()
{
    // Only name and size are set here; no other font attribute is assigned.
    statFont.Name = QStringLiteral("arial");
    statFont.SetSize(11);
    autosize = false;
}

void tDisplayStatsOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Font("statFont", statFont);
    v.Boolean("autosize", autosize);
    v.Boolean("AllowStatsToggle", AllowStatsToggle);
}

void tDisplayStatsOptions::Assign(const TOptionRecord &source)
{
    const auto &s = AssignSource<tDisplayStatsOptions>(source, "Invalid parameter passed to StatsOptions.assign");
    statFont = s.statFont;
    autosize = s.autosize;
    // Copied here although SetDefaults does not reset it.
    AllowStatsToggle = s.AllowStatsToggle;
}
