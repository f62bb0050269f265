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
//
// Both paths run one routine, CorrectBlock, over a block of linear values: one event at a
// time for CompensateEvent, runs of events for the bulk pass, which spreads the file's events
// over threads; each part of the pass draws its dither where the seeded sequence stands at its
// first event, so the result does not depend on the thread count.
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
    struct TTarget
    {
        int32_t param; // 0-based
        bool dither;
        // The terms in collection order: 0-based source parameters and their factors.
        std::vector<size_t> sources;
        std::vector<double> factors;
        const TCompChannelConverter *converter;
    };
    // Corrects n events of the targets m_targets[i] for i in `targets` (ascending): linear
    // value of parameter p, event i at linear[p * stride + i]; the dither numbers of event i
    // at numbers[i * ditherStride + k] for the k-th dithered target. columns(param) gives
    // where the channels (as T, clamped to storageMax) and byte values of a target go.
    template <class T, class Columns>
    void CorrectBlock(const double *linear, size_t stride, int32_t n, const std::vector<int32_t> &targets,
                      const double *numbers, size_t ditherStride, int32_t storageMax, double *res,
                      Columns &&columns) const;
    template <class T>
    void CompensateRange(const TCompensationMatrices &m, int32_t params, const std::vector<int32_t> &targets,
                         int32_t first, int32_t last, TDitherGenerator &dither) const;

    int32_t m_count;
    tRangeArr m_ranges;
    tScaleArr m_scales;
    double m_randomVal;
    std::vector<TTarget> m_targets;
    std::vector<int32_t> m_inputs; // parameters whose linear values are read, ascending
    std::vector<const TCompChannelConverter *> m_converters; // per parameter
    int m_ditherCount = 0;
};
