#pragma once

// The 3D page of the plot format dialogs: a TPlot3DOptions. Every track bar shows its
// position beside it.

#include "pageobjects/ui/options_template_frame.h"

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;
class TPlot3DOptions;

class TfrmPlot3DOptionsBasic : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TfrmPlot3DOptionsBasic(QWidget *parent = nullptr);

    void SetOptions(TPlot3DOptions *options);
    void LoadControls() override;
    // On: the view box is checked and cannot be changed (surface plots); nothing is announced.
    void Force3DView(bool on);

    QCheckBox *chkView3D;
    QSpinBox *spn3DPercent, *spnSurfaceDepth;
    QSlider *trkZoom, *trkRotation, *trkElevation, *trkHorizOffset, *trkVertOffset, *trkPerspective;
    QLabel *lblZoom, *lblRotation, *lblElevation, *lblHorizOffset, *lblVertOffset, *lblPerspective;

private:
    void Store();
    void ShowValues();
    void UpdateEnabling();

    TPlot3DOptions *m_options = nullptr;
};
