/*
 * Ties an overlay to a data file by identifier and reads that file's events together with their
 * gate membership. The file is looked up through the manager at each use, so no file pointer is
 * kept, and changes mark the owning overlay dirty. A gated read runs either at once in
 * GatedColumns or in two stages, where PrepareGatedRead fixes the inputs and ReadMembership
 * evaluates the gates. IsPreparedFor then decides whether such a result still fits the overlay.
 */
#include "analysis/overlays/fcs_overlay_side.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_sources.h"
#include "analysis/overlays/read_ahead.h"
#include "fcsdata/fcs_file.h"
#include "platform/error.h"

#include <algorithm>

void TFcsOverlaySide::AssignSide(const TFcsOverlaySide &source)
{
    // The manager has to be in place first, because UpdateFcsId asks it for the identifier. The x
    // parameter is not copied here, and the formula and compensation are stored without going
    // through Change.
    m_fcsManager = source.m_fcsManager;
    UpdateFcsId(source.GetFcs());
    m_gatestr = source.m_gatestr;
    m_gateManager = source.m_gateManager;
    m_useComp = source.m_useComp;
    m_compManager = source.m_compManager;
}

void TFcsOverlaySide::UpdateFcsId(const Tfcs *fcs)
{
    Setfcsid(m_fcsManager ? m_fcsManager->GetFcsID(fcs) : -1);
}

Tfcs *TFcsOverlaySide::GetFcs() const
{
    return m_fcsManager ? m_fcsManager->FindFcsByID(m_fcsid) : nullptr;
}

void TFcsOverlaySide::Setfcsid(int32_t id)
{
    if (id == m_fcsid)
        return;
    m_owner.dirty = true;
    // Stored before GetFcs, which looks the file up by m_fcsid.
    m_fcsid = id;
    const Tfcs *f = GetFcs();
    m_filename = f ? f->FileName : QString();
}

void TFcsOverlaySide::DetachFile()
{
    if (m_fcsid == -1)
        return;
    // Assigned directly, since Setfcsid would also replace the stored file name.
    m_fcsid = -1;
    m_owner.dirty = true;
}

void TFcsOverlaySide::SetGateStr(const QString &text)
{
    m_owner.Change(m_gatestr, text);
}

void TFcsOverlaySide::SetUseComp(int32_t id)
{
    m_owner.Change(m_useComp, id);
}

int32_t TFcsOverlaySide::LimitToFile(int32_t p) const
{
    const Tfcs *f = GetFcs();
    // Only the upper end is limited: 12 becomes 8 in a file of 8 parameters, while values below 1
    // pass through.
    return f ? std::min(p, f->ParamCount) : p;
}

void TFcsOverlaySide::SetxParm(int32_t p)
{
    if (p != m_xparm)
        m_owner.Change(m_xparm, LimitToFile(p));
}

bool TFcsOverlaySide::UsesGate(int32_t number, bool markDirty)
{
    const bool uses = m_gateManager && m_gateManager->FormulaUsesGate(m_gatestr, number);
    if (uses && markDirty)
        m_owner.dirty = true;
    return uses;
}

// Needs a gate manager, which is used without a null test. An unusable read returns empty columns
// together with an empty membership.
TGateEventColumns TFcsOverlaySide::GatedColumns(Tfcs &fcs, const std::initializer_list<int32_t> &params,
                                                TEventBitSet &passed) const
{
    passed = TEventBitSet();
    const tgateinstarr compiled = m_gateManager->CompileFormula(m_gatestr);
    const ICompensationSet *comp = m_compManager ? m_compManager->FindCompensationByID(m_useComp) : nullptr;
    // Must come before FromFcs, which is told to take compensated values. An identifier without a
    // set leaves comp null and the columns uncompensated.
    if (comp)
        fcs.SetCompensation(comp);
    TGateEventColumns columns = TGateEventColumns::FromFcs(fcs, comp != nullptr);
    // Parameters count from 1, so with 8 columns both 0 and 9 make the read unusable.
    const bool usable = columns.EventCount > 0 && std::all_of(params.begin(), params.end(), [&](int32_t p) {
                            return p >= 1 && p <= columns.ParamCount();
                        });
    if (!usable)
        return {};
    passed = m_gateManager->EvaluateFormulaBulk(compiled, columns);
    if (passed.Size() != columns.EventCount)
        throw Exception(QStringLiteral("The gate result does not match the events of ") + fcs.FileName);
    return columns;
}

std::unique_ptr<TFcsOverlaySide::TPreparedRead>
TFcsOverlaySide::PrepareGatedRead(Tfcs &fcs, const std::initializer_list<int32_t> &params, TReadAheadBatch &batch) const
{
    tgateinstarr compiled;
    if (!m_gateManager->CompileFormulaQuietly(m_gatestr, compiled))
        return nullptr;
    const ICompensationSet *comp = m_compManager ? m_compManager->FindCompensationByID(m_useComp) : nullptr;
    if (comp) {
        // Claimed before SetCompensation, so that a refusal leaves the file's compensation
        // untouched.
        if (!batch.ClaimCompensation(&fcs, comp))
            return nullptr;
        fcs.SetCompensation(comp);
    }
    auto read = std::make_unique<TPreparedRead>();
    read->file = &fcs;
    read->gates = m_gatestr;
    read->columns = TGateEventColumns::FromFcs(fcs, comp != nullptr);
    const TGateEventColumns &columns = read->columns;
    const bool usable = columns.EventCount > 0 && std::all_of(params.begin(), params.end(), [&](int32_t p) {
                            return p >= 1 && p <= columns.ParamCount();
                        });
    if (!usable)
        return nullptr;
    read->formula = m_gateManager->PrepareFormulaBulk(compiled);
    return read;
}

bool TFcsOverlaySide::IsPreparedFor(const TPreparedRead &read, const Tfcs &fcs) const
{
    // The caller has to set computed; ReadMembership does not, and a read without it is never
    // accepted.
    return read.computed && read.file == &fcs && read.gates == m_gatestr && read.columns.EventCount == fcs.EventCount;
}

// Static, so it works from the prepared read alone and not from overlay members that may have
// changed since. A size mismatch is returned as false instead of raised.
bool TFcsOverlaySide::ReadMembership(TPreparedRead &read)
{
    read.passed = read.formula.Evaluate(read.columns);
    return read.passed.Size() == read.columns.EventCount;
}

QString TFcsOverlaySide::UnexpectedError(const QString &what)
{
    return QStringLiteral("There was an unexpected error populating the %1. Please contact ").arg(what) +
           OverlaySupportAddress() + QStringLiteral(" to resolve this problem");
}
