#include "analysis/ui/gate_formula_combo.h"

#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

TGateFormulaCombo::TGateFormulaCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Formulas are compared without case by the gate manager; the box must not complete
    // "1 and 2" into a remembered "1 AND 2 OR 3".
    setCompleter(nullptr);
}

bool TGateFormulaCombo::AcceptsChar(QChar ch) const
{
    if (!m_gateManager)
        throw Exception(QStringLiteral("You did not set the usegates in parameter math form unit"));
    return tgatemanager::IsGateChar(ch);
}

void TGateFormulaCombo::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Keys without a character (arrows, Home, Delete, Tab) and shortcuts edit or move; only
    // typed characters are formula text.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed) {
        try {
            for (QChar ch : text)
                if (!AcceptsChar(ch)) {
                    event->accept();
                    return;
                }
        } catch (const Exception &e) {
            event->accept();
            Notifier().Error(QStringLiteral("Cytoquill"), e.Message());
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void TGateFormulaCombo::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Opening the list, a message box or another window takes the focus for a while; the
    // user has left the box only for another control of the same window.
    const bool leftTheBox = event->reason() != Qt::PopupFocusReason &&
                            event->reason() != Qt::ActiveWindowFocusReason && !view()->isVisible();
    if (!m_gateManager || m_validating || !leftTheBox)
        return;
    m_validating = true;
    bool valid = false;
    try {
        valid = m_gateManager->isValidGate(this);
    } catch (const Exception &e) {
        Notifier().Error(QStringLiteral("Cytoquill"), e.Message());
    }
    m_validating = false;
    if (valid)
        emit formulaAccepted(currentText());
}

void TGateFormulaCombo::showPopup()
{
    RefreshItems();
    QComboBox::showPopup();
}

void TGateFormulaCombo::RefreshItems()
{
    if (!m_gateManager)
        return;
    QStringList names;
    m_gateManager->GetFormulaNames(names);
    if (!names.isEmpty())
        SetFormulaItems(names);
}

void TGateFormulaCombo::SetFormulaItems(const QStringList &items)
{
    // Replacing the items must not replace what the user typed.
    const QString text = currentText();
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setEditText(text);
}

void TGateFormulaCombo::FocusFormula()
{
    setFocus(Qt::OtherFocusReason);
    if (lineEdit())
        lineEdit()->selectAll();
}
