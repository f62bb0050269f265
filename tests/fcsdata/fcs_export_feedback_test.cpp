// Raw exports keep each value's scale, and every export or save reports its progress per
// block of events and can be stopped, leaving its target as it was.

#include "fcs_writer_test_helpers.h"

#include "support/file_size_limit.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

namespace {

// --- raw formats keep the scale ------------------------------------------------------------

TEST(FcsExportRawScale, ValuesOfWiderRangesAreShiftedNotCut)
{
    // The shift follows from the range, not from the storage width in bits: range 1024 stored in
    // 16 bits loses 2 bits in 4Quor, not 8.
    struct Case
    {
        const char *tag;
        QString range;
        int bits;
        qint32 value;
        quint32 written; // the value read back from the file
    };
    const Case cases[] = {
        {"4QUOR", "1024", 16, 1023, 255},  // 10 bits into 8: >> 2 (the low byte would be 255 too)
        {"4QUOR", "1024", 16, 300, 75},    // where the low byte gives 44
        {"4QUOR", "256", 8, 200, 200},     // fits: unchanged
        {"4QUOR", "65536", 16, 65535, 255}, // >> 8
        {"6QUOR", "1024", 16, 1023, 1023}, // fits 16 bits
        {"6QUOR", "262144", 32, 262143, 65535}, // 18 bits into 16: >> 2
        {"6QUOR", "262144", 32, 70000, 17500},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.tag), c.range).arg(c.value).toStdString());
        const auto fcs = Loaded(FcsFixtureBuilder().Parameter(c.bits, c.range).Events({{double(c.value)}}).Build());
        const QString path = dir.filePath(QStringLiteral("v.raw"));
        ASSERT_TRUE(fcs->ExportRaw(path, IntList({1}), 1, 1, QLatin1String(c.tag)));
        const QByteArray bytes = ReadWholeFile(path);
        const bool quor4 = QLatin1String(c.tag) == QLatin1String("4QUOR");
        ASSERT_EQ(bytes.size(), 2); // one value and the 4Quor end byte, or one 16-bit word
        // 6Quor words have their low byte first: 1023 is stored as FF 03 and comes back as 0xFF |
        // 0x03 << 8. The quint8 casts are needed because char may be signed, and FF would
        // otherwise widen to a number with all its upper bits set.
        const quint32 back = quor4 ? quint8(bytes[0]) : quint32(quint8(bytes[0])) | quint32(quint8(bytes[1])) << 8;
        EXPECT_EQ(back, c.written);
        if (quor4)
            EXPECT_EQ(bytes[1], '\x01');
    }
}

// --- progress and stopping -------------------------------------------------------------------

constexpr qint32 kEvents = 200000;

// Both columns are taken modulo 1024 to stay inside the declared range, and the factor 7 makes
// them differ.
std::unique_ptr<Tfcs> LargeFile()
{
    std::vector<std::vector<double>> events;
    events.reserve(kEvents);
    for (qint32 e = 0; e < kEvents; ++e)
        events.push_back({double(e % 1024), double((e * 7) % 1024)});
    return Loaded(FcsFixtureBuilder().Parameter(16, "1024").Parameter(16, "1024").Events(events).Build());
}

// Records the fractions; answers false on the call numbered stopAt (1-based; 0 never).
struct Progress
{
    int stopAt = 0;
    std::vector<double> fractions;
    // The returned function holds a pointer to this object, so the Progress must outlive the write
    // it is passed to. The fraction is recorded before the comparison, so the stopping call is
    // counted too: with stopAt 2, the first call compares 1 < 2 and goes on, the second compares 2
    // < 2 and stops.
    TExportFeedback Feedback()
    {
        return [this](double f) {
            fractions.push_back(f);
            return stopAt == 0 || int(fractions.size()) < stopAt;
        };
    }
};

using Writer = std::function<bool(Tfcs &, const QString &, const TExportFeedback &)>;

struct WriterCase
{
    const char *name;
    Writer write;
};

// A row added here goes through the progress, stop and full-disk tests without further code.
const WriterCase kWriters[] = {
    {"4Quor",
     [](Tfcs &f, const QString &p, const TExportFeedback &fb) {
         return f.ExportRaw(p, IntList({1, 2}), 1, kEvents, QStringLiteral("4Quor"), fb);
     }},
    {"6Quor",
     [](Tfcs &f, const QString &p, const TExportFeedback &fb) {
         return f.ExportRaw(p, IntList({1, 2}), 1, kEvents, QStringLiteral("6Quor"), fb);
     }},
    {"text",
     [](Tfcs &f, const QString &p, const TExportFeedback &fb) {
         return f.ExportText(p, IntList({1, 2}), 1, kEvents, QLatin1Char('\t'), fb);
     }},
    {"wide text",
     [](Tfcs &f, const QString &p, const TExportFeedback &fb) {
         // The section sign takes two bytes in UTF-8, so this row covers a delimiter that is not a
         // single byte.
         return f.ExportText(p, IntList({1, 2}), 1, kEvents, QChar(0x00A7), fb);
     }},
    {"FCS", [](Tfcs &f, const QString &p, const TExportFeedback &fb) { return f.SaveToFile(p, true, fb); }},
};

QStringList FolderEntries(const QTemporaryDir &dir)
{
    // Hidden entries are included so that a leftover temporary file with a leading dot is also
    // found.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(FcsExportFeedback, CalledOncePerBlockWithGrowingFractions)
{
    const auto fcs = LargeFile();
    QTemporaryDir dir;
    for (const WriterCase &w : kWriters) {
        SCOPED_TRACE(w.name);
        Progress progress;
        const QString path = dir.filePath(QStringLiteral("out"));
        ASSERT_TRUE(w.write(*fcs, path, progress.Feedback()));
        // 200,000 events are four blocks of 65,536.
        ASSERT_EQ(progress.fractions.size(), 4u);
        EXPECT_DOUBLE_EQ(progress.fractions[0], 0.0);
        // A fraction is the share of events finished before the block starts: 0, then 65,536 /
        // 200,000 = 0.32768, and 0.98304 for the last block of 3,392 events. No call reports 1.0.
        EXPECT_NEAR(progress.fractions[1], 65536.0 / kEvents, 1e-9);
        EXPECT_NEAR(progress.fractions[3], 3 * 65536.0 / kEvents, 1e-9);
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
}

TEST(FcsExportFeedback, AStopLeavesTheTargetAndNoTemporaryFile)
{
    const auto fcs = LargeFile();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.out"));
    const QByteArray before("the file that was there");
    for (const WriterCase &w : kWriters) {
        SCOPED_TRACE(w.name);
        // Written anew for each writer, so damage done by one row cannot show up as a failure of
        // the next.
        WriteWholeFile(path, before);
        Progress progress;
        progress.stopAt = 2; // the second block
        EXPECT_FALSE(w.write(*fcs, path, progress.Feedback()));
        EXPECT_EQ(progress.fractions.size(), 2u);
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(FolderEntries(dir), QStringList{QStringLiteral("target.out")});
    }
    // A save that was stopped does not take the new name.
    EXPECT_NE(fcs->FileName, path);
}

TEST(FcsExportFeedback, AFullDiskLeavesTheTargetAndNoTemporaryFile)
{
    RecordingNotifier notifier;
    const auto fcs = LargeFile();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.out"));
    const QByteArray before("the file that was there");
    for (const WriterCase &w : kWriters) {
        SCOPED_TRACE(w.name);
        WriteWholeFile(path, before);
        bool raised = false;
        {
            // The smallest output, 4Quor, takes 200,000 events times 3 bytes = 600,000 bytes, so
            // each writer runs into the limit. The inner block lifts it again before the target is
            // read and the next row starts.
            ScopedFileSizeLimit limit(100000);
            try {
                w.write(*fcs, path, {});
            } catch (const Exception &) {
                raised = true;
            }
        }
        // A failed write has to throw; a false return means that the feedback asked for a stop.
        EXPECT_TRUE(raised);
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(FolderEntries(dir), QStringList{QStringLiteral("target.out")});
    }
}

TEST(FcsExportFeedback, AStoppedGatedCopyLeavesTheTargetUnchanged)
{
    const auto fcs = LargeFile();
    Tfcs target;
    target.Keywords = QStringList{QStringLiteral("$KEEP=1")};
    Progress progress;
    progress.stopAt = 2;
    // The copy goes to another Tfcs in memory. -1 leaves the bits as they are, and with no gate
    // text, compensation or gate object all events qualify.
    EXPECT_FALSE(fcs->ExportGated(target, 1, kEvents, -1, QString(), IntList({1}), nullptr, nullptr,
                                  progress.Feedback()));
    EXPECT_EQ(progress.fractions.size(), 2u);
    EXPECT_EQ(target.Keywords, QStringList{QStringLiteral("$KEEP=1")});
    EXPECT_EQ(target.EventCount, 0);

    // The same target takes a complete copy after the stop, so the stop must not leave it in a
    // half-built state.
    Progress whole;
    ASSERT_TRUE(fcs->ExportGated(target, 1, kEvents, -1, QString(), IntList({1}), nullptr, nullptr, whole.Feedback()));
    EXPECT_EQ(whole.fractions.size(), 4u);
    EXPECT_EQ(target.EventCount, kEvents);
}

} // namespace
