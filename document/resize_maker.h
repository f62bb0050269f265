#pragma once

// The move/resize handles of one container. They own the container's selection state:
// 0 being moved, 1 being resized, 2 not selected, 3 selected, 4 active in place (the
// object's own form is edited over the container). The gesture that turns presses and
// drags into moves and resizes joins this class with the support helpers.

#include <cstdint>
#include <functional>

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

    tresizemaker(IContainer &container, IBaseSupportsContainer *surface);

    IContainer &Container() const { return m_container; }
    IBaseSupportsContainer *Surface() const { return m_surface; }

    uint8_t State() const { return m_state; }
    // Without in-place editing 4 becomes 3; an object that is not selectable keeps its state
    // when asked for 3. A change (unless refused) fires the status event; 2 and 4 drop the
    // dragged handle, and 4 sets every other container on the surface to 2. The container
    // refreshes afterwards in every case, which shows or hides the object's own form.
    void SetState(uint8_t state);
    uint8_t Handle() const { return m_handle; }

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

private:
    IContainer &m_container;
    IBaseSupportsContainer *m_surface;
    uint8_t m_state = 2;
    uint8_t m_handle = kNoHandle;
};
