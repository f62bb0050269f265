#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <map>
#include <memory>

struct zip;

// A ZIP archive read and changed in place through libzip. Entries are only ever read into
// memory or into a device the caller supplies: no path stored in the archive is used to
// create a file. Entry names are looked up without regard to letter case. Changes are
// written by Close (to a temporary file in the archive's folder, renamed over the archive
// once complete); destroying an archive that was not closed drops them.
class ZipArchive
{
public:
    enum class Mode {
        OpenOrCreate,  // open the archive; a missing one is created
        CreateNew,     // start empty; an existing archive is replaced on Close
    };

    // An entry that would inflate to more than this is refused (can be lowered per archive).
    static constexpr qint64 DefaultMaxEntrySize = qint64(2) << 30;

    // E_ZipArchive when the file exists but is not a readable ZIP archive, or cannot be created.
    explicit ZipArchive(const QString &fileName, Mode mode = Mode::OpenOrCreate);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    const QString &FileName() const { return m_fileName; }
    bool IsOpen() const { return m_zip != nullptr; }
    void SetMaxEntrySize(qint64 bytes) { m_maxEntrySize = bytes < 0 ? 0 : bytes; }

    int Count() const;
    QString EntryName(int index) const;
    // Index of the entry, or -1 when there is none of that name.
    int FindEntry(const QString &name) const;

    // The entry's bytes. E_ZipArchive for a bad index or name, an entry larger than the limit,
    // or one whose data is damaged (bad CRC, fewer bytes than its size says).
    QByteArray Read(int index) const;
    QByteArray Read(const QString &name) const;
    // The same bytes written to target in pieces, for entries best not held in memory at once.
    void ReadInto(int index, QIODevice &target) const;
    // A read-only device over a copy of the entry's bytes.
    std::unique_ptr<QIODevice> OpenEntry(const QString &name) const;

    // Adds an entry, replacing one of the same name (keeping its place in the archive).
    void Add(const QString &name, const QByteArray &data);
    // Adds the rest of source (from its current position) as an entry.
    void Add(const QString &name, QIODevice &source);

    // Writes the changes and closes the archive; E_ZipArchive when writing fails, the
    // previous file then being untouched. Closing an archive without entries writes an
    // empty archive.
    void Close();

private:
    void CheckOpen() const;
    int CheckIndex(int index) const;
    void ReadEntry(int index, const std::function<void(QByteArrayView)> &consume) const;
    [[noreturn]] void Fail(const QString &what) const;

    QString m_fileName;
    zip *m_zip = nullptr;
    qint64 m_maxEntrySize = DefaultMaxEntrySize;
    // Data of entries added since opening, by index: libzip reads it only on Close, and it
    // cannot read back entries not yet written.
    std::map<int, QByteArray> m_added;
};
