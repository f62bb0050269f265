/*
 * Looks up channels for runs of values, and linear values for runs of channels. A vector form,
 * where there is one, handles whole blocks from the start and returns how many elements it did;
 * the one-value loop goes on from there and so takes the remainder. The processor level picks the
 * form at run time, and without CQ_GATHER_FORMS the scalar loops do all the work. Values are
 * clamped to the table, whereas a channel outside it ends a run early.
 */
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
    // The arithmetic is unsigned: the bits of a clamped value must not lie below base, or r wraps
    // round and the bucket number runs past the entries.
    const uint64_t r = std::bit_cast<uint64_t>(v) - t.base;
    const uint64_t e = t.entries[size_t(r >> t.shift)];
    const uint64_t offset = r & ((uint64_t(1) << t.shift) - 1);
    // With a shift of 4, r = 0x35 is bucket 3, offset 5: an entry with channel 7 and distance 5
    // gives 8, one with distance 6 gives 7. kNoChange lies above every offset that kMaxShift
    // permits, so nothing is added for it.
    return int32_t(e >> 48) + (offset >= (e & kOffsetBits) ? 1 : 0);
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
        // Through int64_t a negative channel becomes a huge unsigned number, so one comparison
        // covers both ends of the table: -1 turns into 2^64 - 1.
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
    const __m512i inBucket = _mm512_set1_epi64(int64_t((uint64_t(1) << t.shift) - 1));
    const __m512i offsetBits = _mm512_set1_epi64(int64_t(kOffsetBits));
    int32_t i = 0;
    // Whole blocks only: with n = 21 the loop does 16 values and returns 16, leaving 5 to
    // ChannelsScalar.
    for (; i + 8 <= n; i += 8) {
        // The operand order is part of the result. With low as the first operand a NaN would pass
        // the maximum, and the minimum would then turn it into high.
        const __m512d v = _mm512_min_pd(_mm512_max_pd(_mm512_loadu_pd(values + i), low), high);
        const __m512i r = _mm512_sub_epi64(_mm512_castpd_si512(v), base);
        const __m512i e = _mm512_i64gather_epi64(_mm512_srlv_epi64(r, shift), t.entries, 8);
        const __m512i c = _mm512_srli_epi64(e, 48);
        const __mmask8 up =
            _mm512_cmpge_epu64_mask(_mm512_and_si512(r, inBucket), _mm512_and_si512(e, offsetBits));
        // Adds 1 only in the lanes marked in up. A channel is at most 65535 + 1, so narrowing to
        // 32 bits loses nothing.
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(channels + i),
                            _mm512_cvtepi64_epi32(_mm512_mask_add_epi64(c, up, c, _mm512_set1_epi64(1))));
    }
    return i;
}

CQ_AVX2 int32_t ChannelsAvx2(const TTable &t, const double *values, int32_t *channels, int32_t n)
{
    const __m256d low = _mm256_set1_pd(t.low), high = _mm256_set1_pd(t.high);
    const __m256i base = _mm256_set1_epi64x(int64_t(t.base)), shift = _mm256_set1_epi64x(t.shift);
    const __m256i inBucket = _mm256_set1_epi64x(int64_t((uint64_t(1) << t.shift) - 1));
    const __m256i offsetBits = _mm256_set1_epi64x(int64_t(kOffsetBits));
    const __m256i one = _mm256_set1_epi64x(1);
    // The low halves of four 64-bit channels.
    const __m256i halves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_min_pd(_mm256_max_pd(_mm256_loadu_pd(values + i), low), high);
        const __m256i r = _mm256_sub_epi64(_mm256_castpd_si256(v), base);
        const __m256i e = _mm256_i64gather_epi64(reinterpret_cast<const long long *>(t.entries),
                                                 _mm256_srlv_epi64(r, shift), 8);
        // Both offsets are below 2^48, so the signed comparison orders them: -1 where the
        // value stays below the next channel.
        const __m256i below = _mm256_cmpgt_epi64(_mm256_and_si256(e, offsetBits), _mm256_and_si256(r, inBucket));
        // One is added in all lanes and taken back where below is -1: channel 7 gives 7 + 1 - 1 =
        // 7 before the step and 8 from it on.
        const __m256i c = _mm256_add_epi64(_mm256_add_epi64(_mm256_srli_epi64(e, 48), one), below);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(channels + i),
                         _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(c, halves)));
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
        // One bad lane leaves the whole block unstored, and LinearScalar finds the exact place:
        // with a bad channel at index 11 the block from 8 ends this loop, then the scalar loop
        // writes 8 to 10 and returns 11.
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
    // Only the AVX-512 level has a vector form here; the others go through LinearScalar from index
    // 0.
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
    // A vector function is entered only at its own level, since its instructions fault on a
    // processor that lacks them.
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
