// The event-value grid over a synthetic file of 1,000,000 events x 8 parameters, on one
// thread: (a) binding the file and rebuilding the grid's columns and rows (nothing is built
// per row, so this does not grow with the event count); (b) the first picture of a 640 x 400
// grid after a rebuild; (c) the picture after jumping to row 999,000.

#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/data_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "tests/support/fake_layout.h"

#include <QGuiApplication>
#include <QPicture>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParams = 8;
constexpr int kEvents = 1000000;

struct Harness
{
    Harness()
    {
        user.SetDefaults();
        layout.userOptions = &user;
        file.FileName = QStringLiteral("/bench/grid.fcs");
        file.AllocateValues(kEvents, kParams, sw_16);
        for (qint32 e = 0; e < kEvents; ++e)
            for (qint32 p = 0; p < kParams; ++p)
                file.SetRawValue(e, p, (e * 7 + p * 131) % 1024);
        file.ParamCount = kParams;
        file.EventCount = kEvents;
        for (int p = 1; p <= kParams; ++p)
            file.SetKeywordValue(QStringLiteral("$P%1N").arg(p), QStringLiteral("P%1").arg(p));
    }
    FakeLayout layout;
    TUserOptions user;
    Tfcs file;
};

Harness &TheHarness()
{
    static int argc = 1;
    static char name[] = "bench_event_grid";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static Harness harness;
    return harness;
}

std::unique_ptr<Tdatacoreform> NewGrid(Harness &h)
{
    auto grid = std::make_unique<Tdatacoreform>();
    grid->SetNewChild(&h.layout);
    grid->SetUserOptions(&h.user);
    grid->updateIfInvisible = true;
    grid->SetBounds(TRect::FromLTRB(0, 0, 640, 400));
    return grid;
}

void BM_BindAndRebuild(benchmark::State &state)
{
    Harness &h = TheHarness();
    for (auto _ : state) {
        std::unique_ptr<Tdatacoreform> grid = NewGrid(h);
        grid->SetFcs(&h.file);
        grid->RebuildContents();
        benchmark::DoNotOptimize(grid->RowCount());
    }
}
BENCHMARK(BM_BindAndRebuild)->Unit(benchmark::kMillisecond);

void BM_FirstPicture(benchmark::State &state)
{
    Harness &h = TheHarness();
    std::unique_ptr<Tdatacoreform> grid = NewGrid(h);
    grid->SetFcs(&h.file);
    for (auto _ : state) {
        grid->UpdateContents();
        QPicture picture;
        grid->getMetafile(picture, nullptr);
        benchmark::DoNotOptimize(picture.size());
    }
}
BENCHMARK(BM_FirstPicture)->Unit(benchmark::kMillisecond);

void BM_PictureAfterJump(benchmark::State &state)
{
    Harness &h = TheHarness();
    std::unique_ptr<Tdatacoreform> grid = NewGrid(h);
    grid->SetFcs(&h.file);
    grid->UpdateContents();
    int32_t row = 999000;
    for (auto _ : state) {
        grid->SetTopRow(row);
        row = row == 999000 ? 998000 : 999000;
        QPicture picture;
        grid->getMetafile(picture, nullptr);
        benchmark::DoNotOptimize(picture.size());
    }
}
BENCHMARK(BM_PictureAfterJump)->Unit(benchmark::kMillisecond);

} // namespace
