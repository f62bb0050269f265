/*
 * Turns the current selection into calls on containers, on the objects inside them or on the slide
 * manager. The class keeps no state beyond the layout reference, so a command asks afresh which
 * containers are selected or edited in place and which page is current. Undoable commands let the
 * called code fill an undo item while the change is made, then move it into the layout's undo
 * manager; an item that is not wanted dies with its unique_ptr.
 */
#include "document/layout_edit_commands.h"

#include "document/core_form.h"
#include "document/group_change_undo.h"
#include "document/layout_document.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/support_helper.h"
#include "document/undo_delete_slide.h"
#include "document/undo_layout_data.h"
#include "document/undo_slide_insert.h"
#include "document/picture_clipboard.h"
#include "foundation/background.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace
{
// Gives the first match in the order GetAllContainers lists them. The result is null when nothing
// matches and also when that first entry is not a TImageCoreObject, because later entries are not
// tried.
TImageCoreObject *FirstInState(tslidemanager &pages, uint8_t state)
{
    TContainerList found;
    pages.GetAllContainers(found, StateBit(state));
    return found.isEmpty() ? nullptr : dynamic_cast<TImageCoreObject *>(found.first());
}

TImageCoreObject *FirstActive(tslidemanager &pages)
{
    return FirstInState(pages, cs_ActiveInPlace);
}
} // namespace

void TLayoutEditCommands::mniEditDeleteClick()
{
    tslidemanager &pages = m_layout.Slides();
    // The key path leaves before the compound item is created, so this function adds no undo step
    // for it.
    if (m_layout.CurrentPageStatusCount(cs_Selected) == 0) {
        TContainerList active;
        pages.GetAllContainers(active, StateBit(cs_ActiveInPlace));
        for (QObject *control : active)
            if (auto *container = dynamic_cast<TImageCoreObject *>(control))
                container->ContaineeKeyDown(vk_Delete, Qt::NoModifier, nullptr);
        m_layout.View().Invalidate();
        return;
    }
    auto step = std::make_unique<TundoCollection>(QStringLiteral("Close Window"));
    m_layout.DeleteSelectedContainers(step.get());
    // An empty compound would give the user an Undo that does nothing.
    if (step->Items.Count() > 0)
        m_layout.GetUndoManager()->AddItem(std::move(step));
    m_layout.View().Invalidate();
}

void TLayoutEditCommands::mniEditAlignClick(const TAlignChooser &choose)
{
    uint8_t horizontal = 0, vertical = 0;
    // Calling an empty std::function throws, so a missing chooser is tested first and treated like
    // Cancel.
    if (!choose || !choose(horizontal, vertical))
        return;
    tslidemanager &pages = m_layout.Slides();
    IsupportsWithAccess *target = nullptr;
    // With one container selected and another edited in place, the count of 1 fails the first test
    // and the edited object becomes the target.
    if (tslide *page = pages.GetCurrentSlide(); page && m_layout.CurrentPageStatusCount(cs_Selected) >= 2)
        target = SupportInterfaceOf<IsupportsWithAccess>(page);
    else if (TImageCoreObject *active = FirstActive(pages); active && active->Containee())
        target = SupportInterfaceOf<IsupportsWithAccess>(active->Containee());
    if (!target) {
        Notifier().Information(QStringLiteral("Align"), QStringLiteral("Nothing found to align"));
        return;
    }
    auto step = std::make_unique<TundoCollection>(QStringLiteral("Align"));
    // Align takes the vertical choice first, the reverse of the chooser's order. Both are uint8_t,
    // so a mix-up would compile without complaint.
    target->Align(vertical, horizontal, step.get());
    if (step->Items.Count() > 0)
        m_layout.GetUndoManager()->AddItem(std::move(step));
    m_layout.View().Invalidate();
}

bool TLayoutEditCommands::PictureForCopy(QPicture &picture)
{
    tslidemanager &pages = m_layout.Slides();
    tslide *page = pages.GetCurrentSlide();
    // While the page sorter is shown the whole current page is drawn, and container states are not
    // consulted.
    if (m_layout.IsPageSorterShown()) {
        if (!page)
            return false;
        page->DrawToMetafile(picture, true);
        return true;
    }
    TImageCoreObject *container = FirstActive(pages);
    if (!container)
        container = FirstInState(pages, cs_Selected);
    if (!container || !container->Containee())
        return false;
    container->PaintUnzoomed(picture, page);
    return true;
}

bool TLayoutEditCommands::mniCopyAsPictureClick()
{
    QPicture picture;
    // A QPicture is null when nothing was recorded into it; leaving here keeps the clipboard's
    // present content.
    if (!PictureForCopy(picture) || picture.isNull())
        return false;
    TUserOptions *options = m_layout.GetUserOptions();
    std::unique_ptr<QMimeData> data = PictureMimeData(picture, options ? options->clipCopyMode : pfJPG);
    // The clipboard needs a QGuiApplication, so a process that runs only a QCoreApplication gets
    // false.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // The clipboard takes ownership of the data, hence release(); a unique_ptr that kept it would
    // delete it a second time.
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

void TLayoutEditCommands::mniEditSelectAllClick()
{
    tslidemanager &pages = m_layout.Slides();
    // In-place editing takes precedence even when the container has no object: the command then
    // does nothing instead of selecting the page's containers.
    if (TImageCoreObject *active = FirstActive(pages)) {
        if (Tcoreform *object = active->Containee())
            object->SelectAllContent();
        return;
    }
    if (pages.GetCurrentSlide())
        m_layout.SetSelectionStateOnPage(cs_Selected, nullptr, pages.GetCurrentSlideNum(), -1);
    m_layout.View().Invalidate();
}

// Collects the controls, picks the host that does the grouping, and lets that host record the
// change in the undo item. A groupId of -1 takes the controls out of their groups.
void TLayoutEditCommands::Regroup(bool group)
{
    tslidemanager &pages = m_layout.Slides();
    tslide *page = pages.GetCurrentSlide();
    if (!page)
        return;
    TContainerList controls;
    IGroupIdHost *host = nullptr;
    int32_t groupId = -1;
    if (TImageCoreObject *active = FirstActive(pages)) {
        // The parts selected on the surface of an object that holds objects of its own.
        Tcoreform *object = active->Containee();
        auto *surface = object ? SupportInterfaceOf<IsupportsWithAccess>(object) : nullptr;
        host = object ? SupportInterfaceOf<IGroupIdHost>(object) : nullptr;
        if (!surface || !host)
            return;
        surface->GetSelected(controls);
        // Only parts inside an object need a second member; the container branch has no such
        // minimum. Testing before NextID avoids using up an identifier for nothing.
        if (group && controls.size() < 2)
            return;
        if (group)
            groupId = host->GetGroupIDManager() ? host->GetGroupIDManager()->NextID() : -1;
    } else {
        pages.GetAllContainers(controls, StateBit(cs_Selected));
        // The current page's helper acts as host for the containers of all pages, and the new
        // identifier comes from the slide manager they share.
        host = &page->SupportHelper();
        if (group)
            groupId = pages.GroupIDManager.NextID();
    }
    // When ungrouping, -1 is the wanted value; when grouping it means no identifier was obtained,
    // for instance because the host has no identifier manager.
    if (controls.isEmpty() || (group && groupId == -1))
        return;
    auto item = std::make_unique<tUndoGroupChange>();
    item->Layout = &m_layout;
    host->GroupControls(controls, groupId, item.get(), nullptr);
    m_layout.GetUndoManager()->AddItem(std::move(item));
    m_layout.View().Invalidate();
}

void TLayoutEditCommands::mniGroupClick()
{
    Regroup(true);
}

void TLayoutEditCommands::mniUngroupClick()
{
    Regroup(false);
}

bool TLayoutEditCommands::DeleteSlide(int32_t index)
{
    tslidemanager &pages = m_layout.Slides();
    tslide *page = pages.getslide(index);
    if (!page)
        return false;
    auto item = std::make_unique<TUndoDeleteSlide>(QStringLiteral("Delete page"));
    bool answer = false;
    if (!pages.deleteslide(page, item.get(), answer))
        return false;
    // The item is filled in two stages: deleteslide writes to it during the deletion, and Record
    // then adds the layout and the index the page had. A refused deletion returns before this, and
    // the item is dropped.
    item->Record(&m_layout, index);
    m_layout.GetUndoManager()->AddItem(std::move(item));
    if (m_layout.IsPageSorterShown())
        m_layout.RemovePageThumbnail(index);
    m_layout.View().Invalidate();
    return true;
}

bool TLayoutEditCommands::EditSlideBackround(TUndoableItem *undo)
{
    tUndoChangeBackround *item = nullptr;
    if (auto *collection = dynamic_cast<TundoCollection *>(undo)) {
        auto added = std::make_unique<tUndoChangeBackround>();
        // The raw pointer stays valid after the move, since only ownership passes to the
        // collection and the object stays where it is.
        item = added.get();
        collection->Items.AddItem(std::move(added));
    } else if (undo) {
        item = dynamic_cast<tUndoChangeBackround *>(undo);
        if (!item)
            throw Exception(QStringLiteral("Invalid undo passed to tNewChild.EditSlideBackround"));
    }
    tslidemanager &pages = m_layout.Slides();
    if (item) {
        item->SetOnLayout(&m_layout);
        // Stored before SetBackround runs, while the slide manager still holds the old background
        // that undo has to bring back.
        item->StoreBackround(pages.Backround());
    }
    // The editor works on a copy; the pages take it only after OK, with fresh pictures.
    tBackround edited;
    edited.Assign(pages.Backround());
    // Pressing OK without altering anything counts as no change, so mniBackgroundClick adds no
    // step for it.
    if (!edited.Edit() || edited == pages.Backround())
        return false;
    pages.SetBackround(edited);
    m_layout.View().Invalidate();
    return true;
}

void TLayoutEditCommands::mniBackgroundClick()
{
    auto item = std::make_unique<tUndoChangeBackround>();
    if (EditSlideBackround(item.get()))
        m_layout.GetUndoManager()->AddItem(std::move(item));
}

void TLayoutEditCommands::mniDeleteSlideClick()
{
    DeleteSlide(m_layout.Slides().GetCurrentSlideNum());
}

void TLayoutEditCommands::mniNewSlideClick()
{
    auto item = std::make_unique<TundoInsertNewSlide>();
    if (m_layout.addnewslide(nullptr, item.get(), true)) {
        m_layout.GetUndoManager()->AddItem(std::move(item));
        // The number is read after the insertion, so the thumbnail goes in at the page that is
        // current by then.
        if (m_layout.IsPageSorterShown())
            m_layout.InsertPageThumbnail(m_layout.Slides().GetCurrentSlideNum());
    }
    m_layout.View().Invalidate();
}

void TLayoutEditCommands::mniToggleMasterSlideClick()
{
    tslidemanager &pages = m_layout.Slides();
    pages.ShowMasterSlide(!pages.IsMasterSlideShown());
    m_layout.View().Invalidate();
}

TInsertMenuState TLayoutEditCommands::View1Click() const
{
    tslidemanager &pages = m_layout.Slides();
    const bool page = pages.GetCurrentSlide() != nullptr;
    const bool objects = page && !m_layout.IsPageSorterShown();
    TInsertMenuState s;
    // New Page is off only when a current page exists and the master page is shown; with no
    // current page it stays on.
    s.NewPage = !page || !pages.IsMasterSlideShown();
    s.Plot2D = s.Histogram = s.Data = s.TextBox = s.Picture = objects;
    return s;
}
