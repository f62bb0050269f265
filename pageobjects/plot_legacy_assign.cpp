// Plots taken over from the windows of first-generation layouts.

#include "document/layout_file.h"
#include "document/layout_v1.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "platform/chart/chart.h"

#include <algorithm>
#include <limits>

namespace
{
// Zero gives the linear scale and 1 gives scl_log4; every other number, negative ones included,
// falls through to scl_log3, so an unexpected value in the old form is not reported.
Tscale ScaleOf(qint64 s) { return s == 0 ? scl_lin : s == 1 ? scl_log4 : scl_log3; }

// An integer the plot keeps in 32 bits.
int32_t Int32Of(const TLegacyComponent &c, const char *name, int32_t fallback)
{
    // Read in 64 bits and checked before narrowing: 2147483648 raises E_LayoutFile instead of
    // wrapping round to a negative number.
    const qint64 v = c.Int(QLatin1String(name), fallback);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw E_LayoutFile(QStringLiteral("The layout's %1 %2 is out of range").arg(QLatin1String(name)).arg(v));
    return int32_t(v);
}
} // namespace

void Tplotcoreform::AssignLegacy(const THistForm &form)
{
    // The base takes its part of the form first; recalculation is then forced, so that the plot
    // does not go on using results worked out for its former settings.
    Tcoreform::AssignLegacy(form);
    SetForceRecalculation(true);
}

void TPlot1DCoreForm::AssignLegacy(const THistForm &form) { Tplotcoreform::AssignLegacy(form); }

void TPlot1DFcsCoreForm::AssignLegacy(const THistForm &form)
{
    BeginUpdate();
    TPlot1DCoreForm::AssignLegacy(form);
    // Each of the three option records is copied from the plot, changed and set back whole. Fields
    // the old form says nothing about therefore keep the plot's current values, and the setter
    // sees one complete record.
    TPlotOptionsFcs1D oneD;
    oneD.Assign(plotOptionsFcs1D);
    oneD.Normalise = Int32Of(form, "pnormalizeto", oneD.Normalise);
    oneD.smoothing = Int32Of(form, "psmoothing", oneD.smoothing);
    oneD.ShowMarkerNums = form.Bool(QStringLiteral("pshowmarkernumbers"), oneD.ShowMarkerNums);
    SetplotOptionsFcs1D(oneD);

    TPlotOptionsFcs fcs;
    fcs.Assign(plotOptionsFcs);
    fcs.Setxscale(ScaleOf(form.Int(QStringLiteral("pxscale"))));
    const QString xTitle = form.Str(QStringLiteral("pmanxlabel"));
    // A manual title in the old form switches the titles to specified text, and the same string
    // becomes the bottom axis title below. Without one the title comes from the data file.
    fcs.deriveTitlesFrom = xTitle.isEmpty() ? dptFcsFile : dptSpecifiedText;
    SetplotOptionsFcs(fcs);

    TPlotOptionsBasic basic;
    basic.Assign(plotOptionsBasic);
    basic.bottomAxisOptions.showGridLines = form.Bool(QStringLiteral("pshowxgrid"));
    basic.leftAxisOptions.showGridLines = form.Bool(QStringLiteral("pshowygrid"));
    basic.bottomAxisOptions.labelVisible = form.Bool(QStringLiteral("pshowxlabel"), true);
    basic.leftAxisOptions.labelVisible = form.Bool(QStringLiteral("pshowylabel"), true);
    basic.headTitleOptions.text = QStringList{form.Str(QStringLiteral("pmantitle"))};
    basic.bottomAxisOptions.titleText = xTitle;
    basic.leftAxisOptions.titleText = form.Str(QStringLiteral("pmanylabel"));
    const TColor lines = form.Color(QStringLiteral("pplotlineclr"), 0);
    // The old form has one line colour and one pair of fonts, so both axes take the same ones. The
    // colour falls back to 0, a font to the one the axis already has.
    for (TPlotAxisOptions *axis : {&basic.bottomAxisOptions, &basic.leftAxisOptions}) {
        axis->axisColor = lines;
        axis->titleFont = form.Font(QStringLiteral("plabelfont"), axis->titleFont);
        axis->labelFont = form.Font(QStringLiteral("ptickfont"), axis->labelFont);
    }
    basic.backroundOptions.solidOrGradient = pbSolid;
    basic.backroundOptions.solidColor = form.Color(QStringLiteral("pbackgroundcolor"), 0xFFFFFF);
    SetplotOptionsBasic(basic);

    // The old window showed the channels pfirstchtodisp .. plastchtodisp: the chart zooms to
    // their pixel span on the bottom axis. The range is held to the plot's channels; an empty
    // one leaves the chart as it is.
    const qint64 resolution = restodisp();
    // Only the upper end is limited here, since the test below turns away zero and negative
    // starts. With a resolution of 1024, channels 200 to 5000 become 200 to 1024, while 0 to 500
    // or 600 to 300 cause no zoom.
    const qint64 first = std::min<qint64>(form.Int(QStringLiteral("pfirstchtodisp")), resolution);
    const qint64 last = std::clamp<qint64>(form.Int(QStringLiteral("plastchtodisp")), 0, resolution);
    if (first > 0 && last > first) {
        // The pixel positions below are read from the chart's axis and rectangle, so both must
        // first be brought up to date with the options just set.
        SetBottomAxis();
        LayoutChart();
        chart::TChart &chart = Chart();
        const QRect plotRect = chart.ChartRect();
        const int low = chart.BottomAxis.CalcPosValue(double(first));
        const int high = chart.BottomAxis.CalcPosValue(double(last));
        chart.ZoomRect(QRect(QPoint(low, plotRect.top()), QPoint(high, plotRect.bottom())));
        // Taken from the axis after the zoom, not from first and last: the zoom went through whole
        // pixels, so the limits the chart arrived at can differ slightly from the channels asked
        // for.
        m_zoomMinimum = chart.BottomAxis.Minimum;
        m_zoomMaximum = chart.BottomAxis.Maximum;
    }
    EndUpdate();
}
