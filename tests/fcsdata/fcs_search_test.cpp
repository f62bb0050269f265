/*
 * Runs TFcsFileSearch over small folder trees built in temporary directories, and checks the
 * condition rows on their own. A search is started with its parameters and then driven by repeated
 * Step calls, each with a time budget, until Step returns false. The tree holds traps on purpose:
 * a link that loops back, a FIFO, a hidden folder and a text file with a matching name. The last
 * tests need no folder tree and fix how a row compares its values and how rows combine.
 */
#include "fcsdata/fcs_search.h"

#include "fcs_test_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

QString WriteFcs(const QString &path, const QString &tot, const QString &cyt)
{
    // Writes a file of one parameter and one event. The text passed as tot is stored under $SRC
    // and does not affect the event count.
    FcsFixtureBuilder b;
    b.Parameter(16, "1024").Events({{1}}).Keyword("$CYT", cyt).Keyword("$SRC", tot);
    return b.WriteTo(path);
}

// Drives a search to its end and returns the bare file names, sorted so that the order in which
// folders are visited does not matter. Duplicates are kept, so a file reached twice would show.
// The same search object may be run again, which relies on Start dropping the earlier results.
QStringList RunToEnd(TFcsFileSearch &search, const TFcsSearchParams &params)
{
    search.Start(params);
    int steps = 0;
    // The cap turns a search that never ends into a failed Finished check instead of a test that
    // hangs.
    while (search.Step(5ms) && ++steps < 100000) {
    }
    EXPECT_TRUE(search.Finished());
    QStringList found = search.Results();
    for (QString &f : found)
        f = QFileInfo(f).fileName();
    found.sort();
    return found;
}

class SearchTreeTest : public ::testing::Test
{
protected:
    // Failing ASSERTs here keep the test body from running on half a tree. Three files are real
    // FCS files; notes.fcs matches the mask but not the format, so it must be missing from the
    // results.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        QDir(root).mkpath("sub/.hidden");
        QDir(root).mkpath("other");
        WriteFcs(root + "/A.FCS", "1", "CYTO-A");
        WriteFcs(root + "/sub/b.fcs", "2", "other");
        WriteFcs(root + "/sub/.hidden/c.fcs", "3", "CYTO-A");
        QFile text(root + "/other/notes.fcs");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a data file at all");
        text.close();
        // A loop through a link to a folder above, and a FIFO that would block whoever opens it.
        ASSERT_EQ(symlink(root.toLocal8Bit().constData(), (root + "/sub/loop").toLocal8Bit().constData()), 0);
        // The name matches the mask, so the search must see that this is no regular file before it
        // opens it: opening a FIFO for reading waits for a writer.
        ASSERT_EQ(mkfifo((root + "/other/pipe.fcs").toLocal8Bit().constData(), 0600), 0);
        params.Folder = root;
        params.Mask = "*.fcs";
    }

    QTemporaryDir dir;
    QString root;
    TFcsFileSearch search;
    TFcsSearchParams params;
};

TEST_F(SearchTreeTest, EndsSkipsTheFifoAndFindsByMaskWithoutCase)
{
    // Each name appears once although sub/loop leads back to the root, and the mask *.fcs finds
    // A.FCS too.
    EXPECT_EQ(RunToEnd(search, params), (QStringList{"A.FCS", "b.fcs", "c.fcs"}));
    // Results holds full paths; only the helper shortens them.
    EXPECT_TRUE(search.Results().contains(root + "/A.FCS"));

    params.IncludeSubfolders = false;
    EXPECT_EQ(RunToEnd(search, params), (QStringList{"A.FCS"}));

    params.IncludeSubfolders = true;
    params.Mask = "*.*"; // every name, also those without a dot
    EXPECT_EQ(RunToEnd(search, params), (QStringList{"A.FCS", "b.fcs", "c.fcs"}));
}

TEST_F(SearchTreeTest, ConditionsFilterOnHeaderValues)
{
    // Relation and operator stay at the row's defaults. The value is in lower case while the files
    // hold CYTO-A, so the match must ignore case.
    TSearchConditionRow row;
    row.Keyword = "$CYT";
    row.Value = "cyto-a";
    params.Conditions = {row};
    EXPECT_EQ(RunToEnd(search, params), (QStringList{"A.FCS", "c.fcs"}));
}

TEST_F(SearchTreeTest, BetweenTodayAndTodayFindsThisMorningsFile)
{
    // One minute after midnight. With From and To on the same day, a window that ended at the
    // start of To would be empty and miss this file.
    const QDateTime morning = QDate::currentDate().startOfDay().addSecs(60);
    const QDateTime lastWeek = QDate::currentDate().addDays(-7).startOfDay().addSecs(3600);
    for (const auto &[name, when] : {std::pair{QString("/A.FCS"), morning}, std::pair{QString("/sub/b.fcs"), lastWeek},
                                     std::pair{QString("/sub/.hidden/c.fcs"), lastWeek}}) {
        QFile f(root + name);
        // setFileTime needs an open file. ReadWrite leaves the contents alone, where WriteOnly
        // would truncate the FCS file to nothing.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    params.DateWindow = TFcsSearchParams::TDateWindow::Between;
    params.From = params.To = QDate::currentDate();
    EXPECT_EQ(RunToEnd(search, params), (QStringList{"A.FCS"}));

    params.DateWindow = TFcsSearchParams::TDateWindow::PreviousDays;
    // The two older files are 7 days old: a window of 3 days leaves them out, one of 8 takes them
    // in.
    params.Days = 3;
    EXPECT_EQ(RunToEnd(search, params), (QStringList{"A.FCS"}));
    params.Days = 8;
    EXPECT_EQ(RunToEnd(search, params), (QStringList{"A.FCS", "b.fcs", "c.fcs"}));
}

TEST(SearchStop, AStopAfterFiftyEntriesVisitsNoFurther)
{
    QTemporaryDir dir;
    for (int i = 0; i < 120; ++i)
        QFile(dir.path() + QString("/f%1.txt").arg(i)).open(QIODevice::WriteOnly);
    TFcsFileSearch search;
    TFcsSearchParams params;
    params.Folder = dir.path();
    // Stop is called from inside the callback, in the middle of a Step, and must take effect
    // before the next entry. The count passed in already includes the current entry.
    search.OnEntry = [&search](qint64 visited) {
        if (visited == 50)
            search.Stop();
    };
    search.Start(params);
    // The budget of 10 seconds is far more than 120 entries need, so the false comes from the stop
    // and not from the clock.
    EXPECT_FALSE(search.Step(10s));
    EXPECT_EQ(search.EntriesVisited(), 50);
    // A stopped search stays stopped: another Step does not pick up the remaining 70 entries.
    EXPECT_FALSE(search.Step(10s));
    EXPECT_EQ(search.EntriesVisited(), 50);
}

// Whole numbers on both sides compare by value, so 10000 is greater than 9999 although its text
// sorts first. If either side is no whole number, both are compared as texts: "9.5" beats "10"
// because 9 sorts after 1.
TEST(SearchConditions, ComparesNumbersAsNumbersAndElseAsUpperCasedTexts)
{
    const struct
    {
        const char *fileValue;
        uint8_t relation;
        const char *value;
        bool holds;
    } cases[] = {
        {"10000", TSearchConditionRow::relGreater, "9999", true},
        {"10000", TSearchConditionRow::relLessEqual, "9999", false},
        {"CYTO-A", TSearchConditionRow::relEqual, "cyto-a", true},
        {"CYTO-A", TSearchConditionRow::relNotEqual, "cyto-a", false},
        {"9.5", TSearchConditionRow::relGreater, "10", true}, // 9.5 is no whole number: texts
        {"9", TSearchConditionRow::relGreater, "10", false},
        {"", TSearchConditionRow::relLess, "a", true},
        {"99999999999", TSearchConditionRow::relGreaterEqual, "99999999998", true}, // beyond 32 bits
        {"5", TSearchConditionRow::relLess, "-3", false},
    };
    for (const auto &c : cases) {
        TSearchConditionRow row;
        row.Relation = c.relation;
        row.Value = QString::fromLatin1(c.value);
        EXPECT_EQ(row.Holds(QString::fromLatin1(c.fileValue)), c.holds) << c.fileValue << " " << c.value;
    }
}

TEST(SearchConditions, CombineStrictlyLeftToRight)
{
    Tfcs fcs;
    // A row holds when its keyword equals 1, so A and C are true and B is false. The keywords are
    // enough for this, hence the header-only load.
    LoadBytes(fcs, TwoParams().Keyword("A", "1").Keyword("B", "0").Keyword("C", "1").Build(), true);
    auto row = [](uint8_t op, const char *keyword) {
        TSearchConditionRow r;
        r.BoolOperator = op;
        r.Keyword = keyword;
        r.Value = "1";
        return r;
    };
    using R = TSearchConditionRow;
    // A AND B OR C = (A AND B) OR C: true; with precedence it would be the same here, so the
    // second case tells them apart: C OR A AND B = (C OR A) AND B: false, where precedence says true.
    EXPECT_TRUE(FcsMatchesConditions(fcs, {row(R::opAnd, "A"), row(R::opAnd, "B"), row(R::opOr, "C")}));
    // Step by step: C gives true, OR A stays true, AND B gives false. With precedence it would be
    // C OR (A AND B), which is true.
    EXPECT_FALSE(FcsMatchesConditions(fcs, {row(R::opAnd, "C"), row(R::opOr, "A"), row(R::opAnd, "B")}));
    // The first row combines with AND whatever its operator says.
    EXPECT_FALSE(FcsMatchesConditions(fcs, {row(R::opOr, "B")}));
    // No rows means no restriction. This fits a result that starts as true, which is also why a
    // false first row yields false even with OR.
    EXPECT_TRUE(FcsMatchesConditions(fcs, {}));
}

} // namespace
