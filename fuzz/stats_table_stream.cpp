// Fuzz target of the statistics tables' component streams (histogram, region and quadrant
// tables), with their "MyColWidths" and "MyRowheights" extras.
//
// The first byte chooses the kind (modulo 3: histogram table, region table, quadrant table)
// and, by its bit 4, whether the table is loaded as pasted; the rest is read as the table's
// component stream inside a layout without plots. A stream that reads is then loaded as a
// layout loads it, rebuilt, drawn, copied as text and as a bitmap, sized and written again.
// Exceptions of the program's own tree are expected; anything else, and any sanitizer report,
// is a finding.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_stats_table_stream writes the seeds of
// fuzz/corpus/stats_table_stream/ into the folder and exits.

#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/stats_1d_results.h"
#include "analysis/statistics/stats_2d_results.h"
#include "fuzz/support/app_leak_suppressions.h"
#include "fuzz/support/fuzz_entry.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "tests/support/fake_layout.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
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
    }

    FakeLayout layout;
    tgatemanager gates;
    TUserOptions user;
};

Harness &TheHarness()
{
    FuzzApplication("fuzz_stats_table_stream");
    static Harness harness;
    return harness;
}

std::unique_ptr<TStatsCoreForm> Make(uint8_t kind, Harness &h)
{
    std::unique_ptr<TStatsCoreForm> table;
    switch (kind % 3) {
    case 0:
        table = std::make_unique<TStats1DCoreForm>();
        break;
    case 1:
        table = std::make_unique<TStats2DRegionsCoreForm>();
        break;
    default:
        table = std::make_unique<TStats2DQuadsCoreForm>();
        break;
    }
    table->SetNewChild(&h.layout);
    return table;
}

void Use(TStatsCoreForm &table)
{
    table.SetBounds(TRect::FromLTRB(0, 0, 160, 90));
    table.UpdateContents();
    QPicture picture;
    table.getMetafile(picture, nullptr);
    table.Grid().SelectBlock(0, 0, table.Grid().ColCount(), table.Grid().RowCount());
    table.SelectedLines();
    table.GridBitmap();
    table.AutosizeGrid(false);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    table.SaveToStream(out);
}

void WriteSeeds(const QString &folder)
{
    Harness &h = TheHarness();
    QDir().mkpath(folder);
    const auto save = [&](const char *name, uint8_t kind, TStatsCoreForm &table) {
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        table.SaveToStream(bytes);
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1, char(kind)) + bytes.data());
    };

    TStats1DCoreForm histogram;
    histogram.SetNewChild(&h.layout);
    save("hist_table_new", 0, histogram);
    THistStatsOptions histOptions;
    histOptions.Decimals = 3;
    histOptions.SetMakeM0(true);
    histogram.SetHistStatsOptions(histOptions);
    histogram.ForPlotID = 4;
    histogram.scale = scl_log4;
    TStats1DResults r;
    r.HistNum = 1;
    r.FileName = QStringLiteral("a_rather_long_name.fcs");
    r.MarkerText = QStringLiteral("None");
    r.Median = 12.345;
    histogram.FillGrid({r, r});
    histogram.Grid().Column(4).width = 77;
    histogram.Grid().SetRowHeight(1, 25);
    save("hist_table_rows", 0, histogram);

    TStats2DRegionsCoreForm regions;
    regions.SetNewChild(&h.layout);
    T2DStatsOptions options;
    options.Decimals = 2;
    options.ShowGateStr = true;
    regions.SetStats2DOptions(options);
    regions.ForPlotID = 5;
    tStats2DResults s;
    s.OverlayNum = QStringLiteral("1");
    s.RegionName = QStringLiteral("None");
    s.XGeoMean = 12.345678;
    regions.SetResults({s, s});
    save("region_table_rows", 1, regions);

    TStats2DQuadsCoreForm quads;
    quads.SetNewChild(&h.layout);
    save("quad_table_new", 2, quads);
    quads.SetResults({s, s, s, s});
    quads.Grid().Column(3).width = 40;
    save("quad_table_rows", 2, quads);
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
    std::unique_ptr<TStatsCoreForm> table = Make(data[0], h);
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        table->BeginLoading();
        table->LoadFromStream(buffer);
        table->EndLoading(data[0] & 16);
        Use(*table);
    } catch (const Exception &) {
    }
    return 0;
}
