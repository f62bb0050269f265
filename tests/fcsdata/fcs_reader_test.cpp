/*
 * Feeds generated FCS files, many of them damaged on purpose, to the Tfcs loader and checks the
 * stored values or the failure message. FcsFixtureBuilder assembles the bytes. They reach Tfcs
 * either through LoadBytes as a stream, or through a temporary file and LoadFromFile, where a
 * RecordingNotifier created before the load collects what the user would be shown. LoadError
 * returns the message of a failed load and an empty string when the load succeeds. GetValue counts
 * events and parameters from 1 and answers -1 for an event that is not stored, while
 * GateValues.Get counts from 0. The load memory limit is shared by all Tfcs objects, so a test
 * that sets it has to put it back.
 */
#include "fcs_test_helpers.h"

#include "fcsdata/fcs_reader_internal.h"
#include "foundation/bits_stream.h"
#include "support/recording_notifier.h"

#include <QTemporaryDir>
#include <sys/stat.h>
#include <cmath>
#include <limits>
#include <random>

namespace {

TEST(FcsReaderVersion, VersionTexts)
{
    struct Case { QByteArray text; int version; };
    // Versions 0, 1 and 2 stand for FCS 1.0, 2.0 and 3.0; 3 is the answer for anything else, so
    // the later FCS3.1 and FCS4.0 give the same result as a text that is not FCS at all. Letter
    // case does not matter, nor does the blank in "FCS 1.0".
    const Case cases[] = {{"FCS3.0    ", 2}, {"fcs3.0    ", 2}, {"FCS2.0    ", 1}, {"FCS 1.0   ", 0},
                          {"FCS1.0    ", 0}, {"FCS3.1    ", 3}, {"FCS4.0    ", 3}, {"FCS3.0", 2},
                          {QByteArray("FCS3.0\0\0\0\0", 10), 2}, {"", 3}, {"oi21j08cn", 3}};
    for (const Case &c : cases) {
        QBuffer buffer;
        // The 48 blanks keep even the empty text from being a short read, so its answer of 3 comes
        // from the content and not from the length.
        buffer.setData(c.text + QByteArray(48, ' '));
        buffer.open(QIODevice::ReadOnly);
        buffer.seek(0);
        EXPECT_EQ(Tfcs::GetFcsVersion(buffer), c.version) << c.text.constData();
        // Asking for the version must not consume it: a load that follows starts reading at the
        // same position.
        EXPECT_EQ(buffer.pos(), 0);
    }
}

TEST(FcsReaderVersion, VersionOfTheFileIsKept)
{
    // The first element is spelled out as a std::pair so that the type of the list can be deduced;
    // the other braces convert to it.
    for (const auto &[text, version] : {std::pair{"FCS1.0", 0}, {"FCS2.0", 1}, {"fcs3.0", 2}}) {
        Tfcs fcs;
        LoadBytes(fcs, TwoParams().Version(text).Build());
        EXPECT_EQ(fcs.Version, version) << text;
    }
}

TEST(FcsReaderVersion, UnknownVersionIsShownAndFails)
{
    QTemporaryDir dir;
    const QString path = FcsFixtureBuilder(TwoParams()).Version("FCS3.1").WriteTo(dir.filePath("v31.fcs"));
    RecordingNotifier notifier;
    Tfcs fcs;
    // LoadFromFile turns a version failure into a shown message and a false result. The same
    // failure leaves LoadBytes as an exception, which the next test relies on.
    EXPECT_FALSE(fcs.LoadFromFile(path, false));
    EXPECT_EQ(notifier.Texts(), QStringList{path + " is not a valid FCS file"});
    // The name is not kept after a failed load, so a non-empty FileName does not point to a file
    // that was refused.
    EXPECT_TRUE(fcs.FileName.isEmpty());
}

// The reason goes into lists that put the file's name in front of it.
TEST(FcsReaderVersion, UnknownVersionRaisesWithItsReason)
{
    // The quoted version is upper-cased, and a control character is replaced: "fcs4\x7f" is shown
    // as "FCS4?". The GIF text is followed by 100 bytes so that it is refused for its content,
    // whereas the empty input and "FCS3" are refused for their length.
    const std::pair<QByteArray, QString> cases[] = {
        {FcsFixtureBuilder(TwoParams()).Version("FCS3.1").Build(), "FCS version \"FCS3.1\" cannot be read"},
        {FcsFixtureBuilder(TwoParams()).Version("fcs4\x7f").Build(), "FCS version \"FCS4?\" cannot be read"},
        {"GIF89a" + QByteArray(100, 0), "Not an FCS file: it does not begin with FCS1.0, FCS2.0 or FCS3.0"},
        {QByteArray(), "Not an FCS file: it is too short to hold an FCS version"},
        {"FCS3", "Not an FCS file: it is too short to hold an FCS version"},
    };
    for (const auto &[bytes, reason] : cases) {
        Tfcs fcs;
        try {
            LoadBytes(fcs, bytes);
            ADD_FAILURE() << reason.toStdString();
        } catch (const e_invalidFcsFile &e) {
            // Only the beginning is compared, so the message may go on after the reason.
            EXPECT_TRUE(e.Message().startsWith(reason)) << e.Message().toStdString();
        }
    }
}

TEST(FcsReaderText, DelimitersAndValues)
{
    struct Case { QByteArray text; QStringList expected; };
    // The first byte of the segment is the delimiter, and a doubled one inside a value stands for
    // the character itself. In "x||y|||Z|1|" the first pair gives "x|y", the next pair adds
    // another "|", and the single one left closes the value before Z. A pair right where a value
    // would start means an empty value instead, as with $EMPTY. A repeated name keeps both lines,
    // and a last name without a value is dropped.
    const Case cases[] = {
        // FCS 1.0 so that the missing $PAR is counted (0) and appended, not an error.
        {"/$COMMENT/a//b/", {"$COMMENT=a/b"}},
        {"/$COMMENT/  padded  /", {"$COMMENT=padded"}},
        {"|$COMMENT|x||y|||Z|1|", {"$COMMENT=x|y|", "Z=1"}},
        {"\f$a\fone\f$B\ftwo\f", {"$A=one", "$B=two"}},
        {"/$EMPTY//$NEXT/v/", {"$EMPTY=", "$NEXT=v"}},
        {"/$LAST//", {"$LAST="}},
        {"/$K/1/$K/2/", {"$K=1", "$K=2"}},
        {"/$K/1/$DANGLING", {"$K=1"}},
        // A segment without its closing delimiter keeps its last value whole.
        {"/$K/no closing", {"$K=no closing"}},
        {"/$A/1/$P3N/FL3", {"$A=1", "$P3N=FL3"}},
        {"/$A/x//", {"$A=x/"}},
        {"/", {}},
    };
    for (const Case &c : cases) {
        Tfcs fcs;
        // The last argument asks for the keywords alone, so these segments need no valid data
        // keywords.
        LoadBytes(fcs, FcsFixtureBuilder().Version("FCS1.0").RawText(c.text).Build(), true);
        EXPECT_EQ(fcs.Keywords, c.expected + QStringList{"$PAR=0"}) << c.text.constData();
    }
}

// Segments of ASCII bytes take a quicker way through the parser: it gives the same lines for
// every mix of delimiters, doubled delimiters, blanks, control characters and lower case.
TEST(FcsReaderText, AsciiSegmentsParseAsAnyOther)
{
    // The fixed seed gives the same 20,000 texts on each run, so a failure can be repeated.
    std::mt19937 random(17);
    // Slash and blank stand in the alphabet twice, which makes doubled delimiters and padded
    // values frequent. About one byte in eight is drawn from the whole ASCII range instead, NUL
    // included.
    const QByteArray alphabet = "//  \t\r$aZz=09|,";
    for (int i = 0; i < 20000; ++i) {
        // The first byte becomes the delimiter: a slash three times out of four, otherwise some
        // character from 1 to 127, which may be a letter, a blank or a control character.
        QByteArray text(1, random() % 4 ? '/' : char(1 + random() % 127));
        // The length runs from 0 to 39, so a segment made of nothing but its delimiter is covered
        // too.
        const int length = int(random() % 40);
        for (int k = 0; k < length; ++k)
            text += random() % 8 ? alphabet[qsizetype(random() % alphabet.size())] : char(random() % 128);
        ASSERT_EQ(fcsreader::ParseTextSegment(text), fcsreader::ParseAnyTextSegment(text)) << text.toStdString();
    }
}

TEST(FcsReaderText, LowerCaseNamesAreStoredUpperCased)
{
    Tfcs fcs;
    LoadBytes(fcs, TwoParams().LowerCaseNames().Keyword("$Cells", "CD4").Build());
    EXPECT_TRUE(fcs.Keywords.contains("$PAR=2"));
    // A lookup ignores letter case and also finds the name when the leading "$" is left out.
    EXPECT_EQ(fcs.GetKeywordValue("$cells"), "CD4");
    EXPECT_EQ(fcs.GetKeywordValue("CELLS"), "CD4");
    // The second event of TwoParams ends in 4 by default. Reading it shows that the loader itself
    // also finds the lower-case names that describe the data.
    EXPECT_EQ(fcs.GetValue(2, 2), 4);
}

TEST(FcsReaderText, NonAsciiValues)
{
    Tfcs fcs;
    // The first value is valid UTF-8; the second ends in a lone E9 byte, which is not, and is
    // taken as Latin-1. Both stand in one segment, so the encoding cannot be chosen once for the
    // whole segment.
    QByteArray text = "/$OP/M\xC3\xBCller/$SRC/caf\xE9/";
    LoadBytes(fcs, FcsFixtureBuilder().Version("FCS1.0").RawText(text).Build(), true);
    EXPECT_EQ(fcs.GetKeywordValue("$OP"), QString::fromUtf8("M\xC3\xBCller"));
    EXPECT_EQ(fcs.GetKeywordValue("$SRC"), QString::fromLatin1("caf\xE9"));
}

TEST(FcsReaderKeywords, ParamCountOfFcs10WithoutPar)
{
    FcsFixtureBuilder b;
    // Without $PAR an FCS 1.0 file has its parameters counted from the keywords that describe
    // them, and the count is then stored as $PAR. From FCS 2.0 the same omission is an error, as
    // the last check shows.
    b.Version("FCS1.0").Omit("$PAR");
    for (int i = 0; i < 4; ++i)
        b.Parameter(16, "1024");
    b.Events({{1, 2, 3, 4}});
    Tfcs fcs;
    LoadBytes(fcs, b.Build());
    EXPECT_EQ(fcs.ParamCount, 4);
    EXPECT_EQ(fcs.GetKeywordValue("$PAR"), "4");
    EXPECT_EQ(fcs.GetValue(1, 4), 4);

    EXPECT_EQ(LoadError(TwoParams().Version("FCS2.0").Omit("$PAR").Build()), "Missing required PAR keyword in FCS header");
}

TEST(FcsReaderKeywords, RequiredKeywordsAndTheirMessages)
{
    struct Case { FcsFixtureBuilder builder; QString message; };
    // A missing $P2B is read as an empty text and so fails as a number, not as a missing keyword.
    // TwoParams with one more Parameter has three, which a correlated file may not have; with the
    // right two it is still refused, under another message.
    const Case cases[] = {
        {TwoParams().Omit("$TOT"), "Missing required keyword $TOT"},
        {TwoParams().EventCount("0"), "File contains zero cells"},
        {TwoParams().EventCount("many"), "'many' is not a valid integer value"},
        {TwoParams().DataType("D"), "I can only read FCS files with data type I or F."},
        {TwoParams().DataType("A"), "I can only read FCS files with data type I or F."},
        {TwoParams().Omit("$DATATYPE"), "I can only read FCS files with data type I or F."},
        {TwoParams().Omit("$P2B"), "'' is not a valid integer value"},
        {TwoParams().Mode("C").Parameter(16, "1024"), "Can only read correlated histogram files with two parameters"},
        {TwoParams().Mode("C"), "Correlated histogram files cannot be opened"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoadError(c.builder.Build()), c.message);
}

TEST(FcsReaderKeywords, Fcs10DataTypeDefaultsToInteger)
{
    Tfcs fcs;
    LoadBytes(fcs, TwoParams().Version("FCS1.0").Omit("$DATATYPE").Build());
    // The default is written back into the keywords, so later readers of $DATATYPE see "I". The
    // test above shows that a file of the builder's default version fails without this keyword.
    EXPECT_EQ(fcs.GetKeywordValue("$DATATYPE"), "I");
    EXPECT_EQ(fcs.GetValue(1, 2), 2);
}

TEST(FcsReaderByteOrder, AcceptedOrders)
{
    struct Case { QString order; bool bigEndian; };
    // The little-endian order may be written for two or four bytes, with or without commas. The
    // two-byte data are read in full either way.
    const Case cases[] = {{"1,2,3,4", false}, {"1234", false}, {"1,2", false}, {"12", false}, {"4,3,2,1", true}};
    for (const Case &c : cases) {
        // 0x0102 read little-endian is 258, big-endian 513.
        const QByteArray data = QByteArray::fromHex("0201");
        Tfcs fcs;
        LoadBytes(fcs, FcsFixtureBuilder().ByteOrder(c.order).Parameter(16, "1024").RawData(data).EventCount("1").Build());
        EXPECT_EQ(fcs.GetValue(1, 1), c.bigEndian ? 513 : 258) << c.order.toStdString();
    }
}

TEST(FcsReaderByteOrder, RejectedOrdersAreShownWithTheFileName)
{
    QTemporaryDir dir;
    // "2,1" and "4321" are refused although their little-endian counterparts "1,2" and "1234" are
    // accepted: the big-endian order is known by its full form with commas.
    for (const QString order : {"2,1", "3,4,1,2", "4321", ""}) {
        FcsFixtureBuilder b = TwoParams().ByteOrder(order);
        // The empty entry stands for a file without $BYTEORD, which is reported as an empty order.
        // This is an error here because the builder's default version is not FCS 1.0.
        if (order.isEmpty())
            b.Omit("$BYTEORD");
        const QString path = b.WriteTo(dir.filePath("order.fcs"));
        RecordingNotifier notifier;
        Tfcs fcs;
        EXPECT_FALSE(fcs.LoadFromFile(path, false));
        // This message gives the bare file name, while the one for an unknown version gives the
        // full path.
        EXPECT_EQ(notifier.Texts(), QStringList{"I cannot recognize this byte order: " + order + "Sorry, I can't load order.fcs"});
    }
}

TEST(FcsReaderByteOrder, Fcs10DecidesFromTheInstrument)
{
    struct Case { QString name, value; bool bigEndian; };
    // An FCS 1.0 file without $BYTEORD gets its order from the text that names the system. The
    // match is made inside the text and ignores letter case; when nothing matches, the order is
    // little-endian.
    const Case cases[] = {{"$SYS", "H.P. PASCAL version 3.1 rev 2", true},
                          {"SYS", "running HP Pascal", true},
                          {"SYS", "FACScan 4", true},
                          {"$SYS", "FACScan", false}, // only the keyword without "$" is searched for FACScan
                          {"$CYT", "other", false}};
    for (const Case &c : cases) {
        Tfcs fcs;
        LoadBytes(fcs, FcsFixtureBuilder()
                           .Version("FCS1.0")
                           .Omit("$BYTEORD")
                           .Keyword(c.name, c.value)
                           .Parameter(16, "1024")
                           .RawData(QByteArray::fromHex("0201"))
                           .EventCount("1")
                           .Build());
        EXPECT_EQ(fcs.GetValue(1, 1), c.bigEndian ? 513 : 258) << c.value.toStdString();
    }
}

TEST(FcsReaderRanges, InvalidRanges)
{
    struct Case { int bits; QString range; };
    // A range must be a power of two, at least 2, and fit the width of its field. So 1 fails
    // although it is 2^0, 65536 fails because it needs 16 bits where the field has 8, and
    // 536870911 is 2^29 - 1.
    const Case cases[] = {{16, "1000"}, {16, "1"}, {8, "65536"}, {16, "0"}, {16, "-1024"}, {32, "536870911"}};
    // The bad range is put on the second parameter after a good first one, so the message has to
    // name the right parameter.
    for (const Case &c : cases)
        EXPECT_EQ(LoadError(FcsFixtureBuilder().Parameter(16, "1024").Parameter(c.bits, c.range).Events({{1, 1}}).Build()),
                  "Invalid range for P2R.")
            << c.range.toStdString();
    // An empty range fails earlier, when it is converted to a number, and so has a different
    // message.
    EXPECT_EQ(LoadError(FcsFixtureBuilder().Parameter(16, "").Events({{1}}).Build()), "'' is not a valid integer value");
}

TEST(FcsReaderRanges, PowerOfTwoTestIsExact)
{
    // 2^29 is a range whose logarithm is not exactly 29 in floating point.
    Tfcs fcs;
    // 536870911 is the largest value that 29 range bits can hold, so a mask one bit too narrow
    // would change it.
    LoadBytes(fcs, FcsFixtureBuilder().Parameter(32, "536870912").Events({{536870911}, {7}}).Build());
    EXPECT_EQ(fcs.Parameters.Get(0)->RangeBits, 29);
    EXPECT_EQ(fcs.StorageWidth(), sw_32);
    EXPECT_EQ(fcs.GetValue(1, 1), 536870911);
}

TEST(FcsReaderValues, StorageWidthFollowsTheLargestRange)
{
    struct Case { QString range; int width; };
    // One width serves the whole table, chosen by the widest range and not by the 32-bit fields in
    // the file. 256 needs 8 bits, 512 needs 9 and moves to 16, 65536 still fits 16, and 131072
    // needs 17 and moves to 32.
    const Case cases[] = {{"256", sw_8}, {"512", sw_16}, {"65536", sw_16}, {"131072", sw_32}};
    for (const Case &c : cases) {
        Tfcs fcs;
        LoadBytes(fcs, FcsFixtureBuilder().Parameter(32, "16").Parameter(32, c.range).Events({{3, 200}}).Build());
        EXPECT_EQ(fcs.StorageWidth(), c.width) << c.range.toStdString();
        EXPECT_EQ(fcs.GetValue(1, 2), 200);
    }
}

TEST(FcsReaderValues, IntegerValuesKeepOnlyTheirRangeBits)
{
    // Instruments carry flag bits above $PnR; they are masked off.
    Tfcs fcs;
    // 700 fits in ten bits and 0xFC00 sets the six above them, so the mask 0x3FF gives 700 back.
    // In the second field 0xF3 & 0x0F leaves 3.
    LoadBytes(fcs, FcsFixtureBuilder().Parameter(16, "1024").Parameter(8, "16").Events({{0xFC00 | 700, 0xF3}}).Build());
    EXPECT_EQ(fcs.GetValue(1, 1), 700);
    EXPECT_EQ(fcs.GetValue(1, 2), 3);
}

TEST(FcsReaderValues, BitPackedTenBitValues)
{
    Tfcs fcs;
    // An event takes 20 bits, so the second one starts in the middle of the third byte. 1023
    // beside 1 would show a bit that leaks from one value into the next.
    LoadBytes(fcs, FcsFixtureBuilder().Parameter(10, "1024").Parameter(10, "1024").Events({{1023, 1}, {512, 700}}).Build());
    EXPECT_EQ(fcs.StorageWidth(), sw_16);
    EXPECT_EQ(fcs.GetValue(1, 1), 1023);
    EXPECT_EQ(fcs.GetValue(1, 2), 1);
    EXPECT_EQ(fcs.GetValue(2, 1), 512);
    EXPECT_EQ(fcs.GetValue(2, 2), 700);

    // Range 256 keeps the low eight of the ten bits.
    Tfcs narrow;
    // Storage follows the range: 1023 & 0xFF is 255 and 0x2F0 & 0xFF is 0xF0, so one byte per
    // value is enough although each field has ten bits.
    LoadBytes(narrow, FcsFixtureBuilder().Parameter(10, "256").Events({{1023}, {0x2F0}}).Build());
    EXPECT_EQ(narrow.StorageWidth(), sw_8);
    EXPECT_EQ(narrow.GetValue(1, 1), 255);
    EXPECT_EQ(narrow.GetValue(2, 1), 0xF0);
}

TEST(FcsReaderValues, BitPackedBigEndianSwapsTheLowBytes)
{
    // A 12-bit value read from the bits is 0x0ABC; a big-endian file swaps its two low bytes
    // (0xBC0A) before the range mask keeps 12 bits (0xC0A).
    const QByteArray data = QByteArray::fromHex("BC0A");
    Tfcs fcs;
    // Bits are taken from the low end of each byte: BC supplies the low eight and the lower half
    // of 0A the next four, which makes 0xABC.
    LoadBytes(fcs, FcsFixtureBuilder().ByteOrder("4,3,2,1").Parameter(12, "4096").RawData(data).EventCount("1").Build());
    EXPECT_EQ(fcs.GetValue(1, 1), 0xC0A);
}

TEST(FcsReaderValues, TwentyFourBitBigEndianValuesTakeTheirBytesInOrder)
{
    // 0x012345 and 0xABCDEF written most significant byte first.
    const QByteArray data = QByteArray::fromHex("012345ABCDEF");
    Tfcs fcs;
    // A 24-bit field fills whole bytes, so its three bytes are reversed as a unit, unlike the
    // 12-bit value above, where just the two low bytes change places.
    LoadBytes(fcs, FcsFixtureBuilder().ByteOrder("4,3,2,1").Parameter(24, "16777216").RawData(data).EventCount("2").Build());
    EXPECT_EQ(fcs.GetValue(1, 1), 0x012345);
    EXPECT_EQ(fcs.GetValue(2, 1), 0xABCDEF);

    // The same numbers in little-endian order must give the same result, which ties the two byte
    // orders together.
    Tfcs little;
    LoadBytes(little, FcsFixtureBuilder().Parameter(24, "16777216").Events({{0x012345}, {0xABCDEF}}).Build());
    EXPECT_EQ(little.GetValue(1, 1), 0x012345);
    EXPECT_EQ(little.GetValue(2, 1), 0xABCDEF);
}

TEST(FcsReaderValues, FloatValuesAreClampedToTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const QString order : {"1,2,3,4", "4,3,2,1"}) {
        Tfcs fcs;
        // Floats are clamped where integers are masked: 5000 with a range of 1024 becomes 1023
        // here, while an integer field would keep 5000 & 1023 = 904.
        LoadBytes(fcs, FcsFixtureBuilder()
                           .DataType("F")
                           .ByteOrder(order)
                           .Parameter(32, "1024")
                           .Events({{12.9}, {-3.5}, {1023.99}, {5000}, {nan}, {inf}, {-inf}, {-0.0}})
                           .Build());
        // Fractions are cut off, not rounded, so 1023.99 gives 1023. Negative values and NaN
        // become 0, and positive infinity becomes the top of the range.
        const std::vector<int> expected = {12, 0, 1023, 1023, 0, 1023, 0, 0};
        for (int e = 0; e < 8; ++e)
            EXPECT_EQ(fcs.GetValue(e + 1, 1), expected[e]) << order.toStdString() << " event " << e + 1;
    }
}

TEST(FcsReaderSegments, Fcs30DataPlacedByKeywordsWhenTheHeaderIsSilent)
{
    // Both ways for the HEADER to say nothing are tried, zeros and blanks. In FCS 3.0 either one
    // sends the loader to the data keywords.
    for (bool blank : {false, true}) {
        Tfcs fcs;
        LoadBytes(fcs, TwoParams({{5, 6}, {7, 8}}).HeaderDataOffsetsZero(blank).Build());
        EXPECT_EQ(fcs.GetValue(2, 1), 7) << blank;
    }
    // Otherwise the HEADER places the data: a wrong $BEGINDATA is ignored.
    Tfcs fcs;
    // Byte 3 lies within the version text, so a loader that followed this keyword could not read
    // the 6 from there.
    LoadBytes(fcs, TwoParams({{5, 6}}).Omit("$BEGINDATA").Keyword("$BEGINDATA", "3").Build());
    EXPECT_EQ(fcs.GetValue(1, 2), 6);
    // FCS 2.0 has no such rule: blank offsets are not numbers.
    EXPECT_EQ(LoadError(TwoParams().Version("FCS2.0").HeaderDataOffsetsZero(true).Build()),
              "'' is not a valid integer value");
}

TEST(FcsReaderSegments, TextOffsetsAreChecked)
{
    // This copy is built for its length alone; changing the offsets in the HEADER leaves the
    // length as it is.
    const QByteArray good = TwoParams().Build();
    const qint64 size = good.size();
    struct Case { QString textStart, textEnd; };
    // The offsets are inclusive, so the last valid end is size - 1 and an end equal to size is
    // already one byte too far. The other cases have the end before the start, both offsets past
    // the file, and a negative start.
    const Case cases[] = {{"100", "90"}, {"58", QString::number(size)}, {QString::number(size + 10), QString::number(size + 20)},
                          {"-5", "60"}};
    for (const Case &c : cases) {
        const QString message = LoadError(TwoParams().HeaderOffsets(c.textStart, c.textEnd, "0", "0").Build());
        EXPECT_TRUE(message.startsWith("The TEXT segment of")) << message.toStdString();
    }
    EXPECT_EQ(LoadError(TwoParams().HeaderOffsets("x", "90", "0", "0").Build()), "'x' is not a valid integer value");
    // Ten bytes are enough to recognise the version, but the first offset field is then empty and
    // fails as a number.
    EXPECT_EQ(LoadError(QByteArray("FCS3.0    ")), "'' is not a valid integer value");
}

TEST(FcsReaderSegments, ShortDataSegments)
{
    // Integers past the end read 0; a value cut in half keeps the bytes that are there.
    Tfcs ints;
    // Five bytes hold the first event (01 01 02 02) and the low byte 03 of the next. That byte is
    // kept as 0x0003, and the event counts because part of it is there.
    LoadBytes(ints, TwoParams({{0x0101, 0x0202}, {0x0303, 0x0104}}).TruncateDataTo(5).Build());
    EXPECT_EQ(ints.EventCount, 2);
    EXPECT_EQ(ints.GetValue(1, 2), 0x0202);
    EXPECT_EQ(ints.GetValue(2, 1), 0x0003);
    EXPECT_EQ(ints.GetValue(2, 2), 0);

    // An event of which no byte is there is not an event of the file.
    Tfcs floats;
    // Six bytes hold one float of four bytes and half of the next, so two events count and the
    // third is dropped from the parameter's Count and the stored rows as well.
    LoadBytes(floats, FcsFixtureBuilder().DataType("F").Parameter(32, "1024").Events({{5}, {6}, {7}}).TruncateDataTo(6).Build());
    EXPECT_EQ(floats.EventCount, 2);
    EXPECT_EQ(floats.Parameters.Get(0)->Count, 2);
    EXPECT_EQ(floats.Values.Events(), 2);
    EXPECT_EQ(floats.GetValue(1, 1), 5);
    EXPECT_EQ(floats.GetValue(2, 1), 0);
    EXPECT_EQ(floats.GetValue(3, 1), -1);

    // Bit-packed data cut inside an event fail; cut between events they keep those before.
    EXPECT_EQ(LoadError(FcsFixtureBuilder().Parameter(10, "1024").Events({{1}, {2}, {3}}).TruncateDataTo(3).Build()),
              "Error in TbitsStream");
    // Two 12-bit values fill three bytes, so six bytes end exactly after the second event. In the
    // 10-bit case above, three bytes are 24 bits: two events and 4 bits of a third, which is an
    // error.
    Tfcs packed;
    LoadBytes(packed, FcsFixtureBuilder().Parameter(12, "4096").Parameter(12, "4096").Events({{1, 2}, {3, 4}, {5, 6}}).TruncateDataTo(6).Build());
    EXPECT_EQ(packed.EventCount, 2);
    EXPECT_EQ(packed.GetValue(2, 2), 4);

    // Data placed after the end of the file: no event is there, so the file holds zero cells.
    QByteArray file = TwoParams().Version("FCS2.0").Build();
    // Bytes 26 to 33 of the HEADER hold the start of the data as eight characters. The replacement
    // is just as long, so nothing else in the file moves.
    file.replace(26, 8, "  999999");
    EXPECT_EQ(LoadError(file), "File contains zero cells");
}

// Small files whose keywords claim far more data than they hold: only what the bytes can fill
// is allocated, and the user is told once, with the file's name and both counts.
TEST(FcsReaderSegments, ClaimsBeyondTheDataLoadWhatIsThere)
{
    // The values e * 16 + p run from 0 to 319 without repeating and stay below the range of 1024,
    // so a value read from the wrong place is noticed.
    std::vector<std::vector<double>> sixteen(20, std::vector<double>(16));
    for (int e = 0; e < 20; ++e)
        for (int p = 0; p < 16; ++p)
            sixteen[e][p] = e * 16 + p;
    FcsFixtureBuilder manyEvents;
    for (int p = 0; p < 16; ++p)
        manyEvents.Parameter(16, "1024");
    // EventCount comes after Events so that it replaces the true 20 in $TOT: 640 bytes of data
    // then claim 50 million events of 32 bytes.
    manyEvents.Events(sixteen).EventCount("50000000");

    // Four 10-bit values are five bytes: the data end between events.
    std::vector<std::vector<double>> tenBit;
    for (int e = 0; e < 30; ++e)
        tenBit.push_back({double(e), double(1023 - e), double(e * 7), 512});
    FcsFixtureBuilder packed;
    for (int p = 0; p < 4; ++p)
        packed.Parameter(10, "1024");
    // This count still fits a signed 32-bit integer, but at five bytes an event it stands for
    // 10,000,000,000 bytes, which does not.
    packed.Events(tenBit).EventCount("2000000000");

    QByteArray counts;
    // Each count is a four-byte little-endian number. The largest, 49 * 3 + 1 = 148, fits in the
    // first byte, so the other three are zero.
    for (quint32 c = 0; c < 50; ++c)
        counts += QByteArray::fromHex(QByteArray::number(c * 3 + 1, 16).rightJustified(2, '0') + "000000");
    const FcsFixtureBuilder histogram =
        FcsFixtureBuilder().Mode("U").Parameter(32, "134217728").RawData(counts).EventCount("100000");

    struct Case
    {
        const char *name;
        FcsFixtureBuilder builder;
        // For a histogram this stays at what $TOT says, 100000, because the stored rows are
        // channels and not events.
        qint32 events;   // EventCount after the load
        qint32 rows;     // values stored per parameter
        qint64 present, claimed;
        QString what;
    };
    const Case cases[] = {
        {"50,000,000 events in 1 KB", manyEvents, 20, 20, 20, 50000000, "events"},
        {"10-bit packed, huge $TOT", packed, 30, 30, 30, 2000000000, "events"},
        {"uncorrelated, $P1R 2^27", histogram, 100000, 50, 50, 134217728, "channel counts"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.builder.WriteTo(dir.filePath("claims.fcs"));
        RecordingNotifier notifier;
        Tfcs fcs;
        ASSERT_TRUE(fcs.LoadFromFile(path, false));
        EXPECT_EQ(fcs.EventCount, c.events);
        EXPECT_EQ(fcs.Values.Events(), c.rows);
        // At most, and not equal: an uncorrelated histogram has no gate values.
        EXPECT_LE(fcs.GateValues.Events(), c.rows);
        EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("The data segment of claims.fcs holds %1 of the %2 %3 "
                                                               "that its keywords claim; only those present were read.")
                                                    .arg(c.present)
                                                    .arg(c.claimed)
                                                    .arg(c.what)});
        // The comparison above does not end the test when it fails, so the index below needs a
        // guard against an empty list.
        if (notifier.messages.size() == 1) {
            EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Warning);
        }
    }

    // No event present, whatever $TOT claims, is a file of zero cells.
    EXPECT_EQ(LoadError(FcsFixtureBuilder().RawData("abcdefgh").EventCount("10").Build()), "File contains zero cells");
    // Here a parameter is described but the segment is empty. In the check before it there are
    // eight bytes, but no parameter that would give an event a size.
    EXPECT_EQ(LoadError(FcsFixtureBuilder().Parameter(16, "1024").RawData("").EventCount("10").Build()),
              "File contains zero cells");

    // The values that are there are read as from a complete file.
    Tfcs many, packedFcs, hist;
    LoadBytes(many, manyEvents.Build());
    for (int e = 0; e < 20; ++e)
        for (int p = 0; p < 16; ++p)
            ASSERT_EQ(many.GetValue(e + 1, p + 1), e * 16 + p);
    LoadBytes(packedFcs, packed.Build());
    for (int e = 0; e < 30; ++e)
        for (int p = 0; p < 4; ++p)
            ASSERT_EQ(packedFcs.GetValue(e + 1, p + 1), qint32(tenBit[e][p]));
    LoadBytes(hist, histogram.Build());
    // Count follows the 50 channels found in the file, not the range of 2^27.
    EXPECT_EQ(hist.Parameters.Get(0)->Count, 50);
    for (int c = 0; c < 50; ++c)
        ASSERT_EQ(hist.GetValue(c + 1, 1), c * 3 + 1);
    EXPECT_EQ(hist.GetValue(51, 1), -1);
}

TEST(FcsReaderSegments, ClaimsBeyondTheMemoryLimitFailWithAMessage)
{
    // An 8-bit parameter beside one of 20 range bits: every value is held in 32 bits, so the
    // events take twice the memory of the file.
    std::vector<std::vector<double>> events(1000, std::vector<double>{7, 70000});
    // An event takes 5 bytes in the file, 5,000 in total. In memory two 32-bit values and two gate
    // bytes make 10, so 10,000 bytes meet a limit of 8,192.
    const QByteArray file = FcsFixtureBuilder().Parameter(8, "256").Parameter(32, "1048576").Events(events).Build();
    // The file itself has to be below the limit; otherwise the refusal would say nothing about the
    // memory its decoded values need.
    ASSERT_LT(file.size(), 8 << 10);
    Tfcs::SetLoadMemoryLimit(8 << 10);
    const QString message = LoadError(file);
    // The limit is put back before anything is checked, because it is static and would otherwise
    // apply to the loads of later tests.
    Tfcs::SetLoadMemoryLimit(0);
    EXPECT_EQ(message, "Not enough memory to load the data stream");
    // With the limit at 0 the same bytes load, so the limit alone caused the refusal.
    EXPECT_EQ(LoadError(file), "");
}

TEST(FcsReaderSegments, HostileLayoutsAreRefusedWithAMessage)
{
    const QByteArray fcs3 = TwoParams().Build();
    const QByteArray fcs2 = TwoParams().Version("FCS2.0").Build();
    // The file with another DATA start in its HEADER.
    const auto withDataStart = [](QByteArray file, qint64 start) {
        // The lambda takes its file by value, so the replacement leaves the shared fcs2 and fcs3
        // bytes unchanged.
        return file.replace(26, 8, QByteArray::number(start).rightJustified(8, ' '));
    };
    // Bytes 18 to 25 of the HEADER hold the last byte of the TEXT, inclusive, so data that start
    // exactly there still overlap it.
    const qint64 textEnd = fcs3.mid(18, 8).trimmed().toLongLong();
    struct Case { const char *name; QByteArray file; QString message; };
    // The start at 0 uses the FCS 2.0 file because in FCS 3.0 a zero offset means that the
    // keywords place the data. For the widths, one field too wide is enough to refuse the file,
    // and the message names that parameter.
    const Case cases[] = {
        {"DATA at 0", withDataStart(fcs2, 0), "The DATA segment of the data stream begins inside its HEADER (at byte 0)"},
        {"DATA inside the HEADER", withDataStart(fcs3, 30),
         "The DATA segment of the data stream begins inside its HEADER (at byte 30)"},
        {"DATA inside the TEXT", withDataStart(fcs3, 60),
         QStringLiteral("The DATA segment of the data stream begins inside its TEXT segment (at byte 60; the TEXT "
                        "segment is bytes 58 to %1)")
             .arg(textEnd)},
        {"DATA at the TEXT's last byte", withDataStart(fcs3, textEnd),
         QStringLiteral("The DATA segment of the data stream begins inside its TEXT segment (at byte %1; the TEXT "
                        "segment is bytes 58 to %1)")
             .arg(textEnd)},
        // A 64-bit value through a 32-bit word would keep its top half (big-endian) or its low half.
        {"64 bits per word", FcsFixtureBuilder().ByteOrder("4,3,2,1").Parameter(64, "1024").Events({{5}}).Build(),
         "I cannot read values of 64 bits per word ($P1B); at most 32 are possible."},
        {"33 bits per word", FcsFixtureBuilder().Parameter(16, "1024").Parameter(33, "1024").Events({{5, 6}}).Build(),
         "I cannot read values of 33 bits per word ($P2B); at most 32 are possible."},
        {"64-bit histogram counts", FcsFixtureBuilder().Mode("U").Parameter(64, "4").RawData(QByteArray(32, 1)).EventCount("1").Build(),
         "I cannot read values of 64 bits per word ($P1B); at most 32 are possible."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoadError(c.file), c.message) << c.name;

    // LoadFromFile shows a width it cannot read, as it does an unknown byte order.
    QTemporaryDir dir;
    const QString path = FcsFixtureBuilder().ByteOrder("4,3,2,1").Parameter(64, "1024").Events({{5}}).WriteTo(dir.filePath("wide.fcs"));
    RecordingNotifier notifier;
    Tfcs fcs;
    EXPECT_FALSE(fcs.LoadFromFile(path, false));
    EXPECT_EQ(notifier.Texts(), QStringList{"I cannot read values of 64 bits per word ($P1B); at most 32 are possible. "
                                            "Sorry, I can't load wide.fcs"});
    // Loaded from a stream, the same kind of failure leaves as an exception with a type of its
    // own; LoadFromFile turns it into a message and returns false.
    EXPECT_THROW(LoadBytes(fcs, FcsFixtureBuilder().Parameter(40, "1024").Events({{5}}).Build()), E_InvalidBitsPerWord);
}

TEST(FcsReaderModes, UncorrelatedHistogramsStayInsideTheirRows)
{
    // Parameter 1 has 4 channels, parameter 2 has 8: each row holds 8.
    QByteArray data;
    // Counts are two bytes each, low byte first, and the channels of parameter 1 come before those
    // of parameter 2. Starting at 10 and 20 shows which parameter a count was read from.
    for (int c = 0; c < 4; ++c)
        data += char(10 + c), data += '\0';
    for (int c = 0; c < 8; ++c)
        data += char(20 + c), data += '\0';
    Tfcs fcs;
    LoadBytes(fcs, FcsFixtureBuilder().Mode("U").Parameter(16, "4").Parameter(16, "8").RawData(data).EventCount("100").Build());
    EXPECT_EQ(fcs.GetMode(), fm_Uncorrelated);
    EXPECT_EQ(fcs.Parameters.Get(0)->Count, 4);
    EXPECT_EQ(fcs.Parameters.Get(1)->Count, 8);
    EXPECT_EQ(fcs.Parameters.Get(1)->RangeBits, 3);
    // The counts are held in 32 bits although the fields have 16 and the ranges are tiny: a range
    // here gives the number of channels, not the size of a count.
    EXPECT_EQ(fcs.StorageWidth(), sw_32);
    EXPECT_EQ(fcs.GetValue(4, 1), 13);
    // Parameter 1 ends at channel 4, but the row is as long as the longest parameter, so channel 5
    // exists and reads 0 instead of running into the counts of parameter 2.
    EXPECT_EQ(fcs.GetValue(5, 1), 0);
    EXPECT_EQ(fcs.GetValue(8, 2), 27);
    EXPECT_EQ(fcs.GetValue(9, 2), -1); // $TOT claims 100 but only 8 channels are stored
    tCell cell;
    // Past the stored rows getwholecell throws, where GetValue answers -1.
    EXPECT_THROW(fcs.getwholecell(9, cell), Exception);
    EXPECT_TRUE(fcs.GateValues.IsEmpty());
}

TEST(FcsReaderModes, UnknownModeLetterKeepsTheMode)
{
    Tfcs fcs;
    LoadBytes(fcs, TwoParams().Mode("X").Build());
    EXPECT_EQ(fcs.GetMode(), fm_List);
    EXPECT_EQ(fcs.GetValue(2, 2), 4);
}

TEST(FcsReaderHeaderOnly, ReadsKeywordsAndParamCountOnly)
{
    Tfcs fcs;
    // The final argument stops the load after the keywords, so ParamCount comes from $PAR while
    // the parameter list and the values stay empty.
    LoadBytes(fcs, TwoParams().Keyword("$FIL", "x.fcs").Build(), true);
    EXPECT_EQ(fcs.ParamCount, 2);
    EXPECT_EQ(fcs.GetKeywordValue("FIL"), "x.fcs");
    EXPECT_EQ(fcs.EventCount, 0);
    EXPECT_EQ(fcs.GetValue(1, 1), -1);
    EXPECT_EQ(fcs.Parameters.Count(), 0);
    // Nothing past TEXT is looked at: broken data keywords do not matter.
    Tfcs broken;
    LoadBytes(broken, TwoParams().DataType("D").Omit("$TOT").Build(), true);
    EXPECT_EQ(broken.ParamCount, 2);
}

TEST(FcsReaderFile, MissingFileAndFileName)
{
    Tfcs fcs;
    try {
        // A missing file throws out of LoadFromFile; it does not return false as an unreadable
        // version does.
        fcs.LoadFromFile("/nonexistent/x.fcs", false);
        FAIL();
    } catch (const E_FcsLoad &e) {
        EXPECT_EQ(e.Message(), "/nonexistent/x.fcs\n\rDoes not exists!");
    }
    QTemporaryDir dir;
    const QString path = TwoParams().WriteTo(dir.filePath("good.fcs"));
    // The object whose load has just failed is used again, so a failure must leave it ready for
    // another load.
    EXPECT_TRUE(fcs.LoadFromFile(path, false));
    EXPECT_EQ(fcs.FileName, path);
    // LoadFromFile adds the path as a keyword of its own, which the fixture did not write.
    EXPECT_EQ(fcs.GetKeywordValue("$cyql_filename"), path);
    // TestFile answers with the same numbers as GetFcsVersion, and 3 also covers a file that does
    // not exist.
    EXPECT_EQ(Tfcs::TestFile(path), 2);
    EXPECT_EQ(Tfcs::TestFile(dir.filePath("none.fcs")), 3);
}

TEST(FcsReaderFile, TestFileTakesRegularFilesOnly)
{
    // A FIFO would block the open until a writer came; a folder is no data file either.
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe.fcs"));
    // This has to stop the test on failure: without the pipe TestFile would answer 3 for a missing
    // file and the check below would pass without testing anything.
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    EXPECT_EQ(Tfcs::TestFile(QString::fromLocal8Bit(fifo)), 3);
    EXPECT_EQ(Tfcs::TestFile(dir.path()), 3);
    EXPECT_EQ(Tfcs::TestFile(QStringLiteral("/dev/zero")), 3);
}

TEST(FcsReaderFile, OtherFailuresPropagate)
{
    QTemporaryDir dir;
    const QString path = TwoParams().Omit("$TOT").WriteTo(dir.filePath("notot.fcs"));
    RecordingNotifier notifier;
    Tfcs fcs;
    // Unlike an unknown version, byte order or bit width, a missing $TOT is left to the caller:
    // the exception passes through LoadFromFile and nothing is shown.
    EXPECT_THROW(fcs.LoadFromFile(path, false), Exception);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

} // namespace

namespace {

// More events than one decoding block (1024) and a data segment cut inside the last block, so
// that the block loops, their tails and the checked reads near the end all take part.
TEST(FcsReaderValues, EveryLayoutDecodesEveryValue)
{
    struct Layout { const char *name; QString type, order; std::vector<int> bits; QString range; };
    const Layout layouts[] = {
        {"int16 big-endian", "I", "4,3,2,1", {16, 16, 16}, "1024"},
        {"int8/16/32 little-endian", "I", "1,2,3,4", {8, 16, 32}, "256"},
        {"int32 big-endian", "I", "4,3,2,1", {32, 32, 32}, "1048576"},
        {"float big-endian", "F", "4,3,2,1", {32, 32, 32}, "1024"},
        {"float little-endian", "F", "1,2,3,4", {32, 32, 32}, "262144"},
        {"packed 10 bits", "I", "1,2,3,4", {10, 10, 10}, "1024"},
        {"packed 7/13/20 bits", "I", "1,2,3,4", {7, 13, 20}, "128"},
        // Big-endian packed values of 9 to 16 bits have their two low bytes exchanged.
        {"packed 12 bits big-endian", "I", "4,3,2,1", {12, 12, 12}, "4096"},
    };
    // 2600 is two full blocks of 1024 and a tail of 552.
    const int events = 2600;
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.name);
        FcsFixtureBuilder b;
        b.DataType(l.type).ByteOrder(l.order);
        for (int bits : l.bits)
            b.Parameter(bits, l.range);
        std::vector<std::vector<double>> values(events);
        quint32 seed = 12345;
        for (auto &event : values)
            for (int bits : l.bits) {
                // A fixed sequence gives the same values on each run. The arithmetic is unsigned,
                // so its overflow wraps in a defined way.
                seed = seed * 1103515245u + 12345u;
                // 32 bits get a case of their own because shifting 1u by 32 is undefined, and
                // because a limit of 0xFFFFFFFF would make limit + 1 zero and the remainder below
                // a division by zero.
                const quint32 limit = bits >= 32 ? 0x7FFFFFFFu : (1u << bits) - 1;
                event.push_back(double((seed >> 3) % (limit + 1u)));
            }
        b.Events(values);
        const qint64 whole = b.DataSegment().size();
        Tfcs fcs;
        LoadBytes(fcs, b.Build());
        const quint32 mask = quint32(l.range.toInt() - 1);
        for (int e = 0; e < events; ++e)
            for (int p = 0; p < int(l.bits.size()); ++p) {
                quint32 v = quint32(values[e][p]);
                if (l.bits[0] == 12 && l.order == "4,3,2,1")
                    v = ((v & 0xFF) << 8) | ((v >> 8) & 0xFF);
                // Many of the values exceed the range on purpose. With a range of 1024, 1500
                // becomes 1023 as a float and 1500 & 1023 = 476 as an integer.
                const quint32 expected = l.type == "F" ? std::min(v, mask) : (v & mask);
                ASSERT_EQ(fcs.GetValue(e + 1, p + 1), qint32(expected)) << e << "," << p;
                const int k = l.range.length() > 0 ? int(std::log2(l.range.toDouble())) : 0;
                // The gate byte is the value scaled to eight bits. With range 1024, k is 10 and
                // 700 >> 2 gives 175; with range 128, k is 7 and 100 << 1 gives 200; with range
                // 256 the value is unchanged.
                const quint32 byte = k > 8 ? expected >> (k - 8) : expected << (8 - k);
                ASSERT_EQ(fcs.GateValues.Get(e, p), uint8_t(byte)) << e << "," << p;
            }

        if (l.bits[0] % 8 != 0)
            continue; // packed data cut inside an event fail as a whole (tested elsewhere)
        Tfcs cut;
        // The builder is copied so that the cut does not alter b. Seven bytes are more than one
        // event of the 6-byte layout, exactly one of the 7-byte layout and part of one of the
        // 12-byte layouts.
        LoadBytes(cut, FcsFixtureBuilder(b).TruncateDataTo(whole - 7).Build());
        const int bytesPerEvent = int(whole / events);
        const int lastWhole = int((whole - 7) / bytesPerEvent); // events wholly present
        // Rounding up counts an event with at least one byte. At 12 bytes an event 31,193 bytes
        // remain, which gives 2599 whole events and 2600 present.
        const int present = int((whole - 7 + bytesPerEvent - 1) / bytesPerEvent); // with at least a byte
        const int lastParam = int(l.bits.size());
        EXPECT_EQ(cut.EventCount, present);
        EXPECT_EQ(cut.GetValue(lastWhole, 1), fcs.GetValue(lastWhole, 1));
        EXPECT_EQ(cut.GetValue(lastWhole, lastParam), fcs.GetValue(lastWhole, lastParam));
        // With 7-byte events the cut falls between two events, so both counts are 2599 and there
        // is no partial event to look at. With 12-byte events five bytes of the last one remain,
        // and none belong to its third parameter.
        if (present > lastWhole) {
            EXPECT_EQ(cut.GetValue(present, lastParam), 0);
        }
        EXPECT_EQ(cut.GetValue(present + 1, 1), -1);
    }
}

} // namespace

namespace {

// Inputs the fuzzer found.
TEST(FcsReaderFuzzFindings, UncorrelatedFileWithoutParameters)
{
    Tfcs fcs;
    // A list-mode file without parameters fails with zero cells, but in this mode the load
    // succeeds with nothing stored, so reading a value has to cope with an empty table.
    LoadBytes(fcs, FcsFixtureBuilder().Mode("U").RawData("xx").EventCount("5").Build());
    EXPECT_EQ(fcs.ParamCount, 0);
    EXPECT_EQ(fcs.GetValue(1, 1), -1);
}

} // namespace
