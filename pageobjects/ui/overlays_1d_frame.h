#pragma once

// The Overlays page of the histogram format dialog: the working copy of the plot's overlays,
// one row each; the selected rows are edited together, a control showing no value where
// they differ.

#include "analysis/overlays/overlay_1d.h"
#include "pageobjects/ui/commit_edits.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;
class TColorCombo;
class TGateFormulaCombo;
class TParamLabelSetList;
class TPlotOptionsFcs;
class TUserOptions;
class tCompensationManager;
class tgatemanager;
struct TOverlayChanges;

class TOverlays1DFrame : public QWidget, public ICommitEdits
{
    Q_OBJECT

public:
    explicit TOverlays1DFrame(QWidget *parent = nullptr);
    ~TOverlays1DFrame() override;

    // Borrowed inputs, before SetOverlayList.
    void SetGateManager(tgatemanager *manager);
    void SetCompensationManager(tCompensationManager *manager);
    TOverlayChanges *Changes = nullptr;
    TPlotOptionsFcs *FcsOptions = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;
    TUserOptions *UserOptions = nullptr;
    QString KeywordDir;
    std::function<void()> OnChange;

    // Fills the grid, keeping the selected rows (row 1 when none).
    void SetOverlayList(t1doverlaylist *overlays);

    // The gate box's leave step when it still holds an edit.
    void CommitPendingEdits() override;
    // What leaving the gate box does.
    void GateBoxLeft();
    void RemoveClicked();
    void LegendButtonClicked();

    QListWidget *grdOverlays;
    QComboBox *cmbXParm, *cmbDistribution, *cmbLinePattern, *cmbCompensation;
    TGateFormulaCombo *comGate;
    TColorCombo *cmbColor;
    QCheckBox *chkVisible, *chkFillArea;
    QSpinBox *spnLineWidth, *spnSmoothing;
    QLineEdit *edtLegendText;
    QToolButton *btnLegendText;
    QPushButton *btnRemove;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillGrid();
    void SelectionChanged();
    void LoadControls();
    void LoadParameters();
    void LoadCompensation();
    QString CommonFormula() const;
    // Every handler: skipped while loading; the flag raised, then the dialog told.
    template <class F>
    void Edit(bool TOverlayChanges::*flag, F apply);

    t1doverlaylist *m_overlays = nullptr;
    tgatemanager *m_gateManager = nullptr;
    tCompensationManager *m_compManager = nullptr;
    t1dFcsPropertyEditor m_editor;
    QList<int32_t> m_compIds; // parallel to the compensation list
    bool m_loading = false;
    bool m_gateTyped = false;   // typed into since it was entered
    bool m_gatePending = false; // entered and not yet left
};
