#pragma once

// What an object edited in place over its container takes besides presses and releases: the
// moves of the mouse (with or without a button down), a layer of feedback that the window
// paints over the object's cached picture (rubber shapes, drag outlines, handles), and the
// cursor the object wants at the mouse. The feedback is never part of the picture, so pages,
// printing and export never show it.

#include <QCursor>
#include <Qt>

class QPainter;

class IInPlaceInput
{
public:
    virtual ~IInPlaceInput() = default;
    // x, y in the object's pixels, as for ContaineeMouseDown.
    virtual void ContaineeMouseMove(Qt::KeyboardModifiers shift, int x, int y) = 0;
    // The painter's origin is the object's top-left corner.
    virtual void PaintInPlaceFeedback(QPainter &painter) = 0;
    virtual Qt::CursorShape ContaineeCursor() const = 0;
    // The cursor itself, for objects that draw their own.
    virtual QCursor ContaineeQCursor() const { return QCursor(ContaineeCursor()); }
};
