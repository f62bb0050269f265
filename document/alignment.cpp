/*
 * Works out where rectangles go when objects are aligned or distributed; it returns results and
 * moves nothing itself. A single object gets a new rectangle, a block gets one offset per axis,
 * and a row of spans gets new starts. Positions are summed in 64 bits and brought back to 32 at
 * the end, so extreme coordinates saturate and do not wrap.
 */
#include "document/alignment.h"

#include "foundation/geometry.h"

namespace
{
// A sum computed in 64 bits, saturated to a pixel position.
int32_t Sum(int64_t value)
{
    return RoundToPixel(double(value));
}

TRect MovedTo(const TRect &r, int32_t left, int32_t top)
{
    return RectOfSize(left, top, r.Width(), r.Height());
}
} // namespace

TRect AlignedRect(const TRect &own, const TRect &ref, int verticalMode, int horizontalMode)
{
    TRect r = own;
    switch (verticalMode) {
    case al_Near:
        r = MovedTo(r, r.Left, ref.Top);
        break;
    case al_Centre:
        // Each half is truncated by itself: a reference at 100 with height 51 and an own height of
        // 20 give 100 + 25 - 10 = 115.
        r = MovedTo(r, r.Left, Sum(int64_t(ref.Top) + ref.Height() / 2 - r.Height() / 2));
        break;
    case al_Far:
        r = MovedTo(r, r.Left, Sum(int64_t(ref.Bottom) - r.Height()));
        break;
    case al_Size:
        r = RectOfSize(r.Left, r.Top, r.Width(), ref.Height());
        break;
    default:
        break;
    }
    switch (horizontalMode) {
    case al_Near:
        r = MovedTo(r, ref.Left, r.Top);
        break;
    case al_Centre:
        r = MovedTo(r, Sum(int64_t(ref.Left) + ref.Width() / 2 - r.Width() / 2), r.Top);
        break;
    case al_Far:
        r = MovedTo(r, Sum(int64_t(ref.Right) - r.Width()), r.Top);
        break;
    case al_Size:
        r = RectOfSize(r.Left, r.Top, ref.Width(), r.Height());
        break;
    default:
        break;
    }
    return r;
}

int32_t BlockOffsetVertical(const TRect &block, const TRect &ref, int verticalMode)
{
    switch (verticalMode) {
    case al_Near:
        return Sum(int64_t(ref.Top) - block.Top);
    case al_Centre:
        return Sum((int64_t(ref.Top) + ref.Height() / 2) - (int64_t(block.Top) + block.Height() / 2));
    case al_Far:
        return Sum(int64_t(ref.Bottom) - block.Bottom);
    default:
        return 0;
    }
}

int32_t BlockOffsetHorizontal(const TRect &block, const TRect &ref, int horizontalMode)
{
    switch (horizontalMode) {
    case al_Near:
        return Sum(int64_t(ref.Left) - block.Left);
    case al_Centre:
        return Sum((int64_t(ref.Left) + ref.Width() / 2) - (int64_t(block.Left) + block.Width() / 2));
    case al_Far:
        return Sum(int64_t(ref.Right) - block.Right);
    default:
        return 0;
    }
}

std::vector<int32_t> DistributedStarts(const std::vector<TSpan> &spans)
{
    if (spans.size() < 2)
        return {};
    int64_t first = spans.front().Start;
    int64_t last = first;
    int64_t lengths = 0;
    for (const TSpan &s : spans) {
        first = std::min<int64_t>(first, s.Start);
        // The last end is a maximum because a long early span can reach past the ones sorted after
        // it.
        last = std::max<int64_t>(last, int64_t(s.Start) + s.Length);
        lengths += s.Length;
    }
    const int64_t free = last - first - lengths;
    if (free <= 0)
        return {};
    // The division drops a remainder: spans of length 10 at 0, 20 and 71 leave 81 - 30 = 51 free,
    // so the gap is 25 and the starts become 0, 35 and 70, the last span ending one pixel short of
    // before.
    const int64_t gap = free / int64_t(spans.size() - 1);
    std::vector<int32_t> starts{spans.front().Start};
    int64_t end = int64_t(spans.front().Start) + spans.front().Length;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        const int64_t start = end + gap;
        starts.push_back(Sum(start));
        end = start + spans[i].Length;
    }
    return starts;
}
