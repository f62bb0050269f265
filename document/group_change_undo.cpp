/*
 * Records which group a set of containers had and gives those groups back on undo. SetSupporter
 * notes the host by identifier and AddControl notes the containers by key, both before the groups
 * change; Undo then looks host and containers up again in the layout. So it holds no pointers to
 * them, just the layout pointer.
 */
#include "document/group_change_undo.h"

#include "document/group_support_helper.h"
#include "document/plot_support_helper.h"
#include "foundation/layout_interfaces.h"
#include "foundation/typed_lists.h"

namespace
{
// The helper of the page that a container lies on, when that page has the identifier.
IGroupIdHost *PageHostOf(TImageCoreObject &container, int32_t pageID)
{
    auto *helper = dynamic_cast<tGroupSupportHelper *>(container.GetParentSurface());
    const auto *page = helper ? dynamic_cast<const ITcoreformID *>(helper->OwnerSurface()) : nullptr;
    return page && page->GetInternalID() == pageID ? helper : nullptr;
}
} // namespace

void tUndoGroupChange::SetSupporter(QObject *host)
{
    auto *helper = SupportInterfaceOf<tGroupSupportHelper>(host);
    if (!helper)
        throw Exception(
            QStringLiteral("cannot assign a control to undoGroupChange.supporter that does not support ICanGroupControls"));
    const auto *id = dynamic_cast<const ITcoreformID *>(helper->OwnerSurface());
    // Undo searches for the host by this number; 0 stands for an owner surface that offers no
    // identifier.
    HostID = id ? id->GetInternalID() : 0;
    HostIsPlot = dynamic_cast<TPlotSupportHelper *>(helper) != nullptr;
    if (helper->LayoutWindow())
        Layout = helper->LayoutWindow();
}

void tUndoGroupChange::AddControl(QObject *control)
{
    auto *container = dynamic_cast<TImageCoreObject *>(control);
    if (!container)
        throw Exception(QStringLiteral("Icontainer not found in tUndoGroupChange.AddControl"));
    Entries.append({ContainerKeyOf(*container), container->GroupID});
    // Used when the helper had no layout window: the first container that knows its layout
    // supplies it.
    if (!Layout)
        Layout = container->GetNewChild();
}

void tUndoGroupChange::Undo()
{
    if (Entries.isEmpty())
        return;
    TContainerList controls;
    tintlist groups;
    // Keys are resolved for the whole list before a group is changed, so a container that cannot
    // be found leaves the others untouched.
    for (const TEntry &entry : std::as_const(Entries)) {
        controls.append(&ResolveContainer(Layout, entry.Key, ClassName()));
        groups.AddInt(entry.Group);
    }
    IGroupIdHost *host = nullptr;
    if (HostIsPlot)
        host = Layout ? SupportInterfaceOf<IGroupIdHost>(Layout->GetPlotById(HostID)) : nullptr;
    else
        host = PageHostOf(*static_cast<TImageCoreObject *>(controls.first()), HostID);
    if (!host)
        throw Exception(QStringLiteral("%1: no %2 with the identifier %3")
                            .arg(ClassName(), HostIsPlot ? QStringLiteral("plot") : QStringLiteral("page"))
                            .arg(HostID));
    // The list overrides the group argument 0, and the null undo keeps this step from being
    // recorded again.
    host->GroupControls(controls, 0, nullptr, &groups);
}
