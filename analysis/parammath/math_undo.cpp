/*
 * Takes a snapshot before a parameter math change and puts it back on Undo, one item type for a
 * data file, the other for the manager's formula list. Record must run before the change, since
 * Undo measures the file against the recorded parameter count. SetOnLayout must come before
 * Record, or the file is remembered by pointer alone and no change is notified.
 */
#include "analysis/parammath/math_undo.h"

#include "analysis/parammath/math_manager.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/layout_interfaces.h"

void TUndoFcsParameterChange::SetOnLayout(IBaseLayout *layout)
{
    m_files = QueryLayoutInterface<ILayoutWithFcsFiles>(layout);
    if (!m_files)
        throw Exception(QStringLiteral("error in setting onlayout in TUndoFcsParameterChange."));
}

void TUndoFcsParameterChange::Record(Tfcs &fcs, int32_t outputParm)
{
    m_fcs = &fcs;
    TfcsManager *manager = m_files ? m_files->GetFcsList() : nullptr;
    m_fcsId = manager ? manager->IdOfFcs(&fcs) : -1;
    m_modified = fcs.Modified;
    m_outputParm = outputParm;
    m_paramCount = fcs.ParamCount;
    m_keywords = fcs.Keywords;
    m_values.Clear();
    // Parameter numbers are 1-based and Parameters.Get is 0-based. For outputParm 0 there is
    // nothing to overwrite, so no values are kept.
    if (outputParm >= 1 && outputParm <= fcs.Parameters.Count()) {
        fcs.GetParameterValues(outputParm, m_values);
        m_bits = fcs.Parameters.Get(outputParm - 1)->Bits;
        m_rangeBits = fcs.Parameters.Get(outputParm - 1)->RangeBits;
    }
}

Tfcs *TUndoFcsParameterChange::File() const
{
    TfcsManager *manager = m_files ? m_files->GetFcsList() : nullptr;
    // With a positive identifier the manager's answer is final, even when it is null, so the
    // stored pointer is not used for a file the manager no longer has.
    if (manager && m_fcsId > 0)
        return manager->FcsOfId(m_fcsId);
    return m_fcs;
}

void TUndoFcsParameterChange::Undo()
{
    Tfcs *fcs = File();
    if (!fcs)
        throw Exception(QStringLiteral("The data file of this parameter change is no longer open"));
    if (m_outputParm == 0) {
        // Deletes from the end, so the original parameters keep their numbers: recorded 8 and now
        // 10 removes 10, then 9.
        while (fcs->ParamCount > m_paramCount)
            fcs->DeleteParameter(fcs->ParamCount);
    } else if (m_outputParm <= fcs->Parameters.Count()) {
        TFCSDataParm *parm = fcs->Parameters.Get(m_outputParm - 1);
        parm->Bits = m_bits;
        parm->RangeBits = m_rangeBits;
        fcs->UpdateRanges();
        fcs->SetParameterValues(m_outputParm, m_values);
    }
    // The keywords describe the parameters: they go back only onto the parameters they were
    // taken from.
    if (fcs->ParamCount == m_paramCount) {
        fcs->SetKeywords(m_keywords);
        fcs->UpdateParamScales();
    }
    fcs->Modified = m_modified;
    if (m_files)
        m_files->NotifyFileChanged(fcs, true, nullptr);
}

void TUndoFormulaSequenceChange::Record(TMathManager &manager)
{
    m_manager = &manager;
    m_list.Assign(manager.mathList());
    m_performOnLoad = manager.performOnLoad;
}

void TUndoFormulaSequenceChange::Undo()
{
    if (!m_manager)
        return;
    m_manager->SetmathList(m_list);
    m_manager->performOnLoad = m_performOnLoad;
}
