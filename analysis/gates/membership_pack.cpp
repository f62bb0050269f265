#include "analysis/gates/membership_pack.h"

#if defined(__x86_64__) && defined(__GNUC__)
// GCC 12 takes the undefined vectors inside its own AVX-512 intrinsics for uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#define CQ_GATHER_FORMS 1
#endif

namespace
{

// One cell index per event: x * 256 + y, or x alone for a range.
struct TCells2D
{
    const uint8_t *xs, *ys;
    uint32_t operator()(int64_t e) const { return (uint32_t(xs[e]) << 8) | ys[e]; }
};
struct TCells1D
{
    const uint8_t *xs;
    uint32_t operator()(int64_t e) const { return xs[e]; }
};

inline uint64_t Bit(const uint64_t *table, uint32_t i) { return (table[i >> 6] >> (i & 63)) & 1u; }

// Events from `from` to n, one at a time, into the words from from / 64 on (from is a
// multiple of 64).
template <class Cells>
void PackScalar(const uint64_t *table, Cells cells, int64_t from, int64_t n, uint64_t *out)
{
    for (int64_t base = from; base < n; base += 64) {
        const int64_t end = n - base < 64 ? n - base : 64;
        uint64_t word = 0;
        for (int64_t b = 0; b < end; ++b)
            word |= Bit(table, cells(base + b)) << b;
        out[base / 64] = word;
    }
}

#ifdef CQ_GATHER_FORMS

// The raster read as 32-bit words (the same bits, the words being little-endian): a gather of
// the word of each cell, then a test of the cell's bit in it.
__attribute__((target("avx512f"))) inline __mmask16 Test16(const uint64_t *table, __m512i cells)
{
    const __m512i words = _mm512_i32gather_epi32(_mm512_srli_epi32(cells, 5), table, 4);
    const __m512i bits = _mm512_sllv_epi32(_mm512_set1_epi32(1), _mm512_and_si512(cells, _mm512_set1_epi32(31)));
    return _mm512_test_epi32_mask(words, bits);
}

__attribute__((target("avx512f"))) int64_t Pack2DAvx512(const uint64_t *table, const uint8_t *xs,
                                                         const uint8_t *ys, int64_t n, uint64_t *out)
{
    const int64_t full = n / 64 * 64;
    for (int64_t base = 0; base < full; base += 64) {
        uint64_t word = 0;
        for (int k = 0; k < 4; ++k) {
            const int64_t e = base + 16 * k;
            const __m512i x = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(xs + e)));
            const __m512i y = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(ys + e)));
            word |= uint64_t(Test16(table, _mm512_or_si512(_mm512_slli_epi32(x, 8), y))) << (16 * k);
        }
        out[base / 64] = word;
    }
    return full;
}

__attribute__((target("avx512f"))) int64_t Pack1DAvx512(const uint64_t *table, const uint8_t *xs, int64_t n,
                                                         uint64_t *out)
{
    const int64_t full = n / 64 * 64;
    for (int64_t base = 0; base < full; base += 64) {
        uint64_t word = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(xs + base + 16 * k));
            word |= uint64_t(Test16(table, _mm512_cvtepu8_epi32(x))) << (16 * k);
        }
        out[base / 64] = word;
    }
    return full;
}

// Eight at a time: the cell's bit shifted into the sign, whose mask movemask collects.
__attribute__((target("avx2"))) inline uint32_t Test8(const uint64_t *table, __m256i cells)
{
    const __m256i words =
        _mm256_i32gather_epi32(reinterpret_cast<const int *>(table), _mm256_srli_epi32(cells, 5), 4);
    const __m256i up = _mm256_sub_epi32(_mm256_set1_epi32(31), _mm256_and_si256(cells, _mm256_set1_epi32(31)));
    return uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_sllv_epi32(words, up))));
}

__attribute__((target("avx2"))) int64_t Pack2DAvx2(const uint64_t *table, const uint8_t *xs, const uint8_t *ys,
                                                    int64_t n, uint64_t *out)
{
    const int64_t full = n / 64 * 64;
    for (int64_t base = 0; base < full; base += 64) {
        uint64_t word = 0;
        for (int k = 0; k < 8; ++k) {
            const int64_t e = base + 8 * k;
            const __m256i x = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(xs + e)));
            const __m256i y = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(ys + e)));
            word |= uint64_t(Test8(table, _mm256_or_si256(_mm256_slli_epi32(x, 8), y))) << (8 * k);
        }
        out[base / 64] = word;
    }
    return full;
}

__attribute__((target("avx2"))) int64_t Pack1DAvx2(const uint64_t *table, const uint8_t *xs, int64_t n,
                                                    uint64_t *out)
{
    const int64_t full = n / 64 * 64;
    for (int64_t base = 0; base < full; base += 64) {
        uint64_t word = 0;
        for (int k = 0; k < 8; ++k) {
            const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(xs + base + 8 * k));
            word |= uint64_t(Test8(table, _mm256_cvtepu8_epi32(x))) << (8 * k);
        }
        out[base / 64] = word;
    }
    return full;
}

enum class TForm { Scalar, Avx2, Avx512 };

TForm Form()
{
    static const TForm form = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f"))
            return TForm::Avx512;
        if (__builtin_cpu_supports("avx2"))
            return TForm::Avx2;
        return TForm::Scalar;
    }();
    return form;
}

#endif

} // namespace

void PackCellBits(const uint64_t *raster, const uint8_t *xs, const uint8_t *ys, int64_t n, uint64_t *out)
{
    int64_t done = 0;
#ifdef CQ_GATHER_FORMS
    switch (Form()) {
    case TForm::Avx512: done = Pack2DAvx512(raster, xs, ys, n, out); break;
    case TForm::Avx2: done = Pack2DAvx2(raster, xs, ys, n, out); break;
    case TForm::Scalar: break;
    }
#endif
    PackScalar(raster, TCells2D{xs, ys}, done, n, out);
}

void PackRangeBits(const uint64_t *range, const uint8_t *xs, int64_t n, uint64_t *out)
{
    int64_t done = 0;
#ifdef CQ_GATHER_FORMS
    switch (Form()) {
    case TForm::Avx512: done = Pack1DAvx512(range, xs, n, out); break;
    case TForm::Avx2: done = Pack1DAvx2(range, xs, n, out); break;
    case TForm::Scalar: break;
    }
#endif
    PackScalar(range, TCells1D{xs}, done, n, out);
}
