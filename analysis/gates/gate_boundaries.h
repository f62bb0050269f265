#pragma once

#include <cstdint>

// The three boundary conventions of gate space (cells 0..255 on both axes). They differ on
// purpose, and stored layouts depend on each of them, so they are written down here once:
//
// 1. Markers are inclusive: a marker gate with the point (low, high) passes an event whose
//    gate value v satisfies low <= v <= high. A marker (40, 180) passes 40 and 180.
//
// 2. SetRectangleBits (the quarters of a quadrant) is inclusive on both corners, in either
//    order, after clamping every coordinate into 0..255. Corners (10, 10) and (20, 20) set
//    the cells 10..20 on both axes (11 × 11 cells).
//
// 3. Regions (rectangle, ellipse, polygon and freeform gates) are half-open, as the platform
//    regions that these gates were first drawn with: the left and top edges are inside, the
//    right and bottom edges are not. A rectangle with corners (10, 10) and (20, 20) holds the
//    cells 10..19 on both axes (10 × 10 cells). A polygon or freeform gate fills by the
//    winding rule and samples each cell at its integer point (x, y); a point exactly on an
//    edge belongs to the cell when the inside lies to its right or below it. An ellipse fills
//    the cells of its half-open bounding box whose centres lie inside or on the ellipse
//    inscribed in that box.
namespace gate_boundaries
{

inline bool InMarkerRange(int32_t low, int32_t high, int32_t value)
{
    return low <= value && value <= high;
}

// Convention 2: both ends included, either order.
inline bool InInclusiveSpan(int32_t a, int32_t b, int32_t value)
{
    return a <= b ? (a <= value && value <= b) : (b <= value && value <= a);
}

// Convention 3 on one axis of a normalised rectangle region: from <= value < to.
inline bool InHalfOpenSpan(int32_t from, int32_t to, int32_t value)
{
    return from <= value && value < to;
}

} // namespace gate_boundaries
