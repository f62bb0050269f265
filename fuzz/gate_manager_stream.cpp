// The gate manager's stream (layouts, region files) and the version-1 region reader are outside
// input: any bytes must end in a gate list or an Exception, never a crash or a runaway allocation.

#include "analysis/gates/gate_manager.h"

#include <QBuffer>
#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        tgatemanager gm;
        QByteArray copy = bytes;
        QBuffer b(&copy);
        b.open(QIODevice::ReadOnly);
        try {
            gm.LoadFromStream(b);
            gm.RebuildAllGateBits();
            for (int i = 0; i < gm.GetGateCount(); ++i)
                (void)gm.MyGateList.GetGate(i)->GetDescription();
        } catch (const Exception &) {
        }
    }
    {
        tgatemanager gm;
        QByteArray copy = bytes;
        QBuffer b(&copy);
        b.open(QIODevice::ReadOnly);
        try {
            gm.LoadV1Regions(b);
        } catch (const Exception &) {
        }
    }
    return 0;
}
