#pragma once

// Histogram subtraction: the share of a sample histogram outside a control histogram by four
// measures, computed on demand; the Overton result can go onto a histogram plot of the layout
// as one more overlay.

#include <QDialog>
#include <QList>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class IHistogramToolPlot;
class TGateFormulaCombo;
class TParamLabelSetList;
class TUserOptions;
class Tfcs;
class tgatemanager;

class THistSubForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit THistSubForm2(QWidget *parent = nullptr);
    ~THistSubForm2() override;

    // Name parameters (not owned; optional).
    TUserOptions *UserOptions = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;

    void SetFcsList(const std::vector<Tfcs *> &files);
    void SetGateManager(tgatemanager *manager);
    // Raises "HistSubForm2 plotlist expects tPlot1DFcsCoreForms" for an entry that is no
    // histogram plot.
    void SetPlotList(const QList<QObject *> &plots);
    // Raises for a missing input (files, gate manager, plots, in that order); fills the
    // combos and shows the dialog.
    bool Execute();
    // Fills the combos as Execute does.
    void Fill();

    QComboBox *comCtrlFile = nullptr;
    QComboBox *comCtrlParm = nullptr;
    TGateFormulaCombo *comCtrlGatestr = nullptr;
    QComboBox *comSampFile = nullptr;
    QComboBox *comSampParm = nullptr;
    TGateFormulaCombo *comSampGatestr = nullptr;
    QLineEdit *nedChanByChan = nullptr;
    QSpinBox *nedPercentInput = nullptr;
    QLineEdit *nedPercentResult = nullptr;
    QLineEdit *nedOverton = nullptr;
    QLineEdit *nedPosDiff = nullptr;
    QComboBox *comOvertonOnHist = nullptr;
    QPushButton *btnCalc = nullptr;
    QPushButton *btnClose = nullptr;

    void btnCalcClick();

private:
    void FileChanged(QComboBox *files, QComboBox *parameters);

    std::vector<Tfcs *> m_files;
    QList<IHistogramToolPlot *> m_plots;
    tgatemanager *m_gates = nullptr;
    bool m_filesSet = false, m_plotsSet = false;
};
