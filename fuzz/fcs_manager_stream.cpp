// The "FCS Manager" stream of a layout file: items, links and embedded FCS files read from
// untrusted bytes. Links are resolved against a folder that does not exist.

#include "fcsdata/fcs_manager.h"

#include "platform/error.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    TfcsManager manager;
    try {
        manager.LoadFromStorageStream(buffer, QStringLiteral("/nonexistent-cytoquill-fuzz/"));
        for (int i = 0; i < manager.Count(); ++i)
            if (Tfcs *fcs = manager.FcsOfId(manager.IdAtIndex(i)))
                (void)fcs->GetValue(fcs->EventCount, fcs->ParamCount);
    } catch (const Exception &) {
    }
    manager.FreeAll();
    return 0;
}
