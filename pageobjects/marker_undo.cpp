/*
 * Puts a histogram's markers and axis ranges back through the plot's own operations; when the plot
 * can no longer be found, an undo does nothing.
 */
#include "pageobjects/marker_undo.h"

#include "pageobjects/plot_1d_fcs_core_form.h"

void tUndoMarkerAdd::Undo()
{
    if (TPlot1DFcsCoreForm *plot = Plot.Get())
        plot->DeleteMarker(Number, nullptr);
}

void tUndoMarkerDelete::Undo()
{
    if (TPlot1DFcsCoreForm *plot = Plot.Get())
        plot->AddMarker(Marker, nullptr);
}

void tUndoMarkerChange::Undo()
{
    // The number is taken from the stored copy, so the marker is found even if its position in the
    // list has changed.
    if (TPlot1DFcsCoreForm *plot = Plot.Get())
        plot->changeMarker(Marker.Number(), Marker, nullptr);
}

void TUndoShowMarkerChange::Undo()
{
    if (TPlot1DFcsCoreForm *plot = Plot.Get())
        plot->SetMarkerShown(Index, nullptr);
}

void tUndoMagnifyChange::StoreBottom(const TPlotAxisOptions &options)
{
    Bottom.Assign(options);
    HasBottom = true;
}

void tUndoMagnifyChange::StoreLeft(const TPlotAxisOptions &options)
{
    Left.Assign(options);
    HasLeft = true;
}

void tUndoMagnifyChange::Undo()
{
    TPlot1DFcsCoreForm *plot = Plot.Get();
    if (!plot)
        return;
    // Starts from the plot's present options, so an axis that was not stored keeps its current
    // range.
    TPlotOptionsBasic options;
    options.Assign(plot->plotOptionsBasic);
    if (HasBottom)
        options.SetbottomAxisOptions(Bottom);
    if (HasLeft)
        options.SetleftAxisOptions(Left);
    plot->SetplotOptionsBasic(options);
    plot->UpdateContents();
}
