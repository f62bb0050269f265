// Parameter label files (".lbl") are chosen by the user and come inside layout files.
#include "foundation/param_label_sets.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    TParamLabelSetList list;
    try {
        list.LoadFromStream(buffer);
    } catch (const Exception &) {
    }
    if (list.Count() > TParamLabelSetList::MaxSets || list.Current() < -1 || list.Current() >= list.Count())
        __builtin_trap();
    return 0;
}
