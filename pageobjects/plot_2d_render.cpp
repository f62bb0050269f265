// The 2D plot's chart: binning the overlays whose data changed, titles, the value axes and
// their labels, the series of each kind, and the gates drawn over the chart.

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/calibration.h"
#include "fcsdata/fcs_file.h"
#include "foundation/display_names.h"
#include "foundation/palette.h"
#include "foundation/value_conversions.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_axis_labels.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/chart/chart.h"
#include "platform/chart/contour_series.h"
#include "platform/chart/point_series.h"
#include "platform/chart/surface_series.h"
#include "platform/format/number_format.h"

#include <QPainter>

namespace {

bool IsLog(Tscale scale)
{
    return scale == scl_log4 || scale == scl_log3;
}

QRgb Rgb(TColor color)
{
    return ColorToQColor(color).rgba();
}

// Gates live in a 256 x 256 space; a plot of fewer bins maps them by a right shift.
int GateShift(int32_t resolution)
{
    // A right shift by 2 takes gate value 255 to bin 63 of 64. Resolutions not listed use gate
    // values unchanged.
    switch (resolution) {
    case 32: return 3;
    case 64: return 2;
    case 128: return 1;
    default: return 0;
    }
}

// The stored value of one event in a column (width 0: uint8_t, 1: uint16_t, 2: int32_t).
int32_t ColumnValue(const TGateEventColumns::TParam &column, int64_t event)
{
    // The event index counts from 0 and is not checked here. ColorDotByGates, whose event numbers
    // start at 1, subtracts 1 before calling.
    switch (column.width) {
    case 0: return static_cast<const uint8_t *>(column.values)[event];
    case 1: return static_cast<const uint16_t *>(column.values)[event];
    default: return static_cast<const int32_t *>(column.values)[event];
    }
}

// Sorting is off, so points stay in the order they are added. The density and colour dot series
// fill Colors in step with their x and y values and depend on that order.
chart::TPointSeries &AddCellSeries(chart::TChart &chart)
{
    auto &series = chart.AddSeries<chart::TPointSeries>();
    series.Pointer.Style = chart::psRectangle;
    series.Pointer.PenVisible = false;
    series.Pointer.InflateMargins = false;
    series.XValues.Order = chart::loNone;
    return series;
}

} // namespace

void TPlot2dFcsCoreForm::InstallChartHooks()
{
    chart::TChart &c = Chart();
    // The hooks hold this and read the options when the chart calls them, so a change of scale or
    // plot type needs no new installation. They must not be called once the form is gone.
    c.OnGetAxisLabel = [this](const chart::TChartAxis &axis, double value, QString &text) {
        AxisLabel(axis, value, text);
    };
    const auto minorTicks = [this](const chart::TChartAxis &axis, int k, int low, int high, int &position) {
        const T2DFcsOverlay *first = FirstFcsOverlay();
        if (!first)
            return;
        const bool surface = plotOptionsFcs2D.TwoDType == dt_Surface;
        // Bottom is x. The y parameter is on Left in a flat plot (false == false) and on Depth in
        // a surface (true == true). Left on a surface gives false == true: it counts events and is
        // never logarithmic here.
        const bool log = axis.Kind() == chart::TAxisKind::Bottom ? first->IsLogX()
                         : (axis.Kind() == chart::TAxisKind::Depth) == surface ? first->IsLogY()
                                                                                : false;
        if (log)
            position = LogMinorTickPosition(k, low, high, position);
    };
    c.BottomAxis.OnMinorTickPosition = minorTicks;
    c.LeftAxis.OnMinorTickPosition = minorTicks;
    c.DepthAxis.OnMinorTickPosition = minorTicks;
}

void TPlot2dFcsCoreForm::RebuildContents()
{
    chart::TChart &c = Chart();
    // The overlays are binned first, because the series below are built from their items and
    // counts.
    RecalculateOverlays();
    // Other plot types give up the colour grid. Going back to colour dots therefore needs
    // m_recomputeColorDot set, since BuildColorDotSeries draws no cells from a grid of the wrong
    // size.
    if (plotOptionsFcs2D.TwoDType != dt_ColorDot) {
        m_colorGrid.clear();
        m_occupied.clear();
        m_colorDotLegend.clear();
    }
    SetTitles();
    SetValueAxes();
    SetAxisRanges();
    // Repainting is held back until the old series are gone and the new ones complete, so no
    // half-built chart is painted in between.
    c.AutoRepaint = false;
    c.RemoveAllSeries();
    SetAxisTitles();
    if (OverlayCount() > 0)
        BuildSeries();
    // The force flag is dropped after the overlays have been through RecalculateOverlays, which
    // reads it; clearing it earlier would skip overlays that are not dirty.
    SetForceRecalculation(false);
    c.AutoRepaint = true;
    RefreshLinkedStatsForms();
    Tplot2dcoreform::RebuildContents();
}

bool TPlot2dFcsCoreForm::RecalculateOverlays()
{
    bool changed = false;
    for (int i = 0; i < OverlayCount(); ++i) {
        T2Doverlay *overlay = OverlayAt(i);
        // Clean overlays keep their bins unless a recalculation is forced. One overlay binned
        // again is enough to make the whole colour dot grid stale.
        if (!overlay->dirty && !ForceRecalculation())
            continue;
        overlay->Populate();
        changed = true;
        m_recomputeColorDot = true;
        OverlayRecomputed(i);
    }
    return changed;
}

// The overlays that RecalculateOverlays bins again.
bool TPlot2dFcsCoreForm::PrepareReadAhead(TReadAheadBatch &batch)
{
    // The condition below has to match the one in RecalculateOverlays, or data would be read ahead
    // for nothing or be absent when it is needed. PrepareRead stands before the ||, so it is
    // called for further overlays even after one has answered true.
    bool any = false;
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *overlay = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)); overlay && (overlay->dirty || ForceRecalculation()))
            any = overlay->PrepareRead(batch) || any;
    return any;
}

// Goes over all FCS overlays, including those PrepareReadAhead passed over, so ReadPrepared must
// cope with having nothing prepared.
void TPlot2dFcsCoreForm::ReadAhead()
{
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *overlay = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
            overlay->ReadPrepared();
}

// Like ReadAhead, this calls overlays that prepared nothing too.
void TPlot2dFcsCoreForm::DiscardReadAhead()
{
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *overlay = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
            overlay->DiscardPrepared();
}

void TPlot2dFcsCoreForm::SetTitles()
{
    // With no overlays the chart keeps its former titles; a first overlay without a file clears
    // them instead.
    if (OverlayCount() == 0)
        return;
    chart::TChart &c = Chart();
    const T2DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    if (!fcs) {
        c.Title.Text.clear();
        c.Foot.Text.clear();
        return;
    }
    // The expanded text goes to the chart and the options keep their keyword tokens, so the titles
    // can be expanded again for another file.
    fcs->ReplaceKeywordTokensInList(plotOptionsBasic.headTitleOptions.text, c.Title.Text);
    fcs->ReplaceKeywordTokensInList(plotOptionsBasic.footTitleOptions.text, c.Foot.Text);
}

// A surface uses the left axis for event counts, so its y parameter moves to the depth axis. Code
// that sets ranges or titles for y has to go through here rather than name the left axis.
chart::TChartAxis &TPlot2dFcsCoreForm::VerticalDataAxis()
{
    return plotOptionsFcs2D.TwoDType == dt_Surface ? Chart().DepthAxis : Chart().LeftAxis;
}

void TPlot2dFcsCoreForm::SetValueAxes()
{
    chart::TChart &c = Chart();
    const bool surface = plotOptionsFcs2D.TwoDType == dt_Surface;
    // The legend's symbols would stand for nothing on a shaded mesh.
    c.Legend.SymbolWidth = surface ? 0 : 10;
    // The left axis's options go to the axis of the y parameter; the fonts at the zoom.
    ApplyAxisOptions(plotOptionsBasic.leftAxisOptions, surface ? c.DepthAxis : c.LeftAxis);
    // The fonts are scaled after the options are applied, because the options bring in the
    // unzoomed sizes.
    ScaleFontsToZoom();
    if (!surface) {
        c.DepthAxis.Visible = false;
        return;
    }
    c.DepthAxis.Visible = true;
    // On a surface the left axis shows counts, so the range, ticks and scale that a flat plot's
    // options left on it are reset to automatic linear ones.
    c.LeftAxis.Automatic = true;
    c.LeftAxis.AutomaticMinimum = true;
    c.LeftAxis.AutomaticMaximum = true;
    c.LeftAxis.Increment = 0;
    c.LeftAxis.MinorTickCount = 3;
    c.LeftAxis.LabelsExponent = false;
    c.LeftAxis.Logarithmic = false;
    c.LeftAxis.Title.Caption = QStringLiteral("# Events");
}

void TPlot2dFcsCoreForm::SetAxisRanges()
{
    const T2DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    // The axes run in bins, not in parameter values; AxisLabel turns bins into readable numbers
    // later.
    const double resolution = restodisp();
    struct TAxisJob
    {
        chart::TChartAxis &axis;
        const TPlotAxisOptions &options;
        int32_t parameter;
        Tscale scale;
    };
    const TAxisJob jobs[] = {
        {Chart().BottomAxis, plotOptionsBasic.bottomAxisOptions, first ? first->GetxParm() : 0, plotOptionsFcs.xscale()},
        {VerticalDataAxis(), plotOptionsBasic.leftAxisOptions, first ? first->Getyparm() : 0, plotOptionsFcs.yscale()},
    };
    Tscale fileScale = scl_lin;
    for (const TAxisJob &job : jobs) {
        // While the plot is zoomed its ranges are left alone and the tick increment alone is
        // worked out again.
        if (!IsZoomed()) {
            if (job.options.isScaleAuto) {
                job.axis.SetMinMax(0, resolution);
            } else if (double range = 0; fcs && ReadParameterAxis(*fcs, job.parameter, range, fileScale)) {
                // The fixed limits are parameter values and become bins. With a range of 1024 and
                // 256 bins, limits 100 and 1000 give 25 and 250. If the parameter cannot be read,
                // the axis keeps its earlier range.
                job.axis.SetMinMax(Trunc(job.options.scaleMin / range * resolution),
                                   Trunc(job.options.scaleMax / range * resolution));
            }
        }
        // The increment depends on the span of the axis, so it follows the range set above, or the
        // zoomed range if that was kept.
        if (fcs)
            SetAxisIncrement(job.axis, job.scale, resolution, job.options.numTickMarks,
                             job.axis.Maximum - job.axis.Minimum);
    }
}

void TPlot2dFcsCoreForm::SetAxisTitles()
{
    const T2DFcsOverlay *first = FirstFcsOverlay();
    chart::TChartAxis &vertical = VerticalDataAxis();
    // Titles come from the parameters unless the user's own text is chosen. If the first overlay
    // is not an FCS one the captions stay as they are; with no overlays the text from the options
    // is used.
    if (OverlayCount() > 0 && plotOptionsFcs.deriveTitlesFrom != dptSpecifiedText) {
        if (first) {
            vertical.Title.Caption = ParameterTitle(*first, first->Getyparm());
            Chart().BottomAxis.Title.Caption = ParameterTitle(*first, first->GetxParm());
        }
        return;
    }
    vertical.Title.Caption = plotOptionsBasic.leftAxisOptions.titleText;
    Chart().BottomAxis.Title.Caption = plotOptionsBasic.bottomAxisOptions.titleText;
}

QString TPlot2dFcsCoreForm::SeriesTitle(const T2DFcsOverlay &overlay) const
{
    const Tfcs *fcs = overlay.GetFcs();
    // A legend text set on the overlay wins over the file name. Its keyword tokens can be filled
    // in only when the file is there; otherwise the text is shown as it is.
    if (!overlay.LegendText.isEmpty())
        return fcs ? fcs->ReplaceKeywordTokens(overlay.LegendText) : overlay.LegendText;
    return displayFileName(fcs ? fcs->FileName : overlay.GetFileName(), UserOptions() && UserOptions()->ShowDirectories);
}

void TPlot2dFcsCoreForm::BuildSeries()
{
    const T2DFcsOverlay *first = FirstFcsOverlay();
    // Apart from colour dots, each type draws a single overlay, and hiding that overlay leaves the
    // chart without series. The colour dot branch checks visibility for itself because it may
    // combine several overlays.
    switch (plotOptionsFcs2D.TwoDType) {
    case dt_Dot:
        if (first && first->showme)
            BuildDotSeries(*first);
        break;
    case dt_Density:
        if (first && first->showme)
            BuildDensitySeries(*first);
        break;
    case dt_Contour:
        if (const T2DFcsOverlay *overlay = GetFirstOverlay(); overlay && overlay->showme)
            BuildContourSeries(*overlay);
        break;
    case dt_Surface:
        if (first && first->showme)
            BuildSurfaceSeries(*first);
        break;
    case dt_ColorDot:
        BuildColorDotSeries();
        break;
    }
}

void TPlot2dFcsCoreForm::BuildDotSeries(const T2DFcsOverlay &overlay)
{
    const int32_t n = restodisp();
    // The grid gives one point per cell however many items share it, and drops items outside the
    // resolution. Cells are stored column by column: with n = 64, cell (2, 5) is at 2 * 64 + 5 =
    // 133.
    std::vector<uint8_t> occupied(size_t(n) * size_t(n), 0);
    for (const T2DItem &item : overlay.Items)
        if (item.x < n && item.y < n)
            occupied[size_t(item.x) * size_t(n) + item.y] = 1;
    std::vector<double> xs, ys;
    xs.reserve(overlay.Items.size());
    ys.reserve(overlay.Items.size());
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y)
            if (occupied[size_t(x) * size_t(n) + size_t(y)]) {
                xs.push_back(x);
                ys.push_back(y);
            }
    chart::TPointSeries &series = AddCellSeries(Chart());
    series.Color = ColorToQColor(overlay.color);
    series.Title = SeriesTitle(overlay);
    series.XValues.Assign(std::move(xs));
    series.YValues.Assign(std::move(ys));
}

void TPlot2dFcsCoreForm::BuildDensitySeries(const T2DFcsOverlay &overlay)
{
    // The fullest cell is the reference for the colours, so the same count may be coloured
    // differently in another overlay.
    const int32_t most = overlay.MaxCount();
    chart::TPointSeries &series = AddCellSeries(Chart());
    series.ShowInLegend = false;
    std::vector<double> xs, ys;
    xs.reserve(overlay.Items.size());
    ys.reserve(overlay.Items.size());
    series.Colors.reserve(overlay.Items.size());
    for (const T2DItem &item : overlay.Items) {
        qint64 level = 0;
        xs.push_back(item.x);
        ys.push_back(item.y);
        series.Colors.push_back(Rgb(plotOptionsFcs2D.CellColor(item.count, most, level)));
    }
    series.XValues.Assign(std::move(xs));
    series.YValues.Assign(std::move(ys));
    const TContourLevelColl &levels = plotOptionsFcs2D.ActiveLevels();
    // The legend stops at the highest level the data reaches: the level of the fullest cell for
    // absolute levels, or that of 100 for percentages. The bound on Count also covers an index
    // past the end.
    const int last = plotOptionsFcs2D.LevelIndexFor(plotOptionsFcs2D.useContourLevelAbs ? most : 100);
    for (int i = 0; i <= last && i < levels.Count(); ++i)
        AddLegendSeries(plotOptionsFcs2D.LevelLabel(i), plotOptionsFcs2D.DensityLevelColor(i));
}

void TPlot2dFcsCoreForm::BuildContourSeries(const T2DFcsOverlay &overlay)
{
    const int32_t n = restodisp();
    auto &series = Chart().AddSeries<chart::TContourSeries>();
    series.NumXValues = n;
    series.NumZValues = n;
    series.XValues.Order = chart::loNone;
    series.Title = SeriesTitle(overlay);
    // Declared outside the if because levels may point to it until the loop below has finished.
    TContourLevelColl scaled;
    const TContourLevelColl *levels = &plotOptionsFcs2D.contourLevelCollAbs;
    if (!plotOptionsFcs2D.useContourLevelAbs) {
        // Percentage levels are scaled by the fullest cell's count, since the series compares its
        // levels with plain event counts.
        TPlotOptionsFcs2D::AppendScaledLevels(plotOptionsFcs2D.contourLevelCollPer, scaled, overlay.MaxCount());
        levels = &scaled;
    }
    for (int i = 0; i < levels->Count(); ++i)
        series.AddLevel(levels->Items(i).Value, ColorToQColor(plotOptionsFcs2D.LevelColor(*levels, i)));
    // The chart takes the height as Y, so the count goes there and the plot's y bin goes to Z.
    std::vector<double> xs, ys, zs;
    for (const T2DItem &item : overlay.Items) {
        xs.push_back(item.x);
        ys.push_back(item.count);
        zs.push_back(item.y);
    }
    series.XValues.Assign(std::move(xs));
    series.YValues.Assign(std::move(ys));
    series.ZValues.Assign(std::move(zs));
}

void TPlot2dFcsCoreForm::BuildSurfaceSeries(const T2DFcsOverlay &overlay)
{
    const int32_t n = restodisp();
    auto &series = Chart().AddSeries<chart::TSurfaceSeries>();
    series.TimesZOrder = plotOptionsBasic.threeDOptions.surfaceDepth;
    series.XValues.Order = chart::loNone;
    series.NumXValues = n;
    series.NumZValues = n;
    series.Title = SeriesTitle(overlay);
    // As in the contour plot, counts are the Y values. They rise along the left axis, while the y
    // bins run along the depth axis that VerticalDataAxis returns.
    std::vector<double> xs, ys, zs;
    for (const T2DItem &item : overlay.Items) {
        xs.push_back(item.x);
        ys.push_back(item.count);
        zs.push_back(item.y);
    }
    series.XValues.Assign(std::move(xs));
    series.YValues.Assign(std::move(ys));
    series.ZValues.Assign(std::move(zs));
}

// The series has no points and exists for its legend entry. Tag -1 tells SizePointSeries to leave
// its symbol alone; otherwise the symbol would grow and shrink with the plot's cells.
void TPlot2dFcsCoreForm::AddLegendSeries(const QString &title, TColor color)
{
    chart::TPointSeries &series = AddCellSeries(Chart());
    series.Tag = -1;
    series.Title = title;
    series.Color = ColorToQColor(color);
}

// ---- colour dots ------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::BuildColorDotSeries()
{
    // The grid is kept between rebuilds. This keeps the cost down and also stops cells shared by
    // several colours from changing at random on each rebuild.
    if (m_recomputeColorDot && OverlayCount() > 0)
        RecomputeColorDot();
    for (const TLegendEntry &entry : m_colorDotLegend)
        AddLegendSeries(entry.title, entry.color);
    const int32_t n = restodisp();
    // A grid made for another resolution has a different cell layout, as the index is x * n + y,
    // so no cells are drawn from it.
    if (m_occupied.size() != size_t(n) * size_t(n))
        return;
    chart::TPointSeries &series = AddCellSeries(Chart());
    series.ShowInLegend = false;
    std::vector<double> xs, ys;
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y) {
            const size_t cell = size_t(x) * size_t(n) + size_t(y);
            if (!m_occupied[cell])
                continue;
            xs.push_back(x);
            ys.push_back(y);
            series.Colors.push_back(Rgb(m_colorGrid[cell]));
        }
    series.XValues.Assign(std::move(xs));
    series.YValues.Assign(std::move(ys));
}

void TPlot2dFcsCoreForm::RecomputeColorDot()
{
    const size_t n = size_t(restodisp());
    m_colorGrid.assign(n * n, plotOptionsFcs2D.dotcolor);
    // PaintCell tells a first colour from a later one by this array, so it must be all zero before
    // painting begins.
    m_occupied.assign(n * n, 0);
    m_colorDotLegend.clear();
    // Several overlays are told apart by their own colours. A single overlay is coloured by the
    // gates its events fall in.
    if (OverlayCount() > 1) {
        ColorDotByOverlays();
    } else if (const auto *overlay = dynamic_cast<const T2DFcsOverlay *>(OverlayAt(0)); overlay && overlay->showme) {
        ColorDotByGates(*overlay);
    }
    // Cleared last, so that an exception on the way leaves the recalculation pending.
    m_recomputeColorDot = false;
}

// The cell must lie within the grid that RecomputeColorDot has just sized; the index is not
// checked here.
void TPlot2dFcsCoreForm::PaintCell(int cell, TColor color)
{
    // A cell two colours reach shows either at random, so that overlapping populations both
    // stay visible.
    if (!m_occupied[size_t(cell)]) {
        m_occupied[size_t(cell)] = 1;
        m_colorGrid[size_t(cell)] = color;
    } else if ((m_random() >> 31) == 0) {
        // With 32-bit random numbers the top bit is 0 half the time. Callers that paint once per
        // event give a colour several tries: after three events of a second colour, the first one
        // remains with a chance of 1 in 8.
        m_colorGrid[size_t(cell)] = color;
    }
}

void TPlot2dFcsCoreForm::ColorDotByOverlays()
{
    const int32_t n = restodisp();
    for (int i = 0; i < OverlayCount(); ++i) {
        const auto *overlay = dynamic_cast<const T2DFcsOverlay *>(OverlayAt(i));
        if (!overlay || !overlay->showme)
            continue;
        // A shown overlay gets its legend entry even when none of its items fall within the plot.
        m_colorDotLegend.push_back({SeriesTitle(*overlay), overlay->color});
        // Painting goes by cell, not by event, so an overlay's share of a common cell does not
        // depend on how many events it has there.
        for (const T2DItem &item : overlay->Items)
            if (item.x < n && item.y < n)
                PaintCell(item.x * n + item.y, overlay->color);
    }
}

void TPlot2dFcsCoreForm::ColorDotByGates(const T2DFcsOverlay &overlay)
{
    Tfcs *fcs = overlay.GetFcs();
    const tgatemanager *gates = GateManager();
    // The numbers start at 1, hence the - 1 wherever they index a column or a membership set.
    const std::vector<int32_t> events = overlay.ShownEvents();
    if (!fcs || events.empty())
        return;
    const int32_t n = restodisp();
    const int32_t xp = overlay.GetxParm(), yp = overlay.Getyparm();
    auto &side = const_cast<T2DFcsOverlay &>(overlay);
    // Whether the overlay has a compensation decides which columns are built.
    const TGateEventColumns columns = TGateEventColumns::FromFcs(*fcs, side.StatsCompensation() != nullptr);
    // Parameter numbers start at 1 as well. One outside the columns ends the call with no cells
    // and no legend entries.
    if (xp < 1 || yp < 1 || xp > columns.ParamCount() || yp > columns.ParamCount())
        return;
    const TGateEventColumns::TParam &xc = columns.Params[size_t(xp - 1)];
    const TGateEventColumns::TParam &yc = columns.Params[size_t(yp - 1)];
    // The cell of each event is worked out once here and used again for all gates and for the pass
    // over ungated events.
    std::vector<int32_t> cells(events.size());
    for (size_t e = 0; e < events.size(); ++e) {
        int32_t x = ColumnValue(xc, events[e] - 1), y = ColumnValue(yc, events[e] - 1);
        // Both values are changed in place from channels to bins. The cell index below goes
        // unchecked into the grid, so it relies on bins from 0 to n - 1.
        overlay.channelToBin2D(x, y);
        cells[e] = x * n + y;
    }
    // Without a gate manager there are no gates, and all the events are painted as not in a gate.
    const int gateCount = gates ? gates->GetGateCount() : 0;
    std::vector<const Tgate *> used;
    for (int g = 0; g < gateCount; ++g) {
        const Tgate *gate = gates->MyGateList.GetGate(g);
        // Membership is tested against all the columns, not just the two plotted ones, so a gate
        // on other parameters can colour events here as well.
        const TEventBitSet members = GateMembership(*gate, columns, gates->LogTable());
        bool any = false;
        for (size_t e = 0; e < events.size(); ++e)
            if (members.Test(events[e] - 1)) {
                PaintCell(cells[e], gate->gatecolor);
                any = true;
            }
        // The legend lists only gates that hold at least one shown event.
        if (any)
            used.push_back(gate);
    }
    bool notInGate = false;
    // This pass has to follow the gates. It goes by cell: an ungated event that shares a cell with
    // a gated one leaves the gate's colour alone, and the legend entry appears only if a free cell
    // was found.
    for (size_t e = 0; e < events.size(); ++e)
        if (!m_occupied[size_t(cells[e])]) {
            PaintCell(cells[e], overlay.color);
            notInGate = true;
        }
    // Sorting affects the legend alone; the painting above went in the order of the gate list.
    std::sort(used.begin(), used.end(), [](const Tgate *a, const Tgate *b) { return a->number < b->number; });
    for (const Tgate *gate : used)
        m_colorDotLegend.push_back(
            {gate->name.isEmpty() ? QStringLiteral("Gate #") + QString::number(gate->number) : gate->name, gate->gatecolor});
    if (notInGate)
        m_colorDotLegend.push_back({QStringLiteral("Not in gate"), overlay.color});
}

// ---- drawing ----------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::BeforeDrawSeries(QPainter &painter)
{
    Tplot2dcoreform::BeforeDrawSeries(painter);
    // The cell size depends on the chart rectangle and the current axis spans, so it is worked out
    // at each drawing, after the base class has had its turn.
    SizePointSeries();
}

void TPlot2dFcsCoreForm::SizePointSeries()
{
    chart::TChart &c = Chart();
    const QRect plot = c.ChartRect();
    // Gives the pixels per bin plus one, which closes gaps left by rounding: 512 pixels over 256
    // bins give 3. A span below one bin gives 2, a reversed axis comes out as 1, and large results
    // stop at kMaxPointerSize.
    const auto size = [](int pixels, double span) {
        const int64_t whole = Trunc(span);
        if (whole == 0)
            return 2;
        const int64_t s = Trunc(double(pixels) / double(whole)) + 1;
        return s > 0 ? int(std::min<int64_t>(s, chart::TPointSeries::kMaxPointerSize)) : 1;
    };
    const double bottomSpan = c.BottomAxis.CurrentMaximum() - c.BottomAxis.CurrentMinimum();
    const double leftSpan = c.LeftAxis.CurrentMaximum() - c.LeftAxis.CurrentMinimum();
    // A span that is not finite or is far too large cannot be turned into a whole number of bins,
    // so the pointers keep the size they had.
    if (!std::isfinite(bottomSpan) || !std::isfinite(leftSpan) || std::fabs(bottomSpan) > 1e9 || std::fabs(leftSpan) > 1e9)
        return;
    for (std::size_t i = 0; i < c.SeriesCount(); ++i)
        if (auto *points = dynamic_cast<chart::TPointSeries *>(&c.Series(i)); points && points->Tag != -1) {
            points->Pointer.HorizSize = size(plot.width(), bottomSpan);
            points->Pointer.VertSize = size(plot.height(), leftSpan);
        }
}

void TPlot2dFcsCoreForm::AxisLabel(const chart::TChartAxis &axis, double value, QString &text) const
{
    const bool surface = plotOptionsFcs2D.TwoDType == dt_Surface;
    // Returning without touching text leaves the label the chart supplied, which suits the event
    // counts on a surface's left axis. The other early returns work the same way.
    if (axis.Kind() == chart::TAxisKind::Left && surface)
        return;
    const T2DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    if (!fcs)
        return;
    // Anything that is not the bottom axis stands for y, be it the left axis or the depth axis of
    // a surface.
    const bool onX = axis.Kind() == chart::TAxisKind::Bottom;
    const int32_t parameter = onX ? first->GetxParm() : first->Getyparm();
    TAxisLabelInput input;
    if (!ReadParameterAxis(*fcs, parameter, input.range, input.fileScale))
        return;
    input.value = value;
    input.resolution = restodisp();
    input.scale = onX ? plotOptionsFcs.xscale() : plotOptionsFcs.yscale();
    input.limitToRange = true;
    // The calibrations may be null, and one is used only if it is in use for this axis's
    // parameter.
    TChannelCalibrationColl *x = nullptr, *y = nullptr;
    GetCalibrations(x, y);
    if (const TChannelCalibrationColl *calibrations = onX ? x : y; calibrations && calibrations->InUseFor(parameter))
        input.calibration = calibrations->FindForParm(parameter);
    text = ChannelAxisLabel(input);
}

QVector<QPoint> TPlot2dFcsCoreForm::GateToBinPoints(const Tgate &gate) const
{
    const T2DFcsOverlay *first = FirstFcsOverlay();
    if (!first)
        return {};
    const int32_t xp = first->GetxParm(), yp = first->Getyparm();
    const bool region =
        gate.gatetype == gt_rectangle || gate.gatetype == gt_ellipse || gate.gatetype == gt_polygon || gate.gatetype == gt_freeform;
    // 1 means the gate's axes lie as the plot's do, 2 that they are swapped, and 0 that the gate
    // is on other parameters and gives no points. A gate of one parameter needs just that one to
    // match.
    int orientation = 0;
    if (!region)
        orientation = gate.propparmx == xp ? 1 : gate.propparmx == yp ? 2 : 0;
    else if (gate.propparmx == xp && gate.propparmy == yp)
        orientation = 1;
    else if (gate.propparmx == yp && gate.propparmy == xp)
        orientation = 2;
    if (orientation == 0 || gate.Points.isEmpty())
        return {};
    const int s = GateShift(restodisp());
    QVector<QPoint> points;
    if (!region) {
        // A gate of one parameter keeps its low and high limits in X and Y of its first point and
        // becomes a band across the other axis. Limits 40 and 120 at 128 bins give 20 and 60. The
        // 0 to 255 span is not shifted; what passes the axis is cut by the clip in AfterDraw.
        const int low = gate.Points[0].X >> s, high = gate.Points[0].Y >> s;
        points = orientation == 1 ? QVector<QPoint>{{low, 255}, {high, 0}} : QVector<QPoint>{{0, low}, {255, high}};
    } else {
        // A rectangle or ellipse is given by two opposite corners, so further points are ignored.
        const int count = gate.gatetype == gt_rectangle || gate.gatetype == gt_ellipse ? std::min<int>(2, gate.Points.size())
                                                                                       : int(gate.Points.size());
        for (int i = 0; i < count; ++i) {
            const TPoint &p = gate.Points[i];
            points.append(orientation == 1 ? QPoint(p.X >> s, p.Y >> s) : QPoint(p.Y >> s, p.X >> s));
        }
        // The first point is repeated to close the outline; DrawGate leaves it off again when it
        // makes the region.
        if (gate.gatetype == gt_polygon || gate.gatetype == gt_freeform)
            points.append(points.front());
    }
    // Gates drawn on a linear axis of linear data are re-binned onto this plot's log axis.
    if (const Tfcs *fcs = first->GetFcs()) {
        const double n = restodisp();
        // The log flags belong to the gate's own axes, so a swapped gate has them swapped too
        // before they are compared with the plot's scales.
        const bool gateLogOnX = orientation == 1 ? gate.pxislog : gate.pyislog;
        const bool gateLogOnY = orientation == 1 ? gate.pyislog : gate.pxislog;
        double range = 0;
        // Starting from scl_unknown keeps re-binning off when a read sets nothing, since the
        // results of the two calls are not looked at.
        Tscale xFileScale = scl_unknown, yFileScale = scl_unknown;
        ReadParameterAxis(*fcs, xp, range, xFileScale);
        ReadParameterAxis(*fcs, yp, range, yFileScale);
        const bool rebinX = !gateLogOnX && IsLog(plotOptionsFcs.xscale()) && xFileScale == scl_lin;
        const bool rebinY = !gateLogOnY && IsLog(plotOptionsFcs.yscale()) && yFileScale == scl_lin;
        for (QPoint &p : points) {
            if (rebinX)
                p.setX(int(Trunc(scaleValueToBin(plotOptionsFcs.xscale(), n, n, p.x()))));
            if (rebinY)
                p.setY(int(Trunc(scaleValueToBin(plotOptionsFcs.yscale(), n, n, p.y()))));
        }
    }
    return points;
}

// The pixels hold for the current axis ranges and chart rectangle, so they are worked out again at
// each drawing. A gate that does not belong on this plot gives an empty list.
QVector<QPoint> TPlot2dFcsCoreForm::GateToScreenPoints(const Tgate &gate) const
{
    QVector<QPoint> points = GateToBinPoints(gate);
    const chart::TChart &c = Chart();
    for (QPoint &p : points)
        p = QPoint(c.BottomAxis.CalcPosValue(p.x()), c.LeftAxis.CalcPosValue(p.y()));
    return points;
}

void TPlot2dFcsCoreForm::AfterDraw(QPainter &painter)
{
    Tplot2dcoreform::AfterDraw(painter);
    if (plotOptionsFcs2D.TwoDType == dt_Surface)
        return;
    // The holders are rebuilt along with the picture, so mouse hits are tested against the
    // positions last drawn.
    m_holders.Clear();
    const tgatemanager *gates = GateManager();
    if (!gates)
        return;
    painter.save();
    chart::TChart::ClipToChartRect(painter, Chart().ChartRect());
    // The list keeps gate numbers rather than pointers, so a gate that has since been deleted is
    // simply not found and is skipped.
    for (int i = 0; i < m_shownGates.Count(); ++i)
        if (const Tgate *gate = gates->FindGate(m_shownGates.GetInt(i)))
            DrawGate(painter, *gate);
    // The cross is drawn after the gates, so it lies on top of them, and it adds its own holder to
    // the same list.
    DrawQuads(painter);
    painter.restore();
}

void TPlot2dFcsCoreForm::DrawGate(QPainter &painter, const Tgate &gate)
{
    const QVector<QPoint> points = GateToScreenPoints(gate);
    // An empty list means the gate is not on this plot's parameters. It gets no holder either, so
    // the mouse cannot pick it.
    if (points.size() < 2)
        return;
    // A width of 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
    QPen pen(ColorToQColor(gate.gatecolor), 0, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    tGateRegionHolder &holder = m_holders.Add();
    holder.Kind = gate.gatetype;
    holder.GateNumber = gate.number;
    holder.Points = points;
    if (gate.gatetype == gt_polygon || gate.gatetype == gt_freeform) {
        painter.drawPolyline(points.data(), int(points.size()));
        // The repeated closing point is left off, and winding fill counts the inside of loops in
        // the outline as part of the gate.
        holder.Region = QRegion(QPolygon(points.mid(0, points.size() - 1)), Qt::WindingFill);
    } else {
        // The corners may come in any order, and bins count upwards while pixels count downwards,
        // so the rectangle is normalized before it is drawn or used for hits. One-parameter gates
        // pass through here as bands.
        const QRect rect = QRect(points[0], points[1]).normalized();
        if (gate.gatetype == gt_ellipse) {
            painter.drawEllipse(rect);
            holder.Region = QRegion(rect, QRegion::Ellipse);
        } else {
            painter.drawRect(rect);
            holder.Region = QRegion(rect);
        }
    }
    // The handles come last, once the holder has its kind and points.
    holder.MakeHandles();
}
