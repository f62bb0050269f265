#pragma once

// Plain little-endian numbers written directly to a device, next to component streams
// (the Int32 version in front of an object's stream, the contents of binary extras).
// Reads are checked: a short read raises EReadError and never leaves a value half-read
// unnoticed.

#include "platform/streaming/component_stream.h"

#include <QByteArray>
#include <QIODevice>

void WriteRawInt32(QIODevice &device, qint32 value);
void WriteRawUInt8(QIODevice &device, quint8 value);
void WriteRawBytes(QIODevice &device, const QByteArray &bytes);

qint32 ReadRawInt32(QIODevice &device);
quint8 ReadRawUInt8(QIODevice &device);
// Exactly size bytes; on a random-access device the size is checked against the bytes
// left before anything is allocated.
QByteArray ReadRawBytes(QIODevice &device, qint64 size);
// Fails unless count items of minBytesEach bytes can still follow (no-op on sequential devices).
void CheckRawCount(QIODevice &device, qint64 count, qint64 minBytesEach);
