#pragma once

// The one box in which users type gate formulas (the 2D and histogram open dialogs, the
// statistics, export and batch dialogs): an editable combo box whose list offers the layout's
// aliases and the formulas entered before, which lets only formula characters be typed and
// which has the gate manager check the formula when the user leaves it.

#include "analysis/gates/gate_manager.h"

#include <QComboBox>

class TGateFormulaCombo : public QComboBox, public IGateFormulaEdit
{
    Q_OBJECT

public:
    explicit TGateFormulaCombo(QWidget *parent = nullptr);

    // Not owned; without one every key press is refused as a programming error.
    void SetGateManager(tgatemanager *manager) { m_gateManager = manager; }
    tgatemanager *GateManager() const { return m_gateManager; }

    // Whether a typed character may enter the formula. Raises
    // "You did not set the usegates in parameter math form unit" without a gate manager.
    bool AcceptsChar(QChar ch) const;

    // The list shows the gate manager's formula names when it has any.
    void showPopup() override;

    // IGateFormulaEdit
    QString FormulaText() const override { return currentText(); }
    void SetFormulaItems(const QStringList &items) override;
    void FocusFormula() override;

signals:
    // The user left the box and the gate manager accepted its text.
    void formulaAccepted(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void RefreshItems();

    tgatemanager *m_gateManager = nullptr;
    bool m_validating = false; // the manager's message box takes the focus while it checks
};
