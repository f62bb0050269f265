/*
 * Turns positions on a plot axis into label text and sets tick spacing. A bin is first scaled to a
 * channel of the parameter's range, then converted according to the axis scale and the way the
 * file recorded the data, and last passed through a calibration if there is one. An empty label
 * means that the position shows no text.
 */
#include "pageobjects/plot_axis_labels.h"

#include "analysis/statistics/calibration.h"
#include "fcsdata/fcs_file.h"
#include "foundation/value_conversions.h"
#include "platform/chart/chart_axis.h"
#include "platform/format/number_format.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 9> kMinorTickFractions{0.301, 0.301, 0.477, 0.602, 0.698, 0.778, 0.845, 0.903, 0.954};

bool IsLog(Tscale scale)
{
    return scale == scl_log4 || scale == scl_log3;
}

} // namespace

QString ChannelAxisLabel(const TAxisLabelInput &in)
{
    // Values this far out are no channel of any file; Trunc and Round could not convert them.
    constexpr double kLargest = 1e15;
    // The comparisons are negated so that NaN fails them too.
    if (!(in.resolution > 0) || !(in.range > 0) || !(std::fabs(in.value) < kLargest))
        return {};
    double ch = in.value / in.resolution * in.range;
    // With 256 bins and range 1024, bin 256 scales to 1024 and becomes 1023 on a linear axis.
    // Logarithmic axes keep 1024, the full top decade.
    if (!IsLog(in.scale) && Trunc(in.value) == in.resolution)
        ch -= 1;
    QString label;
    double standsFor = 0;
    if (in.fileScale != scl_lin || !IsLog(in.scale)) {
        const double x = in.limitToRange && ch > in.range ? ch : decadeChannelToValue(in.scale, ch, in.range);
        if (!(std::fabs(x) < kLargest))
            return {};
        if (!IsLog(in.scale)) {
            standsFor = double(Trunc(x));
            label = QString::number(Trunc(x));
        } else if (Round(x) % 10 == 0 || x == 1) {
            standsFor = x;
            label = FormatFloat(QStringLiteral("##E-0"), double(Round(x) * 10));
        }
    } else {
        // Multiplied before dividing, so that the top decade gives R - 1 exactly.
        const double top = in.scale == scl_log4 ? 10000.0 : 1000.0;
        // A converted value of 100 on four decades with range 1024 gives 100 * 1023 / 10000 =
        // 10.23, labelled 10.
        const double w = decadeChannelToValue(in.scale, ch, in.range) * (in.range - 1) / top;
        if (!(std::fabs(w) < kLargest))
            return {};
        standsFor = double(Trunc(w));
        label = QString::number(int64_t(standsFor));
    }
    // Positions left blank between decades stay blank. The calibration gets standsFor, not the
    // label text, which is ten times larger at decades.
    if (in.calibration && !label.isEmpty()) {
        const double converted = in.calibration->Convert(standsFor);
        // A result that is not finite or would overflow Round's 64-bit integer keeps the
        // uncalibrated label.
        if (std::isfinite(converted) && std::fabs(converted) < 9e18)
            label = QString::number(Round(converted));
    }
    return label;
}

bool ReadParameterAxis(const Tfcs &fcs, int32_t parameter, double &range, Tscale &fileScale)
{
    if (parameter < 1 || parameter > fcs.ParamCount)
        return false;
    try {
        range = fcs.GetParamRange(parameter);
        fileScale = fcs.GetParamScale(parameter);
    } catch (const Exception &) {
        return false;
    }
    // The outputs may already be written when false is returned, so they count only on true.
    return range > 0;
}

void SetAxisIncrement(chart::TChartAxis &axis, Tscale scale, double resolution, int tickMarks, double span)
{
    if (IsLog(scale)) {
        axis.Increment = resolution / (scale == scl_log4 ? 4.0 : 3.0);
        axis.LabelsExponent = true;
        axis.MinorTickCount = 9;
        return;
    }
    axis.Increment = tickMarks > 0 && std::isfinite(span) ? double(Trunc(span / tickMarks)) : 0;
    axis.MinorTickCount = 3;
}

int LogMinorTickPosition(int k, int low, int high, int position)
{
    if (k < 1 || k > int(kMinorTickFractions.size()))
        return position;
    // From 200 to 100 with k = 3, the offset is Round(-47.7) = -48, giving 152; descending pixels
    // work too.
    return low + int(Round((high - low) * kMinorTickFractions[size_t(k - 1)]));
}
