/*
 * Pins down how a Tquad cuts the 256 by 256 gate space into four quarter gates, how it is copied
 * and streamed, and how gates and plots are linked to it. The standard quarters are judged cell by
 * cell: BoxOf asks PointInGate over the whole grid and reduces the answers to inclusive ranges. A
 * standard quadrant derives its arms from its centre, while a floating one keeps the arms it is
 * given and has polygons for quarters. The last tests leave geometry and look at link keys and at
 * walks along chains of ids.
 */
#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker.h"
#include "analysis/gates/quad.h"
#include "analysis/gates/quad_gate_link.h"
#include "support/object_stream_bytes.h"
#include "support/qt_gtest_printers.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <map>

namespace
{

// The cells of quarter i as the ranges of x and y it covers (inclusive), checked to be a box.
struct Box
{
    // Both ends belong to the box. An empty one has its lows above its highs, 256 and -1, as BoxOf
    // starts from those values.
    int x1, x2, y1, y2;
    bool operator==(const Box &) const = default;
};

// Grows a bounding box over the cells that are in the gate and counts them. A slanted edge or a
// hole leaves fewer cells than the box has room for, which fails the count.
Box BoxOf(const TBaseGate &g)
{
    Box b{256, -1, 256, -1};
    int n = 0;
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y)
            if (g.PointInGate(x, y)) {
                b = {std::min(b.x1, x), std::max(b.x2, x), std::min(b.y1, y), std::max(b.y2, y)};
                ++n;
            }
    // Without the special case an empty gate would fail: the starting values give (-1 - 256 + 1)
    // squared, which is 65536 and not 0.
    EXPECT_EQ(n, n == 0 ? 0 : (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1)) << "not a box";
    return b;
}

std::ostream &operator<<(std::ostream &os, const Box &b)
{
    return os << "x " << b.x1 << ".." << b.x2 << " y " << b.y1 << ".." << b.y2;
}

// Gives a standard quadrant whose arms have been recomputed from the centre, so tests need to
// state the centre alone.
Tquad Standard(double cx, double cy)
{
    Tquad q;
    q.ResetDefault();
    q.SetCenter({cx, cy});
    return q;
}

} // namespace

TEST(Quadrant, ResetDefault)
{
    Tquad q;
    EXPECT_EQ(q.LinkTo, -1);
    EXPECT_EQ(q.AssignType, qat_all);
    q.ResetDefault();
    EXPECT_EQ(q.QuadType(), qt_standard);
    EXPECT_EQ(q.penWidth, 1);
    EXPECT_EQ(q.Points()[Tquad::kCentre], (TDblPoint{128, 128}));
    EXPECT_EQ(q.Points()[Tquad::kUpper], (TDblPoint{128, 256})); // the standard arms replace the defaults
    EXPECT_EQ(q.Points()[Tquad::kLeft], (TDblPoint{-1, 128}));
    EXPECT_EQ(q.GetQuarterGate(0).bitsize(), 256);
}

TEST(Quadrant, StandardQuartersTruncateTheCentreAndCoverGateSpace)
{
    // The centre truncates to (100, 60). Its column goes to the left quarters and its row to the
    // upper ones, so the right side starts at 101 and the lower side ends at 59.
    const Tquad q = Standard(100.7, 60.2);
    EXPECT_EQ(BoxOf(q.GetQuarterGate(0)), (Box{0, 100, 60, 255}));
    EXPECT_EQ(BoxOf(q.GetQuarterGate(1)), (Box{101, 255, 60, 255}));
    EXPECT_EQ(BoxOf(q.GetQuarterGate(2)), (Box{0, 100, 0, 59}));
    EXPECT_EQ(BoxOf(q.GetQuarterGate(3)), (Box{101, 255, 0, 59}));
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            // The bools add up to the number of quarters that hold the cell; one means neither a
            // gap nor an overlap.
            int owners = 0;
            for (int i = 0; i < 4; ++i)
                owners += q.GetQuarterGate(i).PointInGate(x, y);
            ASSERT_EQ(owners, 1) << x << "," << y;
        }
}

// At the edges of gate space the clamping of the inclusive rectangles makes quarters overlap.
TEST(Quadrant, StandardQuartersAtTheEdgesFollowTheClampingRule)
{
    // The lower quarters would run from 0 to -1 in y. Clamping turns that into row 0, which the
    // upper quarters hold as well.
    const Tquad row0 = Standard(100, 0);
    EXPECT_EQ(BoxOf(row0.GetQuarterGate(2)), (Box{0, 100, 0, 0}));
    EXPECT_EQ(BoxOf(row0.GetQuarterGate(0)), (Box{0, 100, 0, 255}));
    // The right quarters would start at x 256, which is clamped to 255, so column 255 is in the
    // left and right quarters alike.
    const Tquad col255 = Standard(255, 50);
    EXPECT_EQ(BoxOf(col255.GetQuarterGate(1)), (Box{255, 255, 50, 255}));
    EXPECT_EQ(BoxOf(col255.GetQuarterGate(0)), (Box{0, 255, 50, 255}));
}

TEST(Quadrant, ArmsOfAStandardQuadrantFollowTheCentre)
{
    Tquad q = Standard(128, 128);
    q.SetCenter({40, 70});
    EXPECT_EQ(q.Points()[Tquad::kUpper], (TDblPoint{40, 256}));
    EXPECT_EQ(q.Points()[Tquad::kRight], (TDblPoint{256, 70}));
    EXPECT_EQ(q.Points()[Tquad::kLower], (TDblPoint{40, -1}));
    q.SetRightArm({200, 10}); // overwritten by the recomputation
    EXPECT_EQ(q.Points()[Tquad::kRight], (TDblPoint{256, 70}));
    // A quadrant never placed is left alone.
    Tquad unplaced;
    // The negative x of the centre marks the quadrant as not placed. Recomputed arms would put the
    // upper end at (-1, 256), so (1, 1) shows that nothing was touched.
    unplaced.SetPoints({TDblPoint{-1, 5}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    EXPECT_EQ(unplaced.Points()[Tquad::kUpper], (TDblPoint{1, 1}));
}

TEST(Quadrant, FloatingQuartersArePolygonsThroughTheArms)
{
    Tquad q;
    q.ResetDefault();
    q.SetQuadType(qt_floating);
    // The points come in the order centre, upper, right, lower, left. Arm ends lie just outside
    // the cells, at -1 or 256, so that the polygons reach the edge of gate space.
    q.SetPoints({TDblPoint{100, 100}, {150, 256}, {256, 60}, {80, -1}, {-1, 130}});
    const TBaseGate &ul = q.GetQuarterGate(0);
    EXPECT_EQ(ul.gatetype, gt_polygon);
    // The polygon runs from the outer corner to the left arm end, the centre and the upper arm
    // end. The order matters, since the point lists are compared element by element.
    EXPECT_EQ(ul.Points, (t1Dtpointarr{{-1, 256}, {-1, 130}, {100, 100}, {150, 256}}));
    EXPECT_TRUE(ul.PointInGate(10, 200));
    EXPECT_FALSE(ul.PointInGate(200, 10));
    EXPECT_TRUE(q.GetQuarterGate(3).PointInGate(200, 10));
    // A left arm end on the corner is left out: the quarter has three points.
    q.SetLeftArm({-1, 256});
    EXPECT_EQ(q.GetQuarterGate(0).Points.size(), 3);
    // The lower left quarter has its corner at (-1, -1), so the moved arm end is still a separate
    // point there and the quarter keeps four.
    EXPECT_EQ(q.GetQuarterGate(2).Points,
              (t1Dtpointarr{{-1, -1}, {-1, 256}, {100, 100}, {80, -1}}));
}

TEST(Quadrant, AssignWithLinkKeepsOwnLinkAndColour)
{
    Tquad source = Standard(30, 40);
    source.LinkTo = 11;
    source.quadColor = 0xFF;
    source.visible = true;
    source.AssignType = qat_all;

    Tquad follower = Standard(128, 128);
    // The type held before the call decides what is kept: with qat_link the follower's link and
    // colour survive, although the type itself is then overwritten.
    follower.AssignType = qat_link;
    follower.LinkTo = 5;
    follower.quadColor = 0xAA;
    follower.Assign(source);
    EXPECT_EQ(follower.LinkTo, 5);
    EXPECT_EQ(follower.quadColor, 0xAA);
    EXPECT_EQ(follower.AssignType, qat_all); // takes the source's
    EXPECT_TRUE(follower.visible);
    EXPECT_EQ(follower.Points()[Tquad::kCentre], (TDblPoint{30, 40}));
    EXPECT_EQ(BoxOf(follower.GetQuarterGate(0)), BoxOf(source.GetQuarterGate(0)));

    Tquad plain = Standard(128, 128);
    // The cast selects the overload for the base class, which has to find out the real type at run
    // time and raises an exception for a class it cannot copy from.
    plain.Assign(static_cast<const tIntPersistent &>(source));
    EXPECT_EQ(plain.LinkTo, 11);
    EXPECT_EQ(plain.quadColor, 0xFF);
    Tmarkerv2 notAQuad;
    try {
        plain.Assign(static_cast<const tIntPersistent &>(notAQuad));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "invalid assign to tquad");
    }
    try {
        notAQuad.Assign(static_cast<const tIntPersistent &>(plain));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid assign passed to tmarkers");
    }
}

TEST(Quadrant, ObjectStreamRoundTrip)
{
    // These fractions are exact in binary, so the points can be compared for equality after the
    // round trip.
    Tquad q = Standard(10.5, 200.25);
    // The type has to be set before the arm: on a standard quadrant SetLowerArm would be undone by
    // the recomputation from the centre.
    q.SetQuadType(qt_floating);
    q.SetLowerArm({5.5, -1});
    q.visible = true;
    q.quadColor = 0x123456;
    q.penWidth = 3;
    q.LinkTo = 42;
    q.AssignType = qat_link;
    const QByteArray bytes = SavedStreamBytes(q);
    // Saving and loading with the same code would still match after a rename, so the names are
    // looked up in the bytes themselves.
    EXPECT_TRUE(bytes.contains("quad.points"));
    EXPECT_TRUE(bytes.contains("TQuadWrapper"));
    Tquad back;
    LoadStreamBytes(back, bytes);
    EXPECT_EQ(back.QuadType(), qt_floating);
    EXPECT_EQ(back.Points(), q.Points());
    EXPECT_EQ(back.quadColor, 0x123456);
    EXPECT_EQ(back.penWidth, 3);
    EXPECT_EQ(back.LinkTo, 42);
    EXPECT_EQ(back.AssignType, qat_link);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.GetQuarterGate(i).GateBits().Bits().Words(), q.GetQuarterGate(i).GateBits().Bits().Words());
    EXPECT_EQ(Tquad::GetQuarterName(qp_lr), "Lower Right");
    EXPECT_EQ(Tquad::GetQuarterName(qp_right), "Right");
}

TEST(Quadrant, QuarterKeysAndTheGatesOfAPlot)
{
    tgatemanager gm;
    for (int pos = 0; pos < 4; ++pos) {
        gm.CreateRectangleGate(pos + 1, 1, 2, false, false, TRect::FromLTRB(0, 0, 10, 10), nullptr);
        tQuadGateLink key;
        key.PlotID = 21;
        // The cast relies on the first four values of TQuadPos being the quarters, numbered from
        // 0.
        key.QuadType = TQuadPos(pos);
        gm.linkGate(pos + 1, "quarter", nullptr, &key);
    }
    tQuadGateLink key;
    key.PlotID = 21;
    key.QuadType = qp_ll;
    tintlist one;
    gm.GetLinkedGateNumbers(key, one);
    EXPECT_EQ(one.Count(), 1);
    // With this flag the quarter no longer counts in the match, so the same key finds all four
    // gates of plot 21 instead of one.
    key.CheckPlotOnly = true;
    tintlist all;
    gm.GetLinkedGateNumbers(key, all);
    EXPECT_EQ(all.Count(), 4);
}

TEST(QuadLinks, CollectionAndChainsWithCycles)
{
    tQuadLinkColl coll;
    // The new item stays in the collection and is filled in through the returned pointer.
    // IndexOfKey then finds it by PlotID and counts from 0.
    coll.AddLinkItem()->PlotID = 4;
    coll.AddLinkItem()->PlotID = 9;
    EXPECT_EQ(coll.IndexOfKey(9), 1);
    EXPECT_EQ(coll.IndexOfKey(5), -1);

    // 1 -> 2 -> 3 -> 1 (a cycle), 4 -> -1.
    std::map<int, int> links{{1, 2}, {2, 3}, {3, 1}, {4, -1}};
    // Testing count first matters, because operator[] on a missing id would insert a link to 0
    // instead of ending the chain with -1.
    auto next = [&](int32_t id) { return links.count(id) ? links[id] : -1; };
    // The first argument is the id looked for, the second the start of the walk: 1 leads to 2 and
    // then to 3.
    EXPECT_TRUE(LinkChainReaches(3, 1, next));
    EXPECT_TRUE(LinkChainReaches(1, 1, next)); // round the cycle back to the start
    EXPECT_FALSE(LinkChainReaches(7, 1, next)); // the cycle ends the walk
    EXPECT_FALSE(LinkChainReaches(2, 4, next));
    EXPECT_FALSE(LinkChainReaches(2, -1, next));
}
