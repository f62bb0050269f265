/*
 * Undoes a group of changes to one plot between BeginUpdate and EndUpdate.
 */
#include "document/undo_plot_collection.h"

void TUndoPlotCollection::Undo()
{
    if (!Plot.IsSet())
        throw Exception(QStringLiteral("Trying to Undo tUndoPlotCollection when fOnPlot=nil"));
    Tcoreform *plot = Plot.Get();
    // A reference that is set can still yield no plot; the children are then undone without the
    // bracket.
    if (!plot) {
        TundoCollection::Undo();
        return;
    }
    plot->BeginUpdate();
    try {
        TundoCollection::Undo();
    } catch (...) {
        // Keeps the bracket balanced when a child raises.
        plot->EndUpdate();
        throw;
    }
    plot->EndUpdate();
}
