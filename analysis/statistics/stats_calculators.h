#pragma once

// The concentration and the positive percentage of the statistics, computed as the layout's
// settings say: the concentration by the layout's concentration settings (TConcItem), the
// positive percentage against the histogram's control overlay (THistSubItem, the Overton
// measure). The layout window gives one to its statistics cache.

#include "analysis/overlays/stats_sources.h"

class IBaseLayout;

class TStatsLayoutCalculators : public IStatsCalculators
{
public:
    explicit TStatsLayoutCalculators(IBaseLayout *layout) : m_layout(layout) {}

    // 0 when the layout has no concentration settings or they ask for none.
    double StatsConcentration(Tfcs &file, const QString &gatingFormula) override;
    // The plot's control is its StatsCtrlOvNum-th data-file overlay (counted among data-file
    // overlays only); NoControl when it names none or that overlay has no data file.
    TPercentPositive StatsPercentPositive(IStats1DPlot &plot, Tfcs &sample, int32_t param,
                                          const QString &gatingFormula, double &percent) override;

private:
    IBaseLayout *m_layout;
};
