#pragma once

// The definition dialog of one compensation set: its name, its dither range and its targets
// with their sources and percentages, entered by hand or computed from single-stain controls.

#include "analysis/compensation/compensation.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class ILayoutWithFcsFiles;
class IParamNameDisplay;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TFormatSpinBox;
class TParamLabelSetList;
class TUserOptions;
class Tfcs;
class tgatemanager;

class TCompensationForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCompensationForm(QWidget *parent = nullptr);
    ~TCompensationForm() override;

    void SetLabelSets(const TParamLabelSetList *labelSets) { m_labelSets = labelSets; }
    // Raises "onLayout does not support IlayoutWithFcsFiles in TCompensationForm.setOnLayout"
    // for a layout without the data-file services.
    void SetOnLayout(QObject *layout);
    void SetUserOptions(const TUserOptions *options) { m_userOptions = options; }
    void SetGateManager(tgatemanager *gates) { m_gates = gates; }
    // The names of every set of the list dialog, for the name check.
    void SetCompNames(const QStringList &names) { m_compNames = names; }
    // Copies the set into the working set and shows it; the buttons start as unchanged.
    void SetCompensation(const tCompensation &set);
    const tCompensation &Compensation() const { return *m_comp; }

    // Shows the working set (with the name and range as entered) in the layout.
    std::function<void(const tCompensation &working)> OnPreview;
    // Sets the dialog up again from the set as it was given.
    std::function<void()> OnRestore;

    // Modal; on OK the working set takes the range and the name entered.
    bool Execute();

    // Parameters as numbers ("Parameter #3") or by the current data file's titles.
    bool ShowsNames() const;
    QList<int> Targets() const { return m_targets; }
    int SelectedTarget() const;

    QLineEdit *edtName = nullptr;
    TFormatSpinBox *edtRandom = nullptr;
    QRadioButton *rbNumbers = nullptr;
    QRadioButton *rbNames = nullptr;
    QListWidget *lstTargets = nullptr;
    QTableWidget *grdSources = nullptr;
    QPushButton *btnAddTarget = nullptr;
    QPushButton *btnEditTarget = nullptr;
    QPushButton *btnDeleteTarget = nullptr;
    QPushButton *btnClearTargets = nullptr;
    QPushButton *btnAddSource = nullptr;
    QPushButton *btnEditSource = nullptr;
    QPushButton *btnDeleteSource = nullptr;
    QPushButton *btnAutomatic = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnRestore = nullptr;

public slots:
    void accept() override;

private:
    void Changed();
    void UpdateActions();
    Tfcs *CurrentFile() const;
    QString ParamText(int number) const;
    // With names shown: gives the dialog the titles and name mode; otherwise number mode.
    void PrepareDisplay(IParamNameDisplay &dialog) const;
    void RebuildTargets();
    void RebuildSources();
    void SelectTarget(int target);

    void AddTarget();
    void EditTarget();
    void DeleteTarget();
    void ClearTargets();
    void AddSource();
    void EditSource();
    void DeleteSource();
    void Preview();
    void Restore();
    void Automatic();
    // Runs the action and shows the error it raises.
    void Guarded(const std::function<void()> &action);

    std::unique_ptr<tCompensation> m_comp;
    QList<int> m_targets;
    QList<int> m_sources;
    QStringList m_compNames;
    QObject *m_layout = nullptr;
    ILayoutWithFcsFiles *m_files = nullptr;
    const TParamLabelSetList *m_labelSets = nullptr;
    const TUserOptions *m_userOptions = nullptr;
    tgatemanager *m_gates = nullptr;
    bool m_filling = false;
};
