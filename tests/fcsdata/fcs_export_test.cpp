/*
 * Checks the ways events leave a Tfcs: raw 4Quor and 6Quor files, delimited text, and gated copies
 * into a second Tfcs. Each test builds its source in memory, exports a range of events and a list
 * of parameters, and compares the exact bytes or values; some also load the result again to show
 * that it survives the trip. Event and parameter numbers passed to the exports and to GetValue
 * count from 1, whereas Parameters.Get and GateValues.Get count from 0.
 */
#include "fcs_writer_test_helpers.h"

#include "support/recording_notifier.h"

#include <QTemporaryDir>

namespace {

// Three parameters of range 1024 and three events.
std::unique_ptr<Tfcs> ThreeParams()
{
    return Loaded(FcsFixtureBuilder()
                      .Parameter(16, "1024")
                      .Parameter(16, "1024")
                      .Parameter(16, "1024")
                      .Events({{0x101, 2, 0x203}, {4, 5, 6}, {700, 800, 900}})
                      .Build());
}

// --- raw exports --------------------------------------------------------------------------

TEST(FcsExportRaw, FourQuorAndSixQuorBytes)
{
    QTemporaryDir dir;
    const auto fcs = ThreeParams();
    const QString d8 = dir.filePath("a.d8"), d16 = dir.filePath("a.d16");
    fcs->ExportRaw(d8, IntList({3, 1}), 1, 2, "4quor"); // list order does not matter
    // 10-bit values scaled to 8 bits: 0x101 >> 2, 0x203 >> 2, 4 >> 2, 6 >> 2.
    EXPECT_EQ(ReadWholeFile(d8), QByteArray("\x40\x80\x01\x01\x01\x01", 6));
    // 6Quor has no end byte: two events of two 16-bit words give 8 bytes, low byte first, so 0x203
    // becomes 03 02. The length is passed to QByteArray because the data contains zero bytes, at
    // which a plain string would end.
    fcs->ExportRaw(d16, IntList({1, 3}), 1, 2, "6QUOR");
    EXPECT_EQ(ReadWholeFile(d16), QByteArray("\x01\x01\x03\x02\x04\x00\x06\x00", 8));
}

TEST(FcsExportRaw, EmptyRangesAndEventsOutsideTheFile)
{
    QTemporaryDir dir;
    const auto fcs = ThreeParams();
    const QString path = dir.filePath("a.d8");
    WriteWholeFile(path, "old");
    // First event 3 and last event 2 make an empty range, which still replaces the old contents
    // with an empty file.
    fcs->ExportRaw(path, IntList({1}), 3, 2, "4QUOR");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ReadWholeFile(path), QByteArray());
    // Events beyond the file and parameter numbers that are none are left out.
    fcs->ExportRaw(path, IntList({0, 2, 9}), -5, 100, "4QUOR");
    // Of 0, 2 and 9 just parameter 2 exists, and -5 to 100 is cut to events 1 to 3. Its values 2,
    // 5 and 800 become 0, 1 and 200 (0xC8) after >> 2, each followed by the end byte 01.
    EXPECT_EQ(ReadWholeFile(path), QByteArray("\x00\x01\x01\x01\xC8\x01", 6));
}

TEST(FcsExportRaw, LoadQuorReadsTheExportsBack)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    // Range 256 fits both formats, so nothing is shifted and the values must come back exactly.
    // The second event holds a 1, which equals the 4Quor end byte and must not be taken for it.
    const auto source = Loaded(FcsFixtureBuilder()
                                   .Parameter(8, "256")
                                   .Parameter(8, "256")
                                   .Events({{10, 250}, {0, 1}, {128, 77}, {255, 3}})
                                   .Build());
    const QString d8 = dir.filePath("b.d8"), d16 = dir.filePath("b.d16");
    source->ExportRaw(d8, IntList({1, 2}), 1, 4, "4QUOR");
    source->ExportRaw(d16, IntList({1, 2}), 1, 4, "6QUOR");

    Tfcs quor4;
    ASSERT_TRUE(quor4.LoadQuor(d8, "4QUOR"));
    EXPECT_EQ(AllValues(quor4), AllValues(*source));
    Tfcs quor6;
    // A 6Quor file does not tell its parameter count: these 16 bytes could be one, two, four or
    // eight parameters, so the caller supplies it.
    ASSERT_TRUE(quor6.LoadQuor(d16, "6QUOR", [](const QString &, qint64, int &count) {
        count = 2;
        return true;
    }));
    EXPECT_EQ(AllValues(quor6), AllValues(*source));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// --- delimited text -----------------------------------------------------------------------

TEST(FcsExportText, NamesThenValuesWithCrLf)
{
    QTemporaryDir dir;
    const auto fcs = ThreeParams();
    fcs->SetKeywordValue("$P3N", "FL1-H");
    const QString path = dir.filePath("a.txt");
    // Columns follow the order of the file and not of the list, and the header takes the names
    // from $PnN.
    fcs->ExportText(path, IntList({3, 1}), 2, 3, QLatin1Char(','));
    EXPECT_EQ(ReadWholeFile(path), "P1,FL1-H\r\n4,6\r\n700,900\r\n");
    fcs->ExportText(path, IntList({2}), 2, 1, QLatin1Char(','));
    EXPECT_EQ(ReadWholeFile(path), "P2\r\n");
}

TEST(FcsExportText, NoChosenParameterGivesEmptyLines)
{
    QTemporaryDir dir;
    const auto fcs = ThreeParams();
    const QString path = dir.filePath("a.txt");
    // One line end for the header and one for each of the three events.
    fcs->ExportText(path, tintlist(), 1, 3, QLatin1Char('\t'));
    EXPECT_EQ(ReadWholeFile(path), "\r\n\r\n\r\n\r\n");
}

TEST(FcsExportText, EveryStorageWidthAndWideDelimiters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    const auto narrow = Loaded(FcsFixtureBuilder().Parameter(8, "256").Parameter(8, "256").Events({{0, 255}}).Build());
    narrow->ExportText(path, IntList({1, 2}), 1, 1, QLatin1Char('\t'));
    EXPECT_EQ(ReadWholeFile(path), "P1\tP2\r\n0\t255\r\n");
    const auto wide = Loaded(FcsFixtureBuilder().Parameter(32, "4194304").Parameter(32, "4194304").Events({{4194303, 7}}).Build());
    wide->ExportText(path, IntList({1, 2}), 1, 1, QChar(0x00A7)); // "§": two bytes in UTF-8
    EXPECT_EQ(ReadWholeFile(path), QString("P1§P2\r\n4194303§7\r\n").toUtf8());
}

// --- gated copies -------------------------------------------------------------------------

TEST(FcsExportGated, ReducesValuesToTheChosenBits)
{
    const auto source = ThreeParams();
    Tfcs target;
    ASSERT_TRUE(source->ExportGated(target, 1, 3, 8, "", IntList({1, 3}), nullptr, nullptr));
    EXPECT_EQ(target.ParamCount, 2);
    EXPECT_EQ(target.EventCount, 3);
    // 10-bit values go to 8 bits by >> 2: 0x101 becomes 0x40, 4 and 6 both become 1, and 700 and
    // 900 become 175 and 225.
    EXPECT_EQ(AllValues(target), (std::vector<std::vector<qint32>>{{0x40, 0x80}, {1, 1}, {175, 225}}));
    EXPECT_EQ(target.GetKeywordValue("$P1B"), "8");
    EXPECT_EQ(target.GetKeywordValue("$P2R"), "256");
    EXPECT_EQ(target.GetKeywordValue("$TOT"), "3");
    EXPECT_EQ(target.GetKeywordValue("$PAR"), "2");
    EXPECT_EQ(target.GetKeywordValue("$P2N"), "P3"); // renumbered from parameter 3
    EXPECT_EQ(target.Parameters.Count(), 2);
    // The byte values are the source's.
    EXPECT_EQ(target.GateValues.Get(2, 1), source->GateValues.Get(2, 2));
    // The copy saves and reads back as it is.
    EXPECT_EQ(AllValues(*Reloaded(SavedBytes(target))), AllValues(target));
}

// Values shifted up to fill more bits take the range of those bits: a copy that kept the
// source's $PnR would hold values above it, which every reader masks or clamps.
TEST(FcsExportGated, ReducedCopyReadsBackWithEveryValue)
{
    std::vector<std::vector<double>> events;
    for (int e = 0; e < 300; ++e)
        events.push_back({double(e % 32), double((e * 37) % 1024), double((e * 11) % 256)});
    const auto source = Loaded(FcsFixtureBuilder()
                                   .Parameter(8, "32")
                                   .Parameter(16, "1024")
                                   .Parameter(8, "256")
                                   .Events(events)
                                   .Build());
    // shifts holds one entry per parameter, positive for left and negative for right. With 4 bits,
    // 31 >> 1, 1023 >> 6 and 255 >> 4 all give 15, the top of the range 16.
    struct Case { qint32 bits; std::vector<int> shifts; QString range; };
    // The shift of each parameter: left by bits - 5, right by 10 - bits, left by bits - 8.
    const Case cases[] = {{8, {3, -2, 0}, "256"}, {12, {7, 2, 4}, "4096"}, {16, {11, 6, 8}, "65536"}, {4, {-1, -6, -4}, "16"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        Tfcs copy;
        ASSERT_TRUE(source->ExportGated(copy, 1, 300, c.bits, "", IntList({1, 2, 3}), nullptr, nullptr));
        for (qint32 p = 1; p <= 3; ++p) {
            EXPECT_EQ(copy.GetKeywordValue(QStringLiteral("$P%1R").arg(p)), c.range);
            EXPECT_EQ(copy.Parameters.Get(p - 1)->RangeBits, c.bits);
        }
        const auto back = Reloaded(SavedBytes(copy));
        ASSERT_EQ(back->EventCount, 300);
        for (qint32 e = 1; e <= 300; ++e)
            for (qint32 p = 1; p <= 3; ++p) {
                const qint32 value = source->GetValue(e, p);
                const int shift = c.shifts[std::size_t(p - 1)];
                // Shifting by a negative count is undefined in C++, so the sign chooses the
                // direction.
                const qint32 expected = shift >= 0 ? value << shift : value >> -shift;
                ASSERT_EQ(copy.GetValue(e, p), expected) << e << "," << p;
                ASSERT_EQ(back->GetValue(e, p), expected) << e << "," << p;
            }
    }
}

TEST(FcsExportGated, KeepsBitsAndAppliesTheGate)
{
    const auto source = ThreeParams();
    Tfcs target;
    ThresholdGate gate(5);
    // The gate drops the event {4, 5, 6} and keeps the other two, so $TOT is 2 and not 3.
    ASSERT_TRUE(source->ExportGated(target, 1, 3, -1, "1A2", IntList({1, 2, 3}), nullptr, &gate));
    EXPECT_EQ(gate.compiled, "1A2");
    EXPECT_EQ(AllValues(target), (std::vector<std::vector<qint32>>{{0x101, 2, 0x203}, {700, 800, 900}}));
    EXPECT_EQ(target.GetKeywordValue("$P1B"), "16");
    EXPECT_EQ(target.GetKeywordValue("$P1R"), "1024");
    EXPECT_EQ(target.GetKeywordValue("$TOT"), "2");
    // Part of the range, and a range beyond the file.
    ASSERT_TRUE(source->ExportGated(target, 2, 99, -1, "", IntList({2}), nullptr, nullptr));
    // The last event 99 is cut to 3. The target still held the gated copy, which is replaced and
    // not extended.
    EXPECT_EQ(AllValues(target), (std::vector<std::vector<qint32>>{{5}, {800}}));
}

TEST(FcsExportGated, BitsAboveThirtyTwoAreRefusedBeforeTheTargetChanges)
{
    const auto source = ThreeParams();
    Tfcs target;
    target.Keywords = QStringList{"$KEEP=1"};
    try {
        source->ExportGated(target, 1, 3, 33, "", IntList({1}), nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Cannot export to greater than 32 bits");
    }
    EXPECT_EQ(target.Keywords, QStringList{"$KEEP=1"});
    // An export into the source itself is refused with an exception.
    EXPECT_THROW(source->ExportGated(*source, 1, 3, -1, "", IntList({1}), nullptr, nullptr), Exception);
}

TEST(FcsExportGated, CompensatedCopyDropsStoredCompensation)
{
    const auto source = Loaded(FcsFixtureBuilder()
                                   .Parameter(16, "1024")
                                   .Parameter(16, "1024")
                                   .Events({{10, 20}, {30, 40}})
                                   .Keyword("CQC_VER", "2")
                                   .Keyword("CQC_NUM", "1")
                                   .Keyword("CQC_0TRG", "1")
                                   .Build());
    ShiftCompensation compensation(0, 100);
    Tfcs plain, compensated;
    ASSERT_TRUE(source->ExportGated(plain, 1, 2, -1, "", IntList({1, 2}), nullptr, nullptr));
    EXPECT_EQ(plain.GetKeywordValue("CQC_VER"), "2");
    // The set adds 100 to the first parameter, so 10 and 30 become 110 and 130. The copy stores
    // these results as its own values; keeping the CQC_ keywords or the set would let them be
    // compensated a second time.
    ASSERT_TRUE(source->ExportGated(compensated, 1, 2, -1, "", IntList({1, 2}), &compensation, nullptr));
    EXPECT_EQ(AllValues(compensated), (std::vector<std::vector<qint32>>{{110, 20}, {130, 40}}));
    EXPECT_EQ(compensated.GetKeywordValue("CQC_VER"), "");
    EXPECT_EQ(compensated.GetKeywordValue("CQC_0TRG"), "");
    EXPECT_EQ(compensated.Compensation, nullptr);
    // The source's own values stay as they were.
    EXPECT_EQ(source->GetValue(1, 1), 10);
}

} // namespace
