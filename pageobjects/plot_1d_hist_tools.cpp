// What the histogram subtraction and calibration dialogs ask of a histogram plot.

#include "pageobjects/plot_1d_fcs_core_form.h"

#include "analysis/overlays/overlay_1d.h"

QPicture TPlot1DFcsCoreForm::HistogramPicture()
{
    return BatchCurrentPicture();
}

void TPlot1DFcsCoreForm::AddOvertonOverlayWithUndo(std::unique_ptr<T1DOvertonOverlay> overlay)
{
    AddOverlayWithUndo(*this, std::move(overlay));
}
