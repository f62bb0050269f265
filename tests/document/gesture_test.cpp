// Select, move and resize gestures through the handles' mouse handlers (sizer coordinates),
// reported to a page's support helper.

#include "document/resize_maker.h"
#include "document/undo_move_resize.h"
#include "support_fixture.h"

namespace
{
// The sizer's centre for a container of that size: no handle there.
TPoint Centre(const TImageCoreObject &c)
{
    // The sizer extends past the container by kSizerMargin on each side, so the margin is added
    // once to reach the middle. A 100 x 50 container has a 110 x 60 sizer and its centre at 55,
    // 30.
    return {c.Width() / 2 + kSizerMargin, c.Height() / 2 + kSizerMargin};
}
} // namespace

// Drives the handlers directly, in the order press, moves, release, and counts the drags that the
// helper reports. Tests read the results from container bounds, resize states, outlines and the
// layout's undo list.
class GestureTest : public SupportFixture
{
protected:
    // The helper must name itself as the sender when a drag begins. Both counters are bumped from
    // its callbacks, so they show whether a gesture was reported at all and whether each begin was
    // matched by an end.
    GestureTest()
    {
        helper.SetOnBeginDrag([this](QObject *sender) {
            EXPECT_EQ(sender, &helper);
            ++beginDrags;
        });
        helper.SetOnEndDrag([this](QObject *) { ++endDrags; });
    }

    // Press and release share one point with no move between them, so this can change the
    // selection but never starts a drag.
    void Click(TImageCoreObject &c, Qt::KeyboardModifiers shift = Qt::NoModifier)
    {
        const TPoint p = Centre(c);
        Handles(c).MouseDown(Qt::LeftButton, shift, p.X, p.Y);
        Handles(c).MouseUp(Qt::LeftButton, shift, p.X, p.Y);
    }

    // Press at the centre, move by the steps (relative to the press), release at the last.
    void Drag(TImageCoreObject &c, std::initializer_list<TPoint> steps, Qt::KeyboardModifiers shift = Qt::NoModifier)
    {
        // The start is taken once, before the press. Steps are offsets from it and not from each
        // other: {15, 0} followed by {0, 0} goes right and returns to the start. With no steps the
        // release falls on the press point.
        const TPoint p = Centre(c);
        Handles(c).MouseDown(Qt::LeftButton, shift, p.X, p.Y);
        TPoint last = p;
        for (const TPoint &step : steps) {
            last = {p.X + step.X, p.Y + step.Y};
            Handles(c).MouseMove(shift, last.X, last.Y);
        }
        Handles(c).MouseUp(Qt::LeftButton, shift, last.X, last.Y);
    }

    // Keeps the order of the arguments, so a whole selection can be compared in one line. In the
    // expected lists 3 is selected, 2 is not selected, and 0 is a container being moved.
    std::vector<uint8_t> States(std::initializer_list<TImageCoreObject *> containers)
    {
        std::vector<uint8_t> states;
        for (TImageCoreObject *c : containers)
            states.push_back(c->GetResizeMakerState());
        return states;
    }

    int beginDrags = 0;
    int endDrags = 0;
};

// A plain click makes its container the only selected one, while Shift changes just the clicked
// container. The last plain click therefore clears b as well.
TEST_F(GestureTest, ClickSelectsShiftClickToggles)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 100, 50), 1);
    TOnSlideContainer &b = Add(TRect::FromLTRB(200, 0, 300, 50), 2);
    TOnSlideContainer &c = Add(TRect::FromLTRB(400, 0, 500, 50), 3);
    using V = std::vector<uint8_t>;
    Click(a);
    EXPECT_EQ(States({&a, &b, &c}), (V{3, 2, 2}));
    Click(b, Qt::ShiftModifier);
    EXPECT_EQ(States({&a, &b, &c}), (V{3, 3, 2})) << "Shift adds without deselecting";
    Click(a, Qt::ShiftModifier);
    EXPECT_EQ(States({&a, &b, &c}), (V{2, 3, 2})) << "Shift on a selected one deselects it";
    // The helper's own list must agree with the states of the containers.
    EXPECT_EQ(helper.Selection(), (QList<TImageCoreObject *>{&b}));
    Click(c);
    EXPECT_EQ(States({&a, &b, &c}), (V{2, 2, 3}));
    EXPECT_EQ(helper.Containers().first(), &c) << "the container selected last stands first";
    EXPECT_EQ(beginDrags + endDrags, 0) << "clicks drag nothing";
    EXPECT_EQ(layout.undo.Count(), 0);
}

TEST_F(GestureTest, ShiftDragOnASelectedContainerMovesNothing)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 100, 50), 1);
    TOnSlideContainer &b = Add(TRect::FromLTRB(200, 0, 300, 50), 2);
    Click(a);
    Click(b, Qt::ShiftModifier);
    // The press with Shift deselects b before the mouse moves, so the movement of 20, 20 has
    // nothing to drag. The still selected a must not be dragged in its place.
    Drag(b, {{20, 20}}, Qt::ShiftModifier);
    EXPECT_EQ(States({&a, &b}), (std::vector<uint8_t>{3, 2}));
    EXPECT_FALSE(Handles(a).Outline().Visible()) << "no outline is left on the rest of the selection";
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(0, 0, 100, 50));
    EXPECT_EQ(beginDrags + endDrags, 0);
}

TEST_F(GestureTest, PressSwitchesAnActiveContainerOff)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 100, 50), 1);
    TOnSlideContainer &b = Add(TRect::FromLTRB(200, 0, 300, 50), 2);
    b.SetResizeMakerState(cs_ActiveInPlace);
    // Shift would normally keep b as it was, but an active container is switched off by a press
    // elsewhere and ends as not selected.
    Click(a, Qt::ShiftModifier);
    EXPECT_EQ(States({&a, &b}), (std::vector<uint8_t>{3, 2}));

    // Without in-place editing a request for state 4 gives 3, and the others stay selected.
    Handles(b).InPlaceAllowed = false;
    // Starting from plain selection shows that the refused request leaves b selected and does not
    // touch a.
    b.SetResizeMakerState(cs_Selected);
    b.SetResizeMakerState(cs_ActiveInPlace);
    EXPECT_EQ(States({&a, &b}), (std::vector<uint8_t>{3, 3}));
}

TEST_F(GestureTest, MoveOfTheSelectionIsOneUndoItem)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(100, 100, 200, 150), 1);
    TOnSlideContainer &b = Add(TRect::FromLTRB(300, 100, 400, 150), 2);
    TOnSlideContainer &other = Add(TRect::FromLTRB(500, 500, 550, 550), 3);
    Click(a);
    Click(b, Qt::ShiftModifier);

    std::vector<TRect> shownOutlines;
    // OnChanged also fires when the outline is erased, so only calls that leave it visible are
    // recorded. It is set on a while the mouse is on b, which shows that the outlines of the whole
    // selection follow.
    Handles(a).Outline().OnChanged = [&](const TRect &, bool) {
        if (Handles(a).Outline().Visible())
            shownOutlines.push_back(Handles(a).Outline().Rect());
    };
    const TPoint p = Centre(b);
    // A press without Shift on an already selected container keeps the others selected; otherwise
    // a would drop out of the move.
    Handles(b).MouseDown(Qt::LeftButton, Qt::NoModifier, p.X, p.Y);
    EXPECT_EQ(Handles(b).Handle(), tresizemaker::kMoveHandle);
    EXPECT_EQ(Handles(b).MouseMove(Qt::NoModifier, p.X + 5, p.Y + 5), Qt::SizeAllCursor);
    EXPECT_EQ(States({&a, &b, &other}), (std::vector<uint8_t>{0, 0, 2}));
    // Offsets count from the press and do not add up: after 5, 5 and then 10, 20 the total is 10,
    // 20, which takes the left and top of a from 100, 100 to 110, 120.
    Handles(b).MouseMove(Qt::NoModifier, p.X + 10, p.Y + 20);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(100, 100, 200, 150)) << "only the outlines move while dragging";
    Handles(b).MouseUp(Qt::LeftButton, Qt::NoModifier, p.X + 10, p.Y + 20);

    EXPECT_EQ(shownOutlines, (std::vector<TRect>{TRect::FromLTRB(105, 105, 205, 155), TRect::FromLTRB(110, 120, 210, 170)}));
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(110, 120, 210, 170));
    EXPECT_EQ(b.BoundsRect(), TRect::FromLTRB(310, 120, 410, 170));
    EXPECT_EQ(other.BoundsRect(), TRect::FromLTRB(500, 500, 550, 550));
    EXPECT_EQ(States({&a, &b, &other}), (std::vector<uint8_t>{3, 3, 2}));
    EXPECT_FALSE(Handles(a).Outline().Visible());
    EXPECT_FALSE(Handles(b).Outline().Visible());
    EXPECT_EQ(beginDrags, 1);
    EXPECT_EQ(endDrags, 1);

    ASSERT_EQ(layout.undo.Count(), 1);
    // The undo list holds one collection with an item per moved container, so a single Undo puts
    // both back.
    auto *move = dynamic_cast<TundoCollection *>(layout.undo.GetItem(0));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Caption, QStringLiteral("move"));
    ASSERT_EQ(move->Items.Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(move->Items.GetItem(i)->Caption, QStringLiteral("Move"));
    layout.undo.Undo();
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(100, 100, 200, 150));
    EXPECT_EQ(b.BoundsRect(), TRect::FromLTRB(300, 100, 400, 150));
}

TEST_F(GestureTest, ZeroMoveRecordsNothingButEndsTheDrag)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(100, 100, 200, 150), 1);
    // The first step starts the drag and the second brings the mouse back to the press point.
    // Begin and end are each reported once, but with no net movement there is no undo item.
    Drag(a, {{15, 0}, {0, 0}});
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(100, 100, 200, 150));
    EXPECT_EQ(layout.undo.Count(), 0);
    EXPECT_EQ(beginDrags, 1);
    EXPECT_EQ(endDrags, 1);
    EXPECT_EQ(a.GetResizeMakerState(), cs_Selected);
    EXPECT_FALSE(Handles(a).Outline().Visible()) << "no outline is left behind";

    // A press and release without moving reports no move at all.
    Drag(a, {});
    EXPECT_EQ(endDrags, 1);
}

TEST_F(GestureTest, ResizeClampsAtZeroAndAtTheClientSize)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(10, 10, 110, 60), 1);
    // Supplies the limit for the right and bottom edges. The left and top edges are limited at 0
    // without it.
    helper.fNeedsClientSize = [] { return TPoint{300, 200}; };
    tresizemaker &handles = Handles(a);

    // The top-left handle dragged beyond the corner stops at 0.
    handles.MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    EXPECT_EQ(handles.Handle(), 0);
    EXPECT_EQ(a.GetResizeMakerState(), cs_Selected);
    // The mouse ends left of and above the page, where both edges stop at 0, while the right and
    // bottom edges keep their 110 and 60. The state changes to resizing only with this first move,
    // not with the press.
    EXPECT_EQ(handles.MouseMove(Qt::NoModifier, -50, -40), Qt::SizeAllCursor);
    EXPECT_EQ(a.GetResizeMakerState(), cs_Resizing);
    EXPECT_EQ(handles.Outline().Rect(), TRect::FromLTRB(0, 0, 110, 60));
    handles.MouseUp(Qt::LeftButton, Qt::NoModifier, -50, -40);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(0, 0, 110, 60));
    EXPECT_EQ(a.GetResizeMakerState(), cs_Selected);

    // The bottom-right handle (sizer 120 x 70) dragged far out stops at the client size.
    handles.MouseDown(Qt::LeftButton, Qt::NoModifier, 118, 68);
    EXPECT_EQ(handles.Handle(), 4);
    // The mouse is far beyond the limit in both directions, so the right edge stops at 300 and the
    // bottom edge at 200.
    handles.MouseMove(Qt::NoModifier, 1000, 1000);
    handles.MouseUp(Qt::LeftButton, Qt::NoModifier, 1000, 1000);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(0, 0, 300, 200));

    // An edge follows the mouse where it is released: right handle of the 310 x 210 sizer.
    handles.MouseDown(Qt::LeftButton, Qt::NoModifier, 308, 105);
    EXPECT_EQ(handles.Handle(), 3);
    // The sizer begins 5 to the left of the container, so a mouse at 255 puts the right edge at
    // 250. The vertical movement to 140 is ignored by a side handle.
    handles.MouseMove(Qt::NoModifier, 255, 140);
    handles.MouseUp(Qt::LeftButton, Qt::NoModifier, 255, 140);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(0, 0, 250, 200)) << "only the right edge moved";

    // Each of the three resizes adds its own item, even for one container, and undoing all of them
    // leads back to the very first bounds.
    ASSERT_EQ(layout.undo.Count(), 3);
    EXPECT_EQ(layout.undo.GetItem(0)->Caption, QStringLiteral("Resize"));
    auto *resize = dynamic_cast<TundoCollection *>(layout.undo.GetItem(0));
    ASSERT_NE(resize, nullptr);
    ASSERT_EQ(resize->Items.Count(), 1);
    EXPECT_EQ(resize->Items.GetItem(0)->Caption, QStringLiteral("Resize"));
    layout.undo.Undo();
    layout.undo.Undo();
    layout.undo.Undo();
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(10, 10, 110, 60));
    EXPECT_EQ(beginDrags, 3);
    EXPECT_EQ(endDrags, 3);
}

// The container is twice as wide as it is high. Dragging the bottom edge with Shift fixes the
// height, and the width follows at that ratio.
TEST_F(GestureTest, ResizeKeepsProportionsWithShift)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 100, 50), 1);
    tresizemaker &handles = Handles(a);
    handles.MouseDown(Qt::LeftButton, Qt::NoModifier, 55, 58); // bottom handle
    EXPECT_EQ(handles.Handle(), 5);
    handles.MouseMove(Qt::ShiftModifier, 55, 80); // bottom to 75: height 75, width 150
    EXPECT_EQ(handles.Outline().Rect(), TRect::FromLTRB(0, 0, 150, 75));
    handles.MouseUp(Qt::LeftButton, Qt::ShiftModifier, 55, 80);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(0, 0, 150, 75));

    // With the ratio locked in the container's options, the same rule holds without Shift. Mouse y
    // 55 less the margin of 5 gives height 50, hence width 100.
    a.GetContainerOptions().LockAspectRatio = true;
    handles.MouseDown(Qt::LeftButton, Qt::NoModifier, 80, 83);
    handles.MouseMove(Qt::NoModifier, 80, 55); // bottom to 50: width 100
    EXPECT_EQ(handles.Outline().Rect(), TRect::FromLTRB(0, 0, 100, 50));
}

// A press on a corner handle followed by a release at the same point must not count as a resize:
// no undo item is added, and the handle is forgotten.
TEST_F(GestureTest, PressingAHandleWithoutMovingChangesNothing)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(10, 10, 110, 60), 1);
    Handles(a).MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    Handles(a).MouseUp(Qt::LeftButton, Qt::NoModifier, 2, 2);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(10, 10, 110, 60));
    EXPECT_EQ(layout.undo.Count(), 0);
    EXPECT_EQ(Handles(a).Handle(), tresizemaker::kNoHandle);
}

TEST_F(GestureTest, Cursors)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 100, 50), 1);
    tresizemaker &handles = Handles(a);
    struct Case
    {
        TPoint point;
        Qt::CursorShape cursor;
    };
    // Points in the 110 x 60 sizer: 2 and 107 or 57 lie in its margins, 55 and 30 at its middle.
    // Opposite corners share a diagonal cursor.
    const Case cases[] = {{{55, 30}, Qt::SizeAllCursor},  {{2, 30}, Qt::SizeHorCursor},
                          {{107, 30}, Qt::SizeHorCursor}, {{55, 2}, Qt::SizeVerCursor},
                          {{55, 57}, Qt::SizeVerCursor},  {{2, 2}, Qt::SizeFDiagCursor},
                          {{107, 57}, Qt::SizeFDiagCursor}, {{107, 2}, Qt::SizeBDiagCursor},
                          {{2, 57}, Qt::SizeBDiagCursor}};
    for (const Case &c : cases)
        EXPECT_EQ(handles.MouseMove(Qt::NoModifier, c.point.X, c.point.Y), c.cursor) << c.point.X << "," << c.point.Y;
    // A container that cannot be resized treats its corner like its middle and offers a move.
    handles.Resizable = false;
    EXPECT_EQ(handles.MouseMove(Qt::NoModifier, 2, 2), Qt::SizeAllCursor);
    handles.Movable = false;
    EXPECT_EQ(handles.MouseMove(Qt::NoModifier, 55, 30), Qt::ArrowCursor);
    // Turning Resizable back on does not bring back the corner cursor while Selectable is off.
    handles.Selectable = false;
    handles.Resizable = true;
    EXPECT_EQ(handles.MouseMove(Qt::NoModifier, 2, 2), Qt::ArrowCursor);
}

TEST_F(GestureTest, NotSelectableIgnoresTheMouse)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 100, 50), 1);
    Handles(a).Selectable = false;
    // A full press, move and release is sent, so selection, movement and drag report are all shown
    // to be blocked.
    Drag(a, {{20, 20}});
    EXPECT_EQ(a.GetResizeMakerState(), cs_NotSelected);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(0, 0, 100, 50));
    EXPECT_EQ(beginDrags, 0);
}

TEST_F(GestureTest, GroupOutlineOnlyAroundOneGroup)
{
    // The last argument puts a and b into group 5, while c and d are ungrouped.
    TOnSlideContainer &a = Add(TRect::FromLTRB(100, 100, 200, 150), 1, 5);
    TOnSlideContainer &b = Add(TRect::FromLTRB(300, 200, 400, 250), 2, 5);
    TOnSlideContainer &c = Add(TRect::FromLTRB(500, 100, 600, 150), 3);
    TOnSlideContainer &d = Add(TRect::FromLTRB(700, 100, 750, 150), 4);

    Click(a);
    EXPECT_EQ(States({&a, &b, &c, &d}), (std::vector<uint8_t>{3, 3, 2, 2})) << "a click selects the whole group";
    std::vector<TRect> groupOutlines;
    groupOutline.OnChanged = [&](const TRect &, bool) {
        if (groupOutline.Visible())
            groupOutlines.push_back(groupOutline.Rect());
    };
    const TPoint p = Centre(a);
    Handles(a).MouseDown(Qt::LeftButton, Qt::NoModifier, p.X, p.Y);
    Handles(a).MouseMove(Qt::NoModifier, p.X + 10, p.Y - 5);
    EXPECT_TRUE(groupOutline.Visible());
    // The rectangle around a and b runs from 100, 100 to 400, 250; moved by 10, -5 it becomes 110,
    // 95 to 410, 245.
    EXPECT_EQ(groupOutlines, (std::vector<TRect>{TRect::FromLTRB(110, 95, 410, 245)}));
    Handles(a).MouseUp(Qt::LeftButton, Qt::NoModifier, p.X + 10, p.Y - 5);
    EXPECT_FALSE(groupOutline.Visible());
    EXPECT_EQ(b.BoundsRect(), TRect::FromLTRB(310, 195, 410, 245));

    // Two ungrouped containers, or a group with an ungrouped one: no group outline.
    groupOutlines.clear();
    Click(c);
    Click(d, Qt::ShiftModifier);
    Drag(d, {{5, 5}});
    Click(a);
    Click(c, Qt::ShiftModifier);
    // Dragging c takes the whole selection along, group included: the left and top of a go from
    // 110, 95 to 115, 100.
    Drag(c, {{5, 5}});
    EXPECT_TRUE(groupOutlines.empty());
    EXPECT_EQ(d.BoundsRect(), TRect::FromLTRB(705, 105, 755, 155));
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(115, 100, 215, 150));
}

TEST_F(GestureTest, CancelDragDropsEveryOutline)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(100, 100, 200, 150), 1);
    TOnSlideContainer &b = Add(TRect::FromLTRB(300, 100, 400, 150), 2);
    Click(a);
    Click(b, Qt::ShiftModifier);
    const TPoint p = Centre(a);
    Handles(a).MouseDown(Qt::LeftButton, Qt::NoModifier, p.X, p.Y);
    Handles(a).MouseMove(Qt::NoModifier, p.X + 30, p.Y);
    // Cancelling while the button is still down returns both containers to selected and reports
    // the end of the drag once.
    helper.CancelDrag();
    EXPECT_EQ(States({&a, &b}), (std::vector<uint8_t>{3, 3}));
    EXPECT_FALSE(Handles(a).Outline().Visible());
    EXPECT_FALSE(Handles(b).Outline().Visible());
    EXPECT_EQ(Handles(a).Handle(), tresizemaker::kNoHandle);
    EXPECT_EQ(endDrags, 1);
    // The release still arrives after the cancel. With no handle held it must neither move a
    // container nor add an undo item.
    Handles(a).MouseUp(Qt::LeftButton, Qt::NoModifier, p.X + 30, p.Y);
    EXPECT_EQ(a.BoundsRect(), TRect::FromLTRB(100, 100, 200, 150));
    EXPECT_EQ(layout.undo.Count(), 0);
}

TEST_F(GestureTest, SizerInFrontReachesTheHandlesCallback)
{
    TOnSlideContainer &a = Add(TRect::FromLTRB(0, 0, 100, 50), 1);
    int handlesCalls = 0;
    QObject *toFront = nullptr;
    // The callback must pass the helper as sender and the handles of the clicked container, so a
    // listener can tell which sizer came forward.
    helper.OnHandles = [&](QObject *sender, tresizemaker *handles) {
        EXPECT_EQ(sender, &helper);
        EXPECT_EQ(handles, &Handles(a));
        ++handlesCalls;
    };
    helper.OnContainerToFront = [&](QObject *container) { toFront = container; };
    Click(a);
    EXPECT_EQ(toFront, &a);
    EXPECT_EQ(handlesCalls, 2) << "press and release bring the sizer to the front";
}
