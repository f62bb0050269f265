// The inner loops of the FCS reader. The loop is chosen once per file from the data type,
// byte order, source width and storage width, so the per-value work is a load, a byte swap,
// a mask (or clamp) and two stores, with no branch on the file's layout, no call and no
// allocation. Byte values are computed in the same pass while the value is in a register,
// which saves a second walk over the value arrays on large files.

#include "fcsdata/fcs_reader_internal.h"

#include "foundation/bits_stream.h"

#include <bit>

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

// One whole-byte integer datum, first byte lowest unless BigEndian, kept to its range bits.
template <class Src, bool BigEndian> inline quint32 LoadDatum(const char *at, const ParamPlan &p)
{
    Src raw;
    std::memcpy(&raw, at, sizeof raw);
    quint32 v = raw;
    if constexpr (BigEndian && sizeof(Src) == 2)
        v = Swap16(quint16(v));
    if constexpr (BigEndian && sizeof(Src) == 4)
        v = Swap32(v);
    return v & p.mask;
}

// Every parameter has the width of Src: the common case. Events go in blocks small enough
// for their bytes to stay in the first- or second-level cache, and each block is walked one parameter
// at a time, so that the stores run down two arrays at once rather than across 2 x $PAR of
// them (more write streams than the core can keep open).
template <class Src, bool BigEndian, class Dst>
qint32 DecodeUniform(const DecodePlan &plan, const char *data, qint64 size, const Columns<Dst> &cols)
{
    constexpr qint32 kBlock = 1024;
    const qint32 params = qint32(plan.params.size());
    const qint64 eventBytes = qint64(params) * qint64(sizeof(Src));
    const qint32 whole = eventBytes == 0 ? plan.events : qint32(std::min<qint64>(plan.events, size / eventBytes));
    // Block ends are computed so that none passes the event count (which may be near 2^31 - 1).
    for (qint32 first = 0, last = 0; first < whole; first = last) {
        last = first + std::min(kBlock, whole - first);
        for (qint32 p = 0; p < params; ++p) {
            const ParamPlan pp = plan.params[std::size_t(p)];
            Dst *values = cols.values[std::size_t(p)];
            uint8_t *bytes = cols.bytes[std::size_t(p)];
            const char *at = data + qint64(first) * eventBytes + qint64(p) * qint64(sizeof(Src));
            for (qint32 e = first; e < last; ++e, at += eventBytes) {
                const quint32 v = LoadDatum<Src, BigEndian>(at, pp);
                values[e] = Dst(v);
                bytes[e] = ByteOf(v, pp);
            }
        }
    }
    return whole;
}

// Float data in blocks as above, in two steps per parameter: gather the block's raw words
// (a strided load and byte swap), then convert them in a loop the compiler vectorises (clamp,
// truncate, store the value and its byte value).
template <bool BigEndian, class Dst>
qint32 DecodeFloatUniform(const DecodePlan &plan, const char *data, qint64 size, const Columns<Dst> &cols)
{
    constexpr qint32 kBlock = 1024;
    const qint32 params = qint32(plan.params.size());
    const qint64 eventBytes = qint64(params) * 4;
    const qint32 whole = eventBytes == 0 ? plan.events : qint32(std::min<qint64>(plan.events, size / eventBytes));
    alignas(64) float raw[kBlock];
    for (qint32 first = 0, count = 0; first < whole; first += count) {
        count = std::min(whole - first, kBlock);
        for (qint32 p = 0; p < params; ++p) {
            const ParamPlan pp = plan.params[std::size_t(p)];
            const char *at = data + qint64(first) * eventBytes + qint64(p) * 4;
            for (qint32 i = 0; i < count; ++i, at += eventBytes) {
                quint32 u;
                std::memcpy(&u, at, 4);
                if constexpr (BigEndian)
                    u = Swap32(u);
                raw[i] = std::bit_cast<float>(u);
            }
            // float(maxValue) may round up above a range of more than 24 bits: the integer
            // minimum after the conversion keeps the result exact.
            const float maxFloat = float(pp.maxValue);
            const qint32 maxValue = pp.maxValue;
            const TGateByteShift gate = pp.gate;
            Dst *values = cols.values[std::size_t(p)] + first;
            uint8_t *bytes = cols.bytes[std::size_t(p)] + first;
            for (qint32 i = 0; i < count; ++i) {
                float f = raw[i] > 0.0f ? raw[i] : 0.0f; // NaN and negatives give 0
                f = f < maxFloat ? f : maxFloat;
                qint32 v = qint32(f);
                v = v < maxValue ? v : maxValue;
                values[i] = Dst(v);
                bytes[i] = gate(quint32(v));
            }
        }
    }
    return whole;
}

// Events from `first` on, one checked datum at a time: mixed widths, and the tail of a data
// segment that ends early.
template <class Dst>
void DecodeChecked(const DecodePlan &plan, const char *data, qint64 size, qint32 first, const Columns<Dst> &cols)
{
    const qint32 params = qint32(plan.params.size());
    qint64 eventBytes = 0;
    for (const ParamPlan &p : plan.params)
        eventBytes += plan.kind == DataKind::Float ? 4 : p.bytes;
    qint64 pos = eventBytes * first;
    for (qint32 e = first; e < plan.events; ++e) {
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
    for (qint32 first = 0, last = 0; first < plan.events; first = last) {
        last = first + std::min(kBlock, plan.events - first);
        // The block's last value starts before its end bit; 8 bytes from there must exist.
        const bool unchecked = (qint64(last) * eventBits) / 8 + 8 <= size;
        for (qint32 p = 0; p < params; ++p) {
            const ParamPlan &pp = plan.params[std::size_t(p)];
            const auto run = unchecked && pp.bits <= 57
                                 ? (plan.bigEndian ? DecodePackedRun<false, true, Dst> : DecodePackedRun<false, false, Dst>)
                                 : (plan.bigEndian ? DecodePackedRun<true, true, Dst> : DecodePackedRun<true, false, Dst>);
            run(data, size, eventBits, offsets[p], first, last, pp, cols.values[p], cols.bytes[p]);
        }
    }
}

template <class Src, class Dst>
qint32 DispatchUniform(const DecodePlan &plan, const char *data, qint64 size, const Columns<Dst> &cols)
{
    return plan.bigEndian ? DecodeUniform<Src, true>(plan, data, size, cols)
                          : DecodeUniform<Src, false>(plan, data, size, cols);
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
    qint32 done = 0;
    const bool uniform = std::all_of(plan.params.begin(), plan.params.end(),
                                     [&](const ParamPlan &p) { return p.bytes == plan.params.front().bytes; });
    if (plan.kind == DataKind::Float)
        done = plan.bigEndian ? DecodeFloatUniform<true>(plan, data, size, cols)
                              : DecodeFloatUniform<false>(plan, data, size, cols);
    else if (params > 0 && uniform) {
        switch (plan.params.front().bytes) {
        case 1: done = DispatchUniform<quint8>(plan, data, size, cols); break;
        case 2: done = DispatchUniform<quint16>(plan, data, size, cols); break;
        case 4: done = DispatchUniform<quint32>(plan, data, size, cols); break;
        default: break;
        }
    }
    DecodeChecked(plan, data, size, done, cols);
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
