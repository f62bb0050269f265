#pragma once

// The frame drawn around a selected container: it lies 5 pixels outside the container on
// every side and carries eight handles. This is its geometry and state; the page view and
// the plots draw it (red in state 3, green in state 4, black handles).
//
// Sizer coordinates have their origin at the sizer's top-left corner, 5 pixels left of and
// above the container's.

#include "foundation/shared_types.h"

#include <array>
#include <functional>

// What the sizer reports under a point (the window hit-test codes of the edges).
enum TSizerHitCode : uint8_t {
    ht_None = 0,
    ht_Left = 10,
    ht_Right = 11,
    ht_Top = 12,
    ht_TopLeft = 13,
    ht_TopRight = 14,
    ht_Bottom = 15,
    ht_BottomLeft = 16,
    ht_BottomRight = 17
};

struct TSizerHandle
{
    TRect Rect; // in sizer coordinates
    uint8_t HitCode = ht_None;
};

// The eight handles, in the order the hit test visits them: top-left, top, top-right,
// right, bottom-right, bottom, bottom-left, left.
using TSizerHandles = std::array<TSizerHandle, 8>;

// How far the sizer reaches beyond the container on every side.
constexpr int32_t kSizerMargin = 5;

// The sizer's bounds around a container's rectangle, in the container's parent coordinates.
TRect SizerBoundsAround(const TRect &container);
// The handles of the sizer around a container's rectangle.
TSizerHandles SizerHandlesAround(const TRect &container);
// The code of the last handle (in the order above) containing the point (sizer coordinates,
// right and bottom edges exclusive); ht_None when no handle does.
uint8_t SizerHitTest(const TRect &container, const TPoint &point);
// The dragged handle of a hit code: 10→7, 11→3, 12→1, 13→0, 14→2, 15→5, 16→6, 17→4;
// 8 (none) for any other code.
uint8_t HandleOfHitCode(uint8_t code);

class TDdhSizerControl
{
public:
    // Places the sizer around the container's rectangle.
    void PlaceAround(const TRect &container) { m_target = container; }
    const TRect &Target() const { return m_target; }
    TRect BoundsRect() const { return SizerBoundsAround(m_target); }
    TSizerHandles Handles() const { return SizerHandlesAround(m_target); }
    uint8_t HitTest(const TPoint &point) const { return SizerHitTest(m_target, point); }

    // The selection state it shows (that of the handles); a change repaints it.
    uint8_t State() const { return m_state; }
    void SetState(uint8_t state);

    // Raises the sizer above its siblings, then fires OnChange.
    void BringToFront();
    // Asks the view to draw the sizer again.
    void Repaint();

    std::function<void()> OnChange;
    std::function<void()> OnRepaint;

private:
    TRect m_target;
    uint8_t m_state = 2;
};
