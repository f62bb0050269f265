/*
 * Turns the events of a data file into a square matrix of counts and keeps its non-empty cells as
 * Items with their Total. Populate drives the run: it lowers parameter numbers the file lacks,
 * reads ranges and scales, fixes the event window, lets CountEvents fill the matrix and hands it
 * to BuildFromMatrix. The reading can be done ahead by calling PrepareRead and then ReadPrepared;
 * the next Populate takes over that result if scalings, window and matrix size still agree, and
 * otherwise reads afresh. Setters and undo change parameters and leave the recount to a later
 * Populate.
 */
#include "analysis/overlays/overlay_2d.h"

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_sources.h"
#include "fcsdata/fcs_file.h"
#include "foundation/layout_interfaces.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QObject>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

const QString kErrorCaption = QStringLiteral("Error");

// Cells are stored in one byte per axis.
constexpr int32_t kMaxMatrixSide = 256;

// The display's bit count: exact for the plots' four resolutions.
int32_t MatrixBits(int32_t n)
{
    // Another side is rounded to the nearest power: 100 has a log2 of about 6.64 and gives 7. The
    // max keeps log2 away from 0 and negative sides, which give 0 bits like a side of 1.
    switch (n) {
    case 32: return 5;
    case 64: return 6;
    case 128: return 7;
    case 256: return 8;
    default: return int32_t(RoundHalfEven(std::log2(double(std::max(n, 1)))));
    }
}

} // namespace

// ---- T2Doverlay ----------------------------------------------------------------------------

T2Doverlay::T2Doverlay()
    : Palette{0x000000, 0x0000FF, 0xFF0000, 0x800080, 0x008000, 0x00FFFF,
              0x000080, 0x808000, 0xC0C0C0, 0x800000, 0x00FF00}
{
    m_smoothing = 0;
}

void T2Doverlay::Assign(const toverlay &source)
{
    // The source's type is checked before the first member is written. UserOptions is copied as a
    // pointer, so both overlays then refer to the same options object. Palette is not copied.
    const auto *s = &AssignSourceAs<T2Doverlay>(source, "Invalid assign to t2dOverlay");
    toverlay::Assign(source);
    Items = s->Items;
    Total = s->Total;
    UserOptions = s->UserOptions;
}

TColor T2Doverlay::nextPaletteColour(TColor colour) const
{
    for (size_t i = 0; i < Palette.size(); ++i)
        if (Palette[i] == colour)
            return Palette[(i + 1) % Palette.size()];
    return 0;
}

int32_t T2Doverlay::MaxCount() const
{
    // Stored items have a count of at least 1, so -1 cannot be mistaken for a real maximum.
    int32_t most = -1;
    for (const T2DItem &item : Items)
        most = std::max(most, item.count);
    return most;
}

int32_t T2Doverlay::MatrixSide() const
{
    // restodisp is a plain field that is also read from the stream unchecked, so it is held to a
    // usable side here: 0 or a negative value gives a single cell, and 256 is the largest side
    // whose last index, 255, still fits the uint8_t coordinates of an item.
    return std::clamp(restodisp, 1, kMaxMatrixSide);
}

void T2Doverlay::write2DOverlayMatrixText(QString &text) const
{
    const int32_t n = MatrixSide();
    std::vector<int64_t> matrix(size_t(n) * size_t(n), 0);
    // Items may stem from a run with a larger restodisp than the present one. After a change from
    // 256 to 128 an item at x = 200 has no place in the matrix and is left out instead of being
    // written outside the row.
    for (const T2DItem &item : Items)
        if (item.x < n && item.y < n)
            matrix[size_t(item.x) * size_t(n) + item.y] = item.count;
    text += MatrixText(matrix, n);
}

// The matrix is taken by value because smoothing overwrites it. It must hold MatrixSide() squared
// cells, laid out by x first: with a side of 256 the cell x = 2, y = 3 is at 2 * 256 + 3 = 515.
// Items therefore come out sorted by x, then y.
void T2Doverlay::BuildFromMatrix(std::vector<int64_t> matrix)
{
    const int32_t n = MatrixSide();
    for (int32_t pass = 0; pass < m_smoothing; ++pass)
        SmoothMatrix(matrix, n);
    Items.clear();
    Total = 0;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const int64_t c = matrix[size_t(x) * size_t(n) + size_t(y)];
            // Empty cells get no item, which keeps the list short and the rule that an item's
            // count is at least 1.
            if (c >= 1) {
                T2DItem item;
                item.x = uint8_t(x);
                item.y = uint8_t(y);
                item.count = int32_t(std::min<int64_t>(c, INT32_MAX));
                Items.push_back(item);
                // Total adds up the counts as stored, after smoothing and the limit to INT32_MAX,
                // so it is not a count of the gated events.
                Total += item.count;
            }
        }
    }
}

// ---- T2DFcsOverlay: properties -------------------------------------------------------------

T2DFcsOverlay::T2DFcsOverlay() : TFcsOverlaySide(static_cast<toverlay &>(*this)) {}

void T2DFcsOverlay::Assign(const toverlay &source)
{
    // The run's results (gated bits, window, ranges) are copied along with the settings, so the
    // copy can answer ShownEvents without a new Populate. A prepared read is not copied; it stays
    // with the source.
    const auto *s = &AssignSourceAs<T2DFcsOverlay>(source, "Invalid assign to t2dFcsOverlay");
    T2Doverlay::Assign(source);
    AssignSide(*s);
    m_gatedBits = s->m_gatedBits;
    m_windowFirst = s->m_windowFirst;
    m_windowLast = s->m_windowLast;
    m_xScale = s->m_xScale;
    m_yScale = s->m_yScale;
    m_xparm = s->m_xparm;
    m_yparm = s->m_yparm;
    m_showType = s->m_showType;
    m_begcell = s->m_begcell;
    m_endcell = s->m_endcell;
    // Set again after AssignSide, so the copy ends with the source's flag whatever the steps in
    // between did to it.
    dirty = s->dirty;
    Rx = s->Rx;
    Ry = s->Ry;
    xParamScale = s->xParamScale;
    yParamScale = s->yParamScale;
    xBits = s->xBits;
    yBits = s->yBits;
    Compensate = s->Compensate;
}

void T2DFcsOverlay::SetxScale(Tscale scale)
{
    Change(m_xScale, scale);
}

void T2DFcsOverlay::SetyScale(Tscale scale)
{
    Change(m_yScale, scale);
}

void T2DFcsOverlay::Setyparm(int32_t p)
{
    // Asking for the present parameter changes nothing, not even when that number lies beyond the
    // file; only a different number goes through LimitToFile.
    if (p != m_yparm)
        Change(m_yparm, LimitToFile(p));
}

bool T2DFcsOverlay::changeparameters(int32_t x, int32_t y, TUndoableItem *undo)
{
    // Both flags are taken from the requested numbers, before these are limited to the file below.
    const bool xChanged = x != -1 && x != m_xparm;
    const bool yChanged = y != -1 && y != m_yparm;
    if (!xChanged && !yChanged)
        return false;
    const Tfcs *f = GetFcs();
    if (f) {
        // A -1 passes through the minimum unchanged, and its flag keeps it from being stored.
        // Without a file the numbers are stored as requested.
        x = std::min(x, f->ParamCount);
        y = std::min(y, f->ParamCount);
    }
    // Done before the parameters are touched: an undo item of the wrong type raises while the
    // overlay is still unchanged, and the item receives the values from before the change. Both
    // are recorded even if only one axis changes, since Undo hands back the pair.
    if (undo) {
        auto *item = dynamic_cast<tUndo2DFcsOverlayParameterChange *>(undo);
        if (!item)
            throw Exception(QStringLiteral("invalid undo passed to t2dfcsoverlay.changeparameters"));
        item->OldX = m_xparm;
        item->OldY = m_yparm;
    }
    if (xChanged)
        m_xparm = x;
    if (yChanged)
        m_yparm = y;
    dirty = true;
    return true;
}

bool T2DFcsOverlay::setShowType(tshowdots type, int32_t beg, int32_t end)
{
    bool changed = false;
    if (type != m_showType) {
        m_showType = type;
        dirty = true;
        changed = true;
    }
    // The cell range counts only for sdMan. With another type beg and end are ignored and the
    // stored range stays, ready for a return to sdMan.
    if (m_showType == sdMan && (beg != m_begcell || end != m_endcell)) {
        m_begcell = beg;
        m_endcell = end;
        dirty = true;
        changed = true;
    }
    return changed;
}

// ---- T2DFcsOverlay: binning ----------------------------------------------------------------

TChannelScaling T2DFcsOverlay::AxisScaling(int32_t range, Tscale paramScale, bool axisIsLog, Tscale axisScale) const
{
    const int32_t n = MatrixSide();
    // Only a linearly stored parameter on a logarithmic axis needs converting. For that case the
    // last argument is 4 for scl_log4 and 3 for scl_log3; in all other cases it is 0, so data
    // already stored on a log scale is not converted twice.
    const bool rebin = axisIsLog && paramScale == scl_lin;
    return MakeChannelScaling(range, n, MatrixBits(n), rebin ? (axisScale == scl_log4 ? 4 : 3) : 0);
}

void T2DFcsOverlay::channelToBin2D(int32_t &x, int32_t &y) const
{
    x = AxisScaling(Rx, xParamScale, IsLogX(), m_xScale).Bin(x);
    y = AxisScaling(Ry, yParamScale, IsLogY(), m_yScale).Bin(y);
}

void T2DFcsOverlay::BuildDisplayData(const T2DPointList &points)
{
    if (!GetFcs()) {
        Items.clear();
        Total = 0;
        return;
    }
    const int32_t n = MatrixSide();
    std::vector<int64_t> matrix(size_t(n) * size_t(n), 0);
    // Each point is copied because channelToBin2D replaces its channels with cell numbers. The
    // index below relies on those being clamped to the matrix.
    for (T2DPoint p : points) {
        channelToBin2D(p.x, p.y);
        ++matrix[size_t(p.x) * size_t(n) + size_t(p.y)];
    }
    BuildFromMatrix(std::move(matrix));
}

void T2DFcsOverlay::ClearRun()
{
    // With the bit set empty, ShownEvents and GatedEvents return nothing, so no event of an
    // earlier file can be taken for a current one.
    Rx = Ry = 0;
    xBits = yBits = 0;
    m_gatedBits = TEventBitSet();
    m_windowFirst = m_windowLast = 0;
}

void T2DFcsOverlay::ComputeWindow(int64_t events)
{
    std::tie(m_windowFirst, m_windowLast) = Window(events);
}

std::pair<int64_t, int64_t> T2DFcsOverlay::Window(int64_t events) const
{
    // Works with 1-based, inclusive event numbers up to the return. For 1000 events sdShow25 gives
    // 1 to 250, returned as {0, 250}.
    int64_t first = 1, last = events;
    switch (m_showType) {
    case sdMan:
        first = m_begcell;
        last = m_endcell;
        break;
    case sdShow25: last = RoundHalfEven(double(events) * 0.25); break;
    case sdShow50: last = RoundHalfEven(double(events) * 0.5); break;
    case sdShow75: last = RoundHalfEven(double(events) * 0.75); break;
    default: break;
    }
    // An end of 0 means up to the last event. So the default range of 0 to 0 shows the whole file,
    // and so does a quarter of a single event, which rounds to 0.
    if (last == 0 || last > events)
        last = events;
    const int64_t from = std::max<int64_t>(first, 1) - 1;
    // Subtracting 1 turns the inclusive start into an index, while the inclusive end already
    // equals the exclusive one. A range that ends before it starts becomes empty rather than
    // negative: 500 to 300 gives {499, 499}.
    return {from, std::max(last, from)};
}

bool T2DFcsOverlay::CheckParameters(const Tfcs &fcs)
{
    const int32_t n = fcs.ParamCount;
    const auto report = [&](const char *axis, const char *upper) {
        // arg() is applied to the literals before the pieces are joined, so a "%1" in a file name
        // is left as it is.
        Notifier().Error(kErrorCaption, QStringLiteral("Error: Trying to populate ") + fcs.FileName +
                                            QStringLiteral(" with an invalid %1 parameter.").arg(QLatin1String(axis)) +
                                            QStringLiteral("\n\r") +
                                            QStringLiteral("Changing %1 parameter to ").arg(QLatin1String(upper)) +
                                            QString::number(n));
    };
    // A parameter past the file's last one is reported and lowered, and the run goes on: number 12
    // in a file of 8 becomes 8. The notice comes first.
    if (m_yparm > n) {
        report("y", "Y");
        Setyparm(n);
    }
    if (m_xparm > n) {
        report("x", "X");
        Setxparm(n);
    }
    return true;
}

std::vector<int32_t> T2DFcsOverlay::ShownEvents() const
{
    if (!m_gatedBits.Size())
        return {};
    // The window was computed from the file's event count, so its end is cut to the number of bits
    // held. The final 1 turns bit indexes into 1-based event numbers.
    return SelectedIndexes({m_gatedBits.Words(), m_windowFirst, std::min(m_windowLast, m_gatedBits.Size())}, 1);
}

std::vector<int32_t> T2DFcsOverlay::GatedEvents() const
{
    if (!m_gatedBits.Size())
        return {};
    return SelectedIndexes({m_gatedBits.Words(), 0, m_gatedBits.Size()}, 1);
}

void T2DFcsOverlay::Populate()
{
    // Taken out of the member at once, so each way out of this method uses up the prepared read
    // and a later Populate cannot meet it again.
    std::unique_ptr<TPreparedRead> prepared = std::move(m_prepared);
    Tfcs *fcs = GetFcs();
    if (!fcs) {
        ClearRun();
        BuildDisplayData({});
        dirty = false;
        return;
    }
    // This return and the next two leave Items and dirty as they are: the earlier picture stays,
    // and an overlay that was dirty is still due for a run.
    if (fcs->GetMode() == fm_Uncorrelated) {
        Notifier().Error(kErrorCaption,
                         QStringLiteral("Error: cannot populate a 2D plot matrix with an uncorrelated histogram"));
        return;
    }
    if (!UserOptions) {
        Notifier().Error(kErrorCaption, QStringLiteral("Cannot populate 2d FCS data without user options"));
        return;
    }
    if (!m_gateManager) {
        Notifier().Error(kErrorCaption, QStringLiteral("Cannot populate 2D FCS data when no gates are defined"));
        return;
    }
    // Has to come before the ranges and scales are read, because it may change m_xparm and
    // m_yparm.
    CheckParameters(*fcs);
    // Conversion errors of a missing or unreadable range reach the caller from here.
    Rx = fcs->GetParamRange(m_xparm);
    Ry = fcs->GetParamRange(m_yparm);
    xParamScale = fcs->GetParamScale(m_xparm);
    yParamScale = fcs->GetParamScale(m_yparm);
    xBits = BitCount(Rx);
    yBits = BitCount(Ry);
    // CountEvents needs the window, both for counting and for deciding whether a prepared read
    // still fits.
    ComputeWindow(fcs->EventCount);

    const int32_t n = MatrixSide();
    std::vector<int64_t> matrix(size_t(n) * size_t(n), 0);
    try {
        CountEvents(*fcs, matrix, std::move(prepared));
    } catch (const std::exception &) {
        // A failure may come after part of the counting. Clearing bits and matrix together leaves
        // an empty plot instead of partial counts, and dirty is still reset below, so the same
        // failure is not reported again until something marks the overlay dirty.
        m_gatedBits = TEventBitSet();
        std::fill(matrix.begin(), matrix.end(), 0);
        Notifier().Error(kErrorCaption, UnexpectedError(QStringLiteral("2D Plot data")));
    }
    BuildFromMatrix(std::move(matrix));
    dirty = false;
}

bool T2DFcsOverlay::PrepareRead(TReadAheadBatch &batch)
{
    m_prepared.reset();
    // The cases in which Populate reports something or reads no list-mode events.
    Tfcs *fcs = GetFcs();
    if (!fcs || fcs->GetMode() == fm_Uncorrelated || !UserOptions || !m_gateManager || m_xparm > fcs->ParamCount ||
        m_yparm > fcs->ParamCount)
        return false;
    // Scalings and window go into the m_prepared members, not into Rx, Ry and the shown window,
    // which still describe the run on display. An error here only drops the preparation: Populate
    // asks for the ranges again itself and passes a conversion error on.
    try {
        m_preparedX = AxisScaling(fcs->GetParamRange(m_xparm), fcs->GetParamScale(m_xparm), IsLogX(), m_xScale);
        m_preparedY = AxisScaling(fcs->GetParamRange(m_yparm), fcs->GetParamScale(m_yparm), IsLogY(), m_yScale);
        std::tie(m_preparedFirst, m_preparedLast) = Window(fcs->EventCount);
        m_prepared = PrepareGatedRead(*fcs, {m_xparm, m_yparm}, batch);
    } catch (const std::exception &) {
        m_prepared.reset();
    }
    return m_prepared != nullptr;
}

void T2DFcsOverlay::ReadPrepared()
{
    // Without a prepared read, or after it has been counted, a further call does nothing.
    if (!m_prepared || m_prepared->computed)
        return;
    TPreparedRead &read = *m_prepared;
    try {
        const int32_t n = MatrixSide();
        read.counts.assign(size_t(n) * size_t(n), 0);
        // Everything is written to the prepared read. Items, the gated bits and the window keep
        // the last run until Populate takes the result over, and a failure is only noted in the
        // flag, for Populate to report.
        if (ReadMembership(read)) {
            const TGateEventColumns::TParam &x = read.columns.Params[size_t(m_xparm - 1)];
            const TGateEventColumns::TParam &y = read.columns.Params[size_t(m_yparm - 1)];
            const int64_t last = std::min(m_preparedLast, read.columns.EventCount);
            CountEvents2D({x.values, x.width}, {y.values, y.width}, {read.passed.Words(), m_preparedFirst, last},
                          m_preparedX, m_preparedY, read.counts.data());
        } else {
            read.failed = true;
        }
    } catch (const std::exception &) {
        read.failed = true;
    }
    read.computed = true;
}

void T2DFcsOverlay::CountEvents(Tfcs &fcs, std::vector<int64_t> &matrix, std::unique_ptr<TPreparedRead> prepared)
{
    const TChannelScaling xScaling = AxisScaling(Rx, xParamScale, IsLogX(), m_xScale);
    const TChannelScaling yScaling = AxisScaling(Ry, yParamScale, IsLogY(), m_yScale);
    // A setting may have changed since PrepareRead, so what the read was counted with is compared
    // with this run. If restodisp went from 256 to 128, 65536 prepared cells face a matrix of
    // 16384 and the events are read afresh.
    if (prepared && IsPreparedFor(*prepared, fcs) && prepared->counts.size() == matrix.size() &&
        m_preparedX == xScaling && m_preparedY == yScaling && m_preparedFirst == m_windowFirst &&
        m_preparedLast == m_windowLast) {
        // A failed read fails here, where the read's own failure is handled.
        if (prepared->failed)
            throw Exception(QStringLiteral("The events of %1 could not be read").arg(fcs.FileName));
        // Bits and counts are moved together, so both come from the same read.
        m_gatedBits = std::move(prepared->passed);
        matrix = std::move(prepared->counts);
        return;
    }
    const TGateEventColumns columns = GatedColumns(fcs, {m_xparm, m_yparm}, m_gatedBits);
    // No events leaves the matrix at its zeros, and the columns below are not touched.
    if (columns.EventCount == 0)
        return;
    // Parameters are numbered from 1 and the columns from 0, hence the subtraction.
    const TGateEventColumns::TParam &x = columns.Params[size_t(m_xparm - 1)];
    const TGateEventColumns::TParam &y = columns.Params[size_t(m_yparm - 1)];
    const int64_t last = std::min(m_windowLast, columns.EventCount);
    CountEvents2D({x.values, x.width}, {y.values, y.width}, {m_gatedBits.Words(), m_windowFirst, last},
                  xScaling, yScaling, matrix.data());
}

// ---- T2DFcsOverlay: stream -----------------------------------------------------------------

void T2DFcsOverlay::WriteProperties(TWriter &w)
{
    // Only settings are written, not items, gated bits or ranges; an overlay read back needs a
    // Populate to have counts. Empty texts are left out, and the reader then keeps what the member
    // already holds.
    toverlay::WriteProperties(w);
    w.WriteIntegerProperty(QStringLiteral("fcsid"), m_fcsid);
    WriteEnumProperty(w, QStringLiteral("xScale"), m_xScale, TscaleNames());
    WriteEnumProperty(w, QStringLiteral("yScale"), m_yScale, TscaleNames());
    WriteEnumProperty(w, QStringLiteral("showType"), m_showType, tshowdotsNames());
    w.WriteIntegerProperty(QStringLiteral("begcell"), m_begcell);
    w.WriteIntegerProperty(QStringLiteral("endcell"), m_endcell);
    if (!m_filename.isEmpty())
        w.WriteStringProperty(QStringLiteral("filename"), m_filename);
    if (!m_gatestr.isEmpty())
        w.WriteStringProperty(QStringLiteral("gatestr"), m_gatestr);
    w.WriteIntegerProperty(QStringLiteral("xparm"), m_xparm);
    w.WriteIntegerProperty(QStringLiteral("yparm"), m_yparm);
    w.WriteIntegerProperty(QStringLiteral("UseComp"), m_useComp);
    w.WriteBooleanProperty(QStringLiteral("Compensate"), Compensate);
}

bool T2DFcsOverlay::ReadProperty(const QString &name, TReader &r)
{
    // Values go straight into the members, past the setters and their limit to the file. A
    // parameter number too high for the file is dealt with later, in CheckParameters. Names not
    // known here go to the base, whose false marks an unknown property.
    if (name == QLatin1String("fcsid"))
        m_fcsid = int32_t(r.ReadInteger());
    else if (name == QLatin1String("xScale"))
        m_xScale = Tscale(ReadEnumValue(r, TscaleNames()));
    else if (name == QLatin1String("yScale"))
        m_yScale = Tscale(ReadEnumValue(r, TscaleNames()));
    else if (name == QLatin1String("showType"))
        m_showType = tshowdots(ReadEnumValue(r, tshowdotsNames()));
    else if (name == QLatin1String("begcell"))
        m_begcell = int32_t(r.ReadInteger());
    else if (name == QLatin1String("endcell"))
        m_endcell = int32_t(r.ReadInteger());
    else if (name == QLatin1String("filename"))
        m_filename = r.ReadString();
    else if (name == QLatin1String("gatestr"))
        m_gatestr = r.ReadString();
    else if (name == QLatin1String("xparm"))
        m_xparm = int32_t(r.ReadInteger());
    else if (name == QLatin1String("yparm"))
        m_yparm = int32_t(r.ReadInteger());
    else if (name == QLatin1String("UseComp"))
        m_useComp = int32_t(r.ReadInteger());
    else if (name == QLatin1String("Compensate"))
        Compensate = r.ReadBoolean();
    else
        return toverlay::ReadProperty(name, r);
    return true;
}

// ---- list, editor, undo --------------------------------------------------------------------

T2DFcsOverlay *t2doverlaylist::FindFirstFcsOverlay() const
{
    for (int i = 0; i < Count(); ++i)
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(Get(i)))
            return o;
    return nullptr;
}

int t2doverlaylist::IndexOfTagFcs(int32_t tag) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Get(i)->Tag == tag)
            return i;
    return -1;
}

void t2doverlaylist::assign(const t2doverlaylist &other)
{
    // Clear deletes overlays only while this flag is set. It also stays set during the loop, so
    // copies already added belong to the list if a source of another class raises; the other
    // list's flag is taken last.
    OwnsObjects = true;
    Clear();
    for (int i = 0; i < other.Count(); ++i) {
        const auto *source = dynamic_cast<const T2DFcsOverlay *>(other.Get(i));
        if (!source)
            throw Exception(QStringLiteral("T2DOverlayList.assign: the souce list contains a component which is "
                                           "neither T2DFcsOverlay nor T2DOverlay."));
        auto *copy = new T2DFcsOverlay;
        copy->Assign(*source);
        Add(copy);
    }
    OwnsObjects = other.OwnsObjects;
}

std::unique_ptr<tOverlayList> t2dFcsPropertyEditor::CreateList() const
{
    // The editor's base calls this on first use of its list and turns ownership off afterwards.
    return std::make_unique<t2doverlaylist>();
}

void t2dFcsPropertyEditor::SetYParm(int32_t p)
{
    ForEachOf<T2DFcsOverlay>([&](T2DFcsOverlay &o) { o.Setyparm(p); });
}

void t2dFcsPropertyEditor::GetCommonYParm(int32_t &p, bool &same) const
{
    CommonOf<T2DFcsOverlay>(p, same, [](T2DFcsOverlay &o) { return o.Getyparm(); });
}

void tUndo2DFcsOverlayParameterChange::Undo()
{
    if (!Layout)
        throw Exception(QStringLiteral("tUndo2DFcsOverlayParameterChange needs a layout that offers IBaseLayout"));
    // The plot is looked up by number at the time of the undo, so one removed since then leads to
    // an error instead of a dangling pointer.
    auto *plot = dynamic_cast<I2DOverlayPlot *>(Layout->GetPlotById(PlotID));
    if (!plot)
        throw Exception(QStringLiteral("tUndo2DFcsOverlayParameterChange: the 2D plot no longer exists"));
    // The null undo argument keeps this from recording a further undo item. An axis that already
    // has its old value stays as it is.
    if (T2DFcsOverlay *overlay = plot->GetOverlay(OverlayIndex))
        overlay->changeparameters(OldX, OldY, nullptr);
}
