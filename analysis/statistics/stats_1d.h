#pragma once

// The statistics of one overlay of a histogram, whole or through one marker. Items are made,
// cached and dropped by the statistics cache (TStatsItemManager); the calibration fit drives
// a private one.

#include "analysis/statistics/calibration.h"
#include "analysis/statistics/stats_1d_results.h"
#include "analysis/overlays/stats_sources.h"
#include "foundation/layout_interfaces.h"
#include "platform/error.h"

#include <memory>
#include <vector>

class IBaseLayout;

// What a computed item depended on besides its keys; the cache compares it with the current
// state and drops the item when it differs.
struct TStatsDependencies
{
    int32_t CompensationId = -1;
    double CompensationStamp = 0;
    TCalibrationState XCalibration;
    TCalibrationState YCalibration;
    // The marker's bounds (a histogram item with a marker).
    double MarkerLow = 0, MarkerHigh = 0;
    int32_t MarkerResolution = 0;
    bool operator==(const TStatsDependencies &) const = default;
};

class TStats1DItem
{
public:
    TStats1DResults results;
    TStats1DOverlay Overlay;                       // not owned; must be set before a refresh
    int32_t PlotId = 0;                            // the histogram showing the overlay
    Tmarkerv2 *Marker = nullptr;                   // none: the whole histogram; read only by myrefresh
    TChannelCalibrationColl *Calibrations = nullptr; // not owned
    Tscale Scale = scl_lin;                        // the plot's x scale when the item was made
    IStatsCalculators *Calculators = nullptr;      // concentration and % positive; none: both 0
    TStatsDependencies Dependencies;               // as of the last refresh
    // The last refresh found the plot's control histogram empty (% positive 0); whoever drives
    // the refresh reports it.
    bool ControlEmpty = false;
    // The cache's key besides PlotId: identifiers, so that a freed and replaced overlay or
    // marker never answers for the old one.
    int32_t OverlayId = -1;
    int32_t MarkerNumber = -1;

    // Raises "Invalid layout passed to TStats1DItem.setOnLayout" when the object offers no
    // IBaseLayout.
    template <class T>
    void setOnLayout(T *layout)
    {
        IBaseLayout *base = QueryLayoutInterface<IBaseLayout>(layout);
        if (!base)
            throw Exception(QStringLiteral("Invalid layout passed to TStats1DItem.setOnLayout"));
        m_layout = base;
    }
    IBaseLayout *Layout() const { return m_layout; }

    // Recomputes the results (the steps are in the .cpp). Raises without an overlay, or when
    // the layout has no plot with PlotId; a data-file overlay without a data file leaves the
    // results as they were.
    void myrefresh();

    void GetStatValue(uint8_t kind, QVariant &value) const { results.GetStatValue(kind, value); }
    void GetStatText(uint8_t kind, QString &text) const { results.GetStatText(kind, text); }

private:
    IStats1DPlot &FindPlot() const;
    void RefreshFcs(IStats1DPlot &plot, IStatsFcsOverlay &overlay);
    void RefreshOverton(IStats1DPlot &plot, IStatsOvertonOverlay &overlay);
    void SetBounds(int32_t channels);

    IBaseLayout *m_layout = nullptr;
};

// The owning list of the cache's 1D items, in order of creation.
using TStats1DList = TOwnedList<TStats1DItem>;
