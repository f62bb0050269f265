/*
 * Traces dashed histogram lines pixel by pixel, with NextPixel deciding for each traced pixel
 * whether it is painted.
 */
#include "pageobjects/line_drawing.h"

#include <QPainter>

bool tLineDrawing::NextPixel()
{
    ++Counter;
    switch (Style) {
    case psDash: {
        const bool drawn = On;
        // The fifteenth pixel still has the old state, because drawn was taken before the switch.
        if (Counter == 15) {
            On = !On;
            Counter = 0;
        }
        return drawn;
    }
    case psDot: {
        const bool drawn = On;
        if (Counter == 3) {
            On = !On;
            // Restarting at -1 makes later runs four pixels long (0, 1, 2, 3), while the first
            // counts 1, 2, 3.
            Counter = -1;
        }
        return drawn;
    }
    case psDashDot: {
        const bool drawn = Counter <= 15 || (Counter >= 21 && Counter <= 23);
        if (Counter >= 29)
            Counter = 0;
        return drawn;
    }
    case psDashDotDot: {
        const bool drawn = Counter <= 15 || (Counter >= 21 && Counter <= 23) || (Counter >= 29 && Counter <= 31);
        if (Counter >= 37)
            Counter = 0;
        return drawn;
    }
    case psClear:
        return false;
    case psSolid:
    case psInsideFrame:
        break;
    }
    return true;
}

// A new style starts its pattern afresh. The hook captures this series, which must therefore stay
// at its address.
void tMyFastLineSeries::SetPattern(TPenStyle style)
{
    if (style == psSolid) {
        m_drawing.reset();
        OnDrawPixel = {};
        return;
    }
    m_drawing = std::make_unique<tLineDrawing>(style);
    OnDrawPixel = [this](QPainter &painter, int x, int y) {
        if (!m_drawing->NextPixel())
            return;
        painter.setPen(QPen(Color, 1));
        painter.drawPoint(x, y);
    };
}
