// Data files kept for undo by the container items of a real layout, and a compound of moves:
// a closed 2D plot comes back with usable files, an item that falls off the bounded undo
// list releases its files, and three moves are one step undone last first.

#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/undo_move_resize.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "real_layout_fixture.h"

namespace
{
class UndoFiles : public RealLayoutFixture
{
protected:
    UndoFiles() : RealLayoutFixture(300, "1024") {}

    TOnSlideContainer *TwoD()
    {
        return doc->insert2DPlot(dt_Dot, TRect::FromLTRB(40, 40, 240, 240), *doc->FcsFiles().OpenFcs(path, 0),
                                 {-1, -1}, nullptr);
    }
    // The selection closed as Edit > Delete closes it.
    void CloseSelected()
    {
        auto step = std::make_unique<TundoCollection>(QStringLiteral("Close Window"));
        doc->DeleteSelectedContainers(step.get());
        ASSERT_GT(step->Items.Count(), 0);
        doc->GetUndoManager()->AddItem(std::move(step));
    }
    TfcsManager &Files() { return *doc->GetFcsManager(); }
};

TEST_F(UndoFiles, ClosedTwoDPlotComesBackWithItsFileUsable)
{
    TOnSlideContainer *plot = TwoD();
    ASSERT_NE(plot, nullptr);
    const int32_t id = plot->GetInternalID();
    const int32_t fileId = Files().IdOfFileName(path);
    doc->SetSelectionState(cs_NotSelected);
    plot->SetResizeMakerState(cs_Selected);
    CloseSelected();
    EXPECT_EQ(doc->GetObjectById(id), nullptr);
    ASSERT_NE(Files().FcsOfId(fileId), nullptr); // kept for undo

    doc->mniEditUndoClick();
    TOnSlideContainer *back = doc->GetObjectById(id);
    ASSERT_NE(back, nullptr);
    auto *twoD = dynamic_cast<TPlot2dFcsCoreForm *>(back->Containee());
    ASSERT_NE(twoD, nullptr);
    EXPECT_EQ(twoD->getFcs(0), Files().FcsOfId(fileId));
    EXPECT_EQ(Files().UsableCount(), 1);
    // The undo counts went back to 0: NumInUndo never below it, and not left raised.
    EXPECT_EQ(Files().DecNumInUndo(fileId), 0);
}

TEST_F(UndoFiles, CloseThatFallsOffTheUndoListReleasesItsFile)
{
    TOnSlideContainer *plot = TwoD();
    ASSERT_NE(plot, nullptr);
    const int32_t fileId = Files().IdOfFileName(path);
    doc->GetUndoManager()->SetMaxItems(1);
    doc->SetSelectionState(cs_NotSelected);
    plot->SetResizeMakerState(cs_Selected);
    CloseSelected();
    ASSERT_NE(Files().FcsOfId(fileId), nullptr);
    // Any later step pushes the close out.
    auto later = std::make_unique<TundoCollection>(QStringLiteral("later"));
    later->Items.AddItem(std::make_unique<TundoCollection>(QStringLiteral("inner")));
    doc->GetUndoManager()->AddItem(std::move(later));
    EXPECT_EQ(doc->GetUndoManager()->Count(), 1);
    EXPECT_EQ(Files().FcsOfId(fileId), nullptr);
    EXPECT_TRUE(doc->Containers().empty());
}

TEST_F(UndoFiles, ThreeMovesAreOneStepUndoneLastFirst)
{
    TOnSlideContainer *plot = TwoD();
    ASSERT_NE(plot, nullptr);
    const TRect start = plot->BoundsRect();
    auto step = std::make_unique<TundoCollection>(QStringLiteral("move"));
    for (int i = 1; i <= 3; ++i) {
        auto move = std::make_unique<TundoControlMoveResize>();
        move->Record(*plot);
        step->Items.AddItem(std::move(move));
        plot->SetBounds(TRect::FromLTRB(start.Left + 30 * i, start.Top, start.Right + 30 * i, start.Bottom));
    }
    const int before = doc->GetUndoManager()->Count();
    doc->GetUndoManager()->AddItem(std::move(step));
    EXPECT_EQ(doc->GetUndoManager()->Count(), before + 1);
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("move"));
    doc->mniEditUndoClick();
    // First first would leave the second move's start.
    EXPECT_EQ(plot->BoundsRect(), start);
    EXPECT_EQ(doc->GetUndoManager()->Count(), before);
}
} // namespace
