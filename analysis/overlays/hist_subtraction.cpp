/*
 * Measures how much of a gated sample histogram lies outside a gated control histogram. Calculate
 * checks the inputs, bins both files into the same channels, passes the counts to
 * SubtractHistograms, and stores the four percentages and the Overton difference. The arithmetic
 * works on plain vectors and needs no item state. The control is scaled to the sample's total
 * first, so the measures compare equal totals. An empty control is only recorded by Calculate; the
 * warning comes from myrefresh or from the caller.
 */
#include "analysis/overlays/hist_subtraction.h"

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "fcsdata/fcs_file.h"
#include "foundation/display_names.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <algorithm>
#include <numeric>

namespace {

// Three arrays of doubles and one of integers per channel: a range keyword beyond this is not
// a histogram that can be compared.
constexpr int32_t kMaxChannels = 1 << 24;

} // namespace

// q only moves forward over the whole pass.
void OvertonSubtract(std::vector<double> &d)
{
    // With {3, 2, -4}, the deficit at channel 2 takes 3 from channel 0, which keeps -1, then 1
    // from channel 1, which keeps 1. The result {-1, 1, -4} clips to a total of 1, which is 5 - 4.
    const int64_t r = int64_t(d.size());
    int64_t q = 0;
    for (int64_t k = 0; k < r; ++k) {
        if (d[size_t(k)] >= 0)
            continue;
        double carry = d[size_t(k)];
        do {
            // Skips channels already spent or negative. q is at most k when a deficit starts and
            // at most k + 1 when it ends, so d[q] stays within the vector.
            if (d[size_t(q)] <= 0) {
                ++q;
                while (q < k && d[size_t(q)] <= 0)
                    ++q;
            }
            // Only channels below k can pay. A deficit with nothing positive left before it stays
            // unpaid, as at channel 0.
            if (q < k) {
                carry += d[size_t(q)];
                d[size_t(q)] = carry;
            }
        } while (carry < 0 && q < k);
    }
}

namespace {

// Walking down from the top channel, the first channel where the control's upper tail reaches
// the fraction p of its total; channel 0 when it never does (p above 1, or rounding).
int64_t ThresholdChannel(const std::vector<double> &ctrl, double nc, float p)
{
    double cum = 0;
    for (int64_t j = int64_t(ctrl.size()) - 1; j > 0; --j) {
        cum += ctrl[size_t(j)];
        // With {50, 30, 15, 5} and p = 0.1 the tail is 0.05 at channel 3 and 0.2 at channel 2, so
        // 2 is returned.
        if (cum / nc >= double(p))
            return j;
    }
    return 0;
}

// Returns events, not a percentage. Control {6, 3, 1} and sample {2, 4, 4} differ by 3 in the tail
// from channel 2 and by 4 from channel 1, giving 4. Channel 0 is left out because the full totals
// are equal after scaling, so it could add nothing but rounding.
double LargestTailDifference(const std::vector<double> &ctrl, const std::vector<int64_t> &samp)
{
    double best = 0, tailSamp = 0, tailCtrl = 0;
    for (int64_t m = int64_t(samp.size()) - 1; m >= 1; --m) {
        tailSamp += double(samp[size_t(m)]);
        tailCtrl += ctrl[size_t(m)];
        best = std::max(best, tailSamp - tailCtrl);
    }
    return best;
}

} // namespace

// The control is taken by value because it is cut to length and scaled here; the caller's counts
// stay as they were.
THistSubResults SubtractHistograms(std::vector<double> ctrl, const std::vector<int64_t> &samp, double percentToCalc)
{
    THistSubResults out;
    // Channels beyond the shorter histogram count in neither total.
    const size_t r = std::min(ctrl.size(), samp.size());
    ctrl.resize(r);
    double nc = std::accumulate(ctrl.begin(), ctrl.end(), 0.0);
    const double ns = double(std::accumulate(samp.begin(), samp.begin() + ptrdiff_t(r), int64_t(0)));
    // Tested before scaling: an empty control has no scale factor.
    if (nc <= 0 || ns <= 0)
        return out;
    // Equal totals skip the scaling and keep the control's counts exact. Otherwise 200 sample
    // events against 50 control events multiply each control channel by 4.
    if (nc != ns) {
        const float f = float(ns / nc);
        for (double &c : ctrl)
            c *= double(f);
        // Set, not summed again, so the scaled channels may add up to slightly less or more than
        // nc.
        nc = ns;
    }
    std::vector<double> d(r);
    double s = 0;
    for (size_t j = 0; j < r; ++j) {
        d[j] = double(samp[j]) - ctrl[j];
        // Only surpluses count, with no offset for deficits elsewhere. Control {2, 6, 2} and
        // sample {4, 2, 4} give {2, -4, 2} and 4 of 10 events, or 40%; the Overton pass below pays
        // channel 0 into the deficit and leaves 20%.
        s += std::max(d[j], 0.0);
    }
    out.ChanByChan = s * 100 / ns;

    const int64_t t = ThresholdChannel(ctrl, nc, float(percentToCalc / 100));
    double above = 0;
    // The threshold channel itself belongs to the counted part.
    for (size_t j = size_t(t); j < r; ++j)
        above += double(samp[j]);
    out.PercentResult = above * 100 / ns;

    // Changes d in place, so the channel-by-channel sum has to be taken before it.
    OvertonSubtract(d);
    s = 0;
    for (double &v : d) {
        // Removes both the remainders left in paying channels and the deficits themselves, which
        // the pass leaves negative.
        v = std::max(v, 0.0);
        s += v;
    }
    out.Overton = s * 100 / ns;
    out.Difference = std::move(d);
    out.PosDiff = LargestTailDifference(ctrl, samp) * 100 / ns;
    return out;
}

void ReportEmptyControl()
{
    Notifier().Warning(QStringLiteral("Histogram Subtraction"),
                       QStringLiteral("The control histogram holds no events: the histogram subtraction "
                                      "results are 0."));
}

// ---- THistSubItem --------------------------------------------------------------------------

THistSubItem::THistSubItem() : Result(std::make_unique<T1DOvertonOverlay>()) {}

THistSubItem::~THistSubItem() = default;

void THistSubItem::SetControlFcs(Tfcs *fcs) { CtrlFile = fcs; m_assigned[iCtrlFile] = true; }
void THistSubItem::SetControlParm(int32_t p) { CtrlParm = p; m_assigned[iCtrlParm] = true; }
void THistSubItem::SetGateStr(const QString &text) { CtrlGatestr = text; m_assigned[iCtrlGate] = true; }
void THistSubItem::SetSampleFcs(Tfcs *fcs) { SampFile = fcs; m_assigned[iSampFile] = true; }
void THistSubItem::SetSampleParm(int32_t p) { SampParm = p; m_assigned[iSampParm] = true; }
void THistSubItem::SetSampleGateStr(const QString &text) { SampGatestr = text; m_assigned[iSampGate] = true; }
void THistSubItem::SetPercentToCalc(double percent) { PercentToCalc = percent; m_assigned[iPercent] = true; }
void THistSubItem::SetGateManager(tgatemanager *manager) { GateManager = manager; m_assigned[iGateManager] = true; }

// Copies the flags as they are, so an input the source never received still counts as missing
// here. The files are shared by pointer.
void THistSubItem::Assign(const THistSubItem &source)
{
    std::copy(std::begin(source.m_assigned), std::end(source.m_assigned), std::begin(m_assigned));
    CtrlFile = source.CtrlFile;
    CtrlParm = source.CtrlParm;
    CtrlGatestr = source.CtrlGatestr;
    SampFile = source.SampFile;
    SampParm = source.SampParm;
    SampGatestr = source.SampGatestr;
    PercentToCalc = source.PercentToCalc;
    GateManager = source.GateManager;
    ChanByChan = source.ChanByChan;
    PercentResult = source.PercentResult;
    Overton = source.Overton;
    PosDiff = source.PosDiff;
    ControlEmpty = source.ControlEmpty;
}

void THistSubItem::CheckInputs() const
{
    // In the order of the Input values, up to but not including iGateManager, since the loop uses
    // the same index for flag and name.
    static const char *const names[] = {"CtrlFile", "CtrlParm", "CtrlGatestr", "SampFile",
                                        "SampParm", "SampGatestr", "PercentToCalc"};
    for (int i = 0; i < iGateManager; ++i)
        if (!m_assigned[i])
            throw Exception(QStringLiteral("THistSubItem.myrefresh was called before %1 was assigned.")
                                .arg(QLatin1String(names[i])));
    if (!m_assigned[iGateManager] || !GateManager)
        throw Exception(QStringLiteral("THistSubItem.myrefresh was called before GateManager was assigned."));
    // A file can be assigned as null, which the flags do not show. If both are null, the control
    // is named.
    if (!CtrlFile || !SampFile)
        throw Exception(QStringLiteral("THistSubItem.myrefresh was called before %1 was assigned.")
                            .arg(CtrlFile ? QStringLiteral("SampFile") : QStringLiteral("CtrlFile")));
}

std::vector<int64_t> THistSubItem::BuildHistogram(Tfcs &fcs, int32_t parm, const QString &gatestr,
                                                  int32_t range) const
{
    std::vector<int64_t> hist(size_t(range), 0);
    // Such a file is read as one stored count per channel: the gate formula is not applied and
    // negative values become 0.
    if (fcs.GetKeywordValue(QStringLiteral("MODE")) == QLatin1String("U")) {
        for (int32_t i = 1; i <= range; ++i)
            hist[size_t(i - 1)] = std::max(fcs.GetValue(i, parm), 0);
        return hist;
    }
    const TGateEventColumns columns = TGateEventColumns::FromFcs(fcs, false);
    // A parameter the file lacks gives a histogram of zeros, not an exception; for the control
    // this ends in ControlEmpty.
    if (parm < 1 || parm > columns.ParamCount() || columns.EventCount == 0)
        return hist;
    const TEventBitSet passed = GateManager->EvaluateFormulaBulk(GateManager->CompileFormula(gatestr), columns);
    // Counting pairs each value with its membership bit, so both must cover the same events.
    if (passed.Size() != columns.EventCount)
        throw Exception(QStringLiteral("The gate result does not match the events of ") + fcs.FileName);
    const TGateEventColumns::TParam &p = columns.Params[size_t(parm - 1)];
    // Channels as they are; values past the range count in its top channel.
    CountEvents1D({p.values, p.width}, {passed.Words(), 0, columns.EventCount},
                  MakeChannelScaling(range, range, BitCount(range), 0), hist.data());
    return hist;
}

// If Calculate raises, no warning is shown.
void THistSubItem::myrefresh()
{
    Calculate();
    if (ControlEmpty)
        ReportEmptyControl();
}

void THistSubItem::Calculate()
{
    CheckInputs();
    const int32_t rc = CtrlFile->GetParamRange(CtrlParm);
    const int32_t rs = SampFile->GetParamRange(SampParm);
    // The measures compare channel j with channel j, which needs equal channel counts and, tested
    // next, equal scaling.
    if (rc != rs)
        throw Exception(QStringLiteral(
            "Cannot calculate Histogram Subtraction because sample and control resolutions are not identical"));
    if (CtrlFile->GetParamScale(CtrlParm) != SampFile->GetParamScale(SampParm))
        throw Exception(
            QStringLiteral("Cannot calculat Histogram Substraction because parameter scaling is not identical"));
    // Has to precede BuildHistogram, which allocates this many counters and would turn a negative
    // range into a huge size. One test covers both files because the ranges are equal by now.
    if (rc < 1 || rc > kMaxChannels)
        throw Exception(QStringLiteral("Cannot calculate Histogram Subtraction for a range of %1 channels").arg(rc));

    const std::vector<int64_t> ctrlCounts = BuildHistogram(*CtrlFile, CtrlParm, CtrlGatestr, rc);
    const std::vector<int64_t> samp = BuildHistogram(*SampFile, SampParm, SampGatestr, rc);
    const std::vector<double> ctrl(ctrlCounts.begin(), ctrlCounts.end());
    ControlEmpty = std::all_of(ctrl.begin(), ctrl.end(), [](double v) { return v <= 0; });

    const THistSubResults results = SubtractHistograms(ctrl, samp, PercentToCalc);
    ChanByChan = results.ChanByChan;
    PercentResult = results.PercentResult;
    Overton = results.Overton;
    PosDiff = results.PosDiff;
    // Difference is also empty when the sample has no events. In both cases the percentages are
    // already 0, while Result keeps whatever an earlier calculation put there.
    if (ControlEmpty || results.Difference.empty())
        return;
    Result->SetData(results.Difference);
    Result->xfullRes = rc;
    Result->range = rc;
    Result->description = displayFileName(SampFile->FileName, false) + QLatin1Char(',') + QString::number(SampParm) +
                          QStringLiteral(" - ") + displayFileName(CtrlFile->FileName, false) + QLatin1Char(',') +
                          QString::number(CtrlParm);
    // Taken from the sample, but the check above guarantees that the control has the same scale.
    Result->parmScale = SampFile->GetParamScale(SampParm);
}
