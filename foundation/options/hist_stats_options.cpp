/*
 * Drives the visibility flags of a statistics table from one column list, which supplies both the
 * initial values and the stored names. The flags sit in m_show, indexed by statistic code.
 * SetShows is the path that notifies the owner; construction, visiting and Assign write the flags
 * directly.
 */
#include "foundation/options/hist_stats_options.h"

namespace {

struct ShowColumn
{
    const char *name;
    TStats1DType code;
    bool initial;
};

// Stored order of the column properties. DefaultSize and Decimals follow MakeM0, and
// ShowArithMean (added later) comes last.
constexpr ShowColumn kColumns[] = {
    {"ShowOverlayNumber", s1d_HistNum, true},   {"ShowFileName", s1d_Filename, true},
    {"ShowParameter", s1d_ParamName, true},     {"ShowGate", s1D_GateForm, false},
    {"ShowMarkerName", s1d_MarkerName, false},  {"ShowLow", s1d_Low, true},
    {"ShowHigh", s1d_High, true},               {"ShowNumEvents", s1d_NumEvents, true},
    {"ShowperTotal", s1d_PerTotal, false},      {"ShowPerGated", s1d_PerGated, true},
    {"ShowMedian", s1d_Median, true},           {"ShowMean", s1d_Mean, true},
    {"Showcv", s1d_CV, true},                   {"Showrcv", s1d_RCV, false},
    {"Showp5ile", s1d_5ile, false},             {"Showp95ile", s1d_95ile, false},
    {"Showp25ile", s1d_25ile, false},           {"Showp75ile", s1d_75ile, false},
    {"ShowPeakValue", s1d_PeakVal, true},       {"ShowPeakChannel", s1d_PeakChan, true},
    {"ShowConcentration", s1d_Conc, false},     {"ShowPercPos", s1d_PercPos, false},
    {"MakeM0", s1d_M0, false},
};
constexpr ShowColumn kArithMean = {"ShowArithMean", s1d_arithMean, false};

} // namespace

// s1d_none and s1d_paramNum have no column and stay false from the array's initialiser.
THistStatsOptions::THistStatsOptions()
{
    for (const auto &c : kColumns)
        m_show[c.code] = c.initial;
    m_show[kArithMean.code] = kArithMean.initial;
}

bool THistStatsOptions::Shows(TStats1DType code) const
{
    // The range test has to come first, as it guards the array access.
    return code < kCodes && m_show[code];
}

void THistStatsOptions::SetShows(TStats1DType code, bool value)
{
    if (code >= kCodes || m_show[code] == value)
        return;
    // Stored before the call, so a handler that asks Shows gets the new value, and one that sets
    // the same value again returns at once.
    m_show[code] = value;
    if (OnStatVisibilityChange)
        OnStatVisibilityChange(code, value);
}

void THistStatsOptions::VisitProperties(TPropertyVisitor &v)
{
    // The visitor gets the flag itself, so a value it changes raises no OnStatVisibilityChange.
    for (const auto &c : kColumns)
        v.Boolean(c.name, m_show[c.code]);
    v.Record("DefaultSize", DefaultSize);
    v.Integer("Decimals", Decimals);
    v.Boolean(kArithMean.name, m_show[kArithMean.code]);
}

void THistStatsOptions::Assign(const TOptionRecord &source)
{
    // Copied member by member: assigning the whole record would replace this table's handler with
    // the source's.
    const auto &s = AssignSource<THistStatsOptions>(source, "Invalid parameter passed to HistStatsOptions.assign");
    m_show = s.m_show;
    DefaultSize.Assign(s.DefaultSize);
    Decimals = s.Decimals;
}
