#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

// Writes a file the safe way: into a temporary file in the target's folder, renamed over the
// target only once every byte was written. On any failure the previous file is left as it was
// and E_StorageWrite is raised with the file name and the reason.
void WriteFileAtomically(const QString &fileName, QByteArrayView bytes);

// The same, for content produced in pieces: produce calls write for each piece in order.
using ChunkWriter = std::function<void(QByteArrayView)>;
void WriteFileAtomically(const QString &fileName, const std::function<void(const ChunkWriter &)> &produce);
