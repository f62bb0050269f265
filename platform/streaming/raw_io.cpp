#include "platform/streaming/raw_io.h"

#include <limits>

namespace {

constexpr qint64 SequentialChunk = 64 * 1024;

void WriteChecked(QIODevice &device, const char *data, qint64 size)
{
    if (size > 0 && device.write(data, size) != size)
        throw EWriteError(QStringLiteral("Cannot write to the stream: %1").arg(device.errorString()));
}

qint64 BytesLeft(const QIODevice &device)
{
    return device.isSequential() ? -1 : std::max<qint64>(0, device.size() - device.pos());
}

} // namespace

void WriteRawInt32(QIODevice &device, qint32 value)
{
    const quint32 bits = static_cast<quint32>(value);
    const char bytes[4] = {char(bits & 0xFF), char((bits >> 8) & 0xFF), char((bits >> 16) & 0xFF),
                           char((bits >> 24) & 0xFF)};
    WriteChecked(device, bytes, 4);
}

void WriteRawUInt8(QIODevice &device, quint8 value)
{
    const char byte = static_cast<char>(value);
    WriteChecked(device, &byte, 1);
}

void WriteRawBytes(QIODevice &device, const QByteArray &bytes)
{
    WriteChecked(device, bytes.constData(), bytes.size());
}

QByteArray ReadRawBytes(QIODevice &device, qint64 size)
{
    if (size < 0)
        throw EReadError(QStringLiteral("Invalid length %1 in the stream").arg(size));
    if (size == 0)
        return {};
    const qint64 left = BytesLeft(device);
    if (left >= 0 && size > left)
        throw EReadError(QStringLiteral("The stream ends early: %1 bytes needed, %2 left").arg(size).arg(left));
    if (size > std::numeric_limits<qsizetype>::max() / 2)
        throw EReadError(QStringLiteral("Invalid length %1 in the stream").arg(size));
    QByteArray bytes;
    if (left >= 0) {
        bytes = device.read(size);
    } else {
        while (bytes.size() < size) {
            const QByteArray piece = device.read(std::min<qint64>(SequentialChunk, size - bytes.size()));
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
    }
    if (bytes.size() != size)
        throw EReadError(QStringLiteral("The stream ends early: %1 bytes needed, %2 read").arg(size).arg(bytes.size()));
    return bytes;
}

qint32 ReadRawInt32(QIODevice &device)
{
    const QByteArray bytes = ReadRawBytes(device, 4);
    quint32 bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= quint32(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<qint32>(bits);
}

quint8 ReadRawUInt8(QIODevice &device)
{
    return static_cast<quint8>(ReadRawBytes(device, 1)[0]);
}

void CheckRawCount(QIODevice &device, qint64 count, qint64 minBytesEach)
{
    if (count < 0)
        throw EReadError(QStringLiteral("Invalid count %1 in the stream").arg(count));
    const qint64 left = BytesLeft(device);
    if (left < 0 || minBytesEach <= 0)
        return;
    if (count > left / minBytesEach)
        throw EReadError(QStringLiteral("The count %1 exceeds the %2 bytes left in the stream").arg(count).arg(left));
}
