/*
 * Turns event counts into events per millilitre: myrefresh derives a volume from a gated bead
 * count or from the acquisition time, then divides the count of the analysed gate by it. The
 * settings stream by name through TConcCalcData and reach TConcItem by Assign or the setters. Each
 * setter also records that its input was given, and CheckInputs relies on those records, so
 * writing a public field directly does not count as setting it. Time parsing and the minutes
 * arithmetic are free functions without state.
 */
#include "analysis/overlays/concentration.h"

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "fcsdata/fcs_file.h"

#include <QRegularExpression>

namespace {

constexpr int64_t kMsPerDay = 24LL * 60 * 60 * 1000;

// The position in this list is the TConcStat value: writing indexes it and reading converts the
// found index back, so the order must follow the enumeration. "csnone" stands first because
// unknown names fall back to index 0.
const QList<const char *> &ConcStatNames()
{
    static const QList<const char *> names{"csnone", "csbeads", "csflow"};
    return names;
}

} // namespace

std::optional<int64_t> ParseTimeOfDay(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2}):(\\d{1,2})(?:[.,](\\d{1,9})|:(\\d{1,3}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    // Bounds the result to one day, which AcquisitionMinutes relies on; 24:00:00 and a leap second
    // such as 23:59:60 are refused.
    if (h > 23 || min > 59 || s > 59)
        return std::nullopt;
    int64_t ms = ((int64_t(h) * 60 + min) * 60 + s) * 1000;
    if (m.hasCaptured(4)) {
        // Padding on the right keeps the decimal place: ".5" becomes "500" (500 ms), ".05" becomes
        // "050" (50 ms), and ".1239" is cut to 123 ms.
        const QString digits = m.captured(4).left(3).leftJustified(3, QLatin1Char('0'));
        ms += digits.toInt();
    } else if (m.hasCaptured(5)) {
        // 2.0's fourth field counts sixtieths of a second.
        const int ticks = m.captured(5).toInt();
        if (ticks > 59)
            return std::nullopt;
        // Multiplied before the integer division, as ticks / 60 would be 0: 30 ticks give 500 ms,
        // 59 give 983.
        ms += ticks * 1000 / 60;
    }
    return ms;
}

double AcquisitionMinutes(int64_t startMs, int64_t endMs)
{
    int64_t diff = endMs - startMs;
    // One added day is enough because both times lie within a day. From 23:50:00 to 00:10:00 the
    // difference is -85,200,000 ms, which becomes 1,200,000 ms or 20 minutes. Equal times stay at
    // 0.
    if (diff < 0)
        diff += kMsPerDay;
    const int64_t hours = diff / 3600000;
    const int64_t minutes = diff / 60000 % 60;
    // The milliseconds are dropped from the difference, not from each time: 90,500 ms gives 1
    // minute and 30 seconds, so 1.5.
    const int64_t seconds = diff / 1000 % 60;
    return double(hours * 60 + minutes) + double(seconds) / 60.0;
}

// ---- TConcCalcData -------------------------------------------------------------------------

void TConcCalcData::Assign(const IStreamPersistent &source)
{
    const auto *s = &AssignSourceAs<TConcCalcData>(source, "Invalid type passed to TConcCalcData.assign");
    concType = s->concType;
    beadGatestr = s->beadGatestr;
    beadConc = s->beadConc;
    flowRate = s->flowRate;
}

void TConcCalcData::WriteProperties(TWriter &w)
{
    // A value outside the name list is written as "csnone".
    w.WriteIdentProperty(QStringLiteral("concType"), QString::fromLatin1(ConcStatNames().value(concType, "csnone")));
    // An empty formula is left out of the stream, so reading leaves beadGatestr as it was in the
    // receiving object.
    if (!beadGatestr.isEmpty())
        w.WriteStringProperty(QStringLiteral("beadGatestr"), beadGatestr);
    w.WriteFloatProperty(QStringLiteral("beadConc"), beadConc);
    w.WriteFloatProperty(QStringLiteral("flowRate"), flowRate);
}

bool TConcCalcData::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("concType")) {
        const int i = ConcStatNames().indexOf(r.ReadIdent().toLatin1());
        // indexOf gives -1 for an unknown name; raising it to 0 selects the first entry.
        concType = TConcStat(std::max(i, 0));
    } else if (name == QLatin1String("beadGatestr")) {
        beadGatestr = r.ReadString();
    } else if (name == QLatin1String("beadConc")) {
        beadConc = r.ReadFloat();
    } else if (name == QLatin1String("flowRate")) {
        flowRate = r.ReadFloat();
    } else {
        // The name is none of these four, and nothing has been read from r.
        return false;
    }
    return true;
}

// ---- TConcItem -----------------------------------------------------------------------------

void TConcItem::SetUserOptions(TUserOptions *options) { UserOptions = options; m_hasUserOptions = true; }
// The flags are kept apart from the values because 0 and the empty string are possible inputs: an
// empty formula means every event.
void TConcItem::SetGateManager(tgatemanager *manager) { GateManager = manager; m_hasGateManager = true; }
void TConcItem::SetFcs(Tfcs *fcs) { Fcs = fcs; m_hasFcs = true; }
void TConcItem::SetGatestrToAnalyze(const QString &text) { GatestrToAnalyze = text; m_hasGatestr = true; }
void TConcItem::SetConcType(TConcStat type) { ConcType = type; m_hasConcType = true; }
void TConcItem::SetBeadGatestr(const QString &text) { BeadGatestr = text; m_hasBeadGatestr = true; }
void TConcItem::SetBeadConc(double concentration) { BeadConc = concentration; m_hasBeadConc = true; }
void TConcItem::SetFlowRate(double rate) { FlowRate = rate; m_hasFlowRate = true; }

// Going through the setters marks all eight inputs as given, even one the source never received;
// CheckInputs still refuses null pointers. Volume and Concentration are not copied, so myrefresh
// has to run afterwards.
void TConcItem::Assign(const TConcItem &source)
{
    SetConcType(source.ConcType);
    SetFlowRate(source.FlowRate);
    SetBeadGatestr(source.BeadGatestr);
    SetBeadConc(source.BeadConc);
    SetUserOptions(source.UserOptions);
    SetGateManager(source.GateManager);
    SetFcs(source.Fcs);
    SetGatestrToAnalyze(source.GatestrToAnalyze);
}

// The file, the analysed formula, the user options and the gate manager are not part of the
// settings and must be set separately.
void TConcItem::Assign(const TConcCalcData &source)
{
    SetConcType(source.concType);
    SetBeadGatestr(source.beadGatestr);
    SetBeadConc(source.beadConc);
    SetFlowRate(source.flowRate);
}

// The first missing input in this order is the one named in the exception. Bead inputs are
// demanded only for csbeads and the flow rate only for csflow.
void TConcItem::CheckInputs() const
{
    const auto require = [](bool set, const char *property) {
        if (!set)
            throw Exception(QStringLiteral("TConcItem.myrefresh was called before %1 property was set")
                                .arg(QLatin1String(property)));
    };
    require(m_hasFcs && Fcs, "fcs");
    require(m_hasConcType, "concType");
    require(m_hasGatestr, "gatestrToAnalyze");
    require(m_hasUserOptions && UserOptions, "userOptions");
    require(m_hasGateManager && GateManager, "gateManager");
    if (ConcType == csbeads) {
        require(m_hasBeadGatestr, "beadGatestr");
        require(m_hasBeadConc, "BeadConc");
    } else if (ConcType == csflow) {
        require(m_hasFlowRate, "flowrate");
    }
}

int64_t TConcItem::CountPassing(const QString &formula) const
{
    // Without a formula the file's own event count is the answer, and no columns are built or
    // gates compiled.
    if (formula.isEmpty())
        return Fcs->EventCount;
    const TGateEventColumns columns = TGateEventColumns::FromFcs(*Fcs, false);
    return GateManager->EvaluateFormulaBulk(GateManager->CompileFormula(formula), columns).Count();
}

double TConcItem::VolumeByBeads() const
{
    const int64_t beads = CountPassing(BeadGatestr);
    // 5000 beads at 1000 per millilitre give 5 ml. A zero bead concentration gives -1, which
    // myrefresh turns into a concentration of -1.
    return BeadConc != 0 ? double(beads) / BeadConc : -1;
}

double TConcItem::VolumeByTime() const
{
    const QString begin = Fcs->GetKeywordValue(QStringLiteral("$BTIM"));
    const QString end = Fcs->GetKeywordValue(QStringLiteral("$ETIM"));
    const std::optional<int64_t> start = ParseTimeOfDay(begin);
    const std::optional<int64_t> stop = ParseTimeOfDay(end);
    // When both times are unreadable, the message quotes the start.
    if (!start || !stop)
        throw EConvertError(QStringLiteral("Invalid time format in fcs file ") + Fcs->FileName +
                            QStringLiteral(". Error is '") + (start ? end : begin) +
                            QStringLiteral("' is not a valid time"));
    // The rate is per minute: 0.5 ml per minute over 4 minutes gives 2 ml.
    return FlowRate * AcquisitionMinutes(*start, *stop);
}

void TConcItem::myrefresh()
{
    // Returns ahead of CheckInputs, so an item without any inputs can be refreshed.
    if (ConcType == csnone) {
        Volume = 0;
        Concentration = 0;
        return;
    }
    CheckInputs();
    const double volume = ConcType == csbeads ? VolumeByBeads() : VolumeByTime();
    const int64_t count = CountPassing(GatestrToAnalyze);
    // Stored only after both the volume and the count have succeeded; an exception above leaves
    // the previous results in place.
    Volume = volume;
    Concentration = volume > 0 ? double(count) / volume : -1;
}
