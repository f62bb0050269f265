/*
 * Passes seven flags to a visitor by name and copies the record as a whole.
 */
#include "foundation/options/drop_plot_options.h"

#include "foundation/options/property_visitor.h"

// A new flag needs its own line here, whereas Assign picks it up unaided.
void TDropPlotOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Boolean("openHist", openHist);
    v.Boolean("openDot", openDot);
    v.Boolean("openColorDot", openColorDot);
    v.Boolean("openSurface", openSurface);
    v.Boolean("openContour", openContour);
    v.Boolean("openDensity", openDensity);
    v.Boolean("applyAll", applyAll);
}

void TDropPlotOptions::Assign(const TOptionRecord &source)
{
    *this = AssignSource<TDropPlotOptions>(source, "Invalid assign to TDropPlotOptions");
}
