// The event-value grid: its columns and rows (histogram files included), the zoomed sizes,
// the picture on the page, dropped files and file changes with their undo, Format, and the
// compensated values.

#include "analysis/compensation/compensation.h"
#include "document/on_slide_container.h"
#include "document/undo_fcs_core_form.h"
#include "fcsdata/fcs_file.h"
#include "foundation/broadcast.h"
#include "pageobjects/data_core_form.h"
#include "pageobjects/size_format_dialog.h"
#include "platform/error.h"
#include "plot_fixture.h"
#include "support/fake_surface.h"
#include "support/fcs_fixture_builder.h"
#include "support/format_dialog_checks.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Values stay between 0 and 1023, inside the range of 1024 the tests declare. Event 1, parameter 2
// (both from zero) gives 7 + 262 = 269. Neighbouring events differ by 7 and neighbouring
// parameters by 131, modulo 1024, so a cell read from the wrong row or column nearby shows a
// different number.
std::vector<std::vector<double>> Events(int count, int params)
{
    std::vector<std::vector<double>> events(count, std::vector<double>(params));
    for (int e = 0; e < count; ++e)
        for (int p = 0; p < params; ++p)
            events[e][p] = (e * 7 + p * 131) % 1024;
    return events;
}

class DataGrid : public PlotFixture
{
protected:
    // Without a default compensation the values are the stored ones; the compensation test changes
    // this setting before it places its grid.
    DataGrid()
    {
        user.DefaultCompensation = dc_none;
    }
    // The dialog factory outlives a test and may refer to its local variables, so it is removed
    // here. The container goes in the body because the notifier, declared after it, would
    // otherwise be destroyed first, while the grid still exists.
    ~DataGrid() override
    {
        SetSizeFormatDialogFactory(nullptr);
        container.reset();
    }

    QString FourByTenThousand(const QString &name = QStringLiteral("grid.fcs"))
    {
        FcsFixtureBuilder builder;
        for (int p = 0; p < 4; ++p)
            builder.Parameter(16, QStringLiteral("1024"));
        builder.Keyword(QStringLiteral("$P1N"), QStringLiteral("FSC"));
        return builder.Events(Events(10000, 4)).WriteTo(QDir(folder.path()).filePath(name));
    }
    Tfcs *Open(const QString &name)
    {
        bool allow = true;
        return files.OpenFcs(name, TfcsManager::kFcs, allow);
    }
    // A grid bound to the file in a container on the fake page, as the layout creates one.
    Tdatacoreform &Place(Tfcs *file)
    {
        // A second call in the same test, as in the histogram cases, destroys the previous
        // container and the grid it owns, so references from an earlier Place must not be used
        // afterwards.
        container = std::make_unique<TOnSlideContainer>(&surface);
        container->SetNewChild(&layout);
        auto made = std::make_unique<Tdatacoreform>();
        // The reference is taken before ownership moves into the container; the object stays at
        // the same address, so it remains valid for as long as the container keeps the grid.
        Tdatacoreform &grid = *made;
        grid.SetNewChild(&layout);
        // The id has to match the key under which the layout lists the grid and its container.
        grid.SetInternalID(7);
        layout.plots[7] = &grid;
        layout.objects[7] = container.get();
        grid.SetUserOptions(&user);
        grid.SetFcsManager(&files);
        grid.SetFcs(file);
        grid.SetCompensationManager(&compensation);
        grid.SetParamLabels(&labelSets);
        grid.ClearDisplayFlags();
        grid.updateIfInvisible = true;
        grid.SetBounds(TRect::FromLTRB(0, 0, 640, 400));
        container->SetBounds(TRect::FromLTRB(0, 0, 640, 400));
        container->SetContainee(std::move(made));
        grid.UpdateContents();
        QPicture picture;
        grid.getMetafile(picture, nullptr);
        return grid;
    }
    QImage Render(Tdatacoreform &grid)
    {
        QPicture picture;
        grid.getMetafile(picture, nullptr);
        QImage image(grid.Width(), grid.Height(), QImage::Format_RGB32);
        // Magenta marks what the picture leaves unpainted, so a gap at the edge can be told from a
        // white or grey cell.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        return image;
    }

    QTemporaryDir folder;
    FakeSurface surface;
    std::unique_ptr<TOnSlideContainer> container;
    RecordingNotifier notifier;
};

TEST_F(DataGrid, ColumnsAreCellNumberAndTheParametersRowsTheEvents)
{
    Tfcs *file = Open(FourByTenThousand());
    ASSERT_NE(file, nullptr);
    Tdatacoreform &grid = Place(file);
    // Four parameters and the leading cell number make five columns.
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 10000);
    EXPECT_EQ(grid.Model().columnCount(), 5);
    EXPECT_EQ(grid.Model().rowCount(), 10000);
    EXPECT_EQ(grid.Heading(0), QStringLiteral("Cell #"));
    EXPECT_EQ(grid.Model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cell #"));
    for (int c = 1; c <= 4; ++c)
        EXPECT_FALSE(grid.Heading(c).isEmpty()) << c;
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("1"));
    EXPECT_EQ(grid.Model().data(grid.Model().index(0, 0)).toString(), QStringLiteral("1"));
    const struct
    {
        int column;
        int row;
    } cells[] = {{1, 1}, {4, 1}, {2, 5000}, {3, 10000}};
    // The argument orders differ: the grid takes column, then row, and the file takes event, then
    // parameter. Both count events from 1, and since column 0 is the cell number, the column
    // equals the parameter number.
    for (const auto &c : cells)
        EXPECT_EQ(grid.CellValue(c.column, c.row), file->GetValue(c.row, c.column)) << c.column << "," << c.row;
    // The model counts from zero and takes the row first, so its index (9999, 3) is event 10000 of
    // parameter 3.
    EXPECT_EQ(grid.Model().data(grid.Model().index(9999, 3)).toString(),
              QString::number(file->GetValue(10000, 3)));
    // Outside the file.
    EXPECT_EQ(grid.CellValue(5, 1), -1);
    // Column 5 and row 10001 each lie one past the end, and both give -1 instead of reading the
    // file.
    EXPECT_EQ(grid.CellValue(1, 10001), -1);
    EXPECT_EQ(grid.GetObjectTypeName(), QStringLiteral("Data Form"));
    EXPECT_EQ(grid.GetSelectedObjectsText(), QStringLiteral("FCS Data"));
    EXPECT_FALSE(grid.ShowsCompensated());
}

TEST_F(DataGrid, AHistogramFileListsAsManyRowsAsItsValidChannelCount)
{
    // 1024 and 512 are taken as the row count. Text, zero, 2147483648 (one more than a signed
    // 32-bit integer holds) and 2048, which exceeds the 1024 stored channels, fall back to the 500
    // events.
    const struct
    {
        const char *p1r;
        int rows; // -1: the event count
    } cases[] = {{"1024", 1024}, {"x", -1}, {"2147483648", -1}, {"0", -1}, {"2048", -1}, {"512", 512}};
    // Each case writes a file with its own name, so none overwrites a file opened by an earlier
    // case.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.p1r);
        // 1024 channels stored, $TOT 500, and a keyword "P1R" beside the reader's "$P1R".
        FcsFixtureBuilder builder;
        builder.Mode(QStringLiteral("U")).Parameter(16, QStringLiteral("1024"));
        builder.Keyword(QStringLiteral("P1R"), QString::fromLatin1(c.p1r));
        const QString name = builder.Events(Events(1024, 1))
                                 .EventCount(QStringLiteral("500"))
                                 .WriteTo(QDir(folder.path()).filePath(QStringLiteral("hist%1.fcs").arg(n++)));
        Tfcs *file = Open(name);
        ASSERT_NE(file, nullptr);
        Tdatacoreform &grid = Place(file);
        // Confirms that the count comes from $TOT and not from the 1024 rows of data written, as
        // the next checks depend on the two being different.
        ASSERT_EQ(file->EventCount, 500);
        EXPECT_EQ(grid.RowCount(), c.rows < 0 ? 500 : c.rows);
        EXPECT_EQ(grid.CellValue(1, grid.RowCount() + 1), -1);
        EXPECT_EQ(grid.CellValue(1, 500), file->GetValue(500, 1));
        // With 1024 rows listed, rows 501 to 1024 exist in the grid but have no event behind them,
        // and they too give -1.
        EXPECT_EQ(grid.CellValue(1, 501), -1) << "a row past the events";
    }
}

TEST_F(DataGrid, ZoomSetsFontColumnAndRowSizesInWholeNumbers)
{
    Tfcs *file = Open(FourByTenThousand());
    Tdatacoreform &grid = Place(file);
    // Sizes are 8 and 64 times the zoom over 100, cut to whole numbers, with a font of at least 1.
    // Zoom 10 gives font 0.8, raised to 1, and column 6.4, cut to 6; zoom 12 gives column 7.68,
    // cut to 7 and not rounded to 8.
    const struct
    {
        int zoom, font, column;
    } cases[] = {{100, 8, 64}, {50, 4, 32}, {10, 1, 6}, {12, 1, 7}, {13, 1, 8}, {200, 16, 128}, {75, 6, 48}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zoom);
        grid.Setzoom(c.zoom);
        EXPECT_EQ(grid.Getzoom(), c.zoom);
        EXPECT_EQ(grid.FontSize(), c.font);
        EXPECT_EQ(grid.ColumnWidth(), c.column);
        // The row height has only a lower bound: 14 at zoom 100, and 10.5 cut to 10 at zoom 75.
        EXPECT_GE(grid.RowHeight(), c.zoom * 14 / 100);
        EXPECT_GE(grid.RowHeight(), 1);
    }
}

TEST_F(DataGrid, ThePicturePaintsTheVisibleCellsFromTheFirstShownRowWithoutARowBar)
{
    Tfcs *file = Open(FourByTenThousand());
    Tdatacoreform &grid = Place(file);
    const QImage image = Render(grid);
    // The grid fills its frame: the first column starts at the left edge (no indicator column).
    EXPECT_NE(image.pixel(0, grid.RowHeight() + 2), QColor(Qt::magenta).rgb());
    // The sampled line lies two pixels below the heading row, in the first event's row. The cell
    // number column has a light grey ground, and its last pixel column is the darker grid line.
    EXPECT_EQ(QColor(image.pixel(1, grid.RowHeight() + 2)), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(QColor(image.pixel(grid.ColumnWidth() - 1, grid.RowHeight() + 2)), QColor(0xC0, 0xC0, 0xC0));
    // Something is written into the first data cell.
    bool dark = false;
    // The loops cover the cell of the first parameter and first event without its right and bottom
    // edges. Grid lines have a grey value of 192, well above the limit of 100, so only text can
    // count as dark.
    for (int x = grid.ColumnWidth(); x < 2 * grid.ColumnWidth() - 1; ++x)
        for (int y = grid.RowHeight(); y < 2 * grid.RowHeight() - 1; ++y)
            dark = dark || qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
    // Scrolled to the end, the picture changes and stays inside the file.
    grid.SetTopRow(20000);
    // Row 20000 lies past the end and is held to the last row, 10000.
    EXPECT_EQ(grid.TopRow(), 10000);
    EXPECT_NE(Render(grid), image);
}

TEST_F(DataGrid, DroppedFilesReplaceTheFileByTheFirstAndTheSameNameRecordsNothing)
{
    const QString first = FourByTenThousand(QStringLiteral("a.fcs"));
    const QString second = FourByTenThousand(QStringLiteral("b.fcs"));
    const QString third = FourByTenThousand(QStringLiteral("c.fcs"));
    Tdatacoreform &grid = Place(Open(first));
    // Three names are dropped but only the first is used, and the whole drop makes one undo item.
    grid.DropFileNames({second, third, first});
    EXPECT_EQ(grid.FileName(), second);
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetItem(0)->Caption, QStringLiteral("drag and drop"));
    EXPECT_FALSE(files.FcsOfId(files.IdOfFcs(grid.Fcs())) == nullptr);

    grid.DropFileNames({second});
    EXPECT_EQ(layout.undo.Count(), 1) << "the same name records nothing";
    // The same refusal seen directly: changing to the name already shown returns false.
    EXPECT_FALSE(grid.changemyfcs(second, 0, nullptr));

    layout.undo.Undo();
    EXPECT_EQ(grid.FileName(), first);
}

TEST_F(DataGrid, OnlyTheWindowsOfDataFilesMayDropOnTheGrid)
{
    const QString first = FourByTenThousand(QStringLiteral("a.fcs"));
    const QString second = FourByTenThousand(QStringLiteral("b.fcs"));
    Tdatacoreform &grid = Place(Open(first));
    QObject fileList, stranger;
    // The function that names a drag source's files is shared by the forms and refers to local
    // variables here, so it must be reset before the test ends.
    Tcoreform::SetDragSourceNames([&](QObject *source) {
        return source == &fileList ? QStringList{second} : QStringList();
    });
    // The flag starts as true, so the refusal has to clear it; it is then left false, so the
    // acceptance has to set it.
    bool accept = true;
    grid.DoContaineeDragOver(&grid, &stranger, 1, 1, 0, accept);
    EXPECT_FALSE(accept);
    // The drop is made although dragging over was refused, to show that the drop handler checks
    // the source itself.
    grid.DoContaineeDragDrop(&grid, &stranger, 1, 1);
    EXPECT_EQ(grid.FileName(), first);
    grid.DoContaineeDragOver(&grid, &fileList, 1, 1, 0, accept);
    EXPECT_TRUE(accept);
    grid.DoContaineeDragDrop(&grid, &fileList, 1, 1);
    EXPECT_EQ(grid.FileName(), second);
    Tcoreform::SetDragSourceNames(nullptr);
}

TEST_F(DataGrid, ChangeFcsFileIsUndoneAndACancelledReleaseKeepsTheFile)
{
    const QString first = FourByTenThousand(QStringLiteral("a.fcs"));
    const QString second = FourByTenThousand(QStringLiteral("b.fcs"));
    Tdatacoreform &grid = Place(Open(first));
    // The caller supplies the undo item and ChangeFile fills it, so the test can undo the change
    // without going through the layout's undo list.
    TUndoFcsCoreFormFcsChange item;
    ASSERT_TRUE(grid.ChangeFile(second, &item, true));
    EXPECT_EQ(item.Caption, QStringLiteral("Change Fcs File"));
    EXPECT_EQ(grid.FileName(), second);
    EXPECT_EQ(grid.RowCount(), 10000);
    item.Undo();
    EXPECT_EQ(grid.FileName(), first);

    // The layout now refuses to release the current file, so ChangeFile returns false before
    // anything is replaced. No undo item is needed for this call.
    layout.allowGiveUp = false;
    EXPECT_FALSE(grid.ChangeFile(second, nullptr, true));
    EXPECT_EQ(grid.FileName(), first);

    // An undo item of another class cannot hold the file change. The layout still refuses the
    // release at this point, so the exception also shows that the item's type is checked before a
    // refusal can end the call.
    struct Wrong : TUndoableItem
    {
        void Undo() override {}
    } wrong;
    try {
        grid.ChangeFile(second, &wrong, true);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid undoItem type passed to TDataFcsCoreForm.changemyfcs"));
    }
}

TEST_F(DataGrid, FormatPreviewCancelLeavesTheGridAndOkRecordsDataFormFormatChange)
{
    Tdatacoreform &grid = Place(Open(FourByTenThousand()));
    // Captured by reference and read each time a dialog is made, so one factory serves both the
    // cancelled and the accepted run.
    bool accept = false;
    SetSizeFormatDialogFactory([&accept](uint8_t code) -> std::unique_ptr<ISizeFormatDialog> {
        EXPECT_EQ(code, ct_dataCoreForm);
        struct Scripted : ISizeFormatDialog
        {
            bool ok = false;
            bool Execute() override
            {
                // Flips one container option and previews it, as a user would before pressing a
                // button; the returned value decides whether the change stays.
                ContainerOptions->LockAspectRatio = !ContainerOptions->LockAspectRatio;
                FormatPreview();
                return ok;
            }
        };
        auto dialog = std::make_unique<Scripted>();
        dialog->ok = accept;
        return dialog;
    });
    ExpectFormatCancelLeavesObject(grid, container.get(), &layout.undo, [&] { EXPECT_FALSE(grid.mniFormatClick()); });

    const bool before = container->GetContainerOptions().LockAspectRatio;
    accept = true;
    EXPECT_TRUE(grid.mniFormatClick());
    EXPECT_EQ(container->GetContainerOptions().LockAspectRatio, !before);
    // One item in total also means that the cancelled run before it left none behind.
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetItem(0)->Caption, QStringLiteral("Data Form Format Change"));
    layout.undo.Undo();
    EXPECT_EQ(container->GetContainerOptions().LockAspectRatio, before);
}

TEST_F(DataGrid, TheCompensatedStateShowsTheDefaultCompensationsValues)
{
    Tfcs *file = Open(FourByTenThousand());
    tCompensation set;
    set.SetDesc(QStringLiteral("spill"));
    // A quarter of parameter 1 is spilled into parameter 2, so parameter 2 is the column whose
    // value must change.
    set.SetItem(TTargetParm(2), TSourceParm(1), 25.0, true);
    const int32_t id = compensation.AddOrReplaceComp(set, false);
    compensation.DefaultCompID = id;
    user.DefaultCompensation = dc_default;
    Tdatacoreform &grid = Place(file);
    // A default compensation is set, yet the grid starts with the stored values; only the menu
    // command switches them.
    const qint32 stored = grid.CellValue(2, 3);
    EXPECT_EQ(stored, file->GetValue(3, 2));

    grid.mniShowCompensatedClick();
    EXPECT_TRUE(grid.ShowsCompensated());
    const TPopupMenu menu = grid.PopupMenu();
    const TPopupEntry *entry = FindPopupEntry(menu, QStringLiteral("Show Compensated Values"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->checked);
    tCell cell;
    file->GetWholeCellCompensated(3, compensation.CompByID(id), cell);
    // The cell array counts from zero, so value[1] belongs to parameter 2 and grid column 2.
    EXPECT_EQ(grid.CellValue(2, 3), cell.value[1]);
    EXPECT_EQ(grid.CellValue(1, 3), cell.value[0]);
    EXPECT_NE(grid.CellValue(2, 3), stored) << "the fixture's spill changes the value";

    // A changed set shows after the broadcast.
    compensation.CompByID(id)->SetItem(TTargetParm(2), TSourceParm(1), 50.0, true);
    // The edit went straight to the managed set, so the test delivers the change message to the
    // grid by hand.
    tCompensationChangedMsg changed;
    grid.OnBroadcastMsg(changed);
    file->GetWholeCellCompensated(3, compensation.CompByID(id), cell);
    EXPECT_EQ(grid.CellValue(2, 3), cell.value[1]);

    grid.mniShowCompensatedClick();
    EXPECT_EQ(grid.CellValue(2, 3), stored);
}

TEST_F(DataGrid, TheSelectionGoesToTheCopyCommandsAsLines)
{
    Tdatacoreform &grid = Place(Open(FourByTenThousand()));
    TSelectedObjects list;
    grid.GetSelectedObjects(list);
    EXPECT_TRUE(list.isEmpty());
    // Two cells of the first two rows: the headings, then the values.
    grid.SetSelection({}, QRect(0, 0, 2, 2));
    // The rectangle covers columns 0 and 1 and rows 0 and 1 counted from zero, which are the cell
    // number and first parameter of events 1 and 2. They come back as tab-separated lines under
    // their headings.
    grid.GetSelectedObjects(list);
    ASSERT_EQ(list.size(), 1);
    auto *lines = dynamic_cast<TGridSelectionLines *>(list[0]);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Lines, (QStringList{"Cell #\t" + grid.Heading(1), "1\t" + grid.CellText(1, 1),
                                         "2\t" + grid.CellText(1, 2)}));
    // Hidden entries are left out, so the list shows what the user sees, in order; the empty
    // caption stands between the two groups.
    QStringList captions;
    for (const TPopupEntry &e : grid.PopupMenu())
        if (e.visible)
            captions << e.caption;
    EXPECT_EQ(captions, (QStringList{"Format", "Export Parameter(s)", "Show Compensated Values", "",
                                     "Next (Alt+Right)", "Prev (Alt+Left)", "Change File"}));
}
} // namespace
