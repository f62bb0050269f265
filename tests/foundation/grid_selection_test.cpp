/*
 * Checks how a grid's selection becomes tab-separated lines and row numbers, plus the bounds of a
 * control list and the scroll width of a list box. GridSelectionToLines is tested through a
 * QTableView with a 3 by 3 model and through a TGridSelectionSource, whose callbacks supply
 * visibility and text without a widget. Lines are appended to the caller's list. The widget tests
 * need a QApplication, so they call App first, directly or through WithApp.
 */
#include "foundation/grid_selection_lines.h"
#include "foundation/ui/grid_selection.h"
#include "foundation/ui/control_list.h"

#include <QApplication>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Other widget tests of this program may have made the application already.
void App()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "test_foundation";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        static QApplication app(argc, argv);
}

// Constructed before the fixture's widgets.
struct WithApp
{
    WithApp() { App(); }
};

// Base classes are constructed before members, so WithApp makes the application before view, a
// widget, is built.
struct GridFixture : ::testing::Test, WithApp
{
    GridFixture()
    {
        model.setHorizontalHeaderLabels({"Name", "Count", "Mean"});
        const char *cells[3][3] = {{"", "10", "1.5"}, {"b", "20", "2.5"}, {"c", "", "3.5"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QString::fromLatin1(cells[r][c])));
        view.setModel(&model);
    }
    void SelectRange(int top, int left, int bottom, int right)
    {
        view.selectionModel()->select(QItemSelection(model.index(top, left), model.index(bottom, right)),
                                      QItemSelectionModel::ClearAndSelect);
    }
    // Declared before view, so that the view is destroyed first, while its model still exists.
    QStandardItemModel model;
    QTableView view;
};

// The bounds of a control list are those of its controls in their parents' coordinates
// (right and bottom exclusive); an empty list leaves the caller's rectangle alone.
TEST(ControlList, BoundsRectCoversEveryControl)
{
    App();
    QWidget parent;
    // Declared after parent, so they are destroyed first and leave its child list; parent would
    // otherwise delete objects on the stack.
    QWidget a(&parent), b(&parent);
    a.setGeometry(10, 20, 30, 40);
    b.setGeometry(50, 5, 10, 10);

    tcontrollist list;
    EXPECT_EQ(tcontrollist::AddToList(list, &a), 0);
    EXPECT_EQ(tcontrollist::AddToList(list, &b), 1);
    EXPECT_EQ(list.GetControl(1), &b);

    TRect bounds = TRect::FromLTRB(-1, -1, -1, -1);
    tcontrollist::ControlsBoundsRect(list, bounds);
    // The controls span 10 to 40 by 20 to 60 and 50 to 60 by 5 to 15. The -1 start values are
    // replaced, not merged, or left and top would stay at -1.
    EXPECT_EQ(bounds, TRect::FromLTRB(10, 5, 60, 60));

    tcontrollist empty;
    TRect untouched = TRect::FromLTRB(1, 2, 3, 4);
    tcontrollist::ControlsBoundsRect(empty, untouched);
    EXPECT_EQ(untouched, TRect::FromLTRB(1, 2, 3, 4));
}

} // namespace

TEST_F(GridFixture, RangeWithHeaderKeepsEmptyCells)
{
    SelectRange(0, 0, 1, 2);
    QStringList lines;
    GridSelectionToLines(view, true, &lines);
    // The empty first cell still gets its tab, which keeps later values under their titles.
    EXPECT_EQ(lines, QStringList({"Name\tCount\tMean", "\t10\t1.5", "b\t20\t2.5"}));
}

TEST_F(GridFixture, HiddenColumnsLeftOutOfTitlesAndValues)
{
    view.setColumnHidden(1, true);
    SelectRange(1, 0, 2, 2);
    QStringList lines;
    GridSelectionToLines(view, true, &lines);
    EXPECT_EQ(lines, QStringList({"Name\tMean", "b\t2.5", "c\t3.5"}));
}

TEST_F(GridFixture, WholeColumnsCopyEveryRow)
{
    view.selectColumn(1);
    QStringList lines{"before"};
    GridSelectionToLines(view, false, &lines);
    EXPECT_EQ(lines, QStringList({"before", "10", "20", ""}));
    GridSelectionToLines(view, false, nullptr); // no list: nothing
}

TEST_F(GridFixture, NoSelectionAppendsNothing)
{
    view.selectionModel()->clear();
    QStringList lines;
    // Even with the header asked for, no title line is written.
    GridSelectionToLines(view, true, &lines);
    EXPECT_TRUE(lines.isEmpty());
}

// The rule itself, over any grid: a model of 3 rows and 4 columns, column 2 hidden.
TEST(GridSelectionLines, WholeColumnsOrABlockOverVisibleColumns)
{
    TGridSelectionSource grid;
    grid.rowCount = 3;
    grid.columnCount = 4;
    grid.columnVisible = [](int c) { return c != 2; };
    // A negative row asks for the column's title. A cell's text is its row then its column, so 13
    // is row 1, column 3.
    grid.cell = [](int c, int r) { return r < 0 ? QStringLiteral("H%1").arg(c) : QStringLiteral("%1%2").arg(r).arg(c); };

    struct Case
    {
        const char *what;
        QList<int> columns;
        QRect block;
        bool header;
        QStringList lines;
    };
    // In a QRect x is the column and y the row, and one built from two points includes both
    // corners. The block from (3, 2) to (9, 9) thus meets the grid only in cell 23.
    const Case cases[] = {
        {"columns in display order, the hidden one left out", {3, 0, 2}, {}, true, {"H0\tH3", "00\t03", "10\t13", "20\t23"}},
        {"columns win over a block", {1}, QRect(0, 0, 2, 2), false, {"01", "11", "21"}},
        {"a block's visible columns", {}, QRect(QPoint(1, 1), QPoint(3, 2)), true, {"H1\tH3", "11\t13", "21\t23"}},
        {"a block beyond the grid is cut to it", {}, QRect(QPoint(3, 2), QPoint(9, 9)), false, {"23"}},
        {"nothing selected", {}, {}, true, {}},
    };
    for (const Case &c : cases) {
        grid.selectedColumns = c.columns;
        grid.block = c.block;
        QStringList lines;
        GridSelectionToLines(grid, c.header, &lines);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
    GridSelectionToLines(grid, true, nullptr); // no list: nothing
}

TEST_F(GridFixture, SelectedRowsOrCurrentRow)
{
    EXPECT_EQ(GridSelectedRow(view), 0);
    QList<int> rows;
    GridSelectedRows(view, rows);
    EXPECT_TRUE(rows.isEmpty());

    view.selectionModel()->setCurrentIndex(model.index(2, 0), QItemSelectionModel::NoUpdate);
    // Row numbers start at 1 and 0 means none. With nothing selected the current row counts, index
    // 2 giving 3.
    EXPECT_EQ(GridSelectedRow(view), 3);

    view.selectionModel()->select(model.index(1, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The selection wins over the current row, still 3, and the list comes out in ascending order
    // although row 2 was selected first.
    EXPECT_EQ(GridSelectedRow(view), 1);
    GridSelectedRows(view, rows);
    EXPECT_EQ(rows, QList<int>({1, 2}));
}

TEST(FitListBoxScrollWidth, WidestItemPlusFifteen)
{
    App();
    QListWidget list;
    // An empty list gets 0, without the 15 added to a text's width.
    EXPECT_EQ(FitListBoxScrollWidth(list), 0);
    list.addItems({"a", "a much longer item text", "mid"});
    const int widest = QFontMetrics(list.font()).horizontalAdvance("a much longer item text");
    EXPECT_EQ(FitListBoxScrollWidth(list), widest + 15);
}
