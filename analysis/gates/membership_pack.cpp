/*
 * Packs the membership of n events into bits, 64 to a word, from a raster prepared beforehand.
 * Cells and Range copy the raster and also break it into runs, with the run count telling whether
 * that form is usable. Pack then picks one vector form by run count and processor level; it
 * handles the whole blocks of 64 events and returns how many it did. PackScalar takes over from
 * there, so it does just the tail after a vector form, or everything when none applies.
 */
#include "analysis/gates/membership_pack.h"

#include "platform/parallel/processor_level.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
// GCC 12 takes the undefined vectors inside its own AVX-512 intrinsics for uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
// Guards the vector code here and its use in Pack; without it Pack starts the scalar loop at event
// 0.
#define CQ_VECTOR_FORMS 1
#endif

namespace
{

// The word is i / 64 and the bit i mod 64: index 549 is bit 37 of word 8.
inline uint64_t Bit(const uint64_t *table, uint32_t i) { return (table[i >> 6] >> (i & 63)) & 1u; }

// One cell index per event: x * 256 + y, or x alone for a range.
struct TCells2D
{
    const uint8_t *xs, *ys;
    // The cast keeps the shift in unsigned 32 bits; the index runs from 0 to 65535, which is the
    // last bit of the 1024 words.
    uint32_t operator()(int64_t e) const { return (uint32_t(xs[e]) << 8) | ys[e]; }
};
struct TCells1D
{
    const uint8_t *xs;
    uint32_t operator()(int64_t e) const { return xs[e]; }
};

// Events from `from` (a multiple of 64) to n, one at a time.
template <class Cells>
void PackScalar(const uint64_t *table, Cells cells, int64_t from, int64_t n, uint64_t *out)
{
    for (int64_t base = from; base < n; base += 64) {
        // The last word may be partial: with n = 130 and from = 128, two bits are set or cleared
        // from events and the other 62 stay 0. The output therefore needs n / 64 words, rounded
        // up, and n = 0 writes none.
        const int64_t end = n - base < 64 ? n - base : 64;
        uint64_t word = 0;
        for (int64_t b = 0; b < end; ++b)
            word |= Bit(table, cells(base + b)) << b;
        out[base / 64] = word;
    }
}

using TRuns = std::array<std::array<uint8_t, 256>, TRasterTest::kMaxRuns>;

// The runs of set bits among bits first .. first + 255 of a bit set, as entries `column` of
// low and high; false past kMaxRuns runs (most is then kMaxRuns + 1).
bool FindRuns(const uint64_t *bits, uint32_t first, TRuns &low, TRuns &high, int column, int &most)
{
    // Bits 3 to 5 and bit 9 set give run 0 as 3..5 and run 1 as 9..9; both bounds are inclusive,
    // so 255 still fits a byte.
    int runs = 0;
    for (int y = 0; y < 256;) {
        if (!Bit(bits, first + uint32_t(y))) {
            ++y;
            continue;
        }
        const int start = y;
        while (y < 256 && Bit(bits, first + uint32_t(y)))
            ++y;
        // Tested before storing, since a further run has no entry in the arrays. The entries
        // already filled are then incomplete, and most tells the caller not to use them.
        if (runs == TRasterTest::kMaxRuns) {
            most = TRasterTest::kMaxRuns + 1;
            return false;
        }
        low[size_t(runs)][size_t(column)] = uint8_t(start);
        high[size_t(runs)][size_t(column)] = uint8_t(y - 1);
        ++runs;
    }
    // A maximum over the calls, as Cells passes the same counter for each column.
    most = std::max(most, runs);
    return true;
}

#ifdef CQ_VECTOR_FORMS

// These let single functions use instructions that the rest of the file isn't compiled for. Such a
// function may run only after Forms has confirmed its level, because an unsupported instruction
// stops the program.
#define CQ_AVX512 __attribute__((target("avx512f,avx512bw")))
#define CQ_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#define CQ_AVX2 __attribute__((target("avx2")))

// table[x] for 64 bytes x: two 128-byte permutations and the top bit of x choosing between them.
CQ_VBMI inline __m512i Lookup(const std::array<uint8_t, 256> &table, __m512i x)
{
    const __m512i *t = reinterpret_cast<const __m512i *>(table.data());
    // The permutation uses the low 7 bits of each index and ignores the top one, so both halves
    // are looked up for each x. For x = 200 the low bits are 72, which picks byte 8 of the fourth
    // block, entry 200 of the table; the set top bit then selects above.
    const __m512i below = _mm512_permutex2var_epi8(_mm512_loadu_si512(t), x, _mm512_loadu_si512(t + 1));
    const __m512i above = _mm512_permutex2var_epi8(_mm512_loadu_si512(t + 2), x, _mm512_loadu_si512(t + 3));
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), below, above);
}

// The run count is a template argument so that the inner loop has a fixed length. A column with
// fewer runs needs no special case: its spare entries ask for y >= 255 and y <= 0, which no y
// meets.
template <int Runs>
CQ_VBMI int64_t CellRunsVbmi(const TRuns &low, const TRuns &high, const uint8_t *xs, const uint8_t *ys, int64_t n,
                             uint64_t *out)
{
    // Rounded down to whole blocks, so that no load reads past event n - 1; the result is also
    // where PackScalar resumes.
    const int64_t full = n / 64 * 64;
    for (int64_t base = 0; base < full; base += 64) {
        const __m512i x = _mm512_loadu_si512(xs + base), y = _mm512_loadu_si512(ys + base);
        __mmask64 in = 0;
        for (int k = 0; k < Runs; ++k)
            in |= _mm512_cmpge_epu8_mask(y, Lookup(low[size_t(k)], x)) &
                  _mm512_cmple_epu8_mask(y, Lookup(high[size_t(k)], x));
        out[base / 64] = in;
    }
    return full;
}

// A range has a single column, so the bounds are the same for all events and are broadcast instead
// of looked up. With runs = 0 each word is 0.
CQ_AVX512 int64_t RangeRunsAvx512(const TRuns &low, const TRuns &high, int runs, const uint8_t *xs, int64_t n,
                                  uint64_t *out)
{
    const int64_t full = n / 64 * 64;
    for (int64_t base = 0; base < full; base += 64) {
        const __m512i x = _mm512_loadu_si512(xs + base);
        __mmask64 in = 0;
        // The cast to char just satisfies the intrinsic; the comparison is unsigned, so a bound
        // such as 200 keeps its value.
        for (int k = 0; k < runs; ++k)
            in |= _mm512_cmpge_epu8_mask(x, _mm512_set1_epi8(char(low[size_t(k)][0]))) &
                  _mm512_cmple_epu8_mask(x, _mm512_set1_epi8(char(high[size_t(k)][0])));
        out[base / 64] = in;
    }
    return full;
}

// The raster read as 32-bit words (the same bits, the words being little-endian): a gather of
// the word of each cell, then a test of the cell's bit in it.
CQ_AVX512 inline __mmask16 Test16(const uint64_t *table, __m512i cells)
{
    // Cell 549 lies in 32-bit word 17 at bit 5. That word is the upper half of 64-bit word 8,
    // where the same bit has number 37, as in Bit.
    const __m512i words = _mm512_i32gather_epi32(_mm512_srli_epi32(cells, 5), table, 4);
    const __m512i bits = _mm512_sllv_epi32(_mm512_set1_epi32(1), _mm512_and_si512(cells, _mm512_set1_epi32(31)));
    return _mm512_test_epi32_mask(words, bits);
}

CQ_AVX512 inline __m512i Bytes16(const uint8_t *p)
{
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
}

// A null ys marks a range, whose cell index is x alone. Four groups of 16 results fill one output
// word, the first group in the lowest bits.
CQ_AVX512 int64_t GatherAvx512(const uint64_t *table, const uint8_t *xs, const uint8_t *ys, int64_t n, uint64_t *out)
{
    const int64_t full = n / 64 * 64;
    for (int64_t base = 0; base < full; base += 64) {
        uint64_t word = 0;
        for (int k = 0; k < 4; ++k) {
            const int64_t e = base + 16 * k;
            const __m512i cells = ys ? _mm512_or_si512(_mm512_slli_epi32(Bytes16(xs + e), 8), Bytes16(ys + e))
                                     : Bytes16(xs + e);
            word |= uint64_t(Test16(table, cells)) << (16 * k);
        }
        out[base / 64] = word;
    }
    return full;
}

// Eight at a time: the cell's bit shifted into the sign, whose mask movemask collects.
CQ_AVX2 inline uint32_t Test8(const uint64_t *table, __m256i cells)
{
    const __m256i words =
        _mm256_i32gather_epi32(reinterpret_cast<const int *>(table), _mm256_srli_epi32(cells, 5), 4);
    // Bit 5 is shifted left by 31 - 5 = 26 places and lands in bit 31, the sign that movemask
    // reads.
    const __m256i up = _mm256_sub_epi32(_mm256_set1_epi32(31), _mm256_and_si256(cells, _mm256_set1_epi32(31)));
    return uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_sllv_epi32(words, up))));
}

CQ_AVX2 inline __m256i Bytes8(const uint8_t *p)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
}

CQ_AVX2 int64_t GatherAvx2(const uint64_t *table, const uint8_t *xs, const uint8_t *ys, int64_t n, uint64_t *out)
{
    const int64_t full = n / 64 * 64;
    for (int64_t base = 0; base < full; base += 64) {
        uint64_t word = 0;
        // Eight groups of eight events make one word, in the same bit order as the other forms.
        for (int k = 0; k < 8; ++k) {
            const int64_t e = base + 8 * k;
            const __m256i cells =
                ys ? _mm256_or_si256(_mm256_slli_epi32(Bytes8(xs + e), 8), Bytes8(ys + e)) : Bytes8(xs + e);
            word |= uint64_t(Test8(table, cells)) << (8 * k);
        }
        out[base / 64] = word;
    }
    return full;
}

struct TForms
{
    bool vbmi, avx512, avx2;
};

TForms Forms()
{
    // VBMI counts only when the AVX-512 level is allowed as well, so limiting the level also turns
    // off the byte permutation form.
    const bool avx512 = processor::Allows(processor::TLevel::Avx512);
    return TForms{avx512 && processor::HasVbmi(), avx512, processor::Allows(processor::TLevel::Avx2)};
}

#endif

} // namespace

TRasterTest TRasterTest::Cells(const uint64_t *raster)
{
    TRasterTest t;
    t.m_bits.assign(raster, raster + 1024);
    // Makes all runs empty before any are found: low is 255 here and high is still 0 from its
    // initialiser.
    for (auto &run : t.m_low)
        run.fill(255);
    for (int x = 0; x < 256; ++x)
        if (!FindRuns(raster, uint32_t(x) * 256, t.m_low, t.m_high, x, t.m_runs))
            break;
    return t;
}

TRasterTest TRasterTest::Range(const uint64_t *range)
{
    TRasterTest t;
    t.m_range = true;
    t.m_bits.assign(range, range + 4);
    for (auto &run : t.m_low)
        run.fill(255);
    // The result can be ignored, because m_runs already records an excess as kMaxRuns + 1.
    FindRuns(range, 0, t.m_low, t.m_high, 0, t.m_runs);
    return t;
}

void TRasterTest::Pack(const uint8_t *xs, const uint8_t *ys, int64_t n, uint64_t *out) const
{
    int64_t done = 0;
#ifdef CQ_VECTOR_FORMS
    const TForms forms = Forms();
    const bool runs = m_runs <= kMaxRuns;
    // Runs come first since they avoid a memory gather; the gathers serve rasters with too many
    // runs and processors without VBMI.
    if (m_range && runs && forms.avx512) {
        done = RangeRunsAvx512(m_low, m_high, m_runs, xs, n, out);
    } else if (!m_range && runs && forms.vbmi) {
        // The default case stands for exactly 8 runs. A larger kMaxRuns needs more cases, or the
        // further runs would go untested.
        static_assert(kMaxRuns == 8);
        switch (m_runs) {
        // An empty raster shares the one-run form: its run 0 is empty in each column, so all bits
        // come out 0.
        case 0:
        case 1: done = CellRunsVbmi<1>(m_low, m_high, xs, ys, n, out); break;
        case 2: done = CellRunsVbmi<2>(m_low, m_high, xs, ys, n, out); break;
        case 3: done = CellRunsVbmi<3>(m_low, m_high, xs, ys, n, out); break;
        case 4: done = CellRunsVbmi<4>(m_low, m_high, xs, ys, n, out); break;
        case 5: done = CellRunsVbmi<5>(m_low, m_high, xs, ys, n, out); break;
        case 6: done = CellRunsVbmi<6>(m_low, m_high, xs, ys, n, out); break;
        case 7: done = CellRunsVbmi<7>(m_low, m_high, xs, ys, n, out); break;
        default: done = CellRunsVbmi<8>(m_low, m_high, xs, ys, n, out); break;
        }
    } else if (forms.avx512) {
        done = GatherAvx512(m_bits.data(), xs, m_range ? nullptr : ys, n, out);
    } else if (forms.avx2) {
        done = GatherAvx2(m_bits.data(), xs, m_range ? nullptr : ys, n, out);
    }
#endif
    if (m_range)
        PackScalar(m_bits.data(), TCells1D{xs}, done, n, out);
    else
        PackScalar(m_bits.data(), TCells2D{xs, ys}, done, n, out);
}
