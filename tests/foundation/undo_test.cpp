#include "foundation/undo.h"

#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace {

// What happened to items, in order: "undo A", "cleanup A", "free A".
struct Journal
{
    QStringList events;
};

// Writes each step to the journal and can be told to fail in Undo or Cleanup. The journal is held
// by reference and is written to even by the destructor, so it has to outlive the item.
class TestItem : public TUndoableItem
{
public:
    TestItem(QString caption, Journal &journal) : TUndoableItem(std::move(caption)), journal(journal) {}
    ~TestItem() override { journal.events << "free " + Caption; }
    void Undo() override
    {
        // Logged before the throw, so a failing call still leaves its trace; Cleanup does the
        // same.
        journal.events << "undo " + Caption;
        if (failUndo)
            throw Exception("undo failed");
    }
    void Cleanup() override
    {
        journal.events << "cleanup " + Caption;
        if (failCleanup)
            throw Exception("cleanup failed");
    }
    QString ClassName() const override { return QStringLiteral("TestItem"); }
    Journal &journal;
    bool failUndo = false;
    bool failCleanup = false;
};

// Plays the layout for the manager: it supplies the page that a new item records and carries out
// the jump on undo. An index at or above pageCount throws before anything changes, so gotos counts
// successful jumps only.
class PageHost : public IUndoPageHost
{
public:
    int32_t CurrentPageIndex() const override { return current; }
    void GoToPageIndex(int32_t index) override
    {
        if (index >= pageCount)
            throw Exception("Cannot go to slide");
        current = index;
        ++gotos;
    }
    int32_t current = 0;
    int32_t pageCount = 5;
    int gotos = 0;
};

struct UndoFixture : ::testing::Test
{
    std::unique_ptr<TestItem> Item(const QString &caption) { return std::make_unique<TestItem>(caption, journal); }
    // Declared before the manager and therefore destroyed after it: the manager's destructor still
    // cleans up and frees items, which write here and may report to the notifier.
    Journal journal;
    RecordingNotifier notifier;
    TUndoManager manager;
};

} // namespace

TEST_F(UndoFixture, NewManager)
{
    EXPECT_EQ(manager.MaxItems(), 30);
    EXPECT_FALSE(manager.Modified());
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.GetUndoCaption(), "");
    EXPECT_EQ(manager.UndoMenuCaption(), "No items to Undo");
    // An empty manager must accept the call without throwing.
    manager.Undo(); // nothing to do
}

TEST_F(UndoFixture, LimitDropsTheOldestWithCleanup)
{
    // The fourth item exceeds the limit of 3, so the oldest, A, goes. It is cleaned up but not
    // undone, since its change stays in the document.
    manager.SetMaxItems(3);
    for (const char *c : {"A", "B", "C", "D"})
        manager.AddItem(Item(c));
    EXPECT_EQ(manager.Count(), 3);
    EXPECT_EQ(manager.GetUndoCaption(), "D");
    EXPECT_EQ(manager.UndoMenuCaption(), "Undo D");
    EXPECT_EQ(journal.events, QStringList({"cleanup A", "free A"}));
    // Index 0 is the newest item, so the order is D, C, B.
    EXPECT_EQ(manager.GetItem(2)->Caption, "B");
}

TEST_F(UndoFixture, UndoAfterSaveLeavesTheDocumentModified)
{
    manager.AddItem(Item("A"));
    EXPECT_TRUE(manager.Modified());
    // Plays the part of saving with A already applied. Undoing A then moves the document away from
    // the saved state, so it counts as modified again.
    manager.SetModified(false);
    manager.Undo();
    EXPECT_TRUE(manager.Modified());
    EXPECT_EQ(journal.events, QStringList({"undo A", "free A"}));
}

TEST_F(UndoFixture, UndoBackToTheSavedStateIsUnmodified)
{
    QList<bool> changes;
    manager.OnModifiedChange = [&](bool m) { changes << m; };
    manager.AddItem(Item("A"));
    manager.AddItem(Item("B"));
    manager.Undo();
    EXPECT_TRUE(manager.Modified());
    manager.Undo();
    EXPECT_FALSE(manager.Modified());
    // The handler runs only when the flag really changes: adding B and undoing B leave it true and
    // cause no call.
    EXPECT_EQ(changes, QList<bool>({true, false}));
}

TEST_F(UndoFixture, UnlimitedThenTrimmed)
{
    // A limit of -1 means none, so even more than the default 30 items stay.
    manager.SetMaxItems(-1);
    for (int i = 0; i < 40; ++i)
        manager.AddItem(Item(QString::number(i)));
    EXPECT_EQ(manager.Count(), 40);

    TUndoManager small;
    small.SetMaxItems(-1);
    for (const char *c : {"1", "2", "3", "4", "5"})
        small.AddItem(Item(c));
    journal.events.clear();
    // Lowering the limit trims at once: of five items the three oldest go, each cleaned up and
    // freed before the next is touched.
    small.SetMaxItems(2);
    EXPECT_EQ(small.Count(), 2);
    EXPECT_EQ(journal.events, QStringList({"cleanup 1", "free 1", "cleanup 2", "free 2", "cleanup 3", "free 3"}));
    EXPECT_EQ(small.GetUndoCaption(), "5");
}

TEST_F(UndoFixture, LimitZeroMarksModifiedButKeepsNothing)
{
    manager.SetMaxItems(0);
    manager.AddItem(Item("A"));
    // The change did happen and can no longer be undone, so the document is modified although no
    // item is kept.
    EXPECT_TRUE(manager.Modified());
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.UndoMenuCaption(), "No items to Undo");
    EXPECT_EQ(journal.events, QStringList({"cleanup A", "free A"}));
}

TEST_F(UndoFixture, CollectionUndoesChildrenInReverseAsOneEntry)
{
    auto collection = std::make_unique<TundoCollection>("Align");
    for (const char *c : {"X", "Y", "Z"})
        collection->Items.AddItem(Item(c));
    manager.AddItem(std::move(collection));
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.UndoMenuCaption(), "Undo Align");
    manager.Undo();
    // Children are undone last to first, because a later change may build on an earlier one. They
    // are freed only after all of them are undone, this time in the order they were added.
    EXPECT_EQ(journal.events, QStringList({"undo Z", "undo Y", "undo X", "free X", "free Y", "free Z"}));
    EXPECT_FALSE(manager.Modified());
}

TEST_F(UndoFixture, CollectionCleanupReportsAFailingChildAndGoesOn)
{
    TundoCollection collection("Paste");
    collection.Items.AddItem(Item("X"));
    auto failing = Item("Y");
    failing->failCleanup = true;
    collection.Items.AddItem(std::move(failing));
    collection.Items.AddItem(Item("Z"));
    // Called directly, without a manager. The collection is still alive at the comparison, so the
    // journal holds no "free" events.
    collection.Cleanup();
    EXPECT_EQ(journal.events, QStringList({"cleanup X", "cleanup Y", "cleanup Z"}));
    EXPECT_EQ(notifier.Texts(),
              QStringList({"Exception when performing undo item cleanup on TestItem inside an undoCollection. "
                           "The message was: cleanup failed"}));
}

TEST_F(UndoFixture, UndoReturnsToTheRecordedPage)
{
    PageHost host;
    manager.SetOnLayout(&host);
    // From here on AddItem stores the host's current page in the new item.
    host.current = 2;
    manager.AddItem(Item("on page 2"));
    EXPECT_EQ(manager.GetItem(0)->PageIndex, 2);
    host.current = -2;
    auto stay = Item("stays");
    // The item records its page all the same, but its undo will not jump there.
    stay->GoToPage = false;
    manager.AddItem(std::move(stay));
    EXPECT_EQ(manager.GetItem(0)->PageIndex, -2);

    host.current = 4;
    manager.Undo();
    EXPECT_EQ(host.current, 4) << "GoToPage false: undone on whatever page is current";
    // The second undo reaches the older item and goes back from page 4 to page 2, the only jump of
    // the test.
    manager.Undo();
    EXPECT_EQ(host.current, 2);
    EXPECT_EQ(host.gotos, 1);
}

TEST_F(UndoFixture, FailingUndoDropsTheItemAndKeepsTheModifiedFlag)
{
    manager.AddItem(Item("A"));
    manager.SetModified(false);
    auto failing = Item("B");
    failing->failUndo = true;
    manager.AddItem(std::move(failing));
    // Adding B set the flag again; it is cleared so that a change made by the failing undo would
    // show.
    manager.SetModified(false);
    EXPECT_THROW(manager.Undo(), Exception);
    // B is gone although its undo failed, so it cannot block A, which is still there.
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_FALSE(manager.Modified());
    EXPECT_FALSE(journal.events.contains("cleanup B"));
    EXPECT_TRUE(journal.events.contains("free B"));
}

TEST_F(UndoFixture, PageThatNoLongerExistsRaisesAfterTheUndo)
{
    PageHost host;
    manager.SetOnLayout(&host);
    host.current = 4;
    manager.AddItem(Item("A"));
    // The item remembers page 4, and with two pages left the host refuses that index.
    host.pageCount = 2;
    EXPECT_THROW(manager.Undo(), Exception);
    EXPECT_EQ(manager.Count(), 0);
    // The item was undone although the jump failed, so the undo does not depend on reaching the
    // page.
    EXPECT_EQ(journal.events, QStringList({"undo A", "free A"}));
}

TEST_F(UndoFixture, ClearCleansUpOldestFirstReportingFailures)
{
    manager.AddItem(Item("A"));
    auto failing = Item("B");
    failing->failCleanup = true;
    manager.AddItem(std::move(failing));
    manager.AddItem(Item("C"));
    QList<bool> changes;
    // Attached after the items were added, so it records only what Clear does.
    manager.OnModifiedChange = [&](bool m) { changes << m; };
    manager.Clear();
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_FALSE(manager.Modified());
    EXPECT_EQ(changes, QList<bool>({false}));
    // All cleanups come before the first item is freed, and the failure of B does not keep C from
    // its turn.
    EXPECT_EQ(journal.events.mid(0, 3), QStringList({"cleanup A", "cleanup B", "cleanup C"}));
    EXPECT_EQ(notifier.Texts(),
              QStringList({"Exception when performing undo item cleanup on TestItem. The message was: cleanup failed"}));
}

TEST_F(UndoFixture, DestroyingTheManagerCleansUpItsItems)
{
    {
        TUndoManager local;
        local.AddItem(Item("A"));
        local.AddItem(Item("B"));
    }
    ASSERT_EQ(journal.events.size(), 4);
    EXPECT_EQ(journal.events.mid(0, 2), QStringList({"cleanup A", "cleanup B"}));
    // The order in which the two items are freed is left open.
    EXPECT_TRUE(journal.events.contains("free A") && journal.events.contains("free B"));
}

namespace {
// Has no Cleanup or ClassName of its own and relies on those of the base class.
class TZoomItem : public TUndoableItem
{
public:
    void Undo() override {}
    int oldZoom = 0;
};
class TOtherItem : public TUndoableItem
{
public:
    void Undo() override {}
};
} // namespace

// An edit routine may get no undo argument, an item of its own class or a collection. Null stays
// null and an own item comes back as it is; for a collection a new item is created, added to it
// and returned, so the collection owns it. An item of another class raises the text passed in.
TEST(ResolveUndoArgument, NilOwnClassCollectionOrError)
{
    EXPECT_EQ(ResolveUndoArgument<TZoomItem>(nullptr, "Invalid undo passed to tNewchild.changeZoom"), nullptr);
    TZoomItem own;
    EXPECT_EQ(ResolveUndoArgument<TZoomItem>(&own, "x"), &own);
    TundoCollection collection;
    TZoomItem *added = ResolveUndoArgument<TZoomItem>(&collection, "x");
    ASSERT_EQ(collection.Items.Count(), 1);
    EXPECT_EQ(collection.Items.GetItem(0), added);
    TOtherItem other;
    try {
        ResolveUndoArgument<TZoomItem>(&other, "Invalid undo passed to tNewchild.changeZoom");
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid undo passed to tNewchild.changeZoom");
    }
}
