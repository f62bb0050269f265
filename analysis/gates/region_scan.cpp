#include "analysis/gates/region_scan.h"

#include <algorithm>
#include <vector>

namespace region_scan
{
namespace
{

using Wide = __int128; // products of two Int32 differences need more than 64 bits

struct Span
{
    int64_t from; // first cell inside
    int64_t to;   // first cell outside
};

Span HalfOpen(int32_t a, int32_t b)
{
    return a <= b ? Span{a, b} : Span{b, a};
}

// The cells of [from, to) that lie in gate space.
Span ClipToSpace(Span s)
{
    return {std::max<int64_t>(s.from, 0), std::min<int64_t>(s.to, kSide)};
}

void FillColumnRun(TRegionCells &cells, int64_t x, Span ys)
{
    for (int64_t y = ys.from; y < ys.to; ++y)
        cells[CellIndex(int(x), int(y))] = 1;
}

Wide FloorDiv(Wide num, Wide den) // den > 0
{
    Wide q = num / den;
    if (num % den != 0 && num < 0)
        --q;
    return q;
}

Wide CeilDiv(Wide num, Wide den) // den > 0
{
    return -FloorDiv(-num, den);
}

struct Crossing
{
    int64_t firstCellRight; // smallest integer x at or right of the crossing
    int direction;
};

// Where the edge a-b crosses row y, when the row lies in the edge's half-open y range.
bool CrossRow(TRegionPoint a, TRegionPoint b, int y, Crossing &out)
{
    if (a.y == b.y)
        return false; // horizontal edges bound rows through the half-open y test alone
    const bool down = a.y < b.y;
    const TRegionPoint lo = down ? a : b;
    const TRegionPoint hi = down ? b : a;
    if (y < lo.y || y >= hi.y)
        return false;
    // x = lo.x + (y - lo.y)(hi.x - lo.x) / (hi.y - lo.y), kept exact as a fraction.
    const Wide den = Wide(hi.y) - lo.y;
    const Wide num = Wide(lo.x) * den + (Wide(y) - lo.y) * (Wide(hi.x) - lo.x);
    const Wide cell = CeilDiv(num, den);
    const Wide clamped = std::clamp<Wide>(cell, -1, kSide + 1);
    out = {int64_t(clamped), down ? 1 : -1};
    return true;
}

void ScanPolygonRow(TRegionCells &cells, std::span<const TRegionPoint> points, int y,
                    std::vector<Crossing> &crossings)
{
    crossings.clear();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        Crossing c;
        if (CrossRow(points[i], points[(i + 1) % n], y, c))
            crossings.push_back(c);
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing &l, const Crossing &r) { return l.firstCellRight < r.firstCellRight; });
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].direction;
        if (winding == 0)
            continue;
        const Span xs = ClipToSpace({crossings[i].firstCellRight, crossings[i + 1].firstCellRight});
        for (int64_t x = xs.from; x < xs.to; ++x)
            cells[CellIndex(int(x), y)] = 1;
    }
}

int32_t ClampToSpace(int32_t v)
{
    return std::clamp<int32_t>(v, 0, kSide - 1);
}

} // namespace

void ScanRectangleRegion(TRegionCells &cells, TRegionPoint a, TRegionPoint b)
{
    cells.fill(0);
    const Span xs = ClipToSpace(HalfOpen(a.x, b.x));
    const Span ys = ClipToSpace(HalfOpen(a.y, b.y));
    for (int64_t x = xs.from; x < xs.to; ++x)
        FillColumnRun(cells, x, ys);
}

void ScanEllipseRegion(TRegionCells &cells, TRegionPoint a, TRegionPoint b)
{
    cells.fill(0);
    const Span bx = HalfOpen(a.x, b.x);
    const Span by = HalfOpen(a.y, b.y);
    const Wide w = bx.to - bx.from;
    const Wide h = by.to - by.from;
    if (w == 0 || h == 0)
        return;
    // In doubled coordinates the cell centre x lies at X = 2x - (from + to - 1) and the semi-axes
    // are w and h, so the cell is inside when X²h² + Y²w² <= w²h²: exact and symmetric.
    const Wide limit = w * w * h * h;
    const Span xs = ClipToSpace(bx);
    const Span ys = ClipToSpace(by);
    for (int64_t x = xs.from; x < xs.to; ++x) {
        const Wide X = 2 * Wide(x) - (Wide(bx.from) + bx.to - 1);
        const Wide xTerm = X * X * h * h;
        for (int64_t y = ys.from; y < ys.to; ++y) {
            const Wide Y = 2 * Wide(y) - (Wide(by.from) + by.to - 1);
            if (xTerm + Y * Y * w * w <= limit)
                cells[CellIndex(int(x), int(y))] = 1;
        }
    }
}

void ScanPolygonRegion(TRegionCells &cells, std::span<const TRegionPoint> points)
{
    cells.fill(0);
    if (points.size() < 3)
        return;
    int32_t minY = points[0].y, maxY = points[0].y;
    for (const TRegionPoint &p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<Crossing> crossings;
    crossings.reserve(points.size());
    const int firstRow = std::max(minY, 0);
    const int lastRow = std::min(maxY, kSide - 1);
    for (int y = firstRow; y <= lastRow; ++y)
        ScanPolygonRow(cells, points, y, crossings);
}

void ScanInclusiveRectangle(TRegionCells &cells, TRegionPoint a, TRegionPoint b)
{
    cells.fill(0);
    const int32_t x1 = std::min(ClampToSpace(a.x), ClampToSpace(b.x));
    const int32_t x2 = std::max(ClampToSpace(a.x), ClampToSpace(b.x));
    const int32_t y1 = std::min(ClampToSpace(a.y), ClampToSpace(b.y));
    const int32_t y2 = std::max(ClampToSpace(a.y), ClampToSpace(b.y));
    for (int32_t x = x1; x <= x2; ++x)
        FillColumnRun(cells, x, {y1, int64_t(y2) + 1});
}

} // namespace region_scan
