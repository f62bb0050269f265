/*
 * Finds the one object that can line up its contents, has it record its moves in an undo
 * collection, and hands that collection to the layout's undo manager.
 */
#include "document/layout_align.h"

#include "document/core_form.h"
#include "document/layout_document.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/support_helper.h"

bool AlignLayoutSelection(tnewchild &layout, uint8_t vertical, uint8_t horizontal)
{
    IsupportsWithAccess *target = nullptr;
    tslide *page = layout.Slides().GetCurrentSlide();
    if (page && layout.CurrentPageStatusCount(cs_Selected) >= 2) {
        target = SupportInterfaceOf<IsupportsWithAccess>(page);
    } else {
        for (const auto &container : layout.Containers())
            if (container->GetResizeMakerState() == cs_ActiveInPlace) {
                target = SupportInterfaceOf<IsupportsWithAccess>(container->Containee());
                // The first container active in place decides alone: when its object offers no
                // alignment, target stays null and no later container is tried.
                break;
            }
    }
    if (!target)
        return false;
    auto undo = std::make_unique<TundoCollection>(QStringLiteral("Align"));
    target->Align(vertical, horizontal, undo.get());
    // An empty collection is dropped, so objects already lined up leave no undo step, yet the
    // result is still true.
    if (undo->Items.Count() > 0)
        layout.GetUndoManager()->AddItem(std::move(undo));
    layout.View().Invalidate();
    return true;
}
