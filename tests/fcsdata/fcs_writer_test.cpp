/*
 * Checks the FCS writer mainly by saving a Tfcs, reading the bytes back and comparing values and
 * keywords, and where the layout matters by looking at the bytes themselves. Sources come from the
 * fixture builder, from real files or from ThreeBy1000, which builds one in memory. Further groups
 * cover the HEADER offsets, the choice and doubling of the TEXT delimiter, refusals, saves that
 * fail without harming the old file, files too large for the HEADER, and the bit widths written. A
 * refused save reports to the user and yields no bytes, while other failures raise an exception.
 */
#include "fcs_writer_test_helpers.h"

#include "fcsdata/fcs_writer_internal.h"
#include "support/recording_notifier.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// --- read(write(x)) == x -------------------------------------------------------------------

struct RoundTripCase
{
    const char *name;
    // $PnB of the source, one entry per parameter; range applies to all of them.
    std::vector<int> bits;
    QString range;
    QString dataType;
    std::vector<std::vector<double>> events;
    // $PnB expected in the saved file. It differs from bits where the source is packed, since the
    // writer uses whole widths of 8, 16 or 32.
    std::vector<int> writtenBits;
};

// GoogleTest finds this overload by argument lookup and prints the case by name; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

class FcsWriterRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(FcsWriterRoundTrip, ReadsBackTheSameValuesAndKeywords)
{
    const RoundTripCase &c = GetParam();
    FcsFixtureBuilder builder;
    for (const int b : c.bits)
        builder.Parameter(b, c.range);
    // The slash in $CELLS is the writer's preferred delimiter, so every case also passes through
    // the handling of delimiters in values.
    builder.DataType(c.dataType).Events(c.events).Keyword("$CELLS", "CD4+/CD8-").Keyword("$SRC", "tube 1");
    const auto source = Loaded(builder.Build());

    const QByteArray written = SavedBytes(*source);
    // A refused save gives an empty array; stopping here keeps that from turning into a confusing
    // read error below.
    ASSERT_FALSE(written.isEmpty());
    const auto back = Reloaded(written);
    EXPECT_EQ(AllValues(*back), AllValues(*source));
    EXPECT_EQ(back->EventCount, source->EventCount);
    EXPECT_EQ(back->StorageWidth(), source->StorageWidth());
    EXPECT_EQ(back->GetKeywordValue("$CELLS"), "CD4+/CD8-");
    EXPECT_EQ(back->GetKeywordValue("$SRC"), "tube 1");
    for (std::size_t p = 0; p < c.writtenBits.size(); ++p) {
        // Keywords count parameters from 1, Parameters.Get from 0, hence p + 1 here and p in the
        // next check.
        EXPECT_EQ(back->GetKeywordValue(QStringLiteral("$P%1B").arg(p + 1)), QString::number(c.writtenBits[p]));
        // The range must survive even where the stored width grows: a 10-bit parameter is stored
        // in 16 bits and still has its old RangeBits.
        EXPECT_EQ(back->Parameters.Get(int(p))->RangeBits, source->Parameters.Get(int(p))->RangeBits);
    }
    // Saving the copy again gives the same bytes: nothing drifts from one save to the next.
    EXPECT_EQ(SavedBytes(*back), written);
}

// Each case is compared with its source as loaded, not with the numbers listed here. In the Float
// case 1.9 has already become a whole number when the source was read, and the copy has to match
// that.
INSTANTIATE_TEST_SUITE_P(
    Sources, FcsWriterRoundTrip,
    ::testing::Values(
        RoundTripCase{"Int8", {8, 8}, "256", "I", {{0, 255}, {17, 3}, {128, 1}}, {8, 8}},
        RoundTripCase{"Int16", {16, 16, 16}, "1024", "I", {{1023, 0, 5}, {512, 77, 1}}, {16, 16, 16}},
        RoundTripCase{"Int32", {32}, "262144", "I", {{262143}, {70000}, {0}}, {32}},
        RoundTripCase{"Float", {32, 32}, "1024", "F", {{1.9, 1023.5}, {0, 7.2}}, {32, 32}},
        // Packed sources are written at the next whole width and read back unchanged.
        RoundTripCase{"Packed10", {10, 10}, "1024", "I", {{1023, 1}, {512, 0}, {3, 1000}}, {16, 16}},
        RoundTripCase{"Packed12And20", {12, 20}, "4096", "I", {{4095, 4000}, {1, 2}}, {16, 32}},
        RoundTripCase{"Packed4", {4, 4}, "16", "I", {{15, 0}, {7, 9}}, {8, 8}}),
    [](const auto &info) { return std::string(info.param.name); });

// Keywords that the writer sets itself.
bool WriterOwned(const QString &line)
{
    static const QStringList names = {"$BYTEORD", "$BEGINDATA", "$ENDDATA", "$BEGINANALYSIS", "$ENDANALYSIS",
                                      "$BEGINSTEXT", "$ENDSTEXT", "$NEXTDATA", "$TOT"};
    // Takes the text before the first "=", so an "=" inside a value does no harm.
    const QString name = line.section('=', 0, 0);
    // Covers $P1B, $P12B and so on, which change when packed data are widened. What stands between
    // $P and B is not checked, so any other name of that shape is left out of the comparison as
    // well.
    return names.contains(name) || (name.startsWith("$P") && name.endsWith("B"));
}

// Keeps the order of the list, so comparing two results also catches keywords that were moved.
QStringList OtherKeywords(const Tfcs &fcs)
{
    QStringList out;
    for (const QString &line : fcs.Keywords)
        if (!WriterOwned(line))
            out << line;
    return out;
}

TEST(FcsWriterRoundTrip, RealFilesKeepEveryValueAndKeyword)
{
    for (const char *name : {"gml2_set1__data1.fcs", "fcsparser__MACSQuant_FCS2.0.fcs",
                             "cytoflow__System_II_listmode_extra_bits_D10-D15.LMD", "fcsparser__Fortessa_FCS3.0.fcs",
                             "cytoflow__Beckman_Coulter_-_Cyan.fcs", "controls/060909.001"}) {
        SCOPED_TRACE(name);
        Tfcs source;
        ASSERT_TRUE(source.LoadFromFile(TestDataPath(QStringLiteral("fcs/") + name), false));
        // Source and copy are compared through the reader; the reader itself is checked against
        // independent values in the tests for real files.
        const auto back = Reloaded(SavedBytes(source));
        EXPECT_EQ(back->Version, source.Version);
        EXPECT_EQ(back->ParamCount, source.ParamCount);
        EXPECT_EQ(AllValues(*back), AllValues(source));
        EXPECT_EQ(OtherKeywords(*back), OtherKeywords(source));
    }
}

// --- HEADER and TEXT ----------------------------------------------------------------------

// A new FCS 2.0 file of 3 parameters of 16 bits and 1000 events.
std::unique_ptr<Tfcs> ThreeBy1000()
{
    auto fcs = std::make_unique<Tfcs>();
    fcs->EventCount = 1000;
    fcs->InitNew(3, 16);
    fcs->AllocateValues(1000, 3, sw_16);
    // SetRawValue counts events and parameters from 0, unlike GetValue. The largest value is 999 *
    // 7 + 2 = 6995, well within 16 bits, and the three values of an event differ, so swapped
    // parameters would be noticed.
    for (qint32 e = 0; e < 1000; ++e)
        for (qint32 p = 0; p < 3; ++p)
            fcs->SetRawValue(e, p, (e * 7 + p) % 65536);
    fcs->CalcAllGateValues();
    return fcs;
}

TEST(FcsWriterHeader, HeaderBytesOfASmallFile)
{
    auto fcs = ThreeBy1000();
    // Pad the TEXT to exactly 400 bytes with a comment.
    fcs->SetKeywordValue("$COM", "x");
    // Measures the TEXT with a one-letter comment. The new comment replaces that letter, hence the
    // + 1: a TEXT of 350 bytes would get 51 letters and grow by 50.
    const qint64 length = TextSegment(SavedBytes(*fcs)).size();
    fcs->SetKeywordValue("$COM", QString(int(400 - length + 1), QLatin1Char('x')));
    const QByteArray file = SavedBytes(*fcs);
    ASSERT_EQ(TextSegment(file).size(), 400);
    // Offsets are inclusive. The HEADER takes 10 + 6 x 8 = 58 bytes, so a TEXT of 400 runs from 58
    // to 457, and 1000 x 3 x 2 = 6000 data bytes run from 458 to 6457. The last two fields are 0
    // because there is no ANALYSIS segment.
    EXPECT_EQ(file.left(58), QByteArray("FCS2.0    ") + "      58     457     458    6457       0       0");
    EXPECT_EQ(file.size(), 6458);
    EXPECT_EQ(file.at(58), '/');
    EXPECT_EQ(file.at(457), '/');
}

TEST(FcsWriterHeader, VersionTextFollowsTheFileVersion)
{
    auto fcs = ThreeBy1000();
    // Version is a small index: 0, 1 and 2 stand for FCS 1.0, 2.0 and 3.0. The reader must turn
    // the text back into the same index.
    for (const auto &[version, text] : {std::pair{0, "FCS1.0    "}, {1, "FCS2.0    "}, {2, "FCS3.0    "}}) {
        fcs->Version = uint8_t(version);
        const QByteArray file = SavedBytes(*fcs);
        EXPECT_EQ(file.left(10), QByteArray(text));
        EXPECT_EQ(Reloaded(file)->Version, version);
    }
}

TEST(FcsWriterHeader, DataAreLittleEndianInParameterOrder)
{
    // The source is big-endian and mixes a 16-bit with an 8-bit parameter, so the test sees both
    // the swap of bytes and whether events are packed without padding.
    const auto fcs = Loaded(FcsFixtureBuilder()
                                .Version("FCS2.0")
                                .ByteOrder("4,3,2,1")
                                .Parameter(16, "1024")
                                .Parameter(8, "256")
                                .Events({{0x0102, 0x03}, {0x0304, 0xFE}})
                                .Build());
    const QByteArray file = SavedBytes(*fcs);
    const auto h = HeaderNumbers(file);
    // The end offset is inclusive, hence + 1. Each event takes 3 bytes: 0x0102 becomes 02 01,
    // followed by the single byte 03.
    EXPECT_EQ(file.mid(h[2], h[3] - h[2] + 1), QByteArray("\x02\x01\x03\x04\x03\xFE", 6));
    // This looks at the source object, not at a copy: saving also brings its own $BYTEORD in line
    // with what was written.
    EXPECT_EQ(fcs->GetKeywordValue("$BYTEORD"), "1,2,3,4");
}

TEST(FcsWriterText, DelimiterInValuesIsDoubledAndEmptyValuesAreOneBlank)
{
    // Every printable candidate occurs in a value: "/" stays and is doubled inside values.
    const QString everyCandidate = "/\\|!#~^`@%&*+;:?<>\"'";
    auto fcs = ThreeBy1000();
    // Lines go straight into the list in its stored form, NAME=value.
    fcs->Keywords.append("$COM=a/b");
    fcs->Keywords.append("$EMPTY=");
    fcs->Keywords.append("$AFTER=kept");
    fcs->Keywords.append("$EDGE=/start and end/");
    fcs->Keywords.append("$ALL=" + everyCandidate);
    const QByteArray text = TextSegment(SavedBytes(*fcs));
    EXPECT_TRUE(text.startsWith('/'));
    EXPECT_TRUE(text.contains("/$COM/a//b/"));
    // An empty value needs the blank. Without it two delimiters would meet, which reads as one
    // escaped delimiter and would run $EMPTY and $AFTER together.
    EXPECT_TRUE(text.contains("/$EMPTY/ /$AFTER/kept/"));
    const auto back = Reloaded(SavedBytes(*fcs));
    EXPECT_EQ(back->GetKeywordValue("$COM"), "a/b");
    // The reader removes the blank again, so the value comes back empty.
    EXPECT_EQ(back->GetKeywordValue("$EMPTY"), "");
    EXPECT_EQ(back->GetKeywordValue("$AFTER"), "kept");
    // The hard case for doubling: the file holds $EDGE///start and end///. A reader that pairs
    // delimiters from the left would see a keyword named $EDGE/, which is why a delimiter found
    // nowhere in the keywords is preferred when there is one.
    EXPECT_EQ(back->GetKeywordValue("$EDGE"), "/start and end/");
    EXPECT_EQ(back->GetKeywordValue("$ALL"), everyCandidate);
}

TEST(FcsWriterText, BuildTextSegmentTable)
{
    using fcswriter::BuildTextSegment;
    // Without keywords the opening delimiter still stands.
    EXPECT_EQ(BuildTextSegment({}), "/");
    EXPECT_EQ(BuildTextSegment({"$A=1", "$B=x y"}), "/$A/1/$B/x y/");
    // A line without "=" is treated like one with an empty value: both get the blank.
    EXPECT_EQ(BuildTextSegment({"$A=", "$B"}), "/$A/ /$B/ /");
    // A line without a name is dropped, and other text is written as UTF-8, in which µ takes two
    // bytes.
    EXPECT_EQ(BuildTextSegment({"=orphan", "$C=µ"}), QByteArray("/$C/") + QString("µ").toUtf8() + "/");
    // A "/" anywhere, in a value or a name: the first candidate that occurs nowhere.
    EXPECT_EQ(BuildTextSegment({"$A=1", "$B=x/y"}), "\\$A\\1\\$B\\x/y\\");
    // Names count as well as values when a free delimiter is looked for.
    EXPECT_EQ(BuildTextSegment({"$A/B=1"}), "\\$A/B\\1\\");
    EXPECT_EQ(BuildTextSegment({"$A=/", "$B=a\\b"}), "|$A|/|$B|a\\b|");
    EXPECT_EQ(BuildTextSegment({"$A=/|", "$B=a\\b!", "$C=#"}), "~$A~/|~$B~a\\b!~$C~#~");
    // With every candidate in use the choice falls back to "/", and only then is a delimiter
    // inside a value doubled.
    EXPECT_EQ(BuildTextSegment({"$A=/\\|!#~^`@%&*+;:?<>\"'"}), "/$A///\\|!#~^`@%&*+;:?<>\"'/");
}

// Reads the keywords of an FCS file as the FCS 3.1 TEXT rules have it, and nothing of this
// program: the HEADER through struct, the delimiter the TEXT's first byte, a doubled
// delimiter one character of a keyword or value. Prints {"delimiter": ..., "keywords": [[name, value], ...]}.
const char *const kIndependentTextReader = R"py(
import json, struct, sys
data = open(sys.argv[1], 'rb').read()
version, text_begin, text_end = struct.unpack('6s4x8s8s', data[:26])
text = data[int(text_begin):int(text_end) + 1]
delim = text[:1]
words, word, i = [], b'', 1
while i < len(text):
    c = text[i:i + 1]
    if c == delim and text[i + 1:i + 2] == delim:
        word += delim
        i += 2
    elif c == delim:
        words.append(word)
        word = b''
        i += 1
    else:
        word += c
        i += 1
pairs = [[words[k].decode('utf-8'), words[k + 1].decode('utf-8')] for k in range(0, len(words) - 1, 2)]
print(json.dumps({'delimiter': delim.decode('latin-1'), 'keywords': pairs}))
)py";

TEST(FcsWriterText, ValuesHoldingTheDelimiterReadTheSameInEveryReader)
{
    const std::pair<QString, QString> values[] = {
        {"$FILENAME", "/data/run 1/tube.fcs"}, // a path: begins with "/"
        {"$COM", "ends with/"},
        {"$ONLY", "/"},
        {"$TWO", "//"},
        {"$MID", "CD4+/CD8-"},
        {"$SPILL", "2,FL1-A,FL2-A,1,0.12,0.03,1"},
    };
    auto fcs = ThreeBy1000();
    for (const auto &[name, value] : values)
        fcs->SetKeywordValue(name, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("slashes.fcs");
    ASSERT_TRUE(fcs->SaveToFile(path, true));
    // The values contain slashes but no backslash, so the second candidate serves and nothing has
    // to be doubled.
    EXPECT_EQ(TextSegment(ReadWholeFile(path)).left(1), "\\");

    Tfcs back;
    ASSERT_TRUE(back.LoadFromFile(path, false));
    for (const auto &[name, value] : values)
        EXPECT_EQ(back.GetKeywordValue(name), value) << name.toStdString();

    const QString python = QStandardPaths::findExecutable("python3");
    // The checks with this program's own reader come first, so they still count on a machine
    // without python3; the skip ends the test here.
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed: the independent reader cannot run";
    QProcess process;
    process.start(python, {"-c", kIndependentTextReader, path});
    // Returns false on a timeout and also when the process could not start, so the exit code below
    // belongs to a finished run.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    EXPECT_EQ(result["delimiter"].toString(), "\\");
    // Both readers see the same keywords, in the same order, with the same values.
    QStringList independent;
    // Brings the independent result into the form of Keywords: names in upper case, values without
    // outer blanks. The trim also turns the blank written for an empty value back into nothing.
    for (const QJsonValue &pair : result["keywords"].toArray())
        independent << pair[0].toString().toUpper() + "=" + pair[1].toString().trimmed();
    // Compares whole lists, so a keyword that only one reader sees, or sees in another place,
    // fails the test.
    EXPECT_EQ(independent, back.Keywords);
    for (const auto &[name, value] : values)
        EXPECT_TRUE(independent.contains(name + "=" + value)) << name.toStdString();
}

// --- refusals -----------------------------------------------------------------------------

TEST(FcsWriterRefusal, UncorrelatedFileIsNotSaved)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    const QString path = dir.filePath("hist.fcs");
    WriteWholeFile(path, "old contents");
    Tfcs fcs;
    // Mode U holds a histogram for each parameter instead of events: two of 4 channels at 2 bytes,
    // 16 bytes in all.
    LoadBytes(fcs, FcsFixtureBuilder().Mode("U").Parameter(16, "4").Parameter(16, "4").RawData(QByteArray(16, 1)).EventCount("4").Build());
    fcs.FileName = "/elsewhere/hist.fcs";
    // The refusal is a return value of false with a message, not an exception. The existing target
    // and the object's FileName both stay as they were.
    EXPECT_FALSE(fcs.SaveToFile(path, false));
    EXPECT_EQ(notifier.Texts(), QStringList{"Cytoquill currently can only save listmode files"});
    EXPECT_EQ(ReadWholeFile(path), "old contents");
    EXPECT_EQ(fcs.FileName, "/elsewhere/hist.fcs");
    // Comes after the check of the messages, since this is a second refused save.
    EXPECT_TRUE(SavedBytes(fcs).isEmpty());
}

TEST(FcsWriterRefusal, UnknownDataTypeRaises)
{
    auto fcs = ThreeBy1000();
    // Unlike the uncorrelated file above, an unsupported data type raises. The try block is there
    // to compare the message, which EXPECT_THROW does not do.
    fcs->SetKeywordValue("$DATATYPE", "D");
    try {
        SavedBytes(*fcs);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "I can only handle FCS files with data type I or F");
    }
}

TEST(FcsWriterRefusal, HeaderOnlyFileCannotBeSaved)
{
    Tfcs fcs;
    LoadBytes(fcs, TwoParams().Build(), true);
    // A header-only load has no event values in memory, so saving must raise rather than produce a
    // file without them.
    EXPECT_THROW(SavedBytes(fcs), Exception);
}

// --- atomic saving ------------------------------------------------------------------------

TEST(FcsWriterSave, WritesTheFileAndTakesItsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.fcs");
    WriteWholeFile(path, "old contents");
    auto fcs = ThreeBy1000();
    fcs->FileName = "old.fcs";
    // The second argument decides about FileName: true leaves it alone, as for a copy, and false
    // makes the target the object's new name.
    EXPECT_TRUE(fcs->SaveToFile(path, true));
    EXPECT_EQ(fcs->FileName, "old.fcs"); // kept on request
    EXPECT_TRUE(fcs->SaveToFile(path, false));
    EXPECT_EQ(fcs->FileName, path);
    EXPECT_FALSE(fcs->Modified);
    // The file equals a fresh save to memory, so both ways of saving must give the same bytes.
    EXPECT_EQ(ReadWholeFile(path), SavedBytes(*fcs));
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.fcs"}); // no temporary left
}

TEST(FcsWriterSave, FailedSaveRaisesAndChangesNothing)
{
    QTemporaryDir dir;
    auto fcs = ThreeBy1000();
    fcs->FileName = "before.fcs";
    // A folder that does not exist, and a target that is a folder.
    QDir(dir.path()).mkdir("folder");
    for (const QString &path : {dir.filePath("missing/out.fcs"), dir.filePath("folder")}) {
        // FileName may change only after the file is in place; otherwise a failed save would leave
        // the object pointing at a file that was never written.
        EXPECT_THROW(fcs->SaveToFile(path, false), EInOutError) << path.toStdString();
        EXPECT_EQ(fcs->FileName, "before.fcs");
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
}

TEST(FcsWriterSave, WriteFailingHalfwayLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.fcs");
    WriteWholeFile(path, "old contents");
    auto fcs = ThreeBy1000();
    fcs->FileName = "before.fcs";
    {
        // The data alone take 6000 bytes, so the write starts and then breaks off. The limit
        // applies only inside these braces and is lifted before the checks that follow.
        ScopedFileSizeLimit limit(1000); // the disk fills up after 1000 bytes
        EXPECT_THROW(fcs->SaveToFile(path, false), EInOutError);
        // The exports must keep the same promise as SaveToFile, so they are aimed at the same
        // existing file.
        EXPECT_THROW(fcs->ExportText(path, IntList({1, 2, 3}), 1, 1000, QLatin1Char(',')), EInOutError);
        EXPECT_THROW(fcs->ExportRaw(path, IntList({1, 2, 3}), 1, 1000, "6QUOR"), EInOutError);
    }
    EXPECT_EQ(ReadWholeFile(path), "old contents");
    EXPECT_EQ(fcs->FileName, "before.fcs");
    // An aborted write must also clean up after itself: out.fcs is the only entry left, hidden
    // ones included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.fcs"});
}

TEST(FcsWriterSave, OlderVersionsRefuseFilesTheHeaderCannotDescribe)
{
    RecordingNotifier notifier;
    Tfcs fcs;
    // HEADER offsets have 8 characters, so 99,999,999 is the largest that fits. The data alone
    // reach past it, whatever the length of the TEXT.
    fcs.EventCount = 100000000; // 100,000,000 bytes of data with one 8-bit parameter
    fcs.InitNew(1, 8);
    fcs.AllocateValues(fcs.EventCount, 1, sw_8);
    fcs.FileName = "/data/big.fcs";
    EXPECT_TRUE(SavedBytes(fcs).isEmpty());
    // Must be an ASSERT, because the next check reads the first message.
    ASSERT_EQ(notifier.messages.size(), 1);
    // The message shows the bare file name, although FileName holds a full path.
    EXPECT_EQ(notifier.messages[0].text,
              "big.fcs is too large for an FCS 2.0 file (more than 99,999,999 bytes). Only FCS 3.0 files can be that large.");
}

// --- segment keywords and large files ------------------------------------------------------

qint64 Keyword(const QByteArray &file, const char *name)
{
    Tfcs fcs;
    LoadBytes(fcs, file, true);
    // Gives -1 for a keyword that is absent or empty, so that callers can tell it from a stored 0.
    // Text that is no number gives 0.
    return fcs.GetKeywordValue(name).isEmpty() ? -1 : fcs.GetKeywordValue(name).toLongLong();
}

TEST(FcsWriterSegments, Fcs30OffsetsAreTheRealOnes)
{
    // Stale offsets of a source must not be copied; the filler walks the data start across
    // the 999/1000 boundary, where the digits of $BEGINDATA change the TEXT's length.
    for (int filler = 700; filler < 760; ++filler) {
        const auto fcs = Loaded(TwoParams()
                                    .Keyword("$NEXTDATA", "123456")
                                    .Keyword("$BEGINANALYSIS", "99")
                                    .Keyword("$COM", QString(filler, QLatin1Char('c')))
                                    .Build());
        // Plants a wrong offset after loading, so a writer that copied the keyword would be
        // caught.
        fcs->SetKeywordValue("$BEGINDATA", "5");
        const QByteArray file = SavedBytes(*fcs);
        const auto h = HeaderNumbers(file);
        // Keyword and HEADER must name the same byte, and the data must end with the file.
        ASSERT_EQ(Keyword(file, "$BEGINDATA"), h[2]) << filler;
        ASSERT_EQ(Keyword(file, "$ENDDATA"), h[3]) << filler;
        ASSERT_EQ(h[3], file.size() - 1);
        // Segments that the writer does not produce are set to 0; the 123456 and 99 of the source
        // would point to nothing in the new file.
        EXPECT_EQ(Keyword(file, "$NEXTDATA"), 0);
        EXPECT_EQ(Keyword(file, "$BEGINANALYSIS"), 0);
        EXPECT_EQ(Keyword(file, "$ENDSTEXT"), 0);
    }
}

TEST(FcsWriterSegments, OlderVersionsDropSegmentKeywords)
{
    const auto fcs = Loaded(TwoParams().Keyword("$BEGINSTEXT", "10").Build()); // FCS 3.0 source with $BEGINDATA
    // Turns the FCS 3.0 source into an FCS 2.0 file. There -1 means that the keyword is gone, not
    // that it is 0, and the values must be found through the HEADER alone.
    fcs->Version = 1;
    const QByteArray file = SavedBytes(*fcs);
    EXPECT_EQ(Keyword(file, "$BEGINDATA"), -1);
    EXPECT_EQ(Keyword(file, "$ENDDATA"), -1);
    EXPECT_EQ(Keyword(file, "$BEGINSTEXT"), -1);
    EXPECT_EQ(AllValues(*Reloaded(file)), AllValues(*fcs));
}

TEST(FcsWriterSegments, TotFollowsTheEventsWritten)
{
    const auto fcs = Loaded(TwoParams({{1, 2}, {3, 4}, {5, 6}}).Build());
    // A $TOT that disagrees with the object must not matter: the copy has the three events held in
    // memory.
    fcs->SetKeywordValue("$TOT", "99");
    EXPECT_EQ(Reloaded(SavedBytes(*fcs))->EventCount, 3);
}

TEST(FcsWriterSegments, PlacementOfLargeFiles)
{
    using fcswriter::PlaceSegments;
    // Arguments are the version, the length of the TEXT and the length of the data. The data start
    // at 58 + 400 = 458 and end at 458 + 6000 - 1 = 6457.
    const auto small = PlaceSegments(1, 400, 6000);
    EXPECT_TRUE(small.fits);
    EXPECT_TRUE(small.dataInHeader);
    EXPECT_EQ(small.dataEnd, 6457);

    // The last byte at exactly 99,999,999 still fits the HEADER.
    const auto edge = PlaceSegments(1, 400, 99999999 - 457);
    EXPECT_TRUE(edge.fits);
    EXPECT_EQ(edge.dataEnd, 99999999);

    // FCS 3.0 can give the place of the data in $BEGINDATA and $ENDDATA, so the segment still
    // fits. The HEADER then holds 0 for both data fields, while dataStart and dataEnd keep the
    // real offsets.
    const auto large30 = PlaceSegments(2, 400, 100000000);
    EXPECT_TRUE(large30.fits);
    EXPECT_FALSE(large30.dataInHeader);
    EXPECT_EQ(fcswriter::HeaderBytes(2, large30),
              QByteArray("FCS3.0    ") + "      58     457       0       0       0       0");
    EXPECT_EQ(large30.dataStart, 458); // for $BEGINDATA
    EXPECT_EQ(large30.dataEnd, 100000457);

    // Versions 0 and 1 have no such keywords to fall back on, so the same size is refused.
    EXPECT_FALSE(PlaceSegments(1, 400, 100000000).fits);
    EXPECT_FALSE(PlaceSegments(0, 400, 100000000).fits);
    // The keywords are themselves in the TEXT, so the TEXT can be found through the HEADER alone.
    // Here it would end at 58 + 100000000 - 1, past the limit, in spite of the tiny data.
    EXPECT_FALSE(PlaceSegments(2, 100000000, 10).fits); // the TEXT must lie within reach
}

TEST(FcsWriterSegments, Fcs30DataPlacedByKeywordsAloneReadBack)
{
    // What the writer emits beyond 99,999,999 bytes, at a size a test can afford: the
    // HEADER's DATA fields 0 and the data found through $BEGINDATA.
    const auto fcs = Loaded(TwoParams({{10, 20}, {30, 40}}).Build());
    QByteArray file = SavedBytes(*fcs);
    // The two data fields follow the version (10 bytes) and the two TEXT fields (16 bytes), at 26
    // to 41. The replacement has the same 16 bytes, so no other offset shifts.
    file.replace(26, 16, QByteArray("       0       0"));
    EXPECT_EQ(AllValues(*Reloaded(file)), AllValues(*fcs));
}

// --- written widths ---------------------------------------------------------------------

TEST(FcsWriterWidths, RangeWiderThanStatedBitsIsWrittenWideEnough)
{
    auto fcs = ThreeBy1000();
    // The new parameter is the fourth, and its number is passed on to SetParameterValues.
    const qint32 n = fcs->AddParameter(1, 1024); // $PnB 8 with $PnR 1024
    tintlist values;
    // The values run from 0 to 999. In 8 bits those above 255 would be lost, for instance 300
    // would come back as 44.
    for (qint32 e = 0; e < fcs->EventCount; ++e)
        values.AddInt(e % 1024);
    ASSERT_TRUE(fcs->SetParameterValues(n, values));
    const auto back = Reloaded(SavedBytes(*fcs));
    // A range of 1024 takes 10 bits, and the next whole width is 16. The width written follows the
    // range here, not the smaller $PnB.
    EXPECT_EQ(back->GetKeywordValue("$P4B"), "16");
    EXPECT_EQ(AllValues(*back), AllValues(*fcs));
}

} // namespace
