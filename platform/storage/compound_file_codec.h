#pragma once

// libgsf behind the compound document: turns compound file bytes into a storage tree and back.

#include "platform/storage/atomic_file.h"
#include "platform/storage/compound_storage.h"

#include <QByteArray>
#include <QString>

// Fills root (empty) from a compound file in memory. E_StorageCorrupt when the bytes are not a
// sound compound file; the message tells what was wrong.
void DecodeCompoundFile(const QByteArray &bytes, Storage &root);

// Writes root as a compound file, handing the bytes to write in order.
void EncodeCompoundFile(const Storage &root, const ChunkWriter &write);
