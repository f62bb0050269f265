#pragma once

// A rubber band: the outline of a rectangle over a control, shown while objects are dragged
// (each container has one for its future place), while a selection rectangle is pulled
// open, and around a dragged group. It is a model: it keeps the rectangle and whether the
// outline is shown, and the view that owns the control paints it with Paint. Nothing is
// drawn by inversion, so showing an outline twice at one place leaves it shown, and only
// Erase hides it.
//
// Draw mode 0 puts the outline in the control's client coordinates (the page view paints
// page containers' outlines, the rubber band and the group outline); draw mode 1 puts it on
// a canvas given by the surface (a plot paints its text boxes' outlines itself).

#include "document/draw_instruction.h"
#include "foundation/shared_types.h"

#include <functional>

class QObject;
class QPainter;

class tfocusrectmaker
{
public:
    enum : uint8_t { dm_Control = 0, dm_Canvas = 1 };

    // control: the control in whose client area the outline lies (may be nullptr).
    explicit tfocusrectmaker(QObject *control = nullptr) : m_control(control) {}

    QObject *Control() const { return m_control; }
    QObject *Canvas() const { return m_canvas; }
    void SetCanvas(QObject *canvas) { m_canvas = canvas; }
    uint8_t DrawMode() const { return m_drawMode; }
    bool DrawModeSet() const { return m_drawModeSet; }
    void SetDrawMode(uint8_t mode);

    // The outline's rectangle (edges ordered), also while hidden.
    const TRect &Rect() const { return m_rect; }
    bool Visible() const { return m_visible; }
    // Sets the rectangle without showing it; raises "Cannot change FocusRect when it is
    // visible" while the outline is shown.
    void SetRect(const TRect &rect);
    // Shows the outline at the rectangle (normalised), in place of where it was shown
    // before; raises "Error: trying to draw FocusRect without setting Focus Draw" before a
    // draw mode was set.
    void MoveTo(const TRect &rect);
    void SetRectFromPoints(const TPoint &first, const TPoint &second);
    // Hides the outline; the rectangle stays.
    void Erase();

    // A copy of the shape is appended. Without shapes the outline is a dotted focus rectangle.
    void AddShape(const tDrawInstruction &shape);
    const tDrawInstructionList &Shapes() const { return m_shapes; }

    // Fired after the outline was shown, moved or hidden, with the rectangle and visibility
    // it had before, so that a view can repaint both places.
    std::function<void(const TRect &oldRect, bool wasVisible)> OnChanged;

    // Draws the outline when it is shown: every shape with a dashed black pen of one pixel,
    // each point scaled into the rectangle and rounded half to even; rectangles as closed
    // polylines of five points, ellipses unfilled. Painter state is kept.
    void Paint(QPainter &painter) const;

private:
    void Changed(const TRect &oldRect, bool wasVisible);

    QObject *m_control;
    QObject *m_canvas = nullptr;
    uint8_t m_drawMode = dm_Control;
    bool m_drawModeSet = false;
    TRect m_rect;
    bool m_visible = false;
    tDrawInstructionList m_shapes;
};
