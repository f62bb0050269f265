#pragma once

// The general settings of a histogram (a TPlotOptionsFcs1D): calibrated axis and the plot
// resolution.

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QRadioButton;
class TPlotOptionsFcs1D;

class THistGenOptionsBasicFrame : public QWidget
{
    Q_OBJECT

public:
    explicit THistGenOptionsBasicFrame(QWidget *parent = nullptr);

    // Borrowed; fills the controls without storing or announcing.
    virtual void SetOptions(TPlotOptionsFcs1D *options);
    virtual void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // The entry of a resolution: trunc(log2(resolution)) − 6, or −1 when no entry stands
    // for it (below 64, above 65536, not positive).
    static int ResolutionIndex(int32_t resolution);

    QCheckBox *chkUseCalibAxis;
    QRadioButton *rbDeriveRes, *rbSpecifiedRes;
    QComboBox *cmbResolution;

protected:
    void Changed();
    TPlotOptionsFcs1D *Options() const { return m_options; }
    // Room below the inherited controls.
    QWidget *m_extra;

private:
    void ResTypeClicked();
    void ResolutionChosen(int index);

    TPlotOptionsFcs1D *m_options = nullptr;
    std::function<void()> m_onChange;
};
