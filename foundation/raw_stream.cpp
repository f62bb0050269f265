#include "foundation/raw_stream.h"

#include <QtEndian>

namespace rawstream {

void WriteBytes(QIODevice &stream, const char *data, qint64 size)
{
    if (size > 0 && stream.write(data, size) != size)
        throw E_StreamWrite(QStringLiteral("Stream write error"));
}

void WriteInt32(QIODevice &stream, int32_t value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    WriteBytes(stream, bytes, 4);
}

void WriteUInt8(QIODevice &stream, uint8_t value)
{
    const char byte = char(value);
    WriteBytes(stream, &byte, 1);
}

QByteArray ReadBytes(QIODevice &stream, qint64 size)
{
    if (size < 0)
        throw E_StreamTruncated(QStringLiteral("Stream read error"));
    RequireAvailable(stream, size);
    QByteArray data = stream.read(size);
    if (data.size() != size)
        throw E_StreamTruncated(QStringLiteral("Stream read error"));
    return data;
}

int32_t ReadInt32(QIODevice &stream)
{
    const QByteArray b = ReadBytes(stream, 4);
    return qFromLittleEndian<qint32>(b.constData());
}

uint8_t ReadUInt8(QIODevice &stream)
{
    return uint8_t(ReadBytes(stream, 1).at(0));
}

void RequireAvailable(QIODevice &stream, qint64 size)
{
    if (!stream.isSequential() && stream.bytesAvailable() < size)
        throw E_StreamTruncated(QStringLiteral("Stream read error"));
}

} // namespace rawstream
