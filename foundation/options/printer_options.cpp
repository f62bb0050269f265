/*
 * Lists the page settings in their stored order and copies them whole, after checking that the
 * source is of the same class.
 */
#include "foundation/options/printer_options.h"

void TPrinterOptionsV2::VisitProperties(TPropertyVisitor &v)
{
    v.Enum("orientation", orientation);
    v.Single("margintop", margintop);
    v.Single("marginleft", marginleft);
    v.Single("marginright", marginright);
    v.Single("marginbottom", marginbottom);
    v.Single("incheswide", incheswide);
    v.Single("incheshigh", incheshigh);
}

void TPrinterOptionsV2::Assign(const TOptionRecord &source)
{
    *this = AssignSource<TPrinterOptionsV2>(source, "Invalid assign to tprinteroptions");
}
