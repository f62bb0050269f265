/*
 * Compares, copies and streams a link made of a plot and a marker number, where the same class
 * also serves as the search key.
 */
#include "analysis/marker_gate_link.h"

bool TMarkerGateLink::IsSameKind(const tGateLinkData &other) const
{
    return dynamic_cast<const TMarkerGateLink *>(&other) != nullptr;
}

bool TMarkerGateLink::Matches(const tGateLinkData &other) const
{
    const auto *key = dynamic_cast<const TMarkerGateLink *>(&other);
    if (!key)
        return false;
    const bool samePlot = key->PlotID == PlotID;
    // The key's flag decides and this object's own is ignored, so matching is not symmetric: key
    // (7, 0, true) matches link (7, 2, false), but not with the roles swapped.
    return key->CheckPlotOnly ? samePlot : samePlot && key->MarkerNum == MarkerNum;
}

std::unique_ptr<tGateLinkData> TMarkerGateLink::Clone() const
{
    auto copy = std::make_unique<TMarkerGateLink>();
    // Copying goes through Assign, so a new field must be added there to survive cloning.
    copy->Assign(*this);
    return copy;
}

void TMarkerGateLink::Assign(const tGateLinkData &source)
{
    const auto *s = dynamic_cast<const TMarkerGateLink *>(&source);
    // Thrown before the first write, so a refused source leaves this link unchanged.
    if (!s)
        throw Exception(QStringLiteral("invalid assign to tMarkerGateLink"));
    PlotID = s->PlotID;
    MarkerNum = s->MarkerNum;
    CheckPlotOnly = s->CheckPlotOnly;
}

void TMarkerGateLink::WriteProperties(TWriter &w)
{
    w.WriteIntegerProperty(QStringLiteral("PlotID"), PlotID);
    w.WriteIntegerProperty(QStringLiteral("MarkerNum"), MarkerNum);
    w.WriteBooleanProperty(QStringLiteral("CheckPlotOnly"), CheckPlotOnly);
}

bool TMarkerGateLink::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("PlotID"))
        PlotID = r.ReadInt32();
    else if (name == QLatin1String("MarkerNum"))
        MarkerNum = r.ReadInt32();
    else if (name == QLatin1String("CheckPlotOnly"))
        CheckPlotOnly = r.ReadBoolean();
    else
        return false;
    return true;
}
