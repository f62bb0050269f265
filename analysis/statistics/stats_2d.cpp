/*
 * Computes the statistics of a 2D overlay, either for one region formula or for the quarters and
 * halves of a quadrant. Both refreshes check their inputs, record dependencies, fetch the event
 * columns and fit the gated membership to them. SumRegion or SumQuarters then does the summing,
 * and FinishRegionResults turns the sums into means and percentages. The quadrant item keeps eight
 * result sets in m_sets, with results as a copy of the first, and its getters read what the last
 * refresh left there.
 */
#include "analysis/statistics/stats_2d.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/quad.h"
#include "analysis/statistics/region_stats.h"
#include "analysis/statistics/stats_columns.h"
#include "fcsdata/compensation_source.h"
#include "fcsdata/fcs_file.h"
#include "platform/notify/notifier.h"

#include <algorithm>
#include <optional>

namespace {

bool IsLogarithmic(Tscale s) { return s != scl_lin && s != scl_unknown; }
bool IsLogInSource(Tscale s) { return s == scl_log4 || s == scl_log3; }

// Turns an index counted from 0 into a number counted from 1: "0" gives "1". Text that is not a
// whole number, including empty text, gives "-1".
QString OverlayNumberText(const QString &indexText)
{
    bool ok = false;
    const int index = indexText.toInt(&ok);
    return ok ? QString::number(index + 1) : QStringLiteral("-1");
}

// One axis of a 2D overlay as the statistics read it.
struct TAxis
{
    int32_t Param = 0;
    const TGateEventColumns::TParam *Column = nullptr;
    std::optional<TChannelValueTable> f; // set when the axis converts channels to values
    const TChannelCalibrationItem *Calibration = nullptr;

    // Column points into the columns passed in, so these must live as long as Column is used. It
    // stays nullptr for a parameter number outside 1 to ParamCount, and the callers test it before
    // summing.
    TAxis(const Tfcs &file, const TGateEventColumns &columns, int32_t param, Tscale overlayScale,
          const TChannelCalibrationColl *calibrations)
        : Param(param)
    {
        if (param >= 1 && param <= columns.ParamCount())
            Column = &columns.Params[size_t(param - 1)];
        // Converts only when both the file's parameter and the overlay's axis are logarithmic;
        // otherwise the means stay on channels.
        if (Column && IsLogInSource(file.GetParamScale(param)) && IsLogarithmic(overlayScale))
            f.emplace(overlayScale, file.GetParamRange(param), ColumnMaxValue(*Column));
        Calibration = calibrations ? calibrations->InUseItem(param) : nullptr;
    }
    // The pointer leads into this object, so a TAxisFinish made from it must not outlive the axis.
    const TChannelValueTable *Table() const { return f ? &*f : nullptr; }
    TAxisFinish Finish() const { return {f.has_value(), Table(), Calibration}; }
};

// The gated events as a membership of the columns' length: the overlay's own when it fits,
// else a copy cut or padded to the columns (a stale membership of another length only counts
// the events both have, and nothing past the columns is read).
const TEventBitSet &GatedOf(IStatsFcsOverlay &overlay, const TGateEventColumns &columns, TEventBitSet &fitted)
{
    const TEventBitSet &gated = overlay.StatsGatedEvents();
    if (gated.Size() == columns.EventCount)
        return gated;
    // The result may refer to fitted, which the caller must therefore keep alive while using it.
    // With 1000 gated bits and 800 events, bits 0 to 799 are copied; with 800 bits and 1000
    // events, the last 200 stay clear.
    fitted = TEventBitSet(columns.EventCount);
    for (int64_t i = 0; i < std::min(gated.Size(), columns.EventCount); ++i)
        if (gated.Test(i))
            fitted.Set(i, true);
    return fitted;
}

} // namespace

// Must run first in a refresh, because the later steps use Overlay and GateManager without testing
// them.
void TStats2DItem::CheckReady() const
{
    if (!Overlay)
        throw Exception(QStringLiteral("TStats2DRegionItem.myrefresh called before Overlay property was set"));
    if (!GateManager)
        throw Exception(QStringLiteral("TStats2DRegionItem.myrefresh called before GateManager property was set"));
}

QString TStats2DItem::DisplayFileName(const Tfcs &file) const
{
    return Plot ? Plot->StatsDisplayFileName(file) : file.FileName;
}

// Needs Overlay to be set. The two axes have separate calibration collections, so each is asked
// only about its own parameter.
void TStats2DItem::RecordDependencies()
{
    const ICompensationSet *compensation = Overlay->StatsCompensation();
    Dependencies.CompensationId = compensation ? Overlay->StatsCompensationId() : -1;
    Dependencies.CompensationStamp = compensation ? compensation->ChangeStamp() : 0;
    Dependencies.XCalibration = TChannelCalibrationColl::StateFor(XCalibrations, Overlay->StatsXParam());
    Dependencies.YCalibration = TChannelCalibrationColl::StateFor(YCalibrations, Overlay->StatsYParam());
}

void TStats2DRegionItem::myrefresh()
{
    CheckReady();
    tgateinstarr compiled;
    // Without a region text the compiled formula stays empty, which further down selects the gated
    // events as a whole.
    if (!RegionText.isEmpty()) {
        compiled = GateManager->CompileFormula(RegionText);
        results.RegionName = RegionText;
    } else {
        results.RegionName = QStringLiteral("None");
    }
    const QString formula = Overlay->StatsGatingFormula();
    results.OverlayNum = OverlayNumberText(OverlayIndexText);
    results.GateStr = formula.isEmpty() ? QStringLiteral("None") : formula;
    RecordDependencies();

    Tfcs *file = Overlay->StatsFile();
    // These zero sums and totals and the default finishes are what remains without a file: the
    // count, means and percentages then come out as 0, with neither conversion nor calibration.
    TRegionSums sums;
    int64_t gatedTotal = 0, fileTotal = 0;
    TAxisFinish xFinish, yFinish;
    // Declared outside the block because xFinish and yFinish point to the tables held here, and
    // FinishRegionResults reads them after the block has ended. The columns are gone by then, so
    // Column must not be used there.
    std::optional<TAxis> x, y;
    if (file) {
        results.FileName = DisplayFileName(*file);
        const TGateEventColumns columns = StatsEventColumns(*file, Overlay->StatsCompensation());
        TEventBitSet fitted;
        const TEventBitSet &gated = GatedOf(*Overlay, columns, fitted);
        gatedTotal = gated.Count();
        fileTotal = file->EventCount;
        TEventBitSet inRegion;
        if (!compiled.empty()) {
            inRegion = GateManager->EvaluateFormulaBulk(compiled, columns);
            // The formula is evaluated over the columns without regard to the overlay's gate, so
            // the intersection is what limits the region to gated events.
            inRegion.AndWith(gated);
        }
        const TEventBitSet &events = compiled.empty() ? gated : inRegion;
        x.emplace(*file, columns, Overlay->StatsXParam(), Overlay->StatsXScale(), XCalibrations);
        y.emplace(*file, columns, Overlay->StatsYParam(), Overlay->StatsYScale(), YCalibrations);
        // If a parameter has no column the sums stay 0 while gatedTotal and fileTotal keep their
        // values, so the percentages are 0 as well.
        if (x->Column && y->Column)
            sums = SumRegion(events, *x->Column, *y->Column, x->Table(), y->Table());
        xFinish = x->Finish();
        yFinish = y->Finish();
    } else {
        results.FileName.clear();
    }
    FinishRegionResults(sums, gatedTotal, fileTotal, xFinish, yFinish, true, results);
    results.Concentration = file && Calculators ? Calculators->StatsConcentration(*file, formula) : 0.0;
}

void TStats2DQuadItem::myrefresh()
{
    CheckReady();
    if (!Quads)
        throw Exception(QStringLiteral("Error in TStats2DQuadItem.myrefresh, Quads or basegate not set."));
    static const char *const kNames[8] = {"UL", "UR", "LL", "LR", "Upper", "Lower", "Left", "Right"};
    Tfcs *file = Overlay->StatsFile();
    for (int i = 0; i < 8; ++i) {
        // Starting from fresh sets keeps values of an earlier refresh from surviving, also when
        // there is no file and the function leaves early with only the texts filled.
        m_sets[size_t(i)] = tStats2DResults();
        m_sets[size_t(i)].FileName = file ? DisplayFileName(*file) : QString();
        m_sets[size_t(i)].OverlayNum = OverlayNumberText(OverlayIndexText);
        m_sets[size_t(i)].GateStr = Overlay->StatsGatingFormula();
        m_sets[size_t(i)].RegionName = QString::fromLatin1(kNames[i]);
    }
    RecordDependencies();
    m_outside = 0;
    if (!file) {
        results = m_sets[0];
        return;
    }

    const TGateEventColumns columns = StatsEventColumns(*file, Overlay->StatsCompensation());
    TEventBitSet fitted;
    const TEventBitSet &gated = GatedOf(*Overlay, columns, fitted);
    const TAxis x(*file, columns, Overlay->StatsXParam(), Overlay->StatsXScale(), XCalibrations);
    const TAxis y(*file, columns, Overlay->StatsYParam(), Overlay->StatsYScale(), YCalibrations);
    TQuarterSums sums;
    if (x.Column && y.Column) {
        const TBaseGate *quarters[4] = {};
        // With fewer than four quarter gates the remaining pointers stay null, and
        // BuildQuarterTable skips them.
        for (int i = 0; i < 4 && i < Quads->QuarterCount(); ++i)
            quarters[i] = &Quads->GetQuarterGate(i);
        sums = SumQuarters(gated, *x.Column, *y.Column, BuildQuarterTable(quarters));
    }
    m_outside = sums.Outside;
    // Reported once per refresh, not per event; those events belong to no quarter.
    if (m_outside > 0)
        Notifier().Error(QStringLiteral("Quadrant statistics"), QStringLiteral("pt not found in quad"));

    const TRegionSums &ul = sums.Quarter[0], &ur = sums.Quarter[1], &ll = sums.Quarter[2], &lr = sums.Quarter[3];
    // Halves add sums, not means, so that the larger quarter weighs more: 10 events with mean 100
    // and 30 with mean 200 give 7000 / 40 = 175, not 150.
    const auto half = [](const TRegionSums &a, const TRegionSums &b) {
        TRegionSums s = a;
        s.Add(b);
        return s;
    };
    // The sequence must match kNames, since both are paired with m_sets by index.
    const TRegionSums sets[8] = {ul, ur, ll, lr, half(ul, ur), half(ll, lr), half(ul, ll), half(ur, lr)};
    // Events outside the quarters are part of this total, so the four gated percentages can add up
    // to less than 100.
    const int64_t gatedTotal = gated.Count();
    // No arithmetic means are requested, because SumQuarters does not collect converted values.
    for (int i = 0; i < 8; ++i)
        FinishRegionResults(sets[i], gatedTotal, file->EventCount, x.Finish(), y.Finish(), false, m_sets[size_t(i)]);
    results = m_sets[0];
}

// The pointer refers to m_sets itself, so the next refresh changes what it shows. An index outside
// 0 to 7 gives nullptr.
tStats2DResults *TStats2DQuadItem::GetQuadResults(int index)
{
    return index >= 0 && index < 8 ? &m_sets[size_t(index)] : nullptr;
}

double TStats2DQuadItem::getQuadStat(int index, uint8_t kind) const
{
    if (!Quads)
        throw Exception(QStringLiteral("getQuadStat called when quads were not calculated"));
    // An index out of range yields 0.0 instead of an exception, so it cannot be told from a
    // statistic that is really 0.
    return index >= 0 && index < 8 ? m_sets[size_t(index)].NumericStat(kind) : 0.0;
}

void TStats2DQuadItem::GetQuadStatRecord(int index, TQuadStatRecord &r) const
{
    // For an index out of range the record is left as the caller passed it.
    if (index < 0 || index >= 8)
        return;
    const tStats2DResults &s = m_sets[size_t(index)];
    r.XGeoMean = s.XGeoMean;
    r.YGeoMean = s.YGeoMean;
    r.XArithMean = s.XArithMean;
    r.YArithMean = s.YArithMean;
    r.NumEvents = s.NumEvents;
    r.PercentGated = s.PercentGated;
    r.PercentAll = s.PercentAll;
    r.Concentration = s.Concentration;
}
