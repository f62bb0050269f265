#pragma once

// A string grid whose cells may host controls: each control sits over its cell at the cell's
// size, and is hidden while its cell is out of view (after scrolling, resizing or moving
// rows and columns), shown again at the cell's new place when it comes back.

#include <QTableWidget>

class TStringGridCont : public QTableWidget
{
public:
    explicit TStringGridCont(QWidget *parent = nullptr);

    // The grid takes the control over.
    void SetCellControl(int row, int column, QWidget *control);
    QWidget *CellControl(int row, int column) const { return cellWidget(row, column); }
    // Every hosted control placed over its cell, or hidden when that is not on screen.
    void PlaceControls();

protected:
    // The view places its cell widgets itself at times: a control shown or moved there while
    // its cell is out of view is hidden again.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void updateEditorGeometries() override;

private:
    bool CellInView(int row, int column) const;
    void HideControl(QWidget *control);
    bool m_placing = false;
};
