#pragma once

#include <QtGlobal>
#include <cstdint>

// The byte value (gate value) of a value of k range bits: its top 8 bits, or the value
// scaled up to 8 bits when k < 8. Used inside the per-event loops: two shifts, no branch.
struct TGateByteShift
{
    int right = 0, left = 0;

    TGateByteShift() = default;
    explicit TGateByteShift(qint32 k) : right(k > 8 ? k - 8 : 0), left(k < 8 ? 8 - k : 0) {}
    uint8_t operator()(quint32 v) const { return uint8_t((v >> right) << left); }
};
