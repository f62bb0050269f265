/*
 * Computes bounds, centres and pixel values for rectangles and points. Intermediate sums are done
 * in 64 bits or double and brought back into the Int32 range before the final conversion, because
 * signed overflow and out-of-range casts are undefined in C++.
 */
#include "foundation/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

TRect NormalizeRect(const TRect &r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

TRect BoundsOfPoints(const t1Dtpointarr &points)
{
    if (points.isEmpty())
        return {};
    // Starting from the first point rather than from zero keeps the origin out of the bounds.
    TRect b{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint &p : points) {
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max(b.Right, p.X);
        b.Bottom = std::max(b.Bottom, p.Y);
    }
    return b;
}

// The centre is the near edge plus half the span: edges 10 and 15 give 10 + 5 / 2 = 12.
TPoint CentreOfPoints(const t1Dtpointarr &points)
{
    const TRect b = BoundsOfPoints(points);
    // In 64 bits: the span of two far-apart Int32 points does not fit 32 bits.
    return {int32_t(b.Left + (int64_t(b.Right) - b.Left) / 2), int32_t(b.Top + (int64_t(b.Bottom) - b.Top) / 2)};
}

void BoundsOfRects(const tRectArr &rects, TRect &target)
{
    if (rects.isEmpty())
        return;
    // The union grows in a local copy, so target may itself be an element of rects.
    TRect b = rects[0];
    for (const TRect &r : rects) {
        b.Left = std::min(b.Left, r.Left);
        b.Top = std::min(b.Top, r.Top);
        b.Right = std::max(b.Right, r.Right);
        b.Bottom = std::max(b.Bottom, r.Bottom);
    }
    target = b;
}

namespace {
int32_t TruncToInt32(double v)
{
    // Infinities give 0 here, whereas RoundToPixel saturates them.
    if (!std::isfinite(v))
        return 0;
    const double t = std::trunc(v);
    if (t >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (t <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(t);
}
} // namespace

TPoint FloatPointToPoint(double x, double y)
{
    return {TruncToInt32(x), TruncToInt32(y)};
}

int32_t RoundToPixel(double value)
{
    // NaN has to go first, since clamp would let it through to the cast.
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Both limits are whole numbers, so rounding after the clamp cannot leave the range. In the
    // default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(std::clamp(value, lowest, highest)));
}

TRect RectOfSize(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Left 2147483000 with width 1000 would end at 2147484000 and saturates at 2147483647.
    const auto edge = [](int32_t start, int32_t size) {
        return RoundToPixel(double(start) + double(std::max(size, 0)));
    };
    return TRect::FromLTRB(left, top, edge(left, width), edge(top, height));
}

TRect ClampedRect(const TRect &r)
{
    // From -2000000000 to 2000000000 the size is cut to 2147483647, which puts the far edge at
    // 147483647. An end before the start gives size 0.
    const auto farEdge = [](int32_t start, int32_t end) {
        const int64_t size = std::clamp<int64_t>(int64_t(end) - start, 0, std::numeric_limits<int32_t>::max());
        return int32_t(int64_t(start) + size);
    };
    return TRect::FromLTRB(r.Left, r.Top, farEdge(r.Left, r.Right), farEdge(r.Top, r.Bottom));
}
