/*
 * Runs the compensation wizard: a template data file is chosen, its parameters are ticked, and one
 * page per ticked parameter collects the control files and gating formulas. The wizard keeps its
 * answers in its own members, while the pages are short-lived widgets. ShowPage builds a page and
 * fills it from those members, and LeavePage reads the page back and deletes it. NextPageIndex
 * picks the page that follows and steps through the controls, which all share page index 2. Each
 * page has a Check method that reruns on edits and switches the Next button, so an answer that
 * fails its check blocks the way forward.
 */
#include "analysis/ui/wizard_auto_comp.h"

#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Compensation Wizard");

QString NotValid(const QString &fileName)
{
    return fileName + QStringLiteral(" is not a valid FCS file");
}

QToolButton *FolderButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Browse"));
    return button;
}

QLabel *TextLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps Qt from detecting markup, so a parameter title containing something like
    // <b> is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QHBoxLayout *FileRow(QLineEdit *edit, QToolButton *button)
{
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

} // namespace

// An empty name is refused before TestFile is called. Results 0 to 2 of TestFile pass, 3 and above
// do not.
bool IsReadableDataFile(const QString &fileName)
{
    return !fileName.isEmpty() && Tfcs::TestFile(fileName) < 3;
}

// Compares names, not contents: both are made absolute against the current directory, "." and ".."
// are folded, and case is ignored. So C:/data/x/../A.fcs equals C:/data/a.fcs. Links are not
// resolved, so two links to one file count as different. Check tests for blanks before calling
// this.
bool SameFileName(const QString &a, const QString &b)
{
    const auto clean = [](const QString &name) { return QDir::cleanPath(QFileInfo(name).absoluteFilePath()); };
    return clean(a).compare(clean(b), Qt::CaseInsensitive) == 0;
}

// The edit changes only when the user accepts a file that passes the test; on cancel or refusal it
// keeps its old text. Setting the text emits textChanged, which makes the owning page run its
// Check, so no explicit call is needed here.
void BrowseDataFile(QLineEdit *edit, QWidget *parent)
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Open");
    request.Filter = QStringLiteral("All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs");
    request.FileName = edit->text();
    request.Mode = TFileChooserRequest::TMode::Open;
    const TFileChooserResult chosen = FileChooser().Choose(request, parent);
    if (!chosen.Accepted || chosen.FileNames.isEmpty())
        return;
    const QString name = chosen.FileNames.first();
    if (!IsReadableDataFile(name)) {
        Notifier().Error(kCaption, NotValid(name));
        return;
    }
    edit->setText(name);
}

// --- page 0: template --------------------------------------------------------------------------

TfrmWizAutoCompFcsTemplate::TfrmWizAutoCompFcsTemplate(QWidget *parent) : TfrmWizardContent(parent)
{
    SetTitle(QStringLiteral("Select FCS File to Compensate"),
             QStringLiteral("Select an FCS file with the same parameters as the files you want to compensate"));
    lblPrompt = TextLabel(QStringLiteral("Select the FCS file that will act as a template for Automatic Compensation Setup"), this);
    edtFile = new QLineEdit(this);
    btnBrowse = FolderButton(this);
    Body()->addSpacing(20);
    Body()->addWidget(lblPrompt);
    Body()->addLayout(FileRow(edtFile, btnBrowse));
    Body()->addStretch(1);
    // Typed text gets the same test as a browsed file, repeated on every change, so Next follows
    // the field while the user types.
    connect(edtFile, &QLineEdit::textChanged, this, [this] { Check(); });
    connect(btnBrowse, &QToolButton::clicked, this, [this] { BrowseDataFile(edtFile, this); });
}

void TfrmWizAutoCompFcsTemplate::EnterPage()
{
    // Nothing precedes the template page, so Back is off here.
    EnableBack(false, QString());
    Check();
}

void TfrmWizAutoCompFcsTemplate::Check()
{
    EnableNext(IsReadableDataFile(edtFile->text()), QString());
}

// --- page 1: parameters ------------------------------------------------------------------------

TwizAutoCompSelParms::TwizAutoCompSelParms(QWidget *parent) : TfrmWizardContent(parent)
{
    SetTitle(QStringLiteral("Compensation Parameters"), QStringLiteral("Select the parameters you wish to compensate"));
    auto *group = new QGroupBox(QStringLiteral("Available Parameters"), this);
    lstParameters = new QListWidget(group);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(lstParameters);
    group->setFixedWidth(260);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(group);
    row->addStretch(1);
    Body()->addLayout(row, 1);
    connect(lstParameters, &QListWidget::itemChanged, this, [this] { Check(); });
}

// Row k stands for parameter k + 1, because parameter numbers start at 1 and list rows at 0. With
// ticked = {1, 3}, rows 0 and 2 are checked. A ticked number beyond the titles gets no row and is
// therefore missing from Ticked later.
void TwizAutoCompSelParms::SetParameters(const QStringList &titles, const QList<int> &ticked)
{
    // Setting check states emits itemChanged, which would run Check on a half-filled list. After
    // filling, Check has to be run separately, as EnterPage does.
    const QSignalBlocker block(lstParameters);
    lstParameters->clear();
    for (int k = 0; k < titles.size(); ++k) {
        auto *item = new QListWidgetItem(titles[k], lstParameters);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(ticked.contains(k + 1) ? Qt::Checked : Qt::Unchecked);
    }
}

// Inverse of the row mapping in SetParameters; the numbers come out in ascending order.
QList<int> TwizAutoCompSelParms::Ticked() const
{
    QList<int> out;
    for (int k = 0; k < lstParameters->count(); ++k)
        if (lstParameters->item(k)->checkState() == Qt::Checked)
            out.append(k + 1);
    return out;
}

void TwizAutoCompSelParms::EnterPage()
{
    EnableBack(true, QString());
    Check();
}

void TwizAutoCompSelParms::Check()
{
    // A failure to read the template's titles takes precedence over the ticks, and its text goes
    // along with the disabled Next.
    if (!m_problem.isEmpty()) {
        EnableNext(false, m_problem);
        return;
    }
    // At least two parameters must be ticked. With none or one, Next is disabled without a
    // message.
    EnableNext(Ticked().size() > 1, QString());
}

// --- page 2: one control -----------------------------------------------------------------------

TwizAutoCompParmInfo::TwizAutoCompParmInfo(QWidget *parent) : TfrmWizardContent(parent)
{
    SetTitle(QStringLiteral("Compensation Parameter Information"),
             QStringLiteral("Enter the FCS files to extract the parameter information"));
    lblUnstained = TextLabel(QString(), this);
    auto *lblBlank = TextLabel(
        QStringLiteral("(if you do not want to subtract autofluorescence leave the field below blank)"), this);
    edtUnstained = new QLineEdit(this);
    btnUnstained = FolderButton(this);
    auto *lblUnstainedGate = TextLabel(QStringLiteral("Gating formula for unstained control"), this);
    cmbUnstainedGate = new TGateFormulaCombo(this);
    lblStained = TextLabel(QString(), this);
    edtStained = new QLineEdit(this);
    btnStained = FolderButton(this);
    auto *lblStainedGate = TextLabel(QStringLiteral("Gating formula for single stained control"), this);
    cmbStainedGate = new TGateFormulaCombo(this);

    Body()->addWidget(lblUnstained);
    Body()->addWidget(lblBlank);
    Body()->addLayout(FileRow(edtUnstained, btnUnstained));
    Body()->addWidget(lblUnstainedGate);
    Body()->addWidget(cmbUnstainedGate);
    Body()->addSpacing(16);
    Body()->addWidget(lblStained);
    Body()->addLayout(FileRow(edtStained, btnStained));
    Body()->addWidget(lblStainedGate);
    Body()->addWidget(cmbStainedGate);
    Body()->addStretch(1);

    connect(edtUnstained, &QLineEdit::textChanged, this, [this] { Check(); });
    connect(edtStained, &QLineEdit::textChanged, this, [this] { Check(); });
    connect(btnUnstained, &QToolButton::clicked, this, [this] { BrowseDataFile(edtUnstained, this); });
    connect(btnStained, &QToolButton::clicked, this, [this] { BrowseDataFile(edtStained, this); });
}

void TwizAutoCompParmInfo::SetGateManager(tgatemanager *gates)
{
    cmbUnstainedGate->SetGateManager(gates);
    cmbStainedGate->SetGateManager(gates);
}

void TwizAutoCompParmInfo::SetParameterTitle(const QString &title)
{
    lblUnstained->setText(QStringLiteral("Enter the file that contains the unstained control for ") + title);
    lblStained->setText(QStringLiteral("Enter the file that contains the single stained control for ") + title);
}

void TwizAutoCompParmInfo::EnterPage()
{
    // Check sets Back as well as Next, so this page needs no separate EnableBack call.
    Check();
}

// The tests run in order and the first failure supplies the message. The unstained file may be
// blank, but the stained file is required, since a blank name fails IsReadableDataFile. The later
// comparisons therefore work on names that have already passed the test.
void TwizAutoCompParmInfo::Check()
{
    const QString unstained = edtUnstained->text();
    const QString stained = edtStained->text();
    QString problem;
    bool backAllowed = true;
    if (!unstained.isEmpty() && !IsReadableDataFile(unstained)) {
        problem = NotValid(unstained);
    } else if (!IsReadableDataFile(stained)) {
        problem = QStringLiteral("The single stain file: ") + stained + QStringLiteral(" is not a valid FCS file");
    } else if (!unstained.isEmpty() && SameFileName(unstained, stained)) {
        problem = QStringLiteral("Single stain and autofluorescence files cannot be the same");
    } else {
        // Only the stained file is compared with the files of the other controls. One unstained
        // file may serve several parameters, but a stained file may not appear elsewhere in either
        // role. Blank entries belong to controls without a file there and are skipped.
        for (const QString &other : m_otherFiles) {
            if (!other.isEmpty() && SameFileName(stained, other)) {
                problem = stained + QStringLiteral(" is already used for another parameter");
                // This is the one problem that also blocks Back. With the others the user can go
                // back, and LeavePage then stores the fields as they stand.
                backAllowed = false;
                break;
            }
        }
    }
    EnableBack(backAllowed, problem);
    EnableNext(problem.isEmpty(), problem);
}

// --- wizard ------------------------------------------------------------------------------------

TWizardAutoCompForm::TWizardAutoCompForm(QWidget *owner) : TWizardForm(owner)
{
    setWindowTitle(QStringLiteral("Compensation Wizard"));
}

TWizardAutoCompForm::~TWizardAutoCompForm() = default;

// Fills m_titles so that entry n - 1 belongs to parameter n. A load failure or an Exception ends
// up in m_titleProblem instead of leaving this method; the parameter page shows that text and
// keeps Next disabled.
void TWizardAutoCompForm::ReadTitles()
{
    m_titles.clear();
    m_titleProblem.clear();
    try {
        Tfcs header;
        if (!header.LoadFromFile(m_template, true)) {
            m_titleProblem = NotValid(m_template);
            return;
        }
        // Stands in when no user options were set. It is declared outside the loop because options
        // may point to it for every title.
        const TUserOptions defaults;
        const TUserOptions *options = m_userOptions ? m_userOptions : &defaults;
        for (int n = 1; n <= header.ParamCount; ++n)
            m_titles << deriveParameterTitle(&header, n, options, m_labelSets);
    } catch (const Exception &e) {
        m_titleProblem = e.Message();
    }
}

// Takes a parameter number counted from 1. A number without a title gets a generic text, such as
// "Parameter #9" when only 8 titles were read.
QString TWizardAutoCompForm::Title(int parameter) const
{
    if (parameter >= 1 && parameter <= m_titles.size())
        return m_titles[parameter - 1];
    return QStringLiteral("Parameter #%1").arg(parameter);
}

// Everything a page shows must be stored in the wizard first, since each visit creates a new
// widget. The direction plays no part here.
void TWizardAutoCompForm::ShowPage(int index, TWizardDirection)
{
    switch (index) {
    case 0: {
        m_templatePage = new TfrmWizAutoCompFcsTemplate(this);
        m_templatePage->edtFile->setText(m_template);
        SetLastPage(false);
        SetContent(m_templatePage);
        break;
    }
    case 1: {
        // Read again on each visit, because the user may have gone back and chosen another
        // template.
        ReadTitles();
        m_paramsPage = new TwizAutoCompSelParms(this);
        QList<int> ticked;
        for (int i = 0; i < m_controls.Count(); ++i)
            ticked.append(m_controls.Item(i)->Parameter);
        m_paramsPage->SetParameters(m_titles, ticked);
        m_paramsPage->SetProblem(m_titleProblem);
        SetLastPage(false);
        SetContent(m_paramsPage);
        break;
    }
    case 2: {
        // Without a control at this position there is nothing to ask, so the wizard finishes
        // instead of showing a page.
        const tAutoCompensationInfo *control = m_controls.Item(m_control);
        if (!control) {
            Finish();
            return;
        }
        m_controlPage = new TwizAutoCompParmInfo(this);
        m_controlPage->SetGateManager(m_gates);
        // A control without an unstained file starts with the file and gate last left on this
        // page. If parameter 1 was given blank.fcs, the page for parameter 2 opens with blank.fcs
        // already filled in.
        if (control->UnstainedFile.isEmpty()) {
            m_controlPage->edtUnstained->setText(m_lastUnstainedFile);
            m_controlPage->cmbUnstainedGate->setEditText(m_lastUnstainedGate);
        } else {
            m_controlPage->edtUnstained->setText(control->UnstainedFile);
            m_controlPage->cmbUnstainedGate->setEditText(control->UnstainedGate);
        }
        m_controlPage->edtStained->setText(control->StainedFile);
        m_controlPage->cmbStainedGate->setEditText(control->StainedGate);
        m_controlPage->SetParameterTitle(Title(control->Parameter));
        // The current control is left out, otherwise its own stained file would be reported as
        // already used when the page is revisited.
        QStringList others;
        for (int i = 0; i < m_controls.Count(); ++i) {
            if (i == m_control)
                continue;
            others << m_controls.Item(i)->UnstainedFile << m_controls.Item(i)->StainedFile;
        }
        m_controlPage->SetOtherFiles(others);
        // With three controls this is true only at m_control 2.
        SetLastPage(m_control == m_controls.Count() - 1);
        SetContent(m_controlPage);
        break;
    }
    // NextPageIndex returns 3 after the last control, which lands here and ends the wizard.
    default:
        Finish();
        break;
    }
}

// Saves the answers whichever way the user leaves. Resetting each page pointer to null after the
// delete matters, because the pointers decide which page's answers are read on the next call.
void TWizardAutoCompForm::LeavePage(TWizardDirection direction)
{
    TWizardForm::LeavePage(direction);
    if (m_templatePage) {
        m_template = m_templatePage->edtFile->text();
        delete m_templatePage;
        m_templatePage = nullptr;
    }
    if (m_paramsPage) {
        // Brings the controls in line with the ticks while keeping files already entered. Controls
        // for {2, 5} with ticks {2, 3} first become {2, 5, 3}, then {2, 3}: parameter 2 keeps its
        // files, 5 loses them. Added parameters go to the end, so the order of the controls can
        // differ from the order of the list.
        const QList<int> chosen = m_paramsPage->Ticked();
        for (int parameter : chosen)
            if (m_controls.IndexOfParameter(parameter) < 0)
                m_controls.Add().Parameter = parameter;
        tAutoCompensationInfoList kept;
        for (int i = 0; i < m_controls.Count(); ++i)
            if (chosen.contains(m_controls.Item(i)->Parameter))
                kept.Add().Assign(*m_controls.Item(i));
        m_controls.SetInfoList(kept);
        // Positions may have shifted, so the control pages start again from the first one.
        m_control = 0;
        delete m_paramsPage;
        m_paramsPage = nullptr;
    }
    if (m_controlPage) {
        // m_control must still name the control whose page is showing. If NextPageIndex had
        // already moved it, the fields would be written into a neighbouring control.
        if (tAutoCompensationInfo *control = m_controls.Item(m_control)) {
            control->UnstainedFile = m_controlPage->edtUnstained->text();
            control->UnstainedGate = m_controlPage->cmbUnstainedGate->currentText();
            control->StainedFile = m_controlPage->edtStained->text();
            control->StainedGate = m_controlPage->cmbStainedGate->currentText();
            m_lastUnstainedFile = control->UnstainedFile;
            m_lastUnstainedGate = control->UnstainedGate;
        }
        delete m_controlPage;
        m_controlPage = nullptr;
    }
}

// Not a plain query: on page 2 it also moves m_control, so calling it twice for one step would
// skip a control. With three controls, Next returns 2 at positions 0 and 1 and 3 at position 2;
// Back returns 2 until position 0, where it returns 1, the parameter page.
int TWizardAutoCompForm::NextPageIndex(TWizardDirection direction)
{
    if (PageIndex() != 2)
        return TWizardForm::NextPageIndex(direction);
    if (direction == TWizardDirection::Back) {
        if (m_control == 0)
            return 1;
        --m_control;
        return 2;
    }
    if (m_control >= m_controls.Count() - 1)
        return 3;
    ++m_control;
    return 2;
}
