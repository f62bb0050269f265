// The mouse over the text boxes placed on a plot: picking, moving and resizing them through
// their handles (the same gestures and undo steps as containers on a page), their pop-up
// menu, and the two rubber bands (a new text box, a selection of boxes).
//
// The boxes lie in the plot's own pixels, so their handles take plot coordinates shifted to
// the sizer's origin. What the gestures show (frames, handles, outlines, the band) is painted
// over the cached picture while the plot is edited in place.

#include "pageobjects/plot_core_form.h"

#include "document/container.h"
#include "document/image_core_object.h"
#include "document/plot_control_undo.h"
#include "document/plot_support_helper.h"
#include "document/resize_maker.h"
#include "document/sizer_control.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_rich_core_form.h"
#include "pageobjects/plot_rich_format.h"

#include <QPainter>
#include <QPen>

namespace
{
// The left and top edges belong to the rectangle, the right and bottom ones do not: a box from 10
// to 20 is hit at 10 to 19. A box without width or height is never hit.
bool Inside(const TRect &r, const QPoint &p)
{
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

// Shifts a plot point to the origin of the sizer around the box, as the handles expect. With the
// sizer's corner at (96, 46), the point (100, 50) becomes (4, 4).
QPoint InSizer(const TImageCoreObject &box, const QPoint &p)
{
    const TRect sizer = SizerBoundsAround(box.BoundsRect());
    return {p.x() - sizer.Left, p.y() - sizer.Top};
}

// Puts the corners in order, so a band may be drawn in any direction: from (50, 40) to (10, 60)
// gives left 10, top 40, right 50, bottom 60.
TRect BandRect(const QPoint &a, const QPoint &b)
{
    return TRect::FromLTRB(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                           std::max(a.y(), b.y()));
}
} // namespace

TImageCoreObject *Tplotcoreform::PlacedBoxAt(const QPoint &point) const
{
    // The first in the helper's order is painted on top.
    for (TImageCoreObject *container : m_textBoxes->Containers())
        if (container->IsVisible() && Inside(container->BoundsRect(), point))
            return container;
    return nullptr;
}

// Tests the sizer's bounds rather than the box's own, so that a handle can be caught where it
// reaches beyond the box. Only visible boxes in exactly the state cs_Selected count, since the
// others show no handles.
TImageCoreObject *Tplotcoreform::SelectedFrameAt(const QPoint &point) const
{
    for (TImageCoreObject *container : m_textBoxes->Containers())
        if (container->IsVisible() && container->GetResizeMakerState() == cs_Selected &&
            Inside(SizerBoundsAround(container->BoundsRect()), point))
            return container;
    return nullptr;
}

// Marks the plot as needing a new picture and tells its container, if it has one. It records no
// undo step; callers that change something undoable see to that themselves.
void Tplotcoreform::PlacedBoxesChanged()
{
    SetDirty(true);
    if (IContainer *container = GetContainer())
        container->ContaineeChanged();
}

// Returns whether a box took the press. A left press grabs a box for the move and release methods
// below; a right press only chooses the box for the pop-up menu and never starts a drag.
bool Tplotcoreform::PressOnPlacedTextBox(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    const QPoint p(x, y);
    // Drops a grab left from an earlier press, so a release that never arrived cannot make this
    // gesture move the old box.
    m_grabbedBox = nullptr;
    if (button == Qt::RightButton) {
        TImageCoreObject *hit = PlacedBoxAt(p);
        // Set even when nothing was hit, so that the menu cannot open for the box of an earlier
        // right press.
        m_popupBox = hit;
        if (!hit)
            return false;
        // A box that is already selected leaves the selection alone, so a right press on one of
        // several selected boxes does not break up the group.
        if (hit->GetResizeMakerState() != cs_Selected) {
            m_textBoxes->SetStateOfAll(cs_NotSelected);
            hit->SetResizeMakerState(cs_Selected);
            PlacedBoxesChanged();
        }
        return true;
    }
    m_popupBox = nullptr;
    // Selected frames are asked before the boxes themselves: where a handle lies over a
    // neighbouring box, the press goes to the handle and does not pick the neighbour.
    TImageCoreObject *hit = button == Qt::LeftButton ? SelectedFrameAt(p) : nullptr;
    if (!hit && button == Qt::LeftButton)
        hit = PlacedBoxAt(p);
    if (!hit) {
        // A press beside the boxes clears the selection unless Shift is held. Buttons other than
        // left and right also end here, even over a box, because they never look for a hit.
        if (!shift.testFlag(Qt::ShiftModifier) && SelectedPlacedTextBoxCount() > 0) {
            m_textBoxes->SetStateOfAll(cs_NotSelected);
            PlacedBoxesChanged();
        }
        return false;
    }
    tresizemaker *handles = hit->GetResizeMaker();
    if (!handles)
        return false;
    // From here until the release, every move goes to this box, even when the pointer leaves its
    // frame.
    m_grabbedBox = hit;
    const QPoint at = InSizer(*hit, p);
    handles->MouseDown(button, shift, at.x(), at.y());
    PlacedBoxesChanged();
    return true;
}

// With no box grabbed, the pointer counts only over a selected box's frame, which lets the handles
// choose the cursor. When the result is false, cursor is left as the caller passed it.
bool Tplotcoreform::MoveOverPlacedTextBoxes(Qt::KeyboardModifiers shift, int x, int y, Qt::CursorShape &cursor)
{
    const QPoint p(x, y);
    TImageCoreObject *box = m_grabbedBox ? m_grabbedBox.data() : SelectedFrameAt(p);
    tresizemaker *handles = box ? box->GetResizeMaker() : nullptr;
    if (!handles)
        return false;
    const QPoint at = InSizer(*box, p);
    cursor = handles->MouseMove(shift, at.x(), at.y());
    return true;
}

bool Tplotcoreform::ReleaseOnPlacedTextBox(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    TImageCoreObject *box = m_grabbedBox;
    // The grab ends before the handles act, so it is gone whatever MouseUp does. A release without
    // a grabbed box returns false and changes nothing.
    m_grabbedBox = nullptr;
    tresizemaker *handles = box ? box->GetResizeMaker() : nullptr;
    if (!handles)
        return false;
    const QPoint at = InSizer(*box, QPoint(x, y));
    // The helper moves or resizes every dragged box and records the step.
    handles->MouseUp(button, shift, at.x(), at.y());
    PlacedBoxesChanged();
    return true;
}

// ---- the box's pop-up menu and format ------------------------------------------------------------

TPopupMenu Tplotcoreform::PlacedTextBoxPopupMenu()
{
    // The box is the one remembered by the last right press. It may have been hidden or removed
    // since, so it must still be visible, hold a rich text box and be in the helper's list;
    // otherwise the menu is empty.
    TImageCoreObject *container = m_popupBox;
    if (!container || !container->IsVisible() || !BoxIn(container) || !m_textBoxes->Containers().contains(container))
        return {};
    // The entries run later, when the box may be gone. The guarded pointer is then null, BoxIn
    // passes that on as null, and the entry does nothing.
    QPointer<TImageCoreObject> held(container);
    TPopupMenu menu;
    menu << MenuEntry(QStringLiteral("Edit Text"), true, [this, held] {
        if (TPlotRichCoreForm *b = BoxIn(held)) {
            b->EditText();
            UpdateContents();
        }
    });
    menu << MenuEntry(QStringLiteral("Format"), CanFormatPlotTextBox(), [this, held] {
        if (TPlotRichCoreForm *b = BoxIn(held)) {
            FormatPlotTextBox(*b);
            PlacedBoxesChanged();
        }
    });
    return menu;
}

bool Tplotcoreform::FormatSelectedPlacedTextBox()
{
    // With several boxes selected, only the first in the helper's order, the topmost, is
    // formatted. False means that there was none or that it holds no rich text box.
    TPlotRichCoreForm *box = BoxIn(SelectedPlacedTextBox());
    if (!box)
        return false;
    FormatPlotTextBox(*box);
    PlacedBoxesChanged();
    return true;
}

// ---- the rubber bands ------------------------------------------------------------------------

bool Tplotcoreform::TextBoxToolArmed() const
{
    IBaseLayout *layout = GetNewChild();
    return layout && layout->QueryInsertTool() == 1;
}

TRect Tplotcoreform::PlotBandRect() const
{
    return BandRect(m_band.From, m_band.To);
}

void Tplotcoreform::StartPlotBand(TPlotBand kind, const QPoint &point)
{
    m_band.Kind = kind;
    // Both corners start at the pressed point, so a band painted before the first drag has no
    // extent.
    m_band.From = m_band.To = point;
}

bool Tplotcoreform::DragPlotBand(const QPoint &point)
{
    if (m_band.Kind == TPlotBand::None)
        return false;
    m_band.To = point;
    return true;
}

// Finishes either band at the release point, which need not be the last point dragged to. A
// selection band selects boxes; a text box band creates one and records it for undo. False means
// that no band was being drawn.
bool Tplotcoreform::EndPlotBand(const QPoint &point)
{
    const TPlotBand kind = m_band.Kind;
    if (kind == TPlotBand::None)
        return false;
    // Cleared before the work, so the band is over even when creating the box raises an exception.
    m_band.Kind = TPlotBand::None;
    const TRect rect = BandRect(m_band.From, point);
    if (kind == TPlotBand::Selection) {
        m_textBoxes->SelectInRect(rect, cs_Selected);
        PlacedBoxesChanged();
        return true;
    }
    // The item is filled while the box is created and handed to the undo manager only after that
    // succeeded. On an exception it is destroyed here, and no step is recorded.
    auto item = std::make_unique<tUndoInsertControlOnPlot>();
    IBaseLayout *layout = GetNewChild();
    try {
        CreatePlacedTextBox(rect, true, item.get());
    } catch (...) {
        // The callback runs on failure as well as on success, so the layout hears in both cases
        // that the insertion has ended. The exception then goes on to the caller.
        if (layout)
            if (const TInsertDoneCallback done = layout->GetInsertDoneCallback())
                done(dynamic_cast<QObject *>(layout));
        throw;
    }
    if (layout)
        if (const TInsertDoneCallback done = layout->GetInsertDoneCallback())
            done(dynamic_cast<QObject *>(layout));
    RecordUndo(std::move(item));
    UpdateContents();
    return true;
}

bool Tplotcoreform::CancelPlotBand()
{
    const TPlotBand kind = m_band.Kind;
    if (kind == TPlotBand::None)
        return false;
    m_band.Kind = TPlotBand::None;
    // Only the text box band belongs to an insertion the layout is waiting for; a selection band
    // is dropped without telling it.
    if (kind == TPlotBand::TextBox)
        if (IBaseLayout *layout = GetNewChild())
            if (const TInsertDoneCallback done = layout->GetInsertDoneCallback())
                done(dynamic_cast<QObject *>(layout));
    return true;
}

// ---- what the gestures show ------------------------------------------------------------------

void Tplotcoreform::PaintPlacedBoxFeedback(QPainter &painter) const
{
    painter.save();
    for (TImageCoreObject *container : m_textBoxes->Containers()) {
        if (!container->IsVisible())
            continue;
        tresizemaker *handles = container->GetResizeMaker();
        if (container->GetResizeMakerState() == cs_Selected) {
            const TRect sizer = SizerBoundsAround(container->BoundsRect());
            painter.setPen(QPen(Qt::red, 1));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's
            // size; taking one off each keeps the frame within the sizer.
            painter.drawRect(sizer.ToQRect().adjusted(0, 0, -1, -1));
            // The handle rectangles are relative to the sizer, so its corner is added to bring
            // them into plot coordinates, the reverse of InSizer.
            for (const TSizerHandle &h : SizerHandlesAround(container->BoundsRect()))
                painter.fillRect(QRect(h.Rect.Left + sizer.Left, h.Rect.Top + sizer.Top, h.Rect.Width(),
                                       h.Rect.Height()),
                                 Qt::black);
        }
        if (handles)
            handles->Outline().Paint(painter);
    }
    if (m_band.Kind != TPlotBand::None) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        const TRect band = PlotBandRect();
        painter.drawRect(QRect(band.Left, band.Top, band.Width(), band.Height()));
    }
    painter.restore();
}

// ---- the selection of the plot's objects --------------------------------------------------------

int Tplotcoreform::SelectedPlacedTextBoxCount() const
{
    int count = 0;
    for (TImageCoreObject *container : m_textBoxes->Containers())
        if (container->GetResizeMakerState() == cs_Selected)
            ++count;
    return count;
}

// Abandons any grab and band and clears the selection. The plot is marked dirty only when
// something was selected, so a refresh without a selection does not cost a new picture.
void Tplotcoreform::RefreshView()
{
    m_grabbedBox = nullptr;
    m_band.Kind = TPlotBand::None;
    if (SelectedPlacedTextBoxCount() > 0) {
        m_textBoxes->SetStateOfAll(cs_NotSelected);
        SetDirty(true);
    }
}

// Sets the state on hidden boxes too and does not announce the change; SelectAllContent is the
// variant that also has the plot redrawn.
void Tplotcoreform::SelectAllObjects()
{
    for (TImageCoreObject *container : m_textBoxes->Containers())
        container->SetResizeMakerState(cs_Selected);
}

void Tplotcoreform::SelectAllContent()
{
    SelectAllObjects();
    PlacedBoxesChanged();
}

// Appends to the list without clearing it, so a caller can gather the selection of several plots
// in one list.
void Tplotcoreform::GetSelectedObjects(TSelectedObjects &list)
{
    for (TImageCoreObject *container : m_textBoxes->Containers())
        if (container->GetResizeMakerState() == cs_Selected)
            list.append(container);
}

void Tplotcoreform::deleteSelectedObjects(TundoCollection *undo)
{
    RemoveSelectedPlacedTextBox(undo);
}
