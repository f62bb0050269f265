#pragma once

// What a 2D plot drew for each shown gate and for its quadrant at its last painting: the
// gate's kind and number, its outline as a screen region for hit tests, its points in chart
// pixels and the handle rectangles around them.

#include "foundation/shared_types.h"

#include <QPoint>
#include <QRegion>
#include <QVector>
#include <memory>
#include <vector>

class tGateRegionHolder
{
public:
    tgatetype Kind = gt_nothing; // gt_quadrant for the quadrant
    int32_t GateNumber = 0;      // not set for the quadrant
    QRegion Region;
    QVector<TRect> Handles;
    QVector<QPoint> Points;

    // Markers, rectangles and ellipses: the four corners of the rectangle spanned by the two
    // points, in the order (x0, y0), (x1, y0), (x1, y1), (x0, y1). Polygons, freeform gates
    // and the quadrant: one handle per point. Each handle is (x - 3, y - 3, x + 3, y + 3).
    void MakeHandles();
};

// Owns its holders; rebuilt at every painting.
class tGateRegionHolderList
{
public:
    int Count() const { return int(m_items.size()); }
    tGateRegionHolder &Add() { return *m_items.emplace_back(std::make_unique<tGateRegionHolder>()); }
    tGateRegionHolder *GetItem(int index) const;
    // The last holder of the quadrant, nullptr when none.
    tGateRegionHolder *QuadHolder() const;
    // The first holder of that gate, nullptr when none.
    tGateRegionHolder *HolderOfGate(int32_t number) const;
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<tGateRegionHolder>> m_items;
};
