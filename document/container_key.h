#pragma once

// How undo items find a container again: by identifiers, never by pointer, so that an item
// stays valid while containers are deleted, pasted and rebuilt from their streams.

#include <QString>
#include <cstdint>

class IBaseLayout;
class TImageCoreObject;

struct tContainerKey
{
    // The container's identifier: its object's InternalID.
    int32_t ContainerID = 0;
    // For a container on a plot, the plot's identifier (the layout finds only the containers
    // of pages by identifier); -1 for a page container.
    int32_t PlotID = -1;
    bool operator==(const tContainerKey &) const = default;
};

tContainerKey ContainerKeyOf(TImageCoreObject &container);

// The container with that key in the layout, or nullptr.
TImageCoreObject *FindContainer(IBaseLayout &layout, const tContainerKey &key);
// The same; raises Exception "<itemClass>: no container with the identifier <id>" (with the
// plot's identifier for a container on a plot) when there is none.
TImageCoreObject &ResolveContainer(IBaseLayout *layout, const tContainerKey &key, const QString &itemClass);
