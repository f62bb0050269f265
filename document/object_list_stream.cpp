/*
 * Writes a list of objects as a raw Int32 count, then a class code byte and the object's own data
 * for each, and reads it back by creating each object from its code through the context's factory.
 * No lengths are stored, so each LoadFromStream must consume exactly what SaveToStream wrote, or
 * the next code byte is read from the wrong place. Statistics tables are moved behind the other
 * objects when writing, and those in slide containers again when reading.
 */
#include "document/object_list_stream.h"

#include "document/on_slide_container.h"
#include "platform/streaming/raw_io.h"

#include <algorithm>

namespace
{
// The class code of what a container holds, or of the object itself.
uint8_t HeldCode(IStreamAble &object, uint8_t code)
{
    // An empty container, like an object that is no container, answers with the code passed in.
    if (auto *container = dynamic_cast<IContainer *>(&object))
        if (IContainedItem *held = container->GetContainee())
            return held->GetClassCode();
    return code;
}

void ReadOtherObject(IStreamAble &object, QIODevice &stream, const tObjectStreamContext &context)
{
    // An object of this kind gets its layout and is hidden before its data is read, and it skips
    // the BeginLoading and EndLoading pair used below.
    if (auto *container = dynamic_cast<TImageCoreObject *>(&object)) {
        container->SetNewChild(context.layout);
        container->SetVisible(false);
        container->LoadFromStream(stream, true);
        return;
    }
    auto *item = dynamic_cast<IContainedItem *>(&object);
    if (item)
        item->BeginLoading();
    object.LoadFromStream(stream);
    if (item)
        item->EndLoading(true);
}
} // namespace

void WriteObjectList(QIODevice &stream, const QList<IStreamAble *> &objects, const tMyClassFactory &factory,
                     TStreamClassTypeArr *classTypes)
{
    struct TElement
    {
        IStreamAble *object;
        uint8_t code;
    };
    std::vector<TElement> elements;
    // All codes are gathered before the first byte is written, so a null or unsupported object
    // throws while the stream and classTypes are still untouched.
    for (IStreamAble *object : objects) {
        const uint8_t code = object ? factory.GetClassCode(*object) : uint8_t(ct_none);
        if (code == ct_none)
            throw Exception(QStringLiteral("Cannot stream objects that do not support the IStreamable Interface"));
        elements.push_back({object, code});
    }
    // The order within each group is kept: plot A, table T, plot B is written as A, B, T.
    // classTypes follows this written order, not that of the objects argument.
    std::stable_partition(elements.begin(), elements.end(), [](const TElement &e) {
        return !IsStatisticsTableCode(HeldCode(*e.object, e.code));
    });
    WriteRawInt32(stream, qint32(elements.size()));
    if (classTypes)
        classTypes->clear();
    for (const TElement &e : elements) {
        WriteRawUInt8(stream, e.code);
        e.object->SaveToStream(stream);
        if (classTypes)
            classTypes->append(tStreamClassType(e.code));
    }
}

TObjectList ReadObjectList(QIODevice &stream, const tObjectStreamContext &context)
{
    if (!context.factory)
        throw Exception(QStringLiteral("No class factory to read objects with"));
    const qint32 count = ReadRawInt32(stream);
    // Every element takes at least its code byte.
    CheckRawCount(stream, count, 1);
    TObjectList objects, tables;
    const TObjectOwner owner{context.layout, context.surface};
    for (qint32 i = 0; i < count; ++i) {
        const uint8_t code = ReadRawUInt8(stream);
        std::unique_ptr<IStreamAble> object = context.factory->CreateObjectOrFail(code, owner);
        if (code == ct_SlideContainer) {
            if (context.readPageContainer) {
                auto *container = dynamic_cast<TOnSlideContainer *>(object.get());
                if (!container)
                    throw EReadError(QStringLiteral("Cannot read a container that does not support IContainer"));
                context.readPageContainer(*container, stream, true);
            } else {
                ReadPageContainerStream(*object, stream, true, context.layout, context.surface);
            }
        } else {
            ReadOtherObject(*object, stream, context);
        }
        // Asked only after loading, since the answer depends on what the container holds by then.
        // A table that stands in the stream without a container keeps its place among the objects.
        const bool heldBack = code == ct_SlideContainer && IsStatisticsTableCode(HeldCode(*object, code));
        (heldBack ? tables : objects).push_back(std::move(object));
    }
    for (auto &table : tables)
        objects.push_back(std::move(table));
    return objects;
}

void ReadPageContainerStream(IStreamAble &object, QIODevice &stream, bool pasted, IBaseLayout *layout,
                             IBaseSupportsContainer *surface)
{
    auto *container = dynamic_cast<TOnSlideContainer *>(&object);
    // Both casts are checked before any byte is consumed or the object is changed.
    if (!container || !dynamic_cast<IContainerWithSlide *>(&object))
        throw EReadError(QStringLiteral("Cannot read a container that does not support IContainer"));
    try {
        container->SetVisible(false);
        // Layout and surface are set ahead of LoadFromStream so that they are in place while the
        // content is read.
        container->SetNewChild(layout);
        container->SetSupportsContainer(surface);
        container->LoadFromStream(stream, pasted);
    } catch (const Exception &e) {
        // Callers see one exception type with the original message appended; the object stays
        // theirs and may be partly loaded.
        throw EReadError(QStringLiteral("Unable to read container ") + e.Message());
    }
}
