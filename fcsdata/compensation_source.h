#pragma once

#include "foundation/shared_types.h"

// What a data file needs of a compensation set: its event operation and its change stamp.
// The compensation sets of the analysis layer implement it; a data file holds a pointer to
// the set it applied (not owned) and recomputes its compensated values only when the set
// or its stamp differs from the last time.
class ICompensationSet
{
public:
    virtual ~ICompensationSet() = default;

    // Local date and time of the set's last change; every edit changes it.
    virtual double ChangeStamp() const = 0;

    // Compensates one event: for the parameters whose mask entry is true, output receives
    // the corrected values and their byte values (output's arrays have source's sizes).
    virtual void CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output) const = 0;
};
