/*
 * Keeps the layout's pages in order together with one master page, and decides which of them is
 * shown. Page numbers run from 0, with -2 for the master page and -1 for no page. A change of page
 * goes through GoToSlide, which hides the old page's containers, shows the new one's and refreshes
 * the master page. Adding, inserting and deleting first bring the page list and the current number
 * into line, then go to the resulting page. Deletions are gathered in a local undo collection, so
 * that a refusal halfway can be taken back before anything reaches the caller's collection.
 */
#include "document/slide_manager.h"

#include "document/on_slide_container.h"
#include "document/page_object_roles.h"
#include "document/slide_host.h"
#include "document/undo_move_control_to_slide.h"
#include "document/undo_slide_delete.h"
#include "document/undo_slide_insert.h"
#include "foundation/layout_interfaces.h"
#include "foundation/metafile_list.h"
#include "foundation/undo.h"

#include <algorithm>

namespace
{
// The number current while a deletion settles: no page, so that going to any page runs.
constexpr int32_t kSettling = -20;

// An object that is not a TImageCoreObject is passed over without an error.
void SetContainerVisible(QObject *control, bool visible)
{
    if (auto *container = dynamic_cast<TImageCoreObject *>(control))
        container->SetVisible(visible);
}

// Undoes what a refused deletion had done so far; undone items are dropped without cleanup.
void TakeBack(TundoCollection &collection)
{
    collection.Undo();
    collection.Items.Clear();
}

// Taking item 0 until nothing is left keeps the order of recording, and the items land behind
// those already in the target.
void MoveItems(TundoCollection &from, TundoCollection &to)
{
    while (from.Items.Count() > 0)
        to.Items.AddItem(from.Items.Extract(0));
}
} // namespace

// The background gets its defaults before the master page is made, because switching
// AutoKeepPicture on draws that page at once.
tslidemanager::tslidemanager(ISlideHost *owner) : m_host(owner)
{
    if (!owner)
        throw Exception(QStringLiteral("Error: Slidemanager owner must be a newchild"));
    m_background.SetDefaults();
    m_master = CreateMasterSlide();
    m_master->SetAutoKeepPicture(true);
}

tslidemanager::~tslidemanager() = default;

// ---- pages ---------------------------------------------------------------------------------

tslide *tslidemanager::getslide(int32_t index) const
{
    if (index == -2)
        return m_master.get();
    if (index < 0 || index >= GetSlideCount())
        throw eInvalidSlide(QStringLiteral("Invalid getslide index number"));
    return m_slides[size_t(index)].get();
}

// Gives nullptr for -1 and for kSettling, so callers must be ready for no page; HideSlide and
// ShowSlide accept that.
tslide *tslidemanager::GetCurrentSlide() const
{
    if (m_current == -2)
        return m_master.get();
    if (m_current < 0 || m_current >= GetSlideCount())
        return nullptr;
    return m_slides[size_t(m_current)].get();
}

int32_t tslidemanager::IndexOfSlide(const tslide *page) const
{
    for (size_t i = 0; i < m_slides.size(); ++i)
        if (m_slides[i].get() == page)
            return int32_t(i);
    return -1;
}

// Identifiers are not positions: a page keeps its identifier when pages before it come or go.
// Negative values other than -2 match nothing.
tslide *tslidemanager::FindSlideById(int32_t id) const
{
    if (id == -2)
        return m_master.get();
    if (id < 0)
        return nullptr;
    for (const auto &page : m_slides)
        if (page->GetInternalID() == id)
            return page.get();
    return nullptr;
}

// The master page is not searched, so a container lying on it gives nullptr.
tslide *tslidemanager::FindSlideOfControl(const QObject *container) const
{
    for (const auto &page : m_slides)
        if (page->ContainsControl(container))
            return page.get();
    return nullptr;
}

std::unique_ptr<tslide> tslidemanager::NewSlide()
{
    return std::make_unique<tslide>(this);
}

// Leaves AutoKeepPicture alone. The callers switch it on once the page is in m_master with its
// background, zoom and host set, since that draws the picture.
std::unique_ptr<tslide> tslidemanager::CreateMasterSlide()
{
    auto master = NewSlide();
    master->SetInternalID(-2);
    master->SetBackround(&m_background);
    master->SetZoom(m_zoom);
    master->SetPrinterOptions(m_printerOptions);
    master->SetLayoutWindow(m_host);
    master->SetGroupIDManager(&GroupIDManager);
    return master;
}

// Pages get the addresses of the shared background and group numbers, not copies, so the manager
// must outlive them. Printer options a page already has are kept here, whereas SetPrinterOptions
// replaces them on every page.
void tslidemanager::SetUpSlide(tslide &page)
{
    if (!page.PrinterOptions())
        page.SetPrinterOptions(m_printerOptions);
    page.SetBackround(&m_background);
    page.SetZoom(m_zoom);
    page.SetGroupIDManager(&GroupIDManager);
    page.SetLayoutWindow(m_host);
    page.OnFrontOrder = [this](tslide &) { m_host->BringToolWindowsToFront(); };
}

// The master page comes last, after the pages in order.
void tslidemanager::ForEachSlide(const std::function<void(tslide &)> &action) const
{
    for (const auto &page : m_slides)
        action(*page);
    action(*m_master);
}

// ---- going to a page -----------------------------------------------------------------------

void tslidemanager::setCurrentSlideNum(int32_t number)
{
    GoToSlide(number, true);
}

// Checks the number before touching anything, so a bad one leaves the shown page as it was. With 3
// pages, -2 to 2 are accepted; -1 shows no page at all.
void tslidemanager::GoToSlide(int32_t number, bool notify)
{
    const int32_t count = GetSlideCount();
    if (number < -2 || number > count - 1)
        throw eInvalidSlide(QStringLiteral("Cannot go to slide %1 of %2").arg(number).arg(count - 1));
    // ForceFlag makes the switch run even to the page already shown, and is used up by one call.
    if (!ForceFlag && number == m_current)
        return;
    ForceFlag = 0;
    const int32_t old = m_current;
    // The old page must be hidden while m_current still names it, as GetCurrentSlide looks it up
    // from there.
    HideSlide(GetCurrentSlide());
    m_current = number;
    ShowSlide(GetCurrentSlide());
    // The master page's kept picture is drawn under the pages, so it must be made again for the
    // new page and not reused from the last one.
    m_master->MarkPictureStale();
    m_host->InvalidateWindow();
    if (notify && OnSlideChange)
        OnSlideChange(old, number, count);
    ReevaluateMasterTokens();
}

void tslidemanager::HideSlide(tslide *page)
{
    if (!page)
        return;
    if (page->IsMasterSlide())
        page->MarkPictureStale();
    TContainerList containers;
    page->GetContainers(containers, 0);
    for (QObject *control : containers) {
        auto *container = dynamic_cast<IContainer *>(control);
        if (!container)
            throw Exception(QStringLiteral("IContainer interface not found in tSlideMangager.setCurrentSlideNum - 1"));
        // The selection is dropped along with the visibility, so coming back to the page starts
        // with nothing selected.
        container->SetResizeMakerState(cs_NotSelected);
        SetContainerVisible(control, false);
    }
}

void tslidemanager::ShowSlide(tslide *page)
{
    if (!page)
        return;
    TContainerList containers;
    page->GetContainers(containers, 0);
    for (QObject *control : containers)
        SetContainerVisible(control, true);
}

// Only containers whose object offers IReevaluateTokens are updated. The flag is set before
// UpdateContents so that the update already sees it.
void tslidemanager::ReevaluateMasterTokens()
{
    TContainerList containers;
    m_master->GetContainers(containers, 0);
    for (QObject *control : containers) {
        auto *container = dynamic_cast<IContainer *>(control);
        auto *tokens = container ? dynamic_cast<IReevaluateTokens *>(container->GetContainee()) : nullptr;
        if (!tokens)
            continue;
        tokens->SetReevaluateTokens(true);
        container->UpdateContents();
    }
}

void tslidemanager::GoToFirstSlide()
{
    if (GetSlideCount() > 0)
        setCurrentSlideNum(0);
}

// On the last page it stays and returns that page; with the master page or no page shown it
// returns nullptr.
tslide *tslidemanager::NextSlide()
{
    if (m_current < 0)
        return nullptr;
    if (m_current < GetSlideCount() - 1)
        setCurrentSlideNum(m_current + 1);
    return GetCurrentSlide();
}

void tslidemanager::PreviousSlide()
{
    if (m_current > 0)
        setCurrentSlideNum(m_current - 1);
}

void tslidemanager::ShowMasterSlide(bool show)
{
    if (show == IsMasterSlideShown())
        return;
    if (show) {
        // Must be saved before the switch, which overwrites m_current.
        m_beforeMaster = m_current;
        setCurrentSlideNum(-2);
    } else {
        // Pages deleted while the master page was shown may have taken the saved one.
        setCurrentSlideNum(std::min(m_beforeMaster, GetSlideCount() - 1));
    }
}

// ---- adding, deleting, moving --------------------------------------------------------------

tslide *tslidemanager::AddSlide(std::unique_ptr<tslide> page)
{
    tslide *added = page.get();
    m_slides.push_back(std::move(page));
    SetUpSlide(*added);
    setCurrentSlideNum(GetSlideCount() - 1);
    return added;
}

// Takes over the page and shows it. An index at or past the end appends, and the undo item's type
// is checked before the list changes.
tslide *tslidemanager::InsertNewSlide(int32_t index, std::unique_ptr<tslide> page, TUndoableItem *undo)
{
    auto *item = dynamic_cast<TundoInsertSlide *>(undo);
    if (undo && !item)
        throw Exception(QStringLiteral("Invalid undoitem passed to InsertNewSlide"));
    if (index < 0)
        throw eInvalidSlide(QStringLiteral("Invalid Slide Insert position"));
    tslide *inserted = page.get();
    if (index >= GetSlideCount()) {
        AddSlide(std::move(page));
    } else {
        m_slides.insert(m_slides.begin() + index, std::move(page));
        // The shown page has moved up by one. With page 2 shown and an insert at 1 it is now page
        // 3, and the switch below hides the right one. When the insert is at the shown index
        // itself, the step also keeps GoToSlide from taking the new page for the one already
        // shown.
        if (m_current >= index)
            ++m_current;
        SetUpSlide(*inserted);
        setCurrentSlideNum(index);
    }
    if (item)
        item->Record(*inserted, m_host->GetLayout());
    return inserted;
}

// Closes the page's containers, records the page, then removes it. Returns false with everything
// put back when a container refuses to close; a page that is not in the manager throws. The answer
// is shared by all prompts, and the page pointer is dead after a return of true.
bool tslidemanager::deleteslide(tslide *page, TundoCollection *undo, bool &answer)
{
    const bool isMaster = page && page == m_master.get();
    const int32_t index = IndexOfSlide(page);
    if (!isMaster && index < 0)
        throw eInvalidSlide(QStringLiteral("Invalid slide passed to deleteslide"));
    const int32_t old = m_current;

    TundoCollection closes;
    bool closed = true;
    try {
        TContainerList containers;
        page->GetContainers(containers, 0);
        for (qsizetype i = containers.size() - 1; i >= 0 && closed; --i) {
            auto *container = dynamic_cast<TOnSlideContainer *>(containers[i]);
            // An object that is not a TOnSlideContainer counts as a refusal, and the first refusal
            // ends the loop.
            closed = container && m_host->CloseContainer(*container, true, &closes, answer);
        }
    } catch (...) {
        TakeBack(closes);
        throw;
    }
    if (!closed) {
        TakeBack(closes);
        // With -1 no page counts as deleted, so the old number stands; going there again makes the
        // containers put back on the shown page visible.
        SettleAfterDeletion(old, -1);
        return false;
    }

    IBaseLayout *layout = m_host->GetLayout();
    // The page is recorded while it is still whole and in place, and after its closes, so an undo
    // running from the last item back finds the page before its containers.
    if (undo) {
        if (isMaster) {
            auto item = std::make_unique<tUndoMasterSlideDelete>();
            item->Record(*page, layout);
            closes.Items.AddItem(std::move(item));
        } else {
            auto item = std::make_unique<TundoSlideDelete>();
            item->Record(*page, index, layout);
            closes.Items.AddItem(std::move(item));
        }
        MoveItems(closes, *undo);
    } else {
        closes.Cleanup();
    }

    // From here on nothing can be refused. The page loses its callbacks and leaves the manager
    // before it is destroyed, so no lookup can return it meanwhile.
    page->Detach();
    std::unique_ptr<tslide> removed;
    if (isMaster) {
        removed = std::move(m_master);
        // The manager is not left without a master page: an empty one takes the place of the
        // deleted one.
        m_master = CreateMasterSlide();
        m_master->SetAutoKeepPicture(true);
    } else {
        removed = std::move(m_slides[size_t(index)]);
        m_slides.erase(m_slides.begin() + index);
    }
    removed.reset();
    SettleAfterDeletion(old, isMaster ? -2 : index);
    return true;
}

// Must run after the list has shrunk. With 5 pages and page 3 shown, deleting page 1 gives 2, the
// same page under its new number; deleting page 3 leaves 3, the page that followed. Deleting the
// last page while it is shown gives the one before it, and deleting the only page gives -1.
void tslidemanager::SettleAfterDeletion(int32_t oldNumber, int32_t deletedIndex)
{
    // The page that was shown stays shown when a page before it went.
    int32_t target = std::min(oldNumber, GetSlideCount() - 1);
    if (deletedIndex >= 0 && oldNumber > deletedIndex)
        target = oldNumber - 1;
    // No page answers to this number, so GoToSlide hides nothing and cannot return early. Its own
    // notice is held back because it would report this number as the old one.
    m_current = kSettling;
    GoToSlide(target, false);
    if (OnSlideChange)
        OnSlideChange(oldNumber, m_current, GetSlideCount());
}

// All or nothing: one refusal brings back the pages already deleted and returns to the page shown
// at the start.
bool tslidemanager::DeleteAllSlides(bool &answer, TundoCollection *undo)
{
    const int32_t old = m_current;
    TundoCollection deletions;
    bool all = true;
    try {
        all = deleteslide(m_master.get(), &deletions, answer);
        // From the last to the first, so 3 pages go as 2, 1, 0 and each recorded index is valid
        // again when they are put back in reverse.
        for (int32_t i = GetSlideCount() - 1; all && i >= 0; --i)
            all = deleteslide(m_slides[size_t(i)].get(), &deletions, answer);
    } catch (...) {
        TakeBack(deletions);
        throw;
    }
    if (!all) {
        TakeBack(deletions);
        if (old >= -2 && old < GetSlideCount())
            setCurrentSlideNum(old);
        return false;
    }
    if (undo)
        MoveItems(deletions, *undo);
    else
        deletions.Cleanup();
    return true;
}

// The source page is recorded before the move, as the container no longer knows it afterwards.
// Visibility is then set anew, since the target may not be the shown page.
void tslidemanager::movecontroltoslide(QObject *container, tslide *target, TUndoableItem *undo)
{
    tslide *source = FindSlideOfControl(container);
    if (!source)
        throw Exception(QStringLiteral("Control not found in movecontrol"));
    auto *onPage = dynamic_cast<TOnSlideContainer *>(container);
    if (!onPage)
        throw Exception(QStringLiteral("Cannot move a control that does not support IContainerWithSlide"));
    if (auto *item = ResolveUndoArgument<TundoMoveControlToSlide>(
            undo, QStringLiteral("invalid undoitem passed to movecontroltoslide")))
        item->Record(*onPage, *source);
    onPage->SetParentSlide(target);
    UpdateControlVisibility();
}

// While the master page is shown no index equals -2, so the containers of all ordinary pages are
// hidden. Those of the master page are not touched.
void tslidemanager::UpdateControlVisibility()
{
    for (int32_t i = 0; i < GetSlideCount(); ++i) {
        TContainerList containers;
        m_slides[size_t(i)]->GetContainers(containers, 0);
        for (QObject *control : containers)
            SetContainerVisible(control, i == m_current);
    }
}

// Takes over a master page that must not be nullptr and gives it the shared settings, whatever
// identifier it came with.
void tslidemanager::ReplaceMasterSlide(std::unique_ptr<tslide> master)
{
    std::unique_ptr<tslide> replaced = std::move(m_master);
    master->SetInternalID(-2);
    master->SetBackround(&m_background);
    master->SetZoom(m_zoom);
    master->SetPrinterOptions(m_printerOptions);
    master->SetLayoutWindow(m_host);
    master->SetGroupIDManager(&GroupIDManager);
    m_master = std::move(master);
    // Objects placed on the fresh master page meanwhile stay on the master page.
    TContainerList containers;
    replaced->GetContainers(containers, 0);
    for (QObject *container : containers) {
        // The list is a separate copy, so removing while walking it is fine. Each container leaves
        // the old page before it joins the new one.
        replaced->RemoveContainer(container);
        m_master->AddContainer(container);
    }
    replaced->Detach();
    replaced.reset();
    // Setting the property to its own value is deliberate work: when on, the setter draws the
    // picture, now with the background and the moved objects in place.
    m_master->SetAutoKeepPicture(m_master->AutoKeepPicture());
    m_host->InvalidateWindow();
}

// ---- settings shared by the pages ----------------------------------------------------------

void tslidemanager::SetZoom(int32_t zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    ForEachSlide([zoom](tslide &page) { page.SetZoom(zoom); });
}

void tslidemanager::SetPrinterOptions(TPrinterOptionsV2 *options)
{
    // The pointer is kept, not a copy, so the caller's options must stay alive; nullptr falls back
    // to the manager's own.
    m_printerOptions = options ? options : &m_defaultPrinterOptions;
    ForEachSlide([this](tslide &page) { page.SetPrinterOptions(m_printerOptions); });
}

void tslidemanager::SetBackround(const tBackround &background)
{
    m_background.Assign(background);
    ForEachSlide([this](tslide &page) {
        page.SetBackround(&m_background);
        page.MarkPictureStale();
    });
}

// ---- walking the objects -------------------------------------------------------------------

void tslidemanager::BroadcastToSlides(tBroadcastMsg &message)
{
    ForEachSlide([&message](tslide &page) { page.SupportHelper().BroadcastToContainers(message); });
}

// Here -1 means every page with the master page last, and -2 the master page alone. Lower numbers
// add nothing, while one past the last page throws from getslide.
void tslidemanager::GetContainers(int32_t index, TContainerList &list, TStateFilter stateFilter,
                                  const QStringList &classFilter)
{
    if (index == -1)
        ForEachSlide([&](tslide &page) { page.GetContainers(list, stateFilter, classFilter); });
    else if (index >= 0 || index == -2)
        getslide(index)->GetContainers(list, stateFilter, classFilter);
}

void tslidemanager::GetSelectedContainers(int32_t index, TContainerList &list)
{
    GetContainers(index, list, StateBit(cs_Selected));
}

// Unlike GetSelectedContainers, -1 leaves the master page out.
void tslidemanager::GetActiveContainers(int32_t index, TContainerList &list)
{
    if (index != -1) {
        GetContainers(index, list, StateBit(cs_ActiveInPlace));
        return;
    }
    for (const auto &page : m_slides)
        page->GetContainers(list, StateBit(cs_ActiveInPlace));
}

void tslidemanager::DeselectAll()
{
    for (const auto &page : m_slides)
        page->SupportHelper().SetStateOfAll(cs_NotSelected);
}

void tslidemanager::EndMoveResizeOnAllSlides()
{
    for (const auto &page : m_slides)
        page->SupportHelper().CancelDrag();
}

void tslidemanager::RepaintHandlesOnAllSlides()
{
    for (const auto &page : m_slides)
        page->SupportHelper().InvalidateAllHandles();
}

void tslidemanager::CollectSlideFcsFiles(int32_t index, QStringList &list, TStateFilter stateFilter, bool firstOnly)
{
    // An index that names no page, such as -1, selects all pages; the master page is not included.
    const bool one = index >= 0 && index < GetSlideCount();
    for (int32_t i = 0; i < GetSlideCount(); ++i) {
        if (one && i != index)
            continue;
        TContainerList containers;
        m_slides[size_t(i)]->GetContainers(containers, stateFilter);
        for (QObject *control : containers)
            if (auto *container = dynamic_cast<IContainer *>(control))
                container->CollectFcsFiles(list, firstOnly ? 1 : 0);
    }
}

// ---- page pictures -------------------------------------------------------------------------

void tslidemanager::getSlideMetafiles(tMetaFileList &list, int32_t first, int32_t last)
{
    const int32_t count = GetSlideCount();
    if (!(first < count && last < count && last >= first))
        throw Exception(QStringLiteral("Invalid firstSlide and lastSlide passed to SlideManager.getSlideMetafiles"));
    // A first of -1 asks for no pictures and leaves the list as it was, without clearing it.
    if (first == -1)
        return;
    list.Clear();
    for (int32_t i = first; i <= last; ++i) {
        auto picture = std::make_unique<QPicture>();
        getslide(i)->DrawToMetafile(*picture, true);
        list.AddMetafile(std::move(picture));
    }
}

void tslidemanager::GetAllSlideMetafiles(tMetaFileList &list)
{
    const int32_t count = GetSlideCount();
    // Without pages this passes -1 and -1, which gets through the range check and ends there.
    getSlideMetafiles(list, count > 0 ? 0 : -1, count - 1);
}

// ---- streaming -----------------------------------------------------------------------------

void tslidemanager::WriteProperties(TWriter &writer)
{
    // These names must match those in OwnedPersistent, which finds the object to read into by the
    // same text.
    WriteOwnedProperties(writer, QStringLiteral("InternalIDManager"), InternalIDManager);
    WriteOwnedProperties(writer, QStringLiteral("Backround"), m_background);
    WriteOwnedProperties(writer, QStringLiteral("GroupIDManager"), GroupIDManager);
}

bool tslidemanager::ReadProperty(const QString &, TReader &)
{
    return false;
}

IStreamPersistent *tslidemanager::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("InternalIDManager"))
        return &InternalIDManager;
    if (propertyName == QLatin1String("Backround"))
        return &m_background;
    if (propertyName == QLatin1String("GroupIDManager"))
        return &GroupIDManager;
    return nullptr;
}

// ---- undo items' access --------------------------------------------------------------------

tslidemanager &SlideManagerOf(IBaseLayout *layout, const QString &itemClass)
{
    tslidemanager *manager = layout ? layout->GetSlideManager() : nullptr;
    if (!manager)
        throw Exception(QStringLiteral("%1: the layout has no pages").arg(itemClass));
    return *manager;
}

// An identifier of -2 finds the master page. Identifiers are streamed with the page, so one still
// finds a page that was deleted and read back, where a pointer would not.
tslide &SlideOf(const tslidemanager &manager, int32_t id, const QString &itemClass)
{
    tslide *page = manager.FindSlideById(id);
    if (!page)
        throw Exception(QStringLiteral("%1: no page with the identifier %2").arg(itemClass).arg(id));
    return *page;
}
