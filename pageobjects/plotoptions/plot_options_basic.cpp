/*
 * Sets defaults for, visits and copies the basic appearance of a plot. Each method hands the
 * sub-records their own share of the work and deals itself only with the margins and
 * formatShowSize. A new field has to be added by hand to both VisitProperties and Assign.
 */
#include "pageobjects/plotoptions/plot_options_basic.h"

void TPlotOptionsBasic::SetDefaults()
{
    headTitleOptions.SetDefaults();
    footTitleOptions.SetDefaults();
    // Has to follow the title's own defaults, which make the title visible.
    footTitleOptions.isVisible = false;
    leftAxisOptions.SetDefaults();
    // Set after the axis defaults so that they cannot overwrite it.
    leftAxisOptions.titleAngle = 90;
    bottomAxisOptions.SetDefaults();
    threeDOptions.SetDefaults();
    backroundOptions.SetDefaults();
    legendOptions.SetDefaults();
    RightMargin = 3;
    LeftMargin = 3;
    TopMargin = 4;
    BottomMargin = 4;
}

void TPlotOptionsBasic::VisitProperties(TPropertyVisitor &v)
{
    v.Boolean("formatShowSize", formatShowSize);
    v.Record("headTitleOptions", headTitleOptions);
    v.Record("footTitleOptions", footTitleOptions);
    v.Record("leftAxisOptions", leftAxisOptions);
    v.Record("bottomAxisOptions", bottomAxisOptions);
    v.Record("backroundOptions", backroundOptions);
    v.Record("threeDOptions", threeDOptions);
    v.Record("legendOptions", legendOptions);
    v.Integer("TopMargin", TopMargin);
    v.Integer("LeftMargin", LeftMargin);
    v.Integer("BottomMargin", BottomMargin);
    v.Integer("RightMargin", RightMargin);
}

void TPlotOptionsBasic::Assign(const TOptionRecord &source)
{
    // The source's class is checked before the first field is written, so a refused source changes
    // nothing here.
    const auto &s = AssignSource<TPlotOptionsBasic>(source, "Invalid assign to tPlotOptionsBasic");
    formatShowSize = s.formatShowSize;
    headTitleOptions.Assign(s.headTitleOptions);
    footTitleOptions.Assign(s.footTitleOptions);
    leftAxisOptions.Assign(s.leftAxisOptions);
    bottomAxisOptions.Assign(s.bottomAxisOptions);
    backroundOptions.Assign(s.backroundOptions);
    threeDOptions.Assign(s.threeDOptions);
    legendOptions.Assign(s.legendOptions);
    TopMargin = s.TopMargin;
    LeftMargin = s.LeftMargin;
    BottomMargin = s.BottomMargin;
    RightMargin = s.RightMargin;
}
