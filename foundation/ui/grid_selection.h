#pragma once

// Selections of grids (QTableView) as the analysis windows read and copy them. Rows are
// numbered from 1 as the user sees them.

#include <QList>
#include <QStringList>

class QTableView;
class QListWidget;

// The first selected row when whole rows are selected, else the current row; 0 for neither.
int GridSelectedRow(const QTableView &grid);

// Appends every selected row (whole rows) or else the current row; nothing for neither.
void GridSelectedRows(const QTableView &grid, QList<int> &rows);

// Appends the grid's selection as lines of tab-separated cells (empty cells included, so
// later values keep their columns): whole selected columns over every row, or else the
// selected cell range over its visible columns; with header a first line of the column
// titles. Nothing without a list or without a selection.
void GridSelectionToLines(const QTableView &grid, bool header, QStringList *lines);

// Lets the list scroll sideways to its widest item (its pixel width plus 15); returns that
// extent, 0 for an empty list.
int FitListBoxScrollWidth(QListWidget &list);
