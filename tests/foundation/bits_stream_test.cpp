/*
 * Checks a growable array of bits through its single-bit, block-read, memory and stream calls.
 * Writing past the end grows the array, while reading there raises an error, and a failed call
 * must leave the earlier contents in place. Each test builds its own objects, so the tests share
 * no state.
 */
#include "foundation/bits_stream.h"
#include "platform/streaming/component_stream.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

TEST(BitsStream, SetBitBeyondSizeGrowsWithOnlyThatBitSet)
{
    TBitsStream bits;
    bits.SetBit(100, 1);
    EXPECT_EQ(bits.Size(), 101);
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(bits.GetBit(i), i == 100 ? 1 : 0) << i;
}

TEST(BitsStream, OutOfRangeAccessRaisesTheBitStreamError)
{
    TBitsStream bits;
    bits.SetSize(10);
    try {
        // Ten bits have indexes 0 to 9, so 10 is the first index a read must refuse; reading does
        // not grow the array as SetBit does.
        bits.GetBit(10);
        FAIL() << "GetBit(Size) must raise";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Error in TbitsStream");
    }
    EXPECT_THROW(bits.GetBit(-1), E_BitsStream);
    EXPECT_THROW(bits.SetBit(-1, 1), E_BitsStream);
    EXPECT_THROW(bits.SetSize(-1), E_BitsStream);
    EXPECT_EQ(bits.Size(), 10);
}

TEST(BitsStream, ShrinkingThenGrowingShowsZeros)
{
    TBitsStream bits;
    bits.SetSize(40);
    for (int i = 0; i < 40; ++i)
        bits.SetBit(i, 1);
    // Bits 5 to 39 were ones before the cut and must not reappear when the size returns to 40.
    bits.SetSize(5);
    bits.SetSize(40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(bits.GetBit(i), i < 5 ? 1 : 0) << i;
    bits.ClearAll();
    EXPECT_EQ(bits.Size(), 40);
    EXPECT_EQ(bits.GetBit(0), 0);
}

TEST(BitsStream, LoadFromMemoryKeepsByteAndBitOrder)
{
    TBitsStream bits;
    const char bytes[] = {char(0x01), char(0x80)};
    bits.LoadFromMemory(bytes, 2);
    EXPECT_EQ(bits.Size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bits.GetBit(i), (i == 0 || i == 15) ? 1 : 0) << i;
}

TEST(BitsStream, ReadBitsAcrossWordBoundaries)
{
    // Ten-bit values 0x3FF, 0x001, 0x2AA packed from bit 0, then a 32-bit value at bit 30.
    TBitsStream bits;
    const char bytes[] = {char(0xFF), char(0x07), char(0xA0), char(0x2A), char(0x00), char(0x00),
                          char(0x00), char(0x00), char(0xC0)};
    bits.LoadFromMemory(bytes, sizeof bytes);
    EXPECT_EQ(bits.ReadBits(0, 10), 0x3FFu);
    EXPECT_EQ(bits.ReadBits(10, 10), 0x001u);
    EXPECT_EQ(bits.ReadBits(20, 10), 0x2AAu);
    // This read covers bytes 5 to 8 and ends exactly at the size, 72; from bit 41 it would need a
    // 73rd bit, so the next call raises.
    EXPECT_EQ(bits.ReadBits(40, 32), 0xC0000000u);
    EXPECT_THROW(bits.ReadBits(41, 32), E_BitsStream);
}

TEST(BitsStream, StreamRoundTripIsOneBytePerBit)
{
    TBitsStream bits;
    bits.SetBit(0, 1);
    bits.SetBit(2, 1);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    bits.SaveToStream(buffer);
    // The second four-byte number is the size, 3, low byte first; one byte for each bit follows,
    // 01 00 01.
    EXPECT_EQ(buffer.data().toHex(), QByteArray("02000000030000000100" "01"));

    buffer.seek(0);
    TBitsStream loaded;
    loaded.LoadFromStream(buffer);
    EXPECT_EQ(loaded.Size(), 3);
    EXPECT_EQ(loaded.Words(), bits.Words());
}

TEST(BitsStream, ShortStreamRaisesAndKeepsTheBits)
{
    QBuffer buffer;
    // The size field claims 0x7FFFFFFF bits but only two bytes follow, so the load fails and the
    // four old bits must survive.
    buffer.setData(QByteArray::fromHex("02000000ffffff7f0001"));
    buffer.open(QIODevice::ReadOnly);
    TBitsStream bits;
    bits.SetBit(3, 1);
    EXPECT_THROW(bits.LoadFromStream(buffer), EReadError);
    EXPECT_EQ(bits.Size(), 4);
    EXPECT_EQ(bits.GetBit(3), 1);
}

TEST(BitsStream, AssignCopiesSizeAndWords)
{
    TBitsStream a, b;
    a.SetBit(70, 1);
    b.SetBit(3, 1);
    b.Assign(a);
    EXPECT_EQ(b.Size(), 71);
    EXPECT_EQ(b.GetBit(70), 1);
    EXPECT_EQ(b.GetBit(3), 0);
}

} // namespace
