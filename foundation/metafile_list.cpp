/*
 * Holds pictures by index and turns the list into a counted, length-prefixed stream and back.
 * LoadFromStream and Assign both clear the list first and then append, so indices start again at
 * 0.
 */
#include "foundation/metafile_list.h"

#include "platform/streaming/raw_io.h"
#include "foundation/typed_lists.h"

#include <QIODevice>

// The pointer is borrowed. It survives AddMetafile, because growth moves only the owning pointers,
// but not Clear, LoadFromStream or Assign.
QPicture *tMetaFileList::GetMetafile(int index) const
{
    if (index < 0 || index >= Count())
        throw E_ListIndex(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_pictures[std::size_t(index)].get();
}

// The picture must not be null: SaveToStream and Assign dereference each entry.
int tMetaFileList::AddMetafile(std::unique_ptr<QPicture> picture)
{
    m_pictures.push_back(std::move(picture));
    return Count() - 1;
}

void tMetaFileList::SaveToStream(QIODevice &stream) const
{
    WriteRawInt32(stream, 2);
    WriteRawInt32(stream, Count());
    for (const auto &picture : m_pictures) {
        // QPicture's data are not self-delimiting, hence the length before each one.
        const QByteArray data(picture->data(), qsizetype(picture->size()));
        WriteRawInt32(stream, qint32(data.size()));
        WriteRawBytes(stream, data);
    }
}

void tMetaFileList::LoadFromStream(QIODevice &stream)
{
    Clear();
    ReadRawInt32(stream); // version, not checked
    const qint32 count = ReadRawInt32(stream);
    // Without this test a negative count would skip the loop and pass for an empty list.
    if (count < 0)
        throw EReadError(QStringLiteral("Invalid picture count %1").arg(count));
    for (qint32 i = 0; i < count; ++i) {
        const QByteArray data = ReadRawBytes(stream, ReadRawInt32(stream));
        auto picture = std::make_unique<QPicture>();
        // A length of 0 stands for an empty picture, which still takes its place so that later
        // indices hold.
        if (!data.isEmpty())
            picture->setData(data.constData(), uint(data.size()));
        // Appended only once complete, so a failed read adds no partial picture.
        m_pictures.push_back(std::move(picture));
    }
}

void tMetaFileList::Assign(const tMetaFileList &source)
{
    // Clear would otherwise destroy the pictures about to be copied.
    if (&source == this)
        return;
    Clear();
    for (const auto &picture : source.m_pictures)
        m_pictures.push_back(std::make_unique<QPicture>(*picture));
}
