/*
 * Checks the manager that owns a list of compensation sets, and the ways sets and managers are
 * saved. The manager gives each added set an identifier from a counter that only moves up and
 * keeps descriptions unique, so callers can refer to a set by place, identifier or text. Sets are
 * saved into storages and single files, managers into numbered storages, files and a component
 * stream. A load that throws must leave its target as it was, so several tests give the target
 * contents of its own first.
 */
#include "analysis/compensation/compensation_manager.h"
#include "foundation/typed_lists.h"
#include "platform/storage/compound_document.h"
#include "platform/storage/storage_error.h"
#include "support/recording_notifier.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Callers pass the result as *MakeSet(...), and that temporary is destroyed at the end of the
// statement, so the manager has to keep a copy. The factor lets a test tell apart two sets with
// the same description.
std::unique_ptr<tCompensation> MakeSet(const QString &desc, double factor = 0.1)
{
    auto set = std::make_unique<tCompensation>();
    set->SetDesc(desc);
    set->SetItem(TTargetParm(2), TSourceParm(1), factor, true);
    return set;
}

struct FakeCombo : ICompensationCombo
{
    QStringList items;
    int index = -1;
    void Clear() override { items.clear(); }
    void AddItem(const QString &text) override { items << text; }
    void SetItemIndex(int i) override { index = i; }
};

QList<int32_t> IDs(const tCompensationManager &m)
{
    QList<int32_t> ids;
    for (int i = 0; i < m.Count(); ++i)
        ids << m.GetComp(i)->ID();
    return ids;
}

} // namespace

TEST(CompensationManager, UniqueDescAppendsTheNumberToTheGivenText)
{
    tCompensationManager m;
    for (int i = 0; i < 3; ++i)
        m.AddComp(*MakeSet("Comp"));
    // "comp1" clashes with "Comp1" when case is ignored. The number goes after the whole given
    // text, which makes "comp11"; the trailing 1 is not counted up to "comp3".
    m.AddComp(*MakeSet("comp1"));
    QStringList descs;
    m.GetDescList(descs);
    EXPECT_EQ(descs, QStringList({"Comp", "Comp1", "Comp2", "comp11"})) << "compared without regard to case";
    EXPECT_EQ(m.MakeUniqueDesc("Other"), "Other");
    EXPECT_EQ(m.IndexOfDesc("COMP2"), 2);
}

TEST(CompensationManager, ReplacingKeepsItsOwnNameAndPlace)
{
    tCompensationManager m;
    const int32_t a = m.AddComp(*MakeSet("A"));
    const int32_t b = m.AddComp(*MakeSet("B"));
    auto edited = MakeSet("A", 0.5);
    edited->SetID(a);
    // The set being replaced does not count as a clash with itself; otherwise each edit of "A"
    // would rename it to "A1".
    EXPECT_EQ(m.AddOrReplaceComp(*edited, true), a);
    EXPECT_EQ(m.GetComp(0)->Desc(), "A");
    EXPECT_EQ(m.GetComp(0)->GetItemRec(0).SubPerc, 0.5);
    // Now the wanted text belongs to the other set, so the replaced one becomes "B1" while keeping
    // its place and identifier.
    edited->SetDesc("B");
    m.AddOrReplaceComp(*edited, true);
    EXPECT_EQ(m.GetComp(0)->Desc(), "B1");
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(m.AddOrReplaceComp(*edited, false), b + 1) << "without keeping the identifier it appends";
}

TEST(CompensationManager, IdentifiersAreNeverReused)
{
    tCompensationManager m;
    for (int i = 0; i < 3; ++i)
        m.AddComp(*MakeSet("S"));
    // Deleting the newest set is the telling case: taking the largest identifier still present
    // plus one would give 3 again. Clear does not reset the counter either, so the next set gets
    // 5.
    m.DeleteByID(3);
    EXPECT_EQ(m.AddComp(*MakeSet("S")), 4);
    m.Clear();
    EXPECT_EQ(m.AddComp(*MakeSet("S")), 5);
    EXPECT_EQ(m.CompByID(5), m.GetComp(0));
    EXPECT_EQ(m.CompByID(1), nullptr);
    EXPECT_EQ(m.GetComp(1), nullptr);
    EXPECT_EQ(m.IndexOfID(9), -1);
}

TEST(CompensationManager, FindIDOfEqualAndAssign)
{
    tCompensationManager m;
    m.AddComp(*MakeSet("A"));
    m.AddComp(*MakeSet("B", 0.2));
    m.DefaultCompID = 2;
    // The match is on contents and the identifier is not compared, so a newly made set can find
    // its equal in the list.
    EXPECT_EQ(m.FindIDOfEqual(*MakeSet("B", 0.2)), 2);
    EXPECT_EQ(m.FindIDOfEqual(*MakeSet("B", 0.3)), -1);

    tCompensationManager copy;
    copy.Assign(m);
    EXPECT_EQ(IDs(copy), IDs(m));
    EXPECT_EQ(copy.DefaultCompID, 2);
    EXPECT_EQ(copy.AddComp(*MakeSet("C")), 3) << "the counter is copied";
    // Different pointers show that the copy owns its own sets.
    EXPECT_NE(copy.GetComp(0), m.GetComp(0));

    tCompensation notAManager;
    try {
        // The cast selects the overload for the general interface, where a wrong type can be
        // noticed only at run time. The three sets counted below are the two copied ones and "C",
        // so the refused assignment removed nothing.
        copy.Assign(static_cast<const IStreamPersistent &>(notAManager));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid assign to tCompensationManager");
    }
    EXPECT_EQ(copy.Count(), 3);
}

TEST(CompensationManager, FillCombo)
{
    tCompensationManager m;
    FakeCombo combo;
    tintlist ids;
    m.FillCombo(combo, 1, ids);
    EXPECT_EQ(combo.items, QStringList({"None"}));
    EXPECT_EQ(combo.index, 0);
    m.AddComp(*MakeSet("A"));
    m.AddComp(*MakeSet("B"));
    // The second call has to empty the combo and the list first, or "None" would appear twice.
    // Entry 0 stands for no compensation with identifier -1, so the set at place i is entry i + 1.
    m.FillCombo(combo, 2, ids);
    EXPECT_EQ(combo.items, QStringList({"None", "A", "B"}));
    EXPECT_EQ(combo.index, 2);
    ASSERT_EQ(ids.Count(), 3);
    EXPECT_EQ(ids.GetInt(0), -1);
    EXPECT_EQ(ids.GetInt(2), 2);
    // An identifier that is not in the list selects "None" rather than leaving the old selection.
    m.FillCombo(combo, 7, ids);
    EXPECT_EQ(combo.index, 0);
    // This call is static and knows the sets only through ids, so the list must be the one filled
    // together with the combo.
    tCompensationManager::SelectCompInCombo(combo, 1, ids);
    EXPECT_EQ(combo.index, 1);
    tCompensationManager::SelectCompInCombo(combo, 9, ids);
    EXPECT_EQ(combo.index, 0);
}

TEST(CompensationSetStorage, RoundTripAndFreshRead)
{
    tCompensation set;
    set.SetDesc("Stored");
    set.SetRandomVal(1.25);
    set.SetID(12);
    set.SetItem(TTargetParm(3), TSourceParm(4), -0.0625, false);
    set.SetItem(TTargetParm(4), TSourceParm(3), 0.3, true);
    Storage storage;
    set.SaveToStorage(storage);
    ASSERT_TRUE(storage.StorageExists("Ind. Compensation"));
    EXPECT_EQ(storage.OpenStorage("Ind. Compensation").ReadInt32("Version"), 2);

    tCompensation read;
    // The target starts with other contents, so the comparison below also shows that loading
    // replaces terms instead of adding to them.
    read.SetRandomVal(9);
    read.SetItem(TTargetParm(1), TSourceParm(2), 1, true);
    ASSERT_TRUE(read.LoadFromStorage(storage));
    EXPECT_TRUE(read.SameAs(set));
    EXPECT_EQ(read.ID(), 12);

    tCompensation plain; // RandomVal 0 and no items are left out of the stream
    plain.SetID(3);
    plain.SaveToStorage(storage);
    // The set still holds 1.25 and two terms from the load above. Values left out of the stream
    // must therefore be reset to their defaults, not kept.
    ASSERT_TRUE(read.LoadFromStorage(storage));
    EXPECT_EQ(read.RandomVal(), 0);
    EXPECT_EQ(read.CompColl().Count(), 0);
    EXPECT_EQ(read.Desc(), "");
}

TEST(CompensationSetStorage, MissingOrDamagedSetLeavesTheSetAsItWas)
{
    tCompensation set;
    set.SetDesc("Kept");
    Storage empty;
    EXPECT_FALSE(set.LoadFromStorage(empty));
    Storage damaged;
    set.SaveToStorage(damaged);
    QByteArray &bytes = damaged.OpenStorage("Ind. Compensation").OpenStream("Comp").Data();
    // Cutting off the end lets reading begin normally and fail later. Fields written straight into
    // the target would leave it half changed. A missing set, in contrast, only returns false.
    bytes.chop(3);
    tCompensation target;
    target.SetDesc("Before");
    EXPECT_THROW(target.LoadFromStorage(damaged), Exception);
    EXPECT_EQ(target.Desc(), "Before");
}

TEST(CompensationFiles, FscRoundTripAndRecognition)
{
    QTemporaryDir dir;
    const QString fsc = dir.filePath("set.fsc");
    tCompensation set;
    set.SetDesc("File");
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.2, true);
    set.SaveToFile(fsc);
    tCompensation read;
    EXPECT_TRUE(read.LoadFromFile(fsc));
    EXPECT_TRUE(read.SameAs(set));

    RecordingNotifier notifier;
    // The second argument decides whether a refusal may be reported; it does not change the
    // answer.
    EXPECT_TRUE(tCompensation::IsCompensationFile(fsc, true));
    const QString other = dir.filePath("other.cmp");
    CompoundDocument document = CompoundDocument::Create(other);
    document.Root().WriteInt32("Version", 1);
    document.Commit();
    EXPECT_FALSE(tCompensation::IsCompensationFile(other, true));
    EXPECT_TRUE(notifier.messages.isEmpty()) << "a compound file without the set is refused silently";
    const QString text = dir.filePath("notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a compound file");
    file.close();
    EXPECT_FALSE(tCompensation::IsCompensationFile(text, false));
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_FALSE(tCompensation::IsCompensationFile(text, true));
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].text, text + " is not a valid compensation file");
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Error);
}

// Sets keep their stored identifiers, so that plots saved with identifier 3 still find their
// set after set 2 was deleted before saving.
TEST(CompensationManagerStorage, CmpRoundTripKeepsIdentifiersWithGaps)
{
    tCompensationManager m;
    for (const char *name : {"One", "Two", "Three", "Four"})
        m.AddComp(*MakeSet(name));
    m.DeleteByID(2);
    QTemporaryDir dir;
    const QString cmp = dir.filePath("sets.cmp");
    m.SaveToFile(cmp);

    CompoundDocument document = CompoundDocument::Open(cmp);
    const Storage &own = document.Root().OpenStorage("Compensation Manager");
    EXPECT_EQ(own.ReadInt32("Version"), 3);
    // The storages are numbered by place without gaps, so identifiers 1, 3 and 4 go into Comp0,
    // Comp1 and Comp2. The identifier itself is kept with each set.
    EXPECT_EQ(own.StorageNames(), QStringList({"Comp0", "Comp1", "Comp2"}));

    tCompensationManager loaded;
    // Loading a .cmp file leaves the default identifier alone, unlike the component stream tested
    // further down.
    loaded.DefaultCompID = 3;
    loaded.LoadFromFile(cmp);
    EXPECT_EQ(IDs(loaded), QList<int32_t>({1, 3, 4}));
    EXPECT_EQ(loaded.CompByID(3)->Desc(), "Three");
    EXPECT_EQ(loaded.DefaultCompID, 3);
    EXPECT_EQ(loaded.AddComp(*MakeSet("Five")), 5) << "the counter moves above the largest identifier";
}

TEST(CompensationManagerStorage, ReadingStopsAtTheFirstMissingNumber)
{
    tCompensationManager m;
    m.AddComp(*MakeSet("A"));
    m.AddComp(*MakeSet("B"));
    m.AddComp(*MakeSet("C"));
    Storage root;
    m.SaveToStorage(root);
    // Comp2 is still there but is not reached, so only the set from Comp0 is loaded, and nothing
    // is thrown.
    root.OpenStorage("Compensation Manager").Remove("Comp1");
    tCompensationManager loaded;
    loaded.LoadFromStorage(root);
    EXPECT_EQ(IDs(loaded), QList<int32_t>({1}));

    Storage none;
    loaded.LoadFromStorage(none);
    EXPECT_EQ(loaded.Count(), 1) << "a storage without the manager changes nothing";
}

TEST(CompensationManagerStorage, AFailedLoadLeavesTheManagerAsItWas)
{
    tCompensationManager source;
    source.AddComp(*MakeSet("A"));
    source.AddComp(*MakeSet("B"));
    Storage good;
    source.SaveToStorage(good);

    const auto expectUnchanged = [](const Storage &root, const char *what) {
        tCompensationManager m;
        m.AddComp(*MakeSet("Mine"));
        EXPECT_THROW(m.LoadFromStorage(root), Exception) << what;
        ASSERT_EQ(m.Count(), 1) << what;
        EXPECT_EQ(m.GetComp(0)->Desc(), "Mine") << what;
    };
    // Each case needs a copy of its own: a version 4 left behind in good would make the later
    // cases throw for the wrong reason.
    Storage version = good;
    version.OpenStorage("Compensation Manager").WriteInt32("Version", 4);
    expectUnchanged(version, "version 4");

    Storage duplicate = good;
    tCompensation sameID;
    sameID.SetID(1);
    sameID.SaveToStorage(duplicate.OpenStorage("Compensation Manager").CreateStorage("Comp1"));
    expectUnchanged(duplicate, "two sets with identifier 1");

    // The first set still reads well here, so the load fails halfway. The manager may take over
    // the new sets only after the last one has been read.
    Storage damaged = good;
    damaged.OpenStorage("Compensation Manager")
        .OpenStorage("Comp1")
        .OpenStorage("Ind. Compensation")
        .OpenStream("Comp")
        .Data()
        .chop(2);
    expectUnchanged(damaged, "damaged second set");
}

TEST(CompensationManagerStream, DefaultAndCounterTravel)
{
    tCompensationManager m;
    m.AddComp(*MakeSet("A"));
    m.AddComp(*MakeSet("B"));
    m.DefaultCompID = 2;
    QByteArray bytes = ComponentStreamBytes(m);
    tCompensationManager read;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(device, read);
    EXPECT_EQ(read.DefaultCompID, 2);
    EXPECT_EQ(read.LastID(), 2);
}
