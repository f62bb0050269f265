#pragma once

// What containers, their move/resize handles and the editing commands need of the surfaces
// that hold containers (pages, plots, and the layout window for its current page) and of
// their support helpers. Implemented without reference counting.

#include "foundation/shared_types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>

class QObject;
class TUndoManager;
class TUndoableItem;
class tBroadcastMsg;
class tInternalIdManager;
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

// A set of selection states: bit n stands for state n (0 to 7). The empty set takes every
// container; a state above 7 never passes a set that is not empty.
using TStateFilter = uint8_t;

constexpr TStateFilter StateBit(uint8_t state)
{
    return state < 8 ? TStateFilter(1u << state) : TStateFilter(0);
}

constexpr bool PassesStateFilter(TStateFilter filter, uint8_t state)
{
    return filter == 0 || (StateBit(state) & filter) != 0;
}

// A class filter: when it holds names and the first is not empty, only objects whose class
// name is among them (compared without regard to case) pass.
inline bool PassesClassFilter(const QStringList &filter, const QString &className)
{
    if (filter.isEmpty() || filter.first().isEmpty())
        return true;
    return filter.contains(className, Qt::CaseInsensitive);
}

// A container as the surfaces pass it around.
using TContainerRef = QObject *;
using TContainerList = QList<QObject *>;
using TContainerBoundsChanged = std::function<void(QObject *container, const TRect &oldBounds, const TRect &newBounds)>;

// What the list-change callback reports of a container.
enum TListChangeKind : uint8_t { lc_Added = 1, lc_Removed = 2 };
using TListChange = std::function<void(QObject *container, uint8_t change)>;
using THandlesCallback = std::function<void(QObject *helper, tresizemaker *handles)>;
// A drag of the selection begins or ends on the helper.
using TDragEvent = std::function<void(QObject *helper)>;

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
    virtual void Nudge(TStateFilter stateFilter, int amount, TUndoableItem *undo, int direction) = 0;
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

// The same table as IsupportsWithAccess, offered by the page helpers (which are
// IsupportsWithAccess through their base as well, hence the virtual base).
class ISlideSupport : public virtual IsupportsWithAccess
{
};

// How the handles report a drag. A delta holds one difference per edge (Left, Top, Right,
// Bottom); a move has the same horizontal difference in Left and Right and the same vertical
// one in Top and Bottom.
class ICanMoveAndResize
{
public:
    virtual ~ICanMoveAndResize() = default;
    // handle: 0 to 7 an edge or corner (resize), 9 the whole container (move).
    virtual void ShowDragOutline(tresizemaker *handles, uint8_t handle, Qt::KeyboardModifiers shift,
                                 const TRect &delta) = 0;
    virtual void ResizeSelected(tresizemaker *handles, const TRect &delta) = 0;
    virtual void MoveSelected(tresizemaker *handles, const TRect &delta) = 0;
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
    // groupList, when given, holds one group per control, in the controls' order.
    virtual void GroupControls(const TContainerList &controls, int32_t group, TUndoableItem *undo,
                               const tintlist *groupList) = 0;
    virtual void SetGroupState(int32_t group, uint8_t state, const QStringList &classFilter,
                               TStateFilter stateFilter) = 0;
    virtual tInternalIdManager *GetGroupIDManager() = 0;
    virtual void setGroupIDManager(tInternalIdManager *manager) = 0;
    virtual void GetGroupMembers(TContainerList &list, TStateFilter stateFilter, int32_t group,
                                 const QStringList &classFilter) = 0;
};
