/*
 * Saves the containers of a surface and builds them again. The writer puts a class code before
 * each container's own data, and the reader needs that code first, because the factory must make
 * an object of the right class before that object can load itself. Elements follow one another
 * without a length between them, so each must read exactly what it wrote.
 */
#include "document/controls_stream.h"

#include "document/on_slide_container.h"
#include "platform/streaming/raw_io.h"

namespace
{
constexpr qint32 kControlsStreamVersion = 2;
} // namespace

void WriteControlElement(QIODevice &stream, TImageCoreObject &container)
{
    const bool onPage = dynamic_cast<TOnSlideContainer *>(&container) != nullptr;
    WriteRawUInt8(stream, onPage ? ct_SlideContainer : ct_ImageCoreObject);
    container.SaveToStream(stream);
}

void WriteControlsStream(QIODevice &stream, const QList<TImageCoreObject *> &containers)
{
    WriteRawInt32(stream, kControlsStreamVersion);
    WriteRawInt32(stream, qint32(containers.size()));
    for (TImageCoreObject *container : containers)
        WriteControlElement(stream, *container);
}

std::unique_ptr<TImageCoreObject> ReadControlElement(QIODevice &stream, const tMyClassFactory &factory,
                                                     const TObjectOwner &owner)
{
    const uint8_t code = ReadRawUInt8(stream);
    std::unique_ptr<IStreamAble> object = factory.CreateObjectOrFail(code, owner);
    auto *container = dynamic_cast<TImageCoreObject *>(object.get());
    if (!container)
        throw EReadError(QStringLiteral("Icontainer not found int tSupportHelper.readcontrolsfromstream"));
    // Ownership moves from the general pointer to the typed one only after the cast succeeded;
    // until then object frees what the factory made when the exception leaves.
    object.release();
    std::unique_ptr<TImageCoreObject> result(container);
    // Hidden while it is read: its surface shows it once it was added.
    result->SetVisible(false);
    result->SetNewChild(owner.layout);
    result->LoadFromStream(stream, false);
    return result;
}

std::vector<std::unique_ptr<TImageCoreObject>> ReadControlsStream(QIODevice &stream, const tMyClassFactory &factory,
                                                                  const TObjectOwner &owner)
{
    // Read only to step over the version and reach the count.
    ReadRawInt32(stream);
    const qint32 count = ReadRawInt32(stream);
    // Every element takes at least its code byte.
    CheckRawCount(stream, count, 1);
    std::vector<std::unique_ptr<TImageCoreObject>> containers;
    for (qint32 i = 0; i < count; ++i)
        containers.push_back(ReadControlElement(stream, factory, owner));
    return containers;
}
