/*
 * Holds one drag starter for the whole program in a function-local static; StartSelectionDrag
 * moves the data into it and calls it directly.
 */
#include "document/in_place_selection.h"

#include <QMimeData>

namespace {

TSelectionDragStarter &Starter()
{
    static TSelectionDragStarter starter;
    return starter;
}

} // namespace

void SetSelectionDragStarter(TSelectionDragStarter starter)
{
    Starter() = std::move(starter);
}

bool StartSelectionDrag(std::unique_ptr<QMimeData> data)
{
    if (!Starter() || !data)
        return false;
    Starter()(std::move(data));
    return true;
}
