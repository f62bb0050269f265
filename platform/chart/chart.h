#pragma once

#include <QImage>
#include <QPicture>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "platform/chart/chart_axis.h"
#include "platform/chart/chart_background.h"
#include "platform/chart/chart_legend.h"
#include "platform/chart/chart_series.h"
#include "platform/chart/chart_title.h"
#include "platform/chart/chart_view3d.h"

class QPainter;
class QPaintDevice;

namespace chart {

// The headless chart: axes, titles, legend, background, margins, 3D view and an ordered
// list of owned series, drawn with QPainter onto any paint device. Knows nothing of what
// the values mean; the plots configure it and answer its hooks.
//
// Layout happens at every Draw (or CalcLayout); the value <-> pixel mapping of the axes
// and ChartRect() are those of the last layout.
class TChart
{
public:
    using LabelHook = std::function<void(const TChartAxis &axis, double value, QString &text)>;
    using PaintHook = std::function<void(TChart &chart, QPainter &painter)>;
    using ChartHook = std::function<void(TChart &chart)>;

    TChart();
    ~TChart();
    TChart(const TChart &) = delete;
    TChart &operator=(const TChart &) = delete;

    TChartAxis BottomAxis{TAxisKind::Bottom};
    TChartAxis LeftAxis{TAxisKind::Left};
    TChartAxis DepthAxis{TAxisKind::Depth}; // shown only in 3D and when Visible

    TChartTitle Title;
    TChartTitle Foot;
    TChartLegend Legend;
    TChartBackground Background;
    TChartWall BackWall;
    TView3DOptions View3DOptions;

    // Margins around the plot in percent of the chart's width (left, right) and height.
    int MarginLeft = 3;
    int MarginTop = 4;
    int MarginRight = 3;
    int MarginBottom = 4;

    // Proposes the text of each axis label (text holds the chart's own, see
    // FormatAxisValue); labels left empty are not drawn.
    LabelHook OnGetAxisLabel;
    // After walls, grid and axes, before the series; and after everything. The painter is
    // unclipped; ClipToChartRect limits drawing to the plot.
    PaintHook OnBeforeDrawSeries;
    PaintHook OnAfterDraw;
    // After a mouse zoom set the new bottom and left ranges, and after UndoZoom.
    ChartHook OnZoom;
    ChartHook OnUndoZoom;

    // Repaint requests: while AutoRepaint is off, Invalidate does nothing (the plots turn it
    // off while they rebuild series); Repaint always asks.
    bool AutoRepaint = true;
    std::function<void()> OnInvalidate;
    void Invalidate();
    void Repaint();

    // Series, in drawing order; the chart owns them.
    template <class S> S &AddSeries()
    {
        auto series = std::make_unique<S>();
        S &ref = *series;
        AddSeries(std::move(series));
        return ref;
    }
    TChartSeries &AddSeries(std::unique_ptr<TChartSeries> series);
    std::size_t SeriesCount() const { return m_series.size(); }
    TChartSeries &Series(std::size_t index) const { return *m_series.at(index); }
    int IndexOfSeries(const TChartSeries *series) const;
    void RemoveSeries(TChartSeries *series);
    // Takes a series off the chart and hands it over (a plot may keep legend-only series
    // across rebuilds and add them back).
    std::unique_ptr<TChartSeries> ExtractSeries(TChartSeries *series);
    void RemoveAllSeries();
    // Moves a series to a new place in the drawing order.
    void MoveSeries(std::size_t from, std::size_t to);

    // The series that would appear in the legend.
    std::vector<const TChartSeries *> LegendEntries() const;

    // Lays the chart out in bounds for the device (fonts are measured on it): axis ranges,
    // increments, pixel spans, the plot rectangle and the legend box.
    void CalcLayout(QPaintDevice *device, const QRect &bounds);
    QRect ChartRect() const { return m_chartRect; }
    QRect ChartBounds() const { return m_bounds; }
    QRect LegendRect() const { return m_legendRect; }
    const TChartProjection &Projection() const { return m_projection; }
    double Depth3D() const { return m_projection.Depth(); }

    // Draws the whole chart into bounds.
    void Draw(QPainter &painter, const QRect &bounds);
    // Draws the chart over the whole device (image, picture, printer, widget).
    void Draw(QPaintDevice &device);
    QImage RenderImage(const QSize &size, QImage::Format format = QImage::Format_ARGB32_Premultiplied);
    QPicture RenderPicture(const QSize &size);

    static void ClipToChartRect(QPainter &painter, const QRect &rect);
    void ClipToChartRect(QPainter &painter) const { ClipToChartRect(painter, m_chartRect); }
    static void UnClipCanvas(QPainter &painter);

    // The text drawn for an axis value (the chart's own text, then the label hook).
    QString AxisLabel(const TChartAxis &axis, double value) const;

    // Screen <-> values in 3D: a point of values (x on bottom, y on left, z on depth) to the
    // screen, and a screen point back onto the plane of depth value z.
    QPointF ValueToScreen(double x, double y, double z = 0) const;
    QPointF ScreenToValue(const QPointF &screen, double z = 0) const;

    // Whether the mouse may zoom (TChartZoomGesture); ZoomRect and UndoZoom always work.
    bool AllowZoom = true;
    // Mouse zoom: the rectangle (pixels) becomes the bottom and left ranges. The ranges
    // before the first zoom are kept until UndoZoom restores them.
    void ZoomRect(const QRect &pixels);
    void UndoZoom();
    bool Zoomed() const { return m_zoomed; }

private:
    struct AxisState
    {
        bool automatic, automaticMinimum, automaticMaximum;
        double minimum, maximum;
    };

    QRect PlaceTitles(QPaintDevice *device, QRect r);
    QRect PlaceLegend(QPaintDevice *device, const QRect &bounds, QRect r);
    QRect FitAxes(QPaintDevice *device, const QRect &r);
    void CalcAxisRange(TChartAxis &axis) const;
    double CalcDepth(const QRect &plot) const;
    void DrawSeries(QPainter &painter);
    void ForgetSource(const TChartSeries *series);

    std::vector<std::unique_ptr<TChartSeries>> m_series;
    QRect m_bounds;
    QRect m_chartRect;
    QRect m_legendRect;
    int m_titleTop = 0;
    int m_footTop = 0;
    TChartProjection m_projection;
    bool m_zoomed = false;
    AxisState m_savedBottom{};
    AxisState m_savedLeft{};
};

} // namespace chart
