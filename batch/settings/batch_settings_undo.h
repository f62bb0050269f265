#pragma once

#include "foundation/undo.h"

#include <memory>

class TBatchProcessItem;

// Undo of a change of a layout's batch settings: holds a copy of the settings the change
// replaces and assigns it back into the layout's own settings.
class TUndoBatchProcessItemChange : public TUndoableItem
{
public:
    // Copies what target holds now; target must outlive the item (the layout owns both).
    explicit TUndoBatchProcessItemChange(TBatchProcessItem &target);
    ~TUndoBatchProcessItemChange() override;

    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoBatchProcessItemChange"); }
    const TBatchProcessItem &Saved() const { return *m_saved; }

private:
    TBatchProcessItem &m_target;
    std::unique_ptr<TBatchProcessItem> m_saved;
};
