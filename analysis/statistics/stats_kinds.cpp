/*
 * Translates between the one-byte statistic codes and their texts through two constant tables, one
 * for the 1D and one for the 2D statistics. Both directions walk a table from the top and stop at
 * the first row that fits, so a code or name repeated further down would not be reached. The
 * public functions pick the table and, for a name, cast the code found to the enum. A new row must
 * list its title among the names, or the title would not map back to its code.
 */
#include "analysis/statistics/stats_kinds.h"

#include <initializer_list>

namespace {

// The initializer_list does not own its strings. Here the lists live as long as the tables,
// because they are written directly in the static initializers.
struct TKindNames
{
    uint8_t kind;
    const char *title; // nullptr: the statistic is read by code only
    std::initializer_list<const char *> names;
};

// The names accepted for each statistic include its title; some older spellings ("Mean",
// "% of Total", "5%-ile") are what saved tables and tokens still hold.
const TKindNames k1DNames[] = {
    {s1d_HistNum, "Histogram #", {"Histogram #"}},
    {s1d_Filename, "Filename", {"FileName"}},
    {s1d_ParamName, "Parameter", {"Parameter"}},
    {s1D_GateForm, "Gating formula", {"Gating formula"}},
    {s1d_MarkerName, "Marker", {"Marker"}},
    {s1d_Low, "Low bound", {"Low Bound"}},
    {s1d_High, "High bound", {"High Bound"}},
    {s1d_NumEvents, "# Events", {"# Events"}},
    {s1d_PerTotal, "% of all cells", {"% of Total", "% of all cells"}},
    {s1d_Median, "Median", {"Median"}},
    {s1d_Mean, "Geometric Mean", {"Mean", "Geometric Mean"}},
    {s1d_arithMean, "Arithmetic Mean", {"Arithmetic Mean"}},
    {s1d_CV, "CV", {"CV"}},
    {s1d_RCV, "RCV", {"RCV"}},
    {s1d_5ile, "5 %-ile", {"5%-ile", "5 %-ile"}},
    {s1d_95ile, "95 %-ile", {"95%-ile", "95 %-ile"}},
    {s1d_25ile, "25 %-ile", {"25%-ile", "25 %-ile"}},
    {s1d_75ile, "75 %-ile", {"75%-ile", "75 %-ile"}},
    {s1d_PeakVal, "Peak Value", {"Peak Value"}},
    {s1d_PeakChan, "Peak Channel", {"Peak Channel"}},
    {s1d_Conc, "Concentration", {"Concentration"}},
    {s1d_PercPos, "% Positive", {"% Positive"}},
    {s1d_PerGated, "% of gated cells", {"% of Gated", "% of gated cells"}},
};

const TKindNames k2DNames[] = {
    {s2d_xmean, "X Geometric Mean", {"X Geometric Mean", "X mean"}},
    {s2d_ymean, "Y Geometric Mean", {"Y Geometric Mean", "Y mean"}},
    {s2d_xArithMean, "X Arithmetic Mean", {"X Arithmetic Mean"}},
    {s2d_yArithMean, "Y Arithmetic Mean", {"Y Arithmetic Mean"}},
    {s2d_NumOfEvents, "# of Events", {"# of Events", "Num of Events"}},
    {s2d_PercOfGated, "% of Gated Cells", {"% of Gated Cells", "Perc of Gated"}},
    {s2D_PercOfAll, "% of All Cells", {"% of All Cells", "Perc of All"}},
    {s2d_Concentration, "Concentration", {"Concentration"}},
    {s2d_OvName, "Overlay #", {"Overlay #"}},
    {s2d_fileName, "FCS Filename", {"FCS Filename"}},
    {s2d_GatingForm, "Gating Formula", {"Gating Formula"}},
    {s2d_RegName, "Region #", {"Region #"}},
};

// N is deduced from the array argument, so the loop follows the table when rows are added.
template <size_t N>
void NameFromKind(const TKindNames (&table)[N], uint8_t kind, QString &name)
{
    for (const TKindNames &k : table)
        if (k.kind == kind && k.title) {
            name = QString::fromLatin1(k.title);
            return;
        }
}

// Compares the whole text, spaces included: "mean" finds s1d_Mean, " Mean" finds nothing. An older
// spelling comes back as the current title when its code is turned into text again: "5%-ile" gives
// s1d_5ile, whose title is "5 %-ile".
template <size_t N>
uint8_t KindFromName(const TKindNames (&table)[N], const QString &name)
{
    for (const TKindNames &k : table)
        for (const char *accepted : k.names)
            if (name.compare(QLatin1String(accepted), Qt::CaseInsensitive) == 0)
                return k.kind;
    return 0;
}

} // namespace

void stats1DNameFromKind(uint8_t kind, QString &name) { NameFromKind(k1DNames, kind, name); }

TStats1DType stats1DKindFromName(const QString &name) { return TStats1DType(KindFromName(k1DNames, name)); }

void stats2DNameFromKind(uint8_t kind, QString &name) { NameFromKind(k2DNames, kind, name); }

TStats2DType stats2DKindFromName(const QString &name) { return TStats2DType(KindFromName(k2DNames, name)); }
