#pragma once

// The axes page of the plot format dialogs and the preferences: the Y or X axis of a
// TPlotOptionsBasic; the data-file frames add where the axis titles come from.

#include "pageobjects/ui/options_template_frame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TColorCombo;
class TParamLabelSetList;
class TPlotAxisOptions;
class TPlotOptionsBasic;
class TPlotOptionsFcs;

class TfrmPlotAxisOptionsBasic : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TfrmPlotAxisOptionsBasic(QWidget *parent = nullptr);

    void SetOptions(TPlotOptionsBasic *options);
    void LoadControls() override;
    // Run when the Maximum or Minimum box is left: a maximum below the minimum shows
    // "The maximum value must be greater than the minimum value" and reloads the controls.
    void ValidateScale();

    QComboBox *cmbAxis; // "Y Axis", "X Axis"
    QCheckBox *chkVisible;
    QLineEdit *edtTitleText;
    QSpinBox *spnTitleAngle, *spnLabelAngle, *spnMaximum, *spnMinimum, *spnTicks;
    QPushButton *btnTitleFont, *btnLabelFont;
    QCheckBox *chkLabelVisible, *chkShowGridLines, *chkAutomatic;
    TColorCombo *cmbAxisColor;

protected:
    TPlotAxisOptions *Axis() const;
    bool IsXAxis() const;
    void Store();
    // Called after the axis picked changed and the controls were reloaded.
    virtual void AxisPicked() {}
    QGroupBox *m_extraBox; // room for the descendants' controls

private:
    void FontClicked(bool title);

    TPlotOptionsBasic *m_options = nullptr;
};

class TfrmPlotAxisOptionsFcs : public TfrmPlotAxisOptionsBasic
{
    Q_OBJECT

public:
    explicit TfrmPlotAxisOptionsFcs(QWidget *parent = nullptr);

    virtual void LoadFcsControls();
    // Borrowed; loads the derive controls.
    virtual void SetFcsOptions(TPlotOptionsFcs *options);

    QRadioButton *rbFcsFile, *rbParamLabelSet, *rbSpecifiedText;
    QComboBox *cmbNameStain; // "Name Keyword", "Stain Keyword"

protected:
    void StoreDerive();
    // The checked source and the name/stain choice into the record, announcing nothing.
    void WriteDerive();
    TPlotOptionsFcs *FcsOptions() const { return m_fcsOptions; }
    QGroupBox *m_deriveBox;

private:
    TPlotOptionsFcs *m_fcsOptions = nullptr;
};

class TfrmPlotAxisOptionsWithParam : public TfrmPlotAxisOptionsFcs
{
    Q_OBJECT

public:
    explicit TfrmPlotAxisOptionsWithParam(QWidget *parent = nullptr);

    void SetFcsOptions(TPlotOptionsFcs *options) override;
    void SetParamLabelSetList(const TParamLabelSetList *list);
    void LoadFcsControls() override;

    QComboBox *cmbLabelSet;

private:
    void LabelSetChosen(int index);
    void UpdateLabelSetEnabling();

    bool m_hasSets = false;
};
