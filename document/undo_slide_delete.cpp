/*
 * Keeps a deleted page as a byte stream and builds a new page from it on undo. Record needs the
 * page while it still exists. An ordinary page also needs its index, whereas the master page
 * simply replaces the present one.
 */
#include "document/undo_slide_delete.h"

#include "document/slide_manager.h"

namespace
{
// The caller owns the returned page and moves it into the manager. It is a new object, so pointers
// to the deleted page do not refer to it.
std::unique_ptr<tslide> Rebuilt(tslidemanager &manager, const QByteArray &stream)
{
    std::unique_ptr<tslide> page = manager.NewSlide();
    page->ReadStreamBytes(stream);
    return page;
}
} // namespace

TundoSlideDelete::TundoSlideDelete() : TUndoableItem(QStringLiteral("Delete Page")) {}

void TundoSlideDelete::Record(tslide &page, int32_t index, IBaseLayout *layout)
{
    PageStream = page.StreamBytes();
    Index = index;
    Layout = layout;
}

void TundoSlideDelete::Undo()
{
    tslidemanager &manager = SlideManagerOf(Layout, ClassName());
    manager.InsertNewSlide(Index, Rebuilt(manager, PageStream), nullptr);
}

tUndoMasterSlideDelete::tUndoMasterSlideDelete() : TUndoableItem(QStringLiteral("Delete Page")) {}

void tUndoMasterSlideDelete::Record(tslide &page, IBaseLayout *layout)
{
    PageStream = page.StreamBytes();
    Layout = layout;
}

void tUndoMasterSlideDelete::Undo()
{
    tslidemanager &manager = SlideManagerOf(Layout, ClassName());
    manager.ReplaceMasterSlide(Rebuilt(manager, PageStream));
}
