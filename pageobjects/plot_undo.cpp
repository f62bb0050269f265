/*
 * Reverses plot changes by calling the plot's own operations. A file change needs SetOnLayout
 * before StoreOldFile, because the file manager is reached through the layout, and SetPlot before
 * Undo. m_holdsFile records that one undo count is outstanding; Undo and Cleanup both settle that
 * count and clear the flag.
 */
#include "pageobjects/plot_undo.h"

#include "document/core_form.h"
#include "document/page_object_roles.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/plot_1d_core_form.h"
#include "pageobjects/plot_2d_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"

void TundoAdd1DOverlay::Undo()
{
    if (TPlot1DCoreForm *plot = Plot.Get())
        plot->deleteoverlay(Index);
}

void TundoAdd2DOverlay::Undo()
{
    if (Tplot2dcoreform *plot = Plot.Get())
        plot->deleteoverlay(Index);
}

// ---- TUndoPlotFcsChange ----------------------------------------------------------------------

void TUndoPlotFcsChange::SetOnLayout(IBaseLayout *layout)
{
    ILayoutWithFcsFiles *files = QueryLayoutInterface<ILayoutWithFcsFiles>(layout);
    if (!files)
        throw Exception(NoLayoutMessage());
    m_layout = layout;
    m_files = files;
}

void TUndoPlotFcsChange::SetPlot(Tcoreform *plot)
{
    m_plot.Set(plot);
}

void TUndoPlotFcsChange::StoreOptions()
{
    auto *plot = dynamic_cast<IHasPlotOptionsFcs *>(m_plot.Get());
    // A plot without these options leaves m_hasOptions false, and Undo then restores the file
    // alone.
    if (!plot)
        return;
    m_options.Assign(plot->GetplotOptionsFcs());
    m_hasOptions = true;
}

TfcsManager *TUndoPlotFcsChange::FileManager() const
{
    return m_layout ? m_layout->GetFcsManager() : nullptr;
}

void TUndoPlotFcsChange::StoreOldFile(int32_t fcsID)
{
    OldFcsID = fcsID;
    TfcsManager *manager = FileManager();
    // An ID of -1, an unknown file or a layout not yet set counts nothing, so Undo and Cleanup
    // later have no count to give back.
    m_holdsFile = fcsID != -1 && manager && manager->FcsOfId(fcsID);
    if (m_holdsFile)
        manager->IncNumInUndo(fcsID);
}

void TUndoPlotFcsChange::Undo()
{
    if (!m_files)
        return;
    TfcsManager *manager = FileManager();
    if (m_holdsFile && manager) {
        manager->SetAllowToUse(OldFcsID, true);
        manager->DecNumInUndo(OldFcsID);
    }
    auto *plot = dynamic_cast<IHasPlotOptionsFcs *>(m_plot.Get());
    if (plot) {
        plot->ChangeFcsByID(OldFcsID, OverlayIndex, nullptr);
        // The options go back after the file, so they overwrite anything the file change did to
        // them.
        if (m_hasOptions)
            plot->SetplotOptionsFcs(m_options);
    }
    // The plot opened the file again for itself; the reference this item kept goes.
    if (m_holdsFile && manager)
        manager->ReleaseFcsId(OldFcsID);
    m_holdsFile = false;
}

void TUndoPlotFcsChange::Cleanup()
{
    // After Undo the flag is false, so a later Cleanup neither lowers the count again nor closes
    // the file the plot now shows.
    if (!m_holdsFile)
        return;
    if (TfcsManager *manager = FileManager())
        manager->DecNumInUndo(OldFcsID);
    if (m_files)
        m_files->CloseFcsById(OldFcsID, true);
    m_holdsFile = false;
}

void TUndo2DFcsChange::SetPlot(Tcoreform *plot)
{
    // The base call comes first because StoreOptions reads the options through m_plot.
    TUndoPlotFcsChange::SetPlot(plot);
    StoreOptions();
}

// ---- TUndoShowGateChange ---------------------------------------------------------------------

void TUndoShowGateChange::Undo()
{
    if (TPlot2dFcsCoreForm *plot = Plot.Get())
        plot->ToggleGate(GateNumber, nullptr);
}
