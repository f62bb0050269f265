/*
 * Checks the arithmetic of a single axis without a chart: values to pixels and back, major ticks,
 * minor ticks and the choice of an increment. Each test sets the range and pixel span directly
 * through the Axis helper, where a chart would do so during layout, and then compares results with
 * numbers worked out by hand. The mapping cases run as a table through one parameterised test;
 * rounding, empty ranges and logarithms have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/chart/chart_axis.h"

using namespace chart;

namespace {

// Start and end are the left and right pixel of a bottom axis, but the top and bottom pixel of a
// left one, whose minimum lies at the end.
TChartAxis Axis(TAxisKind kind, double minimum, double maximum, int start, int end, bool log = false)
{
    TChartAxis axis(kind);
    axis.Logarithmic = log;
    axis.SetCurrentRange(minimum, maximum);
    axis.SetPixelSpan(start, end);
    return axis;
}

struct MappingCase
{
    TAxisKind kind;
    double minimum, maximum;
    int start, end;
    bool log;
    double value;
    double expectedPosition;
    // googletest finds this function by its name and argument type and uses it to describe a
    // failing case; without it the bytes of the struct would be printed.
    friend void PrintTo(const MappingCase &c, std::ostream *os)
    {
        *os << int(c.kind) << (c.log ? " log " : " ") << c.minimum << ".." << c.maximum << " @" << c.value;
    }
};

class AxisMapping : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(AxisMapping, ValueToPixelAndBack)
{
    const MappingCase &c = GetParam();
    const TChartAxis axis = Axis(c.kind, c.minimum, c.maximum, c.start, c.end, c.log);
    EXPECT_NEAR(axis.CalcPosValueF(c.value), c.expectedPosition, 1e-9);
    // Goes back from the unrounded position, since a whole pixel would lose the fraction. The
    // tolerance grows with the value above 1.
    EXPECT_NEAR(axis.CalcPosPoint(axis.CalcPosValueF(c.value)), c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
}

// Worked examples: on the bottom axis 256 is a quarter of 1024, so 40 + 512 / 4 = 168. On the left
// axis 64 lies 64 pixels above 266, at 202. On the logarithmic one 100 is two of four decades up,
// so 400 - 200 = 200.
INSTANTIATE_TEST_SUITE_P(
    Axes, AxisMapping,
    ::testing::Values(
        // Bottom runs left to right: the minimum at the start pixel.
        MappingCase{TAxisKind::Bottom, 0, 1024, 40, 552, false, 0, 40},
        MappingCase{TAxisKind::Bottom, 0, 1024, 40, 552, false, 1024, 552},
        MappingCase{TAxisKind::Bottom, 0, 1024, 40, 552, false, 256, 168},
        MappingCase{TAxisKind::Bottom, -50, 50, 0, 100, false, 25, 75},
        // Left runs bottom to top: the minimum at the end (bottom) pixel.
        MappingCase{TAxisKind::Left, 0, 256, 10, 266, false, 0, 266},
        MappingCase{TAxisKind::Left, 0, 256, 10, 266, false, 256, 10},
        MappingCase{TAxisKind::Left, 0, 256, 10, 266, false, 64, 202},
        // Depth runs front to back.
        MappingCase{TAxisKind::Depth, 0, 31, 0, 62, false, 31, 62},
        MappingCase{TAxisKind::Depth, 0, 31, 0, 62, false, 10, 20},
        // Logarithmic: decades equally spaced.
        MappingCase{TAxisKind::Left, 1, 10000, 0, 400, true, 100, 200},
        MappingCase{TAxisKind::Left, 1, 10000, 0, 400, true, 10, 300},
        MappingCase{TAxisKind::Bottom, 1, 1000, 0, 300, true, 1000, 300}));

TEST(AxisMappingEdges, IntegerPositionRoundsHalfToEvenAndStaysFinite)
{
    const TChartAxis axis = Axis(TAxisKind::Bottom, 0, 4, 0, 2); // 0.5 pixel per unit
    EXPECT_EQ(axis.CalcPosValue(1), 0);   // 0.5 -> 0
    EXPECT_EQ(axis.CalcPosValue(3), 2);   // 1.5 -> 2
    // Converting so large a double to int would be undefined, so the position is limited first.
    EXPECT_EQ(axis.CalcPosValue(1e300), 10000000); // clamped, no overflow
}

// A range of width zero would lead to a division by zero. All values land on the pixel of the
// minimum, 110 at the bottom of this left axis, and a single tick remains.
TEST(AxisMappingEdges, EmptyRangeMapsEverythingToTheStart)
{
    const TChartAxis axis = Axis(TAxisKind::Left, 0, 0, 10, 110);
    EXPECT_EQ(axis.CalcPosValue(0), 110);
    EXPECT_EQ(axis.CalcPosValue(5), 110);
    EXPECT_EQ(axis.MajorTickValues(), std::vector<double>{0});
}

// Zero and negative numbers have no logarithm; they are drawn at the bottom pixel, where the
// minimum 1 lies.
TEST(AxisMappingEdges, LogAxisPutsNonPositiveValuesAtTheMinimum)
{
    const TChartAxis axis = Axis(TAxisKind::Left, 1, 100, 0, 200, true);
    EXPECT_EQ(axis.CalcPosValue(0), 200);
    EXPECT_EQ(axis.CalcPosValue(-3), 200);
}

TEST(AxisTicks, IncrementsOfTheHistogramScales)
{
    TChartAxis axis = Axis(TAxisKind::Bottom, 0, 1024, 0, 500);
    axis.SetCurrentIncrement(1024 / 4.0);
    EXPECT_EQ(axis.MajorTickValues(), (std::vector<double>{0, 256, 512, 768, 1024}));

    axis.SetCurrentIncrement(1024 / 3.0);
    const std::vector<double> thirds = axis.MajorTickValues();
    ASSERT_EQ(thirds.size(), 4u); // the top tick survives the rounding of 3 × 341.33…
    EXPECT_NEAR(thirds[1], 341.333333, 1e-5);
    EXPECT_NEAR(thirds[3], 1024, 1e-9);

    // The step is cut from 204.8 to 204, so the last tick is 5 × 204 = 1020, short of the maximum;
    // no tick is added at 1024.
    axis.SetCurrentIncrement(std::trunc(1024 / 5.0));
    EXPECT_EQ(axis.MajorTickValues(), (std::vector<double>{0, 204, 408, 612, 816, 1020}));
}

// Ticks are multiples of the increment and do not start at the minimum: 13 leads to 20, and 70 is
// already past 61.
TEST(AxisTicks, FirstTickIsTheFirstMultipleInsideTheRange)
{
    TChartAxis axis = Axis(TAxisKind::Left, 13, 61, 0, 100);
    axis.SetCurrentIncrement(10);
    EXPECT_EQ(axis.MajorTickValues(), (std::vector<double>{20, 30, 40, 50, 60}));
}

// The range holds 10^15 steps, which would exhaust memory if each became a tick.
TEST(AxisTicks, TinyIncrementIsBounded)
{
    TChartAxis axis = Axis(TAxisKind::Left, 0, 1e9, 0, 100);
    axis.SetCurrentIncrement(1e-6);
    EXPECT_LE(axis.MajorTickValues().size(), 2000u);
}

TEST(AxisTicks, LogAxisTicksAtDecades)
{
    const TChartAxis axis = Axis(TAxisKind::Left, 0.5, 2000, 0, 300, true);
    EXPECT_EQ(axis.MajorTickValues(), (std::vector<double>{1, 10, 100, 1000}));
    // Minor ticks of a log axis at 2..9 of each decade.
    const std::vector<int> minors = axis.MinorTickPositions({1, 10});
    ASSERT_EQ(minors.size(), 8u);
    EXPECT_EQ(minors[0], axis.CalcPosValue(2));
    EXPECT_EQ(minors[7], axis.CalcPosValue(9));
}

TEST(AxisTicks, MinorTicksEvenlySpacedByDefault)
{
    TChartAxis axis = Axis(TAxisKind::Bottom, 0, 100, 0, 400);
    axis.MinorTickCount = 3;
    // Three ticks cut each interval into four parts. The majors lie at pixels 0, 200 and 400, so
    // the parts are 50 pixels wide, and the majors themselves are left out.
    EXPECT_EQ(axis.MinorTickPositions({0, 50, 100}), (std::vector<int>{50, 100, 150, 250, 300, 350}));
}

TEST(AxisTicks, MinorTickHookMovesEachTick)
{
    // The log-decade placement of the plots: lowMajor + Round(distance × fraction[k]).
    static const double fraction[10] = {0, 0.301, 0.301, 0.477, 0.602, 0.698, 0.778, 0.845, 0.903, 0.954};
    TChartAxis axis = Axis(TAxisKind::Left, 0, 1024, 0, 256);
    axis.MinorTickCount = 9;
    std::vector<int> seenK;
    // k counts from 1, and low and high are the pixels of the two majors around the tick. The
    // value left in position is the one returned.
    axis.OnMinorTickPosition = [&](const TChartAxis &, int k, int low, int high, int &position) {
        seenK.push_back(k);
        position = low + int(std::nearbyint((high - low) * fraction[k]));
    };
    const std::vector<int> minors = axis.MinorTickPositions({0, 256});
    ASSERT_EQ(minors.size(), 9u);
    // The distance is 192 - 256 = -64, so the ticks climb: -19 gives pixel 237 for the first, -61
    // gives 195 for the last.
    EXPECT_EQ(seenK, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // On the left axis the lower value is the lower pixel row: 256 at the bottom, 192 above.
    EXPECT_EQ(minors[0], 256 + int(std::nearbyint(-64 * 0.301)));
    EXPECT_EQ(minors[8], 256 + int(std::nearbyint(-64 * 0.954)));
}

TEST(AxisTicks, ChooseIncrementPicksRoundStepsThatKeepLabelsApart)
{
    // One pixel is two units, so 40 pixels between labels ask for 80 units, which is rounded up to
    // the next round step.
    TChartAxis axis = Axis(TAxisKind::Bottom, 0, 1000, 0, 500);
    EXPECT_DOUBLE_EQ(axis.ChooseIncrement(40), 100); // 80 units wanted -> 100
    EXPECT_DOUBLE_EQ(axis.ChooseIncrement(20), 50);  // 40 -> 50
    EXPECT_DOUBLE_EQ(axis.ChooseIncrement(8), 20);   // 16 -> 20
    axis.Increment = 256;
    EXPECT_DOUBLE_EQ(axis.ChooseIncrement(40), 256); // a fixed increment that fits stands
    // 10 units take 5 pixels; doubling goes 20, 40, 80 and stops at 80, which takes the 40 pixels
    // asked for. The result is a multiple of the set increment and need not be a round step.
    axis.Increment = 10;
    EXPECT_DOUBLE_EQ(axis.ChooseIncrement(40), 80); // doubled until labels fit
}

} // namespace
