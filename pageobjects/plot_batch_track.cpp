// What batch tracking reads of the histogram and the 2D plot.

#include "analysis/gates/quad.h"
#include "fcsdata/fcs_file.h"
#include "foundation/typed_lists.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"

namespace
{
// Works for both plot classes, which share the names GetOverlayCount and getFcs. Overlays count
// from 0, so with two overlays 0 and 1 are looked up, while -1 and 2 give nullptr without reaching
// getFcs.
template <class Plot>
Tfcs *OverlayFile(const Plot &plot, int overlay)
{
    return overlay >= 0 && overlay < plot.GetOverlayCount() ? plot.getFcs(overlay) : nullptr;
}

// The plot is taken by non-const reference because getMetafile is called on it; this is why the
// BatchCurrentPicture methods are not const either.
template <class Plot>
QPicture PictureOf(Plot &plot)
{
    QPicture picture;
    plot.getMetafile(picture, nullptr);
    return picture;
}
} // namespace

// ---- histogram ----------------------------------------------------------------------------------

IBatchTrackPlot::TPlotKind TPlot1DFcsCoreForm::BatchPlotKind() const { return pkHistogram; }
int TPlot1DFcsCoreForm::BatchOverlayCount() const { return GetOverlayCount(); }

QString TPlot1DFcsCoreForm::BatchOverlayKeyword(int overlay, const QString &keyword) const
{
    // The file pointer is only borrowed from the plot. It is null for an index out of range, and
    // the answer is then an empty string instead of an error.
    const Tfcs *file = OverlayFile(*this, overlay);
    return file ? file->GetKeywordValue(keyword) : QString();
}

QString TPlot1DFcsCoreForm::BatchOverlayFileName(int overlay) const
{
    const Tfcs *file = OverlayFile(*this, overlay);
    return file ? file->FileName : QString();
}

bool TPlot1DFcsCoreForm::BatchHasMarker(int32_t number) const { return FindMarker(number) != nullptr; }
// A histogram answers false for every gate number, so callers can ask either kind of plot without
// checking BatchPlotKind first.
bool TPlot1DFcsCoreForm::BatchShowsGate(int32_t) const { return false; }
bool TPlot1DFcsCoreForm::BatchQuadrantsVisible() const { return false; }
QString TPlot1DFcsCoreForm::BatchIdentifierText() const { return GetIdentifierText(); }
QPicture TPlot1DFcsCoreForm::BatchCurrentPicture() { return PictureOf(*this); }

// ---- 2D plot ------------------------------------------------------------------------------------

IBatchTrackPlot::TPlotKind TPlot2dFcsCoreForm::BatchPlotKind() const { return pk2D; }
int TPlot2dFcsCoreForm::BatchOverlayCount() const { return GetOverlayCount(); }

QString TPlot2dFcsCoreForm::BatchOverlayKeyword(int overlay, const QString &keyword) const
{
    const Tfcs *file = OverlayFile(*this, overlay);
    return file ? file->GetKeywordValue(keyword) : QString();
}

QString TPlot2dFcsCoreForm::BatchOverlayFileName(int overlay) const
{
    // Same rule as for the histogram: an overlay without a file has an empty name.
    const Tfcs *file = OverlayFile(*this, overlay);
    return file ? file->FileName : QString();
}

bool TPlot2dFcsCoreForm::BatchHasMarker(int32_t) const { return false; }
// The number is looked up as a value in the list of shown gates, not used as a position. A match
// at index 0 counts, hence the comparison with >= 0.
bool TPlot2dFcsCoreForm::BatchShowsGate(int32_t number) const { return ShownGates().IndexOfInt(number) >= 0; }
bool TPlot2dFcsCoreForm::BatchQuadrantsVisible() const { return plotOptionsFcs2D.Quads.visible; }
QString TPlot2dFcsCoreForm::BatchIdentifierText() const { return GetIdentifierText(); }
QPicture TPlot2dFcsCoreForm::BatchCurrentPicture() { return PictureOf(*this); }
