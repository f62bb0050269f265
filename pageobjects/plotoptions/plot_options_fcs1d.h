#pragma once

#include "foundation/options/default_size_options.h"
#include "pageobjects/plotoptions/plot_enums.h"

// Settings of a histogram. A new record is all zero with a default-size record of its own
// defaults (1.0 x 1.0 inches) until SetDefaults.
class TPlotOptionsFcs1D : public TOptionRecord
{
public:
    bool fillArea = false;  // fill flag given to each new overlay
    qint32 resToDisp = 0;   // channels shown when the resolution is manual
    qint32 smoothing = 0;   // kept with the plot; overlays smooth by their own setting
    bool UseCalibAxis = false;
    bool ShowMarkerNums = false;
    qint32 PlotFromCell = 0; // kept in the stored form only
    qint32 PlotToCell = 0;   // kept in the stored form only
    qint32 Normalise = 0;    // overlay all overlays are normalised to; -1 none
    TDefaultResType DefaultResType = dr_automatic;
    TColor MarkerColor = 0;
    qint32 MarkerWidth = 0;  // pixels
    // The control histogram for histogram subtraction, counted among the data-file
    // overlays only; -1 none.
    qint32 ctrlOvNum = 0;
    tDefaultSizeOptions DefaultSize;
    TColor LineColor = 0;

    // smoothing, PlotFromCell, PlotToCell and DefaultSize.Autosize are left as they are.
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("TPlotOptionsFcs1D"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
