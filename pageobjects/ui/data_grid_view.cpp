/*
 * Shows the grid's model in two synchronised tables: the main view and, laid over its left edge, a
 * second view that displays column 0 alone. Both share one model and one selection model, and
 * their vertical scroll bars drive each other. Scrolling and selecting are written back to the
 * grid through SetTopRow and SetSelection, and a model reset makes SizesChanged read fonts and
 * sizes again. Rows count from 1 in the grid and from 0 in the view, so conversions add or
 * subtract one.
 */
#include "pageobjects/ui/data_grid_view.h"

#include "pageobjects/data_core_form.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

TDataGridView::TDataGridView(Tdatacoreform &grid, QWidget *parent) : QTableView(parent), m_grid(&grid)
{
    setObjectName(QStringLiteral("grdData"));
    setModel(&grid.Model());
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ContiguousSelection);
    // With scrolling per item the scroll bar's value is the index of the top row; ScrollToRow and
    // the top-row hand-back depend on that.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed heights: the view never asks the model for a row's size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);

    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("grdDataFixed"));
    m_frozen->setModel(&grid.Model());
    // Has to follow setModel, which gives a view a fresh selection model. Sharing the main view's
    // makes a selection in either table appear in both.
    m_frozen->setSelectionModel(selectionModel());
    // Keyboard input stays with the main view when the frozen column is clicked.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(NoEditTriggers);
    m_frozen->setSelectionMode(ContiguousSelection);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(ScrollPerItem);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    viewport()->stackUnder(m_frozen);

    // The frozen column follows the main view; its own range may lag behind its layout, so
    // it takes the main view's range first (a clamped value would pull the view back).
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        QScrollBar *frozen = m_frozen->verticalScrollBar();
        if (frozen->maximum() < value)
            frozen->setRange(0, verticalScrollBar()->maximum());
        frozen->setValue(value);
    });
    // The way back, for scrolling that starts over the frozen column. The two connections do not
    // circle, because a scroll bar signals only when its value really changes.
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_grid)
            m_grid->SetTopRow(value + 1);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TDataGridView::HandBackSelection);
    connect(&grid.Model(), &QAbstractItemModel::modelReset, this, &TDataGridView::SizesChanged);
    SizesChanged();
    // Last, because the reachable scroll range depends on the row heights just set.
    ScrollToRow(grid.TopRow());
}

TDataGridView::~TDataGridView() = default;

// A null object or one of another class fails the cast and yields nullptr.
QWidget *TDataGridView::Make(QObject *object, QWidget *parent)
{
    auto *grid = qobject_cast<Tdatacoreform *>(object);
    return grid ? new TDataGridView(*grid, parent) : nullptr;
}

void TDataGridView::SizesChanged()
{
    if (!m_grid)
        return;
    QFont font = m_grid->GridFont();
    setFont(font);
    horizontalHeader()->setFont(font);
    m_frozen->setFont(font);
    m_frozen->horizontalHeader()->setFont(font);
    // The minimum first: a default below it would be raised to it.
    for (QHeaderView *header : {verticalHeader(), m_frozen->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setDefaultSectionSize(m_grid->RowHeight());
    }
    for (QHeaderView *header : {horizontalHeader(), m_frozen->horizontalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setDefaultSectionSize(qMax(1, m_grid->ColumnWidth()));
    }
    // Repeated after each reset, since the model may then have other columns.
    for (int c = 1; c < m_grid->ColCount(); ++c)
        m_frozen->setColumnHidden(c, true);
    PlaceFrozen();
}

void TDataGridView::PlaceFrozen()
{
    const int width = columnWidth(0);
    m_frozen->setColumnWidth(0, width);
    // Covers the header as well as the rows: a viewport of 400 under a header of 24 gives a height
    // of 424. The equal header height set below keeps the rows of both tables level.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width,
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void TDataGridView::ScrollToRow(int32_t row)
{
    if (!m_grid || m_grid->RowCount() == 0)
        return;
    // An empty grid has returned already, as its bounds of 1 and 0 would be reversed. For 1000
    // rows, row 0 becomes 1 and row 5000 becomes 1000.
    const int32_t target = qBound<int32_t>(1, row, m_grid->RowCount());
    // The scroll range as the view stands now, not as it was last laid out.
    updateGeometries();
    verticalScrollBar()->setValue(target - 1);
    // Reads back the position reached: with a scroll maximum of 980, asking for row 995 stores
    // 981. The explicit call is also needed because setValue sends no signal when the value stays
    // the same.
    m_grid->SetTopRow(verticalScrollBar()->value() + 1);
}

void TDataGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    PlaceFrozen();
}

void TDataGridView::updateGeometries()
{
    QTableView::updateGeometries();
    // The base class can call this while the constructor is still setting up the main view, before
    // the frozen table exists.
    if (m_frozen)
        PlaceFrozen();
}

void TDataGridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The frozen column never scrolls sideways out from under itself.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}

void TDataGridView::HandBackSelection()
{
    if (!m_grid)
        return;
    // From the selection's ranges: a million selected cells are never listed one by one.
    const int rows = model()->rowCount();
    QList<int> columns;
    QRect block;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        if (!range.isValid())
            continue;
        // A range over all rows counts as whole columns. In a table of 100 rows, rows 0 to 99 of
        // columns 2 to 4 add 2, 3 and 4, each once.
        if (range.top() == 0 && range.bottom() == rows - 1) {
            for (int c = range.left(); c <= range.right(); ++c)
                if (!columns.contains(c))
                    columns << c;
        } else {
            // Columns are x and rows are y, both from 0 and inclusive. Several partial ranges
            // merge into their bounding rectangle, which may take in cells between them that are
            // not selected.
            block = block.united(QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom())));
        }
    }
    std::sort(columns.begin(), columns.end());
    // Whole columns take precedence, so the grid receives either columns or a block. An empty
    // selection hands back an empty list and a null rectangle.
    if (!columns.isEmpty())
        block = QRect();
    m_grid->SetSelection(columns, block);
}
