/*
 * Lets undo items note a container by identifiers and reach it again later. ContainerKeyOf takes
 * the container's identifier plus, off the page, its plot's; FindContainer follows the same path
 * backwards, and ResolveContainer wraps it for callers that cannot go on without the container.
 */
#include "document/container_key.h"

#include "document/contained_item.h"
#include "document/on_slide_container.h"
#include "document/support_helper.h"
#include "foundation/layout_interfaces.h"
#include "foundation/support_interfaces.h"
#include "platform/error.h"

tContainerKey ContainerKeyOf(TImageCoreObject &container)
{
    tContainerKey key;
    key.ContainerID = container.GetInternalID();
    if (dynamic_cast<TOnSlideContainer *>(&container))
        return key;
    IBaseSupportsContainer *surface = container.GetSupportsContainer();
    // Without a surface, or with an owner that has no identifier, PlotID stays -1.
    QObject *plot = surface ? surface->GetOwnerSurface() : nullptr;
    if (auto *id = dynamic_cast<ITcoreformID *>(plot))
        key.PlotID = id->GetInternalID();
    return key;
}

TImageCoreObject *FindContainer(IBaseLayout &layout, const tContainerKey &key)
{
    // The key {7, -1} asks the layout for 7, while {7, 3} looks for 7 only among the controls of
    // plot 3; a PlotID of 0 still means a plot.
    if (key.PlotID < 0)
        return layout.GetObjectById(key.ContainerID);
    auto *surface = SupportInterfaceOf<IsupportsWithAccess>(layout.GetPlotById(key.PlotID));
    if (!surface)
        return nullptr;
    for (int i = 0; i < surface->GetControlCount(); ++i) {
        auto *container = dynamic_cast<TImageCoreObject *>(surface->GetControl(i));
        if (container && container->GetInternalID() == key.ContainerID)
            return container;
    }
    return nullptr;
}

TImageCoreObject &ResolveContainer(IBaseLayout *layout, const tContainerKey &key, const QString &itemClass)
{
    TImageCoreObject *container = layout ? FindContainer(*layout, key) : nullptr;
    if (container)
        return *container;
    QString message = QStringLiteral("%1: no container with the identifier %2").arg(itemClass).arg(key.ContainerID);
    if (key.PlotID >= 0)
        message += QStringLiteral(" on the plot %1").arg(key.PlotID);
    throw Exception(message);
}
