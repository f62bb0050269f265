#include "document/layout_edit_commands.h"

#include "document/core_form.h"
#include "document/group_change_undo.h"
#include "document/layout_document.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/support_helper.h"
#include "document/undo_delete_slide.h"
#include "document/undo_slide_insert.h"

namespace
{
TImageCoreObject *FirstActive(tslidemanager &pages)
{
    TContainerList active;
    pages.GetAllContainers(active, StateBit(cs_ActiveInPlace));
    return active.isEmpty() ? nullptr : dynamic_cast<TImageCoreObject *>(active.first());
}
} // namespace

void TLayoutEditCommands::mniEditSelectAllClick()
{
    tslidemanager &pages = m_layout.Slides();
    if (TImageCoreObject *active = FirstActive(pages)) {
        if (Tcoreform *object = active->Containee())
            object->SelectAllContent();
        return;
    }
    if (pages.GetCurrentSlide())
        m_layout.SetSelectionStateOnPage(cs_Selected, nullptr, pages.GetCurrentSlideNum(), -1);
    m_layout.View().Invalidate();
}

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
        if (group && controls.size() < 2)
            return;
        if (group)
            groupId = host->GetGroupIDManager() ? host->GetGroupIDManager()->NextID() : -1;
    } else {
        pages.GetAllContainers(controls, StateBit(cs_Selected));
        host = &page->SupportHelper();
        if (group)
            groupId = pages.GroupIDManager.NextID();
    }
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
    item->Record(&m_layout, index);
    m_layout.GetUndoManager()->AddItem(std::move(item));
    if (m_layout.IsPageSorterShown())
        m_layout.RemovePageThumbnail(index);
    m_layout.View().Invalidate();
    return true;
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
    s.NewPage = !page || !pages.IsMasterSlideShown();
    s.Plot2D = s.Histogram = s.Data = s.TextBox = s.Picture = objects;
    return s;
}
