#pragma once

// The one rule by which a grid's selection becomes lines of text, shared by the list grids
// of the windows and the statistics tables on the page. Columns and rows are numbered from 0.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

struct TGridSelectionSource
{
    int rowCount = 0;
    int columnCount = 0;
    // Whole selected columns; when there are any, the block is not looked at.
    QList<int> selectedColumns;
    // The selected block of cells, columns as x and rows as y; invalid for none.
    QRect block;
    // Whether a column is shown; hidden ones give no text.
    std::function<bool(int column)> columnVisible;
    // The text of a cell; row -1 is the column's heading.
    std::function<QString(int column, int row)> cell;
};

// Appends the selection as TAB-separated lines, empty cells included so that later values
// keep their columns, columns in display order: whole selected columns over every row, or
// else the block's rows over its visible columns; with header a first line of the headings
// of the same columns. Nothing without a list or without a selection.
void GridSelectionToLines(const TGridSelectionSource &grid, bool header, QStringList *lines);
