#pragma once

// The report-mode options of a batch settings object: the workbook template, the output
// folder, and whether each iteration gets a new worksheet of one workbook or a workbook of
// its own. TfrmReportOptions edits a bound TBatchProcessItem in place; TReportOptionsForm
// ("Report Mode Options") hosts it on its own copy and checks it when closed with OK.

#include <QDialog>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TBatchProcessItem;

class TfrmReportOptions : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmReportOptions(QWidget *parent = nullptr);

    // Binds the settings (not owned) and loads the controls.
    void SetItem(TBatchProcessItem *item);
    // The check of the fields, first failure wins. It completes the fields it accepts (the
    // folder's "/", the workbook name's ".xlsx") and may create the output folder (one level),
    // which then stays.
    bool Validate(QString &message);

    QLineEdit *edtReportTemplateFile = nullptr;
    QToolButton *btnReportTemplateFile = nullptr;
    QLineEdit *edtReportOutputDir = nullptr;
    QToolButton *btnReportOutputDir = nullptr;
    QRadioButton *radReportWorksheet = nullptr;
    QRadioButton *radReportWorkbook = nullptr;
    QLineEdit *edtWorksheetFile = nullptr;
    QLineEdit *edtWorkbookSkel = nullptr;

private:
    void LoadControls();
    void ChooseTemplate();
    void ChooseFolder();
    void FolderLeft();
    void WorkbookNameLeft();
    void SkeletonLeft();

    TBatchProcessItem *m_item = nullptr;
    bool m_loading = false;
};

class TReportOptionsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TReportOptionsForm(QWidget *parent = nullptr);
    ~TReportOptionsForm() override;

    // Copies the settings into the window's own, which the frame edits.
    void SetItem(const TBatchProcessItem &item);
    // The window's copy: the caller assigns it after Execute returned true.
    const TBatchProcessItem &Item() const { return *m_item; }
    bool Execute();

    TfrmReportOptions *frame() const { return m_frame; }
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void OKClicked();

    std::unique_ptr<TBatchProcessItem> m_item;
    TfrmReportOptions *m_frame = nullptr;
};

// The rule of the file-skeleton fields of the batch windows: "#" must be in it, and the name
// of iteration 1 (its first "#" as "1") must be usable in the folder (probed there when the
// folder exists). The message of the first failure, empty when it passes.
QString SkeletonProblem(const QString &folder, const QString &skeleton);
