// Calibration lists come from ".cal" files and layout files: a component stream of a
// TChannelCalibrationWrapper. Whatever is read must convert values without failing.
#include "analysis/statistics/calibration.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    TChannelCalibrationWrapper wrapper;
    try {
        ReadComponentStreamInto(buffer, wrapper);
    } catch (const Exception &) {
        return 0;
    }
    for (int i = 0; i < wrapper.ccColl.Count(); ++i) {
        const TChannelCalibrationItem *c = wrapper.ccColl.GetItem(i);
        volatile double v = c->Convert(0) + c->Convert(1000) + c->Convert(-1);
        (void)v;
        (void)wrapper.ccColl.InUseFor(c->forParm);
    }
    return 0;
}
