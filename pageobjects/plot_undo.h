#pragma once

// Undo items of the plots' own operations: an overlay added, a data file changed, a gate's
// display toggled. Each finds its plot again through the layout by internal identifier
// (TPlotReference) and puts the old state back through the plot's ordinary operations,
// recording nothing.

#include "document/plot_reference.h"
#include "foundation/undo.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"

class Tcoreform;
class TPlot1DCoreForm;
class Tplot2dcoreform;
class TPlot2dFcsCoreForm;
class ILayoutWithFcsFiles;

// "Add Overlay": the plot deletes the overlay at the recorded position.
class TundoAdd1DOverlay : public TUndoableItem
{
public:
    TundoAdd1DOverlay() : TUndoableItem(QStringLiteral("Add Overlay")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TundoAdd1DOverlay"); }

    TPlotReference<TPlot1DCoreForm> Plot;
    int32_t Index = 0;
};

class TundoAdd2DOverlay : public TUndoableItem
{
public:
    TundoAdd2DOverlay() : TUndoableItem(QStringLiteral("Add Overlay")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TundoAdd2DOverlay"); }

    TPlotReference<Tplot2dcoreform> Plot;
    int32_t Index = 0;
};

// "Fcs change": the file an overlay showed before a plot's file change. The old file stays in
// the layout's file manager, counted as held by undo, until the item is undone (the plot
// shows it again) or cleaned up (the file is closed through the layout, which asks to save a
// changed file).
class TUndoPlotFcsChange : public TUndoableItem
{
public:
    TUndoPlotFcsChange() : TUndoableItem(QStringLiteral("Fcs change")) {}

    // The layout must offer ILayoutWithFcsFiles; otherwise raises the item's message.
    void SetOnLayout(IBaseLayout *layout);
    virtual void SetPlot(Tcoreform *plot);
    // A copy of the plot's data options.
    void StoreOptions();
    // The file the overlay gives up: held for undo from now on.
    void StoreOldFile(int32_t fcsID);

    void Undo() override;
    void Cleanup() override;

    int32_t OldFcsID = -1;
    int32_t OverlayIndex = 0;
    const TPlotOptionsFcs &Options() const { return m_options; }

protected:
    virtual QString NoLayoutMessage() const = 0;

private:
    TfcsManager *FileManager() const;

    TPlotReference<Tcoreform> m_plot;
    IBaseLayout *m_layout = nullptr;
    ILayoutWithFcsFiles *m_files = nullptr;
    TPlotOptionsFcs m_options;
    bool m_hasOptions = false;
    bool m_holdsFile = false;
};

class TUndo1DFcsChange : public TUndoPlotFcsChange
{
public:
    QString ClassName() const override { return QStringLiteral("TUndo1DFcsChange"); }

protected:
    QString NoLayoutMessage() const override { return QStringLiteral("cannot setOnLayout in TUndo1DFcsChange"); }
};

// Copies the plot's data options when its plot is set.
class TUndo2DFcsChange : public TUndoPlotFcsChange
{
public:
    void SetPlot(Tcoreform *plot) override;
    QString ClassName() const override { return QStringLiteral("TUndo2DFcsChange"); }

protected:
    QString NoLayoutMessage() const override { return QStringLiteral("cannot setOnLayout in TUndo2DFcsChange"); }
};

// "Show gate change": the plot toggles the display of the gate again.
class TUndoShowGateChange : public TUndoableItem
{
public:
    TUndoShowGateChange() : TUndoableItem(QStringLiteral("Show gate change")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoShowGateChange"); }

    TPlotReference<TPlot2dFcsCoreForm> Plot;
    int32_t GateNumber = 0;
};
