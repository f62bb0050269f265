#pragma once

// libgsf behind the compound document: turns compound file bytes into a storage tree and back.

#include "platform/storage/compound_storage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// Fills root (empty) from a compound file in memory. E_StorageCorrupt when the bytes are not a
// sound compound file; the message tells what was wrong.
void DecodeCompoundFile(const QByteArray &bytes, Storage &root);

// Builds root as a compound file in memory and hands the whole file to write in one call, so
// that its size is known before any of it goes to a disk. E_StorageWrite when libgsf fails.
void EncodeCompoundFile(const Storage &root, const std::function<void(QByteArrayView file)> &write);
