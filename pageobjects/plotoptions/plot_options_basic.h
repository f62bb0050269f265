#pragma once

#include "pageobjects/plotoptions/plot_3d_options.h"
#include "pageobjects/plotoptions/plot_axis_options.h"
#include "pageobjects/plotoptions/plot_backround_options.h"
#include "pageobjects/plotoptions/plot_legend_options.h"
#include "pageobjects/plotoptions/plot_title_options.h"

namespace chart {
class TChart;
class TChartAxis;
}

// One axis record onto a chart axis: grid, visibility, title, labels, range settings and the
// colour of the axis and its grid.
void ApplyAxisOptions(const TPlotAxisOptions &options, chart::TChartAxis &axis);

// The basic appearance of any plot: titles, axes, background, 3D view, legend, margins.
// A new record has formatShowSize set and its sub-records as created (all zero).
class TPlotOptionsBasic : public TOptionRecord
{
public:
    bool formatShowSize = true; // the format dialog shows its "Size" page
    TPlotTitleOptions headTitleOptions;
    TPlotTitleOptions footTitleOptions;
    TPlotAxisOptions leftAxisOptions;
    TPlotAxisOptions bottomAxisOptions;
    TPlotBackroundOptions backroundOptions;
    TPlot3DOptions threeDOptions;
    TPlotLegendOptions legendOptions;
    qint32 TopMargin = 0; // percent of the chart
    qint32 LeftMargin = 0;
    qint32 BottomMargin = 0;
    qint32 RightMargin = 0;

    void SetbottomAxisOptions(const TPlotAxisOptions &axis) { bottomAxisOptions.Assign(axis); }
    void SetleftAxisOptions(const TPlotAxisOptions &axis) { leftAxisOptions.Assign(axis); }

    // Sub-record defaults, no foot title, left-axis title at 90 degrees, margins 3/4/3/4
    // (left/top/right/bottom); formatShowSize is left as it is.
    void SetDefaults();

    // Titles, both axes, background, margins, 3D view (with every surface series' depth
    // factor) and legend onto the chart. The title texts are the records' own: data-file
    // plots replace the keywords in them afterwards. Tick intervals (numTickMarks) are the
    // plots' business.
    void ApplyToChart(chart::TChart &chart) const;

    QString ClassName() const override { return QStringLiteral("TPlotOptionsBasic"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
