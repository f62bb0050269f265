#pragma once

// What a container offers to its object, the surfaces and the commands. A container answers
// every operation of IBaseContainedItem by passing it on to the object it holds.

#include "document/contained_item.h"
#include "foundation/shared_types.h"

#include <functional>
#include <memory>

class IBaseSupportsContainer;
class IsupportsWithAccess;
class ICanMoveAndResize;
class TContainerOptions;
class TUndoableItem;
class tpercclass;
class tresizemaker;

// Fired after the containee agreed to close, with its internal identifier.
using TContainerClosed = std::function<void(int32_t internalID)>;
// The container's bounds before and after a change.
using TContainerBoundsEvent = std::function<void(QObject *container, const TRect &oldBounds, const TRect &newBounds)>;
// The handles' selection state changed.
using THandlesStatusEvent = std::function<void(QObject *container, uint8_t state)>;

class IContainer : public IBaseContainedItem
{
public:
    // Selection state of the handles: 0 moving, 1 resizing, 2 not selected, 3 selected,
    // 4 active in place.
    virtual void SetResizeMakerState(uint8_t state) = 0;
    virtual uint8_t GetResizeMakerState() const = 0;
    virtual const tpercclass &GetPagePerc() const = 0;
    virtual void SetPagePerc(const tpercclass &value) = 0;
    // PagePerc from the present bounds on the supporting surface's page area.
    virtual void UpdatePagePerc() = 0;
    virtual void Refresh() = 0;
    virtual IBaseSupportsContainer *GetSupportsContainer() const = 0;
    virtual void SetSupportsContainer(IBaseSupportsContainer *surface) = 0;
    virtual void SetResizeMaker(std::unique_ptr<tresizemaker> handles) = 0;
    virtual tresizemaker *GetResizeMaker() const = 0;
    // Installs the object the container holds and owns from now on.
    virtual void SetContainee(std::unique_ptr<IStreamAble> control) = 0;
    virtual IContainedItem *GetContainee() const = 0;
    // Called by the containee's UpdateContents.
    virtual void ContaineeChanged() = 0;
    // Whether ContaineeChanged now has the containee rebuilt at once.
    virtual bool RebuildsAtChange() const { return true; }
    virtual TContainerOptions &GetContainerOptions() = 0;
    virtual void SetContainerOptions(const TContainerOptions &options) = 0;
    virtual QObject *GetContainerControl() = 0;
    // The present size becomes 100 percent.
    virtual void ResetPercentages() = 0;
    // The object, then the container, to the front of the z-order.
    virtual void BringContainerToFront() = 0;
    virtual int32_t GetGroupID() const = 0;
    virtual void SetGroupID(int32_t group) = 0;
    virtual THandlesStatusEvent GetOnHandlesEvent() const = 0;
    virtual void SetOnHandlesEvent(THandlesStatusEvent handler) = 0;
    virtual TContainerBoundsEvent GetOnBoundsChanged() const = 0;
    virtual void SetOnBoundsChanged(TContainerBoundsEvent handler) = 0;
    virtual ICanMoveAndResize *GetHandlesLink() const = 0;
    virtual void SetHandlesLink(ICanMoveAndResize *link) = 0;
    virtual IsupportsWithAccess *GetParentSurface() const = 0;
    virtual void SetParentSurface(IsupportsWithAccess *surface) = 0;
    // undo: nullptr, a TundoControlMoveResize to fill, or a TundoCollection that receives one.
    virtual void Maximize(TUndoableItem *undo) = 0;
    virtual bool IsMaximized() const = 0;
    virtual void Restore(TUndoableItem *undo) = 0;
    // PagePerc's fractions, and the containee's picture copied to target.
    virtual void GetPercAndPicture(TPicture &target, tpercclass &perc, TDrawParam drawParam) = 0;
    virtual void SetOnClosed(TContainerClosed callback) = 0;
    virtual void SetHint(const QString &text) = 0;
};

class tslide;

// What a container that lies on a page offers besides IContainer: the page it lies on.
class IContainerWithSlide
{
public:
    virtual ~IContainerWithSlide() = default;
    // The container moves to the page (leaving the page it lay on) and reports to the
    // page's support helper from now on.
    virtual void SetParentSlide(tslide *page) = 0;
    // The page of the container's ParentSlideID in its layout, or nullptr.
    virtual tslide *GetParentSlide() const = 0;
};
