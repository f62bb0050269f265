#pragma once

// The statistics table of a histogram: one row per overlay and marker that applies to it,
// with an M0 row (the whole histogram) first when MakeM0 is set or when no marker applies,
// and 23 columns of statistics the user switches on and off.
//
// Component stream after the base's published properties: scale (the plot's x scale when it
// last linked the table) and HistStatsOptions; then the base's binary extras.

#include "foundation/options/hist_stats_options.h"
#include "document/popup_menu_model.h"
#include "pageobjects/stats_core_form.h"

#include <array>

class tmarkerV2Collection;
class TStats1DResults;

class TStats1DCoreForm : public TStatsCoreForm
{
    Q_OBJECT

public:
    static constexpr int kColumnCount = 23;
    // The statistic code of each column, read also by batch tracking.
    static const std::array<TStats1DType, kColumnCount> &ColumnCodes();
    static QString ColumnHeading(int column);

    TStats1DCoreForm();
    ~TStats1DCoreForm() override;
    QString ClassName() const override { return QStringLiteral("TStats1DCoreForm"); }

    Tscale scale = scl_lin;

    const THistStatsOptions &HistStatsOptions() const { return m_options; }
    // Assigns the options, then shows and hides the columns.
    void SetHistStatsOptions(const THistStatsOptions &options);

    // What the plot hands over; rows are made once both have been given. Only the number of
    // overlays is kept: rows address overlays by index.
    void SetOverlays(int overlayCount);
    // The markers' numbers and the overlay each applies to (-1 all of them).
    void SetMarkers(const tmarkerV2Collection &markers);
    struct TMarkerRef
    {
        int32_t number = 0;
        int32_t applyToOverlay = -1;
    };
    void SetMarkerRefs(const QVector<TMarkerRef> &markers);

    // The (overlay index, marker number) of each row, marker -1 for an M0 row.
    struct TRowKey
    {
        int overlay = 0;
        int32_t marker = -1;
        bool operator==(const TRowKey &) const = default;
    };
    static QVector<TRowKey> RowKeys(int overlayCount, const QVector<TMarkerRef> &markers, bool makeM0);

    // Half to even at Decimals (bounded to 0 .. 15), then "#################0.0" and
    // Decimals - 1 further '#', with the locale's decimal separator.
    QString FormatStatValue(double value) const;
    // Rows from results, one per row in order.
    void FillGrid(const QList<TStats1DResults> &results);
    const QList<TStats1DResults> &Results() const { return m_results; }

    void UpdateColumns() override;
    void RebuildContents() override;
    // The histogram ForPlotID names takes the new identifier as its table's and links the
    // table again; nothing without one.
    void SetInternalID(int32_t id) override;
    // Opened from a layout, the histogram links the table again; pasted, the table finds its
    // pasted histogram on the current page, which then forgets its old identifier.
    void AfterLoading(bool pasted) override;

    // ---- column commands -----------------------------------------------------------------
    // Every Show flag on or off, then the columns.
    void SetAllColumns(bool show);
    // The column entries of the menu, in order, each with the codes it switches.
    static const QList<QPair<QString, QList<TStats1DType>>> &ColumnEntries();
    // A column entry switches its column (both of a percentile pair) to the opposite of its
    // check mark; Select all / Deselect all every column; each records one options item.
    void SelectColumnsClick(int entry);
    void SelectAllClick(bool show);
    // "Autosize Columns": sizing with its undo item.
    void AutosizeColumnsClick() { AutosizeGrid(true); }
    // "Format" is enabled once the windows installed the format dialogs.
    TPopupMenu PopupMenu() override;
    // The base's part, then the rows are fetched again.
    void ApplyFormat(const IStatsFormatDialog &dialog) override;
    void PreviewFormat(const IStatsFormatDialog &dialog) override;

    std::unique_ptr<TOptionRecord> CopyKindOptions() const override;
    void RestoreKindOptions(const TOptionRecord &options) override;

    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

protected:
    std::unique_ptr<TStatsCoreForm> CreateBlank() const override { return std::make_unique<TStats1DCoreForm>(); }
    std::unique_ptr<TUndoStatsOptionsChange> NewOptionsUndo() const override;
    void RefillGrid() override { FillGrid(m_results); }

private:
    THistStatsOptions m_options;
    std::unique_ptr<IStreamPersistent> m_optionsStream;
    int m_overlayCount = 0;
    bool m_overlaysGiven = false;
    QVector<TMarkerRef> m_markers;
    bool m_markersGiven = false;
    QList<TStats1DResults> m_results;
};
