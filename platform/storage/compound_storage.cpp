/*
 * Keeps a compound document in memory as a tree in which each storage owns its sub-storages and
 * streams through unique_ptr, so a reference to an element survives growth of the list that holds
 * it. Methods that add an element to a storage first remove the one of that name from both lists,
 * which keeps names unique; the Create methods and CopyStorage check the name before they change
 * anything. Lookups are linear and ignore case. The lists stay in order of insertion, and Elements
 * sorts only the names it returns.
 */
#include "platform/storage/compound_storage.h"

#include "platform/storage/storage_error.h"

#include <QBuffer>
#include <QtEndian>
#include <algorithm>

std::unique_ptr<QBuffer> StorageStream::Device(QIODevice::OpenMode mode)
{
    // The buffer works on m_data itself, not on a copy. Opening it WriteOnly keeps the old bytes
    // and starts at position 0, so writing 2 bytes over a stream of 10 leaves 10; add Truncate to
    // the mode to start empty.
    auto buffer = std::make_unique<QBuffer>(&m_data);
    buffer->open(mode);
    return buffer;
}

namespace {

template <typename T>
auto FindIn(const std::vector<std::unique_ptr<T>> &list, const QString &name)
{
    return std::find_if(list.begin(), list.end(),
                        [&](const std::unique_ptr<T> &e) { return Storage::SameName(e->Name(), name); });
}

template <typename T>
bool EraseIn(std::vector<std::unique_ptr<T>> &list, const QString &name)
{
    auto it = FindIn(list, name);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

}  // namespace

Storage::Storage(QString name) : m_name(std::move(name)) {}

// Each child is copied by its own copy constructor, so the recursion reaches the whole subtree.
// The name comes along, which is why CopyStorage sets it afterwards.
Storage::Storage(const Storage &other) : m_name(other.m_name)
{
    m_storages.reserve(other.m_storages.size());
    for (const auto &s : other.m_storages)
        m_storages.push_back(std::make_unique<Storage>(*s));
    m_streams.reserve(other.m_streams.size());
    for (const auto &s : other.m_streams)
        m_streams.push_back(std::make_unique<StorageStream>(*s));
}

Storage &Storage::operator=(const Storage &other)
{
    if (this != &other) {
        // The copy is complete before anything here is released, so other may be a descendant of
        // this storage, and an exception while copying leaves this storage as it was.
        Storage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Storage::Storage(Storage &&) noexcept = default;
Storage &Storage::operator=(Storage &&) noexcept = default;
Storage::~Storage() = default;

void Storage::CheckName(const QString &name)
{
    if (name.isEmpty())
        throw E_StorageName(QStringLiteral("A storage or stream name must not be empty"));
    // Counts UTF-16 units: 31 pass, 32 throw, and a character outside the basic plane counts as
    // two.
    if (name.size() > MaxNameLength)
        throw E_StorageName(QStringLiteral("The storage or stream name \"%1\" is longer than %2 characters")
                                .arg(name).arg(MaxNameLength));
    // The compound file format reserves these four characters.
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!')
            throw E_StorageName(
                QStringLiteral("The storage or stream name \"%1\" contains one of the characters / \\ : !").arg(name));
    }
}

bool Storage::SameName(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool Storage::ListsBefore(const QString &a, const QString &b)
{
    // Length decides first: "b" comes before "AA" although A precedes B. "abc" and "ABD" are
    // equally long, so they are compared as "ABC" and "ABD".
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.toUpper() < b.toUpper();
}

Storage &Storage::CreateStorage(const QString &name)
{
    // The check comes before the removal in AddLoadedStorage, so a refused name leaves the
    // existing element in place.
    CheckName(name);
    return AddLoadedStorage(name);
}

StorageStream &Storage::CreateStream(const QString &name)
{
    CheckName(name);
    return AddLoadedStream(name);
}

Storage &Storage::AddLoadedStorage(const QString &name)
{
    // Adding "Page" after "page" leaves only "Page", even if the first one was a stream.
    Remove(name);
    m_storages.push_back(std::make_unique<Storage>(name));
    return *m_storages.back();
}

StorageStream &Storage::AddLoadedStream(const QString &name)
{
    Remove(name);
    m_streams.push_back(std::make_unique<StorageStream>(name));
    return *m_streams.back();
}

Storage *Storage::FindStorage(const QString &name)
{
    auto it = FindIn(m_storages, name);
    return it == m_storages.end() ? nullptr : it->get();
}

const Storage *Storage::FindStorage(const QString &name) const
{
    return const_cast<Storage *>(this)->FindStorage(name);
}

StorageStream *Storage::FindStream(const QString &name)
{
    auto it = FindIn(m_streams, name);
    return it == m_streams.end() ? nullptr : it->get();
}

const StorageStream *Storage::FindStream(const QString &name) const
{
    return const_cast<Storage *>(this)->FindStream(name);
}

Storage &Storage::OpenStorage(const QString &name)
{
    if (Storage *s = FindStorage(name))
        return *s;
    throw E_StorageNotFound(QStringLiteral("The storage \"%1\" does not exist").arg(name));
}

const Storage &Storage::OpenStorage(const QString &name) const
{
    return const_cast<Storage *>(this)->OpenStorage(name);
}

StorageStream &Storage::OpenStream(const QString &name)
{
    if (StorageStream *s = FindStream(name))
        return *s;
    throw E_StorageNotFound(QStringLiteral("The stream \"%1\" does not exist").arg(name));
}

const StorageStream &Storage::OpenStream(const QString &name) const
{
    return const_cast<Storage *>(this)->OpenStream(name);
}

bool Storage::Exists(const QString &name) const
{
    return FindStorage(name) || FindStream(name);
}

bool Storage::Remove(const QString &name)
{
    // An element name is unique across both kinds, so at most one of these finds something.
    return EraseIn(m_storages, name) || EraseIn(m_streams, name);
}

QStringList Storage::Elements(ElementKinds kinds) const
{
    QStringList names;
    if (kinds & Storages)
        for (const auto &s : m_storages)
            names.append(s->Name());
    if (kinds & Streams)
        for (const auto &s : m_streams)
            names.append(s->Name());
    std::sort(names.begin(), names.end(), &Storage::ListsBefore);
    return names;
}

void Storage::WriteStream(const QString &name, const QByteArray &data)
{
    CreateStream(name).SetData(data);
}

QByteArray Storage::ReadStream(const QString &name) const
{
    return OpenStream(name).Data();
}

void Storage::WriteInt32(const QString &name, qint32 value)
{
    // All four bytes are overwritten below, so they need no initial value. 258 is stored as 02 01
    // 00 00.
    QByteArray bytes(sizeof value, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    WriteStream(name, bytes);
}

qint32 Storage::ReadInt32(const QString &name) const
{
    const QByteArray &bytes = OpenStream(name).Data();
    if (bytes.size() < qsizetype(sizeof(qint32)))
        throw E_StorageCorrupt(QStringLiteral("The stream \"%1\" is too short for a number").arg(name));
    return qFromLittleEndian<qint32>(bytes.constData());
}

void Storage::CopyTo(Storage &target) const
{
    if (&target == this)
        return;
    // Copy first, then move in: target may be a descendant of this storage, and copying
    // straight into it would copy the copies again.
    Storage snapshot(*this);
    // From here on only the snapshot is read, because Remove may destroy this storage when it lies
    // inside target. For example, a storage "A" with a child "A", copied into its parent, is
    // itself replaced by that child.
    for (auto &s : snapshot.m_storages) {
        target.Remove(s->Name());
        target.m_storages.push_back(std::move(s));
    }
    for (auto &s : snapshot.m_streams) {
        target.Remove(s->Name());
        target.m_streams.push_back(std::move(s));
    }
}

Storage &Storage::CopyStorage(const Storage &source, const QString &name)
{
    CheckName(name);
    // Copied before the removal, since source may be the very element that is replaced, or lie
    // inside it.
    auto copy = std::make_unique<Storage>(source);
    copy->m_name = name;
    Remove(name);
    m_storages.push_back(std::move(copy));
    return *m_storages.back();
}
