/*
 * Collects the choices for exporting one data file and turns them into the TExportDataInfo in
 * m_info. SetLayout comes before SetFcs, because the parameter titles are built from the layout's
 * options and label sets at the moment the file is set. Execute then runs Prepare, which fills the
 * selection and compensation list, and shows the dialog. m_type ties the parts together:
 * BrowseClick changes it, TypeChanged enables controls by it, and OkClick derives the extension
 * and record type from it. m_info's fields are filled from the controls only after OkClick's
 * checks have passed.
 */
#include "batch/ui/export_data_form.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "foundation/display_names.h"
#include "foundation/file_routines.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");
// The order of the four pairs must match ft_Text to ft_Fcs: the save dialog's filter index,
// counted from 1, is stored directly as m_type.
const QString kFilter = QStringLiteral(
    "Text Files (*.txt)|*.txt|4Quor Files (*.d8)|*.d8|6Quor Files (*.d16)|*.d16|FCS Files (*.fcs)|*.fcs");

// The whole part of log2 of a range; 0 for ranges below 2.
int Log2Whole(qint64 range)
{
    // Counts how often the range can be halved before it reaches 1: 1024 gives 10, and 1000 gives
    // 9 because the remainder is dropped. Zero and negative ranges skip the loop.
    int k = 0;
    while (range > 1) {
        range >>= 1;
        ++k;
    }
    return k;
}

// Takes the 1-based ft_ values. ft_Fcs has no case of its own and shares the default with any
// other number.
const char *ExtensionOf(int type)
{
    switch (type) {
    case TExportDataForm::ft_Text: return "txt";
    case TExportDataForm::ft_4Quor: return "d8";
    case TExportDataForm::ft_6Quor: return "d16";
    default: return "fcs";
    }
}

// The folder part of a name as typed: everything before the last separator.
QString FolderPart(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    // For "/run.fcs" the separator is at 0 and left(0) would be empty, which BrowseClick takes as
    // "no folder typed"; the root is therefore returned as "/". "/data/run.fcs" gives "/data".
    return slash == 0 ? QStringLiteral("/") : name.left(slash);
}

} // namespace

// Qt's own range is left as wide as an int so that typing is not cut off at m_maximum. The limit
// for typed values is applied in CheckSelection, which refuses anything outside 1 to 32 when the
// original resolution is not kept.
TBitsEdit::TBitsEdit(QWidget *parent) : QSpinBox(parent)
{
    setRange(0, std::numeric_limits<int>::max());
    setGroupSeparatorShown(true);
}

void TBitsEdit::stepBy(int steps)
{
    // Only the arrow steps are held to m_maximum. With a maximum of 16, stepping up from 16 stays
    // at 16, and one step in either direction from a typed 40 lands on 16.
    setValue(std::clamp(value() + steps, 0, m_maximum));
}

TExportDataForm::TExportDataForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Export FCS File Data"));
    BuildControls();
    m_info.separator = QLatin1Char('\t');
}

void TExportDataForm::BuildControls()
{
    lblExportFileName = new QLabel(QStringLiteral("Export file name:"), this);
    edtExportFileName = new QLineEdit(this);
    edtExportFileName->setObjectName(QStringLiteral("edtExportFileName"));
    edtExportFileName->setMinimumWidth(320);
    btnExportFileName = new QToolButton(this);
    btnExportFileName->setObjectName(QStringLiteral("btnExportFileName"));
    btnExportFileName->setText(QStringLiteral("..."));

    lstParms = new QListWidget(this);
    lstParms->setObjectName(QStringLiteral("lstParms"));
    lstParms->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstParms->setToolTip(QStringLiteral("Select the parameter(s) you wish to export"));
    auto *parmsLabel = new QLabel(QStringLiteral("Parameters to &Export"), this);
    parmsLabel->setBuddy(lstParms);

    edtCellRange = new QLineEdit(this);
    edtCellRange->setObjectName(QStringLiteral("edtCellRange"));
    // Routes the key presses of this field through eventFilter, which drops characters that cannot
    // belong to a range.
    edtCellRange->installEventFilter(this);
    auto *rangeLabel = new QLabel(QStringLiteral("Export &Cell Range (i.e. 1-5000)"), this);
    rangeLabel->setBuddy(edtCellRange);

    comExportRegion = new TGateFormulaCombo(this);
    comExportRegion->setObjectName(QStringLiteral("comExportRegion"));
    comExportRegion->setEditable(true);
    comExportRegion->setToolTip(QStringLiteral("Only cells in this region will be exported"));

    edtBitsToSave = new TBitsEdit(this);
    edtBitsToSave->setObjectName(QStringLiteral("edtBitsToSave"));
    chkOriginalRes = new QCheckBox(QStringLiteral("Save each parameter in its original resolution"), this);
    chkOriginalRes->setObjectName(QStringLiteral("chkOriginalRes"));

    grpDelimiter = new QGroupBox(QStringLiteral("Delimiting character (text files only)"), this);
    // The four buttons share grpDelimiter as their parent, so Qt keeps them exclusive: checking
    // one clears the others. ChosenSeparator relies on that when it treats "none of the first
    // three" as the semicolon.
    RadioTab = new QRadioButton(QStringLiteral("Tab"), grpDelimiter);
    RadioTab->setObjectName(QStringLiteral("RadioTab"));
    RadioComma = new QRadioButton(QStringLiteral("Comma"), grpDelimiter);
    RadioComma->setObjectName(QStringLiteral("RadioComma"));
    RadioSpace = new QRadioButton(QStringLiteral("Space"), grpDelimiter);
    RadioSpace->setObjectName(QStringLiteral("RadioSpace"));
    RadioSemiColon = new QRadioButton(QStringLiteral("Semicolon"), grpDelimiter);
    RadioSemiColon->setObjectName(QStringLiteral("RadioSemiColon"));
    RadioTab->setChecked(true);
    auto *radios = new QHBoxLayout(grpDelimiter);
    for (QRadioButton *r : {RadioTab, RadioComma, RadioSpace, RadioSemiColon})
        radios->addWidget(r);

    comCompensation = new QComboBox(this);
    comCompensation->setObjectName(QStringLiteral("comCompensation"));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // The file name starts empty, so OK starts disabled; UpdateOk enables it as soon as the name
    // has text.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without this, Cancel would become the default button while it has the focus. Enter thus
    // keeps meaning OK.
    btnCancel->setAutoDefault(false);

    connect(edtExportFileName, &QLineEdit::textChanged, this, &TExportDataForm::UpdateOk);
    // The clicks for browsing and OK call virtual functions, so a derived dialog's overrides of
    // BrowseClick and OkClick are reached from here.
    connect(btnExportFileName, &QToolButton::clicked, this, [this] { BrowseClick(); });
    connect(chkOriginalRes, &QCheckBox::toggled, this, &TExportDataForm::OriginalResToggled);
    connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edtExportFileName, 1);
    fileRow->addWidget(btnExportFileName);

    auto *choices = new QGridLayout;
    choices->addWidget(rangeLabel, 0, 0);
    choices->addWidget(edtCellRange, 1, 0);
    choices->addWidget(new QLabel(QStringLiteral("Export cells in Region"), this), 2, 0);
    choices->addWidget(comExportRegion, 3, 0);
    auto *bitsRow = new QHBoxLayout;
    bitsRow->addWidget(new QLabel(QStringLiteral("Bits to save:"), this));
    bitsRow->addWidget(edtBitsToSave);
    bitsRow->addStretch();
    choices->addLayout(bitsRow, 4, 0);
    choices->addWidget(chkOriginalRes, 5, 0);
    choices->setRowStretch(6, 1);

    auto *groupOne = new QGroupBox(this);
    auto *groupRow = new QHBoxLayout(groupOne);
    auto *parmsColumn = new QVBoxLayout;
    parmsColumn->addWidget(parmsLabel);
    parmsColumn->addWidget(lstParms);
    groupRow->addLayout(parmsColumn, 1);
    groupRow->addLayout(choices, 1);

    auto *compRow = new QHBoxLayout;
    compRow->addWidget(new QLabel(QStringLiteral("Export with compensation: "), this));
    compRow->addWidget(comCompensation, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *main = new QVBoxLayout(this);
    m_topRows = new QVBoxLayout;
    main->addLayout(m_topRows);
    main->addWidget(lblExportFileName);
    main->addLayout(fileRow);
    main->addWidget(groupOne);
    main->addWidget(grpDelimiter);
    main->addLayout(compRow);
    main->addLayout(buttons);
    // A fixed dialog border.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Keeping the original resolution is the starting choice, so ChosenBits returns -1 until the
    // user clears the box.
    chkOriginalRes->setChecked(true);
    OriginalResToggled(true);
}

// Accepts nullptr: the region combo then has no gate manager, RegionAccepted lets every text pass,
// and SetFcs works without options and label sets.
void TExportDataForm::SetLayout(IBaseLayout *layout)
{
    m_layout = layout;
    comExportRegion->SetGateManager(layout ? layout->GetGateManager() : nullptr);
}

// Rebuilds the parameter list, so row i must stay parameter i + 1: Prepare and SelectedParams
// convert between the two by position. The new rows are unselected until Prepare runs.
void TExportDataForm::SetFcs(Tfcs *fcs)
{
    m_fcs = fcs;
    lstParms->clear();
    if (!fcs) {
        for (int n = 1; n <= 20; ++n)
            lstParms->addItem(QStringLiteral("#%1: Parameter %1").arg(n));
        edtBitsToSave->SetMaximum(16);
        edtBitsToSave->setValue(10);
        m_eventCount = 0;
        // CheckSelection accepts the word "All" only from a caller that passes allowAll; for
        // others it fails the hyphen test.
        edtCellRange->setText(QStringLiteral("All"));
        return;
    }
    const TUserOptions *options = m_layout ? m_layout->GetUserOptions() : nullptr;
    const TParamLabelSetList *labels = m_layout ? m_layout->GetParamLabelSets() : nullptr;
    for (int n = 1; n <= fcs->ParamCount; ++n) {
        QString title = deriveParameterTitle(fcs, n, options, labels);
        // When no title can be derived, the parameter's name keyword from the file is shown
        // instead, for example $P3N for parameter 3.
        if (title.isEmpty())
            title = fcs->GetKeywordValue(QStringLiteral("$P%1N").arg(n));
        lstParms->addItem(QStringLiteral("#%1: ").arg(n) + title);
    }
    bool ok = false;
    const qint64 range = fcs->GetKeywordValue(QStringLiteral("P1R")).trimmed().toLongLong(&ok);
    // A range of 1024 lets the arrows go up to 10 bits, and one that does not parse as a number
    // falls back to 16. The value is then set to that same limit.
    edtBitsToSave->SetMaximum(ok ? Log2Whole(range) : 16);
    edtBitsToSave->setValue(edtBitsToSave->Maximum());
    setWindowTitle(QStringLiteral("Export Data - ") +
                   displayFileName(fcs->FileName, options && options->ShowDirectories));
    m_eventCount = fcs->EventCount;
    // The default covers the whole file: 5000 events give "1-5000". A file without events gives
    // "1-0", which CheckSelection refuses because the end lies below the start.
    edtCellRange->setText(QStringLiteral("1-%1").arg(m_eventCount));
}

// Reads the compensation manager and the preselected parameters, so both must be set beforehand.
// Each call starts afresh: compensation goes back to "<None>", and the selection is reset to
// m_selectedParams, or to all rows when there is no file.
void TExportDataForm::Prepare()
{
    for (int i = 0; i < lstParms->count(); ++i)
        lstParms->item(i)->setSelected(!m_fcs || m_selectedParams.contains(i + 1));
    comCompensation->clear();
    // "<None>" takes index 0, which moves every set down by one: set i is entry i + 1.
    // ChosenCompensation reverses this shift, so the two must change together.
    comCompensation->addItem(QStringLiteral("<None>"));
    if (m_compensations)
        for (int i = 0; i < m_compensations->Count(); ++i)
            comCompensation->addItem(m_compensations->GetComp(i)->Desc());
    comCompensation->setCurrentIndex(0);
    TypeChanged();
}

bool TExportDataForm::Execute()
{
    Prepare();
    // The form can be shown repeatedly; clearing the flag keeps an earlier OK from counting for
    // this run.
    m_accepted = false;
    return exec() == QDialog::Accepted && m_accepted;
}

// Starts from a common state, delimiters off and bits edit on, and then adjusts it for the form.
// Because of that reset it can be called again after any change of m_type without remembering the
// previous form.
void TExportDataForm::TypeChanged()
{
    for (QRadioButton *r : {RadioTab, RadioComma, RadioSpace, RadioSemiColon})
        r->setEnabled(false);
    edtBitsToSave->setEnabled(true);
    switch (m_type) {
    case ft_Text:
        for (QRadioButton *r : {RadioTab, RadioComma, RadioSpace, RadioSemiColon})
            r->setEnabled(true);
        break;
    case ft_4Quor:
        // This form has a fixed width of 8 bits, so the edit shows 8 and cannot be changed.
        // ChosenBits still returns -1 while the original resolution box is checked.
        edtBitsToSave->setValue(8);
        edtBitsToSave->setEnabled(false);
        break;
    case ft_6Quor:
        edtBitsToSave->SetMaximum(16);
        edtBitsToSave->setEnabled(false);
        break;
    default:
        break;
    }
}

void TExportDataForm::BrowseClick()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Export Data");
    request.Filter = kFilter;
    request.FilterIndex = m_type;
    request.DefaultExt = QLatin1String(ExtensionOf(m_type));
    request.Mode = TFileChooserRequest::TMode::Save;
    request.OverwritePrompt = true;
    request.FileName = edtExportFileName->text();
    // The folder of the typed name wins; the layout's last used folder serves only when the name
    // has no folder part.
    request.InitialDir = FolderPart(edtExportFileName->text());
    if (request.InitialDir.isEmpty() && m_layout)
        request.InitialDir = m_layout->GetLastUsedDir();
    const TFileChooserResult result = FileChooser().Choose(request, this);
    // A cancelled dialog changes neither the name nor the form.
    if (!result.Accepted || result.FileNames.isEmpty())
        return;
    edtExportFileName->setText(result.FileNames.first());
    // The filter the user picked decides the form, not the extension of the name. The clamp keeps
    // m_type within 1 to 4 whatever index comes back, which recType = m_type - 1 in OkClick
    // depends on.
    m_type = std::clamp(result.FilterIndex, int(ft_Text), int(ft_Fcs));
    UpdateOk();
    TypeChanged();
}

// Makes the edit read-only instead of disabling it, since its enabled state belongs to
// TypeChanged. The colours come from the dialog's palette, not from the edit's own changed one, so
// clearing the box brings the normal look back.
void TExportDataForm::OriginalResToggled(bool checked)
{
    edtBitsToSave->setReadOnly(checked);
    QPalette palette = edtBitsToSave->palette();
    palette.setColor(QPalette::Base, checked ? this->palette().color(QPalette::Window)
                                             : this->palette().color(QPalette::Base));
    palette.setColor(QPalette::Text, checked ? this->palette().color(QPalette::Disabled, QPalette::Text)
                                             : this->palette().color(QPalette::Text));
    edtBitsToSave->setPalette(palette);
}

void TExportDataForm::UpdateOk()
{
    btnOK->setEnabled(!edtExportFileName->text().isEmpty());
}

bool TExportDataForm::eventFilter(QObject *watched, QEvent *event)
{
    // The range takes digits and "-"; keys that type no character (moving, deleting) pass.
    if (watched == edtCellRange && event->type() == QEvent::KeyPress) {
        // Ctrl shortcuts yield control characters or no text, neither of which is printable, so
        // copy and paste still work. Pasted text is not filtered here; CheckSelection parses
        // whatever the field holds.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && text[0].isPrint() && !text[0].isDigit() && text[0] != QLatin1Char('-'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Stops at the first failure after one message. first and last are meaningful only when it returns
// true; a refused range may already have written to them.
bool TExportDataForm::CheckSelection(bool allowAll, bool checkUpper, int32_t &first, int32_t &last)
{
    if (lstParms->selectedItems().isEmpty()) {
        Notifier().Warning(kCaption, QStringLiteral("Please select some parameters to export"));
        return false;
    }
    // The bits edit matters only when the original resolution is not kept, so its value is not
    // checked otherwise.
    if (!chkOriginalRes->isChecked() && (edtBitsToSave->value() < 1 || edtBitsToSave->value() > 32)) {
        Notifier().Error(kCaption, QStringLiteral("Invalid Bits to Save"));
        return false;
    }
    const QString range = edtCellRange->text();
    if (allowAll && range == QLatin1String("All")) {
        first = 1;
        // "All" stands for an open end: the largest int32 is returned instead of the event count,
        // and the upper check is skipped.
        last = std::numeric_limits<int32_t>::max();
        return true;
    }
    // Splits at the first hyphen: "1-5000" gives 1 and 5000. "-5-10" has nothing before its first
    // hyphen, so the start fails to parse, as does a number too large for an int.
    const qsizetype hyphen = range.indexOf(QLatin1Char('-'));
    if (hyphen < 0) {
        Notifier().Error(kCaption, QStringLiteral("The export cells field needs a hyphen"));
        return false;
    }
    bool firstOk = false, lastOk = false;
    first = range.left(hyphen).trimmed().toInt(&firstOk);
    last = range.mid(hyphen + 1).trimmed().toInt(&lastOk);
    const QString invalid = QStringLiteral("Invalid number in export cells field");
    if (!firstOk || !lastOk) {
        Notifier().Warning(kCaption, invalid);
        return false;
    }
    // Event numbers count from 1 and both ends are included, so "7-7" is a valid range of one
    // event.
    if (first < 1 || last < first || (checkUpper && last > m_eventCount)) {
        Notifier().Error(kCaption, invalid);
        return false;
    }
    return true;
}

bool TExportDataForm::RegionAccepted()
{
    tgatemanager *gates = comExportRegion->GateManager();
    return !gates || gates->isValidGate(comExportRegion);
}

const ICompensationSet *TExportDataForm::ChosenCompensation() const
{
    const int index = comCompensation->currentIndex();
    if (index <= 0 || !m_compensations)
        return nullptr;
    // Undoes the shift made by "<None>": entry 3 is the manager's set 2. The manager's sets must
    // therefore keep their order between Prepare and this call.
    return m_compensations->GetComp(index - 1);
}

QChar TExportDataForm::ChosenSeparator() const
{
    if (RadioTab->isChecked())
        return QLatin1Char('\t');
    if (RadioSpace->isChecked())
        return QLatin1Char(' ');
    if (RadioComma->isChecked())
        return QLatin1Char(',');
    return QLatin1Char(';');
}

tintlist TExportDataForm::SelectedParams() const
{
    tintlist params;
    // Walks the rows from the top, so the numbers come out ascending whatever order the user
    // clicked in: rows 0 and 3 give 1 and 4.
    for (int i = 0; i < lstParms->count(); ++i)
        if (lstParms->item(i)->isSelected())
            params.AddInt(i + 1);
    return params;
}

int32_t TExportDataForm::ChosenBits() const
{
    // -1 tells the receiver to keep each parameter's own resolution; it can't be confused with a
    // real width, which CheckSelection holds to 1 to 32.
    return chkOriginalRes->isChecked() ? -1 : edtBitsToSave->value();
}

void TExportDataForm::OkClick()
{
    QString name = edtExportFileName->text();
    const QString folder = FolderPart(name);
    if (!IsDirectory(folder)) {
        Notifier().Error(kCaption,
                         QStringLiteral("The directory ") + folder + QStringLiteral(" does not exist. Please create it first."));
        edtExportFileName->setFocus();
        return;
    }
    if (!IsUsableFileName(name)) {
        Notifier().Error(kCaption, QStringLiteral("Invalid export file name"));
        return;
    }
    int32_t first = 0, last = 0;
    // This dialog exports one known file, so "All" is not accepted and the end may not exceed the
    // file's event count.
    if (!CheckSelection(false, true, first, last))
        return;
    if (!RegionAccepted())
        return;
    if (!name.contains(QLatin1Char('.'))) {
        // "/data/run1" exported as text becomes "/data/run1.txt". The completed name is written
        // back to the edit so that the field agrees with m_info.
        name += QLatin1Char('.') + QLatin1String(ExtensionOf(m_type));
        edtExportFileName->setText(name);
    }
    // The ft_ values start at 1 and recType at 0: text is 0 and FCS is 3.
    m_info.recType = uint8_t(m_type - 1);
    m_info.destFile = name;
    m_info.separator = ChosenSeparator();
    m_info.firstCell = first;
    m_info.lastCell = last;
    m_info.params = SelectedParams();
    m_info.bitsToSave = ChosenBits();
    m_info.regionFormula = comExportRegion->currentText();
    m_info.compensation = ChosenCompensation();
    // Must be set before accept() ends the modal loop, because Execute requires both the dialog
    // result and this flag.
    m_accepted = true;
    accept();
}
