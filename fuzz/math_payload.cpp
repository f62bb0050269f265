// A parameter-math payload (".fcf" files, the "Math Manager" storage of layouts) is outside
// input: any bytes must end in a sequence or an Exception. The items read are then described
// and computed on a small data file, so that whatever a file holds (parameter numbers,
// formulas, operations) ends in values or an Exception too.

#include "analysis/parammath/math_manager.h"
#include "fcsdata/fcs_file.h"

#include <QBuffer>
#include <QByteArray>

namespace {

void FillFile(Tfcs &fcs)
{
    fcs.EventCount = 8;
    fcs.InitNew(3, 16);
    fcs.AllocateValues(fcs.EventCount, 3, sw_16);
    for (qint32 p = 0; p < 3; ++p)
        for (qint32 e = 0; e < fcs.EventCount; ++e)
            fcs.Values.Set(e, p, (e * 37 + p * 11) % 1000);
    fcs.CalcAllGateValues();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TMathManager manager;
    try {
        manager.LoadFromPayload(buffer);
    } catch (const Exception &) {
        return 0;
    }
    Tfcs fcs;
    FillFile(fcs);
    for (int i = 0; i < manager.mathList().Count() && i < 8; ++i) {
        const TMathItem &item = manager.mathList().Items(i);
        (void)item.Description();
        try {
            manager.EvaluateItem(fcs, item, nullptr);
        } catch (const Exception &) {
        }
    }
    return 0;
}
