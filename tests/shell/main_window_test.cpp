// The main window offscreen: start-up, the toolbars and their settings, exit and closing,
// the zoom edit, the tool buttons, autosave arming and page export.

#include "shell/ui/main_window.h"

#include "batch/ui/ppt_convert_form.h"
#include "document/layout_document.h"
#include "document/print_manager.h"
#include "foundation/file_routines.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/file_dialog_frame.h"
#include "document/ui/layout_window.h"
#include "document/ui/load_layout_form.h"
#include "document/ui/page_change_frame.h"
#include "pageobjects/useroptions/user_configuration_file.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/settings/settings.h"
#include "shell/class_registries.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"
#include "support/fake_nntp_server.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Stands in for the print job bookkeeping: tests set the public fields beforehand to choose the
// answers, and read the recorded questions afterwards.
class FakePrintJobs final : public IPrintJobs
{
public:
    int RunningJobCount() override { return jobs; }
    bool CanExit(TExitKind kind) override
    {
        // Recorded before answering, so a refused exit leaves its trace too.
        asked << kind;
        return allowExit;
    }
    tPrintManager *PrintManager() override { return manager; }
    int jobs = 0;
    bool allowExit = true;
    QList<TExitKind> asked;
    // Not owned. The print tests point it at a manager on their own stack and therefore destroy
    // the window before they return.
    tPrintManager *manager = nullptr;
};

// Replaces real time for the autosave: starting only notes the interval, and idle callbacks are
// stored here without being run.
class FakeTimer final : public IAutosaveTimer
{
public:
    void Start(int intervalMs) override { interval = intervalMs; }
    void Stop() override { interval = -1; }
    void QueueIdle(std::function<void()> callback) override { idle << std::move(callback); }
    // -1 stands for a timer that is stopped or was never started.
    int interval = -1;
    QList<std::function<void()>> idle;
};

// Gives each test its own program, configuration and data folders, fakes for printing and
// autosave, and scripted answers for the questions the window asks. Tests adjust the fields, call
// Make(), and then drive the window through its actions.
class MainWindowFixture : public testing::Test
{
protected:
    MainWindowFixture()
    {
        FillClassRegistries(registries);
        // Each test starts without the toolbar settings an earlier exit wrote.
        Settings settings;
        for (const char *name : {SettingsKeys::Insertables, SettingsKeys::Regions})
            settings.DeleteValue(QString::fromLatin1(SettingsKeys::Menus), QString::fromLatin1(name));
        // The deletions are written out before a window is made, as the window reads these
        // settings through a Settings object of its own.
        settings.Flush();
        QDir().mkpath(program.filePath(QStringLiteral("help")));
        // With a help file in place the start-up has no reason to report a missing one. The test
        // for that message removes this file before calling Make().
        QFile help(program.filePath(QStringLiteral("help/Cytoquill V2.html")));
        help.open(QIODevice::WriteOnly);
        help.write("<html></html>");
    }
    ~MainWindowFixture() override
    {
        // Null when the test never called Make() or already reset the window itself.
        if (window) {
            // Whatever a test left open goes without questions.
            closeAnswers.clear();
            window->CloseAllLayouts();
        }
        // Destroyed while the members it was given pointers to, such as registries, printJobs and
        // timer, still exist.
        window.reset();
    }

    // Builds and shows the window from the fixture's fields. With startup false RunStartup() is
    // left out, so the test begins without a layout. A second call needs window.reset() first, so
    // that the earlier window has ended before the next one reads the stored state.
    TMDIParent &Make(bool startup = true)
    {
        TMainWindowSetup setup;
        setup.Factory = &registries.Factory;
        setup.ProgramFolder = program.path();
        setup.ConfigurationFolder = config.path();
        setup.AutorecoveryFolder = data.filePath(QStringLiteral("autorecovery"));
        setup.SplashMs = 0;
        setup.PrintJobs = &printJobs;
        setup.AutosaveTimer = &timer;
        // Reporting no printer makes the start-up warning the same on every machine.
        setup.PrintersPresent = [] { return false; };
        // Taken over at this moment, so a test that wants a print dialog must set askPrintRange
        // before it calls Make().
        setup.AskPrintRange = askPrintRange;
        // Reads onChooseUser and users when it is called, not when it is set up, so a test may
        // change both after Make(). With no names queued the user is "Default".
        setup.ChooseUser = [this] {
            if (onChooseUser)
                onChooseUser();
            return users.empty() ? QStringLiteral("Default") : users.takeFirst();
        };
        setup.LayoutCloseQuery = [this](TLayoutWindow &w) {
            // The layout is recorded before the answer is picked, so refused and granted requests
            // both count.
            asked << &w;
            if (closeAnswers.empty())
                return true;
            // Each question uses up one answer from the front, and an empty queue means yes. With
            // {true, false} the first layout closes, the second stays, and a third question would
            // be granted again.
            const bool answer = closeAnswers.front();
            closeAnswers.pop_front();
            return answer;
        };
        window = std::make_unique<TMDIParent>(std::move(setup));
        window->resize(1000, 750);
        window->show();
        // Lets the pending show and resize events run before the start-up actions begin.
        QApplication::processEvents();
        if (startup)
            window->RunStartup();
        return *window;
    }
    // Needs a window: after window.reset() it must not be called until Make() has run again.
    int LayoutCount() const { return int(window->LayoutWindows().size()); }
    QString UserFile() const { return UserConfigurationPath(QStringLiteral("Default"), config.path()); }

    // The print dialog of Print Layout; unset: every page prints without asking.
    std::function<bool(QWidget *, int32_t, TPrintRangeChoice &)> askPrintRange;
    // Declared ahead of window, like the fakes below. Members are destroyed in reverse order, so
    // what the window points to outlives it.
    TClassRegistries registries;
    QTemporaryDir program, config, data;
    RecordingNotifier notifier;
    std::function<void()> onChooseUser; // runs while the next user's options are loaded
    FakePrintJobs printJobs;
    FakeTimer timer;
    std::deque<bool> closeAnswers;
    QStringList users;
    // The pointers are only counted and compared, never followed, because an entry may outlast the
    // layout it names.
    QList<TLayoutWindow *> asked;
    std::unique_ptr<TMDIParent> window;
};

TEST_F(MainWindowFixture, StartsWithAnUntitledLayoutAtFullSize)
{
    TMDIParent &w = Make();
    // The maximized layout's caption follows the frame's.
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Cytoquill Version 2"))) << w.windowTitle().toStdString();
    ASSERT_FALSE(notifier.messages.isEmpty());
    EXPECT_EQ(notifier.messages.first().kind, RecordingNotifier::Kind::Warning);
    // Follows from PrintersPresent returning false in Make().
    EXPECT_EQ(notifier.messages.first().text, QStringLiteral("No default printer is available"));
    EXPECT_FALSE(notifier.Texts().contains(QStringLiteral("Helpfile not found. Online help will not be available")));
    ASSERT_EQ(LayoutCount(), 1);
    EXPECT_EQ(w.ActiveLayout()->windowTitle(), QStringLiteral("<untitled>"));
    EXPECT_EQ(w.ZoomEdit()->text(), QStringLiteral("100%"));
    EXPECT_TRUE(w.statusBar()->isVisible());
    EXPECT_TRUE(w.StandardToolbar()->isVisible());
    // Missing settings: both layout toolbars are shown.
    EXPECT_TRUE(w.PlotsToolbar()->isVisible());
    EXPECT_TRUE(w.RegionsToolbar()->isVisible());
    // The layout's menus stand after File.
    const QList<QAction *> menus = w.menuBar()->actions();
    // File comes first and Help last, so at least four menus means two or more from the layout
    // stand between them.
    ASSERT_GE(menus.size(), 4);
    EXPECT_EQ(menus.first()->menu(), w.FileMenu());
    EXPECT_EQ(menus.last()->text(), QStringLiteral("&Help"));
}

TEST_F(MainWindowFixture, PageIndicatorFollowsTheActiveLayout)
{
    TMDIParent &w = Make();
    auto *frame = w.findChild<TPageChangeFrame *>(QStringLiteral("PageChangeFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->PageText(), QStringLiteral("1/1"));
    // A page asked for in the frame is the one the layout shows.
    w.ActiveLayout()->Document().addnewslide(nullptr, nullptr, true);
    // The frame counts pages from 1 and the document's slides from 0, so page 1 must show up as
    // slide 0 below.
    frame->GoToPage(1);
    EXPECT_EQ(w.ActiveLayout()->Document().Slides().GetCurrentSlideNum(), 0);
    EXPECT_EQ(frame->PageText(), QStringLiteral("1/2"));
    frame->Last();
    EXPECT_EQ(w.ActiveLayout()->Document().Slides().GetCurrentSlideNum(), 1);
    EXPECT_EQ(frame->PageText(), QStringLiteral("2/2"));

    // Another indicator takes the place; only the active layout's pages reach it.
    auto *indicator = new QWidget;
    QList<std::pair<int, int>> shown;
    // The callback receives the index raised by one: 0 arrives as 1, and -2 as -1. The call made
    // for the stranger must not arrive at all, so two entries are expected from three calls.
    w.InstallPageIndicator(indicator, [&](int number, int count) { shown.append({number, count}); });
    EXPECT_EQ(indicator->parentWidget(), w.PageIndicatorPlace());
    tnewchild &doc = w.ActiveLayout()->Document();
    w.ShowPage(0, &doc, 3);
    w.ShowPage(-2, &doc, 3);
    QObject stranger;
    w.ShowPage(1, &stranger, 9);
    EXPECT_EQ(shown, (QList<std::pair<int, int>>{{1, 3}, {-1, 3}}));
    // The page number comes back while a layout is active; once all are closed the same request
    // gives -1.
    EXPECT_EQ(w.GoToPage(1), 1);

    w.CloseAllLayouts();
    EXPECT_EQ(w.GoToPage(1), -1);
}

TEST_F(MainWindowFixture, MissingHelpFileIsReported)
{
    // Must happen before Make(), because the start-up looks for the file that the fixture's
    // constructor wrote.
    QFile::remove(program.filePath(QStringLiteral("help/Cytoquill V2.html")));
    Make();
    EXPECT_TRUE(notifier.Texts().contains(QStringLiteral("Helpfile not found. Online help will not be available")));
}

TEST_F(MainWindowFixture, ExitWritesTheToolbarFlagsButNeverMultiuser)
{
    TMDIParent &w = Make();
    // Only one of the two toolbars is switched off, so the stored values must differ, "0" for the
    // plots and "1" for the regions. Two swapped keys would be noticed.
    w.TogglePlotsToolbar();
    EXPECT_FALSE(w.PlotsToolbar()->isVisible());
    EXPECT_TRUE(w.close());
    EXPECT_EQ(LayoutCount(), 0);
    const Settings settings;
    const QString menus = QString::fromLatin1(SettingsKeys::Menus);
    EXPECT_EQ(settings.ReadString(menus, QString::fromLatin1(SettingsKeys::Insertables), {}), QStringLiteral("0"));
    EXPECT_EQ(settings.ReadString(menus, QString::fromLatin1(SettingsKeys::Regions), {}), QStringLiteral("1"));
    EXPECT_FALSE(settings.ValueExists(QString::fromLatin1(SettingsKeys::GlobalOptions),
                                      QString::fromLatin1(SettingsKeys::Multiuser)));
    // A single entry shows that the exit asked about print jobs once, and as Exit rather than
    // Abort.
    EXPECT_EQ(printJobs.asked, QList<IPrintJobs::TExitKind>{IPrintJobs::TExitKind::Exit});

    // The next run reads them back.
    window.reset();
    // The new window shares the settings but no memory with the old one, so the hidden toolbar can
    // only come from what the exit stored.
    TMDIParent &next = Make();
    EXPECT_FALSE(next.PlotsToolbarShown());
    EXPECT_TRUE(next.RegionsToolbarShown());
    EXPECT_FALSE(next.PlotsToolbar()->isVisible());
    // Shows the toolbar again, so that this second exit does not store the hidden state once more.
    next.TogglePlotsToolbar();
    next.close();
}

TEST_F(MainWindowFixture, PrintJobsKeptMeansNothingCloses)
{
    TMDIParent &w = Make();
    // The print jobs are asked before the layouts. A refusal there ends the exit at once, which is
    // why no layout may have been asked.
    printJobs.allowExit = false;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(LayoutCount(), 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowFixture, CancelAtASavePromptStopsTheExitBeforeTheOptionsAreSaved)
{
    TMDIParent &w = Make();
    w.NewLayout();
    ASSERT_EQ(LayoutCount(), 2);
    w.UserOptions().DefaultLayoutDir = QStringLiteral("/changed/only/in/memory");
    // The first layout agrees and is closed, the second refuses: two questions, one layout left.
    closeAnswers = {true, false};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(LayoutCount(), 1);
    TUserOptions saved;
    // Read from disk into a separate object, since the window's own options already hold the
    // changed folder and would prove nothing.
    OpenUserConfiguration(saved, QStringLiteral("Default"), config.path());
    EXPECT_NE(saved.DefaultLayoutDir, QStringLiteral("/changed/only/in/memory"));
    // The toolbar flags, too, are written only by an exit that goes through.
    EXPECT_FALSE(Settings().ValueExists(QString::fromLatin1(SettingsKeys::Menus),
                                        QString::fromLatin1(SettingsKeys::Insertables)));

    // Asked again, each remaining layout once, and the program ends.
    asked.clear();
    // Both scripted answers are used up, so the remaining layout now agrees and the options reach
    // the disk.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(asked.size(), 1);
    OpenUserConfiguration(saved, QStringLiteral("Default"), config.path());
    EXPECT_EQ(saved.DefaultLayoutDir, QStringLiteral("/changed/only/in/memory"));
}

TEST_F(MainWindowFixture, ExitAsksEveryLayoutOnceAndRunsOnce)
{
    TMDIParent &w = Make();
    w.NewLayout();
    w.NewLayout();
    // Taken before the exit, which closes these layouts; afterwards the pointers serve only as
    // keys for counting.
    const QList<TLayoutWindow *> open = w.LayoutWindows();
    ASSERT_EQ(open.size(), 3);
    w.Action(QStringLiteral("actExit"))->trigger();
    EXPECT_EQ(asked.size(), 3);
    for (TLayoutWindow *layout : open)
        EXPECT_EQ(asked.count(layout), 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowFixture, CloseRequestDuringTheExitIsIgnored)
{
    TMDIParent &w = Make();
    w.NewLayout();
    // While the exit closes the layouts, one of them ends the program again (ILayoutParent).
    bool innerResult = true;
    // Limits the nested request to the first activation, as closing the layouts may activate
    // several windows.
    int activations = 0;
    QObject::connect(w.MdiArea(), &QMdiArea::subWindowActivated, &w, [&](QMdiSubWindow *) {
        // The comma expression first asks for the end of the program and then notes whether the
        // window has vanished. An ignored request returns with the window still visible, which
        // gives false. Starting from true, the flag also exposes a handler that never ran.
        if (activations++ == 0)
            innerResult = (static_cast<ILayoutParent &>(w).EndProgram(), w.isVisible() == false);
    });
    EXPECT_TRUE(w.close());
    EXPECT_GE(activations, 1);
    EXPECT_FALSE(innerResult) << "the running exit is not entered twice";
    // Two layouts and two questions: the nested request added none.
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(MainWindowFixture, CloseAllLayoutsAsksTheRefusingLayoutAgainNeverTheSecond)
{
    TMDIParent &w = Make();
    TLayoutWindow *second = w.ActiveLayout();
    w.NewLayout();
    // The newest layout is active and is the first to be asked, hence the names, which run against
    // the order of creation.
    TLayoutWindow *first = w.ActiveLayout();
    ASSERT_NE(first, second);
    // Both refusals go to the same layout: it is asked, refuses, is asked once more, and the
    // second refusal ends the command before the other layout is reached.
    closeAnswers = {false, false};
    w.Action(QStringLiteral("mniFileCloseAllLayouts"))->trigger();
    EXPECT_EQ(asked, (QList<TLayoutWindow *>{first, first}));
    EXPECT_EQ(LayoutCount(), 2);
    EXPECT_TRUE(w.statusBar()->isVisible());

    // No scripted answers are left, so each of the two layouts agrees when asked.
    asked.clear();
    w.Action(QStringLiteral("mniFileCloseAllLayouts"))->trigger();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(LayoutCount(), 0);
    // Without a layout the window takes away the status bar and the plots toolbar and disables
    // saving.
    EXPECT_FALSE(w.statusBar()->isVisible());
    EXPECT_FALSE(w.PlotsToolbar()->isVisible());
    EXPECT_FALSE(w.Action(QStringLiteral("actSaveLayout"))->isEnabled());
}

TEST_F(MainWindowFixture, LogoutClosesTheLayoutsAndStartsTheNextUser)
{
    TMDIParent &w = Make();
    w.NewLayout();
    ASSERT_EQ(LayoutCount(), 2);
    // One refusal for two layouts: one stays open, the other closes because the queue is empty by
    // then. With a layout remaining the user must not change.
    closeAnswers = {false};
    w.Action(QStringLiteral("mniLogout"))->trigger();
    EXPECT_EQ(LayoutCount(), 1) << "a refusing layout keeps the user";
    EXPECT_EQ(w.UserOptions().FileName, UserFile());

    // Handed out by ChooseUser on the next logout; without it the same user, "Default", would come
    // back and the file name would prove nothing.
    users = {QStringLiteral("Bob")};
    w.Action(QStringLiteral("mniLogout"))->trigger();
    EXPECT_EQ(w.UserOptions().FileName, UserConfigurationPath(QStringLiteral("Bob"), config.path()));
    EXPECT_TRUE(QFileInfo::exists(w.UserOptions().FileName));
    // Bob's start-up action: a new layout.
    ASSERT_EQ(LayoutCount(), 1);
    EXPECT_EQ(w.ActiveLayout()->windowTitle(), QStringLiteral("<untitled>"));
}

TEST_F(MainWindowFixture, FileMenuStates)
{
    // Made without the start-up, so there is no layout and the commands that need one can be seen
    // disabled.
    TMDIParent &w = Make(false);
    w.UpdateFileMenu();
    QAction *abort = w.Action(QStringLiteral("mniFileAbortPrint"));
    EXPECT_EQ(abort->text(), QStringLiteral("Abort Print Jobs (0)"));
    EXPECT_FALSE(abort->isEnabled());
    EXPECT_FALSE(w.Action(QStringLiteral("mniFileCloseLayout"))->isEnabled());
    EXPECT_FALSE(w.Action(QStringLiteral("mniExportPage"))->isEnabled());
    EXPECT_TRUE(w.Action(QStringLiteral("actNewLayout"))->isEnabled());
    // Commands whose dialogs come later are there, and disabled.
    for (const char *name : {"actPrintLayout", "actSaveAsPpt", "mniFilePrintSetup"})
        EXPECT_FALSE(w.Action(QString::fromLatin1(name))->isEnabled()) << name;
    // The preferences work without a layout.
    for (const char *name : {"mniEditPreferences", "mniRestorePreferences"})
        EXPECT_TRUE(w.Action(QString::fromLatin1(name))->isEnabled()) << name;

    w.NewLayout();
    // The job count reaches the menu text only through UpdateFileMenu(), so the call after this
    // change is needed.
    printJobs.jobs = 2;
    w.UpdateFileMenu();
    EXPECT_EQ(abort->text(), QStringLiteral("Abort Print Jobs (2)"));
    EXPECT_TRUE(w.Action(QStringLiteral("mniFileCloseLayout"))->isEnabled());
    EXPECT_TRUE(w.Action(QStringLiteral("actSaveLayoutAs"))->isEnabled());
    EXPECT_TRUE(w.Action(QStringLiteral("mniLogout"))->isVisible()) << "several users by default";
}

TEST_F(MainWindowFixture, RecentListFillsTheHistoryItems)
{
    TMDIParent &w = Make(false);
    QAction *separator = w.findChild<QAction *>(QStringLiteral("historydashstart"));
    ASSERT_NE(separator, nullptr);
    EXPECT_FALSE(separator->isVisible());
    // Six names go into a list of five, newest first: l6 to l2 remain, and l1 has dropped out.
    for (int i = 1; i <= 6; ++i)
        w.UpdateHistoryMenu(QStringLiteral("/data/l%1.cqy").arg(i));
    EXPECT_TRUE(separator->isVisible());
    // At five entries the sixth name drops the oldest.
    EXPECT_EQ(w.RecentLayouts().Items().size(), 5);
    EXPECT_EQ(w.findChild<QAction *>(QStringLiteral("history1"))->text(), QStringLiteral("&1 /data/l6.cqy"));
    EXPECT_EQ(w.findChild<QAction *>(QStringLiteral("history5"))->text(), QStringLiteral("&5 /data/l2.cqy"));

    // A layout that is open cannot be opened a second time from the list.
    w.NewLayout();
    // Only the name is set, no file is read. In the list l6, l5, l4, l3, l2 this is the third
    // entry, so history3 alone must be disabled.
    w.ActiveLayout()->Document().LayoutFileName = QStringLiteral("/data/l4.cqy");
    w.UpdateFileMenu();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(w.findChild<QAction *>(QStringLiteral("history%1").arg(n))->isEnabled(), n != 3) << n;

    // Written at the end, read at the next start.
    window.reset();
    // Destroying the window is enough to write the list, even without a regular exit. It holds one
    // path per line, newest first, with CR LF line ends.
    QFile list(QDir(config.path()).filePath(QStringLiteral("fcshis.fci")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().startsWith("/data/l6.cqy\r\n/data/l5.cqy\r\n"));
    list.close();
    TMDIParent &next = Make(false);
    EXPECT_EQ(next.RecentLayouts().Items().size(), 5);
    EXPECT_TRUE(next.findChild<QAction *>(QStringLiteral("history5"))->isVisible());
}

// Answers the next "Load Layout" dialog: the file name typed, then Load; or Cancel when the
// name is empty. Records the folder it starts in.
void AnswerLoadLayout(const QString &fileName, QString *folderShown)
{
    // Call this before triggering the command: the dialog blocks the caller, and the queued shot
    // then runs inside the dialog's event loop. folderShown must stay valid until that has
    // happened.
    QTimer::singleShot(0, [fileName, folderShown] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<TLoadLayoutForm *>(modal);
        // If some other dialog is up, it is rejected, so that its event loop ends and the test can
        // fail instead of hanging.
        if (!dialog) {
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        if (folderShown)
            *folderShown = dialog->Frame()->Folder();
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->Frame()->edtfilename->setText(fileName);
        dialog->LoadClicked();
    });
}

TEST_F(MainWindowFixture, OpenLayoutAsksForALayoutFileInTheLastFolder)
{
    TMDIParent &w = Make();
    QTemporaryDir layouts;
    w.UserOptions().DefaultLayoutDir = layouts.path();
    QString folderShown;
    // The empty name cancels the dialog; this round only looks at the folder it starts in.
    AnswerLoadLayout({}, &folderShown);
    w.Action(QStringLiteral("actOpenLayout"))->trigger();
    EXPECT_EQ(QDir(folderShown), QDir(layouts.path()));
    EXPECT_EQ(LayoutCount(), 1);

    // A file that does not read as a layout leaves no window and no list entry.
    QFile broken(QDir(layouts.path()).filePath(QStringLiteral("broken.cqy")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a layout");
    broken.close();
    AnswerLoadLayout(broken.fileName(), nullptr);
    w.Action(QStringLiteral("actOpenLayout"))->trigger();
    EXPECT_EQ(LayoutCount(), 1);
    EXPECT_FALSE(w.RecentLayouts().Items().contains(broken.fileName()));
    // The failed opening must not leave an autosave waiting either.
    EXPECT_FALSE(w.AutosaveSchedule().Pending());

    // A saved layout opens in a second window with its pages and enters the list.
    tnewchild &first = w.ActiveLayout()->Document();
    // With the page it started with, the layout now has two, which tells the reopened file from a
    // fresh untitled layout.
    first.addnewslide(nullptr, nullptr, true);
    QString saved = QDir(layouts.path()).filePath(QStringLiteral("two pages.cqy"));
    ASSERT_TRUE(first.saveLayoutFile(saved, nullptr, layouts.path(), false)) << notifier.Texts().join('\n').toStdString();
    AnswerLoadLayout(saved, nullptr);
    w.Action(QStringLiteral("actOpenLayout"))->trigger();
    ASSERT_EQ(LayoutCount(), 2) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(w.ActiveLayout()->Document().Slides().GetSlideCount(), 2);
    EXPECT_EQ(w.ActiveLayout()->Document().LayoutFileName, saved);
    EXPECT_TRUE(w.RecentLayouts().Items().contains(saved));
    // An unchanged layout writes no file.
    EXPECT_TRUE(QDir(w.Autorecovery().Folder()).entryList({QStringLiteral("~CQ*")}, QDir::Files).isEmpty());
}

TEST_F(MainWindowFixture, ExportsTheCurrentPage)
{
    TMDIParent &w = Make();
    ScriptedFileChooser chooser;
    QTemporaryDir out;
    // The name is given without an extension; the export has to add .jpg itself.
    chooser.Answer({QDir(out.path()).filePath(QStringLiteral("page"))}, 2);
    w.Action(QStringLiteral("mniExportPage"))->trigger();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests.first().Title, QStringLiteral("Export Current Page As..."));
    QFile jpeg(QDir(out.path()).filePath(QStringLiteral("page.jpg")));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly)) << notifier.Texts().join(QLatin1Char('\n')).toStdString();
    QPicture page;
    tslidemanager &slides = w.ActiveLayout()->Document().Slides();
    // Records the same page again, together with the master slide, to learn the size the picture
    // in the file must have.
    slides.GetCurrentSlide()->getmetafile(page, slides.GetMasterSlide());
    EXPECT_EQ(DecodeJpeg(jpeg.readAll()).size(), page.boundingRect().size());

    // A folder that cannot be written (a file stands in its place): the message, and no file.
    QFile blocker(QDir(out.path()).filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file cannot be created, so writing fails whatever rights the user
    // running the tests has.
    const QString chosen = blocker.fileName() + QStringLiteral("/page");
    chooser.Answer({chosen}, 3);
    // Emptied so that exactly one message can be demanded from the second export.
    notifier.messages.clear();
    w.Action(QStringLiteral("mniExportPage"))->trigger();
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages.first().text.startsWith(QStringLiteral("Error ocurred while saving ") + chosen
                                                          + QStringLiteral(". The error was: ")))
        << notifier.messages.first().text.toStdString();
    // Hidden files are listed as well, so a leftover with a leading dot would also be found.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("blocker"), QStringLiteral("page.jpg")}));
}

TEST_F(MainWindowFixture, ForumOpensAfterAConnectionTestAndOnlyOnce)
{
    TMDIParent &w = Make();
    QAction *forum = w.Action(QStringLiteral("mniOnlineForums"));
    ASSERT_TRUE(forum->isEnabled());
    // Keeps events running for up to 500 rounds of 20 ms, about ten seconds. It gives up without a
    // word, so the check after each call must state the condition again.
    const auto waitFor = [](const std::function<bool()> &cond) {
        for (int i = 0; i < 500 && !cond(); ++i)
            QTest::qWait(20);
    };
    // The default server is a placeholder that is never looked up.
    forum->trigger();
    const QString refused = QStringLiteral("Cannot connect to online forums. You may not be connected to the "
                                           "internet. If you are connected, please contact ");
    // The address in the middle of the message is left out of the comparison; only its beginning
    // and the closing full stop are checked.
    waitFor([&] { return !notifier.messages.isEmpty() && notifier.messages.last().text.startsWith(refused); });
    ASSERT_TRUE(notifier.messages.last().text.startsWith(refused));
    EXPECT_TRUE(notifier.messages.last().text.endsWith(QLatin1Char('.')));
    EXPECT_FALSE(w.Forum());

    FakeNntpServer server(FakeGroupScript{1, 3});
    tEZNews &news = w.UserOptions().NewsOptions.EZNews();
    // From here on the options name the fake server, so the next connection test can succeed.
    news.AddHost(server.Host(), true);
    news.SetCurrentGroup(QStringLiteral("cq.test"));
    w.BindNews(); // the refresh finds three articles
    waitFor([&] { return w.NewsPane()->isVisible(); });
    EXPECT_TRUE(w.NewsPane()->isVisible());
    EXPECT_EQ(news.CurrentGroup()->ArticleHeaders.Count(), 3);

    forum->trigger();
    // The forum appears only after the connection test has answered, so it cannot be expected
    // right after the trigger.
    waitFor([&] { return w.Forum() != nullptr; });
    ASSERT_TRUE(w.Forum());
    TnewsForm *first = w.Forum();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Marrowby Software Forums"));
    EXPECT_EQ(first->Tree()->rowCount(), 3);
    forum->trigger();
    // Gives a wrongly opened second forum time to appear before the windows are counted.
    QTest::qWait(50);
    EXPECT_EQ(w.Forum(), first);
    // Counted among the subwindows as well, because Forum() returns one pointer and could not
    // reveal a second window.
    int forums = 0;
    for (QMdiSubWindow *sub : w.MdiArea()->subWindowList())
        forums += qobject_cast<TnewsForm *>(sub) ? 1 : 0;
    EXPECT_EQ(forums, 1);

    first->findChild<QAction *>(QStringLiteral("btnClose"))->trigger();
    // Windows closed with deleteLater() are freed only when this event is delivered. Sending it
    // directly avoids waiting for the event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.Forum());
    EXPECT_FALSE(w.NewsPane()->isVisible());
}

TEST_F(MainWindowFixture, LogoutClosesTheForumAndLetsGoOfTheNewsRecordWhileTheNextUserLoads)
{
    TMDIParent &w = Make();
    FakeNntpServer server(FakeGroupScript{1, 3});
    tEZNews &news = w.UserOptions().NewsOptions.EZNews();
    news.AddHost(server.Host(), true);
    news.SetCurrentGroup(QStringLiteral("cq.test"));
    w.BindNews();
    // Waits for the three headers so that the forum opens on a filled group; the row count below
    // relies on it.
    for (int i = 0; i < 500 && news.CurrentGroup()->ArticleHeaders.Count() < 3; ++i)
        QTest::qWait(20);
    // Returns after about ten seconds even if no forum came up, so each use is followed by an
    // assertion.
    const auto openForum = [&] {
        w.ShowForum();
        for (int i = 0; i < 500 && !w.Forum(); ++i)
            QTest::qWait(20);
    };
    openForum();
    ASSERT_TRUE(w.Forum());
    ASSERT_EQ(w.Forum()->Tree()->rowCount(), 3);

    // The forum window does not keep the layouts from closing; while the record is loaded
    // anew (the load may show messages) nothing of the reader points into it.
    const tEZNews *boundDuringLoad = &news;
    // Both observers start with the value that fails, so the test also notices if the hook never
    // runs.
    bool forumDuringLoad = true;
    // Runs inside ChooseUser, between the end of the old user's session and the loading of the
    // next user's options.
    onChooseUser = [&] {
        boundDuringLoad = w.News().Model();
        forumDuringLoad = w.Forum() != nullptr;
    };
    users = {QStringLiteral("Bob")};
    w.Action(QStringLiteral("mniLogout"))->trigger();
    EXPECT_EQ(w.UserOptions().FileName, UserConfigurationPath(QStringLiteral("Bob"), config.path()));
    EXPECT_FALSE(forumDuringLoad);
    EXPECT_EQ(boundDuringLoad, nullptr);
    // After the load the reader is bound again, this time to the record inside the new user's
    // options.
    EXPECT_EQ(w.News().Model(), &w.UserOptions().NewsOptions.EZNews());
    EXPECT_FALSE(w.Forum());
    for (QMdiSubWindow *sub : w.MdiArea()->subWindowList())
        EXPECT_FALSE(qobject_cast<TnewsForm *>(sub));

    // Nor does it keep the program from ending.
    w.UserOptions().NewsOptions.EZNews().AddHost(server.Host(), true);
    w.UserOptions().NewsOptions.EZNews().SetCurrentGroup(QStringLiteral("cq.test"));
    w.BindNews();
    // Cleared because the hook refers to locals of this test, while the fixture that holds it
    // lives longer.
    onChooseUser = nullptr;
    openForum();
    ASSERT_TRUE(w.Forum());
    EXPECT_TRUE(w.close()) << "the exit went through";
    EXPECT_FALSE(w.Forum());
}

} // namespace

TEST_F(MainWindowFixture, PrintLayoutPrintsEveryPageThroughTheManager)
{
    const QString pdf = data.filePath(QStringLiteral("layout.pdf"));
    // Each print target is a PDF printer writing to a known file, so the pages can be counted
    // without a real printer.
    tPrintManager manager([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        return std::make_unique<TPrintTarget>(std::move(printer));
    });
    printJobs.manager = &manager;
    TMDIParent &w = Make(false);
    QAction *print = w.Action(QStringLiteral("actPrintLayout"));
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(w.findChild<QToolButton *>(QStringLiteral("btnzoomButton"))->isEnabled());
    w.NewLayout();
    // Together with the page of the new layout this makes the two pages expected in the PDF.
    w.ActiveLayout()->Document().addnewslide(nullptr, nullptr, true);
    ASSERT_TRUE(print->isEnabled());
    EXPECT_TRUE(w.findChild<QToolButton *>(QStringLiteral("btnzoomButton"))->isEnabled());
    print->trigger();
    // The file may be read only after the jobs have finished, since printing can still be going on
    // when the trigger returns.
    manager.WaitForJobs();
    QProcess info;
    // Needs the pdfinfo tool on the machine; if it cannot be started, the assertion below ends the
    // test.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));

    // A made-up count is enough to enable the abort command; no job is running any more.
    printJobs.jobs = 1;
    w.UpdateFileMenu();
    QAction *abort = w.Action(QStringLiteral("mniFileAbortPrint"));
    ASSERT_TRUE(abort->isEnabled());
    abort->trigger();
    // Aborting goes through the same CanExit() question as leaving, only with another kind.
    EXPECT_EQ(printJobs.asked, QList<IPrintJobs::TExitKind>{IPrintJobs::TExitKind::Abort});
    // manager is a local and is destroyed before the fixture's destructor runs, so the window that
    // uses it has to go first.
    window.reset();
}

TEST_F(MainWindowFixture, PrintLayoutPrintsTheRangeAndCopiesOfThePrintDialog)
{
    const QString pdf = data.filePath(QStringLiteral("range.pdf"));
    tPrintManager manager([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return std::make_unique<TPrintTarget>(std::move(printer));
    });
    printJobs.manager = &manager;
    // Hides the fixture's list of the same name; here the page counts passed to the print dialog
    // are collected.
    QList<int32_t> asked;
    bool confirm = false;
    // Set before Make(), which copies it into the setup. It fills in the choice even when it
    // answers no, so a cancelled dialog must be recognised by its result alone.
    askPrintRange = [&](QWidget *, int32_t pageCount, TPrintRangeChoice &choice) {
        asked << pageCount;
        choice.Kind = TPrintRangeChoice::PageRange;
        choice.FromPage = 2;
        choice.ToPage = 3;
        choice.Copies = 3;
        return confirm;
    };
    TMDIParent &w = Make(false);
    w.NewLayout();
    // One page from the new layout and three more make the four that the dialog is told about.
    for (int i = 0; i < 3; ++i)
        w.ActiveLayout()->Document().addnewslide(nullptr, nullptr, true);
    QAction *print = w.Action(QStringLiteral("actPrintLayout"));
    // Cancel prints nothing.
    print->trigger();
    manager.WaitForJobs();
    EXPECT_EQ(asked, QList<int32_t>{4});
    EXPECT_FALSE(QFile::exists(pdf));
    // The lambda holds a reference to this variable, so the same dialog now confirms.
    confirm = true;
    print->trigger();
    manager.WaitForJobs();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    // Pages 2 to 3 are two pages, and three copies of them make six. Printing all four pages or
    // ignoring the copies would give another number.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))));
    // Same order as in the previous test: the window ends before the local manager does.
    window.reset();
}

TEST_F(MainWindowFixture, SaveAsPresentationWritesEveryPageAndLeavesNoPictureBehind)
{
    TMDIParent &w = Make();
    ScriptedFileChooser chooser;
    QTemporaryDir out;
    // Queued in advance for the file button of the dialog. The name has no extension, and the
    // saved file must end in .pptx.
    chooser.Answer({QDir(out.path()).filePath(QStringLiteral("deck"))}, 1);
    w.ActiveLayout()->Document().addnewslide(nullptr, nullptr, true);
    // A temporary folder of this test alone: other tests running beside it use the shared one.
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Puts the variable back at the end of the scope, including when a failed ASSERT leaves the
    // test early.
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", oldRuntime); });
    // Makes sure that the redirection took effect; otherwise the listings before and after would
    // be of the shared folder.
    ASSERT_TRUE(PrivateTempFolder().startsWith(runtime.path()));
    const QStringList before = QDir(PrivateTempFolder()).entryList(QDir::Files);
    QAction *save = w.Action(QStringLiteral("actSaveAsPpt"));
    ASSERT_TRUE(save->isEnabled());
    // The presentation dialog: the name through its file button, then Save.
    QString caption;
    // Queued before the trigger, because the modal dialog blocks it. The lambda may use caption by
    // reference, as the dialog ends before this function does.
    QTimer::singleShot(0, &w, [&] {
        auto *form = qobject_cast<TPowerPointConvertForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        form->frame()->btnPresName->click();
        form->btnSave->click();
    });
    save->trigger();
    EXPECT_EQ(caption, QStringLiteral("Save as Microsoft PowerPoint Presentation"));
    ASSERT_EQ(chooser.requests.size(), 1);
    const QString deck = QDir(out.path()).filePath(QStringLiteral("deck.pptx"));
    ASSERT_TRUE(QFileInfo::exists(deck)) << notifier.Texts().join(QLatin1Char('\n')).toStdString();
    QProcess list;
    // Lists the entry names of the presentation, which is a ZIP archive, one per line; the unzip
    // tool must be installed.
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), deck});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QString parts = QString::fromUtf8(list.readAllStandardOutput());
    // Two pages in the layout: a second slide must exist and a third must not.
    EXPECT_TRUE(parts.contains(QStringLiteral("ppt/slides/slide2.xml")));
    EXPECT_FALSE(parts.contains(QStringLiteral("ppt/slides/slide3.xml")));
    // Comparing with the earlier listing shows that no picture written for the slides stayed in
    // the temporary folder.
    EXPECT_EQ(QDir(PrivateTempFolder()).entryList(QDir::Files), before);
}
