#pragma once

// The Overlays page of the histogram format dialog: the working copy of the plot's overlays,
// one row each; the selected rows are edited together, a control showing no value where
// they differ.

#include "analysis/overlays/overlay_1d.h"
#include "pageobjects/ui/overlays_frame_common.h"

class TOverlays1DFrame : public TOverlaysFrameBase
{
    Q_OBJECT

public:
    explicit TOverlays1DFrame(QWidget *parent = nullptr);

    // Borrowed input, before SetOverlayList.
    void SetCompensationManager(tCompensationManager *manager);

    // Fills the grid, keeping the selected rows (row 1 when none).
    void SetOverlayList(t1doverlaylist *overlays);

    QComboBox *cmbDistribution, *cmbLinePattern, *cmbCompensation;
    TGateFormulaCombo *comGate;
    QCheckBox *chkFillArea;
    QSpinBox *spnLineWidth;

protected:
    TFcsOverlayPropertyEditor &Editor() override { return m_editor; }
    QString RowSuffix(toverlay *overlay, bool showDirectories) const override;
    void LoadOwnControls() override;

private:
    void LoadParameters();
    void LoadCompensation();

    t1dFcsPropertyEditor m_editor;
};
