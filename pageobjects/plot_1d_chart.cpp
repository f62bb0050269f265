// The histogram's chart: which overlays are binned again, the normalisation, the series of
// each shown overlay, titles, axis ranges, increments, tick labels and minor ticks.

#include "analysis/statistics/calibration.h"
#include "fcsdata/fcs_file.h"
#include "foundation/palette.h"
#include "foundation/value_conversions.h"
#include "pageobjects/line_drawing.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_axis_labels.h"
#include "platform/chart/area_series.h"
#include "platform/chart/chart.h"
#include "platform/format/number_format.h"

#include <QFileInfo>

namespace {

// The style for the series' ordinary pen; the traced pattern takes the TPenStyle itself. The
// switch has no default, so a compiler can warn when a style is added and not handled.
Qt::PenStyle QtPenStyle(TPenStyle style)
{
    switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    case psSolid:
    case psInsideFrame: break;
    }
    return Qt::SolidLine;
}

// Runs the end of a rebuild however the rebuild leaves.
template <class F>
class TFinally
{
public:
    explicit TFinally(F f) : m_f(std::move(f)) {}
    // Runs on a normal return and on an exception alike. The function must not throw, since an
    // exception leaving a destructor ends the program. Copying is forbidden because a copy would
    // run it a second time.
    ~TFinally() { m_f(); }
    TFinally(const TFinally &) = delete;
    TFinally &operator=(const TFinally &) = delete;

private:
    F m_f;
};

} // namespace

// The hooks look up the first overlay each time the chart calls them, so they follow later changes
// of the overlays. They capture this form, which must live as long as the chart can call them.
void TPlot1DFcsCoreForm::InstallChartHooks()
{
    chart::TChart &c = Chart();
    c.OnGetAxisLabel = [this](const chart::TChartAxis &axis, double value, QString &text) {
        if (axis.Kind() == chart::TAxisKind::Bottom)
            BottomAxisLabel(value, text);
    };
    c.BottomAxis.OnMinorTickPosition = [this](const chart::TChartAxis &, int k, int low, int high, int &position) {
        const T1DFcsOverlay *first = FirstFcsOverlay();
        // On a linear axis the position stays as the chart worked it out.
        if (first && first->IsLogAxis())
            position = LogMinorTickPosition(k, low, high, position);
    };
}

void TPlot1DFcsCoreForm::RebuildContents()
{
    Normalise();
    // The guard is made after Normalise: if that throws, FinishRebuild does not run and a request
    // for full recalculation stays set.
    TFinally finish([this] { FinishRebuild(); });
    chart::TChart &c = Chart();
    const T1DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    // The raw text goes in first and remains when there is no data file to supply the keywords.
    c.Title.Text = plotOptionsBasic.headTitleOptions.text;
    c.Foot.Text = plotOptionsBasic.footTitleOptions.text;
    if (fcs) {
        fcs->ReplaceKeywordTokensInList(plotOptionsBasic.headTitleOptions.text, c.Title.Text);
        fcs->ReplaceKeywordTokensInList(plotOptionsBasic.footTitleOptions.text, c.Foot.Text);
    }
    SetBottomAxis();
    c.AutoRepaint = false;
    c.RemoveAllSeries();
    SetAxisTitles();
    double tallest = 0;
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (GetOverlay(i)->showme)
            tallest = std::max(tallest, AddOverlaySeries(*GetOverlay(i)));
    // Has to wait for the loop above, which finds the tallest value among the shown overlays.
    SetLeftAxis(tallest);
    if (!plotOptionsBasic.threeDOptions.view3D) {
        // Fills are painted behind every line.
        std::size_t front = 0;
        // Line, area, line, area becomes area, area, line, line, with the areas in their old
        // order. Since front never passes i, moving a series forward shifts only ones already
        // looked at, and none is skipped.
        for (std::size_t i = 0; i < c.SeriesCount(); ++i)
            if (dynamic_cast<chart::TAreaSeries *>(&c.Series(i)))
                c.MoveSeries(i, front++);
    }
    RefreshLinkedStatsTable();
}

// The force flag is cleared only now because Normalise reads it during the rebuild. Automatic
// repainting is back on before the one repaint that shows the finished chart.
void TPlot1DFcsCoreForm::FinishRebuild()
{
    SetForceRecalculation(false);
    Chart().AutoRepaint = true;
    Chart().Repaint();
    Tplotcoreform::RebuildContents();
}

// Bins the overlays that need it, scaled to the total of a chosen reference overlay. An index
// outside the list means no reference, and -1 then switches scaling off for the overlays.
void TPlot1DFcsCoreForm::Normalise()
{
    const int32_t n = plotOptionsFcs1D.Normalise;
    T1DOverlay *reference = n >= 0 && n < GetOverlayCount() ? GetOverlay(n) : nullptr;
    int32_t target = -1;
    if (reference) {
        // The reference must be binned first and unscaled, because its Total is the target for the
        // others.
        reference->SetNormalize(-1);
        if (reference->dirty || ForceRecalculation()) {
            reference->Populate();
            OverlayRecomputed(n);
        }
        // The total is a 64-bit count and the target a 32-bit one, so a larger total is held at
        // INT32_MAX instead of wrapping.
        target = int32_t(std::min<int64_t>(reference->Total, INT32_MAX));
    }
    for (int i = 0; i < GetOverlayCount(); ++i) {
        T1DOverlay *overlay = GetOverlay(i);
        overlay->SetNormalize(!reference || overlay == reference ? -1 : target);
        // The reference was binned above; without this a forced recalculation would bin it twice.
        if (overlay == reference && !overlay->dirty)
            continue;
        if (ForceRecalculation() || overlay->dirty) {
            overlay->Populate();
            OverlayRecomputed(i);
        }
    }
}

// The overlays that Normalise bins again.
bool TPlot1DFcsCoreForm::PrepareReadAhead(TReadAheadBatch &batch)
{
    bool any = false;
    // The test must match the one in Normalise, or the wrong data is read ahead. PrepareRead
    // stands to the left of the "or", so it is called even when any is already true.
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (auto *overlay = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)); overlay && (ForceRecalculation() || overlay->dirty))
            any = overlay->PrepareRead(batch) || any;
    return any;
}

void TPlot1DFcsCoreForm::ReadAhead()
{
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (auto *overlay = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)))
            overlay->ReadPrepared();
}

void TPlot1DFcsCoreForm::DiscardReadAhead()
{
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (auto *overlay = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)))
            overlay->DiscardPrepared();
}

// The axis counts in display channels from 0 to the resolution, whatever units the parameter has;
// BottomAxisLabel turns channels into the text shown.
void TPlot1DFcsCoreForm::SetBottomAxis()
{
    chart::TChartAxis &axis = Chart().BottomAxis;
    const TPlotAxisOptions &options = plotOptionsBasic.bottomAxisOptions;
    const T1DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    const double resolution = restodisp();
    double range = 0;
    Tscale fileScale = scl_lin;
    // Limits set by hand are in the parameter's units and are converted: with a range of 1000, a
    // resolution of 256 and a scaleMax of 500, the axis ends at 500 / 1000 * 256 = 128. If the
    // parameter cannot be read, the axis keeps its limits.
    if (options.isScaleAuto) {
        // A zoom of the chart (the channel range an old histogram window showed) stands while
        // the scale is automatic; a scale set by hand replaces it.
        if (Chart().Zoomed())
            axis.SetMinMax(m_zoomMinimum, m_zoomMaximum);
        else
            axis.SetMinMax(0, resolution);
    } else if (fcs && ReadParameterAxis(*fcs, first->GetxParm(), range, fileScale))
        axis.SetMinMax(Trunc(options.scaleMin / range * resolution), Trunc(options.scaleMax / range * resolution));
    // Must follow the limits, since the increment is worked out from their span.
    if (fcs)
        SetAxisIncrement(axis, plotOptionsFcs.xscale(), resolution, options.numTickMarks, axis.Maximum - axis.Minimum);
}

// Titles can be derived only from an FCS overlay; without one the specified texts are used
// whatever the option says.
void TPlot1DFcsCoreForm::SetAxisTitles()
{
    chart::TChart &c = Chart();
    const T1DFcsOverlay *first = FirstFcsOverlay();
    if (GetOverlayCount() > 0 && first && plotOptionsFcs.deriveTitlesFrom != dptSpecifiedText) {
        c.BottomAxis.Title.Caption = ParameterTitleOf(*first);
        c.LeftAxis.Title.Caption = QStringLiteral("Count");
    } else {
        c.BottomAxis.Title.Caption = plotOptionsBasic.bottomAxisOptions.titleText;
        c.LeftAxis.Title.Caption = plotOptionsBasic.leftAxisOptions.titleText;
    }
}

// A legend text wins over the overlay's description or file name. Keywords in it are replaced only
// where a data file is there to supply them.
QString TPlot1DFcsCoreForm::SeriesTitle(T1DOverlay &overlay) const
{
    if (auto *overton = dynamic_cast<T1DOvertonOverlay *>(&overlay))
        return overton->LegendText.isEmpty() ? overton->description : overton->LegendText;
    auto *o = dynamic_cast<T1DFcsOverlay *>(&overlay);
    const Tfcs *fcs = o ? o->GetFcs() : nullptr;
    if (!overlay.LegendText.isEmpty())
        return fcs ? fcs->ReplaceKeywordTokens(overlay.LegendText) : overlay.LegendText;
    return fcs ? QFileInfo(fcs->FileName).fileName() : QString();
}

// An unfilled overlay gets a line, a filled one in 2D gets a line and an area, and a filled one in
// 3D only an area. At least one series therefore exists, which the choice of points below relies
// on. Returns the tallest value, or 0 for an overlay without items.
double TPlot1DFcsCoreForm::AddOverlaySeries(T1DOverlay &overlay)
{
    chart::TChart &c = Chart();
    const bool view3D = plotOptionsBasic.threeDOptions.view3D;
    const QColor colour = ColorToQColor(overlay.color);
    tMyFastLineSeries *line = nullptr;
    if (!overlay.fillArea || !view3D)
        line = &c.AddSeries<tMyFastLineSeries>();
    chart::TAreaSeries *area = overlay.fillArea ? &c.AddSeries<chart::TAreaSeries>() : nullptr;
    const QString title = SeriesTitle(overlay);
    if (area) {
        area->Title = title;
        area->Depth = 0;
        area->AreaLinesVisible = false;
        area->Color = colour;
        area->OutlineWidth = 0;
        area->OutlineColor = colour;
    }
    // Beside an area the line is just its solid outline, one pixel wide; the overlay's own style
    // and width apply when there is no fill. Only one of the two carries the title, so the legend
    // has a single entry.
    if (line) {
        line->Title = area ? QString() : title;
        line->ShowInLegend = !area;
        line->Color = colour;
        const TPenStyle style = area ? psSolid : overlay.lineType;
        line->LinePenWidth = area ? 1 : overlay.lineWidth;
        line->LinePenStyle = QtPenStyle(style);
        line->SetPattern(style);
    }
    std::vector<double> xs, ys;
    xs.reserve(overlay.Items.size());
    ys.reserve(overlay.Items.size());
    double tallest = 0;
    for (const T1DItem &item : overlay.Items) {
        xs.push_back(item.channel);
        ys.push_back(item.value);
        tallest = std::max(tallest, double(item.value));
    }
    chart::TChartSeries &points = line ? static_cast<chart::TChartSeries &>(*line) : *area;
    // Set before the values so that the points keep the order of Items and are not sorted.
    points.XValues.Order = chart::loNone;
    points.XValues.Assign(std::move(xs));
    points.YValues.Assign(std::move(ys));
    // The points were stored in the line, and the area draws from them instead of holding a second
    // copy.
    if (area && line)
        area->DataSource = line;
    return tallest;
}

void TPlot1DFcsCoreForm::SetLeftAxis(double tallest)
{
    chart::TChartAxis &axis = Chart().LeftAxis;
    const TPlotAxisOptions &options = plotOptionsBasic.leftAxisOptions;
    if (options.isScaleAuto) {
        axis.SetMinMax(0, tallest);
        axis.Increment = 0;
    } else {
        axis.SetMinMax(options.scaleMin, options.scaleMax);
        // A scaleMax of 1000 with 3 tick marks gives 333, the fraction being dropped; no tick
        // marks gives 0, which also avoids dividing by zero.
        axis.Increment = options.numTickMarks > 0 ? double(Trunc(double(options.scaleMax) / options.numTickMarks)) : 0;
    }
}

// Returning early leaves text as the chart made it, so an axis without a readable parameter shows
// plain channel numbers.
void TPlot1DFcsCoreForm::BottomAxisLabel(double value, QString &text) const
{
    const T1DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    if (!fcs)
        return;
    const int32_t parameter = first->GetxParm();
    TAxisLabelInput input;
    if (!ReadParameterAxis(*fcs, parameter, input.range, input.fileScale))
        return;
    input.value = value;
    input.resolution = first->restodisp;
    input.scale = plotOptionsFcs.xscale();
    if (const TChannelCalibrationColl *calibrations = ActiveCalibrations())
        input.calibration = calibrations->FindForParm(parameter);
    text = ChannelAxisLabel(input);
}
