/*
 * Turns a histogram's statistics into the rows and columns of a grid. The plot hands over an
 * overlay count and its markers; RebuildContents expands them into row keys, fetches one result
 * per key from the statistics cache and has FillGrid write them as text. The options decide which
 * columns show, and a change to them reaches the grid through UpdateColumns. The column index ties
 * everything together: widths, headings, ColumnCodes and the cells in FillGrid must keep the same
 * order.
 */
#include "pageobjects/stats_1d_core_form.h"

#include "analysis/gates/marker.h"
#include "analysis/statistics/stats_1d_results.h"
#include "analysis/statistics/stats_cache.h"
#include "foundation/options/option_stream.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "platform/error.h"
#include "platform/format/number_format.h"

#include <algorithm>
#include <cmath>

namespace {

// The column entries' initial widths; the grid's default column width is 64.
constexpr std::array<int, TStats1DCoreForm::kColumnCount> kInitialWidths{
    40, 105, 80, 59, 59, 59, 59, 59, 59, 64, 59, 59, 59, 59, 59, 59, 59, 59, 59, 64, 97, 64, 64};
constexpr int kDefaultColWidth = 64;
// A file name longer than this widens its column to twice the default width.
constexpr int kLongFileName = 15;
constexpr int kMaxDecimals = 15;

// Too few entries here, or in the widths above, would still compile and leave the last columns
// with an empty heading or zero width.
const QString kHeadings[TStats1DCoreForm::kColumnCount] = {
    QStringLiteral("Histogram #"), QStringLiteral("Filename"), QStringLiteral("Parameter"),
    QStringLiteral("Gating formula"), QStringLiteral("Marker"), QStringLiteral("Low bound"),
    QStringLiteral("High bound"), QStringLiteral("# Events"), QStringLiteral("% of all cells"),
    QStringLiteral("% of gated cells"), QStringLiteral("Median"), QStringLiteral("Geometric Mean"),
    QStringLiteral("Arithmetic Mean"), QStringLiteral("CV"), QStringLiteral("RCV"), QStringLiteral("5 %-ile"),
    QStringLiteral("95 %-ile"), QStringLiteral("25 %-ile"), QStringLiteral("75 %-ile"),
    QStringLiteral("Peak Value"), QStringLiteral("Peak Channel"), QStringLiteral("Concentration"),
    QStringLiteral("% Positive")};

} // namespace

// The code at index c decides whether grid column c is visible, so a swapped pair would make the
// menu hide the wrong column.
const std::array<TStats1DType, TStats1DCoreForm::kColumnCount> &TStats1DCoreForm::ColumnCodes()
{
    static const std::array<TStats1DType, kColumnCount> codes{
        s1d_HistNum, s1d_Filename, s1d_ParamName, s1D_GateForm, s1d_MarkerName, s1d_Low,
        s1d_High, s1d_NumEvents, s1d_PerTotal, s1d_PerGated, s1d_Median, s1d_Mean,
        s1d_arithMean, s1d_CV, s1d_RCV, s1d_5ile, s1d_95ile, s1d_25ile,
        s1d_75ile, s1d_PeakVal, s1d_PeakChan, s1d_Conc, s1d_PercPos};
    return codes;
}

QString TStats1DCoreForm::ColumnHeading(int column)
{
    return column >= 0 && column < kColumnCount ? kHeadings[column] : QString();
}

// m_optionsStream is built from m_options, so m_options must stay declared before it in the class.
TStats1DCoreForm::TStats1DCoreForm()
    : TStatsCoreForm(ct_Stats1D), m_optionsStream(RecordPersistent(m_options))
{
    m_grid.SetColCount(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c) {
        m_grid.Column(c).heading = kHeadings[c];
        m_grid.Column(c).width = kInitialWidths[c];
    }
    m_grid.HeadingHeight = 40;
    m_grid.SetAllRowHeights(TStatsGrid::kDefaultRowHeight);
    // Lets SelectColumnsClick change flags without calling UpdateColumns itself; SetAllColumns
    // detaches this handler while it works.
    m_options.OnStatVisibilityChange = [this](TStats1DType, bool) { UpdateColumns(); };
    UpdateColumns();
}

TStats1DCoreForm::~TStats1DCoreForm() = default;

void TStats1DCoreForm::SetHistStatsOptions(const THistStatsOptions &options)
{
    m_options.Assign(options);
    UpdateColumns();
}

void TStats1DCoreForm::SetOverlays(int overlayCount)
{
    // Zero still counts as given: the next rebuild with a plot then makes no row keys and empties
    // the grid.
    m_overlayCount = std::max(0, overlayCount);
    m_overlaysGiven = true;
}

void TStats1DCoreForm::SetMarkers(const tmarkerV2Collection &markers)
{
    QVector<TMarkerRef> refs;
    for (int i = 0; i < markers.Count(); ++i) {
        // Only the number and the overlay are copied, so a later change to a marker reaches the
        // table only when the markers are handed over again.
        const Tmarkerv2 &m = markers.GetMarkerItem(i)->Marker();
        refs << TMarkerRef{m.Number(), m.ApplyToOverlay};
    }
    SetMarkerRefs(refs);
}

void TStats1DCoreForm::SetMarkerRefs(const QVector<TMarkerRef> &markers)
{
    m_markers = markers;
    m_markersGiven = true;
}

// Rows are grouped by overlay, markers in the order given. With 2 overlays, marker 1 for all (-1),
// marker 2 for overlay 0 and makeM0 off, the keys are (0,1), (0,2), (1,1). With marker 2 alone
// they are (0,2), (1,-1), since nothing applies to overlay 1.
QVector<TStats1DCoreForm::TRowKey> TStats1DCoreForm::RowKeys(int overlayCount, const QVector<TMarkerRef> &markers,
                                                            bool makeM0)
{
    QVector<TRowKey> keys;
    for (int i = 0; i < overlayCount; ++i) {
        auto applies = [i](const TMarkerRef &m) { return m.applyToOverlay == -1 || m.applyToOverlay == i; };
        // none_of is true for an empty list, so without markers each overlay still gets its M0
        // row.
        if (makeM0 || std::none_of(markers.begin(), markers.end(), applies))
            keys << TRowKey{i, -1};
        for (const TMarkerRef &m : markers)
            if (applies(m))
                keys << TRowKey{i, m.number};
    }
    return keys;
}

QString TStats1DCoreForm::FormatStatValue(double value) const
{
    // A layout may hold any Decimals: below 0 the power truncates to 0, very large ones
    // build a pattern of that many characters.
    const int decimals = std::clamp(int(m_options.Decimals), 0, kMaxDecimals);
    // The one fixed decimal is always shown, further ones only where they are not trailing zeros.
    // With Decimals 3, 12.3456 gives 12.346 and 12.5 stays 12.5; with Decimals 0, 2.6 is rounded
    // to 3 and shown as 3.0 (before the locale's separator is put in).
    QString pattern = QStringLiteral("#################0.0");
    if (decimals >= 2)
        pattern += QString(decimals - 1, u'#');
    return ToLocaleSeparators(FormatFloat(pattern, RoundToDecimals(value, decimals)));
}

void TStats1DCoreForm::FillGrid(const QList<TStats1DResults> &results)
{
    m_grid.SetRowCount(int(results.size()));
    auto text = [](qint64 v) { return QString::number(v); };
    for (int r = 0; r < results.size(); ++r) {
        const TStats1DResults &s = results[r];
        // One cell per column, in the order of ColumnCodes. Counts, bounds and the peak channel
        // bypass FormatStatValue, so Decimals does not affect them.
        const QStringList cells{
            text(s.HistNum), s.FileName, s.ParamName, s.GateStr, s.MarkerText, text(s.LowBound),
            text(s.HighBound), text(s.NumEvents), FormatStatValue(s.PercentTotal), FormatStatValue(s.PercentGated),
            FormatStatValue(s.Median), FormatStatValue(s.GeoMean), FormatStatValue(s.ArithMean),
            FormatStatValue(s.CV), FormatStatValue(s.RCV), FormatStatValue(s.Pct5), FormatStatValue(s.Pct95),
            FormatStatValue(s.Pct25), FormatStatValue(s.Pct75), FormatStatValue(s.PeakValue),
            ToLocaleSeparators(FloatToStr(s.PeakChannel)), FormatStatValue(s.Concentration),
            FormatStatValue(s.PercentPositive)};
        for (int c = 0; c < kColumnCount; ++c)
            m_grid.SetCell(c, r, cells[c]);
        // One long name is enough: 16 characters widen column 1 to 128, 15 do not. Shorter names
        // in a later fill do not narrow it here.
        if (s.FileName.size() > kLongFileName)
            m_grid.Column(1).width = 2 * kDefaultColWidth;
    }
    SetDirty(true);
}

void TStats1DCoreForm::UpdateColumns()
{
    for (int c = 0; c < kColumnCount; ++c)
        m_grid.Column(c).visible = m_options.Shows(ColumnCodes()[c]);
    // False because sizing here only follows another change; AutosizeColumnsClick passes true to
    // get an undo item.
    AutosizeGrid(false);
    SetDirty(true);
}

void TStats1DCoreForm::RebuildContents()
{
    // A table whose plot has gone keeps the rows it last had.
    if (m_overlaysGiven && m_markersGiven && StatsCache && FindForPlot()) {
        // Collected in a local list first, so that an exception while fetching leaves m_results
        // and the grid as they were. The copy kept in m_results lets RefillGrid write the rows
        // again without the cache.
        QList<TStats1DResults> results;
        for (const TRowKey &key : RowKeys(m_overlayCount, m_markers, m_options.MakeM0()))
            results << StatsCache->get1DStatItem(ForPlotID, key.overlay, key.marker)->results;
        m_results = results;
        FillGrid(m_results);
        AutosizeGrid(false);
    }
    TStatsCoreForm::RebuildContents();
}

void TStats1DCoreForm::SetInternalID(int32_t id)
{
    // The base takes the identifier before the plot is told of it and links the table. The cast
    // gives null both for a missing plot and for one of another kind, and then nothing more
    // happens.
    TStatsCoreForm::SetInternalID(id);
    if (auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(FindForPlot())) {
        plot->statsFormID = id;
        plot->ConfigureLinkedStatsTable(*this);
        UpdateContents();
    }
}

void TStats1DCoreForm::AfterLoading(bool pasted)
{
    TStatsCoreForm::AfterLoading(pasted);
    if (pasted) {
        RelinkPastedTable(ct_Plot1dFcs, true);
        // A pasted table is linked by RelinkPastedTable alone and must not go on to the lookup
        // through ForPlotID below.
        return;
    }
    // A table whose histogram is gone keeps its last rows rather than failing the load.
    if (auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(FindForPlot())) {
        plot->ConfigureLinkedStatsTable(*this);
        UpdateContents();
    }
}

void TStats1DCoreForm::SetAllColumns(bool show)
{
    // Detached so that switching 23 flags does not update and autosize the grid for each one;
    // UpdateColumns runs once at the end.
    auto handler = std::move(m_options.OnStatVisibilityChange);
    // A moved-from std::function may still hold a target, so it is cleared explicitly.
    m_options.OnStatVisibilityChange = nullptr;
    for (TStats1DType code : ColumnCodes())
        m_options.SetShows(code, show);
    m_options.OnStatVisibilityChange = std::move(handler);
    UpdateColumns();
}

void TStats1DCoreForm::WriteProperties(TWriter &writer)
{
    TStatsCoreForm::WriteProperties(writer);
    // Stored by name, found by using the enum value as an index: kTscaleNames must keep the order
    // of Tscale, which ReadProperty relies on for the way back.
    writer.WriteIdentProperty(QStringLiteral("scale"), QString::fromLatin1(kTscaleNames[scale]));
    WriteOwnedProperties(writer, QStringLiteral("HistStatsOptions"), *m_optionsStream);
}

bool TStats1DCoreForm::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("scale")) {
        const QString ident = reader.ReadIdent();
        int index = -1;
        for (int i = 0; i < int(kTscaleNames.size()); ++i)
            if (ident == QLatin1String(kTscaleNames[i]))
                index = i;
        // The match is exact, including case; an unknown name fails the read instead of leaving
        // the scale at its default.
        if (index < 0)
            throw EReadError(QStringLiteral("Invalid property value of scale"));
        scale = Tscale(index);
        return true;
    }
    return TStatsCoreForm::ReadProperty(name, reader);
}

IStreamPersistent *TStats1DCoreForm::OwnedPersistent(const QString &propertyName)
{
    // The name must equal the one WriteProperties uses. The pointer stays owned by the table.
    if (propertyName == QLatin1String("HistStatsOptions"))
        return m_optionsStream.get();
    return TStatsCoreForm::OwnedPersistent(propertyName);
}

// 21 entries cover 23 columns because each percentile pair shares one, so an entry index is not a
// column index: entry 15 switches columns 15 and 16, and Peak Value is entry 17 but column 19.
const QList<QPair<QString, QList<TStats1DType>>> &TStats1DCoreForm::ColumnEntries()
{
    static const QList<QPair<QString, QList<TStats1DType>>> entries{
        {QStringLiteral("Overlay Number"), {s1d_HistNum}},
        {QStringLiteral("FCS Filename"), {s1d_Filename}},
        {QStringLiteral("Parameter"), {s1d_ParamName}},
        {QStringLiteral("Gating Formula"), {s1D_GateForm}},
        {QStringLiteral("Marker Number"), {s1d_MarkerName}},
        {QStringLiteral("Low Bound"), {s1d_Low}},
        {QStringLiteral("High Bound"), {s1d_High}},
        {QStringLiteral("# Events"), {s1d_NumEvents}},
        {QStringLiteral("% of All Cells"), {s1d_PerTotal}},
        {QStringLiteral("% of Gated Cells"), {s1d_PerGated}},
        {QStringLiteral("Median"), {s1d_Median}},
        {QStringLiteral("Geometric Mean"), {s1d_Mean}},
        {QStringLiteral("Arithmetic Mean"), {s1d_arithMean}},
        {QStringLiteral("CV"), {s1d_CV}},
        {QStringLiteral("Robust CV"), {s1d_RCV}},
        {QStringLiteral("5th/95th percentile"), {s1d_5ile, s1d_95ile}},
        {QStringLiteral("25th/75th percentile"), {s1d_25ile, s1d_75ile}},
        {QStringLiteral("Peak Value"), {s1d_PeakVal}},
        {QStringLiteral("Peak Channel"), {s1d_PeakChan}},
        {QStringLiteral("Concentration"), {s1d_Conc}},
        {QStringLiteral("Percent Positive"), {s1d_PercPos}}};
    return entries;
}

void TStats1DCoreForm::SelectColumnsClick(int entry)
{
    if (entry < 0 || entry >= ColumnEntries().size())
        return;
    // Recorded before any flag changes, so that the undo item holds the earlier options.
    RecordOptionsUndo();
    const QList<TStats1DType> &codes = ColumnEntries()[entry].second;
    // The first code decides for the whole entry: if the 5th percentile is shown and the 95th
    // hidden, a click hides both.
    const bool show = !m_options.Shows(codes.first());
    for (TStats1DType code : codes)
        m_options.SetShows(code, show);
    AutosizeGrid(false);
}

void TStats1DCoreForm::SelectAllClick(bool show)
{
    RecordOptionsUndo();
    SetAllColumns(show);
}

TPopupMenu TStats1DCoreForm::PopupMenu()
{
    const bool toggle = DisplayStatsOptions().AllowStatsToggle;
    TPopupMenu menu;
    // The actions capture this, so the menu must not be used after the table is gone.
    menu << TPopupEntry{QStringLiteral("Format"), false, CanFormat(), true, [this] { mniFormatClick(); }, {}};
    menu << TPopupEntry{QStringLiteral("Autosize Columns"), false, !DisplayStatsOptions().autosize, true,
                        [this] { AutosizeColumnsClick(); }, {}};
    menu << TPopupEntry{};
    menu << TPopupEntry{QStringLiteral("Select all"), false, true, toggle, [this] { SelectAllClick(true); }, {}};
    menu << TPopupEntry{QStringLiteral("Deselect all"), false, true, toggle, [this] { SelectAllClick(false); }, {}};
    // Hidden together with the column entries, so that no stray line ends the menu when toggling
    // is not allowed.
    TPopupEntry separator;
    separator.visible = toggle;
    menu << separator;
    // The check mark reads the same first code as SelectColumnsClick, so a click always reverses
    // what the mark shows.
    for (int i = 0; i < ColumnEntries().size(); ++i)
        menu << TPopupEntry{ColumnEntries()[i].first, m_options.Shows(ColumnEntries()[i].second.first()), true, toggle,
                            [this, i] { SelectColumnsClick(i); }, {}};
    return menu;
}

std::unique_ptr<TOptionRecord> TStats1DCoreForm::CopyKindOptions() const
{
    auto copy = std::make_unique<THistStatsOptions>();
    copy->Assign(m_options);
    return copy;
}

void TStats1DCoreForm::RestoreKindOptions(const TOptionRecord &options)
{
    // The cast is unchecked: only a record of the type CopyKindOptions makes may be passed in.
    SetHistStatsOptions(static_cast<const THistStatsOptions &>(options));
}

std::unique_ptr<TUndoStatsOptionsChange> TStats1DCoreForm::NewOptionsUndo() const
{
    return std::make_unique<tUndo1DStatsOptionsChange>();
}

void TStats1DCoreForm::ApplyFormat(const IStatsFormatDialog &dialog)
{
    TStatsCoreForm::ApplyFormat(dialog);
    UpdateContents();
}

void TStats1DCoreForm::PreviewFormat(const IStatsFormatDialog &dialog)
{
    // A preview changes the table itself, not a copy, so the flag is set before the first option
    // is applied.
    m_previewed = true;
    ApplyFormat(dialog);
    UpdateColumns();
    AutosizeGrid(false);
}
