/*
 * Exports in two passes: ExportGated fills a temporary file object with the chosen events and
 * parameters, then the writer picked by recType saves all of it. If the first pass returns false,
 * no writer is called.
 */
#include "document/export_data_info.h"

#include "analysis/gates/gate_event_gate.h"
#include "fcsdata/fcs_file.h"
#include "platform/error.h"

void TExportDataInfo::Assign(const IStreamPersistent &source)
{
    const auto &s = AssignSourceAs<TExportDataInfo>(source, "Invalid parameter to TExportDataInfo.assign");
    // Clearing params below would empty the source as well if both were the same object.
    if (&s == this)
        return;
    params.Clear();
    for (int i = 0; i < s.params.Count(); ++i)
        params.AddInt(s.params.GetInt(i));
    recType = s.recType;
    destFile = s.destFile;
    separator = s.separator;
    firstCell = s.firstCell;
    lastCell = s.lastCell;
    regionFormula = s.regionFormula;
    bitsToSave = s.bitsToSave;
    compensation = s.compensation;
}

bool WriteExportData(Tfcs &source, const TExportDataInfo &info, const tgatemanager &gates,
                     const std::function<bool(double)> &feedback)
{
    // Maps one pass onto half of the progress range: with offset 0.5, a fraction of 0.4 is
    // reported as 0.7. The result refers to feedback, so it must not outlive this call.
    const auto half = [&feedback](double offset) -> TExportFeedback {
        if (!feedback)
            return {};
        return [&feedback, offset](double fraction) { return feedback(offset + fraction / 2); };
    };
    Tfcs subset;
    TGateManagerEventGate gate(gates);
    if (!source.ExportGated(subset, info.firstCell, info.lastCell, info.bitsToSave, info.regionFormula, info.params,
                            info.compensation, &gate, half(0)))
        return false;
    // The writers take the subset's own numbers, not those in the request: choosing parameters 3
    // and 7 gives a subset listed as 1 and 2.
    tintlist all;
    for (int32_t p = 1; p <= subset.ParamCount; ++p)
        all.AddInt(p);
    bool written = false;
    switch (info.recType) {
    case TExportDataInfo::ek_Text:
        written = subset.ExportText(info.destFile, all, 1, subset.EventCount, info.separator, half(0.5));
        break;
    case TExportDataInfo::ek_4Quor:
        written = subset.ExportRaw(info.destFile, all, 1, subset.EventCount, QStringLiteral("4Quor"), half(0.5));
        break;
    case TExportDataInfo::ek_6Quor:
        written = subset.ExportRaw(info.destFile, all, 1, subset.EventCount, QStringLiteral("6Quor"), half(0.5));
        break;
    default:
        written = subset.SaveToFile(info.destFile, false, half(0.5));
        break;
    }
    // The answer is ignored, since the writing is already done and can no longer be stopped.
    if (written && feedback)
        feedback(1.0);
    return written;
}
