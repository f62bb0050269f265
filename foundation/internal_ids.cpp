#include "foundation/internal_ids.h"

#include "foundation/raw_stream.h"

void tInternalIdManager::SaveToStream(QIODevice &stream) const
{
    rawstream::WriteInt32(stream, 2);
    rawstream::WriteInt32(stream, m_next);
}

void tInternalIdManager::LoadFromStream(QIODevice &stream)
{
    rawstream::ReadInt32(stream);
    m_next = rawstream::ReadInt32(stream);
}

void tInternalIDList::SaveToStream(QIODevice &stream) const
{
    rawstream::WriteInt32(stream, 2);
    rawstream::WriteInt32(stream, int32_t(m_ids.size()));
    for (int32_t id : m_ids)
        rawstream::WriteInt32(stream, id);
}

void tInternalIDList::LoadFromStream(QIODevice &stream)
{
    rawstream::ReadInt32(stream);
    const int32_t count = rawstream::ReadInt32(stream);
    if (count < 0)
        throw E_StreamTruncated(QStringLiteral("Invalid identifier count %1 in stream").arg(count));
    rawstream::RequireAvailable(stream, qint64(count) * 4);
    QList<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
        ids.append(rawstream::ReadInt32(stream));
    m_ids = std::move(ids);
}
