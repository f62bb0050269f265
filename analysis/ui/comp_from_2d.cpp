/*
 * Tunes two percentages by slider or number field and names a new compensation. A user edit runs
 * from a widget signal through Wire's handlers to Store, which saves the value and then calls the
 * frame's callbacks; the edit dialog uses these to switch its buttons and pass previews to its
 * owner. Values set by program go in with m_updating raised, so they reach neither Store nor the
 * callbacks. The naming dialog stands apart: it needs its manager before Execute and closes on OK
 * only with a name not yet in use.
 */
#include "analysis/ui/comp_from_2d.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/ui/format_spin_box.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");

QPushButton *Button(const QString &text, QWidget *parent, bool enabled = true)
{
    auto *button = new QPushButton(text, parent);
    button->setEnabled(enabled);
    return button;
}

} // namespace

// Maps a percentage linearly to a slider step: 0 gives 500 * 100 / 200 = 250, and 12.5 gives
// 281.25, so 281. Nothing is clamped here; callers pass values the number field has already
// limited.
int CompSliderPosition(double value)
{
    const int span = kCompSliderMax - kCompSliderMin;
    return int(Round(span * (value + 100) / 200 + kCompSliderMin));
}

// The way back lands on the slider's coarser grid: 281 gives 281 / 500 * 200 - 100 = 12.4, not the
// 12.5 that led to it. Counting the position from 0 works because kCompSliderMin is 0.
double CompSliderValue(int position)
{
    const int span = kCompSliderMax - kCompSliderMin;
    return double(position) / span * 200 - 100;
}

// --- two-way frame -----------------------------------------------------------------------------

Tfrm2DCompensation::Tfrm2DCompensation(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto makeSlider = [this] {
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(kCompSliderMin, kCompSliderMax);
        // Set before Wire connects the signals, so the starting values trigger no callback.
        slider->setValue(CompSliderPosition(0));
        slider->setMinimumWidth(300);
        return slider;
    };
    auto makeEdit = [this] {
        auto *edit = new TFormatSpinBox(QStringLiteral("#0.0##"), -100, 100, this);
        edit->setValue(0);
        edit->setMinimumWidth(90);
        return edit;
    };
    auto makeLabel = [this] {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    sldX = makeSlider();
    edtX = makeEdit();
    lblX = makeLabel();
    sldY = makeSlider();
    edtY = makeEdit();
    lblY = makeLabel();
    chkAutoPreview = new QCheckBox(QStringLiteral("Automatic Preview"), this);
    chkAutoPreview->setChecked(true);

    grid->addWidget(sldX, 0, 0);
    grid->addWidget(edtX, 0, 1);
    grid->addWidget(lblX, 1, 0);
    grid->setRowMinimumHeight(2, 10);
    grid->addWidget(sldY, 3, 0);
    grid->addWidget(edtY, 3, 1);
    grid->addWidget(lblY, 4, 0);
    grid->setRowMinimumHeight(5, 10);
    grid->addWidget(chkAutoPreview, 6, 0);
    grid->setColumnStretch(0, 1);

    Wire({sldX, edtX, &m_x});
    Wire({sldY, edtY, &m_y});
    RebuildLabels();
}

// Connects the slider and field of one axis both ways. m_updating marks a change that one control
// makes in the other, so the partner's handler returns early instead of storing again or sending
// the value back.
void Tfrm2DCompensation::Wire(const TAxis &axis)
{
    // Dragging only shows the value; the release stores it, so a plot is not recomputed for
    // every pixel the slider passes.
    connect(axis.slider, &QSlider::sliderMoved, this, [this, axis](int position) {
        m_updating = true;
        axis.edit->setValue(CompSliderValue(position));
        m_updating = false;
    });
    connect(axis.slider, &QSlider::sliderReleased, this, [this, axis] {
        const double value = CompSliderValue(axis.slider->value());
        m_updating = true;
        axis.edit->setValue(value);
        m_updating = false;
        Store(axis, axis.edit->value());
    });
    // Keys and clicks on the groove move the slider without a drag: they act as a release.
    connect(axis.slider, &QSlider::valueChanged, this, [this, axis](int position) {
        // Drags are left to the release handler. The m_updating test stops moves made by the
        // field's handler: without it a typed 12.5 would put the slider on 281 and come back as
        // 12.4.
        if (m_updating || axis.slider->isSliderDown())
            return;
        m_updating = true;
        axis.edit->setValue(CompSliderValue(position));
        m_updating = false;
        Store(axis, axis.edit->value());
    });
    connect(axis.edit, &QDoubleSpinBox::valueChanged, this, [this, axis](double value) {
        if (m_updating)
            return;
        m_updating = true;
        axis.slider->setValue(CompSliderPosition(value));
        m_updating = false;
        // Stores the typed value itself, not the nearest slider step, so typing is finer than
        // dragging.
        Store(axis, value);
    });
}

// The value is stored before the callbacks run, so XCompValue and YCompValue already return it
// inside them.
void Tfrm2DCompensation::Store(const TAxis &axis, double value)
{
    *axis.stored = value;
    if (OnChanged)
        OnChanged();
    // Must follow OnChanged: in the dialog, Changed enables the Preview button and Preview
    // disables it again. The other order would leave it enabled after an automatic preview.
    if (chkAutoPreview->isChecked() && OnPreview)
        OnPreview();
}

void Tfrm2DCompensation::SetXCaption(const QString &name)
{
    m_xName = name;
    RebuildLabels();
}

void Tfrm2DCompensation::SetYCaption(const QString &name)
{
    m_yName = name;
    RebuildLabels();
}

// Loads a value without reporting an edit. The field goes first and the others take their value
// from it, so an input of 150 ends as 100 in the field and in m_x, and as 500 on the slider.
void Tfrm2DCompensation::SetXCompValue(double value)
{
    m_updating = true;
    edtX->setValue(value);
    sldX->setValue(CompSliderPosition(edtX->value()));
    m_x = edtX->value();
    m_updating = false;
}

void Tfrm2DCompensation::SetYCompValue(double value)
{
    m_updating = true;
    edtY->setValue(value);
    sldY->setValue(CompSliderPosition(edtY->value()));
    m_y = edtY->value();
    m_updating = false;
}

// With the captions A and B the labels read "A - % of B" and "B - % of A", so a change of either
// name affects both.
void Tfrm2DCompensation::RebuildLabels()
{
    lblX->setText(m_xName + QStringLiteral(" - % of ") + m_yName);
    lblY->setText(m_yName + QStringLiteral(" - % of ") + m_xName);
}

// --- two-way dialog ----------------------------------------------------------------------------

TeditCompFrom2DForm::TeditCompFrom2DForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Edit Compensation"));
    frame = new Tfrm2DCompensation(this);
    // OK, Preview and Restore wait for the first user edit; loading values through the setters
    // does not enable them.
    btnOK = Button(QStringLiteral("OK"), this, false);
    btnCancel = Button(QStringLiteral("Cancel"), this);
    btnPreview = Button(QStringLiteral("Preview"), this, false);
    btnRestore = Button(QStringLiteral("Restore"), this, false);
    btnOK->setDefault(true);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {btnOK, btnCancel, btnPreview, btnRestore})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    frame->OnChanged = [this] { Changed(); };
    frame->OnPreview = [this] { Preview(); };
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPreview, &QPushButton::clicked, this, [this] { Preview(); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { Restore(); });
}

void TeditCompFrom2DForm::SetXCompValue(double value)
{
    frame->SetXCompValue(value);
}

void TeditCompFrom2DForm::SetYCompValue(double value)
{
    frame->SetYCompValue(value);
}

// Cancel goes straight to reject without calling OnRestore, so undoing previews already shown
// falls to the caller.
bool TeditCompFrom2DForm::Execute()
{
    return exec() == QDialog::Accepted;
}

void TeditCompFrom2DForm::Changed()
{
    btnOK->setEnabled(true);
    btnPreview->setEnabled(true);
    btnRestore->setEnabled(true);
}

// Also runs through the frame after each edit while automatic preview is checked. An Exception
// from the callback is reported here, as it must not travel through Qt's event handling. The
// button goes off even after a failure, until the next edit.
void TeditCompFrom2DForm::Preview()
{
    try {
        if (OnPreview)
            OnPreview(*this);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
    btnPreview->setEnabled(false);
}

// Puts no values back itself; the callback receives the dialog and can do so through the setters.
// The buttons are disabled last, so the dialog counts as unedited whatever the callback did.
void TeditCompFrom2DForm::Restore()
{
    try {
        if (OnRestore)
            OnRestore(*this);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
    btnOK->setEnabled(false);
    btnRestore->setEnabled(false);
    btnPreview->setEnabled(false);
}

// --- new set -----------------------------------------------------------------------------------

TCreateNewCompFrom2DForm::TCreateNewCompFrom2DForm(QWidget *parent)
    : QDialog(parent), m_compensation(std::make_unique<tCompensation>())
{
    setWindowTitle(QStringLiteral("Create  a new Compensation"));
    auto *prompt = new QLabel(QStringLiteral("Enter a name for the new Compensation"), this);
    edtName = new QLineEdit(this);
    edtName->setMinimumWidth(280);
    prompt->setBuddy(edtName);
    chkDefault = new QCheckBox(QStringLiteral("Use this compensation as default on new plots"), this);
    chkDefault->setChecked(true);
    auto *group = new QGroupBox(QStringLiteral("Apply New Compensation To"), this);
    // The shared parent makes the two radio buttons exclusive, so GetApplyTo needs to look at just
    // one.
    rbBase = new QRadioButton(QStringLiteral("Base Overlay"), group);
    rbAll = new QRadioButton(QStringLiteral("All Overlays"), group);
    rbBase->setChecked(true);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rbBase);
    groupLayout->addWidget(rbAll);
    btnOK = Button(QStringLiteral("OK"), this);
    btnCancel = Button(QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(edtName);
    layout->addSpacing(6);
    layout->addWidget(chkDefault);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TCreateNewCompFrom2DForm::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCreateNewCompFrom2DForm::~TCreateNewCompFrom2DForm() = default;

// The exception goes to the caller before anything is shown. accept needs the manager to look for
// duplicates.
bool TCreateNewCompFrom2DForm::Execute()
{
    if (!m_manager)
        throw Exception(QStringLiteral("Cannot call TCreateNewCompFrom2DForm.execute without setting compensationManager"));
    return exec() == QDialog::Accepted;
}

// Takes the name from the field again, so it is current even without an accepted dialog. The
// returned object belongs to the dialog and is gone when the dialog is destroyed.
const tCompensation &TCreateNewCompFrom2DForm::GetCompensation()
{
    m_compensation->SetDesc(edtName->text());
    return *m_compensation;
}

bool TCreateNewCompFrom2DForm::GetUseAsDefault() const
{
    return chkDefault->isChecked();
}

int TCreateNewCompFrom2DForm::GetApplyTo() const
{
    return rbAll->isChecked() ? 1 : 0;
}

// Returning without QDialog::accept keeps the dialog open, so each failed check puts the focus
// back in the name field for another try.
void TCreateNewCompFrom2DForm::accept()
{
    const QString name = edtName->text();
    if (name.isEmpty()) {
        Notifier().Error(kCaption, QStringLiteral("Please enter a compensation name"));
        edtName->setFocus();
        return;
    }
    if (m_manager && m_manager->IndexOfDesc(name) >= 0) {
        Notifier().Error(kCaption, name + QStringLiteral(" already exists"));
        // The proposed name is selected, so the user can type over it or press OK, which runs the
        // same checks on it.
        edtName->setText(m_manager->MakeUniqueDesc(name));
        edtName->selectAll();
        edtName->setFocus();
        return;
    }
    m_compensation->SetDesc(name);
    QDialog::accept();
}
