/*
 * Copies a plot's option records onto a live chart, one function per part of the chart, with
 * ApplyToChart calling them in turn. Data flows one way: nothing is read back into the records.
 * Colours pass through ColorToQColor, fonts through ToQFont, and enums are cast by number. Fonts
 * carry their colour in the record, while the chart keeps it as a separate value, so each font is
 * applied in two steps.
 */
#include "foundation/palette.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "platform/chart/chart.h"
#include "platform/chart/surface_series.h"

namespace {

void ApplyTitle(const TPlotTitleOptions &options, chart::TChartTitle &title)
{
    title.ShadowColor = ColorToQColor(options.ShadowColor);
    title.ShadowSize = options.ShadowSize;
    title.Visible = options.isVisible;
    title.Text = options.text;
    title.Font = options.font.ToQFont();
    title.FontColor = ColorToQColor(options.font.Color);
    // The cast keeps the number, so both enums must list their values in the same order.
    title.Alignment = chart::TAlignment(options.alignment);
    title.Color = ColorToQColor(options.BackroundColor);
    // The record says whether the box is drawn, the chart whether it is see-through, so the flag
    // is inverted.
    title.Transparent = !options.isBackroundVisible;
}

} // namespace

void ApplyAxisOptions(const TPlotAxisOptions &options, chart::TChartAxis &axis)
{
    axis.GridVisible = options.showGridLines;
    axis.Visible = options.isVisible;
    axis.Title.Caption = options.titleText;
    axis.Title.Font = options.titleFont.ToQFont();
    axis.Title.FontColor = ColorToQColor(options.titleFont.Color);
    axis.Title.Angle = options.titleAngle;
    axis.LabelsVisible = options.labelVisible;
    axis.LabelsAngle = options.labelAngle;
    axis.LabelsFont = options.labelFont.ToQFont();
    axis.LabelsFontColor = ColorToQColor(options.labelFont.Color);
    // Flags and limits are both copied whatever the flags say, so a stored manual limit reaches
    // the chart even while that end of the axis is automatic.
    axis.Automatic = options.isScaleAuto;
    axis.AutomaticMaximum = options.isScaleMaxAuto;
    axis.Maximum = options.scaleMax;
    axis.AutomaticMinimum = options.isScaleMinAuto;
    axis.Minimum = options.scaleMin;
    axis.AxisColor = ColorToQColor(options.axisColor);
    // The record holds no grid colour; the grid takes the colour just given to the axis line, so
    // this must come after it.
    axis.GridColor = axis.AxisColor;
}

namespace {

void ApplyBackground(const TPlotBackroundOptions &options, chart::TChartBackground &background)
{
    // Only this flag chooses between the two fills. The solid colour and the gradient colours are
    // copied in either case.
    background.Gradient.Visible = options.solidOrGradient == pbGradient;
    background.Color = ColorToQColor(options.solidColor);
    background.Gradient.StartColor = ColorToQColor(options.gradientStartColor);
    background.Gradient.EndColor = ColorToQColor(options.gradientEndColor);
    background.Gradient.Direction = chart::TGradientDirection(options.gradientDirection);
    background.BackImage = options.image.ToImage();
    background.BackImageMode = chart::TTeeBackImageMode(options.imageStyle);
}

void Apply3D(const TPlot3DOptions &options, chart::TChart &chart)
{
    chart::TView3DOptions &view = chart.View3DOptions;
    view.View3D = options.view3D;
    view.Chart3DPercent = options.threeDPercent;
    view.Zoom = options.zoom;
    view.Rotation = options.rotation;
    view.Elevation = options.elevation;
    view.HorizOffset = options.horizOffset;
    view.VertOffset = options.vertOffset;
    view.Perspective = options.perspective;
    // The depth factor belongs to each surface series, not to the view, so it reaches only the
    // series already in the chart when this runs. Series of other kinds fail the cast and are
    // skipped.
    for (std::size_t i = 0; i < chart.SeriesCount(); ++i)
        if (auto *surface = dynamic_cast<chart::TSurfaceSeries *>(&chart.Series(i)))
            surface->TimesZOrder = options.surfaceDepth;
}

void ApplyLegend(const TPlotLegendOptions &options, chart::TChartLegend &legend)
{
    legend.Font = options.font.ToQFont();
    legend.FontColor = ColorToQColor(options.font.Color);
    legend.Visible = options.isVisible;
    legend.Alignment = chart::TLegendAlignment(options.position);
    // The record has one margin, used for both directions.
    legend.VertMargin = options.margin;
    legend.HorizMargin = options.margin;
    legend.TopPos = options.topPos;
    legend.Color = ColorToQColor(options.backColor);
    legend.ShadowSize = options.shadowSize;
    legend.ShadowColor = ColorToQColor(options.shadowColor);
    legend.ResizeChart = options.resizeChart;
}

} // namespace

void TPlotOptionsBasic::ApplyToChart(chart::TChart &chart) const
{
    ApplyTitle(headTitleOptions, chart.Title);
    ApplyTitle(footTitleOptions, chart.Foot);
    ApplyAxisOptions(bottomAxisOptions, chart.BottomAxis);
    ApplyAxisOptions(leftAxisOptions, chart.LeftAxis);
    ApplyBackground(backroundOptions, chart.Background);
    chart.MarginBottom = BottomMargin;
    chart.MarginLeft = LeftMargin;
    chart.MarginRight = RightMargin;
    chart.MarginTop = TopMargin;
    Apply3D(threeDOptions, chart);
    ApplyLegend(legendOptions, chart.Legend);
}
