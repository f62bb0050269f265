#pragma once

// The cells of a statistics table and how they are shown: headings, column visibility and
// widths, row heights, the heading height and the selection. The table paints the grid
// itself (page objects are not widgets), so this model carries everything the painting and
// the copying need. Rows and columns are numbered from 0 here; cell (column, row) with row
// -1 is the heading.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

class TStatsGrid
{
public:
    struct TColumn
    {
        QString heading;
        bool visible = true;
        int width = 64;
    };

    static constexpr int kDefaultHeadingHeight = 30;
    static constexpr int kDefaultRowHeight = 19;

    // ---- columns -------------------------------------------------------------------------
    int ColCount() const { return int(m_columns.size()); }
    void SetColCount(int count);
    TColumn &Column(int index) { return m_columns[index]; }
    const TColumn &Column(int index) const { return m_columns[index]; }
    // The visible columns in display order.
    QVector<int> VisibleColumns() const;

    // ---- rows ----------------------------------------------------------------------------
    int RowCount() const { return int(m_cells.size()); }
    // New rows get the default row height and empty cells; surplus rows are dropped.
    void SetRowCount(int count);
    int RowHeight(int row) const { return m_rowHeights.value(row, kDefaultRowHeight); }
    void SetRowHeight(int row, int height);
    // Every row, and the height new rows get.
    void SetAllRowHeights(int height);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString &text);
    void ClearRows() { SetRowCount(0); }

    int HeadingHeight = kDefaultHeadingHeight;
    bool RowBar = false;
    static constexpr int kRowBarWidth = 12;
    int RowBarWidth() const { return RowBar ? kRowBarWidth : 0; }
    int TotalWidth() const;   // every visible column
    int TotalHeight() const;  // heading and rows

    // ---- selection -----------------------------------------------------------------------
    // Whole columns (by index, Shift extends a range) or a block of cells; never both.
    void SelectColumns(int first, int last);
    void SelectBlock(int col1, int row1, int col2, int row2);
    void ClearSelection();
    bool HasSelection() const { return !m_selectedColumns.isEmpty() || m_block.isValid(); }
    const QVector<int> &SelectedColumns() const { return m_selectedColumns; }
    // Columns as x, rows as y; invalid when no block is selected.
    QRect SelectedBlock() const { return m_block; }
    // Whether the cell (or for row -1 the heading) is shown selected.
    bool IsSelected(int column, int row) const;

    // The selection as TAB-separated lines: whole columns over every row, or the block's
    // rows over its visible columns, columns in display order; with header a first line of
    // the headings. Appends nothing without a selection.
    void SelectionToLines(bool header, QStringList &lines) const;

    // ---- geometry and painting -----------------------------------------------------------
    // The column whose x range holds x (-1 outside), and the row under y (-1 the heading,
    // -2 below the last row).
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    // Where a column begins (left edge), for the visible ones.
    int ColumnLeft(int column) const;

    // Headings centred and wrapped at spaces, cells left-aligned, black grid lines,
    // selected cells highlighted. Nothing is painted beyond clip.
    void Paint(QPainter &painter, const QFont &font, const QRect &clip) const;

private:
    QVector<TColumn> m_columns;
    QVector<QStringList> m_cells; // per row, one text per column
    QVector<int> m_rowHeights;
    int m_defaultRowHeight = kDefaultRowHeight;
    QVector<int> m_selectedColumns;
    QRect m_block;
};

// The lines a heading shows when wrapped at spaces to the given width: words are joined while
// they fit, a single word wider than the width keeps its own line.
QStringList WrapHeading(const QString &heading, const QFontMetrics &metrics, int width);
