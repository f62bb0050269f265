#pragma once

// The page sorter: every page of a layout as a thumbnail in a grid, shown by the layout
// window in place of the current page. Rows come in pairs: the thumbnails, then their
// captions "Page " + number. N columns: 5 for a landscape layout, 7 for a portrait one.
// Page i (from 0) sits at row 2 × (i div N), column i mod N; its caption one row below.

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

class QTableWidget;
class tslidemanager;

class TSlideSorterForm : public QWidget
{
    Q_OBJECT

public:
    // Called with the page index of a thumbnail double-clicked.
    using TPageChosen = std::function<void(TSlideSorterForm &sorter, int32_t index)>;

    // Loads every page's thumbnail.
    explicit TSlideSorterForm(tslidemanager &pages, QWidget *parent = nullptr);

    TPageChosen OnPageChosen;
    // Called when the selection moves to another page (index -1: none).
    std::function<void(int32_t index)> OnPageSelected;

    // Every thumbnail made again, with redrawing locked meanwhile.
    void Reload();
    // The thumbnail of the page now at index, inserted there; the new page is selected.
    void InsertThumbnail(int32_t index);
    // The thumbnail taken out; a selected last page passes the selection to the one before
    // (none when it was the only page).
    void RemoveThumbnail(int32_t index);
    // The page of the selected cell, or -1.
    int32_t GetSelectedPage() const;
    // index -1 selects no cell.
    void SelectPage(int32_t index);

    int Columns() const { return m_columns; }
    int ThumbnailCount() const { return int(m_thumbnails.size()); }
    const QImage &Thumbnail(int index) const { return m_thumbnails.at(size_t(index)); }
    QTableWidget *Grid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage MakeThumbnail(int32_t index) const;
    void FillGrid();
    void SetRowCount();
    void CurrentCellMoved(int row, int column);
    void CellDoubleClicked(int row, int column);

    tslidemanager &m_pages;
    QTableWidget *m_grid = nullptr;
    std::vector<QImage> m_thumbnails;
    int m_columns = 7;
    bool m_moving = false;
};
