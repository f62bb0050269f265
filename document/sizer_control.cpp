/*
 * Works out where the sizer frame and its eight handles lie around a container and which handle a
 * point hits. The free functions compute everything from the container's rectangle, so no handle
 * positions are stored; TDdhSizerControl adds the target, the state and the callbacks to its
 * owner.
 */
#include "document/sizer_control.h"

#include "foundation/geometry.h"

namespace
{
// The sizer's extent for a container's extent, saturating like every rectangle here.
int32_t SizerExtent(int32_t containerExtent)
{
    // A container 100 pixels wide has a sizer of 110.
    return RoundToPixel(double(containerExtent) + 2.0 * kSizerMargin);
}

bool Contains(const TRect &r, const TPoint &p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
} // namespace

TRect SizerBoundsAround(const TRect &container)
{
    return RectOfSize(RoundToPixel(double(container.Left) - kSizerMargin),
                      RoundToPixel(double(container.Top) - kSizerMargin), SizerExtent(container.Width()),
                      SizerExtent(container.Height()));
}

TSizerHandles SizerHandlesAround(const TRect &container)
{
    const int32_t w = SizerExtent(container.Width());
    const int32_t h = SizerExtent(container.Height());
    // For a container of 100 by 60 the sizer is 110 by 70, so w2 is 55 and h2 is 35: the top
    // handle spans 52 to 57 across, the right one 32 to 37 down.
    const int32_t w2 = w / 2;
    const int32_t h2 = h / 2;
    const int32_t m = kSizerMargin;
    return {{
        {TRect::FromLTRB(0, 0, m, m), ht_TopLeft},
        {TRect::FromLTRB(w2 - 3, 0, w2 + 2, m), ht_Top},
        {TRect::FromLTRB(w - m, 0, w, m), ht_TopRight},
        {TRect::FromLTRB(w - m, h2 - 3, w, h2 + 2), ht_Right},
        {TRect::FromLTRB(w - m, h - m, w, h), ht_BottomRight},
        {TRect::FromLTRB(w2 - 3, h - m, w2 + 2, h), ht_Bottom},
        {TRect::FromLTRB(0, h - m, m, h), ht_BottomLeft},
        {TRect::FromLTRB(0, h2 - 3, m, h2 + 2), ht_Left},
    }};
}

uint8_t SizerHitTest(const TRect &container, const TPoint &point)
{
    uint8_t code = ht_None;
    // The loop runs on after a hit, so the last match wins. With a container of width 0 the
    // top-left handle spans 0 to 5 and the top one 2 to 7, and the point (3, 1) gives ht_Top.
    for (const TSizerHandle &handle : SizerHandlesAround(container))
        if (Contains(handle.Rect, point))
            code = handle.HitCode;
    return code;
}

uint8_t HandleOfHitCode(uint8_t code)
{
    switch (code) {
    case ht_Left: return 7;
    case ht_Right: return 3;
    case ht_Top: return 1;
    case ht_TopLeft: return 0;
    case ht_TopRight: return 2;
    case ht_Bottom: return 5;
    case ht_BottomLeft: return 6;
    case ht_BottomRight: return 4;
    default: return 8;
    }
}

void TDdhSizerControl::SetState(uint8_t state)
{
    if (state == m_state)
        return;
    // Stored before the repaint, so the callback can draw the new state.
    m_state = state;
    Repaint();
}

void TDdhSizerControl::BringToFront()
{
    if (OnChange)
        OnChange();
}

void TDdhSizerControl::Repaint()
{
    if (OnRepaint)
        OnRepaint();
}
