// The inner loop of the FCS writer. Values are held per parameter, the file wants them per
// event: the events are taken in blocks small enough that a block of the output stays in
// the cache while each parameter's column is scattered into it, so every column is read
// sequentially and every output line is written while it is still cached.

#include "fcsdata/fcs_writer_internal.h"

#include <QtEndian>
#include <cstring>

namespace fcswriter {
namespace {

constexpr qint32 kBlockEvents = 4096;

template <class Src, class Out>
void ScatterColumn(const Src *column, qint32 count, char *out, std::size_t stride)
{
    for (qint32 e = 0; e < count; ++e) {
        Out datum;
        if constexpr (std::is_same_v<Out, float>)
            datum = float(column[e]);
        else
            datum = Out(column[e]);
        datum = qToLittleEndian(datum);
        std::memcpy(out + std::size_t(e) * stride, &datum, sizeof datum);
    }
}

template <class Src>
void ScatterAs(DatumKind kind, const Src *column, qint32 count, char *out, std::size_t stride)
{
    switch (kind) {
    case DatumKind::U8: ScatterColumn<Src, uint8_t>(column, count, out, stride); break;
    case DatumKind::U16: ScatterColumn<Src, uint16_t>(column, count, out, stride); break;
    case DatumKind::U32: ScatterColumn<Src, uint32_t>(column, count, out, stride); break;
    case DatumKind::F32: ScatterColumn<Src, float>(column, count, out, stride); break;
    }
}

} // namespace

void EncodeListData(const TFcsValueMatrix &values, qint32 events, const std::vector<DatumKind> &kinds, char *out)
{
    std::vector<std::size_t> offsets(kinds.size());
    std::size_t stride = 0;
    for (std::size_t p = 0; p < kinds.size(); ++p) {
        offsets[p] = stride;
        stride += std::size_t(DatumBytes(kinds[p]));
    }
    // In 64 bits: the last block's start plus one block passes 2^31 - 1 for files near that many events.
    for (qint64 first = 0; first < events; first += kBlockEvents) {
        const qint32 count = qint32(std::min<qint64>(kBlockEvents, events - first));
        char *block = out + std::size_t(first) * stride;
        for (std::size_t p = 0; p < kinds.size(); ++p) {
            const qint32 param = qint32(p);
            switch (values.Width()) {
            case sw_8: ScatterAs(kinds[p], values.Column8(param) + first, count, block + offsets[p], stride); break;
            case sw_16: ScatterAs(kinds[p], values.Column16(param) + first, count, block + offsets[p], stride); break;
            default: ScatterAs(kinds[p], values.Column32(param) + first, count, block + offsets[p], stride); break;
            }
        }
    }
}

} // namespace fcswriter
