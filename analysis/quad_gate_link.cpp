/*
 * Ties a gate to a quadrant position of a plot and lets such links be compared, copied and
 * streamed through the base class. One name table serves both streaming directions: writing uses
 * the position as an index into it, and reading turns the found index back into the position.
 */
#include "analysis/quad_gate_link.h"

namespace
{
const QStringList &QuadPosNames()
{
    // The order must match TQuadPos, because the index is the enum value. Renaming an entry would
    // make streams written with the old name fail to read.
    static const QStringList names{"qp_ul",    "qp_ur",    "qp_ll",   "qp_lr",
                                   "qp_upper", "qp_lower", "qp_left", "qp_right"};
    return names;
}
} // namespace

QString QuadPosName(TQuadPos pos)
{
    return pos < QuadPosNames().size() ? QuadPosNames()[pos] : QString();
}

bool tQuadGateLink::IsSameKind(const tGateLinkData &other) const
{
    return dynamic_cast<const tQuadGateLink *>(&other) != nullptr;
}

bool tQuadGateLink::Matches(const tGateLinkData &other) const
{
    const auto *key = dynamic_cast<const tQuadGateLink *>(&other);
    if (!key)
        return false;
    const bool samePlot = key->PlotID == PlotID;
    // The argument is the search key, so its CheckPlotOnly decides and this link's own is ignored.
    // A key for plot 7 with the flag set finds qp_ul and qp_lr links of plot 7 alike.
    return key->CheckPlotOnly ? samePlot : samePlot && key->QuadType == QuadType;
}

std::unique_ptr<tGateLinkData> tQuadGateLink::Clone() const
{
    auto copy = std::make_unique<tQuadGateLink>();
    copy->Assign(*this);
    return copy;
}

void tQuadGateLink::Assign(const tGateLinkData &source)
{
    const auto *s = dynamic_cast<const tQuadGateLink *>(&source);
    if (!s)
        throw Exception(QStringLiteral("invalid assign to tQuadGateLink"));
    PlotID = s->PlotID;
    QuadType = s->QuadType;
    CheckPlotOnly = s->CheckPlotOnly;
}

void tQuadGateLink::WriteProperties(TWriter &w)
{
    w.WriteIntegerProperty(QStringLiteral("PlotID"), PlotID);
    w.WriteIdentProperty(QStringLiteral("QuadType"), QuadPosName(QuadType));
    w.WriteBooleanProperty(QStringLiteral("CheckPlotOnly"), CheckPlotOnly);
}

bool tQuadGateLink::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("PlotID")) {
        PlotID = r.ReadInt32();
    } else if (name == QLatin1String("QuadType")) {
        const QString ident = r.ReadIdent();
        const int i = QuadPosNames().indexOf(ident);
        if (i < 0)
            r.Fail(QStringLiteral("Invalid quadrant position \"%1\"").arg(ident));
        QuadType = TQuadPos(i);
    } else if (name == QLatin1String("CheckPlotOnly")) {
        CheckPlotOnly = r.ReadBoolean();
    } else {
        // An unknown name leaves the reader untouched.
        return false;
    }
    return true;
}
