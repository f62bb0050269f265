#pragma once

#include "foundation/undo.h"

#include <memory>

class TBatchTrackColl;

// Undo of a change of a layout's tracking list: holds a copy of the list the change
// replaces and gives it back to the layout's own list.
class TUndoBatchTrackCollChange : public TUndoableItem
{
public:
    // Copies what target holds now; target must outlive the item (the layout owns both).
    explicit TUndoBatchTrackCollChange(TBatchTrackColl &target);
    ~TUndoBatchTrackCollChange() override;

    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoBatchTrackCollChange"); }
    const TBatchTrackColl &Saved() const { return *m_saved; }

private:
    TBatchTrackColl &m_target;
    std::unique_ptr<TBatchTrackColl> m_saved;
};
