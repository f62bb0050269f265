#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

class QSaveFile;

// Opens file (a QSaveFile on the target) for a safe save. Unbuffered, because a buffered
// QSaveFile writes its last bytes only inside commit() and takes a write the disk cuts short
// there (a full disk, a file-size limit) for complete, renaming a truncated file over the
// target; so every write reaches the disk at once and the caller checks each one. Without the
// direct-write fallback, which would write the target in place in a folder where no
// temporary file can be created. False when the file cannot be opened (see errorString()).
bool OpenForAtomicSave(QSaveFile &file);

// Writes a file the safe way: into a temporary file in the target's folder, renamed over the
// target only once every byte was written. On any failure the previous file is left as it was
// and E_StorageWrite is raised with the file name and the reason.
void WriteFileAtomically(const QString &fileName, QByteArrayView bytes);

// The same, for content produced in pieces: produce calls write for each piece in order.
// Each piece goes to the disk as it comes (see OpenForAtomicSave): hand over large pieces.
using ChunkWriter = std::function<void(QByteArrayView)>;
void WriteFileAtomically(const QString &fileName, const std::function<void(const ChunkWriter &)> &produce);
