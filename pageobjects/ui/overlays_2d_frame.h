#pragma once

// The Overlays page of the 2D plot format dialog: the dialog's copy of the plot's overlays,
// one row each; the selected rows are edited together, a control showing no value where
// they differ. Each edit raises the flag of the change record that tells the plot what to
// compute again.

#include "analysis/overlays/overlay_2d.h"
#include "pageobjects/ui/overlays_frame_common.h"

class TOverlays2DFrame : public TOverlaysFrameBase
{
    Q_OBJECT

public:
    explicit TOverlays2DFrame(QWidget *parent = nullptr);

    // Fills the compensation list: "None" and every compensation, nothing selected.
    void SetCompManager(tCompensationManager *manager);
    // Raises "Cannot populate Overlay List before setting Gate Manager" without a gate
    // manager; fills the grid, keeping the selected rows (row 1 when none).
    void SetOverlays(t2doverlaylist *overlays);

    TGateFormulaCombo *cmbGateForm;
    QComboBox *cmbYParm, *cmbComp;

protected:
    TFcsOverlayPropertyEditor &Editor() override { return m_editor; }
    QString RowSuffix(toverlay *overlay, bool showDirectories) const override;
    void LoadOwnControls() override;

private:
    void LoadParameters(bool files);
    void LoadCompensation();

    t2dFcsPropertyEditor m_editor;
};
