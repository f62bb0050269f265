#pragma once

#include "analysis/gates/event_bit_set.h"
#include "analysis/gates/formula_program.h"
#include "foundation/shared_types.h"

#include <cstdint>
#include <span>
#include <vector>

class Tfcs;
class Tgate;
class tlogtablelookup;

// The events of a data file as the bulk gate test reads them: per parameter the byte values and
// the full values (for the log re-binning of linear data), each one contiguous array. Only
// pointers: the file must outlive the columns and stay unchanged while they are used.
struct TGateEventColumns
{
    struct TParam
    {
        const uint8_t *gateValues = nullptr; // EventCount byte values
        const void *values = nullptr;        // EventCount values of `width`
        uint8_t width = 0;                   // 0: uint8_t, 1: uint16_t, 2: int32_t
        int32_t rangeBits = 0;
        Tscale scale = scl_lin;
    };

    int64_t EventCount = 0;
    std::vector<TParam> Params; // parameter p at index p - 1

    int32_t ParamCount() const { return int32_t(Params.size()); }

    // The file's values and byte values; with `compensated` those of its current compensation
    // (Tfcs::SetCompensation must have run).
    static TGateEventColumns FromFcs(const Tfcs &fcs, bool compensated = false);
};

// Membership of every event in one gate, equal to GateContainsEvent of each event: one pass
// over the byte values through the gate's 256 × 256 raster (or a 256-entry range for a marker).
TEventBitSet GateMembership(const Tgate &gate, const TGateEventColumns &events, const tlogtablelookup &logTable);

// Membership of every event in a formula, equal to the program's EvaluateOne of each event's
// gate memberships: gates[i] is the gate of program.Gates()[i] (nullptr: a gate that does not
// exist, which every event passes). One pass over the events: each block of events is looked
// up in all the gates, 64 events to a word, and the words are combined by the program while
// they are in the cache. The events are spread over threads.
TEventBitSet FormulaMembership(const TFormulaProgram &program, std::span<const Tgate *const> gates,
                               const TGateEventColumns &events, const tlogtablelookup &logTable);
