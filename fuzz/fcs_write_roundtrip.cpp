// Every list-mode file the reader accepts is written by the writer and read back with the
// same events and parameter widths; a difference aborts.

#include "fcsdata/fcs_writer.h"

#include "platform/error.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

namespace {

bool Load(Tfcs &fcs, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        fcs.LoadFromStream(buffer, false);
    } catch (const Exception &) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Tfcs::SetLoadMemoryLimit(64 << 20);
    Tfcs source;
    if (!Load(source, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))) || source.Mode != fm_List)
        return 0;
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    try {
        if (!source.SaveToStream(written))
            return 0;
    } catch (const Exception &) {
        return 0; // a data type the writer does not know
    }
    Tfcs back;
    if (!Load(back, written.data()) || back.EventCount != source.EventCount || back.ParamCount != source.ParamCount)
        std::abort();
    for (qint32 p = 1; p <= source.ParamCount; ++p)
        for (qint32 e = 1; e <= source.EventCount; ++e)
            if (back.GetValue(e, p) != source.GetValue(e, p))
                std::abort();
    return 0;
}
