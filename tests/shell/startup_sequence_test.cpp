// The first activation with a fake host: the user and the user's file, autorecovery, the
// command line and the start-up action.

#include "shell/startup_sequence.h"

#include "pageobjects/useroptions/user_configuration_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "shell/autorecovery_store.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "autorecovery_fixture.h"

namespace {

// Records what the start-up sequence asks for as short texts in order, so a test can compare the
// whole course at once. The public fields below set how the host answers.
class FakeHost final : public IStartupHost
{
public:
    QString ChooseUser() override
    {
        calls << QStringLiteral("choose user");
        return user;
    }
    bool EditStartupOptions(TStartupOptions &options, const QString &caption) override
    {
        captions << caption;
        // The edit is applied even when the dialog is about to be refused, which lets a test show
        // that a cancelled change is dropped.
        if (edit)
            edit(options);
        return acceptDialog;
    }
    bool OpenLayout(const QString &fileName, bool restored) override
    {
        calls << (restored ? QStringLiteral("restore ") : QStringLiteral("open ")) + fileName;
        // Whether the file exists is noted at the moment of opening. Afterwards the sequence
        // deletes it, and the order could no longer be seen.
        if (restored)
            stillThere << QFileInfo::exists(fileName);
        // The call is recorded before the throw, so a broken-off opening still counts in calls.
        if (throwing.contains(fileName))
            throw Exception(QStringLiteral("broken off"));
        return !failing.contains(fileName);
    }
    void OpenTemplate(const QString &fileName) override { calls << QStringLiteral("template ") + fileName; }
    void NewLayout() override { calls << QStringLiteral("new"); }
    void OpenLayoutDialog() override { calls << QStringLiteral("open dialog"); }
    void ShowStatusBar() override { calls << QStringLiteral("status bar"); }

    QString user = QStringLiteral("Default");
    bool acceptDialog = true;
    std::function<void(TStartupOptions &)> edit;
    QStringList failing;  // do not read as layouts
    QStringList throwing; // opening breaks off
    QStringList calls;
    QStringList captions;
    QList<bool> stillThere;
};

// The order of the members matters: the store needs the path of base, and the sequence refers to
// the host, the options and the store, so it comes last and is destroyed first.
class StartupFixture : public testing::Test
{
protected:
    StartupFixture() : store(base.filePath(QStringLiteral("autorecovery"))) { store.Start(); }

    // The sequence is made on first use so that a test can set multiUser beforehand. Changing that
    // field after the first call has no effect.
    TStartupSequence &Sequence()
    {
        if (!sequence) {
            sequence = std::make_unique<TStartupSequence>(host, options, store, config.path());
            sequence->MultiUser = multiUser;
        }
        return *sequence;
    }
    // The user's file with these start-up options, as a previous run left it.
    void WriteUserFile(const QString &user, const std::function<void(TStartupOptions &)> &set)
    {
        // A separate object is saved, so the fixture's own options can learn these values only by
        // reading the file during activation.
        TUserOptions written;
        written.SetDefaults();
        set(written.startupOptions);
        // Save takes no path, so the name must be set before it is called.
        written.FileName = UserConfigurationPath(user, config.path());
        written.Save();
    }
    QString StaleFile(const QString &name)
    {
        // All stale files of a test share one ended run's folder, which is made on the first call.
        if (staleFolder.isEmpty())
            staleFolder = MakeEndedRunFolder(base.filePath(QStringLiteral("autorecovery")), QStringLiteral("ended"));
        return WriteFile(staleFolder, name);
    }

    QTemporaryDir config;
    QTemporaryDir base;
    QString staleFolder;
    RecordingNotifier notifier;
    FakeHost host;
    TUserOptions options;
    TAutorecoveryStore store;
    bool multiUser = false;
    std::unique_ptr<TStartupSequence> sequence;
};

TEST_F(StartupFixture, MissingUserFileIsMadeWithTheDefaults)
{
    // The first argument is the layout from the command line and the second the list of recent
    // layouts. Both are empty here, so the user's file alone decides.
    Sequence().FirstActivation({}, {});
    const QString path = UserConfigurationPath(QStringLiteral("Default"), config.path());
    EXPECT_EQ(options.FileName, path);
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_FALSE(notifier.messages.isEmpty());
    EXPECT_EQ(notifier.messages.first().kind, RecordingNotifier::Kind::Information);
    EXPECT_EQ(notifier.messages.first().text,
              QStringLiteral("Configuration file ") + path + QStringLiteral(" does not exist. Recreating it with defaults..."));
    // The defaults: the dialog is asked for, then a new layout.
    EXPECT_EQ(host.captions, QStringList{QStringLiteral("Welcome")});
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("new")});
    EXPECT_FALSE(options.NewsOptions.EZNews().Hostprop.Count() == 0) << "news defaults are set";
}

TEST_F(StartupFixture, SeveralUsersAskWhoAndGreetByName)
{
    // Must be set before the first call to Sequence, which copies it.
    multiUser = true;
    host.user = QStringLiteral("Anna");
    Sequence().FirstActivation({}, {});
    // The user is chosen before anything else, because the name decides which file of options is
    // read.
    EXPECT_EQ(host.calls.first(), QStringLiteral("choose user"));
    EXPECT_EQ(Sequence().CurrentUser(), QStringLiteral("Anna"));
    EXPECT_EQ(options.FileName, UserConfigurationPath(QStringLiteral("Anna"), config.path()));
    EXPECT_EQ(host.captions, QStringList{QStringLiteral("Welcome, Anna")});
    // The default user is greeted without a name, and the comparison ignores case.
    EXPECT_EQ(TStartupSequence::WelcomeCaption(QStringLiteral("default")), QStringLiteral("Welcome"));
    EXPECT_EQ(TStartupSequence::WelcomeCaption(QStringLiteral("DEFAULT")), QStringLiteral("Welcome"));
}

TEST_F(StartupFixture, OneUserIsDefaultWithoutAsking)
{
    // This answer would show up as the current user if the host were asked after all.
    host.user = QStringLiteral("Anna");
    Sequence().FirstActivation({}, {});
    EXPECT_FALSE(host.calls.contains(QStringLiteral("choose user")));
    EXPECT_EQ(Sequence().CurrentUser(), QStringLiteral("Default"));
}

TEST_F(StartupFixture, RestoresTwoFilesOnYesAndSkipsTheStartupAction)
{
    const QString a = StaleFile(QStringLiteral("~CQa.tmp"));
    const QString b = StaleFile(QStringLiteral("~CQb.tmp"));
    // One answer covers both files: the question is asked once for the whole set, as the count
    // further down confirms.
    notifier.answers = {INotifier::Answer::Yes};
    // The result is true when files were restored, and then neither the dialog nor the start-up
    // action follows. After a No it is false.
    EXPECT_TRUE(Sequence().FirstActivation({}, {}));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("restore ") + a, QStringLiteral("restore ") + b}));
    EXPECT_EQ(host.stillThere, (QList<bool>{true, true})) << "opened before deleted";
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(host.captions.isEmpty()) << "no start-up dialog";
    EXPECT_EQ(notifier.Texts().count(TStartupSequence::kRecoverQuestion), 1);
    EXPECT_FALSE(QFileInfo::exists(staleFolder)) << "the ended run's folder goes";
}

TEST_F(StartupFixture, DeletesTwoFilesOnNoAndRunsTheStartupAction)
{
    const QString a = StaleFile(QStringLiteral("~CQa.tmp"));
    const QString b = StaleFile(QStringLiteral("~CQb.tmp"));
    notifier.answers = {INotifier::Answer::No};
    EXPECT_FALSE(Sequence().FirstActivation({}, {}));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    // After a No the files are deleted without being opened, and start-up goes on as usual. With
    // no user file present the defaults lead to a new layout.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("new")});
}

TEST_F(StartupFixture, AFileWhoseOpeningBreaksOffIsKeptForTheNextStart)
{
    const QString a = StaleFile(QStringLiteral("~CQa.tmp"));
    const QString b = StaleFile(QStringLiteral("~CQb.tmp"));
    const QString c = StaleFile(QStringLiteral("~CQc.tmp"));
    // The two ways to fail differ: a throws while being opened and is kept, whereas b reports that
    // it cannot be read and is deleted like the restored c.
    host.throwing = {a};
    host.failing = {b};
    notifier.answers = {INotifier::Answer::Yes};
    Sequence().FirstActivation({}, {});
    // Exactly three calls also mean that no start-up action ran after the restore.
    EXPECT_EQ(host.calls.size(), 3) << "the next file follows";
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b)) << "unreadable: it would be offered at every start";
    EXPECT_FALSE(QFileInfo::exists(c));
}

TEST_F(StartupFixture, LiveRunsFilesAreNeverOffered)
{
    // A second store over the same base folder plays another running program. It has to stay alive
    // until the end of the test, or its file would belong to an ended run.
    TAutorecoveryStore other(base.filePath(QStringLiteral("autorecovery")));
    other.Start();
    const QString live = WriteFile(other.Folder(), QStringLiteral("~CQlive.tmp"));
    Sequence().FirstActivation({}, {});
    EXPECT_FALSE(notifier.Texts().contains(TStartupSequence::kRecoverQuestion));
    EXPECT_TRUE(QFileInfo::exists(live));
}

TEST_F(StartupFixture, CommandLineWinsOverTheStartupDialog)
{
    // The stored options ask for the dialog and for another action, so either one appearing would
    // show that the command line did not win.
    WriteUserFile(QStringLiteral("Default"), [](TStartupOptions &s) {
        s.showOnStartup = true;
        s.choice = sc_OpenDlg;
    });
    Sequence().FirstActivation(QStringLiteral("/data/given.cqy"), {QStringLiteral("/data/old.cqy")});
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("open /data/given.cqy"), QStringLiteral("status bar")}));
    EXPECT_TRUE(host.captions.isEmpty());
    // The recent layouts passed in replace those in the options even when the command line
    // decides, and the file given there is not added to them.
    EXPECT_EQ(options.startupOptions.prevLayouts, QStringList{QStringLiteral("/data/old.cqy")});
}

TEST_F(StartupFixture, StartupActions)
{
    QTemporaryDir layouts;
    const QString existing = WriteFile(layouts.path(), QStringLiteral("prev.cqy"));
    struct Case
    {
        const char *what;
        TStartupChoices choice;
        int prevIndex;
        QStringList recent;
        QString defaultLayout;
        QStringList calls;
        QString error;
    };
    // For sc_Same the file has to exist, and the status bar is shown only after a layout was
    // opened. Index -1 yields an empty name, so its message ends right after "layout ". The
    // default layout goes to the host as a template without such a message, although the test
    // never creates that file.
    const Case cases[] = {
        {"new", sc_New, 0, {}, {}, {QStringLiteral("new")}, {}},
        {"open dialog", sc_OpenDlg, 0, {}, {}, {QStringLiteral("open dialog")}, {}},
        {"same, found", sc_Same, 1, {QStringLiteral("/x/a.cqy"), existing}, {},
         {QStringLiteral("open ") + existing, QStringLiteral("status bar")}, {}},
        {"same, index -1", sc_Same, -1, {existing}, {}, {}, QStringLiteral("Could not find layout ")},
        {"same, missing file", sc_Same, 0, {QStringLiteral("/gone/a.cqy")}, {}, {},
         QStringLiteral("Could not find layout /gone/a.cqy")},
        {"default", sc_Default, 0, {}, QStringLiteral("/t/template.cqy"), {QStringLiteral("template /t/template.cqy")}, {}},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        TUserOptions user;
        user.SetDefaults();
        // With the dialog turned off, DoStartupChoice acts on the stored choice directly.
        user.startupOptions.showOnStartup = false;
        user.startupOptions.choice = c.choice;
        user.startupOptions.prevIndex = c.prevIndex;
        user.startupOptions.prevLayouts = c.recent;
        user.startupOptions.defaultLayout = c.defaultLayout;
        // The name points into this case's own folder, so nothing written through it can reach the
        // next case.
        user.FileName = QDir(folder.path()).filePath(QStringLiteral("Default.fcg"));
        FakeHost caseHost;
        // The fixture's recorder is still alive, but the messages go to this inner one, so each
        // case sees only its own.
        RecordingNotifier caseNotifier;
        TStartupSequence sequence(caseHost, user, store, folder.path());
        // Called without FirstActivation, so choosing a user and autorecovery play no part in
        // these cases.
        sequence.DoStartupChoice();
        EXPECT_EQ(caseHost.calls, c.calls) << c.what;
        EXPECT_TRUE(caseHost.captions.isEmpty()) << c.what;
        if (c.error.isEmpty())
            EXPECT_TRUE(caseNotifier.messages.isEmpty()) << c.what;
        else
            EXPECT_EQ(caseNotifier.Texts(), QStringList{c.error}) << c.what;
    }
}

TEST_F(StartupFixture, DialogOkSavesTheChoiceCancelOpensNothing)
{
    WriteUserFile(QStringLiteral("Default"), [](TStartupOptions &s) {
        s.showOnStartup = true;
        s.choice = sc_New;
    });
    host.edit = [](TStartupOptions &s) { s.choice = sc_OpenDlg; };
    Sequence().FirstActivation({}, {});
    // The stored choice was sc_New, so this call shows that the edited options are acted on and
    // not those read from the file.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("open dialog")});
    // Reading into a fresh object shows that the choice reached the disk and not just the options
    // in memory.
    TUserOptions reread;
    OpenUserConfiguration(reread, QStringLiteral("Default"), config.path());
    EXPECT_EQ(reread.startupOptions.choice, sc_OpenDlg);

    // The same sequence runs a second time, so the calls of the first round have to go.
    host.calls.clear();
    host.acceptDialog = false;
    host.edit = [](TStartupOptions &s) { s.choice = sc_New; };
    Sequence().DoStartupChoice();
    // Cancelling opens nothing at all: the sequence does not fall back to the stored choice
    // either.
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(options.startupOptions.choice, sc_OpenDlg) << "the copy is dropped";
}

} // namespace
