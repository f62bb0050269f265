/*
 * Checks small value helpers: palette cycling, stored colours, enumeration ordinals, rectangle and
 * pixel arithmetic, cell copying and file-list lookup. The arithmetic tests dwell on the edges,
 * where NaN, infinity, reversed corners or sums beyond 32 bits must still give a defined result.
 */
#include "foundation/file_list.h"
#include "foundation/geometry.h"
#include "foundation/palette.h"
#include "foundation/shared_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NextPaletteColor, CyclesTwoPlacesOnFromRed)
{
    // Each result is fed into the next call. The cycle takes 11 steps and ends on red, 0x0000FF,
    // where it began.
    const TColor expected[] = {0x800080, 0x00FFFF, 0x808000, 0x800000, 0x000000, 0xFF0000,
                               0x008000, 0x000080, 0xC0C0C0, 0x00FF00, 0x0000FF};
    TColor c = 0x0000FF;
    for (TColor e : expected) {
        c = NextPaletteColor(c);
        EXPECT_EQ(c, e);
    }
}

TEST(NextPaletteColor, UnknownColourGivesBlack)
{
    EXPECT_EQ(NextPaletteColor(0x123456), 0);
    // Black is itself in the cycle, so an unknown colour leads back into it: 0x123456, 0,
    // 0xFF0000.
    EXPECT_EQ(NextPaletteColor(NextPaletteColor(0x123456)), 0xFF0000);
}

TEST(Colours, StoredFormIsBGR)
{
    EXPECT_EQ(ColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(QColorToColor(QColor(0, 255, 255)), 0xFFFF00);
}

TEST(Enumerations, OrdinalsAreTheStoredValues)
{
    // The numbers are written out so that inserting or moving an enumerator, which would change
    // what stored values mean, fails here.
    EXPECT_EQ(int(scl_unknown), 3);
    EXPECT_EQ(int(dt_Surface), 4);
    EXPECT_EQ(int(gt_invalidFromV1), 7);
    EXPECT_EQ(int(rq_Region), 9);
    EXPECT_EQ(int(qp_right), 7);
    EXPECT_EQ(int(pfMetafile), 2);
    EXPECT_EQ(int(csflow), 2);
    EXPECT_EQ(int(dptSpecifiedText), 2);
    EXPECT_EQ(int(sdShow100), 4);
    EXPECT_EQ(int(si_ChanCalib), 3);
    EXPECT_EQ(int(br_none), 3);
    EXPECT_EQ(int(ip_center), 1);
    EXPECT_EQ(int(s1d_PerGated), 25); // 26 values
    EXPECT_EQ(int(s2d_RegName), 12);  // 13 values
    EXPECT_EQ(int(ct_slide), 16);
    // Each item has its own bit, and these three fill the lowest: 1 + 2 + 4 = 7.
    EXPECT_EQ(tsaveitems({si_Labels, si_BatchTrack, si_Regions}).ToByte(), 7);
}

TEST(Geometry, RectangleHelpers)
{
    EXPECT_EQ(NormalizeRect({10, 20, 0, 5}), (TRect{0, 5, 10, 20}));
    EXPECT_EQ(BoundsOfPoints({}), TRect{});
    EXPECT_EQ(BoundsOfPoints({{3, 4}, {-1, 9}, {2, -2}}), (TRect{-1, -2, 3, 9}));
    // Halves truncate toward zero: -3 + 3 div 2.
    EXPECT_EQ(CentreOfPoints({{-3, -3}, {0, 0}}), (TPoint{-2, -2}));

    TRect target{1, 2, 3, 4};
    BoundsOfRects({}, target);
    EXPECT_EQ(target, (TRect{1, 2, 3, 4}));
    BoundsOfRects({{0, 0, 5, 5}, {-2, 3, 4, 9}}, target);
    EXPECT_EQ(target, (TRect{-2, 0, 5, 9}));

    EXPECT_EQ(FloatPointToPoint(-1.9, 2.9), (TPoint{-1, 2}));
    // Converting NaN or an out-of-range double to int is undefined in C++, so neither may reach a
    // plain cast: NaN becomes 0 and 1e20 the largest int.
    EXPECT_EQ(FloatPointToPoint(std::nan(""), 1e20), (TPoint{0, 2147483647}));
}

TEST(CopyCellArrays, IndependentCopiesCountKept)
{
    tCell source;
    source.count = 2;
    source.range = {10, 8};
    source.value = {5, 6};
    source.gateValue = {1, 2};
    source.scale = {scl_lin, scl_log4};
    tCell target;
    target.count = 7;
    CopyCellArrays(source, target);
    // The arrays are copied but count is not, so the target keeps its own 7.
    EXPECT_EQ(target.count, 7);
    target.value.data()[0] = 99;
    EXPECT_EQ(source.value[0], 5);
    EXPECT_EQ(target.scale, source.scale);
}

TEST(PixelGeometry, RoundToPixelNeverRaises)
{
    // Halves go to the even neighbour: 2.5 to 2 but 3.5 to 4.
    EXPECT_EQ(RoundToPixel(2.5), 2);
    EXPECT_EQ(RoundToPixel(3.5), 4);
    EXPECT_EQ(RoundToPixel(-2.5), -2);
    EXPECT_EQ(RoundToPixel(std::nan("")), 0);
    EXPECT_EQ(RoundToPixel(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RoundToPixel(-INFINITY), std::numeric_limits<int32_t>::min());
}

TEST(PixelGeometry, RectanglesAControlCanTake)
{
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(RectOfSize(10, 20, 30, 40), TRect::FromLTRB(10, 20, 40, 60));
    EXPECT_EQ(RectOfSize(10, 20, -30, -1), TRect::FromLTRB(10, 20, 10, 20));
    EXPECT_EQ(RectOfSize(max - 5, 0, 100, 1), TRect::FromLTRB(max - 5, 0, max, 1));
    EXPECT_EQ(ClampedRect(TRect::FromLTRB(10, 20, 5, 30)), TRect::FromLTRB(10, 20, 10, 30));
    // The true width, max - min, is 4294967295 and does not fit in a signed 32-bit number, so the
    // rectangle is cut until its width is max.
    const TRect wide = ClampedRect(TRect::FromLTRB(min, min, max, max));
    EXPECT_EQ(wide.Width(), max);
    EXPECT_EQ(wide.Height(), max);
}

TEST(FileList, PositionWithoutRegardToCase)
{
    const QStringList list{QStringLiteral("/d/A.fcs"), QStringLiteral("/d/b.fcs"), QStringLiteral("/d/b.FCS")};
    EXPECT_EQ(FileListIndexOf(list, QStringLiteral("/d/a.FCS")), 0);
    EXPECT_EQ(FileListIndexOf(list, QStringLiteral("/d/B.fcs")), 1) << "the first match";
    EXPECT_EQ(FileListIndexOf(list, QStringLiteral("/e/a.fcs")), -1);
    EXPECT_EQ(FileListIndexOf({}, QStringLiteral("x")), -1);
}
