// A layout's batch-tracking list comes from layout files.
#include "batch/tracking/batch_track.h"
#include "foundation/validation_messages.h"
#include "platform/error.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TBatchTrackColl list;
    try {
        list.SetStreamBytes(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    } catch (const Exception &) {
        return 0;
    }
    TMsgClassList messages;
    list.AddValidationMessages(messages);
    for (int i = 0; i < list.Count(); ++i) {
        TBatchTrackItem *item = list.Items(i);
        item->getName();
        item->description();
        item->addValidationMessages(messages);
    }
    const QByteArray again = list.StreamBytes();
    TBatchTrackColl back;
    back.SetStreamBytes(again);
    if (back.StreamBytes() != again)
        __builtin_trap();
    return 0;
}
