// The layout window's commands that reach windows of other layers: Edit > Background with the
// background editor, plots drawn with the insert tool, Copy and Copy as Picture with the page
// sorter shown, and the batch run window inside the layout window.

#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/batch_process_form.h"
#include "batch/ui/batch_wizard_form.h"
#include "batch/ui/batch_tracker_form.h"
#include "batch/ui/do_batch_form.h"
#include "document/layout_edit_commands.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/picture_clipboard.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/background_editor.h"
#include "document/ui/layout_tools_menu.h"
#include "document/ui/layout_window.h"
#include "document/ui/slide_sorter_form.h"
#include "document/undo_layout_data.h"
#include "foundation/background.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "shell/class_registries.h"
#include "shell/ui/layout_batch_run.h"
#include "support/batch_run_fakes.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QDir>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
const QString kFile = QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs");

// Shows a layout window with default options, whose file lies in a temporary folder and not among
// the user's settings. The order of the fields matters: options and folder are declared before
// window and so outlive it, and doc is a reference into window, so it has to come after it.
class LayoutWindowConnections : public ::testing::Test
{
protected:
    LayoutWindowConnections() : window(&Registries().Factory), doc(window.Document())
    {
        options.SetDefaults();
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        doc.SetUserOptions(&options);
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
    }
    // The background editor is set for the whole class, not for one layout, so it is removed here;
    // otherwise the function one test installs would still answer in the next.
    ~LayoutWindowConnections() override { tBackround::SetEditor(nullptr); }
    // The tables are filled once, on first use, and shared by the tests of this fixture. Being
    // static, they outlive each window, which is given the address of their factory.
    static TClassRegistries &Registries()
    {
        static TClassRegistries registries = [] {
            TClassRegistries r;
            FillClassRegistries(r);
            return r;
        }();
        return registries;
    }
    // Brings the Edit menu up to date before it reads the state. Trigger does not do that, so a
    // test asks here first whenever the state may have changed.
    bool Enabled(const char *name)
    {
        window.UpdateEditMenu();
        return window.Action(QString::fromLatin1(name))->isEnabled();
    }
    void Trigger(const char *name) { window.Action(QString::fromLatin1(name))->trigger(); }
    // The next "Edit Background" dialog picks the gradient and answers.
    static void AnswerBackgroundEditor(bool ok, bool *seen)
    {
        // Has to be called before the command that opens the dialog. The timer fires once an event
        // loop runs, which is the dialog's own loop while Trigger is still waiting. If no such
        // dialog is active, seen stays false and the test reports it, so seen must live until the
        // command returns.
        QTimer::singleShot(0, [ok, seen] {
            auto *dialog = qobject_cast<TBackroundEditForm *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            *seen = true;
            dialog->Frame()->GradientButton()->click();
            ok ? dialog->accept() : dialog->reject();
        });
    }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    TUserOptions options;
    TLayoutWindow window;
    tnewchild &doc;
};

TEST_F(LayoutWindowConnections, BackgroundOfTheMasterPageIsOneUndoStep)
{
    InstallBackroundEditor();
    tslidemanager &pages = doc.Slides();
    tBackround solid;
    // A known solid background makes the gradient picked in the dialog a real change and gives
    // undo a definite style to return to.
    solid.SetDefaults();
    solid.Style = br_solid;
    pages.SetBackround(solid);
    EXPECT_FALSE(Enabled("mniBackground")) << "only while the master page is shown";
    Trigger("mniToggleMasterSlide");
    ASSERT_TRUE(pages.IsMasterSlideShown());
    ASSERT_TRUE(Enabled("mniBackground"));

    // Cancel: nothing changes and no step is kept.
    bool seen = false;
    AnswerBackgroundEditor(false, &seen);
    Trigger("mniBackground");
    EXPECT_TRUE(seen);
    EXPECT_EQ(pages.Backround().Style, br_solid);
    EXPECT_EQ(doc.GetUndoManager()->Count(), 0);

    seen = false;
    // The dialog gets the same click on the gradient as before and only the answer differs:
    // rejecting left the solid style and 0 steps, accepting gives the gradient and 1 step.
    AnswerBackgroundEditor(true, &seen);
    Trigger("mniBackground");
    EXPECT_TRUE(seen);
    EXPECT_EQ(pages.Backround().Style, br_gradient);
    ASSERT_EQ(doc.GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCaption(), QStringLiteral("Background Change"));
    // Every page shows the one background.
    ASSERT_NE(pages.GetCurrentSlide(), nullptr);

    ASSERT_TRUE(Enabled("mniEditUndo"));
    Trigger("mniEditUndo");
    EXPECT_EQ(pages.Backround().Style, br_solid);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();

    // With the page sorter shown the entry is off.
    Trigger("mniToggleMasterSlide");
    Trigger("mniPageSorter");
    EXPECT_FALSE(Enabled("mniBackground"));
}

TEST_F(LayoutWindowConnections, EditSlideBackroundTakesOnlyItsOwnUndoItems)
{
    // This editor opens no dialog: it sets br_none and answers OK. On the first call that is a
    // change; on later calls the style is br_none already, so EditSlideBackround returns false
    // although the editor said true.
    tBackround::SetEditor([](tBackround &copy) {
        copy.Style = br_none;
        return true;
    });
    TLayoutEditCommands commands(doc);
    // A compound item receives a new "Background Change".
    TundoCollection compound(QStringLiteral("Format"));
    // A collection is not filled in itself but receives a new item, hence the count of 1 and the
    // check of its class name.
    EXPECT_TRUE(commands.EditSlideBackround(&compound));
    ASSERT_EQ(compound.Items.Count(), 1);
    EXPECT_EQ(compound.Items.GetItem(0)->ClassName(), QStringLiteral("tUndoChangeBackround"));
    // The same answer again changes nothing.
    tUndoChangeBackround again;
    // An item of the right class and a null pointer are both accepted; the false result means only
    // that nothing changed.
    EXPECT_FALSE(commands.EditSlideBackround(&again));
    EXPECT_FALSE(commands.EditSlideBackround(nullptr));

    TUndoOptionsChange other;
    try {
        // An options change is neither a collection nor a background item, so it must be refused
        // with an exception. Coming back without one is recorded as a failure.
        commands.EditSlideBackround(&other);
        ADD_FAILURE() << "an undo item of another class was taken";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid undo passed to tNewChild.EditSlideBackround"));
    }
    // Undoing the collection undoes the item inside it. The style before the change was not set by
    // this test, so it only checks that br_none is gone.
    compound.Undo();
    EXPECT_NE(doc.Slides().Backround().Style, br_none);
}

TEST_F(LayoutWindowConnections, InsertToolMakesThePlotInTheBandAsOneStep)
{
    options.alwaysopendlg = true;
    uint8_t tool = 2;
    // The query reads the local variable by reference, so assigning tool later decides what the
    // next band creates.
    doc.SetInsertToolQuery([&tool] { return tool; });
    int done = 0;
    doc.SetInsertDoneCallback([&done](QObject *) { ++done; });
    int histogramDialogs = 0;
    // Both choosers answer in place of a dialog: they append one entry for the data file and
    // return true for OK. The counter and the list of kinds show which one was asked, and how
    // often.
    window.SetHistogramChooser([&histogramDialogs](uint8_t, QList<TPlotEntry> &entries) {
        ++histogramDialogs;
        entries.append(TPlotEntry{kFile, 3, 2, QString()});
        return true;
    });
    QList<uint8_t> kinds;
    window.Set2DPlotChooser([&kinds](uint8_t kind, QList<TPlotEntry> &entries) {
        kinds.append(kind);
        entries.append(TPlotEntry{kFile, 1, 2, QString()});
        return true;
    });

    const TRect band = TRect::FromLTRB(40, 50, 300, 260);
    // Ends a drag with this rectangle. The plot has to start at the band's top left corner, and
    // creating it with its dialog must count as one step.
    window.EndBand(band);
    EXPECT_EQ(histogramDialogs, 1);
    ASSERT_EQ(doc.Containers().size(), 1u);
    TOnSlideContainer &histogram = *doc.Containers().front();
    EXPECT_EQ(histogram.BoundsRect().Left, band.Left);
    EXPECT_EQ(histogram.BoundsRect().Top, band.Top);
    EXPECT_EQ(doc.GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCaption(), QStringLiteral("Open Histogram"));

    tool = 4; // colour dot
    window.EndBand(TRect::FromLTRB(320, 50, 600, 260));
    // Tool and plot kind are different codes: tool 4 reaches the chooser as kind 3.
    EXPECT_EQ(kinds, QList<uint8_t>{3});
    EXPECT_EQ(doc.Containers().size(), 2u);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCaption(), QStringLiteral("Open 2D Plot"));
    EXPECT_EQ(done, 2);

    // Undo takes the whole plot away.
    ASSERT_TRUE(Enabled("mniEditUndo"));
    Trigger("mniEditUndo");
    ASSERT_TRUE(Enabled("mniEditUndo"));
    Trigger("mniEditUndo");
    QApplication::processEvents();
    size_t visible = 0;
    // Visible containers are counted instead of taking the size of the list, because an undone
    // plot may stay in the list as a hidden container.
    for (const auto &c : doc.Containers())
        visible += c->IsVisible() ? 1 : 0;
    EXPECT_EQ(visible, 0u);

    // A cancelled dialog makes nothing and keeps no step.
    window.Set2DPlotChooser([](uint8_t, QList<TPlotEntry> &) { return false; });
    // Both steps were undone above, so a count of 0 shows that the cancelled dialog added none.
    window.EndBand(band);
    EXPECT_EQ(doc.GetUndoManager()->Count(), 0);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

TEST_F(LayoutWindowConnections, CopyWithTheSorterShownCopiesTheSelectedPage)
{
    Tfcs *file = doc.FcsFiles().OpenFcs(kFile, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(doc.insert1DPlot(TRect::FromLTRB(30, 30, 230, 180), {-1, -1}, *file, nullptr), nullptr);
    TLayoutEditCommands(doc).mniNewSlideClick();
    ASSERT_EQ(doc.Slides().GetSlideCount(), 2);
    Trigger("mniPageSorter");
    TSlideSorterForm *sorter = window.PageSorter();
    ASSERT_NE(sorter, nullptr);

    // With -1 no page is selected in the sorter, so there is nothing to copy and both entries must
    // be off.
    sorter->SelectPage(-1);
    EXPECT_FALSE(Enabled("mniEditCopy"));
    EXPECT_FALSE(Enabled("mniCopyAsPicture"));

    sorter->SelectPage(0);
    QApplication::processEvents();
    // Selecting a page in the sorter also makes it the layout's current page. Page 0 is the one
    // that holds the histogram; the page added after it is empty.
    ASSERT_EQ(doc.Slides().GetCurrentSlideNum(), 0);
    ASSERT_TRUE(Enabled("mniEditCopy"));
    EXPECT_EQ(window.Action(QStringLiteral("mniEditCopy"))->text(), QStringLiteral("Copy page"));
    QApplication::clipboard()->clear();
    Trigger("mniEditCopy");
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->formats().isEmpty());
    // The page copied pastes as a page.
    EXPECT_TRUE(Enabled("mniEditPaste"));
    // Pasting adds a whole page, so the two pages become three.
    Trigger("mniEditPaste");
    EXPECT_EQ(doc.Slides().GetSlideCount(), 3);

    options.clipCopyMode = pfMetafile;
    ASSERT_TRUE(Enabled("mniCopyAsPicture"));
    // Emptied again so that the SVG format found below can come only from Copy as Picture and not
    // from the page copied before.
    QApplication::clipboard()->clear();
    Trigger("mniCopyAsPicture");
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kSvgMimeType)));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

TEST_F(LayoutWindowConnections, RunWindowOpensInsideTheLayoutAndEveryBatchWindowIsOffered)
{
    TLayoutBatchRunWindows windows;
    using W = ILayoutBatchWindows::TWindow;
    for (W offered : {W::Run, W::Setup, W::Wizard, W::Tracking, W::Export, W::ExportData})
        EXPECT_TRUE(windows.Offers(offered));

    // The windows object is local to this test, so the earlier registration is put back right
    // after StartRun; the run window that is already open stays.
    ILayoutBatchWindows *previous = SetLayoutBatchWindows(&windows);
    doc.BatchSettings().numIter = 3;
    doc.BatchSettings().TrackBatchItems = false;
    doc.BatchSettings().ConfirmEveryIter = true;
    windows.StartRun(&window, doc, doc.BatchSettings());
    SetLayoutBatchWindows(previous);
    const QList<TDoBatchForm2 *> runs = window.findChildren<TDoBatchForm2 *>();
    ASSERT_EQ(runs.size(), 1);
    QPointer<TDoBatchForm2> run = runs.first();
    // Not started here: the run begins from its timer.
    run->starttimer().stop();
    EXPECT_TRUE(run->isVisible());
    EXPECT_EQ(run->parentWidget(), &window);
    EXPECT_EQ(run->windowTitle(), QStringLiteral("Batch Processing"));
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        window.grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/layout_batch_run.png"));

    // An idle run lets its layout close at once.
    bool again = false;
    // True means the layout may close now. The callback is for a close that had to wait, so it
    // must not be called here.
    EXPECT_TRUE(LetBatchRunsClose(window, [&again] { again = true; }));
    EXPECT_FALSE(again);
    // The run window is a child of the fixture's window, which lives longer than this test's local
    // windows object, so it is deleted here by hand.
    delete run.data();
}

// A layout whose one plot shows a listed file, with the set-up windows registered.
class LayoutBatchSetup : public LayoutWindowConnections
{
protected:
    // The base class has already built and shown the window. The field windows is declared before
    // m_previous, so it exists when its address is registered.
    LayoutBatchSetup() : m_previous(SetLayoutBatchWindows(&windows))
    {
        Tfcs *file = doc.FcsFiles().OpenFcs(kFile, 0);
        // A constructor cannot use the ASSERT macros, because they return from the function. The
        // failure is only recorded, and the test for null keeps the plot from being made without a
        // file.
        EXPECT_NE(file, nullptr);
        if (file) {
            EXPECT_NE(doc.insert1DPlot(TRect::FromLTRB(30, 30, 230, 180), {-1, -1}, *file, nullptr), nullptr);
        }
        doc.SetFileList({kFile});
        doc.SetLastUsedDir(folder.path());
        doc.BatchSettings().TrackBatchItems = false;
        doc.BatchSettings().DoPrint = true;
        // Forgets the steps made while setting up, so the tests can count theirs from 0.
        doc.GetUndoManager()->Clear();
        // The Tools menu follows the windows registered when it opens.
        for (QMenu *menu : window.findChildren<QMenu *>())
            if (menu->title() == QLatin1String("Tools"))
                emit menu->aboutToShow();
    }
    // Runs before the fields are destroyed, so the registration never points at a windows object
    // that is gone.
    ~LayoutBatchSetup() override { SetLayoutBatchWindows(m_previous); }

    TLayoutBatchRunWindows windows;

private:
    ILayoutBatchWindows *m_previous;
};

TEST_F(LayoutBatchSetup, SetUpDialogFromToolsIsOneUndoStepAndCancelKeepsTheLayout)
{
    ASSERT_TRUE(Enabled("SingleWindow1"));
    bool seen = false;
    // The dialog is modal and Trigger returns only after it closes, so the clicks are queued
    // beforehand. The assignment inside the condition records whether the expected dialog was the
    // active one.
    QTimer::singleShot(0, [&seen] {
        auto *form = qobject_cast<TBatchProcessForm2 *>(QApplication::activeModalWidget());
        if (!(seen = form != nullptr))
            return;
        form->chkConfirmEach->click();
        form->btnCancel->click();
    });
    Trigger("SingleWindow1");
    ASSERT_TRUE(seen) << notifier.Texts().join('\n').toStdString();
    // The box was clicked before Cancel, so the click has to be lost together with the dialog.
    EXPECT_FALSE(doc.BatchSettings().ConfirmEveryIter);
    EXPECT_EQ(doc.GetUndoManager()->Count(), 0);

    seen = false;
    QTimer::singleShot(0, [&seen] {
        auto *form = qobject_cast<TBatchProcessForm2 *>(QApplication::activeModalWidget());
        if (!(seen = form != nullptr))
            return;
        // The dialog opens again from the layout's value, still false, so one click turns it on.
        // Had the cancelled click been kept, this one would turn it off.
        form->chkConfirmEach->click();
        form->btnSave->click();
    });
    Trigger("SingleWindow1");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(doc.BatchSettings().ConfirmEveryIter);
    EXPECT_EQ(doc.GetUndoManager()->Count(), 1);
    EXPECT_TRUE(window.findChildren<TDoBatchForm2 *>().isEmpty()) << "Save Settings starts no run";
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

TEST_F(LayoutBatchSetup, WizardCancelledLaterLeavesTheLayoutAsItWas)
{
    // A copy of the list, not a pointer to it, so that a change the wizard makes to the layout
    // would show in the comparison.
    const QStringList files = *doc.GetFileList();
    const int32_t increment = doc.BatchSettings().increment;
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto *wizard = qobject_cast<TWizardBatchProcessForm *>(QApplication::activeModalWidget());
        if (!(seen = wizard != nullptr))
            return;
        // One step leads to the file page. The cast gives null on another page, and the file is
        // removed only if the list holds just the one entry set up by the fixture.
        wizard->btnNext->click();
        auto *list = dynamic_cast<TwizBPFileList *>(wizard->Page());
        if (list && list->lstFiles->count() == 1) {
            list->lstFiles->item(0)->setSelected(true);
            list->btnRemove->click();
        }
        wizard->btnNext->click(); // blocked: the list is empty
        wizard->btnCancel->click();
    });
    Trigger("Wizard1");
    ASSERT_TRUE(seen);
    EXPECT_EQ(*doc.GetFileList(), files);
    EXPECT_EQ(doc.BatchSettings().increment, increment);
    EXPECT_EQ(doc.GetUndoManager()->Count(), 0);
    EXPECT_TRUE(window.findChildren<TDoBatchForm2 *>().isEmpty());
}

TEST_F(LayoutBatchSetup, WizardFromToolsFinishesAndStartsTheRun)
{
    ASSERT_TRUE(Enabled("Wizard1"));
    doc.BatchSettings().ConfirmEveryIter = true; // the run waits after its first iteration
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto *wizard = qobject_cast<TWizardBatchProcessForm *>(QApplication::activeModalWidget());
        if (!(seen = wizard != nullptr))
            return;
        // Presses Next until the last page closes the wizard, with 8 presses as the limit so that
        // a page that does not advance cannot loop forever. A blocked page is reported with its
        // status text, and pages are counted from 0.
        for (int page = 0; page < 8 && wizard->isVisible(); ++page) {
            if (!wizard->btnNext->isEnabled())
                ADD_FAILURE() << "Next blocked on page " << page << ": " << wizard->lblStatus->text().toStdString();
            wizard->btnNext->click();
        }
    });
    Trigger("Wizard1");
    ASSERT_TRUE(seen);
    // All pages together make one undo step, although the wizard goes on to start a run.
    EXPECT_EQ(doc.GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCaption(), QStringLiteral("batch process configuration change"));
    const QList<TDoBatchForm2 *> runs = window.findChildren<TDoBatchForm2 *>();
    ASSERT_EQ(runs.size(), 1);
    QPointer<TDoBatchForm2> run = runs.first();
    // Stopped before events are processed, so the run has been opened but does no iteration.
    run->starttimer().stop();
    delete run.data();
}

namespace
{
// Registers the batch windows for one test and shows the Tools menu's entries as they are.
class ScopedBatchWindows
{
public:
    // Fields are initialized in the order they are declared, so windows exists before its address
    // is registered. The refresh comes last because the menu takes up the registered windows when
    // it is about to show.
    explicit ScopedBatchWindows(TLayoutWindow &window) : m_window(window), m_previous(SetLayoutBatchWindows(&windows))
    {
        Refresh();
    }
    ~ScopedBatchWindows() { SetLayoutBatchWindows(m_previous); }
    void Refresh()
    {
        // Sending the signal updates the entries without opening the menu. UpdateEditMenu, which
        // Enabled calls, does not replace this, so it is repeated after a tracking window opens or
        // closes.
        if (auto *tools = m_window.findChild<TLayoutToolsMenu *>())
            emit tools->ToolsMenu()->aboutToShow();
    }
    TLayoutBatchRunWindows windows;

private:
    TLayoutWindow &m_window;
    ILayoutBatchWindows *m_previous;
};
} // namespace

// The tracking window opens from the Tools menu inside the layout window on a copy of the
// list: an item whose plot is gone is reported and left out; Cancel keeps the layout's list,
// OK replaces it with one undo step. The entry is disabled while the window is open.
TEST_F(LayoutWindowConnections, TrackingWindowEditsACopyAndOkIsOneUndoStep)
{
    ScopedBatchWindows windows(window);
    // The layout of this test has no plot, so no plot has the ID 4711 and the item refers to
    // nothing.
    auto &gone = doc.BatchTracking().Add<TBatchTrackKeywordItem>();
    gone.forPlotID = 4711;
    gone.keyword = QStringLiteral("$FIL");
    // The list is compared as bytes, which covers the content of its items and not just their
    // number.
    const QByteArray before = doc.BatchTracking().StreamBytes();

    // Returns a value, so it cannot use the ASSERT macros; a wrong number of windows gives a null
    // pointer, which the caller checks. The second call also proves that the first window is gone,
    // as it expects exactly one.
    auto open = [&] {
        windows.Refresh();
        EXPECT_TRUE(Enabled("mniBatchTracking"));
        Trigger("mniBatchTracking");
        const QList<TBatchTrackerForm *> forms = window.findChildren<TBatchTrackerForm *>();
        EXPECT_EQ(forms.size(), 1);
        return forms.isEmpty() ? QPointer<TBatchTrackerForm>() : QPointer<TBatchTrackerForm>(forms.first());
    };

    QPointer<TBatchTrackerForm> form = open();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // Not modal, so Trigger returns with the window open and the test can click its buttons
    // directly, without a timer.
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Batch Tracking Setup"));
    EXPECT_EQ(form->size(), QSize(550, 413));
    windows.Refresh();
    EXPECT_FALSE(Enabled("mniBatchTracking"));
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages.first().text.startsWith(QStringLiteral("The batch tracking item, ")));
    EXPECT_TRUE(notifier.messages.first().text.endsWith(
        QStringLiteral("It will not be displayed.  If you press OK in the Batch Tracking Setup window, it will be "
                       "deleted.")));
    // No row is shown, yet OK is enabled: accepting the shortened list is how the item gets
    // deleted from the layout.
    EXPECT_EQ(form->frame()->grdTrackItems->rowCount(), 0);
    EXPECT_TRUE(form->btnOK->isEnabled());
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        form->grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/tracking_window.png"));

    form->btnCancel->click();
    // The window goes away later than the click, so events are processed until the pointer turns
    // null.
    QTRY_VERIFY(!form);
    EXPECT_EQ(doc.BatchTracking().StreamBytes(), before);
    EXPECT_EQ(doc.GetUndoManager()->Count(), 0);

    form = open();
    ASSERT_TRUE(form);
    form->btnOK->click();
    QTRY_VERIFY(!form);
    EXPECT_EQ(doc.BatchTracking().Count(), 0);
    ASSERT_EQ(doc.GetUndoManager()->Count(), 1);
    windows.Refresh();
    EXPECT_TRUE(Enabled("mniBatchTracking"));
    // One undo brings back the item that was left out, byte for byte.
    doc.GetUndoManager()->Undo();
    EXPECT_EQ(doc.BatchTracking().StreamBytes(), before);
}

// Too many statistic items: OK shows the check's message, the window stays open and the
// layout's list is not touched.
TEST_F(LayoutWindowConnections, TrackingWindowKeepsTheListWhenItsCountCheckFails)
{
    ScopedBatchWindows windows(window);
    const QByteArray before = doc.BatchTracking().StreamBytes();
    Trigger("mniBatchTracking");
    const QList<TBatchTrackerForm *> forms = window.findChildren<TBatchTrackerForm *>();
    ASSERT_EQ(forms.size(), 1);
    QPointer<TBatchTrackerForm> form = forms.first();
    // One item more than the limit, put straight into the list of the open window, so the layout's
    // own list is not involved.
    for (int i = 0; i < TBatchTrackColl::kMaxStatItems + 1; ++i)
        form->List().Add<TBatchTrackKeywordItem>();
    // The items did not come in through the window's controls, so the test does not rely on the
    // button having followed them.
    form->btnOK->setEnabled(true);
    form->btnOK->click();
    QApplication::processEvents();
    // Events were processed after the click, so a pointer that is still set shows that OK did not
    // close the window.
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages.first().kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(doc.BatchTracking().StreamBytes(), before);
    EXPECT_EQ(doc.GetUndoManager()->Count(), 0);
    form->btnCancel->click();
    QTRY_VERIFY(!form);
}

TEST(LayoutBatchRunClose, ARunInTheMiddleOfAnIterationKeepsTheLayoutUntilItEnds)
{
    QTemporaryDir dir;
    RunNotifier notifier;
    FakeClock clock;
    BatchLayout layout;
    TBatchTrackColl tracking;
    tracking.layout = &layout;
    layout.lastUsedDir = dir.path();
    TBatchProcessItem settings;
    // Four iterations are asked for, so a run that ends after the first was stopped early and did
    // not simply finish.
    settings.numIter = 4;
    settings.TrackBatchItems = true;
    settings.trackStatsText = true;
    settings.TrackStatsExcel = false;
    settings.TrackStatsTextFile = QDir(dir.path()).filePath(QStringLiteral("t.txt"));
    auto &item = tracking.Add<FakeValueItem>();
    item.realFName = QStringLiteral("pos");
    // The value is the iteration's index, so the text file shows which iterations were written.
    item.value = [](int i) { return QVariant(i); };

    TClassRegistries registries;
    FillClassRegistries(registries);
    TLayoutWindow window(&registries.Factory);
    window.show();
    TBatchRunServices services;
    services.clock = &clock;
    QPointer<TDoBatchForm2> run = new TDoBatchForm2(layout, tracking, &window, services);
    run->SetBatchProcessItem(settings);

    int refused = 0, closedAgain = 0;
    // Asks to close while the run is going. A refusal returns false and sets refused to 1, which
    // also stops further questions, so one close request is pending at most.
    notifier.onEvents = [&] {
        if (run && run->Run().IsRunning() && refused == 0)
            refused += LetBatchRunsClose(window, [&closedAgain] { ++closedAgain; }) ? 0 : 1;
    };
    run->show();
    // The window deletes itself when the run has ended, which the pointer shows by turning null.
    QTRY_VERIFY_WITH_TIMEOUT(run.isNull(), 5000);
    notifier.onEvents = nullptr;
    EXPECT_EQ(refused, 1);
    // The run ended after the iteration in hand, and the close came back once.
    EXPECT_EQ(layout.prints, 1);
    // The postponed close may arrive after the run window has gone, so it is waited for
    // separately.
    QTRY_COMPARE_WITH_TIMEOUT(closedAgain, 1, 2000);
    QFile text(settings.TrackStatsTextFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The heading and one row with index 0: the iteration in hand was written completely, and the
    // indexes 1 to 3 never ran.
    EXPECT_EQ(text.readAll(), QByteArray("pos\r\n0\r\n"));
}
} // namespace
