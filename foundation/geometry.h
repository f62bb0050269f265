#pragma once

// Rectangle and point helpers over the four-edge TRect of shared_types.h.

#include "foundation/shared_types.h"

inline bool RectsEqual(const TRect &a, const TRect &b) { return a == b; }
inline TRect CopyRectValues(const TRect &r) { return r; }

// Edges swapped where needed so that Left <= Right and Top <= Bottom.
TRect NormalizeRect(const TRect &r);

// Smallest rectangle holding all points; all zero for no points.
TRect BoundsOfPoints(const t1Dtpointarr &points);

// Centre of BoundsOfPoints, halves truncated toward zero.
TPoint CentreOfPoints(const t1Dtpointarr &points);

// Union of the rectangles. With none the target keeps what the caller put there.
void BoundsOfRects(const tRectArr &rects, TRect &target);

// Each coordinate truncated toward zero.
TPoint FloatPointToPoint(double x, double y);

inline TDblPoint PointToFloatPoint(const TPoint &p) { return {double(p.X), double(p.Y)}; }
inline TDblPoint IntsToFloatPoint(int32_t x, int32_t y) { return {double(x), double(y)}; }
inline TDblPoint MakeFloatPoint(double x, double y) { return {x, y}; }

// A position or size in pixels from a computed value: nearest integer, halves to the even
// neighbour (as Round), but never raising: NaN gives 0 and the result saturates at the Int32
// range. Every position and size computed from zoom, percentages or page fractions goes
// through here, so a damaged layout can shift an object but never stop the program.
int32_t RoundToPixel(double value);

// The rectangle at (left, top) of that width and height. A negative size counts as 0, and
// right and bottom saturate at the Int32 range, so that a rectangle read from a stream never
// overflows and its width and height always fit an Int32.
TRect RectOfSize(int32_t left, int32_t top, int32_t width, int32_t height);

// The rectangle as a control can take it: right not left of left, bottom not above top, and
// width and height within the Int32 range (the far edge is pulled in where they would not be).
TRect ClampedRect(const TRect &r);
