// "<Page>" in a text box on the master page, printed: every page shows its own number, and
// the box on the screen keeps what it showed before printing.

#include "batch/settings/print_job_info.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/on_slide_container.h"
#include "document/print_manager.h"
#include "document/print_range.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "print_test_support.h"
#include "support/recording_notifier.h"

#include <QFile>
#include <QPicture>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
class MasterPagePrint : public ::testing::Test
{
protected:
    MasterPagePrint()
    {
        // Page files go to this test's own folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        // A layout starts with one page: three in all.
        for (int i = 0; i < 2; ++i)
            doc->addnewslide(nullptr, nullptr, true);
    }
    ~MasterPagePrint() override
    {
        doc.reset();
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }

    // A data-file text box put on the master page by Insert > Text Box.
    TFcsRichEditCoreForm &MasterBox(const QString &text)
    {
        doc->Slides().ShowMasterSlide(true);
        TOnSlideContainer *container = doc->openNewTextBoxForm(TRect::FromLTRB(40, 40, 400, 90),
                                                               doc->GetInternalIdManager()->NextID(), nullptr, &options);
        doc->Slides().ShowMasterSlide(false);
        auto &box = *dynamic_cast<TFcsRichEditCoreForm *>(container->Containee());
        box.SetText(text);
        return box;
    }

    QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    QTemporaryDir dir;
    RecordingNotifier notifier;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
};
} // namespace

TEST_F(MasterPagePrint, EveryPrintedPageShowsItsNumberAndTheScreenKeepsItsOwn)
{
    TFcsRichEditCoreForm &box = MasterBox(QStringLiteral("Page <Page> here"));
    doc->Slides().setCurrentSlideNum(1);
    const auto screenText = [&box] {
        box.Refresh();
        QPicture picture;
        box.getMetafile(picture, nullptr);
        return box.DisplayPlainText();
    };
    const QString shown = screenText();
    EXPECT_EQ(shown, QStringLiteral("Page 2 here"));

    TBasePrintJobInfo job;
    doc->FillJobAllPages(job);
    QStringList files;
    doc->PreparePrintPages(job, files);
    ASSERT_EQ(files.size(), 3);
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    {
        tPrintManager manager([&pdf] { return std::make_unique<TPrintTarget>(PdfPrinter(pdf)); });
        TPrinterOptionsV2 margins;
        margins.margintop = margins.marginleft = margins.marginright = margins.marginbottom = 1.0f;
        manager.StartJob(files, margins, 1);
        manager.WaitForJobs();
    }
    ASSERT_EQ(PdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(PdfPageText(pdf, page).simplified(), QStringLiteral("Page %1 here").arg(page)) << page;
    EXPECT_EQ(box.DisplayPlainText(), shown) << "printing leaves the screen's copy alone";
    EXPECT_EQ(screenText(), shown);

    // While the master page itself is shown, the token stays as written.
    doc->Slides().ShowMasterSlide(true);
    EXPECT_EQ(screenText(), QStringLiteral("Page <Page> here"));
    doc->Slides().ShowMasterSlide(false);
    EXPECT_TRUE(notifier.messages.isEmpty());
}
