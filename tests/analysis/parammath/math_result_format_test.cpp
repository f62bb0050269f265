#include "analysis/parammath/math_result_format.h"

#include <gtest/gtest.h>

namespace {

TEST(MathResultFormat, WidthHoldsTheBitsAndTheRangeHoldsEveryValue)
{
    struct Case { qint32 bits; qint64 range; qint32 largest; qint32 bytes; qint64 resultRange; };
    const Case cases[] = {
        {8, 256, 255, 1, 256},            // fits as it is
        {10, 1024, 1023, 2, 1024},        // 10-bit source: two bytes, never 10 div 8
        {8, 1024, 0, 2, 1024},            // a 1024 range needs more than 8 bits
        {8, 1023, 5, 2, 1024},            // a range that is no power of two is rounded up
        {16, 65536, 65535, 2, 65536},
        {24, 1024, 7, 4, 1024},           // 24 bits are stored in 4 bytes
        {16, 1024, 1024, 4, 2048},        // a value at the range does not fit it
        {16, 1024, 70000, 4, 131072},
        {32, 1 << 30, kMathLargestResult, 4, 1 << 30},
        {0, 1, 0, 1, 1},
    };
    for (const Case &c : cases) {
        const TMathResultFormat f = MathResultFormat(c.bits, c.range, c.largest);
        EXPECT_EQ(f.bytes, c.bytes) << c.bits << " " << c.range << " " << c.largest;
        EXPECT_EQ(f.range, c.resultRange) << c.bits << " " << c.range << " " << c.largest;
    }
}

TEST(MathResultFormat, PowersOfTwo)
{
    EXPECT_EQ(MathRangePow2(0), 1);
    EXPECT_EQ(MathRangePow2(1023), 1024);
    EXPECT_EQ(MathRangePow2(1024), 1024);
    EXPECT_EQ(MathRangePow2(qint64(1) << 40), kMathLargestRange);
    EXPECT_EQ(MathRangeBits(1024), 10);
    EXPECT_EQ(MathRangeBits(1), 0);
}

} // namespace
