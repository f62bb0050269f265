// Where autorecovery files are written and which of them a new run offers; the file of one
// layout and its replacement.

#include "document/autorecovery_file.h"
#include "foundation/options/save_layout_options.h"
#include "platform/error.h"
#include "shell/autorecovery_store.h"
#include "support/fake_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "autorecovery_fixture.h"

namespace {

TEST(AutorecoveryStore, RunFolderIsPrivateUnderTheApplicationData)
{
    // Checked before a store starts: without test mode the default base folder would be the user's
    // real application data.
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    EXPECT_EQ(TAutorecoveryStore::DefaultBaseFolder(), data + QStringLiteral("/autorecovery"));

    TAutorecoveryStore store;
    store.Start();
    const QString folder = store.Folder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(data + QStringLiteral("/autorecovery/"))) << folder.toStdString();
    EXPECT_FALSE(folder.startsWith(QDir::tempPath()));
    const QFile::Permissions perms = QFileInfo(folder).permissions();
    // Masking with the six group and other bits must leave nothing: 0700 passes, while 0750 fails
    // on the group's read and execute bits.
    EXPECT_EQ(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                       | QFile::ExeOther),
              QFile::Permissions());
    // For a folder the execute bit is the right to enter it, so the owner needs it to reach the
    // files inside.
    EXPECT_TRUE(perms & QFile::ExeOwner);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("instance.lock"))));

    // Two runs never share a folder.
    TAutorecoveryStore second;
    // The first store is still alive here, so two runs are open under one base folder at the same
    // time.
    second.Start();
    EXPECT_NE(second.Folder(), folder);
}

TEST(AutorecoveryStore, OffersOnlyRegularFilesOfEndedRuns)
{
    QTemporaryDir base;
    const QString ended = MakeEndedRunFolder(base.path(), QStringLiteral("ended"));
    const QString first = WriteFile(ended, QStringLiteral("~CQ1.tmp"));
    const QString second = WriteFile(ended, QStringLiteral("~CQ2.tmp"));
    WriteFile(ended, QStringLiteral("notes.txt"));
    const QString outside = WriteFile(base.path(), QStringLiteral("outside.cqy"));
    // The link is named like a recovery file and its target exists, so only being a link can keep
    // it out of the offer. The folder made next also starts with ~CQ but is no file.
    ASSERT_TRUE(QFile::link(outside, QDir(ended).filePath(QStringLiteral("~CQlink.tmp"))));
    ASSERT_TRUE(QDir(ended).mkdir(QStringLiteral("~CQfolder")));

    // A running program's files stay its own.
    TAutorecoveryStore running(base.path());
    running.Start();
    // This name fits as well; what keeps it out is that its run is still alive.
    WriteFile(running.Folder(), QStringLiteral("~CQlive.tmp"));

    TAutorecoveryStore store(base.path());
    store.Start();
    WriteFile(store.Folder(), QStringLiteral("~CQmine.tmp"));
    // The lists are compared in order, so ~CQ1.tmp has to come before ~CQ2.tmp. Neither the text
    // file, the link, the folder, the live run's file nor the store's own file may appear.
    EXPECT_EQ(store.ClaimStaleFiles(), (QStringList{first, second}));
    // Claimed: a second look does not offer them again.
    EXPECT_TRUE(store.ClaimStaleFiles().isEmpty());
    QFile::remove(first);
    QFile::remove(second);
    store.ReleaseStale();
    // The link went nowhere: its target is untouched.
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST(AutorecoveryStore, RefusesABaseFolderThatIsALink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QString link = dir.filePath(QStringLiteral("autorecovery"));
    // The target is an existing, empty folder, so the exception below comes from the link itself
    // and not from a missing folder.
    ASSERT_TRUE(QFile::link(target, link));
    TAutorecoveryStore store(link);
    EXPECT_THROW(store.Start(), Exception);
    // After the refusal the store has no folder, and nothing was created through the link in its
    // target.
    EXPECT_TRUE(store.Folder().isEmpty());
    EXPECT_TRUE(QDir(target).isEmpty());
}

TEST(AutorecoveryStore, EmptyRunFolderGoesAtTheEndAFileKeepsIt)
{
    QTemporaryDir base;
    // Both names are declared outside the blocks because each store is destroyed at the end of its
    // block, and the folders are checked after that.
    QString emptyFolder, keptFolder;
    {
        TAutorecoveryStore store(base.path());
        store.Start();
        emptyFolder = store.Folder();
    }
    EXPECT_FALSE(QFileInfo::exists(emptyFolder));
    {
        TAutorecoveryStore store(base.path());
        store.Start();
        keptFolder = store.Folder();
        WriteFile(keptFolder, QStringLiteral("~CQleft.tmp"));
    }
    ASSERT_TRUE(QFileInfo::exists(keptFolder));
    // That run has ended, so the next one offers its file.
    TAutorecoveryStore next(base.path());
    next.Start();
    EXPECT_EQ(next.ClaimStaleFiles(), QStringList{QDir(keptFolder).filePath(QStringLiteral("~CQleft.tmp"))});
}

// A layout whose copies are real files with a counter as content.
class SavingLayout final : public FakeLayout
{
public:
    // The call is recorded before it can fail, so the size of copies counts attempts, not files.
    // The count is also the content: the first file holds 1, the second 2.
    bool saveLayoutFile(QString &fileName, const tSaveLayoutOptions *, const QString &, bool asCopy) override
    {
        copies << asCopy;
        // Returns before the file is opened, so a failing call creates nothing itself. The flag
        // holds until the test clears it.
        if (failNext)
            return false;
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QByteArray::number(copies.size()));
        return true;
    }
    QList<bool> copies;
    bool failNext = false;
};

TEST(AutorecoveryFile, WritesOnlyModifiedLayoutsAndReplacesItsFile)
{
    QTemporaryDir folder;
    SavingLayout layout;
    tSaveLayoutOptions options;
    options.DoAutoSave = true;
    TAutorecoveryFile file;

    // The options allow saving, so the false answer is due to the unmodified layout, which is not
    // even asked for a copy.
    EXPECT_FALSE(file.Save(layout, options, folder.path())) << "unchanged";
    EXPECT_TRUE(layout.copies.isEmpty());

    layout.undo.SetModified(true);
    ASSERT_TRUE(file.Save(layout, options, folder.path()));
    const QString first = file.FileName();
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("~CQ")));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_EQ(layout.copies, QList<bool>{true}) << "a copy: the layout keeps its name";

    // The layout still counts as modified, because writing a copy does not clear that state. The
    // new file gets another name and the old one goes, so the folder holds one file again.
    ASSERT_TRUE(file.Save(layout, options, folder.path()));
    EXPECT_NE(file.FileName(), first);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(file.FileName()).fileName()});

    // A failed copy keeps the previous file and leaves no new one.
    const QString kept = file.FileName();
    layout.failNext = true;
    EXPECT_FALSE(file.Save(layout, options, folder.path()));
    EXPECT_EQ(file.FileName(), kept);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(kept).fileName()});

    options.DoAutoSave = false;
    // Cleared so that the next false can come only from DoAutoSave being off.
    layout.failNext = false;
    EXPECT_FALSE(file.Save(layout, options, folder.path()));

    file.Discard();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST(AutorecoveryFile, GoesWithItsOwner)
{
    QTemporaryDir folder;
    SavingLayout layout;
    layout.undo.SetModified(true);
    tSaveLayoutOptions options;
    options.DoAutoSave = true;
    {
        // Discard is not called here: leaving the block destroys the object, and that alone has to
        // remove the file.
        TAutorecoveryFile file;
        ASSERT_TRUE(file.Save(layout, options, folder.path()));
        ASSERT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
