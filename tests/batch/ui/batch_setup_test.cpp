// The batch set-up dialog: the iteration maximum, the Start button, the checks of its save
// buttons with the messages window, and the folder and skeleton fields.

#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/batch_process_form.h"
#include "batch/ui/messages_form.h"
#include "batch_setup_fakes.h"
#include "foundation/batch_skeleton.h"
#include "foundation/validation_messages.h"
#include "platform/error.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Sends the focus-out event synchronously, so whatever the dialog does when a field is left is
// finished when this returns. The event by itself moves no focus: a focusWidget() checked
// afterwards shows where the dialog's own code put it.
void Leave(QWidget *field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &out);
}

// Does nothing unless CQ_SHOT_DIR is set. The folder has to exist already, because saving a pixmap
// creates none, and the result of the save is not checked, so a missing picture fails no test.
void Shot(QWidget &widget, const char *name)
{
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        widget.grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QLatin1Char('/') + QLatin1String(name) +
                           QStringLiteral(".png"));
}

// A tracking item whose check reports one warning.
class WarningItem : public TBatchTrackItem
{
public:
    explicit WarningItem(TBatchTrackColl &list) : TBatchTrackItem(list, QStringLiteral("warn")) {}
    QString getDefaultName() const override { return QStringLiteral("warned"); }
    QString description() const override { return {}; }
    TBatchTrackItem &CreateOn(TBatchTrackColl &list) const override { return list.Add<WarningItem>(); }
    QByteArray StreamTag() const override { return QByteArrayLiteral("WARNING"); }
    QString ClassName() const override { return QStringLiteral("WarningItem"); }
    // One message gives exactly one row in the messages window, which
    // TrackingWarningsAskAndContinueAccepts counts.
    void addValidationMessages(TMsgClassList &messages) const override
    {
        messages.Add(QStringLiteral("warned"), TMsgClass::Warning, QStringLiteral("look at this"));
    }
};

// The form is declared last and so destroyed first, while the layout it holds by pointer, the list
// and the notifier still exist. Keep new members that the form refers to above it.
class BatchSetup : public ::testing::Test
{
protected:
    RecordingNotifier notifier;
    QTemporaryDir dir;
    FakeSetupLayout layout;
    TBatchProcessItem settings;
    TBatchTrackColl tracking;
    std::unique_ptr<TBatchProcessForm2> form;

    void SetUp() override
    {
        layout.lastUsedDir = dir.path();
        // Tracking is off by default here, so an empty tracking list plays no part in the checks.
        // A test that needs it on sets it before Make(), which hands the settings over.
        settings.TrackBatchItems = false;
    }
    // Ten listed files; the plots show the 4th at most (first overlays: the 2nd).
    void Make(bool printers = true)
    {
        // The answer to the printer question is captured by value, because the form asks through
        // this function after Make() has returned.
        form = std::make_unique<TBatchProcessForm2>(nullptr, [printers] { return printers; });
        form->SetLayout(&layout);
        // Positions count from 0, so the farthest plot stands on the 4th file and 10 - 3 - 1 = 6
        // files follow it. With an increment of 1 that allows 6 div 1 + 1 = 7 iterations, the
        // maximum that several tests expect.
        form->fileCount = 10;
        form->lastPosAllOverlays = 3;
        form->lastPosFirstOverlays = 1;
        form->SetBatchTrackColl(tracking);
        form->SetBatchProcessItem(settings);
    }
    // Execute, with the dialog driven from inside its exec.
    bool Execute(std::function<void(TBatchProcessForm2 &)> drive, bool &start)
    {
        // Has to be queued before Execute, which blocks until the dialog closes: the zero timer
        // fires from the dialog's own event loop. For the same reason each drive function ends
        // with a click that closes the dialog.
        OnNextModal<TBatchProcessForm2>(std::move(drive));
        return form->Execute(start);
    }
    // For the checks that run only when a field is left; typing alone does not set them off. The
    // name is the object name of a child of the form, and has to exist, as the result of findChild
    // is used unchecked.
    void TypeAndLeave(const QString &name, const QString &text)
    {
        DialogDriver(form.get()).Type(name, text);
        Leave(form->findChild<QWidget *>(name));
    }
};

TEST_F(BatchSetup, OpensWithTheMaximumNumberOfIterations)
{
    settings.increment = 2;
    // Differs from the maximum of 4 on purpose: the 4 expected below can then only come from the
    // dialog's calculation, not from the stored value.
    settings.numIter = 1;
    Make();
    bool start = false;
    EXPECT_FALSE(Execute(
        [](TBatchProcessForm2 &f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Batch Processing"));
            EXPECT_EQ(f.edtNumIter->text(), QStringLiteral("4")); // (10 - 3 - 1) div 2 + 1
            EXPECT_EQ(f.lblMaxIter->text(), QStringLiteral("(max: 4)"));
            EXPECT_FALSE(f.comFormsToIterateOn->isVisible());
            if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
                f.grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/batch_setup.png"));
            // The first overlays only: (10 - 1 - 1) div 2 + 1.
            f.chkIncOverlays->click();
            EXPECT_EQ(f.lblMaxIter->text(), QStringLiteral("(max: 5)"));
            f.btnCancel->click();
        },
        start));
    EXPECT_FALSE(form->accepted);
}

TEST_F(BatchSetup, IncrementBelowOnePutsThePreviousOneBackAndLowersTheIterations)
{
    settings.increment = 1;
    Make();
    bool start = false;
    Execute(
        [](TBatchProcessForm2 &f) {
            // The opening value is (10 - 3 - 1) div 1 + 1 = 7, which the larger increment below
            // has to bring down.
            ASSERT_EQ(f.edtNumIter->text(), QStringLiteral("7"));
            for (const char *typed : {"0", "-1"}) {
                // No Leave() follows: a value below one is already put back in the record and in
                // the field as a result of the typing.
                DialogDriver(&f).Type(QStringLiteral("edtIncValue"), QString::fromLatin1(typed));
                EXPECT_EQ(f.item().increment, 1) << typed;
                EXPECT_EQ(f.edtIncValue->text(), QStringLiteral("1")) << typed;
            }
            // 6 div 3 + 1 = 3, so the maximum falls from 7 to 3 and the count of 7, now too high,
            // is lowered with it.
            DialogDriver(&f).Type(QStringLiteral("edtIncValue"), QStringLiteral("3"));
            EXPECT_EQ(f.item().increment, 3);
            EXPECT_EQ(f.lblMaxIter->text(), QStringLiteral("(max: 3)"));
            EXPECT_EQ(f.edtNumIter->text(), QStringLiteral("3"));
            f.btnCancel->click();
        },
        start);
}

TEST_F(BatchSetup, NoIterationsDisableOnlySaveAndStart)
{
    Make();
    // Starts as true so that the false expected at the end proves that Execute writes the flag
    // also when it is left through Save.
    bool start = true;
    EXPECT_TRUE(Execute(
        [this](TBatchProcessForm2 &f) {
            EXPECT_TRUE(f.btnStart->isEnabled());
            // Zero iterations can be stored but not run, hence Save stays enabled while Start does
            // not.
            TypeAndLeave(QStringLiteral("edtNumIter"), QStringLiteral("0"));
            EXPECT_FALSE(f.btnStart->isEnabled());
            EXPECT_TRUE(f.btnSave->isEnabled());
            // More than the maximum: the error, the focus back, the value kept.
            TypeAndLeave(QStringLiteral("edtNumIter"), QStringLiteral("9"));
            EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("The number of iterations cannot exceed 7")});
            EXPECT_EQ(f.focusWidget(), f.edtNumIter);
            EXPECT_EQ(f.item().numIter, 9);
            // Save closes the dialog with true although the record holds 9 and the maximum is 7:
            // the excess is reported on leaving the field and does not block saving.
            f.btnSave->click();
        },
        start));
    EXPECT_FALSE(form->startRequested);
    EXPECT_FALSE(start);
}

TEST_F(BatchSetup, NoActionDisablesStart)
{
    // Printing is the one action that is on in fresh settings, as the enabled Start button of the
    // test before shows. With it off and tracking off from SetUp, no action is left.
    settings.DoPrint = false;
    Make();
    bool start = false;
    Execute(
        [](TBatchProcessForm2 &f) {
            EXPECT_FALSE(f.btnStart->isEnabled());
            f.chkSaveAsPpt->click();
            EXPECT_TRUE(f.btnStart->isEnabled());
            // Switched off again so that the enabled Start button below can be due to tracking
            // alone.
            f.chkSaveAsPpt->click();
            f.PageControl1->setCurrentIndex(2);
            ASSERT_NE(f.TrackingFrame(), nullptr);
            Shot(f, "batch_setup_tracking");
            // The box belongs to the embedded frame, so this also covers the way from the frame
            // back to the dialog's Start button.
            f.TrackingFrame()->findChild<QCheckBox *>(QStringLiteral("chkBatch"))->click();
            EXPECT_TRUE(f.btnStart->isEnabled());
            f.PageControl1->setCurrentIndex(0);
            EXPECT_EQ(f.TrackingFrame(), nullptr) << "the frame lives only while its tab is shown";
            f.btnCancel->click();
        },
        start);
}

TEST_F(BatchSetup, FailingCheckThenCancelChangesNothing)
{
    Make();
    bool start = false;
    EXPECT_FALSE(Execute(
        [this](TBatchProcessForm2 &f) {
            f.chkSaveLayout->click();
            // The field has to be emptied by hand, because the dialog has filled it with the last
            // used folder from SetUp.
            f.edtLayoutDir->clear();
            f.btnStart->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Please specify an output directory for the layout")});
            // The field lies on another tab than the one shown at the start, so the dialog has to
            // turn to page 1 for the user to see where the focus went.
            EXPECT_EQ(f.PageControl1->currentIndex(), 1);
            EXPECT_EQ(f.focusWidget(), f.edtLayoutDir);
            f.btnCancel->click();
        },
        start));
    EXPECT_FALSE(form->accepted);
    EXPECT_FALSE(settings.Savelayout) << "the caller's settings are untouched";
}

TEST_F(BatchSetup, SaveButtonChecksInOrder)
{
    settings.Savelayout = true;
    // A valid folder gets the folder check out of the way, so that the checks of the skeleton
    // fields are reached.
    settings.saveLayoutDirSkel().outputDir = dir.path();
    Make();
    // The cases run in sequence on one open dialog. Each change repairs what the case before it
    // broke and so uncovers the next check: the count goes from empty to 0 to 1, then the file
    // skeleton from empty to "x". Another order would bring up other messages.
    struct Case
    {
        std::function<void(TBatchProcessForm2 &)> change;
        QString message;
    } cases[] = {
        {[](TBatchProcessForm2 &f) { f.nedSkelStart->clear(); }, QStringLiteral(" is not a valid integer")},
        {[](TBatchProcessForm2 &f) { f.nedSkelStart->setText(QStringLiteral("0")); },
         QStringLiteral("Starting Skeleton count must be greater than zero")},
        {[](TBatchProcessForm2 &f) {
             f.nedSkelStart->setText(QStringLiteral("1"));
             f.edtLayoutSkel->clear();
         },
         QStringLiteral("Please specify an output file for the layout")},
        // The settings' own check: the skeleton in the record is still empty.
        {[](TBatchProcessForm2 &f) { f.edtLayoutSkel->setText(QStringLiteral("x")); },
         QStringLiteral("Please specify an output skeleton for the layout")},
    };
    bool start = false;
    Execute(
        [&](TBatchProcessForm2 &f) {
            for (const Case &c : cases) {
                c.change(f);
                // The notifier collects messages, so without this the comparison with a single
                // text would fail from the second case on.
                notifier.messages.clear();
                f.btnSave->click();
                EXPECT_EQ(notifier.Texts(), QStringList{c.message});
                EXPECT_TRUE(f.isVisible());
            }
            f.btnCancel->click();
        },
        start);
}

TEST_F(BatchSetup, TrackingWarningsAskAndContinueAccepts)
{
    settings.TrackBatchItems = true;
    tracking.Add<WarningItem>();
    Make();
    bool start = false;
    // Counts the handlers that really ran. OnNextModal skips its action silently if no window of
    // the wanted type is active, so only the total of 2 proves that the question came up both
    // times.
    int shown = 0;
    EXPECT_TRUE(Execute(
        [&](TBatchProcessForm2 &f) {
            // Abort keeps the dialog open.
            OnNextModal<TMessagesForm>([&](TMessagesForm &m) {
                ++shown;
                EXPECT_EQ(m.grid->rowCount(), 1);
                m.btnStop->click();
            });
            // This click returns only after the handler queued above has answered the messages
            // window, so the next line already sees the result of the abort.
            f.btnStart->click();
            EXPECT_TRUE(f.isVisible());
            // A handler serves one window only, so the second click on Start needs its own.
            OnNextModal<TMessagesForm>([&](TMessagesForm &m) {
                ++shown;
                m.btnContinue->click();
            });
            f.btnStart->click();
        },
        start));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(start);
}

TEST_F(BatchSetup, FolderAndSkeletonFieldsWhenLeft)
{
    Make();
    bool start = false;
    // A plain file stands where the path needs a folder, which makes "file/sub" impossible to
    // create.
    QFile(dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    const QString blocked = dir.filePath(QStringLiteral("file/sub"));
    Execute(
        [&](TBatchProcessForm2 &f) {
            f.PageControl1->setCurrentIndex(1);
            Shot(f, "batch_setup_layout");
            TypeAndLeave(QStringLiteral("edtLayoutDir"), blocked);
            // value(0) yields an empty string when there is no message, so the test then fails on
            // the comparison instead of on an index out of range.
            EXPECT_EQ(notifier.Texts().value(0), QStringLiteral("Directory ") + blocked +
                                                      QStringLiteral(" does not exist  and could not be created.  "
                                                                     "Please enter a different directory."));
            EXPECT_EQ(f.focusWidget(), f.edtLayoutDir);
            const QString made = dir.filePath(QStringLiteral("layouts"));
            // This folder does not exist yet either, but its parent does: leaving the field
            // creates it and stores it in the record.
            TypeAndLeave(QStringLiteral("edtLayoutDir"), made);
            EXPECT_TRUE(QFileInfo(made).isDir());
            EXPECT_EQ(f.item().saveLayoutDirSkel().outputDir, made);

            // The message about the blocked folder is still in the list and would spoil the exact
            // comparison below.
            notifier.messages.clear();
            TypeAndLeave(QStringLiteral("edtLayoutSkel"), QStringLiteral("nomark"));
            EXPECT_EQ(notifier.Texts(),
                      QStringList{QStringLiteral("File skeleton needs a # to denote where the layout number will appear")});
            TypeAndLeave(QStringLiteral("edtLayoutSkel"), QStringLiteral("run#"));
            // The extension is added on leaving and goes to both places: "run#" becomes "run#.cqy"
            // in the field and in the record.
            EXPECT_EQ(f.edtLayoutSkel->text(), QStringLiteral("run#.cqy"));
            EXPECT_EQ(f.item().saveLayoutDirSkel().fileNameSkel, QStringLiteral("run#.cqy"));

            f.PageControl1->setCurrentIndex(3);
            f.chkSaveAsPpt->click();
            Shot(f, "batch_setup_presentation");
            QLineEdit *pptSkel = f.findChild<QLineEdit *>(QStringLiteral("edtFileSkel"));
            ASSERT_NE(pptSkel, nullptr);
            DialogDriver(&f).Type(QStringLiteral("edtFileSkel"), QStringLiteral("deck#"));
            Leave(pptSkel);
            EXPECT_EQ(pptSkel->text(), QStringLiteral("deck#.pptx"));
            EXPECT_EQ(f.item().pptDirSkel().fileNameSkel, QStringLiteral("deck#.pptx"));
            f.btnCancel->click();
        },
        start);
}

TEST_F(BatchSetup, EmptyFoldersTakeTheLastUsedFolder)
{
    // One folder is given beforehand to show that only the empty ones are replaced.
    settings.pptDirSkel().outputDir = QStringLiteral("/kept/");
    Make();
    // Execute is not called: the folders are filled in while Make() hands over the layout and the
    // settings.
    EXPECT_EQ(form->item().saveLayoutDirSkel().outputDir, dir.path());
    EXPECT_EQ(form->item().RepOutputDir, dir.path());
    EXPECT_EQ(form->item().pptDirSkel().outputDir, QStringLiteral("/kept/"));
}

TEST_F(BatchSetup, WithoutAPrinterPrintIsDisabledButShowsTheSetting)
{
    settings.DoPrint = true;
    Make(false);
    bool start = false;
    Execute(
        [](TBatchProcessForm2 &f) {
            EXPECT_FALSE(f.chkPrint->isEnabled());
            EXPECT_TRUE(f.chkPrint->isChecked());
            f.btnCancel->click();
        },
        start);
}

TEST(BatchSetupWithoutSettings, ExecuteRaises)
{
    // Built without the fixture, whose Make() always assigns settings.
    TBatchProcessForm2 form(nullptr, [] { return true; });
    bool start = false;
    try {
        form.Execute(start);
        // FAIL() records the failure and returns from the test; it does not end up in the handler
        // below.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot execute TBatchProcessForm2 before assigning a batch Item"));
    }
}

} // namespace
