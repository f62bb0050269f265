// The main window's preferences commands and small dialogs offscreen: Edit Preferences over
// open layouts, Restore Preferences, the start-up dialog's caption, the about box and the
// layouts' heap monitor.

#include "shell/ui/main_window.h"

#include "document/layout_document.h"
#include "document/ui/layout_window.h"
#include "foundation/broadcast.h"
#include "pageobjects/useroptions/user_configuration_file.h"
#include "shell/class_registries.h"
#include "shell/ui/memory_form.h"
#include "shell/ui/startup_options_form.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"
#include "tests/shell/prefs/modal_driver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reports no running jobs and agrees to every exit, so printing never holds up the closing of the
// window.
class NoPrintJobs final : public IPrintJobs
{
public:
    int RunningJobCount() override { return 0; }
    bool CanExit(TExitKind) override { return true; }
    tPrintManager *PrintManager() override { return nullptr; }
};

// Keeps the requested interval for the tests to read instead of running a clock; -1 means stopped.
// Idle callbacks are only collected in the list and not run.
class FakeTimer final : public IAutosaveTimer
{
public:
    void Start(int intervalMs) override { interval = intervalMs; }
    void Stop() override { interval = -1; }
    void QueueIdle(std::function<void()> callback) override { idle << std::move(callback); }
    int interval = -1;
    QList<std::function<void()>> idle;
};

// Counts the option-change messages in the document's broadcast list; each comparison adds 1 or 0.
// The tests use it to tell layouts that were notified from those that were not.
int OptionNotices(tnewchild &doc)
{
    int count = 0;
    for (int n = 0; n < doc.BroadcastList().Count(); ++n)
        count += doc.BroadcastList().GetItem(n)->Kind == tBroadcastMsg::kUserOptionsChanged;
    return count;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window works with pointers to the registries, print jobs and timer of this fixture, so it
// must be gone before them. It is declared last for that reason of lifetime, and the destructor
// also resets it explicitly.
class MainWindowPrefs : public testing::Test
{
protected:
    MainWindowPrefs()
    {
        FillClassRegistries(registries);
        QDir().mkpath(program.filePath(QStringLiteral("help")));
        QFile help(program.filePath(QStringLiteral("help/Cytoquill V2.html")));
        help.open(QIODevice::WriteOnly);
        help.write("<html></html>");
    }
    ~MainWindowPrefs() override
    {
        // There may be no window here: a test can have closed and reset its own.
        if (window)
            window->CloseAllLayouts();
        window.reset();
    }
    // Builds the window on temporary folders and runs the start-up, after which one layout is
    // open. Without an argument the start-up editor is an empty function. The user is read through
    // this when asked for, so a test that wants another one sets the user member before calling
    // Make.
    TMDIParent &Make(std::function<bool(TStartupOptions &, const QString &)> editStartup = {})
    {
        TMainWindowSetup setup;
        setup.Factory = &registries.Factory;
        setup.ProgramFolder = program.path();
        setup.ConfigurationFolder = config.path();
        setup.AutorecoveryFolder = data.filePath(QStringLiteral("autorecovery"));
        setup.SplashMs = 0;
        setup.PrintJobs = &printJobs;
        setup.AutosaveTimer = &timer;
        setup.PrintersPresent = [] { return false; };
        setup.ChooseUser = [this] { return user; };
        setup.LayoutCloseQuery = [](TLayoutWindow &) { return true; };
        setup.EditStartupOptions = std::move(editStartup);
        window = std::make_unique<TMDIParent>(std::move(setup));
        window->resize(1000, 750);
        window->show();
        QApplication::processEvents();
        window->RunStartup();
        return *window;
    }
    // Follows the present value of user, so the path changes when a test changes the user.
    QString UserFile() const { return UserConfigurationPath(user, config.path()); }

    TClassRegistries registries;
    QTemporaryDir program, config, data;
    RecordingNotifier notifier;
    NoPrintJobs printJobs;
    FakeTimer timer;
    QString user = QStringLiteral("Default");
    std::unique_ptr<TMDIParent> window;
};

TEST_F(MainWindowPrefs, OkAppliesToEveryLayoutWithOneUndoStep)
{
    TMDIParent &w = Make();
    w.NewLayout();
    ASSERT_EQ(w.LayoutWindows().size(), 2);
    TLayoutWindow *active = w.ActiveLayout();
    // Which of the two layouts is active is not assumed; the other is whichever one is not.
    TLayoutWindow *other = w.LayoutWindows().first() == active ? w.LayoutWindows().last() : w.LayoutWindows().first();
    const int activeUndo = active->Document().GetUndoManager()->Count();
    const int otherUndo = other->Document().GetUndoManager()->Count();
    const int oldMax = w.UserOptions().MaxUndoItems;
    // Autosave is switched off first because the click in the dialog flips the check box: from off
    // it goes to on. The ten minutes set here should then reach the timer as 10 * 60000 = 600000
    // ms.
    w.UserOptions().SaveLayoutOptions.DoAutoSave = false;
    w.UserOptions().SaveLayoutOptions.AutoSaveTime = 10;

    // The dialog's handler has to be in place before the action is triggered, since a modal dialog
    // keeps trigger() from returning until it is closed.
    WhenModal([](QWidget *dialog) {
        DialogDriver d(dialog);
        d.Type(QStringLiteral("nedMaxUndo"), QStringLiteral("7"));
        d.ShowPage(QStringLiteral("Save"));
        d.Click(QStringLiteral("chkAutoSave"));
        d.Click(QStringLiteral("btnOk"));
    });
    w.Action(QStringLiteral("mniEditPreferences"))->trigger();

    EXPECT_EQ(w.UserOptions().MaxUndoItems, 7);
    // Read back into a separate object, which shows that the value reached the user's file and not
    // just the options in memory.
    TUserOptions stored;
    stored.LoadFromFile(UserFile());
    EXPECT_EQ(stored.MaxUndoItems, 7);
    EXPECT_EQ(timer.interval, 10 * 60000);
    ASSERT_EQ(active->Document().GetUndoManager()->Count(), activeUndo + 1);
    EXPECT_EQ(active->Document().GetUndoManager()->GetUndoCaption(), QStringLiteral("Options change"));
    // Both layouts are notified and get the new undo limit, but only the active one records the
    // step. A single Undo there then takes back the change of the shared options.
    EXPECT_EQ(other->Document().GetUndoManager()->Count(), otherUndo);
    EXPECT_EQ(OptionNotices(active->Document()), 1);
    EXPECT_EQ(OptionNotices(other->Document()), 1);
    EXPECT_EQ(other->Document().GetUndoManager()->MaxItems(), 7);

    // Undoing it in the layout restores the options as they were.
    active->Document().GetUndoManager()->Undo();
    EXPECT_EQ(w.UserOptions().MaxUndoItems, oldMax);
}

TEST_F(MainWindowPrefs, WithoutALayoutAndAfterCancel)
{
    TMDIParent &w = Make();
    // With no layout open there is no document to hold an undo step; the edit must still be
    // applied, without a message about options.
    ASSERT_TRUE(w.CloseAllLayouts());
    WhenModal([](QWidget *dialog) {
        DialogDriver d(dialog);
        d.Type(QStringLiteral("edtName"), QStringLiteral("Lab"));
        d.Click(QStringLiteral("btnOk"));
    });
    w.Action(QStringLiteral("mniEditPreferences"))->trigger();
    EXPECT_EQ(w.UserOptions().UserName, QStringLiteral("Lab"));
    EXPECT_TRUE(notifier.Texts().filter(QStringLiteral("Options")).isEmpty());

    w.NewLayout();
    TLayoutWindow *layout = w.ActiveLayout();
    ASSERT_NE(layout, nullptr);
    const int undo = layout->Document().GetUndoManager()->Count();
    // Taken after the first dialog was accepted, so the file already holds the new name and any
    // write by the cancelled dialog would show against it.
    const QByteArray before = Bytes(UserFile());
    WhenModal([](QWidget *dialog) {
        DialogDriver d(dialog);
        d.Type(QStringLiteral("edtName"), QStringLiteral("Nobody"));
        d.Click(QStringLiteral("btnCancel"));
    });
    w.Action(QStringLiteral("mniEditPreferences"))->trigger();
    EXPECT_EQ(w.UserOptions().UserName, QStringLiteral("Lab"));
    EXPECT_EQ(Bytes(UserFile()), before);
    EXPECT_EQ(layout->Document().GetUndoManager()->Count(), undo);
    EXPECT_EQ(OptionNotices(layout->Document()), 0);
}

TEST_F(MainWindowPrefs, ANewDataFolderIsWhereTheLayoutsLookForDataFiles)
{
    TMDIParent &w = Make();
    w.NewLayout();
    const QString before = QDir::currentPath();
    const QString folder = data.path();
    // The folder is captured by value, so the handler carries its own copy of the path.
    WhenModal([folder](QWidget *dialog) {
        DialogDriver d(dialog);
        d.TypeAndLeave(QStringLiteral("edtSelDir"), folder);
        d.Click(QStringLiteral("btnOk"));
    });
    w.Action(QStringLiteral("mniEditPreferences"))->trigger();
    EXPECT_EQ(w.UserOptions().datadirectory, folder);
    // The new folder must reach each open layout, not just the active one.
    for (TLayoutWindow *layout : w.LayoutWindows())
        EXPECT_EQ(layout->Document().GetLastUsedDir(), folder);
    // The process keeps its folder.
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(MainWindowPrefs, AllowMultipleUsersLastsTheRun)
{
    TMDIParent &w = Make();
    // The check box is flipped from whatever state it starts in, so the test compares with the
    // opposite of this value and needs no fixed default.
    const bool before = w.MultiUser();
    WhenModal([](QWidget *dialog) {
        DialogDriver d(dialog);
        d.Click(QStringLiteral("multiuser"));
        d.Click(QStringLiteral("btnOk"));
    });
    w.Action(QStringLiteral("mniEditPreferences"))->trigger();
    EXPECT_EQ(w.MultiUser(), !before);
    EXPECT_EQ(w.Startup().MultiUser, !before);
}

TEST_F(MainWindowPrefs, RestorePreferencesAsksAndWritesTheDefaults)
{
    TMDIParent &w = Make();
    w.UserOptions().MaxUndoItems = 99;
    w.UserOptions().UserName = QStringLiteral("Changed");
    // Saved first so that file and memory both hold the changed values; otherwise refusing the
    // question could not be told apart from never having stored them.
    w.SaveUserOptions();
    TLayoutWindow *layout = w.ActiveLayout();
    ASSERT_NE(layout, nullptr);
    const int undo = layout->Document().GetUndoManager()->Count();
    const QByteArray before = Bytes(UserFile());

    // The recording notifier answers the question from this list, so it is filled before each
    // trigger. No must leave the options and the file's bytes alone.
    notifier.answers = {INotifier::Answer::No};
    w.Action(QStringLiteral("mniRestorePreferences"))->trigger();
    EXPECT_TRUE(notifier.Texts().contains(
        QStringLiteral("Are you sure you wish to restore the options for the current user to the default values?")));
    EXPECT_EQ(w.UserOptions().MaxUndoItems, 99);
    EXPECT_EQ(Bytes(UserFile()), before);

    notifier.answers = {INotifier::Answer::Yes};
    w.Action(QStringLiteral("mniRestorePreferences"))->trigger();
    TUserOptions defaults;
    defaults.SetDefaults();
    EXPECT_EQ(w.UserOptions().MaxUndoItems, defaults.MaxUndoItems);
    // Restoring the defaults must not lose the path of the user's file, or later saves would go
    // elsewhere.
    EXPECT_EQ(w.UserOptions().FileName, UserFile());
    TUserOptions stored;
    stored.LoadFromFile(UserFile());
    EXPECT_EQ(stored.MaxUndoItems, defaults.MaxUndoItems);
    EXPECT_TRUE(stored.UserName.isEmpty());
    // Unlike an accepted edit of the preferences, the restore adds no undo step to the layout and
    // sends it no notice.
    EXPECT_EQ(layout->Document().GetUndoManager()->Count(), undo);
    EXPECT_EQ(OptionNotices(layout->Document()), 0);
}

TEST_F(MainWindowPrefs, StartupDialogGreetsTheUser)
{
    struct Case
    {
        const char *user;
        const char *caption;
    };
    // An ordinary name is added to the greeting; the default user gets the bare "Welcome". The
    // name is spelt in capitals here, unlike the fixture's "Default", so the case of the letters
    // must not matter.
    for (const Case c : {Case{"Anna", "Welcome, Anna"}, Case{"DEFAULT", "Welcome"}}) {
        user = QString::fromLatin1(c.user);
        QString shown;
        // Armed before Make, because the start-up dialog opens and is answered inside that call.
        // The caption is written to shown by reference, which is still alive then.
        WhenModal([&shown](QWidget *dialog) {
            shown = dialog->windowTitle();
            DialogDriver(dialog).Click(QStringLiteral("btnOk"));
        });
        Make([](TStartupOptions &options, const QString &caption) {
            return EditStartupOptionsInDialog(nullptr, options, caption);
        });
        EXPECT_EQ(shown, QString::fromLatin1(c.caption));
        EXPECT_EQ(window->LayoutWindows().size(), 1);
        // The window is closed and dropped so that the next pass starts a new one for its own
        // user.
        window->CloseAllLayouts();
        window.reset();
    }
}

TEST_F(MainWindowPrefs, AboutBoxAndHeapMonitor)
{
    TMDIParent &w = Make();
    QString version;
    WhenModal([&version](QWidget *dialog) {
        version = dialog->findChild<QLabel *>(QStringLiteral("buildlbl"))->text();
        // Closing the dialog ends its modal loop; until then the triggering of the action below
        // does not return.
        dialog->close();
    });
    w.Action(QStringLiteral("About1"))->trigger();
    EXPECT_EQ(version, QStringLiteral("Version number: 2.00.0012"));

    TLayoutWindow *layout = w.ActiveLayout();
    ASSERT_NE(layout, nullptr);
    QAction *memory = layout->Action(QStringLiteral("Memory1"));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->text(), QStringLiteral("Memory"));
    EXPECT_EQ(layout->TestMenu()->title(), QStringLiteral("Test"));
    ASSERT_TRUE(memory->isEnabled());
    memory->trigger();
    // The monitor is looked up among the layout window's children, so it must be parented to that
    // window and not to the main one.
    auto *monitor = layout->findChild<TmemoryForm *>();
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_FALSE(monitor->CommittedLabel()->text().isEmpty());
    monitor->close();
}

} // namespace
