/*
 * Converts between channel positions and values on logarithmic scales of three or four decades;
 * for other scales DecadesOf gives 0 and the value passes through unchanged.
 * convertParametersToLinear applies the channel-to-value direction to an event's parameters, and
 * one that fails does not stop the rest.
 */
#include "foundation/value_conversions.h"

#include "platform/notify/notifier.h"

#include <algorithm>
#include <cmath>

int DecadesOf(Tscale scale)
{
    switch (scale) {
    case scl_log4: return 4;
    case scl_log3: return 3;
    default: return 0;
    }
}

double scaleChannelToValue(Tscale scale, double top, double channels, double channel)
{
    const int d = DecadesOf(scale);
    return d == 0 ? channel : logChannelToValue(d, top, channels, channel);
}

double logChannelToValue(double decades, double top, double channels, double channel)
{
    // One power of ten instead of (top / 10^d) x 10^(...): the top channel then gives
    // exactly top, not a rounding error above it that would be clipped to top - 1.
    const double v = top * std::pow(10.0, channel * decades / channels - decades);
    // With 4 decades and top and channels at 1024, channel 512 gives 1024 x 10^-2 = 10.24 and
    // channel 1024 gives 1024. Only a channel beyond the axis is clipped, to 1023.
    return v > top ? top - 1 : v;
}

double scaleValueToBin(Tscale scale, double channels, double top, double value)
{
    const int d = DecadesOf(scale);
    return d == 0 ? value : logValueToBin(d, channels, top, value);
}

double logValueToBin(double decades, double channels, double top, double value)
{
    // The value shown at position 0; raising smaller values to it keeps zero and negatives out of
    // the logarithm. With 4 decades and top and channels at 1024, low is 0.1023, so 10.23 lands at
    // 1023 / 4 x 2 = 511.5 and 1023 at 1023.
    const double low = (top - 1) / std::pow(10.0, decades);
    return ((channels - 1) / decades) * std::log10(std::max(value, low) / low);
}

double decadeValueToChannel(Tscale scale, double value, double resolution)
{
    const int d = DecadesOf(scale);
    if (d == 0)
        return value;
    if (value <= 0)
        return 0;
    // On 4 decades with resolution 400, a value of 100 gives 2 x 400 / 4 = 200.
    return std::nearbyint(std::log10(value) * resolution / d);
}

double decadeChannelToValue(Tscale scale, double position, double resolution)
{
    const int d = DecadesOf(scale);
    return d == 0 ? position : std::pow(10.0, position * d / resolution);
}

namespace {

// False when the event's arrays do not describe parameter p or the result is not a number.
bool LinearValueOf(const tCell &event, int p, double &out)
{
    if (p >= event.range.size() || p >= event.value.size() || p >= event.scale.size())
        return false;
    const int32_t bits = event.range[p];
    if (bits < 0 || bits > 62)
        return false;
    // The range serves as both top and channel count: 10 bits give 1024 for each.
    const double top = std::ldexp(1.0, bits);
    out = scaleChannelToValue(event.scale[p], top, top, event.value[p]);
    return std::isfinite(out);
}

} // namespace

void convertParametersToLinear(const tCell &event, const TParamIndexSet &parameters, tDoubleArray &values)
{
    const int count = std::max(event.count, 0);
    values.fill(0.0, count);
    const bool all = parameters.none();
    for (int p = 0; p < count; ++p) {
        // Indexes above 255 do not fit the set, and test() would throw for them; they are
        // converted only when the set is empty.
        if (!all && (p > 255 || !parameters.test(size_t(p))))
            continue;
        double v = 0;
        if (LinearValueOf(event, p, v)) {
            values[p] = v;
        } else {
            Notifier().Error(QStringLiteral("Error"), QStringLiteral("Error Performing linear conversion"));
            values[p] = 0;
        }
    }
}
