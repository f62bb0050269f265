/*
 * Loads sample FCS files through Tfcs and compares the result with values that were obtained
 * without this program. The table kFiles drives the main test: every row is loaded in full and
 * then again as header only, and both loads must agree on the keywords. Two more tests cover files
 * that are refused and a file cut short, where the reader keeps what it can and tells the user
 * when whole events are missing. Messages to the user are caught by a RecordingNotifier that is
 * created before the load it watches.
 */
#include "fcs_test_helpers.h"

#include "support/byte_fixtures.h"
#include "support/recording_notifier.h"

#include <QTemporaryDir>
#include "support/test_support.h"

namespace {

// Event and parameter both count from 1, as GetValue expects: {13367, 8, 174} is parameter 8 of
// event 13367.
struct Sample
{
    qint32 event, param, value;
};

// One row of the table. The samples lean towards the first and last events, because a wrong data
// offset, event size or byte order shows up there.
struct RealFile
{
    const char *name;
    qint32 params, events;
    int storageWidth;
    std::vector<Sample> samples;
};

// Expected values were read with Python's struct module straight from the files: the HEADER's
// data offset (or $BEGINDATA when the HEADER leaves it blank), the file's byte order, integers
// masked to their range bits, floats truncated and held to 0 .. range - 1.
const RealFile kFiles[] = {
    {"gml2_set1__data1.fcs", 8, 13367, sw_16, {{1, 1, 323}, {1, 8, 0}, {2, 2, 43}, {13367, 1, 244}, {13367, 8, 174}, {6684, 5, 76}}},
    {"flowcal__Data001.fcs", 6, 20949, sw_16, {{1, 1, 369}, {2, 2, 148}, {20949, 1, 375}, {20949, 6, 374}, {10475, 4, 618}}},
    {"fcsparser__MACSQuant_FCS2.0.fcs", 16, 10000, sw_16, {{1, 1, 0}, {2, 2, 2}, {10000, 1, 20}, {10000, 16, 0}}},
    // Raw words 34015, 36163 ... carry flag bits above the 10-bit range.
    {"cytoflow__System_II_listmode_extra_bits_D10-D15.LMD", 6, 10358, sw_16,
     {{1, 1, 223}, {1, 6, 224}, {2, 2, 274}, {10358, 1, 669}, {10358, 6, 507}, {5180, 4, 802}}},
    // Event 1 parameter 10 is -36.72: held at 0.
    {"fcsparser__Fortessa_FCS3.0.fcs", 11, 11585, sw_32,
     {{1, 1, 1312}, {1, 3, 153640}, {1, 10, 0}, {2, 2, 297}, {11585, 1, 68172}, {11585, 11, 991}, {5793, 6, 69513}}},
    {"cytoflow__Beckman_Coulter_-_Cyan.fcs", 12, 5789, sw_16,
     {{1, 1, 334}, {1, 12, 2}, {2, 2, 0}, {5789, 1, 50861}, {5789, 12, 8064}, {2895, 7, 40683}}},
    {"fcsparser__fake_large_fcs.fcs", 11, 11585, sw_32, {{1, 1, 1312}, {2, 2, 297}, {11585, 1, 68172}, {5793, 6, 69513}}},
    {"cytoflow__Yeast_B1_B01.fcs", 9, 1000, sw_32, {{1, 1, 3720}, {1, 9, 2}, {2, 2, 6119}, {1000, 1, 4490}, {501, 5, 4291}}},
    {"controls/060909.001", 7, 10000, sw_16, {{1, 1, 554}, {1, 7, 176}, {2, 2, 77}, {10000, 7, 264}, {5001, 4, 130}}},
    {"controls/060909.002", 7, 8805, sw_16, {{1, 1, 482}, {8805, 7, 210}, {4403, 4, 667}}},
    {"controls/060909.003", 7, 7485, sw_16, {{1, 1, 449}, {7485, 7, 273}, {3743, 4, 698}}},
    {"controls/060909.004", 7, 10000, sw_16, {{1, 1, 471}, {10000, 7, 642}, {5001, 4, 205}}},
    {"controls/060909.005", 7, 10000, sw_16, {{1, 1, 448}, {10000, 7, 406}, {5001, 4, 239}}},
};

TEST(FcsRealFiles, LoadWithIndependentlyCheckedValues)
{
    for (const RealFile &f : kFiles) {
        SCOPED_TRACE(f.name);
        RecordingNotifier notifier;
        Tfcs fcs;
        const QString path = TestDataPath(QStringLiteral("fcs/") + f.name);
        ASSERT_TRUE(fcs.LoadFromFile(path, false));
        // A clean load is silent, so a message here means that the reader took a complete file for
        // a damaged one.
        EXPECT_TRUE(notifier.messages.isEmpty());
        EXPECT_EQ(fcs.ParamCount, f.params);
        EXPECT_EQ(fcs.EventCount, f.events);
        EXPECT_EQ(fcs.Parameters.Count(), f.params);
        EXPECT_EQ(fcs.StorageWidth(), f.storageWidth);
        for (const Sample &s : f.samples)
            EXPECT_EQ(fcs.GetValue(s.event, s.param), s.value) << s.event << "," << s.param;
        // Asks for the last event, the one that an event count or size off by one would push
        // outside the data.
        tCell cell;
        fcs.getwholecell(f.events, cell);
        EXPECT_EQ(cell.count, f.params);

        // The header-only load must give the same keyword list, so reading the data may neither
        // add nor change a keyword.
        Tfcs header;
        ASSERT_TRUE(header.LoadFromFile(path, true));
        EXPECT_EQ(header.ParamCount, f.params);
        EXPECT_EQ(header.Keywords, fcs.Keywords);
    }
}

TEST(FcsRealFiles, FilesThatAreNotRead)
{
    for (const char *name : {"flowio__G11.fcs", "fcsparser__corrupted_not_fcs.fcs"}) {
        RecordingNotifier notifier;
        Tfcs fcs;
        const QString path = TestDataPath(QStringLiteral("fcs/") + name);
        // Refusal is reported in two ways, by the return value and by exactly one message that
        // carries the full path; TestFile answers 3 for the same files.
        EXPECT_FALSE(fcs.LoadFromFile(path, false)) << name;
        EXPECT_EQ(notifier.Texts(), QStringList{path + " is not a valid FCS file"});
        EXPECT_EQ(Tfcs::TestFile(path), 3);
    }
}

// 7 parameters of 16 bits, 10,000 events; the data segment ends with the file.
TEST(FcsRealFiles, TruncatedFileKeepsTheEventsItHolds)
{
    const QString source = TestDataPath("fcs/controls/060909.001");
    Tfcs whole;
    ASSERT_TRUE(whole.LoadFromFile(source, false));
    const QByteArray bytes = ReadWholeFile(source);
    // Bytes 34 to 41 of the HEADER hold the offset of the last data byte, counted inclusively.
    // Unless it is the file's last byte, cutting the end would not cut event values and the sums
    // below would be wrong.
    ASSERT_EQ(bytes.mid(34, 8).trimmed().toLongLong(), bytes.size() - 1);
    const qint32 events = whole.EventCount;
    QTemporaryDir dir;

    // The last event loses its last two values: they read 0, every other value is kept.
    {
        const QString path = dir.filePath("cut.001");
        // 4 bytes are two 16-bit values, parameters 6 and 7 of the last event. An event that is
        // partly present still counts.
        WriteWholeFile(path, bytes.left(bytes.size() - 4));
        RecordingNotifier notifier;
        Tfcs cut;
        ASSERT_TRUE(cut.LoadFromFile(path, false));
        EXPECT_TRUE(notifier.messages.isEmpty());
        ASSERT_EQ(cut.EventCount, events);
        // ASSERT rather than EXPECT: a shifted reading would otherwise report up to 70,000
        // failures.
        for (qint32 e = 1; e <= events; ++e)
            for (qint32 p = 1; p <= 7; ++p)
                ASSERT_EQ(cut.GetValue(e, p), e == events && p >= 6 ? 0 : whole.GetValue(e, p)) << e << "," << p;
    }
    // One event more is gone: the file has one event fewer, and the user is told.
    {
        const QString path = dir.filePath("short.001");
        // One event is 7 x 2 = 14 bytes. Taking 18 removes event 10000 whole and, as above, the
        // last two values of event 9999.
        WriteWholeFile(path, bytes.left(bytes.size() - 14 - 4));
        RecordingNotifier notifier;
        Tfcs cut;
        ASSERT_TRUE(cut.LoadFromFile(path, false));
        ASSERT_EQ(cut.EventCount, events - 1);
        EXPECT_EQ(cut.Parameters.Get(6)->Count, events - 1);
        // $TOT keeps the count that the file claims, 10000; EventCount and the parameter's Count
        // follow the data.
        EXPECT_EQ(cut.GetKeywordValue("$TOT"), QString::number(events));
        EXPECT_EQ(cut.GetValue(events - 2, 7), whole.GetValue(events - 2, 7));
        EXPECT_EQ(cut.GetValue(events - 1, 5), whole.GetValue(events - 1, 5));
        EXPECT_EQ(cut.GetValue(events - 1, 6), 0);
        // An event outside the file reads -1, which keeps it apart from a missing value inside a
        // partial event, which reads 0.
        EXPECT_EQ(cut.GetValue(events, 1), -1);
        EXPECT_EQ(notifier.Texts(), QStringList{"The data segment of short.001 holds 9999 of the 10000 events that its "
                                                "keywords claim; only those present were read."});
    }
}

TEST(FcsRealFiles, LastKeywordWithAnEmptyValue)
{
    Tfcs fcs;
    ASSERT_TRUE(fcs.LoadFromFile(TestDataPath("fcs/gml2_set1__data1.fcs"), true));
    ASSERT_FALSE(fcs.Keywords.isEmpty());
    // An empty value keeps its place in the list as "NAME=", so the last keyword is not dropped
    // for want of a value.
    EXPECT_TRUE(fcs.Keywords.last().endsWith('=')) << fcs.Keywords.last().toStdString();
}

} // namespace
