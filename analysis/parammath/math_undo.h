#pragma once

// Undo items of parameter math.

#include "analysis/parammath/math_item.h"
#include "foundation/typed_lists.h"
#include "foundation/undo.h"

#include <QStringList>

class Tfcs;
class IBaseLayout;
class ILayoutWithFcsFiles;
class TMathManager;

// One item computed on one data file: the file's state before, restored by Undo. A new
// parameter is taken away again by deleting the parameters above the count the file had, so
// undo never deletes a parameter it did not add; an overwritten parameter gets its values,
// width and range back. The file is kept by the data-file manager's internal identifier when
// the manager knows it (it may have been closed and kept for undo meanwhile).
class TUndoFcsParameterChange final : public TUndoableItem
{
public:
    TUndoFcsParameterChange() : TUndoableItem(QStringLiteral("Parameter change")) {}

    // Raises "error in setting onlayout in TUndoFcsParameterChange." unless the layout offers
    // ILayoutWithFcsFiles.
    void SetOnLayout(IBaseLayout *layout);
    // Takes the snapshot; outputParm 0 for a change that adds a parameter.
    void Record(Tfcs &fcs, int32_t outputParm);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoFcsParameterChange"); }

    Tfcs *File() const;
    int32_t OutputParm() const { return m_outputParm; }

private:
    ILayoutWithFcsFiles *m_files = nullptr;
    int32_t m_fcsId = -1;
    Tfcs *m_fcs = nullptr;
    bool m_modified = false;
    int32_t m_outputParm = 0;
    int32_t m_paramCount = 0;
    tintlist m_values;
    QStringList m_keywords;
    int32_t m_bits = 0;
    int32_t m_rangeBits = 0;
};

class TUndoFormulaSequenceChange final : public TUndoableItem
{
public:
    TUndoFormulaSequenceChange() : TUndoableItem(QStringLiteral("Parameter math sequence change")) {}
    // Copies the manager's list (and its performOnLoad) as they are now.
    void Record(TMathManager &manager);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoFormulaSequenceChange"); }

private:
    TMathManager *m_manager = nullptr;
    TMathItemCollection m_list;
    bool m_performOnLoad = false;
};
