#pragma once

// Where a 2D plot is with its quadrant cross and the mouse: selected, the handle under the
// mouse, and while dragging the cross's screen points at the start and now. The moving cross
// is painted from this state over the plot's picture; the picture leaves it out meanwhile.

#include <QPoint>
#include <array>

struct TQuadEditState
{
    // 0 centre, 1 left end, 2 top end, 3 right end, 4 bottom end, 5 none.
    static constexpr int kNoHandle = 5;

    bool Selected = false;
    int Handle = kNoHandle;
    bool Dragging = false;
    // Centre, top, right, bottom, left (the cross's own order), in chart pixels.
    std::array<QPoint, 5> Start{}, Now{};
    QPoint Down;
    // SetQuads and the quadrant-changed message do not run inside themselves.
    bool InSetQuads = false;
    bool InQuadMessage = false;
};
