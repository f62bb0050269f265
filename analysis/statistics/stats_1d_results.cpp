/*
 * Hands out the statistics by a one-byte code, either as a variant or as text. Three lookups, for
 * integers, texts and reals, map a code to the address of its field, and both getters try them in
 * the same sequence. The mapping is therefore written once, and a new statistic needs only a case
 * in the lookup of its type.
 */
#include "analysis/statistics/stats_1d_results.h"

#include "foundation/shared_types.h"
#include "platform/format/number_format.h"

namespace {

// The field behind a real-valued code; nullptr for the other codes.
const double *RealField(const TStats1DResults &r, uint8_t kind)
{
    // The address points into r, so it is valid only as long as r exists. nullptr tells the
    // getters to try further or give up.
    switch (kind) {
    case s1d_PerTotal: return &r.PercentTotal;
    case s1d_Median: return &r.Median;
    case s1d_Mean: return &r.GeoMean;
    case s1d_arithMean: return &r.ArithMean;
    case s1d_CV: return &r.CV;
    case s1d_RCV: return &r.RCV;
    case s1d_5ile: return &r.Pct5;
    case s1d_95ile: return &r.Pct95;
    case s1d_25ile: return &r.Pct25;
    case s1d_75ile: return &r.Pct75;
    case s1d_PeakChan: return &r.PeakChannel;
    case s1d_Conc: return &r.Concentration;
    case s1d_PercPos: return &r.PercentPositive;
    case s1d_PerGated: return &r.PercentGated;
    default: return nullptr;
    }
}

const int32_t *IntegerField(const TStats1DResults &r, uint8_t kind)
{
    switch (kind) {
    case s1d_HistNum: return &r.HistNum;
    case s1d_Low: return &r.LowBound;
    case s1d_High: return &r.HighBound;
    case s1d_NumEvents: return &r.NumEvents;
    case s1d_PeakVal: return &r.PeakValue;
    case s1d_paramNum: return &r.ParamNum;
    default: return nullptr;
    }
}

const QString *TextField(const TStats1DResults &r, uint8_t kind)
{
    switch (kind) {
    case s1d_Filename: return &r.FileName;
    case s1d_ParamName: return &r.ParamName;
    case s1D_GateForm: return &r.GateStr;
    case s1d_MarkerName: return &r.MarkerText;
    default: return nullptr;
    }
}

} // namespace

void TStats1DResults::GetStatValue(uint8_t kind, QVariant &value) const
{
    // The sets of codes do not overlap, so the sequence of the three tests does not affect the
    // result.
    if (const int32_t *i = IntegerField(*this, kind))
        value = QVariant(int(*i));
    else if (const QString *s = TextField(*this, kind))
        value = QVariant(*s);
    else if (const double *d = RealField(*this, kind))
        value = QVariant(*d);
}

void TStats1DResults::GetStatText(uint8_t kind, QString &text) const
{
    // Follows the same chain as GetStatValue, which keeps the text and the variant of a code on
    // the same field.
    if (const int32_t *i = IntegerField(*this, kind))
        text = IntToStr(*i);
    else if (const QString *s = TextField(*this, kind))
        text = *s;
    else if (const double *d = RealField(*this, kind))
        text = FloatToStr(*d);
}
