// The batch run driven without its window: a fake layout that counts prints, saves and file
// steps, value items whose values follow the file step, a fake clock, and a notifier that
// answers questions from a queue and can press Cancel while the run breathes.

#include "batch/run/batch_run.h"
#include "batch/settings/batch_process_item.h"
#include "batch/settings/ppt_convert_settings.h"
#include "batch/tracking/batch_track.h"
#include "batch/tracking/batch_track_plot.h"
#include "foundation/batch_skeleton.h"
#include "platform/error.h"
#include "platform/office/xlsx_workbook.h"
#include "support/batch_run_fakes.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace
{
// Holds the fakes and settings from which a test builds its run. A test changes settings and adds
// tracking items first and calls MakeRun last.
class BatchRunTest : public ::testing::Test
{
public: // the cases of a table set the fixture up themselves
    QTemporaryDir dir;
    RunNotifier notifier;
    FakeClock clock;
    BatchLayout layout;
    PicturePlot plot;
    TBatchTrackColl tracking;
    TBatchProcessItem settings;
    // Read through a lambda at the time the run asks, so a test can change it after the run was
    // made. The same holds for chosenWorkbook.
    int queuedJobs = 0;
    QString chosenWorkbook;
    QStringList presentations;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The one plot of the fake layout has id 3, the id that AddPicture gives its items.
        layout.plots.insert(3, &plot);
        tracking.layout = &layout;
        // Nothing but printing unless a test asks for more.
        settings.TrackBatchItems = false;
        settings.DoPrint = true;
        chosenWorkbook = Path(QStringLiteral("columns.xlsx"));
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    // Adds an item whose value is computed from the current file position. The returned reference
    // lets a test set raiseAt, invalidFrom or the report cell.
    FakeValueItem &AddValue(const QString &name, ValueFn fn)
    {
        auto &item = tracking.Add<FakeValueItem>();
        item.realFName = name;
        item.value = std::move(fn);
        return item;
    }
    TBatchTrackPictureItem &AddPicture()
    {
        auto &item = tracking.Add<TBatchTrackPictureItem>();
        item.forPlotID = 3;
        // Keeps the picture from being written as a file; the tests here look at it in the report
        // or check that it takes no column.
        item.saveToFile = false;
        return item;
    }

    std::unique_ptr<TBatchRun> MakeRun()
    {
        TBatchRunServices services;
        services.clock = &clock;
        services.queuedPrintJobs = [this] { return queuedJobs; };
        services.chooseColumnWorkbook = [this] { return chosenWorkbook; };
        // Stands in for the real export: it notes the name, creates an empty deck and leaves a
        // scratch file. The scratch file is handed over through the temporary list, and deleting
        // it is the run's task.
        services.savePresentation = [this](const TPptConvertSettings &s, QStringList &temporary) {
            presentations << QFileInfo(s.fileName).fileName();
            QFile file(s.fileName);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            const QString scratch = s.fileName + QStringLiteral(".part.png");
            QFile part(scratch);
            EXPECT_TRUE(part.open(QIODevice::WriteOnly));
            temporary << scratch;
        };
        // German numbers have a decimal comma, so text written without this locale is noticed.
        services.numberLocale = QLocale(QLocale::German, QLocale::Germany);
        auto run = std::make_unique<TBatchRun>(layout, tracking, std::move(services));
        run->SetBatchProcessItem(settings);
        return run;
    }

    // Also switches the workbook off. A test that wants both has to set TrackStatsExcel to true
    // after this call.
    void TrackText()
    {
        settings.TrackBatchItems = true;
        settings.trackStatsText = true;
        settings.TrackStatsExcel = false;
        settings.TrackStatsTextFile = Path(QStringLiteral("track.txt"));
    }
    void TrackColumns()
    {
        settings.TrackBatchItems = true;
        settings.TrackStatsExcel = true;
        settings.TrackStatsExcelColumn = true;
    }

    // Returns a marker for a file that cannot be opened, so that a file never written can be told
    // from an empty one.
    QByteArray TextFile() const
    {
        QFile file(settings.TrackStatsTextFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

// Gives the file position itself as the value, so the output shows at which file each line was
// written.
QVariant Index(int i) { return i; }
} // namespace

TEST_F(BatchRunTest, ThreePrintOnlyIterationsPrintThriceAndStepTwice)
{
    settings.numIter = 3;
    // Each step moves on by two files. The last iteration is not followed by a step, so three
    // iterations give the steps 2 and 2.
    settings.increment = 2;
    settings.IncEachOverlay = false;
    settings.FormsToIterateOn = it_Selected;
    auto run = MakeRun();
    QList<int> gauges;
    // Records the gauge at each change. After two of three iterations it stands at 66, which is
    // 200 / 3 cut to a whole number; 100 is never shown.
    run->OnChanged = [&] { gauges << run->Gauge(); };
    int hides = 0;
    run->OnHide = [&] { ++hides; };
    // Other tests call RunIterations straight away. Here the preparation is done beforehand, and
    // the run must not be disturbed by that.
    ASSERT_TRUE(run->Prepare());
    run->RunIterations();

    EXPECT_EQ(layout.prints, 3);
    EXPECT_EQ(layout.steps, (QList<int>{2, 2}));
    EXPECT_FALSE(layout.allPlots);
    EXPECT_FALSE(layout.eachOverlay);
    EXPECT_TRUE(run->IsHidden());
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(gauges.contains(100));
    EXPECT_TRUE(gauges.contains(66));
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();
}

TEST_F(BatchRunTest, PausesAfterEachIterationUntilContinue)
{
    settings.numIter = 2;
    settings.ConfirmEveryIter = true;
    TrackText();
    AddValue(QStringLiteral("pos"), Index);
    auto run = MakeRun();
    // Returns at the first pause instead of blocking until the user continues.
    run->RunIterations();
    EXPECT_EQ(run->Status(), QStringLiteral("Press Continue to continue the batch process"));
    EXPECT_TRUE(run->ContinueEnabled());
    EXPECT_FALSE(run->IsHidden());
    // The step to the next file is made before the pause, so the user already sees the file that
    // comes next.
    EXPECT_EQ(layout.steps.size(), 1);
    EXPECT_FALSE(QFile::exists(settings.TrackStatsTextFile)); // a pause is no ending

    // The second call goes on with iteration 2. Starting over would print a third time and repeat
    // the line for position 0.
    run->RunIterations(); // Continue
    EXPECT_TRUE(run->IsHidden());
    EXPECT_EQ(layout.prints, 2);
    EXPECT_EQ(TextFile(), QByteArray("pos\r\n0\r\n1\r\n"));
}

TEST_F(BatchRunTest, EveryEndingLeavesCompleteOutputs)
{
    // One way for the run to end, with the text file, visibility and number of steps it has to
    // leave behind.
    struct Case
    {
        const char *name;
        bool confirmEveryIter;
        int cancelInBreath; // the breath of that iteration presses Cancel (0: none)
        int raiseAt;        // file position where the second value raises (-1: never)
        QByteArray text;
        bool hidden;
        int steps;
    };
    // A cancel during iteration 2 lets that iteration write its line but stops the step after it,
    // hence two lines and one step. A cancel at the pause finds one line and the step already
    // made. When b raises at position 1, its field stays empty, c is still read, and the run stops
    // without hiding.
    const Case cases[] = {
        {"finished", false, 0, -1, "a\tb\tc\r\n0\t0\t1\r\n1\t10\t1\r\n2\t20\t1\r\n", true, 2},
        {"cancelled running", false, 2, -1, "a\tb\tc\r\n0\t0\t1\r\n1\t10\t1\r\n", true, 1},
        {"cancelled paused", true, 0, -1, "a\tb\tc\r\n0\t0\t1\r\n", true, 1},
        {"error on the second value", false, 0, 1, "a\tb\tc\r\n0\t0\t1\r\n1\t\t1\r\n", false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        layout.steps.clear();
        // The fixture is shared by the cases, so positions, counts, errors and items of the
        // previous case have to be cleared.
        layout.fileIndex = 0;
        notifier.errors.clear();
        tracking.Clear();
        settings.numIter = 3;
        settings.ConfirmEveryIter = c.confirmEveryIter;
        TrackText();
        // TrackText has just switched the workbook off, so this line must follow it.
        settings.TrackStatsExcel = true;
        // Each case has a workbook of its own and cannot read the rows of the case before.
        chosenWorkbook = Path(QStringLiteral("%1.xlsx").arg(c.name));
        AddValue(QStringLiteral("a"), Index);
        AddValue(QStringLiteral("b"), [](int i) { return QVariant(i * 10); }).raiseAt = c.raiseAt;
        AddValue(QStringLiteral("c"), [](int) { return QVariant(1); });
        // Removes the result of the previous case, so that a run which writes nothing is not taken
        // for a good one.
        QFile::remove(settings.TrackStatsTextFile);

        auto run = MakeRun();
        int breath = 0;
        notifier.onEvents = [&] {
            if (++breath == c.cancelInBreath)
                run->Cancel();
        };
        run->RunIterations();
        // With pauses on, RunIterations has returned after iteration 1, and this Cancel has to
        // complete the files.
        if (c.confirmEveryIter)
            run->Cancel(); // while paused
        // The handler refers to locals of this pass and must be gone before they are.
        notifier.onEvents = nullptr;

        EXPECT_EQ(TextFile(), c.text);
        EXPECT_EQ(run->IsHidden(), c.hidden);
        EXPECT_EQ(layout.steps.size(), c.steps);
        const XlsxWorkbook book = XlsxWorkbook::FromFile(chosenWorkbook);
        // The header is not counted. The finished case has four line breaks and so three rows: A4
        // holds position 2 and A5 is empty.
        const int rows = int(c.text.count('\n')) - 1;
        EXPECT_EQ(book.CellText(0, QStringLiteral("A1")), QStringLiteral("a"));
        EXPECT_EQ(book.CellText(0, QStringLiteral("A%1").arg(rows + 1)), QString::number(rows - 1));
        EXPECT_EQ(book.CellText(0, QStringLiteral("A%1").arg(rows + 2)), QString());
        if (c.raiseAt >= 0) {
            EXPECT_FALSE(run->ContinueEnabled());
            // Row 3 belongs to position 1, where b raised. The cell stays empty while C3 shows
            // that the items after it were still read.
            EXPECT_EQ(book.CellText(0, QStringLiteral("B3")), QString());
            EXPECT_EQ(book.CellText(0, QStringLiteral("C3")), QStringLiteral("1"));
            // One failure gives one message.
            ASSERT_EQ(notifier.errors.size(), 1);
            EXPECT_EQ(notifier.errors[0], QStringLiteral("An error occurred while retrieving the value of a batch tracking "
                                                         "item. The error was: no value here"));
            run->Cancel(); // only Cancel is left; it hides without writing again
            EXPECT_TRUE(run->IsHidden());
            EXPECT_EQ(TextFile(), c.text);
        } else {
            EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();
        }
    }
}

TEST_F(BatchRunTest, ColumnsAreFixedAtTheStartAndPicturesTakeNone)
{
    settings.numIter = 3;
    // The order matters: TrackText turns the workbook off again, and the line after it turns it
    // back on, so that both outputs are written.
    TrackColumns();
    TrackText();
    settings.TrackStatsExcel = true;
    AddValue(QStringLiteral("first"), Index);
    // Stands between two value items, so a column reserved for it would move "second" from B to C.
    AddPicture();
    // The value becomes invalid at position 2, the third iteration. Unlike a raised error this
    // does not stop the run.
    AddValue(QStringLiteral("second"), [](int i) { return QVariant(i + 0.5); }).invalidFrom = 2;
    AddValue(QStringLiteral("third"), [](int) { return QVariant(QStringLiteral("text")); });
    auto run = MakeRun();
    run->RunIterations();
    ASSERT_TRUE(run->IsHidden()) << run->Status().toStdString();

    const XlsxWorkbook book = XlsxWorkbook::FromFile(chosenWorkbook);
    // The cells hold numbers that read back with a point, while the text file below has the comma
    // of the locale.
    const QStringList expected[] = {{"first", "second", "third"}, {"0", "0.5", "text"}, {"1", "1.5", "text"}, {"2", "", "text"}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(book.CellText(0, QString(QChar(u'A' + column)) + QString::number(row + 1)), expected[row][column])
                << "row " << row + 1 << " column " << column;
    EXPECT_EQ(book.CellText(0, QStringLiteral("D2")), QString());
    // The item that went invalid keeps its field, empty; the run goes on.
    EXPECT_EQ(TextFile(), QByteArray("first\tsecond\tthird\r\n0\t0,5\ttext\r\n1\t1,5\ttext\r\n2\t\ttext\r\n"));
    EXPECT_TRUE(notifier.errors.isEmpty());
}

TEST_F(BatchRunTest, TextFileUsesTheLocaleAndFifteenDigits)
{
    TrackText();
    AddValue(QStringLiteral("Größe"), [](int) { return QVariant(2.0 / 3.0); });
    AddValue(QStringLiteral("big"), [](int) { return QVariant(qlonglong(1234567)); });
    AddValue(QStringLiteral("tiny"), [](int) { return QVariant(1.5e-20); });
    auto run = MakeRun();
    // The number of iterations is left at its default, and one data line is expected.
    run->RunIterations();
    // 2/3 is rounded to 15 digits, and 1234567 gets no thousands separators although the German
    // locale has them. The header is compared as UTF-8 because of its umlaut.
    EXPECT_EQ(TextFile(), QStringLiteral("Größe\tbig\ttiny\r\n0,666666666666667\t1234567\t1,5E-20\r\n").toUtf8());
}

TEST_F(BatchRunTest, FullPrintQueueWaitsFifteenSecondsThenQueues)
{
    // The number never falls, so the run waits in 15 steps of one second on the fake clock and
    // then prints all the same. No real time passes.
    queuedJobs = 11;
    auto run = MakeRun();
    run->RunIterations();
    EXPECT_EQ(clock.now, 15000);
    EXPECT_EQ(clock.waits.size(), 15);
    EXPECT_EQ(layout.prints, 1);

    // A queue that drains lets the job go at once.
    clock.now = 0;
    // The layout and the clock are shared with the first run, so the counters start again from
    // zero.
    clock.waits.clear();
    layout.prints = 0;
    int reads = 0;
    TBatchRunServices services;
    services.clock = &clock;
    // The first two reads find 12 jobs and cost one second each; the third finds 3 and lets the
    // print go, hence 2000 ms.
    services.queuedPrintJobs = [&] { return ++reads > 2 ? 3 : 12; };
    auto drained = std::make_unique<TBatchRun>(layout, tracking, services);
    drained->SetBatchProcessItem(settings);
    drained->RunIterations();
    EXPECT_EQ(clock.now, 2000);
    EXPECT_EQ(layout.prints, 1);
}

TEST_F(BatchRunTest, OverwriteQuestionsForLayoutsAndPresentationsAreApart)
{
    settings.DoPrint = false;
    settings.numIter = 3;
    settings.Savelayout = true;
    settings.saveLayoutDirSkel().outputDir = Path(QStringLiteral("layouts"));
    // The skeletons have no extension; .cqy and .pptx are added by the run.
    settings.saveLayoutDirSkel().fileNameSkel = QStringLiteral("run#");
    settings.convertToPpt = true;
    settings.pptDirSkel().outputDir = Path(QStringLiteral("decks"));
    settings.pptDirSkel().fileNameSkel = QStringLiteral("deck#");
    QDir().mkpath(Path(QStringLiteral("layouts")));
    QDir().mkpath(Path(QStringLiteral("decks")));
    for (int i = 1; i <= 3; ++i) {
        // The files have to exist beforehand, as a question is asked only about a file that would
        // be overwritten.
        QFile(Path(QStringLiteral("layouts/run%1.cqy").arg(i))).open(QIODevice::WriteOnly);
        QFile(Path(QStringLiteral("decks/deck%1.pptx").arg(i))).open(QIODevice::WriteOnly);
    }
    using A = INotifier::Answer;
    // Iteration 1: layout No, deck Yes; iteration 2: layout Yes to All, deck No; iteration 3:
    // only the deck is asked (Yes).
    notifier.answers = {A::No, A::Yes, A::YesToAll, A::No, A::Yes};
    auto run = MakeRun();
    run->RunIterations();
    // No skips the file of that iteration and the run goes on. Yes to All covers run2 and, without
    // a question, run3.
    EXPECT_EQ(layout.saved, (QStringList{"run2.cqy", "run3.cqy"}));
    EXPECT_EQ(presentations, (QStringList{"deck1.pptx", "deck3.pptx"}));
    // Three iterations with two files each would be six questions; Yes to All saves the one for
    // run3.
    ASSERT_EQ(notifier.questions.size(), 5);
    EXPECT_EQ(notifier.questions[0],
              Path(QStringLiteral("layouts/run1.cqy")) +
                  QStringLiteral(" exists. Saving the layout will overwrite this file. Confirm overwrite?"));
    EXPECT_EQ(notifier.questions[1],
              Path(QStringLiteral("decks/deck1.pptx")) +
                  QStringLiteral(" exists. Saving the presentation will overwrite this file. Confirm overwrite?"));
    // Yes to All for the layouts must not answer for the decks, so the last question is still
    // about one.
    EXPECT_TRUE(notifier.questions[4].contains(QStringLiteral("deck3.pptx")));
    // The temporary files the presentation made are gone.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("decks/deck1.pptx.part.png"))));
}

TEST_F(BatchRunTest, SkeletonStartNumbersFilesAndWorksheets)
{
    // A report template: one worksheet with a title.
    const QString templ = Path(QStringLiteral("template.xlsx"));
    {
        XlsxWorkbook book;
        book.SetText(0, QStringLiteral("A1"), QStringLiteral("Title"));
        book.Save(templ);
    }
    settings.DoPrint = false;
    settings.numIter = 2;
    // The layouts are numbered from 5, giving run5 and run6.
    settings.SkelStart = 5;
    settings.Savelayout = true;
    settings.saveLayoutDirSkel().outputDir = Path(QStringLiteral("out"));
    // This skeleton already has its extension, which must not be added a second time.
    settings.saveLayoutDirSkel().fileNameSkel = QStringLiteral("run#.cqy");
    settings.TrackBatchItems = true;
    settings.TrackStatsExcel = true;
    settings.TrackStatsExcelColumn = false;
    settings.RepTemplateFile = templ;
    settings.RepOutputDir = Path(QStringLiteral("out"));
    AddValue(QStringLiteral("v"), Index).useInReport = true;
    // The report writes the value to this cell of the template, leaving the title in A1 as it is.
    tracking.Items(0)->targetCell = QStringLiteral("B2");

    for (const bool sheetPerIteration : {false, true}) {
        SCOPED_TRACE(sheetPerIteration);
        layout.saved.clear();
        // Brings the fake layout back to the first file, so the second pass also starts with the
        // value 0.
        layout.fileIndex = 0;
        // Files left from the first pass would raise the overwrite question in the second.
        QFile::remove(Path(QStringLiteral("out/run5.cqy")));
        QFile::remove(Path(QStringLiteral("out/run6.cqy")));
        // Decides which of the two names below counts: a workbook per iteration named by the
        // skeleton, or one workbook with a sheet per iteration.
        settings.RepUseNewWorksheet = sheetPerIteration;
        settings.RepWorkbookSkel = QStringLiteral("book#.xlsx");
        settings.RepWorkbookName = QStringLiteral("report.xlsx");
        auto run = MakeRun();
        run->RunIterations();
        ASSERT_TRUE(run->IsHidden()) << run->Status().toStdString();
        EXPECT_EQ(layout.saved, (QStringList{"run5.cqy", "run6.cqy"}));
        if (!sheetPerIteration) {
            for (int i = 1; i <= 2; ++i) {
                // The report workbooks count from 1 and do not follow SkelStart, unlike the
                // layouts and the sheet names.
                const XlsxWorkbook book = XlsxWorkbook::FromFile(Path(QStringLiteral("out/book%1.xlsx").arg(i)));
                // Workbook 1 was written at file position 0 and workbook 2 at position 1.
                EXPECT_EQ(book.CellText(0, QStringLiteral("B2")), QString::number(i - 1));
                EXPECT_EQ(book.CellText(0, QStringLiteral("A1")), QStringLiteral("Title"));
            }
        } else {
            const XlsxWorkbook book = XlsxWorkbook::FromFile(Path(QStringLiteral("out/report.xlsx")));
            EXPECT_EQ(book.SheetName(0), QStringLiteral("Iteration 5"));
            // Read back through the template reader, which keeps the first sheet only; the
            // second is checked in the workbook tests.
        }
    }
}

TEST_F(BatchRunTest, PreparationFailuresNeverStartTheRun)
{
    // A change to the settings that makes Prepare fail, and the beginning of the status it has to
    // leave.
    struct Case
    {
        const char *name;
        std::function<void(BatchRunTest &)> set;
        QString status;
    };
    const Case cases[] = {
        {"no workbook chosen", [](BatchRunTest &t) { t.TrackColumns(); t.chosenWorkbook.clear(); },
         QStringLiteral("No workbook was chosen; batch processing did not start.")},
        {"old workbook template",
         [](BatchRunTest &t) {
             t.TrackColumns();
             t.settings.TrackStatsExcelColumn = false;
             t.settings.RepTemplateFile = QStringLiteral("/tmp/old.xls");
         },
         QStringLiteral("An error occurred while writing to Excel. The error was /tmp/old.xls is not an .xlsx or .xltx workbook")},
        {"damaged template",
         [](BatchRunTest &t) {
             t.TrackColumns();
             t.settings.TrackStatsExcelColumn = false;
             t.settings.RepTemplateFile = t.Path(QStringLiteral("bad.xltx"));
             // f is closed when the lambda ends, so the bytes are on disk before Prepare reads the
             // template.
             QFile f(t.settings.RepTemplateFile);
             f.open(QIODevice::WriteOnly);
             f.write("not a zip");
         },
         QStringLiteral("An error occurred while writing to Excel. The error was ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case changed; its template or column setting would otherwise
        // decide the outcome of this one.
        settings.SetDefaults();
        settings.TrackBatchItems = false;
        c.set(*this);
        auto run = MakeRun();
        EXPECT_FALSE(run->Prepare());
        // Compares the beginning only, since the reason given for the damaged archive is not fixed
        // here.
        EXPECT_TRUE(run->Status().startsWith(c.status)) << run->Status().toStdString();
        EXPECT_FALSE(run->ContinueEnabled());
        // After a failed preparation this call must do nothing. Cancel is what remains, and it
        // still hides the window.
        run->RunIterations();
        EXPECT_EQ(layout.prints, 0);
        run->Cancel();
        EXPECT_TRUE(run->IsHidden());
    }
}

TEST_F(BatchRunTest, ClosingTheLayoutMidIterationEndsAfterIt)
{
    settings.numIter = 5;
    TrackText();
    AddValue(QStringLiteral("pos"), Index);
    auto run = MakeRun();
    // Starts as true, so the test also fails if the handler is never called.
    bool endedAtOnce = true;
    // The layout closes while an iteration is under way. LayoutClosing() then answers false, and
    // the run finishes this iteration with its print and line but makes no step.
    notifier.onEvents = [&] { endedAtOnce = run->LayoutClosing(); };
    run->RunIterations();
    notifier.onEvents = nullptr;
    EXPECT_FALSE(endedAtOnce);
    EXPECT_TRUE(run->IsHidden());
    EXPECT_EQ(layout.prints, 1);
    EXPECT_TRUE(layout.steps.isEmpty());
    EXPECT_EQ(TextFile(), QByteArray("pos\r\n0\r\n"));
}

TEST_F(BatchRunTest, TextFileThatCannotBeWrittenStopsWithItsMessage)
{
    TrackText();
    // The folder does not exist, and the run is expected to fail here and not to create it.
    settings.TrackStatsTextFile = Path(QStringLiteral("missing/folder/track.txt"));
    AddValue(QStringLiteral("pos"), Index);
    auto run = MakeRun();
    run->RunIterations();
    EXPECT_TRUE(run->Status().startsWith(QStringLiteral("An error occurred while saving the text file. The error was ")))
        << run->Status().toStdString();
    // The run stays visible so that the message can be read, but it cannot be continued.
    EXPECT_FALSE(run->IsHidden());
    EXPECT_FALSE(run->ContinueEnabled());
}

TEST_F(BatchRunTest, ReportWorkbookHoldsOneTemplateCopyPerIterationWithItsPicture)
{
    const QString templ = Path(QStringLiteral("template.xltx"));
    {
        XlsxWorkbook book;
        book.SetText(0, QStringLiteral("A1"), QStringLiteral("Title"));
        book.Save(templ);
    }
    settings.DoPrint = false;
    settings.numIter = 4;
    settings.TrackBatchItems = true;
    settings.TrackStatsExcel = true;
    settings.TrackStatsExcelColumn = false;
    // All iterations go into one workbook, with a copy of the template sheet for each.
    settings.RepUseNewWorksheet = true;
    settings.RepTemplateFile = templ;
    settings.RepOutputDir = dir.path();
    settings.RepWorkbookName = QStringLiteral("report.xlsx");
    // Gives 0, 1.5, 3 and 4.5 for the four iterations, so a value on the wrong sheet is noticed.
    auto &value = AddValue(QStringLiteral("v"), [](int i) { return QVariant(i * 1.5); });
    value.useInReport = true;
    value.targetCell = QStringLiteral("B2");
    auto &picture = AddPicture();
    picture.useInReport = true;
    picture.targetCell = QStringLiteral("C5");
    // Has a target cell but is not marked for the report. The cell alone must not bring it in, so
    // D9 has to be missing from each sheet.
    auto &unused = AddValue(QStringLiteral("not in the report"), Index);
    unused.targetCell = QStringLiteral("D9");

    auto run = MakeRun();
    // Called separately from the run so that the workbook can be checked before the first
    // iteration.
    ASSERT_TRUE(run->Prepare());
    // The workbook is complete from the start: all four worksheets, empty.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("report.xlsx"))));
    run->RunIterations();
    ASSERT_TRUE(run->IsHidden()) << run->Status().toStdString();

    // The parts are read with the unzip command because the template reader keeps just the first
    // sheet.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), Path(QStringLiteral("report.xlsx")), QStringLiteral("xl/workbook.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray workbook = unzip.readAllStandardOutput();
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(workbook.contains(QStringLiteral(R"(name="Iteration %1")").arg(k).toUtf8())) << workbook.toStdString();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // The same process object is started again, which is possible because the previous command
        // was waited for.
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), Path(QStringLiteral("report.xlsx")), QStringLiteral("xl/worksheets/sheet%1.xml").arg(k)});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        const QByteArray sheet = unzip.readAllStandardOutput();
        EXPECT_TRUE(sheet.contains("<t>Title</t>"));
        // Sheet k belongs to file position k - 1, so sheet 2 holds 1.5. The exact cell text also
        // shows that the value was stored as a number and not as a string.
        EXPECT_TRUE(sheet.contains(QStringLiteral(R"(<c r="B2"><v>%1</v></c>)").arg((k - 1) * 1.5).toUtf8())) << sheet.toStdString();
        EXPECT_FALSE(sheet.contains(R"(r="D9")"));
        // Shows that the sheet has a drawing; the images behind the drawings are counted below.
        EXPECT_TRUE(sheet.contains("<drawing"));
    }
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), Path(QStringLiteral("report.xlsx"))});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    // One image per iteration has to be in the archive, four in all.
    EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).count(QStringLiteral("xl/media/imageCq")), 4);
}
