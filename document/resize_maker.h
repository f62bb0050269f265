#pragma once

// The move/resize handles of one container. They own the container's selection state:
// 0 being moved, 1 being resized, 2 not selected, 3 selected, 4 active in place (the
// object's own form is edited over the container), show it through the sizer frame, and turn
// presses, drags and releases on the sizer into select, move and resize gestures that they
// report to the surface's support helper (the link), which moves every selected container
// with undo. The future place of a dragged container is shown by its outline.
//
// The mouse handlers take sizer coordinates and are called in the order the events came.

#include "document/focus_rect_maker.h"
#include "document/sizer_control.h"
#include "foundation/shared_types.h"

#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>

class IBaseSupportsContainer;
class ICanMoveAndResize;
class IContainer;
class QObject;

class tresizemaker
{
public:
    // Dragged handle: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom,
    // 6 bottom-left, 7 left, 8 none, 9 the whole container.
    enum : uint8_t { kNoHandle = 8, kMoveHandle = 9 };

    using TStatusEvent = std::function<void(QObject *container, uint8_t state)>;
    // Asked before a change of state; clearing allow refuses it.
    using TBeforeChangeEvent = std::function<void(tresizemaker &handles, bool &allow, uint8_t newState, uint8_t oldState)>;
    using TNotifyEvent = std::function<void(tresizemaker &handles)>;
    // A drag under way: the handle, the keys held and the delta of the four edges.
    using TDraggingEvent =
        std::function<void(tresizemaker &handles, uint8_t handle, Qt::KeyboardModifiers shift, const TRect &delta)>;
    // A drag ended: the delta of the four edges.
    using TDeltaEvent = std::function<void(tresizemaker &handles, const TRect &delta)>;
    // The width and height of the client area the container lies in.
    using TClientSize = std::function<TPoint()>;

    // The outline lies on the surface's owner control. The dragging, resize-done and move-done
    // events start as the relays to the link.
    tresizemaker(IContainer &container, IBaseSupportsContainer *surface);
    ~tresizemaker();
    tresizemaker(const tresizemaker &) = delete;
    tresizemaker &operator=(const tresizemaker &) = delete;

    IContainer &Container() const { return m_container; }
    IBaseSupportsContainer *Surface() const { return m_surface; }
    tfocusrectmaker &Outline() const { return *m_outline; }
    TDdhSizerControl &Sizer() { return m_sizer; }
    const TDdhSizerControl &Sizer() const { return m_sizer; }

    uint8_t State() const { return m_state; }
    // Without in-place editing 4 becomes 3; an object that is not selectable keeps its state
    // when asked for 3. A change (unless refused) fires the status event and shows on the
    // sizer; 2 and 4 drop the dragged handle, and 4 sets every other container on the surface
    // to 2 and brings the container to the front. The container refreshes afterwards in every
    // case, which shows or hides the object's own form.
    void SetState(uint8_t state);
    uint8_t Handle() const { return m_handle; }

    // ---- the gesture (sizer coordinates) ---------------------------------------------------
    // Selects (Shift on a selected container deselects it instead; without Shift a container
    // that was not selected deselects every other one outside its group), brings the
    // container to the front and, when it is selected then, starts a resize on a handle or
    // else a move.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Reports the drag under way and answers the cursor to show.
    Qt::CursorShape MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    // Ends the drag: a resize reports its outline minus the container's rectangle, a move
    // whose outline is shown reports press minus release.
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Forgets the dragged handle and hides the outline.
    void DropHandle();

    // The relays the dragging, resize-done and move-done events start with.
    void ReportDragging(uint8_t handle, Qt::KeyboardModifiers shift, const TRect &delta);
    void ReportResize(const TRect &delta);
    void ReportMove(const TRect &delta);

    ICanMoveAndResize *Link = nullptr;
    bool InPlaceAllowed = true;
    bool Selectable = true;
    bool Resizable = true;
    bool Movable = true;
    // Set while a press is being turned into the start of a drag.
    bool Busy = false;

    TStatusEvent OnStatusChanged;
    TBeforeChangeEvent OnBeforeChange;
    // The container hands the handles to its parent surface's NotifyHandles.
    TNotifyEvent OnNotify;
    void Notify();
    TDraggingEvent OnDragging;
    TDeltaEvent OnResizeDone;
    TDeltaEvent OnMoveDone;
    // The container comes to the front of its siblings (the z-order is its surface's).
    TNotifyEvent OnBringToFront;
    // Unset: a resize is clamped only at 0.
    TClientSize ParentClientSize;

private:
    TRect ContainerRect() const;
    void BringToFront();
    TRect ResizedRect(int x, int y) const;

    IContainer &m_container;
    IBaseSupportsContainer *m_surface;
    std::unique_ptr<tfocusrectmaker> m_outline;
    TDdhSizerControl m_sizer;
    uint8_t m_state = 2;
    uint8_t m_handle = kNoHandle;
    TPoint m_pressPoint;
};
