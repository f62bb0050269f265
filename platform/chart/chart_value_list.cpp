/*
 * Scans a value list once for its finite range, skipping NaN and infinities; the outputs stay
 * untouched when no finite value is found.
 */
#include "platform/chart/chart_value_list.h"

#include <cmath>

namespace chart {

bool TChartValueList::MinMax(double &minimum, double &maximum) const
{
    bool any = false;
    for (double v : m_values) {
        if (!std::isfinite(v))
            continue;
        if (!any) {
            minimum = maximum = v;
            any = true;
        } else if (v < minimum) {
            minimum = v;
        } else if (v > maximum) {
            maximum = v;
        }
    }
    return any;
}

} // namespace chart
