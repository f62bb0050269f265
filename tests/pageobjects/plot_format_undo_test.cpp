// The format items of real plots (do, undo, compare), the files they hold for undo, the
// overlay compensation item, the data-grid file item, and the binding guards of each.

#include "analysis/overlays/overlay_1d.h"
#include "document/container_options.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/undo_fcs_core_form.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_format_undo.h"
#include "platform/error.h"
#include "real_layout_fixture.h"

#include <QObject>

namespace
{
// Puts plots of the base fixture's file on a real document and adds a second file to change to, so
// that a test can tell by file id or pointer which file a plot holds.
class PlotFormatUndo : public RealLayoutFixture
{
protected:
    PlotFormatUndo() : RealLayoutFixture(300, "1024")
    {
        // Written into the fixture's own folder under a different name, so opening it gives the
        // manager a file separate from the first.
        second = FcsFixtureBuilder()
                     .Parameter(16, "1024", "0,0")
                     .Parameter(16, "1024", "0,0")
                     .Events({{3, 4}, {500, 600}})
                     .WriteTo(QDir(folder.path()).filePath(QStringLiteral("second.fcs")));
    }
    // Opens the first file through the layout and inserts a new plot on each call. The result is
    // null if no container was made or if it holds another type, so tests assert on it before use.
    TPlot1DFcsCoreForm *Histogram()
    {
        TOnSlideContainer *c = doc->insert1DPlot(TRect::FromLTRB(20, 20, 220, 180), {-1, -1},
                                                 *doc->FcsFiles().OpenFcs(path, 0), nullptr);
        return c ? dynamic_cast<TPlot1DFcsCoreForm *>(c->Containee()) : nullptr;
    }
    TPlot2dFcsCoreForm *TwoD()
    {
        TOnSlideContainer *c = doc->insert2DPlot(dt_Dot, TRect::FromLTRB(240, 20, 440, 220),
                                                 *doc->FcsFiles().OpenFcs(path, 0), {-1, -1}, nullptr);
        return c ? dynamic_cast<TPlot2dFcsCoreForm *>(c->Containee()) : nullptr;
    }
    TfcsManager &Files() { return *doc->GetFcsManager(); }
    int32_t IdOf(const QString &name) { return Files().IdOfFileName(name); }
    // The file's undo count, read without changing it.
    int32_t NumInUndo(int32_t id)
    {
        // The count is raised and put back at once: with a count of 1, the increment returns 2,
        // the result is 1, and the decrement restores 1.
        const int32_t n = Files().IncNumInUndo(id) - 1;
        Files().DecNumInUndo(id);
        return n;
    }

    QString second;
};

TEST_F(PlotFormatUndo, HistogramFormatComesBackWholeAndGivesBackTheFileItHeld)
{
    TPlot1DFcsCoreForm *plot = Histogram();
    ASSERT_NE(plot, nullptr);
    const int32_t fileA = IdOf(path);
    TUndoFormatFCS1DChange item;
    EXPECT_EQ(item.Caption, QStringLiteral("Histogram format change"));
    item.SetOnLayout(doc.get());
    // The item must store the plot before anything below changes, as this is the state that Undo
    // brings back.
    item.StorePlot(*plot);
    const int32_t oldTop = plot->plotOptionsBasic.TopMargin;
    const bool oldMarkerNums = plot->plotOptionsFcs1D.ShowMarkerNums;
    const bool oldLock = plot->GetContainer()->GetContainerOptions().LockAspectRatio;

    // The change: options, the container, a second overlay, and the first file given up for
    // undo as a format commit does.
    TPlotOptionsBasic basic;
    // Copying all options first and then altering one field keeps the change down to that field.
    basic.Assign(plot->plotOptionsBasic);
    basic.TopMargin = oldTop + 11;
    plot->SetplotOptionsBasic(basic);
    TPlotOptionsFcs1D oneD;
    oneD.Assign(plot->plotOptionsFcs1D);
    oneD.ShowMarkerNums = !oldMarkerNums;
    plot->SetplotOptionsFcs1D(oneD);
    TContainerOptions container;
    container.Assign(plot->GetContainer()->GetContainerOptions());
    container.LockAspectRatio = !oldLock;
    plot->GetContainer()->SetContainerOptions(container);
    auto extra = std::make_unique<T1DFcsOverlay>();
    // An id has meaning only within the manager that gave it, so the overlay gets its manager
    // before its id.
    extra->SetFcsManager(doc->OverlaySourceForReaders());
    extra->UpdateFcsId(doc->FcsFiles().OpenFcs(second, 0));
    bool changed = false;
    // Ownership moves to the plot here, and extra is null afterwards.
    plot->addoverlay(std::move(extra), changed, nullptr, false);
    ASSERT_EQ(plot->GetOverlayCount(), 2);
    // These three calls leave the file as a commit would: counted once for undo, barred from use,
    // and known to the item. Undo has to reverse all of it, which the checks on the count and on
    // the usable files below confirm.
    Files().IncNumInUndo(fileA);
    Files().SetAllowToUse(fileA, false);
    item.AddHeldFile(fileA);

    item.Undo();
    EXPECT_EQ(plot->plotOptionsBasic.TopMargin, oldTop);
    EXPECT_EQ(plot->plotOptionsFcs1D.ShowMarkerNums, oldMarkerNums);
    EXPECT_EQ(plot->GetContainer()->GetContainerOptions().LockAspectRatio, oldLock);
    ASSERT_EQ(plot->GetOverlayCount(), 1);
    // Compares pointers, so the plot must be back on the same open file and not on a second copy
    // of it.
    EXPECT_EQ(plot->getFcs(0), Files().FcsOfId(fileA));
    EXPECT_EQ(NumInUndo(fileA), 0);
    EXPECT_EQ(Files().UsableCount(), Files().Count());
    // A clean-up after the undo gives nothing back twice.
    item.Cleanup();
    EXPECT_EQ(NumInUndo(fileA), 0);
}

TEST_F(PlotFormatUndo, CleanupReleasesOnlyTheOverlaysTaggedAsGivenUp)
{
    TPlot1DFcsCoreForm *plot = Histogram();
    ASSERT_NE(plot, nullptr);
    const int32_t fileA = IdOf(path);
    Tfcs *file = Files().FcsOfId(fileA);
    Files().AddRefById(fileA); // the reference the change gave up to the item
    const int32_t before = Files().RefCountOfFcs(file);
    {
        TUndoFormatFCS1DChange kept;
        kept.SetOnLayout(doc.get());
        kept.StorePlot(*plot);
        kept.Cleanup(); // no overlay tagged -1: nothing released
        EXPECT_EQ(Files().RefCountOfFcs(file), before);
    }
    // Tagged before StorePlot, so that the item meets the overlay already marked. The item above
    // stored the same overlay untagged and released nothing.
    plot->GetOverlay(0)->Tag = -1;
    TUndoFormatFCS1DChange dropped;
    dropped.SetOnLayout(doc.get());
    dropped.StorePlot(*plot);
    Files().IncNumInUndo(fileA);
    dropped.AddHeldFile(fileA);
    // Two things are given back separately: one reference, for the tagged overlay, and one undo
    // count, for the held file.
    dropped.Cleanup();
    EXPECT_EQ(Files().RefCountOfFcs(file), before - 1);
    EXPECT_EQ(NumInUndo(fileA), 0);
}

TEST_F(PlotFormatUndo, TwoDFormatComesBackWhole)
{
    TPlot2dFcsCoreForm *plot = TwoD();
    ASSERT_NE(plot, nullptr);
    TUndoFormatFCS2DChange item;
    EXPECT_EQ(item.Caption, QStringLiteral("2D plot format change"));
    item.SetOnLayout(doc.get());
    item.StorePlot(*plot);
    const int32_t oldMargin = plot->plotOptionsBasic.LeftMargin;
    const int32_t oldSmoothing = plot->plotOptionsFcs2D.smoothing;
    const float oldWidth = plot->GetContainer()->GetContainerOptions().PercWidth;

    TPlotOptionsBasic basic;
    basic.Assign(plot->plotOptionsBasic);
    basic.LeftMargin = oldMargin + 7;
    plot->SetplotOptionsBasic(basic);
    TPlotOptionsFcs2D twoD;
    twoD.Assign(plot->plotOptionsFcs2D);
    twoD.smoothing = oldSmoothing + 2;
    plot->SetplotOptionsFcs2D(twoD);
    TContainerOptions container;
    container.Assign(plot->GetContainer()->GetContainerOptions());
    container.PercWidth = oldWidth / 2;
    plot->GetContainer()->SetContainerOptions(container);
    // With no overlay left, Undo has to rebuild it and find its file again, not just reset
    // options.
    plot->deleteoverlay(0);
    ASSERT_EQ(plot->OverlayCount(), 0);

    item.Undo();
    EXPECT_EQ(plot->plotOptionsBasic.LeftMargin, oldMargin);
    EXPECT_EQ(plot->plotOptionsFcs2D.smoothing, oldSmoothing);
    EXPECT_FLOAT_EQ(plot->GetContainer()->GetContainerOptions().PercWidth, oldWidth);
    ASSERT_EQ(plot->OverlayCount(), 1);
    EXPECT_EQ(plot->getFcs(0), Files().FcsOfId(IdOf(path)));
    EXPECT_TRUE(plot->ColorDotRecompute());
}

TEST_F(PlotFormatUndo, OverlayCompensationComesBack)
{
    TPlot1DFcsCoreForm *plot = Histogram();
    ASSERT_NE(plot, nullptr);
    auto *overlay = dynamic_cast<T1DFcsOverlay *>(plot->GetOverlay(0));
    ASSERT_NE(overlay, nullptr);
    const int32_t old = overlay->GetUseComp();
    tUndoFcsOverlayCompChange item;
    EXPECT_EQ(item.Caption, QStringLiteral("Change compensation for overlay"));
    // The item must see the overlay before SetUseComp, or it would store the new value as the old
    // one.
    item.SetOverlay(overlay, plot);
    // Adding 3 gives a different value whatever the overlay started with, so the check cannot pass
    // without a real undo.
    overlay->SetUseComp(old + 3);
    item.Undo();
    // The overlay is fetched again by index, so the check does not depend on Undo keeping the same
    // object.
    EXPECT_EQ(dynamic_cast<T1DFcsOverlay *>(plot->GetOverlay(0))->GetUseComp(), old);
}

TEST_F(PlotFormatUndo, GridFileChangeComesBackAndItsFileIsClosedOnCleanup)
{
    // Any object whose data file can change stands in for the data grid. The layout's save
    // queries count files for undo themselves: the item answers only for its own count.
    TPlot1DFcsCoreForm *grid = Histogram();
    ASSERT_NE(grid, nullptr);
    const int32_t fileA = IdOf(path);
    Tfcs *a = Files().FcsOfId(fileA);
    {
        TUndoFcsCoreFormFcsChange item;
        EXPECT_EQ(item.Caption, QStringLiteral("Change Fcs File"));
        item.SetOnLayout(doc.get());
        item.SetGrid(grid);
        Files().AddRefById(fileA); // the grid's reference goes to the item
        const int32_t before = NumInUndo(fileA);
        item.StoreOldFile(fileA);
        EXPECT_EQ(NumInUndo(fileA), before + 1);
        ASSERT_TRUE(grid->changemyfcs(second, 0, nullptr));
        // Counted again after the file change, because that step may add counts of its own. If the
        // count stands at 2 here, Undo must leave 1: it takes back the item's count and no other.
        const int32_t changed = NumInUndo(fileA);
        item.Undo();
        EXPECT_EQ(grid->getFcs(0), a);
        EXPECT_EQ(NumInUndo(fileA), changed - 1);
        item.Cleanup(); // after an undo: nothing more
        EXPECT_EQ(NumInUndo(fileA), changed - 1);
    }
    // A second item takes the other way out: Cleanup without an Undo, as when a change is dropped
    // from the history. The grid is on the first file again, thanks to the undo above.
    TUndoFcsCoreFormFcsChange item;
    item.SetOnLayout(doc.get());
    item.SetGrid(grid);
    Files().AddRefById(fileA);
    // Read after AddRefById, so the number includes the reference that the item is to release.
    const int32_t refs = Files().RefCountOfFcs(a);
    item.StoreOldFile(fileA);
    ASSERT_TRUE(grid->changemyfcs(second, 0, nullptr));
    item.Cleanup();
    // Closed through the layout: the item's reference went.
    Tfcs *still = Files().FcsOfId(fileA);
    // The file may be closed altogether, so it is looked up by id and the old pointer is not used.
    // If it is still open, the test is for fewer references and not exactly one fewer, as the file
    // change may also have released some.
    EXPECT_TRUE(!still || Files().RefCountOfFcs(still) < refs);
}

TEST_F(PlotFormatUndo, BindingGuardsSayWhatIsMissing)
{
    QObject plain;
    // Returns the text of the Exception that the call raises, or an empty string if it raises
    // none. An empty string matches no expected text, so a guard that stays silent fails the test.
    const auto message = [](const std::function<void()> &bind) {
        try {
            bind();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    TUndoFormatFCS1DChange oneD;
    TUndoFormatFCS2DChange twoD;
    TUndoFcsCoreFormFcsChange grid;
    tUndoFcsOverlayCompChange comp;
    T1DOvertonOverlay notFcs;
    // The calls are only stored here and run in the loop below, so the items they capture by
    // reference must outlive it. The histogram for the last case is likewise inserted only when
    // that case runs.
    const struct
    {
        std::function<void()> bind;
        QString text;
    } cases[] = {
        {[&] { oneD.SetOnLayout(&plain); },
         QStringLiteral("cannot setOnLayout in TUndoFormatFCS1DChange, IbaseLayout not supported")},
        {[&] { twoD.SetOnLayout(nullptr); },
         QStringLiteral("cannot setOnLayout in TUndoFormatFCS2DChange, IbaseLayout not supported")},
        {[&] { grid.SetOnLayout(nullptr); },
         QStringLiteral("invalid assignment in TUndoFcsCoreFormFcsChange.setOnLayout")},
        {[&] { comp.SetOverlay(&notFcs, Histogram()); },
         QStringLiteral("Overlay passed to tUndoFcsOverlayCompChange must support IFcsOverlay")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(message(c.bind), c.text);
    // An undo whose plot is gone raises instead of writing anywhere.
    TPlot1DFcsCoreForm *plot = Histogram();
    ASSERT_NE(plot, nullptr);
    TUndoFormatFCS1DChange orphan;
    orphan.SetOnLayout(doc.get());
    orphan.StorePlot(*plot);
    // The plot pointer must not be used after this. Only the item is, and it has to notice by
    // itself that its plot is gone.
    doc->FreeContainer(doc->ContainerOf(plot));
    EXPECT_EQ(message([&] { orphan.Undo(); }), QStringLiteral("The plot of TUndoFormatFCS1DChange no longer exists"));
}
} // namespace
