#pragma once

#include "analysis/compensation/compensation_channels.h"
#include "analysis/compensation/dither_generator.h"
#include "fcsdata/compensation_source.h"

#include <vector>

class tCompensationCollection;

// A compensation set prepared for the events of one kind of data file (its parameter count,
// ranges and scales): the active terms grouped by target in ascending target order, each
// group keeping the terms' collection order, and the converter of every parameter involved.
//
// Every corrected value is lin[T] minus f times lin[S] for each term in collection order,
// always from the uncorrected linear values, so grouping by target changes no result. Dither
// is drawn per event for each corrected logarithmic parameter in ascending order, in the
// per-event and the bulk path alike, so one seeded generator gives both the same numbers.
// Terms whose source or target is not a parameter of the file are left out.
class tCompensationKernel
{
public:
    tCompensationKernel(const tCompensationCollection &items, double randomVal, int32_t paramCount,
                        const tRangeArr &ranges, const tScaleArr &scales);

    bool Fits(int32_t paramCount, const tRangeArr &ranges, const tScaleArr &scales) const;
    bool HasTargets() const { return !m_targets.empty(); }

    // output must already hold a copy of source's arrays.
    void CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output, TDitherGenerator &dither) const;
    // compValues must have the width of values.
    void CompensateMatrices(const TCompensationMatrices &matrices, TDitherGenerator &dither) const;

private:
    struct TTerm
    {
        int32_t source; // 0-based
        double factor;
    };
    struct TTarget
    {
        int32_t param; // 0-based
        bool dither;
        std::vector<TTerm> terms;
        // The same terms for the bulk pass: offsets of the sources in the block of linear
        // values, and the factors.
        std::vector<size_t> offsets;
        std::vector<double> factors;
        const TCompChannelConverter *converter;
    };
    bool IsTarget(int32_t param) const;
    template <class T>
    void CompensateColumns(const TCompensationMatrices &m, int32_t params, int32_t events,
                           TDitherGenerator &dither) const;

    int32_t m_count;
    tRangeArr m_ranges;
    tScaleArr m_scales;
    double m_randomVal;
    std::vector<TTarget> m_targets;
    std::vector<int32_t> m_inputs; // parameters whose linear values are read, ascending
    std::vector<const TCompChannelConverter *> m_converters; // per parameter
    int m_ditherCount = 0;
};
