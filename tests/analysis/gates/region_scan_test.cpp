/*
 * Checks which cells of the 256 by 256 gate space the scans of rectangles, polygons and ellipses
 * fill, and where their borders lie. Small helpers run one scan each and return its table, so the
 * tests can count cells, look up single ones or compare whole tables. Expected results come from
 * worked counts, from the span functions of gate_boundaries and from QRegion as a second
 * implementation. The border rule is the recurring theme: region shapes leave out their right and
 * bottom edges, while the inclusive rectangle keeps them.
 */
#include "analysis/gates/gate_boundaries.h"
#include "analysis/gates/region_scan.h"

#include <QPolygon>
#include <QRegion>

#include <gtest/gtest.h>

#include <random>

using namespace region_scan;

namespace
{

bool In(const TRegionCells &c, int x, int y) { return c[CellIndex(x, y)] != 0; }

// QRegion answers point by point slowly; its rectangles give the whole table at once.
TRegionCells CellsOf(const QRegion &region)
{
    TRegionCells c{};
    // QRect's right() and bottom() are the last cells inside, hence the <=. Clipping to 0..255
    // keeps the index within the table when a region reaches past gate space.
    for (const QRect &r : region)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), 255); ++x)
            for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), 255); ++y)
                c[CellIndex(x, y)] = 1;
    return c;
}

// Summing works because a filled cell holds 1; another non-zero value would be counted more than
// once.
int CountCells(const TRegionCells &c)
{
    int n = 0;
    for (uint8_t v : c)
        n += v;
    return n;
}

TRegionCells Rect(TRegionPoint a, TRegionPoint b)
{
    // No cell is cleared here, so the helper depends on the scan to write the zeros outside the
    // shape as well.
    TRegionCells c;
    ScanRectangleRegion(c, a, b);
    return c;
}

TRegionCells Polygon(std::vector<TRegionPoint> pts)
{
    TRegionCells c;
    ScanPolygonRegion(c, pts);
    return c;
}

TRegionCells Ellipse(TRegionPoint a, TRegionPoint b)
{
    TRegionCells c;
    ScanEllipseRegion(c, a, b);
    return c;
}

} // namespace

// The same corners (10, 10) and (20, 20) under the three conventions.
TEST(GateBoundaries, TheThreeConventionsSideBySide)
{
    using namespace gate_boundaries;
    // Marker: both ends in.
    EXPECT_TRUE(InMarkerRange(10, 20, 10));
    EXPECT_TRUE(InMarkerRange(10, 20, 20));
    EXPECT_FALSE(InMarkerRange(10, 20, 21));
    EXPECT_FALSE(InMarkerRange(10, 20, 9));

    TRegionCells inclusive;
    ScanInclusiveRectangle(inclusive, {10, 10}, {20, 20});
    const TRegionCells region = Rect({10, 10}, {20, 20});
    // From 10 to 20 there are 11 values with both ends and 10 without the last, so 121 cells
    // against 100.
    EXPECT_EQ(CountCells(inclusive), 11 * 11);
    EXPECT_EQ(CountCells(region), 10 * 10);
    // The loop starts before the span and ends after it, so both borders are crossed. The fixed
    // coordinate 15 lies well inside both shapes.
    for (int v = 8; v <= 22; ++v) {
        // The ends are passed in reverse, which the inclusive span has to accept.
        EXPECT_EQ(In(inclusive, v, 15), InInclusiveSpan(20, 10, v)) << v;
        EXPECT_EQ(In(region, v, 15), InHalfOpenSpan(10, 20, v)) << v;
        EXPECT_EQ(In(region, 15, v), InHalfOpenSpan(10, 20, v)) << v;
    }
}

TEST(RegionScan, RectangleExcludesRightAndBottomEdgesInAnyCornerOrder)
{
    for (auto [a, b] : {std::pair<TRegionPoint, TRegionPoint>{{10, 10}, {20, 20}},
                        {{20, 20}, {10, 10}},
                        {{20, 10}, {10, 20}}}) {
        const TRegionCells c = Rect(a, b);
        EXPECT_TRUE(In(c, 10, 10));
        EXPECT_TRUE(In(c, 19, 19));
        EXPECT_FALSE(In(c, 20, 15));
        EXPECT_FALSE(In(c, 15, 20));
        EXPECT_FALSE(In(c, 9, 15));
    }
    // Equal left and right edges leave nothing in a half-open span, however tall the rectangle is.
    EXPECT_EQ(CountCells(Rect({5, 5}, {5, 40})), 0);
}

TEST(RegionScan, ShapesClipToGateSpace)
{
    // All 256 columns survive the clipping, but of the rows just 250..255, which gives 1536 cells.
    const TRegionCells c = Rect({-100, 250}, {1000, 1 << 30});
    EXPECT_EQ(CountCells(c), 256 * 6);
    EXPECT_TRUE(In(c, 0, 255));
    // The corners are 4000000000 apart, more than a 32-bit int can hold, so the edge arithmetic
    // needs a wider type to pass.
    const TRegionCells p = Polygon({{-2000000000, -2000000000}, {2000000000, -2000000000},
                                    {2000000000, 2000000000}, {-2000000000, 2000000000}});
    EXPECT_EQ(CountCells(p), 65536);
    // The ellipse has its centre at (128, 128) and a radius of 1128. The corners of gate space are
    // about 181 away, so every cell is inside.
    EXPECT_EQ(CountCells(Ellipse({-1000, -1000}, {1256, 1256})), 65536);
}

TEST(RegionScan, InclusiveRectangleClampsIntoGateSpace)
{
    TRegionCells c;
    // The 300 becomes 255 and the -5 becomes 0, which leaves x 10..255 and y 0..20, or 246 * 21
    // cells.
    ScanInclusiveRectangle(c, {300, -5}, {10, 20});
    EXPECT_EQ(CountCells(c), (255 - 10 + 1) * 21);
    EXPECT_TRUE(In(c, 255, 0));
    EXPECT_TRUE(In(c, 10, 20));
    EXPECT_FALSE(In(c, 9, 20));
    EXPECT_FALSE(In(c, 10, 21));
}

TEST(RegionScan, PolygonSquareEqualsRectangleInBothWindings)
{
    const TRegionCells r = Rect({10, 30}, {50, 90});
    EXPECT_EQ(Polygon({{10, 30}, {50, 30}, {50, 90}, {10, 90}}), r);
    EXPECT_EQ(Polygon({{10, 30}, {10, 90}, {50, 90}, {50, 30}}), r);
}

TEST(RegionScan, PolygonFillsByWindingNotEvenOdd)
{
    // A pentagram: its centre is wound twice, so even-odd would leave it empty.
    const TRegionCells star = Polygon({{128, 10}, {198, 230}, {10, 90}, {246, 90}, {58, 230}});
    EXPECT_TRUE(In(star, 128, 128));
    // Twice round the same square still fills it once.
    const TRegionCells twice =
        Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 20}, {10, 20}});
    EXPECT_EQ(twice, Rect({10, 10}, {20, 20}));
    // A square wound one way inside one wound the other way is a hole.
    const TRegionCells hole = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0},
                                       {20, 20}, {20, 80}, {80, 80}, {80, 20}, {20, 20}});
    // The outer square contributes one turn and the inner one the opposite turn, so the sum is 0
    // at (50, 50). The link between (0, 0) and (20, 20) is walked in both directions and cancels
    // out.
    EXPECT_TRUE(In(hole, 10, 50));
    EXPECT_FALSE(In(hole, 50, 50));
}

TEST(RegionScan, DegeneratePolygonsHaveNoCells)
{
    // No points, a single segment and three points on one line all enclose no area.
    EXPECT_EQ(CountCells(Polygon({})), 0);
    EXPECT_EQ(CountCells(Polygon({{1, 1}, {100, 100}})), 0);
    EXPECT_EQ(CountCells(Polygon({{1, 1}, {50, 50}, {100, 100}})), 0);
}

// QRegion's polygon scan with the winding fill follows the same sampling and edge rules; it is an
// independent implementation to compare with, not the one in use.
TEST(RegionScan, PolygonAgreesWithQRegionOnRandomPolygons)
{
    std::mt19937 rng(12345);
    // Coordinates go 20 beyond gate space on each side, so clipping is compared along with the
    // fill.
    std::uniform_int_distribution<int> coord(-20, 275);
    std::uniform_int_distribution<int> count(3, 50);
    for (int round = 0; round < 200; ++round) {
        std::vector<TRegionPoint> pts(size_t(count(rng)));
        QPolygon qp;
        for (auto &p : pts) {
            // A braced list is evaluated from left to right, so x is drawn before y with any
            // compiler.
            p = {coord(rng), coord(rng)};
            qp << QPoint(p.x, p.y);
        }
        const TRegionCells ours = Polygon(pts);
        const TRegionCells theirs = CellsOf(QRegion(qp, Qt::WindingFill));
        // Counting the differing cells keeps a failure message to one number instead of two whole
        // tables.
        int differences = 0;
        for (int i = 0; i < 65536; ++i)
            differences += ours[size_t(i)] != theirs[size_t(i)];
        EXPECT_EQ(differences, 0) << "round " << round;
    }
}

TEST(RegionScan, EllipseIsSymmetricInsideItsHalfOpenBox)
{
    // The boxes cover even and odd sizes, corners in reverse order, a single cell and a narrow box
    // of 2 by 4.
    for (auto [a, b] : {std::pair<TRegionPoint, TRegionPoint>{{0, 0}, {10, 10}},
                        {{20, 40}, {121, 77}},
                        {{200, 3}, {7, 250}},
                        {{5, 5}, {6, 6}},
                        {{5, 5}, {7, 9}}}) {
        const TRegionCells e = Ellipse(a, b);
        const int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
        const int t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
        ASSERT_GT(CountCells(e), 0);
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 256; ++y) {
                if (!In(e, x, y))
                    continue;
                EXPECT_TRUE(x >= l && x < r && y >= t && y < btm) << x << "," << y;
                // The box is half-open, so the mirror of x is l + r - 1 - x: in a box from 0 to
                // 10, column 3 maps to column 6.
                EXPECT_TRUE(In(e, l + r - 1 - x, y));
                EXPECT_TRUE(In(e, x, t + btm - 1 - y));
            }
        // The middle row and column run the whole box.
        EXPECT_TRUE(In(e, l, (t + btm - 1) / 2));
        // The two halvings give both middle rows of an even height, 4 and 5 for 0..10, and the
        // same row for an odd one, 58 for 40..77.
        EXPECT_TRUE(In(e, r - 1, (t + btm) / 2));
        EXPECT_TRUE(In(e, (l + r) / 2, t));
        EXPECT_TRUE(In(e, (l + r - 1) / 2, btm - 1));
    }
    const TRegionCells e = Ellipse({0, 0}, {10, 10});
    EXPECT_FALSE(In(e, 0, 0));
    EXPECT_FALSE(In(e, 9, 9));
    // Measured at cell centres, the top row lies 4.5 from the middle of a circle of radius 5,
    // which leaves a half-width of about 2.18. Column 3 is 1.5 away and in, column 2 is 2.5 away
    // and out.
    EXPECT_TRUE(In(e, 3, 0));
    EXPECT_FALSE(In(e, 2, 0));
    EXPECT_FALSE(In(e, 10, 5));
    EXPECT_EQ(CountCells(Ellipse({3, 3}, {3, 50})), 0);
}

TEST(RegionScan, EllipseIsCloseToQRegionEllipse)
{
    // QRect takes a width and a height, so 30 + 150 and 50 + 90 give the corner (180, 140) used
    // below.
    const TRegionCells q = CellsOf(QRegion(QRect(30, 50, 150, 90), QRegion::Ellipse));
    const TRegionCells e = Ellipse({30, 50}, {180, 140});
    int differences = 0, cells = 0;
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            differences += In(e, x, y) != In(q, x, y);
            cells += In(e, x, y);
        }
    // The ellipse has about 10600 cells, so roughly 212 may differ.
    EXPECT_LT(differences, cells / 50); // only border cells may differ
}
