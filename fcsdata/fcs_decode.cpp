// The inner loops of the FCS reader. The loop is chosen once per file from the data type,
// byte order, source width and storage width, so the per-value work is a load, a byte swap,
// a mask (or clamp) and two stores, with no branch on the file's layout, no call and no
// allocation. Byte values are computed in the same pass while the value is in a register,
// which saves a second walk over the value arrays on large files. Events are decoded in blocks
// spread over threads (platform/parallel); every event is decoded the same way whatever the
// thread count, so the results are too.

#include "fcsdata/fcs_reader_internal.h"

#include "foundation/bits_stream.h"
#include "platform/parallel/parallel.h"
#include "platform/parallel/processor_level.h"

#include <bit>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace fcsreader {
namespace {

template <class Dst> struct Columns
{
    std::vector<Dst *> values;
    std::vector<uint8_t *> bytes;
};

template <class Dst> Columns<Dst> ColumnsOf(TFcsValueMatrix &values, TFcsByteMatrix &bytes, qint32 params)
{
    Columns<Dst> c;
    c.values.resize(std::size_t(params));
    c.bytes.resize(std::size_t(params));
    for (qint32 p = 0; p < params; ++p) {
        if constexpr (sizeof(Dst) == 1)
            c.values[p] = reinterpret_cast<Dst *>(values.Column8(p));
        else if constexpr (sizeof(Dst) == 2)
            c.values[p] = reinterpret_cast<Dst *>(values.Column16(p));
        else
            c.values[p] = reinterpret_cast<Dst *>(values.Column32(p));
        c.bytes[p] = bytes.Column(p);
    }
    return c;
}

inline uint8_t ByteOf(quint32 v, const ParamPlan &p)
{
    return p.gate(v);
}

// Every parameter has the width of Word (1, 2 or 4 bytes; floats are 4-byte words): the common
// case, decoded in two steps per block of events and group of eight parameters.
//
// 1. The block's words of the group are moved from event order into one run per parameter in
//    a scratch buffer, in the machine's byte order: an 8 x 8 (or 8 x 16) transpose in vector
//    registers where the processor level allows AVX2, else one word at a time; either way
//    the same bytes land in the same places.
// 2. Each parameter's run is converted (mask or float clamp, the value and its byte value
//    stored) in a contiguous loop that the compiler vectorises, into runs in the cache, which
//    are then streamed into the columns. The common cases (16-bit words into 16-bit values,
//    floats into 32-bit values) have AVX2 forms that store straight into the columns; they
//    compute what the loops compute, operation for operation.
//
// The columns are written with stores that bypass the caches: a fresh array's lines are then
// not read in before they are overwritten, which was a third of a load's memory traffic, and
// the values are not read again before the load ends. A block's bytes of all parameters stay
// in the first-level cache while its groups are taken. Blocks are spread over threads; each
// event is written by exactly one of them.

// Words per group: one 16-byte (16-bit words) or 32-byte (32-bit words) row of an event.
constexpr int kGroup = 8;
// Events of a block step: a multiple of the transposes' 16 rows.
constexpr qint32 kRows = 16;
constexpr qint32 kMaxBlock = 1024;

// Word is the type the conversion reads: quint8, quint16, quint32 or float.
template <class Word> struct Scratch
{
    alignas(64) Word words[kGroup][kMaxBlock];
};

template <class U> inline U SwapWord(U v)
{
    if constexpr (sizeof(U) == 2)
        return U((v << 8) | (v >> 8));
    else if constexpr (sizeof(U) == 4)
        return Swap32(v);
    else
        return v;
}

// Words of parameters g .. g + count - 1 of events from .. n - 1 (event e at rows + e *
// stride), one word at a time.
template <bool BigEndian, class Word>
void TransposePlain(const char *rows, qint64 stride, int g, int count, qint32 from, qint32 n, Scratch<Word> &out)
{
    using U = std::conditional_t<sizeof(Word) == 1, quint8, std::conditional_t<sizeof(Word) == 2, quint16, quint32>>;
    for (int j = 0; j < count; ++j) {
        const char *at = rows + qint64(from) * stride + qint64(g + j) * qint64(sizeof(Word));
        for (qint32 e = from; e < n; ++e, at += stride) {
            U u;
            std::memcpy(&u, at, sizeof u);
            if constexpr (BigEndian)
                u = SwapWord(u);
            std::memcpy(&out.words[j][e], &u, sizeof u);
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define CQ_DECODE_FORMS 1
#define CQ_AVX2 __attribute__((target("avx2")))

// The byte order of every word of a register reversed, or left.
template <bool BigEndian, int Width> CQ_AVX2 inline __m256i Ordered(__m256i v)
{
    if constexpr (!BigEndian)
        return v;
    else if constexpr (Width == 2)
        return _mm256_shuffle_epi8(v, _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3,
                                                       2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14));
    else
        return _mm256_shuffle_epi8(v, _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1,
                                                       0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12));
}

template <class Word> CQ_AVX2 inline void Store(Word *at, __m256i v)
{
    _mm256_store_si256(reinterpret_cast<__m256i *>(at), v);
}

// 16 events x 8 16-bit words: rows e and e + 8 share a register (low and high half), and the
// unpacks, which work within each half, transpose both 8 x 8 squares at once.
template <bool BigEndian>
CQ_AVX2 qint32 TransposeAvx2(const char *rows, qint64 stride, int g, qint32 n, Scratch<quint16> &out)
{
    const qint32 whole = n / 16 * 16;
    for (qint32 e = 0; e < whole; e += 16) {
        const char *at = rows + qint64(e) * stride + qint64(g) * 2;
        __m256i r[8], t[8], u[8];
        for (int i = 0; i < 8; ++i)
            r[i] = Ordered<BigEndian, 2>(_mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at + i * stride))),
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + (i + 8) * stride)), 1));
        for (int i = 0; i < 4; ++i) {
            t[2 * i] = _mm256_unpacklo_epi16(r[2 * i], r[2 * i + 1]);
            t[2 * i + 1] = _mm256_unpackhi_epi16(r[2 * i], r[2 * i + 1]);
        }
        for (int i = 0; i < 2; ++i) {
            u[4 * i] = _mm256_unpacklo_epi32(t[4 * i], t[4 * i + 2]);
            u[4 * i + 1] = _mm256_unpackhi_epi32(t[4 * i], t[4 * i + 2]);
            u[4 * i + 2] = _mm256_unpacklo_epi32(t[4 * i + 1], t[4 * i + 3]);
            u[4 * i + 3] = _mm256_unpackhi_epi32(t[4 * i + 1], t[4 * i + 3]);
        }
        for (int i = 0; i < 4; ++i) {
            Store(&out.words[2 * i][e], _mm256_unpacklo_epi64(u[i], u[i + 4]));
            Store(&out.words[2 * i + 1][e], _mm256_unpackhi_epi64(u[i], u[i + 4]));
        }
    }
    return whole;
}

// 8 events x 8 32-bit words (integers or floats).
template <bool BigEndian, class Word>
CQ_AVX2 qint32 TransposeAvx2(const char *rows, qint64 stride, int g, qint32 n, Scratch<Word> &out)
{
    static_assert(sizeof(Word) == 4);
    const qint32 whole = n / 8 * 8;
    for (qint32 e = 0; e < whole; e += 8) {
        const char *at = rows + qint64(e) * stride + qint64(g) * 4;
        __m256i r[8], t[8], u[8];
        for (int i = 0; i < 8; ++i)
            r[i] = Ordered<BigEndian, 4>(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + i * stride)));
        for (int i = 0; i < 4; ++i) {
            t[2 * i] = _mm256_unpacklo_epi32(r[2 * i], r[2 * i + 1]);
            t[2 * i + 1] = _mm256_unpackhi_epi32(r[2 * i], r[2 * i + 1]);
        }
        for (int i = 0; i < 2; ++i) {
            u[4 * i] = _mm256_unpacklo_epi64(t[4 * i], t[4 * i + 2]);
            u[4 * i + 1] = _mm256_unpackhi_epi64(t[4 * i], t[4 * i + 2]);
            u[4 * i + 2] = _mm256_unpacklo_epi64(t[4 * i + 1], t[4 * i + 3]);
            u[4 * i + 3] = _mm256_unpackhi_epi64(t[4 * i + 1], t[4 * i + 3]);
        }
        for (int j = 0; j < 4; ++j) {
            Store(&out.words[j][e], _mm256_permute2x128_si256(u[j], u[j + 4], 0x20));
            Store(&out.words[j + 4][e], _mm256_permute2x128_si256(u[j], u[j + 4], 0x31));
        }
    }
    return whole;
}
#endif

// Words of parameters g .. g + count - 1 of events 0 .. n - 1 of the rows into out.
template <bool BigEndian, class Word>
void Transpose(bool vector, const char *rows, qint64 stride, int g, int count, qint32 n, Scratch<Word> &out)
{
    qint32 done = 0;
#ifdef CQ_DECODE_FORMS
    // Whole rows of eight words only: a load never reaches past the event's last word.
    if constexpr (sizeof(Word) != 1)
        if (vector && count == kGroup)
            done = TransposeAvx2<BigEndian>(rows, stride, g, n, out);
#endif
    TransposePlain<BigEndian>(rows, stride, g, count, done, n, out);
}

// One parameter's run of integer words: kept to the range bits, stored with its byte values.
template <class Word, class Dst>
void ConvertIntegers(const Word *words, qint32 n, const ParamPlan &pp, Dst *values, uint8_t *bytes)
{
    const Word mask = Word(pp.mask);
    const int right = pp.gate.right, left = pp.gate.left;
    for (qint32 i = 0; i < n; ++i) {
        const Word v = words[i] & mask;
        values[i] = Dst(v);
        bytes[i] = uint8_t((v >> right) << left);
    }
}

// One parameter's run of floats: truncated toward zero and held to 0 .. maxValue (NaN and
// negatives give 0), stored with its byte values.
template <class Dst>
void ConvertFloats(const float *words, qint32 n, const ParamPlan &pp, Dst *values, uint8_t *bytes)
{
    // float(maxValue) may round up above a range of more than 24 bits: the integer minimum
    // after the conversion keeps the result exact.
    const float maxFloat = float(pp.maxValue);
    const qint32 maxValue = pp.maxValue;
    const int right = pp.gate.right, left = pp.gate.left;
    for (qint32 i = 0; i < n; ++i) {
        const float raw = words[i];
        float f = raw > 0.0f ? raw : 0.0f;
        f = f < maxFloat ? f : maxFloat;
        qint32 v = qint32(f);
        v = v < maxValue ? v : maxValue;
        values[i] = Dst(v);
        bytes[i] = uint8_t((quint32(v) >> right) << left);
    }
}

// Events per block: the block's bytes of every parameter fit in about half the first-level
// cache (48 KB on current cores), at most the scratch. A file of hundreds of parameters gets
// at least 64 events all the same (its block then lives in the second-level cache): with fewer,
// each column's run is a fraction of a cache line, and the stores waste most of each line.
qint32 BlockEvents(qint64 eventBytes)
{
    const qint64 fit = (qint64(24) << 10) / std::max<qint64>(eventBytes, 1) / kRows * kRows;
    return qint32(std::clamp<qint64>(fit, 64, kMaxBlock));
}

// Events per parallel step: about 64K values, whole blocks, so that a file of few events and
// many parameters still spreads.
qint64 ParallelEvents(qint32 params, qint32 block)
{
    const qint64 events = std::max<qint64>((qint64(1) << 16) / std::max(params, 1), block);
    return std::min<qint64>((events + block - 1) / block * block, parallel::kEventBlock);
}

// Copies bytes to memory that is not read again soon: past the first 16-byte boundary with
// stores that bypass the caches (a fresh array's lines are then not read in before they are
// written, which is a third of a load's memory traffic).
inline void StreamOut(void *to, const void *from, std::size_t bytes)
{
#ifdef __SSE2__
    auto *out = static_cast<char *>(to);
    const auto *in = static_cast<const char *>(from);
    const std::size_t head = std::min(bytes, std::size_t(-reinterpret_cast<std::uintptr_t>(out) & 15));
    std::memcpy(out, in, head);
    std::size_t i = head;
    for (; i + 16 <= bytes; i += 16)
        _mm_stream_si128(reinterpret_cast<__m128i *>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i)));
    std::memcpy(out + i, in + i, bytes - i);
#else
    std::memcpy(to, from, bytes);
#endif
}

#ifdef CQ_DECODE_FORMS
// Sixteen words kept to the range bits and moved to their byte values' place (low byte).
CQ_AVX2 inline __m256i ShiftedWords(const quint16 *words, __m256i masks, __m128i right, __m128i left, __m256i low)
{
    const __m256i v = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(words)), masks);
    return _mm256_and_si256(_mm256_sll_epi16(_mm256_srl_epi16(v, right), left), low);
}

// ConvertIntegers of 16-bit words into 16-bit values, sixteen and thirty-two at a time (the
// compiler widens the byte values' shifts to 32 bits), stored past each run's first 32-byte
// boundary without going through the caches.
CQ_AVX2 void ConvertWordsAvx2(const quint16 *words, qint32 n, const ParamPlan &pp, quint16 *values, uint8_t *bytes)
{
    const quint16 mask = quint16(pp.mask);
    const int right = pp.gate.right, left = pp.gate.left;
    const __m256i masks = _mm256_set1_epi16(short(mask)), low = _mm256_set1_epi16(0xFF);
    const __m128i r = _mm_cvtsi32_si128(right), l = _mm_cvtsi32_si128(left);
    qint32 i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(values + i) & 31) != 0; ++i)
        values[i] = words[i] & mask;
    for (; i + 16 <= n; i += 16)
        _mm256_stream_si256(reinterpret_cast<__m256i *>(values + i),
                            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(words + i)), masks));
    for (; i < n; ++i)
        values[i] = words[i] & mask;
    const auto byteOf = [&](qint32 at) { return uint8_t(((words[at] & mask) >> right) << left); };
    i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(bytes + i) & 31) != 0; ++i)
        bytes[i] = byteOf(i);
    for (; i + 32 <= n; i += 32) {
        // The pack works within each half: the quarter words are put back in order after it.
        const __m256i packed = _mm256_permute4x64_epi64(
            _mm256_packus_epi16(ShiftedWords(words + i, masks, r, l, low), ShiftedWords(words + i + 16, masks, r, l, low)),
            0xD8);
        _mm256_stream_si256(reinterpret_cast<__m256i *>(bytes + i), packed);
    }
    for (; i < n; ++i)
        bytes[i] = byteOf(i);
}

// Eight values kept to 0 .. maxValue as ConvertFloats keeps them: maxps(a, b) is a > b ? a : b
// and minps(a, b) a < b ? a : b, so NaN and -0 go to 0 like the comparisons there.
CQ_AVX2 inline __m256i ClampedFloats(const float *words, __m256 maxFloat, __m256i maxValue)
{
    const __m256 f = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(words), _mm256_setzero_ps()), maxFloat);
    return _mm256_min_epi32(_mm256_cvttps_epi32(f), maxValue);
}

CQ_AVX2 inline __m256i ByteValues32(__m256i v, __m128i right, __m128i left)
{
    return _mm256_and_si256(_mm256_sll_epi32(_mm256_srl_epi32(v, right), left), _mm256_set1_epi32(0xFF));
}

// ConvertFloats into 32-bit values, eight and thirty-two at a time, streamed as above.
CQ_AVX2 void ConvertFloatsAvx2(const float *words, qint32 n, const ParamPlan &pp, qint32 *values, uint8_t *bytes)
{
    const float maxFloatValue = float(pp.maxValue);
    const __m256 maxFloat = _mm256_set1_ps(maxFloatValue);
    const __m256i maxValue = _mm256_set1_epi32(pp.maxValue);
    const int rightShift = pp.gate.right, leftShift = pp.gate.left;
    const __m128i right = _mm_cvtsi32_si128(rightShift), left = _mm_cvtsi32_si128(leftShift);
    const auto one = [&](qint32 at) {
        float f = words[at] > 0.0f ? words[at] : 0.0f;
        f = f < maxFloatValue ? f : maxFloatValue;
        const qint32 v = qint32(f);
        return v < pp.maxValue ? v : pp.maxValue;
    };
    qint32 i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(values + i) & 31) != 0; ++i)
        values[i] = one(i);
    for (; i + 8 <= n; i += 8)
        _mm256_stream_si256(reinterpret_cast<__m256i *>(values + i), ClampedFloats(words + i, maxFloat, maxValue));
    for (; i < n; ++i)
        values[i] = one(i);
    i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(bytes + i) & 31) != 0; ++i)
        bytes[i] = uint8_t((quint32(one(i)) >> rightShift) << leftShift);
    for (; i + 32 <= n; i += 32) {
        __m256i b[4];
        for (int k = 0; k < 4; ++k)
            b[k] = ByteValues32(ClampedFloats(words + i + 8 * k, maxFloat, maxValue), right, left);
        // The packs work within each half: the double words are put back in order after them.
        const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(b[0], b[1]), _mm256_packus_epi32(b[2], b[3]));
        _mm256_stream_si256(reinterpret_cast<__m256i *>(bytes + i),
                            _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
    }
    for (; i < n; ++i)
        bytes[i] = uint8_t((quint32(one(i)) >> rightShift) << leftShift);
}
#endif

template <class Word, bool BigEndian, class Dst>
qint32 DecodeUniform(const DecodePlan &plan, const char *data, qint64 size, const Columns<Dst> &cols)
{
    const qint32 params = qint32(plan.params.size());
    const qint64 eventBytes = qint64(params) * qint64(sizeof(Word));
    const qint32 whole = eventBytes == 0 ? plan.events : qint32(std::min<qint64>(plan.events, size / eventBytes));
    if (params == 0)
        return whole;
    const qint32 block = std::min(BlockEvents(eventBytes), kMaxBlock);
    const bool vector = processor::Allows(processor::TLevel::Avx2);
    parallel::ForEachRange(whole, ParallelEvents(params, block), [&](int64_t runFirst, int64_t runLast) {
        Scratch<Word> scratch;
        alignas(64) Dst valueRun[kMaxBlock];
        alignas(64) uint8_t byteRun[kMaxBlock];
        // Block ends are computed so that none passes the event count (which may be near 2^31 - 1).
        for (qint32 first = qint32(runFirst), n = 0; first < runLast; first += n) {
            n = qint32(std::min<int64_t>(block, runLast - first));
            const char *rows = data + qint64(first) * eventBytes;
            // The last group is moved back to end with the last parameter (parameters before
            // `done` are not converted twice): every group is a whole one once there are eight.
            for (int g = 0, done = 0; done < params; done = g + kGroup, g = std::min(done, params - kGroup)) {
                if (params < kGroup)
                    g = 0;
                Transpose<BigEndian>(vector, rows, eventBytes, g, std::min(params, kGroup), n, scratch);
                for (int p = std::max(g, done); p < std::min(g + kGroup, params); ++p) {
                    const ParamPlan &pp = plan.params[std::size_t(p)];
                    Dst *values = cols.values[std::size_t(p)] + first;
                    uint8_t *bytes = cols.bytes[std::size_t(p)] + first;
#ifdef CQ_DECODE_FORMS
                    if constexpr (std::is_same_v<Word, quint16> && std::is_same_v<Dst, quint16>) {
                        if (vector) {
                            ConvertWordsAvx2(scratch.words[p - g], n, pp, values, bytes);
                            continue;
                        }
                    }
                    if constexpr (std::is_same_v<Word, float> && std::is_same_v<Dst, qint32>) {
                        if (vector) {
                            ConvertFloatsAvx2(scratch.words[p - g], n, pp, values, bytes);
                            continue;
                        }
                    }
#endif
                    if constexpr (std::is_same_v<Word, float>)
                        ConvertFloats(scratch.words[p - g], n, pp, valueRun, byteRun);
                    else
                        ConvertIntegers(scratch.words[p - g], n, pp, valueRun, byteRun);
                    StreamOut(values, valueRun, std::size_t(n) * sizeof(Dst));
                    StreamOut(bytes, byteRun, std::size_t(n));
                }
                if (params < kGroup)
                    break;
            }
        }
#ifdef __SSE2__
        _mm_sfence(); // the streamed stores are seen by the thread that joins the loop
#endif
    });
    return whole;
}

qint64 EventBytes(const DecodePlan &plan)
{
    qint64 eventBytes = 0;
    for (const ParamPlan &p : plan.params)
        eventBytes += plan.kind == DataKind::Float ? 4 : p.bytes;
    return eventBytes;
}

// Events first .. last - 1, one checked datum at a time: mixed widths, and the tail of a data
// segment that ends early.
template <class Dst>
void DecodeChecked(const DecodePlan &plan, const char *data, qint64 size, qint32 first, qint32 last,
                   const Columns<Dst> &cols)
{
    const qint32 params = qint32(plan.params.size());
    qint64 pos = EventBytes(plan) * first;
    for (qint32 e = first; e < last; ++e) {
        for (qint32 p = 0; p < params; ++p) {
            const ParamPlan &pp = plan.params[p];
            quint32 v;
            if (plan.kind == DataKind::Float) {
                float f = 0; // a float that is not wholly there reads 0
                if (pos >= 0 && pos + 4 <= size) {
                    std::memcpy(&f, data + pos, 4);
                    if (plan.bigEndian)
                        f = SwapSingle(f);
                }
                v = quint32(ClampFloat(f, pp.maxValue));
                pos += 4;
            } else {
                v = LoadPartialInteger(data, size, pos, pp.bytes, plan.bigEndian) & pp.mask;
                pos += pp.bytes;
            }
            cols.values[p][e] = Dst(v);
            cols.bytes[p][e] = ByteOf(v, pp);
        }
    }
}

// Bit-packed values: `bits` bits from bit position `pos`, bit i of the data being bit
// (i mod 8) of byte (i div 8), the layout of TBitsStream. They are read straight from the
// file's bytes rather than from a copy in a TBitsStream: same bits, one copy less.
inline quint32 ExtractBits(const char *data, qint64 size, qint64 pos, int bits)
{
    const qint64 byte = pos >> 3;
    quint64 window = 0;
    if (byte + 8 <= size) {
        std::memcpy(&window, data + byte, 8);
        if constexpr (std::endian::native == std::endian::big)
            window = __builtin_bswap64(window);
    } else {
        for (qint64 i = 0; i < 8 && byte + i < size; ++i)
            window |= quint64(uchar(data[byte + i])) << (8 * i);
    }
    // 32 bits from a bit offset of up to 7 fit into the 64-bit window.
    window >>= (pos & 7);
    return bits >= 32 ? quint32(window) : quint32(window & ((quint64(1) << bits) - 1));
}

// Byte order of a bit-packed value in a big-endian file. Whole-byte widths other than 8, 16
// and 32 (24-bit values) take their bytes in big-endian order; a 24-bit value through the
// four-byte swap would land shifted by a byte. Other widths keep the historical rule: 9 to 16
// bits swap the low two bytes, 17 to 32 bits reverse all four.
inline quint32 PackedBigEndian(quint32 v, int bits)
{
    if (bits <= 8)
        return v;
    if (bits % 8 == 0) {
        quint32 r = 0;
        for (int i = 0; i < bits / 8; ++i)
            r = (r << 8) | ((v >> (8 * i)) & 0xFFu);
        return r;
    }
    if (bits <= 16)
        return Swap16(quint16(v));
    return Swap32(v);
}

// One parameter's values of events first .. last - 1; bitOffset is the parameter's place
// inside an event. Unchecked reads need 8 readable bytes from each value's first byte.
template <bool Checked, bool BigEndian, class Dst>
void DecodePackedRun(const char *data, qint64 size, qint64 eventBits, qint64 bitOffset, qint32 first, qint32 last,
                     const ParamPlan pp, Dst *values, uint8_t *bytes)
{
    qint64 pos = qint64(first) * eventBits + bitOffset;
    const quint32 low = pp.bits >= 32 ? 0xFFFFFFFFu : (quint32(1) << pp.bits) - 1;
    for (qint32 e = first; e < last; ++e, pos += eventBits) {
        quint32 v;
        if constexpr (Checked) {
            v = ExtractBits(data, size, pos, pp.bits);
        } else {
            quint64 window;
            std::memcpy(&window, data + (pos >> 3), 8);
            if constexpr (std::endian::native == std::endian::big)
                window = __builtin_bswap64(window);
            v = quint32(window >> (pos & 7)) & low;
        }
        if constexpr (BigEndian)
            v = PackedBigEndian(v, pp.bits);
        v &= pp.mask;
        values[e] = Dst(v);
        bytes[e] = ByteOf(v, pp);
    }
}

template <class Dst>
void DecodePacked(const DecodePlan &plan, const char *data, qint64 size, const Columns<Dst> &cols)
{
    qint64 eventBits = 0;
    std::vector<qint64> offsets;
    for (const ParamPlan &p : plan.params) {
        offsets.push_back(eventBits);
        eventBits += p.bits;
    }
    // The whole bit run is checked once here; reading past the end is what TBitsStream refuses.
    if (__int128(eventBits) * plan.events > __int128(size) * 8)
        throw E_BitsStream();
    constexpr qint32 kBlock = 256;
    const qint32 params = qint32(plan.params.size());
    parallel::ForEachRange(plan.events, ParallelEvents(params, kBlock), [&](int64_t runFirst, int64_t runLast) {
        for (qint32 first = qint32(runFirst), last = 0; first < runLast; first = last) {
            last = first + qint32(std::min<int64_t>(kBlock, runLast - first));
            // The block's last value starts before its end bit; 8 bytes from there must exist.
            const bool unchecked = (qint64(last) * eventBits) / 8 + 8 <= size;
            for (qint32 p = 0; p < params; ++p) {
                const ParamPlan &pp = plan.params[std::size_t(p)];
                const auto run =
                    unchecked && pp.bits <= 57
                        ? (plan.bigEndian ? DecodePackedRun<false, true, Dst> : DecodePackedRun<false, false, Dst>)
                        : (plan.bigEndian ? DecodePackedRun<true, true, Dst> : DecodePackedRun<true, false, Dst>);
                run(data, size, eventBits, offsets[p], first, last, pp, cols.values[p], cols.bytes[p]);
            }
        }
    });
}

template <class Word, class Dst>
qint32 DispatchUniform(const DecodePlan &plan, const char *data, qint64 size, const Columns<Dst> &cols)
{
    return plan.bigEndian ? DecodeUniform<Word, true>(plan, data, size, cols)
                          : DecodeUniform<Word, false>(plan, data, size, cols);
}

template <class Dst>
void DecodeInto(const DecodePlan &plan, const char *data, qint64 size, TFcsValueMatrix &values, TFcsByteMatrix &bytes)
{
    const qint32 params = qint32(plan.params.size());
    const Columns<Dst> cols = ColumnsOf<Dst>(values, bytes, params);
    if (plan.kind == DataKind::Packed) {
        DecodePacked(plan, data, size, cols);
        return;
    }
    qint32 done = -1;
    const bool uniform = std::all_of(plan.params.begin(), plan.params.end(),
                                     [&](const ParamPlan &p) { return p.bytes == plan.params.front().bytes; });
    if (plan.kind == DataKind::Float)
        done = DispatchUniform<float>(plan, data, size, cols);
    else if (params > 0 && uniform) {
        switch (plan.params.front().bytes) {
        case 1: done = DispatchUniform<quint8>(plan, data, size, cols); break;
        case 2: done = DispatchUniform<quint16>(plan, data, size, cols); break;
        case 4: done = DispatchUniform<quint32>(plan, data, size, cols); break;
        default: break;
        }
    }
    if (done < 0) {
        // Mixed widths: the events wholly present spread over threads like the uniform ones.
        const qint64 eventBytes = EventBytes(plan);
        done = eventBytes == 0 ? plan.events : qint32(std::min<qint64>(plan.events, size / eventBytes));
        parallel::ForEachRange(done, ParallelEvents(params, 256), [&](int64_t first, int64_t last) {
            DecodeChecked(plan, data, size, qint32(first), qint32(last), cols);
        });
    }
    DecodeChecked(plan, data, size, done, plan.events, cols);
}

} // namespace

quint32 LoadPartialInteger(const char *data, qint64 size, qint64 pos, int width, bool bigEndian)
{
    unsigned char b[4] = {0, 0, 0, 0};
    for (int i = 0; i < width && i < 4; ++i)
        if (pos + i < size)
            b[i] = uchar(data[pos + i]);
    quint32 v = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    if (bigEndian && width == 2)
        v = Swap16(quint16(v));
    if (bigEndian && width == 4)
        v = Swap32(v);
    return v;
}

void DecodeListMode(const DecodePlan &plan, const char *data, qint64 size, TFcsValueMatrix &values,
                    TFcsByteMatrix &bytes)
{
    if (size < 0)
        size = 0;
    switch (values.Width()) {
    case sw_8: DecodeInto<uint8_t>(plan, data, size, values, bytes); break;
    case sw_16: DecodeInto<uint16_t>(plan, data, size, values, bytes); break;
    default: DecodeInto<int32_t>(plan, data, size, values, bytes); break;
    }
}

} // namespace fcsreader
