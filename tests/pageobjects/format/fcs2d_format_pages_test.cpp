/*
 * Drives the 2D overlay page and the quadrant option frames through their real widgets and checks
 * what reaches the underlying data. One fixture opens the whole dialog on copies of a plot's
 * overlays, edits them through the page, then compares the copies, the change flags and the
 * recorded messages. The other fixture builds a quadrant frame on its own and hands it pointers to
 * a cross, a list of region links and a list of plot choices, so that a test can read each edit
 * straight from those objects. Messages go to a recording notifier, which lets the tests check
 * refusals by their text. Data must be prepared before the dialog is opened or the frame loaded,
 * because the controls are filled at that point.
 */
#include "plot_fixture.h"

#include "analysis/gates/quad_gate_link.h"
#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/ui/format_fcs2d_form.h"
#include "pageobjects/ui/overlays_2d_frame.h"
#include "pageobjects/ui/quad_options_frames.h"
#include "platform/ui/color_combo.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace
{
// The Overlays page over the dialog's copies of four overlays of the shared data file:
// FSC-H/SSC-H, the same gated on "1 O 2" and hidden, FL1-H/SSC-H and FL2-H/SSC-H.
class Overlays2DPageTest : public PlotFixture
{
protected:
    // The dialog is opened in full here, so each test starts on the Overlays page with the first
    // overlay selected. What a test changes through the page lands in the dialog's copies and
    // leaves the plot alone.
    Overlays2DPageTest()
    {
        AddRectangleGate(1, 1, 2, TRect::FromLTRB(0, 0, 100, 100), 0x0000FF);
        AddRectangleGate(2, 1, 2, TRect::FromLTRB(50, 50, 150, 150), 0x00FF00);
        plot = NewPlot2D(dt_Dot);
        AddOverlay(*plot, Data1File(), 1, 2);
        AddOverlay(*plot, Data1File(), 1, 2, QStringLiteral("1 O 2"));
        AddOverlay(*plot, Data1File(), 3, 2);
        AddOverlay(*plot, Data1File(), 4, 2);
        // Hidden before SetOverlays hands the list over, because the dialog works on copies:
        // hiding it afterwards would not reach the copy, and GreyVisibleSetsAll would find no
        // mixed visibility.
        plot->OverlayAt(1)->showme = false;
        form.SetBasicOptions(plot->plotOptionsBasic);
        form.SetFcsOptions(plot->plotOptionsFcs);
        form.SetFcs2DOptions(plot->plotOptionsFcs2D);
        form.SetOverlays(plot->Overlays());
        // The gate manager has to be in place before the page is created on opening, since the
        // page's frame throws when it receives overlays without one.
        form.SetGateManager(&gates);
        form.CompensationManager = &compensation;
        form.LabelSets = &labelSets;
        // An empty callback is enough to have a preview handler assigned; no test here looks at
        // the preview.
        form.FormatPreview = [](IFcs2DFormatDialog &) {};
        form.Open();
        form.PageControl1->setCurrentWidget(form.tabOverlays);
        // PageFrame gives the frame of the current page, so the tab is switched first. The cast
        // yields null if another frame is current, which is why the first test asserts the pointer
        // before using it.
        page = dynamic_cast<TOverlays2DFrame *>(form.PageFrame());
    }
    // The body runs before the members are destroyed, so the dialog is closed while the plot, the
    // notifier and the gates still exist.
    ~Overlays2DPageTest() override { form.reject(); }

    // Replaces the selection with the given zero-based rows. Each row must exist, because item()
    // returns null for a row out of range. The list signals every step, so the page also passes
    // through the partial selections on the way.
    void Select(std::initializer_list<int> rows)
    {
        page->grdOverlays->clearSelection();
        for (int r : rows)
            page->grdOverlays->item(r)->setSelected(true);
    }
    // Reads the dialog's copy, not the plot's overlay. The index is the current position, so after
    // a removal the same number can mean another overlay.
    T2DFcsOverlay &Copy(int i) { return *dynamic_cast<T2DFcsOverlay *>(form.GetOverlays().GetItem(i)); }
    static QStringList Items(const QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // Typing into the formula box the way the user does: entering it, then keystrokes.
    void TypeFormula(const QString &text)
    {
        // sendEvent delivers at once, so whatever the box does on being entered is finished before
        // its text changes.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(page->cmbGateForm, &in);
        page->cmbGateForm->setEditText(text);
    }

    // Declared before the plot and the dialog, so it is destroyed after them and can still take a
    // message while they go.
    RecordingNotifier notifier;
    std::unique_ptr<TPlot2dFcsCoreForm> plot;
    TFormatFcs2DForm form;
    TOverlays2DFrame *page = nullptr;
};

TEST_F(Overlays2DPageTest, ParametersOfTheSelection)
{
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->grdOverlays->count(), 4);
    EXPECT_TRUE(page->grdOverlays->item(0)->text().startsWith(QStringLiteral("1 - ")));
    EXPECT_TRUE(page->grdOverlays->item(0)->isSelected());
    const int params = Copy(0).GetFcs()->ParamCount;
    // The same X: the file's parameter names.
    Select({0, 1});
    // Both rows show the same X, so real names can be listed. The combo index is the parameter
    // number minus one: parameter 1 gives index 0 and Y parameter 2 gives index 1.
    EXPECT_EQ(page->cmbXParm->count(), params);
    EXPECT_FALSE(page->cmbXParm->itemText(0).startsWith(QStringLiteral("Parameter ")));
    EXPECT_EQ(page->cmbXParm->currentIndex(), 0);
    EXPECT_EQ(page->cmbYParm->currentIndex(), 1);
    // Different X: numbered parameters, no X, the common Y still selected.
    Select({0, 2, 3});
    QStringList numbered;
    for (int p = 1; p <= params; ++p)
        numbered << QStringLiteral("Parameter %1").arg(p);
    EXPECT_EQ(Items(page->cmbXParm), numbered);
    EXPECT_EQ(Items(page->cmbYParm), numbered);
    // The X parameters are 1, 3 and 4, so no entry fits and the index is -1. All three have Y
    // parameter 2, which stays at index 1.
    EXPECT_EQ(page->cmbXParm->currentIndex(), -1);
    EXPECT_EQ(page->cmbYParm->currentIndex(), 1);
    // Row 1, the one with a formula, is not in this selection, so the box is empty.
    EXPECT_EQ(page->cmbGateForm->currentText(), QString());
}

TEST_F(Overlays2DPageTest, GreyVisibleSetsAll)
{
    // Row 0 is visible and row 1 hidden, which the check box shows as its middle state. A click
    // from there goes to checked, not unchecked, so both copies become visible.
    Select({0, 1});
    EXPECT_EQ(page->chkVisible->checkState(), Qt::PartiallyChecked);
    page->chkVisible->click();
    EXPECT_TRUE(Copy(0).showme);
    EXPECT_TRUE(Copy(1).showme);
    EXPECT_EQ(page->chkVisible->checkState(), Qt::Checked);
    EXPECT_TRUE(form.GetOverlayChanges().visibilityChanged);
    EXPECT_FALSE(plot->OverlayAt(1)->showme); // only the copy
}

TEST_F(Overlays2DPageTest, RemoveTwoAndFour)
{
    page->grdOverlays->clearSelection();
    page->RemoveClicked();
    // A selection that includes the first overlay is refused as a whole: row 3 could be deleted by
    // itself, yet the count stays 4 and the removal flag stays down.
    Select({0, 3});
    page->RemoveClicked();
    EXPECT_EQ(notifier.Texts(),
              (QStringList{"Error: No Overlays are selected.", "The first overlay cannot be deleted."}));
    EXPECT_EQ(form.GetOverlays().Count(), 4);
    EXPECT_FALSE(form.GetOverlayChanges().overlayRemoved);
    // The X parameters start as 1, 1, 3, 4. Taking out positions 1 and 3 must leave 1, 3. Once
    // position 1 is gone the last overlay sits at position 2, so a removal working upwards with
    // the old numbers would miss it.
    Select({1, 3});
    page->RemoveClicked();
    ASSERT_EQ(form.GetOverlays().Count(), 2);
    EXPECT_EQ(Copy(1).GetxParm(), 3); // the third is now the second
    ASSERT_EQ(page->grdOverlays->count(), 2);
    // The captions are numbered by position, so the survivor that was "3 - " has to read "2 - "
    // now, and the selection falls back to the first row.
    EXPECT_TRUE(page->grdOverlays->item(0)->text().startsWith(QStringLiteral("1 - ")));
    EXPECT_TRUE(page->grdOverlays->item(1)->text().startsWith(QStringLiteral("2 - ")));
    EXPECT_TRUE(page->grdOverlays->item(0)->isSelected());
    EXPECT_TRUE(form.GetOverlayChanges().overlayRemoved);
    EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(Overlays2DPageTest, InvalidFormulaLeftByOkKeepsTheOldOne)
{
    Select({1});
    EXPECT_EQ(page->cmbGateForm->currentText(), QStringLiteral("1 O 2"));
    TypeFormula(QStringLiteral("1 # 2"));
    // Typing alone enables OK, before the formula has been checked.
    EXPECT_TRUE(form.btnOk->isEnabled());
    // click() does not move the keyboard focus, so the edit is still pending when OK is handled
    // and has to be committed there. The bad text is reported once, the copy keeps its formula and
    // the box goes back to it.
    form.btnOk->click();
    EXPECT_EQ(notifier.Texts(), QStringList{"Invalid Gate Formula"});
    EXPECT_EQ(Copy(1).GetGateStr(), QStringLiteral("1 O 2"));
    EXPECT_EQ(page->cmbGateForm->currentText(), QStringLiteral("1 O 2"));
    EXPECT_FALSE(form.GetOverlayChanges().gateFormulaChanged);
}

TEST_F(Overlays2DPageTest, FormulaInOtherCaseWritesNothing)
{
    Select({1});
    // Differs from the stored formula only in the case of the operator, which counts as no change:
    // the stored spelling stays and the flag is not raised.
    TypeFormula(QStringLiteral("1 o 2"));
    page->CommitPendingEdits();
    EXPECT_EQ(Copy(1).GetGateStr(), QStringLiteral("1 O 2"));
    EXPECT_FALSE(form.GetOverlayChanges().gateFormulaChanged);
    // A new formula goes to every selected overlay.
    Select({0, 1});
    TypeFormula(QStringLiteral("2"));
    page->CommitPendingEdits();
    EXPECT_EQ(Copy(0).GetGateStr(), QStringLiteral("2"));
    EXPECT_EQ(Copy(1).GetGateStr(), QStringLiteral("2"));
    EXPECT_TRUE(form.GetOverlayChanges().gateFormulaChanged);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Runs one edit per control on the first overlay and checks that the value was written and that
// exactly the expected flag went up.
TEST_F(Overlays2DPageTest, EachControlRaisesItsFlag)
{
    struct Case
    {
        const char *control;
        // A pointer to member, so the table can name the flag that the loop reads from the
        // dialog's change record.
        bool TOverlayChanges::*flag;
        std::function<void(TOverlays2DFrame &)> edit;
        std::function<bool(T2DFcsOverlay &)> written;
    };
    // Setting a combo index from code does not emit activated, which Qt keeps for a user's choice,
    // so the edits emit it themselves. Index 2 stands for parameter 3, index 3 for parameter 4,
    // and compensation entry 0 is stored as -1.
    const Case cases[] = {
        {"X parameter", &TOverlayChanges::parameterChanged,
         [](TOverlays2DFrame &p) { p.cmbXParm->setCurrentIndex(2); emit p.cmbXParm->activated(2); },
         [](T2DFcsOverlay &o) { return o.GetxParm() == 3; }},
        {"Y parameter", &TOverlayChanges::parameterChanged,
         [](TOverlays2DFrame &p) { p.cmbYParm->setCurrentIndex(3); emit p.cmbYParm->activated(3); },
         [](T2DFcsOverlay &o) { return o.Getyparm() == 4; }},
        {"colour", &TOverlayChanges::colorChanged, [](TOverlays2DFrame &p) { emit p.cmbColor->colorChosen(0x00123456); },
         [](T2DFcsOverlay &o) { return o.color == 0x00123456; }},
        {"visible", &TOverlayChanges::visibilityChanged, [](TOverlays2DFrame &p) { p.chkVisible->click(); },
         [](T2DFcsOverlay &o) { return !o.showme; }},
        {"legend text", &TOverlayChanges::otherChanged,
         [](TOverlays2DFrame &p) { p.edtLegendText->setText(QStringLiteral("legend")); },
         [](T2DFcsOverlay &o) { return o.LegendText == QLatin1String("legend"); }},
        {"compensation", &TOverlayChanges::otherChanged,
         [](TOverlays2DFrame &p) { p.cmbComp->setCurrentIndex(0); emit p.cmbComp->activated(0); },
         [](T2DFcsOverlay &o) { return o.GetUseComp() == -1; }},
        {"smoothing", &TOverlayChanges::otherChanged, [](TOverlays2DFrame &p) { p.spnSmoothing->setValue(3); },
         [](T2DFcsOverlay &o) { return o.GetSmoothing() == 3; }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.control);
        // All cases share one dialog and the flags stay up once raised, so they are cleared before
        // each edit. The edited values themselves pile up on overlay 0.
        form.GetOverlayChanges().SetAll(false);
        Select({0});
        c.edit(*page);
        EXPECT_TRUE(c.written(Copy(0)));
        // Counting every flag also catches an edit that raises a second one besides its own, which
        // checking c.flag alone would let through.
        int raised = 0;
        for (bool TOverlayChanges::*f :
             {&TOverlayChanges::colorChanged, &TOverlayChanges::visibilityChanged, &TOverlayChanges::gateFormulaChanged,
              &TOverlayChanges::parameterChanged, &TOverlayChanges::overlayRemoved, &TOverlayChanges::otherChanged})
            raised += form.GetOverlayChanges().*f ? 1 : 0;
        EXPECT_TRUE(form.GetOverlayChanges().*c.flag);
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(Overlays2DPageTest, OverlaysBeforeTheGateManagerRaise)
{
    // A frame outside the dialog, without a gate manager. ADD_FAILURE marks the run in which
    // nothing is thrown, which would otherwise pass unnoticed.
    TOverlays2DFrame frame;
    try
    {
        frame.SetOverlays(&form.GetOverlays());
        ADD_FAILURE() << "filled";
    }
    catch (const Exception &e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot populate Overlay List before setting Gate Manager"));
    }
}

// ---- the quadrant frames -------------------------------------------------------------------------

class QuadFramesTest : public PlotFixture
{
protected:
    // One link entry for each of the eight quarters, written as quarter=gate, with -1 for no gate.
    // The frame belongs to plot 5, so links of other plot numbers are foreign to it.
    QuadFramesTest()
    {
        quad.ResetDefault();
        links = QStringList{"0=-1", "1=-1", "2=-1", "3=-1", "4=-1", "5=-1", "6=-1", "7=-1"};
        frame.GateManager = &gates;
        frame.PlotID = 5;
        frame.SetChangeEvent([this] { ++changes; });
    }
    // Called after a test has arranged the cross, links and choices. The choices go in before the
    // cross, because the link frame inside refuses a cross as long as it has no choices.
    void Load()
    {
        frame.SetRegionLinks(&links);
        frame.SetPlotLinkChoices(&choices);
        frame.LoadControls(&quad);
    }
    // Rows 0 to 4 are centre, top, right, bottom and left; column 0 is X and column 1 is Y.
    QString Cell(int row, int column) const { return frame.grdQuadPoints->item(row, column)->text(); }

    RecordingNotifier notifier;
    // The frame works on the cross, links and choices through pointers, so they are declared
    // before it and outlive it.
    Tquad quad;
    QStringList links;
    tQuadLinkColl choices;
    TQuadOptionsCompleteFrame frame;
    int changes = 0;
    std::unique_ptr<TPlot2dFcsCoreForm> plot;
};

TEST_F(QuadFramesTest, StandardStraightensAFloatingCross)
{
    quad.SetQuadType(qt_floating);
    // A crooked cross: the vertical arm ends at X 90 and 95 and the horizontal one at Y 130 and
    // 110, around a centre of 100, 120. Turning it into a standard cross pulls all four ends onto
    // the centre's coordinates.
    quad.SetPoints(std::array<TDblPoint, 5>{{{100, 120}, {90, 255}, {255, 110}, {95, 0}, {0, 130}}});
    Load();
    EXPECT_EQ(frame.comType->currentText(), QStringLiteral("Floating"));
    EXPECT_TRUE(frame.grdQuadPoints->item(1, 0)->flags() & Qt::ItemIsEditable); // Top X
    frame.comType->setCurrentIndex(0);
    emit frame.comType->activated(0);
    EXPECT_EQ(quad.QuadType(), qt_standard);
    const auto &p = quad.Points();
    EXPECT_EQ(p[Tquad::kUpper].X, 100);
    EXPECT_EQ(p[Tquad::kLower].X, 100);
    EXPECT_EQ(p[Tquad::kLeft].Y, 120);
    EXPECT_EQ(p[Tquad::kRight].Y, 120);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("100"));
    // In a standard cross the arm ends follow from the centre, so the cell that was editable while
    // floating is now locked.
    EXPECT_FALSE(frame.grdQuadPoints->item(1, 0)->flags() & Qt::ItemIsEditable);
    // Choosing the type it already has does nothing.
    emit frame.comType->activated(0);
    EXPECT_EQ(changes, 1);
}

// Stored vertices run on a scale of 256, whatever the parameter's range. With decades the shown
// value is 10^(stored * decades / 256): 128 over 4 decades gives 10^2 = 100, and over 3 decades
// 10^1.5 = 31.6, shown as 32. Without decades it is stored * range / 256: 128 at range 1024 gives
// 512.
TEST_F(QuadFramesTest, VertexConversions)
{
    struct Case
    {
        double stored;
        int32_t range;
        int decades;
        int64_t shown;
    };
    const Case cases[] = {
        {128, 1024, 4, 100}, {192, 1024, 4, 1000}, {0, 1024, 4, 1}, {128, 1024, 3, 32},
        {128, 1024, 0, 512}, {100, 256, 0, 100},   {1, 128, 0, 0},  {3, 128, 0, 2}, // halves to even
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(TQuadOptionsCompleteFrame::ShownVertex(c.stored, c.range, c.decades), c.shown);
    }
    // The way back: log10(1000) = 3, and 3 * 256 / 4 = 192. Zero has no logarithm and is stored as
    // 0. Without decades, 512 * 256 / 1024 = 128.
    EXPECT_EQ(TQuadOptionsCompleteFrame::StoredVertex(1000, 1024, 4), 192);
    EXPECT_EQ(TQuadOptionsCompleteFrame::StoredVertex(100, 1024, 4), 128);
    EXPECT_EQ(TQuadOptionsCompleteFrame::StoredVertex(0, 1024, 4), 0);
    EXPECT_EQ(TQuadOptionsCompleteFrame::StoredVertex(512, 1024, 0), 128);
    EXPECT_EQ(TQuadOptionsCompleteFrame::StoredVertex(2, 512, 0), 1);
}

TEST_F(QuadFramesTest, FourDecadesOnARealFile)
{
    plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), 3, 1);
    Tfcs *file = plot->FirstFcsOverlay()->GetFcs();
    // The range and amplification keywords of parameter 3: 1024 channels over four decades.
    // Parameter 3 is the X axis of this frame.
    file->SetKeywordValue(QStringLiteral("$P3R"), QStringLiteral("1024"));
    file->SetKeywordValue(QStringLiteral("$P3E"), QStringLiteral("4,1"));
    frame.SetFcs(file, 3, 1);
    frame.XScale = scl_log4;
    quad.SetCenter({128, 128});
    Load();
    EXPECT_EQ(Cell(0, 0), QStringLiteral("100"));
    // Typing and finishing are two calls: VertexTyped follows the text as it changes,
    // VertexEditEnded accepts or refuses it. The typed 1000 is stored as 192.
    frame.VertexTyped(0, 0, QStringLiteral("1000"));
    EXPECT_TRUE(frame.VertexEditEnded(0, 0, QStringLiteral("1000")));
    EXPECT_EQ(quad.Points()[Tquad::kCentre].X, 192);
    // The plot's axis linear: the same parameter is shown in channels.
    frame.XScale = scl_lin;
    // Only the display is rebuilt. The stored 192 is now shown as 192 * 1024 / 256 = 768.
    frame.ShowQuadPoints();
    EXPECT_EQ(Cell(0, 0), QStringLiteral("768"));
}

TEST_F(QuadFramesTest, TypedVerticesStayStraightAndNegativesAreRefused)
{
    quad.SetCenter({100, 120});
    Load();
    // Moving the centre's X takes the top and bottom ends along while typing, which keeps the
    // vertical arm straight. The right end lies on the edge at 256 and does not move in X.
    frame.VertexTyped(0, 0, QStringLiteral("77"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("77")); // Top X
    EXPECT_EQ(Cell(3, 0), QStringLiteral("77")); // Bottom X
    EXPECT_EQ(Cell(2, 0), QStringLiteral("256")); // Right X stays
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(frame.VertexEditEnded(0, 0, QStringLiteral("77")));
    EXPECT_EQ(quad.Points()[Tquad::kCentre].X, 77);
    // A refused value returns false, leaves the stored Y at 120 and puts the old text back into
    // the cell.
    EXPECT_FALSE(frame.VertexEditEnded(0, 1, QStringLiteral("-5")));
    EXPECT_EQ(notifier.Texts(), QStringList{"The value must be greater than 0"});
    EXPECT_EQ(quad.Points()[Tquad::kCentre].Y, 120);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("120"));
    EXPECT_TRUE(frame.VertexEditEnded(0, 1, QStringLiteral("0")));
    EXPECT_EQ(quad.Points()[Tquad::kCentre].Y, 0);
    // Read-only cells of a standard cross.
    for (auto [row, column] : {std::pair{1, 1}, {2, 0}, {3, 1}, {4, 0}, {1, 0}, {2, 1}})
        EXPECT_FALSE(frame.grdQuadPoints->item(row, column)->flags() & Qt::ItemIsEditable) << row << column;
    EXPECT_TRUE(frame.grdQuadPoints->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(QuadFramesTest, RegionChoices)
{
    // The rectangle is there to be left out: only the polygon and the freeform gate turn up among
    // the choices.
    AddRectangleGate(1, 1, 2, TRect::FromLTRB(0, 0, 50, 50), 0x0000FF);
    gates.CreatePolygonGate(2, 1, 2, false, false, {{10, 10}, {60, 10}, {40, 70}}, nullptr);
    gates.CreatePolygonGate(3, 1, 2, false, false, {{100, 100}, {160, 110}, {140, 170}}, nullptr);
    gates.CreateFreeformGate(4, 1, 2, false, false, {{1, 1}, {30, 2}, {20, 40}, {5, 30}}, nullptr);
    tQuadGateLink other;
    other.PlotID = 9; // a quarter of another plot
    other.QuadType = qp_ur;
    // Gate 3 already belongs to a quarter of plot 9, so plot 5 may not offer it.
    gates.linkGate(3, QStringLiteral("another plot"), nullptr, &other);
    Load();
    const auto texts = [this](int q) {
        QStringList out;
        for (const auto &c : frame.RegionChoices(q))
            out << c.first;
        return out;
    };
    const QString two = QStringLiteral("#2 ") + gates.FindGate(2)->GetDescription();
    const QString four = QStringLiteral("#4 ") + gates.FindGate(4)->GetDescription();
    for (int q = 0; q < 8; ++q)
        EXPECT_EQ(texts(q), (QStringList{"No Link", two, four})) << q;
    // The second argument is a position in the quarter's own choices, where 0 is "No Link" and 1
    // is gate 2. Quarter 0 keeps gate 2 in its list, while the others lose it, because a gate can
    // be the target of one link only.
    frame.RegionChosen(0, 1);
    EXPECT_EQ(links.value(0), QStringLiteral("0=2"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(texts(0), (QStringList{"No Link", two, four}));
    for (int q = 1; q < 8; ++q)
        EXPECT_EQ(texts(q), (QStringList{"No Link", four})) << q;
    auto *cell = static_cast<QComboBox *>(frame.grdRegionLink->cellWidget(0, 1));
    EXPECT_EQ(cell->currentText(), two);
    EXPECT_EQ(cell->maxVisibleItems(), 4);
    EXPECT_EQ(frame.grdRegionLink->item(4, 0)->text(), QStringLiteral("Upper"));
}

TEST_F(QuadFramesTest, LinkingToAPlotDisablesTheCross)
{
    tQuadLinkItem *item = choices.AddLinkItem();
    item->PlotName = QStringLiteral("7 - 2D Plot");
    item->PlotID = 7;
    Load();
    EXPECT_EQ(frame.frmQuadLink->cmbPlotNames->currentText(), QStringLiteral("No Link"));
    // The frame is never shown, so isVisible would be false in any case. isVisibleTo tells whether
    // the picture would appear together with the frame.
    EXPECT_FALSE(frame.frmQuadLink->imgPlot->isVisibleTo(&frame));
    frame.frmQuadLink->cmbPlotNames->setCurrentIndex(1);
    emit frame.frmQuadLink->cmbPlotNames->activated(1);
    EXPECT_EQ(quad.LinkTo, 7);
    EXPECT_EQ(changes, 1);
    // A cross that follows another plot is not edited here, so its own controls are locked until
    // "No Link" is chosen and LinkTo returns to -1.
    for (QWidget *w : std::initializer_list<QWidget *>{frame.chkShowQuad, frame.comType, frame.grdQuadPoints, frame.ccbColor})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    frame.frmQuadLink->cmbPlotNames->setCurrentIndex(0);
    emit frame.frmQuadLink->cmbPlotNames->activated(0);
    EXPECT_EQ(quad.LinkTo, -1);
    EXPECT_TRUE(frame.grdQuadPoints->isEnabled());
    // A cross already following the plot loads with it chosen.
    quad.LinkTo = 7;
    frame.LoadControls(&quad);
    EXPECT_EQ(frame.frmQuadLink->cmbPlotNames->currentIndex(), 1);
    EXPECT_FALSE(frame.comType->isEnabled());

    // The link frame needs its list of plots before the cross, since it has to find the cross's
    // target in it.
    TfrmQuadLink bare;
    try
    {
        bare.SetQuad(&quad);
        ADD_FAILURE() << "set";
    }
    catch (const Exception &e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot set Quad without setting QuadLinkColl"));
    }
}

TEST_F(QuadFramesTest, BasicFrameEditsVisibilityAndColour)
{
    TQuadOptionsBasicFrame basic;
    int told = 0;
    basic.SetChangeEvent([&] { ++told; });
    basic.SetOptions(&quad);
    // Loading the options fills the controls without reporting a change; only the two edits below
    // are counted.
    EXPECT_EQ(told, 0);
    basic.chkShowQuad->click();
    EXPECT_TRUE(quad.visible);
    emit basic.ccbColor->colorChosen(0x000000FF);
    EXPECT_EQ(quad.quadColor, 0x000000FF);
    EXPECT_EQ(told, 2);
    TLinkExplanationForm explanation;
    EXPECT_EQ(explanation.windowTitle(), QStringLiteral("What is quadrant linking?"));
    QStringList labels;
    for (QLabel *l : explanation.findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("The same object cannot be the target of more than one link.")));
}
} // namespace
