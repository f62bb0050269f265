/*
 * Turns a grid selection into TAB-separated text: it first settles the columns and the row range,
 * then formats the optional heading and each row with the same column list, so headings and values
 * line up.
 */
#include "foundation/grid_selection_lines.h"

#include <algorithm>

void GridSelectionToLines(const TGridSelectionSource &grid, bool header, QStringList *lines)
{
    if (!lines || !grid.cell)
        return;
    // Without a columnVisible callback every column counts as shown.
    auto visible = [&grid](int c) { return !grid.columnVisible || grid.columnVisible(c); };

    QList<int> columns;
    int firstRow = 0;
    int lastRow = grid.rowCount - 1;
    if (!grid.selectedColumns.isEmpty()) {
        for (int c : grid.selectedColumns)
            if (c >= 0 && c < grid.columnCount && visible(c) && !columns.contains(c))
                columns << c;
        // Columns may have been selected in any order; sorting restores ascending column numbers.
        std::sort(columns.begin(), columns.end());
    } else if (grid.block.isValid()) {
        // Clamping to the grid means a block reaching past its edges asks only for existing cells.
        for (int c = std::max(0, grid.block.left()); c <= std::min(grid.block.right(), grid.columnCount - 1); ++c)
            if (visible(c))
                columns << c;
        firstRow = std::max(0, grid.block.top());
        lastRow = std::min(grid.block.bottom(), grid.rowCount - 1);
    } else {
        return;
    }

    auto line = [&](int row) {
        QStringList cells;
        for (int c : columns)
            cells << grid.cell(c, row);
        return cells.join(u'\t');
    };
    if (header)
        lines->append(line(-1));
    for (int r = firstRow; r <= lastRow; ++r)
        lines->append(line(r));
}
