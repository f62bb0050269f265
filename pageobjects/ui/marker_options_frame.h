#pragma once

// The marker defaults of a histogram (a TPlotOptionsFcs1D): whether numbers are shown, the
// width and the colour of new markers.

#include <QWidget>
#include <functional>

class QCheckBox;
class QSpinBox;
class TColorCombo;
class TPlotOptionsFcs1D;

class TfrmMarkerOptions : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMarkerOptions(QWidget *parent = nullptr);

    // Borrowed; fills the controls without storing or announcing.
    void SetOptions(TPlotOptionsFcs1D *options);
    std::function<void()> OnChange;

    QCheckBox *chkShowMarkerNums;
    QSpinBox *spnMarkerWidth;
    TColorCombo *cmbMarkerColor;

private:
    void Changed();

    TPlotOptionsFcs1D *m_options = nullptr;
};
