#pragma once

// What the Overlays pages of the histogram and 2D plot format dialogs share: the grid of the
// working copy's overlays, one row each, and the controls every kind of overlay has. The
// selected rows are edited together, a control showing no value where they differ; each edit
// raises the flag of the change record that tells the plot what to compute again, then tells
// the dialog.

#include "pageobjects/ui/commit_edits.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;
class TColorCombo;
class TFcsOverlayPropertyEditor;
class TGateFormulaCombo;
class TParamLabelSetList;
class TPlotOptionsFcs;
class TUserOptions;
class tCompensationManager;
class tOverlayList;
class tgatemanager;
class toverlay;
struct TOverlayChanges;

class TOverlaysFrameBase : public QWidget, public ICommitEdits
{
    Q_OBJECT

public:
    ~TOverlaysFrameBase() override;

    // Borrowed inputs, before the overlays are given.
    std::function<void()> OnChange;
    TOverlayChanges *Changes = nullptr;
    TPlotOptionsFcs *FcsOptions = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;
    TUserOptions *UserOptions = nullptr;
    QString KeywordDir;
    // The formula list becomes the manager's remembered formulas.
    void SetGateManager(tgatemanager *manager);

    // The gate box's leave step when it still holds an edit.
    void CommitPendingEdits() override;
    // What leaving the gate box does: an invalid formula is reported and the box shows the
    // common formula again; a changed one is written on the selection.
    void GateBoxLeft();
    void RemoveClicked();
    void LegendButtonClicked();

    QListWidget *grdOverlays;
    QPushButton *btnRemove;
    QComboBox *cmbXParm = nullptr;
    TColorCombo *cmbColor = nullptr;
    QCheckBox *chkVisible = nullptr;
    QSpinBox *spnSmoothing = nullptr;
    QLineEdit *edtLegendText = nullptr;
    QToolButton *btnLegendText = nullptr;

protected:
    // Makes the grid (at least gridWidth wide) and the Remove button; the page makes its other
    // controls, in its own tab order, then calls ConnectControls.
    TOverlaysFrameBase(QWidget *parent, const char *name, int gridWidth);

    template <class W>
    static W *Named(W *w, const char *name)
    {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    static void SetTristate(QCheckBox *box, bool value, bool same);

    // The shared controls, each made where the page wants it in the tab order.
    void MakeXParameter();
    void MakeColor();
    void MakeVisible();
    void MakeLegendText();
    void MakeSmoothing();
    // The legend box and its keyword button side by side.
    QHBoxLayout *LegendRow();
    // The grid and Remove on the left, the form beside them.
    void Arrange(QFormLayout *form);
    // Connects the grid and the shared controls; the page connects its own. The frame stays
    // disabled until it has overlays.
    void ConnectControls(TGateFormulaCombo *gateBox, QComboBox *compBox);

    // The page's selection editor.
    virtual TFcsOverlayPropertyEditor &Editor() = 0;
    const TFcsOverlayPropertyEditor &Editor() const { return const_cast<TOverlaysFrameBase *>(this)->Editor(); }
    // What the grid shows after an overlay's number.
    virtual QString RowSuffix(toverlay *overlay, bool showDirectories) const = 0;
    // Loads the page's own controls, inside LoadControls.
    virtual void LoadOwnControls() = 0;

    void ShowOverlays(tOverlayList *overlays);
    void FillGrid();
    void SelectionChanged();
    // Loads every control from the selection; edits made meanwhile are not edits.
    void LoadControls();
    // The selection's common formula; empty when they differ.
    QString CommonFormula() const;
    void LoadGateBox(bool files);
    // There is a selection and every selected overlay has a data file.
    bool SelectionHasFiles() const;
    // The first selected file's parameter titles; else "Parameter 1" up to the largest
    // parameter count of the selection.
    QStringList ParameterNames(bool titled) const;
    // "None", then every compensation of the manager.
    void FillCompensationList();

    // Every handler: skipped while loading; the value written, the flag raised, the dialog told.
    template <class F>
    void Edit(bool TOverlayChanges::*flag, F apply)
    {
        if (!CanEdit())
            return;
        apply();
        Edited(flag);
    }
    bool CanEdit();
    void Edited(bool TOverlayChanges::*flag);

    bool eventFilter(QObject *watched, QEvent *event) override;

    tOverlayList *m_overlays = nullptr;
    tgatemanager *m_gateManager = nullptr;
    tCompensationManager *m_compManager = nullptr;
    QList<int32_t> m_compIds; // parallel to the compensation list
    bool m_loading = false;
    // Emptying the gate box clears the formulas also when the selection's formulas differ.
    bool m_emptyGateClearsDiffering = false;

private:
    QList<int> SelectedRows() const;

    TGateFormulaCombo *m_gateBox = nullptr;
    QComboBox *m_compBox = nullptr;
    bool m_gateTyped = false;   // typed into since it was entered
    bool m_gatePending = false; // entered and not yet left
};
