#pragma once

// Undo items of changes to the layout's own settings: the zoom and the compensation sets.

#include "foundation/undo.h"

#include <memory>

class IBaseLayout;
class QObject;
class tCompensationManager;

// "Zoom Change": the zoom before the change; undoing sets it again (recording nothing).
class tUndoZoomChange final : public TUndoableItem
{
public:
    tUndoZoomChange();
    void SetOnLayout(IBaseLayout *layout) { m_layout = layout; }
    void StoreZoom(int32_t percent) { m_zoom = percent; }
    int32_t StoredZoom() const { return m_zoom; }
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoZoomChange"); }

private:
    IBaseLayout *m_layout = nullptr;
    int32_t m_zoom = 100;
};

// "Compensation Change": a copy of the compensation sets before the change; undoing gives them
// back to the layout, which tells every object. Does not return to its page.
class tUndoCompensationChange final : public TUndoableItem
{
public:
    tUndoCompensationChange();
    ~tUndoCompensationChange() override;
    // Raises "toLayout does not support IBaselayout in tUndoCompensationChange.setOnLayout".
    void SetOnLayout(QObject *layout);
    void SetOnLayout(IBaseLayout *layout);
    void StoreManager(const tCompensationManager &manager);
    const tCompensationManager &StoredManager() const { return *m_copy; }
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoCompensationChange"); }

private:
    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<tCompensationManager> m_copy;
};
