/*
 * Writes and reads the marker number of a gate's link, and turns down other names without reading.
 */
#include "analysis/gates/marker_gate_link.h"

void TMarkerGateLink::WritePart(TWriter &w)
{
    w.WriteIntegerProperty(QStringLiteral("MarkerNum"), MarkerNum);
}

bool TMarkerGateLink::ReadPart(const QString &name, TReader &r)
{
    if (name != QLatin1String("MarkerNum"))
        return false;
    MarkerNum = r.ReadInt32();
    return true;
}
