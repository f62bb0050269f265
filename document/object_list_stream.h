#pragma once

// The object list stream, in which a set of page containers, plot containers, markers,
// quadrants and regions travels (the clipboard, duplicates, layout files):
//   Int32 count (little-endian; no version precedes it)
//   per object: one byte, its class code; then the object's own stream (the container
//   stream for codes 12 and 14, the object stream of a marker, quadrant or region)
// Statistics tables (or containers holding one) are written after every other object, so
// that on reading they find the plots they belong to (they re-link through oldID).
//
// The stream is outside input. An object is made only by its code through the class
// factory, and must then read a stream of exactly its class; a failure frees everything
// read so far and raises.

#include "document/class_factory.h"
#include "foundation/shared_types.h"

#include <QIODevice>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

class IBaseLayout;
class IBaseSupportsContainer;
class TOnSlideContainer;

// Reads one page container's stream into a container the factory made; pasted is true for
// the object list.
using TPageContainerReader = std::function<void(TOnSlideContainer &container, QIODevice &stream, bool pasted)>;

struct tObjectStreamContext
{
    IBaseLayout *layout = nullptr;
    const tMyClassFactory *factory = nullptr;
    // The surface that containers made while reading lie on (the document's current page).
    IBaseSupportsContainer *surface = nullptr;
    // How a page container is read and placed; when empty, ReadPageContainerStream.
    TPageContainerReader readPageContainer;
};

using TObjectList = std::vector<std::unique_ptr<IStreamAble>>;

// Writes the objects (statistics tables last); classTypes, when given, receives the code of
// each object in the order written. An object of no registered class raises before
// anything is written.
void WriteObjectList(QIODevice &stream, const QList<IStreamAble *> &objects, const tMyClassFactory &factory,
                     TStreamClassTypeArr *classTypes = nullptr);

// Reads a list from the stream's position: page containers through the context's reader, a
// container holding a statistics table after everything else. The count must lie between 0
// and the bytes left; code 0, codes above 15 and codes not registered fail with the
// factory's messages.
TObjectList ReadObjectList(QIODevice &stream, const tObjectStreamContext &context);

// The page container's part of reading that does not depend on the document: the container
// is hidden, given the layout and the surface, and reads its container stream. A container
// that does not lie on a page fails with "Cannot read a container that does not support
// IContainer"; any failure is raised as "Unable to read container " and its message.
void ReadPageContainerStream(IStreamAble &container, QIODevice &stream, bool pasted, IBaseLayout *layout,
                             IBaseSupportsContainer *surface);
