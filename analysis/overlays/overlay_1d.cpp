/*
 * Turns a data file's gated events or channel counts, or the stored values of an Overton result,
 * into the display items of a histogram curve. Populate drives this: the file overlay picks a
 * scaling, fills integer bins and hands them to BuildFromBins, while the Overton overlay sums its
 * values into items itself. A list-mode read can be done beforehand with PrepareRead and then
 * ReadPrepared; the next Populate takes the result if it still fits and otherwise reads for
 * itself. The remaining code streams the properties, copies lists, edits a selection and undoes a
 * parameter change.
 */
#include "analysis/overlays/overlay_1d.h"

#include <limits>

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

namespace {

const QString kErrorCaption = QStringLiteral("Error");

// Display resolutions the binning accepts; a stream may carry anything.
constexpr int32_t kMaxDisplayChannels = 65536;

// The lower bound of 1 matters as much as the upper one: bin vectors sized from this are never
// empty, so clamping an index to the last bin always gives a valid element.
int32_t DisplayChannels(int32_t restodisp)
{
    return std::clamp(restodisp, 1, kMaxDisplayChannels);
}

// The position in the list is the ordinal of TPenStyle, because ReadProperty casts the index it
// reads straight to the enum. Keep both in the same order.
const QList<const char *> &PenStyleNames()
{
    static const QList<const char *> names{"psSolid", "psDash", "psDot", "psDashDot",
                                           "psDashDotDot", "psClear", "psInsideFrame"};
    return names;
}

// Same order as tCalcType1D, for the same reason as the pen styles.
const QList<const char *> &CalcTypeNames()
{
    static const QList<const char *> names{"ct_standard", "ct_cdf"};
    return names;
}

} // namespace

// ---- T1DOverlay ----------------------------------------------------------------------------

T1DOverlay::T1DOverlay()
{
    // Virtual calls in a constructor do not reach derived classes, so each class calls its own
    // SetDefaults, qualified to make that plain.
    T1DOverlay::SetDefaults();
}

void T1DOverlay::SetDefaults()
{
    fillArea = false;
    showme = true;
    dirty = true;
    CalcType1D = ct_standard;
    color = 0;
    lineType = psSolid;
    lineWidth = 1;
    m_normalize = -1;
}

// The class check comes first, so a source of the wrong kind raises before any field has changed.
// Items and Total are copied too, which lets the copy be drawn without populating it again.
// UserOptions is a borrowed pointer that both overlays then share.
void T1DOverlay::Assign(const toverlay &source)
{
    const auto *s = &AssignSourceAs<T1DOverlay>(source, "Invalid assign to T1DOverlay");
    toverlay::Assign(source);
    fillArea = s->fillArea;
    Items = s->Items;
    Total = s->Total;
    lineType = s->lineType;
    lineWidth = s->lineWidth;
    CalcType1D = s->CalcType1D;
    m_normalize = s->m_normalize;
    UserOptions = s->UserOptions;
}

void T1DOverlay::SetNormalize(int32_t value)
{
    Change(m_normalize, value);
}

// Works from the display items, so the text shows smoothed, cumulative or normalised values as
// drawn. Channels without an item are listed as 0, which matters for the Overton overlay, whose
// items leave out empty bins. Items outside the display are dropped.
void T1DOverlay::CopyAsText(QString &text) const
{
    std::vector<int64_t> counts(size_t(DisplayChannels(restodisp)), 0);
    for (const T1DItem &item : Items)
        if (item.channel >= 0 && size_t(item.channel) < counts.size())
            counts[size_t(item.channel)] = RoundHalfEven(item.value);
    text += HistogramText(counts);
}

// Takes the bins by value because smoothing works on them in place. Total is summed from the
// smoothed bins and not from the display values, so neither the cumulative form nor normalisation
// changes it: bins 2, 3 and 5 after smoothing give a Total of 10 in either form. One item is
// stored for every bin, zeros included, so item j is channel j.
void T1DOverlay::BuildFromBins(std::vector<int64_t> bins)
{
    SmoothBins(bins, m_smoothing);
    const std::vector<float> values = DisplayValues1D(bins, CalcType1D == ct_cdf, m_normalize);
    Items.resize(bins.size());
    Total = 0;
    for (size_t j = 0; j < bins.size(); ++j) {
        Items[j] = {int32_t(j), values[j]};
        Total += bins[j];
    }
}

void T1DOverlay::WriteProperties(TWriter &w)
{
    toverlay::WriteProperties(w);
    w.WriteBooleanProperty(QStringLiteral("fillArea"), fillArea);
    WriteEnumProperty(w, QStringLiteral("lineType"), lineType, PenStyleNames());
    w.WriteIntegerProperty(QStringLiteral("lineWidth"), lineWidth);
    WriteEnumProperty(w, QStringLiteral("CalcType1D"), CalcType1D, CalcTypeNames());
    w.WriteIntegerProperty(QStringLiteral("Normalize"), m_normalize);
}

// Names must match those in WriteProperties. A name not known here goes on to the base class,
// whose answer tells the reader whether anyone took the value.
bool T1DOverlay::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("fillArea"))
        fillArea = r.ReadBoolean();
    else if (name == QLatin1String("lineType"))
        lineType = TPenStyle(ReadEnumValue(r, PenStyleNames()));
    else if (name == QLatin1String("lineWidth"))
        lineWidth = int32_t(r.ReadInteger());
    else if (name == QLatin1String("CalcType1D"))
        CalcType1D = tCalcType1D(ReadEnumValue(r, CalcTypeNames()));
    else if (name == QLatin1String("Normalize"))
        m_normalize = int32_t(r.ReadInteger());
    else
        return toverlay::ReadProperty(name, r);
    return true;
}

// ---- T1DFcsOverlay: properties -------------------------------------------------------------

T1DFcsOverlay::T1DFcsOverlay() : TFcsOverlaySide(static_cast<toverlay &>(*this))
{
    T1DFcsOverlay::SetDefaults();
}

void T1DFcsOverlay::SetDefaults()
{
    T1DOverlay::SetDefaults();
    m_useComp = -1;
}

// m_prepared is not copied, so a read prepared for the source stays with the source. The gated
// bits and channels are copied, but the list derived from them is only marked stale and rebuilt on
// demand by GatedEvents.
void T1DFcsOverlay::Assign(const toverlay &source)
{
    const auto *s = &AssignSourceAs<T1DFcsOverlay>(source, "Invalid assign to T1DFcsOverlay");
    T1DOverlay::Assign(source);
    AssignSide(*s);
    m_gatedBits = s->m_gatedBits;
    m_gatedChannels = s->m_gatedChannels;
    m_gatedListValid = false;
    m_xScale = s->m_xScale;
    SetxParm(s->m_xparm);
    compensate = s->compensate;
}

void T1DFcsOverlay::SetxScale(Tscale scale)
{
    Change(m_xScale, scale);
}

// Returns true once the parameter has been stored and the overlay marked dirty. A value above the
// file's count is lowered to it: 12 on a file with 8 parameters stores 8. Without a file there is
// nothing to limit it by, and Populate applies the limit later.
bool T1DFcsOverlay::changeparameters(int32_t p, TUndoableItem *undo)
{
    if (p == -1 || p == m_xparm)
        return false;
    if (const Tfcs *f = GetFcs())
        p = std::min(p, f->ParamCount);
    // The undo item is checked and filled before m_xparm changes, so a wrong item raises with the
    // overlay untouched and the old value is still there to record.
    if (undo) {
        auto *item = dynamic_cast<tUndo1DFcsOverlayParameterChange *>(undo);
        if (!item)
            throw Exception(QStringLiteral("invalid undo passed to t2dfcsoverlay.changeparameters"));
        item->OldParameter = m_xparm;
    }
    m_xparm = p;
    dirty = true;
    return true;
}

// ---- T1DFcsOverlay: binning ----------------------------------------------------------------

TChannelScaling T1DFcsOverlay::Scaling(const Tfcs *fcs) const
{
    // For histogram-mode files or no file, the display size serves as both range and bin count, so
    // channels are not scaled down.
    const int32_t d = DisplayChannels(restodisp);
    const int32_t a = BitCount(d);
    if (!fcs || fcs->GetMode() != fm_List)
        return MakeChannelScaling(d, d, a, 0); // channels as they are, clamped to the display
    const int32_t range = fcs->GetParamRange(m_xparm);
    // Only linear data on a log axis needs re-binning; data already stored on a log scale has log
    // channels, and shifting them to the display resolution is enough. The last argument is 4 for
    // scl_log4, 3 for scl_log3 and 0 for a plain shift.
    const bool rebin = IsLogAxis() && fcs->GetParamScale(m_xparm) == scl_lin;
    return MakeChannelScaling(range, d, a, rebin ? (m_xScale == scl_log4 ? 4 : 3) : 0);
}

// Values are rounded one by one before they are added, so two items of 0.4 in the same bin add
// nothing.
void T1DFcsOverlay::BuildDisplayData(const T1DItemList &items)
{
    const Tfcs *fcs = GetFcs();
    const TChannelScaling scaling = Scaling(fcs);
    std::vector<int64_t> bins(size_t(scaling.bins), 0);
    for (const T1DItem &item : items)
        bins[size_t(scaling.Bin(item.channel))] += RoundHalfEven(item.value);
    BuildFromBins(std::move(bins));
}

// Bits, channels and the cached list must go together; a list left marked valid would keep
// returning the events of the previous run.
void T1DFcsOverlay::ClearGated()
{
    m_gatedBits = TEventBitSet();
    m_gatedChannels.clear();
    m_gatedList.clear();
    m_gatedListValid = false;
}

// Builds the list on first request and keeps it until ClearGated or Assign marks it stale. The
// final 1 turns 0-based bit positions into 1-based event numbers, so bits 0 and 4 give events 1
// and 5. Without bits, the channels of a histogram-mode file are returned instead. The reference
// points into the cache, so it should not be held across a Populate.
const std::vector<int32_t> &T1DFcsOverlay::GatedEvents() const
{
    if (!m_gatedListValid) {
        m_gatedList = m_gatedBits.Size() ? SelectedIndexes({m_gatedBits.Words(), 0, m_gatedBits.Size()}, 1)
                                         : m_gatedChannels;
        m_gatedListValid = true;
    }
    return m_gatedList;
}

// Counts without building the list. For a histogram-mode file this is the number of occupied
// channels, not the number of events in them.
int64_t T1DFcsOverlay::GatedEventCount() const
{
    return m_gatedBits.Size() ? m_gatedBits.Count() : int64_t(m_gatedChannels.size());
}

void T1DFcsOverlay::Populate()
{
    // Taken out of the member before any check, so a prepared read is used at most once and is
    // dropped on every early return.
    std::unique_ptr<TPreparedRead> prepared = std::move(m_prepared);
    Tfcs *fcs = GetFcs();
    if (!fcs) {
        Items.clear();
        return;
    }
    if (!UserOptions) {
        Notifier().Error(kErrorCaption, QStringLiteral("Cannot populate 1d FCS data without user options"));
        return;
    }
    if (!m_gateManager) {
        Notifier().Error(kErrorCaption, QStringLiteral("Cannot populate 1D FCS data when no gates are defined"));
        return;
    }
    // Only the upper end is corrected here. PrepareRead refuses such a parameter, so no prepared
    // read can refer to the old number.
    if (m_xparm > fcs->ParamCount) {
        Notifier().Error(kErrorCaption, QStringLiteral("Error: Trying to populate ") + fcs->FileName +
                                            QStringLiteral(" with an invalid x parameter.") + QStringLiteral("\n\r") +
                                            QStringLiteral("Changing X parameter to ") +
                                            QString::number(fcs->ParamCount));
        SetxParm(fcs->ParamCount);
    }
    PopulateFrom(*fcs, std::move(prepared));
    // Reached also after a read failure that PopulateFrom has reported, so the same error is not
    // raised again by a dirty flag left set. A conversion error from Scaling leaves by exception
    // and skips this line.
    dirty = false;
}

// Runs on the calling thread and does the checks and setup there. The scaling is stored with the
// read so that Populate can tell whether the display settings have changed in between.
bool T1DFcsOverlay::PrepareRead(TReadAheadBatch &batch)
{
    m_prepared.reset();
    // The cases in which Populate reports something or reads no list-mode events.
    Tfcs *fcs = GetFcs();
    if (!fcs || !UserOptions || !m_gateManager || m_xparm > fcs->ParamCount || fcs->GetMode() != fm_List)
        return false;
    try {
        m_preparedScaling = Scaling(fcs);
        m_prepared = PrepareGatedRead(*fcs, {m_xparm}, batch);
    } catch (const std::exception &) {
        // The exception is swallowed on purpose: with nothing prepared, Populate reads for itself
        // and meets the problem where it can be reported.
        m_prepared.reset();
    }
    return m_prepared != nullptr;
}

// May run on another thread, so it reports nothing itself and turns every standard exception into
// the failed flag. It uses m_xparm and m_preparedScaling, which must not change while it runs. A
// second call returns at once.
void T1DFcsOverlay::ReadPrepared()
{
    if (!m_prepared || m_prepared->computed)
        return;
    TPreparedRead &read = *m_prepared;
    try {
        read.counts.assign(size_t(m_preparedScaling.bins), 0);
        if (ReadMembership(read)) {
            // Params is indexed by parameter number less one; PrepareRead asked for the column of
            // m_xparm.
            const TGateEventColumns::TParam &x = read.columns.Params[size_t(m_xparm - 1)];
            CountEvents1D({x.values, x.width}, {read.passed.Words(), 0, read.columns.EventCount}, m_preparedScaling,
                          read.counts.data());
        } else {
            read.failed = true;
        }
    } catch (const std::exception &) {
        read.failed = true;
    }
    // Set after a failure too, so a failed read is not attempted again here.
    read.computed = true;
}

void T1DFcsOverlay::PopulateFrom(Tfcs &fcs, std::unique_ptr<TPreparedRead> prepared)
{
    // A missing or unreadable range raises its conversion error from here, before the
    // protected step.
    const TChannelScaling scaling = Scaling(&fcs);
    std::vector<int64_t> bins(size_t(scaling.bins), 0);
    // The previous gated set goes before the new read, so a file in neither of the two modes ends
    // with an empty set and all-zero bins.
    ClearGated();
    try {
        if (fcs.GetMode() == fm_List)
            PopulateListMode(fcs, scaling, bins, std::move(prepared));
        else if (fcs.GetMode() == fm_Uncorrelated)
            PopulateHistogramMode(fcs, bins);
    } catch (const std::exception &) {
        // A read may fail with bins partly filled. Both results are emptied so that the curve and
        // the gated events agree, and BuildFromBins still runs to give zero items and a Total of
        // 0.
        ClearGated();
        std::fill(bins.begin(), bins.end(), 0);
        Notifier().Error(kErrorCaption, UnexpectedError(QStringLiteral("histogram data")));
    }
    BuildFromBins(std::move(bins));
}

void T1DFcsOverlay::PopulateListMode(Tfcs &fcs, const TChannelScaling &scaling, std::vector<int64_t> &bins,
                                     std::unique_ptr<TPreparedRead> prepared)
{
    // The prepared counts are valid only for the same file and scaling. If the axis was switched
    // to log after PrepareRead, for example, the scalings differ and the events are read again
    // below.
    if (prepared && IsPreparedFor(*prepared, fcs) && m_preparedScaling == scaling &&
        prepared->counts.size() == bins.size()) {
        // A failed read fails here, where the read's own failure is handled.
        if (prepared->failed)
            throw Exception(QStringLiteral("The events of %1 could not be read").arg(fcs.FileName));
        m_gatedBits = std::move(prepared->passed);
        bins = std::move(prepared->counts);
        return;
    }
    // Fills m_gatedBits as well as returning the columns, so the count below and GatedEvents work
    // from the same membership.
    const TGateEventColumns columns = GatedColumns(fcs, {m_xparm}, m_gatedBits);
    if (columns.EventCount == 0)
        return;
    const TGateEventColumns::TParam &x = columns.Params[size_t(m_xparm - 1)];
    CountEvents1D({x.values, x.width}, {m_gatedBits.Words(), 0, columns.EventCount}, scaling, bins.data());
}

// Takes the counts the file already holds, without gating. Since Populate limits only the upper
// end of the parameter, a number below 1 is caught here and leaves the histogram empty.
void T1DFcsOverlay::PopulateHistogramMode(Tfcs &fcs, std::vector<int64_t> &bins)
{
    if (m_xparm < 1 || m_xparm > fcs.ParamCount)
        return;
    const int32_t channels = fcs.Parameters.Get(m_xparm - 1)->Count;
    const int64_t last = int64_t(bins.size()) - 1;
    for (int32_t i = 0; i < channels; ++i) {
        const int32_t g = fcs.GetValue(i + 1, m_xparm);
        if (g > 0) {
            m_gatedChannels.push_back(i + 1);
            // Channels beyond the display pile up in the last bin: with 256 bins, index 300 is
            // counted in bin 255. The gated list still keeps its real number, 301.
            bins[size_t(std::min<int64_t>(i, last))] += g;
        }
    }
}

// ---- T1DFcsOverlay: stream -----------------------------------------------------------------

void T1DFcsOverlay::WriteProperties(TWriter &w)
{
    T1DOverlay::WriteProperties(w);
    w.WriteIntegerProperty(QStringLiteral("fcsid"), m_fcsid);
    WriteEnumProperty(w, QStringLiteral("xScale"), m_xScale, TscaleNames());
    w.WriteIntegerProperty(QStringLiteral("xParm"), m_xparm);
    // An empty gate formula or file name is left out of the stream, so reading leaves the member
    // at the value it had.
    if (!m_gatestr.isEmpty())
        w.WriteStringProperty(QStringLiteral("GateStr"), m_gatestr);
    if (!m_filename.isEmpty())
        w.WriteStringProperty(QStringLiteral("filename"), m_filename);
    w.WriteIntegerProperty(QStringLiteral("UseComp"), m_useComp);
    w.WriteBooleanProperty(QStringLiteral("compensate"), compensate);
}

// Fields are set directly, without SetxScale or changeparameters. The file may not be known yet,
// so xParm is not limited here; Populate does that.
bool T1DFcsOverlay::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("fcsid"))
        m_fcsid = int32_t(r.ReadInteger());
    else if (name == QLatin1String("xScale"))
        m_xScale = Tscale(ReadEnumValue(r, TscaleNames()));
    else if (name == QLatin1String("xParm"))
        m_xparm = int32_t(r.ReadInteger());
    else if (name == QLatin1String("GateStr"))
        m_gatestr = r.ReadString();
    else if (name == QLatin1String("filename"))
        m_filename = r.ReadString();
    else if (name == QLatin1String("UseComp"))
        m_useComp = int32_t(r.ReadInteger());
    else if (name == QLatin1String("compensate"))
        compensate = r.ReadBoolean();
    else
        return T1DOverlay::ReadProperty(name, r);
    return true;
}

// ---- T1DOvertonOverlay ---------------------------------------------------------------------

T1DOvertonOverlay::T1DOvertonOverlay() = default;

// Replaces the data but adds to the existing total. Fractions are cut toward zero and non-finite
// values skipped, so 2.7, -1.2 and NaN add 2 - 1 = 1.
void T1DOvertonOverlay::SetData(const std::vector<double> &values)
{
    m_data = values;
    // Summed as a double and held inside the 64-bit range: values read from a stream may be
    // far outside it, and converting such a double to an integer is undefined.
    double total = double(ResultTotal);
    for (double v : values)
        if (std::isfinite(v))
            total += std::trunc(v);
    // Just below 2^63, about 9.22e18, so the conversion to int64_t stays defined at both ends.
    constexpr double limit = 9.0e18;
    ResultTotal = int64_t(std::clamp(total, -limit, limit));
}

void T1DOvertonOverlay::Assign(const toverlay &source)
{
    const auto *s = &AssignSourceAs<T1DOvertonOverlay>(source, "Invalid assign to T1DOvertonOverlay");
    T1DOverlay::Assign(source);
    m_data = s->m_data;
    xfullRes = s->xfullRes;
    description = s->description;
    range = s->range;
    parmScale = s->parmScale;
}

// Writes the items directly, bypassing BuildFromBins: smoothing, cumulative form and normalisation
// do not apply, and Total is not updated. The event total of a result is in ResultTotal.
void T1DOvertonOverlay::Populate()
{
    dirty = true;
    const int32_t d = DisplayChannels(restodisp);
    const int32_t a = BitCount(d);
    const int32_t c = BitCount(xfullRes);
    // Summed as doubles: the values come from a stream and may be far outside any integer
    // range (whole counts below 2^53 add up exactly as before).
    std::vector<double> bins(size_t(d), 0.0);
    for (size_t j = 0; j < m_data.size(); ++j) {
        // Maps full-resolution channels to display bins by the difference in bits. With c - a = 2,
        // channels 4 to 7 share bin 1; with a - c = 2, channel 3 lands in bin 12 and bins 13 to 15
        // stay empty. The caps keep the shift count below the width of the type, where a larger
        // one would be undefined.
        const int64_t bin = c >= a ? int64_t(j) >> std::min(c - a, 62) : int64_t(j) << std::min(a - c, 31);
        const double v = m_data[j];
        // Negative values count too, so 5 and -2 in one bin give 3.
        bins[size_t(std::clamp<int64_t>(bin, 0, d - 1))] += std::isfinite(v) ? std::trunc(v) : 0.0;
    }
    // Only bins with a positive sum become items, so an item's position in the list is not its
    // channel. The cap at the largest float keeps the narrowing conversion defined.
    Items.clear();
    for (size_t j = 0; j < bins.size(); ++j)
        if (bins[j] > 0)
            Items.push_back({int32_t(j), float(std::min(bins[j], double(std::numeric_limits<float>::max())))});
}

void T1DOvertonOverlay::WriteProperties(TWriter &w)
{
    T1DOverlay::WriteProperties(w);
    WriteEnumProperty(w, QStringLiteral("parmScale"), parmScale, TscaleNames());
    if (!description.isEmpty())
        w.WriteStringProperty(QStringLiteral("description"), description);
    w.WriteBooleanProperty(QStringLiteral("xislog"), xislog);
    w.WriteIntegerProperty(QStringLiteral("xfullRes"), xfullRes);
    w.WriteIntegerProperty(QStringLiteral("range"), range);
}

bool T1DOvertonOverlay::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("parmScale"))
        parmScale = Tscale(ReadEnumValue(r, TscaleNames()));
    else if (name == QLatin1String("description"))
        description = r.ReadString();
    else if (name == QLatin1String("xislog"))
        xislog = r.ReadBoolean();
    else if (name == QLatin1String("xfullRes"))
        xfullRes = int32_t(r.ReadInteger());
    else if (name == QLatin1String("range"))
        range = int32_t(r.ReadInteger());
    else
        return T1DOverlay::ReadProperty(name, r);
    return true;
}

void T1DOvertonOverlay::DefineProperties(TFiler &f)
{
    T1DOverlay::DefineProperties(f);
    f.DefineProperty(
        QStringLiteral("MyDataArray"),
        [this](TReader &r) {
            const qint64 n = r.ReadInteger();
            // Each value takes at least one byte of the stream: a count beyond what is left
            // fails on the first missing value instead of reserving memory for it.
            if (n < 0)
                throw EReadError(QStringLiteral("Invalid value count in MyDataArray"));
            // Read into a local vector and swapped in at the end, so a stream that breaks off
            // midway leaves the present data intact.
            std::vector<double> values;
            for (qint64 i = 0; i < n; ++i)
                values.push_back(r.ReadFloat());
            m_data.swap(values);
        },
        [this](TWriter &w) {
            w.WriteInteger(qint64(m_data.size()));
            for (double v : m_data)
                w.WriteFloat(v);
        },
        true);
}

// ---- lists and editor ----------------------------------------------------------------------

int t1doverlaylist::IndexOfTag(int32_t tag) const
{
    // Searched from the end, so the last of several overlays with one tag is found.
    for (int i = Count() - 1; i >= 0; --i)
        if (Get(i)->Tag == tag)
            return i;
    return -1;
}

void t1doverlaylist::AssignFrom(const t1doverlaylist &other)
{
    // Ownership is switched on first so that Clear frees the present overlays even if the list did
    // not own them until now. The other list must be a different one, since Clear would empty it
    // before copying.
    OwnsObjects = true;
    Clear();
    for (int i = 0; i < other.Count(); ++i) {
        const toverlay *source = other.Get(i);
        T1DOverlay *copy;
        if (dynamic_cast<const T1DFcsOverlay *>(source))
            copy = new T1DFcsOverlay;
        else if (dynamic_cast<const T1DOvertonOverlay *>(source))
            copy = new T1DOvertonOverlay;
        else
            continue; // the base kind is abstract: nothing of it can be listed
        // Assign is virtual, so the copy takes over the fields of its own class and not just the
        // common part.
        copy->Assign(*source);
        Add(copy);
    }
    // Takes the other list's setting last; if that is false, this list does not free the copies it
    // has just made.
    OwnsObjects = other.OwnsObjects;
}

std::unique_ptr<tOverlayList> t1dFcsPropertyEditor::CreateList() const
{
    return std::make_unique<t1dFcsOverlayList>();
}

void t1dFcsPropertyEditor::SetFillArea(bool value)
{
    // Selecting by T1DOverlay covers file histograms and Overton results alike.
    ForEachOf<T1DOverlay>([&](T1DOverlay &o) { o.fillArea = value; });
}

// BuildFromBins reads the calculation type, so a file histogram changes form only at its next
// Populate. Fill, line style and line width do not enter the items and need no new read.
void t1dFcsPropertyEditor::SetCalcType(tCalcType1D value)
{
    ForEachOf<T1DOverlay>([&](T1DOverlay &o) { o.CalcType1D = value; });
}

void t1dFcsPropertyEditor::SetLineType(TPenStyle value)
{
    ForEachOf<T1DOverlay>([&](T1DOverlay &o) { o.lineType = value; });
}

void t1dFcsPropertyEditor::SetLineWidth(int32_t value)
{
    ForEachOf<T1DOverlay>([&](T1DOverlay &o) { o.lineWidth = value; });
}

void t1dFcsPropertyEditor::GetCommonLineType(TPenStyle &value, bool &same) const
{
    CommonOf<T1DOverlay>(value, same, [](T1DOverlay &o) { return o.lineType; });
}

void t1dFcsPropertyEditor::GetCommonLineWidth(int32_t &value, bool &same) const
{
    CommonOf<T1DOverlay>(value, same, [](T1DOverlay &o) { return o.lineWidth; });
}

void t1dFcsPropertyEditor::GetCommonFillArea(bool &value, bool &same) const
{
    CommonOf<T1DOverlay>(value, same, [](T1DOverlay &o) { return o.fillArea; });
}

void t1dFcsPropertyEditor::GetCommonCalcType(tCalcType1D &value, bool &same) const
{
    CommonOf<T1DOverlay>(value, same, [](T1DOverlay &o) { return o.CalcType1D; });
}

// ---- undo ----------------------------------------------------------------------------------

void tUndo1DFcsOverlayParameterChange::Undo()
{
    if (!Layout)
        throw Exception(QStringLiteral("tUndo1DFcsOverlayParameterChange needs a layout that offers IBaseLayout"));
    // The plot is looked up by identifier at the time of the undo, because it may have been
    // removed since the change was made.
    auto *plot = dynamic_cast<I1DOverlayPlot *>(Layout->GetPlotById(PlotID));
    if (!plot)
        throw Exception(QStringLiteral("tUndo1DFcsOverlayParameterChange: the histogram no longer exists"));
    // The null undo item keeps the step back from being recorded as a new change. changeparameters
    // marks the overlay dirty, so this must come before the redraw. An overlay of another class at
    // that position is left alone.
    if (auto *overlay = dynamic_cast<T1DFcsOverlay *>(plot->GetOverlay(OverlayIndex)))
        overlay->changeparameters(OldParameter, nullptr);
    if (Redraw)
        plot->RedrawPlot();
}
