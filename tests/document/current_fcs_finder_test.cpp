#include "document/current_fcs_finder.h"
#include "document/layout_fcs_files.h"
#include "fcsdata/fcs_manager.h"
#include "support/fcs_fixture_builder.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FakeFinderHost final : public ICurrentFcsHost
{
public:
    std::vector<TCurrentFcsCandidate> CurrentFcsCandidates() override { return candidates; }
    QString AskForDataFile(const QString &folder) override
    {
        askedIn << folder;
        return answer;
    }
    QString LastUsedDir() const override { return lastUsedDir; }
    void SetLastUsedDir(const QString &folder) override { lastUsedDir = folder; }

    std::vector<TCurrentFcsCandidate> candidates;
    QString answer;
    QStringList askedIn;
    QString lastUsedDir = QStringLiteral("/start");
};

struct FinderFixture : ::testing::Test
{
    FinderFixture() { files.SetFcsList(&manager); }

    Tfcs *Open(const QString &name)
    {
        const QString path = FcsFixtureBuilder().Parameter(8, "256").Events({{1}}).WriteTo(dir.filePath(name));
        return files.OpenFcs(path, TfcsManager::kFcs);
    }
    static TCurrentFcsCandidate Object(const QStringList &names) { return {names, false, nullptr}; }
    static TCurrentFcsCandidate FilesInMemory(Tfcs *selected) { return {{}, true, selected}; }
    Tfcs *Find(bool askIfNone, bool useLastLoaded, bool noReference)
    {
        return FindCurrentFcs(host, files, manager, askIfNone, useLastLoaded, noReference);
    }

    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    TLayoutWithFcsFiles files;
    FakeFinderHost host;
};

// The topmost child showing a loaded file wins; its file gets a reference unless noReference.
TEST_F(FinderFixture, TopmostObjectWithALoadedFileWins)
{
    Tfcs *a = Open("a.fcs");
    Tfcs *b = Open("b.fcs");
    host.candidates = {Object({}), Object({dir.filePath("gone.fcs")}), Object({b->FileName, a->FileName}),
                       Object({a->FileName})};

    EXPECT_EQ(Find(true, true, true), b);
    EXPECT_EQ(manager.RefCountOfFcs(b), 1);
    EXPECT_EQ(Find(true, true, false), b);
    EXPECT_EQ(manager.RefCountOfFcs(b), 2);
    EXPECT_TRUE(host.askedIn.isEmpty());
}

// The window of files in memory gives its selection; with nothing found the most recently
// listed loaded file is taken when asked for.
TEST_F(FinderFixture, SelectionInFilesInMemoryThenLastLoaded)
{
    Tfcs *a = Open("a.fcs");
    Tfcs *b = Open("b.fcs");
    host.candidates = {FilesInMemory(a), Object({b->FileName})};
    EXPECT_EQ(Find(false, false, true), a);

    host.candidates = {Object({dir.filePath("gone.fcs")})};
    EXPECT_EQ(Find(false, false, true), nullptr);
    EXPECT_EQ(Find(false, true, false), b);
    EXPECT_EQ(manager.RefCountOfFcs(b), 2);
}

// A user who cancels the open dialog is not asked a second time in the same search, although
// both the window of files in memory and the final fallback would ask.
TEST_F(FinderFixture, OpenDialogIsShownAtMostOncePerCall)
{
    host.candidates = {FilesInMemory(nullptr), Object({})};
    EXPECT_EQ(Find(true, false, false), nullptr);
    EXPECT_EQ(host.askedIn, QStringList{"/start"});

    host.askedIn.clear();
    host.candidates.clear();
    EXPECT_EQ(Find(true, true, false), nullptr);
    EXPECT_EQ(host.askedIn.size(), 1);
}

// The chosen file is opened through the data-file service (its one reference is the opening's)
// and its folder becomes the last used one.
TEST_F(FinderFixture, ChosenFileIsOpenedAndItsFolderRemembered)
{
    host.answer = FcsFixtureBuilder().Parameter(8, "256").Events({{1}}).WriteTo(dir.filePath("chosen.fcs"));
    Tfcs *file = Find(true, false, false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FileName, host.answer);
    EXPECT_EQ(manager.RefCountOfFcs(file), 1);
    EXPECT_EQ(host.lastUsedDir, QFileInfo(host.answer).absolutePath());
}

} // namespace
