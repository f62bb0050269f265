#pragma once

// The statistics cache of a layout. Tables, text-box tokens and batch tracking ask it for the
// item of a plot, an overlay and a marker (1D), a region or the quadrants (2D); it computes an
// item once, on the first request, and hands out the same item until a change of the document
// drops it.
//
// Items are keyed by internal identifiers (plot, overlay, marker number), never by address.
// Besides the explicit delete operations the layout calls on changes, a request drops an item
// that no longer matches what it was computed from: the plot's x scale (1D), the overlay's
// compensation set and its change stamp, the calibration in use for the parameters, and a
// marker's bounds.
//
// A plot's statistics are refreshed after a change of the plot: everything the cache
// computes for it between one drop of its items and the next is one refresh. A control
// histogram without events is reported once per such refresh, not once per item.

#include "analysis/statistics/stats_1d.h"
#include "analysis/statistics/stats_2d.h"
#include "foundation/layout_interfaces.h"

#include <set>

class TStatsItemManager
{
public:
    // Raises "Invalid assign to TStatsItemManager" when the object offers no IBaseLayout.
    template <class T>
    void SetOnLayout(T *layout)
    {
        IBaseLayout *base = QueryLayoutInterface<IBaseLayout>(layout);
        if (!base)
            throw Exception(QStringLiteral("Invalid assign to TStatsItemManager"));
        m_layout = base;
    }
    // Concentration and histogram subtraction for new items; none: both statistics are 0.
    IStatsCalculators *Calculators = nullptr;

    // markerNumber -1 (or a number no marker has): the whole histogram.
    TStats1DItem *get1DStatItem(int32_t plotId, int overlayIndex, int32_t markerNumber);
    // An empty region text: every gated event of the overlay.
    TStats2DRegionItem *getRegionStatItem(int32_t plotId, int overlayIndex, const QString &regionText);
    TStats2DRegionItem *getRegionStatItemByNum(int32_t plotId, int overlayIndex, int32_t regionNumber);
    TStats2DQuadItem *getQuadStatItem(int32_t plotId, int overlayIndex);

    void DeleteQuadStatsForPlot(int32_t plotId);
    void DeleteStatsForPlot(int32_t plotId);
    // Raises for a plot or overlay that does not exist.
    void DeleteStatsForOverlay(int32_t plotId, int overlayIndex);
    // The plot must be a histogram; raises "invalid plotID passed to deleteStatsWithMarker".
    void deleteStatsWithMarker(int32_t plotId, int32_t markerNumber);
    void DeleteStatsWithGate(int32_t gateNumber);
    // Items computed through that compensation set (its identifier).
    void DeleteStatsWithCompensation(int32_t compensationId);
    // Items that converted values with a calibration, or that may now have to.
    void DeleteStatsWithCalibration();
    // Items that carry a concentration: every 1D and region item.
    void DeleteStatsWithConcentration();
    void Clear();

    const TStats1DList &Items1D() const { return m_1d; }
    const TStats2DList &Items2D() const { return m_2d; }

private:
    IBaseLayout &Layout() const;
    QObject *FindPlotObject(int32_t plotId) const;
    TStatsDependencies Current1DDependencies(IStats1DPlot &plot, const TStats1DOverlay &overlay,
                                             const Tmarkerv2 *marker) const;
    TStatsDependencies Current2DDependencies(IStats2DPlot &plot, IStatsFcsOverlay &overlay) const;
    // The overlay that an item's identifier names now, or nullptr when the plot is gone or
    // no longer holds it.
    IStatsFcsOverlay *CurrentFcsOverlay(int32_t plotId, int32_t overlayId) const;
    // The next item computed for the plot belongs to a new refresh.
    void NewRefresh(int32_t plotId) { m_emptyControlReported.erase(plotId); }
    void ReportEmptyControl(int32_t plotId);
    template <class Pred>
    void Delete1DWhere(Pred &&pred);
    template <class Pred>
    void Delete2DWhere(Pred &&pred);

    IBaseLayout *m_layout = nullptr;
    TStats1DList m_1d;
    TStats2DList m_2d;
    // Plots whose current refresh has reported its empty control.
    std::set<int32_t> m_emptyControlReported;
};
