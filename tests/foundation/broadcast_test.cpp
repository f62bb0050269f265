#include "foundation/broadcast.h"
#include "foundation/window_locker.h"

#include <gtest/gtest.h>

namespace {

struct CountedMsg : tBroadcastMsg
{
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

TEST(BroadcastMsgList, KeepsTheLastHundredAndFreesTheOldest)
{
    int freed = 0;
    tBroadcastMsgList list;
    list.SetCapacity(100);
    for (int i = 1; i <= 150; ++i)
        list.AddMessage(std::make_unique<CountedMsg>(i, freed));
    EXPECT_EQ(list.Count(), 100);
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
    EXPECT_EQ(locker.LockCount(), 0);
}
