/*
 * Moves a container back to its former page, keeping a key and a page identifier instead of
 * pointers, so that both are looked up afresh when the undo runs.
 */
#include "document/undo_move_control_to_slide.h"

#include "document/on_slide_container.h"
#include "document/slide_manager.h"

TundoMoveControlToSlide::TundoMoveControlToSlide() : TUndoableItem(QStringLiteral("Move Control")) {}

void TundoMoveControlToSlide::Record(TImageCoreObject &container, const tslide &source)
{
    Key = ContainerKeyOf(container);
    Layout = container.GetNewChild();
    SourcePageID = source.GetInternalID();
}

void TundoMoveControlToSlide::Undo()
{
    tslidemanager &manager = SlideManagerOf(Layout, ClassName());
    TImageCoreObject &container = ResolveContainer(Layout, Key, ClassName());
    // Searched before the move, because afterwards the container no longer lies on this page,
    // which has to become the current one at the end.
    tslide *found = manager.FindSlideOfControl(&container);
    if (!found)
        throw Exception(QStringLiteral("slide not found in UndoMoveControlToSlide"));
    tslide &source = SlideOf(manager, SourcePageID, ClassName());
    auto *onPage = dynamic_cast<TOnSlideContainer *>(&container);
    if (!onPage)
        throw Exception(QStringLiteral("%1: the container does not lie on a page").arg(ClassName()));
    // The lookups and the cast come before this first change, so if one of them raises, the
    // container stays where it is.
    onPage->SetParentSlide(&source);
    manager.UpdateControlVisibility();
    manager.SetCurrentSlide(found);
}
