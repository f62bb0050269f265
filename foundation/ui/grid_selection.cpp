#include "foundation/ui/grid_selection.h"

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

QString TitleLine(const QAbstractItemModel &model, const QList<int> &columns)
{
    QStringList titles;
    for (int c : columns)
        titles << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles.join(u'\t');
}

QString RowLine(const QAbstractItemModel &model, int row, const QList<int> &columns)
{
    QStringList cells;
    for (int c : columns)
        cells << CellText(model, row, c);
    return cells.join(u'\t');
}

} // namespace

int GridSelectedRow(const QTableView &grid)
{
    const QItemSelectionModel *selection = grid.selectionModel();
    if (selection) {
        QModelIndexList rows = selection->selectedRows();
        if (!rows.isEmpty()) {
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

    QList<int> columns;
    for (const QModelIndex &i : selection->selectedColumns())
        columns << i.column();
    if (!columns.isEmpty()) {
        std::sort(columns.begin(), columns.end());
        if (header)
            lines->append(TitleLine(*model, columns));
        for (int r = 0; r < model->rowCount(); ++r)
            lines->append(RowLine(*model, r, columns));
        return;
    }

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
    // Titles and values over the same visible columns, so the heading stays above its values.
    for (int c = left; c <= right; ++c)
        if (!grid.isColumnHidden(c))
            columns << c;
    if (header)
        lines->append(TitleLine(*model, columns));
    for (int r = top; r <= bottom; ++r)
        lines->append(RowLine(*model, r, columns));
}

int FitListBoxScrollWidth(QListWidget &list)
{
    if (list.count() == 0)
        return 0;
    const QFontMetrics metrics(list.font());
    int widest = 0;
    for (int i = 0; i < list.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list.item(i)->text()));
    const int extent = widest + 15;
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.horizontalScrollBar()->setRange(0, std::max(0, extent - list.viewport()->width()));
    return extent;
}
