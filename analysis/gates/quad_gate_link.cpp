/*
 * Streams the quarter of a quadrant link as an identifier, with one name list serving both writing
 * and reading.
 */
#include "analysis/gates/quad_gate_link.h"

namespace
{
const QStringList &QuadPosNames()
{
    // The order must follow the numeric TQuadPos values: ReadPart casts the index found here, so
    // "qp_ll" becomes TQuadPos(2), and QuadPosName indexes the other way.
    static const QStringList names{"qp_ul",    "qp_ur",    "qp_ll",   "qp_lr",
                                   "qp_upper", "qp_lower", "qp_left", "qp_right"};
    return names;
}
} // namespace

QString QuadPosName(TQuadPos pos)
{
    return pos < QuadPosNames().size() ? QuadPosNames()[pos] : QString();
}

void tQuadGateLink::WritePart(TWriter &w)
{
    w.WriteIdentProperty(QStringLiteral("QuadType"), QuadPosName(QuadType));
}

bool tQuadGateLink::ReadPart(const QString &name, TReader &r)
{
    if (name != QLatin1String("QuadType"))
        return false;
    const QString ident = r.ReadIdent();
    const int i = QuadPosNames().indexOf(ident);
    if (i < 0)
        r.Fail(QStringLiteral("Invalid quadrant position \"%1\"").arg(ident));
    QuadType = TQuadPos(i);
    return true;
}
