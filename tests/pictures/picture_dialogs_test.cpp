// The dialogs of pictures and of the event grid, driven offscreen: "Insert Picture" with its
// file types and storage choice, "Format Picture" and "Format Data Form" with their Size page
// and Preview, and the grid's in-place view over a large file.

#include "document/on_slide_container.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/data_core_form.h"
#include "pageobjects/image_core_form.h"
#include "pageobjects/ui/data_grid_view.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "pageobjects/ui/insert_picture_form.h"
#include "pageobjects/ui/size_format_forms.h"
#include "plot_fixture.h"
#include "support/dialog_driver.h"
#include "support/fake_surface.h"
#include "support/fcs_fixture_builder.h"
#include "support/format_dialog_checks.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
// Drives the dialogs without a user: a test installs a callback that receives the open form, works
// its controls and returns, and the test then checks what the caller got back. The SizeDialogs
// fixture pins the screen resolution, installs the size dialogs and places one object in a
// container, so its tests differ in the object and the script. The callbacks are held outside the
// forms and outlive them, which is why they are cleared afterwards. WritePng supplies the
// pictures, single-colour files in a temporary folder.
QString WritePng(const QTemporaryDir &folder, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = QDir(folder.path()).filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

TEST(InsertPictureForm, ShowsThePictureFileTypesAndStartsAtHome)
{
    // The form is constructed but not run, so the checks below see the state it has before a user
    // touches it.
    TInsertPictureForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert Picture"));
    QStringList captions;
    for (int i = 0; i < form.FileDialogFrame1->cmbfiletypes->count(); ++i)
        captions << form.FileDialogFrame1->cmbfiletypes->itemText(i);
    EXPECT_EQ(captions, (QStringList{"All Graphics (*.bmp, *,jpg, *.emf, *.wmf)", "All Files (*.*)", "Bitmap (*.bmp)",
                                     "JPEG (*.jpg)", "Metafiles (*.emf,*.wmf)"}));
    QStringList filters;
    // Captions come from the combo box and filters from the static table. Both are compared in
    // order because one index selects from both: index 0 has to be the graphics group in each.
    for (const auto &type : TInsertPictureForm::FileTypes())
        filters << type.Filter;
    EXPECT_EQ(filters, (QStringList{"*.bmp;*.jpg;*.emf;*.wmf", "*.*", "*.bmp", "*.jpg", "*.emf;*.wmf"}));
    EXPECT_EQ(form.FileDialogFrame1->FileTypeIndex(), 0);
    // Comparing QDir objects instead of strings lets two spellings of the same folder count as
    // equal.
    EXPECT_EQ(QDir(form.FileDialogFrame1->Folder()), QDir(QDir::homePath()));
    EXPECT_EQ(form.RzMenuButton1->text(), QStringLiteral("Insert"));
    ASSERT_NE(form.RzMenuButton1->menu(), nullptr);
    QStringList items;
    for (QAction *action : form.RzMenuButton1->menu()->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"Insert", "Link To File"}));
}

TEST(InsertPictureForm, InsertEmbedsLinkToFileLinksAndCancelChoosesNothing)
{
    QTemporaryDir folder;
    const QString png = WritePng(folder, QStringLiteral("dot.png"), QSize(4, 4));
    const struct
    {
        const char *what;
        std::function<void(TInsertPictureForm &)> act;
        bool ok;
        bool link;
    } cases[] = {
        {"Insert", [](TInsertPictureForm &f) { f.RzMenuButton1->click(); }, true, false},
        {"menu Insert", [](TInsertPictureForm &f) { f.mniInsert->trigger(); }, true, false},
        {"Link To File", [](TInsertPictureForm &f) { f.mniLinkToFile->trigger(); }, true, true},
        {"Cancel", [](TInsertPictureForm &f) { f.btnCancel->click(); }, false, false},
        {"double-click", [&](TInsertPictureForm &f) { emit f.FileDialogFrame1->FileActivated(png); }, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // ChoosePictureFile calls this with the form it has opened. The callback refers to the
        // loop variable, so it is replaced at the start of the next round before it can run again.
        SetInsertPictureRunner([&](TInsertPictureForm &form) {
            form.FileDialogFrame1->SetChosenPath(png);
            c.act(form);
        });
        QString name;
        // Starts as the opposite of the expected value, so a call that forgets to set it fails.
        // For Link To File it begins false and has to become true.
        bool link = !c.link;
        EXPECT_EQ(ChoosePictureFile(nullptr, name, link), c.ok);
        // After Cancel only the return value counts; name and link are left unchecked.
        if (c.ok) {
            EXPECT_EQ(name, png);
            EXPECT_EQ(link, c.link);
        }
    }
    // Without a file chosen, Insert does not end the dialog.
    SetInsertPictureRunner([](TInsertPictureForm &form) {
        form.RzMenuButton1->click();
        EXPECT_TRUE(form.isVisible());
        // The click left the dialog open, so the callback ends it by rejection, and
        // ChoosePictureFile reports that as false.
        form.reject();
    });
    QString name;
    bool link = false;
    EXPECT_FALSE(ChoosePictureFile(nullptr, name, link));
    SetInsertPictureRunner(nullptr);
}

// Fixture for objects that are sized through their container. The layout, the user options and the
// data file manager come from PlotFixture.
class SizeDialogs : public PlotFixture
{
protected:
    SizeDialogs()
    {
        // A fixed 96 pixels per inch keeps sizes in the dialog independent of the screen the tests
        // run on.
        TFrmImgOptionsSize::SetPixelsPerInchSource([] { return QPointF(96, 96); });
        InstallSizeFormatDialogs();
    }
    // Undoes the process-wide settings. The container is released explicitly because members are
    // destroyed in reverse order of declaration, and the notifier would otherwise go before it.
    ~SizeDialogs() override
    {
        SetSizeFormatRunner(nullptr);
        SetSizeFormatDialogFactory(nullptr);
        TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr);
        container.reset();
    }
    // Puts the object into a new container of 200 by 100 pixels and gives the container ownership.
    // The returned reference is good as long as that container lives; a second call replaces the
    // container.
    template <class T>
    T &Place(std::unique_ptr<T> made)
    {
        container = std::make_unique<TOnSlideContainer>(&surface);
        container->SetNewChild(&layout);
        T &object = *made;
        object.SetNewChild(&layout);
        object.SetUserOptions(&user);
        object.updateIfInvisible = true;
        object.SetBounds(TRect::FromLTRB(0, 0, 200, 100));
        container->SetBounds(TRect::FromLTRB(0, 0, 200, 100));
        // The move comes last, since made is empty afterwards and the reference taken above is the
        // only way left to reach the object.
        container->SetContainee(std::move(made));
        return object;
    }

    QTemporaryDir folder;
    FakeSurface surface;
    std::unique_ptr<TOnSlideContainer> container;
    RecordingNotifier notifier;
};

TEST_F(SizeDialogs, FormatPictureShowsItsSizePageAndPreviewThenCancelLeavesThePicture)
{
    TImageCoreForm &picture = Place(std::make_unique<TImageCoreForm>());
    ASSERT_TRUE(picture.LoadPictureFile(WritePng(folder, QStringLiteral("p.png"), QSize(200, 100))));
    QString caption;
    QStringList pages;
    // Caption and pages are copied out because the form exists only during the call; they are
    // compared after Format1Click returns.
    SetSizeFormatRunner([&](TBasicFormatForm &form) {
        caption = form.windowTitle();
        DialogDriver driver(&form);
        pages = driver.Pages();
        auto *frame = qobject_cast<TFrmImgOptionsSize *>(form.PageFrame());
        // A failed ASSERT here leaves the lambda, not the test, so the checks after the format
        // call still run.
        ASSERT_NE(frame, nullptr);
        // Preview applies a real change of 150 percent first; without it Cancel would have nothing
        // to take back.
        frame->spnWidthScale->setValue(150);
        driver.Click(QStringLiteral("btnPreview"));
        driver.Click(QStringLiteral("btnCancel"));
    });
    ExpectFormatCancelLeavesObject(picture, container.get(), &layout.undo, [&] { EXPECT_FALSE(picture.Format1Click()); });
    EXPECT_EQ(caption, QStringLiteral("Format Picture"));
    EXPECT_EQ(pages, QStringList{QStringLiteral("tabSize")});

    // The second callback presses OK without a preview, so the new width has to come from OK
    // itself.
    SetSizeFormatRunner([&](TBasicFormatForm &form) {
        auto *frame = qobject_cast<TFrmImgOptionsSize *>(form.PageFrame());
        ASSERT_NE(frame, nullptr);
        frame->spnWidthScale->setValue(150);
        DialogDriver(&form).Click(QStringLiteral("btnOk"));
    });
    // Read after the cancelled run and before the accepted one, so the comparison isolates what OK
    // did.
    const float before = container->GetContainerOptions().PercWidth;
    EXPECT_TRUE(picture.Format1Click());
    EXPECT_NE(container->GetContainerOptions().PercWidth, before);
    // Exactly one item also shows that the cancelled run recorded nothing.
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetItem(0)->Caption, QStringLiteral("Format Image"));
}

TEST_F(SizeDialogs, FormatDataFormShowsItsSizePage)
{
    FcsFixtureBuilder builder;
    builder.Parameter(16, QStringLiteral("1024")).Parameter(16, QStringLiteral("1024"));
    const QString name = builder.Events({{1, 2}, {3, 4}}).WriteTo(QDir(folder.path()).filePath(QStringLiteral("g.fcs")));
    bool allow = true;
    auto made = std::make_unique<Tdatacoreform>();
    made->SetFcsManager(&files);
    made->SetFcs(files.OpenFcs(name, TfcsManager::kFcs, allow));
    Tdatacoreform &grid = Place(std::move(made));
    QString caption;
    SetSizeFormatRunner([&](TBasicFormatForm &form) {
        caption = form.windowTitle();
        EXPECT_EQ(DialogDriver(&form).Pages(), QStringList{QStringLiteral("tabSize")});
        auto *frame = qobject_cast<TFrmImgOptionsSize *>(form.PageFrame());
        ASSERT_NE(frame, nullptr);
        frame->spnWidthScale->setValue(50);
        DialogDriver(&form).Click(QStringLiteral("btnPreview"));
        DialogDriver(&form).Click(QStringLiteral("btnCancel"));
    });
    ExpectFormatCancelLeavesObject(grid, container.get(), &layout.undo, [&] { EXPECT_FALSE(grid.mniFormatClick()); });
    EXPECT_EQ(caption, QStringLiteral("Format Data Form"));
}

TEST_F(SizeDialogs, TheInPlaceViewScrollsToTheLastRowAndItsColumnSelectionFeedsTheExport)
{
    const int events = 200000;
    std::vector<std::vector<double>> values(events, std::vector<double>(3));
    // Values repeat modulo 1000 and so stay below the declared range of 1024. Event 1234 gets 234,
    // 702 (3702 % 1000) and 638 (8638 % 1000).
    for (int e = 0; e < events; ++e)
        values[e] = {double(e % 1000), double((e * 3) % 1000), double((e * 7) % 1000)};
    FcsFixtureBuilder builder;
    for (int p = 0; p < 3; ++p)
        builder.Parameter(16, QStringLiteral("1024"));
    const QString name = builder.Events(values).WriteTo(QDir(folder.path()).filePath(QStringLiteral("big.fcs")));
    bool allow = true;
    auto made = std::make_unique<Tdatacoreform>();
    made->SetFcsManager(&files);
    made->SetFcs(files.OpenFcs(name, TfcsManager::kFcs, allow));
    Tdatacoreform &grid = Place(std::move(made));
    grid.UpdateContents();
    QPicture picture;
    grid.getMetafile(picture, nullptr);
    ASSERT_EQ(grid.RowCount(), events);

    TDataGridView view(grid);
    view.resize(640, 400);
    view.show();
    // Lets the pending show and resize events run, since the row positions asked for below depend
    // on the final geometry.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.FrozenColumn()->model(), &grid.Model());
    // With fixed heights the view need not measure 200000 rows to know where the last one lies.
    EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QElapsedTimer timer;
    // The time covers the scroll, the event handling and one grab of the view. The limit is loose,
    // meant to catch work that grows with the row count.
    timer.start();
    // ScrollToRow counts from 1, so 200000 is the last event, which the view knows as row 199999.
    view.ScrollToRow(events);
    QCoreApplication::processEvents();
    const QImage shown = view.grab().toImage();
    EXPECT_FALSE(shown.isNull());
    EXPECT_LT(timer.elapsed(), 5000);
    // rowAt gives -1 where no row lies under the pixel. The bottom pixel can fall below the last
    // row, so the check also tries one row height further up.
    const int lastShown = view.rowAt(view.viewport()->height() - 1);
    EXPECT_TRUE(lastShown == events - 1 || view.rowAt(view.viewport()->height() - 1 - grid.RowHeight()) == events - 1)
        << lastShown << " value " << view.verticalScrollBar()->value() << " max " << view.verticalScrollBar()->maximum()
        << " vp " << view.viewport()->height() << " rh " << grid.RowHeight() << " top " << view.rowAt(0)
        << " sec " << view.verticalHeader()->defaultSectionSize() << " rows " << view.model()->rowCount();
    // The scroll bar counts rows from 0 and TopRow from 1: a bar value of 199980 means a top row
    // of 199981.
    EXPECT_EQ(grid.TopRow(), view.verticalScrollBar()->value() + 1);
    EXPECT_GT(grid.TopRow(), events - 100);

    // Selecting in the view has to reach the grid, and from there the export list, under the same
    // column number.
    view.selectColumn(2);
    EXPECT_EQ(grid.SelectedColumns(), QList<int>{2});
    const tintlist exported = grid.ExportedParameters();
    ASSERT_EQ(exported.Count(), 1);
    EXPECT_EQ(exported.GetInt(0), 2);
    // Clearing the selection empties the list; an empty list stands for the whole set of
    // parameters, not for nothing to export.
    view.clearSelection();
    EXPECT_EQ(grid.ExportedParameters().Count(), 0) << "no selection exports every parameter";
    EXPECT_NE(TDataGridView::Make(&grid, &view), nullptr);
}
} // namespace
