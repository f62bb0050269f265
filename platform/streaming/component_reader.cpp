/*
 * Decodes the tagged values of a component stream from a device. A value method takes the tag
 * through ReadTag, or looks at it first through NextValue, and then reads the payload with ReadRaw
 * or ReadUInt8. Both of these advance m_consumed, which Fail puts into the error message, while
 * the peeking methods leave it alone. Loops over lists, sets and collections test EndOfList before
 * each element and consume the end marker afterwards. A failed read does not rewind the device.
 */
#include "platform/streaming/component_stream.h"
#include "platform/streaming/raw_io_internal.h"

#include <QBuffer>

#include <cstring>
#include <limits>

namespace {

// Builds an integer from the first sizeof(T) bytes, lowest first, whatever the byte order of the
// machine. The bytes FE FF read as qint16 give 0xFFFE, which is -2. The cast through unsigned char
// keeps a high byte from being sign-extended.
template<class T>
T FromLittleEndian(const QByteArray &bytes)
{
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<U>(static_cast<U>(static_cast<unsigned char>(bytes[qsizetype(i)])) << (8 * i));
    return static_cast<T>(bits);
}

// Has no default case, so a compiler can warn when a tag is added to the enumeration but not here.
// Unassigned numbers such as 16 and 17 end in false.
bool IsKnownTag(quint8 tag)
{
    switch (static_cast<TValueType>(tag)) {
    case TValueType::vaNull:
    case TValueType::vaList:
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaExtended:
    case TValueType::vaString:
    case TValueType::vaIdent:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaBinary:
    case TValueType::vaSet:
    case TValueType::vaLString:
    case TValueType::vaNil:
    case TValueType::vaCollection:
    case TValueType::vaSingle:
    case TValueType::vaWString:
    case TValueType::vaInt64:
    case TValueType::vaUTF8String:
    case TValueType::vaDouble:
        return true;
    }
    return false;
}

} // namespace

TReader::TReader(QIODevice &device) : m_device(&device) {}

// m_ownBuffer is declared before m_device, so the buffer already exists when its address is taken;
// the two members must keep that order.
TReader::TReader(const QByteArray &source) : m_ownBuffer(std::make_unique<QBuffer>()), m_device(m_ownBuffer.get())
{
    m_ownBuffer->setData(source);
    m_ownBuffer->open(QIODevice::ReadOnly);
}

// Defined here, where QBuffer is a complete type, because unique_ptr must be able to delete it.
TReader::~TReader() = default;

namespace {
thread_local int NestingDepth = 0;
}

TReader::TNesting::TNesting(TReader &reader) : m_reader(reader)
{
    // The check comes before the increment because a constructor that throws gets no destructor
    // call; counting first would leave the thread's depth one too high. With a limit of 100, the
    // 101st level is refused.
    if (NestingDepth >= MaxNestingDepth)
        m_reader.Fail(QStringLiteral("values are nested too deeply"));
    ++NestingDepth;
}

// Also runs while an exception unwinds, so a failed read leaves the thread's count where it was.
TReader::TNesting::~TNesting()
{
    --NestingDepth;
}

void TReader::Fail(const QString &message) const
{
    throw EReadError(QStringLiteral("Error reading the component stream at byte %1: %2").arg(m_consumed).arg(message));
}

void TReader::FailExpected(const QString &expected, TValueType found) const
{
    Fail(QStringLiteral("expected %1 but found %2").arg(expected, ValueTypeName(found)));
}

qint64 TReader::BytesLeft() const
{
    if (m_device->isSequential())
        return -1;
    return std::max<qint64>(0, m_device->size() - m_device->pos());
}

bool TReader::AtEnd() const
{
    return m_device->atEnd();
}

void TReader::CheckCount(qint64 count, qint64 minBytesEach)
{
    const QString error = CountError(*m_device, count, minBytesEach);
    if (!error.isEmpty())
        Fail(error);
}

QByteArray TReader::ReadRaw(qint64 size)
{
    QByteArray bytes;
    const QString error = ReadExactly(*m_device, size, bytes);
    m_consumed += bytes.size();
    if (!error.isEmpty())
        Fail(error);
    return bytes;
}

quint8 TReader::ReadUInt8()
{
    char byte;
    if (!m_device->getChar(&byte))
        Fail(QStringLiteral("unexpected end of stream"));
    ++m_consumed;
    return static_cast<quint8>(byte);
}

quint8 TReader::PeekUInt8()
{
    char byte;
    if (m_device->peek(&byte, 1) != 1)
        Fail(QStringLiteral("unexpected end of stream"));
    return static_cast<quint8>(byte);
}

// Consumes the tag even when it is unknown; only the count is stepped back. A bad tag right after
// the signature is reported at byte 4, although five bytes have been read.
TValueType TReader::ReadTag()
{
    const quint8 tag = ReadUInt8();
    if (!IsKnownTag(tag)) {
        --m_consumed; // report the position of the bad tag
        Fail(QStringLiteral("unknown value type %1").arg(tag));
    }
    return static_cast<TValueType>(tag);
}

TValueType TReader::NextValue()
{
    const quint8 tag = PeekUInt8();
    if (!IsKnownTag(tag))
        Fail(QStringLiteral("unknown value type %1").arg(tag));
    return static_cast<TValueType>(tag);
}

// Raises EReadError when no byte is left, so a loop over a truncated list ends with an error.
bool TReader::EndOfList()
{
    return PeekUInt8() == 0;
}

void TReader::ReadSignature()
{
    const QByteArray signature = ReadRaw(4);
    if (signature != "TPF0")
        Fail(QStringLiteral("this is not a component stream (the signature \"TPF0\" is missing)"));
}

// The payload is read as a signed type and then widened, so vaInt8 with the byte FF gives -1, not
// 255.
qint64 TReader::ReadInteger()
{
    const TValueType type = ReadTag();
    switch (type) {
    case TValueType::vaInt8: return FromLittleEndian<qint8>(ReadRaw(1));
    case TValueType::vaInt16: return FromLittleEndian<qint16>(ReadRaw(2));
    case TValueType::vaInt32: return FromLittleEndian<qint32>(ReadRaw(4));
    case TValueType::vaInt64: return FromLittleEndian<qint64>(ReadRaw(8));
    default: FailExpected(QStringLiteral("an integer"), type);
    }
}

// Judges the value, not its tag: 5 stored as vaInt64 is accepted, 3000000000 is refused.
qint32 TReader::ReadInt32()
{
    const qint64 value = ReadInteger();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        Fail(QStringLiteral("the integer %1 is out of range").arg(value));
    return static_cast<qint32>(value);
}

double TReader::ReadFloat()
{
    // Only peeked, because ReadInteger reads the tag itself in the integer cases; each float case
    // consumes it with ReadTag.
    const TValueType type = NextValue();
    switch (type) {
    case TValueType::vaExtended: {
        ReadTag();
        const QByteArray bytes = ReadRaw(10);
        return ExtendedToDouble(reinterpret_cast<const unsigned char *>(bytes.constData()));
    }
    case TValueType::vaDouble: {
        ReadTag();
        const quint64 bits = FromLittleEndian<quint64>(ReadRaw(8));
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    }
    case TValueType::vaSingle: {
        ReadTag();
        const quint32 bits = FromLittleEndian<quint32>(ReadRaw(4));
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
        return static_cast<double>(ReadInteger());
    default:
        FailExpected(QStringLiteral("a float"), type);
    }
}

float TReader::ReadSingle()
{
    return static_cast<float>(ReadFloat());
}

// The size counts bytes, not characters. Malformed UTF-8 raises no error: QString::fromUtf8 puts
// replacement characters in its place.
QString TReader::ReadUtf8(qint64 size)
{
    return QString::fromUtf8(ReadRaw(size));
}

QString TReader::ReadString()
{
    const TValueType type = ReadTag();
    switch (type) {
    case TValueType::vaString:
        return ReadUtf8(ReadUInt8());
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
        return ReadUtf8(FromLittleEndian<qint32>(ReadRaw(4)));
    case TValueType::vaWString: {
        const qint64 units = FromLittleEndian<qint32>(ReadRaw(4));
        // Checked before the string below is allocated; 3 units need 6 bytes. The count is held in
        // 64 bits, so doubling it cannot overflow.
        CheckCount(units, 2);
        const QByteArray bytes = ReadRaw(units * 2);
        QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
        // Joins the low and high byte of each unit: 41 00 becomes 0x0041, the letter A. Surrogate
        // pairs stay two units, as QString stores them.
        for (qint64 i = 0; i < units; ++i)
            text[qsizetype(i)] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[qsizetype(2 * i)])
                                                             | (static_cast<unsigned char>(bytes[qsizetype(2 * i + 1)]) << 8)));
        return text;
    }
    default:
        FailExpected(QStringLiteral("a string"), type);
    }
}

// A zero length is the end marker, so finding one here means that a name is missing; the count is
// stepped back to report that byte.
QString TReader::ReadName()
{
    const quint8 length = ReadUInt8();
    if (length == 0) {
        --m_consumed;
        Fail(QStringLiteral("expected a name but found an end marker"));
    }
    return ReadUtf8(length);
}

QString TReader::ReadShortString()
{
    return ReadUtf8(ReadUInt8());
}

QString TReader::ReadIdent()
{
    const TValueType type = ReadTag();
    switch (type) {
    case TValueType::vaIdent: return ReadName();
    case TValueType::vaFalse: return QStringLiteral("False");
    case TValueType::vaTrue: return QStringLiteral("True");
    case TValueType::vaNil: return QStringLiteral("nil");
    case TValueType::vaNull: return QStringLiteral("Null");
    default: FailExpected(QStringLiteral("an identifier"), type);
    }
}

bool TReader::ReadBoolean()
{
    const TValueType type = ReadTag();
    if (type == TValueType::vaTrue)
        return true;
    if (type != TValueType::vaFalse)
        FailExpected(QStringLiteral("a boolean"), type);
    return false;
}

QStringList TReader::ReadSet()
{
    const TValueType type = ReadTag();
    if (type != TValueType::vaSet)
        FailExpected(QStringLiteral("a set"), type);
    QStringList members;
    while (!EndOfList())
        members.append(ReadName());
    // EndOfList saw the zero byte without consuming it; taking it here leaves the device just
    // after the set.
    ReadUInt8();
    return members;
}

QByteArray TReader::ReadBinary()
{
    const TValueType type = ReadTag();
    if (type != TValueType::vaBinary)
        FailExpected(QStringLiteral("binary data"), type);
    return ReadRaw(FromLittleEndian<qint32>(ReadRaw(4)));
}

void TReader::ReadNil()
{
    const TValueType type = ReadTag();
    if (type != TValueType::vaNil)
        FailExpected(QStringLiteral("nil"), type);
}

QStringList TReader::ReadStrings()
{
    TNesting nesting(*this);
    ReadListBegin();
    QStringList lines;
    while (!EndOfList())
        lines.append(ReadString());
    ReadListEnd();
    return lines;
}

void TReader::ReadListBegin()
{
    const TValueType type = ReadTag();
    if (type != TValueType::vaList)
        FailExpected(QStringLiteral("a list"), type);
}

void TReader::ReadListEnd()
{
    const quint8 marker = ReadUInt8();
    if (marker != 0) {
        --m_consumed;
        Fail(QStringLiteral("expected an end marker but found the byte %1").arg(marker));
    }
}

void TReader::ReadCollectionBegin()
{
    const TValueType type = ReadTag();
    if (type != TValueType::vaCollection)
        FailExpected(QStringLiteral("a collection"), type);
}

// Reads and discards the value with the methods that decode it, so damaged content raises the same
// errors. Each call takes one nesting level, scalars included: a list holding one integer uses
// two.
void TReader::SkipValue()
{
    TNesting nesting(*this);
    const TValueType type = NextValue();
    switch (type) {
    // An end marker where a value must stand, such as directly after a property name, is an error.
    // FailExpected does not return, so control cannot fall into the list case.
    case TValueType::vaNull:
        FailExpected(QStringLiteral("a value"), type);
    case TValueType::vaList:
        ReadListBegin();
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    case TValueType::vaCollection:
        ReadCollectionBegin();
        while (!EndOfList()) {
            // Each item takes a level of its own on top of the collection's, given back at the end
            // of the pass.
            TNesting item(*this);
            ReadListBegin();
            while (!EndOfList()) {
                ReadName();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
        ReadInteger();
        return;
    case TValueType::vaExtended:
    case TValueType::vaSingle:
    case TValueType::vaDouble:
        ReadFloat();
        return;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
    case TValueType::vaWString:
        ReadString();
        return;
    case TValueType::vaIdent:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        ReadTag();
        // Only vaIdent has a payload; the other three are complete with their tag.
        if (type == TValueType::vaIdent)
            ReadName();
        return;
    case TValueType::vaBinary:
        ReadBinary();
        return;
    case TValueType::vaSet:
        ReadSet();
        return;
    }
    // NextValue has already refused unknown tags, so this is reached only if a tag is added to the
    // enumeration and to IsKnownTag but not to this switch.
    Fail(QStringLiteral("unknown value type %1").arg(static_cast<int>(type)));
}
