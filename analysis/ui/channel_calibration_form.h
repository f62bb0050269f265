#pragma once

// The channel calibration dialogs: the list of a working copy of the layout's calibrations
// (add, remove, switch on and off, save to and load from ".cal" files) and the dialog that
// fits one new calibration from the bead histogram of a histogram plot of the layout.

#include "analysis/statistics/calibration.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class IBaseLayout;
class QObject;

// A ".cal" file: the component stream of one TChannelCalibrationWrapper. Reading allows only
// the wrapper and its calibrations; both raise on failure (a read leaves list unchanged).
QByteArray CalibrationFileBytes(const TChannelCalibrationColl &list);
void ReadCalibrationFile(const QByteArray &bytes, TChannelCalibrationColl &list);

// The "Equation" text of a calibration ("y = 1.5x +  2.25", "y = 1.5x -2.25").
QString CalibrationEquation(const TChannelCalibrationItem &item);

class TEditChannelCalibForm : public QDialog
{
    Q_OBJECT

public:
    explicit TEditChannelCalibForm(QWidget *parent = nullptr);
    ~TEditChannelCalibForm() override;

    // The layout (given to the new calibration) and its histogram plots (objects offering
    // IStats1DPlot and IHistogramToolPlot).
    void SetLayout(IBaseLayout *layout, const QList<QObject *> &histograms);
    // "Parameter " + number for each; the first is selected.
    void SetParameters(const QList<int> &numbers);
    bool Execute();
    // Fills the plot box and shows the first plot (as Execute does).
    void Fill();
    const TChannelCalibrationItem &Item() const { return m_item; }

    QComboBox *cmbParameter = nullptr;
    QSpinBox *nedDye = nullptr;
    QSpinBox *nedAntibodies = nullptr;
    QCheckBox *chkUseCalibration = nullptr;
    QComboBox *cmbPlot = nullptr;
    QLabel *imgPlot = nullptr;
    QSpinBox *nedPeaks = nullptr;
    QListWidget *lstOverlays = nullptr;
    QTableWidget *grdPeaks = nullptr;
    QPushButton *btnCalculate = nullptr;
    QLineEdit *edtSlope = nullptr;
    QLineEdit *edtIntercept = nullptr;
    QLineEdit *edtCorrelation = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void PlotChanged();
    void PeaksChanged();
    // False after the message when a row's value is no integer.
    bool Calculate();
    void accept() override;

private:
    void ReadInto(TChannelCalibrationItem &item) const;
    int MarkerCount() const;

    TChannelCalibrationItem m_item;
    IBaseLayout *m_layout = nullptr;
    QList<QObject *> m_histograms;
};

class TChannelCalibrationForm : public QDialog
{
    Q_OBJECT

public:
    explicit TChannelCalibrationForm(QWidget *parent = nullptr);
    ~TChannelCalibrationForm() override;

    void SetLayout(IBaseLayout *layout, const QList<QObject *> &histograms);
    void SetCalibrations(const TChannelCalibrationColl &list);
    const TChannelCalibrationColl &Calibrations() const { return m_list; }
    bool Execute();
    void FillGrid();

    QTableWidget *grdCcItems = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnLoad = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void AddClicked();
    void RemoveClicked();
    void SaveClicked();
    void LoadClicked();
    // The parameters "Add" offers: 1 to 20 without those that have a calibration.
    QList<int> FreeParameters() const;

private:
    TChannelCalibrationColl m_list;
    IBaseLayout *m_layout = nullptr;
    QList<QObject *> m_histograms;
    bool m_filling = false;
};
