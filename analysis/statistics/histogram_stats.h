#pragma once

// The arithmetic of the 1D statistics over a histogram of channel counts: marker bounds at the
// parameter's channel count, one pass over the gated events into bins, and the statistics of
// the bins. No objects, no lookups: the 1D statistics item feeds these.

#include "analysis/gates/event_bit_set.h"
#include "foundation/shared_types.h"

#include <cstdint>
#include <span>

class TStats1DResults;
class TChannelCalibrationItem;

// First and last channel counted (both included).
struct TChannelBounds
{
    int32_t Low = 0;
    int32_t High = -1;
    bool operator==(const TChannelBounds &) const = default;
};

// A marker's bounds (channels at markerResolution) at a parameter of `channels` channels.
// Both resolutions count by their whole powers of two; moving up by d bits maps the low bound
// to low << d and the high bound to ((high + 1) << d) - 1, so that a marker ending on the last
// channel still ends on the last channel (255 of 256 becomes 1023 of 1024); moving down shifts
// both right. Bounds are truncated first; NaN counts as 0; a low bound below 0 becomes 0. A
// resolution below 1 is taken as the parameter's own.
TChannelBounds ScaleMarkerBounds(double low, double high, int32_t markerResolution, int32_t channels);

// How channels become display values: f(x) = 10^(x / (channels / decades)) on the plot's
// logarithmic scale.
struct THistogramConversion
{
    int32_t Channels = 0;
    Tscale Scale = scl_lin; // the plot's x scale
    // The parameter is logarithmic in its source and the plot's scale is logarithmic: the
    // arithmetic mean is the mean of f(x).
    bool ConvertMeans = false;
    // With ConvertMeans, the geometric mean, the percentiles and the peak channel become f of
    // their channels too (data-file overlays; a subtraction result keeps channels).
    bool ConvertChannels = false;
};

// Adds 1 to bins[v - low] for the value v of every event whose bit is set and that lies in
// low .. low + bins.size() - 1. values holds at least gated.Size() entries of the given width
// (0 uint8_t, 1 uint16_t, 2 int32_t). One pass over the set bits of the membership.
void BinGatedEvents(const TEventBitSet &gated, const void *values, uint8_t width, int32_t low,
                    std::span<int64_t> bins);

// Fills the count, percentages, means, CV, RCV, percentiles and peak of the results from the
// bins of channels lowBound, lowBound + 1, ... Channels past the last bin count as empty.
// gatedTotal and fileTotal are the totals the percentages refer to (0: the percentage is 0).
// An empty histogram keeps the results' previous PeakChannel.
void ComputeHistogramStats(std::span<const int64_t> bins, int32_t lowBound, const THistogramConversion &conversion,
                           int64_t gatedTotal, int64_t fileTotal, TStats1DResults &results);

// Replaces the means, percentiles and peak channel by the calibration's conversion of them.
void CalibrateHistogramStats(const TChannelCalibrationItem &calibration, TStats1DResults &results);
