#pragma once

// Undo of moving or resizing a container (the handles, maximize and restore, alignment):
// the container's key and its bounds before the change.

#include "document/container_key.h"
#include "foundation/shared_types.h"
#include "foundation/undo.h"

class IBaseLayout;

class TundoControlMoveResize : public TUndoableItem
{
public:
    enum : uint8_t { kMove = 0, kResize = 1 };
    // Caption "Move" (kind 0) or "Resize" (kind 1).
    explicit TundoControlMoveResize(uint8_t kind = kMove);
    // A caption of the creator's own, such as "Align".
    explicit TundoControlMoveResize(const QString &caption);

    tContainerKey Key;
    TRect OldBounds;
    // The layout in which the key is resolved.
    IBaseLayout *Layout = nullptr;

    // Takes the container's key, layout and present bounds.
    void Record(TImageCoreObject &container);
    // Puts the bounds back; raises when the container is no longer in the layout.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TundoControlMoveResize"); }
};
