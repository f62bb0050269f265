#pragma once

// The Overlays page of the 2D plot format dialog: the dialog's copy of the plot's overlays,
// one row each; the selected rows are edited together, a control showing no value where
// they differ. Each edit raises the flag of the change record that tells the plot what to
// compute again.

#include "analysis/overlays/overlay_2d.h"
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

class TOverlays2DFrame : public QWidget, public ICommitEdits
{
    Q_OBJECT

public:
    explicit TOverlays2DFrame(QWidget *parent = nullptr);
    ~TOverlays2DFrame() override;

    // Borrowed inputs, in the order the dialog gives them.
    std::function<void()> OnChange;
    // Fills the compensation list: "None" and every compensation, nothing selected.
    void SetCompManager(tCompensationManager *manager);
    TOverlayChanges *Changes = nullptr;
    TPlotOptionsFcs *FcsOptions = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;
    TUserOptions *UserOptions = nullptr;
    // The formula list becomes the manager's remembered formulas.
    void SetGateManager(tgatemanager *manager);
    // Raises "Cannot populate Overlay List before setting Gate Manager" without a gate
    // manager; fills the grid, keeping the selected rows (row 1 when none).
    void SetOverlays(t2doverlaylist *overlays);
    QString KeywordDir;

    // The formula box's leave step when it is still being edited.
    void CommitPendingEdits() override;
    void GateBoxLeft();
    void RemoveClicked();
    void LegendButtonClicked();

    QListWidget *grdOverlays;
    TGateFormulaCombo *cmbGateForm;
    QComboBox *cmbXParm, *cmbYParm, *cmbComp;
    TColorCombo *cmbColor;
    QLineEdit *edtLegendText;
    QToolButton *btnLegendText;
    QSpinBox *spnSmoothing;
    QCheckBox *chkVisible;
    QPushButton *btnRemove;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillGrid();
    void SelectionChanged();
    void LoadControls();
    void LoadParameters(bool files);
    void LoadCompensation(bool files);
    QString CommonFormula() const;
    // Every handler: skipped while loading; the value written, the dialog told, the flag raised.
    template <class F>
    void Edit(bool TOverlayChanges::*flag, F apply);

    t2doverlaylist *m_overlays = nullptr;
    tgatemanager *m_gateManager = nullptr;
    tCompensationManager *m_compManager = nullptr;
    t2dFcsPropertyEditor m_editor;
    QList<int32_t> m_compIds; // parallel to the compensation list
    bool m_loading = false;
    bool m_gateEdited = false; // typed into since it was entered
    bool m_gateInEdit = false; // entered and not yet left
};
