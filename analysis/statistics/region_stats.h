#pragma once

// The arithmetic of the 2D statistics: one pass over the events of a membership summing
// their X and Y channels (and, on logarithmic axes, their converted values), the quarter
// each 256 x 256 gate cell falls into, and the results built from the sums.

#include "analysis/gates/gate_event_columns.h"
#include "foundation/shared_types.h"

#include <array>
#include <vector>

class TBaseGate;
class TChannelCalibrationItem;
class tStats2DResults;

// f(v) = 10^(v / (channels / decades)) of one axis, tabled for the channels a column can hold
// when that is affordable.
class TChannelValueTable
{
public:
    TChannelValueTable(Tscale scale, int32_t channels, int64_t topValue);
    double operator()(int64_t v) const
    {
        return uint64_t(v) < m_table.size() ? m_table[size_t(v)] : At(double(v));
    }
    // f of any channel position (a mean channel).
    double At(double channel) const;

private:
    Tscale m_scale;
    int32_t m_channels;
    std::vector<double> m_table;
};

struct TRegionSums
{
    int64_t Count = 0;
    double SumX = 0, SumY = 0;   // channels
    double SumFX = 0, SumFY = 0; // converted values, where a table was given
    void Add(const TRegionSums &other);
};

// The sums over the events whose bit is set. fx and fy may be nullptr (no conversion on that
// axis). The columns hold at least events.Size() values.
TRegionSums SumRegion(const TEventBitSet &events, const TGateEventColumns::TParam &x,
                      const TGateEventColumns::TParam &y, const TChannelValueTable *fx, const TChannelValueTable *fy);

// Quarter 0 to 3 (upper left, upper right, lower left, lower right) of every gate cell
// (index x + 256 * y): the first of the four gates that contains the cell; 4 for none.
using TQuarterTable = std::array<uint8_t, 65536>;
TQuarterTable BuildQuarterTable(const TBaseGate *const (&quarters)[4]);

struct TQuarterSums
{
    TRegionSums Quarter[4];
    int64_t Outside = 0; // events in no quarter (a floating cross can leave gaps)
};
// Sorts every event whose bit is set by its gate-cell byte values into its quarter and sums
// its X and Y channels there.
TQuarterSums SumQuarters(const TEventBitSet &events, const TGateEventColumns::TParam &x,
                         const TGateEventColumns::TParam &y, const TQuarterTable &table);

// How one axis's means are finished.
struct TAxisFinish
{
    bool Convert = false; // f replaces the geometric mean (logarithmic in the file and on the plot)
    const TChannelValueTable *f = nullptr;
    const TChannelCalibrationItem *Calibration = nullptr; // in use for the axis's parameter
};

// Count, means and percentages from the sums. withArithMeans: a region's results (the
// arithmetic means are the means of f, or the geometric means without conversion); without
// it, a quarter's or half-plane's (arithmetic means stay 0).
void FinishRegionResults(const TRegionSums &sums, int64_t gatedTotal, int64_t fileTotal, const TAxisFinish &x,
                         const TAxisFinish &y, bool withArithMeans, tStats2DResults &results);
