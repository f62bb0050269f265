/*
 * Streams the identifier counter and identifier lists as raw Int32 values, each behind a version
 * number, and the counter also as a property. Loading must read the fields in the order they were
 * saved.
 */
#include "foundation/internal_ids.h"

#include "platform/streaming/raw_io.h"

void tInternalIdManager::Assign(const tIntPersistent &source)
{
    const auto *manager = dynamic_cast<const tInternalIdManager *>(&source);
    if (!manager)
        throw Exception(QStringLiteral("Invalid assign to tInternalIDManager"));
    // The pointer's static type selects the overload that copies the counter, so this does not
    // call itself.
    Assign(*manager);
}

void tInternalIdManager::SaveToStream(QIODevice &stream) const
{
    WriteRawInt32(stream, 2);
    WriteRawInt32(stream, m_next);
}

void tInternalIdManager::LoadFromStream(QIODevice &stream)
{
    // The version is dropped, but reading it moves the stream on to the counter.
    ReadRawInt32(stream);
    m_next = ReadRawInt32(stream);
}

void tInternalIdManager::DefineProperties(TFiler &filer)
{
    filer.DefineProperty(
        QStringLiteral("nextid"), [this](TReader &reader) { m_next = reader.ReadInt32(); },
        [this](TWriter &writer) { writer.WriteInteger(m_next); }, true);
}

void tInternalIDList::SaveToStream(QIODevice &stream) const
{
    WriteRawInt32(stream, 2);
    WriteRawInt32(stream, int32_t(m_ids.size()));
    for (int32_t id : m_ids)
        WriteRawInt32(stream, id);
}

void tInternalIDList::LoadFromStream(QIODevice &stream)
{
    ReadRawInt32(stream);
    const int32_t count = ReadRawInt32(stream);
    if (count < 0)
        throw EReadError(QStringLiteral("Invalid identifier count %1 in stream").arg(count));
    // Each identifier takes 4 bytes, so a count of 10 needs 40 more bytes.
    CheckRawCount(stream, count, 4);
    // Filling a local list keeps m_ids unchanged if a read throws halfway.
    QList<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
        ids.append(ReadRawInt32(stream));
    m_ids = std::move(ids);
}
