#pragma once

// The compound undo item of one action on a plot: its children are undone inside one update
// bracket of the plot, so that the plot is rebuilt and redrawn once.

#include "document/core_form.h"
#include "document/plot_reference.h"
#include "foundation/undo.h"

class TUndoPlotCollection : public TundoCollection
{
public:
    explicit TUndoPlotCollection(QString caption = {}, Tcoreform *plot = nullptr)
        : TundoCollection(std::move(caption)), Plot(plot)
    {
    }

    void SetPlot(Tcoreform *plot) { Plot.Set(plot); }

    // Raises "Trying to Undo tUndoPlotCollection when fOnPlot=nil" without a plot.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoPlotCollection"); }

    TPlotReference<Tcoreform> Plot;
};
