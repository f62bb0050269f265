/*
 * Keeps the title and scale settings of a data-file plot and tells the owning plot when a scale
 * changes. SetDefaults and Assign use the scale setters and so may raise OnScaleChange, while
 * VisitProperties works on the members directly and does not.
 */
#include "pageobjects/plotoptions/plot_options_fcs.h"

void TPlotOptionsFcs::Setxscale(Tscale scale)
{
    if (scale == m_xscale)
        return;
    // Stored before the call, so a handler that asks for the scale gets the new one, and setting
    // the same value again from the handler ends at the test above.
    m_xscale = scale;
    if (OnScaleChange)
        OnScaleChange(0, scale);
}

void TPlotOptionsFcs::Setyscale(Tscale scale)
{
    if (scale == m_yscale)
        return;
    m_yscale = scale;
    if (OnScaleChange)
        OnScaleChange(1, scale);
}

void TPlotOptionsFcs::SetDefaults()
{
    deriveTitlesFrom = dptFcsFile;
    paramLabelSetListIndex = 0;
    nameOrStainLabel = 0;
    Setxscale(scl_lin);
    Setyscale(scl_lin);
}

void TPlotOptionsFcs::VisitProperties(TPropertyVisitor &v)
{
    v.Boolean("formatShowParamLabels", formatShowParamLabels);
    v.Integer("paramLabelSetListIndex", paramLabelSetListIndex);
    v.Enum("deriveTitlesFrom", deriveTitlesFrom);
    v.Byte("nameOrStainLabel", nameOrStainLabel);
    v.Enum("xscale", m_xscale);
    v.Enum("yscale", m_yscale);
}

void TPlotOptionsFcs::Assign(const TOptionRecord &source)
{
    // Callers pass a record of this class; any other source is refused rather than misread.
    const auto &s = AssignSource<TPlotOptionsFcs>(source, "Invalid assign to TPlotOptionsFcs");
    deriveTitlesFrom = s.deriveTitlesFrom;
    nameOrStainLabel = s.nameOrStainLabel;
    paramLabelSetListIndex = s.paramLabelSetListIndex;
    // The handler may run here, while the y scale and formatShowParamLabels still hold their old
    // values.
    Setxscale(s.m_xscale);
    Setyscale(s.m_yscale);
    formatShowParamLabels = s.formatShowParamLabels;
}
