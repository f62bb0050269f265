/*
 * Follows a printed page through its stages: page files are written and read back, printed to PDF,
 * queued as jobs by tPrintManager, and finally prepared from a layout. Items are saved by
 * tPrtImageManager, a job turns the files into pages of a PDF, and poppler's tools read the PDF
 * back for comparison. The manager gets each job's printer from a factory the fixture supplies, so
 * a test can hold a job up or record its calls. Jobs run on threads of their own, so PDFs, logs
 * and deleted files are checked after WaitForJobs.
 */
#include "batch/settings/print_job_info.h"
#include "document/print_manager.h"
#include "document/print_page_file.h"
#include "document/print_preparation.h"
#include "foundation/file_routines.h"
#include "layout_document_fixture.h"
#include "print_test_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

namespace
{
// Provides the Qt application object that fonts, painters and printers need. If one exists already
// it is used as it is, and m_app stays null so that TearDown does not delete it.
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Static because QGuiApplication keeps references to argc and argv, which must stay valid
        // for as long as the application object lives.
        static int argc = 1;
        static char name[] = "cytoquill-test";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            m_app = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QGuiApplication *m_app = nullptr;
};
// The initialiser registers the environment before main runs the tests. GoogleTest takes ownership
// of the pointer and deletes it, so nothing here may.
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// The same one-inch margins that GridPage writes into its files. On Letter paper, 8.5 x 11 inches,
// they leave a printable area of 6.5 x 9 inches.
TPrinterOptionsV2 InchMargins()
{
    TPrinterOptionsV2 options;
    options.margintop = options.marginleft = options.marginright = options.marginbottom = 1.0f;
    return options;
}

// A page file holding one grid at the top left of the printable area.
QString GridPage(const QString &folder, const QList<QStringList> &rows)
{
    tPrtImageManager page;
    page.mgLeft = page.mgRight = page.mgTop = page.mgBottom = 1.0f;
    tPrtImageItem &item = page.Add();
    item.itemType = pit_grid;
    // The pp fields are shares of the printable area, not inches: 1 is its right or bottom edge.
    item.ppRight = item.ppBottom = 1;
    item.Grid.Font.Name = "Liberation Sans";
    item.Grid.SetRowCount(int32_t(rows.size()));
    // The first row sets the column count for the whole grid. value(0) gives an empty list when
    // there are no rows, so the count is then 0 instead of an access out of range.
    item.Grid.SetColCount(int32_t(rows.value(0).size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            item.Grid.SetCell(c, r, rows[r][c]);
    // Several tests put more than one page file in the same folder, so each call needs a name that
    // is not yet taken.
    const QString name = GetTempFileNameIn(folder, "~prt");
    page.SaveToFile(name);
    return name;
}

// Listed before and after a run to show that no page file stayed behind. QDir sorts by name unless
// told otherwise, so two listings can be compared directly.
QStringList PrtFilesInPrivateFolder()
{
    return QDir(PrivateTempFolder()).entryList({"~prt*"}, QDir::Files);
}
} // namespace

// ---- page files ------------------------------------------------------------------------------

TEST(PrintPageFile, CellTextOfATwoByTwoGrid)
{
    Tprtstringgrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    // The column comes before the row: "b" goes to column 1 of row 0 and so follows "a" on the
    // first line of the text.
    grid.SetCell(0, 0, "a");
    grid.SetCell(1, 0, "b");
    grid.SetCell(0, 1, "c");
    grid.SetCell(1, 1, "d");
    // After a binary header the text runs row by row, with a comma between cells and CR LF after
    // each row, the last one included. Comparing as hex keeps the header readable when the check
    // fails.
    EXPECT_EQ(grid.CellTextBytes().toHex(), QByteArray("020000000200000002000000") + QByteArray("a,b\r\nc,d\r\n").toHex());
}

// Writes one row with CellTextBytes and reads it into a second grid. The cells hold the separators
// themselves, so written as they stand they would shift the columns after them: "1,5" would come
// back as two cells.
TEST(PrintPageFile, CellsKeepTheirColumnsWhateverTheyHold)
{
    // The hard cases are a backslash at the end of a cell, which must not swallow the separator
    // after it, and a backslash followed by the letter n, which must not come back as a line
    // break.
    const QList<QStringList> cases = {
        {"1,5", "2.000,25", "x"}, {"a", "", "c"}, {"back\\slash", "end\\", ","}, {"two\r\nlines", "\\,", "\\n"}};
    for (const QStringList &row : cases) {
        Tprtstringgrid grid;
        grid.SetColCount(3);
        grid.SetRowCount(1);
        for (int c = 0; c < 3; ++c)
            grid.SetCell(c, 0, row[c]);
        Tprtstringgrid back;
        back.SetColCount(3);
        back.SetRowCount(1);
        back.ReadCellText(grid.CellTextBytes());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(back.Cell(c, 0), row[c]) << row.join('|').toStdString() << " column " << c;
    }
}

TEST(PrintPageFile, TruncatedCellTextIsRefused)
{
    Tprtstringgrid grid;
    // The length is passed because the literal holds zero bytes; without it QByteArray would stop
    // at the first of them.
    EXPECT_THROW(grid.ReadCellText(QByteArray("\x02\x00\x00", 3)), EReadError);
}

// The fields are compared exactly, even 0.1f, which has no exact binary form. The file must
// therefore keep every bit of a float and not round it through text.
TEST(PrintPageFile, RoundTripThroughAFile)
{
    QTemporaryDir dir;
    tPrtImageManager page;
    page.mgLeft = 0.25f;
    page.mgRight = 0.5f;
    page.mgTop = 0.75f;
    page.mgBottom = 1.25f;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    // This reference is used again after two more calls of Add, so Add must leave the items
    // already there at their addresses.
    tPrtImageItem &picture = page.Add();
    picture.Picture.SetBitmap(image);
    picture.ppLeft = 0.1f;
    picture.ppRight = 0.6f;
    picture.ppTop = 0.2f;
    picture.ppBottom = 0.9f;
    tPrtImageItem &grid = page.Add();
    grid.itemType = pit_grid;
    grid.Grid.SetColCount(2);
    grid.Grid.SetRowCount(1);
    grid.Grid.SetCell(1, 0, "9,5");
    grid.Grid.Font.Name = "Courier New";
    // An item without content still counts: three items are expected back, in the order they were
    // added.
    page.Add().itemType = pit_none;
    const QString name = dir.filePath("page");
    page.SaveToFile(name);

    tPrtImageManager back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.mgLeft, 0.25f);
    EXPECT_EQ(back.mgRight, 0.5f);
    EXPECT_EQ(back.mgTop, 0.75f);
    EXPECT_EQ(back.mgBottom, 1.25f);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_TRUE(back.Item(0).Picture == picture.Picture);
    // Nothing above sets this type by hand, unlike those of the grid and of the empty item.
    EXPECT_EQ(back.Item(0).itemType, pit_picture);
    EXPECT_EQ(back.Item(0).ppLeft, 0.1f);
    EXPECT_EQ(back.Item(0).ppRight, 0.6f);
    EXPECT_EQ(back.Item(0).ppTop, 0.2f);
    EXPECT_EQ(back.Item(0).ppBottom, 0.9f);
    EXPECT_EQ(back.Item(1).itemType, pit_grid);
    EXPECT_EQ(back.Item(1).Grid.ColCount(), 2);
    EXPECT_EQ(back.Item(1).Grid.Cell(1, 0), "9,5");
    EXPECT_EQ(back.Item(1).Grid.Font.Name, "Courier New");
    EXPECT_EQ(back.Item(2).itemType, pit_none);
}

// Two kinds of failure are told apart: content that ends too early raises EReadError, while for a
// file that does not exist any Exception will do.
TEST(PrintPageFile, DamagedFileRaisesAndAMissingOneToo)
{
    QTemporaryDir dir;
    QFile damaged(dir.filePath("damaged"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length byte 0x10 announces a name of 16 characters, but only the 9 of "tPrtImage"
    // follow, so the reader runs into the end of the file.
    damaged.write("TPF0\x10tPrtImage");
    // Closing writes out the buffered bytes; loading before that could find an empty file.
    damaged.close();
    tPrtImageManager page;
    EXPECT_THROW(page.LoadFromFile(damaged.fileName()), EReadError);
    EXPECT_THROW(page.LoadFromFile(dir.filePath("none")), Exception);
}

// ---- printing to PDF -------------------------------------------------------------------------

class PdfPrinting : public ::testing::Test
{
protected:
    // All targets made here write to the same path, so a second job replaces the PDF of the first.
    // The lambda holds this, so the fixture must outlive any manager that uses it.
    TPrintTargetFactory Factory()
    {
        return [this] { return std::make_unique<TPrintTarget>(PdfPrinter(pdf)); };
    }
    // Runs one job to its end, so that the PDF is complete and closed when the caller reads it.
    void PrintAndWait(const QStringList &files, int copies, const TPrinterOptionsV2 &options = InchMargins())
    {
        tPrintManager manager(Factory());
        manager.StartJob(files, options, copies);
        manager.WaitForJobs();
    }

    // pdf is built from dir, so dir must stay declared first. The folder goes with the fixture,
    // together with everything in it.
    QTemporaryDir dir;
    QString pdf = dir.filePath("out.pdf");
};

// Copies come out as whole sets, P1 P2 P1 P2 P1 P2, and not each page three times: 2 files x 3
// copies make 6 pages, with P1 on the odd ones. The files are needed again for every copy, so they
// may be deleted only after the last.
TEST_F(PdfPrinting, ThreeCopiesOfTwoPagesPrintInTurnAndTheFilesGo)
{
    const QStringList files = {GridPage(dir.path(), {{"P1"}}), GridPage(dir.path(), {{"P2"}})};
    PrintAndWait(files, 3);
    ASSERT_EQ(PdfPageCount(pdf), 6);
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(PdfPageText(pdf, page).trimmed(), page % 2 ? "P1" : "P2") << page;
    for (const QString &file : files)
        EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PdfPrinting, GridRowsStandUnderEachOtherAndACommaStaysInItsCell)
{
    PrintAndWait({GridPage(dir.path(), {{"a", "b"}, {"c", "d"}}), GridPage(dir.path(), {{"1,5", "x"}})}, 1);
    QStringList lines = PdfPageText(pdf, 1, true).split('\n', Qt::SkipEmptyParts);
    // pdftotext ends a page with a form feed, which SkipEmptyParts keeps as a line of its own.
    // trimmed() counts it as white space, so it is dropped here.
    lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(QRegularExpression("^\\s*a\\s+b\\s*$").match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^\\s*c\\s+d\\s*$").match(lines[1]).hasMatch()) << lines[1].toStdString();
    // The text was extracted with its layout kept, so equal positions in two lines mean the same
    // column on the page.
    EXPECT_EQ(lines[0].indexOf('a'), lines[1].indexOf('c'));
    EXPECT_EQ(lines[0].indexOf('b'), lines[1].indexOf('d'));
    EXPECT_TRUE(QRegularExpression("^\\s*1,5\\s+x\\s*$").match(PdfPageText(pdf, 2, true).trimmed()).hasMatch())
        << PdfPageText(pdf, 2, true).toStdString();
}

// Prints an item that covers the whole printable area, renders the page and measures the box
// around its dark pixels. At 72 dots per inch Letter is 612 x 792 pixels and a margin 72, so the
// area runs from 72 to 540 across and from 72 to 720 down.
TEST_F(PdfPrinting, AWholeItemFillsThePrintableAreaInsideTheMargins)
{
    // A bitmap, and a drawing (which the printer plays at its own resolution) black in its
    // top left quarter.
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    QPicture drawing;
    {
        // The block ends the painter before the drawing is used; a QPicture is complete only once
        // its painter has finished.
        QPainter painter(&drawing);
        painter.fillRect(QRect(0, 0, 60, 45), Qt::black);
        // This rectangle leaves no visible mark, but it spans 120 x 90, twice the black part each
        // way. The half-size box expected of the drawing below rests on that extent.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, 120, 90));
    }
    for (bool metafile : {false, true}) {
        SCOPED_TRACE(metafile ? "drawing" : "bitmap");
        tPrtImageManager page;
        page.mgLeft = page.mgRight = page.mgTop = page.mgBottom = 1.0f;
        tPrtImageItem &item = page.Add();
        if (metafile)
            item.Picture.SetMetafile(drawing);
        else
            item.Picture.SetBitmap(black);
        item.ppRight = item.ppBottom = 1;
        const QString file = GetTempFileNameIn(dir.path(), "~prt");
        page.SaveToFile(file);
        PrintAndWait({file}, 1);

        // With -singlefile pdftoppm adds just ".png" to the given name and no page number. The
        // second round overwrites the image of the first.
        ASSERT_TRUE(QProcess::execute("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, dir.filePath("page")}) == 0);
        const QImage shot(dir.filePath("page.png"));
        ASSERT_EQ(shot.size(), QSize(612, 792));
        // Starts empty; uniting an empty QRect with another gives the other, so the first dark
        // pixel begins the box. Pixels of 128 and above, such as a light fringe at the edges, are
        // left out.
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        EXPECT_NEAR(box.left(), 72, 2);
        EXPECT_NEAR(box.top(), 72, 2);
        // The drawing is black only in its top left quarter, so its box ends half way: 72 + 468 /
        // 2 = 306 across and 72 + 648 / 2 = 396 down. The bitmap reaches 540 and 720.
        const int right = metafile ? 72 + (612 - 144) / 2 : 612 - 72;
        const int bottom = metafile ? 72 + (792 - 144) / 2 : 792 - 72;
        // QRect::right() and bottom() name the last pixel inside the box, one less than the edge,
        // hence the added 1.
        EXPECT_NEAR(box.right() + 1, right, 2);
        EXPECT_NEAR(box.bottom() + 1, bottom, 2);
    }
}

// A page whose file cannot be read comes out blank instead of being skipped, so the pages after it
// keep their numbers.
TEST_F(PdfPrinting, AMissingPageFileStillBreaksThePage)
{
    PrintAndWait({GridPage(dir.path(), {{"P1"}}), dir.filePath("gone"), GridPage(dir.path(), {{"P3"}})}, 1);
    ASSERT_EQ(PdfPageCount(pdf), 3);
    EXPECT_EQ(PdfPageText(pdf, 1).trimmed(), "P1");
    EXPECT_EQ(PdfPageText(pdf, 2).trimmed(), "");
    EXPECT_EQ(PdfPageText(pdf, 3).trimmed(), "P3");
}

// ---- the print manager -----------------------------------------------------------------------

class PrintManager : public ::testing::Test
{
protected:
    // Every job prints to its own PDF file and records its course.
    TPrintTargetFactory Recording()
    {
        // Runs on the job's thread. It takes a number, reports through entered that the job has
        // begun, then waits at gate if there is one. The report must come before the wait, because
        // a test keeps the gate shut until it has heard it.
        return [this] {
            int job;
            {
                std::lock_guard lock(mutex);
                job = ++jobs;
            }
            if (entered)
                entered->set_value();
            if (gate)
                gate->wait();
            return std::make_unique<RecordingTarget>(PdfPrinter(dir.filePath(QString("job%1.pdf").arg(job))), job, log,
                                                     mutex);
        };
    }

    QTemporaryDir dir;
    // Guards jobs and log, which are written from the threads of the jobs. It is handed on by
    // reference to the targets, like log, so both must outlive every job.
    std::mutex mutex;
    QStringList log;
    int jobs = 0;
    // With gate and entered both null a job runs straight through. They point to objects owned by
    // the test that sets them.
    std::shared_future<void> *gate = nullptr;
    // A promise can be fulfilled once, so while this is set only one job may start.
    std::promise<void> *entered = nullptr;
};

// The entries of one job must stand together in the log, although both jobs were started before
// either was waited for.
TEST_F(PrintManager, TwoJobsStartedTogetherNeverInterleave)
{
    tPrintManager manager(Recording());
    for (int job = 0; job < 2; ++job) {
        QStringList files;
        for (int page = 0; page < 4; ++page)
            files << GridPage(dir.path(), {{QString("J%1P%2").arg(job).arg(page)}});
        manager.StartJob(files, InchMargins(), 2);
    }
    manager.WaitForJobs();
    // Each job prints 4 pages x 2 copies = 8 pages. The first needs no page break, so a job logs
    // one begin, 7 breaks and one end: 9 entries, 18 for both.
    ASSERT_EQ(log.size(), 2 * (1 + 7 + 1));
    // The number of the job that printed first is read from the log, not assumed. Entries 0 to 8
    // must carry it and entries 9 to 17 must not.
    const QString first = log[0].section(' ', 0, 0);
    for (int i = 0; i < log.size(); ++i)
        EXPECT_EQ(log[i].section(' ', 0, 0) == first, i < 9) << log.join(" / ").toStdString();
    EXPECT_EQ(log[0].section(' ', 1), "begin Cytoquill Document");
    EXPECT_EQ(log[8].section(' ', 1), "end");
}

TEST_F(PrintManager, CanExitWithoutJobsAsksNothing)
{
    tPrintManager manager(Recording());
    int asked = 0;
    // The comma operator counts the question and then answers yes.
    manager.SetConfirmAbort([&](const QString &) { return ++asked, true; });
    EXPECT_TRUE(manager.CanExit(1));
    EXPECT_EQ(asked, 0);
}

// Holds one job at its printer, asks whether the program may exit and lets the answer decide.
// After a no the job prints both pages and ends normally; after a yes it ends in an abort without
// a page break. The page files are gone either way.
TEST_F(PrintManager, NoLetsTheJobFinishAbortEndsItAndDeletesItsFiles)
{
    for (const bool abort : {false, true}) {
        log.clear();
        // Both promises are new in each round, as one can be fulfilled only once, and are declared
        // before the manager so that they outlive it and its job.
        std::promise<void> open;
        std::shared_future<void> opened = open.get_future().share();
        gate = &opened;
        std::promise<void> inFactory;
        entered = &inFactory;
        tPrintManager manager(Recording());
        const QStringList files = {GridPage(dir.path(), {{"P1"}}), GridPage(dir.path(), {{"P2"}})};
        manager.StartJob(files, InchMargins(), 1);
        // The job has begun and waits for its printer.
        inFactory.get_future().wait();
        QString asked;
        manager.SetConfirmAbort([&](const QString &text) {
            asked = text;
            // The gate opens only here, so the job is certain to be running when the question is
            // put. Left shut, it would keep WaitForJobs below waiting for ever.
            open.set_value();
            return abort;
        });
        // The result is the user's answer: agreeing to the abort means that the program may exit.
        // The argument 2 gives the wording of ConfirmText(2, n), here with a count of 1.
        EXPECT_EQ(manager.CanExit(2), abort);
        EXPECT_EQ(asked, "There are 1 print jobs. Confirm abort?");
        manager.WaitForJobs();
        EXPECT_EQ(manager.RunningJobCount(), 0);
        const QString last = log.isEmpty() ? QString() : log.last().section(' ', 1);
        EXPECT_EQ(last, abort ? "abort" : "end") << log.join(" / ").toStdString();
        // jobs counts on over both rounds, so it is the number of the job just run. Two pages have
        // one break between them.
        EXPECT_EQ(log.count(QString("%1 page").arg(jobs)), abort ? 0 : 1);
        for (const QString &file : files)
            EXPECT_FALSE(QFile::exists(file));
        // Both point to locals of this round, so they must not stay set once it ends.
        gate = nullptr;
        entered = nullptr;
    }
}

// The first argument chooses the wording and the second is the number of jobs, which of these
// three texts only the one for 2 mentions.
TEST(PrintManagerTexts, ConfirmTexts)
{
    EXPECT_EQ(tPrintManager::ConfirmText(1, 3),
              "There are print jobs printing. If you exit now you will abort the print jobs\n\r"
              "Do you want to abort any remaining print jobs?");
    EXPECT_EQ(tPrintManager::ConfirmText(2, 3), "There are 3 print jobs. Confirm abort?");
    EXPECT_EQ(tPrintManager::ConfirmText(0, 3), "Do you want to abort the print jobs?");
}

TEST(PrintManagerTexts, ALayoutWithoutThePrintInterfaceIsRefused)
{
    // No factory is needed, since Print has to refuse the null layout before a job could ask for a
    // printer.
    tPrintManager manager(nullptr);
    TBasePrintJobInfo job;
    try {
        manager.Print(nullptr, job);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Invalid sender passed to TMDIParent.PrintNewChild: not an IPrintLayout");
    }
}

// Assign has to carry the nested printer options along with the plain fields. Reset must then undo
// all that was copied, not just the page range and copies.
TEST(PrintJobInfo, ResetAndAssign)
{
    TBasePrintJobInfo job;
    job.Copies = 4;
    job.FirstPage = 2;
    job.LastPage = 5;
    job.PrinterOptions().orientation = poLandscape;
    TBasePrintJobInfo copy;
    copy.Assign(job);
    EXPECT_EQ(copy.Copies, 4);
    EXPECT_EQ(copy.FirstPage, 2);
    EXPECT_EQ(copy.LastPage, 5);
    EXPECT_EQ(copy.PrinterOptions().orientation, poLandscape);
    copy.Reset();
    EXPECT_EQ(copy.Copies, 1);
    EXPECT_EQ(copy.PrinterOptions().marginleft, 0.5f);
    EXPECT_EQ(copy.PrinterOptions().margintop, 0.5f);
    EXPECT_EQ(copy.PrinterOptions().orientation, poPortrait);
    // A persistent class that the job information does not know. Assign has to raise for it
    // instead of quietly copying nothing.
    struct Other : tIntPersistent
    {
        QString ClassName() const override { return "Other"; }
    } other;
    try {
        copy.Assign(other);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "invalid assign to tPrintJobInfo");
    }
}

// ---- the layout's page hook ------------------------------------------------------------------

namespace
{
// Tells the layout to stop while it is being drawn.
class AbortingObject : public FakePageObject
{
public:
    AbortingObject(IPrintLayout &layout) : FakePageObject(ct_picture), m_layout(layout) {}

protected:
    void DrawToMetafile(QPainter &painter, TDrawParam drawParam) override
    {
        // The abort comes before the object draws itself, so the page is still unfinished when the
        // layout learns of it.
        if (abortWhenDrawn)
            m_layout.AbortPrintPreparation();
        FakePageObject::DrawToMetafile(painter, drawParam);
    }

public:
    // Off until a test sets it, so that drawing done before that aborts nothing.
    bool abortWhenDrawn = false;

private:
    IPrintLayout &m_layout;
};

class PrintPreparation : public LayoutDocumentFixture
{
protected:
    PrintPreparation()
    {
        // Page files go to a temporary folder of this test alone: tests running beside it
        // print into the shared one.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        // The document already has one page, so three more make the four that are filled below,
        // with indices 0 to 3.
        for (int i = 0; i < 3; ++i)
            doc->addnewslide(nullptr, nullptr, true);
        for (int i = 0; i < 4; ++i)
            Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(10, 10, 60, 40), &Page(i));
    }
    ~PrintPreparation() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

private:
    // Read by its initialiser before the constructor's body changes the variable, so the
    // destructor can put the old value back.
    QByteArray m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir m_runtime;
};
} // namespace

// The job counts pages from 0 and includes both ends, while progress is reported from 1: pages 2
// and 3 are announced as 3 and 4.
TEST_F(PrintPreparation, PagesTwoAndThreeGiveTwoFilesReportedAsPagesThreeAndFour)
{
    TBasePrintJobInfo job;
    job.FirstPage = 2;
    job.LastPage = 3;
    job.PrinterOptions().marginleft = 0.75f;
    QList<int> reported;
    doc->SetPrintProgressCallback([&](int page, int, bool &) { reported << page; });
    QStringList files;
    doc->PreparePrintPages(job, files);
    EXPECT_EQ(reported, QList<int>({3, 4}));
    EXPECT_EQ(PrintPageProgressText(3), "Page: 3");
    ASSERT_EQ(files.size(), 2);
    for (const QString &file : files) {
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(PrivateTempFolder()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith("~prt"));
        tPrtImageManager page;
        page.LoadFromFile(file);
        EXPECT_EQ(page.mgLeft, 0.75f);
        ASSERT_EQ(page.Count(), 1);
        EXPECT_FALSE(page.Item(0).Picture.IsEmpty());
        EXPECT_GT(page.Item(0).ppRight, page.Item(0).ppLeft);
    }
    // No job takes these files over, so the test has to delete them itself.
    DeletePageFiles(files);
}

// The abort falls in the drawing of page 1. The file of page 0 is finished and stays, page 1 gives
// none, and pages 2 and 3 are not prepared, which leaves one file of four.
TEST_F(PrintPreparation, AnAbortWhileAPageIsDrawnLeavesNoFileForIt)
{
    auto object = std::make_unique<AbortingObject>(*doc);
    // Taken before Add receives the ownership; the document keeps the object alive while the test
    // sets its flags.
    AbortingObject *aborting = object.get();
    Add(std::move(object), TRect::FromLTRB(70, 10, 90, 40), &Page(1));
    aborting->drawParamDependent = true;
    aborting->abortWhenDrawn = true;
    TBasePrintJobInfo job;
    job.FirstPage = 0;
    job.LastPage = 3;
    QStringList files;
    doc->PreparePrintPages(job, files);
    EXPECT_EQ(files.size(), 1);
    DeletePageFiles(files);
}

// Page files made before an abort belong to nobody once Print returns, so the manager must delete
// them. The folder has to look just as it did before.
TEST_F(PrintPreparation, AnAbortDuringPreparationDeletesTheFilesAndStartsNoJob)
{
    const QStringList before = PrtFilesInPrivateFolder();
    int started = 0;
    // Counts the requests for a printer. None may come, so the null it returns is not meant to be
    // used.
    tPrintManager manager([&] { return ++started, nullptr; });
    // Replaces the manager's preparation step with one that can be aborted from its own progress
    // text. The files made so far are handed over even when Run fails, since the manager can
    // delete only those it knows of.
    manager.SetPreparePages([](IPrintLayout &layout, const TBasePrintJobInfo &job, QStringList &files) {
        TPreparePrintJob preparation(layout, job);
        preparation.OnPageText = [&](const QString &text) {
            // Progress counts from 1, so this is the page with index 2; two pages come before it.
            if (text == "Page: 3")
                preparation.Abort();
        };
        const bool ok = preparation.Run();
        files = preparation.TakePageFiles();
        return ok;
    });
    TBasePrintJobInfo job;
    doc->FillJobAllPages(job);
    EXPECT_EQ(job.LastPage, 3);
    manager.Print(doc.get(), job);
    EXPECT_EQ(manager.RunningJobCount(), 0);
    // Waiting first gives a job started by mistake the time to be counted.
    manager.WaitForJobs();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(PrtFilesInPrivateFolder(), before);
}
