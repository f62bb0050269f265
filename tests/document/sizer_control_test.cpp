// The sizer frame's geometry: its bounds around a container, its handles and hit test.

#include "document/sizer_control.h"

#include <gtest/gtest.h>

TEST(SizerControl, HitTestAroundAContainer)
{
    // A container of 100 x 50: the sizer is 110 x 60, its middles at 55 and 30.
    const TRect container = TRect::FromLTRB(200, 100, 300, 150);
    // The frame stands out by 5 on each side: 200 - 5 = 195 and 300 + 5 = 305.
    EXPECT_EQ(SizerBoundsAround(container), TRect::FromLTRB(195, 95, 305, 155));
    struct Case
    {
        TPoint point;
        uint8_t code;
    };
    // Points are relative to the sizer's top left corner, not to the page. The top handle covers
    // 52 up to but not including 57, so {52, 0} hits it and {57, 0} does not.
    const Case cases[] = {
        {{2, 2}, ht_TopLeft},       {{55, 30}, ht_None},       {{55, 2}, ht_Top},
        {{52, 0}, ht_Top},          {{57, 0}, ht_None},        {{107, 2}, ht_TopRight},
        {{107, 30}, ht_Right},      {{107, 57}, ht_BottomRight}, {{55, 57}, ht_Bottom},
        {{2, 57}, ht_BottomLeft},   {{2, 30}, ht_Left},        {{5, 5}, ht_None}, // right and bottom exclusive
        {{4, 4}, ht_TopLeft},       {{-1, -1}, ht_None},       {{110, 60}, ht_None},
        {{109, 59}, ht_BottomRight},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SizerHitTest(container, c.point), c.code) << c.point.X << "," << c.point.Y;

    TDdhSizerControl sizer;
    sizer.PlaceAround(container);
    EXPECT_EQ(sizer.BoundsRect(), TRect::FromLTRB(195, 95, 305, 155));
    EXPECT_EQ(sizer.HitTest({2, 2}), ht_TopLeft);
    const TSizerHandles handles = sizer.Handles();
    // Handles are 5 x 5 and numbered as HandleOfHitCode numbers them: 1 is the top one and 3 the
    // right one.
    EXPECT_EQ(handles[1].Rect, TRect::FromLTRB(52, 0, 57, 5));
    EXPECT_EQ(handles[3].Rect, TRect::FromLTRB(105, 27, 110, 32));
}

TEST(SizerControl, OverlappingHandlesOfASmallContainerGiveTheLast)
{
    // 0 x 0: a 10 x 10 sizer whose handles overlap; the left handle comes last.
    const TRect dot = TRect::FromLTRB(50, 50, 50, 50);
    // {4, 4} lies in the top left, top and left handles alike, and the last of them wins. {1, 1}
    // and {8, 8} each lie in one corner handle alone.
    EXPECT_EQ(SizerHitTest(dot, {4, 4}), ht_Left);
    EXPECT_EQ(SizerHitTest(dot, {1, 1}), ht_TopLeft);
    EXPECT_EQ(SizerHitTest(dot, {8, 8}), ht_BottomRight);
}

TEST(SizerControl, HandlesOfHitCodes)
{
    // Handle numbers run clockwise from 0 at the top left to 7 at the left. 8 means no handle,
    // which is also the answer for the codes 9 and 18.
    const std::pair<uint8_t, uint8_t> table[] = {{ht_Left, 7},       {ht_Right, 3},      {ht_Top, 1},
                                                 {ht_TopLeft, 0},    {ht_TopRight, 2},   {ht_Bottom, 5},
                                                 {ht_BottomLeft, 6}, {ht_BottomRight, 4}, {ht_None, 8},
                                                 {9, 8},             {18, 8}};
    for (const auto &[code, handle] : table)
        EXPECT_EQ(HandleOfHitCode(code), handle) << int(code);
}

TEST(SizerControl, StateRepaintsOnlyOnChangeAndFrontNotifies)
{
    TDdhSizerControl sizer;
    int repaints = 0, changes = 0;
    sizer.OnRepaint = [&] { ++repaints; };
    sizer.OnChange = [&] { ++changes; };
    // A new sizer is in state 2 already, so this changes nothing and must not repaint, just like
    // the second SetState(3) below.
    sizer.SetState(2);
    EXPECT_EQ(repaints, 0);
    sizer.SetState(3);
    sizer.SetState(3);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(sizer.State(), 3);
    sizer.BringToFront();
    EXPECT_EQ(changes, 1);
}
