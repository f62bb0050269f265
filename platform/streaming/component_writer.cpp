/*
 * Encodes values, names and end markers as bytes and sends them to a device. A value method emits
 * a tag byte and then any payload, and all output passes through WriteRaw, which raises
 * EWriteError when the device takes less than it was given. The property methods write the name
 * through WritePropName, which puts m_path in front, and then the value. Callers keep list begins
 * and ends, and PushPath and PopPath, in balance.
 */
#include "platform/streaming/component_stream.h"

#include <QBuffer>

#include <cstring>
#include <limits>

namespace {

constexpr int MaxNameBytes = 255;

// Stores the value at out, lowest byte first; the buffer needs room for sizeof(T) bytes. T sets
// the width, so callers cast first: 200 as qint16 gives C8 00.
template<class T>
void AppendLittleEndian(char *out, T value)
{
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

} // namespace

QString ValueTypeName(TValueType type)
{
    switch (type) {
    case TValueType::vaNull: return QStringLiteral("end of list");
    case TValueType::vaList: return QStringLiteral("list");
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: return QStringLiteral("integer");
    case TValueType::vaExtended: return QStringLiteral("extended float");
    case TValueType::vaSingle: return QStringLiteral("single float");
    case TValueType::vaDouble: return QStringLiteral("double float");
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String: return QStringLiteral("string");
    case TValueType::vaIdent: return QStringLiteral("identifier");
    case TValueType::vaFalse:
    case TValueType::vaTrue: return QStringLiteral("boolean");
    case TValueType::vaBinary: return QStringLiteral("binary data");
    case TValueType::vaSet: return QStringLiteral("set");
    case TValueType::vaNil: return QStringLiteral("nil");
    case TValueType::vaCollection: return QStringLiteral("collection");
    }
    return QStringLiteral("unknown value type %1").arg(static_cast<int>(type));
}

TWriter::TWriter(QIODevice &device) : m_device(&device) {}

TWriter::TWriter(QByteArray &target) : m_ownBuffer(std::make_unique<QBuffer>(&target)), m_device(m_ownBuffer.get())
{
    // Append starts writing after the bytes already in the target instead of over them.
    m_ownBuffer->open(QIODevice::WriteOnly | QIODevice::Append);
}

TWriter::~TWriter() = default;

void TWriter::WriteRaw(const char *data, qint64 size)
{
    if (size <= 0)
        return;
    if (m_device->write(data, size) != size)
        throw EWriteError(QStringLiteral("Cannot write the component stream: %1").arg(m_device->errorString()));
}

void TWriter::WriteUInt8(quint8 value)
{
    const char byte = static_cast<char>(value);
    WriteRaw(&byte, 1);
}

void TWriter::WriteTag(TValueType type)
{
    WriteUInt8(static_cast<quint8>(type));
}

void TWriter::WriteSignature()
{
    WriteRaw("TPF0", 4);
}

// The narrowest range that holds the value wins. 127 takes two bytes, 02 7F; 128 no longer fits
// qint8 and becomes 03 80 00.
void TWriter::WriteInteger(qint64 value)
{
    char bytes[9];
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) {
        bytes[0] = static_cast<char>(TValueType::vaInt8);
        AppendLittleEndian(bytes + 1, static_cast<qint8>(value));
        WriteRaw(bytes, 2);
    } else if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()) {
        bytes[0] = static_cast<char>(TValueType::vaInt16);
        AppendLittleEndian(bytes + 1, static_cast<qint16>(value));
        WriteRaw(bytes, 3);
    } else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        bytes[0] = static_cast<char>(TValueType::vaInt32);
        AppendLittleEndian(bytes + 1, static_cast<qint32>(value));
        WriteRaw(bytes, 5);
    } else {
        bytes[0] = static_cast<char>(TValueType::vaInt64);
        AppendLittleEndian(bytes + 1, value);
        WriteRaw(bytes, 9);
    }
}

void TWriter::WriteFloat(double value)
{
    unsigned char bytes[11];
    bytes[0] = static_cast<unsigned char>(TValueType::vaExtended);
    DoubleToExtended(value, bytes + 1);
    WriteRaw(reinterpret_cast<const char *>(bytes), 11);
}

void TWriter::WriteSingle(float value)
{
    char bytes[5];
    bytes[0] = static_cast<char>(TValueType::vaSingle);
    quint32 bits;
    // Copies the bit pattern without converting the number: 1.0 is 3F800000 and goes out as 0F 00
    // 00 80 3F.
    std::memcpy(&bits, &value, 4);
    AppendLittleEndian(bytes + 1, bits);
    WriteRaw(bytes, 5);
}

void TWriter::WriteDouble(double value)
{
    char bytes[9];
    bytes[0] = static_cast<char>(TValueType::vaDouble);
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    AppendLittleEndian(bytes + 1, bits);
    WriteRaw(bytes, 9);
}

// The limit applies to UTF-8 bytes, not characters: 200 two-byte characters make 400 bytes and go
// out as 14 90 01 00 00 followed by the text. An empty string is 06 00.
void TWriter::WriteString(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    if (utf8.size() <= MaxNameBytes) {
        WriteTag(TValueType::vaString);
        WriteUInt8(static_cast<quint8>(utf8.size()));
    } else {
        // A greater length would not fit the signed 32-bit field. The check precedes the tag, so a
        // refused string writes nothing.
        if (utf8.size() > std::numeric_limits<qint32>::max())
            throw EWriteError(QStringLiteral("A string of %1 bytes is too long for the component stream").arg(utf8.size()));
        WriteTag(TValueType::vaUTF8String);
        char length[4];
        AppendLittleEndian(length, static_cast<qint32>(utf8.size()));
        WriteRaw(length, 4);
    }
    WriteRaw(utf8.constData(), utf8.size());
}

namespace {

// Encodes a name and refuses what its length byte cannot express. An empty name is refused because
// its zero length would read as an end marker. The message quotes at most 80 characters.
QByteArray NameBytes(const QString &name)
{
    QByteArray utf8 = name.toUtf8();
    if (utf8.isEmpty() || utf8.size() > MaxNameBytes)
        throw EWriteError(QStringLiteral("Invalid name \"%1\" in the component stream: a name has 1 to 255 bytes")
                              .arg(name.left(80)));
    return utf8;
}

} // namespace

void TWriter::WriteName(const QString &name)
{
    const QByteArray utf8 = NameBytes(name);
    WriteUInt8(static_cast<quint8>(utf8.size()));
    WriteRaw(utf8.constData(), utf8.size());
}

// Unlike WriteName, accepts empty text, which becomes a single zero byte. A reader must therefore
// know that a short string stands here, as the byte looks like an end marker.
void TWriter::WriteShortString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > MaxNameBytes)
        throw EWriteError(QStringLiteral("The text \"%1\" is too long for the component stream: at most 255 bytes")
                              .arg(text.left(80)));
    WriteUInt8(static_cast<quint8>(utf8.size()));
    WriteRaw(utf8.constData(), utf8.size());
}

void TWriter::WriteIdent(const QString &name)
{
    NameBytes(name); // refused before anything is written
    WriteTag(TValueType::vaIdent);
    WriteName(name);
}

void TWriter::WriteBoolean(bool value)
{
    WriteTag(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteSet(const QStringList &members)
{
    // All members are checked before the tag goes out, so an invalid one cannot leave a
    // half-written set behind.
    for (const QString &member : members)
        NameBytes(member);
    WriteTag(TValueType::vaSet);
    for (const QString &member : members)
        WriteName(member);
    WriteEndMarker();
}

void TWriter::WriteBinary(const QByteArray &data)
{
    // The count field is a signed 32-bit number. An empty block still takes five bytes, 0A and a
    // zero count.
    if (data.size() > std::numeric_limits<qint32>::max())
        throw EWriteError(QStringLiteral("A block of %1 bytes is too long for the component stream").arg(data.size()));
    char header[5];
    header[0] = static_cast<char>(TValueType::vaBinary);
    AppendLittleEndian(header + 1, static_cast<qint32>(data.size()));
    WriteRaw(header, 5);
    WriteRaw(data.constData(), data.size());
}

void TWriter::WriteNil()
{
    WriteTag(TValueType::vaNil);
}

void TWriter::WriteStrings(const QStringList &lines)
{
    WriteListBegin();
    for (const QString &line : lines)
        WriteString(line);
    WriteListEnd();
}

void TWriter::WriteListBegin()
{
    WriteTag(TValueType::vaList);
}

// vaNull is the byte 0, the same one WriteEndMarker writes, so TReader::EndOfList recognizes both.
void TWriter::WriteListEnd()
{
    WriteTag(TValueType::vaNull);
}

void TWriter::WriteCollectionBegin()
{
    WriteTag(TValueType::vaCollection);
}

void TWriter::WriteEndMarker()
{
    WriteUInt8(0);
}

// The limit of 255 bytes applies to path and name together. With the path "Marker." the name Size
// is written as Marker.Size.
void TWriter::WritePropName(const QString &name)
{
    WriteName(m_path + name);
}

void TWriter::PushPath(const QString &propertyName)
{
    m_path += propertyName + QLatin1Char('.');
}

void TWriter::PopPath()
{
    // Drops the last "name." segment.
    const qsizetype end = m_path.size() - 1;
    // The search starts before the final dot: in "A.B." it finds the dot at index 1, and 2
    // characters remain, "A.". A single segment has no earlier dot, so -1 + 1 empties the path.
    // The test on end keeps a negative start from lastIndexOf, which would count it from the back.
    const qsizetype previousDot = end > 0 ? m_path.lastIndexOf(QLatin1Char('.'), end - 1) : -1;
    m_path.truncate(previousDot + 1);
}

// Like the property methods below, writes the name before the value, the order in which SkipValue
// reads the properties of an item.
void TWriter::WriteIntegerProperty(const QString &name, qint64 value)
{
    WritePropName(name);
    WriteInteger(value);
}

void TWriter::WriteFloatProperty(const QString &name, double value)
{
    WritePropName(name);
    WriteFloat(value);
}

void TWriter::WriteSingleProperty(const QString &name, float value)
{
    WritePropName(name);
    WriteSingle(value);
}

void TWriter::WriteStringProperty(const QString &name, const QString &value)
{
    WritePropName(name);
    WriteString(value);
}

void TWriter::WriteIdentProperty(const QString &name, const QString &ident)
{
    WritePropName(name);
    WriteIdent(ident);
}

void TWriter::WriteBooleanProperty(const QString &name, bool value)
{
    WritePropName(name);
    WriteBoolean(value);
}

// An empty set still writes its tag and end marker, so the name keeps a value.
void TWriter::WriteSetProperty(const QString &name, const QStringList &members)
{
    WritePropName(name);
    WriteSet(members);
}

void TWriter::WriteStringsProperty(const QString &name, const QStringList &lines)
{
    WritePropName(name);
    WriteStrings(lines);
}

// The data may contain zero bytes, because its end is set by the count and not by a marker.
void TWriter::WriteBinaryProperty(const QString &name, const QByteArray &data)
{
    WritePropName(name);
    WriteBinary(data);
}
