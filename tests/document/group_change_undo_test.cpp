// Grouping containers and its undo, on pages and on plots.

#include "document/group_change_undo.h"
#include "foundation/typed_lists.h"
#include "support_fixture.h"

namespace
{
// Runs the action and hands back the message of the Exception it throws, or an empty string when
// it returns normally. A missing refusal therefore shows up as a text mismatch; exceptions of
// other types are not caught here.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}
} // namespace

class GroupChangeTest : public SupportFixture
{
};

TEST_F(GroupChangeTest, GroupOnAPageDoUndoCompare)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 10, 10), 1);
    // b starts in group 6 while a and c start at -1, so an undo that merely cleared the groups
    // would fail the check on b below.
    TOnSlideContainer &b = Add(TRect::FromLTRB(20, 0, 30, 10), 2, 6);
    TOnSlideContainer &c = Add(TRect::FromLTRB(40, 0, 50, 10), 3);
    TundoCollection undo(QStringLiteral("Group"));
    // With no list of groups, every control in the call gets the one number, here 9. The whole
    // call leaves a single item in the collection, not one per control.
    helper.GroupControls({&a, &b}, 9, &undo, nullptr);
    EXPECT_EQ(a.GroupID, 9);
    EXPECT_EQ(b.GroupID, 9);
    EXPECT_EQ(c.GroupID, -1);
    ASSERT_EQ(undo.Items.Count(), 1);
    auto *item = dynamic_cast<tUndoGroupChange *>(undo.Items.GetItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption, QStringLiteral("Group Change"));
    EXPECT_EQ(item->HostID, 7);
    EXPECT_FALSE(item->HostIsPlot);
    // Each entry pairs a container's key with the group it had before the call. On a page the
    // second half of the key is -1; on a plot it is the plot's identifier.
    EXPECT_EQ(item->Entries, (QList<tUndoGroupChange::TEntry>{{{1, -1}, -1}, {{2, -1}, 6}}));

    // Selecting a member selects the group.
    c.SetResizeMakerState(cs_Selected);
    // c is already selected and in no group. Group 9 is deselected further down, and c must keep
    // its state through that.
    a.SetResizeMakerState(cs_Selected);
    EXPECT_EQ(b.GetResizeMakerState(), cs_Selected);
    TContainerList members;
    helper.GetGroupMembers(members, StateBit(cs_Selected), 9, {});
    EXPECT_EQ(members.size(), 2);
    helper.SetGroupState(9, cs_NotSelected, {}, 0);
    EXPECT_EQ(a.GetResizeMakerState(), cs_NotSelected);
    EXPECT_EQ(c.GetResizeMakerState(), cs_Selected);

    undo.Undo();
    EXPECT_EQ(a.GroupID, -1);
    EXPECT_EQ(b.GroupID, 6);
    // Undoing the collection directly must not register a new step with the layout.
    EXPECT_EQ(layout.undo.Count(), 0);

    // With a list of groups, one per control.
    tintlist groups;
    groups.AddInt(3);
    groups.AddInt(4);
    tUndoGroupChange own;
    // A tUndoGroupChange passed directly is filled itself rather than wrapped. The list overrides
    // the group argument by position: b gets 3 and c gets 4, and the 0 is ignored.
    helper.GroupControls({&b, &c}, 0, &own, &groups);
    EXPECT_EQ(b.GroupID, 3);
    EXPECT_EQ(c.GroupID, 4);
    own.Undo();
    EXPECT_EQ(b.GroupID, 6);
    EXPECT_EQ(c.GroupID, -1);
}

TEST_F(GroupChangeTest, RefusalsChangeNothing)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 10, 10), 1);
    QObject notAContainer;
    tintlist one;
    one.AddInt(5);
    TundoCollection undo;
    // Two controls against a list holding one group: the lengths must match before anything is
    // assigned.
    EXPECT_EQ(MessageOf([&] { helper.GroupControls({&a, &a}, 2, &undo, &one); }),
              QStringLiteral("There must be the same number of elements in GroupIDList as CList"));
    class OtherItem : public TUndoableItem
    {
    public:
        void Undo() override {}
    } other;
    EXPECT_EQ(MessageOf([&] { helper.GroupControls({&a}, 2, &other, nullptr); }),
              QStringLiteral("Invalid Undo passed to tSupportHelper.GroupControls"));
    // The valid control stands before the bad one, so the unchanged -1 below shows that a refused
    // call leaves no half-made grouping.
    EXPECT_EQ(MessageOf([&] { helper.GroupControls({&a, &notAContainer}, 2, &undo, nullptr); }),
              QStringLiteral("IContainer not found in tSupportHelper.GroupControls"));
    EXPECT_EQ(a.GroupID, -1);
    EXPECT_EQ(undo.Items.Count(), 0);

    tUndoGroupChange item;
    EXPECT_EQ(MessageOf([&] { item.AddControl(&notAContainer); }),
              QStringLiteral("Icontainer not found in tUndoGroupChange.AddControl"));
    EXPECT_EQ(MessageOf([&] { item.SetSupporter(&notAContainer); }),
              QStringLiteral("cannot assign a control to undoGroupChange.supporter that does not support ICanGroupControls"));

    // A container that left the layout cannot be given its group back.
    tUndoGroupChange stale;
    stale.SetSupporter(&helper);
    stale.AddControl(&a);
    // The item finds its containers again by identifier at undo time, so removing identifier 1
    // from the layout makes the lookup fail.
    layout.objects.remove(1);
    EXPECT_EQ(MessageOf([&] { stale.Undo(); }), QStringLiteral("tUndoGroupChange: no container with the identifier 1"));
}

class PlotGroupChangeTest : public PlotSupportFixture
{
};

TEST_F(PlotGroupChangeTest, GroupOnAPlotDoUndoCompare)
{
    helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 41), TRect(), nullptr);
    helper.addmycontrol(TextBox(TRect::FromLTRB(20, 0, 30, 10), 42), TRect(), nullptr);
    TImageCoreObject *a = helper.FindByInternalID(41);
    TImageCoreObject *b = helper.FindByInternalID(42);
    const int32_t group = helper.GetGroupIDManager()->NextID();
    TundoCollection undo;
    helper.GroupControls({a, b}, group, &undo, nullptr);
    EXPECT_EQ(a->GroupID, 1);
    auto *item = dynamic_cast<tUndoGroupChange *>(undo.Items.GetItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->HostIsPlot);
    EXPECT_EQ(item->HostID, 40);
    // The key holds the control's identifier first and its plot's second, so undo can find the
    // plot and then the control inside it.
    EXPECT_EQ(item->Entries.first().Key, (tContainerKey{41, 40}));
    undo.Undo();
    EXPECT_EQ(a->GroupID, -1);
    EXPECT_EQ(b->GroupID, -1);

    // Without plot 40 in the layout, undo has no host to look in and must raise. Only the presence
    // of a message is checked, not its wording.
    layout.plots.remove(40);
    helper.GroupControls({a}, group, &undo, nullptr);
    EXPECT_FALSE(MessageOf([&] { undo.Undo(); }).isEmpty()) << "the plot is gone";
}
