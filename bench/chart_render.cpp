// Rendering speed of the chart engine: the dense 2D plot (one rectangle pointer per cell of
// a 256 × 256 matrix), a histogram line of 1,024 channels and a contour of a 256 × 256
// grid with 10 levels, each a whole chart (axes, labels, legend) drawn into 800 × 600.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <cmath>

#include "platform/chart/chart.h"
#include "platform/chart/contour_series.h"
#include "platform/chart/fast_line_series.h"
#include "platform/chart/point_series.h"

using namespace chart;

namespace {

void EnsureApplication()
{
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must be static and not locals.
    static int argc = 1;
    static char name[] = "bench_chart_render";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Two Gaussian hills: height 1000 at (90, 140) with a spread of 30, and height 600 at (180, 70)
// with a spread of 20. They lie far enough apart that the sum hardly exceeds 1000 at the higher
// peak.
double Density(int x, int y)
{
    const double a = std::exp(-((x - 90.0) * (x - 90.0) + (y - 140.0) * (y - 140.0)) / (2 * 30.0 * 30.0));
    const double b = std::exp(-((x - 180.0) * (x - 180.0) + (y - 70.0) * (y - 70.0)) / (2 * 20.0 * 20.0));
    return 1000 * a + 600 * b;
}

void PointChart(TChart &chart)
{
    auto &points = chart.AddSeries<TPointSeries>();
    points.ShowInLegend = false;
    points.Pointer.PenVisible = false;
    points.XValues.Order = loNone;
    std::vector<double> xs, ys;
    xs.reserve(65536);
    ys.reserve(65536);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            xs.push_back(x);
            ys.push_back(y);
            // Eight colour steps of 125 each. A density of 600 gives level 4 and the colour (128,
            // 127, 128); the peak would give 8 and is held at 7, which keeps red at 224 and green
            // at 31.
            const int level = std::min(7, int(Density(x, y) / 125));
            points.Colors.push_back(qRgb(level * 32, 255 - level * 32, 128));
        }
    points.XValues.Assign(std::move(xs));
    points.YValues.Assign(std::move(ys));
    chart.BottomAxis.SetMinMax(0, 256);
    chart.LeftAxis.SetMinMax(0, 256);
    // The cell size follows the chart rectangle at each draw, so it fits whatever size is drawn. A
    // width of 700 gives int(2.73) + 1 = 3, and the result is at least 1 even when a cell is
    // narrower than a pixel.
    chart.OnBeforeDrawSeries = [&points](TChart &c, QPainter &) {
        points.Pointer.HorizSize = int(c.ChartRect().width() / 256.0) + 1;
        points.Pointer.VertSize = int(c.ChartRect().height() / 256.0) + 1;
    };
}

void LineChart(TChart &chart)
{
    auto &line = chart.AddSeries<TFastLineSeries>();
    line.Title = QStringLiteral("overlay");
    line.XValues.Order = loNone;
    // The integer division gives four neighbouring channels the same height: channels 360 to 363
    // all read x = 90, the peak of 1000, which stays below the axis end of 1100.
    for (int i = 0; i < 1024; ++i)
        line.AddXY(i, std::round(Density(i / 4, 140)));
    chart.BottomAxis.SetMinMax(0, 1024);
    chart.BottomAxis.Increment = 256;
    chart.LeftAxis.SetMinMax(0, 1100);
}

void ContourChart(TChart &chart)
{
    auto &contour = chart.AddSeries<TContourSeries>();
    contour.Title = QStringLiteral("contour");
    // Must match the loops below, which add one point per grid cell. The density goes in as the Y
    // value, while x and z are the grid position.
    contour.NumXValues = contour.NumZValues = 256;
    contour.XValues.Order = loNone;
    for (int x = 0; x < 256; ++x)
        for (int z = 0; z < 256; ++z)
            contour.AddXYZ(x, std::round(Density(x, z)), z);
    // Levels run from 100 to 1000 and hues from 30 to 300. The lower hill reaches level 600; the
    // top level is met only at the single cell (90, 140).
    for (int i = 1; i <= 10; ++i)
        contour.AddLevel(i * 100, QColor::fromHsv(i * 30, 255, 200));
    chart.BottomAxis.SetMinMax(0, 256);
    chart.LeftAxis.SetMinMax(0, 256);
}

// The chart is built once before the loop, so only clearing the image and drawing are timed.
void RenderImage(benchmark::State &state, void (*build)(TChart &))
{
    EnsureApplication();
    TChart chart;
    build(chart);
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.Draw(painter, image.rect());
        // Ends painting before the pixels are read and before the next iteration opens a new
        // painter on the same image.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// Records the drawing commands into a new QPicture each time instead of filling pixels; set
// against RenderImage with the same chart, it shows what the pixel work adds.
void RenderPicture(benchmark::State &state, void (*build)(TChart &))
{
    EnsureApplication();
    TChart chart;
    build(chart);
    for (auto _ : state) {
        QPicture picture = chart.RenderPicture(QSize(800, 600));
        benchmark::DoNotOptimize(picture.size());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PointSeries65536Image(benchmark::State &state) { RenderImage(state, PointChart); }
void BM_FastLine1024Image(benchmark::State &state) { RenderImage(state, LineChart); }
void BM_Contour256x256Levels10Image(benchmark::State &state) { RenderImage(state, ContourChart); }
void BM_PointSeries65536Picture(benchmark::State &state) { RenderPicture(state, PointChart); }

} // namespace

BENCHMARK(BM_PointSeries65536Image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLine1024Image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contour256x256Levels10Image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointSeries65536Picture)->Unit(benchmark::kMillisecond);
