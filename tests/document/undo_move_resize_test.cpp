// Undo of moves and resizes: keyed by identifiers, resolved through the layout.

#include "document/undo_move_resize.h"
#include "document_fixture.h"

// Adds nothing to the fixture; it gives these tests their own suite name while they share its
// layout and surface.
class UndoMoveResizeTest : public DocumentFixture
{
};

TEST_F(UndoMoveResizeTest, PageContainerDoUndoCompare)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(10, 20, 110, 70), 8);
    // Undo finds the container by its identifier, so it must be registered under the same 8 it was
    // made with.
    layout.objects[8] = container.get();
    container->SetParentSurface(&surface);
    const tpercclass percBefore = container->GetPagePerc();

    TundoControlMoveResize item(TundoControlMoveResize::kResize);
    EXPECT_EQ(item.Caption, QStringLiteral("Resize"));
    // Maximize records the old bounds in the item before it changes them. The key's second part is
    // -1 because the container sits on the page and not on a plot.
    container->Maximize(&item);
    EXPECT_EQ(item.Key, (tContainerKey{8, -1}));
    EXPECT_EQ(container->BoundsRect(), surface.maxRect);

    item.Undo();
    EXPECT_EQ(container->BoundsRect(), TRect::FromLTRB(10, 20, 110, 70));
    EXPECT_TRUE(container->GetPagePerc() == percBefore);
    // The object inside the container has to go back along with it.
    EXPECT_EQ(Fake(*container).BoundsRect(), container->BoundsRect());
    EXPECT_EQ(layout.undo.Count(), 0) << "undoing records nothing";
}

TEST_F(UndoMoveResizeTest, PlotContainerIsFoundThroughItsPlot)
{
    FakePageObject plot(ct_Plot2dFcs);
    plot.SetInternalID(40);
    FakeSurface plotSurface;
    plotSurface.owner = &plot;
    // The key {41, 40} is resolved in two steps: 40 leads to this surface, and 41 is then looked
    // for among the surface's containers. Both entries must exist before Undo.
    layout.plots[40] = &plotSurface; // the plot's support helper answers for it
    TImageCoreObject onPlot(&plotSurface);
    onPlot.SetNewChild(&layout);
    auto text = std::make_unique<FakePageObject>(ct_Plot2DFcsRichCoreForm);
    text->SetInternalID(41);
    text->SetBounds(TRect::FromLTRB(5, 5, 25, 15));
    onPlot.SetContainee(std::move(text));
    plotSurface.containers.append(&onPlot);

    TundoControlMoveResize item(QStringLiteral("Align"));
    // Record has to come before the move, because it keeps the bounds the container has at that
    // moment.
    item.Record(onPlot);
    EXPECT_EQ(item.Key, (tContainerKey{41, 40}));
    onPlot.SetBounds(TRect::FromLTRB(50, 50, 70, 60));
    item.Undo();
    EXPECT_EQ(onPlot.BoundsRect(), TRect::FromLTRB(5, 5, 25, 15));
    EXPECT_EQ(item.Caption, QStringLiteral("Align"));
}

TEST_F(UndoMoveResizeTest, UnresolvedKeyRaises)
{
    TundoControlMoveResize item;
    EXPECT_EQ(item.Caption, QStringLiteral("Move"));
    {
        auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 10, 10), 5);
        item.Record(*container);
        // The list is emptied before the container is destroyed at the end of the block, so that
        // no pointer to it is left behind. The item itself holds a key and no pointer, which is
        // why Undo can fail cleanly with an exception.
        surface.containers.clear();
    } // the container is gone, only its key is left
    try {
        item.Undo();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TundoControlMoveResize: no container with the identifier 5"));
    }
    // No plot 40 is registered here, and the message for a key with a plot names both identifiers.
    item.Key = {41, 40};
    try {
        item.Undo();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TundoControlMoveResize: no container with the identifier 41 on the plot 40"));
    }
}

TEST_F(UndoMoveResizeTest, ThroughTheUndoManager)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(10, 20, 110, 70), 8);
    layout.objects[8] = container.get();
    container->SetParentSurface(&surface);
    auto collection = std::make_unique<TundoCollection>(QStringLiteral("Maximize"));
    // Maximize adds its record to the collection through a plain pointer. This must come before
    // the move below, which hands the collection to the undo manager and leaves the unique_ptr
    // empty.
    container->Maximize(collection.get());
    layout.undo.AddItem(std::move(collection));
    layout.undo.Undo();
    EXPECT_EQ(container->BoundsRect(), TRect::FromLTRB(10, 20, 110, 70));
}
