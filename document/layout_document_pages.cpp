// The layout document's pages, its containers in z-order and their selection states.

#include "document/layout_document.h"

#include "document/core_form.h"

#include "document/on_slide_container.h"
#include "document/page_view.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/undo_slide_insert.h"

#include "foundation/options/printer_options.h"

#include <algorithm>
#include <cmath>

namespace
{
// A null entry fails the cast just as a foreign object does, so both end in the exception and
// callers can use the reference unchecked.
IContainer &ContainerOfControl(QObject *control, const char *message)
{
    auto *container = dynamic_cast<IContainer *>(control);
    if (!container)
        throw Exception(QString::fromLatin1(message));
    return *container;
}

constexpr const char *kStatusCountMessage =
    "Mycontrols returned an object that does not support ICoreObject while in newchild.statuscount";

// Every container of the page but the excepted one (and its group) gets the state.
void SetStateOn(tslide &page, uint8_t state, QObject *except, int32_t exceptGroup)
{
    // The filter 0 lists containers whatever their state, while GetSelected passes a state bit to
    // narrow the list.
    TContainerList list;
    page.GetContainers(list, 0);
    for (QObject *control : list) {
        if (control == except)
            continue;
        IContainer &container = ContainerOfControl(control, kStatusCountMessage);
        // -1 stands for no excepted group. Without that test, containers whose own group id is -1
        // would be skipped when the caller excepts no group.
        if (exceptGroup != -1 && container.GetGroupID() == exceptGroup)
            continue;
        container.SetResizeMakerState(state);
    }
}

// Containers in any state other than from keep it, so a change from 1 to 2 over the states 1, 0, 1
// gives 2, 0, 2.
void ReplaceStateOn(tslide &page, uint8_t from, uint8_t to)
{
    TContainerList list;
    page.GetContainers(list, 0);
    for (QObject *control : list) {
        IContainer &container = ContainerOfControl(control, kStatusCountMessage);
        if (container.GetResizeMakerState() == from)
            container.SetResizeMakerState(to);
    }
}

// Each comparison adds 0 or 1, so the sum is the number of containers in exactly this state.
int CountOn(tslide &page, uint8_t state)
{
    TContainerList list;
    page.GetContainers(list, 0);
    int n = 0;
    for (QObject *control : list)
        n += ContainerOfControl(control, kStatusCountMessage).GetResizeMakerState() == state;
    return n;
}
} // namespace

// ---- the page's place in the page area -----------------------------------------------------

TRect tnewchild::CalcSlideRect(const tslide *page) const
{
    // A page's own printer options win. The layout's options serve a page that has none, and also
    // a null page, which is then measured without any containers.
    const TPrinterOptionsV2 *options = page && page->PrinterOptions() ? page->PrinterOptions() : m_printerOptions.get();
    std::vector<const tpercclass *> positions;
    if (page) {
        TContainerList containers;
        page->GetContainers(containers, 0);
        for (QObject *control : containers) {
            auto *container = dynamic_cast<IContainer *>(control);
            if (!container)
                throw Exception(QStringLiteral("IContainer not found in tNewchild.CalcSlideRect"));
            // These are pointers into the containers, not copies, so they may be used only while
            // the containers live, here until the geometry has been calculated.
            positions.push_back(&container->GetPagePerc());
        }
    }
    const double dpi = m_view->PixelsPerInch();
    return CalcPageGeometry(*options, dpi, dpi, m_zoom, m_view->ClientSize(), positions).Page;
}

// The master page gets the same rectangle as the current page, so that the two stay aligned.
// Without a current page both keep the rectangle they had.
void tnewchild::PlaceCurrentPage()
{
    tslide *page = m_slides->GetCurrentSlide();
    if (!page)
        return;
    const TRect rect = CalcSlideRect(page);
    m_slides->GetMasterSlide()->SetSlideRect(rect);
    page->SetSlideRect(rect);
}

// ---- going to pages --------------------------------------------------------------------------

int32_t tnewchild::GoToPage(int32_t n)
{
    // Page numbers are one-based here and clamped to the deck: with three pages, 7 goes to page 3,
    // which is index 2, and 3 is returned. An empty deck returns 0.
    const int32_t count = m_slides->GetSlideCount();
    // This must come before the clamp, because std::clamp is undefined when the upper bound 0 lies
    // below the lower bound 1.
    if (count == 0)
        return 0;
    n = std::clamp(n, 1, count);
    // The current slide number is zero-based, hence the + 1. Asking for the page already shown
    // makes no change call.
    if (n != m_slides->GetCurrentSlideNum() + 1) {
        WindowLock lock(m_locker);
        m_slides->setCurrentSlideNum(n - 1);
    }
    return n;
}

int32_t tnewchild::CurrentPageIndex() const
{
    return m_slides->GetCurrentSlideNum();
}

// Unlike GoToPage this takes a zero-based index and passes it on without clamping it or comparing
// it with the current page.
void tnewchild::GoToPageIndex(int32_t index)
{
    WindowLock lock(m_locker);
    m_slides->setCurrentSlideNum(index);
}

// Returns a zero-based page index, -1 for the master page, or -2 when no page holds the id. The
// master page is searched first, so it wins if an id occurs on both. Ids of 0 and below are not
// searched for at all.
int32_t tnewchild::FindObjectPage(int32_t id)
{
    if (id <= 0)
        return -2;
    const auto holds = [id](tslide &page) {
        TContainerList list;
        page.GetContainers(list, 0);
        return std::any_of(list.begin(), list.end(), [id](QObject *control) {
            auto *container = dynamic_cast<IContainer *>(control);
            return container && container->GetInternalID() == id;
        });
    };
    if (holds(*m_slides->GetMasterSlide()))
        return -1;
    for (int32_t i = 0; i < m_slides->GetSlideCount(); ++i)
        if (holds(*m_slides->getslide(i)))
            return i;
    return -2;
}

// The undo argument may be null, a collection, which receives a new insert item, or an insert item
// that is filled directly. Any other type throws before a page is made or inserted.
tslide *tnewchild::addnewslide(std::unique_ptr<tslide> page, TUndoableItem *undo, bool newIdentifier)
{
    TundoInsertSlide *item = nullptr;
    if (auto *collection = dynamic_cast<TundoCollection *>(undo)) {
        auto own = std::make_unique<TundoInsertSlide>();
        // The plain pointer is taken before the move, because InsertNewSlide still needs the item
        // after the collection owns it.
        item = own.get();
        collection->Items.AddItem(std::move(own));
    } else if (undo) {
        item = dynamic_cast<TundoInsertSlide *>(undo);
        if (!item)
            throw Exception(QStringLiteral("Tnewchild.addnewslide: undoItem must be TUndoCollection or TUndoInsertSlide"));
    }
    if (!page)
        page = m_slides->NewSlide();
    // A caller passes false to keep the identifier the page already carries.
    if (newIdentifier)
        page->SetInternalID(m_slides->InternalIDManager.NextID());
    WindowLock lock(m_locker);
    // The new page goes directly behind the current one: with index 1 current it is inserted at
    // index 2.
    return m_slides->InsertNewSlide(m_slides->GetCurrentSlideNum() + 1, std::move(page), item);
}

// A null manager is replaced by a fresh one, so m_slides is not left empty. Binding has to follow
// each replacement, since printer options, zoom and the change callback are set on the manager
// itself.
void tnewchild::ReplaceSlideManager(std::unique_ptr<tslidemanager> manager)
{
    if (!manager)
        manager = std::make_unique<tslidemanager>(this);
    m_slides = std::move(manager);
    BindSlideManager();
}

void tnewchild::BindSlideManager()
{
    m_slides->SetPrinterOptions(m_printerOptions.get());
    m_slides->SetZoom(m_zoom);
    // The callback captures this layout, so the manager must not report slide changes after the
    // layout is gone. The page is placed before the outer callback runs, which therefore finds the
    // new rectangle already set.
    m_slides->OnSlideChange = [this](int32_t oldNumber, int32_t newNumber, int32_t count) {
        PlaceCurrentPage();
        if (m_pageChangeCallback)
            m_pageChangeCallback(oldNumber, newNumber, this, count);
    };
}

// ---- containers in z-order -------------------------------------------------------------------

TOnSlideContainer *tnewchild::AdoptContainer(std::unique_ptr<TOnSlideContainer> container)
{
    // The end of the list is the front of the z-order. The returned pointer stays valid when the
    // vector grows, because only the owning pointers are moved, not the containers.
    m_containers.push_back(std::move(container));
    return m_containers.back().get();
}

// Ownership passes to the caller and the remaining containers keep their order. A container the
// layout does not hold gives null.
std::unique_ptr<TOnSlideContainer> tnewchild::TakeContainer(TOnSlideContainer *container)
{
    const auto found = std::find_if(m_containers.begin(), m_containers.end(),
                                    [container](const auto &held) { return held.get() == container; });
    if (found == m_containers.end())
        return nullptr;
    // The pointer is moved out before the erase, which would otherwise destroy the container.
    std::unique_ptr<TOnSlideContainer> taken = std::move(*found);
    m_containers.erase(found);
    return taken;
}

// The page lets go of the container before it is destroyed, so the page is not left with a
// dangling pointer. A container the layout does not own is taken off its page but not deleted.
void tnewchild::FreeContainer(TOnSlideContainer *container)
{
    if (tslide *page = container ? container->GetParentSlide() : nullptr; page && page->ContainsControl(container))
        page->RemoveContainer(container);
    TakeContainer(container).reset();
}

// Index 0 is the backmost container and the highest index the frontmost; -1 means the layout does
// not hold it.
int tnewchild::ZOrderOf(const QObject *container) const
{
    for (size_t i = 0; i < m_containers.size(); ++i)
        if (m_containers[i].get() == container)
            return int(i);
    return -1;
}

void tnewchild::BringToFront(QObject *container)
{
    const auto found = std::find_if(m_containers.begin(), m_containers.end(),
                                    [container](const auto &held) { return held.get() == container; });
    // The rotation moves one container to the end and keeps the order of the others: B brought
    // forward in A B C D gives A C D B.
    if (found != m_containers.end())
        std::rotate(found, found + 1, m_containers.end());
    m_view->Invalidate();
}

// The first match wins. Only TOnSlideContainer objects are returned, whereas FindObjectPage
// accepts anything that is an IContainer.
TOnSlideContainer *tnewchild::GetObjectById(int32_t id)
{
    if (id <= 0)
        return nullptr;
    TContainerList list;
    m_slides->GetContainers(-2, list, 0);
    m_slides->GetContainers(-1, list, 0); // the pages, then the master page again
    for (QObject *control : list) {
        auto *container = dynamic_cast<TOnSlideContainer *>(control);
        if (container && container->GetInternalID() == id)
            return container;
    }
    return nullptr;
}

QObject *tnewchild::GetPlotById(int32_t id)
{
    TOnSlideContainer *container = GetObjectById(id);
    return container ? container->Containee() : nullptr;
}

// ---- selection states ------------------------------------------------------------------------

void tnewchild::SetSelectionStateOnPages(uint8_t state, QObject *exceptObject, int32_t exceptGroup)
{
    WindowLock lock(m_locker);
    for (int32_t i = 0; i < m_slides->GetSlideCount(); ++i)
        SetStateOn(*m_slides->getslide(i), state, exceptObject, exceptGroup);
    // The master page is included here; ReplaceSelectionStateOnPages and the all-pages count in
    // statuscount leave it out.
    SetStateOn(*m_slides->GetMasterSlide(), state, exceptObject, exceptGroup);
}

void tnewchild::SetSelectionStateOnPage(uint8_t state, QObject *exceptObject, int32_t page, int32_t exceptGroup)
{
    WindowLock lock(m_locker);
    SetStateOn(*m_slides->getslide(page), state, exceptObject, exceptGroup);
}

void tnewchild::ReplaceSelectionStateOnPages(uint8_t fromState, uint8_t toState)
{
    WindowLock lock(m_locker);
    for (int32_t i = 0; i < m_slides->GetSlideCount(); ++i)
        ReplaceStateOn(*m_slides->getslide(i), fromState, toState);
}

void tnewchild::ReplaceSelectionState(uint8_t fromState, uint8_t toState, int32_t page)
{
    WindowLock lock(m_locker);
    ReplaceStateOn(*m_slides->getslide(page), fromState, toState);
}

// A page of 0 or more, or -2, is handed to getslide as it is. Other negative values add up all the
// pages without the master page, so -1 means something different here than in the result of
// FindObjectPage.
int tnewchild::statuscount(uint8_t state, int32_t page)
{
    if (page >= 0 || page == -2)
        return CountOn(*m_slides->getslide(page), state);
    int n = 0;
    for (int32_t i = 0; i < m_slides->GetSlideCount(); ++i)
        n += CountOn(*m_slides->getslide(i), state);
    return n;
}

// Without a current page the count is 0.
int tnewchild::CurrentPageStatusCount(uint8_t state)
{
    tslide *page = m_slides->GetCurrentSlide();
    return page ? CountOn(*page, state) : 0;
}

// With no excepted object and no excepted group, every container on the pages and on the master
// page is deselected.
void tnewchild::DeselectAll()
{
    SetSelectionStateOnPages(cs_NotSelected, nullptr, -1);
}

// ---- the document's surface: the current page ------------------------------------------------

void tnewchild::getBoundingRect(TContainerRef control, TRect &rect)
{
    // A container on no page yet is measured on the current page, where new ones go.
    auto *container = dynamic_cast<TOnSlideContainer *>(control);
    tslide *page = container ? container->GetParentSlide() : nullptr;
    if (!page)
        page = m_slides->GetCurrentSlide();
    rect = page ? page->GetSlideRect() : TRect();
}

// Only the current page is asked, and without one the list is left as it came in.
void tnewchild::GetSelected(TContainerList &list)
{
    if (tslide *page = m_slides->GetCurrentSlide())
        page->GetContainers(list, StateBit(cs_Selected));
}

void tnewchild::BroadcastToContainers(tBroadcastMsg &message)
{
    m_slides->BroadcastToSlides(message);
}

void tnewchild::CascadeControl(TContainerRef control)
{
    if (tslide *page = m_slides->GetCurrentSlide())
        page->CascadeControl(control);
}
