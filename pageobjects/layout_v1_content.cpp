#include "pageobjects/layout_v1_content.h"

#include "analysis/overlays/overlay_2d.h"
#include "document/layout_document.h"
#include "document/layout_file.h"
#include "document/layout_fcs_files.h"
#include "document/layout_v1.h"
#include "document/on_slide_container.h"
#include "fcsdata/fcs_manager.h"
#include "analysis/gates/marker.h"
#include "analysis/overlays/overlay_1d.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "foundation/options/hist_stats_options.h"
#include "foundation/options/twod_stats_options.h"
#include "pageobjects/useroptions/user_options.h"

#include <QDir>
#include <cmath>
#include <limits>
#include <QFileInfo>

namespace
{
// An integer property the new objects keep in 32 bits (their setters hold it to their range).
int32_t Int32Of(const TLegacyComponent &c, const char *name, int32_t fallback)
{
    const qint64 v = c.Int(QLatin1String(name), fallback);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw E_LayoutFile(QStringLiteral("The layout's %1 %2 is out of range").arg(QLatin1String(name)).arg(v));
    return int32_t(v);
}

// The data file an old object names, opened through the layout's files; nullptr when the
// layout keeps no files or the file cannot be opened (its name is then listed).
Tfcs *OpenV1DataFile(TLayoutV1Reading &reading, const QString &storedName)
{
    if (reading.Header.linkMode == fst_NoFiles || storedName.isEmpty())
        return nullptr;
    QString entry, embeddedName;
    if (SplitV1EmbeddedName(storedName, entry, embeddedName)) {
        if (!reading.Entries.Has(entry))
            throw E_LayoutFile(QStringLiteral("The layout has no entry \"%1\"").arg(entry));
        if (Tfcs *loaded = reading.Layout.GetFcsManager()->FindByName(embeddedName))
            return reading.Layout.FcsFiles().OpenFcs(embeddedName, 0) ? loaded : nullptr;
        reading.Unopened.append(embeddedName);
        return nullptr;
    }
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (reading.Header.relative && reading.Header.linkMode == fst_link)
        name = QDir(QFileInfo(reading.LayoutPath).absolutePath()).absoluteFilePath(name);
    Tfcs *file = QFileInfo(name).isFile() ? reading.Layout.FcsFiles().OpenFcs(name, 0) : nullptr;
    if (!file)
        reading.Unopened.append(storedName);
    return file;
}

std::unique_ptr<T2DFcsOverlay> NewOverlay(tnewchild &layout, Tfcs *file)
{
    auto overlay = std::make_unique<T2DFcsOverlay>();
    overlay->SetFcsManager(layout.OverlaySourceForReaders());
    overlay->SetGateManager(layout.GetGateManager());
    overlay->UserOptions = layout.GetUserOptions();
    if (file)
        overlay->UpdateFcsId(file);
    overlay->Setxparm(1);
    overlay->Setyparm(2);
    overlay->setShowType(sdShow100, 1, 2000);
    return overlay;
}

// Statistics window m of the layout, and the rectangle its place gives.
std::unique_ptr<TStatsForm> ReadStatsWindow(TLayoutV1Reading &reading, int32_t m, TRect &rect)
{
    auto form = std::make_unique<TStatsForm>();
    ReadV1Window(reading.Entries.Required(QStringLiteral("~~stat%1.tmp").arg(m)), *form);
    rect = reading.Place(V1WindowRect(*form));
    return form;
}

void ReadDotPlotStats(TLayoutV1Reading &reading, TPlot2dFcsCoreForm &plot, int32_t m)
{
    TRect rect;
    const std::unique_ptr<TStatsForm> form = ReadStatsWindow(reading, m, rect);
    TOnSlideContainer *container = plot.plotOptionsFcs2D.Quads.visible ? plot.CreateQuadStatsForm(nullptr)
                                                                        : plot.CreateRegionStatsForm(nullptr);
    if (!container)
        return;
    container->SetBounds(rect);
    auto *table = dynamic_cast<TStats2DCoreForm *>(container->Containee());
    if (!table || !form->FindComponent(QStringLiteral("Dotpopup")))
        return;
    T2DStatsOptions options;
    options.Assign(table->Stats2DOptions());
    const auto checked = [&](const char *caption, bool current) {
        return form->MenuItemChecked(QStringLiteral("Dotpopup"), QString::fromLatin1(caption), current);
    };
    options.ShowOvNumber = checked("Plot Number", options.ShowOvNumber);
    options.ShowFileName = checked("File Names", options.ShowFileName);
    options.ShowGateStr = checked("Gating Formula", options.ShowGateStr);
    options.ShowNumEvents = checked("# of Events", options.ShowNumEvents);
    options.ShowXMean = checked("X mean", options.ShowXMean);
    options.ShowYMean = checked("Y mean", options.ShowYMean);
    options.ShowPercentAll = checked("% of Total", options.ShowPercentAll);
    table->SetStats2DOptions(options);
}

void ReadHistStats(TLayoutV1Reading &reading, TPlot1DFcsCoreForm &plot, int32_t m)
{
    TRect rect;
    const std::unique_ptr<TStatsForm> form = ReadStatsWindow(reading, m, rect);
    TOnSlideContainer *container = plot.OpenStatsForm(nullptr, rect);
    if (!container)
        return;
    container->SetBounds(rect);
    auto *table = dynamic_cast<TStats1DCoreForm *>(container->Containee());
    if (!table || !form->FindComponent(QStringLiteral("Histpopup")))
        return;
    THistStatsOptions options;
    options.Assign(table->HistStatsOptions());
    const struct
    {
        const char *caption;
        TStats1DType codes[2];
        int count;
    } items[] = {
        {"Histogram Number", {s1d_HistNum}, 1}, {"File Names", {s1d_Filename}, 1},
        {"Parameter Names", {s1d_ParamName}, 1}, {"Gating Formula", {s1D_GateForm}, 1},
        {"Low Bound", {s1d_Low}, 1},          {"High Bound", {s1d_High}, 1},
        {"# Events", {s1d_NumEvents}, 1},     {"% Total", {s1d_PerTotal}, 1},
        {"Median", {s1d_Median}, 1},          {"Mean", {s1d_Mean}, 1},
        {"CV", {s1d_CV}, 1},                  {"Robust CV", {s1d_RCV}, 1},
        {"5th/95th Percentile", {s1d_5ile, s1d_95ile}, 2},
        {"25th/75th Percentile", {s1d_25ile, s1d_75ile}, 2},
        {"Peak Value", {s1d_PeakVal}, 1},     {"Peak Channel", {s1d_PeakChan}, 1},
        {"Concentration", {s1d_Conc}, 1},
    };
    for (const auto &item : items)
        for (int i = 0; i < item.count; ++i)
            options.SetShows(item.codes[i], form->MenuItemChecked(QStringLiteral("Histpopup"),
                                                                  QString::fromLatin1(item.caption),
                                                                  options.Shows(item.codes[i])));
    options.Decimals = 2;
    table->SetHistStatsOptions(options);
    plot.UpdateLinkedStatsTable();
}

void ReadDotPlot(tnewchild &layout, TLayoutV1Reading &reading, int32_t n)
{
    TDotPlotForm form;
    ReadV1Window(reading.Entries.Required(QStringLiteral("~~dp%1.tmp").arg(n)), form);
    const TDotPlotFormValues values = DotPlotFormValues(form);
    Tfcs *file = OpenV1DataFile(reading, form.Str(QStringLiteral("ploadfromfile")));
    const TRect rect = reading.Place(V1WindowRect(form));
    TOnSlideContainer *container =
        layout.openNew2dFcsForm(dt_Dot, rect, layout.GetInternalIdManager()->NextID(), nullptr,
                                layout.GetUserOptions(), NewOverlay(layout, file));
    auto *plot = container ? dynamic_cast<TPlot2dFcsCoreForm *>(container->Containee()) : nullptr;
    if (!plot)
        throw E_LayoutFile(QStringLiteral("A 2D plot of the layout could not be made"));
    plot->BeginUpdate();
    plot->AssignLegacy(values);
    const QString extra = QStringLiteral("~~dpadd%1.tmp").arg(n);
    if (reading.Entries.Has(extra)) {
        for (const auto &old : ReadV1Sequence<tdotoverlay>(reading.Entries.Required(extra))) {
            auto overlay = NewOverlay(layout, OpenV1DataFile(reading, old->Str(QStringLiteral("ffilename"))));
            overlay->showme = old->Bool(QStringLiteral("fshowme"), true);
            const int32_t beg = Int32Of(*old, "pbegcell", 1);
            const int32_t end = Int32Of(*old, "pendcell", 2000);
            overlay->setShowType(sdMan, beg, end);
            overlay->color = TColor(Int32Of(*old, "foverlaycolor", 0));
            overlay->Setxparm(Int32Of(*old, "fxparm", 1));
            overlay->Setyparm(Int32Of(*old, "fyparm", 2));
            overlay->Setgatestr(old->Str(QStringLiteral("fgatestr")));
            bool changed = false;
            plot->AddOverlay(std::move(overlay), changed, nullptr);
        }
    }
    plot->EndUpdate();
    if (reading.Header.dpstat.contains(n))
        ReadDotPlotStats(reading, *plot, reading.Header.dpstat.value(n));
}
// The channel count of an old histogram: pnumchannels + 1, a resolution the 1D overlays show.
int32_t ChannelsOf(const THist &hist)
{
    constexpr qint64 kMaxChannels = 65536;
    const qint64 channels = hist.Int(QStringLiteral("pnumchannels"), 1023) + qint64(1);
    if (channels < 1 || channels > kMaxChannels)
        throw E_LayoutFile(QStringLiteral("A histogram of the layout has %1 channels; 1 to %2 are possible")
                               .arg(channels)
                               .arg(kMaxChannels));
    return int32_t(channels);
}

std::unique_ptr<T1DFcsOverlay> NewHistOverlay(tnewchild &layout, TLayoutV1Reading &reading, const THist &hist)
{
    const int32_t channels = ChannelsOf(hist);
    Tfcs *file = OpenV1DataFile(reading, hist.Str(QStringLiteral("pfilename")));
    auto overlay = std::make_unique<T1DFcsOverlay>();
    overlay->SetFcsManager(layout.OverlaySourceForReaders());
    overlay->SetGateManager(layout.GetGateManager());
    overlay->UserOptions = layout.GetUserOptions();
    if (file)
        overlay->UpdateFcsId(file);
    overlay->showme = hist.Bool(QStringLiteral("pshowme"), true);
    overlay->color = TColor(Int32Of(hist, "phcolor", 0));
    overlay->restodisp = channels;
    overlay->LegendText.clear();
    overlay->dirty = true;
    overlay->SetSmoothing(0);
    overlay->lineWidth = 1;
    overlay->lineType = psSolid;
    overlay->CalcType1D = ct_standard;
    overlay->SetNormalize(-1);
    overlay->fillArea = false;
    overlay->SetGateStr(hist.Str(QStringLiteral("pgatestr")));
    overlay->SetxParm(Int32Of(hist, "pparam", 1));
    return overlay;
}

Tscale ScaleOf(qint64 s) { return s == 0 ? scl_lin : s == 1 ? scl_log4 : scl_log3; }

// The old histogram window's display settings.
void AssignHistForm(TPlot1DFcsCoreForm &plot, const THistForm &form)
{
    TPlotOptionsFcs1D oneD;
    oneD.Assign(plot.plotOptionsFcs1D);
    oneD.Normalise = Int32Of(form, "pnormalizeto", oneD.Normalise);
    oneD.smoothing = Int32Of(form, "psmoothing", oneD.smoothing);
    oneD.ShowMarkerNums = form.Bool(QStringLiteral("pshowmarkernumbers"), oneD.ShowMarkerNums);
    plot.SetplotOptionsFcs1D(oneD);

    TPlotOptionsFcs fcs;
    fcs.Assign(plot.plotOptionsFcs);
    fcs.Setxscale(ScaleOf(form.Int(QStringLiteral("pxscale"))));
    const QString xTitle = form.Str(QStringLiteral("pmanxlabel"));
    fcs.deriveTitlesFrom = xTitle.isEmpty() ? dptFcsFile : dptSpecifiedText;
    plot.SetplotOptionsFcs(fcs);

    TPlotOptionsBasic basic;
    basic.Assign(plot.plotOptionsBasic);
    basic.bottomAxisOptions.showGridLines = form.Bool(QStringLiteral("pshowxgrid"));
    basic.leftAxisOptions.showGridLines = form.Bool(QStringLiteral("pshowygrid"));
    basic.bottomAxisOptions.labelVisible = form.Bool(QStringLiteral("pshowxlabel"), true);
    basic.leftAxisOptions.labelVisible = form.Bool(QStringLiteral("pshowylabel"), true);
    basic.headTitleOptions.text = QStringList{form.Str(QStringLiteral("pmantitle"))};
    basic.bottomAxisOptions.titleText = xTitle;
    basic.leftAxisOptions.titleText = form.Str(QStringLiteral("pmanylabel"));
    const TColor lines = TColor(Int32Of(form, "pplotlineclr", 0));
    basic.bottomAxisOptions.axisColor = lines;
    basic.leftAxisOptions.axisColor = lines;
    basic.backroundOptions.solidOrGradient = pbSolid;
    basic.backroundOptions.solidColor = TColor(Int32Of(form, "pbackgroundcolor", 0xFFFFFF));
    plot.SetplotOptionsBasic(basic);
}

void ReadHistogram(tnewchild &layout, TLayoutV1Reading &reading, int32_t n)
{
    THistForm form;
    ReadV1Window(reading.Entries.Required(QStringLiteral("~~hist%1.tmp").arg(n)), form);
    THist base;
    ReadV1Component(reading.Entries.Required(QStringLiteral("~~histbase%1.tmp").arg(n)), base);
    const int32_t channels = ChannelsOf(base);
    std::unique_ptr<T1DFcsOverlay> first = NewHistOverlay(layout, reading, base);
    const TRect rect = reading.Place(V1WindowRect(form));
    TOnSlideContainer *container = layout.openNew1dFcsForm(rect, std::move(first), layout.GetInternalIdManager()->NextID(),
                                                           nullptr, layout.GetUserOptions());
    auto *plot = container ? dynamic_cast<TPlot1DFcsCoreForm *>(container->Containee()) : nullptr;
    if (!plot)
        throw E_LayoutFile(QStringLiteral("A histogram of the layout could not be made"));
    plot->BeginUpdate();
    AssignHistForm(*plot, form);
    plot->Setrestodisp(channels);
    const QString extra = QStringLiteral("~~histadd%1.tmp").arg(n);
    if (reading.Entries.Has(extra))
        for (const auto &old : ReadV1Sequence<THist>(reading.Entries.Required(extra)))
            plot->AddFcsOverlay(NewHistOverlay(layout, reading, *old), nullptr);
    plot->EndUpdate();

    const QString markers = QStringLiteral("~~markers%1.tmp").arg(n);
    if (reading.Entries.Has(markers)) {
        for (const auto &old : ReadV1Sequence<Tmarkers>(reading.Entries.Required(markers))) {
            Tmarkerv2 marker;
            marker.resolution = channels;
            marker.low = marker.high = 0;
            marker.ShowMarkerNum = form.Bool(QStringLiteral("pshowmarkernumbers"));
            TMarkerV1Values values;
            values.flowbound = old->Float(QStringLiteral("flowbound"));
            values.fhighbound = old->Float(QStringLiteral("fhighbound"));
            values.fyops = old->Float(QStringLiteral("fyops"));
            values.fapplytohist = Int32Of(*old, "fapplytohist", 0);
            values.fshowme = old->Bool(QStringLiteral("fshowme"), true);
            values.Desc = old->Str(QStringLiteral("Desc"));
            if (!std::isfinite(values.flowbound) || !std::isfinite(values.fhighbound) || !std::isfinite(values.fyops))
                throw E_LayoutFile(QStringLiteral("A marker of the layout is damaged"));
            marker.AssignV1(values);
            plot->AddMarker(marker, nullptr);
        }
    }
    if (reading.Header.histStat.contains(n))
        ReadHistStats(reading, *plot, reading.Header.histStat.value(n));
}
} // namespace

TDotPlotFormValues DotPlotFormValues(const TDotPlotForm &form)
{
    TDotPlotFormValues v;
    v.pshowmaxcells = form.Bool(QStringLiteral("pshowmaxcells"), v.pshowmaxcells);
    v.pbegcell = Int32Of(form, "pbegcell", v.pbegcell);
    v.pendcell = Int32Of(form, "pendcell", v.pendcell);
    v.pquadshow = form.Bool(QStringLiteral("pquadshow"), v.pquadshow);
    v.prestodisp = Int32Of(form, "prestodisp", v.prestodisp);
    v.pquadptx = Int32Of(form, "pquadptx", v.pquadptx);
    v.pquadpty = Int32Of(form, "pquadpty", v.pquadpty);
    v.pdottype = Int32Of(form, "pdottype", v.pdottype);
    v.pshowxgrid = form.Bool(QStringLiteral("pshowxgrid"), v.pshowxgrid);
    v.pshowygrid = form.Bool(QStringLiteral("pshowygrid"), v.pshowygrid);
    v.pxscale = Int32Of(form, "pxscale", v.pxscale);
    v.pyscale = Int32Of(form, "pyscale", v.pyscale);
    v.pshowxlabel = form.Bool(QStringLiteral("pshowxlabel"), v.pshowxlabel);
    v.pshowylabel = form.Bool(QStringLiteral("pshowylabel"), v.pshowylabel);
    v.pshowtitle = form.Bool(QStringLiteral("pshowtitle"), v.pshowtitle);
    v.pmantitle = form.Str(QStringLiteral("pmantitle"));
    v.pmanxlabel = form.Str(QStringLiteral("pmanxlabel"));
    v.pmanylabel = form.Str(QStringLiteral("pmanylabel"));
    for (int g = 0; g < 10; ++g)
        v.gateShown[g] = form.GateShown(g);
    v.pbackgroundcolor = TColor(Int32Of(form, "pbackgroundcolor", 0xFFFFFF));
    v.pplotlineclr = TColor(Int32Of(form, "pplotlineclr", 0));
    v.pxparm = Int32Of(form, "pxparm", v.pxparm);
    v.pyparm = Int32Of(form, "pyparm", v.pyparm);
    v.pgatestr = form.Str(QStringLiteral("pgatestr"));
    return v;
}

void ReadLayoutV1Content(tnewchild &layout, TLayoutV1Reading &reading)
{
    if (reading.Header.textboxes > 0)
        throw E_LayoutFile(QStringLiteral("The text boxes of first-generation layouts cannot be read yet"));
    for (int32_t n = 1; n <= reading.Header.dotplotnum; ++n)
        ReadDotPlot(layout, reading, n);
    for (int32_t n = 1; n <= reading.Header.histNum; ++n)
        ReadHistogram(layout, reading, n);
}

void InstallLayoutV1ContentReader() { TLayoutFile::SetV1ContentReader(&ReadLayoutV1Content); }
