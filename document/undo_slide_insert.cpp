/*
 * Deletes an inserted page again, finding it by identifier, not by a stored pointer.
 */
#include "document/undo_slide_insert.h"

#include "document/slide_host.h"
#include "document/slide_manager.h"

TundoInsertSlide::TundoInsertSlide() : TUndoableItem(QStringLiteral("Insert Page"))
{
    GoToPage = false;
}

void TundoInsertSlide::Record(const tslide &page, IBaseLayout *layout)
{
    PageID = page.GetInternalID();
    Index = page.GetIndex();
    Layout = layout;
}

void TundoInsertSlide::Undo()
{
    tslidemanager &manager = SlideManagerOf(Layout, ClassName());
    // Looked up first, so a page that is gone raises before anything is changed.
    tslide &page = SlideOf(manager, PageID, ClassName());
    // Only fills the parameter deleteslide asks for; its value is not read afterwards.
    bool answer = false;
    manager.deleteslide(&page, nullptr, answer);
    if (manager.Host()->IsPageSorterShown())
        manager.Host()->RemovePageThumbnail(Index);
    manager.UpdateControlVisibility();
}
