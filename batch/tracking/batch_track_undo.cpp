/*
 * Copies the target's items on construction; Undo empties the target and refills that same object,
 * so references to the list remain valid.
 */
#include "batch/tracking/batch_track_undo.h"

#include "batch/tracking/batch_track.h"

TUndoBatchTrackCollChange::TUndoBatchTrackCollChange(TBatchTrackColl &target)
    : TUndoableItem(QStringLiteral("Batch tracking list change")), m_target(target),
      m_saved(std::make_unique<TBatchTrackColl>())
{
    m_saved->Assign(target);
}

TUndoBatchTrackCollChange::~TUndoBatchTrackCollChange() = default;

void TUndoBatchTrackCollChange::Undo()
{
    m_target.Clear();
    m_target.Assign(*m_saved);
}
