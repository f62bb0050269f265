// The batch wizard: the file list page with its unlisted files, the iteration checks, pages
// switched on by editing, the finish page, and Cancel from every page.

#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/batch_dir_skel_frame.h"
#include "batch/ui/batch_wizard_form.h"
#include "batch/ui/layout_save_options_form.h"
#include "batch/ui/ppt_convert_form.h"
#include "batch/settings/ppt_convert_settings.h"
#include "document/ui/layout_save_options_frame.h"
#include "foundation/options/save_layout_options.h"
#include "batch_setup_fakes.h"
#include "foundation/batch_skeleton.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Walks the batch wizard page by page and checks the status line, the Next button and the settings
// the wizard holds. A test adjusts files, layout or settings first, because Show hands them to a
// new wizard. GoTo then presses Next up to a page index from 0 to 7, and Page gives that page
// under its own type. Edits show up in wizard->BatchProcessItem(), while the fixture's settings
// stay as they were.
class BatchWizard : public ::testing::Test
{
protected:
    RecordingNotifier notifier;
    QTemporaryDir dir;
    FakeSetupLayout layout;
    TBatchProcessItem settings;
    TBatchTrackColl tracking;
    QStringList files;
    std::unique_ptr<TWizardBatchProcessForm> wizard;

    void SetUp() override
    {
        layout.lastUsedDir = dir.path();
        for (int i = 0; i < 10; ++i)
            files << QStringLiteral("/data/f%1.fcs").arg(i);
        // These two lists decide how many iterations fit: the furthest plotted file is at index 3
        // of the ten, and the furthest first overlay is at index 1.
        layout.allFiles = {files[3]};
        layout.firstFiles = {files[1]};
        settings.TrackBatchItems = false;
    }
    void Show()
    {
        // Calling Show again replaces the wizard. The new one is built before the old one is
        // destroyed, and pointers to the old pages must not be used afterwards.
        wizard = std::make_unique<TWizardBatchProcessForm>();
        wizard->SetLayout(&layout);
        wizard->SetFileList(files);
        wizard->SetBatchProcessItem(settings);
        wizard->SetBatchTrackColl(tracking);
        wizard->show();
    }
    // Next until the page of that index is shown; false when Next was blocked on the way.
    bool GoTo(int index)
    {
        // Moves forward only: for an index below the current page the loop is skipped and the
        // result is false.
        while (wizard->PageIndex() < index) {
            // A click on a disabled button does nothing in Qt, so without this test a blocked page
            // would keep the loop going for ever.
            if (!wizard->btnNext->isEnabled())
                return false;
            wizard->btnNext->click();
        }
        return wizard->PageIndex() == index;
    }
    template <class P>
    P *Page() const
    {
        auto *page = dynamic_cast<P *>(wizard->Page());
        // EXPECT records the failure but does not stop the test, so a wrong page type is reported
        // here before the caller uses the null pointer.
        EXPECT_NE(page, nullptr);
        return page;
    }
    QString Status() const { return wizard->lblStatus->text(); }
    void Shot(const char *name)
    {
        // Pictures are written only when the variable names a folder. The folder must exist
        // already, since it is not created here, and the name is given without its extension.
        if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
            wizard->grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QLatin1Char('/') + QLatin1String(name) +
                                QStringLiteral(".png"));
    }
};

TEST_F(BatchWizard, IntroductionHasNoBack)
{
    Show();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Configure Batch Processing Wizard"));
    EXPECT_EQ(wizard->PageIndex(), 0);
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    EXPECT_EQ(wizard->Page()->lblContentLabel->text(), QStringLiteral("Configuring the Batch Process"));
    Shot("batch_wizard_intro");
    wizard->btnNext->click();
    EXPECT_TRUE(wizard->btnBack->isEnabled());
}

TEST_F(BatchWizard, UnlistedFilesBlockNextUntilAddedAtTheTop)
{
    // One listed file against three that the layout uses leaves x and y unlisted, which is what
    // blocks Next.
    files = {files[0]};
    layout.allFiles = {QStringLiteral("/data/x.fcs"), files[0], QStringLiteral("/data/y.fcs")};
    layout.firstFiles = {QStringLiteral("/data/x.fcs")};
    Show();
    ASSERT_TRUE(GoTo(1));
    auto *page = Page<TwizBPFileList>();
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("The layout references FCS files which are not on the list."));
    EXPECT_TRUE(page->lblExplanation->font().bold());
    // The explanation keeps to 82 percent of the page width, rounded to whole pixels.
    EXPECT_EQ(page->lblExplanation->width(), qRound(page->width() * 0.82));
    EXPECT_EQ(page->btnAdd->text(), QStringLiteral("Add Unlisted"));
    Shot("batch_wizard_unlisted");

    page->btnAdd->click();
    // The result is as if each missing file went to position 0 in turn: x gives x, f0 and then y
    // gives y, x, f0. The file already listed is not added twice.
    EXPECT_EQ(wizard->FileList(), QStringList({QStringLiteral("/data/y.fcs"), QStringLiteral("/data/x.fcs"), files[0]}));
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    EXPECT_FALSE(page->lblExplanation->font().bold());
    // The same button serves both purposes, and once nothing is unlisted it goes back to opening
    // the file chooser.
    EXPECT_EQ(page->btnAdd->text(), QStringLiteral("Add"));
    EXPECT_EQ(page->lstFiles->count(), 3);
}

TEST_F(BatchWizard, EmptyListBlocksNextAndAddRefusesListedAndUnreadableFiles)
{
    // The layout's files are cleared too; otherwise they would count as unlisted and the page
    // would offer to add them instead of asking for files.
    files.clear();
    layout.allFiles.clear();
    layout.firstFiles.clear();
    ScriptedFileChooser chooser;
    chooser.Answer({QStringLiteral("/data/a.fcs")});
    // The second answer mixes three outcomes: A.fcs differs from a listed file only in case and
    // counts as a duplicate, notes.txt cannot be opened, and b.fcs is accepted.
    chooser.Answer({QStringLiteral("/data/A.fcs"), QStringLiteral("/data/notes.txt"), QStringLiteral("/data/b.fcs")});
    Show();
    ASSERT_TRUE(GoTo(1));
    auto *page = Page<TwizBPFileList>();
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("There are no files in in the file list."));

    page->btnAdd->click();
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    page->btnAdd->click();
    ASSERT_EQ(chooser.requests.size(), 2);
    EXPECT_EQ(chooser.requests[0].Title, QStringLiteral("Select FCS Files for File List"));
    EXPECT_EQ(chooser.requests[0].Filter, QStringLiteral("All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs"));
    // There is one message for each refused file, in the order of selection, and a refusal does
    // not stop the files after it.
    EXPECT_EQ(notifier.Texts(),
              QStringList({QStringLiteral("/data/A.fcs is already in the file list."),
                           QStringLiteral("/data/notes.txt could not be opened.  It may not be a valid FCS file.")}));
    EXPECT_EQ(wizard->FileList(), QStringList({QStringLiteral("/data/a.fcs"), QStringLiteral("/data/b.fcs")}));
}

TEST_F(BatchWizard, UpDownAndRemoveKeepTheSelection)
{
    files = {QStringLiteral("/d/a.fcs"), QStringLiteral("/d/b.fcs"), QStringLiteral("/d/c.fcs")};
    // The fixture's plotted file is not in the new list and would turn the page to its unlisted
    // state.
    layout.allFiles = {files[0]};
    Show();
    ASSERT_TRUE(GoTo(1));
    auto *page = Page<TwizBPFileList>();
    EXPECT_FALSE(page->btnUp->isEnabled());
    EXPECT_FALSE(page->btnRemove->isEnabled());
    page->lstFiles->item(0)->setSelected(true);
    EXPECT_FALSE(page->btnUp->isEnabled());
    EXPECT_TRUE(page->btnDown->isEnabled());
    // The handler is called directly because the disabled button would swallow a click. It makes
    // its own check and reports the limit instead of moving anything.
    page->btnUpClick();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Cannot go up. Already at the beginning of the file list")});

    page->lstFiles->item(0)->setSelected(false);
    page->lstFiles->item(1)->setSelected(true);
    page->lstFiles->item(2)->setSelected(true);
    // The two selected rows move as a block: a, b, c becomes b, c, a. The selection follows the
    // files to rows 0 and 1.
    page->btnUp->click();
    EXPECT_EQ(wizard->FileList(), QStringList({files[1], files[2], files[0]}));
    EXPECT_TRUE(page->lstFiles->item(0)->isSelected());
    EXPECT_TRUE(page->lstFiles->item(1)->isSelected());
    EXPECT_FALSE(page->lstFiles->item(2)->isSelected());
    page->btnDown->click();
    EXPECT_EQ(wizard->FileList(), files);
    // The selected files are b and c again, now at the end of the list, so there is nowhere
    // further down to go.
    EXPECT_FALSE(page->btnDown->isEnabled());
    page->btnDownClick();
    EXPECT_EQ(notifier.Texts().last(), QStringLiteral("Cannot go down. Already at the end of the file list"));

    // Both selected files are removed by one click, leaving only a.
    page->btnRemove->click();
    EXPECT_EQ(wizard->FileList(), QStringList{files[0]});
}

TEST_F(BatchWizard, IterationPageChecks)
{
    settings.increment = 2;
    Show();
    ASSERT_TRUE(GoTo(2));
    auto *page = Page<TwizBPInit>();
    DialogDriver drive(wizard.get());
    // The limit counts whole steps that keep the furthest plot inside the list: (10 - 1 - 3) div 2
    // + 1 = 4. The field starts at the same number.
    EXPECT_EQ(page->edtNumIter->text(), QStringLiteral("4"));
    EXPECT_EQ(page->lblMaxIter->text(), QStringLiteral("(max: 4)"));
    EXPECT_TRUE(wizard->btnNext->isEnabled());

    struct Case
    {
        const char *field;
        QString typed;
        QString status;
    } cases[] = {
        {"edtNumIter", QStringLiteral("9"), QStringLiteral("The number of iterations cannot exceed 4")},
        {"edtNumIter", QStringLiteral("0"), QStringLiteral("There must be at least 1 iteration in the batch process.")},
        {"edtNumIter", QStringLiteral("2"), QString()},
        {"nedSkelStart", QStringLiteral("0"), QStringLiteral("Starting Skeleton count must be greater than zero")},
        {"nedSkelStart", QStringLiteral("5"), QString()},
        // Below 1 the old increment comes back.
        {"edtIncValue", QStringLiteral("0"), QString()},
    };
    // The cases share one page and run in order. Each wrong value is followed by a good one, so
    // that the next field starts without an old message, and the 5 typed for the skeleton start is
    // checked again after the loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        drive.Type(QString::fromLatin1(c.field), c.typed);
        EXPECT_EQ(Status(), c.status);
        // Next is enabled exactly when the status line is empty.
        EXPECT_EQ(wizard->btnNext->isEnabled(), c.status.isEmpty());
    }
    EXPECT_EQ(wizard->BatchProcessItem().increment, 2);
    drive.Type(QStringLiteral("edtIncValue"), QStringLiteral("3"));
    // The limit follows the new increment at once: 6 div 3 + 1 = 3.
    EXPECT_EQ(page->lblMaxIter->text(), QStringLiteral("(max: 3)"));
    EXPECT_EQ(wizard->BatchProcessItem().SkelStart, 5);

    // The first overlays only: (10 - 1 - 1) div 3 + 1.
    page->chkIncOverlays->click();
    EXPECT_EQ(page->lblMaxIter->text(), QStringLiteral("(max: 3)"));
    // With 8 div 3 + 1 the limit is 3 once more, so it is the flag that shows the click took
    // effect.
    EXPECT_FALSE(wizard->BatchProcessItem().IncEachOverlay);
}

TEST_F(BatchWizard, NoPlottedFileBlocksTheIterationPage)
{
    // With no plotted files nothing is unlisted, so the ten files let GoTo pass the list page, and
    // the block comes from the iteration page.
    layout.allFiles.clear();
    layout.firstFiles.clear();
    Show();
    ASSERT_TRUE(GoTo(2));
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("There are no open plots to perform batch processing on."));
}

TEST_F(BatchWizard, SavePageStaysOffUntilEdited)
{
    settings.Savelayout = false;
    // Only the file name is preset. The folder stays empty, so that the page has to fill it in.
    settings.saveLayoutDirSkel().fileNameSkel = QStringLiteral("lay#.cqy");
    Show();
    ASSERT_TRUE(GoTo(4));
    auto *page = Page<TwizBPSaveLayout>();
    EXPECT_EQ(page->lblContentLabel->text(), QStringLiteral("Saving the Layout"));
    // The empty folder took the last used one; loading switched nothing on.
    EXPECT_EQ(page->frmDirSkel->edtOutputDir->text(), dir.path());
    EXPECT_FALSE(page->chkAction->isChecked());
    EXPECT_FALSE(wizard->BatchProcessItem().Savelayout);
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    Shot("batch_wizard_save_layout");

    // Typing into the skeleton switches the action on by itself, and only from then on are its
    // errors shown. The text has no #, so Next is blocked.
    DialogDriver(wizard.get()).Type(QStringLiteral("edtFileSkel"), QStringLiteral("run"));
    EXPECT_TRUE(wizard->BatchProcessItem().Savelayout);
    EXPECT_TRUE(page->chkAction->isChecked());
    EXPECT_EQ(Status(), QStringLiteral("The file skeleton needs a # to denote where the iteration number will appear"));
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    DialogDriver(wizard.get()).Type(QStringLiteral("edtFileSkel"), QStringLiteral("run#"));
    // The missing extension is added when the field loses focus, not while typing. The event is
    // sent by hand so that the test does not depend on which window is active.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(page->frmDirSkel->edtFileSkel, &out);
    EXPECT_EQ(wizard->BatchProcessItem().saveLayoutDirSkel().fileNameSkel, QStringLiteral("run#.cqy"));
    EXPECT_TRUE(wizard->btnNext->isEnabled()) << Status().toStdString();

    wizard->btnNext->click();
    EXPECT_EQ(layout.lastUsedDir, dir.path()) << "leaving the page keeps its folder";
    auto *presentation = Page<TwizBPSavePresentation>();
    EXPECT_EQ(presentation->lblContentLabel->text(), QStringLiteral("Saving the Layout as a Presentation"));
    EXPECT_FALSE(presentation->chkAction->isChecked());
    // Ticking the box switches the action on just as typing does, and the still empty skeleton is
    // reported at once.
    presentation->chkAction->click();
    EXPECT_TRUE(wizard->BatchProcessItem().convertToPpt);
    EXPECT_EQ(Status(), QStringLiteral("Please specify an output file skeleton for the Powerpoint presentation."));
}

TEST_F(BatchWizard, FinishWithoutActionsCannotRunNow)
{
    // Printing is the action the default settings carry, so turning it off leaves the batch with
    // nothing to do.
    settings.DoPrint = false;
    Show();
    ASSERT_TRUE(GoTo(7));
    auto *page = Page<TwizBPFinish>();
    EXPECT_EQ(wizard->btnNext->text(), QStringLiteral("&Finish"));
    EXPECT_FALSE(page->chkPerformNow->isEnabled());
    EXPECT_FALSE(page->chkPerformNow->isChecked());
    EXPECT_EQ(Status(), QStringLiteral("You cannot perform batch processing now because no actions have been selected."));
    // Having no actions rules out running now but not finishing: the settings can still be kept.
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    Shot("batch_wizard_finish");
    wizard->btnBack->click();
    EXPECT_EQ(wizard->btnNext->text(), QStringLiteral("&Next >"));
    // The first click returns to the finish page, and the second one, now on Finish, ends the
    // wizard.
    wizard->btnNext->click();
    wizard->btnNext->click();
    EXPECT_TRUE(wizard->Finished());
    EXPECT_FALSE(wizard->PerformNow());
}

TEST_F(BatchWizard, FinishWithAnActionRunsNowUnlessUnticked)
{
    // Both rounds build a new wizard from the same settings, so the box starts ticked again in the
    // second.
    for (bool untick : {false, true}) {
        Show();
        ASSERT_TRUE(GoTo(7));
        auto *page = Page<TwizBPFinish>();
        EXPECT_TRUE(page->chkPerformNow->isChecked());
        if (untick)
            page->chkPerformNow->click();
        wizard->btnNext->click();
        EXPECT_TRUE(wizard->Finished());
        EXPECT_EQ(wizard->PerformNow(), !untick);
    }
}

TEST_F(BatchWizard, CancelOnAnyPageDoesNotFinish)
{
    for (int index = 0; index <= 7; ++index) {
        SCOPED_TRACE(index);
        Show();
        ASSERT_TRUE(GoTo(index));
        wizard->btnCancel->click();
        EXPECT_FALSE(wizard->Finished());
        EXPECT_FALSE(wizard->isVisible());
        // Cancel leaves the wizard without a current page, so a page pointer taken earlier must
        // not be used after it.
        EXPECT_EQ(wizard->Page(), nullptr);
    }
}

} // namespace

namespace
{
TEST_F(BatchWizard, OptionsButtonsEditCopiesTakenOnOK)
{
    Show();
    ASSERT_TRUE(GoTo(4));
    const TFcsStreamType before = wizard->BatchProcessItem().SaveLayoutOptions().FcsStreamType;
    // Takes whichever value is not set now, so the check after OK cannot pass on an unchanged
    // setting.
    const TFcsStreamType chosen = before == fst_Embed ? fst_link : fst_Embed;
    bool seen = false;
    // The handler has to be registered before the click, because the click opens a modal dialog
    // and returns only after the handler has closed it.
    OnNextModal<TLayoutSaveOptionsForm>(
        [chosen](TLayoutSaveOptionsForm &form) {
            // The enum value serves as the index, so the frame's radio buttons must stay in the
            // order of TFcsStreamType.
            form.frame()->findChildren<QRadioButton *>().at(int(chosen))->click();
            form.btnOK->click();
        },
        &seen);
    Page<TwizBPSaveLayout>()->btnOptions->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(wizard->BatchProcessItem().SaveLayoutOptions().FcsStreamType, chosen);

    wizard->btnNext->click();
    seen = false;
    OnNextModal<TPowerPointConvertForm>(
        [](TPowerPointConvertForm &form) {
            // The presentation name field is hidden here. Asking relative to the form gives the
            // field's own state whether or not the form is on screen.
            EXPECT_FALSE(form.frame()->edtPresName->isVisibleTo(&form));
            form.frame()->radCurrentPage->click();
            // The current-page choice was made before Cancel, so pcAllPages below shows that the
            // dialog worked on a copy.
            form.btnCancel->click();
        },
        &seen);
    Page<TwizBPSavePresentation>()->btnOptions->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(wizard->BatchProcessItem().pptConvertSettings().pageChoice, TPptConvertSettings::pcAllPages);
    OnNextModal<TPowerPointConvertForm>([](TPowerPointConvertForm &form) {
        form.frame()->radCurrentPage->click();
        form.btnSave->click();
    });
    Page<TwizBPSavePresentation>()->btnOptions->click();
    EXPECT_EQ(wizard->BatchProcessItem().pptConvertSettings().pageChoice, TPptConvertSettings::pcCurrentPage);
    // The wizard also has its own copy of the settings: the change accepted above does not reach
    // the object given to Show.
    EXPECT_EQ(settings.pptConvertSettings().pageChoice, TPptConvertSettings::pcAllPages);
}
} // namespace
