/*
 * Exercises TfcsManager on small fixture files written to temporary folders. A file enters the
 * manager through OpenFcs, gets an identifier counted up from 1, and is shared, not read twice,
 * when the same path is opened again. Each item carries a reference count, an undo count and a
 * usable flag, and the tests check how these decide what the lookups return and when an item goes.
 * The later tests write a manager to bytes and read them into a fresh one, with the source files
 * kept, moved, deleted or damaged in between. User messages are counted through a
 * RecordingNotifier, so a message too many fails as surely as one too few.
 */
#include "fcs_writer_test_helpers.h"

#include "fcsdata/fcs_manager.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Makes the parent folders first, because some tests ask for paths such as before/data/a.fcs whose
// folders do not exist yet. The result is used as the path to open and to compare with FileName.
QString WriteFixture(const QString &path, const QString &cytometer = "FACSCalibur",
                     const std::vector<std::vector<double>> &events = {{1, 2}, {3, 4}})
{
    QDir().mkpath(QFileInfo(path).path());
    return TwoParams(events).Keyword("$CYT", cytometer).WriteTo(path);
}

// Passes allowLoad as true, so a file that is not open yet is read from disk. What OpenFcs writes
// back to the flag is lost here; tests that check it call OpenFcs themselves.
Tfcs *Open(TfcsManager &manager, const QString &path, int kind = TfcsManager::kFcs)
{
    bool allowLoad = true;
    return manager.OpenFcs(path, kind, allowLoad);
}

// With a base folder, callers pass it with its trailing slash. The bytes are returned by value and
// so outlive the local buffer, which lets tests search, cut or patch them before loading.
QByteArray SavedManager(TfcsManager &manager, const QString &base = QString())
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    manager.SaveToStorageStream(buffer, base);
    return buffer.data();
}

// The data has to be set before the buffer is opened, since QBuffer ignores setData on an open
// device. Exceptions from reading pass through to the caller; the test of cut streams relies on
// that.
void LoadManager(TfcsManager &manager, const QByteArray &bytes, const QString &base = QString())
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    manager.LoadFromStorageStream(buffer, base);
}

// --- opening and sharing ------------------------------------------------------------------

TEST(FcsManagerOpen, SecondOpenSharesTheFile)
{
    // Declared before the folder and the manager, so it is destroyed after both and is still there
    // while the manager closes its files.
    RecordingNotifier notifier;
    QTemporaryDir dir;
    const QString path = WriteFixture(dir.filePath("a.fcs"));
    TfcsManager manager;
    std::vector<Tfcs *> opened;
    manager.OnFileOpened = [&](Tfcs *fcs) { opened.push_back(fcs); };

    bool allowLoad = true;
    // The flag works both ways: true on entry permits reading from disk, and true on return tells
    // that this call did read the file.
    Tfcs *first = manager.OpenFcs(path, TfcsManager::kFcs, allowLoad);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(allowLoad);
    EXPECT_EQ(opened, std::vector<Tfcs *>{first});
    // The same file by another spelling of its path.
    Tfcs *second = manager.OpenFcs(dir.path() + "/./sub/../a.fcs", TfcsManager::kFcs, allowLoad);
    // The folder "sub" is never created, so the match cannot come from the file system following
    // the path; the spelling itself has to be reduced to dir/a.fcs.
    EXPECT_EQ(second, first);
    // Back to false although the call succeeded: the file was shared, not loaded. The caller can
    // tell a new file from a shared one by this, and OnFileOpened stays at one call.
    EXPECT_FALSE(allowLoad);
    EXPECT_EQ(manager.RefCountOfFcs(first), 2);
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(manager.IdOfFcs(first), 1);
    EXPECT_EQ(manager.FcsOfId(1), first);
    EXPECT_TRUE(manager.IsOpen(path));
    EXPECT_EQ(manager.IdOfFileName(path), 1);

    // Through a symbolic link too.
    QFile::link(path, dir.filePath("link.fcs"));
    // The link has a name of its own, so comparing cleaned paths is not enough; the link has to be
    // resolved to its target.
    EXPECT_EQ(Open(manager, dir.filePath("link.fcs")), first);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Needs a file system that tells a.fcs from A.fcs; on one that does not, the open that should find
// no file would find the first one.
TEST(FcsManagerOpen, NamesDifferingInCaseAreDifferentFiles)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    const QString lower = WriteFixture(dir.filePath("a.fcs"));
    TfcsManager manager;
    Tfcs *a = Open(manager, lower);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(manager.IsOpen(dir.filePath("A.fcs")));
    EXPECT_EQ(Open(manager, dir.filePath("A.fcs")), nullptr); // no such file
    // One message for the failed open and none for IsOpen, which only asks.
    EXPECT_EQ(notifier.messages.size(), 1);
    const QString upper = WriteFixture(dir.filePath("A.fcs"));
    Tfcs *b = Open(manager, upper);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager.Count(), 2);
    // The identifier is 2 even though a failed open came in between: a failure uses up no
    // identifier.
    EXPECT_EQ(manager.IdOfFcs(b), 2);
}

TEST(FcsManagerOpen, FailuresAndRefusals)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    const QString path = WriteFixture(dir.filePath("a.fcs"));
    // The version at the front is one the reader accepts, so the failure has to come from what
    // follows it.
    WriteWholeFile(dir.filePath("bad.fcs"), "FCS3.0    nonsense");
    TfcsManager manager;

    bool allowLoad = false; // sharing only
    // With allowLoad false, only a file that is already open could be returned. The manager is
    // still empty, so the result is null.
    EXPECT_EQ(manager.OpenFcs(path, TfcsManager::kFcs, allowLoad), nullptr);
    EXPECT_EQ(manager.Count(), 0);

    EXPECT_EQ(Open(manager, dir.path()), nullptr); // a folder is no data file
    EXPECT_EQ(Open(manager, dir.filePath("bad.fcs")), nullptr);
    EXPECT_EQ(Open(manager, path, 7), nullptr);
    // Four calls were refused but only two messages were given, so a null result does not by
    // itself mean that the user was told.
    EXPECT_EQ(notifier.messages.size(), 2);
    EXPECT_EQ(manager.Count(), 0);

    manager.Locked = true;
    EXPECT_EQ(Open(manager, path), nullptr);
    manager.Locked = false;
    ASSERT_NE(Open(manager, path), nullptr);
    // Locking also stops sharing: the file is open now, and still neither OpenFcs nor the two
    // AddRef calls hand out another reference. The count of 1 below shows that the refused calls
    // left nothing behind.
    manager.Locked = true;
    EXPECT_EQ(Open(manager, path), nullptr);
    EXPECT_FALSE(manager.AddRefById(1));
    EXPECT_FALSE(manager.AddRefFcs(manager.FcsOfId(1)));
    EXPECT_EQ(manager.RefCountOfFcs(manager.FcsOfId(1)), 1);
}

TEST(FcsManagerOpen, Requirements)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    const QString calibur = WriteFixture(dir.filePath("calibur.fcs"), "FACSCalibur");
    const QString lsr = WriteFixture(dir.filePath("lsr.fcs"), "LSR");
    TfcsManager manager;
    // An entry has the form keyword=text, and the text need not be the whole value: "FACS" accepts
    // a $CYT of "FACSCalibur" and refuses "LSR".
    manager.Requirements = QStringList{"$CYT=FACS"};
    EXPECT_NE(Open(manager, calibur), nullptr);
    bool allowLoad = true;
    EXPECT_EQ(manager.OpenFcs(lsr, TfcsManager::kFcs, allowLoad), nullptr);
    // A refusal by requirement also sets the flag to false, so false alone does not mean that the
    // file was shared; the returned pointer has to be checked too.
    EXPECT_FALSE(allowLoad);
    manager.Requirements = QStringList{"$CYT=facs"}; // case matters
    // Closes the file accepted above. Otherwise the next open could be answered from the open
    // item, and the count of 0 at the end could not hold.
    manager.FreeAll();
    EXPECT_EQ(Open(manager, calibur), nullptr);
    // An empty text is not a wildcard: a file whose $CYT has a value is refused.
    manager.Requirements = QStringList{"$CYT="};
    EXPECT_EQ(Open(manager, calibur), nullptr);
    EXPECT_EQ(manager.Count(), 0);
}

TEST(FcsManagerOpen, RawKindsGoThroughTheQuorReader)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    const auto source = Loaded(FcsFixtureBuilder().Parameter(8, "256").Parameter(8, "256").Events({{1, 2}, {3, 4}, {5, 6}}).Build());
    // Three events of two 8-bit parameters serve as the reference. Both raw exports hold the same
    // six values, so each file read back is compared with this one source.
    source->ExportRaw(dir.filePath("a.d8"), IntList({1, 2}), 1, 3, "4QUOR");
    source->ExportRaw(dir.filePath("a.d16"), IntList({1, 2}), 1, 3, "6QUOR");
    TfcsManager manager;
    Tfcs *quor4 = Open(manager, dir.filePath("a.d8"), TfcsManager::k4Quor);
    ASSERT_NE(quor4, nullptr);
    EXPECT_EQ(AllValues(*quor4), AllValues(*source));
    // This kind needs a parameter count from outside. Without a prompt callback the open fails,
    // and the file is not added.
    EXPECT_EQ(Open(manager, dir.filePath("a.d16"), TfcsManager::k6Quor), nullptr); // nobody to ask for the count
    // The callback puts its answer in count and returns true to go on. With 2 parameters the six
    // exported values fall into three events, as in the source; another count would group them
    // differently.
    manager.QuorParamCountPrompt = [](const QString &, qint64, int &count) {
        count = 2;
        return true;
    };
    Tfcs *quor6 = Open(manager, dir.filePath("a.d16"), TfcsManager::k6Quor);
    ASSERT_NE(quor6, nullptr);
    EXPECT_EQ(AllValues(*quor6), AllValues(*source));
    // The kind asked for differs from the one the file was opened with, yet the open item is
    // returned: the path is looked up first, and the kind matters only when a file is read.
    EXPECT_EQ(Open(manager, dir.filePath("a.d8"), TfcsManager::k5Quor), quor4); // shared before any reading
    EXPECT_EQ(manager.Count(), 2);
}

// --- lookups ------------------------------------------------------------------------------

TEST(FcsManagerLookup, IdentifiersAndUsableItems)
{
    QTemporaryDir dir;
    TfcsManager manager;
    Tfcs *a = Open(manager, WriteFixture(dir.filePath("a.fcs")));
    Tfcs *b = Open(manager, WriteFixture(dir.filePath("b.fcs")));
    // A file object the manager does not hold, to check that lookups by pointer answer -1 instead
    // of taking it for one of their own.
    Tfcs foreign;
    EXPECT_EQ(manager.FcsOfId(0), nullptr);
    EXPECT_EQ(manager.FcsOfId(-1), nullptr);
    EXPECT_EQ(manager.FcsOfId(3), nullptr);
    EXPECT_EQ(manager.IdOfFcs(&foreign), -1);
    EXPECT_EQ(manager.IdOfFcs(nullptr), -1);
    EXPECT_EQ(manager.RefCountOfFcs(&foreign), -1);
    // Positions count from 0 and identifiers from 1, so position 1 holds identifier 2. The two
    // must not be mixed up, and they drift further apart once items are removed.
    EXPECT_EQ(manager.IdAtIndex(1), 2);
    EXPECT_EQ(manager.IdAtIndex(2), -1);
    EXPECT_EQ(manager.IdAtIndex(-1), -1);
    EXPECT_EQ(manager.UsableCount(), 2);

    manager.SetAllowToUse(1, false); // closed by the user, kept for undo
    EXPECT_EQ(manager.UsableCount(), 1);
    // Usable files are numbered without the gaps: b is usable number 0 although it stays at
    // position 1 in the whole collection, which is the index FindByName reports below.
    EXPECT_EQ(manager.UsableFcs(0), b);
    EXPECT_EQ(manager.UsableFcs(1), nullptr);
    EXPECT_EQ(manager.FindByName(dir.filePath("a.fcs")), nullptr);
    // Starts at a value that is no valid position here, so the check shows that FindByName really
    // wrote the index.
    int index = 5;
    EXPECT_EQ(manager.FindByName(dir.filePath("b.fcs"), index), b);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(manager.IdOfFileName(dir.filePath("a.fcs")), 1); // usable or not
    EXPECT_EQ(manager.FcsOfId(1), a);
    tfcslist list;
    // Put in beforehand to show that GetUsableFiles replaces the contents of the list; if it
    // appended, the count would be 2.
    list.Add(&foreign);
    manager.GetUsableFiles(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetFcs(0), b);
    // For an unusable item, AddRefById returns false while AddRefFcs throws. AddRefFcs also throws
    // for a file it does not hold, but returns false when the manager is locked, so callers need
    // to expect both.
    EXPECT_FALSE(manager.AddRefById(1));
    EXPECT_THROW(manager.AddRefFcs(a), Exception);
    EXPECT_THROW(manager.AddRefFcs(&foreign), Exception);
    // Identifier -1 stands for no file and is passed over without an error, whereas an unknown
    // positive identifier throws.
    manager.SetAllowToUse(-1, true);
    try {
        manager.SetAllowToUse(9, true);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Internal ID 9 not found in the fcs manager (setallowtouse)");
    }
    manager.SetAllowToUse(1, true);
    EXPECT_TRUE(manager.AddRefById(1));
    EXPECT_EQ(manager.RefCountOfFcs(a), 2);
    EXPECT_FALSE(manager.IsSingleUse(1));
    EXPECT_TRUE(manager.IsSingleUse(2));
    // An unknown identifier also counts as single use, so a true result is no proof that the item
    // exists.
    EXPECT_TRUE(manager.IsSingleUse(9));
}

// --- references ---------------------------------------------------------------------------

TEST(FcsManagerReferences, ReleaseFreesTheLastReference)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    std::vector<Tfcs *> closing;
    manager.OnFileClosing = [&](Tfcs *fcs) { closing.push_back(fcs); };
    Tfcs *a = Open(manager, WriteFixture(dir.filePath("a.fcs")));
    // A second reference, so that the first release only lowers the count from 2 to 1 and must not
    // announce a closing.
    ASSERT_TRUE(manager.AddRefFcs(a));
    manager.ReleaseFcsId(1);
    EXPECT_EQ(manager.RefCountOfFcs(a), 1);
    EXPECT_TRUE(closing.empty());
    manager.ReleaseFcsId(1);
    // Only the address is compared; after the last release the pointer must not be followed any
    // more.
    EXPECT_EQ(closing, std::vector<Tfcs *>{a});
    EXPECT_EQ(manager.Count(), 0);
    // Releasing -1 is silent, while releasing an identifier that is already gone is reported as a
    // message, not thrown.
    manager.ReleaseFcsId(-1);
    EXPECT_TRUE(notifier.messages.isEmpty());
    manager.ReleaseFcsId(1);
    EXPECT_EQ(notifier.Texts(), QStringList{"fcs id 1 not found in the fcs manager for release"});
}

TEST(FcsManagerReferences, ReleaseBelowZero)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    const QString path = WriteFixture(dir.filePath("a.fcs"));
    Open(manager, path);
    // Sets the count to 0 while the item stays, so the next release would take it below zero.
    manager.ResetRefCounts();
    // With allowclose false, the release is reported but the item survives. Once it is true, the
    // same release reports again and removes the item, which makes two messages in all.
    manager.FcsItemCollection.Items(0)->allowclose = false;
    manager.ReleaseFcsId(1);
    EXPECT_EQ(notifier.Texts(), QStringList{"Error: trying to decrement refcount for: " + path + " below 0"});
    EXPECT_EQ(manager.Count(), 1);
    manager.FcsItemCollection.Items(0)->allowclose = true;
    manager.ReleaseFcsId(1);
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(notifier.messages.size(), 2);
}

TEST(FcsManagerReferences, UndoCounts)
{
    QTemporaryDir dir;
    TfcsManager manager;
    Open(manager, WriteFixture(dir.filePath("a.fcs")));
    EXPECT_EQ(manager.IncNumInUndo(1), 1);
    EXPECT_EQ(manager.IncNumInUndo(1), 2);
    EXPECT_EQ(manager.DecNumInUndo(1), 1);
    // The answer -1 means that no file was given and nothing was counted; an identifier that is
    // merely unknown throws instead, with the method named in the text.
    EXPECT_EQ(manager.IncNumInUndo(-1), -1);
    EXPECT_EQ(manager.DecNumInUndo(-1), -1);
    try {
        manager.IncNumInUndo(4);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Internal ID 4 not found in the fcs manager (incNumInUndo)");
    }
    try {
        manager.DecNumInUndo(4);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Internal ID 4 not found in the fcs manager (decNumInUndo)");
    }
}

TEST(FcsManagerClosing, CloseAllBroadcastsAndIdentifiersAreNotReused)
{
    QTemporaryDir dir;
    TfcsManager manager;
    std::vector<int32_t> kinds;
    // The message belongs to the callback and is destroyed when it returns, so only its kind is
    // kept.
    manager.OnBroadcast = [&](std::unique_ptr<tBroadcastMsg> message) { kinds.push_back(message->Kind); };
    Open(manager, WriteFixture(dir.filePath("a.fcs")));
    manager.FreeAll();
    EXPECT_TRUE(kinds.empty());
    Open(manager, dir.filePath("a.fcs"));
    // FreeAll empties the collection but does not restart the numbering. The same file opened
    // again gets 2, so an old identifier 1 held elsewhere cannot come to mean another opening.
    EXPECT_EQ(manager.IdAtIndex(0), 2);
    manager.CloseAll();
    EXPECT_EQ(kinds, std::vector<int32_t>{tBroadcastMsg::kAllFcsClosed});
    EXPECT_EQ(manager.Count(), 0);
}

TEST(FcsManagerClosing, ClearCompensations)
{
    QTemporaryDir dir;
    TfcsManager manager;
    Tfcs *a = Open(manager, WriteFixture(dir.filePath("a.fcs")));
    // Lives on the stack and is destroyed before the manager and its files, being declared after
    // them. Clearing sets the file's pointer to null and also drops the compensated values.
    ShiftCompensation compensation(0, 1);
    a->SetCompensation(&compensation);
    manager.ClearCompensations();
    EXPECT_EQ(a->Compensation, nullptr);
    EXPECT_TRUE(a->CompValues.IsEmpty());
}

// --- the "FCS Manager" stream -------------------------------------------------------------

TEST(FcsManagerStream, LinksReadBackWithTheirItems)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    manager.StreamType = fst_link;
    Open(manager, WriteFixture(dir.filePath("a.fcs"), "FACS", {{5, 6}}));
    Open(manager, WriteFixture(dir.filePath("b.fcs")));
    // Gives the second item two references and one undo count, values that differ from those of a
    // newly opened file, so the checks below show that both were read from the stream.
    manager.AddRefById(2);
    manager.IncNumInUndo(2);
    const QByteArray bytes = SavedManager(manager, dir.path() + "/");
    // The stream opens with the number 2 as four bytes, lowest first. It is the version that a
    // reader compares before it goes on to the component data behind it.
    ASSERT_EQ(bytes.left(4), QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_EQ(bytes.mid(4, 4), "TPF0");

    TfcsManager back;
    LoadManager(back, bytes, dir.path() + "/");
    EXPECT_TRUE(notifier.messages.isEmpty());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.StreamType, fst_link);
    EXPECT_EQ(back.IdAtIndex(1), 2);
    EXPECT_EQ(back.FcsItemCollection.Items(1)->NumInUndo, 1);
    EXPECT_EQ(back.FcsItemCollection.Items(1)->RefCount, 2);
    // Events and parameters count from 1: this is the first value of the only event, {5, 6}.
    EXPECT_EQ(back.FcsOfId(1)->GetValue(1, 1), 5);
    EXPECT_EQ(back.FcsOfId(1)->FileName, dir.filePath("a.fcs"));
    // A linked file is read from its own path, so saving to that path is allowed; an embedded one
    // is different, as a later test shows.
    EXPECT_TRUE(back.IsSaveTarget(back.FcsOfId(1)));
    // Identifiers go on from where the saved manager stopped.
    EXPECT_EQ(back.InternalIDManager.Counter(), 2);
    Open(back, WriteFixture(dir.filePath("c.fcs")));
    EXPECT_EQ(back.IdAtIndex(2), 3);
}

TEST(FcsManagerStream, RelativeLinksMoveWithTheLayout)
{
    RecordingNotifier notifier;
    QTemporaryDir root;
    const QString before = root.filePath("before"), after = root.filePath("after");
    TfcsManager manager;
    manager.StreamType = fst_link;
    manager.saveRelative = true;
    Open(manager, WriteFixture(before + "/data/a.fcs", "FACS", {{7, 8}}));
    // Lies outside the layout's folder, so its relative name has to climb: seen from before/ it is
    // ../shared/b.fcs.
    Open(manager, WriteFixture(root.filePath("shared/b.fcs"), "FACS", {{9, 9}}));
    const QByteArray bytes = SavedManager(manager, before + "/");
    EXPECT_TRUE(bytes.contains("data/a.fcs"));
    EXPECT_TRUE(bytes.contains("../shared/b.fcs"));
    EXPECT_FALSE(bytes.contains(before.toUtf8()));

    // Only the layout's folder is renamed. From after/, data/a.fcs has moved along, and
    // ../shared/b.fcs still leads to the file that stayed, because both folders have the same
    // parent.
    ASSERT_TRUE(QDir().rename(before, after));
    const QString cwd = QDir::currentPath();
    TfcsManager back;
    LoadManager(back, bytes, after + "/");
    // Relative names must be resolved against the base passed in; the working directory of the
    // process has to be the same after loading as before.
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("\n").toStdString();
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.FcsOfId(1)->FileName, after + "/data/a.fcs");
    EXPECT_EQ(back.FcsOfId(1)->GetValue(1, 2), 8);
    EXPECT_EQ(back.FcsOfId(2)->GetValue(1, 1), 9);
}

TEST(FcsManagerStream, EmbeddedFilesOpenAfterTheirSourcesAreDeleted)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    manager.StreamType = fst_Embed;
    const QString path = WriteFixture(dir.filePath("a.fcs"), "FACS", {{11, 12}, {13, 14}});
    // Ten-bit values do not fill whole bytes, and 1000 and 999 do not fit in eight bits, so a
    // wrong unpacking on embedding would show in the values.
    const auto packed = FcsFixtureBuilder().Parameter(10, "1024").Parameter(10, "1024").Events({{1000, 1}, {2, 999}});
    const QString packedPath = packed.WriteTo(dir.filePath("packed.fcs"));
    Tfcs *a = Open(manager, path);
    Open(manager, packedPath);
    Open(manager, WriteFixture(dir.filePath("undo_only.fcs")));
    // Opening gave one reference and this marks one as held by undo, which leaves none from
    // anywhere else.
    manager.IncNumInUndo(3); // only undo refers to it: not embedded
    const std::vector<std::vector<qint32>> expected = AllValues(*a);
    const QByteArray bytes = SavedManager(manager, dir.path() + "/");
    QFile::remove(path);
    QFile::remove(packedPath);

    TfcsManager back;
    LoadManager(back, bytes, dir.path() + "/");
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("\n").toStdString();
    ASSERT_EQ(back.Count(), 2);
    Tfcs *copy = back.FcsOfId(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(AllValues(*copy), expected);
    EXPECT_EQ(copy->FileName, path); // shown, but not a place to save
    EXPECT_FALSE(back.IsSaveTarget(copy));
    // The packed source is embedded readable, with its values.
    ASSERT_NE(back.FcsOfId(2), nullptr);
    EXPECT_EQ(AllValues(*back.FcsOfId(2)), (std::vector<std::vector<qint32>>{{1000, 1}, {2, 999}}));
    EXPECT_EQ(back.FcsOfId(3), nullptr);
}

// A stream with two embedded files whose second file is damaged in place (same length, so
// the stream itself stays sound).
TEST(FcsManagerStream, DamagedEmbeddedFilesKeepTheirBytesAndNames)
{
    struct Damage
    {
        const char *what;
        // Counts from the start of the embedded file, not of the stream.
        qsizetype at; // offset in the embedded file; -1: where `from` occurs
        QByteArray from, to;
        QString reason; // in the summary after the name
    };
    // Each replacement overwrites as many bytes as it is long: "1,3,2,4" covers the seven bytes of
    // "1,2,3,4", and "99999999" fills the eight-character header field at offset 18. Where the
    // reason is empty, the search for it succeeds on any text, so only the check that the problem
    // is not empty counts.
    const Damage damages[] = {
        {"later version", 0, "FCS3.0", "FCS3.1", "FCS3.1"},
        {"byte order", -1, "1,2,3,4", "1,3,2,4", "byte order: 1,3,2,4"},
        {"TEXT end past the file", 18, "", "99999999", ""},
        {"not an FCS file", 0, "", "GIF89a", "Not an FCS file"},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.what);
        RecordingNotifier notifier;
        QTemporaryDir dir;
        const QString good = WriteFixture(dir.filePath("good.fcs"), "FACS", {{11, 12}, {13, 14}});
        const QString bad = WriteFixture(dir.filePath("bad.fcs"), "FACS", {{5, 6}});
        TfcsManager manager;
        manager.StreamType = fst_Embed;
        Open(manager, good);
        // The bytes this file has when saved are also the bytes embedded in the stream, which is
        // how its place is found there.
        const QByteArray intact = SavedBytes(*Open(manager, bad));
        const QByteArray saved = SavedManager(manager);
        const qsizetype blobAt = saved.indexOf(intact);
        ASSERT_GT(blobAt, 0);
        QByteArray damagedFile = intact;
        const qsizetype at = damage.at >= 0 ? damage.at : intact.indexOf(damage.from);
        ASSERT_GE(at, 0);
        damagedFile.replace(at, damage.to.size(), damage.to);
        QByteArray stream = saved;
        stream.replace(blobAt, intact.size(), damagedFile);
        QFile::remove(good);
        QFile::remove(bad);

        TfcsManager first;
        LoadManager(first, stream);
        ASSERT_EQ(notifier.messages.size(), 1);
        const QString problem = first.ReadProblemOfId(2);
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_TRUE(problem.contains(damage.reason)) << problem.toStdString();
        EXPECT_TRUE(notifier.messages[0].text.contains(bad + ": " + problem)) << notifier.Texts()[0].toStdString();
        ASSERT_EQ(first.Count(), 2);
        // The item is still counted, but its file is withheld: lookups by identifier give null and
        // the usable count leaves it out, while name and problem text stay available.
        EXPECT_EQ(first.FcsOfId(2), nullptr); // objects see no events
        EXPECT_EQ(first.UsableCount(), 1);
        EXPECT_EQ(first.FcsItemCollection.Items(1)->Name(), bad);
        EXPECT_EQ(first.ReadProblemOfId(1), QString());

        // Written twice, the damaged file's bytes and both names come back unchanged.
        const QByteArray once = SavedManager(first);
        // Holds only if the unreadable bytes are written back as they were read and not produced
        // anew from a parsed file.
        EXPECT_EQ(once, stream);
        TfcsManager second;
        LoadManager(second, once);
        EXPECT_EQ(SavedManager(second), stream);
        ASSERT_NE(second.FcsOfId(1), nullptr);
        EXPECT_EQ(AllValues(*second.FcsOfId(1)), (std::vector<std::vector<qint32>>{{11, 12}, {13, 14}}));
        EXPECT_EQ(second.FcsOfId(1)->FileName, good);
        EXPECT_EQ(notifier.messages.size(), 2); // one summary per load, none on saving
    }
}

TEST(FcsManagerStream, KeptBytesOfADamagedFileGoWithTheLastReference)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    manager.StreamType = fst_Embed;
    const QString path = WriteFixture(dir.filePath("a.fcs"));
    const QByteArray intact = SavedBytes(*Open(manager, path));
    QByteArray stream = SavedManager(manager);
    // Six bytes for six, so the lengths stored in the stream still fit.
    stream.replace(stream.indexOf(intact), 6, "FCS3.1");
    QFile::remove(path);

    TfcsManager back;
    LoadManager(back, stream);
    back.ResetRefCounts(); // as a layout reader does before its objects connect
    // Succeeds although the file could not be read. The count is 1 again, so the single release at
    // the end is the last one.
    EXPECT_TRUE(back.AddRefById(1));
    // A file switched to links keeps only its name; saying so once.
    back.StreamType = fst_link;
    const QByteArray linked = SavedManager(back);
    EXPECT_TRUE(linked.contains(path.toUtf8()));
    EXPECT_FALSE(linked.contains("FCS3.1"));
    // The first message came from loading the damaged file, the second from saving it as a link.
    ASSERT_EQ(notifier.messages.size(), 2);
    EXPECT_TRUE(notifier.messages[1].text.contains(path));
    // Back to embedding, the bytes are still there; released, they go with the item.
    back.StreamType = fst_Embed;
    // Saving as a link did not discard the kept bytes; only the release below does.
    EXPECT_TRUE(SavedManager(back).contains("FCS3.1"));
    back.ReleaseFcsId(1);
    EXPECT_EQ(back.Count(), 0);
    EXPECT_FALSE(SavedManager(back).contains("FCS3.1"));
}

TEST(FcsManagerStream, OneSummaryNamesTheUnreadableAndTheMissingLinks)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    manager.StreamType = fst_link;
    const QString good = WriteFixture(dir.filePath("good.fcs"));
    const QString v31 = WriteFixture(dir.filePath("v31.fcs"));
    const QString order = WriteFixture(dir.filePath("order.fcs"));
    const QString gone = WriteFixture(dir.filePath("gone.fcs"));
    const QString short1 = WriteFixture(dir.filePath("short.fcs"));
    for (const QString &path : {good, v31, order, gone, short1})
        ASSERT_NE(Open(manager, path), nullptr);
    // Saved while all five files are still readable, so the damage that follows is met only on
    // loading.
    const QByteArray bytes = SavedManager(manager);
    // Replaced on disk by files that exist but cannot be read, one removed, one cut short.
    TwoParams().Version("FCS3.1").WriteTo(v31);
    TwoParams().ByteOrder("2,1").WriteTo(order);
    QFile::remove(gone);
    // Three events of two parameters are declared but only six bytes of data are left. Such a file
    // still opens, as the check of identifier 5 below shows.
    TwoParams({{1, 2}, {3, 4}, {5, 6}}).TruncateDataTo(6).WriteTo(short1);
    ASSERT_TRUE(notifier.messages.isEmpty());

    TfcsManager back;
    LoadManager(back, bytes);
    ASSERT_EQ(notifier.messages.size(), 1) << notifier.Texts().join("\n---\n").toStdString();
    const RecordingNotifier::Message &summary = notifier.messages[0];
    EXPECT_EQ(summary.kind, RecordingNotifier::Kind::Warning);
    EXPECT_TRUE(summary.text.contains(v31 + ": FCS version \"FCS3.1\"")) << summary.text.toStdString();
    EXPECT_TRUE(summary.text.contains(order + ": I cannot recognize this byte order: 2,1"));
    EXPECT_TRUE(summary.text.contains(gone));
    EXPECT_FALSE(summary.text.contains(good));
    EXPECT_FALSE(summary.text.contains(": \n") || summary.text.endsWith(": ")) << "a reason is never empty";

    // Every name is kept; the readable files are there.
    ASSERT_EQ(back.Count(), 5);
    EXPECT_NE(back.FcsOfId(1), nullptr);
    EXPECT_NE(back.FcsOfId(5), nullptr);
    // Identifiers follow the order of opening: 2 is the other version, 3 the byte order, 4 the
    // removed file.
    for (int32_t id : {2, 3, 4}) {
        EXPECT_EQ(back.FcsOfId(id), nullptr) << id;
        EXPECT_FALSE(back.ReadProblemOfId(id).isEmpty()) << id;
    }
    EXPECT_EQ(SavedManager(back), bytes);
}

TEST(FcsManagerStream, LinkingFilesThatAreNotOnDiskIsReported)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    manager.StreamType = fst_Embed;
    const QString path = WriteFixture(dir.filePath("a.fcs"));
    Open(manager, path);
    const QByteArray embedded = SavedManager(manager);
    QFile::remove(path);
    TfcsManager back;
    LoadManager(back, embedded);
    // Loading gave no message, since the embedded copy needs no file on disk. The message comes
    // from saving, when a link would point to a path where nothing is left.
    back.StreamType = fst_link; // the layout's files are to be linked from now on
    SavedManager(back);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].text.contains(path));
}

TEST(FcsManagerStream, ItemsOnlyUndoNeedsOrNotUsableAreDroppedOnReading)
{
    QTemporaryDir dir;
    TfcsManager manager;
    manager.StreamType = fst_link;
    Open(manager, WriteFixture(dir.filePath("a.fcs")));
    Open(manager, WriteFixture(dir.filePath("b.fcs")));
    Open(manager, WriteFixture(dir.filePath("c.fcs")));
    // The first item is now held by undo alone and the second is marked unusable below. Only the
    // third comes back, and it keeps identifier 3 rather than being renumbered.
    manager.IncNumInUndo(1);
    manager.SetAllowToUse(2, false);
    TfcsManager back;
    LoadManager(back, SavedManager(manager));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.IdAtIndex(0), 3);
}

TEST(FcsManagerStream, MissingLinkedFilesAreReportedOnceAndKept)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    TfcsManager manager;
    manager.StreamType = fst_link;
    const QString a = WriteFixture(dir.filePath("a.fcs"));
    const QString b = WriteFixture(dir.filePath("b.fcs"));
    Open(manager, a);
    Open(manager, b);
    const QByteArray bytes = SavedManager(manager);
    QFile::remove(a);
    QFile::remove(b);

    TfcsManager back;
    LoadManager(back, bytes);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Warning);
    EXPECT_TRUE(notifier.messages[0].text.contains(a));
    EXPECT_TRUE(notifier.messages[0].text.contains(b));
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.FcsOfId(1), nullptr);
    // Both items are in the collection, yet neither is usable and IsOpen denies them: an item
    // without a file only keeps the name for the next save.
    EXPECT_EQ(back.UsableCount(), 0);
    EXPECT_FALSE(back.IsOpen(a));

    // Saved again, the names are still there; once the files are back, they open.
    const QByteArray again = SavedManager(back);
    WriteFixture(a);
    WriteFixture(b);
    TfcsManager restored;
    LoadManager(restored, again);
    EXPECT_EQ(restored.UsableCount(), 2);
    EXPECT_EQ(restored.FcsOfId(2)->FileName, b);
}

TEST(FcsManagerStream, FilesThatCannotBeEmbeddedAreReported)
{
    RecordingNotifier notifier;
    QTemporaryDir dir;
    // Two parameters of four 16-bit values each make the 16 bytes of data. The manager opens this
    // file, but it cannot embed it and says so on saving.
    const QString hist = FcsFixtureBuilder()
                             .Mode("U")
                             .Parameter(16, "4")
                             .Parameter(16, "4")
                             .RawData(QByteArray(16, 1))
                             .EventCount("4")
                             .WriteTo(dir.filePath("hist.fcs"));
    TfcsManager manager;
    manager.StreamType = fst_Embed;
    ASSERT_NE(Open(manager, hist), nullptr);
    const QByteArray bytes = SavedManager(manager);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].text.contains(hist));
    // Its name is kept: the layout finds it on disk as long as it is there.
    notifier.messages.clear();
    TfcsManager back;
    LoadManager(back, bytes);
    EXPECT_NE(back.FcsOfId(1), nullptr);
    // The file was read from its own path and not from the stream, so it may be saved there even
    // though the layout is set to embed.
    EXPECT_TRUE(back.IsSaveTarget(back.FcsOfId(1)));
    QFile::remove(hist);
    TfcsManager gone;
    LoadManager(gone, bytes);
    EXPECT_EQ(gone.FcsOfId(1), nullptr);
    // The list was emptied before the two loads. The first found the file and added nothing, so
    // this one message belongs to the second.
    EXPECT_EQ(notifier.messages.size(), 1); // reported as missing
}

TEST(FcsManagerStream, OtherVersionsAndDamagedStreams)
{
    QTemporaryDir dir;
    TfcsManager manager;
    manager.StreamType = fst_link;
    Open(manager, WriteFixture(dir.filePath("a.fcs")));
    QByteArray bytes = SavedManager(manager);

    TfcsManager other;
    QByteArray version3 = bytes;
    // Changes the lowest byte of the leading number from 2 to 3. Such a stream is passed over
    // without an exception, and the manager keeps its initial state.
    version3[0] = 3;
    LoadManager(other, version3);
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(other.StreamType, fst_NoFiles);

    // The first cut leaves just the version number; the next ones, at 11, 18 and so on, end at
    // varying places in the component data. The whole stream is never among them, and each cut
    // gets a fresh manager so that nothing carries over.
    for (int cut = 4; cut < bytes.size(); cut += 7) {
        TfcsManager damaged;
        EXPECT_THROW(LoadManager(damaged, bytes.left(cut)), Exception) << cut;
    }
}

TEST(FcsManagerStream, NoFilesWritesNoFileData)
{
    QTemporaryDir dir;
    TfcsManager manager;
    // StreamType is left at its initial value, fst_NoFiles, so saving writes the item but neither
    // a link nor an embedded copy.
    Open(manager, WriteFixture(dir.filePath("a.fcs")));
    const QByteArray bytes = SavedManager(manager);
    EXPECT_FALSE(bytes.contains("FCSDataLink"));
    EXPECT_FALSE(bytes.contains("Embed"));
    TfcsManager back;
    LoadManager(back, bytes);
    EXPECT_EQ(back.Count(), 1); // the item stays, without a file
    EXPECT_EQ(back.FcsOfId(1), nullptr);
}

} // namespace
