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
    // Files larger than this are refused instead of being read into memory.
    static constexpr qint64 MaxFileSize = qint64(2) << 30;

    // A new, empty document without a file name (SaveAs or ToBytes only).
    CompoundDocument() = default;
    // A new, empty document that Commit writes to fileName, replacing a file already there.
    // Nothing is written before Commit.
    static CompoundDocument Create(const QString &fileName);
    // Reads an existing compound file for reading and writing. E_Storage when it cannot be
    // read, E_StorageCorrupt when it is not a sound compound file.
    static CompoundDocument Open(const QString &fileName);
    // Reads a compound file held in memory (for instance an entry of a ZIP archive).
    static CompoundDocument FromBytes(const QByteArray &bytes);

    // Whether the file starts with the compound file signature; false for a missing file.
    static bool IsCompoundFile(const QString &fileName);
    static bool IsCompoundData(const QByteArray &bytes);

    Storage &Root() { return m_root; }
    const Storage &Root() const { return m_root; }
    const QString &FileName() const { return m_fileName; }

    // Writes the document to its file (E_StorageWrite when it has none or writing fails; the
    // previous file is then untouched).
    void Commit();
    // Writes the document to fileName, which becomes its file name once written.
    void SaveAs(const QString &fileName);
    // The document as the bytes of a compound file.
    QByteArray ToBytes() const;

private:
    QString m_fileName;
    Storage m_root;
};
