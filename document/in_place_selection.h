#pragma once

// A page object with a popup menu of its own that still takes the mouse in place: its
// container keeps offering in-place activation, and the presses and releases forwarded then
// select within the object (the cells of a statistics table). Such an object may start a
// drag of its selection; the window that shows the page performs it.

#include <functional>
#include <memory>

class QMimeData;

class IInPlaceSelection
{
public:
    virtual ~IInPlaceSelection() = default;
};

// Performs the drag of the data (the window installs it; nullptr removes it).
using TSelectionDragStarter = std::function<void(std::unique_ptr<QMimeData> data)>;
void SetSelectionDragStarter(TSelectionDragStarter starter);
// Hands the data to the installed starter; false (the data dropped) without one.
bool StartSelectionDrag(std::unique_ptr<QMimeData> data);
