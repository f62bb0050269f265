/*
 * Maps axis values to pixels and back, and derives tick values, minor tick positions and a round
 * step from the same stored state. The setters store the range, pixel span and increment; the
 * const methods read them, so results are as current as the last setter calls. Fraction and
 * ValueAtFraction undo each other on a usable range, and the pixel conversions are built on them.
 * ChooseIncrement just returns a step; MajorTickValues sees it once SetCurrentIncrement has stored
 * it.
 */
#include "platform/chart/chart_axis.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {
// More ticks than this are never drawn: a tiny increment over a wide range would
// otherwise loop for ever.
constexpr int kMaxTicks = 2000;
constexpr int kMaxMinorTicks = 100;
}

TChartAxis::TChartAxis(TAxisKind kind) : m_kind(kind)
{
    LabelsFont = QFont(QStringLiteral("Arial"), 8);
    Title.Font = QFont(QStringLiteral("Arial"), 8);
}

// Changes the settings only: the mapping goes on using m_min and m_max until SetCurrentRange is
// called.
void TChartAxis::SetMinMax(double minimum, double maximum)
{
    Automatic = false;
    Minimum = minimum;
    Maximum = maximum;
}

void TChartAxis::SetCurrentRange(double minimum, double maximum)
{
    m_min = minimum;
    m_max = maximum;
}

void TChartAxis::SetPixelSpan(int start, int end)
{
    m_start = start;
    m_end = end;
}

double TChartAxis::Fraction(double value) const
{
    // On a logarithmic range of 1 to 1000 the value 10 gives 1/3. Zero, negative and NaN values
    // have no usable logarithm and are put at the lower end.
    if (LogUsable()) {
        if (!(value > 0))
            return 0;
        return (std::log10(value) - std::log10(m_min)) / (std::log10(m_max) - std::log10(m_min));
    }
    const double span = m_max - m_min;
    if (!(span > 0))
        return 0;
    return (value - m_min) / span;
}

double TChartAxis::ValueAtFraction(double fraction) const
{
    if (LogUsable())
        return std::pow(10.0, std::log10(m_min) + fraction * (std::log10(m_max) - std::log10(m_min)));
    return m_min + fraction * (m_max - m_min);
}

double TChartAxis::CalcPosValueF(double value) const
{
    const double length = m_end - m_start;
    const double f = Fraction(value);
    // Screen y grows downwards, so the left axis counts back from its end: with a span of 20 to
    // 220, fraction 0.25 gives 220 - 50 = 170.
    if (m_kind == TAxisKind::Left)
        return m_end - f * length;
    return m_start + f * length;
}

int TChartAxis::CalcPosValue(double value) const
{
    // Values far outside the range must not overflow the integer; series skip NaN points,
    // and anything else that is not a number lands on the start.
    const double f = CalcPosValueF(value);
    if (std::isnan(f))
        return m_start;
    const double p = std::clamp(f, -1.0e7, 1.0e7);
    return static_cast<int>(std::nearbyint(p));
}

double TChartAxis::CalcPosPoint(double position) const
{
    const double length = m_end - m_start;
    if (length == 0)
        return m_min;
    const double f = m_kind == TAxisKind::Left ? (m_end - position) / length : (position - m_start) / length;
    return ValueAtFraction(f);
}

std::vector<double> TChartAxis::MajorTickValues() const
{
    std::vector<double> ticks;
    if (!std::isfinite(m_min) || !std::isfinite(m_max) || m_max < m_min)
        return ticks;
    if (LogUsable()) {
        // The tolerance keeps a minimum that is itself a power of ten from being lost to rounding.
        // A range of 5 to 2000 gives 10, 100 and 1000, whatever m_increment holds.
        double decade = std::pow(10.0, std::ceil(std::log10(m_min) - 1e-9));
        for (int i = 0; decade <= m_max * (1 + 1e-9) && i < kMaxTicks; ++i, decade *= 10)
            ticks.push_back(decade);
        return ticks;
    }
    const double inc = m_increment;
    if (!(inc > 0) || !std::isfinite(inc)) {
        ticks.push_back(m_min);
        return ticks;
    }
    const double eps = inc * 1e-9;
    // Ticks are multiples of the increment, not offsets from the minimum: 3 to 11 with 2.5 gives
    // 5, 7.5 and 10. Each is computed from first, so rounding errors do not pile up.
    double first = std::ceil((m_min - eps) / inc) * inc;
    for (int i = 0; i < kMaxTicks; ++i) {
        double v = first + i * inc;
        if (v > m_max + eps)
            break;
        if (std::fabs(v) < eps)
            v = 0; // no "-0" labels
        ticks.push_back(v);
    }
    return ticks;
}

std::vector<int> TChartAxis::MinorTickPositions(const std::vector<double> &majors) const
{
    std::vector<int> positions;
    const bool log = LogUsable();
    // Between two decades the ticks stand at 2 to 9 times the lower one, which makes eight;
    // MinorTickCount applies to linear axes.
    const int count = log ? 8 : std::min(MinorTickCount, kMaxMinorTicks);
    if (count <= 0 || majors.size() < 2)
        return positions;
    positions.reserve((majors.size() - 1) * count);
    for (std::size_t i = 0; i + 1 < majors.size(); ++i) {
        const int low = CalcPosValue(majors[i]);
        const int high = CalcPosValue(majors[i + 1]);
        for (int k = 1; k <= count; ++k) {
            int position = log ? CalcPosValue(majors[i] * (k + 1))
                               : low + static_cast<int>(std::nearbyint((high - low) * double(k) / (count + 1)));
            if (OnMinorTickPosition)
                OnMinorTickPosition(*this, k, low, high, position);
            positions.push_back(position);
        }
    }
    return positions;
}

double TChartAxis::ChooseIncrement(double minSpacing) const
{
    const double span = m_max - m_min;
    const double length = std::abs(m_end - m_start);
    if (!(span > 0) || !std::isfinite(span))
        return Increment > 0 ? Increment : 1;
    const double wanted = length > 0 ? span * std::max(minSpacing, 1.0) / length : span;
    if (Increment > 0) {
        // A fixed increment stands unless its labels would collide; then whole multiples.
        double inc = Increment;
        for (int i = 0; inc < wanted && i < 64; ++i)
            inc *= 2;
        return inc;
    }
    // With a span of 100 over 200 pixels and a minSpacing of 30, wanted is 15 and magnitude 10; 1
    // × 10 is too small, so the result is 20.
    const double magnitude = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * magnitude >= wanted * (1 - 1e-9))
            return step * magnitude;
    }
    return 10 * magnitude;
}

} // namespace chart
