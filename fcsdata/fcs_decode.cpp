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
    return uint8_t((v >> p.gateRight) << p.gateLeft);
}

// One datum of Src bytes (a whole-byte integer or a single float), first byte lowest unless
// BigEndian, turned into the stored value.
template <class Src, bool BigEndian> inline quint32 LoadDatum(const char *at, const ParamPlan &p)
{
    Src raw;
    std::memcpy(&raw, at, sizeof raw);
    if constexpr (std::is_same_v<Src, float>) {
        if constexpr (BigEndian)
            raw = SwapSingle(raw);
        return quint32(ClampFloat(raw, p.maxValue));
    } else {
        quint32 v = raw;
        if constexpr (BigEndian && sizeof(Src) == 2)
            v = Swap16(quint16(v));
        if constexpr (BigEndian && sizeof(Src) == 4)
            v = Swap32(v);
        return v & p.mask;
    }
}

// Every parameter has the width of Src: the common case, one tight loop over whole events.
template <class Src, bool BigEndian, class Dst>
qint32 DecodeUniform(const DecodePlan &plan, const char *data, qint64 size, const Columns<Dst> &cols)
{
    const qint32 params = qint32(plan.params.size());
    const qint64 eventBytes = qint64(params) * qint64(sizeof(Src));
    const qint32 whole = eventBytes == 0 ? plan.events : qint32(std::min<qint64>(plan.events, size / eventBytes));
    const ParamPlan *pp = plan.params.data();
    Dst *const *values = cols.values.data();
    uint8_t *const *bytes = cols.bytes.data();
    const char *at = data;
    for (qint32 e = 0; e < whole; ++e) {
        for (qint32 p = 0; p < params; ++p, at += sizeof(Src)) {
            const quint32 v = LoadDatum<Src, BigEndian>(at, pp[p]);
            values[p][e] = Dst(v);
            bytes[p][e] = ByteOf(v, pp[p]);
        }
    }
    return whole;
}

// A datum of `width` bytes at `pos`, read into a zeroed word first byte lowest; bytes past the
// end stay zero (a data segment that ends early).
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

template <class Dst>
void DecodePacked(const DecodePlan &plan, const char *data, qint64 size, const Columns<Dst> &cols)
{
    qint64 eventBits = 0;
    for (const ParamPlan &p : plan.params)
        eventBits += p.bits;
    // The whole bit run is checked once here; reading past the end is what TBitsStream refuses.
    if (__int128(eventBits) * plan.events > __int128(size) * 8)
        throw E_BitsStream();
    const qint32 params = qint32(plan.params.size());
    qint64 pos = 0;
    for (qint32 e = 0; e < plan.events; ++e) {
        for (qint32 p = 0; p < params; ++p) {
            const ParamPlan &pp = plan.params[p];
            quint32 v = ExtractBits(data, size, pos, pp.bits);
            pos += pp.bits;
            if (plan.bigEndian)
                v = PackedBigEndian(v, pp.bits);
            v &= pp.mask;
            cols.values[p][e] = Dst(v);
            cols.bytes[p][e] = ByteOf(v, pp);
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
        done = DispatchUniform<float>(plan, data, size, cols);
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
