/*
 * Follows a choice of pages from the user to the output, on paper or as a deck. The first test
 * checks the arithmetic of JobForPrintRange without a document; the others use a five-page layout,
 * where the print dialog is replaced by a callback and the deck is read back with unzip. Pages are
 * counted from one in a choice and from zero in the job made from it.
 */
#include "batch/settings/print_job_info.h"
#include "batch/settings/ppt_convert_settings.h"
#include "document/print_range.h"
#include "foundation/file_routines.h"
#include "layout_document_fixture.h"
#include "print_test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(PrintRange, TheChoiceGivesAZeroBasedInclusiveRange)
{
    struct Case
    {
        TPrintRangeChoice::TKind kind;
        int from, to, count, current, first, last;
    };
    // Pages 2 to 4 of 5 become 1 to 3. The range 4-9 ends at the last page, index 4, and 0-1
    // starts at the first. A reversed range, a current page below zero and a layout without pages
    // all give 0 to -1, so a loop from first to last runs zero times.
    const Case cases[] = {
        {TPrintRangeChoice::AllPages, 0, 0, 5, 2, 0, 4},
        {TPrintRangeChoice::CurrentPage, 0, 0, 5, 2, 2, 2},
        {TPrintRangeChoice::PageRange, 2, 4, 5, 0, 1, 3},
        // Kept inside the layout's pages.
        {TPrintRangeChoice::PageRange, 4, 9, 5, 0, 3, 4},
        {TPrintRangeChoice::PageRange, 0, 1, 5, 0, 0, 0},
        // Nothing to print: a first page above the last.
        {TPrintRangeChoice::PageRange, 4, 3, 5, 0, 0, -1},
        {TPrintRangeChoice::CurrentPage, 0, 0, 5, -2, 0, -1},
        {TPrintRangeChoice::AllPages, 0, 0, 0, -1, 0, -1},
    };
    TPrinterOptionsV2 options;
    options.SetDefaults();
    // Differs from the default, so the check in the loop shows that the job carries the options it
    // was given.
    options.marginleft = 1.25f;
    for (const Case &c : cases) {
        TPrintRangeChoice choice;
        choice.Kind = c.kind;
        choice.FromPage = c.from;
        choice.ToPage = c.to;
        choice.Copies = 3;
        const auto job = JobForPrintRange(options, c.count, c.current, choice);
        EXPECT_EQ(job->FirstPage, c.first) << int(c.kind) << " " << c.from << "-" << c.to;
        EXPECT_EQ(job->LastPage, c.last) << int(c.kind) << " " << c.from << "-" << c.to;
        EXPECT_EQ(job->Copies, 3);
        EXPECT_FLOAT_EQ(job->PrinterOptions().marginleft, 1.25f);
    }
    TPrintRangeChoice none;
    none.Copies = 0;
    // A count of zero copies is raised to one.
    EXPECT_EQ(JobForPrintRange(options, 2, 0, none)->Copies, 1);
}

namespace
{
class LayoutOutput : public LayoutDocumentFixture
{
protected:
    LayoutOutput()
    {
        // Five pages with the one a layout starts with.
        for (int i = 0; i < 4; ++i)
            doc->addnewslide(nullptr, nullptr, true);
    }
};
} // namespace

TEST_F(LayoutOutput, ThePrintDialogAsksOverEveryPageAndMakesTheJob)
{
    // Starts as a non-null value that is never followed, so the null found below must have been
    // written by the refused call.
    TBasePrintJobInfo *job = reinterpret_cast<TBasePrintJobInfo *>(1);
    // Without a dialog nothing is printed.
    EXPECT_FALSE(doc->ExecutePrintDialog(job));
    EXPECT_EQ(job, nullptr);

    int askedCount = -1;
    TPrintRangeChoice asked;
    bool confirm = false;
    // The choice is copied before it is changed, so asked holds what the dialog was offered: all
    // pages, 1 to 5. The variables are captured by reference, so setting confirm later changes the
    // answer of the same callback.
    doc->SetPrintDialogPrompt([&](int32_t count, TPrintRangeChoice &choice) {
        askedCount = count;
        asked = choice;
        choice.Kind = TPrintRangeChoice::PageRange;
        choice.FromPage = 2;
        choice.ToPage = 3;
        choice.Copies = 2;
        return confirm;
    });
    EXPECT_FALSE(doc->ExecutePrintDialog(job));
    EXPECT_EQ(job, nullptr);
    EXPECT_EQ(askedCount, 5);
    EXPECT_EQ(asked.Kind, TPrintRangeChoice::AllPages);
    EXPECT_EQ(asked.FromPage, 1);
    EXPECT_EQ(asked.ToPage, 5);

    confirm = true;
    // Changed after the callback was set and the first call was made, so the job must take the
    // options as they are when it is made.
    doc->GetPrinterOptions()->margintop = 0.75f;
    ASSERT_TRUE(doc->ExecutePrintDialog(job));
    // The caller owns the job it receives.
    const std::unique_ptr<TBasePrintJobInfo> owned(job);
    ASSERT_TRUE(owned);
    // Pages 2 to 3 of the dialog are 1 to 2 in the job.
    EXPECT_EQ(owned->FirstPage, 1);
    EXPECT_EQ(owned->LastPage, 2);
    EXPECT_EQ(owned->Copies, 2);
    EXPECT_FLOAT_EQ(owned->PrinterOptions().margintop, 0.75f);
}

TEST_F(LayoutOutput, PagesGoToADeckAndItsPicturesAreDeleted)
{
    // A temporary folder of this test alone, so that other tests' pictures are not counted.
    QTemporaryDir runtime;
    // Kept so that it can be put back at the end; this folder is deleted with runtime, and later
    // tests in the same process would still be pointed at it.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    for (int i = 0; i < 5; ++i)
        Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(10, 10, 60, 40), &Page(i));
    TPptConvertSettings settings;
    settings.fileName = folder.filePath("pages.pptx");
    settings.pageChoice = TPptConvertSettings::pcCurrentPage;
    // The third page, counting from zero; with the choice of the current page the deck has a
    // single slide.
    doc->GoToPage(2);
    doc->SavePagesToPresentation(settings, {});
    const QStringList parts = RunTool("unzip", {"-Z1", settings.fileName}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(parts.filter(QRegularExpression("^ppt/slides/slide\\d+\\.xml$")).size(), 1);
    // Here the document deletes the pictures itself, whereas SavePagesAsDeck hands its caller the
    // list.
    EXPECT_TRUE(QDir(PrivateTempFolder()).entryList(QDir::Files).isEmpty())
        << QDir(PrivateTempFolder()).entryList(QDir::Files).join(' ').toStdString();

    // A failure raises and leaves no picture either.
    settings.fileName.clear();
    // An empty file name makes the saving fail, and the pictures must be gone on that path too.
    EXPECT_ANY_THROW(doc->SavePagesToPresentation(settings, {}));
    EXPECT_TRUE(QDir(PrivateTempFolder()).entryList(QDir::Files).isEmpty());
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}
