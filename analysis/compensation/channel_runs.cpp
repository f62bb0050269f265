#include "analysis/compensation/channel_runs.h"

#include "platform/parallel/processor_level.h"

#include <bit>

#if defined(__x86_64__) && defined(__GNUC__)
// GCC 12 takes the undefined vectors inside its own AVX-512 intrinsics for uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#define CQ_GATHER_FORMS 1
#endif

namespace channel_runs
{
namespace
{

// The one-value form, as TCompChannelConverter's table lookup.
inline int32_t Channel(const TTable &t, double value)
{
    const double above = value > t.low ? value : t.low;
    const double v = above < t.high ? above : t.high;
    const int32_t c = t.start[size_t((std::bit_cast<uint64_t>(v) - t.base) >> t.shift)];
    return c + (v >= t.thr[c + 1] ? 1 : 0);
}

void ChannelsScalar(const TTable &t, const double *values, int32_t *channels, int32_t from, int32_t n)
{
    for (int32_t i = from; i < n; ++i)
        channels[i] = Channel(t, values[i]);
}

template <class T>
int32_t LinearScalar(const double *table, uint64_t size, const T *channels, double *values, int32_t from, int32_t n)
{
    for (int32_t i = from; i < n; ++i) {
        const int64_t c = int64_t(channels[i]);
        if (uint64_t(c) >= size)
            return i;
        values[i] = table[c];
    }
    return n;
}

#ifdef CQ_GATHER_FORMS

// max and min as the one-value form writes them: maxpd(a, b) is a > b ? a : b (b for NaN), so
// NaN goes to low like the comparison does.
#define CQ_AVX512 __attribute__((target("avx512f,avx512vl,avx512dq")))
#define CQ_AVX2 __attribute__((target("avx2")))

CQ_AVX512 int32_t ChannelsAvx512(const TTable &t, const double *values, int32_t *channels, int32_t n)
{
    const __m512d low = _mm512_set1_pd(t.low), high = _mm512_set1_pd(t.high);
    const __m512i base = _mm512_set1_epi64(int64_t(t.base)), shift = _mm512_set1_epi64(t.shift);
    const __m256i lowBits = _mm256_set1_epi32(0xFFFF);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512d v = _mm512_min_pd(_mm512_max_pd(_mm512_loadu_pd(values + i), low), high);
        const __m512i bucket = _mm512_srlv_epi64(_mm512_sub_epi64(_mm512_castpd_si512(v), base), shift);
        const __m256i c = _mm256_and_si256(
            _mm256_i32gather_epi32(reinterpret_cast<const int *>(t.start), _mm512_cvtepi64_epi32(bucket), 2), lowBits);
        const __m512d next = _mm512_i32gather_pd(c, t.thr + 1, 8);
        const __mmask8 up = _mm512_cmp_pd_mask(v, next, _CMP_GE_OQ);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(channels + i), _mm256_mask_add_epi32(c, up, c, _mm256_set1_epi32(1)));
    }
    return i;
}

CQ_AVX2 int32_t ChannelsAvx2(const TTable &t, const double *values, int32_t *channels, int32_t n)
{
    const __m256d low = _mm256_set1_pd(t.low), high = _mm256_set1_pd(t.high);
    const __m256i base = _mm256_set1_epi64x(int64_t(t.base)), shift = _mm256_set1_epi64x(t.shift);
    const __m128i lowBits = _mm_set1_epi32(0xFFFF);
    // The low halves of four 64-bit comparison results.
    const __m256i halves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_min_pd(_mm256_max_pd(_mm256_loadu_pd(values + i), low), high);
        const __m256i bucket = _mm256_srlv_epi64(_mm256_sub_epi64(_mm256_castpd_si256(v), base), shift);
        const __m128i c =
            _mm_and_si128(_mm256_i64gather_epi32(reinterpret_cast<const int *>(t.start), bucket, 2), lowBits);
        const __m256d next = _mm256_i32gather_pd(t.thr + 1, c, 8);
        const __m256i up = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(_mm256_cmp_pd(v, next, _CMP_GE_OQ)), halves);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(channels + i), _mm_sub_epi32(c, _mm256_castsi256_si128(up)));
    }
    return i;
}

// Eight channels of a column as 32-bit integers.
CQ_AVX512 inline __m256i Load8(const uint8_t *p)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
}
CQ_AVX512 inline __m256i Load8(const uint16_t *p)
{
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
}
CQ_AVX512 inline __m256i Load8(const int32_t *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

template <class T>
CQ_AVX512 int32_t LinearAvx512(const double *table, uint64_t size, const T *channels, double *values, int32_t n)
{
    // Channels as unsigned 32-bit numbers: a negative one is then above any table size.
    const __m256i limit = _mm256_set1_epi32(int32_t(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i c = Load8(channels + i);
        if (_mm256_cmpge_epu32_mask(c, limit) != 0)
            break;
        _mm512_storeu_pd(values + i, _mm512_i32gather_pd(c, table, 8));
    }
    return i;
}

using processor::TLevel;

TLevel Form()
{
    return processor::Level();
}

#endif

template <class T>
int32_t Linear(const double *table, uint64_t size, const T *channels, double *values, int32_t n)
{
    int32_t done = 0;
#ifdef CQ_GATHER_FORMS
    if (Form() == TLevel::Avx512)
        done = LinearAvx512(table, size, channels, values, n);
#endif
    return LinearScalar(table, size, channels, values, done, n);
}

} // namespace

void TableChannels(const TTable &table, const double *values, int32_t *channels, int32_t n)
{
    int32_t done = 0;
#ifdef CQ_GATHER_FORMS
    switch (Form()) {
    case TLevel::Avx512: done = ChannelsAvx512(table, values, channels, n); break;
    case TLevel::Avx2: done = ChannelsAvx2(table, values, channels, n); break;
    case TLevel::Scalar: break;
    }
#endif
    ChannelsScalar(table, values, channels, done, n);
}

int32_t TableLinear(const double *table, uint64_t size, const uint8_t *channels, double *values, int32_t n)
{
    return Linear(table, size, channels, values, n);
}

int32_t TableLinear(const double *table, uint64_t size, const uint16_t *channels, double *values, int32_t n)
{
    return Linear(table, size, channels, values, n);
}

int32_t TableLinear(const double *table, uint64_t size, const int32_t *channels, double *values, int32_t n)
{
    return Linear(table, size, channels, values, n);
}

} // namespace channel_runs
