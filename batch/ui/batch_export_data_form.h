#pragma once

// "Batch Export": the export dialog without a source file, for many files at once into one
// folder, with one set of choices for all of them; and the window that shows the run.

#include "batch/run/batch_data_export.h"
#include "batch/ui/export_data_form.h"

#include <QStringList>

class QLabel;
class QProgressBar;

// The progress of a batch export: the file being written, a gauge over the files and a
// Cancel button. While it runs the window refuses to close.
class TDoBatchExportForm final : public QDialog, private IBatchExportProgress
{
    Q_OBJECT

public:
    explicit TDoBatchExportForm(QWidget *parent = nullptr);

    // Shows the window, exports every request and hides it again. False when Cancel stopped
    // the run; errors raise (the files before stay written).
    bool Run(TBatchDataExport &run);
    bool Running() const { return m_running; }
    // Cancel: the file being written is discarded, the run stops.
    void CancelRun() { m_cancelled = true; }

    QProgressBar *gagProgress;
    QLabel *lblMessage;
    QPushButton *btnCancel;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Starting(int index, const QString &destFile) override;
    bool Continue(double fraction) override;
    void Finished(int index, int percent) override;

    bool m_running = false;
    bool m_cancelled = false;
};

class TBatchExportDataForm final : public TExportDataForm
{
    Q_OBJECT

public:
    explicit TBatchExportDataForm(QWidget *parent = nullptr);

    // The layout window, which owns the run window; the dialog's parent when not set.
    void SetRunParent(QWidget *parent) { m_runParent = parent; }
    const QStringList &ChosenFiles() const { return m_files; }

    // "Browse" beside "Select files to export".
    void BrowseMultipleClick();
    // The button of "Export to directory": a folder.
    void BrowseClick() override;
    // The checks, one request per chosen file, the run, and the sources released again.
    void OkClick() override;
    void ExportFormatChanged(int index);
    // The run window of the current run (tests), or nullptr.
    TDoBatchExportForm *RunWindow() const { return m_runWindow; }

    QPushButton *btnBrowseMultiple;
    QLabel *lblNumFilesSelected;
    QComboBox *comExportFormat;
    QLineEdit *edtExtension;

private:
    QStringList m_files;
    QString m_filesFolder; // where the open dialog was last
    QWidget *m_runParent = nullptr;
    TDoBatchExportForm *m_runWindow = nullptr;
};
