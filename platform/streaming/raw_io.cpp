/*
 * Reads and writes little-endian integers and plain byte blocks on a QIODevice, without the tags
 * of the component stream. Reads go through ReadExactly, which reports a problem as text;
 * ReadRawBytes turns that text into EReadError, and the integer readers build on it. Lengths and
 * counts are compared with the bytes left before anything is read, as far as the device can tell.
 */
#include "platform/streaming/raw_io.h"
#include "platform/streaming/raw_io_internal.h"

#include <limits>

namespace {

constexpr qint64 SequentialChunk = 64 * 1024;

// A partial write counts as failure, and an empty block never touches the device.
void WriteChecked(QIODevice &device, const char *data, qint64 size)
{
    if (size > 0 && device.write(data, size) != size)
        throw EWriteError(QStringLiteral("Cannot write to the stream: %1").arg(device.errorString()));
}

// -1 means unknown, for a sequential device; a position past the end gives 0.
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

// Returns an empty string on success. After a short read, out keeps the bytes that did arrive.
QString ReadExactly(QIODevice &device, qint64 size, QByteArray &out)
{
    out.clear();
    if (size < 0)
        return QStringLiteral("negative length %1").arg(size);
    if (size == 0)
        return {};
    const qint64 left = BytesLeft(device);
    if (left >= 0 && size > left)
        return QStringLiteral("length %1 exceeds the %2 bytes left in the stream").arg(size).arg(left);
    if (size > std::numeric_limits<qsizetype>::max() / 2)
        return QStringLiteral("length %1 is too large").arg(size);
    if (left >= 0) {
        out = device.read(size);
    } else {
        // Grows with the data instead of reserving the claimed length up front. An empty piece is
        // taken as the end, without waiting for more.
        while (out.size() < size) {
            const QByteArray piece = device.read(std::min<qint64>(SequentialChunk, size - out.size()));
            if (piece.isEmpty())
                break;
            out += piece;
        }
    }
    if (out.size() != size)
        return QStringLiteral("unexpected end of stream (%1 of %2 bytes)").arg(out.size()).arg(size);
    return {};
}

QByteArray ReadRawBytes(QIODevice &device, qint64 size)
{
    QByteArray bytes;
    const QString error = ReadExactly(device, size, bytes);
    if (!error.isEmpty())
        throw EReadError(QStringLiteral("Error reading the stream: %1").arg(error));
    return bytes;
}

qint32 ReadRawInt32(QIODevice &device)
{
    const QByteArray bytes = ReadRawBytes(device, 4);
    quint32 bits = 0;
    // Going through unsigned char stops bytes from 0x80 up from being sign-extended: FE FF FF FF
    // gives 0xFFFFFFFE, which is -2.
    for (int i = 0; i < 4; ++i)
        bits |= quint32(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<qint32>(bits);
}

quint8 ReadRawUInt8(QIODevice &device)
{
    return static_cast<quint8>(ReadRawBytes(device, 1)[0]);
}

// Checks a count before its elements are read, without moving the position. With 10 bytes left and
// 4 per element, 10 / 4 = 2, so a count of 3 is refused. On a sequential device, or with no
// minimum size, only negative counts are caught.
QString CountError(const QIODevice &device, qint64 count, qint64 minBytesEach)
{
    if (count < 0)
        return QStringLiteral("negative count %1").arg(count);
    const qint64 left = BytesLeft(device);
    if (left < 0 || minBytesEach <= 0)
        return {};
    // count * minBytesEach > left, without overflow
    if (count > left / minBytesEach)
        return QStringLiteral("count %1 exceeds the %2 bytes left in the stream").arg(count).arg(left);
    return {};
}

void CheckRawCount(QIODevice &device, qint64 count, qint64 minBytesEach)
{
    const QString error = CountError(device, count, minBytesEach);
    if (!error.isEmpty())
        throw EReadError(QStringLiteral("Error reading the stream: %1").arg(error));
}
