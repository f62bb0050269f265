// Support helpers of pages: the container list and selection, alignment and distribution,
// nudging, placement from page fractions, and the controls stream.

#include "document/alignment.h"
#include "document/controls_stream.h"
#include "document/undo_move_resize.h"
#include "support/byte_fixtures.h"
#include "support_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace
{
// Runs the action and returns the message of the Exception it raises, or an empty string if it
// raises none. Exceptions of other types pass through and fail the test.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

// The base helper alone: every container aligns singly.
class PlainHelper : public TBaseSupportHelper
{
public:
    using TBaseSupportHelper::TBaseSupportHelper;
    void GetMaxRect(TRect &rect) override { rect = TRect(); }

protected:
    // Takes ownership of a container read from a stream and returns a bare pointer to it. The
    // pointer stays valid when the vector grows, since only the owning pointers move and not the
    // containers.
    TImageCoreObject *KeepReadContainer(std::unique_ptr<TImageCoreObject> container) override
    {
        kept.push_back(std::move(container));
        return kept.back().get();
    }

private:
    std::vector<std::unique_ptr<TImageCoreObject>> kept;
};

// The controls stream of a helper in a fresh array, so that two helpers, or a helper and a file,
// can be compared byte for byte.
QByteArray ControlsBytes(TBaseSupportHelper &helper)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    helper.WriteControlsToStream(buffer);
    return bytes;
}

const TRect kA = TRect::FromLTRB(10, 10, 60, 40);    // 50 x 30, the reference
// The odd height shows how halves are rounded: 21 div 2 is 10.
const TRect kB = TRect::FromLTRB(100, 50, 140, 71);  // 40 x 21
const TRect kC = TRect::FromLTRB(200, 100, 230, 160); // 30 x 60
const TRect kD = TRect::FromLTRB(320, 10, 340, 30);   // 20 x 20
} // namespace

class SupportHelperTest : public SupportFixture
{
protected:
    std::vector<TRect> Bounds(const std::vector<TImageCoreObject *> &containers)
    {
        std::vector<TRect> bounds;
        for (TImageCoreObject *c : containers)
            bounds.push_back(c->BoundsRect());
        return bounds;
    }
    // Selects in the order given, which matters: the first one selected is the reference of an
    // alignment. Selecting a member of a group brings in the rest of the group.
    void Select(const std::vector<TImageCoreObject *> &containers)
    {
        for (TImageCoreObject *c : containers)
            c->SetResizeMakerState(cs_Selected);
    }
};

TEST_F(SupportHelperTest, AddAndRemoveBindAndReport)
{
    std::vector<std::pair<QObject *, uint8_t>> changes;
    helper.SetOnListChange([&](QObject *c, uint8_t change) { changes.push_back({c, change}); });
    std::vector<std::tuple<QObject *, TRect, TRect>> moves;
    helper.SetOnContainerBoundsChanged([&](QObject *c, const TRect &o, const TRect &n) { moves.push_back({c, o, n}); });

    // Add passes an empty rectangle to addmycontrol, so the container keeps the bounds it was made
    // with.
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 10, 10), 1);
    EXPECT_EQ(a.GetHandlesLink(), static_cast<ICanMoveAndResize *>(&helper));
    EXPECT_EQ(a.GetParentSurface(), static_cast<IsupportsWithAccess *>(&helper));
    EXPECT_TRUE(helper.ContainsControl(&a));
    a.SetBounds(TRect::FromLTRB(5, 5, 15, 15));
    // Adding a listed container again has no effect at all: the rectangle passed here is not
    // applied, and no second lc_Added is reported.
    helper.addmycontrol(&a, TRect::FromLTRB(0, 0, 1, 1), nullptr);
    EXPECT_EQ(helper.GetControlCount(), 1) << "a container is listed once";
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(5, 5, 15, 15));

    // Built by hand instead of with Add, because this time a rectangle is to be passed to
    // addmycontrol.
    page.owned.push_back(PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 10, 10), 2));
    TOnSlideContainer &b = *page.owned.back();
    layout.objects[2] = &b;
    // The result is the index in the list, 1 for the second container.
    EXPECT_EQ(helper.addmycontrol(&b, TRect::FromLTRB(20, 20, 40, 30), nullptr), 1);
    EXPECT_EQ(b.BoundsRect(), TRect::FromLTRB(20, 20, 40, 30)) << "a rectangle of some width places it";
    // Selected so that the removal below has a selection to clear.
    b.SetResizeMakerState(cs_Selected);
    EXPECT_EQ(helper.FindByInternalID(2), &b);
    EXPECT_EQ(helper.FindByInternalID(3), nullptr);

    EXPECT_TRUE(helper.RemoveControl(&b));
    // The container is already gone from the list, so the search by identifier finds nothing and
    // answers false.
    EXPECT_FALSE(helper.RemoveByID(2));
    EXPECT_EQ(b.GetHandlesLink(), nullptr);
    EXPECT_EQ(b.GetParentSurface(), nullptr);
    EXPECT_TRUE(helper.Selection().isEmpty());
    // A move after the removal; it must not appear among the recorded moves.
    b.SetBounds(TRect::FromLTRB(0, 0, 5, 5));

    const std::vector<std::pair<QObject *, uint8_t>> expected{{&a, lc_Added}, {&b, lc_Added}, {&b, lc_Removed}};
    EXPECT_EQ(changes, expected);
    // The placement on adding comes before the binding; a removed container reports no more.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_tuple(static_cast<QObject *>(&a), TRect::FromLTRB(0, 0, 10, 10), TRect::FromLTRB(5, 5, 15, 15)));

    // addmycontrol and RemoveControl take a QObject and ask for the interface at run time. The
    // base helper asks for IContainer, the page helper for IContainerWithSlide, hence the two
    // messages.
    QObject notAContainer;
    EXPECT_EQ(MessageOf([&] { helper.addmycontrol(&notAContainer, TRect(), nullptr); }),
              QStringLiteral("Cannot add a container to a slide that does not support IContainerWithSlide"));
    PlainHelper plain(&page);
    EXPECT_EQ(MessageOf([&] { plain.addmycontrol(&notAContainer, TRect(), nullptr); }),
              QStringLiteral("Cannot add a container to a slide that does not support IContainer"));
    EXPECT_EQ(MessageOf([&] { helper.RemoveControl(&notAContainer); }),
              QStringLiteral("Cannot remove control that does not support IContainer"));
    // This is a container, but one without the page part, so the page helper refuses it with the
    // same message as a plain object.
    TImageCoreObject onPlot(&surface);
    EXPECT_EQ(MessageOf([&] { helper.addmycontrol(&onPlot, TRect(), nullptr); }),
              QStringLiteral("Cannot add a container to a slide that does not support IContainerWithSlide"));
}

TEST_F(SupportHelperTest, DestroyedContainerLeavesTheLists)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 10, 10), 1);
    Add(TRect::FromLTRB(20, 0, 30, 10), 2);
    a.SetResizeMakerState(cs_Selected);
    // The surface holds a bare pointer too; it is taken out first so that it does not outlive the
    // container.
    surface.containers.removeAll(&a);
    // Erasing the owner destroys the container. The helper is not told by the test and has to drop
    // it from its list and its selection by itself.
    page.owned.erase(page.owned.begin());
    EXPECT_EQ(helper.GetControlCount(), 1);
    EXPECT_TRUE(helper.Selection().isEmpty());
    EXPECT_EQ(helper.GetControl(0), helper.FindByInternalID(2));
    // One container is left, so index 1 is past the end and raises.
    EXPECT_THROW(helper.GetControl(1), Exception);
}

TEST_F(SupportHelperTest, FiltersAndSmallQueries)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 100, 100), 1);
    TOnSlideContainer &b = Add(TRect::FromLTRB(200, 0, 300, 100), 2);
    TOnSlideContainer &c = Add(TRect::FromLTRB(0, 0, 50, 50), 3);
    // A container whose state rises to selected or active moves to the front of the list. From a,
    // b, c this gives b, a, c, then c, b, a, and with the last call b, c, a.
    b.SetResizeMakerState(cs_Selected);
    c.SetResizeMakerState(cs_ActiveInPlace); // deselects the others
    b.SetResizeMakerState(cs_Selected);

    EXPECT_TRUE(PassesStateFilter(0, 9)) << "the empty set takes every state";
    // A set that is not empty lets through just the states whose bits it holds.
    EXPECT_FALSE(PassesStateFilter(StateBit(3), 9));
    // State 8 has no bit of its own and yields the empty set.
    EXPECT_EQ(StateBit(8), 0);
    struct Case
    {
        TStateFilter states;
        // Names are compared without regard to case, as tfakeform3 shows. An empty list takes
        // every class, and a container must pass both the state and the class filter.
        QStringList classes;
        QList<QObject *> expected;
    };
    const Case cases[] = {
        {0, {}, {&b, &c, &a}},
        {StateBit(3), {}, {&b}},
        {StateBit(3) | StateBit(4), {}, {&b, &c}},
        {StateBit(2), {QStringLiteral("tfakeform3")}, {&a}},
        {0, {QStringLiteral("TFakeForm2")}, {}},
        {0, {QString(), QStringLiteral("TFakeForm2")}, {&b, &c, &a}}, // an empty first name takes all
    };
    // The order of the result is checked as well: it follows the helper's list, not the order in
    // which the containers were added.
    for (const Case &k : cases) {
        TContainerList list;
        helper.GatherContainers(list, k.states, k.classes);
        EXPECT_EQ(list, k.expected) << int(k.states) << " " << k.classes.join(',').toStdString();
    }
    // c is active in place, which is a state of its own and is not counted as selected.
    EXPECT_EQ(helper.CountInState(cs_Selected), 1);
    TContainerList selected;
    helper.GetSelected(selected);
    EXPECT_EQ(selected, (TContainerList{&b}));
    // The point lies inside both a and c, and c stands before a in the list.
    EXPECT_EQ(helper.ControlAtPoint({10, 10}), &c) << "the first in list order";
    EXPECT_EQ(helper.ControlAtPoint({100, 10}), nullptr) << "right edges are outside";
    // The arguments are the top and then the left. At (0, 0) a meets the corner of c, and at top
    // 0, left 200 that of b. For b the same spot is free, since a container does not count against
    // itself.
    EXPECT_FALSE(helper.IsFreePosition(&a, 0, 0));
    EXPECT_FALSE(helper.IsFreePosition(&a, 0, 200));
    EXPECT_TRUE(helper.IsFreePosition(&b, 0, 200));
    TRect bounds;
    // The active container c belongs to the selection too: its 0 to 50 joined with b's 200 to 300
    // gives 0 to 300.
    helper.GetSelectionBounds(bounds);
    EXPECT_EQ(bounds, TRect::FromLTRB(0, 0, 300, 100));

    // a and c are newly selected by the rectangle, while b outside it keeps the selection it had.
    helper.SelectInRect(TRect::FromLTRB(0, 0, 100, 100), cs_Selected);
    EXPECT_EQ(helper.CountInState(cs_Selected), 3);
    helper.SetStateOfAll(cs_NotSelected);
    EXPECT_EQ(helper.CountInState(cs_NotSelected), 3);
    EXPECT_TRUE(helper.Selection().isEmpty());
}

TEST_F(SupportHelperTest, AlignAndDistributeSingly)
{
    using R = std::vector<TRect>;
    struct Case
    {
        // 0 leaves the axis alone. 1, 2 and 3 line up the near edges, the centres and the far
        // edges with the reference, 4 copies its height or width, and 5 spreads the containers
        // with equal gaps.
        int vertical, horizontal;
        R expected; // B, C; A is the reference
    };
    // The free room of a distribution is the span less the sizes. Vertically that is 150 - (30 +
    // 21 + 60) = 39, shared by two gaps of 19. B then starts at 40 + 19 = 59 and C at 80 + 19 =
    // 99, so C ends at 159 instead of 160 because the remainder is dropped.
    const Case cases[] = {
        {1, 0, {TRect::FromLTRB(100, 10, 140, 31), TRect::FromLTRB(200, 10, 230, 70)}},
        {2, 0, {TRect::FromLTRB(100, 15, 140, 36), TRect::FromLTRB(200, -5, 230, 55)}}, // 25 - 21 div 2
        {3, 0, {TRect::FromLTRB(100, 19, 140, 40), TRect::FromLTRB(200, -20, 230, 40)}},
        {4, 0, {TRect::FromLTRB(100, 50, 140, 80), TRect::FromLTRB(200, 100, 230, 130)}},
        {5, 0, {TRect::FromLTRB(100, 59, 140, 80), TRect::FromLTRB(200, 99, 230, 159)}}, // free 39, gap 19
        {0, 1, {TRect::FromLTRB(10, 50, 50, 71), TRect::FromLTRB(10, 100, 40, 160)}},
        {0, 2, {TRect::FromLTRB(15, 50, 55, 71), TRect::FromLTRB(20, 100, 50, 160)}},
        {0, 3, {TRect::FromLTRB(20, 50, 60, 71), TRect::FromLTRB(30, 100, 60, 160)}},
        {0, 4, {TRect::FromLTRB(100, 50, 150, 71), TRect::FromLTRB(200, 100, 250, 160)}},
        {0, 5, {TRect::FromLTRB(110, 50, 150, 71), TRect::FromLTRB(200, 100, 230, 160)}}, // free 100, gap 50
        {1, 1, {TRect::FromLTRB(10, 10, 50, 31), TRect::FromLTRB(10, 10, 40, 70)}},
        {0, 0, {kB, kC}},
    };
    // Without groups the page helper must give the same results as the base helper, so both run
    // through the same cases.
    for (bool plain : {true, false}) {
        for (const Case &k : cases) {
            // Destroying the containers of the previous case also empties the list and the
            // selection of the fixture's helper; the surface's bare pointers have to be cleared
            // separately.
            page.owned.clear();
            surface.containers.clear();
            PlainHelper plainHelper(&page);
            TBaseSupportHelper &h = plain ? static_cast<TBaseSupportHelper &>(plainHelper) : helper;
            std::vector<TImageCoreObject *> abc;
            for (const auto &[rect, id] : {std::pair{kA, 1}, std::pair{kB, 2}, std::pair{kC, 3}}) {
                abc.push_back(&Add(rect, id));
                // Add has already listed the container in the page helper. This call binds it to
                // the base helper in the first round and does nothing in the second, as the
                // container is listed there.
                h.addmycontrol(abc.back(), TRect(), nullptr);
            }
            Select(abc);
            TundoCollection undo(QStringLiteral("Align"));
            h.Align(k.vertical, k.horizontal, &undo);
            const std::string label = (plain ? "base " : "page ") + std::to_string(k.vertical) + "/" +
                                      std::to_string(k.horizontal);
            EXPECT_EQ(Bounds({abc[1], abc[2]}), k.expected) << label;
            EXPECT_EQ(abc[0]->BoundsRect(), kA) << label;
            const bool distributing = k.vertical == 5 || k.horizontal == 5;
            // An alignment records B and C but not the reference, which stays. A distribution may
            // move the first one selected and so records all three. There is one item per
            // container even with both axes at work, and 0/0 records two as well.
            EXPECT_EQ(undo.Items.Count(), distributing ? 3 : 2) << label;
            EXPECT_EQ(undo.Items.GetItem(0)->Caption, QStringLiteral("Align"));
            // The collection is undone here without the undo manager, so what is tested is the
            // recorded bounds alone.
            undo.Undo();
            EXPECT_EQ(Bounds(abc), (R{kA, kB, kC})) << label;
        }
    }
}

TEST_F(SupportHelperTest, DistributionSortsTheSelectionAndMayMoveTheFirst)
{
    TOnSlideContainer &b = Add(kB, 2);
    TOnSlideContainer &a = Add(kA, 1);
    TOnSlideContainer &c = Add(kC, 3);
    // b is selected first although a lies above it, so the order of selection and the order on the
    // page differ.
    Select({&b, &a, &c});
    TundoCollection undo;
    helper.Align(5, 0, &undo);
    // The tops 10, 50 and 100 decide the order, and the selection keeps it afterwards. As a result
    // a later alignment takes a as its reference, not b.
    EXPECT_EQ(helper.Selection(), (QList<TImageCoreObject *>{&a, &b, &c}));
    EXPECT_EQ(b.BoundsRect(), TRect::FromLTRB(100, 59, 140, 80)) << "the first selected moved";
    undo.Undo();
    EXPECT_EQ(b.BoundsRect(), kB) << "and its move is undone as well";
}

TEST_F(SupportHelperTest, AlignmentThatChangesNothing)
{
    TOnSlideContainer &a = Add(kA, 1);
    a.SetResizeMakerState(cs_Selected);
    TundoCollection undo;
    // With a single selected container there is nothing to line up with, in whichever mode and on
    // either axis.
    for (int mode = 1; mode <= 5; ++mode)
        helper.Align(mode, mode, &undo);
    EXPECT_EQ(a.BoundsRect(), kA);
    EXPECT_EQ(undo.Items.Count(), 0) << "one container: nothing recorded";

    // Overlapping containers leave no free room to distribute.
    TOnSlideContainer &o1 = Add(TRect::FromLTRB(0, 0, 100, 100), 2);
    TOnSlideContainer &o2 = Add(TRect::FromLTRB(50, 50, 150, 150), 3);
    TOnSlideContainer &o3 = Add(TRect::FromLTRB(20, 20, 60, 60), 4);
    // The first container is taken out of the selection so that the overlapping ones are
    // distributed alone.
    a.SetResizeMakerState(cs_NotSelected);
    Select({&o2, &o1, &o3});
    // On either axis the sizes add up to 100 + 100 + 40 = 240 within a span of 150, so the free
    // room is negative. Passing no undo is allowed and just means that nothing is recorded.
    helper.Align(5, 5, nullptr);
    EXPECT_EQ(Bounds({&o1, &o2, &o3}),
              (std::vector<TRect>{TRect::FromLTRB(0, 0, 100, 100), TRect::FromLTRB(50, 50, 150, 150),
                                  TRect::FromLTRB(20, 20, 60, 60)}));
    // Sorting would have given o1, o3, o2, so the untouched order shows that the call ends before
    // it sorts.
    EXPECT_EQ(helper.Selection(), (QList<TImageCoreObject *>{&o2, &o1, &o3})) << "nor sorts the selection";

    // The undo parameter accepts undo items in general, but recording needs a collection, so
    // another kind is refused with an exception.
    TundoControlMoveResize wrong;
    EXPECT_EQ(MessageOf([&] { helper.Align(1, 1, &wrong); }), QStringLiteral("Invalid Undo passed to tSupportHelper.Align"));
}

TEST_F(SupportHelperTest, AlignAndDistributeGroups)
{
    using R = std::vector<TRect>;
    struct Case
    {
        int vertical, horizontal;
        R expected; // B, C (group 5), D
        QStringList messages;
    };
    const QString height = QStringLiteral("Cannot align the width height of a group");
    const QString width = QStringLiteral("Cannot align the width or height of a group");
    // A group moves as one block by the shift of its union, here 100 to 230 by 50 to 160. Aligning
    // the tops takes it from 50 to 10, so B goes from 50 to 10 and C from 100 to 60. The right
    // edges take it from 230 to 60, a shift of -170.
    const Case cases[] = {
        {1, 0, {TRect::FromLTRB(100, 10, 140, 31), TRect::FromLTRB(200, 60, 230, 120), kD}, {}},
        // The group's centre 50 + 110 div 2 = 105 meets 25.
        {2, 0, {TRect::FromLTRB(100, -30, 140, -9), TRect::FromLTRB(200, 20, 230, 80), TRect::FromLTRB(320, 15, 340, 35)}, {}},
        {3, 0, {TRect::FromLTRB(100, -70, 140, -49), TRect::FromLTRB(200, -20, 230, 40), TRect::FromLTRB(320, 20, 340, 40)}, {}},
        {4, 0, {kB, kC, TRect::FromLTRB(320, 10, 340, 40)}, {height}},
        // Singly: tops A 10, D 10, B 50, C 100; free 19, gap 6.
        {5, 0, {TRect::FromLTRB(100, 72, 140, 93), TRect::FromLTRB(200, 99, 230, 159), TRect::FromLTRB(320, 46, 340, 66)}, {}},
        {0, 1, {TRect::FromLTRB(10, 50, 50, 71), TRect::FromLTRB(110, 100, 140, 160), TRect::FromLTRB(10, 10, 30, 30)}, {}},
        {0, 2, {TRect::FromLTRB(-30, 50, 10, 71), TRect::FromLTRB(70, 100, 100, 160), TRect::FromLTRB(25, 10, 45, 30)}, {}},
        {0, 3, {TRect::FromLTRB(-70, 50, -30, 71), TRect::FromLTRB(30, 100, 60, 160), TRect::FromLTRB(40, 10, 60, 30)}, {}},
        {0, 4, {kB, kC, TRect::FromLTRB(320, 10, 370, 30)}, {width}},
        // Blocks A 10..60, the group 100..230, D 320..340: free 130, gap 65; the group moves whole.
        {0, 5, {TRect::FromLTRB(125, 50, 165, 71), TRect::FromLTRB(225, 100, 255, 160), kD}, {}},
        {4, 4, {kB, kC, TRect::FromLTRB(320, 10, 370, 40)}, {height, width}},
    };
    // Groups count as blocks in a horizontal distribution but not in a vertical one. Vertically
    // the four sizes make 131 of a span of 150, leaving 19 for three gaps of 6, and C moves by -1
    // while B moves by 22. Horizontally both members move by 25.
    for (const Case &k : cases) {
        page.owned.clear();
        surface.containers.clear();
        // Cleared so that the messages compared below are those of the current case alone.
        notifier.messages.clear();
        TOnSlideContainer &a = Add(kA, 1);
        TOnSlideContainer &b = Add(kB, 2, 5);
        TOnSlideContainer &c = Add(kC, 3, 5);
        TOnSlideContainer &d = Add(kD, 4);
        // C is left out on purpose; it joins through its group and is placed right after B, the
        // member that was selected.
        Select({&a, &b, &d});
        ASSERT_EQ(helper.Selection(), (QList<TImageCoreObject *>{&a, &b, &c, &d})) << "the group joined";
        TundoCollection undo;
        helper.Align(k.vertical, k.horizontal, &undo);
        const std::string label = std::to_string(k.vertical) + "/" + std::to_string(k.horizontal);
        // With mode 4 the group keeps its size and a message is shown, yet D is still resized. The
        // refusal concerns the group and does not end the alignment.
        EXPECT_EQ(Bounds({&b, &c, &d}), k.expected) << label;
        EXPECT_EQ(a.BoundsRect(), kA) << label;
        EXPECT_EQ(notifier.Texts(), k.messages) << label;
        undo.Undo();
        EXPECT_EQ(Bounds({&a, &b, &c, &d}), (R{kA, kB, kC, kD})) << label;
    }
}

TEST_F(SupportHelperTest, GroupedReferenceAndTwoGroups)
{
    // The reference is grouped: its group's union is the reference, and it stays.
    TOnSlideContainer &a1 = Add(TRect::FromLTRB(0, 0, 10, 10), 1, 7);
    TOnSlideContainer &a2 = Add(TRect::FromLTRB(90, 90, 100, 100), 2, 7);
    TOnSlideContainer &g1 = Add(TRect::FromLTRB(200, 300, 220, 320), 3, 8);
    TOnSlideContainer &g2 = Add(TRect::FromLTRB(230, 330, 240, 340), 4, 8);
    TOnSlideContainer &e = Add(TRect::FromLTRB(400, 400, 420, 420), 5);
    // Naming one member of either group is enough, as the others join. The first one selected
    // makes group 7 the reference.
    Select({&a1, &g1, &e});
    helper.Align(3, 3, nullptr);
    EXPECT_EQ(Bounds({&a1, &a2}), (std::vector<TRect>{TRect::FromLTRB(0, 0, 10, 10), TRect::FromLTRB(90, 90, 100, 100)}));
    // Group 8 spans 200 to 240 by 300 to 340. Its far corner has to meet (100, 100), so both
    // members shift by (-140, -240) and keep their distance from each other.
    EXPECT_EQ(Bounds({&g1, &g2}), (std::vector<TRect>{TRect::FromLTRB(60, 60, 80, 80), TRect::FromLTRB(90, 90, 100, 100)}));
    EXPECT_EQ(e.BoundsRect(), TRect::FromLTRB(80, 80, 100, 100));

    // Two groups refused: one message per call.
    helper.Align(4, 0, nullptr);
    helper.Align(4, 0, nullptr);
    EXPECT_EQ(notifier.Texts(), (QStringList{QStringLiteral("Cannot align the width height of a group"),
                                             QStringLiteral("Cannot align the width height of a group")}));
    EXPECT_EQ(notifier.messages.first().kind, RecordingNotifier::Kind::Error);
}

TEST_F(SupportHelperTest, Nudge)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(100, 100, 150, 150), 1);
    TOnSlideContainer &b = Add(TRect::FromLTRB(300, 100, 350, 150), 2);
    a.SetResizeMakerState(cs_Selected);
    TundoCollection undo;
    // A distance of zero and directions outside 0 to 3 are ignored: nothing moves and no item is
    // recorded.
    helper.Nudge(StateBit(cs_Selected), 0, &undo, 1);
    helper.Nudge(StateBit(cs_Selected), 5, &undo, 4);
    helper.Nudge(StateBit(cs_Selected), 5, &undo, -1);
    EXPECT_EQ(undo.Items.Count(), 0);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(100, 100, 150, 150));

    // The directions are 0 up, 1 down, 2 left and 3 right. The moves run one after the other, so
    // every second one leads back to the start.
    const std::pair<int, TRect> moves[] = {{0, TRect::FromLTRB(100, 95, 150, 145)},
                                           {1, TRect::FromLTRB(100, 100, 150, 150)},
                                           {2, TRect::FromLTRB(95, 100, 145, 150)},
                                           {3, TRect::FromLTRB(100, 100, 150, 150)}};
    for (const auto &[direction, expected] : moves) {
        helper.Nudge(StateBit(cs_Selected), 5, &undo, direction);
        EXPECT_EQ(a.BoundsRect(), expected) << direction;
    }
    EXPECT_EQ(b.BoundsRect(), TRect::FromLTRB(300, 100, 350, 150)) << "the filter keeps it";
    // One item for each call that moved the selected container; the ignored calls above added
    // none.
    ASSERT_EQ(undo.Items.Count(), 4);
    EXPECT_EQ(undo.Items.GetItem(0)->Caption, QStringLiteral("Move"));
    // This move goes unrecorded and takes a along as well, down to a top of 110.
    helper.Nudge(0, 10, nullptr, 1);
    EXPECT_EQ(b.BoundsRect(), TRect::FromLTRB(300, 110, 350, 160)) << "the empty filter takes every container";
    // The items hold bounds and not distances: the four moves cancel out, and yet a returns from
    // 110 to 100. The first item holds that place and is undone last.
    undo.Undo();
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(100, 100, 150, 150));
}

TEST_F(SupportHelperTest, PlacementFromPageFractionsAndZoom)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(80, 100, 160, 200), 1);
    // The bottom fraction 0.25 differs from the 0.2 that the present bounds would give, so the
    // result tells whether the fractions or the bounds were used.
    a.SetPagePerc([] {
        tpercclass perc;
        perc.Left = 0.1f;
        perc.Top = 0.1f;
        perc.Right = 0.2f;
        perc.Bottom = 0.25f;
        return perc;
    }());
    // The fixture's callback reads this member at the time of the call, so resized already sees
    // the page at its new size.
    pageRect = TRect::FromLTRB(0, 0, 1600, 2000);
    helper.resized();
    // 0.1 * 1600 = 160, 0.1 * 2000 = 200, 0.2 * 1600 = 320 and 0.25 * 2000 = 500.
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(160, 200, 320, 500));
    EXPECT_FLOAT_EQ(a.GetPagePerc().Right, 0.2f) << "the fractions are kept";
    helper.SetZoom(150);
    EXPECT_EQ(helper.Zoom(), 150);
    // The zoom is passed on to the object held by the container.
    EXPECT_EQ(Fake(a).Getzoom(), 150);

    TRect largest;
    page.horzScroll = 30;
    page.vertScroll = 40;
    helper.GetMaxRect(largest);
    // The page edges less the scroll positions, moved inwards by 8: 0 - 30 + 8 = -22, 0 - 40 + 8 =
    // -32, 1600 - 30 - 8 = 1562 and 2000 - 40 - 8 = 1952.
    EXPECT_EQ(largest, TRect::FromLTRB(-22, -32, 1562, 1952));

    // The page rectangle comes from this callback. Without it the placing methods raise, and the
    // message names the method that was called.
    helper.fNeedsBoundingRect = nullptr;
    EXPECT_EQ(MessageOf([&] { helper.resized(); }), QStringLiteral("fNeedsBoundingRect not assigned in TBaseSupportHelper.resized"));
    EXPECT_EQ(MessageOf([&] { helper.SetZoom(100); }), QStringLiteral("fNeedsBoundingRect not assigned in TBaseSupportHelper.SetZoom"));
    TRect area;
    EXPECT_EQ(MessageOf([&] { helper.getBoundingRect(&a, area); }),
              QStringLiteral("fNeedsBoundingRect not assigned in TBaseSupportHelper.getBoundingRect"));
    // GetMaxRect does not raise without the callback but sets the rectangle to zero, overwriting
    // the value it still held from above.
    helper.GetMaxRect(largest);
    EXPECT_EQ(largest, TRect());
}

TEST_F(SupportHelperTest, EmptyControlsStreamBytes)
{
    // The second four bytes are the number of containers, zero here.
    EXPECT_EQ(ControlsBytes(helper), QByteArray::fromHex("0200000000000000"));
}

TEST_F(SupportHelperTest, ControlsRoundTrip)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(10, 20, 110, 70), 11, 3);
    TOnSlideContainer &b = Add(TRect::FromLTRB(200, 20, 260, 90), 12);
    // A colour of its own shows that the properties of the held object travel along with the
    // container.
    Fake(b).color = 0x00FF00;
    b.SetResizeMakerState(cs_Selected); // b stands first now
    const QByteArray bytes = ControlsBytes(helper);
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("0200000002000000"));
    // The class type of the first container follows directly after the eight bytes of the header.
    EXPECT_EQ(uint8_t(bytes.at(8)), ct_SlideContainer);

    FakeHelperPage otherPage;
    otherPage.surface = &surface;
    tSlideSupportHelper other(&otherPage, otherPage);
    other.SetLayoutWindow(&layout);
    other.SetClassFactory(&factory);
    std::vector<std::pair<QObject *, uint8_t>> changes;
    other.SetOnListChange([&](QObject *c, uint8_t change) { changes.push_back({c, change}); });
    // QBuffer asks for a pointer to an array it may change; since it is opened for reading, the
    // bytes stay as they are.
    QBuffer buffer(const_cast<QByteArray *>(&bytes));
    buffer.open(QIODevice::ReadOnly);
    other.readcontrolsfromstream(buffer);
    // Reading must use up the stream exactly, so that whatever is stored behind it could be read
    // next.
    EXPECT_TRUE(buffer.atEnd());

    ASSERT_EQ(other.GetControlCount(), 2);
    ASSERT_EQ(otherPage.owned.size(), 2u) << "the page's host keeps what was read";
    const QList<TImageCoreObject *> read = other.Containers();
    // The stream keeps the order of the list and not that of the identifiers: 12 was brought to
    // the front by its selection.
    EXPECT_EQ(read[0]->GetInternalID(), 12);
    EXPECT_EQ(read[1]->GetInternalID(), 11);
    EXPECT_EQ(read[0]->BoundsRect(), b.BoundsRect());
    EXPECT_EQ(read[1]->BoundsRect(), a.BoundsRect());
    EXPECT_EQ(read[1]->GroupID, 3);
    EXPECT_EQ(Fake(*read[0]).color, 0x00FF00);
    EXPECT_EQ(read[0]->GetSupportsContainer(), &surface) << "made on the page's container surface";
    EXPECT_EQ(read[0]->GetHandlesLink(), static_cast<ICanMoveAndResize *>(&other));
    // Containers that are read are reported like those added by hand, one change apiece.
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(ControlsBytes(other), bytes);
}

TEST_F(SupportHelperTest, BadControlsStreamsAddNothing)
{
    Add(TRect::FromLTRB(10, 20, 110, 70), 11);
    Add(TRect::FromLTRB(200, 20, 260, 90), 12);
    const QByteArray good = ControlsBytes(helper);
    struct Case
    {
        QByteArray bytes;
        // The start of the expected message. An empty one accepts whatever message comes, though
        // there still has to be one.
        QString message;
    };
    // A count of one followed by a type that can be constructed but is not a container.
    QByteArray marker = QByteArray::fromHex("0200000001000000") + char(ct_marker) + QByteArray(40, '\0');
    // A count of one followed by the type 0, for which nothing can be constructed.
    QByteArray unknown = QByteArray::fromHex("020000000100000000");
    // The first stream breaks off within the second container, after the first was read in full.
    // The next two announce more containers than follow them.
    const Case cases[] = {
        {good.left(good.size() - 3), {}},
        {QByteArray::fromHex("02000000ff000000") + good.mid(8), QStringLiteral("Error reading the stream")},
        {QByteArray::fromHex("02000000ffffffff"), QStringLiteral("Error reading the stream")},
        {unknown, QStringLiteral("cannot construct instance of classtype ct_none in ReadComponentsFromStream")},
        {marker, QStringLiteral("Icontainer not found int tSupportHelper.readcontrolsfromstream")},
    };
    for (const Case &k : cases) {
        FakeHelperPage otherPage;
        otherPage.surface = &surface;
        tSlideSupportHelper other(&otherPage, otherPage);
        other.SetLayoutWindow(&layout);
        other.SetClassFactory(&factory);
        QBuffer buffer(const_cast<QByteArray *>(&k.bytes));
        buffer.open(QIODevice::ReadOnly);
        const QString message = MessageOf([&] { other.readcontrolsfromstream(buffer); });
        EXPECT_FALSE(message.isEmpty());
        EXPECT_TRUE(message.startsWith(k.message)) << message.toStdString();
        // Reading is all or nothing: containers already read when the error occurs are neither
        // listed by the helper nor kept by the page.
        EXPECT_EQ(other.GetControlCount(), 0) << message.toStdString();
        EXPECT_TRUE(otherPage.owned.empty());
    }
}

TEST_F(SupportHelperTest, GroupIdentifierManagerIsStreamed)
{
    tInternalIdManager groups;
    // 41 is 0x29, which is the byte looked for below.
    groups.SetCounter(41);
    helper.setGroupIDManager(&groups);
    const QByteArray bytes = ComponentStreamBytes(helper);
    EXPECT_TRUE(bytes.contains("grpIdManager"));
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("0200000029000000")));

    FakeHelperPage otherPage;
    tSlideSupportHelper other(&otherPage, otherPage);
    tInternalIdManager shared;
    // The helper is given an existing manager, and reading sets the counter of that one, so others
    // who share it see the new value.
    other.setGroupIDManager(&shared);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(buffer, other);
    EXPECT_EQ(shared.Counter(), 41);

    // Written also without a manager (a zero counter), and read without one.
    tSlideSupportHelper bare(&otherPage, otherPage);
    const QByteArray none = ComponentStreamBytes(bare);
    EXPECT_TRUE(none.contains(QByteArray::fromHex("0200000000000000")));
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    // The stream carries the counter 41, but the helper has no manager to receive it. The value is
    // read past and no manager is created.
    ReadComponentStreamInto(again, bare);
    EXPECT_EQ(bare.GetGroupIDManager(), nullptr);
}

TEST_F(SupportHelperTest, CascadeStepsPastOccupiedCorners)
{
    Add(TRect::FromLTRB(0, 0, 50, 50), 1);
    Add(TRect::FromLTRB(20, 20, 70, 70), 2);
    // The container starts on the corner of the first one. (0, 0) and (20, 20) are both taken, so
    // two steps of 20 lead to (40, 40), and the size of 30 x 40 is kept.
    TOnSlideContainer &placed = Add(TRect::FromLTRB(0, 0, 30, 40), 3);
    helper.CascadeControl(&placed);
    EXPECT_EQ(placed.BoundsRect(), TRect::FromLTRB(40, 40, 70, 80));
    EXPECT_TRUE(placed.IsVisible());
}

TEST_F(SupportHelperTest, RefreshReachesEveryContainer)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 50, 50), 1);
    TOnSlideContainer &b = Add(TRect::FromLTRB(60, 0, 110, 50), 2);
    // Counted beforehand, because adding and placing the containers may already have updated their
    // objects.
    const int before = Fake(a).updates + Fake(b).updates;
    helper.RefreshAll();
    EXPECT_EQ(Fake(a).updates + Fake(b).updates, before + 2);
}

TEST_F(SupportHelperTest, FuzzSeedsRead)
{
    // As the fuzz target reads them: page containers on a surface scrolled by (13, 29).
    surface.horzScroll = 13;
    surface.vertScroll = 29;
    const QDir folder(QStringLiteral(CQ_SOURCE_DIR "/fuzz/corpus/controls_stream"));
    const QStringList seeds = folder.entryList(QDir::Files);
    // The seeds are listed by name, so adding or removing one must be matched here; otherwise a
    // missing folder would let the test pass without reading anything.
    ASSERT_EQ(seeds, (QStringList{QStringLiteral("empty"), QStringLiteral("page"), QStringLiteral("plot")}));
    for (const QString &name : seeds) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        FakeHelperPlot plot;
        TPlotSupportHelper onPlot(&plot);
        FakeHelperPage otherPage;
        otherPage.surface = &surface;
        tSlideSupportHelper onPage(&otherPage, otherPage);
        // The plot seed holds containers of a plot and needs a plot's helper as its reader; the
        // other two are read as those of a page. The cast gives both branches the common base
        // type.
        TBaseSupportHelper &reader = name == QLatin1String("plot") ? static_cast<TBaseSupportHelper &>(onPlot) : onPage;
        reader.SetLayoutWindow(&layout);
        reader.SetClassFactory(&factory);
        // The reader gets a fixed page rectangle, since placing raises without this callback.
        reader.fNeedsBoundingRect = [](TRect &rect) { rect = TRect::FromLTRB(0, 0, 800, 1000); };
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_NO_THROW(reader.readcontrolsfromstream(buffer)) << name.toStdString();
        // Besides being readable, a seed must come out byte for byte when it is written again.
        EXPECT_EQ(ControlsBytes(reader), bytes) << name.toStdString();
    }
}
