#pragma once

// The little a plot needs of a text box bound to it (the labels of its markers and regions and
// the statistics of its quadrants): its source text with tokens, the colour of its first
// character, right justification, its place on the plot and whether it shows. Boxes come from
// a maker registered per plot class code; while none is registered a plot makes no boxes and
// its label steps do nothing. The plot paints its boxes over its chart, so they are on the
// page and in every printed or exported picture of it.

#include "foundation/shared_types.h"

#include <QFont>
#include <QString>
#include <functional>
#include <memory>

class Tcoreform;
class QPainter;

class IPlotTextBox
{
public:
    virtual ~IPlotTextBox() = default;
    virtual void SetSourceText(const QString &text) = 0;
    virtual QString SourceText() const = 0;
    virtual void SetFirstCharColor(TColor color) = 0;
    virtual void SetRightJustified(bool right) = 0;
    // The plot whose statistics the tokens show.
    virtual void BindToPlot(Tcoreform *plot) = 0;
    virtual QFont DefaultFont() const = 0;
    virtual void SetBoxRect(const TRect &rect) = 0;
    virtual TRect BoxRect() const = 0;
    virtual void SetBoxVisible(bool visible) = 0;
    virtual bool BoxVisible() const = 0;
    // 2 unselected, 3 and 4 selected.
    virtual void SetHolderState(int state) = 0;
    // Paints the box at its place into the plot's picture, its tokens evaluated afresh (the
    // plot's painter, in the plot's pixels); a hidden box paints nothing.
    virtual void PaintOnPlot(QPainter &painter) = 0;
};

using TPlotTextBoxMaker = std::function<std::unique_ptr<IPlotTextBox>()>;

// Registers (or with an empty maker removes) the maker of boxes for plots of that class code.
void SetPlotTextBoxMaker(uint8_t plotClassCode, TPlotTextBoxMaker maker);
// A new box for a plot of that class code; nullptr while no maker is registered.
std::unique_ptr<IPlotTextBox> MakePlotTextBox(uint8_t plotClassCode);

// Whether a box text names part `number` under `tag` ("marker:", "Region:"): the tag, in any
// case, followed by the number and no further digit, so that region 1 is not region 12.
bool TextNamesPart(const QString &text, const QString &tag, int32_t number);
