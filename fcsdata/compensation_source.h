#pragma once

#include "foundation/shared_types.h"

class TFcsValueMatrix;
class TFcsByteMatrix;

// The event matrices of a data file that a whole-file compensation reads and fills. The
// caller sizes compValues (at the width of values) and compGateValues like values, without
// clearing them: a compensation writes every entry of the parameters below the least of the
// matrices' parameter counts and of ranges and scales, for the events below the least of
// their event counts.
struct TCompensationMatrices
{
    const TFcsValueMatrix &values;
    const TFcsByteMatrix &gateValues; // may be empty: byte values then count as 0
    const tRangeArr &ranges;
    const tScaleArr &scales;
    TFcsValueMatrix &compValues;
    TFcsByteMatrix &compGateValues;
};

// What a data file needs of a compensation set: its event operations and its change stamp.
// The compensation sets of the analysis layer implement it; a data file holds a pointer to
// the set it applied (not owned) and recomputes its compensated values only when the set
// or its stamp differs from the last time.
class ICompensationSet
{
public:
    virtual ~ICompensationSet() = default;

    // Grows with every change of any set in the process and is never handed out twice, so a
    // stamp also tells apart two sets that happen to live at the same address.
    virtual double ChangeStamp() const = 0;

    // Compensates one event: for the parameters whose mask entry is true, output receives
    // the corrected values and their byte values (output's arrays have source's sizes).
    virtual void CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output) const = 0;

    // Every event of a data file in one pass, with every parameter selected; the result
    // equals CompensateEvent of each event in order. The default goes event by event;
    // implementations override it with a pass over the contiguous columns.
    virtual void CompensateMatrices(const TCompensationMatrices &matrices) const;
};
