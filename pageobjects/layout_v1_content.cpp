/*
 * Rebuilds the windows saved in a first-generation layout as current plots, statistics tables and
 * text boxes. ReadLayoutV1Content counts through the numbers in the header, and a number picks the
 * entries to read, so plot 1 comes from ~~dp1.tmp and ~~dpadd1.tmp. A window is read into its old
 * form class, its properties are turned into plain values, the layout makes the new object, and
 * the values are then assigned to it. A data file that cannot be opened is noted in
 * reading.Unopened and its overlay stays without data, whereas a damaged number or an object that
 * cannot be made throws E_LayoutFile and ends the reading.
 */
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
#include "pageobjects/rich_edit_core_form.h"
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
    // Read in 64 bits so that a value too large is seen here instead of being changed by the cast:
    // 2147483647 passes, 2147483648 throws.
    const qint64 v = c.Int(QLatin1String(name), fallback);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw E_LayoutFile(QStringLiteral("The layout's %1 %2 is out of range").arg(QLatin1String(name)).arg(v));
    return int32_t(v);
}

// The data file an old object names, opened through the layout's files; nullptr when the
// layout keeps no files or the file cannot be opened (its name is then listed).
Tfcs *OpenV1DataFile(TLayoutV1Reading &reading, const QString &storedName)
{
    // Neither case is a failure to open something, so nothing goes into Unopened.
    if (reading.Header.linkMode == fst_NoFiles || storedName.isEmpty())
        return nullptr;
    QString entry, embeddedName;
    // The stored name may point into the layout itself; it then splits into the entry that holds
    // the bytes and the name the data file goes by.
    if (SplitV1EmbeddedName(storedName, entry, embeddedName)) {
        const QByteArray data = reading.Entries.Required(entry);
        TfcsManager &manager = *reading.Layout.GetFcsManager();
        // Several plots can name the same embedded file. One that the manager already holds is
        // used again rather than built a second time from the bytes, provided the layout's own
        // OpenFcs accepts it.
        if (Tfcs *loaded = manager.FindByName(embeddedName))
            return reading.Layout.FcsFiles().OpenFcs(embeddedName, 0) ? loaded : nullptr;
        Tfcs *file = nullptr;
        try {
            file = manager.OpenFromData(data, embeddedName);
        } catch (const Exception &e) {
            // One unreadable file must not cost the user the rest of the layout, so the error
            // becomes a line of the form "name: message". Only errors derived from Exception are
            // treated this way; others pass on to the caller.
            reading.Unopened.append(embeddedName + QStringLiteral(": ") + e.Message());
            return nullptr;
        }
        if (!file)
            reading.Unopened.append(embeddedName);
        return file;
    }
    QString name = storedName;
    // Old layouts store Windows separators, while Qt's path functions work with forward slashes.
    // The list of unopened files still shows the name as it was stored.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative link counts from the layout's folder, not from the current directory: for a
    // layout in /data/old, "fcs\a.fcs" becomes /data/old/fcs/a.fcs. A name that is already
    // absolute is left alone by absoluteFilePath.
    if (reading.Header.relative && reading.Header.linkMode == fst_link)
        name = QDir(QFileInfo(reading.LayoutPath).absolutePath()).absoluteFilePath(name);
    // A missing file or a folder is sorted out first, so OpenFcs is asked only for a file that
    // exists.
    Tfcs *file = QFileInfo(name).isFile() ? reading.Layout.FcsFiles().OpenFcs(name, 0) : nullptr;
    if (!file)
        reading.Unopened.append(storedName);
    return file;
}

// Makes a 2D overlay that is tied to the layout's managers and options and shows parameter 1
// against parameter 2 until old values replace that. A null file is allowed: the overlay is still
// made, so the plot keeps it with its colours and gates.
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

// Makes the statistics table that belonged to an old 2D plot. The number m is that of the
// statistics window, not of the plot. The plot must already have its old display values, because
// whether its quadrants are visible decides between a quadrant table and a region table.
void ReadDotPlotStats(TLayoutV1Reading &reading, TPlot2dFcsCoreForm &plot, int32_t m)
{
    TRect rect;
    const std::unique_ptr<TStatsForm> form = ReadStatsWindow(reading, m, rect);
    TOnSlideContainer *container = plot.plotOptionsFcs2D.Quads.visible ? plot.CreateQuadStatsForm(nullptr)
                                                                        : plot.CreateRegionStatsForm(nullptr);
    if (!container)
        return;
    container->SetBounds(rect);
    // When the container holds some other object, or the old window came without its pop-up menu,
    // the table stays in place with the options it was made with.
    auto *table = dynamic_cast<TStats2DCoreForm *>(container->Containee());
    if (!table || !form->FindComponent(QStringLiteral("Dotpopup")))
        return;
    // Starts from the table's present options, so whatever the old menu has no item for keeps its
    // value.
    T2DStatsOptions options;
    options.Assign(table->Stats2DOptions());
    // The caption is the key by which the old menu item is found, so these texts must stay exactly
    // as the old program wrote them and must not be translated. The present setting is passed
    // along as the fallback.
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

// The histogram's counterpart of ReadDotPlotStats: the old menu's check marks decide which
// statistics the new table shows. Here the plot has a single kind of table, so no choice is
// needed.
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
        // One old menu item can switch two statistics, as "25th/75th Percentile" does with
        // s1d_25ile and s1d_75ile. Where only one code is given, the language fills the second
        // place with zero, which is not meant as a code; count keeps the loop from using it.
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
    // Each code falls back to its own present setting, so the two halves of a percentile pair can
    // still differ when the menu item is not found.
    for (const auto &item : items)
        for (int i = 0; i < item.count; ++i)
            options.SetShows(item.codes[i], form->MenuItemChecked(QStringLiteral("Histpopup"),
                                                                  QString::fromLatin1(item.caption),
                                                                  options.Shows(item.codes[i])));
    // Fixed for old layouts, whatever the table's own options say; no old property is read for it.
    options.Decimals = 2;
    table->SetHistStatsOptions(options);
    plot.UpdateLinkedStatsTable();
}

// Rebuilds 2D plot n. The window entry gives the display values and the first overlay's data file;
// a second entry, which may be absent, lists the added overlays. The window's numbers are
// converted before the layout is asked for a plot, so one that does not fit in 32 bits fails with
// no plot made.
void ReadDotPlot(tnewchild &layout, TLayoutV1Reading &reading, int32_t n)
{
    TDotPlotForm form;
    ReadV1Window(reading.Entries.Required(QStringLiteral("~~dp%1.tmp").arg(n)), form);
    const TDotPlotFormValues values = DotPlotFormValues(form);
    Tfcs *file = OpenV1DataFile(reading, form.Str(QStringLiteral("ploadfromfile")));
    const TRect rect = reading.Place(V1WindowRect(form));
    // The first overlay goes in with the new plot and may be without data. The plot type given
    // here is dt_Dot; the old window's own type, pdottype, follows with AssignLegacy.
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
            // An added overlay names its own data file, which can differ from the one the window
            // was loaded from.
            auto overlay = NewOverlay(layout, OpenV1DataFile(reading, old->Str(QStringLiteral("ffilename"))));
            TDotOverlayV1Values v1;
            v1.fshowme = old->Bool(QStringLiteral("fshowme"), true);
            // The fallback is the value the fresh v1 already holds, so a property that is not
            // stored leaves the structure's own default in place.
            v1.pbegcell = Int32Of(*old, "pbegcell", v1.pbegcell);
            v1.pendcell = Int32Of(*old, "pendcell", v1.pendcell);
            v1.foverlaycolor = old->Color(QStringLiteral("foverlaycolor"), 0);
            v1.fxparm = Int32Of(*old, "fxparm", v1.fxparm);
            v1.fyparm = Int32Of(*old, "fyparm", v1.fyparm);
            overlay->AssignV1(v1);
            overlay->Setgatestr(old->Str(QStringLiteral("fgatestr")));
            bool changed = false;
            plot->AddOverlay(std::move(overlay), changed, nullptr);
        }
    }
    // The statistics wait until the plot has all its overlays. The header maps a plot number to a
    // window number: if dpstat holds 2 with the value 1, plot 2 takes its table from ~~stat1.tmp.
    plot->EndUpdate();
    if (reading.Header.dpstat.contains(n))
        ReadDotPlotStats(reading, *plot, reading.Header.dpstat.value(n));
}
// The values of an old histogram overlay.
THistV1Values HistValuesOf(const THist &hist)
{
    THistV1Values v;
    v.pparam = Int32Of(hist, "pparam", v.pparam);
    v.pgatestr = hist.Str(QStringLiteral("pgatestr"));
    v.pnumchannels = hist.Int(QStringLiteral("pnumchannels"), 1023);
    v.pshowme = hist.Bool(QStringLiteral("pshowme"), true);
    v.phcolor = hist.Color(QStringLiteral("phcolor"), 0);
    return v;
}

// Used for the base histogram as well as for the added ones. The old values are assigned first and
// the data file after them; if the file cannot be opened, the overlay is returned with its values
// but without data.
std::unique_ptr<T1DFcsOverlay> NewHistOverlay(tnewchild &layout, TLayoutV1Reading &reading, const THist &hist)
{
    auto overlay = std::make_unique<T1DFcsOverlay>();
    overlay->SetFcsManager(layout.OverlaySourceForReaders());
    overlay->SetGateManager(layout.GetGateManager());
    overlay->UserOptions = layout.GetUserOptions();
    overlay->AssignV1(HistValuesOf(hist));
    if (Tfcs *file = OpenV1DataFile(reading, hist.Str(QStringLiteral("pfilename"))))
        overlay->UpdateFcsId(file);
    return overlay;
}

// Rebuilds histogram n from two entries it must have, the window and the base histogram, and two
// it may have, the added histograms and the markers. The base overlay is built first because the
// layout needs it to make the plot.
void ReadHistogram(tnewchild &layout, TLayoutV1Reading &reading, int32_t n)
{
    THistForm form;
    ReadV1Window(reading.Entries.Required(QStringLiteral("~~hist%1.tmp").arg(n)), form);
    THist base;
    ReadV1Component(reading.Entries.Required(QStringLiteral("~~histbase%1.tmp").arg(n)), base);
    std::unique_ptr<T1DFcsOverlay> first = NewHistOverlay(layout, reading, base);
    // Taken now because first is moved into the new plot below and is null afterwards. The same
    // count is needed again for the plot and as the resolution of the markers.
    const int32_t channels = first->restodisp;
    const TRect rect = reading.Place(V1WindowRect(form));
    TOnSlideContainer *container = layout.openNew1dFcsForm(rect, std::move(first), layout.GetInternalIdManager()->NextID(),
                                                           nullptr, layout.GetUserOptions());
    auto *plot = container ? dynamic_cast<TPlot1DFcsCoreForm *>(container->Containee()) : nullptr;
    if (!plot)
        throw E_LayoutFile(QStringLiteral("A histogram of the layout could not be made"));
    plot->BeginUpdate();
    // The old channel count first: the old window's channel range is counted in it.
    plot->Setrestodisp(channels);
    plot->AssignLegacy(form);
    const QString extra = QStringLiteral("~~histadd%1.tmp").arg(n);
    if (reading.Entries.Has(extra))
        for (const auto &old : ReadV1Sequence<THist>(reading.Entries.Required(extra)))
            plot->AddFcsOverlay(NewHistOverlay(layout, reading, *old), nullptr);
    plot->EndUpdate();

    const QString markers = QStringLiteral("~~markers%1.tmp").arg(n);
    if (reading.Entries.Has(markers)) {
        for (const auto &old : ReadV1Sequence<Tmarkers>(reading.Entries.Required(markers))) {
            Tmarkerv2 marker;
            // The old bounds are counted in the base histogram's channels, so the marker must know
            // that resolution before AssignV1 gives it the bounds.
            marker.resolution = channels;
            marker.low = marker.high = 0;
            // The old window had one switch for its marker numbers; the new markers carry it one
            // by one, so it is copied to each.
            marker.ShowMarkerNum = form.Bool(QStringLiteral("pshowmarkernumbers"));
            TMarkerV1Values values;
            values.flowbound = old->Float(QStringLiteral("flowbound"));
            values.fhighbound = old->Float(QStringLiteral("fhighbound"));
            values.fyops = old->Float(QStringLiteral("fyops"));
            values.fapplytohist = Int32Of(*old, "fapplytohist", 0);
            values.fshowme = old->Bool(QStringLiteral("fshowme"), true);
            values.Desc = old->Str(QStringLiteral("Desc"));
            // A stored NaN or infinity ends the reading here, before the plot is handed a marker
            // that has no usable place.
            if (!std::isfinite(values.flowbound) || !std::isfinite(values.fhighbound) || !std::isfinite(values.fyops))
                throw E_LayoutFile(QStringLiteral("A marker of the layout is damaged"));
            marker.AssignV1(values);
            // As in the undo items, nullptr means that nothing is recorded: reading a layout is
            // not a step the user can take back.
            plot->AddMarker(marker, nullptr);
        }
    }
    // Comes last, so that the table is opened on a plot that already has its overlays and markers.
    if (reading.Header.histStat.contains(n))
        ReadHistStats(reading, *plot, reading.Header.histStat.value(n));
}
// The old text windows become text boxes with the old font and the memo's lines.
void ReadTextBoxes(tnewchild &layout, TLayoutV1Reading &reading)
{
    // One entry holds the whole sequence of text windows, unlike the plots, which have an entry
    // for each number.
    const auto forms = ReadV1Sequence<TTextForm>(reading.Entries.Required(QStringLiteral("~~txtboxes.tmp")), true);
    for (const auto &form : forms) {
        const TRect rect = reading.Place(V1WindowRect(*form));
        TOnSlideContainer *container =
            layout.openNewTextBoxForm(rect, layout.GetInternalIdManager()->NextID(), nullptr, layout.GetUserOptions());
        auto *box = container ? dynamic_cast<TRichEditCoreForm *>(container->Containee()) : nullptr;
        if (!box)
            throw E_LayoutFile(QStringLiteral("A text box of the layout could not be made"));
        // Stands in when the old box has no stored font: the user's default for text boxes, or a
        // plain TFont when the layout has no user options.
        const TFont fallback = layout.GetUserOptions() ? layout.GetUserOptions()->FcsTextBoxOptions.DefaultFont : TFont();
        box->SetEditFont(form->Font(QStringLiteral("textFont"), fallback).ToQFont());
        box->SetText(form->MemoLines().join(QLatin1Char('\n')));
    }
}
} // namespace

// Passing the structure's own values as fallbacks means that a property missing from the old
// window leaves the default of TDotPlotFormValues. The two colours are given theirs here, white
// for the background and black for the plot lines. Whole numbers are checked only for fitting in
// 32 bits at this point.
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
    // The old window has ten gate switches, numbered from 0 to 9, and gateShown must have room for
    // them.
    for (int g = 0; g < 10; ++g)
        v.gateShown[g] = form.GateShown(g);
    v.plabelfont = form.Font(QStringLiteral("plabelfont"), v.plabelfont);
    v.ptickfont = form.Font(QStringLiteral("ptickfont"), v.ptickfont);
    v.pbackgroundcolor = form.Color(QStringLiteral("pbackgroundcolor"), 0xFFFFFF);
    v.pplotlineclr = form.Color(QStringLiteral("pplotlineclr"), 0);
    v.pxparm = Int32Of(form, "pxparm", v.pxparm);
    v.pyparm = Int32Of(form, "pyparm", v.pyparm);
    v.pgatestr = form.Str(QStringLiteral("pgatestr"));
    return v;
}

// Entries are numbered from 1, so a count of zero reads nothing. Objects draw their ids from the
// layout as they are made, so the order of the three steps, 2D plots, text boxes, histograms, also
// decides the ids.
void ReadLayoutV1Content(tnewchild &layout, TLayoutV1Reading &reading)
{
    for (int32_t n = 1; n <= reading.Header.dotplotnum; ++n)
        ReadDotPlot(layout, reading, n);
    // The count only tells whether the entry is to be read; how many boxes are made follows from
    // the sequence inside it.
    if (reading.Header.textboxes > 0)
        ReadTextBoxes(layout, reading);
    for (int32_t n = 1; n <= reading.Header.histNum; ++n)
        ReadHistogram(layout, reading, n);
}

// Hands over a plain function pointer, so the layout file can call the plot code without knowing
// it.
void InstallLayoutV1ContentReader() { TLayoutFile::SetV1ContentReader(&ReadLayoutV1Content); }
