/*
 * Supplies the two statistics that depend on layout settings by filling a temporary calculation
 * item, running it and reading its result. Nothing is kept between calls, so each call uses the
 * settings, gates and overlays of that moment.
 */
#include "analysis/statistics/stats_calculators.h"

#include "analysis/overlays/concentration.h"
#include "analysis/overlays/hist_subtraction.h"
#include "foundation/layout_interfaces.h"

namespace {

// The n-th data-file overlay of the histogram (0-based, Overton results not counted).
IStatsFcsOverlay *NthFcsOverlay(IStats1DPlot &plot, int32_t n)
{
    // n counts down only on data-file overlays. With file A, an Overton result and file B, n = 1
    // skips the result and returns B.
    for (int i = 0; i < plot.StatsOverlayCount(); ++i)
        if (IStatsFcsOverlay *fcs = plot.StatsOverlay(i).Fcs)
            if (n-- == 0)
                return fcs;
    return nullptr;
}

} // namespace

double TStatsLayoutCalculators::StatsConcentration(Tfcs &file, const QString &gatingFormula)
{
    TConcCalcData *settings = m_layout ? m_layout->GetConcentrationData() : nullptr;
    if (!settings || settings->concType == csnone)
        return 0;
    TConcItem item;
    item.Assign(*settings);
    item.SetUserOptions(m_layout->GetUserOptions());
    item.SetGateManager(m_layout->GetGateManager());
    item.SetFcs(&file);
    item.SetGatestrToAnalyze(gatingFormula);
    // The settings, gate manager, file and formula must all be set before this runs.
    item.myrefresh();
    return item.Concentration;
}

TPercentPositive TStatsLayoutCalculators::StatsPercentPositive(IStats1DPlot &plot, Tfcs &sample, int32_t param,
                                                               const QString &gatingFormula, double &percent)
{
    const int32_t control = plot.StatsCtrlOvNum();
    IStatsFcsOverlay *overlay = control >= 0 ? NthFcsOverlay(plot, control) : nullptr;
    Tfcs *controlFile = overlay ? overlay->StatsFile() : nullptr;
    // This return leaves percent untouched.
    if (!controlFile)
        return TPercentPositive::NoControl;
    THistSubItem item;
    item.SetControlFcs(controlFile);
    item.SetControlParm(overlay->StatsXParam());
    item.SetGateStr(overlay->StatsGatingFormula());
    item.SetPercentToCalc(2);
    item.SetGateManager(m_layout ? m_layout->GetGateManager() : nullptr);
    item.SetSampleFcs(&sample);
    item.SetSampleParm(param);
    item.SetSampleGateStr(gatingFormula);
    item.Calculate();
    // percent is written even when the control is empty, so the caller must check the returned
    // status before using it.
    percent = item.Overton;
    return item.ControlEmpty ? TPercentPositive::EmptyControl : TPercentPositive::Computed;
}
