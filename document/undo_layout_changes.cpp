/*
 * Two undo items that hold a layout's earlier zoom or compensation sets and pass them back through
 * the layout's own calls. The creator binds the layout and stores the old state before undo runs.
 * Undo raises when no layout is bound, but state that was never stored goes back as the default: a
 * zoom of 100, or a newly built manager.
 */
#include "document/undo_layout_changes.h"

#include "analysis/compensation/compensation_manager.h"
#include "foundation/layout_interfaces.h"

#include <QObject>

tUndoZoomChange::tUndoZoomChange() : TUndoableItem(QStringLiteral("Zoom Change")) {}

void tUndoZoomChange::Undo()
{
    if (!m_layout)
        throw Exception(QStringLiteral("tUndoZoomChange has no layout"));
    m_layout->SetZoom(m_zoom);
}

tUndoCompensationChange::tUndoCompensationChange()
    : TUndoableItem(QStringLiteral("Compensation Change")), m_copy(std::make_unique<tCompensationManager>())
{
    GoToPage = false;
}

tUndoCompensationChange::~tUndoCompensationChange() = default;

void tUndoCompensationChange::SetOnLayout(QObject *layout)
{
    SetOnLayout(QueryLayoutInterface<IBaseLayout>(layout));
}

void tUndoCompensationChange::SetOnLayout(IBaseLayout *layout)
{
    // Tested before the assignment, so a refused layout leaves an earlier binding as it was.
    if (!layout)
        throw Exception(QStringLiteral("toLayout does not support IBaselayout in tUndoCompensationChange.setOnLayout"));
    m_layout = layout;
}

void tUndoCompensationChange::StoreManager(const tCompensationManager &manager)
{
    m_copy->Assign(manager);
}

void tUndoCompensationChange::Undo()
{
    if (!m_layout)
        throw Exception(QStringLiteral("tUndoCompensationChange has no layout"));
    m_layout->ChangeCompensationManager(*m_copy, nullptr);
}
