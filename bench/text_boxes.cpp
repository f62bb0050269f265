// Text boxes brought up to date and drawn, on one thread:
// (a) a data-file box whose formatted text holds 20 keyword tokens: Refresh, then its picture
//     drawn at 100 %;
// (b) a page of twelve 2D plots, each with its four quadrant statistic boxes and two region
//     labels, the statistics already cached: the 72 boxes refreshed and painted after a gate
//     change, as the plots paint them over their charts.
// One synthetic list-mode file of 4 parameters (16 bit, range 1024, 20,000 events).

#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/stats_cache.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/broadcast.h"
#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_rich_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "tests/support/fake_layout.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QTextCursor>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kParams = 4;
constexpr int kEvents = 20000;

// Builds an FCS 3.0 file in memory and reads it back through LoadFromStream, so the benchmarks
// work on data that went through the loader itself. The fixed seed gives each run of one build the
// same events.
std::unique_ptr<Tfcs> SyntheticFile()
{
    std::mt19937 rng(7);
    std::normal_distribution<float> value(500, 180);
    QByteArray data(qint64(kEvents) * kParams * 2, '\0');
    char *out = data.data();
    for (qint64 i = 0; i < qint64(kEvents) * kParams; ++i) {
        // Clamping keeps each value below the 1024 that $PnR declares. The low byte goes first, as
        // $BYTEORD 1,2,3,4 says: 700 is written as BC 02.
        const int c = std::clamp(int(std::lround(value(rng))), 0, 1023);
        *out++ = char(c & 0xFF);
        *out++ = char(c >> 8);
    }
    // The text states where the data begins and ends, so it has to be built for a given start. The
    // end offset names the last byte, not the one after it.
    const auto text = [&](qint64 start) {
        QByteArray t = "/$BYTEORD/1,2,3,4/$DATATYPE/I/$MODE/L/$FIL/bench.fcs/$CYT/Bench/$OP/Nobody/$PAR/" +
                       QByteArray::number(kParams) + "/$TOT/" + QByteArray::number(kEvents) + "/$BEGINDATA/" +
                       QByteArray::number(start) + "/$ENDDATA/" + QByteArray::number(start + data.size() - 1) + "/";
        for (int p = 1; p <= kParams; ++p) {
            const QByteArray n = QByteArray::number(p);
            t += "$P" + n + "B/16/$P" + n + "R/1024/$P" + n + "N/P" + n + "/$P" + n + "E/0,0/";
        }
        return t;
    };
    // The start depends on the text's length, and that length on the digits of the start, so the
    // text is rebuilt until both agree: a start of 0 gives 320, 320 gives 322, and 322 gives 322
    // again.
    qint64 start = 0;
    QByteArray t;
    for (int i = 0; i < 3; ++i) {
        t = text(start);
        start = 58 + t.size();
    }
    // The header takes 58 bytes, 10 for the version and six offsets of 8 characters, which is why
    // the text begins at 58. The last two offsets are 0 because there is no analysis segment.
    const auto field = [](qint64 v) { return QByteArray::number(v).rightJustified(8, ' '); };
    QByteArray bytes = "FCS3.0    " + field(58) + field(58 + t.size() - 1) + field(start) +
                       field(start + data.size() - 1) + field(0) + field(0) + t + data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto fcs = std::make_unique<Tfcs>();
    fcs->LoadFromStream(buffer, false);
    fcs->FileName = QStringLiteral("/bench/bench.fcs");
    return fcs;
}

// What both benchmarks share: one loaded file, two gates, the options and a statistics cache. The
// layout member holds the addresses of its siblings, so an instance must stay where it was built.
struct Layout
{
    Layout()
    {
        // QGuiApplication keeps referring to argc and argv for its whole life, hence the statics.
        // The platform variable must be set before the application is constructed, as the platform
        // is chosen then.
        static int argc = 1;
        static char name[] = "bench_text_boxes";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
        TRichEditCoreForm::SetTokenErrorReporter([](const QString &) {});
        user.SetDefaults();
        layout.userOptions = &user;
        layout.gates = &gates;
        layout.fcsManager = &files;
        layout.stats = &cache;
        cache.SetOnLayout(&layout);
        TFCSitem &item = files.FcsItemCollection.Add();
        item.SetFcs(SyntheticFile());
        item.InternalID = files.InternalIDManager.NextID();
        item.RefCount = 1;
        fileId = item.InternalID;
        gates.CreatePolygonGate(1, 1, 2, false, false, {{100, 100}, {600, 120}, {560, 640}, {120, 600}}, nullptr);
        gates.CreatePolygonGate(2, 1, 2, false, false, {{300, 300}, {900, 300}, {900, 900}, {300, 900}}, nullptr);
        RegisterPlotTextBoxMakers();
    }

    FakeLayout layout;
    TfcsManager files;
    tgatemanager gates;
    TUserOptions user;
    TStatsItemManager cache;
    int32_t fileId = 0;
};

// Builds the fixture on the first call and keeps it until the program ends, so whatever one
// benchmark leaves in it is still there for the next.
Layout &TheLayout()
{
    static Layout layout;
    return layout;
}

void BM_DataFileBoxWithTwentyKeywords(benchmark::State &state)
{
    Layout &l = TheLayout();
    TFcsRichEditCoreForm box;
    box.SetNewChild(&l.layout);
    box.SetUserOptions(&l.user);
    box.updateIfInvisible = true;
    box.SetBounds(TRect::FromLTRB(0, 0, 500, 300));
    tInternalIDList ids;
    ids.AddID(l.fileId);
    box.SetFileIds(ids);
    // Twenty tokens in sentences, every other one bold.
    static const char *const keys[] = {"$FIL", "$CYT", "$OP", "$TOT", "$PAR", "$MODE", "$DATATYPE", "$BYTEORD",
                                       "$P1N", "$P2N", "$P3N", "$P4N", "$P1R", "$P2R", "$P3R", "$P4R",
                                       "$P1B", "$P2B", "$CYQL_FILENAME", "$NOPE"};
    QTextCursor cursor(&box.SourceDocument());
    // Every fourth token ends its line, which gives five lines of four. $NOPE is not among the
    // keywords SyntheticFile writes, so a keyword the file's text lacks is timed too.
    for (int i = 0; i < 20; ++i) {
        QTextCharFormat format;
        format.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
        cursor.insertText(QStringLiteral("Value %1: ").arg(i + 1), format);
        cursor.insertText(QStringLiteral("<FcsKeyword:1:") + QLatin1String(keys[i]) + QStringLiteral(">"), format);
        cursor.insertText(i % 4 == 3 ? QStringLiteral("\n") : QStringLiteral("; "), format);
    }
    // Only this loop is timed. A new picture per pass keeps recorded drawing from piling up.
    for (auto _ : state) {
        box.Refresh();
        QPicture picture;
        box.getMetafile(picture, nullptr);
        benchmark::DoNotOptimize(picture.size());
    }
    state.counters["shown"] = double(box.DisplayPlainText().size());
}

void BM_PageOfTwelvePlotsWithSeventyTwoBoxes(benchmark::State &state)
{
    Layout &l = TheLayout();
    std::vector<std::unique_ptr<TPlot2dFcsCoreForm>> plots;
    for (int i = 0; i < 12; ++i) {
        auto plot = std::make_unique<TPlot2dFcsCoreForm>();
        plot->SetInternalID(100 + i);
        // The layout gets a bare pointer, while the plots vector will own the plot. Moving the
        // unique_ptr into the vector leaves the plot's address as it is, so this entry stays
        // valid.
        l.layout.plots.insert(100 + i, plot.get());
        plot->updateIfInvisible = true;
        plot->SetNewChild(&l.layout);
        plot->SetUserOptions(&l.user);
        plot->SetBounds(TRect::FromLTRB(0, 0, 400, 300));
        ApplyTwoDKindDefaults(*plot, dt_Dot, &l.user);
        auto overlay = std::make_unique<T2DFcsOverlay>();
        overlay->UserOptions = &l.user;
        overlay->SetGateManager(&l.gates);
        overlay->Setxparm(1);
        overlay->Setyparm(2);
        bool changed = true;
        plot->AddOverlay(std::move(overlay), changed, nullptr);
        plot->BeginLoading();
        plot->EndLoading(false);
        plot->GetOverlay(0)->Setfcsid(l.fileId);
        plot->plotOptionsFcs2D.ShowQuadStat = s2d_PercOfGated;
        plot->plotOptionsFcs2D.Quads.visible = true;
        // The chart is drawn once here, untimed; the loop below paints nothing but the boxes.
        QPicture first;
        plot->getMetafile(first, nullptr);
        plot->CreateQuadTextBoxes(true);
        plot->CreateRegionLabel(1);
        plot->CreateRegionLabel(2);
        plots.push_back(std::move(plot));
    }
    int boxes = 0;
    const auto drawAll = [&] {
        QPicture picture;
        QPainter painter(&picture);
        // Starts again for each page, so the counter reports one page, 12 * (4 + 2) = 72, and not
        // the sum over all passes.
        boxes = 0;
        for (auto &plot : plots) {
            tGateChangedMsg message;
            for (const auto &box : plot->QuadTextBoxes()) {
                dynamic_cast<Tcoreform &>(*box).OnBroadcastMsg(message);
                box->PaintOnPlot(painter);
                ++boxes;
            }
            for (const auto &box : plot->RegionLabels()) {
                dynamic_cast<Tcoreform &>(*box).OnBroadcastMsg(message);
                box->PaintOnPlot(painter);
                ++boxes;
            }
        }
        // The picture's data is complete only once the painter has ended, so this comes before its
        // size is read.
        painter.end();
        benchmark::DoNotOptimize(picture.size());
    };
    drawAll(); // the statistics are cached from here on
    for (auto _ : state)
        drawAll();
    state.counters["boxes"] = boxes;
    const auto &quad = dynamic_cast<TRichEditCoreForm &>(*plots.front()->QuadTextBoxes().front());
    state.counters["quad_text_chars"] = double(quad.DisplayPlainText().size());
    // The shared layout outlives these plots. Without the removal its entries would dangle once
    // the vector frees them, and the next run would start with them.
    for (auto &plot : plots)
        l.layout.plots.remove(plot->GetInternalID());
}

} // namespace

BENCHMARK(BM_DataFileBoxWithTwentyKeywords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageOfTwelvePlotsWithSeventyTwoBoxes)->Unit(benchmark::kMillisecond);
