#pragma once

// Change flags that the overlay pages of the format dialogs fill while the user edits, so
// the plot knows afterwards how much it must recompute.

struct TOverlayChanges
{
    bool colorChanged = false;
    bool visibilityChanged = false;
    bool gateFormulaChanged = false;
    bool parameterChanged = false;
    bool overlayRemoved = false;
    // legend text, compensation, smoothing, line width or pattern, distribution, fill, 2D display
    bool otherChanged = false;

    void SetAll(bool value)
    {
        colorChanged = visibilityChanged = gateFormulaChanged = parameterChanged = overlayRemoved =
            otherChanged = value;
    }
    bool AnyChanged() const
    {
        return colorChanged || visibilityChanged || gateFormulaChanged || parameterChanged ||
               overlayRemoved || otherChanged;
    }
};

struct THistoGenChanges
{
    bool changed = false;
    void SetChanged(bool value) { changed = value; }
};
