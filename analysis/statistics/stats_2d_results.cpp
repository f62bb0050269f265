/*
 * Resolves a statistic's kind number to the field that holds it. Two lookups return a pointer to
 * the matching real or text field, or nullptr for a kind they don't cover, and the accessors try
 * them in turn and convert what they find.
 */
#include "analysis/statistics/stats_2d_results.h"

#include "foundation/shared_types.h"
#include "platform/format/number_format.h"

namespace {

// The event count is missing here because it is an int32_t and can't be handed out as a pointer to
// double, so each accessor tests for it first.
const double *RealField(const tStats2DResults &r, uint8_t kind)
{
    switch (kind) {
    case s2d_xmean: return &r.XGeoMean;
    case s2d_ymean: return &r.YGeoMean;
    case s2d_xArithMean: return &r.XArithMean;
    case s2d_yArithMean: return &r.YArithMean;
    case s2d_PercOfGated: return &r.PercentGated;
    case s2D_PercOfAll: return &r.PercentAll;
    case s2d_Concentration: return &r.Concentration;
    default: return nullptr;
    }
}

// The pointer leads into r itself, so it must not outlive r.
const QString *TextField(const tStats2DResults &r, uint8_t kind)
{
    switch (kind) {
    case s2d_OvName: return &r.OverlayNum;
    case s2d_fileName: return &r.FileName;
    case s2d_GatingForm: return &r.GateStr;
    case s2d_RegName: return &r.RegionName;
    default: return nullptr;
    }
}

} // namespace

void tStats2DResults::GetStatValue(uint8_t kind, QVariant &value) const
{
    if (kind == s2d_NumOfEvents)
        value = QVariant(int(NumEvents));
    else if (const QString *s = TextField(*this, kind))
        value = QVariant(*s);
    else if (const double *d = RealField(*this, kind))
        value = QVariant(*d);
}

void tStats2DResults::GetStatText(uint8_t kind, QString &text) const
{
    if (kind == s2d_NumOfEvents)
        text = IntToStr(NumEvents);
    else if (const QString *s = TextField(*this, kind))
        text = *s;
    else if (const double *d = RealField(*this, kind))
        text = FloatToStr(*d);
}

double tStats2DResults::NumericStat(uint8_t kind) const
{
    if (kind == s2d_NumOfEvents)
        return NumEvents;
    const double *d = RealField(*this, kind);
    return d ? *d : 0.0;
}
