/*
 * Stores a series' points as parallel x and y lists and converts between values and pixels by
 * passing the work to the chart's bottom and left axes. A series without a chart uses substitute
 * axes, so the conversions need no null checks of their own.
 */
#include "platform/chart/chart_series.h"

#include <QPainter>

#include "platform/chart/chart.h"

namespace chart {

namespace {
// Mapping of a series that is not on a chart: an axis with an empty range and span.
const TChartAxis &DetachedAxis(TAxisKind kind)
{
    // Built once and kept until the program ends, so the returned references stay valid. With
    // range and span both zero, these axes convert everything to 0.
    static const TChartAxis bottom(TAxisKind::Bottom);
    static const TChartAxis left(TAxisKind::Left);
    return kind == TAxisKind::Bottom ? bottom : left;
}
} // namespace

void TChartSeries::AddXY(double x, double y)
{
    XValues.Append(x);
    YValues.Append(y);
}

void TChartSeries::Clear()
{
    XValues.Clear();
    YValues.Clear();
}

const TChartAxis &TChartSeries::HorizAxis() const
{
    return m_chart ? m_chart->BottomAxis : DetachedAxis(TAxisKind::Bottom);
}

const TChartAxis &TChartSeries::VertAxis() const
{
    return m_chart ? m_chart->LeftAxis : DetachedAxis(TAxisKind::Left);
}

int TChartSeries::CalcXPosValue(double value) const
{
    return HorizAxis().CalcPosValue(value);
}

int TChartSeries::CalcYPosValue(double value) const
{
    return VertAxis().CalcPosValue(value);
}

double TChartSeries::XScreenToValue(int x) const
{
    return HorizAxis().CalcPosPoint(x);
}

double TChartSeries::YScreenToValue(int y) const
{
    return VertAxis().CalcPosPoint(y);
}

// Returns false for a series without points and for the depth axis, leaving minimum and maximum
// untouched in both cases.
bool TChartSeries::ValueRange(TAxisKind axis, double &minimum, double &maximum) const
{
    const std::size_t n = Count();
    if (n == 0)
        return false;
    const TChartValueList &list = axis == TAxisKind::Bottom ? X() : Y();
    if (axis == TAxisKind::Depth)
        return false;
    if (list.Count() == n)
        return list.MinMax(minimum, maximum);
    // Where the list's length differs from Count(), just its first n values are considered: five
    // values with a Count() of 3 give the range of the first three. The list must hold at least n
    // values.
    TChartValueList prefix;
    prefix.Assign(list.Values().data(), n);
    return prefix.MinMax(minimum, maximum);
}

void TChartSeries::DrawLegendSymbol(QPainter &painter, const QRect &symbol) const
{
    painter.fillRect(symbol, Color);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(symbol.adjusted(0, 0, -1, -1));
}

} // namespace chart
