#pragma once

// The parameter-math dialogs: the item dialog (TParameterMathForm), which edits one math item
// for one data file and also serves the single calculation, and the sequence dialog
// (Tmathformulaform), which edits a working copy of a layout's sequence. EditSequence and
// PerformSingleCalculation run them over a layout's math manager.

#include "analysis/parammath/math_item.h"
#include "foundation/typed_lists.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class IBaseLayout;
class ILayoutWithFcsFiles;
class TGateFormulaCombo;
class TMathManager;
class TParamLabelSetList;
class TUserOptions;
class Tfcs;
class tCompensationManager;
class tgatemanager;

class TParameterMathForm : public QDialog
{
    Q_OBJECT

public:
    explicit TParameterMathForm(QWidget *parent = nullptr);
    ~TParameterMathForm() override;

    // Given first (not owned).
    TUserOptions *UserOptions = nullptr;
    tgatemanager *GateManager = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;

    // Raises "Cannot assign FCS to tParameterMathForm when useroptions is NIL" without user
    // options. Fills the parameter boxes ("New", then "#n: title") and the caption.
    void SetFcs(const Tfcs &file);
    // "None" and each set's description; a new item keeps "None".
    void SetCompensationManager(const tCompensationManager *manager);
    // 1: the button reads "Calculate"; anything else: "OK".
    void SetButtonMode(int mode);
    // Shows the item, its region and compensation too; a parameter the file lacks leaves its
    // box on no entry (the item's value is kept).
    void LoadItem(const TMathItem &item);
    // Raises "useGates was not set before calling parameterMathform.execute." without a gate
    // manager; true unless cancelled.
    bool Execute();
    // The item as the dialog shows it (its constant checked on OK).
    const TMathItem &Item();

    // ---- the controls -----------------------------------------------------------------------
    QComboBox *comOutputParam = nullptr;
    QLabel *lblOutputName = nullptr;
    QLineEdit *edtOutputName = nullptr;
    TGateFormulaCombo *comGateFormula = nullptr;
    QComboBox *cmbComp = nullptr;
    QRadioButton *rbSimple = nullptr;
    QRadioButton *rbFormula = nullptr;
    QComboBox *comFirstInputParam = nullptr;
    QComboBox *comOperation = nullptr;
    QComboBox *comSecondInputParam = nullptr;
    QLabel *lblConst = nullptr;
    QLineEdit *edtConstant = nullptr;
    QPlainTextEdit *memFormula = nullptr;
    QPushButton *btnCalc = nullptr;
    QPushButton *btnCancel = nullptr;

    // OK (or "Calculate"): a constant that is no number is refused with its message and the
    // dialog stays open.
    void accept() override;

private:
    void UpdateVisibility();
    void ReadItem();

    TMathItemCollection m_items; // the one item being edited
    int m_paramCount = 0;
    tintlist m_compIds;
};

class Tmathformulaform : public QDialog
{
    Q_OBJECT

public:
    explicit Tmathformulaform(QWidget *parent = nullptr);
    ~Tmathformulaform() override;

    // Raises "Invalid layout assigned to Tmathformulaform.setOnLayout" unless the layout offers
    // IBaseLayout and ILayoutWithFcsFiles.
    void setOnLayout(QObject *layout);
    void SetSequence(const TMathItemCollection &list);
    const TMathItemCollection &Sequence() const { return m_list; }
    void SetPerformOnLoad(bool value);
    bool PerformOnLoad() const;
    void SetCompensationManager(const tCompensationManager *manager) { m_compensation = manager; }
    // While filling, the check box does not count as a change; ending fills the list.
    void BeginFilling() { m_filling = true; }
    void EndFilling();
    bool Execute();

    QListWidget *formlistbox = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnPerform = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QCheckBox *chkPerformOnLoad = nullptr;

    void NewClicked();
    void EditClicked();
    void DeleteClicked();
    void PerformClicked();

private:
    void FillList();
    // An item dialog set up for the file.
    void SetUpItemForm(TParameterMathForm &form, const Tfcs &file) const;

    QObject *m_layoutObject = nullptr;
    IBaseLayout *m_layout = nullptr;
    ILayoutWithFcsFiles *m_files = nullptr;
    const tCompensationManager *m_compensation = nullptr;
    TMathItemCollection m_list;
    bool m_filling = false;
};

// The sequence dialog over the manager's list; on OK the manager takes the new list with one
// undo step.
void EditSequence(TMathManager &manager, QObject *layout, QWidget *parent);
// The item dialog for one file; on OK the item runs on the file (one undo step on success).
void PerformSingleCalculation(TMathManager &manager, Tfcs &file, tgatemanager *gates, QObject *layout,
                              QWidget *parent);
