#pragma once

// 2D overlays: the events of one data file for a pair of parameters, through a gate formula and
// a compensation set and limited to a window of event numbers, binned into an N x N count
// matrix (N = restodisp: 32, 64, 128 or 256). Also their list, the 2D property editor and the
// undo item of a parameter change.

#include "analysis/overlays/bin_kernels.h"
#include "analysis/gates/event_bit_set.h"
#include "analysis/overlays/fcs_overlay_side.h"
#include "analysis/overlays/overlay_base.h"
#include "foundation/undo.h"

#include <array>
#include <vector>

class IBaseLayout;
class IOverlayCompensationSource;
class IOverlayFcsSource;
class T2DFcsOverlay;
class TUserOptions;
class tgatemanager;

// One matrix cell with a count of at least 1 (8 bytes: x, y, two zero bytes, the count).
struct T2DItem
{
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t reserved[2] = {0, 0};
    int32_t count = 0;
    bool operator==(const T2DItem &o) const { return x == o.x && y == o.y && count == o.count; }
};
static_assert(sizeof(T2DItem) == 8);
using T2DItemList = std::vector<T2DItem>;

// A raw point: the event's channels of the two parameters.
struct T2DPoint
{
    int32_t x = 0;
    int32_t y = 0;
};
using T2DPointList = std::vector<T2DPoint>;

// What the 2D overlays and their undo items need of a 2D plot; the plots implement it.
class I2DOverlayPlot
{
public:
    virtual ~I2DOverlayPlot() = default;
    virtual int GetOverlayCount() const = 0;
    // 0-based; an index outside the list raises
    // "TPlotFrame2D.getoverlay: attempted to access invalid overlay".
    virtual T2DFcsOverlay *GetOverlay(int index) = 0;
    virtual void RedrawPlot() = 0;
};

class T2Doverlay : public toverlay
{
public:
    T2Doverlay();

    // Source must be a T2Doverlay ("Invalid assign to t2dOverlay"): the toverlay part, the
    // items, the total and the user options.
    void Assign(const toverlay &source) override;

    virtual void BuildDisplayData(const T2DPointList &points) = 0;
    virtual void Populate() = 0;

    // The palette entry after `colour` (after the last one: the first); black for a colour not
    // in the palette. This palette starts at black and steps one place, unlike the foundation's.
    TColor nextPaletteColour(TColor colour) const;
    // The largest item count; -1 without items.
    int32_t MaxCount() const;
    // Appends the N x N matrix: per x a line of "count<TAB>" for every y, ending in CR.
    void write2DOverlayMatrixText(QString &text) const;

    // Black, red, blue, purple, green, yellow, maroon, teal, silver, navy, lime (0x00BBGGRR).
    std::array<TColor, 11> Palette;
    T2DItemList Items;
    int64_t Total = 0;
    TUserOptions *UserOptions = nullptr; // not owned; needed by Populate

    QString ClassName() const override { return QStringLiteral("T2Doverlay"); }

protected:
    int32_t MatrixSide() const;
    // Smoothing passes, then the non-empty cells as items and their total.
    void BuildFromMatrix(std::vector<int64_t> matrix);
};

class tUndo2DFcsOverlayParameterChange;

// The values an overlay of a first-generation 2D plot hands over (its reader fills them).
struct TDotOverlayV1Values
{
    bool fshowme = true;
    int32_t pbegcell = 1, pendcell = 2000;
    TColor foverlaycolor = 0;
    int32_t fxparm = 1, fyparm = 2;
};

class T2DFcsOverlay : public T2Doverlay, public TFcsOverlaySide
{
public:
    T2DFcsOverlay();

    void Assign(const toverlay &source) override;
    // showme, the event window (cells pbegcell to pendcell, shown as stored), color, and the
    // parameters through their setters.
    void AssignV1(const TDotOverlayV1Values &v1);

    bool UsesGate(int32_t number, bool markDirty) override { return TFcsOverlaySide::UsesGate(number, markDirty); }
    bool UsesGate(int32_t number) { return UsesGate(number, false); }

    void SetxScale(Tscale scale);
    void SetyScale(Tscale scale);
    Tscale GetxScale() const { return m_xScale; }
    Tscale GetyScale() const { return m_yScale; }
    void Setgatestr(const QString &text) { SetGateStr(text); }
    void Setxparm(int32_t p) { SetxParm(p); }
    void Setyparm(int32_t p);
    int32_t Getyparm() const { return m_yparm; }
    bool IsLogX() const { return m_xScale == scl_log4 || m_xScale == scl_log3; }
    bool IsLogY() const { return m_yScale == scl_log4 || m_yScale == scl_log3; }

    tshowdots GetShowType() const { return m_showType; }
    int32_t begcell() const { return m_begcell; }
    int32_t endcell() const { return m_endcell; }
    bool setShowType(tshowdots type, int32_t beg, int32_t end);

    // x or y counts as changed when not -1 and different; with neither the result is false.
    bool changeparameters(int32_t x, int32_t y, TUndoableItem *undo);

    void Populate() override;
    // Reading ahead (read_ahead.h), as the 1D overlay does it.
    bool PrepareRead(TReadAheadBatch &batch);
    void ReadPrepared();
    void DiscardPrepared() { m_prepared.reset(); }
    void BuildDisplayData(const T2DPointList &points) override;
    // Channels to cells by the ranges and scales of the last Populate, clamped to 0..N-1.
    void channelToBin2D(int32_t &x, int32_t &y) const;

    // The 0-based window [first, last) of event indexes that the last Populate showed.
    int64_t WindowFirst() const { return m_windowFirst; }
    int64_t WindowLast() const { return m_windowLast; }
    // 1-based numbers of the gated events inside the window, and of all gated events.
    std::vector<int32_t> ShownEvents() const;
    std::vector<int32_t> GatedEvents() const;
    const TEventBitSet &GatedEventBits() const { return m_gatedBits; }

    // From the last Populate.
    int32_t Rx = 0, Ry = 0;
    Tscale xParamScale = scl_lin, yParamScale = scl_lin;
    int32_t xBits = 0, yBits = 0;

    bool Compensate = false; // carried in the stream only

    // --- IStatsFcsOverlay ---
    int32_t StatsYParam() const override { return m_yparm; }
    Tscale StatsXScale() const override { return m_xScale; }
    Tscale StatsYScale() const override { return m_yScale; }
    const TEventBitSet &StatsGatedEvents() override { return m_gatedBits; }

    QString ClassName() const override { return QStringLiteral("T2DFcsOverlay"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;

private:
    TChannelScaling AxisScaling(int32_t range, Tscale paramScale, bool axisIsLog, Tscale axisScale) const;
    // The 0-based window [first, last) of events shown of a file of that many events.
    std::pair<int64_t, int64_t> Window(int64_t events) const;
    void ComputeWindow(int64_t events);
    bool CheckParameters(const Tfcs &fcs);
    void CountEvents(Tfcs &fcs, std::vector<int64_t> &matrix, std::unique_ptr<TPreparedRead> prepared);
    void ClearRun();

    Tscale m_xScale = scl_lin, m_yScale = scl_lin;
    tshowdots m_showType = sdMan;
    int32_t m_begcell = 0, m_endcell = 0;
    int32_t m_yparm = 0;

    TEventBitSet m_gatedBits;
    int64_t m_windowFirst = 0, m_windowLast = 0;

    // The prepared read and what it counts with: the axes' scalings and the window.
    std::unique_ptr<TPreparedRead> m_prepared;
    TChannelScaling m_preparedX, m_preparedY;
    int64_t m_preparedFirst = 0, m_preparedLast = 0;
};

class t2doverlaylist : public tOverlayList
{
public:
    T2Doverlay *GetItem(int index) const { return static_cast<T2Doverlay *>(Get(index)); }
    void Add(T2Doverlay *overlay) { tOverlayList::Add(overlay); }
    T2DFcsOverlay *FindFirstFcsOverlay() const;
    // The index of the last overlay with that Tag; -1 when none.
    int IndexOfTagFcs(int32_t tag) const;
    // Frees its own overlays and takes copies of the other's.
    void assign(const t2doverlaylist &other);
};

class t2dFcsPropertyEditor : public TFcsOverlayPropertyEditor
{
public:
    void SetYParm(int32_t p);
    void GetCommonYParm(int32_t &p, bool &same) const;

protected:
    std::unique_ptr<tOverlayList> CreateList() const override;
};

// Undo of a 2D overlay's parameter change: the plot by internal identifier through the layout,
// the overlay's position and the old x and y parameters.
class tUndo2DFcsOverlayParameterChange : public TUndoableItem
{
public:
    tUndo2DFcsOverlayParameterChange() : TUndoableItem(QStringLiteral("Parameter Change")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndo2DFcsOverlayParameterChange"); }

    IBaseLayout *Layout = nullptr;
    int32_t PlotID = -1;
    int32_t OverlayIndex = 0;
    int32_t OldX = 0;
    int32_t OldY = 0;
};
