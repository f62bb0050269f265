/*
 * Keeps a rectangle, a visibility flag and a list of shapes, and draws them as an outline on
 * request. MoveTo and Erase change the state and then report the former rectangle and visibility
 * through OnChanged; the drawing itself waits until a view calls Paint. A draw mode has to be set
 * before the first MoveTo. Shapes hold fractions of the rectangle, so they follow it when it moves
 * or changes size.
 */
#include "document/focus_rect_maker.h"

#include "foundation/geometry.h"
#include "platform/error.h"

#include <QPainter>
#include <QPen>

namespace
{
// Maps a fraction to a pixel: with Left 10 and width 100, X = 0.25 gives 10 + 25 = 35.
QPoint Scaled(const TRect &rect, const TDblPoint &fraction)
{
    return QPoint(RoundToPixel(rect.Left + double(rect.Width()) * fraction.X),
                  RoundToPixel(rect.Top + double(rect.Height()) * fraction.Y));
}

// QRect counts both corner points as inside, hence the - 1: corners at 10 and 20 give 10 to 19, a
// width of 10. The corners may come in either order.
QRect Spanned(const QPoint &a, const QPoint &b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

// The system's focus rectangle: a dotted frame just inside the rectangle.
void DrawFocusFrame(QPainter &painter, const TRect &rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    QPen pen(Qt::black, 0, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so both
    // are reduced by one to stay inside the rectangle.
    painter.drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
}

// The pen argument carries the current position from one shape to the next: MoveTo and LineTo
// update it, rectangles and ellipses leave it alone. A shape with too few points draws nothing.
void DrawShape(QPainter &painter, const TRect &rect, const tDrawInstruction &shape, QPoint &pen)
{
    if (shape.Points.isEmpty())
        return;
    const QPoint first = Scaled(rect, shape.Points.at(0));
    switch (shape.Kind) {
    case tDrawInstruction::di_MoveTo:
        pen = first;
        break;
    case tDrawInstruction::di_LineTo:
        painter.drawLine(pen, first);
        pen = first;
        break;
    case tDrawInstruction::di_Rectangle:
        if (shape.Points.size() >= 2) {
            const QPoint second = Scaled(rect, shape.Points.at(1));
            const QPoint outline[5] = {first, QPoint(second.x(), first.y()), second, QPoint(first.x(), second.y()),
                                       first};
            painter.drawPolyline(outline, 5);
        }
        break;
    case tDrawInstruction::di_Ellipse:
        if (shape.Points.size() >= 2) {
            painter.drawEllipse(Spanned(first, Scaled(rect, shape.Points.at(1))));
        }
        break;
    default:
        break;
    }
}
} // namespace

void tfocusrectmaker::SetDrawMode(uint8_t mode)
{
    m_drawMode = mode;
    m_drawModeSet = true;
}

void tfocusrectmaker::SetRect(const TRect &rect)
{
    if (m_visible)
        throw Exception(QStringLiteral("Cannot change FocusRect when it is visible"));
    m_rect = NormalizeRect(rect);
}

void tfocusrectmaker::MoveTo(const TRect &rect)
{
    if (!m_drawModeSet)
        throw Exception(QStringLiteral("Error: trying to draw FocusRect without setting Focus Draw"));
    // The old state is taken before it is overwritten, because OnChanged needs it to have the
    // former place repainted.
    const TRect oldRect = m_rect;
    const bool wasVisible = m_visible;
    m_rect = NormalizeRect(rect);
    m_visible = true;
    Changed(oldRect, wasVisible);
}

void tfocusrectmaker::SetRectFromPoints(const TPoint &first, const TPoint &second)
{
    MoveTo(TRect::FromLTRB(first.X, first.Y, second.X, second.Y));
}

void tfocusrectmaker::Erase()
{
    if (!m_visible)
        return;
    m_visible = false;
    Changed(m_rect, true);
}

void tfocusrectmaker::AddShape(const tDrawInstruction &shape)
{
    auto copy = std::make_unique<tDrawInstruction>();
    copy->Assign(shape);
    m_shapes.AddInstruction(std::move(copy));
}

void tfocusrectmaker::Changed(const TRect &oldRect, bool wasVisible)
{
    if (OnChanged)
        OnChanged(oldRect, wasVisible);
}

void tfocusrectmaker::Paint(QPainter &painter) const
{
    if (!m_visible)
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (m_shapes.Count() == 0) {
        DrawFocusFrame(painter, m_rect);
    } else {
        QPen pen(Qt::black, 1, Qt::DashLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        // A LineTo without a MoveTo before it starts at the rectangle's top left corner.
        QPoint penPosition(m_rect.Left, m_rect.Top);
        for (int i = 0; i < m_shapes.Count(); ++i)
            DrawShape(painter, m_rect, m_shapes.GetInstruction(i), penPosition);
    }
    painter.restore();
}
