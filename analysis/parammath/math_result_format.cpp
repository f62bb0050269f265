/*
 * Picks the storage format of a computed parameter: the range is rounded up to a power of two,
 * raised if the largest value does not fit, and the byte width is chosen to hold it.
 */
#include "analysis/parammath/math_result_format.h"

#include <algorithm>

qint64 MathRangePow2(qint64 value)
{
    qint64 p = 1;
    while (p < value && p < kMathLargestRange)
        p <<= 1;
    return p;
}

qint32 MathBytesForBits(qint32 bits)
{
    if (bits <= 8)
        return 1;
    if (bits <= 16)
        return 2;
    return 4;
}

qint32 MathRangeBits(qint64 range)
{
    qint32 bits = 0;
    while ((qint64(1) << bits) < range && bits < 62)
        ++bits;
    return bits;
}

TMathResultFormat MathResultFormat(qint32 bits, qint64 range, qint32 largestValue)
{
    TMathResultFormat format;
    format.range = MathRangePow2(range);
    if (largestValue >= format.range) {
        // The + 1 is needed because a range must exceed its values: 256 gives MathRangePow2(257) =
        // 512.
        format.range = MathRangePow2(qint64(largestValue) + 1);
        format.bytes = 4;
        return format;
    }
    format.bytes = MathBytesForBits(std::max(bits, MathRangeBits(format.range)));
    return format;
}
