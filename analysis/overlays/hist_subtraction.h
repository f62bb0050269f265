#pragma once

// Histogram subtraction: which share of a sample histogram lies outside a control histogram of
// the same parameter range, by four measures (channel by channel, above a control threshold,
// the cumulative Overton subtraction and the largest positive difference of the upper tails).
// The dialog that runs it belongs to the windows.

#include "analysis/overlays/overlay_1d.h"

#include <QString>
#include <memory>
#include <vector>

class Tfcs;
class tgatemanager;

// The four measures as percentages of the sample's total, and the Overton difference per
// channel (negative channels set to 0).
struct THistSubResults
{
    double ChanByChan = 0;
    double PercentResult = 0;
    double Overton = 0;
    double PosDiff = 0;
    std::vector<double> Difference;
};

// The Overton pass over signed differences: each deficit is paid from the earliest positive
// channels still left before it; a channel that cannot pay the whole deficit keeps the negative
// remainder. Negative channels are left for the caller to clip.
void OvertonSubtract(std::vector<double> &differences);

// The arithmetic on two histograms of equal length. The control is scaled to the sample's
// total when they differ. An empty control or sample gives zero results and no difference.
THistSubResults SubtractHistograms(std::vector<double> control, const std::vector<int64_t> &sample,
                                   double percentToCalc);

// Tells the user that a control histogram held no events, so that the results are 0.
void ReportEmptyControl();

class THistSubItem
{
public:
    THistSubItem();
    ~THistSubItem();
    THistSubItem(const THistSubItem &) = delete;
    THistSubItem &operator=(const THistSubItem &) = delete;

    void SetControlFcs(Tfcs *fcs);
    void SetControlParm(int32_t p);
    void SetGateStr(const QString &text); // the control's formula
    void SetSampleFcs(Tfcs *fcs);
    void SetSampleParm(int32_t p);
    void SetSampleGateStr(const QString &text);
    void SetPercentToCalc(double percent);
    void SetGateManager(tgatemanager *manager);

    // Inputs, flags, results (ControlEmpty too) and the gate manager (not Result).
    void Assign(const THistSubItem &source);

    // Builds both histograms (uncompensated, gated in bulk; a histogram-mode file's channels as
    // stored) and computes the results. Raises for missing inputs and for histograms that
    // cannot be compared; an empty control gives zeros and sets ControlEmpty.
    void Calculate();
    // Calculate, then ReportEmptyControl when the control was empty. Callers that run many
    // subtractions against one control call Calculate and report once themselves.
    void myrefresh();

    Tfcs *CtrlFile = nullptr;
    int32_t CtrlParm = 0;
    QString CtrlGatestr;
    Tfcs *SampFile = nullptr;
    int32_t SampParm = 0;
    QString SampGatestr;
    double PercentToCalc = 0;
    tgatemanager *GateManager = nullptr;

    double ChanByChan = 0;
    double PercentResult = 0;
    double Overton = 0;
    double PosDiff = 0;
    bool ControlEmpty = false;
    // Receives the Overton difference histogram.
    std::unique_ptr<T1DOvertonOverlay> Result;

    QString ClassName() const { return QStringLiteral("THistSubItem"); }

private:
    void CheckInputs() const;
    std::vector<int64_t> BuildHistogram(Tfcs &fcs, int32_t parm, const QString &gatestr, int32_t range) const;

    enum Input { iCtrlFile, iCtrlParm, iCtrlGate, iSampFile, iSampParm, iSampGate, iPercent, iGateManager, iCount };
    bool m_assigned[iCount] = {};
};
