#pragma once

#include "pageobjects/plotoptions/plot_enums.h"

#include <functional>

// How a data-file plot titles and scales its axes. A new record has formatShowParamLabels
// set and everything else 0.
class TPlotOptionsFcs : public TOptionRecord
{
public:
    // Installed by the plot that owns the record; neither stored nor copied.
    // axis: 0 = x, 1 = y.
    std::function<void(int axis, Tscale scale)> OnScaleChange;

    bool formatShowParamLabels = true; // label sets may be chosen as the title source
    qint32 paramLabelSetListIndex = 0;
    TDerivePlotTitles deriveTitlesFrom = dptFcsFile;
    quint8 nameOrStainLabel = 0; // with dptFcsFile: 0 the name keyword, 1 the stain keyword

    Tscale xscale() const { return m_xscale; }
    Tscale yscale() const { return m_yscale; }
    // Store a different value and raise OnScaleChange; an equal value does nothing.
    void Setxscale(Tscale scale);
    void Setyscale(Tscale scale);

    // File titles from the name keyword, label set 0, linear scales (through the setters).
    // formatShowParamLabels is left as it is.
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("TPlotOptionsFcs"); }
    void VisitProperties(TPropertyVisitor &v) override;
    // Scales go through their setters, so a changed scale raises OnScaleChange.
    void Assign(const TOptionRecord &source) override;

private:
    Tscale m_xscale = scl_lin;
    Tscale m_yscale = scl_lin;
};
