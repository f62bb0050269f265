/*
 * Lets a data grid return to the file it showed before a change. StoreOldFile raises the file's
 * undo count in the manager, and exactly one of Undo or Cleanup gives that hold up; m_holdsFile
 * records whether it is still owed. SetOnLayout must precede StoreOldFile, as without a layout
 * there is no manager and nothing is held.
 */
#include "document/undo_fcs_core_form.h"

#include "document/core_form.h"
#include "document/fcs_changeable.h"
#include "fcsdata/fcs_manager.h"
#include "platform/error.h"

void TUndoFcsCoreFormFcsChange::SetOnLayout(IBaseLayout *layout)
{
    ILayoutWithFcsFiles *files = QueryLayoutInterface<ILayoutWithFcsFiles>(layout);
    if (!files)
        throw Exception(QStringLiteral("invalid assignment in TUndoFcsCoreFormFcsChange.setOnLayout"));
    m_layout = layout;
    m_files = files;
}

void TUndoFcsCoreFormFcsChange::SetGrid(Tcoreform *grid)
{
    if (!dynamic_cast<IFcsChangeable *>(grid))
        throw Exception(QStringLiteral("TUndoFcsCoreFormFcsChange needs an object whose data file can change"));
    m_grid.Set(grid);
}

void TUndoFcsCoreFormFcsChange::StoreOldFile(int32_t fcsID)
{
    OldFcsID = fcsID;
    TfcsManager *manager = m_layout ? m_layout->GetFcsManager() : nullptr;
    // An identifier of -1, or one the manager does not know, is remembered but not held.
    m_holdsFile = fcsID != -1 && manager && manager->FcsOfId(fcsID);
    if (m_holdsFile)
        manager->IncNumInUndo(fcsID);
}

void TUndoFcsCoreFormFcsChange::Undo()
{
    if (!m_files)
        return;
    TfcsManager *manager = m_layout->GetFcsManager();
    if (m_holdsFile && manager) {
        // The file is made usable again before the grid is asked to switch to it.
        manager->SetAllowToUse(OldFcsID, true);
        manager->DecNumInUndo(OldFcsID);
    }
    if (auto *grid = dynamic_cast<IFcsChangeable *>(m_grid.Get()))
        grid->ChangeFcsByID(OldFcsID, 0, nullptr);
    // The grid took a reference of its own; the one this item kept goes.
    if (m_holdsFile && manager)
        manager->ReleaseFcsId(OldFcsID);
    m_holdsFile = false;
}

void TUndoFcsCoreFormFcsChange::Cleanup()
{
    if (!m_holdsFile)
        return;
    if (TfcsManager *manager = m_layout->GetFcsManager())
        manager->DecNumInUndo(OldFcsID);
    if (m_files)
        m_files->CloseFcsById(OldFcsID, true);
    // Cleared so that a repeated Cleanup does not lower the count or close the file twice.
    m_holdsFile = false;
}
