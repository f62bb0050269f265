/*
 * Checks the text of axis labels from the number to the drawn ink, and the hooks through which a
 * program changes labels and minor ticks. The format and exponent tests call the free functions
 * directly, without a chart. The hook tests share a fixture that builds a chart from a two-point
 * line with a fixed bottom scale, then lay it out or draw it on an image. A hook has to be set
 * before the layout or drawing that should use it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "chart_test_support.h"
#include "platform/chart/axis_label.h"
#include "platform/chart/chart.h"
#include "platform/chart/chart_axis_painter.h"
#include "platform/chart/fast_line_series.h"

using namespace chart;

namespace {

struct FormatCase
{
    double value;
    double increment;
    const char *text;
};

TEST(AxisLabelFormat, ChartsOwnText)
{
    // The increment decides how many decimals are worth showing: a third of 1024 gets three, steps
    // of 0.05 get two. Values a rounding error away from a tick lose it, and a tiny negative one
    // gives "0" without a minus sign. A million is written out, with no exponent.
    const FormatCase cases[] = {
        {0, 256, "0"},        {1024, 256, "1024"},      {341.3333333, 341.3333333, "341.333"},
        {0.5, 0.1, "0.5"},    {0.25, 0.05, "0.25"},     {-0.0000000001, 1, "0"},
        {2.5, 0.5, "2.5"},    {1e6, 2e5, "1000000"},    {0.001, 0.001, "0.001"},
        {12.0000000001, 2, "12"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(FormatAxisValue(c.value, c.increment).toStdString(), c.text) << c.value;
}

TEST(AxisLabelFormat, ExponentLabelsSplit)
{
    struct Case
    {
        const char *text;
        bool splits;
        const char *mantissa;
        const char *exponent;
    };
    // A label splits if a number stands before the E and an exponent after it, so "Gate E2" stays
    // whole. A lower-case e works too; a plus sign is dropped and a minus sign kept.
    const Case cases[] = {
        {"10E0", true, "10", "0"},   {"10E4", true, "10", "4"},  {"1.5e-3", true, "1.5", "-3"},
        {"10E+2", true, "10", "2"},  {"1023", false, "", ""},    {"", false, "", ""},
        {"E5", false, "", ""},       {"10E", false, "", ""},     {"Gate E2", false, "", ""},
    };
    for (const Case &c : cases) {
        QString mantissa, exponent;
        EXPECT_EQ(SplitExponentLabel(QString::fromUtf8(c.text), mantissa, exponent), c.splits) << c.text;
        if (c.splits) {
            EXPECT_EQ(mantissa.toStdString(), c.mantissa);
            EXPECT_EQ(exponent.toStdString(), c.exponent);
        }
    }
}

TEST(AxisLabelFormat, ExponentLabelIsDrawnRaisedAndNarrower)
{
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    const QFont font(TestFontFamily(), 10);
    const QSizeF plain = AxisLabelSize(QStringLiteral("10E3"), font, false, &device);
    const QSizeF raised = AxisLabelSize(QStringLiteral("10E3"), font, true, &device);
    EXPECT_LT(raised.width(), plain.width()); // "E" is not drawn, the "3" is smaller
    EXPECT_GT(raised.height(), plain.height());

    // The exponent's ink lies above the mantissa's top.
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        DrawAxisLabel(painter, QPointF(40, 20), QStringLiteral("10E3"), font, true, 0);
    }
    // The label is centred on x = 40, so it starts half its width to the left, and the advance of
    // "10" leads from there to the exponent. Both tops start at 100, below the 40 rows of the
    // image; an exponent without ink would keep that value and fail the check.
    int mantissaTop = 100, exponentTop = 100, splitX = 40 - int(raised.width() / 2) +
                                                   int(QFontMetricsF(font, &image).horizontalAdvance(QStringLiteral("10")));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                int &top = x < splitX ? mantissaTop : exponentTop;
                top = std::min(top, y);
            }
    EXPECT_LT(exponentTop, mantissaTop);
}

class AxisLabelHook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any layout, because label sizes depend on the font.
        UseTestFonts(chart);
        auto &line = chart.AddSeries<TFastLineSeries>();
        line.AddXY(0, 0);
        line.AddXY(1024, 100);
        chart.BottomAxis.SetMinMax(0, 1024);
        // Gives five major ticks, 0, 256, 512, 768 and 1024, on which the hook tests rely.
        chart.BottomAxis.Increment = 256;
        chart.BottomAxis.LabelsExponent = true;
    }
    TChart chart;
    QImage device{400, 300, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(AxisLabelHook, HookSeesTheProposedTextAndReplacesIt)
{
    std::vector<std::string> proposed;
    chart.OnGetAxisLabel = [&](const TChartAxis &axis, double value, QString &text) {
        if (&axis != &chart.BottomAxis)
            return;
        proposed.push_back(text.toStdString());
        // Decade labels of a 4-decade axis, blanks elsewhere.
        const int decade = int(value / 256);
        text = std::fmod(value, 256) == 0 ? QStringLiteral("10E%1").arg(decade) : QString();
    };
    chart.CalcLayout(&device, QRect(0, 0, 400, 300));
    // The layout may have asked for labels too; clearing leaves the one proposal made by the
    // direct call below.
    proposed.clear();
    // 512 / 256 gives decade 2. The hook is offered "512" and its own text is what comes back; 100
    // is no multiple of 256 and turns blank.
    EXPECT_EQ(chart.AxisLabel(chart.BottomAxis, 512).toStdString(), "10E2");
    EXPECT_EQ(proposed, std::vector<std::string>{"512"});
    EXPECT_TRUE(chart.AxisLabel(chart.BottomAxis, 100).isEmpty());
}

TEST_F(AxisLabelHook, EmptyLabelsTakeNoSpace)
{
    chart.CalcLayout(&device, QRect(0, 0, 400, 300));
    // Measured with labels first, as the reference for the second layout, in which the hook
    // empties the left axis's texts and leaves the bottom axis alone.
    const int withLabels = AxisSpace(chart, chart.LeftAxis, &device);
    chart.OnGetAxisLabel = [&](const TChartAxis &axis, double, QString &text) {
        if (&axis == &chart.LeftAxis)
            text.clear();
    };
    chart.CalcLayout(&device, QRect(0, 0, 400, 300));
    EXPECT_LT(AxisSpace(chart, chart.LeftAxis, &device), withLabels);
}

TEST_F(AxisLabelHook, MinorTickHookIsUsedWhenDrawing)
{
    int calls = 0;
    chart.BottomAxis.MinorTickCount = 9;
    // The hook leaves the position as proposed and just counts its calls.
    chart.BottomAxis.OnMinorTickPosition = [&](const TChartAxis &, int, int, int, int &) { ++calls; };
    QPainter painter(&device);
    chart.Draw(painter, QRect(0, 0, 400, 300));
    EXPECT_EQ(calls, 4 * 9); // four intervals between the five majors 0..1024
}

} // namespace
