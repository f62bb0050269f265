/*
 * Recomputes the statistics of one histogram overlay, taken either from a data file or from a
 * subtraction result. After finding the plot, myrefresh chooses the path by the kind of overlay.
 * Both paths set the bounds first, because the bins start at results.LowBound, then fill integer
 * bins, pass them to ComputeHistogramStats and apply a calibration if one is in use. Along the way
 * the data-file path records in Dependencies what the results were computed from.
 */
#include "analysis/statistics/stats_1d.h"

#include "analysis/statistics/histogram_stats.h"
#include "analysis/gates/marker.h"
#include "analysis/statistics/stats_columns.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/compensation_source.h"
#include "platform/parallel/parallel.h"

#include <QObject>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

bool IsLogarithmic(Tscale s) { return s != scl_lin && s != scl_unknown; }
// Narrower than the test for the plot's scale: only these two source scales count as logarithmic,
// while a plot qualifies with any scale other than linear or unknown. Converted means need both
// tests to hold.
bool IsLogInSource(Tscale s) { return s == scl_log4 || s == scl_log3; }

// Bins of channels low .. min(high, top): channels above `top` cannot hold events, so a range
// keyword that claims far more channels than the data have allocates nothing for them.
std::vector<int64_t> EmptyBins(int32_t low, int32_t high, int64_t top)
{
    // Low 100, high 1023 and top 255 give 156 bins, for channels 100 to 255. If low lies above the
    // last usable channel the result is empty, which also covers a top of -1.
    const int64_t last = std::min<int64_t>(high, top);
    return last >= low ? std::vector<int64_t>(size_t(last - low + 1), 0) : std::vector<int64_t>();
}

// The largest value among the set bits: the real extent of a histogram whose column could
// hold 2^31 channels.
template <class T>
int64_t MaxGatedValue(const TEventBitSet &gated, const T *values)
{
    // Stays -1 when no event is gated, so that EmptyBins then allocates nothing. The local maxima
    // start at -1 for the same reason.
    int64_t top = -1;
    const uint64_t *words = gated.Words();
    parallel::ForEachRangeWithLocal(
        int64_t(gated.WordCount()) * 64, parallel::kEventBlock, [] { return int64_t(-1); },
        [&](int64_t &local, int64_t first, int64_t last) {
            for (size_t k = size_t(first / 64); k < size_t(last / 64); ++k)
                for (uint64_t w = words[k]; w; w &= w - 1)
                    local = std::max<int64_t>(local, values[(k << 6) + size_t(std::countr_zero(w))]);
        },
        [&](int64_t local) { top = std::max(top, local); });
    return top;
}

int64_t GatedTop(const TEventBitSet &gated, const TGateEventColumns::TParam &column)
{
    const int64_t top = ColumnMaxValue(column);
    // The scan over the events is only worth its time when the column's own limit would allow more
    // than 2^24 bins, which is 128 MB of counters. The width test also guards the cast to int32_t
    // below.
    if (top <= (int64_t(1) << 24) || column.width != 2)
        return top;
    return MaxGatedValue(gated, static_cast<const int32_t *>(column.values));
}

// Counts of a subtraction result are reals; beyond 2^62 they are no counts at all.
int64_t TruncCount(double v)
{
    // NaN and infinities count as 0. The clamp keeps the value inside int64_t, since converting a
    // larger double would be undefined. Truncation goes towards zero and keeps the sign: 2.9
    // becomes 2 and -2.9 becomes -2.
    if (!std::isfinite(v))
        return 0;
    return int64_t(std::trunc(std::clamp(v, -4.0e18, 4.0e18)));
}

} // namespace

IStats1DPlot &TStats1DItem::FindPlot() const
{
    // Looked up by id on each refresh; no pointer to the plot is kept between refreshes.
    QObject *object = m_layout ? m_layout->GetPlotById(PlotId) : nullptr;
    IStats1DPlot *plot = QueryLayoutInterface<IStats1DPlot>(object);
    if (!plot)
        throw Exception(QStringLiteral("Could not find Plot %1  for statistics calculation").arg(PlotId));
    return *plot;
}

void TStats1DItem::SetBounds(int32_t channels)
{
    // A negative channel count is treated as 0, which gives a whole histogram the empty range 0 to
    // -1.
    channels = std::max(channels, 0);
    // Dependencies gets the marker's own numbers, results the scaled ones. Without a marker the
    // zeros equal the defaults of TStatsDependencies.
    Dependencies.MarkerLow = Marker ? Marker->low : 0;
    Dependencies.MarkerHigh = Marker ? Marker->high : 0;
    Dependencies.MarkerResolution = Marker ? Marker->resolution : 0;
    if (Marker) {
        results.MarkerText = QString::number(Marker->Number());
        // A marker from 128 to 255 at resolution 256 becomes 512 to 1023 at 1024 channels.
        const TChannelBounds b = ScaleMarkerBounds(Marker->low, Marker->high, Marker->resolution, channels);
        results.LowBound = b.Low;
        results.HighBound = b.High;
    } else {
        results.MarkerText = QStringLiteral("None");
        results.LowBound = 0;
        results.HighBound = channels - 1;
    }
}

void TStats1DItem::myrefresh()
{
    if (!Overlay.IsSet())
        throw Exception(QStringLiteral("TStats1DRegionItem.myrefresh called before Overlay property was set"));
    IStats1DPlot &plot = FindPlot();
    // A data-file overlay takes precedence. The other branch relies on IsSet having ensured that
    // Overton is there when Fcs is not.
    if (Overlay.Fcs)
        RefreshFcs(plot, *Overlay.Fcs);
    else
        RefreshOverton(plot, *Overlay.Overton);
}

void TStats1DItem::RefreshFcs(IStats1DPlot &plot, IStatsFcsOverlay &overlay)
{
    Tfcs *file = overlay.StatsFile();
    // Leaves before anything is written, so Dependencies and ControlEmpty also keep their values
    // from the refresh before.
    if (!file)
        return;

    // Descriptive fields.
    const int32_t param = overlay.StatsXParam();
    const QString formula = overlay.StatsGatingFormula();
    results.FileName = plot.StatsDisplayFileName(*file);
    results.ParamName = plot.StatsParameterTitle(overlay);
    results.ParamNum = param;
    results.GateStr = formula.isEmpty() ? QStringLiteral("None") : formula;
    results.HistNum = plot.StatsOverlayIndexOfId(overlay.StatsOverlayId()) + 1;

    const int32_t channels = file->GetParamRange(param);
    SetBounds(channels);

    // Bins by the file's data mode.
    std::vector<int64_t> bins;
    int64_t gatedTotal = 0;
    const ICompensationSet *compensation = overlay.StatsCompensation();
    Dependencies.CompensationId = compensation ? overlay.StatsCompensationId() : -1;
    Dependencies.CompensationStamp = compensation ? compensation->ChangeStamp() : 0;
    if (file->GetMode() == fm_List) {
        const TEventBitSet &gated = overlay.StatsGatedEvents();
        gatedTotal = gated.Count();
        const TGateEventColumns columns = StatsEventColumns(*file, compensation);
        // Parameters are numbered from 1 but stored from 0. A membership longer than the columns
        // would index past their end; in that case the bins stay empty, although gatedTotal is
        // already set.
        if (param >= 1 && param <= columns.ParamCount() && gated.Size() <= columns.EventCount) {
            const TGateEventColumns::TParam &column = columns.Params[size_t(param - 1)];
            bins = EmptyBins(results.LowBound, results.HighBound, GatedTop(gated, column));
            BinGatedEvents(gated, column.values, column.width, results.LowBound, bins);
        }
    } else if (file->GetMode() == fm_Uncorrelated) {
        // Each parameter's histogram is stored as its events: channel x is event x + 1.
        gatedTotal = file->EventCount;
        // The last stored event limits the bins, so GetValue below is not asked for an event past
        // EventCount: with 1024 events the highest channel is 1023, read from event 1024.
        bins = EmptyBins(results.LowBound, results.HighBound, int64_t(file->EventCount) - 1);
        for (size_t i = 0; i < bins.size(); ++i)
            bins[i] = std::max<qint32>(file->GetValue(results.LowBound + qint32(i) + 1, param), 0);
    }

    THistogramConversion conversion;
    conversion.Channels = channels;
    conversion.Scale = Scale;
    conversion.ConvertMeans = IsLogInSource(file->GetParamScale(param)) && IsLogarithmic(Scale);
    conversion.ConvertChannels = true;
    ComputeHistogramStats(bins, results.LowBound, conversion, gatedTotal, file->EventCount, results);

    Dependencies.XCalibration = TChannelCalibrationColl::StateFor(Calibrations, param);
    // Has to follow ComputeHistogramStats, because it replaces values computed there.
    if (const TChannelCalibrationItem *calibration = Calibrations ? Calibrations->InUseItem(param) : nullptr)
        CalibrateHistogramStats(*calibration, results);

    results.Concentration = Calculators ? Calculators->StatsConcentration(*file, formula) : 0.0;
    double positive = 0;
    const TPercentPositive source =
        Calculators ? Calculators->StatsPercentPositive(plot, *file, param, formula, positive)
                    : TPercentPositive::NoControl;
    if (source != TPercentPositive::NoControl)
        results.PercentPositive = positive;
    // Assigned on each completed data-file refresh, so a warning from an earlier one does not
    // linger.
    ControlEmpty = source == TPercentPositive::EmptyControl;
}

void TStats1DItem::RefreshOverton(IStats1DPlot &plot, IStatsOvertonOverlay &overlay)
{
    results.ParamNum = 0;
    results.ParamName = QStringLiteral("Overton");
    results.FileName = overlay.StatsDescription();
    results.GateStr = QStringLiteral("n/a");
    results.HistNum = plot.StatsOverlayIndexOfId(overlay.StatsOverlayId()) + 1;

    const int32_t channels = overlay.StatsRange();
    SetBounds(channels);

    const std::vector<double> &data = overlay.StatsData();
    // Capping at the last element of data keeps the index LowBound + i valid even if the range
    // claims more channels than there are values.
    std::vector<int64_t> bins = EmptyBins(results.LowBound, results.HighBound, int64_t(data.size()) - 1);
    int64_t gatedTotal = 0;
    for (size_t i = 0; i < bins.size(); ++i) {
        const double v = data[size_t(results.LowBound) + i];
        bins[i] = TruncCount(v);
        // Adds the truncated counts, not the reals, so that the total agrees with the bins
        // exactly.
        gatedTotal += bins[i];
    }
    const int64_t total = overlay.StatsResultTotal();

    THistogramConversion conversion;
    conversion.Channels = channels;
    conversion.Scale = Scale;
    conversion.ConvertMeans = IsLogInSource(overlay.StatsParmScale()) && IsLogarithmic(Scale);
    conversion.ConvertChannels = false;
    ComputeHistogramStats(bins, results.LowBound, conversion, gatedTotal, total, results);

    // A subtraction result has parameter number 0, so its calibration is looked up under 0 as
    // well.
    if (const TChannelCalibrationItem *calibration = Calibrations ? Calibrations->InUseItem(0) : nullptr)
        CalibrateHistogramStats(*calibration, results);
    results.Concentration = 0;
}
