// How changes reach the layout document's objects: change notices, the statistics cache's
// upkeep, gates, compensation, zoom and changed data files.

#include "document/layout_document.h"

#include "document/core_form.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/statistics/stats_cache.h"
#include "document/fcs_changeable.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/page_object_roles.h"
#include "document/read_ahead_update.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/undo_layout_changes.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/typed_lists.h"
#include "pageobjects/useroptions/user_options.h"

#include <QFileInfo>

namespace
{
// The object a container of the page manager's lists holds.
Tcoreform *ObjectOf(QObject *control, const char *wrongContainer)
{
    // A null control and a control of another class both give a null cast, so both end in the
    // exception with the caller's text. The returned object can still be tested for null by the
    // caller.
    auto *container = dynamic_cast<TImageCoreObject *>(control);
    if (!container)
        throw Exception(QString::fromLatin1(wrongContainer));
    return container->Containee();
}

template <class Role>
Role *RoleOf(QObject *object)
{
    // A null object gives null, so the result of GetPlotById can be passed in unchecked, and one
    // test of the result covers both a missing plot and a plot without the role.
    return dynamic_cast<Role *>(object);
}

void ColorDotFirst(Tcoreform &object)
{
    // Other plot types and objects that are no 2D plots pass through unchanged.
    if (auto *plot = RoleOf<I2DPlotGateUse>(&object); plot && plot->GetTwoDType() == dt_ColorDot)
        plot->SetColorDotRecompute();
}

void RedrawColorDotFirst(Tcoreform &object)
{
    // The recompute mark has to be set before UpdateContents, so that the update already sees it.
    ColorDotFirst(object);
    object.UpdateContents();
}

bool ContainsCorner(const TRect &bounds, const TRect &rect)
{
    const auto inside = [&bounds](int32_t x, int32_t y) {
        // Left and top belong to the bounds, right and bottom do not: with bounds from 0 to 100, x
        // = 99 is inside and x = 100 is outside.
        return x >= bounds.Left && x < bounds.Right && y >= bounds.Top && y < bounds.Bottom;
    };
    // One corner is enough: with bounds 0,0 to 100,100, a rect from 90,90 to 150,150 counts
    // through its top left corner.
    return inside(rect.Left, rect.Top) || inside(rect.Right, rect.Top) || inside(rect.Left, rect.Bottom) ||
           inside(rect.Right, rect.Bottom);
}
} // namespace

// ---- change notices --------------------------------------------------------------------------

void tnewchild::OnBroadcastMsg(std::unique_ptr<tBroadcastMsg> message)
{
    if (!message)
        return;
    // The new undo limit is in force before the slides hear of the changed options.
    if (message->Kind == tBroadcastMsg::kUserOptionsChanged && m_userOptions)
        m_undo.SetMaxItems(m_userOptions->MaxUndoItems);
    // The list keeps the message; it is handed out before it is listed, so that notices an
    // object sends on while handling it can never push it out of a full list under it.
    m_slides->BroadcastToSlides(*message);
    // The move leaves message empty, so nothing below may use it.
    m_broadcasts.AddMessage(std::move(message));
    ProcessPendingEvents();
}

// ---- statistics upkeep ---------------------------------------------------------------------

void tnewchild::QuadChanged(int32_t plotId)
{
    // The old quad statistics go first, so that an object reacting to the notice cannot pick them
    // up from the cache.
    m_stats->DeleteQuadStatsForPlot(plotId);
    // A plot that is missing or has no quads still gets its notice sent, with null in place of the
    // quads.
    auto *quads = RoleOf<IHasQuads>(GetPlotById(plotId));
    OnBroadcastMsg(std::make_unique<tQuadChangedMsg>(plotId, quads ? quads->GetQuads() : nullptr));
}

// A plot being set up (not on a page yet) has no statistics to drop.
void tnewchild::OverlayChanged(int32_t plotId, int overlay)
{
    if (GetPlotById(plotId))
        m_stats->DeleteStatsForOverlay(plotId, overlay);
}

// The overlay is ignored: statistics are dropped by plot and marker alone.
void tnewchild::MarkerChanged(int32_t plotId, int, int marker)
{
    if (GetPlotById(plotId))
        m_stats->deleteStatsWithMarker(plotId, marker);
}

void tnewchild::StatsCleared(int32_t plotId)
{
    m_stats->DeleteStatsForPlot(plotId);
}

void tnewchild::GateChanged(int32_t gateNumber)
{
    // Cached values must be gone before the call below updates the objects that show them.
    m_stats->DeleteStatsWithGate(gateNumber);
    tintlist numbers;
    numbers.AddInt(gateNumber);
    // Linked gates count as use and color dot plots are refreshed, but ApplyGateChange is not
    // called on 2D plots, which is why no undo item is needed.
    doAnyPlotsHaveGateInList(numbers, true, nullptr, false, true);
}

void tnewchild::GatesDeleted(const tintlist &numbers, TUndoableItem *undo)
{
    // The statistics of all the gates are dropped before the first object updates, since one
    // object may use several of them.
    for (int i = 0; i < numbers.Count(); ++i)
        m_stats->DeleteStatsWithGate(numbers.GetInt(i));
    // Unlike GateChanged, this has each 2D plot that uses a listed gate apply the change, passing
    // on the undo item.
    doAnyPlotsHaveGateInList(numbers, true, undo, true, true);
}

TQuadChangeHandler tnewchild::GetQuadChangeHandler()
{
    // The handler holds a bare pointer to this document, as do the ones below, so it must not be
    // called after the document is gone.
    return [this](int32_t plotId) { QuadChanged(plotId); };
}

TOverlayChangeHandler tnewchild::GetOverlayChangeHandler()
{
    return [this](int32_t plotId, int overlay) { OverlayChanged(plotId, overlay); };
}

TOverlayChangeHandler tnewchild::GetOverlayChangeHandler2()
{
    return GetOverlayChangeHandler();
}

TMarkerChangeHandler tnewchild::GetMarkerChangeHandler()
{
    return [this](int32_t plotId, int overlay, int marker) { MarkerChanged(plotId, overlay, marker); };
}

TStatsClearHandler tnewchild::GetStatsClearHandler()
{
    return [this](int32_t plotId) { StatsCleared(plotId); };
}

// ---- gates -----------------------------------------------------------------------------------

bool tnewchild::MarkForGates(QObject *object, const tintlist &gates, bool alsoLinked, TUndoableItem *undo,
                             bool applyToPlots, bool refreshColorDot, std::vector<Tcoreform *> &toUpdate)
{
    // Null and objects of other classes end here and are neither updated nor counted as users.
    auto *form = qobject_cast<Tcoreform *>(object);
    if (!form)
        return false;
    // This branch returns in every case, so a 2D plot never reaches the histogram and region tests
    // below.
    if (auto *plot = RoleOf<I2DPlotGateUse>(object)) {
        bool used = false, marked = false;
        auto *options = RoleOf<IHasPlotOptionsFcs>(object);
        if (options && options->UsesAnyGate(gates, alsoLinked)) {
            if (applyToPlots)
                for (int i = 0; i < gates.Count(); ++i)
                    plot->ApplyGateChange(gates.GetInt(i), undo);
            used = marked = true;
        } else {
            // Such a plot is updated although it uses none of the gates, so it is marked but not
            // used. A color dot plot without the gate, with refreshColorDot set, joins toUpdate
            // while the method returns false.
            marked = (refreshColorDot && plot->GetTwoDType() == dt_ColorDot) || plot->HasRegionStatsForm();
        }
        if (marked) {
            ColorDotFirst(*form);
            toUpdate.push_back(form);
        }
        return used;
    }
    if (auto *histogram = RoleOf<I1DPlotGateList>(object)) {
        // ApplyGateList both applies the list and tells whether the histogram is concerned. It
        // runs whatever applyToPlots says, and without the undo item.
        if (!histogram->ApplyGateList(gates, alsoLinked))
            return false;
        toUpdate.push_back(form);
        return true;
    }
    // Region statistics objects are updated on each call, whichever gates are listed, but do not
    // count as users.
    if (form->GetClassCode() == ct_stats2DRegion)
        toUpdate.push_back(form);
    return false;
}

bool tnewchild::doAnyPlotsHaveGateInList(const tintlist &gateNumbers, bool alsoLinked, TUndoableItem *undoItem,
                                         bool applyToPlots, bool refreshColorDot)
{
    TContainerList list;
    m_slides->GetAllContainers(list, 0);
    bool any = false;
    // Every object is marked first, so that the events of all that update are read at once.
    std::vector<Tcoreform *> toUpdate;
    for (QObject *control : list) {
        Tcoreform *object = ObjectOf(control, "Invalid container in doAnyPlotsHaveGateInList");
        // MarkForGates must stay on the left of the ||. On the right it would be skipped once any
        // is true, and the remaining objects would be neither changed nor updated.
        any = MarkForGates(object, gateNumbers, alsoLinked, undoItem, applyToPlots, refreshColorDot, toUpdate) || any;
    }
    UpdateContentsReadingAhead(toUpdate);
    return any;
}

void tnewchild::RedrawAll2DPlots()
{
    TContainerList list;
    m_slides->GetAllContainers(list, 0);
    for (QObject *control : list)
        if (Tcoreform *object = ObjectOf(control, "Invalid container in RedrawAll2DPlots");
            object && RoleOf<I2DPlotGateUse>(object))
            RedrawColorDotFirst(*object);
}

bool tnewchild::IsInQuadLinkChain(int32_t targetId, int32_t startId)
{
    // Bounded by the number of containers, so that a ring of links that does not reach the
    // target ends too.
    int32_t id = startId;
    // With start 3 linked to 5 and 5 linked to target 7, the first pass moves id to 5 and the
    // second finds 7. The start itself is not compared, so equal ids give true only if the links
    // lead back to it.
    for (size_t steps = 0; steps <= m_containers.size(); ++steps) {
        auto *quads = RoleOf<IHasQuads>(GetPlotById(id));
        if (!quads)
            return false;
        id = quads->GetQuadLinkTo();
        // A link of -1 means the plot is linked to none, which ends the chain.
        if (id == -1)
            return false;
        if (id == targetId)
            return true;
    }
    return false;
}

// ---- compensation and zoom -------------------------------------------------------------------

void tnewchild::ChangeCompensationManager(const tCompensationManager &manager, TUndoableItem *undoItem)
{
    auto *item = ResolveUndoArgument<tUndoCompensationChange>(
        undoItem, QStringLiteral("Invalid Undo passed to tNewchild.ChangeCompensationManager"));
    // The current manager has to be stored before Assign overwrites it.
    if (item) {
        item->SetOnLayout(static_cast<IBaseLayout *>(this));
        item->StoreManager(*m_compensation);
    }
    // A caller may pass the document's own manager. Copying is then skipped, but clearing and the
    // notice still follow.
    if (&manager != m_compensation.get())
        m_compensation->Assign(manager);
    // Compensations held for the files are cleared before the notice, so that objects updating on
    // it do not meet the old ones.
    if (m_fcsManager)
        m_fcsManager->ClearCompensations();
    OnBroadcastMsg(std::make_unique<tCompensationChangedMsg>());
}

void tnewchild::changeZoom(int32_t percent, TUndoableItem *undo)
{
    auto *item = ResolveUndoArgument<tUndoZoomChange>(undo, QStringLiteral("Invalid undo passed to tNewchild.changeZoom"));
    if (item) {
        item->SetOnLayout(this);
        // The old zoom is stored before the change, and also when percent equals it.
        item->StoreZoom(m_zoom);
    }
    const int32_t old = m_zoom;
    if (percent != m_zoom) {
        WindowLock lock(m_locker);
        m_zoom = percent;
        m_slides->SetZoom(percent);
        PlaceCurrentPage();
        ProcessPendingEvents();
        // Hidden and shown again, so that their handles are drawn at the new size.
        if (tslide *page = m_slides->GetCurrentSlide()) {
            TContainerList list;
            page->GetContainers(list, 0);
            for (QObject *control : list)
                if (auto *container = dynamic_cast<TImageCoreObject *>(control); container && container->IsVisible()) {
                    container->SetVisible(false);
                    container->SetVisible(true);
                }
        }
    }
    // The callback runs even if nothing changed: going from 100 to 150 reports 100 and 150, asking
    // for 150 again reports 150 twice.
    if (m_zoomCallback)
        m_zoomCallback(old, m_zoom);
}

// ---- data files ------------------------------------------------------------------------------

void tnewchild::RefreshAllObjects(const TRect *rect)
{
    tfcslist all;
    // A null first entry stands for every file in NotifyFilesChanged.
    all.Add(nullptr);
    NotifyFilesChanged(all, false, rect);
}

void tnewchild::NotifyFilesChanged(const tfcslist &files, bool, const TRect *rect)
{
    // The count is tested first, so GetFcs(0) is not asked of an empty list. A null further down
    // does not mean every file.
    const bool everyFile = files.Count() == 0 || files.GetFcs(0) == nullptr;
    // A missing rect, or one without width or height, sets no limit on position.
    const bool inRect = rect && rect->Width() != 0 && rect->Height() != 0;
    TContainerList list;
    m_slides->GetAllContainers(list, 0);
    for (QObject *control : list) {
        auto *container = dynamic_cast<TImageCoreObject *>(control);
        if (!container || (inRect && !ContainsCorner(container->BoundsRect(), *rect)))
            continue;
        bool uses = everyFile;
        // The search stops at the first file the container uses, and is skipped when every file is
        // meant.
        for (int i = 0; !uses && i < files.Count(); ++i)
            uses = container->UsesFcsFile(files.GetFcs(i));
        if (!uses)
            continue;
        if (auto *plot = RoleOf<I2DPlotGateUse>(container->Containee()); plot && plot->GetTwoDType() == dt_ColorDot)
            plot->SetColorDotRecompute();
        container->UpdateContents();
    }
}

void tnewchild::CollectFileNames(QStringList &names, bool selectedOnly, bool firstOnly)
{
    // An object active in place counts as selected too; a filter of 0 sets no condition on state.
    m_slides->CollectSlideFcsFiles(-1, names, selectedOnly ? TStateFilter(StateBit(cs_Selected) | StateBit(cs_ActiveInPlace)) : 0,
                                   firstOnly);
}

void tnewchild::CollectIncrementTargets(QStringList &names, QList<IFcsChangeable *> &objects, bool allObjects,
                                        bool allOverlays)
{
    TContainerList list;
    m_slides->GetAllContainers(list, allObjects ? 0 : TStateFilter(StateBit(cs_Selected) | StateBit(cs_ActiveInPlace)));
    for (QObject *control : list) {
        auto *container = dynamic_cast<TImageCoreObject *>(control);
        auto *changeable = container ? dynamic_cast<IFcsChangeable *>(container->Containee()) : nullptr;
        if (!changeable)
            continue;
        // The object is listed even if it has no files, so objects and names need not match in
        // number.
        objects.append(changeable);
        // Without allOverlays only the first file counts; std::min keeps a count of 0 at 0.
        const int count = allOverlays ? changeable->GetFcsCount() : std::min(changeable->GetFcsCount(), 1);
        // Null files are skipped, and a file shared by several objects is named once.
        for (int i = 0; i < count; ++i)
            if (Tfcs *file = changeable->getFcs(i); file && !names.contains(file->FileName))
                names.append(file->FileName);
    }
}

Tfcs *tnewchild::FindCurrentFcs(bool askIfNone, bool useLastLoaded, bool noReference)
{
    if (!m_fcsManager)
        return nullptr;
    // The leading :: picks the free function; without it the name would mean this method.
    return ::FindCurrentFcs(*this, *m_fcsFiles, *m_fcsManager, askIfNone, useLastLoaded, noReference);
}

std::vector<TCurrentFcsCandidate> tnewchild::CurrentFcsCandidates()
{
    std::vector<TCurrentFcsCandidate> candidates;
    bool open = false;
    // The call also sets open, so selected is used only after open has been tested.
    Tfcs *selected = m_view->FilesInMemorySelection(open);
    if (open) {
        TCurrentFcsCandidate window;
        window.IsFilesInMemory = true;
        window.Selected = selected;
        candidates.push_back(window);
    }
    // The topmost container first; only those on a page count.
    for (auto it = m_containers.rbegin(); it != m_containers.rend(); ++it) {
        tslide *page = (*it)->GetParentSlide();
        // A parent slide alone is not enough: the page must also hold the control itself.
        if (!page || !page->ContainsControl(it->get()))
            continue;
        TCurrentFcsCandidate object;
        (*it)->CollectFcsFiles(object.FileNames, 0);
        candidates.push_back(object);
    }
    return candidates;
}

QString tnewchild::AskSaveFcsName(const Tfcs &file)
{
    // The title shows the bare file name, while the prompt also gets the name as stored in the
    // file object.
    return m_prompts->AskSaveDataFile(QStringLiteral("Save ") + QFileInfo(file.FileName).fileName() +
                                          QStringLiteral(" As"),
                                      file.FileName);
}
