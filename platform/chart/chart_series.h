#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QString>

#include "platform/chart/chart_axis.h"
#include "platform/chart/chart_value_list.h"
#include "platform/chart/chart_view3d.h"

class QPainter;

namespace chart {

class TChart;

// What a series needs while it draws itself.
struct TDrawContext
{
    QPainter &painter;
    const TChart &chart;
    const TChartProjection &projection;
    QRect plot;     // the plotting rectangle (front face in 3D)
    double z0 = 0;  // the series' depth slot in 3D, front..back in pixels
    double z1 = 0;
};

// Base of every series: title, colour, visibility, legend flag, tag and the x and y value
// lists. A series draws through the chart's bottom axis (x) and left axis (y).
class TChartSeries
{
public:
    virtual ~TChartSeries() = default;
    TChartSeries(const TChartSeries &) = delete;
    TChartSeries &operator=(const TChartSeries &) = delete;

    QString Title;
    QColor Color = Qt::red;
    bool Visible = true;
    bool ShowInLegend = true;
    int Tag = 0;
    TChartValueList XValues;
    TChartValueList YValues;
    // When set, the series draws the points of that series instead of its own (not owned;
    // the chart clears it when the source is removed).
    const TChartSeries *DataSource = nullptr;

    const TChartValueList &X() const { return DataSource ? DataSource->X() : XValues; }
    const TChartValueList &Y() const { return DataSource ? DataSource->Y() : YValues; }
    std::size_t Count() const { return std::min(X().Count(), Y().Count()); }
    void AddXY(double x, double y);
    virtual void Clear();

    TChart *ParentChart() const { return m_chart; }

    // Value <-> pixel through the chart's axes as of its last layout (2D positions).
    int CalcXPosValue(double value) const;
    int CalcYPosValue(double value) const;
    int CalcXPos(std::size_t index) const { return CalcXPosValue(X()[index]); }
    int CalcYPos(std::size_t index) const { return CalcYPosValue(Y()[index]); }
    double XScreenToValue(int x) const;
    double YScreenToValue(int y) const;

    // Range of the values the series puts on an axis, for automatic scaling.
    virtual bool ValueRange(TAxisKind axis, double &minimum, double &maximum) const;
    // Whether the series takes a slot of the chart's depth in 3D.
    virtual bool TakesDepthSlot() const { return true; }
    // The depth the series wants in 3D, given the chart's depth (surfaces want more).
    virtual double WantedDepth(double chartDepth) const { return chartDepth; }

    virtual void Draw(TDrawContext &context) = 0;
    virtual void DrawLegendSymbol(QPainter &painter, const QRect &symbol) const;

protected:
    TChartSeries() = default;
    const TChartAxis &HorizAxis() const;
    const TChartAxis &VertAxis() const;

private:
    friend class TChart;
    TChart *m_chart = nullptr;
};

} // namespace chart
