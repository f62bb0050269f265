/*
 * Checks sets of parameter labels and the list that holds them, including the list's current index
 * and its stored form. The helpers build sets and move lists through in-memory buffers, so tests
 * can alter single bytes and watch how loading reacts. The stream starts with a six-byte tag, a
 * version byte, a four-byte current index and a one-byte count. A current index of -1 means that
 * no set is selected.
 */
#include "foundation/param_label_sets.h"

#include "support/recording_notifier.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TParamLabelSet> MakeSet(const QString &name, std::initializer_list<std::pair<int, const char *>> labels)
{
    auto set = std::make_unique<TParamLabelSet>(name);
    for (const auto &[number, text] : labels) {
        TParamLabel *l = set->AddLabel();
        l->paramNumber = number;
        l->paramName = QString::fromUtf8(text);
        // Odd numbers are switched on and even ones off, so both states pass through the copies
        // and streams.
        l->useMe = number % 2 == 1;
    }
    return set;
}

QByteArray Saved(const TParamLabelSetList &list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    list.SaveToStream(buffer);
    return buffer.data();
}

void Load(TParamLabelSetList &list, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    list.LoadFromStream(buffer);
}

TParamLabelSetList TwoSets()
{
    TParamLabelSetList list;
    list.AddSet(MakeSet("Panel A", {{1, "FSC"}, {3, "CD4 FITC"}, {4, "CD8 PE"}}));
    // The empty label and the name with non-ASCII letters are edge cases for the stored strings.
    list.AddSet(MakeSet("Panel B ünï", {{2, ""}, {3, "CD3"}}));
    list.SetCurrent(1);
    return list;
}

} // namespace

TEST(ParamLabelSet, LabelOfParamTakesTheLastItem)
{
    // Parameter 3 is labelled twice on purpose: the later label wins, yet both stay in the list of
    // numbers.
    auto set = MakeSet("s", {{3, "first"}, {5, "other"}, {3, "second"}});
    EXPECT_EQ(set->LabelOfParam(3), "second");
    EXPECT_EQ(set->LabelOfParam(4), "");
    EXPECT_EQ(set->ParamNumbers(), QList<int32_t>({3, 5, 3}));

    TParamLabelSet copy;
    copy.Assign(*set);
    EXPECT_EQ(copy, *set);
    // A change in the copy must not reach the original, which shows that the labels themselves
    // were copied.
    copy.GetLabel(0)->paramName = "changed";
    EXPECT_EQ(set->GetLabel(0)->paramName, "first");
}

TEST(ParamLabelSetList, CurrentIndexRules)
{
    TParamLabelSetList list = TwoSets();
    EXPECT_EQ(list.Current(), 1);
    list.SetCurrent(2); // equal to the count: unchanged
    EXPECT_EQ(list.Current(), 1);
    // Only -1 clears the selection; other negative values are ignored like those past the end.
    list.SetCurrent(-5);
    EXPECT_EQ(list.Current(), 1);
    list.SetCurrent(-1);
    EXPECT_EQ(list.Current(), -1);
    EXPECT_EQ(list.GetSet(-1), nullptr);
    EXPECT_EQ(list.GetSet(2), nullptr);
    EXPECT_EQ(list.GetSet(0)->nameOfSet, "Panel A");
}

TEST(ParamLabelSetList, RemovingSetsKeepsTheCurrentSet)
{
    TParamLabelSetList list = TwoSets();
    list.AddSet(MakeSet("Panel C", {}));
    list.SetCurrent(2);
    // Removing a set before the current one moves the index from 2 to 1, so it still points to
    // Panel C. Removing the current set itself leaves none selected.
    list.DeleteSet(0);
    EXPECT_EQ(list.Current(), 1);
    EXPECT_EQ(list.GetSet(list.Current())->nameOfSet, "Panel C");
    list.DeleteSet(1);
    EXPECT_EQ(list.Current(), -1);
    EXPECT_EQ(list.Count(), 1);
}

TEST(ParamLabelSetList, TheCountByteLimitsTheList)
{
    RecordingNotifier notifier;
    TParamLabelSetList list;
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(list.AddSet(MakeSet(QString::number(i), {})), i);
    // One byte can count up to 255, so the next set is refused with -1 and a single message, and
    // the list stays storable.
    EXPECT_EQ(list.AddSet(MakeSet("one too many", {})), -1);
    EXPECT_EQ(list.Count(), 255);
    EXPECT_EQ(notifier.messages.size(), 1);

    TParamLabelSetList loaded;
    Load(loaded, Saved(list));
    EXPECT_EQ(loaded.Count(), 255);
}

TEST(ParamLabelSetList, EmptyListIsTwelveBytes)
{
    TParamLabelSetList list;
    // 6 bytes of tag, 1 of version, 4 for the index -1 and 1 for the count 0 make 12.
    EXPECT_EQ(Saved(list), QByteArray("PRMLBL\x01\xFF\xFF\xFF\xFF\x00", 12));
}

TEST(ParamLabelSetList, RoundTripByteForByte)
{
    const TParamLabelSetList list = TwoSets();
    const QByteArray bytes = Saved(list);
    // The explicit length is needed because the literal contains zero bytes, at which a plain C
    // string would end.
    EXPECT_TRUE(bytes.startsWith(QByteArray("PRMLBL\x01\x01\x00\x00\x00\x02", 12)));
    TParamLabelSetList loaded;
    Load(loaded, bytes);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Current(), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(*loaded.GetSet(i), *list.GetSet(i));
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST(ParamLabelSetList, FileRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("labels.lbl");
    const TParamLabelSetList list = TwoSets();
    list.SaveToFile(path);
    TParamLabelSetList loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(Saved(loaded), Saved(list));
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath("missing.lbl")), Exception);
    // The directory does not exist, so the file cannot be created.
    EXPECT_THROW(list.SaveToFile(dir.filePath("missing/labels.lbl")), Exception);
}

TEST(ParamLabelSetList, WrongTagOrVersionLeavesTheList)
{
    QByteArray wrongTag = Saved(TwoSets());
    wrongTag[0] = 'X';
    QByteArray wrongVersion = Saved(TwoSets());
    // Byte 6 is the version, directly after the tag.
    wrongVersion[6] = 2;
    TParamLabelSetList list = TwoSets();
    list.AddSet(MakeSet("kept", {}));
    EXPECT_THROW(Load(list, wrongTag), EParamLableSetListReadTypeException);
    EXPECT_THROW(Load(list, wrongVersion), EParamLabelSetListReadVerException);
    EXPECT_THROW(Load(list, QByteArray("PRM")), Exception);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Current(), 1);
}

TEST(ParamLabelSetList, CurrentIndexOutsideTheStoredSetsBecomesNone)
{
    QByteArray bytes = Saved(TwoSets());
    // This is the low byte of the little-endian index; the three above it are zero, so the value
    // becomes 9.
    bytes[7] = 9; // current index 9 of 2 sets
    TParamLabelSetList list;
    Load(list, bytes);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Current(), -1);
}

TEST(ParamLabelSetList, TruncatedStreamsRaiseAndKeepTheSetsRead)
{
    const QByteArray bytes = Saved(TwoSets());
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TParamLabelSetList list;
        EXPECT_THROW(Load(list, bytes.left(cut)), Exception) << cut;
        // No cut stream holds the second set completely, so at most the first one can remain.
        EXPECT_LE(list.Count(), 1) << cut;
    }
}

TEST(ParamLabelSetList, AssignFromCopiesSetsAndCurrent)
{
    const TParamLabelSetList source = TwoSets();
    TParamLabelSetList target;
    target.AddSet(MakeSet("old", {}));
    target.AssignFrom(source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Current(), 1);
    // The sets are equal in content but are separate objects, so each list owns its own.
    EXPECT_NE(target.GetSet(0), source.GetSet(0));
    EXPECT_EQ(*target.GetSet(0), *source.GetSet(0));
    target.ClearSets();
    EXPECT_EQ(target.Count(), 0);
    EXPECT_EQ(target.Current(), -1);
}
