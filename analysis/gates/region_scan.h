#pragma once

#include <array>
#include <cstdint>
#include <span>

// Scan conversion of the 2D gate kinds into the 256 × 256 cells of gate space. The rules of
// each shape are the boundary conventions of gate_boundaries.h; coordinates outside 0..255 are
// allowed and simply clip.
namespace region_scan
{

constexpr int kSide = 256;

struct TRegionPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// One byte per cell, 1 inside and 0 outside; cell (x, y) at index x × 256 + y, the raster's own
// bit order, so that a table can serve as a gate's lookup table directly.
using TRegionCells = std::array<uint8_t, kSide * kSide>;

inline int CellIndex(int x, int y) { return x * kSide + y; }

// Every function below writes all 65536 cells.

// Half-open rectangle with corners a and b in any order; an empty rectangle has no cell.
void ScanRectangleRegion(TRegionCells &cells, TRegionPoint a, TRegionPoint b);

// Ellipse inscribed in the half-open rectangle of a and b.
void ScanEllipseRegion(TRegionCells &cells, TRegionPoint a, TRegionPoint b);

// Closed polygon through the points in order, filled by the winding (non-zero) rule. Fewer than
// three points give no cell.
void ScanPolygonRegion(TRegionCells &cells, std::span<const TRegionPoint> points);

// Inclusive rectangle of convention 2: both corners inside, after clamping into 0..255.
void ScanInclusiveRectangle(TRegionCells &cells, TRegionPoint a, TRegionPoint b);

} // namespace region_scan
