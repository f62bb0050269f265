#pragma once

// The dialog that finds data files on disk by name, folder, date and keyword conditions.
// The search runs in small steps from the event loop, so that the window stays responsive
// and "Stop" is seen; selected results go to the opener's file list.

#include "fcsdata/fcs_search.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;

class TSearchFcsDlg : public QDialog
{
    Q_OBJECT

public:
    // Receives the selected result paths ("Add to file list").
    using TAddFiles = std::function<void(const QStringList &paths)>;
    // Asks for a folder; empty when the user cancelled.
    using TFolderPicker = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;

    explicit TSearchFcsDlg(QWidget *parent = nullptr);
    ~TSearchFcsDlg() override;

    // The folder of the keyword explanations, for the keyword picker of the conditions.
    QString KeywordFolder;
    void SetAddFiles(TAddFiles add) { m_addFiles = std::move(add); }
    void SetFolderPicker(TFolderPicker picker) { m_pickFolder = std::move(picker); }

    // Shows the dialog modally.
    void Execute();

    // The commands, as the buttons run them.
    void AddConditionClicked();
    void RemoveConditionClicked();
    void PickKeyword(int row);
    void BrowseClicked();
    // Checks the input and starts the search; false when refused.
    bool FindClicked();
    void StopClicked();
    void ClearResultsClicked();
    void ResetSearchClicked();
    void SelectAll();
    void DeselectAll();
    void RemoveFromResultsClicked();
    void AddToFileListClicked();

    bool Searching() const;
    // The search parameters as the pages state them.
    TFcsSearchParams Params() const;
    // The conditions, one per row in row order.
    const std::vector<TSearchConditionRow> &Conditions() const { return m_conditions; }

    QLineEdit *MaskEdit() const { return m_mask; }
    QLineEdit *FolderEdit() const { return m_folder; }
    QCheckBox *SubfoldersCheck() const { return m_subfolders; }
    QRadioButton *AllFilesRadio() const { return m_allFiles; }
    QRadioButton *FindAllRadio() const { return m_findAll; }
    QRadioButton *BetweenRadio() const { return m_between; }
    QRadioButton *DaysRadio() const { return m_days; }
    QRadioButton *MonthsRadio() const { return m_months; }
    QComboBox *DateKindChoice() const { return m_dateKind; }
    QDateEdit *FromDate() const { return m_from; }
    QDateEdit *ToDate() const { return m_to; }
    QSpinBox *DaysSpin() const { return m_dayCount; }
    QSpinBox *MonthsSpin() const { return m_monthCount; }
    QTableWidget *ConditionGrid() const { return m_grid; }
    QLineEdit *KeywordCell(int row) const;
    QComboBox *OperatorCell(int row) const;
    QComboBox *RelationCell(int row) const;
    QListWidget *Results() const { return m_results; }
    QLabel *StatusLine() const { return m_status; }
    QPushButton *Button(const QString &objectName) const;

protected:
    void closeEvent(QCloseEvent *event) override;

public slots:
    void reject() override;

private:
    void BuildControls();
    QWidget *BuildNamePage();
    QWidget *BuildDatePage();
    QWidget *BuildConditionsPage();
    void SetOperatorCell(int row, bool first);
    void UpdateDateControls();
    void SetSearchButtons(bool searching);
    void RunStep();
    void FinishSearch();
    void ShowResults(bool show);
    QStringList SelectedPaths() const;
    int RowOfWidget(const QWidget *widget, int column) const;

    std::vector<TSearchConditionRow> m_conditions;
    TFcsFileSearch m_search;
    QTimer *m_timer = nullptr;
    qint64 m_lastStatus = 0;
    TAddFiles m_addFiles;
    TFolderPicker m_pickFolder;

    QTabWidget *m_pages = nullptr;
    QLineEdit *m_mask = nullptr;
    QLineEdit *m_folder = nullptr;
    QCheckBox *m_subfolders = nullptr;
    QRadioButton *m_allFiles = nullptr;
    QRadioButton *m_findAll = nullptr;
    QComboBox *m_dateKind = nullptr;
    QRadioButton *m_between = nullptr;
    QRadioButton *m_days = nullptr;
    QRadioButton *m_months = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QSpinBox *m_dayCount = nullptr;
    QSpinBox *m_monthCount = nullptr;
    QTableWidget *m_grid = nullptr;
    QWidget *m_resultArea = nullptr;
    QListWidget *m_results = nullptr;
    QLabel *m_status = nullptr;
};
