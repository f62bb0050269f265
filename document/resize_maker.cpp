/*
 * Turns presses, moves and releases on the sizer into selection changes and drags of one
 * container. MouseDown selects and picks the dragged handle, MouseMove reports the deltas so far,
 * and MouseUp reports the final delta; the three share m_handle, m_pressPoint and the outline.
 * SetState is the one place that changes the selection state, and it passes the new state on to
 * the sizer. The drag events start as relays to Link, so a user of the class can replace them.
 */
#include "document/resize_maker.h"

#include "document/image_core_object.h"
#include "foundation/geometry.h"
#include "foundation/support_interfaces.h"

namespace
{
// The subtraction runs in double, so coordinates far apart cannot overflow int32_t before the
// rounding.
int32_t Difference(int32_t a, int32_t b)
{
    return RoundToPixel(double(a) - double(b));
}

// Per edge: to minus from.
TRect EdgeDeltas(const TRect &to, const TRect &from)
{
    // From (10, 20, 100, 80) to (10, 20, 110, 80) gives (0, 0, 10, 0): just the right edge moved.
    return TRect::FromLTRB(Difference(to.Left, from.Left), Difference(to.Top, from.Top),
                           Difference(to.Right, from.Right), Difference(to.Bottom, from.Bottom));
}

bool Shifted(Qt::KeyboardModifiers shift)
{
    return shift.testFlag(Qt::ShiftModifier);
}

Qt::CursorShape CursorOfHitCode(uint8_t code, Qt::CursorShape otherwise)
{
    switch (code) {
    case ht_Left:
    case ht_Right:
        return Qt::SizeHorCursor;
    case ht_Top:
    case ht_Bottom:
        return Qt::SizeVerCursor;
    case ht_TopLeft:
    case ht_BottomRight:
        return Qt::SizeFDiagCursor;
    case ht_TopRight:
    case ht_BottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return otherwise;
    }
}
} // namespace

tresizemaker::tresizemaker(IContainer &container, IBaseSupportsContainer *surface)
    : m_container(container), m_surface(surface),
      m_outline(std::make_unique<tfocusrectmaker>(surface ? surface->GetOwnerSurface() : nullptr))
{
    // These lambdas work on the handles they belong to; this one captures this, which holds
    // because the class cannot be copied.
    m_sizer.OnChange = [this] { Notify(); };
    OnDragging = [](tresizemaker &handles, uint8_t handle, Qt::KeyboardModifiers shift, const TRect &delta) {
        handles.ReportDragging(handle, shift, delta);
    };
    OnResizeDone = [](tresizemaker &handles, const TRect &delta) { handles.ReportResize(delta); };
    OnMoveDone = [](tresizemaker &handles, const TRect &delta) { handles.ReportMove(delta); };
}

tresizemaker::~tresizemaker() = default;

TRect tresizemaker::ContainerRect() const
{
    // A control of another class gives an empty rectangle, so the callers need no null test.
    const auto *container = dynamic_cast<const TImageCoreObject *>(m_container.GetContainerControl());
    return container ? container->BoundsRect() : TRect();
}

void tresizemaker::BringToFront()
{
    if (OnBringToFront)
        OnBringToFront(*this);
}

void tresizemaker::SetState(uint8_t state)
{
    // This test must come before the next one: an unselectable object asked for state 4 without
    // in-place editing is first turned to 3 and then keeps its present state.
    if (!InPlaceAllowed && state == cs_ActiveInPlace)
        state = cs_Selected;
    if (!Selectable && state == cs_Selected)
        state = m_state;
    if (state != m_state) {
        bool allow = true;
        if (OnBeforeChange)
            OnBeforeChange(*this, allow, state, m_state);
        if (allow) {
            // The state is stored before the status event fires, so a handler that asks for
            // State() gets the new one.
            m_state = state;
            if (OnStatusChanged)
                OnStatusChanged(m_container.GetContainerControl(), m_state);
            m_sizer.SetState(m_state);
            if (m_state == cs_NotSelected) {
                DropHandle();
            } else if (m_state == cs_ActiveInPlace) {
                if (m_surface)
                    m_surface->SetStateOfOthers(cs_NotSelected, m_container.GetContainerControl(), -1);
                m_sizer.BringToFront();
                BringToFront();
                m_sizer.Repaint();
                DropHandle();
            }
        }
    }
    m_container.Refresh();
}

void tresizemaker::Notify()
{
    if (OnNotify)
        OnNotify(*this);
}

void tresizemaker::DropHandle()
{
    // With no handle left, a later MouseUp takes its last branch and reports nothing. SetState
    // relies on this to cancel a drag when the container is deselected or goes into in-place
    // editing.
    m_handle = kNoHandle;
    m_outline->Erase();
}

// ---- the gesture ---------------------------------------------------------------------------

void tresizemaker::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y)
{
    if (!Selectable)
        return;
    // Read before SetState changes the state; afterwards a container that has just been selected
    // would look as if it had been selected before, and the others would stay selected.
    const bool wasSelected = m_state == cs_Selected || m_state == cs_ActiveInPlace;
    if (m_state == cs_Selected && Shifted(shift)) {
        SetState(cs_NotSelected);
    } else {
        SetState(cs_Selected);
        QObject *control = m_container.GetContainerControl();
        if (!wasSelected && !Shifted(shift) && m_surface)
            m_surface->SetStateOfOthers(cs_NotSelected, control, m_container.GetGroupID());
        if (m_surface)
            m_surface->switchstatus(cs_ActiveInPlace, cs_NotSelected);
        BringToFront();
        m_sizer.BringToFront();
        m_sizer.Repaint();
    }

    // A press that deselected its container starts no drag: the drag would move the rest of
    // the selection's outlines and the release, finding this outline hidden, would leave them.
    if (m_state != cs_Selected)
        return;
    const TRect rect = ContainerRect();
    // The hit test works on the rectangle stored in the sizer, so that must follow the container
    // first.
    m_sizer.PlaceAround(rect);
    const uint8_t code = m_sizer.HitTest({x, y});
    if (Resizable && code != ht_None) {
        // While Busy is set, MouseUp returns at once, so a release that comes in during the
        // callback cannot end a drag whose fields are not all set yet.
        Busy = true;
        if (OnDragging)
            OnDragging(*this, m_handle, shift, TRect());
        m_pressPoint = {x, y};
        m_handle = HandleOfHitCode(code);
        Busy = false;
        m_outline->Erase();
        // The outline starts at the container's own rectangle, the one MouseUp later subtracts
        // from it.
        m_outline->SetRect(rect);
    }
    // A press beside the handles lands here, and so does one on a handle when the container is not
    // resizable.
    if (m_handle == kNoHandle && Movable) {
        Busy = true;
        m_handle = kMoveHandle;
        if (OnDragging)
            OnDragging(*this, kMoveHandle, shift, TRect());
        m_pressPoint = {x, y};
        Busy = false;
    }
}

TRect tresizemaker::ResizedRect(int x, int y) const
{
    TRect r = ContainerRect();
    // The sizer's origin lies kSizerMargin pixels left of and above the container's.
    const int32_t px = RoundToPixel(double(r.Left) + x - kSizerMargin);
    const int32_t py = RoundToPixel(double(r.Top) + y - kSizerMargin);
    // A corner handle is found in two of these tests and so moves two edges; handle 0 sets Left
    // and Top.
    const bool left = m_handle == 0 || m_handle == 6 || m_handle == 7;
    const bool top = m_handle == 0 || m_handle == 1 || m_handle == 2;
    const bool right = m_handle == 2 || m_handle == 3 || m_handle == 4;
    const bool bottom = m_handle == 4 || m_handle == 5 || m_handle == 6;
    if (left)
        r.Left = px;
    if (top)
        r.Top = py;
    if (right)
        r.Right = px;
    if (bottom)
        r.Bottom = py;
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    if (ParentClientSize) {
        const TPoint client = ParentClientSize();
        r.Right = std::min(r.Right, client.X);
        r.Bottom = std::min(r.Bottom, client.Y);
    }
    return r;
}

Qt::CursorShape tresizemaker::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    if (!Selectable)
        return Qt::ArrowCursor;
    const TRect rect = ContainerRect();
    m_sizer.PlaceAround(rect);
    // Handles 0 to 7 are resizes. The delta is measured from the container's present rectangle,
    // not from the last mouse position.
    if (m_handle < kNoHandle && OnDragging)
        OnDragging(*this, m_handle, shift, EdgeDeltas(ResizedRect(x, y), rect));

    Qt::CursorShape cursor = Movable ? Qt::SizeAllCursor : Qt::ArrowCursor;
    if (Resizable)
        cursor = CursorOfHitCode(m_sizer.HitTest({x, y}), cursor);

    if (m_handle == kMoveHandle) {
        // A press at (30, 20) and a move to (42, 15) give dx 12 and dy -5, reported alike for
        // opposite edges, so the size stays.
        const int32_t dx = Difference(x, m_pressPoint.X);
        const int32_t dy = Difference(y, m_pressPoint.Y);
        if ((dx != 0 || dy != 0) && OnDragging)
            OnDragging(*this, kMoveHandle, shift, TRect::FromLTRB(dx, dy, dx, dy));
    }
    return cursor;
}

void tresizemaker::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    if (Busy || !Selectable)
        return;
    if (m_handle < kNoHandle) {
        // The delta is taken before the outline is erased, and the handle is reset before the
        // event, so a handler finds no drag under way.
        const TRect delta = EdgeDeltas(m_outline->Rect(), ContainerRect());
        m_handle = kNoHandle;
        m_outline->Erase();
        if (OnResizeDone)
            OnResizeDone(*this, delta);
    } else if (m_handle == kMoveHandle) {
        m_handle = kNoHandle;
        if (m_outline->Visible() && OnMoveDone) {
            // Press minus release: the helper tests it only for zero.
            const int32_t dx = Difference(m_pressPoint.X, x);
            const int32_t dy = Difference(m_pressPoint.Y, y);
            OnMoveDone(*this, TRect::FromLTRB(dx, dy, dx, dy));
        }
    } else {
        // No drag was under way, so the sizer is neither raised nor repainted.
        return;
    }
    m_sizer.BringToFront();
    m_sizer.Repaint();
}

// ---- relays to the link --------------------------------------------------------------------

void tresizemaker::ReportDragging(uint8_t handle, Qt::KeyboardModifiers shift, const TRect &delta)
{
    // Link may be null; the gesture is then still tracked, but these relays do nothing.
    if (Link)
        Link->ShowDragOutline(this, handle, shift, delta);
}

void tresizemaker::ReportResize(const TRect &delta)
{
    if (Link)
        Link->ResizeSelected(this, delta);
}

void tresizemaker::ReportMove(const TRect &delta)
{
    if (Link)
        Link->MoveSelected(this, delta);
}
