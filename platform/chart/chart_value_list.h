#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/chart/chart_enums.h"

namespace chart {

// One coordinate of a series' points (x, y or z). Plots hand over whole arrays; the
// list keeps no per-point bookkeeping so that a rebuild costs one copy.
class TChartValueList
{
public:
    // What the owner says of the order. The chart never sorts: points are drawn in list
    // order, so an x list marked loNone (or wrongly marked ascending) draws as given.
    TChartListOrder Order = loAscending;

    void Assign(std::vector<double> values) { m_values = std::move(values); }
    void Assign(const double *values, std::size_t count) { m_values.assign(values, values + count); }
    void Append(double value) { m_values.push_back(value); }
    void Clear() { m_values.clear(); }

    std::size_t Count() const { return m_values.size(); }
    double operator[](std::size_t i) const { return m_values[i]; }
    const std::vector<double> &Values() const { return m_values; }

    // Smallest and largest finite value; false when the list holds none.
    bool MinMax(double &minimum, double &maximum) const;

private:
    std::vector<double> m_values;
};

} // namespace chart
