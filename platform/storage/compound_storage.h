#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QBuffer;

// A stream element of a compound document: a name and its bytes, held in memory.
class StorageStream
{
public:
    explicit StorageStream(QString name) : m_name(std::move(name)) {}

    const QString &Name() const { return m_name; }
    const QByteArray &Data() const { return m_data; }
    QByteArray &Data() { return m_data; }
    void SetData(QByteArray data) { m_data = std::move(data); }
    qint64 Size() const { return m_data.size(); }

    // A device over the stream's own bytes, opened in the given mode: what is written through
    // it becomes the stream's content. It must not outlive the stream (the stream dies when it
    // is replaced or removed, or with its document).
    std::unique_ptr<QBuffer> Device(QIODevice::OpenMode mode = QIODevice::ReadOnly);

private:
    QString m_name;
    QByteArray m_data;
};

// A storage element: named sub-storages and streams, one namespace for both kinds.
// Names hold at most 31 characters and are compared without regard to letter case; the case
// given when an element was created is kept. Creating an element replaces any element of
// the same name, whatever its kind. References returned stay valid until that element is
// replaced or removed.
class Storage
{
public:
    enum ElementKinds { Storages = 1, Streams = 2, AllElements = Storages | Streams };

    static constexpr int MaxNameLength = 31;

    explicit Storage(QString name = {});
    Storage(const Storage &other);             // deep copy
    Storage &operator=(const Storage &other);  // deep copy
    Storage(Storage &&) noexcept;
    Storage &operator=(Storage &&) noexcept;
    ~Storage();

    const QString &Name() const { return m_name; }

    // New, empty element; E_StorageName for a name a compound file cannot hold.
    Storage &CreateStorage(const QString &name);
    StorageStream &CreateStream(const QString &name);
    // An existing element; E_StorageNotFound when there is none of that name and kind.
    Storage &OpenStorage(const QString &name);
    const Storage &OpenStorage(const QString &name) const;
    StorageStream &OpenStream(const QString &name);
    const StorageStream &OpenStream(const QString &name) const;
    // nullptr when there is none of that name and kind.
    Storage *FindStorage(const QString &name);
    const Storage *FindStorage(const QString &name) const;
    StorageStream *FindStream(const QString &name);
    const StorageStream *FindStream(const QString &name) const;

    bool Exists(const QString &name) const;  // either kind
    bool StorageExists(const QString &name) const { return FindStorage(name) != nullptr; }
    bool StreamExists(const QString &name) const { return FindStream(name) != nullptr; }
    bool Remove(const QString &name);        // false when there was nothing of that name

    // Names of the elements of the given kinds, in the order a compound file lists them:
    // shorter names first, names of one length by their upper-cased text. So "Slide2" comes
    // before "Slide10", which readers of page storages rely on.
    QStringList Elements(ElementKinds kinds = AllElements) const;
    QStringList StorageNames() const { return Elements(Storages); }
    QStringList StreamNames() const { return Elements(Streams); }
    int Count() const { return int(m_storages.size() + m_streams.size()); }

    // Shorthands for whole streams.
    void WriteStream(const QString &name, const QByteArray &data);
    QByteArray ReadStream(const QString &name) const;  // E_StorageNotFound
    // A stream of one little-endian Int32, as the "Version" streams of our documents hold.
    // Reading takes the first four bytes; E_StorageCorrupt when there are fewer.
    void WriteInt32(const QString &name, qint32 value);
    qint32 ReadInt32(const QString &name) const;

    // Copies every element of this storage, deeply, into target, replacing elements of the
    // same names there. Target may lie inside this storage.
    void CopyTo(Storage &target) const;
    // Creates (replacing) the storage name here as a deep copy of source.
    Storage &CopyStorage(const Storage &source, const QString &name);

    // E_StorageName unless name can be an element name.
    static void CheckName(const QString &name);
    static bool SameName(const QString &a, const QString &b);
    // The listing order of compound files.
    static bool ListsBefore(const QString &a, const QString &b);

private:
    friend struct CompoundFileLoader;
    // For names read from a file, which the writing rules need not hold for.
    Storage &AddLoadedStorage(const QString &name);
    StorageStream &AddLoadedStream(const QString &name);

    QString m_name;
    std::vector<std::unique_ptr<Storage>> m_storages;
    std::vector<std::unique_ptr<StorageStream>> m_streams;
};
