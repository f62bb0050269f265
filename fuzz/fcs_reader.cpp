// Feeds arbitrary bytes to the FCS reader: full loads and header-only loads must end in a
// result or an Exception, never in a crash, a sanitizer report or an out-of-memory.

#include "fcsdata/fcs_file.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
void Exercise(Tfcs &fcs)
{
    if (fcs.EventCount < 1 || fcs.ParamCount < 1)
        return;
    tCell cell;
    try {
        fcs.getwholecell(1, cell);
        fcs.getwholecell(fcs.EventCount, cell);
    } catch (const Exception &) {
    }
    volatile qint32 sink = fcs.GetValue(fcs.EventCount, fcs.ParamCount);
    (void)sink;
}

void Load(const QByteArray &bytes, bool headerOnly)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Tfcs fcs;
    try {
        fcs.LoadFromStream(buffer, headerOnly);
        Exercise(fcs);
    } catch (const Exception &) {
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No load limit of its own: a load allocates no more than the bytes it is given can fill,
    // so claims of billions of events in a few bytes stay within the fuzzer's memory limit.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Load(bytes, false);
    Load(bytes, true);
    return 0;
}
