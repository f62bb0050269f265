#pragma once

// The event grid edited in place: a table over the grid's own model, with fixed row heights
// (nothing is measured per row, so a million events scroll as fast as ten) and the "Cell #"
// column frozen at the left. The view hands its first shown row and its selection back to the
// grid, whose page picture and copy commands follow them.

#include <QPointer>
#include <QTableView>

class Tdatacoreform;

class TDataGridView : public QTableView
{
    Q_OBJECT

public:
    TDataGridView(Tdatacoreform &grid, QWidget *parent = nullptr);
    ~TDataGridView() override;

    // Shows the row (1-based) at the top.
    void ScrollToRow(int32_t row);
    QTableView *FrozenColumn() const { return m_frozen; }

    // The page-object registry's in-place editor of a grid (nullptr for another object).
    static QWidget *Make(QObject *object, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    void SizesChanged();
    void PlaceFrozen();
    void HandBackSelection();

    QPointer<Tdatacoreform> m_grid;
    QTableView *m_frozen = nullptr;
};
