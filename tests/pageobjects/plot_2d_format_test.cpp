// The 2D plot's side of its format dialog, with a scripted dialog in place of the window.

#include "plot_fixture.h"

#include "analysis/gates/quad_gate_link.h"
#include "pageobjects/plot_format_undo.h"
#include "support/format_dialog_checks.h"
#include "support/fake_layout.h"
#include "support/recording_notifier.h"

#include <QObject>

namespace
{
// Keeps the copies as the real dialog does; Execute runs the test's script, which may press
// Preview and Restore through the handlers and answers OK (true) or Cancel.
class ScriptedDialog : public IFcs2DFormatDialog
{
public:
    // Assigned by the factories before the dialog is handed over; left empty, Execute answers
    // false, which is Cancel.
    std::function<bool(ScriptedDialog &)> script;

    // The setters copy into the dialog's own members, so whatever a script edits stays away from
    // the plot until the form reads it back through the getters, on Preview or after OK.
    void SetBasicOptions(const TPlotOptionsBasic &o) override { basic.Assign(o); }
    void SetFcsOptions(const TPlotOptionsFcs &o) override { fcs.Assign(o); }
    void SetFcs2DOptions(const TPlotOptionsFcs2D &o) override { twoD.Assign(o); }
    void SetOverlays(const t2doverlaylist &o) override { overlays.assign(o); }
    void SetContainerOptions(const TContainerOptions &o) override { container.Assign(o); }
    void SetGateManager(tgatemanager *m) override { gates = m; }
    void SetRegionLinks(const QStringList &l) override { links = l; }
    // The one setter that takes ownership: the link choices live and die with the dialog.
    void SetPlotLinkChoices(std::unique_ptr<tQuadLinkColl> c) override { choices = std::move(c); }
    void SetCaption(const QString &c) override { caption = c; }
    TPlotOptionsBasic &GetBasicOptions() override { return basic; }
    TPlotOptionsFcs &GetFcsOptions() override { return fcs; }
    TPlotOptionsFcs2D &GetFcs2DOptions() override { return twoD; }
    t2doverlaylist &GetOverlays() override { return overlays; }
    TOverlayChanges &GetOverlayChanges() override { return changes; }
    TContainerOptions &GetContainerOptions() override { return container; }
    QStringList GetRegionLinks() const override { return links; }
    bool Execute() override { return script ? script(*this) : false; }

    // Passes the dialog itself, so the handler reads the edited copies through the same getters it
    // uses after OK.
    void Preview() { FormatPreview(*this); }
    void Restore()
    {
        // The flags are cleared first because the handler is about to refill the copies; a flag
        // left set would report an edit that the dialog no longer holds.
        changes.SetAll(false);
        FormatRestore(*this);
    }

    TPlotOptionsBasic basic;
    TPlotOptionsFcs fcs;
    TPlotOptionsFcs2D twoD;
    t2doverlaylist overlays;
    TOverlayChanges changes;
    TContainerOptions container;
    // Borrowed: the dialog never deletes the manager.
    tgatemanager *gates = nullptr;
    QStringList links;
    std::unique_ptr<tQuadLinkColl> choices;
    QString caption;
};

// A 2D plot of the shared data file, FSC-H vs SSC-H, with two overlays, a placed quadrant
// and two polygons.
class Plot2DFormatTest : public PlotFixture
{
protected:
    Plot2DFormatTest()
    {
        // The tests address these polygons by the numbers 2 and 3 given here. They lie apart, the
        // first within 10 to 70 and the second within 100 to 170.
        gates.CreatePolygonGate(2, 1, 2, false, false, {{10, 10}, {60, 10}, {40, 70}}, nullptr);
        gates.CreatePolygonGate(3, 1, 2, false, false, {{100, 100}, {160, 110}, {140, 170}}, nullptr);
        plot = NewPlot2D(dt_Dot);
        AddOverlay(*plot, Data1File(), 1, 2);
        AddOverlay(*plot, Data1File(), 1, 2, QStringLiteral("2"));
        Tquad quad;
        // Starts from a copy of the plot's own quadrant, so only the centre differs when it is set
        // back. The X of 100 is what the first test looks for in the dialog.
        quad.Assign(plot->plotOptionsFcs2D.Quads);
        quad.SetCenter({100, 120});
        plot->SetQuads(quad, true, nullptr);
        // The factory is set on the form class, not on this plot, and it captures the fixture. The
        // member script is read at each opening, so a test may assign a new one between two clicks
        // on Format.
        TPlot2dFcsCoreForm::SetFormatDialogFactory([this](QWidget *) -> std::unique_ptr<IFcs2DFormatDialog> {
            auto dialog = std::make_unique<ScriptedDialog>();
            dialog->script = script;
            shown = dialog.get();
            ++opened;
            return dialog;
        });
    }
    // The factory holds a pointer to this fixture, so it has to be taken out before the fixture
    // goes; otherwise a later test could call into a destroyed object.
    ~Plot2DFormatTest() override { TPlot2dFcsCoreForm::SetFormatDialogFactory(nullptr); }

    // The whole streamed state in one value: comparing two of them also catches changes in members
    // that a test doesn't name.
    QByteArray PlotBytes() { return ComponentStreamBytes(*plot); }
    // A link is identified by the plot's internal identifier together with the quarter, so the key
    // here and the one in GateLinkedToQuarter must be filled alike.
    void LinkGateToQuarter(int32_t gate, int quarter)
    {
        tQuadGateLink key;
        key.PlotID = plot->GetInternalID();
        key.QuadType = TQuadPos(quarter);
        gates.linkGate(gate, QStringLiteral("quarter"), nullptr, &key);
    }
    // The gate must exist, as the result of FindGate is used without a test.
    bool GateLinkedToQuarter(int32_t gate, int quarter)
    {
        tQuadGateLink key;
        key.PlotID = plot->GetInternalID();
        key.QuadType = TQuadPos(quarter);
        return gates.FindGate(gate)->IsLinkedTo(key);
    }

    // Declared before the plot, so it is destroyed after it and can still be reached while the
    // plot goes.
    RecordingNotifier notifier;
    std::unique_ptr<TPlot2dFcsCoreForm> plot;
    std::function<bool(ScriptedDialog &)> script;
    ScriptedDialog *shown = nullptr;
    // Counts the dialogs made. Zero shows that the form refused, and one shows that the
    // expectations inside a script really ran.
    int opened = 0;
};

// The expectations sit in the script because the copies can only be inspected while the dialog is
// open. Answering Cancel then lets the test also check that merely opening it changes nothing in
// the stream.
TEST_F(Plot2DFormatTest, TheDialogGetsTheCopiesBeforeTheDialog)
{
    LinkGateToQuarter(3, 2);
    script = [this](ScriptedDialog &d) {
        EXPECT_EQ(d.caption, QStringLiteral("Formatting ") + plot->GetIdentifierText());
        EXPECT_EQ(d.gates, &gates);
        EXPECT_EQ(d.CompensationManager, &compensation);
        EXPECT_EQ(d.LabelSets, &labelSets);
        EXPECT_EQ(d.PlotID, plot->GetInternalID());
        EXPECT_EQ(d.OrigWidth, plot->GetOrigWidth());
        EXPECT_EQ(d.CurrentWidth, 400);
        // Each entry reads quarter=gate, with -1 for a quarter without a gate. Gate 3 was linked
        // to quarter 2 above, hence "2=3" and -1 in the other seven.
        EXPECT_EQ(d.links, (QStringList{"0=-1", "1=-1", "2=3", "3=-1", "4=-1", "5=-1", "6=-1", "7=-1"}));
        EXPECT_NE(d.choices, nullptr);
        EXPECT_EQ(d.overlays.Count(), 2);
        // Overlays are matched back by their place, carried in their tags.
        EXPECT_EQ(d.overlays.GetItem(0)->Tag, 0);
        EXPECT_EQ(d.overlays.GetItem(1)->Tag, 1);
        EXPECT_EQ(d.twoD.Quads.Points()[Tquad::kCentre].X, 100);
        return false;
    };
    const QByteArray before = PlotBytes();
    plot->Format1Click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(PlotBytes(), before);
}

TEST_F(Plot2DFormatTest, RefusedWhileAGateOrTheCrossIsEdited)
{
    plot->SelectGate(2);
    plot->Format1Click();
    // Ends the gate edit, so that the second refusal can only come from the selected cross.
    plot->SelectGate(0);
    plot->SelectAllObjects(); // the visible cross is selected
    ASSERT_TRUE(plot->QuadSelected());
    plot->Format1Click();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(notifier.Texts(), (QStringList{"Cannot enter the format screen while editing a gate",
                                             "Cannot enter the format screen while editing a quad"}));
}

TEST_F(Plot2DFormatTest, PreviewThenCancelLeavesThePlotAsItWas)
{
    // The helper gets the plot, no container object, since this plot stands in no layout, and the
    // undo list; the lambda is the action whose effects must be gone afterwards.
    ExpectFormatCancelLeavesObject(*plot, nullptr, &layout.undo, [&] {
        script = [this](ScriptedDialog &d) {
            d.twoD.TwoDType = dt_Density;
            d.twoD.Quads.visible = false;
            d.basic.headTitleOptions.text = QStringList{QStringLiteral("changed")};
            d.overlays.GetItem(1)->color = 0x00FF00FF;
            // The object is deleted while its slot still leads to it. After Remove(1) the list has
            // one entry and index 1 would no longer reach it.
            delete d.overlays.Get(1);
            d.overlays.Remove(1);
            // The flags are separate from the list, so a script that removes or recolours an
            // overlay has to report it here itself.
            d.changes.overlayRemoved = true;
            d.Preview();
            // Checked before the script returns, since this is the only moment at which the
            // previewed state is on the plot.
            EXPECT_EQ(plot->plotOptionsFcs2D.TwoDType, dt_Density);
            EXPECT_EQ(plot->OverlayCount(), 1);
            EXPECT_FALSE(plot->plotOptionsFcs2D.Quads.visible);
            return false;
        };
        plot->Format1Click();
    });
    EXPECT_EQ(plot->OverlayCount(), 2);
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Restore has to work on both sides. If only the plot went back, the dialog would still hold
// dt_Contour and the next Preview or OK would apply it again.
TEST_F(Plot2DFormatTest, RestoreRefillsTheDialogAndTakesBackThePreview)
{
    script = [this](ScriptedDialog &d) {
        d.twoD.TwoDType = dt_Contour;
        d.Preview();
        EXPECT_EQ(plot->plotOptionsFcs2D.TwoDType, dt_Contour);
        d.Restore();
        EXPECT_EQ(plot->plotOptionsFcs2D.TwoDType, dt_Dot);
        EXPECT_EQ(d.twoD.TwoDType, dt_Dot);
        return false;
    };
    const QByteArray before = PlotBytes();
    plot->Format1Click();
    EXPECT_EQ(PlotBytes(), before);
}

TEST_F(Plot2DFormatTest, OkRecordsOneItemWhoseUndoRestoresThePlot)
{
    // Read before the dialog opens, as these are the values the undo must bring back.
    const TColor colour = plot->OverlayAt(1)->color;
    const int32_t resolution = plot->plotOptionsFcs2D.resToDisp;
    script = [](ScriptedDialog &d) {
        d.twoD.TwoDType = dt_Density;
        // Previewing halfway is deliberate: the plot already shows dt_Density when OK comes, yet
        // the undo must lead back to dt_Dot, the type before the dialog, and not to the previewed
        // state. The edits below reach the plot only through OK.
        d.Preview();
        d.twoD.resToDisp = 64;
        d.fcs.Setxscale(scl_log4);
        d.overlays.GetItem(1)->color = 0x00FF00FF;
        d.changes.colorChanged = true;
        return true;
    };
    plot->Format1Click();
    ASSERT_EQ(layout.undo.Count(), 1);
    const TUndoableItem *item = layout.undo.GetItem(0);
    EXPECT_EQ(item->Caption, QStringLiteral("Format 2D Plot"));
    // The single item is a collection with the format change as its first entry; further entries
    // may follow, so only a minimum count is required.
    const auto *collection = dynamic_cast<const TundoCollection *>(item);
    ASSERT_NE(collection, nullptr);
    ASSERT_GE(collection->Items.Count(), 1);
    EXPECT_NE(dynamic_cast<const TUndoFormatFCS2DChange *>(collection->Items.GetItem(0)), nullptr);
    EXPECT_EQ(plot->plotOptionsFcs2D.TwoDType, dt_Density);
    EXPECT_EQ(plot->plotOptionsFcs2D.resToDisp, 64);
    EXPECT_EQ(plot->plotOptionsFcs.xscale(), scl_log4);
    EXPECT_EQ(plot->OverlayAt(1)->color, 0x00FF00FF);
    // In the dialog this overlay carried its place, 1, in the tag. That number is only for
    // matching and must not stay on the plot, either after OK or after the undo.
    EXPECT_EQ(plot->OverlayAt(1)->Tag, 0);
    layout.undo.Undo();
    EXPECT_EQ(plot->plotOptionsFcs2D.TwoDType, dt_Dot);
    EXPECT_EQ(plot->plotOptionsFcs2D.resToDisp, resolution);
    EXPECT_EQ(plot->plotOptionsFcs.xscale(), scl_lin);
    ASSERT_EQ(plot->OverlayCount(), 2);
    EXPECT_EQ(plot->OverlayAt(1)->color, colour);
    EXPECT_EQ(plot->OverlayAt(1)->Tag, 0);
}

TEST_F(Plot2DFormatTest, RemovedOverlayAsksAboutItsFile)
{
    script = [](ScriptedDialog &d) {
        delete d.overlays.Get(1);
        d.overlays.Remove(1);
        d.changes.overlayRemoved = true;
        return true;
    };
    plot->Format1Click();
    EXPECT_EQ(plot->OverlayCount(), 1);
    // Exactly one question, for the one removed overlay, put with Yes and No as the buttons.
    EXPECT_EQ(layout.saveQueries, QList<TQuerySaveButtons>{TQuerySaveButtons::YesNo});
    // A file the layout must keep keeps its overlay.
    AddOverlay(*plot, Data1File(), 1, 2);
    // The same script runs again and removes the overlay just added, but now the layout doesn't
    // release the file, so both overlays must still be there after OK.
    layout.allowGiveUp = false;
    plot->Format1Click();
    EXPECT_EQ(plot->OverlayCount(), 2);
}

// Undo of a commit that removed an overlay gives back the plot byte for byte: the overlays
// with their identifiers and tags (also a tag read from a stream), and the identifier counter
// as it was. Formatting the same way again makes the plot it made the first time.
TEST_F(Plot2DFormatTest, UndoOfARemovedOverlayGivesBackThePlotByteForByte)
{
    // A third overlay, with the parameters swapped, gives the cases a first, a middle and a last
    // one to remove.
    AddOverlay(*plot, Data1File(), 2, 1);
    struct Case
    {
        const char *name;
        int removed;
        bool preview;
        int32_t streamedTag; // the tag the removed overlay had before the dialog
    };
    const Case cases[] = {{"the first", 0, false, 0},
                          {"the last", 2, false, 0},
                          {"the middle, removed in a preview", 1, true, 0},
                          {"one with a tag from its stream", 1, false, 5},
                          {"one left tagged -1", 0, true, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the overlay about to be removed gets the special tag. The dialog overwrites tags
        // with places, so a value such as 5 comes back only if it was kept aside.
        plot->OverlayAt(c.removed)->Tag = c.streamedTag;
        // Brought up to date before the bytes are taken, and again after the undo, so that both
        // snapshots describe the plot in the same state.
        plot->UpdateContents();
        const QByteArray before = PlotBytes();
        QList<int32_t> ids, tags;
        for (int i = 0; i < plot->OverlayCount(); ++i) {
            ids << plot->OverlayAt(i)->InternalID;
            tags << plot->OverlayAt(i)->Tag;
        }
        const int32_t counter = plot->OverlayIDManager.Counter();
        // The case is captured by reference, which holds because both clicks that run this script
        // happen within the same pass of the loop.
        script = [&c](ScriptedDialog &d) {
            delete d.overlays.Get(c.removed);
            d.overlays.Remove(c.removed);
            d.changes.overlayRemoved = true;
            if (c.preview)
                d.Preview();
            return true;
        };
        plot->Format1Click();
        ASSERT_EQ(plot->OverlayCount(), 2);
        // An unchanged counter means that no overlay was given a new identifier while the dialog's
        // list was taken over.
        EXPECT_EQ(plot->OverlayIDManager.Counter(), counter);
        // Pairs each remaining overlay with its index before the removal. With 1 removed, i = 0
        // compares with ids[0], then from steps to 1, is pushed on to 2, and i = 1 compares with
        // ids[2]. One skip is enough because one overlay goes.
        for (int i = 0, from = 0; i < 2; ++i, ++from) {
            if (from == c.removed)
                ++from;
            EXPECT_EQ(plot->OverlayAt(i)->InternalID, ids[from]) << i;
        }
        const QByteArray afterOk = PlotBytes();

        layout.undo.Undo();
        ASSERT_EQ(plot->OverlayCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(plot->OverlayAt(i)->InternalID, ids[i]) << i;
            EXPECT_EQ(plot->OverlayAt(i)->Tag, tags[i]) << i;
        }
        EXPECT_EQ(plot->OverlayIDManager.Counter(), counter);
        plot->UpdateContents();
        EXPECT_EQ(PlotBytes(), before);

        // Done again: as after the first OK.
        plot->Format1Click();
        EXPECT_EQ(PlotBytes(), afterOk);
        layout.undo.Undo();
        // Clears the special tag and the undo list, so the next case starts with three overlays
        // and nothing left from this one. The undo must come first, as it makes the index valid
        // again.
        plot->OverlayAt(c.removed)->Tag = 0;
        layout.undo.Clear();
    }
}

// The layout object that the gate manager binds its undo items to.
class GateUndoLayout : public QObject, public FakeLayout
{
};

TEST_F(Plot2DFormatTest, OverlayRemovedInAPreviewIsAskedAboutOnceAtOk)
{
    script = [this](ScriptedDialog &d) {
        delete d.overlays.Get(1);
        d.overlays.Remove(1);
        d.changes.overlayRemoved = true;
        d.Preview();
        EXPECT_EQ(plot->OverlayCount(), 1);
        EXPECT_TRUE(layout.saveQueries.isEmpty()); // a preview asks nothing
        return true;
    };
    plot->Format1Click();
    EXPECT_EQ(plot->OverlayCount(), 1);
    // The removal passes through the plot twice, in the preview and at OK, but the question may
    // come only once.
    EXPECT_EQ(layout.saveQueries.size(), 1);
    EXPECT_EQ(plot->OverlayAt(0)->Tag, 0);
    layout.undo.Undo();
    EXPECT_EQ(plot->OverlayCount(), 2);
}

TEST_F(Plot2DFormatTest, AQuarterWithTwoLinkedGatesIsConvertedOnce)
{
    // Must outlive the undo items bound to it and the manager's pointer to it, which is why both
    // are cleared at the end of the test.
    GateUndoLayout gateLayout;
    gates.Layout = &gateLayout;
    // Two gates share quarter 0, while the dialog has a single row for it. That row names gate 2;
    // the script changes it to gate 3, which is linked already, so 3 must stay linked and 2 must
    // lose its link.
    LinkGateToQuarter(2, 0);
    LinkGateToQuarter(3, 0);
    script = [](ScriptedDialog &d) {
        EXPECT_EQ(d.links.value(0), QStringLiteral("0=2"));
        d.links[0] = QStringLiteral("0=3");
        return true;
    };
    plot->Format1Click();
    EXPECT_TRUE(GateLinkedToQuarter(3, 0));
    EXPECT_FALSE(gates.FindGate(2)->IsLinked());
    ASSERT_EQ(layout.undo.Count(), 1);
    const auto *collection = dynamic_cast<const TundoCollection *>(layout.undo.GetItem(0));
    ASSERT_NE(collection, nullptr);
    // The number of tUndoCreateGate entries stands for the number of conversions. A second one
    // would mean that the gate was converted again for the same quarter.
    int created = 0;
    for (int i = 0; i < collection->Items.Count(); ++i)
        created += collection->Items.GetItem(i)->ClassName() == QLatin1String("tUndoCreateGate") ? 1 : 0;
    EXPECT_EQ(created, 1);
    // The region follows the quarter: the upper-left quarter of the cross.
    EXPECT_EQ(gates.FindGate(3)->gatetype, gt_polygon);
    layout.undo.Clear(); // its items are bound to the layout object going now
    gates.Layout = nullptr;
}

TEST_F(Plot2DFormatTest, PreviewPlacesAnUnplacedCentre)
{
    // The cross starts out hidden, so the final check can tell that Cancel also took back the
    // visibility the preview gave it.
    Tquad hidden;
    hidden.Assign(plot->plotOptionsFcs2D.Quads);
    plot->SetQuads(hidden, false, nullptr);
    script = [this](ScriptedDialog &d) {
        d.twoD.Quads.visible = true;
        d.twoD.Quads.SetCenter({-4, 60});
        d.Preview();
        // Each coordinate is judged on its own: the X of -4 counts as unplaced and becomes 128,
        // while the Y of 60 is kept.
        EXPECT_EQ(plot->plotOptionsFcs2D.Quads.Points()[Tquad::kCentre].X, 128);
        EXPECT_EQ(plot->plotOptionsFcs2D.Quads.Points()[Tquad::kCentre].Y, 60);
        return false;
    };
    plot->Format1Click();
    EXPECT_FALSE(plot->plotOptionsFcs2D.Quads.visible);
}
} // namespace

// ---- in a layout ----------------------------------------------------------------------------------

#include "document/layout_fcs_files.h"
#include "document/dot_info.h"
#include "document/on_slide_container.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/stats_2d_core_form.h"
#include "support/fcs_fixture_builder.h"
#include "real_layout_fixture.h"

#include <QPicture>

namespace
{
// Runs the same scripted dialog against a real document, for what the fake layout can't show:
// links between plots, the region table, reference counts of files and the options of the
// container.
class Plot2DFormatInLayout : public RealLayoutFixture
{
protected:
    Plot2DFormatInLayout() : RealLayoutFixture(200, "1024")
    {
        TPlot2dFcsCoreForm::SetFormatDialogFactory([this](QWidget *) -> std::unique_ptr<IFcs2DFormatDialog> {
            auto dialog = std::make_unique<ScriptedDialog>();
            dialog->script = script;
            return dialog;
        });
    }
    ~Plot2DFormatInLayout() override { TPlot2dFcsCoreForm::SetFormatDialogFactory(nullptr); }

    // Puts a 200 by 200 plot of the fixture's file at the given left edge. The tests use 20, 240
    // and 460, which leaves 20 between neighbours.
    TOnSlideContainer *Insert(int left)
    {
        return doc->insert2DPlot(dt_Dot, TRect::FromLTRB(left, 20, left + 200, 220), *doc->FcsFiles().OpenFcs(path, 0),
                                 {-1, -1}, nullptr);
    }
    // Gives null for a missing container as well as for one that holds another kind of object, so
    // callers need just one check.
    static TPlot2dFcsCoreForm *PlotOf(TOnSlideContainer *c)
    {
        return c ? dynamic_cast<TPlot2dFcsCoreForm *>(c->Containee()) : nullptr;
    }

    std::function<bool(ScriptedDialog &)> script;
};

TEST_F(Plot2DFormatInLayout, OffersThePlotsWhoseLinksDoNotLeadBack)
{
    TPlot2dFcsCoreForm *a = PlotOf(Insert(20));
    TPlot2dFcsCoreForm *b = PlotOf(Insert(240));
    TPlot2dFcsCoreForm *c = PlotOf(Insert(460));
    ASSERT_TRUE(a && b && c);
    // Offering b to a would close a circle, a to b and back to a, so a may choose only c. Nothing
    // leads back to b, so it may choose both a and c. Neither is offered itself.
    b->plotOptionsFcs2D.Quads.LinkTo = a->GetInternalID(); // b follows a
    QStringList offered;
    script = [&](ScriptedDialog &d) {
        for (int i = 0; i < d.choices->Count(); ++i)
        {
            offered << d.choices->GetLinkItem(i)->PlotName;
            EXPECT_FALSE(d.choices->GetLinkItem(i)->Picture.isNull()) << i;
        }
        return false;
    };
    a->Format1Click();
    EXPECT_EQ(offered, QStringList{c->GetIdentifierText()});
    // The script appends to this list by reference, so the names from the first dialog have to go
    // before the second one.
    offered.clear();
    b->Format1Click();
    // Both lists are sorted because the test is about which plots are offered, not their order.
    offered.sort();
    QStringList expected{a->GetIdentifierText(), c->GetIdentifierText()};
    expected.sort();
    EXPECT_EQ(offered, expected);
}

// The region table finds the plot's overlays by their identifiers: after the undo of a commit
// that removed an overlay it shows the rows it showed before, and the plot is the one it was.
TEST_F(Plot2DFormatInLayout, UndoOfARemovedOverlayGivesTheRegionTableItsRowsBack)
{
    doc->GetGateManager()->CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(10, 10, 100, 100), nullptr);
    TOnSlideContainer *container = Insert(20);
    TPlot2dFcsCoreForm *plot = PlotOf(container);
    ASSERT_NE(plot, nullptr);
    Tdotinfo info;
    info.FileName = path;
    info.xparm = 2;
    info.yparm = 1;
    ASSERT_TRUE(plot->AddOverlayFromInfo(info, nullptr));
    plot->mniGateStatsClick();
    TStats2DRegionsCoreForm *regions = plot->getregionsstatsform();
    ASSERT_NE(regions, nullptr);
    // Draws into a picture that is thrown away; what counts is that the object goes through its
    // drawing. The object must already stand in a slide container, as the cast is used directly.
    auto draw = [](Tcoreform &object) {
        QPicture picture;
        dynamic_cast<TOnSlideContainer *>(object.GetContainer()->GetContainerControl())->getMetafile(picture, nullptr);
    };
    // Joins the cells of each row into one string, so a comparison covers the text and order of
    // the entire table.
    auto rows = [&] {
        QStringList out;
        for (int r = 0; r < regions->Grid().RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < regions->Grid().ColCount(); ++c)
                cells << regions->Grid().Cell(c, r);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    // The plot is drawn before the table each time, and the rows are read only after both.
    draw(*plot);
    draw(*regions);
    const QStringList rowsBefore = rows();
    ASSERT_EQ(rowsBefore.size(), 4); // per overlay its gated events and the one region
    const QByteArray before = ComponentStreamBytes(*plot);

    script = [](ScriptedDialog &d) {
        // Removing the first overlay moves the other from place 1 to place 0. Place and identifier
        // then no longer agree, which is the case where finding rows by place would go wrong.
        delete d.overlays.Get(0);
        d.overlays.Remove(0);
        d.changes.overlayRemoved = true;
        return true;
    };
    plot->Format1Click();
    ASSERT_EQ(plot->OverlayCount(), 1);
    draw(*plot);
    draw(*regions);
    // One overlay is left, with its gated events and the one region: two rows instead of four.
    EXPECT_EQ(rows().size(), 2);
    const QByteArray afterOk = ComponentStreamBytes(*plot);

    doc->GetUndoManager()->Undo();
    ASSERT_EQ(plot->OverlayCount(), 2);
    draw(*plot);
    draw(*regions);
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(ComponentStreamBytes(*plot), before);

    // Done again: as after the first OK.
    plot->Format1Click();
    draw(*plot);
    EXPECT_EQ(ComponentStreamBytes(*plot), afterOk);
}

// Clean-up gives up only the files of the overlays the commit removed: an overlay that stays
// keeps its file also when its stream had left it tagged -1.
TEST_F(Plot2DFormatInLayout, CleanupReleasesOnlyTheRemovedOverlaysFile)
{
    // A file of its own for the overlay to be removed, so that its references are counted apart
    // from those of the overlay that stays.
    const QString second = FcsFixtureBuilder()
                               .Parameter(16, "1024", "0,0")
                               .Parameter(16, "1024", "0,0")
                               .Events({{3, 4}, {500, 600}})
                               .WriteTo(QDir(folder.path()).filePath(QStringLiteral("second.fcs")));
    TPlot2dFcsCoreForm *plot = PlotOf(Insert(20));
    ASSERT_NE(plot, nullptr);
    Tdotinfo info;
    info.FileName = second;
    info.xparm = 1;
    info.yparm = 2;
    ASSERT_TRUE(plot->AddOverlayFromInfo(info, nullptr));
    TfcsManager &files = *doc->GetFcsManager();
    // The identifier is kept besides the pointer because the file object may be gone after the
    // clean-up. The last check looks it up again instead of using the old pointer.
    const int32_t removedId = files.IdOfFileName(second);
    Tfcs *kept = files.FcsOfId(files.IdOfFileName(path));
    Tfcs *removed = files.FcsOfId(removedId);
    ASSERT_TRUE(kept && removed);
    // Set before the dialog opens, so that -1 on the remaining overlay can't be taken as a sign
    // that it was removed.
    plot->OverlayAt(0)->Tag = -1;
    const int32_t keptRefs = files.RefCountOfFcs(kept);
    const int32_t removedRefs = files.RefCountOfFcs(removed);

    script = [](ScriptedDialog &d) {
        delete d.overlays.Get(1);
        d.overlays.Remove(1);
        d.changes.overlayRemoved = true;
        return true;
    };
    plot->Format1Click();
    ASSERT_EQ(plot->OverlayCount(), 1);
    EXPECT_EQ(plot->OverlayAt(0)->Tag, -1);
    // While the undo item exists the removed overlay can still come back, so the references are
    // compared only after the list has been emptied.
    doc->GetUndoManager()->Clear();
    EXPECT_EQ(files.RefCountOfFcs(kept), keptRefs);
    // The removed overlay's file lost the reference it held (or went with it).
    if (Tfcs *still = files.FcsOfId(removedId))
        EXPECT_LT(files.RefCountOfFcs(still), removedRefs);
}

TEST_F(Plot2DFormatInLayout, ContainerOptionsComeBackAfterPreviewAndCancel)
{
    TOnSlideContainer *container = Insert(20);
    TPlot2dFcsCoreForm *plot = PlotOf(container);
    ASSERT_NE(plot, nullptr);
    // Gives the helper the container's own stream as well, as the width edited below belongs to
    // the container and not to the plot.
    auto *object = dynamic_cast<IStreamPersistent *>(container);
    ASSERT_NE(object, nullptr);
    ExpectFormatCancelLeavesObject(*plot, object, doc->GetUndoManager(), [&] {
        script = [&](ScriptedDialog &d) {
            // Half plus one gives a changed width for any start but 2; 40, for example, becomes
            // 21.
            d.container.PercWidth = d.container.PercWidth / 2 + 1;
            d.twoD.smoothing = 5;
            d.Preview();
            EXPECT_EQ(plot->plotOptionsFcs2D.smoothing, 5);
            return false;
        };
        plot->Format1Click();
    });
    // OK keeps them, with one undo item.
    const float width = container->GetContainerOptions().PercWidth;
    // The width is read after the cancelled run, so it is the original one, and it stays in scope
    // for the script that refers to it.
    script = [&](ScriptedDialog &d) {
        d.container.PercWidth = width / 2;
        return true;
    };
    plot->Format1Click();
    EXPECT_FLOAT_EQ(container->GetContainerOptions().PercWidth, width / 2);
    // A count of exactly one also shows that the cancelled run before left nothing in the undo
    // list.
    ASSERT_EQ(doc->GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("Format 2D Plot"));
    doc->GetUndoManager()->Undo();
    EXPECT_FLOAT_EQ(container->GetContainerOptions().PercWidth, width);
}
} // namespace
