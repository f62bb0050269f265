/*
 * Checks the binary value encoding from both sides: a value goes through TWriter into a byte
 * array, the array is compared with a known tag, size and byte order where these are fixed, and a
 * TReader on the same bytes must return the value and stop right behind it. Hand-made byte arrays
 * feed further forms and damaged input to the reader directly; the damaged ones must end in
 * EReadError. The later tests run the reader and the raw helpers on a QIODevice, where values
 * share one position, so reads must follow the order of the writes.
 */
#include "platform/streaming/component_stream.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

template<class Write>
QByteArray Written(Write write)
{
    QByteArray bytes;
    TWriter writer(bytes);
    write(writer);
    return bytes;
}

// Exact bit pattern, so that -0.0 and NaN payload signs are compared too.
quint64 Bits(double value)
{
    quint64 bits;
    // Copying the bytes keeps the pattern as it is; comparing doubles with == would take 0.0 and
    // -0.0 as equal and a NaN as unequal to itself.
    std::memcpy(&bits, &value, 8);
    return bits;
}

double FromBits(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

} // namespace

// Several stored formats rely on "the smallest integer encoding": the tag and size of every
// width boundary is part of the format.
TEST(ComponentStreamValues, IntegersUseTheSmallestWidthThatHoldsThem)
{
    // The size counts the tag byte: 127 fits a signed byte and takes 1 + 1 = 2, 128 needs 16 bits
    // and takes 1 + 2 = 3. The rows sit on both sides of each signed limit, which is one further
    // out for negative numbers.
    struct Case { qint64 value; TValueType tag; int size; };
    const Case cases[] = {
        {0, TValueType::vaInt8, 2},
        {-1, TValueType::vaInt8, 2},
        {127, TValueType::vaInt8, 2},
        {-128, TValueType::vaInt8, 2},
        {128, TValueType::vaInt16, 3},
        {-129, TValueType::vaInt16, 3},
        {32767, TValueType::vaInt16, 3},
        {-32768, TValueType::vaInt16, 3},
        {32768, TValueType::vaInt32, 5},
        {-32769, TValueType::vaInt32, 5},
        {2147483647LL, TValueType::vaInt32, 5},
        {-2147483648LL, TValueType::vaInt32, 5},
        {2147483648LL, TValueType::vaInt64, 9},
        {-2147483649LL, TValueType::vaInt64, 9},
        {std::numeric_limits<qint64>::max(), TValueType::vaInt64, 9},
        {std::numeric_limits<qint64>::min(), TValueType::vaInt64, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray bytes = Written([&](TWriter &w) { w.WriteInteger(c.value); });
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(static_cast<quint8>(bytes[0]), static_cast<quint8>(c.tag));
        TReader reader(bytes);
        EXPECT_EQ(reader.NextValue(), c.tag);
        EXPECT_EQ(reader.ReadInteger(), c.value);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(ComponentStreamValues, IntegersAreLittleEndian)
{
    EXPECT_EQ(Written([](TWriter &w) { w.WriteInteger(0x1234); }), Bytes({3, 0x34, 0x12}));
    EXPECT_EQ(Written([](TWriter &w) { w.WriteInteger(-2); }), Bytes({2, 0xFE}));
    EXPECT_EQ(Written([](TWriter &w) { w.WriteInteger(0x12345678); }), Bytes({4, 0x78, 0x56, 0x34, 0x12}));
}

TEST(ComponentStreamValues, ReadInt32RefusesWiderValues)
{
    // The byte array is a temporary that is gone after this statement, so the read below relies on
    // the reader holding the bytes itself. -2147483648 is the last value on the negative side that
    // still fits; 2147483648 is one past the positive end and is written as a 64-bit value.
    TReader ok(Written([](TWriter &w) { w.WriteInteger(-2147483648LL); }));
    EXPECT_EQ(ok.ReadInt32(), std::numeric_limits<qint32>::min());
    TReader wide(Written([](TWriter &w) { w.WriteInteger(2147483648LL); }));
    EXPECT_THROW(wide.ReadInt32(), EReadError);
}

// Known encodings of the 80-bit format: mantissa (explicit integer bit) then sign+exponent.
TEST(ComponentStreamValues, ExtendedFloatsHaveTheStandardBitLayout)
{
    // Bytes are stored low first and the exponent is biased by 16383. For -0.5 = -1 * 2^-1 the
    // exponent is 16382 = 0x3FFE, the sign bit makes it 0xBFFE, stored as FE BF. 3.0 is 1.5 * 2^1,
    // so the mantissa starts with the bits 11 (0xC0) and the exponent is 0x4000.
    struct Case { double value; QByteArray bytes; };
    const Case cases[] = {
        {1.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {-0.5, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0xBF})},
        {0.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {-0.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80})},
        {3.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40})},
        {std::numeric_limits<double>::infinity(), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})},
        {-std::numeric_limits<double>::infinity(), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF})},
        // The smallest denormal double, 2^-1074, is a normal extended number: exponent
        // 16383 - 1074 = 15309 = 0x3BCD.
        {std::numeric_limits<double>::denorm_min(), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        unsigned char out[10];
        DoubleToExtended(c.value, out);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(out), 10), c.bytes);
        EXPECT_EQ(Bits(ExtendedToDouble(reinterpret_cast<const unsigned char *>(c.bytes.constData()))), Bits(c.value));
    }
}

TEST(ComponentStreamValues, ExtendedFloatsRoundTripExactly)
{
    // An extended number has 64 mantissa bits and 15 exponent bits against 53 and 11 in a double,
    // so each double, denormals included, has an exact extended form and nothing may be lost.
    const double values[] = {0.0, -0.0, -0.5, 1e300, -1e300, 1e-300, 0.1, 1.0 / 3.0, 123456.789,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(), 3 * std::numeric_limits<double>::denorm_min(),
                             FromBits(0x000FFFFFFFFFFFFFULL), // largest denormal
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double value : values) {
        SCOPED_TRACE(value);
        const QByteArray bytes = Written([&](TWriter &w) { w.WriteFloat(value); });
        ASSERT_EQ(bytes.size(), 11);
        EXPECT_EQ(static_cast<quint8>(bytes[0]), static_cast<quint8>(TValueType::vaExtended));
        TReader reader(bytes);
        EXPECT_EQ(Bits(reader.ReadFloat()), Bits(value));
    }
    // NaNs keep their sign and payload.
    for (quint64 nanBits : {0x7FF8000000000000ULL, 0xFFF8000000000000ULL, 0x7FFA5A5A5A5A5A5AULL}) {
        TReader nan(Written([&](TWriter &w) { w.WriteFloat(FromBits(nanBits)); }));
        EXPECT_EQ(Bits(nan.ReadFloat()), nanBits);
    }
}

// Extended numbers that a double cannot hold: the reader rounds half to even, overflows to
// infinity and underflows through the denormals.
TEST(ComponentStreamValues, ExtendedToDoubleRoundsHalfToEven)
{
    // Assembles the ten bytes from a 64-bit mantissa and an exponent that already includes the
    // bias, then decodes them. The exponent must stay within 0 to 0x7FFF, as bit 15 is the sign:
    // 0x3FFF with negative set gives 0xBFFF.
    auto ext = [](quint64 mantissa, int exponent, bool negative = false) {
        QByteArray b(10, 0);
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<char>(mantissa >> (8 * i));
        const int se = (negative ? 0x8000 : 0) | exponent;
        b[8] = static_cast<char>(se & 0xFF);
        b[9] = static_cast<char>(se >> 8);
        return ExtendedToDouble(reinterpret_cast<const unsigned char *>(b.constData()));
    };
    // This is the explicit integer bit. A double keeps the 52 bits below it, down to bit 11, so
    // bit 10 alone is exactly half a unit in the last place and bits 0 to 9 decide whether a value
    // lies above half.
    const quint64 one = 1ULL << 63;
    // 1 + 2^-53 is halfway between 1 and the next double: ties to the even 1.0.
    EXPECT_EQ(ext(one | (1ULL << 10), 0x3FFF), 1.0);
    // 1 + 3 * 2^-53 is halfway between 1 + 2^-52 and 1 + 2^-51: ties to even (1 + 2^-51).
    EXPECT_EQ(ext(one | (3ULL << 10), 0x3FFF), 1.0 + std::ldexp(1.0, -51));
    // Just above half rounds up.
    EXPECT_EQ(ext(one | (1ULL << 10) | 1, 0x3FFF), 1.0 + std::ldexp(1.0, -52));
    // All ones rounds up into the next power of two.
    EXPECT_EQ(ext(~0ULL, 0x3FFF), 2.0);
    // Beyond the double range.
    EXPECT_EQ(ext(one, 0x3FFF + 1024), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ext(one, 0x3FFF + 1024, true), -std::numeric_limits<double>::infinity());
    // 2^1023 is still in range, but the mantissa of all ones rounds up to 2^1024, so overflow has
    // to be tested after rounding.
    EXPECT_EQ(ext(~0ULL, 0x3FFF + 1023), std::numeric_limits<double>::infinity());
    // 2^-1075 is half the smallest denormal: ties to zero; a little more gives the denormal.
    EXPECT_EQ(Bits(ext(one, 0x3FFF - 1075)), Bits(0.0));
    // Bit 0 of the mantissa is far below the kept bits, yet it must break the tie; dropping low
    // bits before the comparison would give zero.
    EXPECT_EQ(ext(one | 1, 0x3FFF - 1075), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(Bits(ext(one, 0x3FFF - 1075, true)), Bits(-0.0));
    // 1.5 * 2^-1074 ties to the even 2 * 2^-1074.
    EXPECT_EQ(ext(one | (one >> 1), 0x3FFF - 1074), 2 * std::numeric_limits<double>::denorm_min());
    // Far below: zero. Extended denormals (exponent 0) as well.
    EXPECT_EQ(ext(one, 1), 0.0);
    EXPECT_EQ(ext(12345, 0), 0.0);
    // A NaN with any payload.
    EXPECT_TRUE(std::isnan(ext(one | 1, 0x7FFF)));
    EXPECT_TRUE(std::isnan(ext(1, 0x7FFF)));
}

TEST(ComponentStreamValues, FloatsAreReadFromEveryNumericEncoding)
{
    // Four encodings in one array: ReadFloat must choose the decoder by the tag it meets, and
    // -40000 is stored as a 32-bit integer because it is below -32768.
    const QByteArray bytes = Written([](TWriter &w) {
        w.WriteSingle(1.25f);
        w.WriteDouble(0.1);
        w.WriteInteger(-40000);
        w.WriteFloat(2.5);
    });
    TReader reader(bytes);
    EXPECT_EQ(reader.NextValue(), TValueType::vaSingle);
    EXPECT_EQ(reader.ReadFloat(), 1.25);
    EXPECT_EQ(reader.ReadFloat(), 0.1);
    EXPECT_EQ(reader.ReadFloat(), -40000.0);
    EXPECT_EQ(reader.ReadSingle(), 2.5f);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(Written([](TWriter &w) { w.WriteSingle(1.0f); }), Bytes({15, 0, 0, 0x80, 0x3F}));
}

TEST(ComponentStreamValues, StringsAreUtf8WithShortAndLongForms)
{
    const QString nonAscii = QString::fromUtf8("CD45 · µm² — Ωmega 日本");
    const QString longText(300, QLatin1Char('x'));
    const QString strings[] = {QString(), QStringLiteral("FL1-H"), nonAscii, longText,
                               QString(255, QLatin1Char('y'))};
    for (const QString &s : strings) {
        SCOPED_TRACE(s.left(20).toStdString());
        const QByteArray bytes = Written([&](TWriter &w) { w.WriteString(s); });
        const qsizetype utf8 = s.toUtf8().size();
        // The form depends on the length in UTF-8 bytes, not in characters: µ takes two bytes and
        // 日 three. 255 letters give 2 + 255 = 257 bytes, with a one-byte length; 300 give 5 + 300
        // = 305, with a four-byte length.
        if (utf8 <= 255) {
            EXPECT_EQ(static_cast<quint8>(bytes[0]), static_cast<quint8>(TValueType::vaString));
            EXPECT_EQ(bytes.size(), 2 + utf8);
        } else {
            EXPECT_EQ(static_cast<quint8>(bytes[0]), static_cast<quint8>(TValueType::vaUTF8String));
            EXPECT_EQ(bytes.size(), 5 + utf8);
        }
        TReader reader(bytes);
        EXPECT_EQ(reader.ReadString(), s);
        EXPECT_TRUE(reader.AtEnd());
    }
    EXPECT_EQ(Written([](TWriter &w) { w.WriteString(QString()); }), Bytes({6, 0}));
}

TEST(ComponentStreamValues, OtherStringEncodingsAreRead)
{
    // vaLString (Int32 length, UTF-8) and vaWString (Int32 unit count, UTF-16LE).
    TReader lstring(Bytes({12, 2, 0, 0, 0, 'o', 'k'}));
    EXPECT_EQ(lstring.ReadString(), QStringLiteral("ok"));
    // The length counts UTF-16 units, so 2 stands for four bytes: A9 03 is U+03A9 and 61 00 is the
    // letter a.
    TReader wstring(Bytes({18, 2, 0, 0, 0, 0xA9, 0x03, 'a', 0}));
    EXPECT_EQ(wstring.ReadString(), QString::fromUtf8("Ωa"));
}

TEST(ComponentStreamValues, EveryOtherKindRoundTrips)
{
    const QByteArray blob = Bytes({0, 1, 2, 0xFF, 0});
    const QByteArray bytes = Written([&](TWriter &w) {
        w.WriteIdent(QStringLiteral("dt_Density"));
        w.WriteBoolean(true);
        w.WriteBoolean(false);
        w.WriteSet({QStringLiteral("si_Labels"), QStringLiteral("si_Regions")});
        // The empty set, and the empty binary below, must still write a value of their own, or all
        // later reads would be out of step.
        w.WriteSet({});
        w.WriteBinary(blob);
        w.WriteBinary(QByteArray());
        w.WriteNil();
        w.WriteStrings({QStringLiteral("a"), QString(), QStringLiteral("c")});
        w.WriteListBegin();
        w.WriteInteger(1);
        w.WriteListBegin();
        w.WriteString(QStringLiteral("inner"));
        w.WriteListEnd();
        w.WriteListEnd();
    });
    TReader r(bytes);
    EXPECT_EQ(r.ReadIdent(), QStringLiteral("dt_Density"));
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadSet(), (QStringList{QStringLiteral("si_Labels"), QStringLiteral("si_Regions")}));
    EXPECT_TRUE(r.ReadSet().isEmpty());
    EXPECT_EQ(r.ReadBinary(), blob);
    EXPECT_TRUE(r.ReadBinary().isEmpty());
    r.ReadNil();
    EXPECT_EQ(r.ReadStrings(), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));
    r.ReadListBegin();
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_EQ(r.NextValue(), TValueType::vaList);
    r.ReadListBegin();
    EXPECT_EQ(r.ReadString(), QStringLiteral("inner"));
    // EndOfList looks at the marker and leaves it in place. The first ReadListEnd then takes the
    // inner marker and the second the outer one.
    EXPECT_TRUE(r.EndOfList());
    r.ReadListEnd();
    r.ReadListEnd();
    EXPECT_TRUE(r.AtEnd());
}

TEST(ComponentStreamValues, SkipValueSkipsEveryKindAndLandsOnTheNextValue)
{
    const QByteArray bytes = Written([](TWriter &w) {
        w.WriteInteger(1 << 20);
        w.WriteFloat(1.5);
        w.WriteSingle(2.0f);
        w.WriteDouble(3.0);
        w.WriteString(QString(400, QLatin1Char('s')));
        w.WriteIdent(QStringLiteral("x"));
        w.WriteBoolean(true);
        w.WriteBinary(QByteArray(10, 'b'));
        w.WriteSet({QStringLiteral("m")});
        w.WriteNil();
        w.WriteListBegin();
        w.WriteListBegin();
        w.WriteInteger(5);
        w.WriteListEnd();
        w.WriteListEnd();
        // A collection of two items: the first has one property and the second none. Each item has
        // its own end marker, and the last WriteListEnd closes the collection, so two markers in a
        // row here end different things.
        w.WriteCollectionBegin();
        w.WriteListBegin();
        w.WritePropName(QStringLiteral("Width"));
        w.WriteInteger(3);
        w.WriteEndMarker();
        w.WriteListBegin();
        w.WriteEndMarker();
        w.WriteListEnd();
        w.WriteString(QStringLiteral("last"));
    });
    TReader r(bytes);
    // Twelve top-level values come before the last string: ten flat ones, the nested list and the
    // collection. Writing another value above means raising this count.
    for (int i = 0; i < 12; ++i)
        r.SkipValue();
    EXPECT_EQ(r.ReadString(), QStringLiteral("last"));
    EXPECT_TRUE(r.AtEnd());
}

TEST(ComponentStreamValues, WrongKindsAndBadBytesAreRefusedWithAMessage)
{
    struct Case { const char *what; QByteArray bytes; std::function<void(TReader &)> read; const char *message; };
    // The length rows fail against the bytes present: tag 4 needs four bytes and has two, and
    // 0x3FFFFFFF wide units are 2147483646 bytes, which still fits a signed 32-bit number, so an
    // overflow check alone would not catch it.
    const Case cases[] = {
        {"string read as integer", Bytes({6, 1, 'a'}), [](TReader &r) { r.ReadInteger(); }, "expected an integer but found string"},
        {"integer read as string", Bytes({2, 1}), [](TReader &r) { r.ReadString(); }, "expected a string but found integer"},
        {"unknown tag", Bytes({99}), [](TReader &r) { r.SkipValue(); }, "unknown value type 99"},
        {"end marker as value", Bytes({0}), [](TReader &r) { r.SkipValue(); }, "expected a value"},
        {"empty input", QByteArray(), [](TReader &r) { r.ReadInteger(); }, "unexpected end of stream"},
        {"short integer", Bytes({4, 1, 2}), [](TReader &r) { r.ReadInteger(); }, "exceeds"},
        {"string longer than the data", Bytes({6, 10, 'a'}), [](TReader &r) { r.ReadString(); }, "exceeds"},
        {"huge binary", Bytes({10, 0xFF, 0xFF, 0xFF, 0x7F, 1}), [](TReader &r) { r.ReadBinary(); }, "exceeds"},
        {"negative binary length", Bytes({10, 0xFF, 0xFF, 0xFF, 0xFF}), [](TReader &r) { r.ReadBinary(); }, "negative length"},
        {"huge wide string", Bytes({18, 0xFF, 0xFF, 0xFF, 0x3F}), [](TReader &r) { r.ReadString(); }, "exceeds"},
        {"boolean from integer", Bytes({2, 1}), [](TReader &r) { r.ReadBoolean(); }, "expected a boolean"},
        {"list without end", Bytes({1, 2, 1}), [](TReader &r) { r.SkipValue(); }, "unexpected end of stream"},
        {"set without end", Bytes({11, 1, 'a'}), [](TReader &r) { r.ReadSet(); }, "unexpected end of stream"},
        {"bad signature", QByteArray("TPF1"), [](TReader &r) { r.ReadSignature(); }, "TPF0"},
        {"empty name", Bytes({0}), [](TReader &r) { r.ReadName(); }, "expected a name"},
        {"list end expected", Bytes({5}), [](TReader &r) { r.ReadListEnd(); }, "expected an end marker"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TReader reader(c.bytes);
        try {
            c.read(reader);
            ADD_FAILURE() << "no exception";
        } catch (const EReadError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.what();
            EXPECT_TRUE(e.Message().contains(QLatin1String("at byte"))) << e.what();
        }
    }
}

TEST(ComponentStreamValues, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // Each byte opens a list inside the one before, 100000 levels deep, so a skip that recurses
    // needs a depth limit to end in an exception instead of a stack overflow. The 50 balanced
    // levels below must still pass.
    QByteArray bytes(100000, static_cast<char>(TValueType::vaList));
    TReader reader(bytes);
    EXPECT_THROW(reader.SkipValue(), EReadError);

    QByteArray fine;
    TWriter w(fine);
    for (int i = 0; i < 50; ++i)
        w.WriteListBegin();
    for (int i = 0; i < 50; ++i)
        w.WriteListEnd();
    TReader ok(fine);
    ok.SkipValue();
    EXPECT_TRUE(ok.AtEnd());
}

TEST(ComponentStreamValues, NamesAreCheckedOnWriting)
{
    QByteArray bytes;
    TWriter w(bytes);
    EXPECT_THROW(w.WriteName(QString()), EWriteError);
    EXPECT_THROW(w.WriteName(QString(256, QLatin1Char('n'))), EWriteError);
    EXPECT_THROW(w.WriteIdent(QString()), EWriteError);
    // The second member is the bad one: members have to be checked before the tag or "ok" goes
    // out, or the check for an empty array below fails.
    EXPECT_THROW(w.WriteSet({QStringLiteral("ok"), QString()}), EWriteError);
    EXPECT_THROW(w.WriteShortString(QString(256, QLatin1Char('n'))), EWriteError);
    EXPECT_TRUE(bytes.isEmpty()); // a refused value leaves nothing half-written
    w.WriteName(QString(255, QLatin1Char('n')));
    w.WriteShortString(QString());
    TReader r(bytes);
    EXPECT_EQ(r.ReadName().size(), 255);
    EXPECT_EQ(r.ReadShortString(), QString());
}

TEST(ComponentStreamValues, PropertyPathsPrefixNames)
{
    QByteArray bytes;
    TWriter w(bytes);
    w.PushPath(QStringLiteral("ContainerOptions"));
    w.PushPath(QStringLiteral("Backround"));
    w.WritePropName(QStringLiteral("Style"));
    w.PopPath();
    w.WritePropName(QStringLiteral("PercWidth"));
    {
        // For the length of this scope names are written without the prefix, though
        // ContainerOptions is still pushed outside it. The path has to return when the scope ends,
        // for the PopPath after it to match.
        TWriter::TPathReset reset(w);
        w.WritePropName(QStringLiteral("Top"));
    }
    w.PopPath();
    w.WritePropName(QStringLiteral("GroupID"));
    TReader r(bytes);
    EXPECT_EQ(r.ReadPropName(), QStringLiteral("ContainerOptions.Backround.Style"));
    EXPECT_EQ(r.ReadPropName(), QStringLiteral("ContainerOptions.PercWidth"));
    EXPECT_EQ(r.ReadPropName(), QStringLiteral("Top"));
    EXPECT_EQ(r.ReadPropName(), QStringLiteral("GroupID"));
}

TEST(ComponentStreamValues, CheckCountComparesWithTheBytesLeft)
{
    TReader r(QByteArray(100, 'x'));
    // The arguments are a count and the least bytes per element: 10 * 10 = 100 just fits, 11 * 10
    // = 110 does not. The largest 64-bit count times 2 would wrap around, so the check cannot rest
    // on a plain product.
    r.CheckCount(10, 10);
    EXPECT_THROW(r.CheckCount(11, 10), EReadError);
    EXPECT_THROW(r.CheckCount(-1, 1), EReadError);
    EXPECT_THROW(r.CheckCount(std::numeric_limits<qint64>::max(), 2), EReadError);
}

namespace {

// A device that cannot tell how much is left, like a socket or a pipe.
class SequentialDevice : public QIODevice
{
public:
    explicit SequentialDevice(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // QIODevice may have moved bytes into its own buffer, which already advanced m_pos; the base
    // class count adds them back.
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_data.size() - m_pos);
        if (n <= 0)
            return 0;
        std::memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

} // namespace

TEST(ComponentStreamValues, SequentialDevicesAreReadWithoutTrustingLengths)
{
    QByteArray bytes;
    {
        TWriter w(bytes);
        w.WriteBinary(QByteArray(200000, 'z'));
        w.WriteString(QStringLiteral("after"));
    }
    SequentialDevice good(bytes);
    TReader r(good);
    // -1 means the amount is unknown, so a stored length cannot be checked in advance as it is for
    // a byte array.
    EXPECT_EQ(r.BytesLeft(), -1);
    EXPECT_EQ(r.ReadBinary().size(), 200000);
    EXPECT_EQ(r.ReadString(), QStringLiteral("after"));

    // Claims 2 GB, holds 3 bytes: fails when the data runs out, allocating only what came.
    SequentialDevice lying(Bytes({10, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}));
    TReader l(lying);
    EXPECT_THROW(l.ReadBinary(), EReadError);
}

TEST(ComponentStreamValues, ReaderStopsExactlyAfterTheValue)
{
    // Other data may follow a stream on the same device.
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    {
        TWriter w(device);
        w.WriteInteger(300);
    }
    WriteRawInt32(device, 77);
    device.seek(0);
    TReader r(device);
    // 300 takes a tag and two bytes. A reader that fetched more from the device in advance would
    // swallow part of the raw 77 behind it.
    EXPECT_EQ(r.ReadInteger(), 300);
    EXPECT_EQ(ReadRawInt32(device), 77);
}

TEST(RawIo, NumbersAreLittleEndianAndShortReadsFail)
{
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    WriteRawInt32(device, -2);
    WriteRawUInt8(device, 9);
    WriteRawBytes(device, "abc");
    EXPECT_EQ(device.data(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 9, 'a', 'b', 'c'}));
    device.seek(0);
    EXPECT_EQ(ReadRawInt32(device), -2);
    EXPECT_EQ(ReadRawUInt8(device), 9);
    // Five bytes are consumed and three are left, so 4 items of one byte are refused and 3 pass.
    // The check itself consumes nothing.
    EXPECT_THROW(CheckRawCount(device, 4, 1), EReadError);
    CheckRawCount(device, 3, 1);
    // A refused read must leave the position alone, as the next line still gets all three bytes.
    EXPECT_THROW(ReadRawBytes(device, 4), EReadError);
    EXPECT_EQ(ReadRawBytes(device, 3), QByteArray("abc"));
    EXPECT_THROW(ReadRawInt32(device), EReadError);
    EXPECT_THROW(ReadRawBytes(device, -1), EReadError);
}
