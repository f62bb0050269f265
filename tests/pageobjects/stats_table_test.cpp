// The statistics table's base: zoomed font, sizing to its cells, the selection as text and
// as a picture, its link to the plot, and the column widths and row heights on its stream.

#include "document/in_place_selection.h"
#include "pageobjects/stats_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/streaming/component_stream.h"
#include "support/fake_layout.h"
#include "support/object_stream_bytes.h"

#include <QFontMetrics>
#include <QMimeData>
#include <QPicture>
#include <gtest/gtest.h>

#include <limits>

namespace {

// A table with three columns, as a kind makes them at creation.
class TTestStatsTable : public TStatsCoreForm
{
public:
    TTestStatsTable() : TStatsCoreForm(ct_Stats1D)
    {
        // The columns exist before any stream is read, so loading sets widths on columns that are
        // already there.
        m_grid.SetColCount(3);
        m_grid.Column(0).heading = QStringLiteral("Marker");
        m_grid.Column(1).heading = QStringLiteral("% of gated cells");
        m_grid.Column(2).heading = QStringLiteral("Median");
        // The mouse tests build on this: y 5 lies in the heading, and the first row starts at y
        // 40.
        m_grid.HeadingHeight = 40;
    }
    QString ClassName() const override { return QStringLiteral("TTestStatsTable"); }
    std::unique_ptr<TOptionRecord> CopyKindOptions() const override
    {
        auto copy = std::make_unique<tDisplayStatsOptions>();
        copy->Assign(DisplayStatsOptions());
        return copy;
    }
    // This table has no options beyond the display options, so there is nothing to put back.
    void RestoreKindOptions(const TOptionRecord &) override {}
    TPopupMenu PopupMenu() override { return {}; }
    void PreviewFormat(const IStatsFormatDialog &dialog) override { ApplyFormat(dialog); }

protected:
    std::unique_ptr<TStatsCoreForm> CreateBlank() const override { return std::make_unique<TTestStatsTable>(); }
    // Borrows the undo item of the 1D kind, which matches the ct_Stats1D passed to the base.
    std::unique_ptr<TUndoStatsOptionsChange> NewOptionsUndo() const override
    {
        return std::make_unique<tUndo1DStatsOptionsChange>();
    }
    // Left empty on purpose of the tests' rows: cells written by FillRows must survive the rebuild
    // that painting causes.
    void RefillGrid() override {}
};

// Sets the row count first so that the cells exist. A row may be shorter than the grid, as in
// StreamedTable, and leaves the remaining columns alone.
void FillRows(TStatsCoreForm &table, const QList<QStringList> &rows)
{
    table.Grid().SetRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            table.Grid().SetCell(c, r, rows[r][c]);
}

tDisplayStatsOptions Display(int points, bool autosize)
{
    tDisplayStatsOptions d;
    d.statFont.SetSize(points);
    d.autosize = autosize;
    return d;
}

TEST(StatsTable, ZoomedFontRoundsHalfToEven)
{
    struct Case { int zoom; int points; };
    // The expected size is points x zoom / 100, rounded: 8 x 1.10 = 8.8 gives 9, and 8 x 0.50
    // gives 4.
    for (const Case c : {Case{100, 8}, Case{150, 12}, Case{125, 10}, Case{110, 9}, Case{50, 4}}) {
        TTestStatsTable table;
        table.SetDisplayStatsOptions(Display(8, false));
        table.Setzoom(c.zoom);
        EXPECT_EQ(table.ZoomedFontSize(), c.points) << "zoom " << c.zoom;
        EXPECT_EQ(table.GridFont().pointSize(), c.points) << "zoom " << c.zoom;
    }
    // 8 x 1.5625 = 12.5 goes to the even 12, 9 x 1.5 = 13.5 to 14.
    TTestStatsTable a;
    a.SetDisplayStatsOptions(Display(8, false));
    a.Setzoom(15625 / 100);
    EXPECT_EQ(a.ZoomedFontSize(), 12);
    TTestStatsTable b;
    b.SetDisplayStatsOptions(Display(9, false));
    b.Setzoom(150);
    EXPECT_EQ(b.ZoomedFontSize(), 14);
}

TEST(StatsTable, AutosizeMeasuresLongestHeadingPieceAndCells)
{
    TTestStatsTable table;
    table.SetDisplayStatsOptions(Display(8, true));
    table.SetBounds(TRect(5, 7, 105, 107));
    FillRows(table, {{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("123456.75")},
                     {QStringLiteral("None"), QStringLiteral("97.25"), QStringLiteral("7.0")}});
    // False stands for the automatic call, which works here because the options have autosize on.
    table.AutosizeGrid(false);

    // Measured with the table's own font, so the expected widths hold with whatever font the
    // machine provides.
    const QFontMetrics m(table.GridFont());
    // "% of gated cells" is measured by "gated", the first of its two five-letter pieces.
    const int gated = std::max(m.horizontalAdvance(QStringLiteral("gated")), m.horizontalAdvance(QStringLiteral("97.25")));
    // A column is as wide as the wider of its longest heading piece and its longest cell, plus 10.
    // A heading may wrap at spaces, so the full heading text does not count.
    EXPECT_EQ(table.Grid().Column(1).width, gated + 10);
    EXPECT_EQ(table.Grid().Column(0).width,
              std::max(m.horizontalAdvance(QStringLiteral("Marker")), m.horizontalAdvance(QStringLiteral("None"))) + 10);
    EXPECT_EQ(table.Grid().Column(2).width, m.horizontalAdvance(QStringLiteral("123456.75")) + 10);
    EXPECT_EQ(table.Grid().RowHeight(0), m.height() + 5);

    // Read after the sizing, because the new bounds are worked out from the new widths and
    // heights.
    const int w = table.Grid().TotalWidth();
    const int h = table.Grid().TotalHeight();
    // Without a container the form gets W + 30 by H + 20, keeping its place.
    EXPECT_EQ(table.BoundsRect(), TRect(5, 7, 5 + w + 30, 7 + h + 20));
}

TEST(StatsTable, AutosizeRunsOnlyWhenAskedAndWithRows)
{
    TTestStatsTable off;
    off.SetDisplayStatsOptions(Display(8, false));
    FillRows(off, {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
    off.AutosizeGrid(false);
    // 64 is the width a column starts with.
    EXPECT_EQ(off.Grid().Column(0).width, 64) << "automatic sizing with autosize off keeps the user's widths";
    // True stands for a request by the user, which is carried out although autosize is off.
    off.AutosizeGrid(true);
    EXPECT_NE(off.Grid().Column(0).width, 64);

    FakeLayout layout;
    // Linked to a layout so that an undo item would have somewhere to go; the count at the end
    // shows that none was recorded.
    TTestStatsTable empty;
    empty.SetNewChild(&layout);
    empty.SetDisplayStatsOptions(Display(8, true));
    const TRect before = empty.BoundsRect();
    // Even a direct request does nothing without rows: the bounds, the widths and the undo list
    // all stay as they were.
    empty.AutosizeGrid(true);
    EXPECT_EQ(empty.BoundsRect(), before);
    EXPECT_EQ(empty.Grid().Column(0).width, 64);
    EXPECT_EQ(layout.undo.Count(), 0);
}

TEST(StatsTable, ResizeModeFollowsAutosize)
{
    TTestStatsTable table;
    // Autosize and dragging by hand exclude each other, since the next automatic sizing would
    // overwrite a dragged width. The tests call ApplyResizeMode after each change of the options.
    table.SetDisplayStatsOptions(Display(8, true));
    table.ApplyResizeMode();
    EXPECT_FALSE(table.CanResizeColumns());
    EXPECT_FALSE(table.CanResizeRows());
    table.SetDisplayStatsOptions(Display(8, false));
    table.ApplyResizeMode();
    EXPECT_TRUE(table.CanResizeColumns());
    EXPECT_TRUE(table.CanResizeRows());
}

TEST(StatsTable, SelectionCopiesAsTabLines)
{
    TTestStatsTable table;
    FillRows(table, {{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("7.0")},
                     {QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("8.0")},
                     {QStringLiteral("3"), QStringLiteral("4.5"), QStringLiteral("9.0")}});
    EXPECT_TRUE(table.SelectedLines().isEmpty()) << "no selection, no text";

    TUserOptions options;
    options.copystatsheader = true;
    table.SetStatsUserOptions(options);

    // The corners are given from right to left: column 2, row 1 to column 1, row 2. The text still
    // comes out in grid order, columns 1 and 2 of rows 1 and 2.
    table.Grid().SelectBlock(2, 1, 1, 2);
    EXPECT_EQ(table.SelectedLines(), (QStringList{QStringLiteral("% of gated cells\tMedian"),
                                                  QStringLiteral("3.5\t8.0"), QStringLiteral("4.5\t9.0")}));
    // Hidden columns are left out of a block.
    table.Grid().Column(1).visible = false;
    // The hidden column drops out of the heading line as well as the cells, so headings and values
    // stay aligned.
    EXPECT_EQ(table.SelectedLines(),
              (QStringList{QStringLiteral("Median"), QStringLiteral("8.0"), QStringLiteral("9.0")}));
    table.Grid().Column(1).visible = true;

    options.copystatsheader = false;
    table.SetStatsUserOptions(options);
    // Also given backwards, from 2 to 0, and selects whole columns, so all three rows are copied.
    // With the heading option off no heading line comes first.
    table.Grid().SelectColumns(2, 0);
    EXPECT_EQ(table.SelectedLines(), (QStringList{QStringLiteral("1\t2.5\t7.0"), QStringLiteral("2\t3.5\t8.0"),
                                                  QStringLiteral("3\t4.5\t9.0")}));
    EXPECT_EQ(table.GetSelectedObjectsText(), QStringLiteral("statistics"));
}

TEST(StatsTable, ForwardedClicksSelectWhatTheCopyGives)
{
    TTestStatsTable table;
    FillRows(table, {{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("7.0")},
                     {QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("8.0")},
                     {QStringLiteral("3"), QStringLiteral("4.5"), QStringLiteral("9.0")}});
    const TStatsGrid &g = table.Grid();
    // Both helpers aim 3 pixels inside a cell. With rows 19 high, row 1 is hit at 40 + 19 + 3 =
    // 62.
    auto xOf = [&](int column) { return g.ColumnLeft(column) + 3; };
    auto yOf = [&](int row) { return g.HeadingHeight + row * g.RowHeight(0) + 3; };

    // A click on a heading selects that column; Shift extends.
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, xOf(2), 5);
    // For a heading the press alone selects; no release is needed.
    EXPECT_EQ(table.SelectedLines(), (QStringList{QStringLiteral("7.0"), QStringLiteral("8.0"), QStringLiteral("9.0")}));
    // Shift keeps column 2 as the anchor and extends to column 1. The text follows the grid, so
    // column 1 comes first although it was clicked last.
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::ShiftModifier, xOf(1), 5);
    EXPECT_EQ(table.SelectedLines().first(), QStringLiteral("2.5\t7.0"));

    // A drag over cells selects the block.
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, xOf(0), yOf(1));
    // The block runs from the cell of the press to the cell of the release, with no mouse moves in
    // between.
    table.ContaineeMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, xOf(1), yOf(2));
    EXPECT_EQ(table.SelectedLines(), (QStringList{QStringLiteral("2\t3.5"), QStringLiteral("3\t4.5")}));
    // A right click changes nothing.
    table.ContaineeMouseDown(nullptr, Qt::RightButton, Qt::NoModifier, xOf(2), 5);
    // Still the two lines of the block; a press that selected column 2 would have given three.
    EXPECT_EQ(table.SelectedLines().size(), 2);
}

TEST(StatsTable, BordersDraggedResizeAColumnOrEveryRowWhileAutosizeIsOff)
{
    TTestStatsTable table;
    table.SetDisplayStatsOptions(Display(8, false));
    table.ApplyResizeMode();
    FillRows(table, {{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("7.0")},
                     {QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("8.0")}});
    TStatsGrid &g = table.Grid();
    // Taken before the drag, because the border moves with the width.
    const int border = g.ColumnLeft(1) + g.Column(1).width; // right border of column 1

    // The column's border, gripped in the heading or in a cell, goes where the release is.
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, border + 1, 10);
    table.ContaineeMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, border + 30, 12);
    // The width grows by the distance between press and release, 30 - 1 = 29, so gripping one
    // pixel beside the border does not make it jump.
    EXPECT_EQ(g.Column(1).width, 64 + 29);
    EXPECT_EQ(g.Column(0).width, 64);
    // A press that grips a border must not select as well.
    EXPECT_FALSE(g.HasSelection());

    // A row's lower border sizes every row.
    const int rowBorder = g.HeadingHeight + g.RowHeight(0);
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, 20, rowBorder - 1);
    table.ContaineeMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, 20, rowBorder + 11);
    // From one pixel above the border to 11 below it is 12 pixels, added to the starting height of
    // 19.
    EXPECT_EQ(g.RowHeight(0), 19 + 12);
    // Only row 0's border was dragged, yet row 1 has the same new height.
    EXPECT_EQ(g.RowHeight(1), 19 + 12);

    // With autosize on the borders cannot be dragged: the press selects instead.
    table.SetDisplayStatsOptions(Display(8, true));
    table.ApplyResizeMode();
    const int widthBefore = g.Column(0).width;
    const int right0 = g.ColumnLeft(0) + widthBefore;
    // One pixel inside column 0 and in its heading. With resizing on this would grip the border;
    // now it counts as a click on the heading.
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, right0 - 1, 5);
    table.ContaineeMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, right0 + 40, 5);
    EXPECT_EQ(g.Column(0).width, widthBefore);
    // The release 41 pixels further right neither resizes nor extends the selection.
    EXPECT_EQ(g.SelectedColumns(), QVector<int>{0});
}

TEST(StatsTable, PressOnSelectedCellsDragsOnlyTheTablesLayoutAndIdentifier)
{
    FakeLayout layout;
    TTestStatsTable table;
    table.SetNewChild(&layout);
    table.SetInternalID(31);
    FillRows(table, {{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("7.0")},
                     {QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("8.0")}});
    const TStatsGrid &g = table.Grid();
    const int y0 = g.HeadingHeight + 5;
    const int y1 = g.HeadingHeight + g.RowHeight(0) + 5;
    // Selects columns 0 and 1 of rows 0 and 1, so that the later press lands inside a selection.
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, 5, y0);
    table.ContaineeMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, g.ColumnLeft(1) + 5, y1);

    std::unique_ptr<QMimeData> dragged;
    // Replaces the real drag by a function that only keeps the data, so the test needs no drag
    // loop.
    SetSelectionDragStarter([&](std::unique_ptr<QMimeData> data) { dragged = std::move(data); });
    // A press inside the selection starts a drag instead of a new selection.
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, g.ColumnLeft(1) + 5, y0);
    // Removed before the first check that could leave the test early, since the function refers to
    // the local dragged.
    SetSelectionDragStarter(nullptr);
    ASSERT_NE(dragged, nullptr);
    // Exactly one format: the cells' text does not travel with the drag. The receiver finds the
    // table by layout and identifier and reads its selection there.
    EXPECT_EQ(dragged->formats(), QStringList{TStatsCoreForm::kSelectionDragFormat});
    IBaseLayout *fromLayout = nullptr;
    int32_t tableId = -1;
    ASSERT_TRUE(TStatsCoreForm::ReadSelectionDragData(*dragged, fromLayout, tableId));
    EXPECT_EQ(fromLayout, &layout);
    EXPECT_EQ(tableId, 31);
    // The drag left the selection for the receiver to read.
    EXPECT_EQ(table.SelectedLines(), (QStringList{QStringLiteral("1\t2.5"), QStringLiteral("2\t3.5")}));

    // Other data are no table's selection; without a starter a press selects.
    QMimeData other;
    // The same digits as the table's identifier, but as plain text, so the format decides and not
    // the content.
    other.setText(QStringLiteral("31"));
    EXPECT_FALSE(TStatsCoreForm::ReadSelectionDragData(other, fromLayout, tableId));
    // The same press as the one that started the drag. With no starter set it selects the single
    // cell under it.
    table.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, g.ColumnLeft(1) + 5, y0);
    EXPECT_EQ(table.SelectedLines(), QStringList{QStringLiteral("2.5")});
}

TEST(StatsTable, FontsOfADamagedLayoutStillDraw)
{
    // An empty font name, the lowest height and a huge zoom, as a damaged layout may hold.
    TTestStatsTable table;
    tDisplayStatsOptions display;
    display.statFont.Name.clear();
    // The lowest 32-bit value has no positive counterpart in 32 bits, and multiplied by the
    // largest zoom it goes far beyond that range. The size must still end between 1 and 1000.
    display.statFont.Height = std::numeric_limits<qint32>::min();
    table.SetDisplayStatsOptions(display);
    table.Setzoom(std::numeric_limits<int32_t>::max());
    table.SetBounds(TRect(0, 0, 200, 80));
    FillRows(table, {{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("7.0")}});
    EXPECT_GE(table.GridFont().pointSize(), 1);
    EXPECT_LE(table.GridFont().pointSize(), 1000);
    QPicture picture;
    EXPECT_NO_THROW(table.getMetafile(picture, nullptr));
    EXPECT_FALSE(table.GridBitmap().isNull());

    // A negative height is a character height in pixels: at 96 dots per inch 11 x 72 / 96 = 8.25,
    // which gives 8 points.
    display.statFont.Height = -11;
    table.SetDisplayStatsOptions(display);
    table.Setzoom(100);
    EXPECT_EQ(table.GridFont().pointSize(), 8);
    // The name in display is still empty here, so the family must come from a fallback.
    EXPECT_FALSE(table.GridFont().family().isEmpty());
}

TEST(StatsTable, PictureIsABitmapOfTheGrid)
{
    TTestStatsTable table;
    // The bitmap takes the table's bounds as its size, 200 by 80, and not the size of the grid.
    table.SetBounds(TRect(0, 0, 200, 80));
    FillRows(table, {{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("7.0")}});
    const QImage image = table.GridBitmap();
    ASSERT_EQ(image.size(), QSize(200, 80));
    // Black grid line at the right edge of the first column, white inside a cell.
    const int x = table.Grid().Column(0).width - 1;
    // y 50 lies in the only row, which runs from 40 to 59, and x is 64 - 1 = 63.
    EXPECT_EQ(image.pixelColor(x, 50), QColor(Qt::black));
    // Three columns of 64 reach to about x 192 and the row ends near y 59, so this corner lies
    // outside the grid and shows the white background.
    EXPECT_EQ(image.pixelColor(199, 79), QColor(Qt::white));
}

TEST(StatsTable, GetForPlotRaisesWithoutAPlot)
{
    FakeLayout layout;
    TTestStatsTable table;
    table.SetNewChild(&layout);
    table.ForPlotID = 12;
    // FindForPlot answers null where getForPlot raises, so code that can do without the plot uses
    // the first.
    EXPECT_EQ(table.FindForPlot(), nullptr);
    try {
        table.getForPlot();
        // FAIL returns from the test, so a missing exception is reported here.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid control found in tStatsCoreForm.getForPlot"));
    }
    // An object that is not a plot does not count either.
    QObject notAPlot;
    // The identifier now leads to an object, but one of the wrong type, and getForPlot must raise
    // just the same.
    layout.plots.insert(12, &notAPlot);
    EXPECT_THROW(table.getForPlot(), Exception);
}

// Gives each width and height a different value, so two swapped sizes would show up. Autosize is
// on but no sizing is run, and the values set here are the ones that get written. Returns the
// table it was given.
TTestStatsTable *StreamedTable(TTestStatsTable &table)
{
    table.SetInternalID(31);
    table.ForPlotID = 17;
    table.SetDisplayStatsOptions(Display(10, true));
    FillRows(table, {{QStringLiteral("a")}, {QStringLiteral("b")}});
    table.Grid().Column(0).width = 41;
    table.Grid().Column(1).width = 97;
    table.Grid().Column(2).width = 13;
    table.Grid().SetRowHeight(0, 23);
    table.Grid().SetRowHeight(1, 29);
    return &table;
}

// The offset of a binary extra's count, found after its name: name, vaBinary tag, Int32
// blob size, Int32 version, then the count.
qsizetype CountOffset(const QByteArray &bytes, const char *name)
{
    const qsizetype at = bytes.indexOf(name);
    // For "MyColWidths", 11 characters, the count lies 11 + 1 + 4 + 4 = 20 bytes after the start
    // of the name.
    return at < 0 ? -1 : at + qsizetype(strlen(name)) + 1 + 4 + 4;
}

// Writes the lowest byte first, as the stream does. Going through quint32 makes -1 four bytes of
// ff.
void PutInt32(QByteArray &bytes, qsizetype at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(value) >> (8 * i)) & 0xff);
}

TEST(StatsTable, StreamRoundTripKeepsWidthsHeightsAndOptions)
{
    TTestStatsTable source;
    StreamedTable(source);
    const QByteArray bytes = SavedStreamBytes(source);

    TTestStatsTable copy;
    LoadStreamBytes(copy, bytes);
    EXPECT_EQ(copy.ForPlotID, 17);
    EXPECT_TRUE(copy.DisplayStatsOptions().autosize);
    EXPECT_EQ(copy.DisplayStatsOptions().statFont.Size(), 10);
    EXPECT_EQ(copy.Grid().Column(0).width, 41);
    EXPECT_EQ(copy.Grid().Column(1).width, 97);
    EXPECT_EQ(copy.Grid().Column(2).width, 13);
    // Two stored heights give the copy two rows, although its cells have not been filled.
    ASSERT_EQ(copy.Grid().RowCount(), 2);
    EXPECT_EQ(copy.Grid().RowHeight(0), 23);
    EXPECT_EQ(copy.Grid().RowHeight(1), 29);
    // Writing the copy again would reveal a property that is lost or changed on loading, even one
    // not checked above.
    EXPECT_EQ(SavedStreamBytes(copy), bytes) << "written again byte for byte";

    // The blocks themselves: version 2, the count, the sizes, little-endian.
    const qsizetype widths = CountOffset(bytes, "MyColWidths");
    ASSERT_GT(widths, 0);
    // Starts 4 bytes before the count to include the version: 2, then 3 widths, 41 = 0x29, 97 =
    // 0x61 and 13 = 0x0d.
    EXPECT_EQ(bytes.mid(widths - 4, 20),
              QByteArray::fromHex("02000000" "03000000" "29000000" "61000000" "0d000000"));
    const qsizetype heights = CountOffset(bytes, "MyRowheights");
    ASSERT_GT(heights, widths);
    // Version 2, then 2 heights, 23 = 0x17 and 29 = 0x1d.
    EXPECT_EQ(bytes.mid(heights - 4, 16), QByteArray::fromHex("02000000" "02000000" "17000000" "1d000000"));
}

TEST(StatsTable, FewerStoredWidthsLeaveTheOtherColumns)
{
    TTestStatsTable source;
    StreamedTable(source);
    source.Grid().SetColCount(2); // the stream then holds two widths
    source.Grid().Column(0).width = 41;
    source.Grid().Column(1).width = 97;
    const QByteArray bytes = SavedStreamBytes(source);

    TTestStatsTable copy;
    // A width found neither in the stream nor among the defaults, so it can only remain if loading
    // leaves column 2 alone.
    copy.Grid().Column(2).width = 77;
    LoadStreamBytes(copy, bytes);
    EXPECT_EQ(copy.Grid().Column(0).width, 41);
    EXPECT_EQ(copy.Grid().Column(1).width, 97);
    EXPECT_EQ(copy.Grid().Column(2).width, 77);
}

TEST(StatsTable, BadSizeCountsFailTheLoadAndChangeNothing)
{
    TTestStatsTable source;
    StreamedTable(source);
    const QByteArray good = SavedStreamBytes(source);
    for (const char *name : {"MyColWidths", "MyRowheights"}) {
        // A negative count, one larger than the sizes stored, and one whose sizes would take
        // 4,000,000,000 bytes, more than a signed 32-bit number can hold.
        for (qint32 count : {-1, 3 + 1000, 1000000000}) {
            QByteArray bad = good;
            PutInt32(bad, CountOffset(bad, name), count);
            TTestStatsTable target;
            // Both values differ from the stream's 17 and 41, so a partly applied load would be
            // seen.
            target.ForPlotID = 5;
            target.Grid().Column(0).width = 66;
            EXPECT_THROW(LoadStreamBytes(target, bad), EReadError) << name << " " << count;
            EXPECT_EQ(target.ForPlotID, 5);
            // The heights come after the widths in the stream. When their count is bad, good
            // widths have already been read, so these must be held back until the whole load has
            // succeeded.
            EXPECT_EQ(target.Grid().Column(0).width, 66);
            EXPECT_EQ(target.Grid().RowCount(), 0);
        }
    }
}

TEST(StatsTable, HideTellsTheCallback)
{
    TTestStatsTable table;
    table.SetVisible(true);
    TStatsCoreForm *hidden = nullptr;
    // Takes the address of the table that calls, which shows that the callback gets the hidden
    // table itself.
    table.OnHide = [&](TStatsCoreForm &t) { hidden = &t; };
    EXPECT_TRUE(table.ContaineeHide(false, nullptr));
    EXPECT_EQ(hidden, &table);
    EXPECT_FALSE(table.IsVisible());
}

TEST(StatsTable, AfterLoadingTakesTheLayoutsLinks)
{
    FakeLayout layout;
    TUserOptions options;
    options.copystatsheader = true;
    layout.userOptions = &options;
    TTestStatsTable table;
    table.SetNewChild(&layout);
    EXPECT_FALSE(table.GateManagerSet());
    // Fetches the gate manager and the user options from the layout, so the layout must be set
    // before this call.
    table.AfterLoading(false);
    EXPECT_TRUE(table.GateManagerSet());
    EXPECT_TRUE(table.StatsUserOptions().copystatsheader);
}

} // namespace
