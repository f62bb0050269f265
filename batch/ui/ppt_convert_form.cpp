/*
 * Lets the user edit the options of a presentation save in a frame bound to a TPptConvertSettings
 * record. SetSettings stores the record's address and LoadControls copies it into the controls;
 * from then on each handler writes the user's change straight back, while m_loading keeps a load
 * from being taken for an edit. The dialog binds the frame to its own m_settings, so the caller's
 * record is untouched until the caller copies settings() back. Saving passes through btnSaveClick,
 * which checks the name and a possible replacement before it accepts.
 */
#include "batch/ui/ppt_convert_form.h"

#include "batch/ui/batch_setup_layout.h"
#include "batch/ui/leave_handler.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Save as Microsoft PowerPoint Presentation");
const QString kFilter = QStringLiteral("Microsoft Powerpoint Presentation (*.pptx)|*.pptx");

} // namespace

// --- base frame --------------------------------------------------------------------------------

TfrmPowerPointConvertBase::TfrmPowerPointConvertBase(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // An empty holder laid out first, so that whatever a derived frame puts in it appears above
    // the check boxes. Its layout must stay a QVBoxLayout: TfrmPowerPointConvert casts it to that
    // type without a check.
    m_top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(m_top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_top);

    chkUseBackground = new QCheckBox(QStringLiteral("Include background (from Master Slide)"), this);
    chkUseBackground->setObjectName(QStringLiteral("chkUseBackground"));
    chkOpenAfterSave = new QCheckBox(QStringLiteral("Open presentation after saving"), this);
    chkOpenAfterSave->setObjectName(QStringLiteral("chkOpenAfterSave"));
    outer->addWidget(chkUseBackground);
    outer->addWidget(chkOpenAfterSave);

    grpPageRange = new QGroupBox(QStringLiteral("Page Range"), this);
    grpPageRange->setObjectName(QStringLiteral("grpPageRange"));
    auto *grid = new QGridLayout(grpPageRange);
    radAllPages = new QRadioButton(QStringLiteral("All pages"), grpPageRange);
    radAllPages->setObjectName(QStringLiteral("radAllPages"));
    radCurrentPage = new QRadioButton(QStringLiteral("Current page"), grpPageRange);
    radCurrentPage->setObjectName(QStringLiteral("radCurrentPage"));
    radPageRange = new QRadioButton(QStringLiteral("From page"), grpPageRange);
    radPageRange->setObjectName(QStringLiteral("radPageRange"));
    edtFromPage = new QSpinBox(grpPageRange);
    edtFromPage->setObjectName(QStringLiteral("edtFromPage"));
    edtToPage = new QSpinBox(grpPageRange);
    edtToPage->setObjectName(QStringLiteral("edtToPage"));
    // These limits hold only until SetMinPage and SetMaxPage replace them one end at a time.
    for (QSpinBox *field : {edtFromPage, edtToPage}) {
        field->setRange(0, 9999);
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setMinimumWidth(60);
    }
    grid->addWidget(radAllPages, 0, 0, 1, 4);
    grid->addWidget(radCurrentPage, 1, 0, 1, 4);
    grid->addWidget(radPageRange, 2, 0);
    grid->addWidget(edtFromPage, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("to page"), grpPageRange), 2, 2);
    grid->addWidget(edtToPage, 2, 3);
    // Column 4 holds no control; it takes the spare width, so the page fields stay next to their
    // labels.
    grid->setColumnStretch(4, 1);
    outer->addWidget(grpPageRange);
    outer->addStretch(1);

    // clicked comes from the user alone, not from setChecked, and comes once per choice; toggled
    // would fire for the button switched off as well.
    for (QRadioButton *radio : {radAllPages, radCurrentPage, radPageRange})
        connect(radio, &QRadioButton::clicked, this, [this] { PageChoiceClicked(); });
    // valueChanged also fires when code sets the value or a new limit clamps it, hence the
    // m_loading test. With a maximum of 20, loading a stored 50 shows 20; without the flag that 20
    // would overwrite the record although nobody edited it.
    connect(edtFromPage, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_loading && m_settings)
            m_settings->fromPage = value;
    });
    connect(edtToPage, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_loading && m_settings)
            m_settings->toPage = value;
    });
    // The order of the two pages is checked only on leaving a field. With 5 as the first page,
    // typing 12 as the last one passes through 1, which a check on every change would reject.
    OnFieldLeft(edtFromPage, [this] { PageFieldLeft(edtFromPage); });
    OnFieldLeft(edtToPage, [this] { PageFieldLeft(edtToPage); });
    connect(chkUseBackground, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_loading && m_settings)
            m_settings->useBackground = on;
    });
    connect(chkOpenAfterSave, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_loading && m_settings)
            m_settings->openAfterSave = on;
    });
}

// The pointer is kept, so the record must outlive the binding. LoadControls is virtual, so a
// derived frame's controls are filled too. Null unbinds: the controls keep what they show and the
// handlers stop storing.
void TfrmPowerPointConvertBase::SetSettings(TPptConvertSettings *settings)
{
    m_settings = settings;
    LoadControls();
}

// Raising the minimum can push up a field's value, and outside a load the valueChanged handler
// then stores the new value in the bound record. Qt also raises a maximum that lies below the new
// minimum: a range of 0 to 3 given a minimum of 5 becomes 5 to 5.
void TfrmPowerPointConvertBase::SetMinPage(int page)
{
    for (QSpinBox *field : {edtFromPage, edtToPage})
        field->setMinimum(page);
}

// The mirror of SetMinPage: larger values are pulled down and stored, and a minimum above the new
// maximum is lowered with it.
void TfrmPowerPointConvertBase::SetMaxPage(int page)
{
    for (QSpinBox *field : {edtFromPage, edtToPage})
        field->setMaximum(page);
}

// findChildren searches all levels, so the controls of derived frames are included while the frame
// itself keeps its state. Enabling sets every child alike; a control disabled on its own does not
// stay so.
void TfrmPowerPointConvertBase::SetControlsEnabled(bool enabled)
{
    for (QWidget *child : findChildren<QWidget *>())
        child->setEnabled(enabled);
}

void TfrmPowerPointConvertBase::LoadControls()
{
    if (!m_settings)
        return;
    m_loading = true;
    // Qt ignores unchecking the checked button of an exclusive group, so it is the one call with
    // true that moves the mark. This works in any order as long as pageChoice is one of the three
    // values.
    radAllPages->setChecked(m_settings->pageChoice == TPptConvertSettings::pcAllPages);
    radCurrentPage->setChecked(m_settings->pageChoice == TPptConvertSettings::pcCurrentPage);
    radPageRange->setChecked(m_settings->pageChoice == TPptConvertSettings::pcPageRange);
    edtFromPage->setValue(m_settings->fromPage);
    edtToPage->setValue(m_settings->toPage);
    chkUseBackground->setChecked(m_settings->useBackground);
    chkOpenAfterSave->setChecked(m_settings->openAfterSave);
    m_loading = false;
}

void TfrmPowerPointConvertBase::PageChoiceClicked()
{
    if (m_loading || !m_settings)
        return;
    if (radAllPages->isChecked())
        m_settings->pageChoice = TPptConvertSettings::pcAllPages;
    else if (radCurrentPage->isChecked())
        m_settings->pageChoice = TPptConvertSettings::pcCurrentPage;
    else
        m_settings->pageChoice = TPptConvertSettings::pcPageRange;
}

void TfrmPowerPointConvertBase::PageFieldLeft(QSpinBox *field)
{
    if (m_loading || !m_settings)
        return;
    // A value typed but not yet taken by the box (an out-of-range text) is not the record's.
    field->interpretText();
    // interpretText has already run the valueChanged handler if the value changed, so the record
    // is current here. Equal pages pass: 3 to 3 is a single page, while 5 to 3 is reported.
    if (m_settings->toPage >= m_settings->fromPage)
        return;
    Notifier().Error(window()->windowTitle(), QStringLiteral("The last page cannot come before the first page."));
    field->setFocus();
}

// --- frame with the file name ------------------------------------------------------------------

TfrmPowerPointConvert::TfrmPowerPointConvert(QWidget *parent) : TfrmPowerPointConvertBase(parent)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    lblPresName = new QLabel(QStringLiteral("Name of presentation"), TopArea());
    lblPresName->setObjectName(QStringLiteral("lblPresName"));
    edtPresName = new QLineEdit(TopArea());
    edtPresName->setObjectName(QStringLiteral("edtPresName"));
    btnPresName = new QToolButton(TopArea());
    btnPresName->setObjectName(QStringLiteral("btnPresName"));
    btnPresName->setText(QStringLiteral("..."));
    row->addWidget(edtPresName, 1);
    row->addWidget(btnPresName);
    auto *top = static_cast<QVBoxLayout *>(TopArea()->layout());
    top->addWidget(lblPresName);
    top->addLayout(row);

    connect(edtPresName, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!Loading() && Settings())
            Settings()->fileName = text;
    });
    // The record gets the extension; the field keeps what was typed.
    OnFieldLeft(edtPresName, [this] {
        // An empty name is left empty, so that btnSaveClick can still ask for one instead of
        // meeting a bare ".pptx".
        if (Settings() && !Settings()->fileName.isEmpty() && !HasFileExtension(Settings()->fileName))
            Settings()->fileName += QStringLiteral(".pptx");
    });
    connect(btnPresName, &QToolButton::clicked, this, [this] { ChooseFile(); });
}

void TfrmPowerPointConvert::SetNameVisible(bool visible)
{
    TopArea()->setVisible(visible);
}

void TfrmPowerPointConvert::LoadControls()
{
    TfrmPowerPointConvertBase::LoadControls();
    if (!Settings())
        return;
    // The base class has already cleared m_loading, so Loading() no longer holds back the
    // textChanged handler; blocking the signal does it instead.
    const QSignalBlocker quiet(edtPresName);
    edtPresName->setText(Settings()->fileName);
}

void TfrmPowerPointConvert::ChooseFile()
{
    if (!Settings())
        return;
    TFileChooserRequest request;
    request.Title = QStringLiteral("Name of presentation");
    request.Filter = kFilter;
    request.DefaultExt = QStringLiteral("pptx");
    request.Mode = TFileChooserRequest::TMode::Save;
    // A name already set decides where the chooser opens; the layout's last used folder is only
    // the fallback. absolutePath resolves a relative name against the current directory.
    if (!Settings()->fileName.isEmpty()) {
        const QFileInfo current(Settings()->fileName);
        request.InitialDir = current.absolutePath();
        request.FileName = current.fileName();
    } else if (m_layout) {
        request.InitialDir = m_layout->GetLastUsedDir();
    }
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted || chosen.FileNames.isEmpty())
        return;
    Settings()->fileName = chosen.FileNames.first();
    {
        // The record already has the name, so the field is only brought into line with it,
        // silently.
        const QSignalBlocker quiet(edtPresName);
        edtPresName->setText(Settings()->fileName);
    }
    // Reached only after an accepted choice, so cancelling does not change the remembered folder.
    if (m_layout)
        m_layout->SetLastUsedDir(QFileInfo(Settings()->fileName).absolutePath());
}

// --- dialog ------------------------------------------------------------------------------------

TPowerPointConvertForm::TPowerPointConvertForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    m_frame = new TfrmPowerPointConvert(this);
    m_frame->setObjectName(QStringLiteral("frmPowerPointConvert"));
    outer->addWidget(m_frame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    setMinimumWidth(420);

    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &TPowerPointConvertForm::reject);
    // Binding here gives the frame a record from the start, so edits are stored even if
    // Setsettings is never called.
    m_frame->SetSettings(&m_settings);
}

void TPowerPointConvertForm::SetLayout(IBatchSetupLayout *layout)
{
    m_frame->SetLayout(layout);
}

// The frame already points at m_settings; binding it again is what reloads the controls after the
// copy.
void TPowerPointConvertForm::Setsettings(const TPptConvertSettings &settings)
{
    m_settings.Assign(settings);
    m_frame->SetSettings(&m_settings);
}

void TPowerPointConvertForm::SetminPage(int page)
{
    m_frame->SetMinPage(page);
}

void TPowerPointConvertForm::SetmaxPage(int page)
{
    m_frame->SetMaxPage(page);
}

void TPowerPointConvertForm::SetpropertiesMode(bool on)
{
    if (!on)
        return;
    // Makes btnSaveClick skip the name and replace checks, which the user could not satisfy with
    // the name field hidden.
    m_propertiesMode = true;
    setWindowTitle(kCaption + QStringLiteral(" Options"));
    m_frame->SetNameVisible(false);
    btnSave->setText(QStringLiteral("OK"));
    btnSave->setEnabled(true);
}

// Edits go into m_settings at once, so after false it still holds what the user typed before
// cancelling; take settings() only after true.
bool TPowerPointConvertForm::Execute()
{
    return exec() == QDialog::Accepted;
}

void TPowerPointConvertForm::btnSaveClick()
{
    if (!m_propertiesMode) {
        if (m_settings.fileName.isEmpty()) {
            Notifier().Error(windowTitle(), QStringLiteral("Please enter a name for the presentation."));
            return;
        }
        // The replace question is put only when the file exists. A refusal returns with the dialog
        // still open and its entries intact, so another name can be tried.
        if (QFileInfo::exists(m_settings.fileName) && !MayReplace())
            return;
    }
    // Must be set before accept, or closeEvent would turn away a close event sent while the dialog
    // ends.
    m_canClose = true;
    accept();
}

bool TPowerPointConvertForm::MayReplace()
{
    const QString &name = m_settings.fileName;
    if (Notifier().Ask(windowTitle(), name + QStringLiteral(" already exists.") + QStringLiteral("\n\r") +
                                          QStringLiteral("Do you want to replace it?"),
                       TQuerySaveButtons::YesNo) != INotifier::Answer::Yes)
        return false;
    // The new file is renamed over the old one: both the file and its folder must allow it.
    // A file without any write permission counts as read-only even for a user who could
    // override that.
    const QFileInfo file(name);
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QFileInfo folder(file.absolutePath());
    // One write bit of the three is enough: mode 0644 passes by its owner bit. Mode 0444 has none
    // and is refused, even where isWritable is true because the user is root.
    if (file.isWritable() && file.permissions().testAnyFlags(writeBits) && folder.isWritable())
        return true;
    Notifier().Error(windowTitle(), QStringLiteral("Unable to replace ") + name +
                                        QStringLiteral(". It may be read-only. Please select another file name."));
    return false;
}

// Cancel and the Escape key both end here, so both are allowed through closeEvent.
void TPowerPointConvertForm::reject()
{
    m_canClose = true;
    QDialog::reject();
}

void TPowerPointConvertForm::closeEvent(QCloseEvent *event)
{
    // Only Save or Cancel ends the dialog; its close box alone does not.
    if (!m_canClose) {
        // An ignored close event leaves the window open, and exec keeps running.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
