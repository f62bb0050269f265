// A histogram and its statistics table in a layout window offscreen: the table drawn on the
// page, selected with the mouse in place, and its own pop-up menu offered by the window.

#include "document/class_factory.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/ui/layout_window.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StatsTableInAWindow, DrawnOnThePageSelectedInPlaceWithItsOwnMenu)
{
    RecordingNotifier notifier;
    QTemporaryDir folder;
    tMyClassFactory factory;
    RegisterDocumentClasses(factory);
    RegisterPageObjectClasses(factory);
    TUserOptions options;
    options.SetDefaults();
    options.histStatsOptions.DefaultSize.Autosize = true;
    options.copystatsheader = false;
    std::vector<std::vector<double>> events;
    for (int i = 0; i < 200; ++i)
        events.push_back({double((i * 37) % 1024), double((i * 91) % 1024)});
    const QString path = FcsFixtureBuilder()
                             .Parameter(16, "1024", "4,1")
                             .Parameter(16, "1024", "0,0")
                             .Events(events)
                             .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells.fcs")));

    auto window = std::make_unique<TLayoutWindow>(&factory);
    tnewchild &doc = window->Document();
    doc.SetUserOptions(&options);
    window->resize(1000, 760);
    window->show();
    QApplication::processEvents();

    TOnSlideContainer *plotBox =
        doc.insert1DPlot(TRect::FromLTRB(40, 40, 340, 260), {-1, -1}, *doc.FcsFiles().OpenFcs(path, 0), nullptr);
    auto &histogram = *dynamic_cast<TPlot1DFcsCoreForm *>(plotBox->Containee());
    TOnSlideContainer *tableBox = histogram.OpenStatsForm(nullptr, TRect::FromLTRB(40, 290, 140, 340));
    ASSERT_NE(tableBox, nullptr);
    auto &table = *dynamic_cast<TStats1DCoreForm *>(tableBox->Containee());
    table.UpdateContents();
    window->PageArea()->update();
    QApplication::processEvents();

    const TRect b = tableBox->BoundsRect();
    const TStatsGrid &g = table.Grid();
    ASSERT_EQ(g.RowCount(), 1);
    EXPECT_EQ(b.Width(), g.TotalWidth() + 4);
    EXPECT_EQ(b.Height(), g.TotalHeight() + 20);
    const QImage shot = window->PageArea()->grab().toImage();
    // The black grid line under the heading, across the table.
    const int headingLine = b.Top + g.HeadingHeight - 1;
    EXPECT_EQ(shot.pixelColor(b.Left + g.TotalWidth() / 2, headingLine), QColor(Qt::black));

    // Opened, the table is selected: its body moves it. Once it is not, a click on its second
    // cell activates it in place and selects the cell, which the copy then gives.
    EXPECT_EQ(tableBox->GetResizeMakerState(), cs_Selected);
    QTest::mouseClick(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 650));
    EXPECT_EQ(tableBox->GetResizeMakerState(), cs_NotSelected);
    const QPoint cell(b.Left + g.ColumnLeft(1) + 5, b.Top + g.HeadingHeight + 5);
    QTest::mouseClick(window->PageArea(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(tableBox->GetResizeMakerState(), cs_ActiveInPlace);
    EXPECT_EQ(table.SelectedLines(), QStringList{QStringLiteral("cells.fcs")});
    QApplication::processEvents();
    if (const QByteArray png = qgetenv("CQ_STATS_WINDOW_PNG"); !png.isEmpty())
        window->grab().save(QString::fromLocal8Bit(png));
    // The page shows the selected cell at once, highlighted.
    const QImage selected = window->PageArea()->grab().toImage();
    const QPoint inCell(b.Left + g.ColumnLeft(1) + g.Column(1).width - 4, b.Top + g.HeadingHeight + g.RowHeight(0) - 4);
    EXPECT_EQ(selected.pixelColor(inCell), QColor(0, 0, 128));
    EXPECT_EQ(shot.pixelColor(inCell), QColor(Qt::white));

    // The window offers the table's own menu and runs its entries.
    QMenu menu;
    ASSERT_TRUE(window->FillObjectPopupMenu(*tableBox, menu));
    QStringList captions;
    for (QAction *a : menu.actions())
        if (!a->isSeparator() && a->isVisible())
            captions << a->text();
    EXPECT_EQ(captions.mid(0, 4), (QStringList{QStringLiteral("Format"), QStringLiteral("Autosize Columns"),
                                               QStringLiteral("Select all"), QStringLiteral("Deselect all")}));
    EXPECT_FALSE(menu.actions().at(0)->isEnabled()) << "Format waits for its dialog";
    const int undoBefore = doc.GetUndoManager()->Count();
    for (QAction *a : menu.actions())
        if (a->text() == QStringLiteral("Median"))
            a->trigger();
    EXPECT_FALSE(table.HistStatsOptions().Shows(s1d_Median));
    EXPECT_EQ(doc.GetUndoManager()->Count(), undoBefore + 1);
    window.reset();
}

} // namespace
