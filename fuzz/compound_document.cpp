// Opens a compound document from arbitrary bytes, walks the tree and writes it again.
#include "platform/storage/compound_document.h"

#include "platform/error.h"

#include <cstddef>
#include <cstdint>

namespace {

qint64 Walk(const Storage &storage)
{
    qint64 bytes = 0;
    for (const QString &name : storage.StorageNames())
        bytes += Walk(storage.OpenStorage(name));
    for (const QString &name : storage.StreamNames())
        bytes += storage.OpenStream(name).Size();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const CompoundDocument doc = CompoundDocument::FromBytes(bytes);
        if (Walk(doc.Root()) > qint64(size))
            __builtin_trap();  // more content than input: the size checks failed
        // What was read must be writable and read back the same.
        const CompoundDocument again = CompoundDocument::FromBytes(doc.ToBytes());
        if (again.Root().Elements() != doc.Root().Elements())
            __builtin_trap();
    } catch (const Exception &) {
    }
    return 0;
}
