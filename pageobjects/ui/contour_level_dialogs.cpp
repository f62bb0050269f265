/*
 * Implements two small input dialogs that share their button helpers and one way of running.
 * Execute passes the dialog to RunDialog, which either enters the modal loop or hands the shown
 * dialog to the runner installed for its class. The level dialog checks its entry when OK is
 * clicked and closes only if Refusal returns an empty text. The increment dialog needs no such
 * check, since its spin boxes keep values within their limits. Callers set levels, ranges and
 * limits before Execute and read the getters after it returns true.
 */
#include "pageobjects/ui/contour_level_dialogs.h"

#include "platform/notify/notifier.h"
#include "platform/ui/color_combo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
const QString kErrorCaption = QStringLiteral("Error");

// One runner serves all instances of the dialog, and it stays installed until SetRunner replaces
// it. An empty one selects the modal loop.
TAddContourLevelForm::TRunner &AddRunner()
{
    static TAddContourLevelForm::TRunner runner;
    return runner;
}

TTwoDLevelsIncrementForm::TRunner &IncrementRunner()
{
    static TTwoDLevelsIncrementForm::TRunner runner;
    return runner;
}

QPushButton *Button(QDialog *dialog, const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption, dialog);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The row has no parent yet; the caller's addLayout takes ownership of it.
QHBoxLayout *ButtonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

template <class Dialog, class Runner>
bool RunDialog(Dialog &dialog, const Runner &runner)
{
    if (!runner)
        return dialog.exec() == QDialog::Accepted;
    // open() returns at once and resets the result, so a runner that returns without ending the
    // dialog makes this false, the same as Cancel.
    dialog.open();
    runner(dialog);
    return dialog.result() == QDialog::Accepted;
}
} // namespace

// ---- Add Contour Level ---------------------------------------------------------------------

TAddContourLevelForm::TAddContourLevelForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAddContourLevelForm"));
    setWindowTitle(QStringLiteral("Add Contour Level"));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    // Digits only; a number too large for a level is refused at OK with its own message.
    edtValue->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtValue));
    ccbColor = new TColorCombo(this);
    ccbColor->setObjectName(QStringLiteral("ccbColor"));
    btnOk = Button(this, QStringLiteral("OK"), "btnOk");
    btnCancel = Button(this, QStringLiteral("Cancel"), "btnCancel");
    btnOk->setDefault(true);
    btnCancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Value"), edtValue);
    form->addRow(QStringLiteral("Color"), ccbColor);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(ButtonRow(btnOk, btnCancel));

    connect(btnOk, &QPushButton::clicked, this, &TAddContourLevelForm::OkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Values and colours are searched separately, so the lists need no common order and a colour is
// refused whichever level uses it.
void TAddContourLevelForm::SetLevels(const QList<qint32> &values, const QList<TColor> &colors)
{
    m_values = values;
    m_colors = colors;
}

// Both bounds are allowed values. Without this call the range is 1 to 100.
void TAddContourLevelForm::SetRange(qint32 minimum, qint32 maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

bool TAddContourLevelForm::Execute()
{
    return RunDialog(*this, AddRunner());
}

void TAddContourLevelForm::SetRunner(TRunner runner)
{
    AddRunner() = std::move(runner);
}

// Gives 0 for text that is not a number, so the result means something only after OK has accepted
// the entry.
qint32 TAddContourLevelForm::GetValue() const
{
    return edtValue->text().toInt();
}

TColor TAddContourLevelForm::GetColor() const
{
    return ccbColor->Color();
}

// The tests run in a fixed order and the first failure is the one reported. With levels 10 and 20
// and a range of 1 to 100, an entry of 20 is reported as existing, while 150 in a used colour gets
// the colour message and gets the range message only once the colour is free.
QString TAddContourLevelForm::Refusal() const
{
    const QString text = edtValue->text();
    bool isInteger = false;
    const qint32 value = text.toInt(&isInteger);
    // Catches the empty box, which the validator lets through, and digits beyond 32 bits.
    if (!isInteger)
        return text + QStringLiteral(" is not a valid integer.");
    if (m_values.contains(value))
        return text + QStringLiteral(" is already the value for an existing level.");
    if (m_colors.contains(GetColor()))
        return QStringLiteral("The selected color is already being used for an existing level.");
    if (value > m_maximum || value < m_minimum)
        return QStringLiteral("The value must be within the range %1 to %2.").arg(m_minimum).arg(m_maximum);
    return {};
}

// The check hangs on the button and not on accept(), so a runner that wants the entry checked has
// to click btnOk.
void TAddContourLevelForm::OkClicked()
{
    const QString refusal = Refusal();
    if (!refusal.isEmpty())
    {
        Notifier().Error(kErrorCaption, refusal);
        return;
    }
    accept();
}

// ---- Select an increment value -------------------------------------------------------------

TTwoDLevelsIncrementForm::TTwoDLevelsIncrementForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTwoDLevelsIncrementForm"));
    setWindowTitle(QStringLiteral("Select an increment value"));
    edtIncrement = new QSpinBox(this);
    edtIncrement->setObjectName(QStringLiteral("edtIncrement"));
    // The minimum of 1 rules out a step of zero, which could not advance from one level to the
    // next.
    edtIncrement->setRange(1, 100);
    edtIncrement->setSingleStep(1);
    edtIncrement->setValue(5);
    edtHighest = new QSpinBox(this);
    edtHighest->setObjectName(QStringLiteral("edtHighest"));
    edtHighest->setRange(0, 100);
    edtHighest->setSingleStep(1);
    btnOk = Button(this, QStringLiteral("OK"), "btnOk");
    btnCancel = Button(this, QStringLiteral("Cancel"), "btnCancel");
    btnOk->setDefault(true);
    btnCancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Set the levels to increments of "), edtIncrement);
    form->addRow(QStringLiteral("The value of the highest level will be"), edtHighest);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(ButtonRow(btnOk, btnCancel));

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TTwoDLevelsIncrementForm::Execute()
{
    return RunDialog(*this, IncrementRunner());
}

void TTwoDLevelsIncrementForm::SetRunner(TRunner runner)
{
    IncrementRunner() = std::move(runner);
}

qint32 TTwoDLevelsIncrementForm::GetIncrement() const
{
    return edtIncrement->value();
}

qint32 TTwoDLevelsIncrementForm::GetHighest() const
{
    return edtHighest->value();
}

// The spin box clamps to its current maximum, so SetHighestMax has to come first when the value
// exceeds 100: setting 250 under the initial limit stores 100, and raising the limit later does
// not bring 250 back.
void TTwoDLevelsIncrementForm::SetHighest(qint32 value)
{
    edtHighest->setValue(value);
}

// A maximum below the present value pulls that value down with it.
void TTwoDLevelsIncrementForm::SetHighestMax(qint32 maximum)
{
    edtHighest->setMaximum(maximum);
}
