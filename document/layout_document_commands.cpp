// The layout document's data-file commands, closing and deleting objects, keys, the Edit
// menu's state and Undo.

#include "document/layout_document.h"
#include "document/layout_insert_commands.h"

#include "document/core_form.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_event_gate.h"
#include "document/edit_menu.h"
#include "document/export_data_info.h"
#include "document/focus_rect_maker.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/page_object_roles.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/support_helper.h"
#include "document/undo_container.h"
#include "document/undo_move_control_to_slide.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/display_names.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"

#include <QFileInfo>
#include <algorithm>

namespace
{
// Carries out user commands by asking through the prompts object, acting through the file, slide
// and container managers, and reporting save and export errors through the notifier. Commands that
// change the layout collect undo items first and hand them to the undo list as one step. Closing
// runs through CloseContainer, which DeleteSelectedContainers calls for each container, tables
// ahead of other objects. The Edit menu's state is computed from a snapshot of the undo list,
// clipboard, page and selection, and Undo itself runs under a guard against re-entry.
const QString kCaption = QStringLiteral("Cytoquill");

QString FolderOf(const QString &fileName)
{
    return QFileInfo(fileName).absolutePath();
}

// Returns a reference, so a control without the container interface ends in an exception instead
// of a null the key loop would have to test.
IContainer &KeyTarget(QObject *control)
{
    auto *container = dynamic_cast<IContainer *>(control);
    if (!container)
        throw Exception(QStringLiteral("Container not found in Tnewchild.FormKeyDown"));
    return *container;
}

constexpr TStateFilter kSelectedOrActive = StateBit(cs_Selected) | StateBit(cs_ActiveInPlace);
} // namespace

// ---- opening, saving, exporting --------------------------------------------------------------

void tnewchild::Open1Click()
{
    QString name;
    int choice = 1;
    // A cancelled dialog and an empty name both leave the remembered folder unchanged.
    if (!m_prompts->AskOpenDataFile(m_lastUsedDir, name, choice) || name.isEmpty())
        return;
    m_lastUsedDir = FolderOf(name);
    // Choices 2 and 3 select the two Quor formats; 1 and any other value open the file as FCS.
    const int format = choice == 2 ? TfcsManager::k6Quor : choice == 3 ? TfcsManager::k4Quor : TfcsManager::kFcs;
    if (Tfcs *file = m_fcsFiles->OpenFcs(name, format)) {
        LastOpenedFcs = file;
        m_view->ShowFilesInMemory();
    }
}

// Three outcomes: no current file gives a beep and a message, a file that is no save target goes
// to SaveAs1Click, and any other file is written under its own name.
void tnewchild::Save1Click()
{
    Tfcs *file = m_fcsFiles->GetCurrentFcs(false, true, true);
    if (!file) {
        m_prompts->Beep();
        Notifier().Information(kCaption, QStringLiteral("Nothing to Save!!!"));
        return;
    }
    // Data that came from the layout itself is written only where the user chooses.
    if (m_fcsManager && !m_fcsManager->IsSaveTarget(file)) {
        SaveAs1Click(file);
        return;
    }
    try {
        // A false result ends the command without a message, while an exception is shown to the
        // user. The confirmation below therefore appears only after a successful write.
        if (!file->SaveToFile(file->FileName))
            return;
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
        return;
    }
    // Without user options, the confirmation shows the file name without its folders.
    const bool folders = m_userOptions && m_userOptions->ShowDirectories;
    Notifier().Information(kCaption, QStringLiteral("You just saved ") + displayFileName(file->FileName, folders));
    m_view->RefreshFilesInMemory();
}

void tnewchild::SaveAs1Click(Tfcs *file)
{
    // A null argument means the current file. Save1Click passes its file explicitly, so both
    // routes meet the MODE check below.
    if (!file)
        file = m_fcsFiles->GetCurrentFcs(false, true, true);
    if (!file) {
        m_prompts->Beep();
        Notifier().Information(kCaption, QStringLiteral("Nothing to Save!!!"));
        return;
    }
    // MODE is the FCS keyword for how events are stored, and L stands for list mode. The check
    // comes before the dialog, so no name is asked for a file that would be refused.
    if (file->GetKeywordValue(QStringLiteral("MODE")) != QLatin1String("L")) {
        Notifier().Error(kCaption, QStringLiteral("Cytoquill currently can only save listmode files"));
        return;
    }
    const QString title = QStringLiteral("Save ") + QFileInfo(file->FileName).fileName() + QStringLiteral(" As");
    const QString name = m_prompts->AskSaveDataFile(title, file->FileName);
    if (name.isEmpty())
        return;
    try {
        if (!file->SaveToFile(name))
            return;
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
        return;
    }
    m_view->RefreshFilesInMemory();
}

bool tnewchild::HasCurrentFcs()
{
    return m_fcsFiles->GetCurrentFcs(false, true, true) != nullptr;
}

void tnewchild::ExportFcsData(const tintlist *parameters)
{
    Tfcs *file = m_fcsFiles->GetCurrentFcs(false, true, true);
    if (!file)
        return;
    // A null list preselects every parameter, while a given but empty list preselects none.
    // Parameter numbers start at 1: a file with ParamCount 3 gives 1, 2, 3.
    QList<int32_t> preselected;
    if (parameters)
        for (int i = 0; i < parameters->Count(); ++i)
            preselected.append(parameters->GetInt(i));
    else
        for (int32_t p = 1; p <= file->ParamCount; ++p)
            preselected.append(p);
    TExportDataInfo info;
    if (!m_prompts->AskExportData(*file, preselected, info))
        return;
    try {
        // The progress callback is created only here, because it needs the destination file the
        // user chose in the dialog.
        ExportFcsDataTo(*file, info, m_prompts->ExportProgress(info.destFile));
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

bool tnewchild::ExportFcsDataTo(Tfcs &file, const TExportDataInfo &info, const std::function<bool(double)> &feedback)
{
    return WriteExportData(file, info, *m_gates, feedback);
}

// ---- next, previous, change file ------------------------------------------------------------

void tnewchild::NextFileOnSelected()
{
    // The four file-stepping methods differ only in the sign of the step and in the third
    // argument, which is true for the two that act on all. With skipnum 3, Next passes 3 and
    // Previous passes -3; without user options the step is 0 and overlays are not advanced.
    const int step = m_userOptions ? m_userOptions->skipnum : 0;
    m_fcsFiles->IncrementFiles({}, step, false, m_userOptions && m_userOptions->incrementoverlays);
}

void tnewchild::PrevFileOnSelected()
{
    const int step = m_userOptions ? m_userOptions->skipnum : 0;
    m_fcsFiles->IncrementFiles({}, -step, false, m_userOptions && m_userOptions->incrementoverlays);
}

void tnewchild::NextFileOnAll()
{
    const int step = m_userOptions ? m_userOptions->skipnum : 0;
    m_fcsFiles->IncrementFiles({}, step, true, m_userOptions && m_userOptions->incrementoverlays);
}

void tnewchild::PrevFileOnAll()
{
    const int step = m_userOptions ? m_userOptions->skipnum : 0;
    m_fcsFiles->IncrementFiles({}, -step, true, m_userOptions && m_userOptions->incrementoverlays);
}

void tnewchild::mniFcsChangeClick()
{
    const QString name = m_prompts->AskForDataFile(m_lastUsedDir);
    if (name.isEmpty())
        return;
    // A named file takes the place of a step, so the step is 0. The folder is remembered only
    // afterwards, and a cancelled dialog changes nothing.
    m_fcsFiles->IncrementFiles(name, 0, false, false);
    m_lastUsedDir = FolderOf(name);
}

// Shows the data grid of a file on the current page. If a grid for that file already sits on a
// page, it is moved here; otherwise a new one is opened. Either way the result is one undo step.
void tnewchild::mniInsertDataClick()
{
    Tfcs *file = nullptr;
    if (m_userOptions && m_userOptions->alwaysopendlg) {
        const QString name = m_prompts->AskForDataFile(m_lastUsedDir);
        file = name.isEmpty() ? nullptr : m_fcsFiles->OpenFcs(name, TfcsManager::kFcs);
    } else {
        file = m_fcsFiles->GetCurrentFcs(true, true, false);
    }
    if (!file)
        return;
    for (const auto &container : m_containers) {
        Tcoreform *object = container->Containee();
        if (!object || object->GetClassCode() != ct_dataCoreForm || !object->UsesFcsFile(file))
            continue;
        // A grid that is on no page cannot be moved from one, so the search goes on.
        if (!container->GetParentSlide())
            continue;
        // The grid holds its file already: the reference just taken goes again.
        if (m_fcsManager)
            m_fcsManager->ReleaseFcsId(m_fcsManager->IdOfFcs(file));
        // Made before the move so that movecontroltoslide can fill it in.
        auto item = std::make_unique<TundoMoveControlToSlide>();
        m_slides->movecontroltoslide(container.get(), m_slides->GetCurrentSlide(), item.get());
        m_undo.AddItem(std::move(item));
        return;
    }
    auto item = std::make_unique<TundoContainerOpen>();
    // The item is kept only if a form was opened; otherwise the unique pointer discards it.
    if (openNewDataForm(TRect(), file, m_ids->NextID(), item.get()))
        m_undo.AddItem(std::move(item));
}

TOnSlideContainer *tnewchild::InsertTextBox(const TRect &rect)
{
    return TLayoutInsertCommands(*this).InsertTextBox(rect);
}

// ---- closing and deleting --------------------------------------------------------------------

bool tnewchild::CloseContainer(TOnSlideContainer &container, bool ask, TUndoableItem *undo, bool &)
{
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    auto *given = dynamic_cast<TundoContainerClose *>(undo);
    if (undo && !collection && !given)
        throw Exception(QStringLiteral("Invalid Undoableitem passed to CloseContainer"));
    if (!container.ContaineeHide(ask, collection))
        return false;
    ProcessPendingEvents();
    std::unique_ptr<TundoContainerClose> own;
    // Points to the caller's item or to the one made here, so the steps below are the same for
    // both; own stays empty when the caller supplied the item.
    TundoContainerClose *item = given;
    if (!item) {
        own = std::make_unique<TundoContainerClose>();
        item = own.get();
    }
    item->SetOnLayout(this);
    // Has to come before FreeContainer, while the container is still there to be recorded.
    item->SetContainer(&container);
    FreeContainer(&container);
    if (collection)
        collection->Items.AddItem(std::move(own));
    else if (own)
        own->Cleanup(); // nothing is kept: what the object held goes now
    m_view->Invalidate();
    return true;
}

void tnewchild::AddBoundTables(TContainerList &list)
{
    // Iterates over a copy, because tables are appended to the list inside the loop.
    const TContainerList plots = list;
    for (QObject *control : plots) {
        auto *container = dynamic_cast<TImageCoreObject *>(control);
        auto *tables = container ? dynamic_cast<IHasStatsForms *>(container->Containee()) : nullptr;
        if (!tables)
            continue;
        for (uint8_t code : {uint8_t(ct_Stats1D), uint8_t(ct_stats2DRegion), uint8_t(ct_stats2DQuads)}) {
            TOnSlideContainer *table = GetObjectById(tables->GetStatsFormId(code));
            // A table that was selected along with its plot is already in the list and must not
            // appear twice, or it would be closed twice. A plot without a table of this kind gives
            // null and adds nothing.
            if (table && !list.contains(table))
                list.append(table);
        }
    }
}

// Closes the containers in the given states on all pages, together with the statistics tables
// bound to them. With a null undo the closing cannot be undone; an undo of any type but a
// collection throws before anything is closed.
void tnewchild::DeleteSelectedContainers(TUndoableItem *undo, TStateFilter states)
{
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    if (undo && !collection)
        throw Exception(QStringLiteral("Invalid undo passed to TNewChild.DeleteSelectedContainers"));
    // Gathers the single close items, so the caller's collection receives one nested entry however
    // many containers were closed.
    auto closeWindow = std::make_unique<TundoCollection>(QStringLiteral("Close Window"));
    TContainerList list;
    m_slides->GetAllContainers(list, states);
    AddBoundTables(list);
    // Runs after AddBoundTables because that appends tables at the end. Plots A and B with table T
    // of A arrive as A, B, T and are closed as T, A, B.
    std::stable_partition(list.begin(), list.end(), [](QObject *control) {
        auto *container = dynamic_cast<TImageCoreObject *>(control);
        return container && container->Containee() && IsStatisticsTableCode(container->Containee()->GetClassCode());
    });
    bool yesToAll = false;
    for (QObject *control : list) {
        auto *container = dynamic_cast<TOnSlideContainer *>(control);
        if (!container || ZOrderOf(container) < 0)
            continue;
        CloseContainer(*container, true, collection ? closeWindow.get() : nullptr, yesToAll);
        ProcessPendingEvents();
    }
    // If every object refused to close, nothing is added and the caller sees an empty collection.
    if (collection && closeWindow->Items.Count() > 0)
        collection->Items.AddItem(std::move(closeWindow));
}

// ---- keys ------------------------------------------------------------------------------------

void tnewchild::EndMoves()
{
    m_focusRect->Erase();
    m_slides->EndMoveResizeOnAllSlides();
    m_slides->RepaintHandlesOnAllSlides();
    m_view->Invalidate();
}

void tnewchild::NudgeSelection(uint8_t direction, int step)
{
    tslide *page = m_slides->GetCurrentSlide();
    if (!page)
        return;
    // The helper fills the item as it moves objects. A nudge with nothing selected leaves it
    // empty, and no undo step is made.
    auto item = std::make_unique<TundoCollection>(QStringLiteral("Nudge Objects"));
    page->SupportHelper().Nudge(StateBit(cs_Selected), step, item.get(), direction);
    if (item->Items.Count() > 0)
        m_undo.AddItem(std::move(item));
    m_view->Invalidate();
}

// Handles the layout's own keys first, then passes every key, handled or not, on to the selected
// and active objects.
void tnewchild::FormKeyDown(uint16_t key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case vk_Escape:
        EndMoves();
        break;
    case vk_Prior: {
        WindowLock lock(m_locker);
        m_slides->PreviousSlide();
        break;
    }
    case vk_Next: {
        WindowLock lock(m_locker);
        m_slides->NextSlide();
        break;
    }
    case vk_Up:
    case vk_Down:
    case vk_Left:
    case vk_Right: {
        // The codes are 0 up, 1 down, 2 left and 3 right. Shift makes the step finer, 1 instead of
        // 5.
        const uint8_t direction = key == vk_Up ? 0 : key == vk_Down ? 1 : key == vk_Left ? 2 : 3;
        NudgeSelection(direction, shift.testFlag(Qt::ShiftModifier) ? 1 : 5);
        break;
    }
    case vk_Delete: {
        auto item = std::make_unique<TundoCollection>(QStringLiteral("Close Window"));
        DeleteSelectedContainers(item.get(), StateBit(cs_Selected));
        if (item->Items.Count() > 0)
            m_undo.AddItem(std::move(item));
        break;
    }
    default:
        break;
    }
    TContainerList list;
    // Collected only after the switch, so that containers closed by Delete are no longer in the
    // list when the key is passed on.
    m_slides->GetAllContainers(list, kSelectedOrActive);
    for (QObject *control : list)
        KeyTarget(control).ContaineeKeyDown(key, shift, nullptr);
}

// ---- the Edit menu ---------------------------------------------------------------------------

TEditMenuSnapshot tnewchild::EditMenuSnapshot()
{
    // Starts with what is known without a page: undo, page sorter and clipboard. With no current
    // page it is returned at that point, with the container fields at their defaults.
    TEditMenuSnapshot snap;
    snap.HasUndo = m_undo.Count() > 0;
    snap.UndoCaption = m_undo.GetUndoCaption();
    snap.SorterOpen = IsPageSorterShown();
    // Asked of the view only while the sorter is open; a negative page number means none is
    // selected there.
    snap.SorterPageSelected = snap.SorterOpen && m_view->PageSorterSelectedPage() >= 0;
    // Another program may have changed the clipboard since the last copy, so the fields are read
    // afresh before they are taken over.
    RefreshClipboardState();
    snap.ClipboardDescription = ClipboardDescription;
    snap.ClipboardCodes = ClipboardCodes;
    tslide *page = m_slides->GetCurrentSlide();
    snap.PageShown = page != nullptr;
    snap.MasterPageShown = m_slides->IsMasterSlideShown();
    if (!page)
        return snap;
    snap.PageContainerCount = page->GetControlCount();
    // Always returns an entry, so the lists keep one entry per container. A container without an
    // object yields the default values.
    const auto describe = [](QObject *control) {
        TEditMenuSnapshot::TContainer c;
        auto *container = dynamic_cast<TImageCoreObject *>(control);
        Tcoreform *object = container ? container->Containee() : nullptr;
        if (!object)
            return c;
        c.Code = object->GetClassCode();
        c.TypeName = object->GetObjectTypeName();
        c.Id = object->GetInternalID();
        c.GroupId = container->GetGroupID();
        if (auto *table = dynamic_cast<IStatsFormOfPlot *>(object))
            c.ForPlotId = table->GetForPlotId();
        return c;
    };
    TContainerList active, selected;
    // Taken from the current page only, unlike copying and deleting, which look through all pages.
    page->GetContainers(active, StateBit(cs_ActiveInPlace));
    page->GetContainers(selected, StateBit(cs_Selected));
    for (QObject *control : active)
        snap.Active.append(describe(control));
    for (QObject *control : selected)
        snap.Selected.append(describe(control));
    // Details of the inside are collected for the first active object only, the same one
    // CopyAndCutToStream works on.
    if (!active.isEmpty()) {
        Tcoreform *object = static_cast<TImageCoreObject *>(active.first())->Containee();
        if (object) {
            snap.ActiveSelectedText = object->GetSelectedObjectsText();
            TSelectedObjects parts;
            object->GetSelectedObjects(parts);
            snap.ActiveSelectedCount = int(parts.size());
            // Lists the group ID of each selected container inside the active object; IDs repeat
            // when several belong to one group.
            if (auto *surface = SupportInterfaceOf<IsupportsWithAccess>(object)) {
                TContainerList inside;
                surface->GetSelected(inside);
                for (QObject *control : inside)
                    if (auto *c = dynamic_cast<IContainer *>(control))
                        snap.ActiveSurfaceSelectedGroups.append(c->GetGroupID());
            }
        }
    }
    return snap;
}

void tnewchild::UpdateEditMenu(TEditMenuState &state)
{
    // The leading :: calls the free function. Without it the name would find this method, which
    // takes a different argument.
    state = ::UpdateEditMenu(EditMenuSnapshot());
}

// ---- Undo ------------------------------------------------------------------------------------

void tnewchild::mniEditUndoClick()
{
    // Handled whole: a second Undo that arrives while one runs is not started inside it.
    if (m_undoing)
        return;
    // Clears the flag on every way out, an exception from Undo included. If it stayed set, every
    // later Undo would return at once.
    struct TGuard
    {
        bool &flag;
        explicit TGuard(bool &f) : flag(f) { flag = true; }
        ~TGuard() { flag = false; }
    } guard(m_undoing);
    std::lock_guard<std::recursive_mutex> section(m_undoSection);
    {
        // The inner block ends the window lock before pending events are processed and the view is
        // redrawn.
        WindowLock lock(m_locker);
        m_undo.Undo();
    }
    ProcessPendingEvents();
    m_view->Invalidate();
}
