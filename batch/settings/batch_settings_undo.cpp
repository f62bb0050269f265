/*
 * Takes a snapshot of the batch settings on construction and assigns it back on Undo; Undo leaves
 * the snapshot unchanged, so it can be repeated.
 */
#include "batch/settings/batch_settings_undo.h"

#include "batch/settings/batch_process_item.h"

TUndoBatchProcessItemChange::TUndoBatchProcessItemChange(TBatchProcessItem &target)
    : TUndoableItem(QStringLiteral("Batch process configuration change")), m_target(target),
      m_saved(std::make_unique<TBatchProcessItem>())
{
    m_saved->Assign(target);
}

TUndoBatchProcessItemChange::~TUndoBatchProcessItemChange() = default;

void TUndoBatchProcessItemChange::Undo() { m_target.Assign(*m_saved); }
