#pragma once

// The binary component stream: typed values, property names and the object framing that
// every persistent class of the program is saved in (layout files, the clipboard, undo
// snapshots, option files).
//
// Byte layout (all multi-byte numbers little-endian):
//   stream      = "TPF0" component
//   component   = name(class) shortstring(object) { name(property) value } 0x00 { component } 0x00
//   name        = length byte (1..255) + UTF-8 bytes; the length byte 0 is the end marker
//   shortstring = length byte (0..255) + UTF-8 bytes
//   value       = tag byte (TValueType) + payload:
//     vaInt8/16/32/64   signed integer of that width
//     vaExtended        10 bytes: 64-bit mantissa with explicit integer bit, then 15-bit
//                       biased exponent (bias 16383) and the sign in the top bit
//     vaSingle / vaDouble   IEEE 754 binary32 / binary64
//     vaString          length byte + UTF-8 bytes
//     vaLString / vaUTF8String   Int32 length + UTF-8 bytes
//     vaWString         Int32 count of UTF-16 units + UTF-16LE units (read only)
//     vaIdent           name (an enumeration value by its name)
//     vaFalse, vaTrue, vaNil, vaNull   no payload
//     vaBinary          Int32 byte count + bytes
//     vaSet             names of the members, closed by an empty name (0x00)
//     vaList            values, closed by vaNull
//     vaCollection      items, each vaList + properties (name value ...) + 0x00; closed by vaNull
//
// Reading is defensive: the input may be a damaged file or someone else's clipboard.
// Every length and count is checked against the bytes left before anything is allocated,
// nesting depth is bounded, and any violation raises EReadError with the byte position.
// The reader never reads past the value it was asked for, so a component stream may be
// followed by other data on the same device.

#include "platform/error.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

class QBuffer;

CQ_DECLARE_EXCEPTION(EStreamError, Exception);
// A truncated, corrupt or unexpected stream.
CQ_DECLARE_EXCEPTION(EReadError, EStreamError);
// The device refused bytes, or a value cannot be encoded (a name longer than 255 bytes).
CQ_DECLARE_EXCEPTION(EWriteError, EStreamError);

// Value tags. The numbers are part of the file format: never renumber.
enum class TValueType : quint8 {
    vaNull = 0,   // end of a list, collection or item
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// Readable name of a tag for messages ("integer", "string", "end of list", ...).
QString ValueTypeName(TValueType type);

// The 10-byte extended-precision encoding, done by hand so that it is the same on every
// machine. Doubles convert exactly (denormals become normal extended numbers); infinities
// and NaN keep their sign. Back to double rounds half to even, overflows to infinity and
// underflows through the denormals to zero.
void DoubleToExtended(double value, unsigned char out[10]);
double ExtendedToDouble(const unsigned char in[10]);

// Writes values, names and framing to a device (or into a byte array).
// Failures of the device raise EWriteError.
class TWriter
{
public:
    // The device must be open for writing; it is not owned.
    explicit TWriter(QIODevice &device);
    // Appends to the array, which must outlive the writer.
    explicit TWriter(QByteArray &target);
    ~TWriter();
    TWriter(const TWriter &) = delete;
    TWriter &operator=(const TWriter &) = delete;

    QIODevice &Device() { return *m_device; }

    void WriteSignature();  // "TPF0"

    // A "stream integer": tag and value in the smallest of 8, 16, 32 or 64 bits that holds it.
    void WriteInteger(qint64 value);
    void WriteFloat(double value);  // vaExtended
    void WriteSingle(float value);  // vaSingle
    void WriteDouble(double value); // vaDouble (where 8 bytes are enough and exactness matters)
    void WriteString(const QString &value); // UTF-8; vaString up to 255 bytes, else vaUTF8String
    void WriteIdent(const QString &name);   // an enumeration value by name
    void WriteBoolean(bool value);
    void WriteSet(const QStringList &members); // members of a set type, by name
    void WriteBinary(const QByteArray &data);
    void WriteNil();
    void WriteStrings(const QStringList &lines); // a list of strings (string-list properties)

    // vaList ... WriteListEnd. Lists nest; WriteListEnd also closes a collection and its items.
    void WriteListBegin();
    void WriteListEnd();
    // vaCollection; then per item WriteListBegin, its properties, WriteListEnd; then WriteListEnd.
    // persistent.h has WriteCollection, which does all of it for a list of objects.
    void WriteCollectionBegin();

    // A property name, with the current path in front ("Marker." while the published
    // properties of an owned object are written under its property name; see PushPath).
    void WritePropName(const QString &name);
    // Names of classes, objects, properties: 1..255 bytes of UTF-8.
    void WriteName(const QString &name);
    // 0..255 bytes of UTF-8 (object names, which may be empty).
    void WriteShortString(const QString &text);
    // The end marker of a property list or of a child list (one zero byte).
    void WriteEndMarker();

    // Property name and value in one call.
    void WriteIntegerProperty(const QString &name, qint64 value);
    void WriteFloatProperty(const QString &name, double value);
    void WriteSingleProperty(const QString &name, float value);
    void WriteStringProperty(const QString &name, const QString &value);
    void WriteIdentProperty(const QString &name, const QString &ident);
    void WriteBooleanProperty(const QString &name, bool value);
    void WriteSetProperty(const QString &name, const QStringList &members);
    void WriteStringsProperty(const QString &name, const QStringList &lines);
    void WriteBinaryProperty(const QString &name, const QByteArray &data);

    // The property path: names written by WritePropName get "<path>" in front. Used for
    // owned objects whose properties are written inline under the owner's property name.
    void PushPath(const QString &propertyName); // appends "propertyName."
    void PopPath();
    const QString &Path() const { return m_path; }
    // Collection items and nested components start with an empty path; this saves and
    // clears it for a scope.
    class TPathReset
    {
    public:
        explicit TPathReset(TWriter &writer) : m_writer(writer), m_saved(writer.m_path) { writer.m_path.clear(); }
        ~TPathReset() { m_writer.m_path = m_saved; }
        TPathReset(const TPathReset &) = delete;
        TPathReset &operator=(const TPathReset &) = delete;
    private:
        TWriter &m_writer;
        QString m_saved;
    };

private:
    void WriteRaw(const char *data, qint64 size);
    void WriteTag(TValueType type);
    void WriteUInt8(quint8 value);

    std::unique_ptr<QBuffer> m_ownBuffer;
    QIODevice *m_device;
    QString m_path;
};

// Reads values, names and framing from a device (or a byte array). Every method that reads
// checks the tag it finds and raises EReadError ("expected an integer but found a string at
// byte 17") on any mismatch, truncation or implausible length.
class TReader
{
public:
    // Deepest nesting of lists, collections and components accepted. The depth is counted
    // per thread over all readers, so that a stream inside a binary block inside a stream
    // (read by a reader of its own) counts as well.
    static constexpr int MaxNestingDepth = 100;

    // The device must be open for reading; it is not owned. Reading starts at its position.
    explicit TReader(QIODevice &device);
    // Reads from a copy of the array (shared, not duplicated).
    explicit TReader(const QByteArray &source);
    ~TReader();
    TReader(const TReader &) = delete;
    TReader &operator=(const TReader &) = delete;

    QIODevice &Device() { return *m_device; }
    // Bytes consumed since the reader was made (used in messages).
    qint64 Position() const { return m_consumed; }
    // Bytes left on a random-access device; -1 on a sequential one, where it is unknown.
    qint64 BytesLeft() const;
    bool AtEnd() const;

    void ReadSignature(); // fails unless the next four bytes are "TPF0"

    // The tag of the next value without consuming it.
    TValueType NextValue();
    // True when the next byte is the end marker of a list, collection, item or property
    // list (also a zero name length); consumes nothing.
    bool EndOfList();

    qint64 ReadInteger();        // vaInt8, vaInt16, vaInt32 or vaInt64
    qint32 ReadInt32();          // ReadInteger, refused when outside the Int32 range
    double ReadFloat();          // vaExtended, vaDouble, vaSingle or any integer
    float ReadSingle();          // vaSingle, or a float read as ReadFloat and narrowed
    QString ReadString();        // any string tag
    QString ReadIdent();         // vaIdent; also vaFalse/vaTrue/vaNil/vaNull as "False", "True", "nil", "Null"
    bool ReadBoolean();          // vaFalse or vaTrue
    QStringList ReadSet();       // member names
    QByteArray ReadBinary();     // the byte count is checked against the bytes left
    void ReadNil();              // vaNil
    QStringList ReadStrings();   // a list of strings (WriteStrings)

    void ReadListBegin();        // vaList
    void ReadListEnd();          // the end marker (a zero byte)
    void ReadCollectionBegin();  // vaCollection; items follow, each starting with vaList

    // Skips one value of any kind, nested lists and collections included.
    void SkipValue();

    QString ReadName();          // a class, object or property name (1..255 bytes)
    QString ReadPropName() { return ReadName(); }
    QString ReadShortString();   // 0..255 bytes (object names)

    // Fails unless count items of at least minBytesEach bytes can still follow. Call it
    // before sizing anything from a count read off the stream (no-op on sequential devices).
    void CheckCount(qint64 count, qint64 minBytesEach);

    // Counts one level of nesting for its scope; deeper than MaxNestingDepth raises EReadError.
    class TNesting
    {
    public:
        explicit TNesting(TReader &reader);
        ~TNesting();
        TNesting(const TNesting &) = delete;
        TNesting &operator=(const TNesting &) = delete;
    private:
        TReader &m_reader;
    };

    // Raises EReadError with the message and the current byte position.
    [[noreturn]] void Fail(const QString &message) const;

private:
    QByteArray ReadRaw(qint64 size);
    quint8 ReadUInt8();
    quint8 PeekUInt8();
    TValueType ReadTag();
    [[noreturn]] void FailExpected(const QString &expected, TValueType found) const;
    QString ReadUtf8(qint64 size);

    std::unique_ptr<QBuffer> m_ownBuffer;
    QIODevice *m_device;
    qint64 m_consumed = 0;
};
