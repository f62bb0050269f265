/*
 * Exercises the list classes for integers, colours and string lists, and a list shared between
 * threads. The integer list is filled through a helper and read back as a vector, so its content
 * and order are compared in one step. Bad calls fail in two ways: some are reported to the
 * notifier and give a harmless result, others throw. The stream tests write a list once and read
 * the same bytes through several readers.
 */
#include "foundation/typed_lists.h"

#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace {

tintlist Ints(std::initializer_list<qint32> values)
{
    tintlist list;
    for (qint32 v : values)
        list.AddInt(v);
    return list;
}

std::vector<qint32> Items(const tintlist &list)
{
    std::vector<qint32> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.GetInt(i));
    return out;
}

TEST(TypedLists, AssignListOnlyFromTheSameClass)
{
    RecordingNotifier notifier;
    tintlist ints = Ints({1, 2});
    Tlistwithassign plain;
    // A list of another class is refused with a message, not an exception, and the target stays
    // empty.
    plain.AssignList(ints);
    EXPECT_EQ(plain.Count(), 0);
    EXPECT_EQ(notifier.Texts(), QStringList{"Invalid assign tintlist to Tlistwithassign"});

    tintlist copy = Ints({9});
    // The 9 is gone afterwards: assigning replaces the content and does not append.
    copy.AssignList(ints);
    EXPECT_EQ(Items(copy), (std::vector<qint32>{1, 2}));
}

TEST(TypedLists, GetIntOutsideTheListIsReportedAndZero)
{
    RecordingNotifier notifier;
    tintlist list = Ints({5, -7});
    EXPECT_EQ(list.GetInt(1), -7);
    // Index 2 is the first one past the end of two elements; the message carries both the index
    // and the count.
    EXPECT_EQ(list.GetInt(2), 0);
    EXPECT_EQ(notifier.Texts(), QStringList{"Error in getint, trying to read element 2when only 2 elements exist"});
}

TEST(TypedLists, SortMaxAndFirstFree)
{
    tintlist list = Ints({3, -1, 7, 1});
    list.Sort();
    EXPECT_EQ(Items(list), (std::vector<qint32>{-1, 1, 3, 7}));
    list.SortAscending = false;
    list.Sort();
    EXPECT_EQ(Items(list), (std::vector<qint32>{7, 3, 1, -1}));
    EXPECT_EQ(list.MaxValue(), 7);
    // The maximum never falls below 0, so a list of negative numbers gives the same answer as an
    // empty one.
    EXPECT_EQ(Ints({-3, -9}).MaxValue(), 0);
    EXPECT_EQ(Ints({}).MaxValue(), 0);
    EXPECT_EQ(Ints({1, 2, 4}).FirstFreeFrom(1), 3);
    EXPECT_EQ(Ints({1, 2, 4}).FirstFreeFrom(5), 5);
    // The list is still in descending order 7, 3, 1, -1, so 1 is at index 2.
    EXPECT_EQ(list.IndexOfInt(1), 2);
    EXPECT_EQ(list.IndexOfInt(42), -1);
    EXPECT_EQ(list.IntText(3), "-1");
}

TEST(TypedLists, ParseCommaListNeedsTheTrailingComma)
{
    tintlist list = Ints({8});
    // Empty text leaves the list alone, whereas the calls below replace what it held.
    tintlist::ParseCommaList("", list);
    EXPECT_EQ(Items(list), (std::vector<qint32>{8}));
    // A number counts only once its comma is reached, so the 3 is lost without an error.
    tintlist::ParseCommaList("1,2,3", list);
    EXPECT_EQ(Items(list), (std::vector<qint32>{1, 2}));
    tintlist::ParseCommaList("4,5,", list);
    EXPECT_EQ(Items(list), (std::vector<qint32>{4, 5}));
    EXPECT_THROW(tintlist::ParseCommaList("4,x,", list), EConvertError);
}

TEST(TypedLists, WriteIntsThenReadIntsAppendsOrReplaces)
{
    QByteArray bytes;
    {
        TWriter writer(bytes);
        Ints({10, -20, 70000}).WriteInts(writer);
    }
    {
        // The stream starts with the number of items, then the items follow in order.
        TReader check(bytes);
        EXPECT_EQ(check.ReadInteger(), 3);
        EXPECT_EQ(check.ReadInteger(), 10);
    }
    tintlist appended = Ints({1});
    // A new reader starts at the first byte again, so each read sees the whole list.
    TReader first(bytes);
    appended.ReadInts(first, false);
    EXPECT_EQ(Items(appended), (std::vector<qint32>{1, 10, -20, 70000}));
    EXPECT_TRUE(first.AtEnd());

    tintlist replaced = Ints({1});
    TReader second(bytes);
    replaced.ReadInts(second, true);
    EXPECT_EQ(Items(replaced), (std::vector<qint32>{10, -20, 70000}));

    // A count that the stream does not hold fails instead of inventing items.
    tintlist cut;
    // The count still says 3, but the last item is one byte short.
    TReader truncated(bytes.left(bytes.size() - 1));
    EXPECT_THROW(cut.ReadInts(truncated, true), EReadError);
}

TEST(TypedLists, ColourAndStringListLists)
{
    TColorList colours;
    EXPECT_EQ(colours.AddColor(Qt::red), 0);
    EXPECT_EQ(colours.GetColor(0), QColor(Qt::red));
    // Unlike GetInt, which reports and returns 0, a bad index throws here.
    EXPECT_THROW(colours.GetColor(1), E_ListIndex);

    tStringListList lists;
    // The list is handed over by unique_ptr, so the caller no longer owns it.
    lists.AddList(std::make_unique<QStringList>(QStringList{"a"}));
    EXPECT_EQ(*lists.GetList(0), QStringList{"a"});
    EXPECT_THROW(lists.GetList(-1), E_ListIndex);
}

} // namespace

#include "foundation/thread_list.h"

#include <thread>

// Additions from several threads are all kept, and a locked list is handed out whole.
TEST(ThreadList, ConcurrentAdditionsAreAllKept)
{
    TMyThreadList<int> list;
    std::vector<std::thread> threads;
    // Each thread adds its own thousand, thread 2 for instance 2000 to 2999, so a lost addition
    // shows in the count. The number t is captured by value because the loop goes on changing it.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&list, t] {
            for (int i = 0; i < 1000; ++i)
                list.Add(t * 1000 + i);
        });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(list.Count(), 4000);

    QList<int> &items = list.LockList();
    // The threads interleave in no fixed order, so the items are sorted before the ends are
    // compared.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items.front(), 0);
    EXPECT_EQ(items.back(), 3999);
    // The reference is used only while the list is locked; the calls below come after the release.
    list.UnlockList();

    list.Remove(0);
    EXPECT_EQ(list.Count(), 3999);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
