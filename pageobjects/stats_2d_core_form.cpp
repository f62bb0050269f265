/*
 * Fills and formats the two statistics tables of a 2D plot and keeps their options. A rebuild
 * looks the plot up by ForPlotID, has the derived class collect rows from StatsCache, stores them
 * in m_results and writes them as text into the grid. Nothing is collected until the overlays, the
 * gate manager, the cache and the gates or quadrant have been given. The Show flags in m_options
 * decide which columns are visible; a hidden column keeps its index. Menu commands record an undo
 * item before they change a flag.
 */
#include "pageobjects/stats_2d_core_form.h"

#include "analysis/gates/gate.h"
#include "analysis/gates/gate_list.h"
#include "analysis/overlays/stats_sources.h"
#include "analysis/statistics/stats_2d_results.h"
#include "analysis/statistics/stats_cache.h"
#include "foundation/options/option_stream.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "platform/error.h"
#include "platform/format/number_format.h"

#include <algorithm>

namespace {

// Widths, headings, Show flags, codes, cells and menu captions are tied together by the column
// index alone, so a column moved in one list must move in all of them.
constexpr std::array<int, TStats2DCoreForm::kColumnCount> kInitialWidths{56, 109, 85, 76, 85, 85,
                                                                        85, 85, 80, 99, 64, 64};
const QString kHeadings[TStats2DCoreForm::kColumnCount] = {
    QStringLiteral("Overlay #"), QStringLiteral("FCS Filename"), QStringLiteral("Gating Formula"),
    QStringLiteral("Region #"), QStringLiteral("# of Events"), QStringLiteral("X Geometric Mean"),
    QStringLiteral("Y Geometric Mean"), QStringLiteral("X Arithmetic Mean"), QStringLiteral("Y Arithmetic Mean"),
    QStringLiteral("% of Gated Cells"), QStringLiteral("% of All Cells"), QStringLiteral("Concentration")};
constexpr int kMaxDecimals = 15;
// Indexed by the same number that is passed to GetQuadResults, so the order must match that of the
// cached quarters.
const char *const kQuarterNames[4] = {"UL", "UR", "LL", "LR"};

// Returns a reference into the options, so one lookup serves reading and writing. The index is not
// checked here; callers keep it within 0 to kColumnCount - 1.
bool &ShowFlag(T2DStatsOptions &o, int column)
{
    // ShowXMean and ShowYMean govern the geometric means in columns 5 and 6; the arithmetic means
    // have flags of their own.
    bool *flags[TStats2DCoreForm::kColumnCount] = {
        &o.ShowOvNumber, &o.ShowFileName, &o.ShowGateStr, &o.ShowRegionNum, &o.ShowNumEvents, &o.ShowXMean,
        &o.ShowYMean, &o.ShowXArithmean, &o.ShowYArithmean, &o.ShowpercentGated, &o.ShowPercentAll,
        &o.ShowConcentration};
    return *flags[column];
}

} // namespace

const std::array<uint8_t, TStats2DCoreForm::kColumnCount> &TStats2DCoreForm::ColumnCodes()
{
    // The codes 1 to 12 do not follow the column order: column 0 has code 9, column 4 code 5 and
    // column 5 code 1. A code therefore cannot serve as a column index.
    static const std::array<uint8_t, kColumnCount> codes{9, 10, 11, 12, 5, 1, 2, 3, 4, 6, 7, 8};
    return codes;
}

TStats2DCoreForm::TStats2DCoreForm(uint8_t classCode)
    : TStatsCoreForm(classCode), m_optionsStream(RecordPersistent(m_options))
{
    m_grid.SetColCount(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c) {
        m_grid.Column(c).heading = kHeadings[c];
        m_grid.Column(c).width = kInitialWidths[c];
    }
    // Replaces the default height set by the base constructor; an autosize later computes it from
    // the wrapped headings.
    m_grid.HeadingHeight = 40;
    UpdateColumns();
}

TStats2DCoreForm::~TStats2DCoreForm() = default;

void TStats2DCoreForm::SetStats2DOptions(const T2DStatsOptions &options)
{
    // A changed Decimals does not reach cells already formatted; that takes a FillGrid, which
    // ApplyFormat runs after the options are set.
    m_options.Assign(options);
    UpdateColumns();
}

bool TStats2DCoreForm::ColumnShown(int column) const
{
    // The cast only lets a const table use ShowFlag; the flag is read, not written.
    return ShowFlag(const_cast<T2DStatsOptions &>(m_options), column);
}

void TStats2DCoreForm::SetColumnShown(int column, bool show)
{
    if (column < 0 || column >= kColumnCount)
        return;
    ShowFlag(m_options, column) = show;
    UpdateColumns();
}

void TStats2DCoreForm::SetAllColumns(bool show)
{
    // The flags are set directly rather than through SetColumnShown, so the columns are updated
    // and autosized once instead of twelve times.
    for (int c = 0; c < kColumnCount; ++c)
        ShowFlag(m_options, c) = show;
    UpdateColumns();
}

QString TStats2DCoreForm::FormatStatValue(double value) const
{
    const int decimals = std::clamp(int(m_options.Decimals), 0, kMaxDecimals);
    // Decimals 0 and 1 both leave one fixed decimal. Decimals 3 adds two optional places, so
    // 12.3456 gives 12.346 and 12.5 stays 12.5. Since the value is rounded to three decimals
    // first, a higher setting brings back no precision.
    QString pattern = QStringLiteral("#################0.0");
    if (decimals >= 2)
        pattern += QString(decimals - 1, u'#');
    return ToLocaleSeparators(FormatFloat(pattern, RoundToDecimals(value, 3)));
}

void TStats2DCoreForm::SetResults(const QList<tStats2DResults> &results)
{
    m_results = results;
    FillGrid();
}

// Works from m_results alone, so a new format can be applied even when the plot is gone.
void TStats2DCoreForm::FillGrid()
{
    m_grid.SetRowCount(int(m_results.size()));
    for (int r = 0; r < m_results.size(); ++r) {
        const tStats2DResults &s = m_results[r];
        bool ok = false;
        // The overlay number arrives as text and passes through an integer, so " 07 " is shown as
        // 7. Empty or non-numeric text throws.
        const int overlay = s.OverlayNum.trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s.OverlayNum));
        const QStringList cells{QString::number(overlay), s.FileName, s.GateStr, s.RegionName,
                                QString::number(s.NumEvents), FormatStatValue(s.XGeoMean),
                                FormatStatValue(s.YGeoMean), FormatStatValue(s.XArithMean),
                                FormatStatValue(s.YArithMean), FormatStatValue(s.PercentGated),
                                FormatStatValue(s.PercentAll), FormatStatValue(s.Concentration)};
        // Hidden columns are filled too; showing one later needs only its visible flag.
        for (int c = 0; c < kColumnCount; ++c)
            m_grid.SetCell(c, r, cells[c]);
    }
    SetDirty(true);
}

void TStats2DCoreForm::UpdateColumns()
{
    for (int c = 0; c < kColumnCount; ++c)
        m_grid.Column(c).visible = ColumnShown(c);
    // Autosizing counts visible columns only, so it follows the flags. It returns early when
    // autosize is off or the grid has no rows, hence the separate SetDirty.
    AutosizeGrid(false);
    SetDirty(true);
}

void TStats2DCoreForm::RebuildContents()
{
    // A table whose plot has gone keeps the rows it last had.
    auto *plot = dynamic_cast<IStatsPlot *>(FindForPlot());
    if (m_overlaysGiven && GateManagerSet() && StatsCache && plot) {
        // Rows are gathered in a local list, so a collection that returns false leaves m_results
        // and the grid as they were.
        QList<tStats2DResults> results;
        if (CollectResults(plot->StatsOverlayCount(), results)) {
            m_results = results;
            FillGrid();
            AutosizeGrid(false);
        }
    }
    TStatsCoreForm::RebuildContents();
}

void TStats2DCoreForm::SetInternalID(int32_t id)
{
    TStatsCoreForm::SetInternalID(id);
    if (auto *plot = dynamic_cast<TPlot2dFcsCoreForm *>(FindForPlot())) {
        // The class code tells the plot which of its two tables has the new identifier. The
        // contents are updated last, when the table is linked.
        plot->SetStatsFormId(GetClassCode(), id);
        BindToPlot(*plot);
        plot->RefreshLinkedStatsForms();
        UpdateContents();
    }
}

void TStats2DCoreForm::AfterLoading(bool pasted)
{
    TStatsCoreForm::AfterLoading(pasted);
    if (pasted) {
        // The plot's oldID stays in place because a region and a quadrant table can be pasted with
        // the same plot, and the second must find it too.
        RelinkPastedTable(ct_Plot2dFcs, false);
        return;
    }
    // A table whose plot is gone keeps its last rows rather than failing the load.
    if (auto *plot = dynamic_cast<TPlot2dFcsCoreForm *>(FindForPlot())) {
        BindToPlot(*plot);
        plot->RefreshLinkedStatsForms();
        UpdateContents();
    }
}

void TStats2DCoreForm::WriteProperties(TWriter &writer)
{
    TStatsCoreForm::WriteProperties(writer);
    // The name must equal the one tested in OwnedPersistent, which hands out the same stream
    // object.
    WriteOwnedProperties(writer, QStringLiteral("Stats2DOptions"), *m_optionsStream);
}

IStreamPersistent *TStats2DCoreForm::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("Stats2DOptions"))
        return m_optionsStream.get();
    return TStatsCoreForm::OwnedPersistent(propertyName);
}

void TStats2DCoreForm::SelectColumnsClick(int column)
{
    // SetColumnShown makes the same test, but by then an undo item would have been recorded for a
    // change that never happens.
    if (column < 0 || column >= kColumnCount)
        return;
    RecordOptionsUndo();
    SetColumnShown(column, !ColumnShown(column));
}

void TStats2DCoreForm::SelectAllClick(bool show)
{
    // The undo item copies the options as they are now, so it has to be recorded before the flags
    // change.
    RecordOptionsUndo();
    SetAllColumns(show);
}

std::unique_ptr<TOptionRecord> TStats2DCoreForm::CopyKindOptions() const
{
    auto copy = std::make_unique<T2DStatsOptions>();
    copy->Assign(m_options);
    return copy;
}

void TStats2DCoreForm::RestoreKindOptions(const TOptionRecord &options)
{
    // The cast is unchecked: the record must be a T2DStatsOptions, as made by CopyKindOptions.
    SetStats2DOptions(static_cast<const T2DStatsOptions &>(options));
}

const QStringList &TStats2DCoreForm::ColumnEntries()
{
    static const QStringList entries{
        QStringLiteral("Overlay #"),         QStringLiteral("FCS Filename"),      QStringLiteral("Gating Formula"),
        QStringLiteral("Region #"),          QStringLiteral("# Events"),          QStringLiteral("X Geometric Mean"),
        QStringLiteral("Y Geometric Mean"),  QStringLiteral("X Arithmetic Mean"), QStringLiteral("Y Arithmetic Mean"),
        QStringLiteral("% of Gated Cells"), QStringLiteral("% of All Cells"),    QStringLiteral("Concentration")};
    return entries;
}

TPopupMenu TStats2DCoreForm::PopupMenu()
{
    // Without AllowStatsToggle the select entries, the column entries and the separator between
    // them are all hidden.
    const bool toggle = DisplayStatsOptions().AllowStatsToggle;
    TPopupMenu menu;
    menu << TPopupEntry{QStringLiteral("Format"), false, CanFormat(), true, [this] { mniFormatClick(); }, {}};
    // Offered only while autosize is off. Passing true makes AutosizeGrid run regardless of that
    // option and record an undo item.
    menu << TPopupEntry{QStringLiteral("Autosize Columns and Window"), false, !DisplayStatsOptions().autosize, true,
                        [this] { AutosizeGrid(true); }, {}};
    menu << TPopupEntry{};
    menu << TPopupEntry{QStringLiteral("Select All"), false, true, toggle, [this] { SelectAllClick(true); }, {}};
    menu << TPopupEntry{QStringLiteral("Deselect All"), false, true, toggle, [this] { SelectAllClick(false); }, {}};
    TPopupEntry separator;
    separator.visible = toggle;
    menu << separator;
    for (int c = 0; c < kColumnCount; ++c)
        menu << TPopupEntry{ColumnEntries()[c], ColumnShown(c), true, toggle, [this, c] { SelectColumnsClick(c); }, {}};
    return menu;
}

std::unique_ptr<TUndoStatsOptionsChange> TStats2DCoreForm::NewOptionsUndo() const
{
    return std::make_unique<tUndo2dStatsOptionsChange>();
}

void TStats2DCoreForm::ApplyFormat(const IStatsFormatDialog &dialog)
{
    TStatsCoreForm::ApplyFormat(dialog);
    // Decimals may have changed, so the cells are formatted before autosizing measures them; the
    // resize mode then follows the new autosize flag.
    FillGrid();
    AutosizeGrid(false);
    ApplyResizeMode();
}

void TStats2DCoreForm::PreviewFormat(const IStatsFormatDialog &dialog)
{
    ApplyFormat(dialog);
    UpdateColumns();
    // Tells mniFormatClick that a cancelled dialog has changes to take back.
    m_previewed = true;
}

// ---- regions -----------------------------------------------------------------------------

TStats2DRegionsCoreForm::TStats2DRegionsCoreForm() : TStats2DCoreForm(ct_stats2DRegion) {}

void TStats2DRegionsCoreForm::SetGates(const tgatelist &gates)
{
    QVector<int32_t> numbers;
    // Only the numbers are kept, so the table does not depend on the gate list afterwards.
    for (int i = 0; i < gates.Count(); ++i)
        numbers << gates.GetGate(i)->number;
    SetGateNumbers(numbers);
}

void TStats2DRegionsCoreForm::SetGateNumbers(const QVector<int32_t> &numbers)
{
    m_gateNumbers = numbers;
    // Kept apart from the list because an empty list is valid: it gives one row per overlay.
    m_gatesGiven = true;
}

void TStats2DRegionsCoreForm::BindToPlot(TPlot2dFcsCoreForm &plot)
{
    plot.BindRegionStatsForm(*this);
}

bool TStats2DRegionsCoreForm::CollectResults(int overlayCount, QList<tStats2DResults> &results)
{
    if (!m_gatesGiven)
        return false;
    // Two overlays with gates 1 and 3 give six rows: overlay 0 itself, its gates 1 and 3, then the
    // same for overlay 1.
    for (int p = 0; p < overlayCount; ++p) {
        results << StatsCache->getRegionStatItem(ForPlotID, p, QString())->results;
        for (int32_t number : m_gateNumbers) {
            // A copy is renamed, so the cached result keeps its own RegionName.
            tStats2DResults copy = StatsCache->getRegionStatItem(ForPlotID, p, QString::number(number))->results;
            copy.RegionName = QString::number(number);
            results << copy;
        }
    }
    return true;
}

// ---- quadrants ---------------------------------------------------------------------------

TStats2DQuadsCoreForm::TStats2DQuadsCoreForm() : TStats2DCoreForm(ct_stats2DQuads)
{
    // A virtual call in the base constructor would not reach this class, so the heading is
    // replaced here.
    SetRegionColumnHeading();
}

void TStats2DQuadsCoreForm::SetRegionColumnHeading()
{
    m_grid.Column(3).heading = QStringLiteral("Quadrant");
}

void TStats2DQuadsCoreForm::BindToPlot(TPlot2dFcsCoreForm &plot)
{
    plot.BindQuadStatsForm(*this);
}

bool TStats2DQuadsCoreForm::CollectResults(int overlayCount, QList<tStats2DResults> &results)
{
    if (!m_quadsGiven)
        return false;
    // Set before the caller autosizes, so that the column is measured with this heading.
    SetRegionColumnHeading();
    for (int i = 0; i < overlayCount; ++i) {
        TStats2DQuadItem *item = StatsCache->getQuadStatItem(ForPlotID, i);
        for (int q = 0; q < 4; ++q) {
            // Copied for the same reason as in the region table: only the row gets the quarter's
            // name.
            tStats2DResults copy = *item->GetQuadResults(q);
            copy.RegionName = QString::fromLatin1(kQuarterNames[q]);
            results << copy;
        }
    }
    return true;
}
