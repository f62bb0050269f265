#pragma once

// The background page of the plot format dialogs: the chart's fill, its picture and the four
// margins of a TPlotOptionsBasic.

#include "pageobjects/ui/options_template_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TColorCombo;
class TPlotOptionsBasic;

class TfrmPlotBackroundOptionsBasic : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TfrmPlotBackroundOptionsBasic(QWidget *parent = nullptr);

    void SetOptions(TPlotOptionsBasic *options);
    void LoadControls() override;

    QRadioButton *rbSolid, *rbGradient;
    TColorCombo *cmbSolidColor, *cmbStartColor, *cmbEndColor;
    QComboBox *cmbDirection, *cmbImageStyle;
    QCheckBox *chkImage;
    QLineEdit *edtImage;
    QPushButton *btnImageFolder;
    QSpinBox *spnLeftMargin, *spnRightMargin, *spnTopMargin, *spnBottomMargin;

private:
    void Store();
    void BrowseImage();

    TPlotOptionsBasic *m_options = nullptr;
};
