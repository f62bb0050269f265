/*
 * Checks that a widget placed in a grid cell follows the cell: hidden when the cell scrolls out of
 * view, shown again at its place when it returns, and resized with its column. Events are
 * processed after each change so that pending layout and scrolling are done before the checks.
 */
#include "platform/ui/string_grid_cont.h"

#include <QApplication>
#include <QLineEdit>
#include <QHeaderView>
#include <QScrollBar>
#include <gtest/gtest.h>

TEST(StringGridCont, AHostedControlHidesWhileItsCellIsOutOfView)
{
    TStringGridCont grid;
    // 60 rows of 30 pixels make 1800, far more than the 200 pixel high grid, so row 1 can scroll
    // out of sight.
    grid.verticalHeader()->setDefaultSectionSize(30);
    grid.setRowCount(60);
    grid.setColumnCount(3);
    grid.resize(300, 200);
    auto *edit = new QLineEdit;
    grid.SetCellControl(1, 1, edit);
    grid.show();
    QApplication::processEvents();
    // Worked out anew on each call, as scrolling and resizing move the cell.
    const auto cell = [&] { return grid.visualRect(grid.model()->index(1, 1)); };
    ASSERT_TRUE(edit->isVisible());
    // A control with the focus hides too, without the grid scrolling back to it.
    edit->setFocus();
    EXPECT_EQ(edit->geometry(), cell());

    grid.verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    // Confirms that the focused control did not pull the grid back.
    ASSERT_EQ(grid.verticalScrollBar()->value(), 40);
    QApplication::processEvents();
    EXPECT_FALSE(edit->isVisible()) << grid.verticalScrollBar()->value() << " " << cell().y() << " "
                                    << grid.viewport()->height() << " " << grid.rowHeight(0) << " max " << grid.verticalScrollBar()->maximum()
                                    << " " << grid.verticalScrollMode();

    grid.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->geometry(), cell());

    // A wider column takes the control with it.
    grid.setColumnWidth(1, 150);
    QApplication::processEvents();
    EXPECT_EQ(edit->geometry(), cell());
    EXPECT_EQ(edit->width(), cell().width());
    EXPECT_EQ(grid.CellControl(1, 1), edit);
}
