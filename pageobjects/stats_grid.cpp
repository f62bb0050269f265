/*
 * Holds the texts, sizes and selection of a table and paints them. SetColCount and SetRowCount
 * keep the storage rectangular, one text per column and one height per row, and Paint relies on
 * this when it indexes cells unchecked. Set the columns first and then fill cells, because SetCell
 * drops writes outside the current counts. Painting, hit testing and the totals add up the same
 * row bar, heading, visible column widths and row heights, so a change of layout in one must be
 * made in the others.
 */
#include "pageobjects/stats_grid.h"

#include "foundation/grid_selection_lines.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

// Columns that remain keep their heading, width and visibility, and their cell texts stay. Added
// ones start visible with the default width and empty cells.
void TStatsGrid::SetColCount(int count)
{
    count = std::max(0, count);
    m_columns.resize(count);
    for (QStringList &row : m_cells) {
        while (row.size() < count)
            row.append(QString());
        while (row.size() > count)
            row.removeLast();
    }
    // The selection holds column indexes, which could now lie past the last column.
    ClearSelection();
}

QVector<int> TStatsGrid::VisibleColumns() const
{
    QVector<int> result;
    for (int c = 0; c < ColCount(); ++c)
        if (m_columns[c].visible)
            result << c;
    return result;
}

void TStatsGrid::SetRowCount(int count)
{
    count = std::max(0, count);
    const int old = RowCount();
    m_cells.resize(count);
    m_rowHeights.resize(count);
    for (int r = old; r < count; ++r) {
        QStringList cells;
        for (int c = 0; c < ColCount(); ++c)
            cells << QString();
        m_cells[r] = cells;
        m_rowHeights[r] = m_defaultRowHeight;
    }
    // QRect's bottom is inclusive: a block over rows 2 to 4 survives a count of 5 but is dropped
    // at 4. Selected columns stay, as they don't depend on rows.
    if (m_block.isValid() && m_block.bottom() >= count)
        m_block = QRect();
}

void TStatsGrid::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < RowCount())
        m_rowHeights[row] = std::max(0, height);
}

void TStatsGrid::SetAllRowHeights(int height)
{
    m_defaultRowHeight = std::max(0, height);
    for (int &h : m_rowHeights)
        h = m_defaultRowHeight;
}

QString TStatsGrid::Cell(int column, int row) const
{
    // The heading is answered before the range check, which would turn row -1 away.
    if (row == -1)
        return column >= 0 && column < ColCount() ? m_columns[column].heading : QString();
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColCount())
        return {};
    return m_cells[row][column];
}

void TStatsGrid::SetCell(int column, int row, const QString &text)
{
    if (row >= 0 && row < RowCount() && column >= 0 && column < ColCount())
        m_cells[row][column] = text;
}

int TStatsGrid::TotalWidth() const
{
    int w = RowBarWidth();
    for (int c : VisibleColumns())
        w += m_columns[c].width;
    return w;
}

int TStatsGrid::TotalHeight() const
{
    int h = HeadingHeight;
    for (int r = 0; r < RowCount(); ++r)
        h += m_rowHeights[r];
    return h;
}

// Takes the ends in either order and cuts the range to existing columns. Hidden columns inside it
// are selected too.
void TStatsGrid::SelectColumns(int first, int last)
{
    m_block = QRect();
    m_selectedColumns.clear();
    if (first > last)
        std::swap(first, last);
    for (int c = std::max(0, first); c <= std::min(last, ColCount() - 1); ++c)
        m_selectedColumns << c;
}

// The corners may come in any order: (3, 4) and (1, 2) give columns 1 to 3 and rows 2 to 4.
// Cutting to the grid leaves an invalid rectangle, hence no selection, when nothing overlaps or
// there are no rows.
void TStatsGrid::SelectBlock(int col1, int row1, int col2, int row2)
{
    m_selectedColumns.clear();
    m_block = QRect(QPoint(std::min(col1, col2), std::min(row1, row2)),
                    QPoint(std::max(col1, col2), std::max(row1, row2)))
                  .intersected(QRect(0, 0, ColCount(), RowCount()));
}

void TStatsGrid::ClearSelection()
{
    m_selectedColumns.clear();
    m_block = QRect();
}

bool TStatsGrid::IsSelected(int column, int row) const
{
    if (m_selectedColumns.contains(column))
        return true;
    return row >= 0 && m_block.contains(column, row);
}

void TStatsGrid::SelectionToLines(bool header, QStringList &lines) const
{
    TGridSelectionSource source;
    source.rowCount = RowCount();
    source.columnCount = ColCount();
    source.selectedColumns = QList<int>(m_selectedColumns.begin(), m_selectedColumns.end());
    source.block = m_block;
    source.columnVisible = [this](int c) { return m_columns[c].visible; };
    source.cell = [this](int column, int row) { return Cell(column, row); };
    GridSelectionToLines(source, header, &lines);
}

// For a hidden or unknown column the result is the right edge of the last visible one.
int TStatsGrid::ColumnLeft(int column) const
{
    int x = RowBarWidth();
    for (int c : VisibleColumns()) {
        if (c == column)
            return x;
        x += m_columns[c].width;
    }
    return x;
}

int TStatsGrid::ColumnAt(int x) const
{
    int left = RowBarWidth();
    for (int c : VisibleColumns()) {
        // The right edge is exclusive: without a row bar, a first column 64 wide holds x 0 to 63,
        // and 64 belongs to the next.
        if (x >= left && x < left + m_columns[c].width)
            return c;
        left += m_columns[c].width;
    }
    return -1;
}

int TStatsGrid::RowAt(int y) const
{
    if (y < HeadingHeight)
        return -1;
    int top = HeadingHeight;
    for (int r = 0; r < RowCount(); ++r) {
        // A row of height 0 can't be hit, since y has already reached its top.
        if (y < top + m_rowHeights[r])
            return r;
        top += m_rowHeights[r];
    }
    return -2;
}

QStringList WrapHeading(const QString &heading, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString current;
    // Skipping empty parts collapses runs of spaces into one.
    for (const QString &word : heading.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = current.isEmpty() ? word : current + u' ' + word;
        if (current.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            current = joined;
        } else {
            lines << current;
            current = word;
        }
    }
    // An empty heading still yields one empty line, so callers get at least one.
    if (!current.isEmpty() || lines.isEmpty())
        lines << current;
    return lines;
}

void TStatsGrid::Paint(QPainter &painter, const QFont &font, const QRect &clip) const
{
    painter.save();
    painter.setClipRect(clip);
    painter.setFont(font);
    // Measured for the painter's own device, so that wrapping matches the resolution drawn at.
    const QFontMetrics metrics(font, painter.device());
    const QColor highlight(0, 0, 128);
    const QColor headingFill(240, 240, 240);
    const QPen gridPen(Qt::black, 0);

    int x = RowBarWidth();
    for (int c : VisibleColumns()) {
        const int w = m_columns[c].width;
        QRect headRect(x, 0, w, HeadingHeight);
        const bool headSelected = m_selectedColumns.contains(c);
        painter.fillRect(headRect, headSelected ? highlight : headingFill);
        painter.setPen(headSelected ? Qt::white : Qt::black);
        // The 4 pixels are the 2 pixel margins on both sides: a column 64 wide wraps its heading
        // at 60.
        const QStringList wrapped = WrapHeading(m_columns[c].heading, metrics, std::max(0, w - 4));
        // A heading wider than its column shows its beginning, as cells do, rather than a
        // middle part cut on both sides.
        bool fits = true;
        for (const QString &line : wrapped)
            fits = fits && metrics.horizontalAdvance(line) <= w - 4;
        painter.drawText(fits ? headRect : headRect.adjusted(2, 0, -2, 0),
                         fits ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter), wrapped.join(u'\n'));
        int y = HeadingHeight;
        for (int r = 0; r < RowCount(); ++r) {
            const int h = m_rowHeights[r];
            const QRect cellRect(x, y, w, h);
            const bool selected = IsSelected(c, r);
            painter.fillRect(cellRect, selected ? highlight : QColor(Qt::white));
            painter.setPen(selected ? Qt::white : Qt::black);
            painter.drawText(cellRect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, m_cells[r][c]);
            y += h;
        }
        x += w;
    }

    // The lines come after the fills, which would otherwise cover them.
    painter.setPen(gridPen);
    const int right = TotalWidth();
    const int bottom = TotalHeight();
    x = RowBarWidth();
    painter.drawLine(x, 0, x, bottom);
    for (int c : VisibleColumns()) {
        x += m_columns[c].width;
        // The line takes the column's last pixel, x 63 for a first column 64 wide without a row
        // bar, so the next column's area starts untouched.
        painter.drawLine(x - 1, 0, x - 1, bottom);
    }
    int y = 0;
    painter.drawLine(RowBarWidth(), 0, right, 0);
    y = HeadingHeight;
    painter.drawLine(RowBarWidth(), y - 1, right, y - 1);
    for (int r = 0; r < RowCount(); ++r) {
        y += m_rowHeights[r];
        painter.drawLine(RowBarWidth(), y - 1, right, y - 1);
    }
    painter.restore();
}
