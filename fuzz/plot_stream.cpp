// Fuzz target of the plots' component streams (histogram and 2D plot).
//
// The first byte chooses the plot class (even: histogram, odd: 2D plot); the rest is read as
// its component stream inside a layout that holds no data files and opens none. A stream that
// reads is then loaded as a layout loads it, drawn at a small size and written again.
// Exceptions of the program's own tree are expected; anything else, and any sanitizer report,
// is a finding.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_plot_stream writes the seeds of
// fuzz/corpus/plot_stream/ into the folder and exits.

#include "analysis/gates/gate_manager.h"
#include "fcsdata/fcs_manager.h"
#include "fuzz/support/app_leak_suppressions.h"
#include "fuzz/support/fuzz_entry.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "tests/support/fake_layout.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPicture>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Harness
{
    Harness()
    {
        user.SetDefaults();
        layout.userOptions = &user;
        layout.gates = &gates;
        layout.fcsManager = &files;
        gates.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(10, 10, 100, 100), nullptr);
    }

    FakeLayout layout;
    TfcsManager files;
    tgatemanager gates;
    TUserOptions user;
};

Harness &TheHarness()
{
    FuzzApplication("fuzz_plot_stream");
    static Harness harness;
    return harness;
}

std::unique_ptr<Tplotcoreform> Make(uint8_t kind, Harness &h)
{
    std::unique_ptr<Tplotcoreform> plot;
    if (kind % 2 == 0)
        plot = std::make_unique<TPlot1DFcsCoreForm>();
    else
        plot = std::make_unique<TPlot2dFcsCoreForm>();
    plot->SetNewChild(&h.layout);
    plot->SetUserOptions(&h.user);
    return plot;
}

void Use(Tplotcoreform &plot)
{
    plot.SetBounds(TRect::FromLTRB(0, 0, 120, 90));
    plot.UpdateContents();
    QPicture picture;
    plot.getMetafile(picture, nullptr);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    plot.SaveToStream(out);
}

void WriteSeeds(const QString &folder)
{
    Harness &h = TheHarness();
    QDir().mkpath(folder);
    const auto save = [&](const char *name, uint8_t kind, Tplotcoreform &plot) {
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        plot.SaveToStream(bytes);
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1, char(kind)) + bytes.data());
    };
    TPlot1DFcsCoreForm histogram;
    histogram.SetNewChild(&h.layout);
    save("histogram_empty", 0, histogram);
    bool changed = false;
    auto overlay = std::make_unique<T1DFcsOverlay>();
    overlay->SetGateStr(QStringLiteral("1"));
    overlay->SetxParm(3);
    histogram.addoverlay(std::move(overlay), changed, nullptr, false);
    auto overton = std::make_unique<T1DOvertonOverlay>();
    overton->SetData({1, 2, 3, 4});
    histogram.addoverlay(std::move(overton), changed, nullptr, false);
    histogram.plotOptionsFcs.Setxscale(scl_log4);
    histogram.MarkerList.AddItem()->Marker().SetNumber(2);
    save("histogram_overlays", 0, histogram);

    for (T2dtype kind : {dt_Dot, dt_ColorDot, dt_Surface}) {
        TPlot2dFcsCoreForm plot;
        plot.SetNewChild(&h.layout);
        ApplyTwoDKindDefaults(plot, kind, &h.user);
        auto o = std::make_unique<T2DFcsOverlay>();
        o->Setgatestr(QStringLiteral("N 1"));
        plot.AddOverlay(std::move(o), changed, nullptr);
        plot.ShowGate(1);
        plot.ShowGate(12);
        const char *names[] = {"plot2d_dot", "plot2d_density", "plot2d_contour", "plot2d_colour_dot", "plot2d_surface"};
        save(names[kind], 1, plot);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds, [] { TheHarness(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    Harness &h = TheHarness();
    std::unique_ptr<Tplotcoreform> plot = Make(data[0], h);
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        plot->BeginLoading();
        plot->LoadFromStream(buffer);
        plot->EndLoading(data[0] & 2);
        Use(*plot);
    } catch (const Exception &) {
    }
    return 0;
}
