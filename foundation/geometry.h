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
