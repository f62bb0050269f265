#pragma once

#include <functional>

namespace chart {

// Visits the pixels of the segment (x1, y1) -> (x2, y2) in order, the end point excluded,
// as the classic integer line DDA does: one pixel per step along the major axis, the
// minor coordinate stepping when the error term is positive (ties stay put).
void TraceLine(int x1, int y1, int x2, int y2, const std::function<void(int x, int y)> &pixel);

} // namespace chart
