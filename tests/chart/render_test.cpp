/*
 * Renders whole charts and checks the pixels. Scene functions each configure an empty chart; the
 * parameterised tests compare every scene with a golden image and with a replay of its recorded
 * picture. The remaining tests build smaller charts, or reuse a scene, to check drawing hooks,
 * backgrounds, printing, depth and extreme input. Plot positions are read after rendering, because
 * drawing lays the chart out for its target.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "chart_test_support.h"
#include "platform/chart/area_series.h"
#include "platform/chart/chart.h"
#include "platform/chart/contour_series.h"
#include "platform/chart/fast_line_series.h"
#include "platform/chart/point_series.h"
#include "platform/chart/surface_series.h"

using namespace chart;

namespace {

// The goldens have this size, so changing it means writing them all again.
const QSize kGoldenSize(200, 150);

// A bell curve with height 1 at its centre; one width away it has fallen to exp(-0.5), about 0.61.
// Multiplying one in x by one in y makes a round or oval hill.
double Bump(double x, double centre, double width)
{
    return std::exp(-(x - centre) * (x - centre) / (2 * width * width));
}

void BaseLook(TChart &chart)
{
    UseTestFonts(chart, 7);
    chart.Title.Text = QStringList{QStringLiteral("Sample")};
    // Has to follow UseTestFonts, which replaces the title font and would undo the bold.
    chart.Title.Font.setBold(true);
    chart.Legend.SymbolWidth = 10;
    chart.Legend.ShadowSize = 2;
}

// A histogram: filled area behind its outline, and a second overlay as a line.
void HistogramScene(TChart &chart)
{
    BaseLook(chart);
    std::vector<double> x(256), a(256), b(256);
    for (int i = 0; i < 256; ++i) {
        x[i] = i;
        // The second bump still adds about 3 at bin 80, so the curve is 903 high there and stays
        // below the axis maximum of 1000.
        a[i] = std::round(900 * Bump(i, 80, 18) + 300 * Bump(i, 170, 30));
        b[i] = std::round(700 * Bump(i, 120, 25));
    }
    auto &line = chart.AddSeries<TFastLineSeries>();
    line.Color = QColor(0, 0, 128);
    line.XValues.Order = loNone;
    line.XValues.Assign(x);
    line.YValues.Assign(a);
    line.ShowInLegend = false;
    auto &area = chart.AddSeries<TAreaSeries>();
    area.Title = QStringLiteral("tube 1");
    area.Color = QColor(128, 200, 255);
    // The area shares the line's points instead of holding a copy, so the line has to stay on the
    // chart.
    area.DataSource = &line;
    auto &second = chart.AddSeries<TFastLineSeries>();
    second.Title = QStringLiteral("tube 2");
    second.Color = QColor(200, 0, 0);
    second.XValues.Assign(x);
    second.YValues.Assign(b);
    // The order becomes area, first line, second line. Tests that reuse this scene find the first
    // line as Series(1).
    chart.MoveSeries(1, 0); // fills behind lines
    chart.BottomAxis.SetMinMax(0, 256);
    chart.BottomAxis.Increment = 64;
    chart.LeftAxis.SetMinMax(0, 1000);
    chart.LeftAxis.Title.Caption = QStringLiteral("Count");
}

// A 32 × 32 density map: a rectangle pointer per cell, each in its own colour, and
// legend-only series for the levels.
void PointScene(TChart &chart)
{
    BaseLook(chart);
    const QColor levels[] = {QColor(128, 0, 128), QColor(0, 128, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
    auto &points = chart.AddSeries<TPointSeries>();
    points.ShowInLegend = false;
    points.Pointer.PenVisible = false;
    points.Pointer.InflateMargins = false;
    points.XValues.Order = loNone;
    for (int ix = 0; ix < 32; ++ix)
        for (int iy = 0; iy < 32; ++iy) {
            // A main hill of height 1 around (12, 18) and a smaller one of 0.6 around (24, 8).
            const double v = Bump(ix, 12, 5) * Bump(iy, 18, 6) + 0.6 * Bump(ix, 24, 3) * Bump(iy, 8, 3);
            // Nearly empty cells get no point, so the background shows through there.
            if (v < 0.05)
                continue;
            // Four bands of 0.25: a value of 0.6 gives int(2.4) = 2. The peak reaches 4, which the
            // minimum turns into the last valid index, 3.
            const int level = std::min(3, int(v * 4));
            points.AddXY(ix, iy, levels[level].rgba());
        }
    for (int i = 0; i < 4; ++i) {
        auto &legend = chart.AddSeries<TPointSeries>();
        // Yields 0 - 25, 26 - 50, 51 - 75 and 76 - 100; the added 1 keeps neighbouring labels from
        // sharing a number.
        legend.Title = QStringLiteral("%1 - %2").arg(i * 25 + (i ? 1 : 0)).arg((i + 1) * 25);
        legend.Color = levels[i];
        legend.Tag = -1;
        legend.Pointer.PenVisible = false;
    }
    chart.BottomAxis.SetMinMax(0, 32);
    chart.BottomAxis.Increment = 8;
    chart.LeftAxis.SetMinMax(0, 32);
    chart.LeftAxis.Increment = 8;
    // Pointers one cell wide and high (plus one), as the dense plots size them.
    chart.OnBeforeDrawSeries = [&points](TChart &c, QPainter &) {
        // The plot's size is only known once the chart is laid out, so the pointers are sized
        // here, just before the series are drawn. The captured series belongs to the chart and
        // outlives this function, but the hook must not run after it has been removed.
        const QRect r = c.ChartRect();
        // A plot 160 pixels wide gives 160 / 32 + 1 = 6. The extra pixel closes the gaps that
        // rounding leaves between cells, and the lower limit of 1 covers very small plots.
        points.Pointer.HorizSize = std::max(1, int(r.width() / 32.0) + 1);
        points.Pointer.VertSize = std::max(1, int(r.height() / 32.0) + 1);
    };
}

void ContourScene(TChart &chart)
{
    BaseLook(chart);
    auto &contour = chart.AddSeries<TContourSeries>();
    contour.Title = QStringLiteral("contour");
    contour.NumXValues = contour.NumZValues = 32;
    contour.XValues.Order = loNone;
    for (int ix = 0; ix < 32; ++ix)
        for (int iz = 0; iz < 32; ++iz)
            contour.AddXYZ(ix, std::round(100 * Bump(ix, 12, 5) * Bump(iz, 18, 6) + 60 * Bump(ix, 24, 3) * Bump(iz, 8, 3)), iz);
    // The hills are about 100 and 60 high, so levels 5, 20 and 40 cut both, while 80 rings the
    // taller one alone.
    contour.AddLevel(5, QColor(128, 0, 128));
    contour.AddLevel(20, QColor(0, 128, 0));
    contour.AddLevel(40, QColor(0, 0, 255));
    contour.AddLevel(80, QColor(255, 0, 0));
    chart.BottomAxis.SetMinMax(0, 32);
    // The left axis shows the grid's z rows here, not the heights, hence 0 to 32.
    chart.LeftAxis.SetMinMax(0, 32);
}

void SurfaceScene(TChart &chart)
{
    BaseLook(chart);
    chart.Legend.SymbolWidth = 0;
    // The values fill the options by position, so reordering those members would change the view
    // without a compile error where the types still fit.
    chart.View3DOptions = {true, 15, 90, 325, 345, 0, 0, 15};
    auto &surface = chart.AddSeries<TSurfaceSeries>();
    surface.Title = QStringLiteral("surface");
    // Sixteen columns and rows are the positions 0 to 15, which the bottom and depth axes below
    // match.
    surface.NumXValues = surface.NumZValues = 16;
    surface.TimesZOrder = 20;
    for (int ix = 0; ix < 16; ++ix)
        for (int iz = 0; iz < 16; ++iz)
            surface.AddXYZ(ix, std::round(50 * Bump(ix, 6, 3) * Bump(iz, 9, 3)), iz);
    chart.BottomAxis.SetMinMax(0, 15);
    chart.DepthAxis.SetMinMax(0, 15);
    chart.DepthAxis.Visible = true;
    chart.LeftAxis.Title.Caption = QStringLiteral("# Events");
}

void Line3DScene(TChart &chart)
{
    BaseLook(chart);
    chart.View3DOptions = {true, 15, 100, 340, 345, 0, 0, 15};
    auto &line = chart.AddSeries<TFastLineSeries>();
    line.Title = QStringLiteral("tube 1");
    line.Color = QColor(0, 0, 160);
    for (int i = 0; i < 128; ++i)
        line.AddXY(i, std::round(500 * Bump(i, 50, 12) + 200 * Bump(i, 95, 8)));
    chart.BottomAxis.SetMinMax(0, 128);
    chart.BottomAxis.Increment = 32;
    // The larger peak is about 500, which leaves free room under the top of the axis.
    chart.LeftAxis.SetMinMax(0, 600);
    chart.LeftAxis.GridVisible = true;
}

// Gradient, boxed titles, legend below, grid and decade labels with raised exponents.
void OptionsScene(TChart &chart)
{
    BaseLook(chart);
    chart.Background.Gradient = {true, QColor(255, 255, 255), QColor(160, 200, 255), gdTopBottom};
    chart.BackWall.Transparent = true;
    chart.Title.Transparent = false;
    chart.Title.ShadowSize = 2;
    chart.Foot.Visible = true;
    chart.Foot.Text = QStringList{QStringLiteral("foot")};
    chart.Foot.Alignment = taRightJustify;
    chart.Legend.Alignment = laBottom;
    chart.MarginLeft = chart.MarginRight = 2;
    auto &line = chart.AddSeries<TFastLineSeries>();
    line.Title = QStringLiteral("decades");
    line.Color = Qt::black;
    // The curve swings between 10 and 70, clear of both ends of the left axis.
    for (int i = 0; i <= 256; ++i)
        line.AddXY(i, 40 + 30 * std::sin(i / 20.0));
    chart.BottomAxis.SetMinMax(0, 256);
    chart.BottomAxis.Increment = 64;
    chart.BottomAxis.MinorTickCount = 9;
    chart.BottomAxis.LabelsExponent = true;
    chart.BottomAxis.GridVisible = true;
    chart.LeftAxis.SetMinMax(0, 100);
    // Runs for each axis, so the address check limits the new text to the bottom one; other labels
    // keep theirs. With an increment of 64 the values 0, 64 and 256 become 10E0, 10E1 and 10E4.
    chart.OnGetAxisLabel = [&chart](const TChartAxis &axis, double value, QString &text) {
        if (&axis == &chart.BottomAxis)
            text = QStringLiteral("10E%1").arg(int(value / 64));
    };
}

// Builds a new chart for each call, so settings and hooks of one scene can't reach another.
QImage Render(void (*scene)(TChart &), QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    TChart chart;
    scene(chart);
    return chart.RenderImage(kGoldenSize, format);
}

QImage Replay(const QPicture &picture, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the picture need not cover every pixel.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

struct GoldenCase
{
    // Serves as golden file name and as test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    void (*scene)(TChart &);
    // Lets GoogleTest print the name instead of the raw bytes of the struct.
    friend void PrintTo(const GoldenCase &c, std::ostream *os) { *os << c.name; }
};

class Golden : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(Golden, RendersAsTheCommittedImage)
{
    EXPECT_TRUE(MatchesGolden(Render(GetParam().scene), QString::fromUtf8(GetParam().name)));
}

// Recording a scene and playing it back must look like drawing it directly. Small differences are
// let through: up to 1 percent of the pixels, 300 of 200 by 150, may exceed the tolerance of 40.
TEST_P(Golden, PictureReplaysLikeTheImage)
{
    TChart chart;
    GetParam().scene(chart);
    const QImage direct = chart.RenderImage(kGoldenSize);
    const QImage replayed = Replay(chart.RenderPicture(kGoldenSize), kGoldenSize);
    EXPECT_LE(DifferentPixels(direct, replayed, 40), direct.width() * direct.height() / 100);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden,
                         ::testing::Values(GoldenCase{"histogram", HistogramScene}, GoldenCase{"points", PointScene},
                                           GoldenCase{"contour", ContourScene}, GoldenCase{"surface", SurfaceScene},
                                           GoldenCase{"line3d", Line3DScene}, GoldenCase{"options", OptionsScene}),
                         [](const auto &info) { return std::string(info.param.name); });

// Drawing points into an image and replaying painter commands must agree to the pixel, with
// tolerance 0, and the image format must make no difference either.
TEST(Rendering, DirectPointPathMatchesThePainterPathExactly)
{
    TChart chart;
    PointScene(chart);
    chart.Legend.Visible = false;
    const QImage direct = chart.RenderImage(kGoldenSize);
    const QImage rgb32 = chart.RenderImage(kGoldenSize, QImage::Format_RGB32);
    const QImage painted = Replay(chart.RenderPicture(kGoldenSize), kGoldenSize);
    // Only the plot is compared, so text and axes outside it don't count. One rectangle serves the
    // three images because they are rendered at the same size.
    const QRect plot = chart.ChartRect();
    EXPECT_EQ(DifferentPixels(direct.copy(plot), painted.copy(plot), 0), 0);
    EXPECT_EQ(DifferentPixels(direct.copy(plot), rgb32.copy(plot), 0), 0);
}

TEST(Rendering, DensePointPictureReplaysExactly)
{
    TChart chart;
    UseTestFonts(chart);
    auto &points = chart.AddSeries<TPointSeries>();
    points.Pointer.PenVisible = false;
    points.Pointer.HorizSize = points.Pointer.VertSize = 2;
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 64; ++y)
            points.AddXY(x, y, qRgb(x * 2, y * 4, 100));
    // Below the threshold the test would pass without reaching the dense case it is meant for; 128
    // by 64 gives 8192 points. Their colours differ from point to point, since x * 2 and y * 4
    // stay within a byte, so a shifted or swapped pixel shows.
    ASSERT_GT(points.Count(), TPointSeries::kPictureImageThreshold);
    chart.BottomAxis.SetMinMax(0, 128);
    chart.LeftAxis.SetMinMax(0, 64);
    const QImage direct = chart.RenderImage(kGoldenSize);
    const QPicture picture = chart.RenderPicture(kGoldenSize);
    const QImage replayed = Replay(picture, kGoldenSize);
    const QRect plot = chart.ChartRect();
    EXPECT_EQ(DifferentPixels(direct.copy(plot), replayed.copy(plot), 0), 0);
}

TEST(Rendering, AfterDrawHookClipsToThePlotWhenAsked)
{
    TChart chart;
    HistogramScene(chart);
    QRect clipped;
    chart.OnAfterDraw = [&](TChart &c, QPainter &painter) {
        c.ClipToChartRect(painter);
        // Larger than the image on purpose, so that nothing but the clip can limit the fill.
        painter.fillRect(QRect(0, 0, 1000, 1000), Qt::magenta);
        TChart::UnClipCanvas(painter);
        // Taken inside the hook, when the layout used for this drawing is in force.
        clipped = c.ChartRect();
    };
    const QImage image = chart.RenderImage(kGoldenSize);
    // Checks both directions: every pixel inside the plot is magenta and none outside it is.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y) == QColor(Qt::magenta).rgb(), clipped.contains(x, y)) << x << "," << y;
}

TEST(Rendering, SeriesAreDrawnAfterTheBeforeDrawSeriesHook)
{
    TChart chart;
    HistogramScene(chart);
    chart.OnBeforeDrawSeries = [](TChart &c, QPainter &painter) { painter.fillRect(c.ChartRect(), Qt::yellow); };
    const QImage image = chart.RenderImage(kGoldenSize);
    // Index 1 is the first line because the scene moved the area in front of it. Its x values
    // equal the point indexes, so point 80 is the peak.
    const TChartSeries &line = chart.Series(1);
    // On the first overlay's peak the line covers the hook's yellow; far above it, yellow stays.
    EXPECT_EQ(image.pixel(line.CalcXPos(80), line.CalcYPos(80)), QColor(0, 0, 128).rgb());
    // Near the top left corner the values are close to 0 and 1000, far above the curves, so no
    // series covers the yellow.
    EXPECT_EQ(image.pixel(chart.ChartRect().left() + 3, chart.ChartRect().top() + 3), QColor(Qt::yellow).rgb());
}

TEST(Rendering, BackgroundPictureModes)
{
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(Qt::red);
    // One blue pixel in the corner marks where each copy of the picture begins.
    tile.setPixel(0, 0, qRgb(0, 0, 255));
    TChartBackground background;
    background.BackImage = tile;
    QImage image(40, 30, QImage::Format_RGB32);

    background.BackImageMode = pbmTile;
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        background.Paint(p, image.rect());
    }
    // Copies start at multiples of 10, so (10, 20) is a corner, while (39, 29) is the last pixel
    // of a copy.
    EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 255)); // every tile starts with its blue pixel
    EXPECT_EQ(image.pixel(39, 29), qRgb(255, 0, 0));

    background.BackImageMode = pbmCenter;
    {
        QPainter p(&image);
        background.Paint(p, image.rect());
    }
    // The image still holds the tiles, whose blue corner was at (0, 0), so white here shows that
    // the background repaints around the picture. Centring puts the picture at ((40 - 10) / 2, (30
    // - 10) / 2) = (15, 10).
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)); // the panel colour around the picture
    EXPECT_EQ(image.pixel(15, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(20, 15), qRgb(255, 0, 0));

    // Stretching 10 by 10 to 40 by 30 makes the blue pixel 4 wide and 3 high, so it covers (2, 1).
    background.BackImageMode = pbmStretch;
    {
        QPainter p(&image);
        background.Paint(p, image.rect());
    }
    EXPECT_EQ(image.pixel(39, 29), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 1), qRgb(0, 0, 255)); // the corner pixel grown fourfold
}

TEST(Rendering, GradientRunsFromStartToEnd)
{
    struct Case
    {
        TGradientDirection direction;
        QPoint start, end;
    };
    // Each start and end pair lies on the path of its gradient; the centre gradient runs from the
    // middle out to a corner.
    const Case cases[] = {{gdTopBottom, {20, 0}, {20, 99}},    {gdBottomTop, {20, 99}, {20, 0}},
                          {gdLeftRight, {0, 50}, {99, 50}},    {gdRightLeft, {99, 50}, {0, 50}},
                          {gdFromTopLeft, {0, 0}, {99, 99}},   {gdFromBottomLeft, {0, 99}, {99, 0}},
                          {gdFromCenter, {50, 50}, {0, 0}}};
    for (const Case &c : cases) {
        TChartBackground background;
        background.Gradient = {true, QColor(0, 0, 0), QColor(255, 255, 255), c.direction};
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter p(&image);
        background.Paint(p, image.rect());
        p.end();
        // The limits leave room because the sampled pixels need not carry the exact end colours.
        EXPECT_LT(qGray(image.pixel(c.start)), 30) << c.direction;
        EXPECT_GT(qGray(image.pixel(c.end)), 200) << c.direction;
    }
}

TEST(Rendering, PrintsToAPrinter)
{
    // Declared outside the block below, since its destructor deletes the folder and the file is
    // still needed after printing.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    {
        // The block destroys the printer, and so finishes the PDF, before its size is read.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        TChart chart;
        HistogramScene(chart);
        chart.Draw(printer);
        EXPECT_GT(chart.ChartRect().width(), 1000); // laid out in printer pixels
    }
    // Catches a missing or nearly empty file; the contents are not examined.
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

TEST(Rendering, AreaAndPointSeriesTakeTheirDepthIn3D)
{
    TChart chart;
    UseTestFonts(chart);
    // Legend symbols would carry the series colours and be counted as plot pixels.
    chart.Legend.Visible = false;
    chart.View3DOptions.View3D = true;
    chart.View3DOptions.Chart3DPercent = 40;
    auto &area = chart.AddSeries<TAreaSeries>();
    area.Color = QColor(0, 200, 0);
    area.OutlineVisible = false;
    auto &points = chart.AddSeries<TPointSeries>();
    points.Color = QColor(200, 0, 200);
    points.Pointer.PenVisible = false;
    points.Pointer.HorizSize = points.Pointer.VertSize = 6;
    for (int i = 0; i <= 10; ++i) {
        area.AddXY(i, 5 + (i % 3));
        // At 9 the pointers stay above the area, which reaches 7 at most, so the front faces don't
        // overlap.
        points.AddXY(i, 9);
    }
    chart.BottomAxis.SetMinMax(0, 10);
    chart.LeftAxis.SetMinMax(0, 10);
    const QImage image = chart.RenderImage(QSize(300, 200), QImage::Format_RGB32);
    int front = 0, top = 0, magenta = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A comparison adds 0 or 1, so these count exact colour matches; blended edge pixels
            // are left out.
            front += p == QColor(0, 200, 0).rgb();
            // The top of the slab is recognised by its darker shade of the area colour.
            top += p == QColor(0, 200, 0).darker(125).rgb();
            magenta += p == QColor(200, 0, 200).rgb();
        }
    EXPECT_GT(front, 1000);
    EXPECT_GT(top, 200); // the slab's top strips
    // Eleven pointers have to show more than 20 pixels each on average.
    EXPECT_GT(magenta, 11 * 20);
}

TEST(Rendering, EmptyChartAndDegenerateSizesDrawWithoutHarm)
{
    TChart chart;
    EXPECT_FALSE(chart.RenderImage(QSize(200, 150)).isNull());
    // So small an image leaves next to no room for a plot once margins and labels are taken off.
    EXPECT_FALSE(chart.RenderImage(QSize(3, 2)).isNull());
    auto &surface = chart.AddSeries<TSurfaceSeries>();
    // A single grid point has no neighbours to form a cell with, so there is no surface to draw.
    surface.NumXValues = 1;
    surface.NumZValues = 1;
    surface.AddXYZ(0, 1, 0);
    chart.View3DOptions.View3D = true;
    EXPECT_FALSE(chart.RenderImage(QSize(50, 40)).isNull());
}

} // namespace

namespace {

// Values and settings a plot must never be able to turn into a crash or undefined
// behaviour (the sanitizer build runs this).
TEST(Rendering, HostileValuesAndSettingsDrawWithoutHarm)
{
    const double nan = std::nan(""), inf = INFINITY;
    TChart chart;
    UseTestFonts(chart);
    auto &line = chart.AddSeries<TFastLineSeries>();
    line.AddXY(nan, 1);
    line.AddXY(1, nan);
    line.AddXY(2, inf);
    // One ordinary point among the broken ones, so the series isn't rejected as a whole.
    line.AddXY(3, 5);
    line.AddXY(-inf, 2);
    line.AddXY(1e300, -1e300);
    line.LinePenWidth = -5;
    auto &area = chart.AddSeries<TAreaSeries>();
    // Sends the same broken values through the filled area as well.
    area.DataSource = &line;
    auto &points = chart.AddSeries<TPointSeries>();
    points.Pointer.PenVisible = false;
    // The two extremes overflow an int as soon as something is added to the one or the other is
    // negated.
    points.Pointer.HorizSize = std::numeric_limits<int>::max();
    points.Pointer.VertSize = std::numeric_limits<int>::min();
    points.AddXY(nan, nan, qRgb(1, 2, 3));
    points.AddXY(1, 1, qRgb(1, 2, 3));
    points.Colors.resize(1); // fewer colours than points: the rest take the series colour
    points.AddXY(2, 2);
    auto &contour = chart.AddSeries<TContourSeries>();
    contour.NumXValues = -4;
    contour.NumZValues = 3;
    contour.AddXYZ(nan, 1, 1);
    contour.AddLevel(nan, QColor());
    auto &surface = chart.AddSeries<TSurfaceSeries>();
    surface.NumXValues = surface.NumZValues = 3;
    surface.AddXYZ(1, inf, 1);
    surface.AddXYZ(2, nan, 0);
    surface.TimesZOrder = std::numeric_limits<int>::max();
    chart.BottomAxis.Minimum = nan;
    chart.BottomAxis.Maximum = inf;
    // With the automatic range off, the axis has to deal with the NaN and infinite ends instead of
    // replacing them from the data.
    chart.BottomAxis.Automatic = false;
    // Stepping by 1e-300 would never finish if labels or ticks were produced without a limit.
    chart.BottomAxis.Increment = 1e-300;
    chart.BottomAxis.MinorTickCount = std::numeric_limits<int>::max();
    chart.LeftAxis.Logarithmic = true;
    chart.LeftAxis.Increment = nan;
    chart.MarginLeft = -50;
    chart.MarginRight = 1000;
    chart.Legend.TopPos = 5000;
    chart.View3DOptions.Chart3DPercent = std::numeric_limits<int>::max();
    chart.View3DOptions.Zoom = std::numeric_limits<int>::min();
    chart.View3DOptions.Perspective = std::numeric_limits<int>::max();
    // The flat and the 3D view take different drawing paths, so both meet the same settings.
    // Getting a result that isn't null is all that is asked; the pixels don't matter.
    for (bool view3D : {false, true}) {
        chart.View3DOptions.View3D = view3D;
        EXPECT_FALSE(chart.RenderImage(QSize(120, 90)).isNull());
        EXPECT_FALSE(chart.RenderPicture(QSize(120, 90)).isNull());
        // Zooms on a layout built from these values, then undoes it so that the 3D pass starts
        // from the same axis settings.
        chart.ZoomRect(QRect(10, 10, 50, 40));
        chart.UndoZoom();
    }
}

} // namespace
