// The batch run over a real layout document: its histograms step through the file list, the
// statistics cache is read afresh at every iteration, and the layout files, slide decks and
// tracking pictures the run writes are there afterwards and can be read.

#include "analysis/statistics/stats_cache.h"
#include "batch/run/batch_run.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/layout_file.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/batch_skeleton.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/office/xlsx_workbook.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Creates a GUI application if the test program has none yet, and may be called any number of
// times.
void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both have to
    // be static like the application itself.
    static int argc = 1;
    static char name[] = "test_batch";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Returns the listing printed by the unzip command, which has to be installed on the machine. If
// it does not finish within 30 seconds the test is marked as failed, but the output so far is
// still returned.
QString ListZip(const QString &archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), archive});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The document is given pointers to the factory, the classes and the options, so they are declared
// before it and outlive it.
class BatchRunOnDocument : public ::testing::Test
{
protected:
    RecordingNotifier notifier;
    QTemporaryDir dir;
    tMyClassFactory factory;
    TLayoutFileClasses classes;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
    QStringList files;

    void SetUp() override
    {
        // Comes first because Qt needs the application object before fonts and pixmaps can be
        // used.
        EnsureGuiApplication();
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        // The classes are taken from the factory, so both registrations have to be done before
        // this line.
        classes = TLayoutFileClasses::FromFactory(factory);
        options.SetDefaults();
        options.FileName = dir.filePath(QStringLiteral("user.cfg"));
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        doc->SetLayoutFileClasses(&classes);
        // Three files whose first parameter rises from file to file.
        for (int f = 0; f < 3; ++f) {
            // The first parameter runs from 100 to 299 in file 0, 300 to 499 in file 1 and 500 to
            // 699 in file 2. The ranges do not overlap, so a median that fails to rise shows a
            // statistic left over from the previous file.
            std::vector<std::vector<double>> events;
            for (int e = 0; e < 200; ++e)
                events.push_back({double(100 + 200 * f + e), double(e)});
            // The $FIL keyword counts from 1 and the file name from 0: s0.fcs carries tube1,
            // s2.fcs carries tube3.
            files << FcsFixtureBuilder()
                         .Parameter(16, "1024")
                         .Parameter(16, "1024")
                         .Keyword(QStringLiteral("$FIL"), QStringLiteral("tube%1").arg(f + 1))
                         .Events(events)
                         .WriteTo(dir.filePath(QStringLiteral("s%1.fcs").arg(f)));
        }
        doc->SetFileList(files);
    }
    // Ends the document while everything it points to still exists.
    void TearDown() override { doc.reset(); }
};
} // namespace

TEST_F(BatchRunOnDocument, StepsThePlotsAndWritesEveryOutput)
{
    Tfcs *first = doc->FcsFiles().OpenFcs(files[0], 0);
    ASSERT_NE(first, nullptr);
    const TRect page = doc->Slides().GetCurrentSlide()->GetSlideRect();
    TOnSlideContainer *container =
        doc->insert1DPlot(TRect::FromLTRB(0, 0, 300, 240), {page.Left + 10, page.Top + 10}, *first, nullptr);
    ASSERT_NE(container, nullptr);
    // The tracking items refer to the plot by this id, and the plot is looked up by it again after
    // the run.
    const int32_t id = container->GetInternalID();

    TBatchTrackColl &tracking = doc->BatchTracking();
    auto &median = tracking.Add<TBatchTrack1DStatItem>();
    median.forPlotID = id;
    median.overlayNum = 0;
    median.stat = s1d_Median;
    auto &keyword = tracking.Add<TBatchTrackKeywordItem>();
    keyword.forPlotID = id;
    keyword.overlayNum = 0;
    keyword.keyword = QStringLiteral("$FIL");
    // A picture item writes files of its own and gets no column in the text file or the workbook.
    auto &picture = tracking.Add<TBatchTrackPictureItem>();
    picture.forPlotID = id;
    picture.format = pfBitmap;
    picture.dirFileSkel().outputDir = dir.filePath(QStringLiteral("pictures"));
    picture.dirFileSkel().fileNameSkel = QStringLiteral("p#.bmp");
    // The picture directory is made here. Those for the layouts and decks are not, so the run has
    // to create them.
    QDir().mkpath(picture.dirFileSkel().outputDir);

    TBatchProcessItem settings;
    settings.DoPrint = false;
    settings.numIter = 3;
    // The # in the skeletons starts at this number, so three iterations write the numbers 3, 4 and
    // 5.
    settings.SkelStart = 3;
    settings.Savelayout = true;
    settings.saveLayoutDirSkel().outputDir = dir.filePath(QStringLiteral("layouts"));
    settings.saveLayoutDirSkel().fileNameSkel = QStringLiteral("run#");
    settings.convertToPpt = true;
    settings.pptDirSkel().outputDir = dir.filePath(QStringLiteral("decks"));
    settings.pptDirSkel().fileNameSkel = QStringLiteral("deck#");
    settings.trackStatsText = true;
    settings.TrackStatsTextFile = dir.filePath(QStringLiteral("track.txt"));
    // TrackBatchItems is not set in this test, which therefore also relies on its default.
    settings.TrackStatsExcelColumn = true;

    TBatchRunServices services;
    const QString workbook = dir.filePath(QStringLiteral("columns.xlsx"));
    // Takes the place of asking a user for the workbook.
    services.chooseColumnWorkbook = [&] { return workbook; };
    services.numberLocale = QLocale::c();
    TBatchRun run(*doc, tracking, services);
    run.SetBatchProcessItem(settings);
    run.RunIterations();
    // A run that ends normally hides itself, while one that stops on an error stays visible. The
    // status and messages are printed to tell why.
    ASSERT_TRUE(run.IsHidden()) << run.Status().toStdString() << " | "
                                << notifier.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join(QStringLiteral(" | ")).toStdString();

    // The plot stands on the last file now.
    auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(doc->GetPlotById(id));
    ASSERT_NE(plot, nullptr);
    // Three iterations make two steps, from file 0 to file 2. The item is asked after the run and
    // must answer for the file now shown.
    EXPECT_EQ(keyword.getValueStr(), QStringLiteral("tube3"));

    QFile text(settings.TrackStatsTextFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Each line ends in a line break, so splitting gives an empty fifth part after the header and
    // the three lines.
    const QStringList lines = QString::fromUtf8(text.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5) << lines.join(u'|').toStdString(); // header, three lines, the end
    EXPECT_EQ(lines[0], median.getName() + u'\t' + keyword.getName());
    // Lies below the medians of the test data, so the first comparison passes too.
    double previous = -1;
    for (int i = 1; i <= 3; ++i) {
        const QStringList fields = lines[i].split(u'\t');
        ASSERT_EQ(fields.size(), 2) << lines[i].toStdString();
        EXPECT_EQ(fields[1], QStringLiteral("tube%1").arg(i));
        const double value = fields[0].toDouble();
        EXPECT_GT(value, previous) << "the statistics were not read afresh";
        previous = value;
    }
    // The last line's median is the cache's for the file the plot stands on.
    EXPECT_DOUBLE_EQ(previous, doc->GetStatsItemManager()->get1DStatItem(id, 0, -1)->results.Median);

    // Row 1 holds the headers, so iteration 3 stands in row 4. The columns follow the order of the
    // tracking items: the median in A, the keyword in B.
    const XlsxWorkbook book = XlsxWorkbook::FromFile(workbook);
    EXPECT_EQ(book.CellText(0, QStringLiteral("B4")), QStringLiteral("tube3"));
    EXPECT_EQ(book.CellText(0, QStringLiteral("A4")).toDouble(), previous);

    for (int n = 3; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const QString layout = dir.filePath(QStringLiteral("layouts/run%1.cqy").arg(n));
        EXPECT_GT(QFileInfo(layout).size(), 0);
        const QString deck = dir.filePath(QStringLiteral("decks/deck%1.pptx").arg(n));
        // A .pptx file is a zip archive; finding its first slide shows that the deck is more than
        // an empty file.
        EXPECT_TRUE(ListZip(deck).contains(QStringLiteral("ppt/slides/slide1.xml"))) << ListZip(deck).toStdString();
        // QImage stays null both when the file is missing and when it cannot be decoded.
        const QImage shot(dir.filePath(QStringLiteral("pictures/p%1.bmp").arg(n)));
        EXPECT_FALSE(shot.isNull());
    }
    // The layout window carries the name of the last layout saved.
    EXPECT_EQ(QFileInfo(doc->LayoutFileName).fileName(), QStringLiteral("run5.cqy"));
    // No temporary file of the decks was left beside them.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("decks"))).entryList(QDir::Files).size(), 3);
}

// Runs longer than the undo list: the file changes of the oldest iterations are dropped
// from the undo list while the run goes on, and nothing of that reaches the user.
TEST_F(BatchRunOnDocument, RunsLongerThanTheUndoListStayQuiet)
{
    // Adds 42 files to the three of SetUp, 45 in all. Two events per file are enough, as no value
    // is checked here.
    for (int f = 3; f < 45; ++f)
        files << FcsFixtureBuilder()
                     .Parameter(16, "1024")
                     .Parameter(16, "1024")
                     .Events({{double(f), 1}, {double(f + 1), 2}})
                     .WriteTo(dir.filePath(QStringLiteral("s%1.fcs").arg(f)));
    // The document was given the three-file list in SetUp and needs the longer one before the run.
    doc->SetFileList(files);
    const TRect page = doc->Slides().GetCurrentSlide()->GetSlideRect();
    // Each plot is given a reference of its own to the file, as the insert commands do.
    const auto open = [&] { return doc->FcsFiles().OpenFcs(files[0], 0); };
    // Three pairs of a histogram and a dot plot. With six plots stepping 44 times, the run makes
    // 264 file changes.
    for (int i = 0; i < 3; ++i) {
        const TPoint at{page.Left + 10 + 210 * i, page.Top + 10};
        const TPoint below{at.X, at.Y + 200};
        ASSERT_NE(doc->insert1DPlot(TRect::FromLTRB(0, 0, 200, 150), at, *open(), nullptr), nullptr);
        ASSERT_NE(doc->insert2DPlot(dt_Dot, TRect::FromLTRB(0, 0, 200, 150), *open(), below, nullptr), nullptr);
    }
    TBatchProcessItem settings;
    settings.DoPrint = false;
    // One iteration per file, so the last step ends on the last file and does not run past the
    // list.
    settings.numIter = int(files.size());
    settings.TrackBatchItems = false;
    TBatchRun run(*doc, doc->BatchTracking());
    run.SetBatchProcessItem(settings);
    run.RunIterations();
    EXPECT_TRUE(run.IsHidden()) << run.Status().toStdString();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join(QStringLiteral(" | ")).toStdString();
    // Six plots each hold references, but the manager may count 46 files at most. References kept
    // by dropped undo entries would push the number up.
    EXPECT_LE(doc->GetFcsManager()->UsableCount(), 1 + int(files.size()));
}
