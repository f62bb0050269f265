/*
 * Checks the format dialog of the 2D plot at three depths: single page frames on bare option
 * records, the dialog filled by hand, and the dialog opened by the plot's own command. The dialog
 * works on copies of the plot's options and overlays, so many tests make an edit on a page and
 * then compare the copy with the plot. Page frames report edits to the form, which enables OK,
 * Preview and Restore. Combo choices are made by moving the index and then emitting activated,
 * because Qt does not send that signal for a change made in code.
 */
#include "plot_fixture.h"

#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/ui/fcs2d_general_frame.h"
#include "pageobjects/ui/format_fcs2d_form.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "pageobjects/ui/overlays_2d_frame.h"
#include "pageobjects/ui/plot_3d_frame.h"
#include "pageobjects/ui/plot_axis_fcs2d_frame.h"
#include "pageobjects/ui/plot_levels_2d_frame.h"
#include "pageobjects/ui/quad_options_frames.h"
#include "platform/ui/color_combo.h"
#include "support/dialog_driver.h"
#include "support/format_dialog_checks.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace
{
// A real 2D plot of the shared data file, FSC-H vs SSC-H, with two overlays (the second gated
// on region 1), a placed quadrant and two polygons.
class Fcs2DFormatTest : public PlotFixture
{
protected:
    Fcs2DFormatTest()
    {
        // A fixed resolution keeps the size page independent of the screen the tests run on.
        TFrmImgOptionsSize::SetPixelsPerInchSource([] { return QPointF(96, 96); });
        // Region 1 is made first because the second overlay below names it as its gate.
        AddRectangleGate(1, 1, 2, TRect::FromLTRB(0, 0, 100, 100), 0x0000FF);
        gates.CreatePolygonGate(2, 1, 2, false, false, {{10, 10}, {60, 10}, {40, 70}}, nullptr);
        gates.CreatePolygonGate(3, 1, 2, false, false, {{100, 100}, {160, 110}, {140, 170}}, nullptr);
        plot = NewPlot2D(dt_Dot);
        AddOverlay(*plot, Data1File(), 1, 2);
        AddOverlay(*plot, Data1File(), 1, 2, QStringLiteral("1"));
        Tquad quad;
        // Starts from the plot's own quadrants, so the centre is the one thing that differs from
        // the defaults.
        quad.Assign(plot->plotOptionsFcs2D.Quads);
        quad.SetCenter({100, 120});
        plot->SetQuads(quad, true, nullptr);
    }
    // The source is static and would otherwise stay in force for tests of other fixtures.
    ~Fcs2DFormatTest() override { TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr); }

    // What the plot's Format command gives the dialog.
    void Fill(TFormatFcs2DForm &form)
    {
        // The first five kinds of input that Open insists on are among these calls: basic, FCS and
        // 2D options, overlays and the gate manager.
        form.SetBasicOptions(plot->plotOptionsBasic);
        form.SetFcsOptions(plot->plotOptionsFcs);
        form.SetFcs2DOptions(plot->plotOptionsFcs2D);
        form.SetOverlays(plot->Overlays());
        form.SetContainerOptions(TContainerOptions());
        form.SetGateManager(&gates);
        form.SetRegionLinks(plot->QuarterRegionLinks());
        // Ownership of the new, empty collection passes to the form.
        form.SetPlotLinkChoices(std::make_unique<tQuadLinkColl>());
        // These are pointers to fixture objects, so the form must not outlive the test; the tests
        // keep it as a local.
        form.CompensationManager = &compensation;
        form.LabelSets = &labelSets;
        form.UserOptions = &user;
        form.PlotID = plot->GetInternalID();
        // Original and current size start equal, 400 by 300, so the form begins with no resize
        // pending.
        form.OrigWidth = form.CurrentWidth = 400;
        form.OrigHeight = form.CurrentHeight = 300;
    }

    template <class F>
    F *ShowPage(TFormatFcs2DForm &form, QWidget *page)
    {
        form.PageControl1->setCurrentWidget(page);
        // PageFrame is the frame of the current page, so the page has to be made current first.
        // The cast gives null when that page carries a frame of another type.
        return dynamic_cast<F *>(form.PageFrame());
    }

    T2DFcsOverlay &Overlay(TFormatFcs2DForm &form, int i)
    {
        // Looks into the form's copy of the list, not the plot's. The index must name an existing
        // FCS overlay, as the result is dereferenced without a check.
        return *dynamic_cast<T2DFcsOverlay *>(form.GetOverlays().GetItem(i));
    }

    RecordingNotifier notifier;
    // A member of the derived fixture, so the plot is destroyed before the gates and layout that
    // it uses from the base.
    std::unique_ptr<TPlot2dFcsCoreForm> plot;
};

TEST_F(Fcs2DFormatTest, ExecuteNamesTheFirstMissingInputInOrder)
{
    // The texts are compared literally, including the different capitals of the last one.
    const char *const messages[] = {
        "FormatFcs2DForm.execute was called before PlotOptionsBasic was assigned.",
        "FormatFcs2DForm.execute was called before PlotOptionsFcs was assigned.",
        "FormatFcs2DForm.execute was called before PlotOptionsFcs2D was assigned.",
        "FormatFcs2DForm.execute was called before OverlayList was assigned.",
        "Formatfcs2dform.execute was called before GateManager was assigned.",
    };
    // Each input given in turn: the message names the next one missing.
    TFormatFcs2DForm form;
    // Entry i supplies the input that message i complains about, so the two arrays must keep the
    // same order.
    const std::function<void()> give[] = {
        [&] { form.SetBasicOptions(plot->plotOptionsBasic); }, [&] { form.SetFcsOptions(plot->plotOptionsFcs); },
        [&] { form.SetFcs2DOptions(plot->plotOptionsFcs2D); }, [&] { form.SetOverlays(plot->Overlays()); },
        [&] { form.SetGateManager(&gates); }};
    // In round i the first i inputs are present. Round 0 has none and names PlotOptionsBasic,
    // round 1 names PlotOptionsFcs, and after round 4 nothing is missing and Open succeeds.
    for (int i = 0; i < 5; ++i)
    {
        try
        {
            form.Open();
            // Reached when Open did not throw, which would mean that a missing input went
            // unnoticed.
            ADD_FAILURE() << "opened at step " << i;
        }
        catch (const Exception &e)
        {
            EXPECT_EQ(e.Message(), QString::fromLatin1(messages[i]));
        }
        give[i]();
    }
    form.Open();
    EXPECT_EQ(form.PageControl1->currentWidget(), form.tabGeneral);
    form.reject();
}

TEST_F(Fcs2DFormatTest, PagesCaptionsAndTheSizePage)
{
    // Names and captions are matched by index, so the order of the tabs is checked as well. The
    // ampersands mark the keyboard access keys.
    const QStringList names{"tabGeneral", "tabOverlays", "tabQuadrants", "tabContour", "TabTitles",
                            "tabAxes",    "tabBackground", "tablegend",  "tab3d",      "tabSize"};
    const QStringList captions{"General", "Overlays", "Quadrants", "Co&ntour Levels", "&Titles",
                               "&Axes",   "&Background", "&Legend", "&3D",           "Size"};
    for (bool showSize : {true, false})
    {
        SCOPED_TRACE(showSize);
        // Changed on the plot before Fill, which is what passes the basic options to the form.
        plot->plotOptionsBasic.formatShowSize = showSize;
        TFormatFcs2DForm form;
        Fill(form);
        form.Open();
        DialogDriver d(&form);
        // Ten tabs in both rounds: the size page is hidden, not removed, so indices stay stable
        // while the driver lists nine pages.
        ASSERT_EQ(form.PageControl1->count(), 10);
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ(form.PageControl1->widget(i)->objectName(), names[i]) << i;
            EXPECT_EQ(form.PageControl1->tabText(i), captions[i]) << i;
        }
        EXPECT_EQ(d.Pages(), showSize ? names : names.mid(0, 9));
        for (const char *b : {"btnOk", "btnPreview", "btnRestore"})
            EXPECT_FALSE(d.Enabled(QString::fromLatin1(b))) << b;
        // Every page builds its frame on itself, and loading one enables nothing.
        for (int i = 0; i < form.PageControl1->count(); ++i)
            if (form.PageControl1->isTabVisible(i))
            {
                form.PageControl1->setCurrentIndex(i);
                ASSERT_NE(form.PageFrame(), nullptr) << i;
                EXPECT_EQ(form.PageFrame()->parentWidget(), form.PageControl1->widget(i));
            }
        // Asked again after visiting the pages: filling their controls must not be mistaken for an
        // edit.
        EXPECT_FALSE(d.Enabled(QStringLiteral("btnOk")));
        EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
        form.reject();
    }
}

TEST_F(Fcs2DFormatTest, TheLevelsPageEditsTheDialogsCopy)
{
    TFormatFcs2DForm form;
    Fill(form);
    form.Open();
    auto *page = ShowPage<TPlotOptions2DLevelsFrame>(form, form.tabContour);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(form.btnOk->isEnabled());
    // Picks whichever entry is not loaded, so the test holds for either default.
    const int other = page->comWhichCollToUse->currentIndex() == 0 ? 1 : 0;
    page->comWhichCollToUse->setCurrentIndex(other);
    emit page->comWhichCollToUse->activated(other);
    EXPECT_TRUE(form.btnOk->isEnabled());
    // Entry 0 means absolute levels. The copy must follow the choice while the plot, checked next,
    // keeps its old setting.
    EXPECT_EQ(form.GetFcs2DOptions().useContourLevelAbs, other == 0);
    EXPECT_NE(form.GetFcs2DOptions().useContourLevelAbs, plot->plotOptionsFcs2D.useContourLevelAbs);
    form.reject();
}

TEST_F(Fcs2DFormatTest, SurfacePlotDisablesQuadrantsAndForces3D)
{
    // A surface plot with the 3D flag off is the contradiction that the dialog has to settle.
    plot->plotOptionsFcs2D.TwoDType = dt_Surface;
    plot->plotOptionsBasic.threeDOptions.view3D = false;
    TFormatFcs2DForm form;
    Fill(form);
    form.Open();
    auto *quads = ShowPage<TQuadOptionsCompleteFrame>(form, form.tabQuadrants);
    ASSERT_NE(quads, nullptr);
    EXPECT_FALSE(quads->isEnabled());
    EXPECT_FALSE(quads->chkShowQuad->isEnabled());
    EXPECT_FALSE(quads->grdQuadPoints->isEnabled());
    auto *threeD = ShowPage<TfrmPlot3DOptionsBasic>(form, form.tab3d);
    ASSERT_NE(threeD, nullptr);
    EXPECT_TRUE(threeD->chkView3D->isChecked());
    EXPECT_FALSE(threeD->chkView3D->isEnabled());
    EXPECT_FALSE(form.GetBasicOptions().threeDOptions.view3D); // forcing shows it only
    // No control was edited, so OK is still disabled and a click on a disabled button does
    // nothing. This call enables it.
    form.SomethingChanged();
    form.btnOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The flag goes from false to true on OK: what the page showed as forced is written to the
    // options when the dialog is accepted.
    EXPECT_TRUE(form.GetBasicOptions().threeDOptions.view3D);
}

TEST_F(Fcs2DFormatTest, CellsToPlotGoToEveryOverlay)
{
    TFormatFcs2DForm form;
    Fill(form);
    form.Open();
    auto *general = dynamic_cast<TfrmFcs2DPlotGeneral *>(form.PageFrame());
    ASSERT_NE(general, nullptr);
    // Entry 2 is the first half of the cells. The setting lives in the 2D options and also in the
    // overlays, and both must receive it.
    general->comCellsToPlot->setCurrentIndex(2);
    emit general->comCellsToPlot->activated(2);
    EXPECT_EQ(general->comCellsToPlot->currentText(), QStringLiteral("First 50%"));
    EXPECT_EQ(form.GetFcs2DOptions().cellsToShowType, sdShow50);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Overlay(form, i).GetShowType(), sdShow50) << i;
    EXPECT_TRUE(form.GetOverlayChanges().otherChanged);
    for (QPushButton *b : {form.btnOk, form.btnPreview, form.btnRestore})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // A range typed below "Cell range below".
    general->comCellsToPlot->setCurrentIndex(4);
    emit general->comCellsToPlot->activated(4);
    DialogDriver(&form).Type(QStringLiteral("edtGenPlotTo"), QStringLiteral("500"));
    // Entry 4 alone would not show that the typed number arrives; the 500 has to reach the options
    // as well as the overlays.
    EXPECT_EQ(form.GetFcs2DOptions().cellsToShowType, sdMan);
    EXPECT_EQ(form.GetFcs2DOptions().plotToCell, 500);
    EXPECT_EQ(Overlay(form, 1).endcell(), 500);
    EXPECT_EQ(plot->Overlays().Count(), 2);
    EXPECT_NE(dynamic_cast<T2DFcsOverlay *>(plot->Overlays().GetItem(1))->endcell(), 500); // only the copy
    form.reject();
}

TEST_F(Fcs2DFormatTest, GeneralPageLoadsAndStores)
{
    struct Case
    {
        int32_t stored;
        const char *shown;
    };
    // The last case stores 100, which matches no entry, and is shown as 256 x 256.
    for (const Case &c : {Case{32, "32x32"}, Case{64, "64 x 64"}, Case{128, "128 x 128"}, Case{256, "256 x 256"},
                          Case{100, "256 x 256"}})
    {
        SCOPED_TRACE(c.stored);
        TPlotOptionsFcs2D options;
        options.resToDisp = c.stored;
        // Negative numbers are displayed in parentheses, so -3 reads "(3)".
        options.plotFromCell = -3;
        options.plotToCell = 2000;
        TfrmFcs2DPlotGeneral frame;
        int changes = 0;
        frame.OnChange = [&](TfrmOptionsTemplate &) { ++changes; };
        frame.SetOptions(&options);
        EXPECT_EQ(frame.comGenResolution->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(frame.edtGenPlotFrom->text(), QStringLiteral("(3)"));
        EXPECT_EQ(frame.edtGenPlotTo->text(), QStringLiteral("2000"));
        EXPECT_EQ(changes, 0);
        // Another setting stores no resolution that was not chosen.
        frame.comGenPlotType->setCurrentIndex(2);
        emit frame.comGenPlotType->activated(2);
        EXPECT_EQ(options.TwoDType, dt_Contour);
        // Matters for the stored 100: the combo shows 256 x 256, but changing the plot type must
        // not write 256 over it.
        EXPECT_EQ(options.resToDisp, c.stored);
        frame.comGenResolution->setCurrentIndex(1);
        emit frame.comGenResolution->activated(1);
        EXPECT_EQ(options.resToDisp, 64);
        // One announcement for the plot type and one for the resolution.
        EXPECT_EQ(changes, 2);
    }
}

TEST_F(Fcs2DFormatTest, AxisScaleFollowsTheStatedScale)
{
    Tfcs *file = dynamic_cast<T2DFcsOverlay *>(plot->Overlays().GetItem(0))->GetFcs();
    ASSERT_NE(file, nullptr);
    // In the FCS format $PnE holds the decades and offset of parameter n, so "3,0" states a
    // three-decade log scale, while "x" cannot be read as one. Both are set before the form is
    // filled, so the axis page finds them on loading.
    file->SetKeywordValue(QStringLiteral("$P2E"), QStringLiteral("3,0")); // SSC-H, the y axis
    file->SetKeywordValue(QStringLiteral("$P1E"), QStringLiteral("x"));   // FSC-H states no scale
    TFormatFcs2DForm form;
    Fill(form);
    form.Open();
    auto *axes = ShowPage<TfrmPlotAxisOptionsFcs2D>(form, form.tabAxes);
    ASSERT_NE(axes, nullptr);
    // Read anew at each use, because switching the axis replaces the entries.
    const auto items = [axes] {
        QStringList out;
        for (int i = 0; i < axes->cmbAxisScale->count(); ++i)
            out << axes->cmbAxisScale->itemText(i);
        return out;
    };
    ASSERT_EQ(axes->cmbAxis->currentText(), QStringLiteral("Y Axis"));
    EXPECT_EQ(items(), (QStringList{"Linear", "Logarithmic"}));
    EXPECT_EQ(axes->cmbAxisScale->currentText(), QStringLiteral("Linear"));
    axes->cmbAxisScale->setCurrentIndex(1);
    emit axes->cmbAxisScale->activated(1);
    // The entry just says "Logarithmic"; the number of decades comes from the file's 3, which
    // gives scl_log3.
    EXPECT_EQ(form.GetFcsOptions().yscale(), scl_log3);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Overlay(form, i).GetyScale(), scl_log3) << i;
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_EQ(plot->plotOptionsFcs.yscale(), scl_lin); // only the copy

    // The x axis states nothing: three entries, and "3 Decade Log" gives three decades.
    axes->cmbAxis->setCurrentIndex(1);
    emit axes->cmbAxis->activated(1);
    EXPECT_EQ(items(), (QStringList{"Linear", "4 Decade Log", "3 Decade Log"}));
    axes->cmbAxisScale->setCurrentIndex(2);
    emit axes->cmbAxisScale->activated(2);
    // Here the entry itself names the decades, since the file offers none.
    EXPECT_EQ(form.GetFcsOptions().xscale(), scl_log3);
    EXPECT_EQ(Overlay(form, 1).GetxScale(), scl_log3);
    // Back on the y axis the list shows the stored scale.
    axes->cmbAxis->setCurrentIndex(0);
    emit axes->cmbAxis->activated(0);
    // The stored scl_log3 has to be mapped back to the two-entry list of the y axis, where it
    // appears as "Logarithmic".
    EXPECT_EQ(axes->cmbAxisScale->currentText(), QStringLiteral("Logarithmic"));
    form.reject();
}

TEST_F(Fcs2DFormatTest, AxisFrameChecksItsInputs)
{
    TPlotOptionsBasic basic;
    TPlotOptionsFcs fcs;
    TPlotOptionsFcs2D twoD;
    TfrmPlotAxisOptionsFcs2D frame;
    // The frame depends on a fixed order: basic options, FCS options, overlay list, then the 2D
    // options. Leaving one out makes the last call throw, and the two attempts below each leave
    // out the next input.
    frame.SetOptions(&basic);
    try
    {
        frame.SetPlotOptionsFcs2D(&twoD);
        ADD_FAILURE() << "no fcs options";
    }
    catch (const Exception &e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot Set up fcs2d options before settting up fcs options"));
    }
    frame.SetFcsOptions(&fcs);
    try
    {
        frame.SetPlotOptionsFcs2D(&twoD);
        ADD_FAILURE() << "no overlays";
    }
    catch (const Exception &e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot set up axisScale in TfrmPlotAxisOptionsFcs2D.setupProperAxisScale "
                                              "when overlaylist has no items"));
    }
    // Without a loaded file the list stays; "Logarithmic" gives four decades.
    t2doverlaylist empty;
    // A list without overlays is accepted; what the previous attempt lacked was the list itself.
    frame.SetOverlayList(&empty);
    frame.SetPlotOptionsFcs2D(&twoD);
    EXPECT_EQ(frame.cmbAxisScale->count(), 2);
    frame.cmbAxisScale->setCurrentIndex(1);
    emit frame.cmbAxisScale->activated(1);
    // With no file to state the decades the same entry falls back to four, compared with the three
    // taken from the file in the test above.
    EXPECT_EQ(fcs.yscale(), scl_log4);
}

TEST_F(Fcs2DFormatTest, RestoreAfterPreviewReloadsThePage)
{
    int previews = 0, restores = 0;
    TFormatFcs2DForm form;
    Fill(form);
    form.FormatPreview = [&](IFcs2DFormatDialog &) { ++previews; };
    // The form asks its owner to restore and hands itself over. The handler has to refill the
    // copies, as the form keeps no second set that this test could see.
    form.FormatRestore = [&](IFcs2DFormatDialog &shown) {
        ++restores;
        shown.SetFcs2DOptions(plot->plotOptionsFcs2D); // the plot refills the copies
        shown.SetOverlays(plot->Overlays());
    };
    form.Open();
    auto *general = dynamic_cast<TfrmFcs2DPlotGeneral *>(form.PageFrame());
    ASSERT_NE(general, nullptr);
    general->comGenPlotType->setCurrentIndex(1);
    emit general->comGenPlotType->activated(1);
    form.btnPreview->click();
    EXPECT_EQ(previews, 1);
    // Nothing new is left to preview until the next edit, but Restore stays available because the
    // plot now differs from its starting state.
    EXPECT_FALSE(form.btnPreview->isEnabled());
    EXPECT_TRUE(form.btnRestore->isEnabled());
    form.btnRestore->click();
    EXPECT_EQ(restores, 1);
    for (QPushButton *b : {form.btnOk, form.btnPreview, form.btnRestore})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(form.GetOverlayChanges().AnyChanged());
    // Fetched again because Restore reloads the page, so the earlier pointer need not be the
    // current frame.
    general = dynamic_cast<TfrmFcs2DPlotGeneral *>(form.PageFrame());
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->comGenPlotType->currentText(), QStringLiteral("Dot Plot"));
    // The plot type chosen before the preview is gone from the control and from the copy alike.
    EXPECT_EQ(form.GetFcs2DOptions().TwoDType, dt_Dot);
    form.reject();

    // Without handlers the buttons report their programming faults.
    TFormatFcs2DForm bare;
    Fill(bare);
    bare.Open();
    // Enables Preview and Restore; on disabled buttons the clicks below would do nothing and no
    // message would appear.
    bare.SomethingChanged();
    bare.btnPreview->click();
    bare.btnRestore->click();
    EXPECT_EQ(notifier.Texts(), (QStringList{"FormatPreview event has not been assigned",
                                             "FormatRestore event has not been assigned"}));
    bare.reject();
}

TEST_F(Fcs2DFormatTest, EditingPagesLeavesThePlotAlone)
{
    // Building, editing and cancelling all happen inside the callback, with the plot and the undo
    // list handed to the check around it.
    ExpectFormatCancelLeavesObject(*plot, nullptr, &layout.undo, [&] {
        TFormatFcs2DForm form;
        Fill(form);
        form.Open();
        // Walks through all the pages first, so that merely loading them is covered along with the
        // edits.
        for (int i = 0; i < form.PageControl1->count(); ++i)
            form.PageControl1->setCurrentIndex(i);
        auto *general = ShowPage<TfrmFcs2DPlotGeneral>(form, form.tabGeneral);
        general->comCellsToPlot->setCurrentIndex(3);
        emit general->comCellsToPlot->activated(3);
        auto *overlays = ShowPage<TOverlays2DFrame>(form, form.tabOverlays);
        overlays->grdOverlays->selectAll();
        // A spin box signals a value set from code, so no signal is emitted by hand here, unlike
        // for the combos.
        overlays->spnSmoothing->setValue(4);
        auto *quads = ShowPage<TQuadOptionsCompleteFrame>(form, form.tabQuadrants);
        quads->comType->setCurrentIndex(1);
        emit quads->comType->activated(1);
        // Shows that the edits really reached the copy; otherwise an untouched plot would prove
        // nothing.
        EXPECT_EQ(form.GetFcs2DOptions().Quads.QuadType(), qt_floating);
        form.reject();
    });
}
} // namespace

// ---- through the plot's Format command ------------------------------------------------------------

namespace
{
// Runs the same checks from the other end: Format1Click builds and fills the dialog through the
// installed factory, and the runner acts as the user while it is open.
class Fcs2DFormatThroughPlot : public Fcs2DFormatTest
{
protected:
    Fcs2DFormatThroughPlot() { InstallFcs2DFormatDialog(); }
    ~Fcs2DFormatThroughPlot() override
    {
        // Both hooks are static. A runner may hold this fixture's address, so neither may stay
        // installed after the test.
        TFormatFcs2DForm::SetRunner(nullptr);
        TPlot2dFcsCoreForm::SetFormatDialogFactory(nullptr);
    }
    // Static, so the runner without captures in the last test can call it. A failed assertion
    // leaves just this helper, and the runner carries on.
    static void ChooseCells(TFormatFcs2DForm &form, int index)
    {
        form.PageControl1->setCurrentWidget(form.tabGeneral);
        auto *general = dynamic_cast<TfrmFcs2DPlotGeneral *>(form.PageFrame());
        ASSERT_NE(general, nullptr);
        general->comCellsToPlot->setCurrentIndex(index);
        emit general->comCellsToPlot->activated(index);
    }
};

TEST_F(Fcs2DFormatThroughPlot, PreviewThenCancelLeavesThePlotAlone)
{
    ExpectFormatCancelLeavesObject(*plot, nullptr, &layout.undo, [&] {
        TFormatFcs2DForm::SetRunner([this](TFormatFcs2DForm &form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Formatting ") + plot->GetIdentifierText());
            ChooseCells(form, 2);
            form.PageControl1->setCurrentWidget(form.tabOverlays);
            auto *overlays = dynamic_cast<TOverlays2DFrame *>(form.PageFrame());
            ASSERT_NE(overlays, nullptr);
            // Clears any selection first, so that RemoveClicked takes out the second overlay and
            // nothing else.
            overlays->grdOverlays->clearSelection();
            overlays->grdOverlays->item(1)->setSelected(true);
            overlays->RemoveClicked();
            form.btnPreview->click();
            // Preview writes to the real plot, shown by the new cell setting and the single
            // overlay left. Cancel therefore has to put both back, and cannot simply throw the
            // copies away.
            EXPECT_EQ(plot->plotOptionsFcs2D.cellsToShowType, sdShow50);
            EXPECT_EQ(plot->OverlayCount(), 1);
            form.btnCancel->click();
        });
        plot->Format1Click();
    });
    // The overlay removed by the preview is there again.
    EXPECT_EQ(plot->OverlayCount(), 2);
}

TEST_F(Fcs2DFormatThroughPlot, OkTakesTheDialogsChoices)
{
    TFormatFcs2DForm::SetRunner([](TFormatFcs2DForm &form) {
        ChooseCells(form, 2);
        form.btnOk->click();
    });
    plot->Format1Click();
    EXPECT_EQ(plot->plotOptionsFcs2D.cellsToShowType, sdShow50);
    for (int i = 0; i < plot->OverlayCount(); ++i)
        EXPECT_EQ(dynamic_cast<T2DFcsOverlay *>(plot->OverlayAt(i))->GetShowType(), sdShow50) << i;
    // Options and overlays both changed, yet the whole command is a single undo step.
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("Format 2D Plot"));
    layout.undo.Undo();
    // Undoing that one step takes back the choice made in the dialog.
    EXPECT_NE(plot->plotOptionsFcs2D.cellsToShowType, sdShow50);
}
} // namespace
