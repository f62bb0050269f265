#pragma once

#include "platform/storage/compound_storage.h"

#include <QByteArray>
#include <QString>

// A structured-storage (OLE2 compound) document, held wholly in memory as a tree of storages
// and streams (compound_storage.h). Opening reads every element into memory; nothing touches
// the file again until Commit, which writes the whole tree in one pass to a temporary file in
// the target's folder and renames it over the target only once it is complete. Destroying a
// document never writes: changes that were not committed are dropped.
class CompoundDocument
{
public:
    // The largest compound file that is written and read. libgsf reads block offsets and the
    // file size in 32 bits: it writes larger files without complaint but cannot read them back
    // (a file of 4,293,774,848 bytes reads, one of 4,296,588,800 does not). So a save that would
    // go beyond this is refused before anything is written, and a larger file is refused
    // before it is read into memory.
    static constexpr qint64 MaxFileSize = (qint64(1) << 32) - 1;

    // The limit in force: MaxFileSize, unless a ScopedSizeLimit lowers it so that tests reach
    // it with small documents.
    static qint64 SizeLimit();
    class ScopedSizeLimit
    {
    public:
        explicit ScopedSizeLimit(qint64 bytes);
        ~ScopedSizeLimit();
        ScopedSizeLimit(const ScopedSizeLimit &) = delete;
        ScopedSizeLimit &operator=(const ScopedSizeLimit &) = delete;

    private:
        qint64 m_previous;
    };

    // A new, empty document without a file name (SaveAs or ToBytes only).
    CompoundDocument() = default;
    // A new, empty document that Commit writes to fileName, replacing a file already there.
    // Nothing is written before Commit.
    static CompoundDocument Create(const QString &fileName);
    // Reads an existing compound file for reading and writing. E_Storage when it cannot be
    // read, E_StorageCorrupt when it is not a sound compound file or larger than SizeLimit.
    static CompoundDocument Open(const QString &fileName);
    // Reads a compound file held in memory (for instance an entry of a ZIP archive); the same
    // E_StorageCorrupt cases as Open.
    static CompoundDocument FromBytes(const QByteArray &bytes);

    // Whether the file starts with the compound file signature; false for a missing file.
    static bool IsCompoundFile(const QString &fileName);
    static bool IsCompoundData(const QByteArray &bytes);

    Storage &Root() { return m_root; }
    const Storage &Root() const { return m_root; }
    const QString &FileName() const { return m_fileName; }

    // Writes the document to its file (E_StorageWrite when it has none, when the file would be
    // larger than SizeLimit, or when writing fails; the previous file is then untouched).
    void Commit();
    // Writes the document to fileName, which becomes its file name once written.
    void SaveAs(const QString &fileName);
    // The document as the bytes of a compound file (E_StorageWrite above SizeLimit).
    QByteArray ToBytes() const;

private:
    QString m_fileName;
    Storage m_root;
};
