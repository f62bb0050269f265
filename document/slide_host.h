#pragma once

// What the pages and their manager need of the layout document that holds them. The
// document owns the page manager and every page container (in one list in z-order, back
// to front); the manager owns the pages, and a page only lists the containers lying on it.

#include <cstdint>
#include <memory>

class IBaseLayout;
class IBaseSupportsContainer;
class QObject;
class TOnSlideContainer;
class TUndoableItem;
class tMyClassFactory;

class ISlideHost
{
public:
    virtual ~ISlideHost() = default;

    // The layout the pages belong to: its undo manager, its identifiers, and the layout
    // every page container works for.
    virtual IBaseLayout *GetLayout() = 0;
    // The document's own surface: page containers are made on it, and it reports the page
    // view's scroll positions.
    virtual IBaseSupportsContainer *GetDocumentSurface() = 0;
    // The factory that makes the containers and objects of the layout's streams.
    virtual const tMyClassFactory *GetClassFactory() = 0;
    // Takes a container read from a page's controls stream into the document's keeping (at
    // the front of the z-order) and returns it.
    virtual TOnSlideContainer *AdoptContainer(std::unique_ptr<TOnSlideContainer> container) = 0;

    // Asks the container to close (its object may ask the user when ask is set; yesToAll is
    // shared by the prompts of one command). When it closed and undo is given, the close is
    // recorded there (a collection gets a new item) so that undoing it puts the container
    // back on its page. True when the container closed.
    virtual bool CloseContainer(TOnSlideContainer &container, bool ask, TUndoableItem *undo, bool &yesToAll) = 0;

    // The container's place in the document's z-order (0 is the backmost), -1 when the
    // document does not hold it.
    virtual int ZOrderOf(const QObject *container) const = 0;
    // Moves the container to the front of the z-order.
    virtual void BringToFront(QObject *container) = 0;

    // The page view must be painted again.
    virtual void InvalidateWindow() = 0;
    // Brings the visible File List, Batch Tracking Setup and Batch Processing windows to the
    // front (after objects on a page were brought forward over them).
    virtual void BringToolWindowsToFront() = 0;
    // The page sorter: whether it is shown, and dropping the thumbnail of a page index.
    virtual bool IsPageSorterShown() const = 0;
    virtual void RemovePageThumbnail(int32_t index) = 0;
    // The page sorter shows the page now at index (a page put back).
    virtual void InsertPageThumbnail(int32_t index) {}
};
