/*
 * Checks how change messages are built, sent and kept, and how nested locks suspend a window's
 * drawing. BroadcastRegionListChange hands the messages it creates to a callback; a message list
 * owns what it is given and frees the oldest beyond its capacity; a locker counts locks and tells
 * its window when drawing must stop or resume. CountedMsg and RecordingWindow count frees and
 * calls for the tests.
 */
#include "foundation/broadcast.h"
#include "foundation/window_locker.h"

#include <gtest/gtest.h>

namespace {

struct CountedMsg : tBroadcastMsg
{
    // The member is a reference to the test's counter, which therefore has to outlive the list.
    // Declaring the counter before the list ensures that, since locals are destroyed in reverse
    // order.
    CountedMsg(int n, int &freed) : tBroadcastMsg(kGateChanged), number(n), freed(freed) {}
    ~CountedMsg() override { ++freed; }
    int number;
    int &freed;
};

struct RecordingWindow : ILockableWindow
{
    void SetDrawingSuspended(bool s) override
    {
        suspended = s;
        ++calls;
    }
    bool suspended = false;
    int calls = 0;
};

} // namespace

TEST(BroadcastMsg, KindsOfTheMessageClasses)
{
    EXPECT_EQ(tGateChangedMsg().Kind, 1);
    EXPECT_EQ(tAllFcsClosedMsg().Kind, 2);
    EXPECT_EQ(tCompensationChangedMsg().Kind, 3);
    EXPECT_EQ(tUserOptionsChangedMsg().Kind, 4);
    EXPECT_EQ(tQuadChangedMsg(12, nullptr).Kind, 6);
    EXPECT_EQ(tQuadChangedMsg(12, nullptr).PlotId, 12);
    tAliasChangedMsg alias;
    EXPECT_EQ(alias.Kind, 7);
    EXPECT_TRUE(alias.Names.isEmpty());
}

// The region list replaces gates and aliases together; the alias message follows the gate
// message only when some alias a formula may name now stands for another formula.
TEST(RegionListBroadcast, GateMessageAlwaysAliasMessageOnlyForChangedAliases)
{
    // Names and formulas are compared without regard to case, and a removed alias yields no name.
    // In the repeated-name case the first line, live=1 A 2, equals the old formula, so the later
    // Live=7 is not a change.
    const QStringList live{QStringLiteral("live=1 A 2"), QStringLiteral("dead=N 1")};
    struct Case
    {
        const char *what;
        QStringList before, after;
        QStringList names; // empty: no alias message
    } cases[] = {
        {"gates changed, aliases as they were", live, live, {}},
        {"no aliases at all", {}, {}, {}},
        {"a formula in another case only", live, {QStringLiteral("live=1 a 2"), QStringLiteral("dead=n 1")}, {}},
        {"a name in another case only", live, {QStringLiteral("LIVE=1 A 2"), QStringLiteral("dead=N 1")}, {}},
        {"one formula changed", live, {QStringLiteral("live=1 A 3"), QStringLiteral("dead=N 1")}, {"live"}},
        {"a new alias", live, live + QStringList{QStringLiteral("cd4=4")}, {"cd4"}},
        {"the first alias", {}, {QStringLiteral("cd4=4")}, {"cd4"}},
        {"an alias removed", live, {QStringLiteral("dead=N 1")}, {}},
        {"a formula emptied", live, {QStringLiteral("live="), QStringLiteral("dead=N 1")}, {"live"}},
        {"in the new list's order", live, {QStringLiteral("dead=2"), QStringLiteral("live=3")}, {"dead", "live"}},
        {"a repeated name counts by its first line", live,
         {QStringLiteral("live=1 A 2"), QStringLiteral("Live=7"), QStringLiteral("dead=N 1")}, {}},
    };
    for (const Case &c : cases) {
        std::vector<std::unique_ptr<tBroadcastMsg>> sent;
        BroadcastRegionListChange(c.before, c.after,
                                  [&](std::unique_ptr<tBroadcastMsg> m) { sent.push_back(std::move(m)); });
        // The count is asserted because the lines below index into the vector, and the second Kind
        // because static_cast does not check the type.
        ASSERT_EQ(sent.size(), c.names.isEmpty() ? 1u : 2u) << c.what;
        EXPECT_EQ(sent[0]->Kind, tBroadcastMsg::kGateChanged) << c.what;
        if (sent.size() == 2) {
            ASSERT_EQ(sent[1]->Kind, tBroadcastMsg::kAliasChanged) << c.what;
            EXPECT_EQ(static_cast<tAliasChangedMsg &>(*sent[1]).Names, c.names) << c.what;
        }
        EXPECT_EQ(ChangedAliasNames(c.before, c.after), c.names) << c.what;
    }
}

TEST(BroadcastMsgList, KeepsTheLastHundredAndFreesTheOldest)
{
    int freed = 0;
    tBroadcastMsgList list;
    list.SetCapacity(100);
    for (int i = 1; i <= 150; ++i)
        list.AddMessage(std::make_unique<CountedMsg>(i, freed));
    EXPECT_EQ(list.Count(), 100);
    // Messages 51 to 150 push out 1 to 50; the cut to 10 then frees 90 more, 50 + 90 = 140, and
    // leaves 141 at the front.
    EXPECT_EQ(freed, 50);
    EXPECT_EQ(static_cast<CountedMsg *>(list.GetItem(0))->number, 51);
    EXPECT_EQ(static_cast<CountedMsg *>(list.GetItem(99))->number, 150);

    list.SetCapacity(10);
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(freed, 140);
    EXPECT_EQ(static_cast<CountedMsg *>(list.GetItem(0))->number, 141);
}

TEST(BroadcastMsgList, CapacityZeroKeepsAny)
{
    int freed = 0;
    {
        tBroadcastMsgList list;
        // Capacity is 0 by default and means no limit, so nothing is freed until the list itself
        // goes out of scope.
        EXPECT_EQ(list.Capacity(), 0);
        for (int i = 0; i < 250; ++i)
            list.AddMessage(std::make_unique<CountedMsg>(i, freed));
        EXPECT_EQ(list.Count(), 250);
        EXPECT_EQ(freed, 0);
    }
    EXPECT_EQ(freed, 250) << "the list owns its messages";
}

TEST(WindowLocker, NestedLocksReleaseOnTheLastUnlock)
{
    RecordingWindow window;
    tWindowLocker locker;
    locker.ForHandle = &window;
    locker.Lock();
    locker.Lock();
    locker.Unlock();
    EXPECT_TRUE(window.suspended);
    // Only the step from 0 to 1 lock reached the window; the second Lock and the first Unlock
    // changed the count alone.
    EXPECT_EQ(window.calls, 1);
    locker.Unlock();
    EXPECT_FALSE(window.suspended);
    EXPECT_EQ(window.calls, 2);
    {
        WindowLock scoped(locker);
        EXPECT_TRUE(window.suspended);
    }
    EXPECT_FALSE(window.suspended);
}

TEST(WindowLocker, UnpairedUnlockLeavesDrawingAsItWas)
{
    RecordingWindow window;
    tWindowLocker locker;
    locker.ForHandle = &window;
    locker.Unlock();
    // The count may go below zero: Unlock moves it from 0 to -1 and the next Lock back to 0, and
    // neither step calls the window.
    EXPECT_EQ(locker.LockCount(), -1);
    locker.Lock();
    EXPECT_EQ(window.calls, 0);
}

TEST(WindowLocker, WithoutWindowRaises)
{
    tWindowLocker locker;
    for (auto op : {&tWindowLocker::Lock, &tWindowLocker::Unlock}) {
        try {
            (locker.*op)();
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot change lock num if forHandle is nil in tWindowLocker.changeLockNum"));
        }
    }
    // A refused call must leave the count alone, or later locks would start from the wrong number.
    EXPECT_EQ(locker.LockCount(), 0);
}
