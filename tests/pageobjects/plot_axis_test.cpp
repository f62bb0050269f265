// Tick labels, increments, minor ticks and dash patterns of the plots' axes and lines, read
// back through the chart as it draws them.

#include "plot_fixture.h"

#include "pageobjects/line_drawing.h"
#include "pageobjects/plot_axis_labels.h"
#include "platform/chart/chart.h"
#include "platform/chart/line_dda.h"

#include <QPainter>

namespace {

constexpr int32_t kFSC = 1, kFL1 = 3, kFL2 = 4;

struct LabelCase
{
    const char *name;
    int32_t parameter;
    Tscale scale;
    std::vector<std::pair<double, QString>> labels; // axis value -> text
};

class HistogramLabels : public PlotFixture, public ::testing::WithParamInterface<LabelCase>
{
};

// The bottom labels of a histogram of data1 (R 1024 for every parameter) at 1024 bins.
TEST_P(HistogramLabels, StandForTheChannelOrDecade)
{
    const LabelCase &c = GetParam();
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), c.parameter);
    plot->plotOptionsFcs.Setxscale(c.scale);
    const chart::TChart &chart = plot->Chart();
    for (const auto &[value, text] : c.labels)
        EXPECT_EQ(chart.AxisLabel(chart.BottomAxis, value), text) << "at " << value;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, HistogramLabels,
    ::testing::Values(
        // The top label of a linear axis shows R - 1.
        LabelCase{"linear", kFSC, scl_lin, {{0, "0"}, {256, "256"}, {512, "512"}, {768, "768"}, {1024, "1023"}}},
        // Only the decades carry labels; 10E1 draws as 10 with a raised 1.
        LabelCase{"decades",
                  kFL1,
                  scl_log4,
                  {{0, "10E0"}, {128, ""}, {256, "10E1"}, {512, "10E2"}, {640, ""}, {768, "10E3"}, {1024, "10E4"}}},
        // Linear data on a log axis: the linear channel at each decade.
        LabelCase{"linear data on three decades",
                  kFSC,
                  scl_log3,
                  {{0, "1"}, {1024.0 / 3, "10"}, {2048.0 / 3, "102"}, {1024, "1023"}}},
        LabelCase{"linear data on four decades", kFSC, scl_log4, {{0, "0"}, {256, "1"}, {512, "10"}, {768, "102"}, {1024, "1023"}}}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A calibrated label converts the value the label stands for: the decade 10 (drawn "10E1")
// converts 10, not the 101 its text would read as.
TEST_F(PlotFixture, CalibratedHistogramLabelsConvertTheDecadeValue)
{
    TChannelCalibrationItem &c = *calibrations.Add();
    c.forParm = kFL1;
    c.slope = 1;
    c.intercept = 0;
    c.pRatio = 2;
    c.useMe = true;
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    plot->plotOptionsFcs.Setxscale(scl_log4);
    const chart::TChart &chart = plot->Chart();
    const QStringList expected{"0", "5", "50", "500", "5000"};
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(chart.AxisLabel(chart.BottomAxis, 256.0 * i), expected[i]) << i;
    EXPECT_EQ(chart.AxisLabel(chart.BottomAxis, 128), QString()) << "empty labels stay empty";

    // Not calibrated on a linear axis, nor when the plot does not use the calibration.
    plot->plotOptionsFcs.Setxscale(scl_lin);
    EXPECT_EQ(chart.AxisLabel(chart.BottomAxis, 256), QStringLiteral("256"));
    TPlotOptionsFcs1D options = plot->plotOptionsFcs1D;
    options.UseCalibAxis = false;
    plot->SetplotOptionsFcs1D(options);
    plot->plotOptionsFcs.Setxscale(scl_log4);
    EXPECT_EQ(chart.AxisLabel(chart.BottomAxis, 256), QStringLiteral("10E1"));
}

// A 2D plot at 256 bins: linear, linear data on four decades, data the file records on four
// decades, and a calibrated axis.
TEST_F(PlotFixture, TwoDLabelsOnBothAxes)
{
    TChannelCalibrationItem &c = *calibrations.Add();
    c.forParm = kFL2;
    c.slope = 1;
    c.intercept = 0;
    c.pRatio = 2;
    c.useMe = true;
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kFL2);
    TPlotOptionsFcs2D options;
    options.Assign(plot->plotOptionsFcs2D);
    options.UseCalibAxes = false;
    plot->SetplotOptionsFcs2D(options);
    const chart::TChart &chart = plot->Chart();
    const std::vector<double> bins{0, 64, 128, 192, 256};
    const auto labels = [&](const chart::TChartAxis &axis) {
        QStringList out;
        for (double b : bins)
            out << chart.AxisLabel(axis, b);
        return out;
    };
    EXPECT_EQ(labels(chart.BottomAxis), (QStringList{"0", "256", "512", "768", "1023"}));
    plot->plotOptionsFcs.Setxscale(scl_log4);
    EXPECT_EQ(labels(chart.BottomAxis), (QStringList{"0", "1", "10", "102", "1023"}));
    plot->plotOptionsFcs.Setyscale(scl_log4);
    EXPECT_EQ(labels(chart.LeftAxis), (QStringList{"10E0", "10E1", "10E2", "10E3", "10E4"}));
    EXPECT_EQ(chart.AxisLabel(chart.LeftAxis, 32), QString());
    options.UseCalibAxes = true;
    plot->SetplotOptionsFcs2D(options);
    EXPECT_EQ(labels(chart.LeftAxis), (QStringList{"0", "5", "50", "500", "5000"}));
}

// The chart's label texts before any data file: the chart's own.
TEST_F(PlotFixture, LabelsWithoutAFileAreTheChartsOwn)
{
    auto plot = NewHistogram();
    const chart::TChart &chart = plot->Chart();
    EXPECT_EQ(chart.AxisLabel(chart.BottomAxis, 512), QStringLiteral("512"));
}

struct IncrementCase
{
    Tscale scale;
    int32_t tickMarks;
    double increment;
    int minorTicks;
};

// Bottom increments of a histogram at 1024 bins; 0 tick marks leaves the chart its own step.
TEST_F(PlotFixture, HistogramIncrements)
{
    for (const IncrementCase &c : {IncrementCase{scl_lin, 4, 256, 3}, IncrementCase{scl_lin, 5, 204, 3},
                                   IncrementCase{scl_lin, 0, 0, 3}, IncrementCase{scl_lin, -2, 0, 3},
                                   IncrementCase{scl_log3, 4, 1024.0 / 3, 9}, IncrementCase{scl_log4, 4, 256, 9}}) {
        auto plot = NewHistogram();
        TPlotOptionsBasic basic = plot->plotOptionsBasic;
        basic.bottomAxisOptions.numTickMarks = c.tickMarks;
        plot->SetplotOptionsBasic(basic);
        AddOverlay(*plot, Data1File(), kFSC);
        plot->plotOptionsFcs.Setxscale(c.scale);
        RenderPlot(*plot);
        const chart::TChartAxis &axis = plot->Chart().BottomAxis;
        EXPECT_DOUBLE_EQ(axis.Increment, c.increment) << int(c.scale) << " " << c.tickMarks;
        EXPECT_EQ(axis.MinorTickCount, c.minorTicks);
        EXPECT_EQ(axis.LabelsExponent, c.scale != scl_lin);
        EXPECT_DOUBLE_EQ(axis.Maximum, 1024);
        if (c.increment == 0) {
            EXPECT_GT(axis.CurrentIncrement(), 0) << "the chart chose a step";
        }
    }
}

// Minor ticks of a logarithmic axis at log10 2 ... 9 of each decade (rounded half to even);
// a linear axis keeps the chart's even spacing.
TEST_F(PlotFixture, MinorTicksOfALogAxisFollowTheLogarithms)
{
    EXPECT_EQ(LogMinorTickPosition(1, 100, 200, 0), 130);
    EXPECT_EQ(LogMinorTickPosition(7, 100, 200, 0), 184); // 84.5 rounds to 84
    EXPECT_EQ(LogMinorTickPosition(9, 100, 200, 0), 195);
    EXPECT_EQ(LogMinorTickPosition(10, 100, 200, 7), 7);

    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    plot->plotOptionsFcs.Setxscale(scl_log4);
    RenderPlot(*plot);
    const chart::TChartAxis &axis = plot->Chart().BottomAxis;
    const std::vector<double> majors = axis.MajorTickValues();
    ASSERT_EQ(majors, (std::vector<double>{0, 256, 512, 768, 1024}));
    const std::vector<int> minors = axis.MinorTickPositions(majors);
    ASSERT_EQ(minors.size(), 4u * 9u);
    const int low = axis.CalcPosValue(0), high = axis.CalcPosValue(256);
    const double fractions[] = {0.301, 0.301, 0.477, 0.602, 0.698, 0.778, 0.845, 0.903, 0.954};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(minors[size_t(k)], low + int(std::nearbyint((high - low) * fractions[k]))) << k;

    plot->plotOptionsFcs.Setxscale(scl_lin);
    RenderPlot(*plot);
    const std::vector<double> linearMajors = axis.MajorTickValues();
    const std::vector<int> even = axis.MinorTickPositions(linearMajors);
    const int a = axis.CalcPosValue(linearMajors[0]), b = axis.CalcPosValue(linearMajors[1]);
    EXPECT_EQ(even[0], a + int(std::nearbyint((b - a) / 4.0)));
}

// The dash patterns, traced over two segments: the pattern runs on across the joint.
TEST(LineDrawing, PatternsRunOnFromSegmentToSegment)
{
    const auto runs = [](std::initializer_list<std::pair<bool, int>> spans, int length) {
        QString s;
        while (s.size() < length)
            for (const auto &[on, n] : spans)
                s += QString(n, on ? QChar('x') : QChar('.'));
        return s.left(length);
    };
    struct Case
    {
        TPenStyle style;
        QString expected;
    };
    const int length = 80;
    const Case cases[] = {
        {psDash, runs({{false, 15}, {true, 15}}, length)},
        {psDot, QString(3, QChar('.')) + runs({{true, 4}, {false, 4}}, length - 3)},
        {psDashDot, runs({{true, 15}, {false, 5}, {true, 3}, {false, 6}}, length)},
        {psDashDotDot, runs({{true, 15}, {false, 5}, {true, 3}, {false, 5}, {true, 3}, {false, 6}}, length)},
        {psClear, QString(length, QChar('.'))},
    };
    for (const Case &c : cases) {
        tMyFastLineSeries series;
        series.Color = Qt::black;
        series.SetPattern(c.style);
        ASSERT_TRUE(series.OnDrawPixel);
        QImage image(length, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // Two segments meeting at x 37; each traced without its end point.
            chart::TraceLine(0, 0, 37, 0, [&](int x, int y) { series.OnDrawPixel(painter, x, y); });
            chart::TraceLine(37, 0, length, 0, [&](int x, int y) { series.OnDrawPixel(painter, x, y); });
        }
        QString drawn;
        for (int x = 0; x < length; ++x)
            drawn += image.pixelColor(x, 0) == Qt::black ? QChar('x') : QChar('.');
        EXPECT_EQ(drawn, c.expected) << int(c.style);
    }
    tMyFastLineSeries solid;
    solid.SetPattern(psSolid);
    EXPECT_FALSE(solid.OnDrawPixel) << "solid lines are drawn with the pen";
}

} // namespace
