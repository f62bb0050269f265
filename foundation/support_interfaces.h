#pragma once

// What containers, their move/resize handles and the editing commands need of the surfaces
// that hold containers (pages, plots, and the layout window for its current page) and of
// their support helpers. Implemented without reference counting.

#include "foundation/shared_types.h"

#include <QList>
#include <functional>

class QObject;
class TUndoManager;
class TUndoableItem;
class tBroadcastMsg;
class tGroupIDManager;
class tresizemaker;
class tintlist;

// Selection state of a container (one byte).
enum TContainerState : uint8_t {
    cs_Moving = 0,
    cs_Resizing = 1,
    cs_NotSelected = 2,
    cs_Selected = 3,
    cs_ActiveInPlace = 4
};

// A container as the surfaces pass it around (the container classes implement it later).
using TContainerRef = QObject *;
using TContainerList = QList<QObject *>;
using TContainerBoundsChanged = std::function<void(QObject *container)>;
using TListChange = std::function<void(QObject *helper)>;
using THandlesCallback = std::function<void(QObject *helper, tresizemaker *handles)>;
using TDragEvent = std::function<void(QObject *helper, tresizemaker *handles)>;

class IBaseSupportsContainer
{
public:
    virtual ~IBaseSupportsContainer() = default;
    virtual int32_t CountInState(uint8_t state) = 0;
    // Every container but exceptControl (and, unless exceptGroup is -1, outside that group).
    virtual void SetStateOfOthers(uint8_t state, TContainerRef exceptControl, int32_t exceptGroup) = 0;
    virtual void switchstatus(uint8_t from, uint8_t to) = 0;
    virtual QObject *GetOwnerSurface() = 0;
    virtual void getBoundingRect(TContainerRef control, TRect &rect) = 0;
    virtual TUndoManager *GetUndoManager() = 0;
    // The containers in state 3.
    virtual void GetSelected(TContainerList &list) = 0;
    virtual void BroadcastToContainers(tBroadcastMsg &message) = 0;
    virtual void CascadeControl(TContainerRef control) = 0;
    virtual int32_t GetVertScrollPos() = 0;
    virtual int32_t GetHorzScrollPos() = 0;
};

class IsupportsWithAccess : public IBaseSupportsContainer
{
public:
    virtual bool ContainsControl(TContainerRef control) = 0;
    virtual void Align(int verticalMode, int horizontalMode, TUndoableItem *undo) = 0;
    virtual void GetSelectionBounds(TRect &rect) = 0;
    virtual TContainerRef ControlAtPoint(const TPoint &point) = 0;
    virtual TContainerBoundsChanged GetOnContainerBoundsChanged() const = 0;
    virtual void SetOnContainerBoundsChanged(TContainerBoundsChanged handler) = 0;
    virtual void ApplyBoundsToAll() = 0;
    virtual void InvalidateAllHandles() = 0;
    virtual void Nudge(uint8_t stateFilter, int amount, TUndoableItem *undo, int direction) = 0;
    virtual int32_t GetControlCount() = 0;
    virtual TContainerRef GetControl(int index) = 0;
    virtual TListChange GetOnListChange() const = 0;
    virtual void SetOnListChange(TListChange handler) = 0;
    virtual void ChangedHook() = 0;
    virtual void GetMaxRect(TRect &rect) = 0;
    virtual void RefreshAll() = 0;
    virtual void NotifyHandles(tresizemaker *handles) = 0;
    // Every container lying wholly inside the rectangle gets the state.
    virtual void SelectInRect(const TRect &rect, uint8_t state) = 0;
};

// The same table as IsupportsWithAccess, offered by the page helpers.
class ISlideSupport : public IsupportsWithAccess
{
};

//: how the handles report a drag.
class ICanMoveAndResize
{
public:
    virtual ~ICanMoveAndResize() = default;
    virtual void ShowDragOutline(tresizemaker *handles, int handle, int shift, const TPoint &delta) = 0;
    virtual void ResizeSelected(tresizemaker *handles, const TPoint &delta) = 0;
    virtual void MoveSelected(tresizemaker *handles, const TPoint &delta) = 0;
    virtual void CancelDrag() = 0;
    virtual void SetOnBeginDrag(TDragEvent handler) = 0;
    virtual void SetOnEndDrag(TDragEvent handler) = 0;
    virtual TDragEvent GetOnBeginDrag() const = 0;
    virtual TDragEvent GetOnEndDrag() const = 0;
};

class IGroupIdHost
{
public:
    virtual ~IGroupIdHost() = default;
    virtual void GroupControls(const TContainerList &controls, int32_t group, TUndoableItem *undo,
                               tintlist *groupList) = 0;
    virtual void SetGroupState(int32_t group, uint8_t state, const char *classFilter, int stateFilter) = 0;
    virtual tGroupIDManager *GetGroupIDManager() = 0;
    virtual void setGroupIDManager(tGroupIDManager *manager) = 0;
    virtual void GetGroupMembers(TContainerList &list, int stateFilter, int32_t group, const char *classFilter) = 0;
};
