// The real plots and tables in a layout document: made by its creators through their roles,
// drawn, closed with undo and read back, reached by gate changes.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/parallel/parallel.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"
#include "real_layout_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace
{
// These tests insert real plots into a layout document, take the plot object out of the container
// that the insertion returns, and check its options, overlays and file. They also delete a plot
// and undo that, following the file's undo count on the way. The derived fixture runs one page
// through the same gate replacement several times, once updating the plots by hand and otherwise
// through the document's own handling. What each run leaves behind is captured as plain values, so
// that runs with different documents can be compared.
class RealPlotsInALayout : public RealLayoutFixture
{
protected:
    RealPlotsInALayout() : RealLayoutFixture(400, "512") {}

    Tfcs *Open() { return doc->FcsFiles().OpenFcs(path, 0); }

};

TEST_F(RealPlotsInALayout, CreatorsSetUpTheRealPlots)
{
    TundoCollection undo;
    TOnSlideContainer *dot = doc->insert2DPlot(dt_Contour, TRect::FromLTRB(20, 20, 320, 260), *Open(), {-1, -1}, &undo);
    ASSERT_NE(dot, nullptr);
    auto *plot = dynamic_cast<TPlot2dFcsCoreForm *>(dot->Containee());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetTwoDType(), dt_Contour);
    EXPECT_EQ(plot->plotOptionsFcs2D.resToDisp, 64);
    EXPECT_EQ(plot->plotOptionsFcs2D.smoothing, 2);
    EXPECT_EQ(plot->plotOptionsFcs.xscale(), scl_log4);
    EXPECT_EQ(plot->plotOptionsFcs.yscale(), scl_lin);
    ASSERT_EQ(plot->GetOverlayCount(), 1);
    EXPECT_EQ(plot->GetOverlay(0)->Getyparm(), 2);
    // Compares pointers: the overlay must use the very object that the document's manager holds
    // for this path.
    EXPECT_EQ(plot->GetFirstFcs(), doc->GetFcsManager()->FindByName(path));

    TOnSlideContainer *hist = doc->insert1DPlot(TRect::FromLTRB(340, 20, 640, 260), {-1, -1}, *Open(), &undo);
    ASSERT_NE(hist, nullptr);
    auto *histogram = dynamic_cast<TPlot1DFcsCoreForm *>(hist->Containee());
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(histogram->GetOverlayCount(), 1);
    EXPECT_EQ(histogram->restodisp(), 1024);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();

    // Both draw something on the page.
    QPicture picture;
    hist->getMetafile(picture, nullptr);
    // QPicture::size is the number of bytes recorded, so a large value means that real drawing
    // commands were stored.
    EXPECT_GT(picture.size(), 1000u);
}

TEST_F(RealPlotsInALayout, ClosedPlotComesBackWithItsFile)
{
    TundoCollection open;
    TOnSlideContainer *hist = doc->insert1DPlot(TRect::FromLTRB(20, 20, 320, 260), {-1, -1}, *Open(), &open);
    ASSERT_NE(hist, nullptr);
    // The container is looked up again by this number after the undo, not through the old pointer.
    const int32_t plotId = hist->GetInternalID();
    // Delete acts on the selection, so everything is deselected first and only this histogram is
    // then selected.
    doc->SetSelectionState(cs_NotSelected);
    hist->SetResizeMakerState(cs_Selected);
    Tfcs *file = doc->GetFcsManager()->FindByName(path);

    doc->FormKeyDown(vk_Delete, Qt::NoModifier);
    ASSERT_TRUE(doc->Containers().empty());
    // Kept for undo.
    ASSERT_EQ(doc->GetFcsManager()->Count(), 1);
    // The plot is gone but its deletion can be undone, so the file stays in the collection with
    // one undo reference.
    EXPECT_EQ(doc->GetFcsManager()->FcsItemCollection.Items(0)->NumInUndo, 1);
    doc->mniEditUndoClick();
    TOnSlideContainer *back = doc->GetObjectById(plotId);
    ASSERT_NE(back, nullptr);
    auto *histogram = dynamic_cast<TPlot1DFcsCoreForm *>(back->Containee());
    ASSERT_NE(histogram, nullptr);
    // After the undo the file is in use again and its undo reference has been given back.
    EXPECT_EQ(doc->GetFcsManager()->UsableCount(), 1);
    EXPECT_EQ(doc->GetFcsManager()->FcsItemCollection.Items(0)->NumInUndo, 0);
    // The same object as before the deletion, not the file opened a second time.
    EXPECT_EQ(histogram->GetFirstFcs(), file);
}
// What a page shows after a gate change: per plot its picture and per overlay the events
// that passed, with the messages the change brought.
struct TPageState
{
    // Entry i of pictures and of passed belongs to entry i of the setups in Run, so passed[4] and
    // passed[5] are the two compensated histograms.
    std::vector<QByteArray> pictures;
    std::vector<int64_t> passed;
    QStringList messages;
    bool operator==(const TPageState &) const = default;
};

// A page of eight plots over one file of 20,000 events (five blocks of events, the last one
// short): histograms and 2D plots of every kind through gate 1, alone and combined with a gate
// that re-bins a linear parameter on a log axis, two histograms through two different
// compensation sets of the same file, a formula with a fault, and a plot that does not use
// gate 1. Gate 1 is then replaced.
class PageAfterAGateChange : public RealPlotsInALayout
{
protected:
    PageAfterAGateChange()
    {
        // The fixed seed repeats the same events on every start with the same standard library.
        std::mt19937 random(7);
        std::normal_distribution<double> low(300, 120), high(700, 110);
        std::bernoulli_distribution pick(0.4);
        // Whole numbers from 0 to 1023 fit the range of 1024 given to the parameters; a draw of
        // 1040.3 is rounded to 1040 and then clamped to 1023.
        const auto value = [&] { return std::clamp(std::round(pick(random) ? high(random) : low(random)), 0.0, 1023.0); };
        std::vector<std::vector<double>> events(20000);
        // A braced list is evaluated from left to right, so the order of the draws is fixed. Each
        // event needs one value for each Parameter call below.
        for (auto &event : events)
            event = {value(), value(), value()};
        bigPath = FcsFixtureBuilder()
                      .Parameter(16, "1024", "0,0")
                      .Parameter(16, "1024", "0,0")
                      .Parameter(16, "1024", "4,0")
                      .Events(events)
                      .WriteTo(QDir(folder.path()).filePath(QStringLiteral("big.fcs")));
    }

    // The page made afresh, the gate replaced, with the cap of threads; oneByOne passes the
    // change to each plot in turn instead of through the layout.
    TPageState Run(int threads, bool oneByOne)
    {
        // Each run needs its own document: the one before it has already had its gate replaced and
        // perhaps its change handler too.
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        Tfcs &file = *doc->FcsFiles().OpenFcs(bigPath, 0);
        tCompensation first, second;
        // The two sets differ only in this value, 0.2 against 0.35, so a difference between their
        // histograms comes from the compensation.
        first.SetItem(TTargetParm(2), TSourceParm(1), 0.2, true);
        second.SetItem(TTargetParm(2), TSourceParm(1), 0.35, true);
        const int32_t firstId = doc->GetCompensationManager()->AddComp(first);
        const int32_t secondId = doc->GetCompensationManager()->AddComp(second);
        tgatemanager &gates = *doc->GetGateManager();
        gates.CreateRectangleGate(2, 1, 3, false, true, TRect::FromLTRB(60, 120, 220, 250), nullptr);
        // The first shape of gate 1; it exists before any plot names it in a formula.
        ReplaceGate(gates, 0);

        struct TPlotSetup
        {
            int kind; // -1 histogram
            // Histograms do not read y, and 2D plots do not read comp.
            int32_t x, y;
            const char *formula;
            int32_t comp;
        };
        // The test below refers to plots 0, 4 and 5 by index, so the order matters. The unclosed
        // bracket in "1 A (2" is the intended fault.
        const TPlotSetup setups[] = {
            {-1, 1, 0, "1", -1},         {dt_Dot, 1, 2, "1", -1},        {dt_Density, 1, 3, "1 A 2", -1},
            {dt_Contour, 2, 3, "1 O 2", -1}, {-1, 2, 0, "1", firstId},   {-1, 2, 0, "1", secondId},
            {dt_Dot, 2, 3, "1 A (2", -1}, {dt_Density, 1, 2, "2", -1},
        };
        TundoCollection undo;
        std::vector<TOnSlideContainer *> containers;
        for (const TPlotSetup &setup : setups) {
            const TRect bounds = TRect::FromLTRB(10, 10, 310, 250);
            if (setup.kind < 0) {
                TOnSlideContainer *c = doc->insert1DPlot(bounds, {-1, -1}, file, &undo);
                // A cast to a reference throws on a wrong type. The ASSERT macros cannot be used
                // here because Run returns a value.
                auto &overlay = dynamic_cast<T1DFcsOverlay &>(*dynamic_cast<TPlot1DFcsCoreForm &>(*c->Containee()).GetOverlay(0));
                overlay.SetxParm(setup.x);
                overlay.SetGateStr(QString::fromLatin1(setup.formula));
                overlay.SetUseComp(setup.comp);
                containers.push_back(c);
            } else {
                TOnSlideContainer *c = doc->insert2DPlot(uint8_t(setup.kind), bounds, file, {-1, -1}, &undo);
                T2DFcsOverlay &overlay = *dynamic_cast<TPlot2dFcsCoreForm &>(*c->Containee()).GetOverlay(0);
                overlay.Setxparm(setup.x);
                overlay.Setyparm(setup.y);
                overlay.Setgatestr(QString::fromLatin1(setup.formula));
                containers.push_back(c);
            }
        }
        TPageState state;
        // Every plot is computed and drawn once with the first gate, so that the replacement meets
        // a finished page.
        for (TOnSlideContainer *c : containers) {
            c->Containee()->UpdateContents();
            QPicture picture;
            c->getMetafile(picture, nullptr);
        }
        // Drops what the setup and first drawing reported; only messages from the gate change
        // onwards are compared.
        notifier.messages.clear();

        // Lives until Run returns, so it covers both the gate change and the final drawing, but
        // not the setup.
        const parallel::ScopedThreadCount cap(threads);
        // Assigned after gate 1 was first created, so it handles only the replacement. It takes
        // the place of the existing handler, and the change then reaches the plots through this
        // loop alone.
        if (oneByOne)
            gates.OnGateChanged = [&](Tgate *) {
                tintlist numbers;
                numbers.AddInt(1);
                for (TOnSlideContainer *c : containers) {
                    Tcoreform *form = c->Containee();
                    // For each container only one of the two casts succeeds. Histograms are given
                    // the gate list and say whether they need an update; 2D plots are only asked
                    // whether they use the gate.
                    if (auto *h = dynamic_cast<TPlot1DFcsCoreForm *>(form); h && h->ApplyGateList(numbers, true))
                        form->UpdateContents();
                    if (auto *p = dynamic_cast<TPlot2dFcsCoreForm *>(form); p && p->UsesAnyGate(numbers, true))
                        form->UpdateContents();
                }
            };
        ReplaceGate(gates, 1);

        // Unlike the loop before the change, this one does not call UpdateContents, so updating is
        // left to the gate change.
        for (TOnSlideContainer *c : containers) {
            QPicture picture;
            c->getMetafile(picture, nullptr);
            // The byte array copies the data, which is needed because the picture ends with this
            // pass of the loop.
            state.pictures.emplace_back(picture.data(), int(picture.size()));
            // The two kinds of plot offer different calls, but both give the number of events that
            // passed.
            if (auto *h = dynamic_cast<TPlot1DFcsCoreForm *>(c->Containee()))
                state.passed.push_back(dynamic_cast<T1DFcsOverlay &>(*h->GetOverlay(0)).GatedEventCount());
            else
                state.passed.push_back(dynamic_cast<TPlot2dFcsCoreForm &>(*c->Containee()).GetOverlay(0)->GatedEventBits().Count());
        }
        state.messages = notifier.Texts();
        return state;
    }

    static void ReplaceGate(tgatemanager &gates, int step)
    {
        // From step 0 to step 1 the first corner moves from (40, 30) to (70, 30), the second from
        // (200, 40) to (200, 60) and the last from (50, 190) to (50, 180); (180, 220) stays.
        gates.CreatePolygonGate(1, 1, 2, false, false,
                                {{40 + 30 * step, 30}, {200, 40 + 20 * step}, {180, 220}, {50, 190 - 10 * step}}, nullptr);
    }

    QString bigPath;
};

TEST_F(PageAfterAGateChange, PlotsShowTheSameOnOneAndEightThreadsAsUpdatedOneByOne)
{
    // The reference: one thread, each plot updated in turn.
    const TPageState alone = Run(1, true);
    // The page shows something that depends on the gate, and the faulty formula is reported.
    ASSERT_EQ(alone.passed.size(), 8u);
    // Some events but not all must pass, or equal results would say nothing about the gate.
    EXPECT_GT(alone.passed[0], 0);
    EXPECT_LT(alone.passed[0], 20000);
    EXPECT_NE(alone.passed[4], alone.passed[5]) << "the two compensation sets count alike";
    EXPECT_FALSE(alone.messages.isEmpty());
    // One thread through the layout tests the path by itself; eight threads add the parallel work.
    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        const TPageState state = Run(threads, false);
        EXPECT_EQ(state.passed, alone.passed);
        // List comparison includes the order, so threads must not change the sequence of the
        // messages.
        EXPECT_EQ(state.messages, alone.messages);
        ASSERT_EQ(state.pictures.size(), alone.pictures.size());
        // EXPECT_TRUE on the comparison makes a failure name the plot instead of printing the
        // picture bytes.
        for (size_t i = 0; i < state.pictures.size(); ++i)
            EXPECT_TRUE(state.pictures[i] == alone.pictures[i]) << "plot " << i;
    }
}
} // namespace
