#pragma once

// What a plot offers to the paste of parts copied from another plot: a 2D plot takes a
// region (shown once the gate manager holds it) and quadrant settings, a histogram takes a
// marker.

#include <cstdint>

class TUndoableItem;
class Tmarkerv2;
class Tquad;

class I2DPlotPasteTarget
{
public:
    virtual ~I2DPlotPasteTarget() = default;
    virtual void ShowGate(int32_t number) = 0;
    // undo: nullptr or a TundoCollection (gets the plot's quadrant item).
    virtual void SetQuads(const Tquad &quad, bool visible, TUndoableItem *undo) = 0;
};

class I1DPlotPasteTarget
{
public:
    virtual ~I1DPlotPasteTarget() = default;
    // A marker numbered -1 gets the plot's lowest free number; returns the number given.
    virtual int32_t AddMarker(const Tmarkerv2 &marker, TUndoableItem *undo) = 0;
};
