#pragma once

// Undo of moving a container to another page: the container's key and the identifier of
// the page it came from.

#include "document/container_key.h"
#include "foundation/undo.h"

class IBaseLayout;
class TImageCoreObject;
class tslide;

class TundoMoveControlToSlide : public TUndoableItem
{
public:
    TundoMoveControlToSlide();

    tContainerKey Key;
    int32_t SourcePageID = 0;
    IBaseLayout *Layout = nullptr;

    void Record(TImageCoreObject &container, const tslide &source);
    // The container goes back to the page it came from (its page identifier with it), only
    // the current page's containers stay shown, and the page where it was found becomes
    // current. Raises "slide not found in UndoMoveControlToSlide" when no page holds it.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TundoMoveControlToSlide"); }
};
