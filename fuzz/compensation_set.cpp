// Reads a compensation set's component stream (the "Comp" stream of a set's storage) from
// arbitrary bytes; a set that reads is written and read back the same and applied to a few
// events of every kind of parameter, per event and in bulk.
#include "analysis/compensation/compensation.h"
#include "fcsdata/fcs_value_matrix.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

void Apply(const tCompensation &set)
{
    const tRangeArr ranges{10, 8, 16, 1, 0, 24, 10};
    const tScaleArr scales{scl_log4, scl_lin, scl_log3, scl_log4, scl_log3, scl_log4, scl_unknown};
    const int params = int(ranges.size()), events = 4;
    TFcsValueMatrix values, comp;
    TFcsByteMatrix bytes, compBytes;
    values.Allocate(events, params, sw_32);
    comp.Allocate(events, params, sw_32);
    bytes.Allocate(events, params);
    compBytes.Allocate(events, params);
    for (int e = 0; e < events; ++e)
        for (int p = 0; p < params; ++p)
            values.Set(e, p, (e * 977 + p * 131) & ((1 << ranges[p]) - 1));
    set.CompensateMatrices({values, bytes, ranges, scales, comp, compBytes});
    tCell in, out;
    in.count = params;
    in.range = ranges;
    in.scale = scales;
    in.value = TCellValArr(params, 5);
    in.gateValue = tGateValArr(params, 0);
    set.CompensateEvent(in, tBoolArr(params, true), out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    tCompensation set;
    try {
        ReadComponentStreamInto(device, set);
    } catch (const Exception &) {
        return 0;
    }
    QByteArray again = ComponentStreamBytes(set);
    QBuffer second(&again);
    second.open(QIODevice::ReadOnly);
    tCompensation copy;
    ReadComponentStreamInto(second, copy);
    if (ComponentStreamBytes(copy) != again) // bytes, not SameAs: NaN factors compare unequal
        __builtin_trap();
    Apply(set);
    return 0;
}
