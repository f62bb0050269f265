#pragma once

// Little-endian reads and writes of plain values on a byte stream, for the program's own
// stream layouts (an Int32 version, counts, raw records) around the component streams.
// Every read checks that the bytes are really there.

#include "platform/error.h"

#include <QByteArray>
#include <QIODevice>
#include <cstdint>

CQ_DECLARE_EXCEPTION(E_StreamTruncated, Exception);
CQ_DECLARE_EXCEPTION(E_StreamWrite, Exception);

namespace rawstream {

void WriteBytes(QIODevice &stream, const char *data, qint64 size);
void WriteInt32(QIODevice &stream, int32_t value);
void WriteUInt8(QIODevice &stream, uint8_t value);

// Reads exactly size bytes or raises E_StreamTruncated (what was read is consumed).
QByteArray ReadBytes(QIODevice &stream, qint64 size);
int32_t ReadInt32(QIODevice &stream);
uint8_t ReadUInt8(QIODevice &stream);

// Raises E_StreamTruncated unless at least size bytes remain (random-access streams only;
// sequential ones are checked by the reads themselves).
void RequireAvailable(QIODevice &stream, qint64 size);

} // namespace rawstream
