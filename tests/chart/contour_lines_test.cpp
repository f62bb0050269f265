#include <gtest/gtest.h>

#include <algorithm>

#include "platform/chart/contour_lines.h"
#include "platform/chart/contour_series.h"

using namespace chart;

namespace {

TValueGrid Grid(int nx, int nz, std::vector<double> values)
{
    return TValueGrid{nx, nz, std::move(values)};
}

// Segment ends, each pair ordered, the list sorted: comparison independent of direction.
std::vector<std::pair<QPointF, QPointF>> Normalised(const std::vector<QLineF> &segments)
{
    auto less = [](const QPointF &a, const QPointF &b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); };
    std::vector<std::pair<QPointF, QPointF>> out;
    for (const QLineF &s : segments) {
        QPointF a = s.p1(), b = s.p2();
        if (less(b, a))
            std::swap(a, b);
        out.emplace_back(a, b);
    }
    std::sort(out.begin(), out.end(), [&](const auto &l, const auto &r) {
        return less(l.first, r.first) || (l.first == r.first && less(l.second, r.second));
    });
    return out;
}

TEST(MarchingSquares, OneCornerAboveCutsItsTwoEdges)
{
    // value(i, j): (0,0)=8, others 0; level 2 crosses at a quarter of each edge from the corner.
    const auto segments = ContourSegments(Grid(2, 2, {8, 0, 0, 0}), 2);
    ASSERT_EQ(segments.size(), 1u);
    const auto n = Normalised(segments);
    EXPECT_EQ(n[0].first, QPointF(0, 0.75));
    EXPECT_EQ(n[0].second, QPointF(0.75, 0));
}

TEST(MarchingSquares, StepAcrossTheGridGivesAStraightLine)
{
    // Columns 0 and 1 are 0, column 2 is 10: level 5 lies halfway between columns 1 and 2.
    const auto segments = ContourSegments(Grid(3, 3, {0, 0, 10, 0, 0, 10, 0, 0, 10}), 5);
    const auto n = Normalised(segments);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].first, QPointF(1.5, 0));
    EXPECT_EQ(n[0].second, QPointF(1.5, 1));
    EXPECT_EQ(n[1].first, QPointF(1.5, 1));
    EXPECT_EQ(n[1].second, QPointF(1.5, 2));
}

TEST(MarchingSquares, PeakGivesAClosedDiamond)
{
    // A single peak of 4 in a 3 × 3 grid: level 1 crosses each of the four arms at 1/4.
    const auto segments = ContourSegments(Grid(3, 3, {0, 0, 0, 0, 4, 0, 0, 0, 0}), 1);
    ASSERT_EQ(segments.size(), 4u);
    // Every end point is shared by exactly two segments: the ring is closed.
    std::vector<QPointF> ends;
    for (const QLineF &s : segments) {
        ends.push_back(s.p1());
        ends.push_back(s.p2());
    }
    for (const QPointF &expected : {QPointF(1, 0.25), QPointF(1.75, 1), QPointF(1, 1.75), QPointF(0.25, 1)})
        EXPECT_EQ(std::count(ends.begin(), ends.end(), expected), 2) << expected.x() << "," << expected.y();
}

TEST(MarchingSquares, SaddleResolvedByTheCentre)
{
    // Diagonal corners (0,0) and (1,1) high. Mean 5 >= level 4 joins them across the cell:
    // the cuts isolate the two low corners.
    const TValueGrid saddle = Grid(2, 2, {10, 0, 0, 10});
    auto joined = Normalised(ContourSegments(saddle, 4));
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0], std::make_pair(QPointF(0, 0.6), QPointF(0.4, 1))); // around (0,1)
    EXPECT_EQ(joined[1], std::make_pair(QPointF(0.6, 0), QPointF(1, 0.4))); // around (1,0)
    // Mean 5 < level 6: the high corners are cut off each on its own.
    auto apart = Normalised(ContourSegments(saddle, 6));
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[0], std::make_pair(QPointF(0, 0.4), QPointF(0.4, 0))); // around (0,0)
    EXPECT_EQ(apart[1], std::make_pair(QPointF(0.6, 1), QPointF(1, 0.6))); // around (1,1)
}

TEST(MarchingSquares, LevelsOutsideTheValuesGiveNothing)
{
    const TValueGrid g = Grid(3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(ContourSegments(g, 10).empty());
    EXPECT_TRUE(ContourSegments(g, 0).empty()); // every corner inside
}

TEST(MarchingSquares, DegenerateGridsGiveNothing)
{
    EXPECT_TRUE(ContourSegments(Grid(1, 5, {1, 2, 3, 4, 5}), 2).empty());
    EXPECT_TRUE(ContourSegments(Grid(3, 3, {1, 2}), 1.5).empty()); // fewer values than cells
}

TEST(ContourGrid, CellsPlacedByColumnAndRowMissingOnesZeroOutsideIgnored)
{
    TContourSeries series;
    series.NumXValues = 3;
    series.NumZValues = 2;
    series.XValues.Order = loNone;
    series.AddXYZ(2, 7, 1);
    series.AddXYZ(0, 3, 0);
    series.AddXYZ(5, 9, 0);  // outside
    series.AddXYZ(1, 4, -1); // outside
    const TValueGrid g = series.BuildGrid();
    EXPECT_EQ(g.values, (std::vector<double>{3, 0, 0, 0, 0, 7}));
}

TEST(ContourGrid, HugeCountsAreCapped)
{
    TContourSeries series;
    series.NumXValues = 1 << 30;
    series.NumZValues = 2;
    const TValueGrid g = series.BuildGrid();
    EXPECT_EQ(g.nx, TGridSeries::kMaxGridSide);
}

} // namespace
