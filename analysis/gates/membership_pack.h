#pragma once

// The inner loop of the bulk gate test: event e's bit is the bit of a gate's raster at the
// event's cell, packed 64 events to a word (event e in bit e mod 64 of word e div 64). The
// raster is a bit set (bit i in bit i mod 64 of word i div 64); bits from n to the end of the
// last word are 0.
//
// The processor is asked once which form runs: 16 or 8 lookups at a time through the vector
// gather of AVX-512 or AVX2, else one at a time. All forms give the same bits.

#include <cstdint>

// Cell x * 256 + y of a 65536-bit raster (1024 words).
void PackCellBits(const uint64_t *raster, const uint8_t *xs, const uint8_t *ys, int64_t n, uint64_t *out);

// Cell x of a 256-bit range (4 words).
void PackRangeBits(const uint64_t *range, const uint8_t *xs, int64_t n, uint64_t *out);
