/*
 * Notes a container's bounds and sets them back on undo, finding the container by its key in the
 * layout.
 */
#include "document/undo_move_resize.h"

#include "document/image_core_object.h"

TundoControlMoveResize::TundoControlMoveResize(uint8_t kind)
    : TUndoableItem(kind == kResize ? QStringLiteral("Resize") : QStringLiteral("Move"))
{
}

TundoControlMoveResize::TundoControlMoveResize(const QString &caption) : TUndoableItem(caption) {}

void TundoControlMoveResize::Record(TImageCoreObject &container)
{
    // Must run before the move or resize, since the present bounds become the ones restored.
    Key = ContainerKeyOf(container);
    Layout = container.GetNewChild();
    OldBounds = container.BoundsRect();
}

void TundoControlMoveResize::Undo()
{
    ResolveContainer(Layout, Key, ClassName()).SetBounds(OldBounds);
}
