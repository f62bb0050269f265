// The "FCS Manager" stream of a layout file: items, links and embedded FCS files read from
// untrusted bytes. Links are resolved against a folder that does not exist. What was read is
// written back (the kept bytes of embedded files that could not be read included), and what
// was written must read again.

#include "fcsdata/fcs_manager.h"

#include "platform/error.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kBase = QStringLiteral("/nonexistent-cytoquill-fuzz/");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    TfcsManager manager;
    try {
        manager.LoadFromStorageStream(buffer, kBase);
        for (int i = 0; i < manager.Count(); ++i)
            if (Tfcs *fcs = manager.FcsOfId(manager.IdAtIndex(i)))
                (void)fcs->GetValue(fcs->EventCount, fcs->ParamCount);
    } catch (const Exception &) {
        manager.FreeAll();
        return 0;
    }
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    try {
        manager.SaveToStorageStream(saved, kBase);
    } catch (const Exception &) {
        manager.FreeAll();
        return 0; // a file the writer refuses (an unknown $DATATYPE, for one)
    }
    manager.FreeAll();
    saved.close();
    saved.open(QIODevice::ReadOnly);
    TfcsManager again;
    try {
        again.LoadFromStorageStream(saved, kBase);
    } catch (const Exception &) {
        std::abort(); // the manager wrote a stream it cannot read
    }
    again.FreeAll();
    return 0;
}
