/*
 * Collects the files, target folder, format and selection of a batch export, then runs it behind a
 * small progress window. OkClick checks the input, fills one TExportDataInfo shared by the whole
 * run, lets TBatchDataExport prepare, and only then opens the run window. The export runs in the
 * same thread and calls back into that window, which handles pending events there so that it can
 * repaint and take a Cancel. While it runs, the dialog is disabled and the run window refuses to
 * close.
 */
#include "batch/ui/batch_export_data_form.h"

#include "analysis/ui/gate_formula_combo.h"
#include "foundation/layout_interfaces.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");

// The wait cursor for as long as it lives.
class WaitCursor
{
public:
    // Qt stacks override cursors, so each set needs exactly one restore; a copy of this object
    // would restore once too often, hence the deleted copy operations.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// recType of the entries of "Export Format", in their order.
constexpr uint8_t kFormatTypes[] = {TExportDataInfo::ek_Fcs, TExportDataInfo::ek_Text, TExportDataInfo::ek_4Quor,
                                    TExportDataInfo::ek_6Quor};
// Shares its index with kFormatTypes and with the entries added to comExportFormat: index 2 is
// "4Quor", ek_4Quor and "d8". A new format has to go into all three at the same position.
const char *const kFormatExtensions[] = {"fcs", "txt", "d8", "d16"};

} // namespace

// ---- the run window -----------------------------------------------------------------------

TDoBatchExportForm::TDoBatchExportForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Batch Export"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    gagProgress = new QProgressBar(this);
    gagProgress->setObjectName(QStringLiteral("gagProgress"));
    gagProgress->setRange(0, 100);
    gagProgress->setValue(0);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &TDoBatchExportForm::CancelRun);

    auto *gaugeRow = new QHBoxLayout;
    gaugeRow->addWidget(gagProgress, 1);
    gaugeRow->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lblMessage);
    main->addLayout(gaugeRow);
    // A fixed border around a small client area: a long target name is shortened in its
    // middle, and shown whole as the label's tip.
    lblMessage->setMinimumWidth(1);
    setFixedSize(327, 78);
}

// Shows the window without a modal loop of its own and blocks in run.Run, which reports back
// through Starting, Continue and Finished. The result of run.Run is passed on unchanged.
bool TDoBatchExportForm::Run(TBatchDataExport &run)
{
    if (parentWidget()) {
        // Centred on the layout window.
        const QPoint centre = parentWidget()->mapToGlobal(parentWidget()->rect().center());
        // move() takes the top left corner, so half the window is subtracted: at 327 by 78 its
        // centre is (163, 38), and a parent centre of (800, 500) puts the corner at (637, 462).
        move(centre - rect().center());
    }
    show();
    const WaitCursor wait;
    m_running = true;
    m_cancelled = false;
    // Does its work in a destructor so that the window is hidden and can be closed again even when
    // run.Run raises.
    struct Ending
    {
        TDoBatchExportForm &form;
        ~Ending()
        {
            form.m_running = false;
            form.hide();
        }
    } ending{*this};
    return run.Run(this);
}

void TDoBatchExportForm::Starting(int, const QString &destFile)
{
    const QString message = QStringLiteral("Exporting to ") + destFile;
    lblMessage->setToolTip(message);
    // Elided to the label's present width; processing events afterwards lets the new name appear
    // before the export occupies the thread.
    lblMessage->setText(lblMessage->fontMetrics().elidedText(message, Qt::ElideMiddle, lblMessage->width()));
    QCoreApplication::processEvents();
}

bool TDoBatchExportForm::Continue(double)
{
    // Cancel and repainting come through here.
    QCoreApplication::processEvents();
    // False tells the export to stop. A click on Cancel is only noticed when this or Starting
    // handles events, so the export has to call often enough for the button to respond.
    return !m_cancelled;
}

void TDoBatchExportForm::Finished(int, int percent)
{
    gagProgress->setValue(percent);
}

// Closing during a run would hide the Cancel button while the export carried on.
void TDoBatchExportForm::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject rather than closeEvent, so it needs the same guard.
void TDoBatchExportForm::reject()
{
    if (!m_running)
        QDialog::reject();
}

// ---- the dialog -----------------------------------------------------------------------------

TBatchExportDataForm::TBatchExportDataForm(QWidget *parent) : TExportDataForm(parent)
{
    setWindowTitle(QStringLiteral("Batch Export"));
    lblExportFileName->setText(QStringLiteral("Export to directory"));

    btnBrowseMultiple = new QPushButton(QStringLiteral("Browse"), this);
    btnBrowseMultiple->setObjectName(QStringLiteral("btnBrowseMultiple"));
    btnBrowseMultiple->setAutoDefault(false);
    lblNumFilesSelected = new QLabel(QStringLiteral("0 files selected"), this);
    lblNumFilesSelected->setObjectName(QStringLiteral("lblNumFilesSelected"));
    comExportFormat = new QComboBox(this);
    comExportFormat->setObjectName(QStringLiteral("comExportFormat"));
    comExportFormat->addItems({QStringLiteral("FCS "), QStringLiteral("Text"), QStringLiteral("4Quor"),
                               QStringLiteral("6Quor")});
    comExportFormat->setCurrentIndex(0);
    edtExtension = new QLineEdit(QStringLiteral("fcs"), this);
    edtExtension->setObjectName(QStringLiteral("edtExtension"));

    auto *filesRow = new QHBoxLayout;
    filesRow->addWidget(new QLabel(QStringLiteral("Select files to export"), this));
    filesRow->addWidget(btnBrowseMultiple);
    filesRow->addWidget(lblNumFilesSelected, 1);
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(QStringLiteral("Export Format"), this));
    formatRow->addWidget(comExportFormat);
    formatRow->addSpacing(12);
    formatRow->addWidget(new QLabel(QStringLiteral("New Extension"), this));
    formatRow->addWidget(edtExtension);
    formatRow->addStretch();
    m_topRows->addLayout(filesRow);
    m_topRows->addLayout(formatRow);

    connect(btnBrowseMultiple, &QPushButton::clicked, this, &TBatchExportDataForm::BrowseMultipleClick);
    // activated comes only from a choice by the user, not from setCurrentIndex, which is why the
    // constructor sets "fcs" itself. Picking the current entry again also fires it and replaces an
    // extension typed by hand.
    connect(comExportFormat, &QComboBox::activated, this, &TBatchExportDataForm::ExportFormatChanged);
}

void TBatchExportDataForm::ExportFormatChanged(int index)
{
    if (index < 0 || index > 3)
        return;
    edtExtension->setText(QLatin1String(kFormatExtensions[index]));
    // Enabled for text, and left so by the other entries (the delimiter is ignored there).
    if (kFormatTypes[index] == TExportDataInfo::ek_Text)
        for (QRadioButton *r : {RadioTab, RadioComma, RadioSpace, RadioSemiColon})
            r->setEnabled(true);
}

void TBatchExportDataForm::BrowseMultipleClick()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Open");
    request.Mode = TFileChooserRequest::TMode::OpenMultiple;
    request.InitialDir = m_filesFolder;
    // The folder of the previous choice comes first, then the layout's last used one.
    if (request.InitialDir.isEmpty() && m_layout)
        request.InitialDir = m_layout->GetLastUsedDir();
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (!result.Accepted)
        return;
    // A new choice replaces the earlier files instead of adding to them; a cancelled chooser has
    // returned above and keeps them.
    m_files = result.FileNames;
    if (!m_files.isEmpty())
        m_filesFolder = QFileInfo(m_files.first()).absolutePath();
    lblNumFilesSelected->setText(m_files.size() == 1 ? QStringLiteral("1 file selected")
                                                     : QStringLiteral("%1 files selected").arg(m_files.size()));
}

void TBatchExportDataForm::BrowseClick()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Select a Folder");
    request.Mode = TFileChooserRequest::TMode::Folder;
    request.InitialDir = edtExportFileName->text();
    if (request.InitialDir.isEmpty() && m_layout)
        request.InitialDir = m_layout->GetLastUsedDir();
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (!result.Accepted || result.FileNames.isEmpty())
        return;
    edtExportFileName->setText(result.FileNames.first());
}

void TBatchExportDataForm::OkClick()
{
    int32_t first = 0, last = 0;
    // Fills first and last, which become the cell range of the export. A failed check here or
    // below returns with the dialog still open.
    if (!CheckSelection(true, false, first, last))
        return;
    if (!RegionAccepted())
        return;
    if (!m_layout || !m_layout->GetFcsManager() || !m_layout->GetGateManager()) {
        Notifier().Error(kCaption, QStringLiteral("The batch export has no layout"));
        return;
    }

    // A combo box without a current entry gives -1, which would index before the table; the clamp
    // turns it into 0, FCS.
    const int format = std::clamp(comExportFormat->currentIndex(), 0, 3);
    TExportDataInfo common;
    common.recType = kFormatTypes[format];
    common.separator = ChosenSeparator();
    common.firstCell = first;
    common.lastCell = last;
    common.params = SelectedParams();
    common.bitsToSave = ChosenBits();
    common.regionFormula = comExportRegion->currentText();
    common.compensation = ChosenCompensation();

    TBatchDataExport run(*m_layout->GetFcsManager(), *m_layout->GetGateManager());
    try {
        // The last argument is true only when the range field reads exactly "All". A false result
        // returns to the open dialog without a message from here.
        if (!run.Prepare(m_files, edtExportFileName->text(), edtExtension->text(), common,
                         edtCellRange->text() == QLatin1String("All")))
            return;
    } catch (const Exception &e) {
        // Nothing was opened or written: the choices stay for the user to change.
        Notifier().Error(kCaption, e.Message());
        return;
    }

    // The run handles events, so an enabled dialog could take a second OK in the middle of the
    // export. The run window is not made a child of this dialog, so its Cancel button stays
    // usable.
    setEnabled(false);
    TDoBatchExportForm window(m_runParent ? m_runParent : parentWidget());
    // Points to a local object, so it must be cleared before this function returns.
    m_runWindow = &window;
    try {
        window.Run(run);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
    m_runWindow = nullptr;
    setEnabled(true);
    // Reached after a finished run, a cancelled one and one that raised an Exception alike: the
    // export is released and the dialog closes as accepted.
    run.ReleaseAll();
    m_accepted = true;
    accept();
}
