#pragma once

// Width and range of a computed parameter. A data file stores each parameter's values in
// $PnB bits with a range $PnR that must be a power of two no wider than $PnB; a reader keeps
// only the low log2($PnR) bits of every value. So a derived parameter gets a power-of-two
// range, a width in whole bytes of 1, 2 or 4 that holds that range, and a range that holds
// every value it received; otherwise a saved file would read back with other values.

#include <QtGlobal>

// $PnR is read as a 32-bit integer, so 2^30 is the widest range a file can state, and a
// result above 2^30 - 1 is held there.
constexpr qint32 kMathLargestRange = qint32(1) << 30;
constexpr qint32 kMathLargestResult = kMathLargestRange - 1;

// The smallest power of two >= value (1 for values below 2; at most kMathLargestRange).
qint64 MathRangePow2(qint64 value);
// log2 of a power of two.
qint32 MathRangeBits(qint64 range);

// Bytes (1, 2 or 4) that hold bits bits; at least 1, at most 4.
qint32 MathBytesForBits(qint32 bits);

struct TMathResultFormat
{
    qint32 bytes = 1;   // $PnB = bytes * 8
    qint64 range = 256; // $PnR, a power of two
};

// The format of a result computed with the operands' width bits and range range: range
// rounded up to a power of two; when largestValue does not fit it (largestValue >= range)
// the width becomes 4 bytes and the range the power of two above largestValue.
TMathResultFormat MathResultFormat(qint32 bits, qint64 range, qint32 largestValue);
