#pragma once

// The statistics tables of a 2D plot: the region table (per overlay a row of its gated
// events and a row per region of the layout) and the quadrant table (per overlay the four
// quarters UL, UR, LL, LR). Both stream as the common base: the base table's properties,
// then Stats2DOptions.
//
// A table holds no pointer to its plot's overlays: a plot freed by its undo item would
// leave it dangling. Every rebuild looks the plot up by ForPlotID and reads its list then.

#include "foundation/options/twod_stats_options.h"
#include "pageobjects/stats_core_form.h"

#include <array>

class tgatelist;
class TPlot2dFcsCoreForm;
class tStats2DResults;

class TStats2DCoreForm : public TStatsCoreForm
{
    Q_OBJECT

public:
    static constexpr int kColumnCount = 12;
    // The 2D statistic code of each column.
    static const std::array<uint8_t, kColumnCount> &ColumnCodes();

    explicit TStats2DCoreForm(uint8_t classCode);
    ~TStats2DCoreForm() override;

    const T2DStatsOptions &Stats2DOptions() const { return m_options; }
    void SetStats2DOptions(const T2DStatsOptions &options);
    // The Show flag of a column (0-based).
    bool ColumnShown(int column) const;
    void SetColumnShown(int column, bool show);
    void SetAllColumns(bool show);
    // A column entry toggles its column, Select All / Deselect All every column; each records
    // one options item.
    void SelectColumnsClick(int column);
    void SelectAllClick(bool show);
    std::unique_ptr<TOptionRecord> CopyKindOptions() const override;
    void RestoreKindOptions(const TOptionRecord &options) override;
    // The column entries' captions, in column order.
    static const QStringList &ColumnEntries();
    TPopupMenu PopupMenu() override;
    // The base's part, then the rows held are formatted again; nothing is fetched.
    void ApplyFormat(const IStatsFormatDialog &dialog) override;
    void PreviewFormat(const IStatsFormatDialog &dialog) override;

    // Marks the plot's overlays given; the list itself is read from the plot at each rebuild.
    void SetOverlays() { m_overlaysGiven = true; }

    // Each value brought to three decimals (half to even), then "#################0.0" and
    // Decimals - 1 further '#' (Decimals bounded to 0 .. 15).
    QString FormatStatValue(double value) const;
    virtual void FillGrid();
    // For tests and batch tracking: the rows' results (0-based).
    const QList<tStats2DResults> &Results() const { return m_results; }
    void SetResults(const QList<tStats2DResults> &results);
    virtual void SetRegionColumnHeading() {}

    void UpdateColumns() override;
    void RebuildContents() override;
    // The 2D plot ForPlotID names takes the new identifier as its region (quadrant) table's,
    // links the table again and refreshes both its tables; nothing without one.
    void SetInternalID(int32_t id) override;
    // Opened from a layout, the plot links the table again; pasted, the table finds its pasted
    // plot on the current page, which keeps its old identifier for its other table.
    void AfterLoading(bool pasted) override;

    void WriteProperties(TWriter &writer) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

protected:
    // The plot's Bind step of the kind.
    virtual void BindToPlot(TPlot2dFcsCoreForm &plot) = 0;
    std::unique_ptr<TUndoStatsOptionsChange> NewOptionsUndo() const override;
    void RefillGrid() override { FillGrid(); }
    // The rows of a rebuild, or false while something the rows need is missing.
    virtual bool CollectResults(int overlayCount, QList<tStats2DResults> &results) = 0;
    bool OverlaysGiven() const { return m_overlaysGiven; }

private:
    T2DStatsOptions m_options;
    std::unique_ptr<IStreamPersistent> m_optionsStream;
    bool m_overlaysGiven = false;
    QList<tStats2DResults> m_results;
};

class TStats2DRegionsCoreForm : public TStats2DCoreForm
{
    Q_OBJECT

public:
    TStats2DRegionsCoreForm();
    QString ClassName() const override { return QStringLiteral("TStats2DRegionsCoreForm"); }
    // The regions listed: every gate of the list, marker gates included, in list order.
    void SetGates(const tgatelist &gates);
    void SetGateNumbers(const QVector<int32_t> &numbers);

protected:
    std::unique_ptr<TStatsCoreForm> CreateBlank() const override { return std::make_unique<TStats2DRegionsCoreForm>(); }
    void BindToPlot(TPlot2dFcsCoreForm &plot) override;
    bool CollectResults(int overlayCount, QList<tStats2DResults> &results) override;

private:
    QVector<int32_t> m_gateNumbers;
    bool m_gatesGiven = false;
};

class TStats2DQuadsCoreForm : public TStats2DCoreForm
{
    Q_OBJECT

public:
    TStats2DQuadsCoreForm();
    QString ClassName() const override { return QStringLiteral("TStats2DQuadsCoreForm"); }
    // Marks the plot's quadrant given; the cache reads it from the plot.
    void SetQuads() { m_quadsGiven = true; }
    void SetRegionColumnHeading() override;

protected:
    std::unique_ptr<TStatsCoreForm> CreateBlank() const override { return std::make_unique<TStats2DQuadsCoreForm>(); }
    void BindToPlot(TPlot2dFcsCoreForm &plot) override;
    bool CollectResults(int overlayCount, QList<tStats2DResults> &results) override;

private:
    bool m_quadsGiven = false;
};
