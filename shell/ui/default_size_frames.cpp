/*
 * Edits a bound size record through two number boxes, a unit list and, in the derived frame, an
 * autosize check box. A user's change goes into the record first and then to the change callback.
 * Loading runs the other way, from record to controls, and m_loading is set meanwhile so that the
 * signals this causes are not stored back. The units decide the pattern and the decimals of both
 * boxes, so they are applied before any number is shown.
 */
#include "shell/ui/default_size_frames.h"

#include "foundation/options/default_size_options.h"
#include "platform/format/number_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

// ---- the number box ----------------------------------------------------------------------------

TFormattedSpinBox::TFormattedSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    setRange(0, 100000);
    setDecimals(2);
    // With tracking off, valueChanged waits until typing is finished, so typing 250 does not store
    // 2 and 25 on the way.
    setKeyboardTracking(false);
}

void TFormattedSpinBox::SetPattern(const QString &pattern, bool decimals)
{
    m_pattern = pattern;
    // Fewer decimals also round the value held: going to 0 decimals turns 2.75 into 3 and emits
    // valueChanged.
    setDecimals(decimals ? 2 : 0);
    setSingleStep(decimals ? 0.1 : 1);
    // The text follows the new pattern at once.
    setValue(value());
    lineEdit()->setText(textFromValue(value()));
}

QString TFormattedSpinBox::textFromValue(double value) const
{
    return FormatFloat(m_pattern, value);
}

double TFormattedSpinBox::valueFromText(const QString &text) const
{
    double value = 0;
    // Text that is not a number yields the current value, so the box keeps what it had.
    return TryStrToFloat(text.trimmed(), value) ? value : this->value();
}

QValidator::State TFormattedSpinBox::validate(QString &text, int &) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QValidator::Intermediate;
    // Signs, exponents and letters are refused as they are typed. A point or comma passes only
    // while decimals are on, so "1.5" is invalid in pixels.
    for (QChar c : t)
        if (!c.isDigit() && !(decimals() > 0 && (c == QLatin1Char('.') || c == QLatin1Char(','))))
            return QValidator::Invalid;
    double value = 0;
    if (!TryStrToFloat(t, value))
        return QValidator::Intermediate;
    // A number out of range is only intermediate, so it can still be corrected: 250000 may stand
    // in the text but is not accepted as a value.
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

// ---- the default size ---------------------------------------------------------------------------

const QString TfrmDefaultSizeOptions::kPixelsFormat = QStringLiteral("###0");
const QString TfrmDefaultSizeOptions::kInchesFormat = QStringLiteral("#0.0#");

TfrmDefaultSizeOptions::TfrmDefaultSizeOptions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDefaultSizeOptions"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_group = new QGroupBox(QStringLiteral("Default Size"), this);
    m_group->setObjectName(QStringLiteral("grpDefaultSize"));
    outer->addWidget(m_group);
    auto *form = new QFormLayout(m_group);
    m_nedWidth = new TFormattedSpinBox(m_group);
    m_nedWidth->setObjectName(QStringLiteral("nedWidth"));
    m_nedHeight = new TFormattedSpinBox(m_group);
    m_nedHeight->setObjectName(QStringLiteral("nedHeight"));
    m_cmbUnits = new QComboBox(m_group);
    m_cmbUnits->setObjectName(QStringLiteral("cmbUnits"));
    m_cmbUnits->addItems({QStringLiteral("Inches"), QStringLiteral("Pixels")});
    form->addRow(QStringLiteral("Width"), m_nedWidth);
    form->addRow(QStringLiteral("Height"), m_nedHeight);
    form->addRow(QStringLiteral("Units"), m_cmbUnits);
    // valueChanged also fires when code sets a value, which is why NumberChanged tests m_loading;
    // activated, used for the units, fires only on a user's choice.
    connect(m_nedWidth, &QDoubleSpinBox::valueChanged, this, &TfrmDefaultSizeOptions::NumberChanged);
    connect(m_nedHeight, &QDoubleSpinBox::valueChanged, this, &TfrmDefaultSizeOptions::NumberChanged);
    connect(m_cmbUnits, &QComboBox::activated, this, &TfrmDefaultSizeOptions::UnitsChosen);
    // Stays disabled until a record is bound.
    setEnabled(false);
}

void TfrmDefaultSizeOptions::SetCaption(const QString &caption)
{
    m_group->setTitle(caption);
}

void TfrmDefaultSizeOptions::SetDefaultSizeOptions(tDefaultSizeOptions *options)
{
    m_options = options;
    setEnabled(options != nullptr);
    // A null record only disables the frame; the controls keep their last contents. LoadControls
    // is virtual, so a derived frame fills its own controls here too.
    if (options)
        LoadControls();
}

void TfrmDefaultSizeOptions::ApplyUnitsFormat()
{
    // With no record bound, the inches pattern is used.
    const bool pixels = m_options && m_options->DefaultSizeUnits == ds_pixels;
    const QString pattern = pixels ? kPixelsFormat : kInchesFormat;
    // The earlier state is put back rather than false, because LoadControls calls this in the
    // middle of its own loading. Clearing the flag here would let the setValue of the width run
    // NumberChanged, which would write the old number in the height box over the record's height
    // before it was loaded.
    const bool was = m_loading;
    m_loading = true;
    m_nedWidth->SetPattern(pattern, !pixels);
    m_nedHeight->SetPattern(pattern, !pixels);
    m_loading = was;
}

void TfrmDefaultSizeOptions::LoadControls()
{
    if (!m_options)
        return;
    m_loading = true;
    m_cmbUnits->setCurrentIndex(m_options->DefaultSizeUnits == ds_pixels ? 1 : 0);
    // Has to come before the values: with 0 decimals left from a pixel record, a width of 2.75
    // inches would be rounded to 3.
    ApplyUnitsFormat();
    m_nedWidth->setValue(m_options->DefaultWidth);
    m_nedHeight->setValue(m_options->DefaultHeight);
    m_loading = false;
}

void TfrmDefaultSizeOptions::UnitsChosen(int index)
{
    if (m_loading || !m_options || index < 0)
        return;
    // Only the unit is stored. The record's width and height are not converted, so 4 inches become
    // 4 pixels.
    m_options->DefaultSizeUnits = index == 1 ? ds_pixels : ds_inches;
    ApplyUnitsFormat();
    DoChange();
}

void TfrmDefaultSizeOptions::NumberChanged()
{
    if (m_loading || !m_options)
        return;
    // Both numbers are stored whichever box changed, narrowed from double to the record's float.
    m_options->DefaultWidth = float(m_nedWidth->value());
    m_options->DefaultHeight = float(m_nedHeight->value());
    DoChange();
}

void TfrmDefaultSizeOptions::DoChange()
{
    if (m_onChange)
        m_onChange();
}

// ---- with autosize ------------------------------------------------------------------------------

TfrmAutosizeOptions::TfrmAutosizeOptions(QWidget *parent) : TfrmDefaultSizeOptions(parent)
{
    setObjectName(QStringLiteral("frmAutosizeOptions"));
    m_chkAutosize = new QCheckBox(QStringLiteral("Automatically size columns and window"), m_group);
    m_chkAutosize->setObjectName(QStringLiteral("chkAutosize"));
    // The cast relies on the base constructor having given the group a form layout; row 0 puts the
    // check box above the width.
    static_cast<QFormLayout *>(m_group->layout())->insertRow(0, m_chkAutosize);
    connect(m_chkAutosize, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_loading || !m_options)
            return;
        m_options->Autosize = checked;
        UpdateEnabling();
        DoChange();
    });
}

void TfrmAutosizeOptions::LoadControls()
{
    TfrmDefaultSizeOptions::LoadControls();
    if (!m_options)
        return;
    // Set again because the base version has already cleared it.
    m_loading = true;
    m_chkAutosize->setChecked(m_options->Autosize);
    m_loading = false;
    // setChecked does not emit clicked, so the enabling must be updated here by hand.
    UpdateEnabling();
}

void TfrmAutosizeOptions::UpdateEnabling()
{
    const bool manual = !m_chkAutosize->isChecked();
    WidthBox()->setEnabled(manual);
    HeightBox()->setEnabled(manual);
    UnitsBox()->setEnabled(manual);
}
