// Decoding spread over threads and in each instruction-set form of the processor: the same
// values and byte values, bit for bit, and the values that the file's bytes say.

#include "fcs_test_helpers.h"

#include "platform/parallel/processor_level.h"
#include "support/thread_count_files.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// What a load leaves in the matrices, as bytes.
struct TDecoded
{
    int width = 0;
    qint32 events = 0, params = 0;
    std::vector<uint8_t> values, bytes;
    // Compares the storage width and the counts as well as the bytes, so equal bytes in another
    // shape do not pass as the same result.
    bool operator==(const TDecoded &) const = default;
};

// Copies the matrices out column by column, so the result stays valid after the Tfcs is gone.
TDecoded Snapshot(const Tfcs &fcs)
{
    TDecoded d;
    d.width = fcs.Values.Width();
    d.events = fcs.Values.Events();
    d.params = fcs.Values.Params();
    // Bytes per stored value; a width that is neither 8 nor 16 bits is read as 4 bytes.
    const size_t size = d.width == sw_8 ? 1 : d.width == sw_16 ? 2 : 4;
    for (qint32 p = 0; p < d.params; ++p) {
        const void *column = size == 1   ? static_cast<const void *>(fcs.Values.Column8(p))
                             : size == 2 ? static_cast<const void *>(fcs.Values.Column16(p))
                                         : static_cast<const void *>(fcs.Values.Column32(p));
        const auto *from = static_cast<const uint8_t *>(column);
        d.values.insert(d.values.end(), from, from + size_t(d.events) * size);
        // Byte values take one byte per event whatever the storage width, so the size is not
        // multiplied in here.
        d.bytes.insert(d.bytes.end(), fcs.GateValues.Column(p), fcs.GateValues.Column(p) + d.events);
    }
    return d;
}

TDecoded Decoded(const QByteArray &bytes)
{
    Tfcs fcs;
    LoadBytes(fcs, bytes);
    return Snapshot(fcs);
}

TDecoded DecodedFile(const QString &path)
{
    Tfcs fcs;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(fcs.LoadFromFile(path, false)) << path.toStdString();
    return Snapshot(fcs);
}

TEST(FcsDecodeThreads, GeneratedFileIsTheSameWithOneAndEightThreads)
{
    const auto [one, eight] = WithOneAndEightThreads([] { return Decoded(GeneratedFcsBytes()); });
    EXPECT_EQ(one.events, kGeneratedEvents);
    EXPECT_EQ(one.params, 6);
    EXPECT_TRUE(one == eight);
}

TEST(FcsDecodeThreads, RealFilesAreTheSameWithOneAndEightThreads)
{
    for (const QString &path : RealFcsFiles()) {
        SCOPED_TRACE(path.toStdString());
        const auto [one, eight] = WithOneAndEightThreads([&] { return DecodedFile(path); });
        // Two failed loads would both give an empty result and compare equal, so there must be
        // events before the comparison means anything.
        EXPECT_GT(one.events, 0);
        EXPECT_TRUE(one == eight);
    }
}

// A data layout filled with random bytes: flag bits above the range, and as floats every
// pattern (negative, NaN, infinite, huge, tiny).
struct TLayout
{
    // More than a label: it seeds the random data, and a name starting with "bit-packed" skips the
    // comparison with the bytes. Renaming a layout can change both.
    const char *name;
    QString type, byteOrder;
    std::vector<std::pair<int, QString>> params; // $PnB, $PnR
    qint32 events;
};

std::vector<std::pair<int, QString>> Repeat(int count, int bits, const QString &range)
{
    // The round brackets matter: they choose the constructor that makes count copies of one pair.
    return std::vector<std::pair<int, QString>>(size_t(count), {bits, range});
}

std::vector<std::pair<int, QString>> Join(std::vector<std::pair<int, QString>> a,
                                          const std::vector<std::pair<int, QString>> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The event counts are odd, so they divide evenly neither among eight threads nor into blocks of
// 2, 4, 8 or more, and a remainder has to be handled. The ranges are powers of two, which Expected
// needs for its mask of range - 1.
const TLayout kLayouts[] = {
    {"16-bit big-endian, 16 parameters", "I", "4,3,2,1", Repeat(16, 16, "1024"), 20011},
    {"16-bit little-endian, 11 parameters (overlapping groups)", "I", "1,2,3,4",
     Join(Repeat(6, 16, "1024"), Repeat(5, 16, "65536")), 20011},
    {"16-bit, 9 parameters stored as bytes", "I", "4,3,2,1", Repeat(9, 16, "256"), 7777},
    {"16-bit, 5 parameters (fewer than a group)", "I", "4,3,2,1", Repeat(5, 16, "4096"), 9999},
    {"32-bit big-endian, 9 parameters", "I", "4,3,2,1", Join(Repeat(4, 32, "1048576"), Repeat(5, 32, "1024")), 12345},
    {"8-bit, 10 parameters", "I", "1,2,3,4", Join(Repeat(5, 8, "256"), Repeat(5, 8, "64")), 30001},
    {"float big-endian, 11 parameters", "F", "4,3,2,1", Repeat(11, 32, "262144"), 20011},
    {"float little-endian, 8 parameters stored as 16 bits", "F", "1,2,3,4", Repeat(8, 32, "1024"), 16385},
    {"float, 8 parameters of 30 bits", "F", "4,3,2,1", Repeat(8, 32, "1073741824"), 4099},
    {"mixed 16 and 32 bits", "I", "4,3,2,1", Join(Repeat(7, 16, "1024"), Repeat(3, 32, "65536")), 10007},
    {"bit-packed 10 and 12 bits", "I", "1,2,3,4", Join(Repeat(7, 10, "1024"), Repeat(3, 12, "4096")), 10007},
};

QByteArray DataOf(const TLayout &layout)
{
    qint64 eventBits = 0;
    for (const auto &[bits, range] : layout.params)
        eventBits += bits;
    // Rounds up to whole bytes. The bit-packed layout has 7 * 10 + 3 * 12 = 106 bits per event, so
    // 10007 events take 1060742 bits, or 132593 bytes. The buffer may start uninitialized because
    // the loop below writes each byte.
    QByteArray data(qsizetype((eventBits * layout.events + 7) / 8), Qt::Uninitialized);
    // Seeding from the name gives the same bytes on each call within a run, and different layouts
    // get their own.
    std::mt19937_64 random(std::hash<std::string>()(layout.name));
    for (char &c : data)
        c = char(random());
    return data;
}

QByteArray FileOf(const TLayout &layout, const QByteArray &data)
{
    FcsFixtureBuilder builder;
    builder.DataType(layout.type).ByteOrder(layout.byteOrder);
    for (const auto &[bits, range] : layout.params)
        builder.Parameter(bits, range);
    return builder.EventCount(QString::number(layout.events)).RawData(data).Build();
}

// The value the file's bytes hold for an event and parameter of a whole-byte layout, worked
// out on its own: the word in the file's byte order, kept to the range bits (an integer) or
// truncated and held to 0 .. range - 1 (a float).
qint64 Expected(const TLayout &layout, const QByteArray &data, qint32 event, qint32 param)
{
    qint64 at = 0, eventBytes = 0;
    // Finds the offset of the parameter within an event and the size of the whole event. With
    // seven 16-bit and three 32-bit parameters, index 8 starts at 14 + 4 = 18 and an event takes
    // 26 bytes, so in event 2 it lies at 18 + 52 = 70.
    for (size_t p = 0; p < layout.params.size(); ++p) {
        if (qint32(p) < param)
            at += layout.params[p].first / 8;
        eventBytes += layout.params[p].first / 8;
    }
    at += eventBytes * event;
    const int width = layout.params[size_t(param)].first / 8;
    quint64 word = 0;
    for (int b = 0; b < width; ++b) {
        // Without the cast to uchar a byte of 0x80 or more could be sign-extended and set all the
        // higher bits of the word.
        const quint64 byte = uchar(data[at + b]);
        // The bytes 01 02 give 0x0102 in big-endian order and 0x0201 in little-endian order.
        word |= layout.byteOrder == "4,3,2,1" ? byte << (8 * (width - 1 - b)) : byte << (8 * b);
    }
    const qint64 range = layout.params[size_t(param)].second.toLongLong();
    if (layout.type == "F") {
        const double f = std::bit_cast<float>(quint32(word));
        // NaN is tested first because it fails both comparisons and would reach the integer cast,
        // which is undefined for it. With a range of 1024, -3 gives 0, 7.9 gives 7 and 5000 gives
        // 1023.
        return std::isnan(f) || f <= 0 ? 0 : f >= double(range - 1) ? range - 1 : qint64(f);
    }
    // Drops flag bits above the range: with a range of 1024, 0xFC05 & 0x3FF leaves 5. This works
    // for powers of two alone.
    return qint64(word) & (range - 1);
}

// Byte value of a value of k range bits: its top 8 bits, or the value scaled up to 8 bits.
int ByteValue(qint64 v, int k)
{
    // With 10 range bits 1023 >> 2 = 255; with 6 range bits 63 << 2 = 252.
    return int((k > 8 ? v >> (k - 8) : v << (8 - k)) & 0xFF);
}

TEST(FcsDecodeForms, EveryLayoutIsTheSameAtEveryProcessorLevelAndAsTheBytesSay)
{
    const processor::TLevel top = processor::Supported();
    for (const TLayout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const QByteArray data = DataOf(layout);
        const QByteArray bytes = FileOf(layout, data);
        Tfcs plain;
        {
            // The reference is loaded in the plainest way, scalar and on one thread. The block
            // limits both settings to this load, while the object is declared outside it because
            // its values are checked again below.
            const processor::ScopedProcessorLevel level(processor::TLevel::Scalar);
            const parallel::ScopedThreadCount threads(1);
            LoadBytes(plain, bytes);
        }
        // Stops the test here on a mismatch, since the loops below use these counts to index the
        // data.
        ASSERT_EQ(plain.EventCount, layout.events);
        ASSERT_EQ(plain.ParamCount, qint32(layout.params.size()));
        const TDecoded reference = Snapshot(plain);
        for (int l = 0; l <= int(top); ++l) {
            SCOPED_TRACE(processor::LevelName(processor::TLevel(l)));
            const processor::ScopedProcessorLevel level{processor::TLevel(l)};
            // Makes sure the level asked for is really in force; otherwise the same form could be
            // tested twice without notice.
            ASSERT_EQ(int(processor::Level()), l);
            const parallel::ScopedThreadCount threads(8);
            EXPECT_TRUE(Decoded(bytes) == reference);
        }
        // Expected divides bits by 8 and so works for whole-byte fields only; 10 bits would count
        // as one byte. The comparison between levels above has already covered these layouts.
        if (QString(layout.name).startsWith("bit-packed"))
            continue; // the packed reader has its own tests with values worked out by hand
        // Mismatches are counted and checked once, because the first layout alone has 16 * 20011 =
        // 320176 values and a faulty decoder would flood the output with one message each.
        qint64 wrong = 0;
        for (qint32 p = 0; p < plain.ParamCount; ++p) {
            const int k = plain.Parameters.Get(p)->RangeBits;
            for (qint32 e = 0; e < plain.EventCount; ++e) {
                const qint64 v = Expected(layout, data, e, p);
                wrong += plain.GetRawValue(e, p) != v || plain.GateValues.Get(e, p) != ByteValue(v, k);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
