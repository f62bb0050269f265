#include "document/fcs_changeable.h"
#include "document/layout_fcs_files.h"
#include "document/layout_fcs_files_host.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/internal_ids.h"
#include "foundation/undo.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/byte_fixtures.h"
#include "support/fcs_fixture_builder.h"
#include "support/file_size_limit.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

QString WriteFcs(const QString &path, int events = 2)
{
    std::vector<std::vector<double>> values;
    for (int i = 0; i < events; ++i)
        values.push_back({double(i), double(i + 1)});
    return FcsFixtureBuilder().Parameter(16, "1024").Parameter(16, "1024").Events(values).WriteTo(path);
}

// An object bound to one data file per overlay, recording the switches it is asked for.
class FakeChangeable final : public IFcsChangeable
{
public:
    explicit FakeChangeable(const QStringList &names)
    {
        for (const QString &name : names) {
            auto file = std::make_unique<Tfcs>();
            file->FileName = name;
            m_files.push_back(std::move(file));
        }
    }

    Tfcs *GetFirstFcs() const override { return getFcs(0); }
    bool HasNextFiles(const QStringList &, int, bool) const override { return false; }
    bool HasPrevFiles(const QStringList &, int, bool) const override { return false; }
    Tfcs *getFcs(int overlay) const override
    {
        return overlay >= 0 && overlay < int(m_files.size()) ? m_files[std::size_t(overlay)].get() : nullptr;
    }
    bool changemyfcs(const QString &fileName, int overlay, TundoCollection *undo) override
    {
        changes << QStringLiteral("%1:%2").arg(overlay).arg(QFileInfo(fileName).fileName());
        Tfcs *file = getFcs(overlay);
        if (undo)
            undo->Items.AddItem(std::make_unique<Restore>(file, file->FileName));
        file->FileName = fileName;
        return true;
    }
    bool ChangeFcsByID(int32_t, int, TundoCollection *) override { return false; }
    int32_t GetFcsCount() const override { return int32_t(m_files.size()); }

    QString Name(int overlay) const { return QFileInfo(getFcs(overlay)->FileName).fileName(); }
    QStringList changes;

private:
    class Restore final : public TUndoableItem
    {
    public:
        Restore(Tfcs *file, QString name) : m_file(file), m_name(std::move(name)) {}
        void Undo() override { m_file->FileName = m_name; }

    private:
        Tfcs *m_file;
        QString m_name;
    };
    std::vector<std::unique_ptr<Tfcs>> m_files;
};

// The layout window's side: hands out its objects like the increment collection does.
class FakeHost final : public ILayoutFcsFilesHost
{
public:
    void CollectFileNames(QStringList &names, bool, bool) override { names << collected; }
    void CollectIncrementTargets(QStringList &names, QList<IFcsChangeable *> &objects, bool allObjects,
                                 bool allOverlays) override
    {
        for (FakeChangeable *object : targets) {
            objects << object;
            const int last = allOverlays ? object->GetFcsCount() - 1 : 0;
            for (int i = 0; i <= last; ++i)
                if (!names.contains(object->getFcs(i)->FileName))
                    names << object->getFcs(i)->FileName;
        }
    }
    void NotifyFilesChanged(const tfcslist &files, bool, const TRect *) override { notices += files.Count(); }
    Tfcs *FindCurrentFcs(bool, bool, bool) override { return current; }
    void RefreshFilesInMemory() override { ++refreshes; }
    QString AskSaveFcsName(const Tfcs &) override
    {
        ++saveNameQuestions;
        return saveName;
    }

    QList<FakeChangeable *> targets;
    QStringList collected;
    Tfcs *current = nullptr;
    int notices = 0;
    int refreshes = 0;
    int saveNameQuestions = 0;
    QString saveName;
};

struct ServiceFixture : ::testing::Test
{
    ServiceFixture()
    {
        service.SetFcsList(&manager);
        service.SetFileList(&fileList);
        service.SetUndoManager(&undo);
        service.SetUserOptions(&options);
        service.SetHost(&host);
        options.PromptForDirtyFcsSave = true;
    }

    QString Path(const QString &name) const { return dir.filePath(name); }
    Tfcs *OpenChanged(const QString &name)
    {
        Tfcs *file = service.OpenFcs(WriteFcs(Path(name)), TfcsManager::kFcs);
        EXPECT_NE(file, nullptr);
        file->Modified = true;
        return file;
    }
    TFCSitem *Item(int32_t id) const
    {
        for (int i = 0; i < manager.Count(); ++i)
            if (manager.FcsItemCollection.Items(i)->InternalID == id)
                return manager.FcsItemCollection.Items(i);
        return nullptr;
    }
    int32_t Id(Tfcs *file) const { return manager.IdOfFcs(file); }

    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    QStringList fileList;
    TUndoManager undo;
    TUserOptions options;
    FakeHost host;
    TLayoutWithFcsFiles service;
};

// --- the folder scan ------------------------------------------------------------------------

// Data files only, by name without case; a pipe in the folder is neither opened nor listed
// (opening it would wait for a writer for ever), a link counts as the file it names.
TEST_F(ServiceFixture, FolderScanListsDataFilesSortedAndNeverOpensAPipe)
{
    WriteFcs(Path("b.fcs"));
    WriteFcs(Path("A.fcs"));
    WriteFcs(Path("c.FCS"));
    QFile text(Path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("FCS is a format\n");
    text.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.fcs"));
    WriteFcs(Path("sub.fcs/inner.fcs"));
    ASSERT_EQ(mkfifo(Path("pipe.fcs").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("A.fcs"), Path("link.fcs")));
    ASSERT_TRUE(QFile::link(Path("gone.fcs"), Path("dangling.fcs")));

    service.ScanFolder(dir.path(), true);
    EXPECT_EQ(fileList, (QStringList{Path("A.fcs"), Path("b.fcs"), Path("c.FCS"), Path("link.fcs")}));
}

// The first file opened while the list is empty fills it from its folder; a folder that held
// no data file is remembered and not scanned again.
TEST_F(ServiceFixture, OpeningTheFirstFileFillsTheListAndAnEmptyFolderIsScannedOnce)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("empty"));
    WriteFcs(Path("data/2.fcs"));
    WriteFcs(Path("data/10.fcs"));

    ASSERT_NE(service.OpenFcs(Path("data/2.fcs"), TfcsManager::kFcs), nullptr);
    EXPECT_EQ(fileList, (QStringList{Path("data/10.fcs"), Path("data/2.fcs")}));

    fileList.clear();
    EXPECT_EQ(service.OpenFcs(Path("empty/missing.fcs"), TfcsManager::kFcs), nullptr);
    EXPECT_TRUE(fileList.isEmpty());
    EXPECT_EQ(service.ScannedFolders(), QStringList{Path("empty")});
    WriteFcs(Path("empty/new.fcs"));
    EXPECT_NE(service.OpenFcs(Path("empty/new.fcs"), TfcsManager::kFcs), nullptr);
    EXPECT_TRUE(fileList.isEmpty()) << "the empty folder was scanned again";
    EXPECT_EQ(host.refreshes, 3);
}

// A layout whose list names a missing or unreadable file keeps every name, in order, so that
// saving the layout does not drop them; the user is told once.
TEST_F(ServiceFixture, FileListSetterKeepsEveryNameAndTellsOnce)
{
    const QStringList names{WriteFcs(Path("a.fcs")), Path("missing.fcs"), Path("sub"), WriteFcs(Path("b.fcs"))};
    QDir(dir.path()).mkdir("sub");
    service.AssignFileList(names);
    EXPECT_EQ(fileList, names);
    EXPECT_EQ(notifier.Texts(),
              QStringList{"Errors occurred attempting to load files into the file list. Please check the file list."});

    notifier.messages.clear();
    service.AssignFileList({names[0], names[3]});
    EXPECT_EQ(fileList, (QStringList{names[0], names[3]}));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// --- save prompts ---------------------------------------------------------------------------

// Yes to All on the first question saves all three files without asking again, and the
// files are then released.
TEST_F(ServiceFixture, YesToAllSavesEveryFileAfterOneQuestion)
{
    Tfcs *a = OpenChanged("a.fcs");
    Tfcs *b = OpenChanged("b.fcs");
    Tfcs *c = OpenChanged("c.fcs");
    tInternalIDList ids;
    for (Tfcs *file : {a, b, c})
        ids.AddID(Id(file));
    const QString lastName = c->FileName;
    notifier.answers = {INotifier::Answer::YesToAll};

    EXPECT_TRUE(service.CloseFcsList(ids, true));
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].text, lastName + " has been changed. Do you want to save the changes?");
    EXPECT_EQ(notifier.buttons, QList<TQuerySaveButtons>{TQuerySaveButtons::YesNoCancelYesToAll});
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(host.refreshes, 4); // three opens and the unload
}

// Cancel on the second question: the third file is not asked about, nothing is unloaded and
// the undo references of this prompt are taken back; the file saved first stays saved.
TEST_F(ServiceFixture, CancelLeavesTheRestUnaskedAndTheManagerUnchanged)
{
    Tfcs *a = OpenChanged("a.fcs");
    Tfcs *b = OpenChanged("b.fcs");
    Tfcs *c = OpenChanged("c.fcs");
    tInternalIDList ids;
    for (Tfcs *file : {a, b, c})
        ids.AddID(Id(file));
    const tInternalIDList before = ids;
    notifier.answers = {INotifier::Answer::Yes, INotifier::Answer::Cancel};

    bool yesToAll = false;
    EXPECT_FALSE(service.QuerySaveFcs(ids, true, TQuerySaveButtons::YesNoCancelYesToAll, yesToAll));
    EXPECT_EQ(notifier.messages.size(), 2);
    EXPECT_FALSE(c->Modified) << "saved before the Cancel";
    EXPECT_TRUE(b->Modified);
    EXPECT_EQ(ids, before);
    for (Tfcs *file : {a, b, c}) {
        const TFCSitem *item = Item(Id(file));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->NumInUndo, 0);
        EXPECT_TRUE(item->allowtouse);
        EXPECT_EQ(item->RefCount, 1);
    }

    // CloseFcsList with the same answers unloads nothing either.
    notifier.answers = {INotifier::Answer::Cancel};
    EXPECT_FALSE(service.CloseFcsList(ids, true));
    EXPECT_EQ(manager.Count(), 3);
}

// A file answered No is released all the same, after being marked not usable; one file alone
// is asked about without Yes to All.
TEST_F(ServiceFixture, FileAnsweredNoIsMarkedNotUsableThenReleased)
{
    Tfcs *a = OpenChanged("a.fcs");
    const int32_t id = Id(a);
    bool usableWhenClosed = true;
    int32_t undoRefsWhenClosed = -1;
    manager.OnFileClosing = [&](Tfcs *) {
        usableWhenClosed = Item(id)->allowtouse;
        undoRefsWhenClosed = Item(id)->NumInUndo;
    };
    notifier.answers = {INotifier::Answer::No};

    EXPECT_TRUE(service.CloseFcsById(id, true));
    EXPECT_EQ(notifier.buttons, QList<TQuerySaveButtons>{TQuerySaveButtons::YesNoCancel});
    EXPECT_FALSE(usableWhenClosed);
    EXPECT_EQ(undoRefsWhenClosed, 1);
    EXPECT_EQ(manager.Count(), 0);
}

// A save that fails raises, takes back the undo references given so far and leaves the file
// changed; a file held by two users, or unchanged, is not asked about.
TEST_F(ServiceFixture, FailingSaveRaisesAndTakesBackTheUndoReferences)
{
    Tfcs *shared = OpenChanged("shared.fcs");
    service.OpenFcs(shared->FileName, TfcsManager::kFcs);
    Tfcs *failing = OpenChanged("failing.fcs");
    Tfcs *unchanged = service.OpenFcs(WriteFcs(Path("unchanged.fcs")), TfcsManager::kFcs);
    tInternalIDList ids;
    for (Tfcs *file : {shared, failing, unchanged})
        ids.AddID(Id(file));
    notifier.answers = {INotifier::Answer::Yes};
    const QByteArray failingBytes = ReadWholeFile(failing->FileName);

    bool yesToAll = false;
    {
        ScopedFileSizeLimit limit(16);
        EXPECT_THROW(service.QuerySaveFcs(ids, true, TQuerySaveButtons::YesNoCancelYesToAll, yesToAll), Exception);
    }
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(failing->Modified);
    for (Tfcs *file : {shared, failing, unchanged})
        EXPECT_EQ(Item(Id(file))->NumInUndo, 0) << file->FileName.toStdString();
    EXPECT_EQ(ReadWholeFile(failing->FileName), failingBytes) << "the old file must stay whole";
}

// Data that came from the layout is saved only under a name the user chooses; without one
// the prompt counts as cancelled and nothing is released.
TEST_F(ServiceFixture, FileFromTheLayoutIsSavedOnlyUnderAChosenName)
{
    Tfcs *file = OpenChanged("embedded.fcs");
    const QString shownName = file->FileName;
    Item(Id(file))->FromDocument = true;
    notifier.answers = {INotifier::Answer::Yes, INotifier::Answer::Yes};

    EXPECT_FALSE(service.CloseFcs(file, true));
    EXPECT_EQ(host.saveNameQuestions, 1);
    EXPECT_EQ(manager.Count(), 1);

    host.saveName = Path("chosen.fcs");
    const QByteArray layoutBytes = ReadWholeFile(shownName);
    EXPECT_TRUE(service.CloseFcs(file, true));
    EXPECT_TRUE(QFileInfo::exists(Path("chosen.fcs")));
    EXPECT_EQ(ReadWholeFile(shownName), layoutBytes) << "the layout's name was written to";
    EXPECT_EQ(manager.Count(), 0);
}

// A file in temporary use is not unloaded; the message keeps its line feed and carriage return.
TEST_F(ServiceFixture, FileInTemporaryUseIsNotUnloaded)
{
    Tfcs *file = service.OpenFcs(WriteFcs(Path("busy.fcs")), TfcsManager::kFcs);
    const int32_t id = Id(file);
    Item(id)->allowclose = false;

    service.UnloadFcs(id);
    EXPECT_EQ(notifier.Texts(), QStringList{"Cannot unload " + file->FileName +
                                            "\n\rfrom memory\n\rIt is in temporarily in use"});
    EXPECT_EQ(Item(id)->RefCount, 1);
}

// --- switching ------------------------------------------------------------------------------

struct SwitchFixture : ServiceFixture
{
    SwitchFixture()
    {
        fileList = {Path("f1.fcs"), Path("f2.fcs"), Path("f3.fcs"), Path("f4.fcs")};
    }
};

// Next moves every concerned file on by the step, as one undo item that takes it all back.
TEST_F(SwitchFixture, NextSwitchesEveryObjectAsOneUndoItem)
{
    FakeChangeable first({Path("f1.fcs")});
    FakeChangeable second({Path("F2.FCS"), Path("f1.fcs")}); // found without case
    host.targets = {&first, &second};

    service.IncrementFiles({}, 2, false, true);
    EXPECT_EQ(first.changes, QStringList{"0:f3.fcs"});
    EXPECT_EQ(second.changes, (QStringList{"0:f4.fcs", "1:f3.fcs"}));
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(undo.GetUndoCaption(), "FCS file change");
    EXPECT_TRUE(notifier.messages.isEmpty());

    undo.Undo();
    EXPECT_EQ(first.Name(0), "f1.fcs");
    EXPECT_EQ(second.Name(0), "F2.FCS");
    EXPECT_EQ(second.Name(1), "f1.fcs");
}

// Without allOverlays only the first overlay follows.
TEST_F(SwitchFixture, PreviousWithoutAllOverlaysChangesTheFirstOverlayOnly)
{
    FakeChangeable plot({Path("f3.fcs"), Path("f4.fcs")});
    host.targets = {&plot};
    service.IncrementFiles({}, -1, true, false);
    EXPECT_EQ(plot.changes, QStringList{"0:f2.fcs"});
}

// Each error shows its text verbatim, and no object changes, not even those whose own file
// could have been switched.
TEST_F(SwitchFixture, SwitchingErrorsChangeNothing)
{
    struct Case
    {
        QStringList secondFiles;
        int step;
        QString message;
    };
    const QList<Case> cases{
        {{Path("f4.fcs")}, 1, "Error: Incrementing " + Path("f4.fcs") + " went over the end of the file list"},
        {{Path("f1.fcs")}, -1, "Error: Decrementing " + Path("f1.fcs") + " went before the start of the file list"},
        {{Path("other.fcs")}, 1, "Error: " + Path("other.fcs") + " not found in the file list"},
    };
    for (const Case &c : cases) {
        notifier.messages.clear();
        FakeChangeable fine({Path("f2.fcs")});
        FakeChangeable failing(c.secondFiles);
        host.targets = {&fine, &failing};
        service.IncrementFiles({}, c.step, false, false);
        EXPECT_EQ(notifier.Texts(), QStringList{c.message});
        EXPECT_TRUE(fine.changes.isEmpty());
        EXPECT_TRUE(failing.changes.isEmpty());
        EXPECT_EQ(undo.Count(), 0);
    }
}

// Change File sets overlay 0 only, even with allOverlays and for a file not in the list.
TEST_F(SwitchFixture, ChangeFileSetsOverlayZeroOnly)
{
    FakeChangeable plot({Path("elsewhere.fcs"), Path("f1.fcs")});
    host.targets = {&plot};
    service.IncrementFiles(Path("chosen.fcs"), 5, true, true);
    EXPECT_EQ(plot.changes, QStringList{"0:chosen.fcs"});
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(undo.Count(), 1);
}

} // namespace
