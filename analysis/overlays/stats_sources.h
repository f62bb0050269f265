#pragma once

// What the statistics read of overlays and plots. The overlays (T1DFcsOverlay, T2DFcsOverlay,
// T1DOvertonOverlay) and the data plots (TPlot1DFcsCoreForm, TPlot2dFcsCoreForm) implement
// these; the statistics never see the classes themselves, so they sit below the page objects.
// Plots are found through the layout's GetPlotById and asked for these interfaces with
// QueryLayoutInterface.

#include "analysis/gates/event_bit_set.h"
#include "foundation/shared_types.h"

#include <QString>

#include <vector>

class Tfcs;
class Tmarkerv2;
class Tquad;
class ICompensationSet;
class TChannelCalibrationColl;

// The data-file side of an overlay, 1D or 2D.
class IStatsFcsOverlay
{
public:
    virtual ~IStatsFcsOverlay() = default;

    // The overlay's internal identifier: cached statistics are keyed by it, never by address.
    virtual int32_t StatsOverlayId() const = 0;
    // nullptr while the overlay has no data file.
    virtual Tfcs *StatsFile() = 0;
    virtual int32_t StatsXParam() const = 0; // 1-based
    virtual int32_t StatsYParam() const = 0; // 1-based; 0 for a histogram
    // The overlay's axis scales (a 2D overlay's; a histogram's x scale).
    virtual Tscale StatsXScale() const = 0;
    virtual Tscale StatsYScale() const = 0;
    virtual QString StatsGatingFormula() const = 0;
    // The compensation the overlay's compensation id selects (nullptr: none) and that id; the
    // file's compensated values are those of this set once the file's SetCompensation ran.
    virtual const ICompensationSet *StatsCompensation() = 0;
    virtual int32_t StatsCompensationId() const = 0;
    // The events that pass the gating formula, read through that compensation: one bit per
    // event of the file, as the overlay computed them for its own binning.
    virtual const TEventBitSet &StatsGatedEvents() = 0;
};

// The result histogram of a histogram subtraction.
class IStatsOvertonOverlay
{
public:
    virtual ~IStatsOvertonOverlay() = default;
    virtual int32_t StatsOverlayId() const = 0;
    virtual QString StatsDescription() const = 0;
    virtual int32_t StatsRange() const = 0;     // channels of the result
    virtual Tscale StatsParmScale() const = 0;  // the scale of the subtracted parameter
    virtual const std::vector<double> &StatsData() const = 0; // one value per channel
    // The event total kept with the result (the sum of its truncated values).
    virtual int64_t StatsResultTotal() const = 0;
};

// One overlay of a histogram: exactly one of the two is set.
struct TStats1DOverlay
{
    IStatsFcsOverlay *Fcs = nullptr;
    IStatsOvertonOverlay *Overton = nullptr;
    bool IsSet() const { return Fcs || Overton; }
    int32_t Id() const { return Fcs ? Fcs->StatsOverlayId() : Overton ? Overton->StatsOverlayId() : -1; }
};

// What every data plot offers the statistics.
class IStatsPlot
{
public:
    virtual ~IStatsPlot() = default;
    virtual int32_t StatsPlotId() const = 0;
    virtual int StatsOverlayCount() const = 0;
    // The position of the overlay with that identifier; -1 when the plot does not hold it.
    virtual int StatsOverlayIndexOfId(int32_t overlayId) = 0;
    // The file name as the layout shows it (with or without folder, by the user's options).
    virtual QString StatsDisplayFileName(const Tfcs &file) = 0;
};

// A histogram plot (TPlot1DFcsCoreForm).
class IStats1DPlot : public IStatsPlot
{
public:
    // The overlay at a 0-based position; raises outside the list.
    virtual TStats1DOverlay StatsOverlay(int index) = 0;
    virtual int StatsMarkerCount() const = 0;
    // The marker at a 0-based position of the marker collection; raises outside it.
    virtual Tmarkerv2 *StatsMarkerAt(int index) = 0;
    // The first marker with that number, or nullptr.
    virtual Tmarkerv2 *StatsFindMarker(int32_t number) = 0;
    virtual Tscale StatsXScale() const = 0;
    // The 0-based control histogram among the plot's data-file overlays; -1 for none.
    virtual int32_t StatsCtrlOvNum() const = 0;
    // The x axis shows calibrated values.
    virtual bool StatsUseCalibAxis() const = 0;
    // The x parameter's title as the plot's options and the layout's label sets give it.
    virtual QString StatsParameterTitle(const IStatsFcsOverlay &overlay) = 0;
};

// A 2D data plot (TPlot2dFcsCoreForm).
class IStats2DPlot : public IStatsPlot
{
public:
    // The overlay at a 0-based position; raises outside the list.
    virtual IStatsFcsOverlay *StatsOverlay(int index) = 0;
    virtual Tquad *StatsQuads() = 0;
    // The layout's calibrations for an axis when the plot shows calibrated axes and that
    // axis is logarithmic, else nullptr.
    virtual void StatsCalibrations(TChannelCalibrationColl *&x, TChannelCalibrationColl *&y) = 0;
};

// Where a positive percentage came from.
enum class TPercentPositive
{
    NoControl,    // the plot has no control histogram: the percentage is not set
    Computed,     // set from the histogram subtraction
    EmptyControl, // the control histogram holds no events: set to 0, for the caller to report
};

// Concentration and the positive percentage come from their own calculators (concentration
// settings, histogram subtraction); the layout side hands them to the statistics cache.
class IStatsCalculators
{
public:
    virtual ~IStatsCalculators() = default;
    // Events per millilitre of the events of the file that pass the formula, by the layout's
    // concentration settings; 0 when no concentration is set up.
    virtual double StatsConcentration(Tfcs &file, const QString &gatingFormula) = 0;
    // The positive percentage of the sample against the plot's control histogram. Reports
    // nothing itself: every marker of a plot subtracts against the same control.
    virtual TPercentPositive StatsPercentPositive(IStats1DPlot &plot, Tfcs &sample, int32_t param,
                                                  const QString &gatingFormula, double &percent) = 0;
};
