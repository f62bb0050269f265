// Drawing a page: what the page view paints of a page of 12 objects (6 histograms of 256
// bins with axes and titles, 6 dot plots of 256 × 256 cells, their pictures made once by the
// chart engine) over a gradient background with one object on the master page, into an
// image of the page at 100 % (letter less 1-inch margins at 96 dpi: 624 × 864) and at 200 %;
// and the page's picture at 100 % (tslide::getmetafile) replayed into an image. No object
// may be rebuilt or redrawn while measuring: the counters "rebuilds" and "redraws" report
// what happened in the measured loop.
#include <benchmark/benchmark.h>

#include "document/page_view.h"
#include "platform/chart/chart.h"
#include "platform/chart/fast_line_series.h"
#include "platform/chart/point_series.h"
#include "support/fake_slide_host.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cmath>
#include <memory>

using namespace chart;

namespace
{
int g_rebuilds = 0;
int g_redraws = 0;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_page_draw";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

double Density(int x, int y)
{
    const double a = std::exp(-((x - 90.0) * (x - 90.0) + (y - 140.0) * (y - 140.0)) / (2 * 30.0 * 30.0));
    const double b = std::exp(-((x - 180.0) * (x - 180.0) + (y - 70.0) * (y - 70.0)) / (2 * 20.0 * 20.0));
    return 1000 * a + 600 * b;
}

void Titles(TChart &chart, const QString &title)
{
    chart.Title.Text = {title};
    chart.BottomAxis.Title.Caption = QStringLiteral("FL1-H");
    chart.LeftAxis.Title.Caption = QStringLiteral("Counts");
    chart.LeftAxis.Title.Angle = 90;
    chart.Legend.Visible = false;
}

std::unique_ptr<TChart> Histogram(int n)
{
    auto chart = std::make_unique<TChart>();
    Titles(*chart, QStringLiteral("Histogram %1").arg(n));
    auto &line = chart->AddSeries<TFastLineSeries>();
    line.XValues.Order = loNone;
    for (int i = 0; i < 256; ++i)
        line.AddXY(i, std::round(Density(i, 140 - n * 10)));
    chart->BottomAxis.SetMinMax(0, 256);
    chart->LeftAxis.SetMinMax(0, 1100);
    return chart;
}

std::unique_ptr<TChart> DotPlot(int n)
{
    auto chart = std::make_unique<TChart>();
    Titles(*chart, QStringLiteral("Dot plot %1").arg(n));
    auto &points = chart->AddSeries<TPointSeries>();
    points.Pointer.PenVisible = false;
    points.XValues.Order = loNone;
    std::vector<double> xs, ys;
    xs.reserve(65536);
    ys.reserve(65536);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            xs.push_back(x);
            ys.push_back(y);
            const int level = std::min(7, int(Density(x, y) / 125));
            points.Colors.push_back(qRgb(level * 32, 255 - level * 32, 128));
        }
    points.XValues.Assign(std::move(xs));
    points.YValues.Assign(std::move(ys));
    chart->BottomAxis.SetMinMax(0, 256);
    chart->LeftAxis.SetMinMax(0, 256);
    TPointSeries *series = &points;
    chart->OnBeforeDrawSeries = [series](TChart &c, QPainter &) {
        series->Pointer.HorizSize = int(c.ChartRect().width() / 256.0) + 1;
        series->Pointer.VertSize = int(c.ChartRect().height() / 256.0) + 1;
    };
    return chart;
}

// A page object whose contents are a chart: drawn into its cached picture once per size.
class ChartObject : public FakePageObject
{
public:
    explicit ChartObject(std::unique_ptr<TChart> chart) : FakePageObject(ct_Plot1dFcs), m_chart(std::move(chart)) {}
    void RebuildContents() override
    {
        ++g_rebuilds;
        FakePageObject::RebuildContents();
    }

protected:
    void DrawToMetafile(QPainter &painter, TDrawParam) override
    {
        ++g_redraws;
        m_chart->Draw(painter, QRect(0, 0, Width(), Height()));
    }

private:
    std::unique_ptr<TChart> m_chart;
};

// The page: 3 columns × 4 rows of objects, histograms and dot plots alternating, and a
// histogram banner on the master page.
struct Page
{
    explicit Page(int zoom)
    {
        EnsureApplication();
        tBackround background;
        background.Style = br_gradient;
        background.Gradient = {0xFFE0C0, 0xFFFFFF, 1};
        host.manager->SetBackround(background);
        host.manager->SetZoom(100);
        page = &host.AddPage(TRect::FromLTRB(0, 0, 624, 864));
        Add(*host.manager->GetMasterSlide(), TRect::FromLTRB(212, 8, 412, 88), Histogram(0));
        for (int i = 0; i < 12; ++i) {
            const int column = i % 3;
            const int row = i / 3;
            const TRect place = TRect::FromLTRB(12 + column * 204, 100 + row * 190, 12 + column * 204 + 192,
                                                100 + row * 190 + 180);
            Add(*page, place, i % 2 ? DotPlot(i) : Histogram(i));
        }
        if (zoom != 100) {
            host.manager->SetZoom(zoom);
            const TRect zoomed = TRect::FromLTRB(0, 0, 624 * zoom / 100, 864 * zoom / 100);
            host.manager->GetMasterSlide()->SetSlideRect(zoomed);
            page->SetSlideRect(zoomed);
        }
        image = QImage(page->GetSlideRect().Width(), page->GetSlideRect().Height(), QImage::Format_ARGB32_Premultiplied);
    }

    void Add(tslide &on, const TRect &place, std::unique_ptr<TChart> chart)
    {
        auto container = std::make_unique<TOnSlideContainer>(&host);
        container->SetNewChild(&host.layout);
        container->SetParentSlide(&on);
        auto object = std::make_unique<ChartObject>(std::move(chart));
        object->SetInternalID(host.objectIds.NextID());
        object->SetBounds(place);
        container->SetContainee(std::move(object));
        host.zOrder.push_back(std::move(container));
    }

    void PaintView()
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPageView(painter, *host.manager);
    }

    void PaintPicture()
    {
        RecordPicture();
        ReplayPicture();
    }
    void RecordPicture() { page->getmetafile(picture, host.manager->GetMasterSlide()); }
    void ReplayPicture()
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
    }

    FakeSlideHost host;
    tslide *page = nullptr;
    QImage image;
    QPicture picture;
};

void Measure(benchmark::State &state, Page &page, void (Page::*paint)())
{
    (page.*paint)(); // the first paint makes every picture that is due
    g_rebuilds = g_redraws = 0;
    for (auto _ : state) {
        (page.*paint)();
        benchmark::DoNotOptimize(page.image.constBits());
    }
    state.counters["rebuilds"] = g_rebuilds;
    state.counters["redraws"] = g_redraws;
    state.SetItemsProcessed(state.iterations());
}

void BM_PageView100(benchmark::State &state)
{
    Page page(100);
    Measure(state, page, &Page::PaintView);
}

void BM_PageView200(benchmark::State &state)
{
    Page page(200);
    Measure(state, page, &Page::PaintView);
}

void BM_PagePicture100(benchmark::State &state)
{
    Page page(100);
    Measure(state, page, &Page::PaintPicture);
}

// The two halves of the page picture: recording it, and replaying it (the pictures of the dot
// plots hold their cells as images, which a picture keeps as PNG data).
void BM_PagePictureRecord100(benchmark::State &state)
{
    Page page(100);
    Measure(state, page, &Page::RecordPicture);
    state.counters["bytes"] = page.picture.size();
}

void BM_PagePictureReplay100(benchmark::State &state)
{
    Page page(100);
    page.RecordPicture();
    Measure(state, page, &Page::ReplayPicture);
}

} // namespace

BENCHMARK(BM_PageView100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageView200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePicture100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePictureRecord100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePictureReplay100)->Unit(benchmark::kMillisecond);
