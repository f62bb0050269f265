#pragma once

// The legend page of the plot format dialogs: a TPlotLegendOptions. Each control stores
// only its own field.

#include "pageobjects/ui/options_template_frame.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class TColorCombo;
class TPlotLegendOptions;

class TfrmPlotLegendOptionsBasic : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TfrmPlotLegendOptionsBasic(QWidget *parent = nullptr);

    void SetOptions(TPlotLegendOptions *options);
    void LoadControls() override;

    QCheckBox *chkVisible, *chkResizeChart;
    QPushButton *btnFont;
    QComboBox *cmbPosition;
    QSpinBox *spnMargin, *spnTopPos, *spnShadowSize;
    TColorCombo *cmbBackColor, *cmbShadowColor;

private:
    // Runs the store unless the frame is loading, then announces the change.
    template <class F>
    void Edit(F store);

    TPlotLegendOptions *m_options = nullptr;
};
