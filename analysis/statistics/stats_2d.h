#pragma once

// The statistics of one overlay of a 2D plot: the events inside one region (a gating formula,
// usually one region number) or in each quarter and half-plane of the plot's quadrant.
// Made, cached and dropped by the statistics cache.

#include "analysis/statistics/stats_1d.h"
#include "analysis/statistics/stats_2d_results.h"

#include <array>
#include <memory>
#include <vector>

class tgatemanager;

class TStats2DItem
{
public:
    virtual ~TStats2DItem() = default;

    IStatsFcsOverlay *Overlay = nullptr; // not owned
    QString OverlayIndexText;            // the overlay's 0-based index, in decimal
    tgatemanager *GateManager = nullptr; // not owned
    IStats2DPlot *Plot = nullptr;        // gives the display form of file names; may be nullptr
    IStatsCalculators *Calculators = nullptr;
    TChannelCalibrationColl *XCalibrations = nullptr; // not owned; nullptr: no calibrated axis
    TChannelCalibrationColl *YCalibrations = nullptr;
    tStats2DResults results;
    int32_t PlotId = 0;
    int32_t OverlayId = -1;          // the cache's key with PlotId
    TStatsDependencies Dependencies; // as of the last refresh

    virtual void myrefresh() = 0;

    // The numeric kinds 1 to 8 of results (the count as a real), 0 for other kinds.
    double GetStatValue(uint8_t kind) const { return results.NumericStat(kind); }

protected:
    // The checks and the columns every refresh starts with.
    void CheckReady() const;
    QString DisplayFileName(const Tfcs &file) const;
    void RecordDependencies();
};

class TStats2DRegionItem : public TStats2DItem
{
public:
    QString RegionText; // a gating formula; empty: every gated event
    void myrefresh() override;
};

class TStats2DQuadItem : public TStats2DItem
{
public:
    Tquad *Quads = nullptr; // not owned

    // Refreshing reports events outside every quarter once, as "pt not found in quad".
    void myrefresh() override;

    // 0 UL, 1 UR, 2 LL, 3 LR, 4 upper, 5 lower, 6 left, 7 right; nullptr for other indexes.
    tStats2DResults *GetQuadResults(int index);
    // Raises "getQuadStat called when quads were not calculated" without a quadrant; 0 for an
    // index outside 0..7.
    double getQuadStat(int index, uint8_t kind) const;
    // Kinds 1 to 8 of that set (the count truncated to an integer) into record.
    struct TQuadStatRecord
    {
        double XGeoMean = 0, YGeoMean = 0, XArithMean = 0, YArithMean = 0;
        int32_t NumEvents = 0;
        double PercentGated = 0, PercentAll = 0, Concentration = 0;
    };
    void GetQuadStatRecord(int index, TQuadStatRecord &record) const;

    int64_t OutsideCount() const { return m_outside; }

private:
    std::array<tStats2DResults, 8> m_sets;
    int64_t m_outside = 0;
};

// The owning list of the cache's 2D items (both kinds), in order of creation.
using TStats2DList = TOwnedList<TStats2DItem>;
