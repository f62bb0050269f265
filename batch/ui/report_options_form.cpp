/*
 * Edits the report-mode settings of a TBatchProcessItem and checks them before the dialog closes
 * with OK. The template, the workbook name and the worksheet/workbook choice are stored as they
 * change; the output folder and the skeleton are stored when their field is left, because they are
 * completed or checked first. LoadControls goes the other way and rewrites every field from the
 * item, with m_loading set so that the handlers stay quiet. TReportOptionsForm binds the frame to
 * its own item in SetItem, which has to come before Execute for edits to be stored, and OKClicked
 * accepts only after Validate passes.
 */
#include "batch/ui/report_options_form.h"

#include "batch/settings/batch_process_item.h"
#include "batch/ui/batch_setup_layout.h"
#include "batch/ui/leave_handler.h"
#include "foundation/file_routines.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Added by WorkbookNameLeft, SkeletonLeft and Validate, so that typed names end up as workbook
// files.
const QString kWorkbookExt = QStringLiteral(".xlsx");

QLabel *Paragraph(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Without wrapping, a label asks for the width of its whole text and would stretch the window
    // to it.
    label->setWordWrap(true);
    return label;
}

QToolButton *BrowseButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    return button;
}

} // namespace

QString SkeletonProblem(const QString &folder, const QString &skeleton)
{
    if (!skeleton.contains(u'#'))
        return QStringLiteral("File skeleton needs a # to denote where the layout number will appear");
    // Builds the name of iteration 1 for the test. Only the first "#" is replaced: "run#" becomes
    // "run1", and "run#_#" becomes "run1_#". The check above guarantees that indexOf finds one.
    QString first = skeleton;
    first.replace(first.indexOf(u'#'), 1, QStringLiteral("1"));
    // A name of its own, never a path: probing it outside the chosen folder would create
    // files wherever the program was started.
    const bool usable = IsDirectory(folder) ? IsUsableFileName(QDir(folder).filePath(first))
                                            : !first.contains(u'/') && !first.contains(u'?') && !first.contains(u'*');
    // In a folder that does not exist yet only the characters are judged: "run#" passes there,
    // while "a/run#" and "run#?" fail.
    if (!usable)
        return QStringLiteral("The current file skeleton will not generate a valid file name");
    return {};
}

// --- frame -------------------------------------------------------------------------------------

TfrmReportOptions::TfrmReportOptions(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    outer->addWidget(Paragraph(QStringLiteral("Report mode fills a copy of the template workbook: each tracking item "
                                              "that is used in report mode writes its value into its own cell."),
                               this));
    outer->addWidget(new QLabel(QStringLiteral("Template file"), this));
    auto *templateRow = new QHBoxLayout;
    edtReportTemplateFile = new QLineEdit(this);
    edtReportTemplateFile->setObjectName(QStringLiteral("edtReportTemplateFile"));
    btnReportTemplateFile = BrowseButton(QStringLiteral("btnReportTemplateFile"), this);
    templateRow->addWidget(edtReportTemplateFile, 1);
    templateRow->addWidget(btnReportTemplateFile);
    outer->addLayout(templateRow);

    outer->addWidget(new QLabel(QStringLiteral("Output directory"), this));
    auto *folderRow = new QHBoxLayout;
    edtReportOutputDir = new QLineEdit(this);
    edtReportOutputDir->setObjectName(QStringLiteral("edtReportOutputDir"));
    btnReportOutputDir = BrowseButton(QStringLiteral("btnReportOutputDir"), this);
    folderRow->addWidget(edtReportOutputDir, 1);
    folderRow->addWidget(btnReportOutputDir);
    outer->addLayout(folderRow);

    outer->addWidget(Paragraph(QStringLiteral("The filled workbooks are saved in the output directory."), this));

    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(new QLabel(QStringLiteral("Each iteration, use a new "), this));
    radReportWorksheet = new QRadioButton(QStringLiteral("worksheet."), this);
    radReportWorksheet->setObjectName(QStringLiteral("radReportWorksheet"));
    radReportWorkbook = new QRadioButton(QStringLiteral("workbook"), this);
    radReportWorkbook->setObjectName(QStringLiteral("radReportWorkbook"));
    // The explicit group ties these two buttons to each other alone, so a radio button added to
    // the frame later would not join their choice.
    auto *group = new QButtonGroup(this);
    group->addButton(radReportWorksheet);
    group->addButton(radReportWorkbook);
    choiceRow->addWidget(radReportWorksheet);
    choiceRow->addWidget(radReportWorkbook);
    choiceRow->addStretch(1);
    outer->addLayout(choiceRow);

    auto *names = new QGridLayout;
    edtWorksheetFile = new QLineEdit(this);
    edtWorksheetFile->setObjectName(QStringLiteral("edtWorksheetFile"));
    edtWorkbookSkel = new QLineEdit(this);
    edtWorkbookSkel->setObjectName(QStringLiteral("edtWorkbookSkel"));
    edtWorkbookSkel->setToolTip(QStringLiteral("must contain the '#' indicating where the iteration number will go"));
    names->addWidget(new QLabel(QStringLiteral("Name of workbook file"), this), 0, 0);
    names->addWidget(edtWorksheetFile, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("File skeleton"), this), 1, 0);
    names->addWidget(edtWorkbookSkel, 1, 1);
    outer->addLayout(names);
    outer->addWidget(Paragraph(QStringLiteral("With a new worksheet, every iteration adds a sheet to the one workbook "
                                              "named above; with a new workbook, every iteration saves a workbook "
                                              "named by the skeleton, its '#' replaced by the iteration number."),
                               this));
    outer->addStretch(1);

    // textChanged also fires for setText, which ChooseTemplate relies on to store the chosen file.
    // The m_loading test keeps LoadControls from writing back through the same path.
    connect(edtReportTemplateFile, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_loading && m_item)
            m_item->RepTemplateFile = text;
    });
    connect(btnReportTemplateFile, &QToolButton::clicked, this, [this] { ChooseTemplate(); });
    // The folder field has no change handler, so code that sets its text has to store RepOutputDir
    // itself, as ChooseFolder, FolderLeft and Validate do.
    OnFieldLeft(edtReportOutputDir, [this] { FolderLeft(); });
    connect(btnReportOutputDir, &QToolButton::clicked, this, [this] { ChooseFolder(); });
    // Either button runs the same handler; reading the worksheet button alone is enough, since the
    // two exclude each other.
    for (QRadioButton *radio : {radReportWorksheet, radReportWorkbook})
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (!m_loading && m_item)
                m_item->RepUseNewWorksheet = radReportWorksheet->isChecked();
        });
    connect(edtWorksheetFile, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_loading && m_item)
            m_item->RepWorkbookName = text;
    });
    OnFieldLeft(edtWorksheetFile, [this] { WorkbookNameLeft(); });
    // Nothing is stored while the skeleton is being typed; SkeletonLeft stores it once it passes.
    OnFieldLeft(edtWorkbookSkel, [this] { SkeletonLeft(); });
}

// The pointer is kept, so the item must outlive the binding. With null the fields keep their text,
// and the handlers store nothing.
void TfrmReportOptions::SetItem(TBatchProcessItem *item)
{
    m_item = item;
    LoadControls();
}

void TfrmReportOptions::LoadControls()
{
    if (!m_item)
        return;
    m_loading = true;
    edtReportTemplateFile->setText(m_item->RepTemplateFile);
    edtReportOutputDir->setText(m_item->RepOutputDir);
    // Both calls are needed. Qt ignores unchecking the checked button of a group, so when
    // RepUseNewWorksheet turns false the first call has no effect, and checking the workbook
    // button is what clears the worksheet one.
    radReportWorksheet->setChecked(m_item->RepUseNewWorksheet);
    radReportWorkbook->setChecked(!m_item->RepUseNewWorksheet);
    edtWorksheetFile->setText(m_item->RepWorkbookName);
    edtWorkbookSkel->setText(m_item->RepWorkbookSkel);
    m_loading = false;
}

void TfrmReportOptions::ChooseTemplate()
{
    if (!m_item)
        return;
    TFileChooserRequest request;
    request.Title = QStringLiteral("Template file");
    request.Filter =
        QStringLiteral("Microsoft Excel Template, Workbook  (*.xltx,*.xlsx)|*.xltx;*.xlsx|All files (*.*)|*.*");
    request.DefaultExt = QStringLiteral("xltx");
    request.Mode = TFileChooserRequest::TMode::Open;
    // The chooser starts beside the current template; with none set, InitialDir stays empty.
    if (!m_item->RepTemplateFile.isEmpty())
        request.InitialDir = QFileInfo(m_item->RepTemplateFile).absolutePath();
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted || chosen.FileNames.isEmpty())
        return;
    edtReportTemplateFile->setText(chosen.FileNames.first()); // stored by the change handler
}

void TfrmReportOptions::ChooseFolder()
{
    if (!m_item)
        return;
    // Taken from the field, not the item, because typed text reaches the item only when the field
    // is left. A folder that does not exist is not passed on as the starting point.
    const QString current = edtReportOutputDir->text();
    const QString chosen =
        ChooseBatchFolder(this, QStringLiteral("Output directory"), IsDirectory(current) ? current : QString());
    if (chosen.isEmpty())
        return;
    // Stored directly, since setting the field's text would not reach the item.
    m_item->RepOutputDir = WithTrailingSlash(chosen);
    const QSignalBlocker quiet(edtReportOutputDir);
    edtReportOutputDir->setText(m_item->RepOutputDir);
}

void TfrmReportOptions::FolderLeft()
{
    if (m_loading || !m_item)
        return;
    const QString folder = WithTrailingSlash(edtReportOutputDir->text());
    // The text is set only if the slash was missing, because setText moves the cursor to the end
    // and clears the undo history. Whether the folder exists is left to Validate.
    if (folder != edtReportOutputDir->text())
        edtReportOutputDir->setText(folder);
    m_item->RepOutputDir = folder;
}

void TfrmReportOptions::WorkbookNameLeft()
{
    if (m_loading || !m_item)
        return;
    // The change handler has already stored the typed name, so the item is completed here and
    // LoadControls then shows the result: "results" becomes "results.xlsx". An empty name stays
    // empty for Validate to report.
    if (!m_item->RepWorkbookName.isEmpty() && !HasFileExtension(m_item->RepWorkbookName))
        m_item->RepWorkbookName += kWorkbookExt;
    LoadControls();
}

void TfrmReportOptions::SkeletonLeft()
{
    if (m_loading || !m_item)
        return;
    const QString text = edtWorkbookSkel->text();
    // Leaving the field empty is no error here, as the skeleton matters only for the workbook
    // choice, where Validate asks for it. The stored skeleton stays as it was.
    if (text.isEmpty())
        return;
    // Tested against the item's folder, and before the extension is added: for "run#" the name
    // tried is "run1".
    const QString problem = SkeletonProblem(m_item->RepOutputDir, text);
    if (!problem.isEmpty()) {
        Notifier().Error(window()->windowTitle(), problem);
        // The rejected text stays in the field to be corrected, while the item keeps its previous
        // skeleton.
        edtWorkbookSkel->setFocus();
        return;
    }
    // Stored before the reload, because LoadControls fills the field from the item and would
    // otherwise replace the typed text with the old skeleton. "run#" is stored as "run#.xlsx".
    m_item->RepWorkbookSkel = HasFileExtension(text) ? text : text + kWorkbookExt;
    LoadControls();
}

// Works on the texts in the fields, so it can run without a bound item. The order matters: the
// folder is completed and, if need be, created before the workbook name is tried in it.
bool TfrmReportOptions::Validate(QString &message)
{
    const QString templateFile = edtReportTemplateFile->text();
    // isFile is false for a missing file and also for a folder, so both get the same message.
    if (!QFileInfo(templateFile).isFile()) {
        message = templateFile + QStringLiteral(" does not exist.");
        return false;
    }
    QString folder = edtReportOutputDir->text();
    if (folder.isEmpty()) {
        message = QStringLiteral("Please specify an output directory.");
        return false;
    }
    folder = WithTrailingSlash(folder);
    edtReportOutputDir->setText(folder);
    if (m_item)
        m_item->RepOutputDir = folder;
    // mkdir runs only when the folder is missing, and makes just the last level: for "/data/a/b/"
    // it fails if "/data/a" does not exist.
    if (!IsDirectory(folder) && !QDir().mkdir(folder)) {
        message = folder + QStringLiteral(" does not exist and could not be created.");
        return false;
    }
    // Only the name that belongs to the current choice is checked: here the workbook field is not
    // looked at, and further down the skeleton is not.
    if (radReportWorkbook->isChecked()) {
        if (edtWorkbookSkel->text().isEmpty()) {
            message = QStringLiteral("Please enter a filename skeleton for the workbook.");
            return false;
        }
        return true;
    }
    QString name = edtWorksheetFile->text();
    if (name.isEmpty()) {
        message = QStringLiteral("Please enter a filename for the workbook.");
        return false;
    }
    // Exact case here, unlike the field's own rule: "results.XLSX" gets ".xlsx" too.
    if (!name.endsWith(kWorkbookExt)) {
        // The name is extended, not corrected: "results.XLSX" becomes "results.XLSX.xlsx", and
        // "results.xls" becomes "results.xls.xlsx".
        name += kWorkbookExt;
        edtWorksheetFile->setText(name); // stored by the change handler
    }
    // The full path is tried, with the extension in place, in a folder that exists by now.
    if (!IsUsableFileName(QDir(folder).filePath(name))) {
        message = name + QStringLiteral(" will not produce a valid file name. Please change the directory or the file name.");
        return false;
    }
    return true;
}

// --- dialog ------------------------------------------------------------------------------------

TReportOptionsForm::TReportOptionsForm(QWidget *parent)
    : QDialog(parent), m_item(std::make_unique<TBatchProcessItem>())
{
    setWindowTitle(QStringLiteral("Report Mode Options"));
    // With only the title hint set, no close box is requested; the window is left through OK,
    // Cancel or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *outer = new QVBoxLayout(this);
    m_frame = new TfrmReportOptions(this);
    m_frame->setObjectName(QStringLiteral("frmReportOptions"));
    outer->addWidget(m_frame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // Comes after all rows are added, so that the height from sizeHint covers them.
    resize(460, sizeHint().height());
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClicked(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares TBatchProcessItem, and unique_ptr needs
// the complete type to delete it.
TReportOptionsForm::~TReportOptionsForm() = default;

// The copy goes into the existing object, so the frame's pointer stays valid; binding it again
// reloads the fields. Replacing m_item with a new object would leave the frame on a deleted one
// until it is bound again.
void TReportOptionsForm::SetItem(const TBatchProcessItem &item)
{
    m_item->Assign(item);
    m_frame->SetItem(m_item.get());
}

bool TReportOptionsForm::Execute()
{
    return exec() == QDialog::Accepted;
}

void TReportOptionsForm::OKClicked()
{
    QString message;
    // A failed check keeps the window open with the entries as they are, so Execute returns true
    // only after Validate has passed.
    if (!m_frame->Validate(message)) {
        Notifier().Error(windowTitle(), message);
        return;
    }
    accept();
}
