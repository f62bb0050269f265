// Plots and their statistics tables in a layout document: opening a table from its plot,
// closing it, undoing either, pasting plot and table together, and a table that outlives its
// plot.

#include "analysis/gates/gate_manager.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/page_view.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"
#include "real_layout_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opens plots and their statistics tables in a real layout document and checks that both ends of
// the link agree. A link is two numbers: the plot holds the table's identifier (statsFormID,
// RegionStatsFormId or QuadStatsFormId, -1 for none) and the table holds the plot's in ForPlotID.
// Closing, undoing and pasting change these numbers, so the tests read them again after each step.
// Rows reach a table when it is rebuilt, so a test draws the container before it reads the grid. A
// reference to a plot or table ends when its container is closed.
class StatsLinks : public RealLayoutFixture
{
protected:
    // The 300 comes back as the event count in the histogram table's first row, so the two numbers
    // must change together.
    StatsLinks() : RealLayoutFixture(300, "1024")
    {
        // One gate for each test: a regions table with one overlay then has two rows, the gated
        // events and gate 1.
        doc->GetGateManager()->CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(10, 10, 100, 100), nullptr);
    }

    Tfcs &Open() { return *doc->FcsFiles().OpenFcs(path, 0); }

    TPlot1DFcsCoreForm &Histogram()
    {
        TOnSlideContainer *c = doc->insert1DPlot(TRect::FromLTRB(20, 20, 320, 260), {-1, -1}, Open(), nullptr);
        return *dynamic_cast<TPlot1DFcsCoreForm *>(c->Containee());
    }
    // Sits beside the histogram, not over it: the histogram ends at x 320 and this plot begins at
    // 340.
    TPlot2dFcsCoreForm &DotPlot()
    {
        TOnSlideContainer *c =
            doc->insert2DPlot(dt_Dot, TRect::FromLTRB(340, 20, 640, 260), Open(), {-1, -1}, nullptr);
        return *dynamic_cast<TPlot2dFcsCoreForm *>(c->Containee());
    }
    // The object must already sit in a container, because the result of the cast is dereferenced
    // unchecked.
    static TOnSlideContainer &ContainerOf(Tcoreform &object)
    {
        return *dynamic_cast<TOnSlideContainer *>(object.GetContainer()->GetContainerControl());
    }
    // Gives null both for an identifier nobody holds and for an object of another kind, so a
    // non-null result proves that the object exists and that its type is T.
    template <class T> T *Object(int32_t id)
    {
        TOnSlideContainer *c = doc->GetObjectById(id);
        return c ? dynamic_cast<T *>(c->Containee()) : nullptr;
    }
    // Paints the container as the page does: the object rebuilds first.
    static void Draw(TOnSlideContainer &container)
    {
        // The picture is thrown away; the tests want the rebuild that comes with painting.
        QPicture picture;
        container.getMetafile(picture, nullptr);
    }
    // With a collection the close can be undone later from what the collection holds; with null
    // the object is closed for good.
    bool Close(Tcoreform &object, TundoCollection *undo)
    {
        bool yesToAll = false;
        return doc->CloseContainer(ContainerOf(object), false, undo, yesToAll);
    }
    // Tests compare this with a count taken just before a command, so items recorded earlier do
    // not matter.
    int UndoCount() const { return doc->GetUndoManager()->Count(); }

};

TEST_F(StatsLinks, HistogramOpensItsTableInANewSelectedContainerInFront)
{
    TPlot1DFcsCoreForm &plot = Histogram();
    // The caller's own item: OpenStatsForm fills in its identifier and caption, and it is never
    // given to the undo manager here.
    TundoContainerOpen open;
    TOnSlideContainer *container = plot.OpenStatsForm(&open, {});
    ASSERT_NE(container, nullptr);
    auto *table = dynamic_cast<TStats1DCoreForm *>(container->Containee());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(plot.statsFormID, table->GetInternalID());
    EXPECT_EQ(table->ForPlotID, plot.GetInternalID());
    EXPECT_EQ(plot.LinkedStatsTable(), table);
    EXPECT_EQ(open.ContainerId(), table->GetInternalID());
    EXPECT_EQ(open.Caption, QStringLiteral("Stats Form Open"));
    EXPECT_EQ(container->GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(ContainerOf(plot).GetResizeMakerState(), cs_NotSelected);
    // The last place in the order is the front. With the plot and its table in the document that
    // is index 2 - 1 = 1.
    EXPECT_EQ(doc->ZOrderOf(container), int(doc->Containers().size()) - 1);
    EXPECT_EQ(container->ParentSlideID(), doc->GetSlideManager()->GetCurrentSlide()->GetInternalID());

    // One overlay and no marker: its M0 row, from the cache.
    Draw(*container);
    ASSERT_EQ(table->Grid().RowCount(), 1);
    // Cell takes the column first and the row second, so Cell(7, 0) below is column 7 of the only
    // row.
    EXPECT_EQ(table->Grid().Cell(1, 0), QStringLiteral("cells.fcs"));
    EXPECT_EQ(table->Grid().Cell(7, 0), QStringLiteral("300"));

    // A marker added to the plot reaches the table at the plot's next rebuild.
    plot.MarkerList.AddItem()->Marker().SetNumber(1);
    // The order counts: the plot is marked and drawn first so that it passes its markers on, and
    // the table is drawn after that. Drawn the other way round, the table would still show its old
    // row.
    plot.UpdateContents();
    Draw(ContainerOf(plot));
    Draw(*container);
    EXPECT_EQ(table->Grid().RowCount(), 1) << "the marker's row replaces the M0 row";
    // The row count is 1 before and after, so this cell is what tells the marker's row from the M0
    // row.
    EXPECT_EQ(table->Grid().Cell(4, 0), QStringLiteral("1"));
}

// Works through the plot's menu commands, which record in the document's undo manager themselves;
// no undo item is passed in.
TEST_F(StatsLinks, TwoDTablesOpenWithOneItemEachAndCascade)
{
    TPlot2dFcsCoreForm &plot = DotPlot();
    plot.plotOptionsFcs2D.Quads.visible = true;
    const int before = UndoCount();
    plot.mniGateStatsClick();
    // Must hold before the next line: the old count is also the index of the item just added.
    ASSERT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(doc->GetUndoManager()->GetItem(before)->ClassName(), QStringLiteral("TundoContainerOpen"));
    TStats2DRegionsCoreForm *regions = plot.getregionsstatsform();
    ASSERT_NE(regions, nullptr);
    EXPECT_EQ(regions->ForPlotID, plot.GetInternalID());

    plot.mniQuadStatsClick();
    ASSERT_EQ(UndoCount(), before + 2);
    TStats2DQuadsCoreForm *quads = plot.getquadsstatsform();
    ASSERT_NE(quads, nullptr);
    // The selection moves to the newest table, so a following command acts on the table and not on
    // the plot.
    EXPECT_EQ(ContainerOf(*quads).GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(ContainerOf(plot).GetResizeMakerState(), cs_NotSelected);
    // Both take the same default place; the second is moved off the first's top-left.
    EXPECT_EQ(ContainerOf(*quads).BoundsRect().Left, ContainerOf(*regions).BoundsRect().Left + 20);
    EXPECT_EQ(ContainerOf(*quads).BoundsRect().Top, ContainerOf(*regions).BoundsRect().Top + 20);

    // A second command while a table is linked makes nothing and records nothing.
    plot.mniGateStatsClick();
    plot.mniQuadStatsClick();
    EXPECT_EQ(UndoCount(), before + 2);
    // The plot and its two tables.
    EXPECT_EQ(doc->Containers().size(), 3u);

    Draw(ContainerOf(*regions));
    Draw(ContainerOf(*quads));
    // Per overlay: its gated events and the layout's one gate; the four quarters.
    ASSERT_EQ(regions->Grid().RowCount(), 2);
    // Row 0 holds the gated events, so the gate's number is found in row 1 of column 3.
    EXPECT_EQ(regions->Grid().Cell(3, 1), QStringLiteral("1"));
    ASSERT_EQ(quads->Grid().RowCount(), 4);
    EXPECT_EQ(quads->Grid().Cell(3, 3), QStringLiteral("LR"));

    // Undoing the opening takes the table away and the plot forgets it.
    doc->mniEditUndoClick();
    // One undo takes back one command. The quadrants were opened last, so their link goes to -1
    // while the regions table stays linked.
    EXPECT_EQ(plot.QuadStatsFormId, -1);
    EXPECT_NE(plot.RegionStatsFormId, -1);
}

TEST_F(StatsLinks, WrongUndoItemsRaiseAndPlaceNothing)
{
    TPlot1DFcsCoreForm &histogram = Histogram();
    TPlot2dFcsCoreForm &plot = DotPlot();
    // An undo item that is neither a container-open item nor a collection, which are the two kinds
    // that the opening accepts.
    TUndoAutosizeStats wrong;
    const size_t containers = doc->Containers().size();
    // Returns the message of the exception, or a null string when nothing was raised, so a call
    // that wrongly succeeds fails the comparison.
    const auto message = [](const auto &call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { histogram.OpenStatsForm(&wrong, {}); }),
              QStringLiteral("Invalid undo passed to TPlot1dFcsCoreForm.OpenStatsForm"));
    // The table travels in a unique_ptr, so nothing is left for the test to free when the call
    // raises.
    EXPECT_EQ(message([&] { plot.CreateContainerForStatsForm(std::make_unique<TStats2DRegionsCoreForm>(), &wrong); }),
              QStringLiteral("Invalid undo passed to TPlot2dFcsCoreForm.CreateContainerForStatsForm"));
    // The undo item has to be checked before anything is placed or linked; a later check would
    // leave an extra container or an identifier behind.
    EXPECT_EQ(doc->Containers().size(), containers);
    EXPECT_EQ(histogram.statsFormID, -1);

    // A collection gets its own container-open item.
    TundoCollection collection;
    // Works on the same histogram because the refused call above left it without a table.
    ASSERT_NE(histogram.OpenStatsForm(&collection, {}), nullptr);
    ASSERT_EQ(collection.Items.Count(), 1);
    EXPECT_EQ(collection.Items.GetItem(0)->ClassName(), QStringLiteral("TundoContainerOpen"));
}

TEST_F(StatsLinks, IdentifiersOfAnotherKindRaiseForCallersButNotWhenDrawing)
{
    TPlot1DFcsCoreForm &histogram = Histogram();
    TPlot2dFcsCoreForm &plot = DotPlot();
    // Each identifier belongs to an object that exists but is a plot, not a table. This is a
    // different case from -1 or an unknown number, where there is simply nothing to find.
    histogram.statsFormID = plot.GetInternalID();
    plot.RegionStatsFormId = histogram.GetInternalID();
    plot.QuadStatsFormId = histogram.GetInternalID();
    const auto message = [](const auto &call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { histogram.LinkedStatsTable(); }), QStringLiteral("Invalid Internal ID in get1Dstatsform"));
    EXPECT_EQ(message([&] { plot.getregionsstatsform(); }),
              QStringLiteral("Invalid Internal ID in getregionsstatsform.(TPlot1DFcsCoreForm)"));
    EXPECT_EQ(message([&] { plot.getquadsstatsform(); }), QStringLiteral("Invalid Internal ID in getquadsstatsform"));
    // Both plots are marked first so that the draws below rebuild them, and a rebuild is when a
    // plot looks for its tables. The wrong identifiers must not stop the page from being painted.
    histogram.UpdateContents();
    plot.UpdateContents();
    EXPECT_NO_THROW(Draw(ContainerOf(histogram)));
    EXPECT_NO_THROW(Draw(ContainerOf(plot)));
}

TEST_F(StatsLinks, ClosingATableClearsItsPlotsLinkAndUndoingTheCloseRelinksIt)
{
    TPlot1DFcsCoreForm &histogram = Histogram();
    TPlot2dFcsCoreForm &plot = DotPlot();
    // A null undo item is allowed: the table opens and nothing is recorded.
    histogram.OpenStatsForm(nullptr, {});
    plot.mniGateStatsClick();
    plot.mniQuadStatsClick();
    struct Case
    {
        const char *what;
        // A function and not a number, because the identifier is read again after the close, after
        // the undo and after the second close.
        std::function<int32_t()> link;
    };
    const QList<Case> cases{{"histogram", [&] { return histogram.statsFormID; }},
                            {"regions", [&] { return plot.RegionStatsFormId; }},
                            {"quadrants", [&] { return plot.QuadStatsFormId; }}};
    for (const Case &c : cases) {
        // Kept aside because closing sets the plot's link to -1, and the undo must bring back this
        // very number.
        const int32_t tableId = c.link();
        ASSERT_NE(tableId, -1) << c.what;
        auto *table = Object<TStatsCoreForm>(tableId);
        ASSERT_NE(table, nullptr) << c.what;

        auto close = std::make_unique<TundoCollection>(QStringLiteral("Close"));
        ASSERT_TRUE(Close(*table, close.get())) << c.what;
        EXPECT_EQ(c.link(), -1) << c.what;
        // Added last, so the undo click below takes back this close and not one of the earlier
        // openings. The manager owns the collection from here on and close is empty.
        doc->GetUndoManager()->AddItem(std::move(close));

        doc->mniEditUndoClick();
        EXPECT_EQ(c.link(), tableId) << c.what << ": the plot's table again";
        // The close ended the old table, so the pointer from before is no longer usable and the
        // restored one is looked up by its identifier.
        table = Object<TStatsCoreForm>(tableId);
        ASSERT_NE(table, nullptr) << c.what;
        Draw(ContainerOf(*table));
        EXPECT_GT(table->Grid().RowCount(), 0) << c.what << ": the plot handed it its rows";

        // Linked again: closing it again clears the plot's identifier again.
        ASSERT_TRUE(Close(*table, nullptr)) << c.what;
        EXPECT_EQ(c.link(), -1) << c.what;
    }
}

// Writes five objects to a stream, reads them back into the same document and checks that the
// copies are linked to each other and the originals are untouched.
TEST_F(StatsLinks, PastedPlotsAndTablesRelinkByKind)
{
    TPlot1DFcsCoreForm &histogram = Histogram();
    TPlot2dFcsCoreForm &plot = DotPlot();
    histogram.OpenStatsForm(nullptr, {});
    plot.mniGateStatsClick();
    plot.mniQuadStatsClick();
    const int32_t histogramId = histogram.GetInternalID(), plotId = plot.GetInternalID();
    const int32_t tableId = histogram.statsFormID;
    QList<IStreamAble *> objects;
    // Containers are written in document order: the two plots first, then the tables in the order
    // they were opened. The indexes 0 to 4 used on the pasted objects rely on this.
    for (const auto &c : doc->Containers())
        objects << c.get();

    QByteArray bytes;
    {
        // The inner block ends the writing buffer before the same bytes are opened for reading.
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        doc->WriteComponentsToStream(out, objects);
    }
    doc->addnewslide(nullptr, nullptr, true);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TObjectList read = doc->ReadComponentsFromStream(in);
    ASSERT_EQ(read.size(), 5u);
    QList<Tcoreform *> pasted;
    for (auto &object : read) {
        // Ownership leaves the list here and goes to the document two lines on. The containee
        // pointers kept in pasted stay usable because the document then holds the containers.
        auto *container = static_cast<TOnSlideContainer *>(object.release());
        pasted << container->Containee();
        doc->AdoptContainer(std::unique_ptr<TOnSlideContainer>(container));
    }
    auto *newHistogram = dynamic_cast<TPlot1DFcsCoreForm *>(pasted[0]);
    auto *newPlot = dynamic_cast<TPlot2dFcsCoreForm *>(pasted[1]);
    auto *newTable = dynamic_cast<TStats1DCoreForm *>(pasted[2]);
    auto *newRegions = dynamic_cast<TStats2DRegionsCoreForm *>(pasted[3]);
    auto *newQuads = dynamic_cast<TStats2DQuadsCoreForm *>(pasted[4]);
    ASSERT_TRUE(newHistogram && newPlot && newTable && newRegions && newQuads);

    // The stream carried the original histogram's identifier in ForPlotID; after pasting it must
    // be the new histogram's, and the new histogram must point back.
    EXPECT_EQ(newTable->ForPlotID, newHistogram->GetInternalID());
    EXPECT_EQ(newHistogram->statsFormID, newTable->GetInternalID());
    EXPECT_EQ(newRegions->ForPlotID, newPlot->GetInternalID());
    EXPECT_EQ(newQuads->ForPlotID, newPlot->GetInternalID());
    EXPECT_EQ(newPlot->RegionStatsFormId, newRegions->GetInternalID());
    EXPECT_EQ(newPlot->QuadStatsFormId, newQuads->GetInternalID());
    // The histogram's old identifier is spent on its one table; the 2D plot keeps its own for
    // its second table.
    EXPECT_EQ(newHistogram->oldID, -1);
    EXPECT_EQ(newPlot->oldID, plotId);
    // The originals keep their own links.
    EXPECT_EQ(histogram.statsFormID, tableId);
    // The original plot is still in the document beside its copy, so a table linked to the wrong
    // one of the two would show here.
    EXPECT_EQ(Object<TStats1DCoreForm>(tableId)->ForPlotID, histogramId);

    Draw(ContainerOf(*newTable));
    EXPECT_EQ(newTable->Grid().RowCount(), 1);
}

TEST_F(StatsLinks, TableWhosePlotWasDeletedAndFreedRebuildsAndDraws)
{
    TPlot1DFcsCoreForm &histogram = Histogram();
    TPlot2dFcsCoreForm &plot = DotPlot();
    auto *table = dynamic_cast<TStats1DCoreForm *>(histogram.OpenStatsForm(nullptr, {})->Containee());
    plot.mniGateStatsClick();
    TStats2DRegionsCoreForm *regions = plot.getregionsstatsform();
    ASSERT_TRUE(table && regions);
    // Drawn while the plots still exist, so both grids hold real rows to compare with later.
    Draw(ContainerOf(*table));
    Draw(ContainerOf(*regions));
    const QStringList rows1D{table->Grid().Cell(1, 0), table->Grid().Cell(7, 0)};
    const int rows2D = regions->Grid().RowCount();

    // Closed with undo: the plots are freed, their undo items keep only their streams.
    TundoCollection undo;
    // From here on the references histogram and plot lead to freed objects; only the tables may be
    // used below.
    ASSERT_TRUE(Close(histogram, &undo));
    ASSERT_TRUE(Close(plot, &undo));
    for (TStatsCoreForm *t : QList<TStatsCoreForm *>{table, regions}) {
        t->UpdateContents();
        EXPECT_NO_THROW(Draw(ContainerOf(*t)));
        // Drawing copes with the missing plot, but a caller who asks for it by getForPlot still
        // gets an exception.
        EXPECT_THROW(t->getForPlot(), Exception);
    }
    EXPECT_EQ((QStringList{table->Grid().Cell(1, 0), table->Grid().Cell(7, 0)}), rows1D);
    EXPECT_EQ(regions->Grid().RowCount(), rows2D);
    // Closing the table now finds no plot to tell.
    EXPECT_TRUE(Close(*table, nullptr));
}

TEST_F(StatsLinks, AutosizedTablesOnThePageShowTheirWholeGrid)
{
    // Set before any table is opened, since the tables take their sizing from these defaults.
    options.histStatsOptions.DefaultSize.Autosize = true;
    options.twoDStatsOptions.DefaultSize.Autosize = true;
    TPlot1DFcsCoreForm &histogram = Histogram();
    TPlot2dFcsCoreForm &plot = DotPlot();
    plot.plotOptionsFcs2D.Quads.visible = true;
    auto *table = dynamic_cast<TStats1DCoreForm *>(histogram.OpenStatsForm(nullptr, {})->Containee());
    plot.mniGateStatsClick();
    plot.mniQuadStatsClick();
    ASSERT_TRUE(table && plot.getregionsstatsform() && plot.getquadsstatsform());
    // Each table is squeezed to 100 by 50, so the sizes checked below can only come from the
    // automatic sizing.
    ContainerOf(*table).SetBounds(TRect::FromLTRB(20, 280, 120, 330));
    ContainerOf(*plot.getregionsstatsform()).SetBounds(TRect::FromLTRB(20, 420, 120, 470));
    ContainerOf(*plot.getquadsstatsform()).SetBounds(TRect::FromLTRB(20, 540, 120, 590));
    for (TStatsCoreForm *t : QList<TStatsCoreForm *>{table, plot.getregionsstatsform(), plot.getquadsstatsform()}) {
        t->UpdateContents();
        Draw(ContainerOf(*t));
        // Read after the draw, because the rebuild is what resizes the container.
        const TRect b = ContainerOf(*t).BoundsRect();
        const TStatsGrid &g = t->Grid();
        ASSERT_GT(g.RowCount(), 0) << t->ClassName().toStdString();
        // The container is the grid's width + 4 by its height + 20: no column or row is cut off.
        EXPECT_EQ(b.Width(), g.TotalWidth() + 4) << t->ClassName().toStdString();
        EXPECT_EQ(b.Height(), g.TotalHeight() + 20) << t->ClassName().toStdString();
        for (int c : g.VisibleColumns())
            EXPECT_GE(g.Column(c).width, QFontMetrics(t->GridFont()).horizontalAdvance(g.Cell(c, 0)) + 10);
    }
    // Paints all slides once as a whole. No pixel is compared; the image is written to disk only
    // when CQ_STATS_PAGE_PNG names a file.
    QImage page(1000, 800, QImage::Format_RGB32);
    page.fill(Qt::lightGray);
    {
        QPainter painter(&page);
        PaintPageView(painter, doc->Slides());
    }
    if (const QByteArray path = qgetenv("CQ_STATS_PAGE_PNG"); !path.isEmpty())
        page.save(QString::fromLocal8Bit(path));
}

} // namespace
