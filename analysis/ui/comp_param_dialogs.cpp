/*
 * Asks for a target parameter, or for a source with its percentage, and refuses numbers already
 * taken. TParamChooser keeps the parameter in a number field and a name list at once and answers
 * from the one in use, so both dialogs work in plain numbers. A caller sets the display and the
 * used numbers, then calls SetAddMode or SetEditMode, then Execute. The accept overrides do the
 * checking and fill m_result just before closing, so results count only after Execute returns
 * true.
 */
#include "analysis/ui/comp_param_dialogs.h"

#include "analysis/ui/format_spin_box.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");
// Limits the number field; the list is bounded by the names it was given.
constexpr int kMaxParameter = 500;

QString NoNamesText()
{
    return QStringLiteral("Cannot set mode to name without setting parmNames first");
}

QHBoxLayout *OkCancelRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

// Used numbers 1, 2 and 4 give 3, and an empty list gives 1. Order, duplicates and entries below 1
// do not matter.
int SmallestFreeNumber(const QList<int> &used)
{
    int number = 1;
    while (used.contains(number))
        ++number;
    return number;
}

// --- parameter field ---------------------------------------------------------------------------

TParamChooser::TParamChooser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edtNumber = new QSpinBox(this);
    edtNumber->setRange(1, kMaxParameter);
    edtNumber->setMinimumWidth(80);
    cmbName = new QComboBox(this);
    cmbName->setMinimumWidth(180);
    cmbName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Matches the starting m_mode of 0.
    cmbName->hide();
    layout->addWidget(edtNumber);
    layout->addWidget(cmbName);
    layout->addStretch(1);
}

// Number() reads the control that m_mode selects, so the number is fetched before the switch and
// put back after it. With no name chosen it is 0, which the number field raises to 1. Any mode
// other than 1 counts as 0.
void TParamChooser::SetDisplayMode(int mode)
{
    const int number = Number();
    m_mode = mode == 1 ? 1 : 0;
    edtNumber->setVisible(m_mode == 0);
    cmbName->setVisible(m_mode == 1);
    SetNumber(number);
}

// Filling an empty combo box makes Qt select the first entry, so the number is saved beforehand
// and set again.
void TParamChooser::SetParamNames(const QStringList &names)
{
    const int number = Number();
    m_names = names;
    cmbName->clear();
    cmbName->addItems(names);
    SetNumber(number);
}

// An empty selection has index -1 and so gives 0, which the dialogs take as no choice.
int TParamChooser::Number() const
{
    if (m_mode == 1)
        return cmbName->currentIndex() + 1;
    return edtNumber->value();
}

// Sets both controls, so a later mode switch finds the same parameter. With 8 names, number 12
// clears the list's selection, and in name mode Number() then returns 0.
void TParamChooser::SetNumber(int number)
{
    edtNumber->setValue(number);
    // A number past the data file's parameters selects nothing in the list.
    cmbName->setCurrentIndex(number >= 1 && number <= cmbName->count() ? number - 1 : -1);
}

void TParamChooser::SelectForInput()
{
    if (m_mode == 1) {
        cmbName->setFocus();
        return;
    }
    edtNumber->setFocus();
    edtNumber->selectAll();
}

// --- target ------------------------------------------------------------------------------------

TaddEditCompTargetForm::TaddEditCompTargetForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Edit Target"));
    lblNumber = new QLabel(QStringLiteral("Target Parameter Number"), this);
    chooser = new TParamChooser(this);
    lblNumber->setBuddy(chooser->edtNumber);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblNumber);
    layout->addWidget(chooser);
    layout->addSpacing(8);
    layout->addLayout(OkCancelRow(btnOK, btnCancel));
    connect(btnOK, &QPushButton::clicked, this, &TaddEditCompTargetForm::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Needs SetUsedNumbers first, because the proposal is computed from m_used here. With m_editing at
// 0, no used number is exempt from the duplicate check.
void TaddEditCompTargetForm::SetAddMode()
{
    setWindowTitle(QStringLiteral("Add Target"));
    m_editing = 0;
    chooser->SetNumber(SmallestFreeNumber(m_used));
}

// m_editing exempts this target from the duplicate check, so OK without a change is accepted.
void TaddEditCompTargetForm::SetEditMode(int target)
{
    setWindowTitle(QStringLiteral("Edit Target"));
    m_editing = target;
    chooser->SetNumber(target);
}

// Names and mode may be set in either order, since they are checked together here, before the
// dialog is shown.
bool TaddEditCompTargetForm::Execute()
{
    if (chooser->DisplayMode() == 1 && !chooser->HasNames())
        throw Exception(NoNamesText());
    chooser->SelectForInput();
    return exec() == QDialog::Accepted;
}

void TaddEditCompTargetForm::accept()
{
    const int number = chooser->Number();
    // Reached in name mode with nothing selected; the number field starts at 1.
    if (number < 1) {
        chooser->SelectForInput();
        return;
    }
    // With 1, 2 and 3 used while 2 is edited, 2 passes, and 3 is refused with 4 offered in its
    // place.
    if (number != m_editing && m_used.contains(number)) {
        Notifier().Error(kCaption, QStringLiteral("A Target for parameter #%1 already exists").arg(number));
        chooser->SetNumber(SmallestFreeNumber(m_used));
        chooser->SelectForInput();
        return;
    }
    m_result = number;
    QDialog::accept();
}

// --- source ------------------------------------------------------------------------------------

TAddEditCompSourceForm::TAddEditCompSourceForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Edit Compensation Source"));
    lblTarget = new QLabel(QStringLiteral("Target Parameter:"), this);
    lblTargetValue = new QLabel(this);
    lblTargetValue->setTextFormat(Qt::PlainText);
    lblSource = new QLabel(QStringLiteral("Source Parameter"), this);
    chooser = new TParamChooser(this);
    lblSource->setBuddy(chooser->edtNumber);
    lblPercent = new QLabel(QStringLiteral("Subtract %"), this);
    edtPercent = new TFormatSpinBox(QStringLiteral("#0.0###"), -1e6, 1e6, this);
    edtPercent->setMinimumWidth(110);
    lblPercent->setBuddy(edtPercent);
    chkActive = new QCheckBox(QStringLiteral("Active"), this);
    chkActive->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(lblTarget, 0, 0);
    grid->addWidget(lblTargetValue, 0, 1);
    grid->addWidget(lblSource, 1, 0);
    grid->addWidget(chooser, 1, 1);
    grid->addWidget(lblPercent, 2, 0);
    grid->addWidget(edtPercent, 2, 1, Qt::AlignLeft);
    grid->addWidget(chkActive, 3, 1);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(OkCancelRow(btnOK, btnCancel));
    connect(btnOK, &QPushButton::clicked, this, &TAddEditCompSourceForm::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddEditCompSourceForm::SetDisplayMode(int mode)
{
    chooser->SetDisplayMode(mode);
}

void TAddEditCompSourceForm::SetParamNames(const QStringList &names)
{
    chooser->SetParamNames(names);
}

// accept checks against the number and returns it in the record; the text is for display.
void TAddEditCompSourceForm::SetTarget(int target, const QString &text)
{
    m_target = target;
    lblTargetValue->setText(text);
}

void TAddEditCompSourceForm::SetAddMode()
{
    setWindowTitle(QStringLiteral("Add Compensation Source"));
    m_editing = 0;
    chooser->SetNumber(SmallestFreeNumber(m_used));
    edtPercent->setValue(0);
    chkActive->setChecked(true);
}

// A place-holder leaves m_editing at 0, so its new source is checked as in add mode. SubPerc is a
// fraction: 0.125 is shown as 12.5.
void TAddEditCompSourceForm::SetEditMode(const tCompensationItemRec &rec)
{
    setWindowTitle(QStringLiteral("Edit Compensation Source"));
    m_editing = rec.Source > 0 ? rec.Source : 0;
    chooser->SetNumber(rec.Source > 0 ? rec.Source : SmallestFreeNumber(m_used));
    edtPercent->setValue(rec.SubPerc * 100);
    chkActive->setChecked(rec.Active);
}

bool TAddEditCompSourceForm::Execute()
{
    if (chooser->DisplayMode() == 1 && !chooser->HasNames())
        throw Exception(NoNamesText());
    chooser->SelectForInput();
    return exec() == QDialog::Accepted;
}

// Each failed check returns with the dialog open and m_result untouched.
void TAddEditCompSourceForm::accept()
{
    const int number = chooser->Number();
    if (number < 1) {
        chooser->SelectForInput();
        return;
    }
    // A source may occur once per target. Unlike in the target dialog, the entered number stays in
    // place for the user to correct.
    if (number != m_editing && m_used.contains(number)) {
        Notifier().Error(kCaption, QStringLiteral("Source Parameter #%1 already exists for Target Parameter #%2")
                                       .arg(number)
                                       .arg(m_target));
        chooser->SelectForInput();
        return;
    }
    if (number == m_target) {
        Notifier().Error(kCaption, QStringLiteral("Source parameter cannot be the same as Target parameter"));
        chooser->SelectForInput();
        return;
    }
    // The field's text may not have been taken yet when OK is pressed by the Enter key.
    edtPercent->interpretText();
    m_result.Source = number;
    m_result.Target = m_target;
    m_result.Active = chkActive->isChecked();
    // Turns the percentage back into a fraction, 12.5 into 0.125.
    m_result.SubPerc = edtPercent->value() / 100;
    QDialog::accept();
}
