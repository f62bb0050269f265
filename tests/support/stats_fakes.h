/*
 * Supplies the statistics with inputs whose answers a test can work out by hand. A test builds a
 * file from a value function, wraps it in an overlay, puts that overlay into a histogram or dot
 * plot and hands the plot to the code under test, which reads it through the interface methods.
 * Those methods mostly return public fields, so a test sets up a case by assigning them directly.
 * Files, compensations and dot plot overlays are held as plain pointers, so the test must keep
 * them alive as long as whatever refers to them.
 */
#pragma once

// In-memory data files, overlays and plots for the statistics: the overlays and plots
// implement the statistics' interfaces with plain fields, the files are built directly in
// memory (no FCS bytes), so that tests and benchmarks can use millions of events.

#include "analysis/statistics/calibration.h"
#include "analysis/gates/marker.h"
#include "analysis/gates/quad.h"
#include "analysis/overlays/stats_sources.h"
#include "fcsdata/compensation_source.h"
#include "fcsdata/fcs_file.h"
#include "platform/error.h"

#include <QObject>

#include <bit>
#include <functional>
#include <memory>
#include <vector>

struct TTestParam
{
    int32_t Range = 1024; // $PnR, a power of two
    Tscale Scale = scl_lin;
};

// A list-mode file of `events` events; value(event, param) gives each stored value (0-based).
inline std::unique_ptr<Tfcs> MakeTestFile(const std::vector<TTestParam> &params, int32_t events,
                                          const std::function<int32_t(int32_t event, int32_t param)> &value,
                                          uint8_t width = sw_16, const QString &name = QStringLiteral("/data/test.fcs"))
{
    auto fcs = std::make_unique<Tfcs>();
    fcs->FileName = name;
    fcs->Mode = fm_List;
    fcs->EventCount = events;
    fcs->ParamCount = int32_t(params.size());
    for (size_t p = 0; p < params.size(); ++p) {
        auto parm = std::make_unique<TFCSDataParm>();
        // The position of the highest set bit: 1024 has 21 leading zeros in 32 bits, which gives
        // 10. A range that is no power of two would be rounded down, 1000 to 9, while the keyword
        // below would still say 1000.
        parm->RangeBits = 31 - std::countl_zero(uint32_t(params[p].Range));
        // Any width other than sw_8 and sw_16 is declared as 32 bits.
        parm->Bits = width == sw_8 ? 8 : width == sw_16 ? 16 : 32;
        parm->Scale = params[p].Scale;
        parm->Count = events;
        fcs->Parameters.Add(std::move(parm));
        // Keywords count parameters from 1, the vector from 0: the first entry becomes "$P1R=1024"
        // with the default range.
        fcs->Keywords << QStringLiteral("$P%1R=%2").arg(p + 1).arg(params[p].Range);
    }
    fcs->AllocateValues(events, fcs->ParamCount, width);
    // All events of one parameter are filled before the next parameter starts. A value function
    // that keeps state, such as a random generator, is called in that order and not event by
    // event.
    for (int32_t p = 0; p < fcs->ParamCount; ++p)
        for (int32_t e = 0; e < events; ++e)
            fcs->Values.Set(e, p, value(e, p));
    // These come last, when the parameters and all values are in place. Nothing here repeats them
    // if a test edits the file afterwards.
    fcs->UpdateRanges();
    fcs->UpdateScales();
    fcs->CalcAllGateValues();
    return fcs;
}

// A calibration in the collection: 10^((log10 v - intercept) / slope) / pRatio for the parameter.
inline TChannelCalibrationItem &AddTestCalibration(TChannelCalibrationColl &calibrations, int32_t parm, double slope,
                                                   double intercept, double pRatio)
{
    TChannelCalibrationItem &c = *calibrations.Add();
    c.forParm = parm;
    c.slope = slope;
    c.intercept = intercept;
    c.pRatio = pRatio;
    // Switched on from the start; a test that wants an unused calibration clears it through the
    // returned reference.
    c.useMe = true;
    return c;
}

// Adds `offset` to every value of the parameters in its mask; every edit changes the stamp.
class TestCompensation : public ICompensationSet
{
public:
    int32_t Offset = 0;
    // A plain field with no link to Offset: a test that edits Offset has to set a new Stamp itself
    // if the edit is to show in ChangeStamp.
    double Stamp = 1;
    double ChangeStamp() const override { return Stamp; }
    void CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output) const override
    {
        // A parameter beyond the end of the mask counts as not selected. Entries that are not
        // selected are not written, so output keeps what the caller put there, and it must already
        // be large enough for the selected ones.
        for (qsizetype p = 0; p < source.value.size(); ++p)
            if (p < mask.size() && mask[p]) {
                output.value[p] = source.value[p] + Offset;
                // The gate value is passed on without the offset, so only the stored value shows
                // the compensation.
                output.gateValue[p] = source.gateValue[p];
            }
    }
};

// One file shown with one or two parameters. File and Compensation are not owned, and Compensation
// and CompensationId are separate fields that a test sets together.
class TestFcsOverlay : public IStatsFcsOverlay
{
public:
    TestFcsOverlay(int32_t id, Tfcs *file, int32_t x, int32_t y = 0) : Id(id), File(file), XParam(x), YParam(y)
    {
        // Every event starts inside the gate; without a file the set has no events. The size is
        // fixed here, so a test that swaps File for one with another event count must replace
        // Gated too.
        Gated = TEventBitSet(file ? file->EventCount : 0, true);
    }

    int32_t Id;
    Tfcs *File;
    int32_t XParam, YParam;
    Tscale XScale = scl_lin, YScale = scl_lin;
    QString Formula;
    const ICompensationSet *Compensation = nullptr;
    int32_t CompensationId = -1;
    TEventBitSet Gated;

    int32_t StatsOverlayId() const override { return Id; }
    Tfcs *StatsFile() override { return File; }
    int32_t StatsXParam() const override { return XParam; }
    int32_t StatsYParam() const override { return YParam; }
    Tscale StatsXScale() const override { return XScale; }
    Tscale StatsYScale() const override { return YScale; }
    QString StatsGatingFormula() const override { return Formula; }
    const ICompensationSet *StatsCompensation() override { return Compensation; }
    int32_t StatsCompensationId() const override { return CompensationId; }
    const TEventBitSet &StatsGatedEvents() override { return Gated; }
};

// A subtraction result given as finished numbers. Nothing is calculated or checked here, so a test
// has to keep Range, Data and ResultTotal consistent with each other.
class TestOvertonOverlay : public IStatsOvertonOverlay
{
public:
    int32_t Id = 0;
    QString Description = QStringLiteral("subtraction");
    int32_t Range = 256;
    Tscale ParmScale = scl_lin;
    std::vector<double> Data;
    int64_t ResultTotal = 0;

    int32_t StatsOverlayId() const override { return Id; }
    QString StatsDescription() const override { return Description; }
    int32_t StatsRange() const override { return Range; }
    Tscale StatsParmScale() const override { return ParmScale; }
    const std::vector<double> &StatsData() const override { return Data; }
    int64_t StatsResultTotal() const override { return ResultTotal; }
};

// A one-dimensional plot that owns its markers and keeps its overlays by value as TStats1DOverlay.
class TestHistogramPlot : public QObject, public IStats1DPlot
{
public:
    explicit TestHistogramPlot(int32_t id) : Id(id) {}

    int32_t Id;
    std::vector<TStats1DOverlay> Overlays;
    // Held by pointer so that a marker stays at its address when the vector grows; references from
    // earlier AddMarker calls remain valid.
    std::vector<std::unique_ptr<Tmarkerv2>> Markers;
    Tscale XScale = scl_lin;
    int32_t CtrlOvNum = -1;
    bool UseCalibAxis = false;

    Tmarkerv2 &AddMarker(int32_t number, double low, double high, int32_t resolution)
    {
        Markers.push_back(std::make_unique<Tmarkerv2>());
        Tmarkerv2 &m = *Markers.back();
        m.SetNumber(number);
        m.low = low;
        m.high = high;
        m.resolution = resolution;
        return m;
    }

    int32_t StatsPlotId() const override { return Id; }
    int StatsOverlayCount() const override { return int(Overlays.size()); }
    // With duplicate ids the first overlay wins; -1 means that none matches.
    int StatsOverlayIndexOfId(int32_t overlayId) override
    {
        for (size_t i = 0; i < Overlays.size(); ++i)
            if (Overlays[i].Id() == overlayId)
                return int(i);
        return -1;
    }
    // The part after the last slash: "/data/test.fcs" gives "test.fcs".
    QString StatsDisplayFileName(const Tfcs &file) override { return file.FileName.section('/', -1); }
    TStats1DOverlay StatsOverlay(int index) override
    {
        // The sign is tested before the cast, and an index outside the list throws instead of
        // returning an empty overlay.
        if (index < 0 || size_t(index) >= Overlays.size())
            throw Exception(QStringLiteral("TPlotFrame1D.getoverlay: attempted to access invalid overlay"));
        return Overlays[size_t(index)];
    }
    int StatsMarkerCount() const override { return int(Markers.size()); }
    Tmarkerv2 *StatsMarkerAt(int index) override
    {
        if (index < 0 || size_t(index) >= Markers.size())
            throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
        return Markers[size_t(index)].get();
    }
    // An unknown number gives null, unlike StatsMarkerAt, where a bad index throws.
    Tmarkerv2 *StatsFindMarker(int32_t number) override
    {
        for (auto &m : Markers)
            if (m->Number() == number)
                return m.get();
        return nullptr;
    }
    Tscale StatsXScale() const override { return XScale; }
    int32_t StatsCtrlOvNum() const override { return CtrlOvNum; }
    bool StatsUseCalibAxis() const override { return UseCalibAxis; }
    QString StatsParameterTitle(const IStatsFcsOverlay &overlay) override
    {
        // Uses the parameter number as it is, so XParam 2 is titled "FL2".
        return QStringLiteral("FL%1").arg(overlay.StatsXParam());
    }
};

// A two-dimensional plot with its own quadrants, set to their defaults on construction. Overlays
// and calibrations belong to the test.
class TestDotPlot : public QObject, public IStats2DPlot
{
public:
    explicit TestDotPlot(int32_t id) : Id(id) { Quads.ResetDefault(); }

    int32_t Id;
    std::vector<IStatsFcsOverlay *> Overlays;
    Tquad Quads;
    TChannelCalibrationColl *XCalibrations = nullptr, *YCalibrations = nullptr;

    int32_t StatsPlotId() const override { return Id; }
    int StatsOverlayCount() const override { return int(Overlays.size()); }
    int StatsOverlayIndexOfId(int32_t overlayId) override
    {
        for (size_t i = 0; i < Overlays.size(); ++i)
            if (Overlays[i]->StatsOverlayId() == overlayId)
                return int(i);
        return -1;
    }
    QString StatsDisplayFileName(const Tfcs &file) override { return file.FileName.section('/', -1); }
    IStatsFcsOverlay *StatsOverlay(int index) override
    {
        if (index < 0 || size_t(index) >= Overlays.size())
            throw Exception(QStringLiteral("TPlotFrame2D.getoverlay: attempted to access invalid overlay"));
        return Overlays[size_t(index)];
    }
    Tquad *StatsQuads() override { return &Quads; }
    // Hands out both pointers as they are; each stays null until a test assigns a collection.
    void StatsCalibrations(TChannelCalibrationColl *&x, TChannelCalibrationColl *&y) override
    {
        x = XCalibrations;
        y = YCalibrations;
    }
};
