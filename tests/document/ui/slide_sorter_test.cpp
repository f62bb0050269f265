// The page sorter: its grid of thumbnails and captions, its selection, and the layout
// window's page commands while it is shown.

#include "document/ui/slide_sorter_form.h"

#include "document/class_factory.h"
#include "document/layout_edit_commands.h"
#include "document/slide_manager.h"
#include "document/ui/layout_window.h"
#include "foundation/options/printer_options.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fake_page_roles.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace
{
class SorterFixture : public ::testing::Test
{
protected:
    SorterFixture()
    {
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        options.SetDefaults();
        window = std::make_unique<TLayoutWindow>(&factory);
        window->Document().SetUserOptions(&options);
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    ~SorterFixture() override { window.reset(); }

    tnewchild &Doc() { return window->Document(); }
    void Pages(int count, TPrinterOrientation orientation = poPortrait)
    {
        Doc().GetPrinterOptions()->orientation = orientation;
        while (Doc().Slides().GetSlideCount() < count)
            Doc().addnewslide(nullptr, nullptr, true);
    }
    // The pages shown in each picture row.
    static QList<int> RowFill(const TSlideSorterForm &sorter)
    {
        QList<int> fill;
        QTableWidget &grid = *sorter.Grid();
        for (int row = 0; row < grid.rowCount(); row += 2) {
            int n = 0;
            for (int column = 0; column < grid.columnCount(); ++column)
                n += grid.item(row, column) != nullptr;
            fill << n;
        }
        return fill;
    }
    TSlideSorterForm &OpenSorter()
    {
        window->Action(QStringLiteral("mniPageSorter"))->trigger();
        EXPECT_TRUE(window->PageSorter());
        return *window->PageSorter();
    }

    RecordingNotifier notifier;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
};
} // namespace

TEST_F(SorterFixture, PagesFillRowPairsOfFiveOrSeven)
{
    Pages(9);
    {
        TSlideSorterForm sorter(Doc().Slides());
        EXPECT_EQ(sorter.Columns(), 7);
        EXPECT_EQ(sorter.Grid()->rowCount(), 4);
        EXPECT_EQ(RowFill(sorter), (QList<int>{7, 2}));
        EXPECT_EQ(sorter.Grid()->item(1, 0)->text(), QStringLiteral("Page 1"));
        EXPECT_EQ(sorter.Grid()->item(3, 1)->text(), QStringLiteral("Page 9"));
        EXPECT_EQ(sorter.ThumbnailCount(), 9);
    }
    Pages(12, poLandscape);
    TSlideSorterForm sorter(Doc().Slides());
    EXPECT_EQ(sorter.Columns(), 5);
    EXPECT_EQ(RowFill(sorter), (QList<int>{5, 5, 2}));

    // A thumbnail is the page with a frame 10 pixels wide along its edge.
    const QImage &thumb = sorter.Thumbnail(0);
    ASSERT_GT(thumb.width(), 40);
    EXPECT_EQ(thumb.pixelColor(2, thumb.height() / 2), QColor(Qt::black));
    EXPECT_EQ(thumb.pixelColor(9, thumb.height() / 2), QColor(Qt::black));
    EXPECT_NE(thumb.pixelColor(14, thumb.height() / 2), QColor(Qt::black));

    // Adding a page when the last pair is full adds a pair; it is selected.
    Pages(15, poLandscape);
    sorter.Reload();
    EXPECT_EQ(RowFill(sorter), (QList<int>{5, 5, 5}));
    Doc().addnewslide(nullptr, nullptr, true);
    sorter.InsertThumbnail(15);
    EXPECT_EQ(RowFill(sorter), (QList<int>{5, 5, 5, 1}));
    EXPECT_EQ(sorter.GetSelectedPage(), 15);
}

TEST_F(SorterFixture, SelectionFollowsTheCellsRules)
{
    Pages(9);
    TSlideSorterForm sorter(Doc().Slides());
    std::vector<int32_t> chosen;
    sorter.OnPageChosen = [&](TSlideSorterForm &, int32_t index) { chosen.push_back(index); };
    EXPECT_EQ(sorter.GetSelectedPage(), -1);
    // A caption stands for its thumbnail; a click past the end selects the last page.
    sorter.Grid()->setCurrentCell(1, 3);
    EXPECT_EQ(sorter.GetSelectedPage(), 3);
    sorter.Grid()->setCurrentCell(2, 5);
    EXPECT_EQ(sorter.GetSelectedPage(), 8);
    sorter.SelectPage(-1);
    EXPECT_EQ(sorter.GetSelectedPage(), -1);
    sorter.SelectPage(4);
    EXPECT_EQ(sorter.GetSelectedPage(), 4);

    // Only a thumbnail answers a double click.
    emit sorter.Grid()->cellDoubleClicked(1, 2);
    emit sorter.Grid()->cellDoubleClicked(2, 5);
    EXPECT_TRUE(chosen.empty());
    emit sorter.Grid()->cellDoubleClicked(2, 1);
    EXPECT_EQ(chosen, std::vector<int32_t>{8});

    // A selected last page passes the selection on; the only page leaves none.
    sorter.SelectPage(8);
    sorter.RemoveThumbnail(8);
    EXPECT_EQ(sorter.GetSelectedPage(), 7);
    EXPECT_EQ(RowFill(sorter), (QList<int>{7, 1}));
    sorter.RemoveThumbnail(7);
    EXPECT_EQ(RowFill(sorter), (QList<int>{7}));
    EXPECT_EQ(sorter.Grid()->rowCount(), 2);
    while (sorter.ThumbnailCount() > 1)
        sorter.RemoveThumbnail(0);
    sorter.SelectPage(0);
    sorter.RemoveThumbnail(0);
    EXPECT_EQ(sorter.GetSelectedPage(), -1);
    EXPECT_EQ(sorter.Grid()->rowCount(), 0);
}

TEST_F(SorterFixture, ThePageCommandsKeepTheSorterInStep)
{
    Pages(3);
    Doc().GoToPage(2);
    TSlideSorterForm &sorter = OpenSorter();
    EXPECT_TRUE(Doc().IsPageSorterShown());
    EXPECT_TRUE(window->Action(QStringLiteral("mniPageSorter"))->isChecked());
    EXPECT_FALSE(window->ScrollArea()->isVisible());
    EXPECT_EQ(sorter.GetSelectedPage(), 1);
    if (const QByteArray path = qgetenv("CQ_SORTER_PNG"); !path.isEmpty())
        window->grab().save(QString::fromLocal8Bit(path));

    // Delete takes the page selected in the sorter; undo puts its thumbnail back.
    sorter.SelectPage(0);
    EXPECT_EQ(Doc().Slides().GetCurrentSlideNum(), 0);
    window->Action(QStringLiteral("mniEditDelete"))->trigger();
    EXPECT_EQ(Doc().Slides().GetSlideCount(), 2);
    EXPECT_EQ(sorter.ThumbnailCount(), 2);
    window->Action(QStringLiteral("mniEditUndo"))->trigger();
    EXPECT_EQ(Doc().Slides().GetSlideCount(), 3);
    EXPECT_EQ(sorter.ThumbnailCount(), 3);

    // A new page gets its thumbnail; printer options reload the thumbnails and columns.
    TLayoutEditCommands(Doc()).mniNewSlideClick();
    EXPECT_EQ(sorter.ThumbnailCount(), 4);
    TPrinterOptionsV2 landscape;
    landscape.Assign(*Doc().GetPrinterOptions());
    landscape.orientation = poLandscape;
    Doc().SetPrinterOptions(landscape);
    EXPECT_EQ(sorter.Columns(), 5);

    // Double-clicking a thumbnail closes the sorter on that page.
    emit sorter.Grid()->cellDoubleClicked(0, 2);
    EXPECT_FALSE(window->PageSorter());
    EXPECT_FALSE(Doc().IsPageSorterShown());
    EXPECT_EQ(Doc().Slides().GetCurrentSlideNum(), 2);
    EXPECT_TRUE(window->ScrollArea()->isVisible());
    EXPECT_FALSE(window->Action(QStringLiteral("mniPageSorter"))->isChecked());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
