/*
 * Runs pages and their containers in memory so that page code can be tested without the real
 * document. AddPage and AddObject build the scene, the slide manager decides which page is
 * current, and zOrder owns the open containers of all pages. Closing moves a container out of
 * zOrder into an undo item or destroys it, and undoing moves it back. Layout, the manager and the
 * close items all refer back to the host, so the host cannot be copied and tears them down in a
 * fixed order.
 */
#pragma once

// A layout document for tests of the pages: it owns a page manager and every page
// container, in one z-order list (back to front), implements the document's side of the
// pages (ISlideHost) and the document's surface, and has a layout that finds the containers
// by identifier and goes to pages through the manager. Closing a container takes it out of
// the z-order into a close item that puts it back on its page when undone.

#include "document/class_factory.h"
#include "document/on_slide_container.h"
#include "document/slide_host.h"
#include "document/slide_manager.h"
#include "support/fake_layout.h"
#include "support/fake_page_object.h"

#include <algorithm>
#include <memory>
#include <vector>

// Acts as both the host of the pages and the document's surface, so GetDocumentSurface hands out
// this same object. Counting and listing selected containers look at the current page, while the
// calls that change states go through zOrder and so reach containers on all pages.
class FakeSlideHost : public ISlideHost, public IBaseSupportsContainer
{
public:
    class Layout : public FakeLayout
    {
    public:
        // Only stores the reference. The host is still being constructed at this point and its
        // manager does not exist yet, so nothing may be called through it here.
        explicit Layout(FakeSlideHost &host) : m_host(host) {}
        TOnSlideContainer *GetObjectById(int32_t id) override
        {
            // Zero and negative numbers count as no identifier and give null without a search.
            if (id <= 0)
                return nullptr;
            // Searches open containers on all pages. A closed one is out of zOrder, so it is not
            // found until its close is undone.
            for (const auto &container : m_host.zOrder)
                if (container->GetInternalID() == id)
                    return container.get();
            return nullptr;
        }
        int32_t CurrentPageIndex() const override { return m_host.manager->GetCurrentSlideNum(); }
        void GoToPageIndex(int32_t index) override { m_host.manager->setCurrentSlideNum(index); }

    private:
        FakeSlideHost &m_host;
    };

    // A closed container kept for undo, with its place in the z-order.
    class CloseItem : public TUndoableItem
    {
    public:
        // Takes over the container, so it lives as long as the item holds it. The item refers to
        // the host and must not outlive it.
        CloseItem(FakeSlideHost &host, std::unique_ptr<TOnSlideContainer> container, size_t place)
            : TUndoableItem(QStringLiteral("Close Window")), m_host(host), m_container(std::move(container)),
              m_place(place)
        {
        }
        void Undo() override
        {
            // The plain pointer is taken first because the move below empties m_container, and the
            // container is still needed for its page and visibility.
            TOnSlideContainer *container = m_container.get();
            auto &zOrder = m_host.zOrder;
            // The place is capped at the present length, as other containers may have been closed
            // since. With place 3 and two containers left, it goes in at 2, the front.
            zOrder.insert(zOrder.begin() + std::min(m_place, zOrder.size()), std::move(m_container));
            tslide *page = container->GetParentSlide();
            if (page)
                page->AddContainer(container);
            // A container whose page is not the current one comes back hidden, and so does one
            // without a page.
            container->SetVisible(page && page == m_host.manager->GetCurrentSlide());
        }
        // Destroys the container if the close was not undone. After Undo the pointer is already
        // empty and nothing happens.
        void Cleanup() override { m_container.reset(); }

    private:
        FakeSlideHost &m_host;
        std::unique_ptr<TOnSlideContainer> m_container;
        size_t m_place;
    };

    // The factory is optional and not owned; it must outlive the host. The layout is tied to the
    // manager and the identifiers in the body, once the manager has been made.
    explicit FakeSlideHost(const tMyClassFactory *classFactory = nullptr) : factory(classFactory), layout(*this)
    {
        manager = std::make_unique<tslidemanager>(this);
        layout.slides = manager.get();
        layout.ids = &objectIds;
    }
    // The document's order: undo items first, then the containers, then the pages.
    ~FakeSlideHost() override
    {
        // Close items own containers, so clearing the undo list destroys those while the pages
        // still exist. Dropping the manager first would leave containers pointing at pages that
        // are gone.
        layout.undo.Clear();
        zOrder.clear();
        manager.reset();
    }
    // A copy would have a layout still bound to the first host and could not share the owned
    // containers.
    FakeSlideHost(const FakeSlideHost &) = delete;
    FakeSlideHost &operator=(const FakeSlideHost &) = delete;

    // ---- building pages and objects -------------------------------------------------------
    // A new page with the next identifier, appended and shown, on pageRect (which the
    // master page takes as well, as the page view gives it the page it draws under).
    tslide &AddPage(const TRect &pageRect = TRect::FromLTRB(0, 0, 624, 864))
    {
        // The page is given its identifier before it is handed over. After the move only the
        // pointer returned by AddSlide may be used.
        std::unique_ptr<tslide> page = manager->NewSlide();
        page->SetInternalID(manager->InternalIDManager.NextID());
        tslide *added = manager->AddSlide(std::move(page));
        added->SetSlideRect(pageRect);
        // The master page is shared, so it takes the rectangle of the latest AddPage call, while
        // earlier pages keep their own.
        manager->GetMasterSlide()->SetSlideRect(pageRect);
        return *added;
    }
    // A container holding a fake of the code and colour, on the page at bounds, at the
    // front of the z-order.
    TOnSlideContainer &AddObject(tslide &page, const TRect &bounds, TColor color = 0x0000FF,
                                 uint8_t code = ct_Plot1dFcs)
    {
        // The fake is built directly and not through the factory, so this works with a null
        // factory and gives a plain FakePageObject whatever the code.
        auto container = std::make_unique<TOnSlideContainer>(this);
        container->SetClassFactory(factory);
        container->SetNewChild(&layout);
        container->SetParentSlide(&page);
        auto object = std::make_unique<FakePageObject>(code);
        // Object identifiers come from objectIds, a different source from the page identifiers, so
        // an object and a page may carry the same number.
        object->SetInternalID(objectIds.NextID());
        object->color = color;
        object->SetBounds(bounds);
        container->SetContainee(std::move(object));
        // The reference is taken before the move and stays valid, because the list holds pointers
        // and moving one does not move the container.
        TOnSlideContainer &added = *container;
        zOrder.push_back(std::move(container));
        // Objects added to a page that is not current start hidden.
        added.SetVisible(&page == manager->GetCurrentSlide());
        return added;
    }
    static FakePageObject &Fake(TImageCoreObject &container)
    {
        // The cast is unchecked: the container must hold a FakePageObject, as those from AddObject
        // do. FakeDataGrid, for one, is not of that class.
        return *static_cast<FakePageObject *>(container.Containee());
    }
    TOnSlideContainer *ObjectById(int32_t id) { return layout.GetObjectById(id); }

    // ---- ISlideHost -----------------------------------------------------------------------
    IBaseLayout *GetLayout() override { return &layout; }
    IBaseSupportsContainer *GetDocumentSurface() override { return this; }
    const tMyClassFactory *GetClassFactory() override { return factory; }
    TOnSlideContainer *AdoptContainer(std::unique_ptr<TOnSlideContainer> container) override
    {
        // Puts the container at the front of the z-order. The list owns it, and the caller gets a
        // plain pointer that is valid until it is closed.
        zOrder.push_back(std::move(container));
        return zOrder.back().get();
    }
    bool CloseContainer(TOnSlideContainer &container, bool ask, TUndoableItem *undo, bool &yesToAll) override
    {
        // Counts refused and failed requests too.
        ++closeRequests;
        // The undo argument may be null, meaning that the close cannot be undone. Anything else
        // must be a collection, and the check comes before the container is touched.
        auto *collection = dynamic_cast<TundoCollection *>(undo);
        if (undo && !collection)
            throw Exception(QStringLiteral("Invalid Undoableitem passed to CloseContainer"));
        // The content may refuse, and then the z-order stays as it was and no undo item is made.
        if (!container.ContaineeHide(ask, collection))
            return false;
        const auto found = std::find_if(zOrder.begin(), zOrder.end(),
                                        [&container](const auto &held) { return held.get() == &container; });
        // A container that is not in the list has nothing to be removed, so the close counts as
        // done.
        if (found == zOrder.end())
            return true;
        // The position is noted before the erase. Closing B in A, B, C stores 1 and leaves A, C;
        // undo inserts at 1 and restores A, B, C.
        const size_t place = size_t(found - zOrder.begin());
        std::unique_ptr<TOnSlideContainer> closed = std::move(*found);
        zOrder.erase(found);
        // Without a collection the container is destroyed when this function returns, so the
        // caller's reference is no longer valid.
        if (collection)
            collection->Items.AddItem(std::make_unique<CloseItem>(*this, std::move(closed), place));
        return true;
    }
    int ZOrderOf(const QObject *container) const override
    {
        // The back is 0. Containers of all pages share the list, so numbers on one page can have
        // gaps; -1 means not listed.
        for (size_t i = 0; i < zOrder.size(); ++i)
            if (zOrder[i].get() == container)
                return int(i);
        return -1;
    }
    void BringToFront(QObject *container) override
    {
        const auto found = std::find_if(zOrder.begin(), zOrder.end(),
                                        [container](const auto &held) { return held.get() == container; });
        // Rotating moves one container to the end and keeps the others in order: bringing B
        // forward in A, B, C, D gives A, C, D, B. An unlisted container changes nothing.
        if (found != zOrder.end())
            std::rotate(found, found + 1, zOrder.end());
    }
    void InvalidateWindow() override { ++invalidations; }
    void BringToolWindowsToFront() override { ++toolWindowsToFront; }
    bool IsPageSorterShown() const override { return pageSorterShown; }
    void RemovePageThumbnail(int32_t index) override { removedThumbnails.append(index); }

    // ---- the document's surface (the current page) ----------------------------------------
    int32_t CountInState(uint8_t state) override
    {
        int32_t n = 0;
        // Each comparison adds 1 or 0. Without a current page the list is empty and the count is
        // 0.
        for (QObject *c : CurrentContainers())
            n += dynamic_cast<IContainer *>(c)->GetResizeMakerState() == state;
        return n;
    }
    void SetStateOfOthers(uint8_t state, TContainerRef except, int32_t exceptGroup) override
    {
        // An exceptGroup of -1 spares no group. With 4, the containers of group 4 are left alone
        // as well as the excepted one.
        for (const auto &c : zOrder)
            if (c.get() != except && (exceptGroup == -1 || c->GetGroupID() != exceptGroup))
                c->SetResizeMakerState(state);
    }
    void switchstatus(uint8_t from, uint8_t to) override
    {
        for (const auto &c : zOrder)
            if (c->GetResizeMakerState() == from)
                c->SetResizeMakerState(to);
    }
    QObject *GetOwnerSurface() override { return nullptr; }
    void getBoundingRect(TContainerRef control, TRect &rect) override
    {
        // Uses the container's own page, then the current page for a null control or one without a
        // page, and an empty rectangle if there is neither.
        auto *container = dynamic_cast<TOnSlideContainer *>(control);
        tslide *page = container ? container->GetParentSlide() : nullptr;
        if (!page)
            page = manager->GetCurrentSlide();
        rect = page ? page->GetSlideRect() : TRect();
    }
    TUndoManager *GetUndoManager() override { return &layout.undo; }
    void GetSelected(TContainerList &list) override
    {
        // Appends to the list without clearing it, so the caller should pass an empty one to get
        // just the selection.
        for (QObject *c : CurrentContainers())
            if (dynamic_cast<IContainer *>(c)->GetResizeMakerState() == cs_Selected)
                list.append(c);
    }
    void BroadcastToContainers(tBroadcastMsg &) override {}
    void CascadeControl(TContainerRef control) override
    {
        // Passed on to the current page; without one the call does nothing.
        if (tslide *page = manager->GetCurrentSlide())
            page->CascadeControl(control);
    }
    int32_t GetVertScrollPos() override { return vertScroll; }
    int32_t GetHorzScrollPos() override { return horzScroll; }

    // ---- state the tests set and read -----------------------------------------------------
    const tMyClassFactory *factory;
    Layout layout;
    tInternalIdManager objectIds;
    // Created in the constructor body, after layout exists, and released by hand in the destructor
    // after the containers.
    std::unique_ptr<tslidemanager> manager;
    // Back to front.
    std::vector<std::unique_ptr<TOnSlideContainer>> zOrder;
    int32_t vertScroll = 0;
    int32_t horzScroll = 0;
    bool pageSorterShown = false;
    int invalidations = 0;
    int toolWindowsToFront = 0;
    int closeRequests = 0;
    QList<int32_t> removedThumbnails;

private:
    TContainerList CurrentContainers() const
    {
        // Asks the page for its containers, so the result follows the page's list and not zOrder.
        TContainerList list;
        if (tslide *page = manager->GetCurrentSlide())
            page->GetContainers(list, 0);
        return list;
    }
};
