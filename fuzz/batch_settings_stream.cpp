// A layout's batch settings come from layout files.
#include "batch/settings/batch_process_item.h"
#include "platform/error.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TBatchProcessItem item;
    try {
        item.SetStreamBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const Exception &) {
        return 0;
    }
    // What was read is written and read again unchanged.
    const QByteArray again = item.StreamBytes();
    TBatchProcessItem back;
    back.SetStreamBytes(again);
    if (back.StreamBytes() != again)
        __builtin_trap();
    return 0;
}
