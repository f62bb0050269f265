#pragma once

// What the analysis dialogs need of a histogram plot of the layout (histogram subtraction,
// channel calibration): its display name, its picture as last drawn, and a way to show an
// Overton result as one more overlay, undoably. The histogram plots implement it.

#include <QPicture>
#include <QString>
#include <memory>

class T1DOvertonOverlay;

class IHistogramToolPlot
{
public:
    virtual ~IHistogramToolPlot() = default;
    // As the layout names its plots ("<id> - Histogram - <file>(<parameter>)").
    virtual QString GetIdentifierText() const = 0;
    virtual QPicture HistogramPicture() = 0;
    // Appends the overlay with an undo item of its own in the layout's undo manager.
    virtual void AddOvertonOverlayWithUndo(std::unique_ptr<T1DOvertonOverlay> overlay) = 0;
};
