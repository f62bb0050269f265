#pragma once

#include <QPicture>
#include <QString>
#include <cstdint>

// What batch tracking reads of a plot: the histogram and the 2D plot offer it. Items find
// the plot afresh through the layout each time (IBaseLayout::GetPlotById) and ask it here.
class IBatchTrackPlot
{
public:
    enum TPlotKind : uint8_t { pkHistogram, pk2D };

    virtual ~IBatchTrackPlot() = default;
    virtual TPlotKind BatchPlotKind() const = 0;
    virtual int BatchOverlayCount() const = 0;
    // The value of a text keyword of the data file of that overlay; empty without one.
    virtual QString BatchOverlayKeyword(int overlay, const QString &keyword) const = 0;
    // The data file of that overlay, empty without one.
    virtual QString BatchOverlayFileName(int overlay) const = 0;
    virtual bool BatchHasMarker(int32_t number) const = 0;
    virtual bool BatchShowsGate(int32_t number) const = 0;
    virtual bool BatchQuadrantsVisible() const = 0;
    virtual QString BatchIdentifierText() const = 0;
    // The plot's current picture, in pixels of the plot.
    virtual QPicture BatchCurrentPicture() = 0;
};
