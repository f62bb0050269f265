/*
 * Keeps widgets hosted in table cells lined up with those cells. The header signals and the
 * overridden view methods all lead to PlaceControls, which walks the whole table and gives each
 * control its cell's rectangle or hides it. The event filter covers controls shown or moved from
 * elsewhere, and m_placing tells those events from the ones PlaceControls causes itself.
 */
#include "platform/ui/string_grid_cont.h"

#include <QEvent>
#include <QHeaderView>

TStringGridCont::TStringGridCont(QWidget *parent) : QTableWidget(parent)
{
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        connect(header, &QHeaderView::sectionResized, this, [this] { PlaceControls(); });
        connect(header, &QHeaderView::sectionMoved, this, [this] { PlaceControls(); });
    }
}

void TStringGridCont::SetCellControl(int row, int column, QWidget *control)
{
    setCellWidget(row, column, control);
    // Installed after setCellWidget, so what that call shows or moves is put right by
    // PlaceControls below, not by the filter.
    if (control)
        control->installEventFilter(this);
    PlaceControls();
}

void TStringGridCont::HideControl(QWidget *control)
{
    // The focus goes to the grid without the view scrolling back to the control's cell.
    QWidget *focused = window()->focusWidget();
    // The focus may sit in a child of the control, which disappears together with it.
    if (focused && (focused == control || control->isAncestorOf(focused))) {
        const bool scroll = hasAutoScroll();
        setAutoScroll(false);
        setFocus(Qt::OtherFocusReason);
        setAutoScroll(scroll);
    }
    control->hide();
}

bool TStringGridCont::CellInView(int row, int column) const
{
    const QRect cell = visualRect(model()->index(row, column));
    // A partly visible cell counts as in view, so its control stays shown.
    return cell.isValid() && cell.intersects(viewport()->rect());
}

void TStringGridCont::PlaceControls()
{
    // Placing and showing a control sends it Move and Show events; without the flag the filter
    // would search the whole table for each of them.
    m_placing = true;
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column) {
            QWidget *control = cellWidget(row, column);
            if (!control)
                continue;
            if (!CellInView(row, column)) {
                HideControl(control);
                continue;
            }
            control->setGeometry(visualRect(model()->index(row, column)));
            control->show();
        }
    m_placing = false;
}

bool TStringGridCont::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_placing && (event->type() == QEvent::Show || event->type() == QEvent::Move))
        for (int row = 0; row < rowCount(); ++row)
            for (int column = 0; column < columnCount(); ++column)
                if (cellWidget(row, column) == watched && !CellInView(row, column)) {
                    HideControl(static_cast<QWidget *>(watched));
                    // The event still reaches the control; only its visibility was changed.
                    return false;
                }
    return QTableWidget::eventFilter(watched, event);
}

void TStringGridCont::scrollContentsBy(int dx, int dy)
{
    // The base class goes first, because PlaceControls reads cell positions that are right only
    // after the scroll.
    QTableWidget::scrollContentsBy(dx, dy);
    PlaceControls();
}

void TStringGridCont::updateGeometries()
{
    QTableWidget::updateGeometries();
    PlaceControls();
}

void TStringGridCont::updateEditorGeometries()
{
    QTableWidget::updateEditorGeometries();
    PlaceControls();
}
