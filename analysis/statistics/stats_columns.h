#pragma once

#include "analysis/gates/gate_event_columns.h"

class Tfcs;
class ICompensationSet;

// The columns the statistics read for a file: its stored values, or, with a compensation, its
// compensated values (computed by the file once per set and change stamp).
TGateEventColumns StatsEventColumns(Tfcs &file, const ICompensationSet *compensation);

// The largest value a column can hold: the storage width's maximum, and for 32-bit storage
// the parameter's range.
int64_t ColumnMaxValue(const TGateEventColumns::TParam &column);
