/*
 * Reads what is selected in a table view, as 1-based row numbers or as text lines, and sizes a
 * list box's sideways scrolling. Both row functions prefer fully selected rows and fall back on
 * the current cell. The line export only describes the selection, as whole columns or as one
 * block, and passes that description with a cell reader to the GridSelectionToLines that builds
 * the lines.
 */
#include "foundation/ui/grid_selection.h"

#include "foundation/grid_selection_lines.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

QString CellText(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

} // namespace

int GridSelectedRow(const QTableView &grid)
{
    const QItemSelectionModel *selection = grid.selectionModel();
    if (selection) {
        QModelIndexList rows = selection->selectedRows();
        if (!rows.isEmpty()) {
            // The selection model promises no order; model indexes sort by row first, so the
            // topmost row comes to the front.
            std::sort(rows.begin(), rows.end());
            return rows.first().row() + 1;
        }
    }
    const QModelIndex current = grid.currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void GridSelectedRows(const QTableView &grid, QList<int> &rows)
{
    const QItemSelectionModel *selection = grid.selectionModel();
    if (selection) {
        // Collected apart so that sorting leaves the entries already in the caller's list where
        // they are.
        QList<int> selected;
        for (const QModelIndex &i : selection->selectedRows())
            selected << i.row() + 1;
        if (!selected.isEmpty()) {
            std::sort(selected.begin(), selected.end());
            rows << selected;
            return;
        }
    }
    const QModelIndex current = grid.currentIndex();
    if (current.isValid())
        rows << current.row() + 1;
}

void GridSelectionToLines(const QTableView &grid, bool header, QStringList *lines)
{
    const QAbstractItemModel *model = grid.model();
    const QItemSelectionModel *selection = grid.selectionModel();
    if (!lines || !model || !selection)
        return;

    TGridSelectionSource source;
    source.rowCount = model->rowCount();
    source.columnCount = model->columnCount();
    for (const QModelIndex &i : selection->selectedColumns())
        source.selectedColumns << i.column();
    // Without a fully selected column, the block becomes the bounding rectangle of the selected
    // cells. Cells at row 2, column 1 and row 5, column 3 give rows 2 to 5 and columns 1 to 3,
    // including unselected cells between them.
    if (source.selectedColumns.isEmpty()) {
        const QModelIndexList cells = selection->selectedIndexes();
        if (cells.isEmpty())
            return;
        int top = cells.first().row(), bottom = top, left = cells.first().column(), right = left;
        for (const QModelIndex &i : cells) {
            top = std::min(top, i.row());
            bottom = std::max(bottom, i.row());
            left = std::min(left, i.column());
            right = std::max(right, i.column());
        }
        source.block = QRect(QPoint(left, top), QPoint(right, bottom));
        // Titles and values over the same visible columns, so the heading stays above its values.
        source.columnVisible = [&grid](int c) { return !grid.isColumnHidden(c); };
    }
    // A negative row asks for the column title. The readers refer to the grid and its model, so
    // source must not outlive them.
    source.cell = [model](int column, int row) {
        return row < 0 ? model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                       : CellText(*model, row, column);
    };
    GridSelectionToLines(source, header, lines);
}

int FitListBoxScrollWidth(QListWidget &list)
{
    if (list.count() == 0)
        return 0;
    const QFontMetrics metrics(list.font());
    int widest = 0;
    for (int i = 0; i < list.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list.item(i)->text()));
    // With a widest text of 100 pixels the extent is 115; a viewport 80 wide then scrolls from 0
    // to 35, and one wider than 115 does not scroll.
    const int extent = widest + 15;
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.horizontalScrollBar()->setRange(0, std::max(0, extent - list.viewport()->width()));
    return extent;
}
