#pragma once

// What a plot offers to the paste of parts copied from another plot: a 2D plot takes a
// region (shown once the gate manager holds it) and quadrant settings, a histogram takes a
// marker; both take a copy of a text box of their kind that was copied from a plot.

#include <cstdint>

class TImageCoreObject;
class TUndoableItem;
class tInternalIdManager;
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

class IPlotTextBoxPasteTarget
{
public:
    virtual ~IPlotTextBoxPasteTarget() = default;
    // The class code of the text boxes the plot takes (13 histogram, 15 2D plot).
    virtual uint8_t PastedTextBoxCode() const = 0;
    // A copy of the container (which stays the caller's) as a new text box on the plot,
    // recorded in undo (nullptr or a TundoCollection).
    virtual TImageCoreObject *PasteTextBox(TImageCoreObject &container, TUndoableItem *undo) = 0;
    // The group identifiers of the plot's text boxes.
    virtual tInternalIdManager &TextBoxGroupIDs() = 0;
};
