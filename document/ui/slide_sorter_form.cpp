/*
 * Shows the pages of a slide manager as thumbnails in a table, using two table rows for a line of
 * pages: pictures above, captions below. Page i has its picture at row 2 * (i / m_columns), column
 * i % m_columns. Reload and InsertThumbnail render pages into m_thumbnails, and FillGrid rebuilds
 * the cells from there, so a resize renders no page again. Mouse, keyboard and SelectPage all move
 * the selection through CurrentCellMoved, which reports it to OnPageSelected.
 */
#include "document/ui/slide_sorter_form.h"

#include "document/slide.h"
#include "document/slide_manager.h"
#include "foundation/options/printer_options.h"

#include <QHeaderView>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
constexpr int kPictureRowHeight = 100;
constexpr int kFrameWidth = 10;

// The thumbnail scaled into the cell's icon, in its middle.
QPixmap CentredIn(const QImage &thumbnail, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    // A 200 by 100 thumbnail in a 92 by 92 icon is scaled to 92 by 46 and drawn 23 pixels down,
    // with transparent strips above and below.
    const QImage scaled = thumbnail.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&pixmap);
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return pixmap;
}
} // namespace

TSlideSorterForm::TSlideSorterForm(tslidemanager &pages, QWidget *parent) : QWidget(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("TSlideSorterForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdSorter"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(kPictureRowHeight);
    layout->addWidget(m_grid);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { CurrentCellMoved(row, column); });
    // A click on the cell that is already current sends no currentCellChanged, so clicks are
    // handled as well.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) { CurrentCellMoved(row, column); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TSlideSorterForm::CellDoubleClicked);
    Reload();
}

QImage TSlideSorterForm::MakeThumbnail(int32_t index) const
{
    QPicture picture;
    m_pages.getslide(index)->DrawToMetafile(picture, true);
    const QRect bounds = picture.boundingRect();
    // The image is at least 1 by 1, because an empty QImage cannot be painted on. The picture's
    // bounds need not begin at 0, 0; drawing it at minus their top left corner moves it to the
    // image's origin.
    QImage image(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(-bounds.topLeft(), picture);
    QPen pen(Qt::black, kFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen of 10 centred on a rectangle 5 pixels in lies along the image's edge.
    painter.drawRect(QRectF(image.rect()).adjusted(kFrameWidth / 2.0, kFrameWidth / 2.0, -kFrameWidth / 2.0,
                                                   -kFrameWidth / 2.0));
    return image;
}

void TSlideSorterForm::Reload()
{
    // The earlier state is put back at the end, so a caller that had switched updates off keeps
    // them off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    m_thumbnails.clear();
    const TPrinterOptionsV2 *options = m_pages.GetPrinterOptions();
    m_columns = options && options->orientation == poLandscape ? 5 : 7;
    for (int32_t i = 0; i < m_pages.GetSlideCount(); ++i)
        m_thumbnails.push_back(MakeThumbnail(i));
    FillGrid();
    setUpdatesEnabled(updates);
}

void TSlideSorterForm::SetRowCount()
{
    const int pages = ThumbnailCount();
    // Rounds up: 15 pages in 7 columns give (15 + 6) / 7 = 3 pairs, so 6 table rows. No pages give
    // no rows.
    const int pairs = (pages + m_columns - 1) / m_columns;
    m_grid->setColumnCount(m_columns);
    m_grid->setRowCount(2 * pairs);
    for (int pair = 0; pair < pairs; ++pair) {
        m_grid->setRowHeight(2 * pair, kPictureRowHeight);
        m_grid->setRowHeight(2 * pair + 1, fontMetrics().height() + 6);
    }
}

void TSlideSorterForm::FillGrid()
{
    // Read before clearContents, which deletes the items that the selection is read from.
    const int selected = GetSelectedPage();
    // With the grid's signals blocked, rebuilding the cells and restoring the current one does not
    // report a page selection.
    QSignalBlocker block(m_grid);
    m_grid->clearContents();
    SetRowCount();
    // The lower limits keep column and icon sizes positive while the widget is very narrow. A
    // width of 700 with 7 columns gives columns of 100 and icons of 92 by 92.
    const int columnWidth = std::max(width() / m_columns, 20);
    for (int column = 0; column < m_columns; ++column)
        m_grid->setColumnWidth(column, columnWidth);
    const QSize icon(std::max(columnWidth - 8, 8), kPictureRowHeight - 8);
    m_grid->setIconSize(icon);
    for (int i = 0; i < ThumbnailCount(); ++i) {
        const int row = 2 * (i / m_columns), column = i % m_columns;
        auto *picture = new QTableWidgetItem;
        picture->setData(Qt::DecorationRole, CentredIn(m_thumbnails[size_t(i)], icon));
        picture->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row, column, picture);
        auto *caption = new QTableWidgetItem(QStringLiteral("Page ") + QString::number(i + 1));
        caption->setTextAlignment(Qt::AlignCenter);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row + 1, column, caption);
    }
    if (selected >= 0 && selected < ThumbnailCount()) {
        m_grid->setCurrentCell(2 * (selected / m_columns), selected % m_columns);
    }
}

void TSlideSorterForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FillGrid();
}

void TSlideSorterForm::InsertThumbnail(int32_t index)
{
    const int before = ThumbnailCount();
    index = std::clamp(index, 0, before);
    // The page is drawn from the manager under the same index, so it must already be there when
    // this is called. An index equal to the old count appends.
    m_thumbnails.insert(m_thumbnails.begin() + index, MakeThumbnail(index));
    FillGrid();
    SelectPage(index);
}

void TSlideSorterForm::RemoveThumbnail(int32_t index)
{
    if (index < 0 || index >= ThumbnailCount())
        return;
    const int32_t selected = GetSelectedPage();
    m_thumbnails.erase(m_thumbnails.begin() + index);
    // The position is kept: with index 2 selected, removing index 2 selects the page that moves
    // into its place. Removing the sole page gives -1, which SelectPage takes as no selection.
    int32_t next = selected;
    if (selected >= ThumbnailCount())
        next = ThumbnailCount() - 1; // the last page was selected: the one before, or none
    {
        // The old selection is dropped silently, so that FillGrid finds none to restore and the
        // one report comes from SelectPage.
        QSignalBlocker block(m_grid);
        m_grid->setCurrentCell(-1, -1);
        m_grid->clearSelection();
    }
    FillGrid();
    SelectPage(next);
}

int32_t TSlideSorterForm::GetSelectedPage() const
{
    const QList<QTableWidgetItem *> selected = m_grid->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = m_grid->row(selected.first()), column = m_grid->column(selected.first());
    // Integer division gives a picture row and its caption row the same page: with 7 columns, rows
    // 2 and 3 at column 2 both give 1 * 7 + 2 = 9.
    return (row / 2) * m_columns + column;
}

void TSlideSorterForm::SelectPage(int32_t index)
{
    // An index outside the pages clears the selection and reports -1, and this is also how an
    // empty sorter is announced.
    if (index < 0 || index >= ThumbnailCount()) {
        QSignalBlocker block(m_grid);
        m_grid->setCurrentCell(-1, -1);
        m_grid->clearSelection();
        if (OnPageSelected)
            OnPageSelected(-1);
        return;
    }
    CurrentCellMoved(2 * (index / m_columns), index % m_columns);
}

void TSlideSorterForm::CurrentCellMoved(int row, int column)
{
    // setCurrentCell below sends currentCellChanged, which calls this method again; m_moving ends
    // that inner call at once, so one move gives one report.
    if (m_moving || row < 0 || column < 0)
        return;
    const int pages = ThumbnailCount();
    if (pages == 0)
        return;
    // A caption stands for the thumbnail above it; a cell past the last page for the last.
    row -= row % 2;
    // With 9 pages in 7 columns, row 2 and column 5 would be index 12, so the cell becomes row 2,
    // column 1, which is index 8.
    if ((row / 2) * m_columns + column >= pages) {
        row = 2 * ((pages - 1) / m_columns);
        column = (pages - 1) % m_columns;
    }
    m_moving = true;
    m_grid->setCurrentCell(row, column);
    // The current cell and the selection are separate things in Qt. Selecting the picture item by
    // hand leaves it as the one selected item, which GetSelectedPage relies on when it takes the
    // first.
    m_grid->clearSelection();
    if (QTableWidgetItem *item = m_grid->item(row, column))
        item->setSelected(true);
    m_moving = false;
    if (OnPageSelected)
        OnPageSelected(GetSelectedPage());
}

void TSlideSorterForm::CellDoubleClicked(int row, int column)
{
    // Unlike a single click, a double click on a caption or on a cell past the last page is
    // ignored and not moved to a nearby page.
    if (row < 0 || column < 0 || row % 2 != 0)
        return;
    const int32_t index = (row / 2) * m_columns + column;
    if (index < ThumbnailCount() && OnPageChosen)
        OnPageChosen(*this, index);
}
