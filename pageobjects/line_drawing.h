#pragma once

// The histogram's lines: a fast line series that may trace its segments pixel by pixel to draw
// dash patterns that look the same at every zoom and on every device (a pen's own dashes
// scale with its width and differ between devices). The pattern's counter runs on from one
// segment to the next and from one painting to the next.

#include "analysis/overlays/overlay_1d.h"
#include "platform/chart/fast_line_series.h"

#include <memory>

// Where a traced line stands in its dash pattern.
class tLineDrawing
{
public:
    explicit tLineDrawing(TPenStyle style) : Style(style) {}

    // Advances the pattern by one pixel; true when that pixel is drawn.
    //   dash:          runs of 15 pixels, off first
    //   dot:           3 off, then runs of 4 on and 4 off
    //   dash-dot:      15 on, 5 off, 3 on, 6 off
    //   dash-dot-dot:  15 on, 5 off, 3 on, 5 off, 3 on, 6 off
    // Solid and inside-frame lines draw every pixel, clear lines none.
    bool NextPixel();

    TPenStyle Style;
    int Counter = 0;
    bool On = false;
};

class tMyFastLineSeries : public chart::TFastLineSeries
{
public:
    // Traces the series in the pattern of a style that is not solid (in 2D view).
    void SetPattern(TPenStyle style);
    tLineDrawing *LineDrawing() const { return m_drawing.get(); }

private:
    std::unique_ptr<tLineDrawing> m_drawing;
};
