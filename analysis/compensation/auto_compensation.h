#pragma once

#include "analysis/compensation/compensation_item.h"
#include "foundation/shared_types.h"
#include "platform/error.h"

#include <QString>
#include <memory>
#include <vector>

class QObject;
class Tfcs;
class tgatemanager;
class ILayoutWithFcsFiles;

// A run of the automatic calculator that cannot give sound factors.
CQ_DECLARE_EXCEPTION(EAutoCompensation, Exception);

// One single-stain control: the dye meant for parameter Parameter (1-based), its stained file
// and optionally an unstained file for the background, each with the gate formula that
// selects the events to use (empty: every event).
class tAutoCompensationInfo
{
public:
    QString UnstainedFile;
    QString UnstainedGate;
    QString StainedFile;
    QString StainedGate;
    int32_t Parameter = 0;

    // The file fields and Parameter; not the layout or the gate manager.
    void Assign(const tAutoCompensationInfo &source);

    // The layout must offer ILayoutWithFcsFiles, else "onLayout does not support
    // IlayoutWithFcsFiles in tAutoCompensationInfo.setOnLayout".
    void SetOnLayout(QObject *layout);
    ILayoutWithFcsFiles *Layout() const { return m_files; }
    void SetGateManager(const tgatemanager *gates) { m_gates = gates; }

    // Mean linear value of every parameter over the events of the file that pass the gate
    // formula (raw, uncompensated values); all zeros when none passes.
    tDoubleArray MeanVector(const Tfcs &file, const QString &gateFormula) const;
    // The unstained file's mean in Parameter; 0 without a file or when it does not open.
    double UnstainedMean() const;
    // The stained file's mean vector; raises EAutoCompensation when the file does not open.
    tDoubleArray StainedMeans() const;

private:
    ILayoutWithFcsFiles *m_files = nullptr;
    const tgatemanager *m_gates = nullptr;
};

// Owns its controls, in order.
class tAutoCompensationInfoList
{
public:
    int Count() const { return int(m_items.size()); }
    tAutoCompensationInfo &Add();
    // nullptr outside 0..Count-1.
    tAutoCompensationInfo *Item(int index) const;
    // Index of the last control for the parameter, or -1.
    int IndexOfParameter(int32_t parameter) const;
    // Copies of every control of the other list.
    void SetInfoList(const tAutoCompensationInfoList &source);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<tAutoCompensationInfo>> m_items;
};

// Told of the calculator's progress, one step per control file read; asked before each file
// whether the user gave up.
class IAutoCompensationFeedback
{
public:
    virtual ~IAutoCompensationFeedback() = default;
    virtual void Started(int fileCount) = 0;
    virtual void FileDone(int done) = 0;
    virtual bool Cancelled() = 0;
};

// Spillover terms from single-stain controls. For n controls with parameters p_k, the spill
// matrix M[i][j] = (stained mean of control i in p_j) - (background of control j) is
// normalised row by row to A (1 on the diagonal, M[r][c] / (sum of row r) elsewhere: the
// whole row sum, not the control's own signal) and inverted to B; each ordered pair of
// controls with different parameters gives the term source p_i, target p_j, SubPerc
// -B[i][j], active. A row sum of 0, a singular or an ill-conditioned A stops the run with
// EAutoCompensation before the result is touched.
class tAutoCompensationCalculator
{
public:
    // "onLayout does not support IlayoutWithFcsFiles in tAutoCompensationCalculator.setOnLayout"
    // when the layout does not offer the data-file services.
    void SetOnLayout(QObject *layout);
    void SetGateManager(const tgatemanager *gates) { m_gates = gates; }
    void SetInfoList(const tAutoCompensationInfoList &list) { m_infos.SetInfoList(list); }
    const tAutoCompensationInfoList &InfoList() const { return m_infos; }

    // Not owned; nullptr (the default) runs without reports.
    void SetFeedback(IAutoCompensationFeedback *feedback) { m_feedback = feedback; }

    // Raises "Cannot calculateCompItems before setting required objects" without gate
    // manager or layout. A run the feedback cancels stops before the next file, leaves the
    // result as it was and returns false.
    bool calculateCompItems();
    const tCompensationCollection &Result() const { return m_result; }

    // The largest 1-norm condition number of A accepted.
    static constexpr double MaxCondition = 1e10;

private:
    QObject *m_layout = nullptr;
    const tgatemanager *m_gates = nullptr;
    tAutoCompensationInfoList m_infos;
    tCompensationCollection m_result;
    IAutoCompensationFeedback *m_feedback = nullptr;
};
