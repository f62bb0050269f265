#pragma once

// The concentration calculator: on its page "Individual" it computes the volume analysed and
// the concentration of one population of one data file; on its page "Stats Window Setup" it
// edits the layout's concentration settings (TConcCalcData), which the caller takes after OK.

#include "analysis/overlays/concentration.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TGateFormulaCombo;
class TUserOptions;
class Tfcs;
class tgatemanager;

class TConcCalcForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit TConcCalcForm2(QWidget *parent = nullptr);
    ~TConcCalcForm2() override;

    // Not owned; given before the dialog runs.
    tgatemanager *GateManager = nullptr;
    TUserOptions *UserOptions = nullptr;

    // "File to analyze:" lists each file's name; the first is selected.
    void SetFcsList(const std::vector<Tfcs *> &files);
    // A copy of the layout's settings, shown on "Stats Window Setup".
    void SetConcData(const TConcCalcData &data);
    // The settings as the page shows them: None, beads (formula, concentration) or time (flow
    // rate). A bead concentration that is no number raises the conversion error.
    TConcCalcData ConcData() const;
    // Raises "TConcCalcform2.execute was called without useGates being set" or "... without
    // fcsList being set"; shows the selected file's times; true for OK.
    bool Execute();

    // ---- the controls and what they run -----------------------------------------------------
    QTabWidget *pages = nullptr;
    // Individual
    QComboBox *comFile = nullptr;
    QLineEdit *edtStartTime = nullptr;
    QLineEdit *edtEndTime = nullptr;
    QSpinBox *nedHours = nullptr;
    QSpinBox *nedMinutes = nullptr;
    QSpinBox *nedSeconds = nullptr;
    TGateFormulaCombo *comRegion = nullptr;
    QRadioButton *rbIndBeads = nullptr;
    QRadioButton *rbIndTime = nullptr;
    TGateFormulaCombo *comIndBeadGate = nullptr;
    QLineEdit *edtIndBeadConc = nullptr;
    QLineEdit *edtIndFlowRate = nullptr;
    QPushButton *btnCalculate = nullptr;
    QLineEdit *edtVolume = nullptr;
    QLineEdit *edtConcentration = nullptr;
    // Stats Window Setup
    QRadioButton *rbNone = nullptr;
    QRadioButton *rbBeads = nullptr;
    QRadioButton *rbTime = nullptr;
    TGateFormulaCombo *comBeadGate = nullptr;
    QLineEdit *edtBeadConc = nullptr;
    QLineEdit *edtFlowRate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void FileChanged();
    void Calculate();
    // Leaving the setup page's bead concentration: false (the message shown, the focus kept)
    // for a text that is no number; an empty field is accepted.
    bool CheckBeadConcentration();
    // OK: settings that cannot be read (a bead concentration or flow rate that is no number)
    // are refused with the conversion message and the dialog stays open.
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<Tfcs *> m_files;
    TConcCalcData m_data;
    bool m_filesSet = false;
};
