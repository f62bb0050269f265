#pragma once

// "Change Fcs File" of a data grid: the file the grid showed before. The old file stays in
// the layout's file manager, counted as held by undo, until the item is undone (the grid
// shows it again) or cleaned up (the file is closed through the layout, which asks to save
// a changed file).

#include "document/plot_reference.h"
#include "foundation/undo.h"

class ILayoutWithFcsFiles;
class Tcoreform;

class TUndoFcsCoreFormFcsChange final : public TUndoableItem
{
public:
    TUndoFcsCoreFormFcsChange() : TUndoableItem(QStringLiteral("Change Fcs File")) {}

    // The layout must offer ILayoutWithFcsFiles; otherwise raises "invalid assignment in
    // TUndoFcsCoreFormFcsChange.setOnLayout".
    void SetOnLayout(IBaseLayout *layout);
    // The grid (an object whose data file can be changed); raises for any other object.
    void SetGrid(Tcoreform *grid);
    // The file the grid gives up: held for undo from now on.
    void StoreOldFile(int32_t fcsID);

    void Undo() override;
    void Cleanup() override;
    QString ClassName() const override { return QStringLiteral("TUndoFcsCoreFormFcsChange"); }

    int32_t OldFcsID = -1;

private:
    TPlotReference<Tcoreform> m_grid;
    IBaseLayout *m_layout = nullptr;
    ILayoutWithFcsFiles *m_files = nullptr;
    bool m_holdsFile = false;
};
