#pragma once

// What the page view paints of the current page, in window pixels: under the page the
// master page's kept picture stretched over the page's rectangle less the scroll positions
// (while the master page itself is shown, the background at the zoom instead), then the
// page's containers, each its composed picture at its bounds, back to front in the
// document's z-order. Hidden containers are not painted; nothing is painted without a
// current page. Painting only replays pictures: no object is rebuilt or redrawn here.

#include "foundation/shared_types.h"

#include <QFont>
#include <QString>
#include <vector>

class QPainter;
class QRect;
class QSize;
class TPrinterOptionsV2;
class tpercclass;
class tslidemanager;

void PaintPageView(QPainter &painter, tslidemanager &manager);

// ---- the page's place ----------------------------------------------------------------------

// The rectangle of a page in the page area before scrolling, and how far it was moved so
// that objects sticking out of its top or left stay in view (-1: not moved).
struct TPageGeometry
{
    TRect Page;
    int32_t HorzOrigin = -1;
    int32_t VertOrigin = -1;
};

// The printable size at the zoom (rounded half to even), centred in the client area and at
// least 10 pixels from its top and left. When an object's place on that rectangle has a
// negative top (left), the page moves down (right) by that overhang plus 5.
TPageGeometry CalcPageGeometry(const TPrinterOptionsV2 &options, double dpiX, double dpiY, int32_t zoom,
                               const TPoint &client, const std::vector<const tpercclass *> &positions);

// ---- a layout without pages -----------------------------------------------------------------

// The face "Click to Add Page" is written in: the substitute of "Times New Roman".
QFont NoPagePromptFont();
// The largest point size from 100 down to 1 at which the prompt is narrower and lower than
// 0.9 × round(0.9 × the smaller of the box's and the client's extent); 0 when none fits.
int NoPagePromptSize(const QRect &box, const QSize &client);
// The box framed in white and the prompt in white, centred, at that size.
void PaintNoPagePrompt(QPainter &painter, const QRect &box, const QSize &client);

// ---- the insert tool ------------------------------------------------------------------------

// What a release of the rubber band does for the insert tool's answer: select the containers
// in the band (0), make an object in the band (1 a text box, 2 a histogram, 3-6 and 16 a 2D
// plot), or nothing (any other answer).
struct TInsertToolAction
{
    enum TKind : uint8_t { Nothing, Select, TextBox, Histogram, Plot2D };
    TKind Kind = Nothing;
    // For a 2D plot: 0 dot, 3 colour dot, 2 contour, 1 density, 4 surface.
    uint8_t PlotKind = 0;
    // The undo step of the object made: "Open " + the object's name.
    QString Caption;
};
TInsertToolAction InsertToolActionFor(uint8_t answer);
