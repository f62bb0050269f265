#pragma once

// 1D overlays: the histogram of one parameter of one data file through a gate formula and a
// compensation set (T1DFcsOverlay), the histogram of a subtraction result (T1DOvertonOverlay),
// their lists, the 1D property editor and the undo item of a parameter change.

#include "analysis/overlays/bin_kernels.h"
#include "analysis/gates/event_bit_set.h"
#include "analysis/overlays/fcs_overlay_side.h"
#include "analysis/overlays/overlay_base.h"
#include "analysis/overlays/stats_sources.h"
#include "foundation/undo.h"

#include <QString>
#include <vector>

class IBaseLayout;
class IOverlayCompensationSource;
class IOverlayFcsSource;
class T1DOverlay;
class TUserOptions;
class tgatemanager;

// The pen styles of a curve, stored by ordinal.
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum tCalcType1D : uint8_t { ct_standard, ct_cdf };

// One display item: a 0-based display channel and its value.
struct T1DItem
{
    int32_t channel = 0;
    float value = 0;
    bool operator==(const T1DItem &) const = default;
};
using T1DItemList = std::vector<T1DItem>;

// What the 1D overlays and their undo items need of a histogram plot; the plots implement it.
class I1DOverlayPlot
{
public:
    virtual ~I1DOverlayPlot() = default;
    virtual int GetOverlayCount() const = 0;
    // 0-based; an index at or beyond the count raises
    // "TPlotFrame1D.getoverlay: attempted to access invalid overlay".
    virtual T1DOverlay *GetOverlay(int index) = 0;
    virtual void RedrawPlot() = 0;
};

class T1DOverlay : public toverlay
{
public:
    T1DOverlay();

    // From a T1DOverlay (the toverlay part, then fillArea, items, total, lineType, lineWidth,
    // CalcType1D, Normalize, user options); anything else raises "Invalid assign to T1DOverlay".
    void Assign(const toverlay &source) override;
    // The toverlay part, then lineWidth 1, psSolid, ct_standard, Normalize -1, no fill.
    void AssignV1(const THistV1Values &v1) override;

    // Turns raw (channel, value) items into the display items.
    virtual void BuildDisplayData(const T1DItemList &items) = 0;
    virtual void Populate() = 0;
    virtual void SetDefaults();

    void SetNormalize(int32_t value);
    int32_t GetNormalize() const { return m_normalize; }

    // Appends "channel<TAB>count<CR>" for every display channel (counts rounded half to even).
    void CopyAsText(QString &text) const;

    bool fillArea = false;
    TPenStyle lineType = psSolid;
    int32_t lineWidth = 1;
    tCalcType1D CalcType1D = ct_standard;
    T1DItemList Items;
    // Sum of the display counts before normalisation (the 1D statistics read it).
    int64_t Total = 0;
    TUserOptions *UserOptions = nullptr; // not owned; needed by Populate

    QString ClassName() const override { return QStringLiteral("T1DOverlay"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;

protected:
    // Smoothing, cumulative form and normalisation of D display bins, then the items.
    void BuildFromBins(std::vector<int64_t> bins);

    int32_t m_normalize = -1;
};

class tUndo1DFcsOverlayParameterChange;

class T1DFcsOverlay : public T1DOverlay, public TFcsOverlaySide
{
public:
    T1DFcsOverlay();

    void SetDefaults() override;
    void Assign(const toverlay &source) override;
    // The T1DOverlay part, then GateStr from pgatestr and the parameter from pparam.
    void AssignV1(const THistV1Values &v1) override;

    void SetxScale(Tscale scale);
    Tscale GetxScale() const { return m_xScale; }
    bool IsLogAxis() const { return m_xScale == scl_log4 || m_xScale == scl_log3; }

    // Changes the parameter (limited to the file's) when p is not -1 and differs; the undo item,
    // when given, must be a tUndo1DFcsOverlayParameterChange and receives the old parameter.
    bool changeparameters(int32_t p, TUndoableItem *undo);

    // Reads the events (compensated when UseComp names a set), gates them in bulk and bins
    // them. Problems are reported once through the notifier.
    void Populate() override;
    // Reading ahead (read_ahead.h): the read of the next Populate, prepared on the calling
    // thread (false when Populate is left to read for itself), computed on any thread, or
    // dropped. Populate takes a computed read.
    bool PrepareRead(TReadAheadBatch &batch);
    void ReadPrepared();
    void DiscardPrepared() { m_prepared.reset(); }

    // The per-item rule: list-mode channels are shifted or re-binned, histogram-mode channels
    // taken as they are; every bin index is clamped to the display.
    void BuildDisplayData(const T1DItemList &items) override;

    // The events that passed the gate in the last Populate (1-based numbers), or the 1-based
    // channels with a count for a histogram-mode file.
    const std::vector<int32_t> &GatedEvents() const;
    int64_t GatedEventCount() const;
    // List mode: bit i set when event i + 1 passed (empty for histogram-mode files).
    const TEventBitSet &GatedEventBits() const { return m_gatedBits; }

    bool compensate = false; // carried in the stream only

    // --- IStatsFcsOverlay ---
    int32_t StatsYParam() const override { return 0; }
    Tscale StatsXScale() const override { return m_xScale; }
    Tscale StatsYScale() const override { return scl_lin; }
    const TEventBitSet &StatsGatedEvents() override { return m_gatedBits; }

    QString ClassName() const override { return QStringLiteral("T1DFcsOverlay"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;

private:
    // The display scaling of the x parameter; without a file the channels are taken as they are.
    TChannelScaling Scaling(const Tfcs *fcs) const;
    void PopulateFrom(Tfcs &fcs, std::unique_ptr<TPreparedRead> prepared);
    void PopulateListMode(Tfcs &fcs, const TChannelScaling &scaling, std::vector<int64_t> &bins,
                          std::unique_ptr<TPreparedRead> prepared);
    void PopulateHistogramMode(Tfcs &fcs, std::vector<int64_t> &bins);
    void ClearGated();

    Tscale m_xScale = scl_lin;

    TEventBitSet m_gatedBits;
    std::vector<int32_t> m_gatedChannels; // histogram mode
    mutable std::vector<int32_t> m_gatedList;
    mutable bool m_gatedListValid = false;
    std::unique_ptr<TPreparedRead> m_prepared;
    TChannelScaling m_preparedScaling;
};

// The result histogram of a histogram subtraction, one value per full-resolution channel.
class T1DOvertonOverlay : public T1DOverlay, public IStatsOvertonOverlay
{
public:
    T1DOvertonOverlay();

    // Copies the values; adds trunc of each to ResultTotal.
    void SetData(const std::vector<double> &values);
    const std::vector<double> &Data() const { return m_data; }
    // Source must be a T1DOvertonOverlay ("Invalid assign to T1DOvertonOverlay"); the result
    // total stays as it is.
    void Assign(const toverlay &source) override;

    void BuildDisplayData(const T1DItemList &) override {}
    // Sums the result channels into the display bins (dirty stays set: rebuilt every time).
    void Populate() override;

    Tscale parmScale = scl_lin;
    QString description;
    bool xislog = false;
    int32_t xfullRes = 0;
    int32_t range = 0;
    // The event total of the result (the 1D statistics use it).
    int64_t ResultTotal = 0;

    // --- IStatsOvertonOverlay ---
    int32_t StatsOverlayId() const override { return InternalID; }
    QString StatsDescription() const override { return description; }
    int32_t StatsRange() const override { return range; }
    Tscale StatsParmScale() const override { return parmScale; }
    const std::vector<double> &StatsData() const override { return m_data; }
    int64_t StatsResultTotal() const override { return ResultTotal; }

    QString ClassName() const override { return QStringLiteral("T1DOvertonOverlay"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // "MyDataArray": the value count, then the values as floats.
    void DefineProperties(TFiler &f) override;

private:
    std::vector<double> m_data;
};

class t1doverlaylist : public tOverlayList
{
public:
    T1DOverlay *GetItem(int index) const { return static_cast<T1DOverlay *>(Get(index)); }
    void Add(T1DOverlay *overlay) { tOverlayList::Add(overlay); }
    // The index of the last overlay with that Tag; -1 when none.
    int IndexOfTag(int32_t tag) const;
    // Frees its own overlays and takes copies of the other's, each of its own class.
    void AssignFrom(const t1doverlaylist &other);
};

class t1dFcsOverlayList : public t1doverlaylist
{
};

class t1dFcsPropertyEditor : public TFcsOverlayPropertyEditor
{
public:
    // Written directly on every selected 1D overlay (no dirty).
    void SetFillArea(bool value);
    void SetCalcType(tCalcType1D value);
    void SetLineType(TPenStyle value);
    void SetLineWidth(int32_t value);
    void GetCommonLineType(TPenStyle &value, bool &same) const;
    void GetCommonLineWidth(int32_t &value, bool &same) const;
    void GetCommonFillArea(bool &value, bool &same) const;
    void GetCommonCalcType(tCalcType1D &value, bool &same) const;

protected:
    std::unique_ptr<tOverlayList> CreateList() const override;
};

// Undo of a 1D overlay's parameter change: the plot by internal identifier through the
// layout, the overlay's position in it and the old parameter.
class tUndo1DFcsOverlayParameterChange : public TUndoableItem
{
public:
    tUndo1DFcsOverlayParameterChange() : TUndoableItem(QStringLiteral("Parameter Change")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndo1DFcsOverlayParameterChange"); }

    IBaseLayout *Layout = nullptr;
    int32_t PlotID = -1;
    int32_t OverlayIndex = 0;
    int32_t OldParameter = 0;
    bool Redraw = false;
};
