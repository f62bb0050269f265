// Region files (".fmr") are outside input: the manager's stream behind the 8-byte wrapper, or
// ten version-1 regions read from the start. Any bytes must end in a gate list or an
// Exception, with the gates as they were after an Exception.

#include "analysis/gates/gate_manager.h"
#include "document/region_file.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    tgatemanager gates;
    gates.CreateMarkerGate(77, 1, nullptr, false, 3, 9);
    gates.gateFormulaAliasList = {"kept=77"};
    try {
        ReadRegionFile(bytes, gates);
        gates.RebuildAllGateBits();
        for (int i = 0; i < gates.GetGateCount(); ++i)
            (void)gates.MyGateList.GetGate(i)->GetDescription();
    } catch (const Exception &) {
        if (gates.GetGateCount() != 1 || !gates.GateNumberExists(77))
            std::abort();
    }
    // Neither reader touches the aliases unless the manager's stream was read whole.
    (void)RegionFileBytes(gates);
    return 0;
}
