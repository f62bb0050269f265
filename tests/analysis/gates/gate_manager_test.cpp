/*
 * Tests the gate manager along with its gates, links, undo items, formulas and streams. Each test
 * gets a fresh fixture with a manager bound to a fake layout, an undo stack and a recorder of
 * messages, makes gates through the manager's Create calls and then checks the gates, the messages
 * or the saved bytes. Undo tests hand an undo item to a manager call, and the item needs a usable
 * layout on the manager at that moment. The bulk tests evaluate a formula over whole columns and
 * compare each bit with TestEvent on the same event, so both paths must keep giving one answer.
 */
#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/gates/gate_undo.h"
#include "analysis/gates/marker_gate_link.h"
#include "analysis/gates/quad_gate_link.h"
#include "fake_gate_layout.h"
#include "fcsdata/fcs_file.h"
#include "foundation/undo.h"
#include "gate_test_support.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <random>

namespace
{

// The order of the members matters. The layout is built with the address of gm, so gm comes first;
// members are destroyed in reverse, so the undo items go before the layout they are bound to, and
// the layout before the manager.
struct ManagerFixture : ::testing::Test
{
    tgatemanager gm;
    FakeGateLayout layout{&gm};
    TUndoManager undo;
    RecordingNotifier rec;

    // Undo items get their layout from the manager, so without this the recorded actions would
    // have nothing valid to bind to.
    ManagerFixture() { gm.Layout = &layout; }

    void Rect(int n, int l, int t, int r, int b, TUndoableItem *u = nullptr)
    {
        gm.CreateRectangleGate(n, 1, 2, false, false, TRect::FromLTRB(l, t, r, b), u);
    }
    // Records one action's compound item on the undo stack, as the layout's commands do.
    template <class F>
    void Recorded(F &&action)
    {
        // The action fills the compound item before the stack takes it over. If the action throws,
        // the item is freed here and the stack stays as it was.
        auto c = std::make_unique<TundoCollection>(QStringLiteral("action"));
        action(c.get());
        undo.AddItem(std::move(c));
    }
    QByteArray Saved() { return SavedStreamBytes(gm); }
    // One text per gate in list order, so a comparison also notices a changed order or colour. A
    // first red gate reads "1:1 vs. 2 - Rectange - 0,0,10,10:ff".
    QStringList Descriptions() const
    {
        QStringList out;
        for (int i = 0; i < gm.GetGateCount(); ++i) {
            const Tgate *g = gm.MyGateList.GetGate(i);
            out << QString::number(g->number) + ":" + g->GetDescription() + ":" + QString::number(g->gatecolor, 16);
        }
        return out;
    }
};

using GateManager = ManagerFixture;

} // namespace

// 0 and 9999 are legal gate numbers but are not offered as free ones: once 1 to 9998 are taken
// both are still unused, and the answer is -1. Before that the lowest gap wins, so 1, 2 and 4 give
// 3.
TEST_F(GateManager, FirstFreeNumberSkipsZeroAnd9999)
{
    EXPECT_EQ(gm.FindFirstFreeGateNumber(), 1);
    for (int n : {1, 2, 4})
        Rect(n, 0, 0, 1, 1);
    EXPECT_EQ(gm.FindFirstFreeGateNumber(), 3);
    for (int n = 1; n <= 9998; ++n)
        if (!gm.GateNumberExists(n))
            gm.CreateMarkerGate(n, 1, nullptr, false, 0, 1); // markers: no raster to build
    EXPECT_EQ(gm.FindFirstFreeGateNumber(), -1);
}

TEST_F(GateManager, NewGatesFollowTheColourCycleAndReplacingKeepsColourNameAndLink)
{
    Rect(1, 0, 0, 10, 10);
    Rect(2, 0, 0, 10, 10);
    Rect(3, 0, 0, 10, 10);
    // Colours keep red in the low byte and blue in the high one, so 0x0000FF is red and 0x00FFFF
    // is red plus green.
    EXPECT_EQ(gm.FindGate(1)->gatecolor, 0x0000FF); // red
    EXPECT_EQ(gm.FindGate(2)->gatecolor, 0x800080); // purple
    EXPECT_EQ(gm.FindGate(3)->gatecolor, 0x00FFFF); // yellow

    gm.FindGate(2)->name = QStringLiteral("kept");
    TMarkerGateLink key;
    key.PlotID = 5;
    gm.linkGate(2, QStringLiteral("desc"), nullptr, &key);
    // Number 2 is taken, so this replaces the gate and the count stays 3. Shape, parameters and
    // log flag come from the call; colour, name and link are carried over from the old gate.
    gm.CreateEllipseGateRect(2, 3, 4, true, false, TRect::FromLTRB(5, 6, 7, 8), nullptr);
    const Tgate *g = gm.FindGate(2);
    EXPECT_EQ(gm.GetGateCount(), 3);
    EXPECT_EQ(g->gatecolor, 0x800080);
    EXPECT_EQ(g->name, "kept");
    EXPECT_TRUE(g->IsLinkedTo(key));
    EXPECT_EQ(g->GetDescription(), "3 vs. 4 - Ellipse - 5,6,7,8");
    EXPECT_TRUE(g->pxislog);
}

TEST_F(GateManager, NumbersOutsideTheRangeAreReported)
{
    int changed = 0;
    gm.OnGateChanged = [&](Tgate *) { ++changed; };
    Rect(10000, 0, 0, 1, 1);
    Rect(-1, 0, 0, 1, 1);
    Rect(9999, 0, 0, 1, 1);
    Rect(0, 0, 0, 1, 1);
    EXPECT_EQ(rec.Texts(), (QStringList{"Cannot create gate number: 10000. Must be between 0-9999",
                                        "Cannot create gate number: -1. Must be between 0-9999"}));
    // Only 9999 and 0 got through. A refused number costs one message and leaves neither a gate
    // nor an OnGateChanged call.
    EXPECT_EQ(gm.GetGateCount(), 2);
    EXPECT_EQ(changed, 2);
}

TEST_F(GateManager, UndoOfCreateReplaceDeleteAndLinkRestoresTheGates)
{
    Rect(1, 0, 0, 10, 10);
    const QStringList before = Descriptions();
    const QByteArray streamBefore = Saved();

    Recorded([&](TUndoableItem *u) { Rect(2, 5, 5, 50, 50, u); });    // new gate
    Recorded([&](TUndoableItem *u) { Rect(1, 1, 1, 99, 99, u); });    // replaces gate 1
    Recorded([&](TUndoableItem *u) {                                  // delete
        tintlist n;
        n.AddInt(1);
        // 77 names no gate. Both the delete and its undo have to cope with such a number.
        n.AddInt(77);
        gm.deleteGates(n, u);
    });
    EXPECT_EQ(gm.GetGateCount(), 1);
    // Undo runs newest first, so the delete brings back gate 1 in its replaced shape, 1,1,99,99,
    // and only the next step returns it to 0,0,10,10.
    undo.Undo(); // delete
    EXPECT_EQ(gm.GetGateCount(), 2);
    EXPECT_EQ(gm.FindGate(1)->GetDescription(), "1 vs. 2 - Rectange - 1,1,99,99");
    undo.Undo(); // replace
    EXPECT_EQ(gm.FindGate(1)->GetDescription(), "1 vs. 2 - Rectange - 0,0,10,10");
    undo.Undo(); // new gate
    EXPECT_EQ(Descriptions(), before);
    // The saved bytes cover what the descriptions leave out.
    EXPECT_EQ(Saved(), streamBefore);

    tQuadGateLink first, second;
    first.PlotID = 3;
    second.PlotID = 4;
    // Made without an undo item, so this link is the state that the last undo must come back to.
    gm.linkGate(1, QStringLiteral("first"), nullptr, &first);
    Recorded([&](TUndoableItem *u) { gm.linkGate(1, QStringLiteral("second"), u, &second); });
    Recorded([&](TUndoableItem *u) { gm.unlinkGate(1, u); });
    EXPECT_FALSE(gm.FindGate(1)->IsLinked());
    // Each undo has to restore the description and the key together: first the link that was
    // removed, then the one that the second link replaced.
    undo.Undo();
    EXPECT_EQ(gm.FindGate(1)->Link.LinkDesc, "second");
    EXPECT_TRUE(gm.FindGate(1)->IsLinkedTo(second));
    undo.Undo();
    EXPECT_EQ(gm.FindGate(1)->Link.LinkDesc, "first");
    EXPECT_TRUE(gm.FindGate(1)->IsLinkedTo(first));
    // Five actions were recorded and five undone.
    EXPECT_EQ(undo.Count(), 0);
}

TEST_F(GateManager, UndoItemsOfTheirOwnClassAreFilledAndOthersRefused)
{
    Rect(4, 0, 0, 10, 10);
    // An item of the matching class is filled itself, with no compound item around it. It keeps
    // the gate number and the gate as it was before the call, so its second point is still 10,10
    // and not the new 2,2.
    tUndoCreateGate own;
    Rect(4, 1, 1, 2, 2, &own);
    EXPECT_EQ(own.GateNumber, 4);
    ASSERT_TRUE(own.OldGate);
    EXPECT_EQ(own.OldGate->Points[1], (TPoint{10, 10}));

    // An item of another class is refused with an exception. The texts differ between creating and
    // linking, and both are fixed here.
    tUndoDeleteGates wrong;
    try {
        Rect(4, 0, 0, 1, 1, &wrong);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid Undo passed to creategate");
    }
    try {
        gm.linkGate(4, QString(), &wrong, nullptr);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "invalid undo passed to tGateManager.linkGate");
    }
    // A layout without IBaseLayout: the item refuses it and the compound item stays empty.
    QObject plain;
    gm.Layout = &plain;
    TundoCollection c;
    try {
        Rect(5, 0, 0, 1, 1, &c);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "toLayout does not support IBaseLayout in tUndoCreateGate.setOnLayout");
    }
    // The refusal has to come before the change: a half-made child item or a gate 5 without an
    // undo record would leave the stack and the gates out of step.
    EXPECT_EQ(c.Items.Count(), 0);
    EXPECT_FALSE(gm.GateNumberExists(5));
}

TEST_F(GateManager, DeleteFiresWithTheNumbersAsGiven)
{
    Rect(1, 0, 0, 1, 1);
    Rect(2, 0, 0, 1, 1);
    QList<int> seen;
    // The handler gets the list just as it was passed in, so 40 is reported although no such gate
    // exists. A handler must not take each number for a gate that was there.
    gm.OnGatesDeleted = [&](const tintlist &n, TUndoableItem *) {
        for (int i = 0; i < n.Count(); ++i)
            seen << n.GetInt(i);
    };
    tintlist n;
    n.AddInt(2);
    n.AddInt(40);
    gm.deleteGates(n, nullptr);
    EXPECT_EQ(seen, (QList<int>{2, 40}));
    EXPECT_EQ(gm.GetGateCount(), 1);
}

TEST_F(GateManager, LinksAndTypeQueries)
{
    Rect(1, 0, 0, 1, 1);
    gm.CreateMarkerGate(2, 1, nullptr, false, 10, 20);
    gm.CreateMarkerGate(3, 1, nullptr, false, 30, 40);
    gm.CreatePolygonGate(4, 1, 2, false, false, {{0, 0}, {9, 0}, {0, 9}}, nullptr);
    // The two keys share plot 7 and differ only in the marker number, so a match on the plot can
    // be told from a match on the full key.
    TMarkerGateLink m2, m3;
    m2.PlotID = m3.PlotID = 7;
    m2.MarkerNum = 2;
    m3.MarkerNum = 3;
    gm.linkGate(2, "Plot: marker #2", nullptr, &m2);
    gm.linkGate(3, "Plot: marker #3", nullptr, &m3);
    gm.linkGate(99, "nobody", nullptr, &m3); // unknown number: nothing

    // With CheckPlotOnly set the key matches on the plot alone and finds gates 2 and 3. The full
    // key m3 also compares the marker number and finds only gate 3.
    TMarkerGateLink anyOfPlot7;
    anyOfPlot7.PlotID = 7;
    anyOfPlot7.CheckPlotOnly = true;
    tintlist linked;
    gm.GetLinkedGateNumbers(anyOfPlot7, linked);
    EXPECT_EQ(linked.Count(), 2);
    tintlist only3;
    gm.GetLinkedGateNumbers(m3, only3);
    ASSERT_EQ(only3.Count(), 1);
    EXPECT_EQ(only3.GetInt(0), 3);
    tQuadGateLink quadKey;
    quadKey.PlotID = 7;
    quadKey.CheckPlotOnly = true;
    EXPECT_FALSE(gm.AnyGateLinkedTo(quadKey)); // another kind never matches
    EXPECT_TRUE(gm.AnyGateLinkedTo(anyOfPlot7));

    // A gate has to pass both the kind list and the filter. Filter 1 leaves the one-parameter
    // markers 2 and 3, filter 2 leaves the rectangle and the polygon on two parameters, and with 0
    // the kinds alone decide in the row below.
    auto numbers = [&](QList<tgatetype> kinds, int filter) {
        tintlist l;
        gm.GetGateNumbersByType(kinds, filter, l);
        QList<int> out;
        for (int i = 0; i < l.Count(); ++i)
            out << l.GetInt(i);
        return out;
    };
    EXPECT_EQ(numbers({gt_marker}, 0), (QList<int>{2, 3}));
    EXPECT_EQ(numbers({gt_marker, gt_rectangle, gt_polygon}, 2), (QList<int>{1, 4}));
    EXPECT_EQ(numbers({gt_marker, gt_rectangle}, 1), (QList<int>{2, 3}));
    // An empty kind list selects nothing; it does not mean every kind.
    EXPECT_TRUE(numbers({}, 0).isEmpty());
}

TEST_F(GateManager, ValidationMessagesRememberedFormulasAndAliases)
{
    Rect(1, 0, 0, 1, 1);
    // An alias is written as name=formula. The second one has a name but no formula.
    gm.gateFormulaAliasList = {"Live=1 A 2", "Empty="};
    EXPECT_TRUE(gm.ValidateFormula(""));
    EXPECT_TRUE(gm.ValidateFormula("live"));
    // "live" matches its alias in another case. The alias uses gate 2, which does not exist, yet
    // there is no warning: an alias name is accepted without a look at its gates.
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_FALSE(gm.ValidateFormula("1 AND 2"));
    // Missing gates only warn and do not refuse the formula. Gate 3 occurs twice, so the warning
    // comes twice.
    EXPECT_TRUE(gm.ValidateFormula("1 O 3 A N 3"));
    EXPECT_FALSE(gm.ValidateFormula("12345"));
    EXPECT_TRUE(gm.ValidateFormula("1 o 3 a n 3")); // the same text in another case: remembered once
    EXPECT_EQ(rec.Texts(), (QStringList{"D is not allowed after NOT", "Warning: Gate 3 does not exists.",
                                        "Warning: Gate 3 does not exists.",
                                        "Gate number 12345 is not allowed. Gate numbers must be between 0-9999",
                                        "Warning: Gate 3 does not exists.", "Warning: Gate 3 does not exists."}));
    EXPECT_EQ(rec.messages[0].kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(rec.messages[1].kind, RecordingNotifier::Kind::Warning);
    // Only the accepted formula is remembered, in the case it was first typed. The empty text, the
    // alias name and the refused texts leave no entry.
    EXPECT_EQ(gm.usedgateforms, QStringList{"1 O 3 A N 3"});
    EXPECT_EQ(gm.GetUsedGateForms(), (QStringList{"1 O 3 A N 3", "Live", "Empty"}));
    QStringList names;
    gm.GetFormulaNames(names);
    // The alias names come first and are followed by the same entries that GetUsedGateForms gives,
    // so each alias appears twice.
    EXPECT_EQ(names, (QStringList{"Live", "Empty", "1 O 3 A N 3", "Live", "Empty"}));
    EXPECT_EQ(gm.ExpandAlias("LIVE"), "1 A 2");
    // An alias with no formula expands to its own name.
    EXPECT_EQ(gm.ExpandAlias("Empty"), "Empty");
    EXPECT_EQ(gm.GetFormulaGateNumbers("Live"), (tgateinstarr{1, 2}));
    // Gate number 0 asks whether the formula names any gate at all, which is why the empty formula
    // says no.
    EXPECT_TRUE(gm.FormulaUsesGate("3 A 4", 0));
    EXPECT_FALSE(gm.FormulaUsesGate("", 0));
    EXPECT_TRUE(gm.FormulaUsesGate("3 A 4", 4));
    // Gates are compared as whole numbers, so the digits 3 and 4 do not make up a 34.
    EXPECT_FALSE(gm.FormulaUsesGate("3 A 4", 34));
}

namespace
{
// Plays the formula box. It is a QObject as well as an IGateFormulaEdit because the manager is
// handed plain QObject senders and has to find the interface on them. The focus counter shows
// which calls pull the user back to the box.
class FakeFormulaEdit : public QObject, public IGateFormulaEdit
{
public:
    QString text;
    QStringList items;
    int focused = 0;
    QString FormulaText() const override { return text; }
    void SetFormulaItems(const QStringList &i) override { items = i; }
    void FocusFormula() override { ++focused; }
};
} // namespace

TEST_F(GateManager, FormulaEditsAreValidatedWhenLeft)
{
    FakeFormulaEdit edit;
    edit.text = "1 A";
    EXPECT_FALSE(gm.isValidGate(&edit));
    EXPECT_EQ(edit.focused, 1);
    // Leaving the box reports the bad formula but does not take the focus back, so the counter
    // stays at 1 from isValidGate.
    EXPECT_FALSE(gm.StandardGateExit(&edit));
    EXPECT_EQ(edit.focused, 1);
    edit.text = "(1)";
    Rect(1, 0, 0, 1, 1);
    EXPECT_TRUE(gm.StandardGateExit(&edit));
    // After a good formula the box is given the remembered formulas, which now include its own
    // text.
    EXPECT_EQ(edit.items, QStringList{"(1)"});
    QObject notAnEdit;
    try {
        gm.isValidGate(&notAnEdit);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  "TGateManager.isValidGate(sender:TObject) was called, and sender is not a valid Tcombobox");
    }
    EXPECT_THROW(gm.StandardGateExit(nullptr), Exception);
    // Backspace is let through with the formula characters. D is not, although A and N are, so the
    // word AND cannot be typed in full.
    for (QChar c : QStringLiteral(" ()0123456789ANOXanox\b"))
        EXPECT_TRUE(tgatemanager::IsGateChar(c)) << c.toLatin1();
    for (QChar c : QStringLiteral("DdB+-*&|."))
        EXPECT_FALSE(tgatemanager::IsGateChar(c)) << c.toLatin1();
}

// Problems of a formula are reported once, when it is compiled, never per event.
TEST_F(GateManager, EvaluationProblemsAreReportedOncePerPass)
{
    Rect(1, 0, 0, 100, 100);
    const tgateinstarr compiled = gm.CompileFormula("1 A (1");
    EXPECT_EQ(rec.Texts(), QStringList{"Invalid region sting. Mismatched brackets"});
    // 200,200 lies outside gate 1, which ends at 100, so true can only come from the mismatched
    // brackets. The thousand calls must leave the message count at 1.
    for (int e = 0; e < 1000; ++e)
        EXPECT_TRUE(gm.TestEvent(MakeCell({200, 200}), compiled));
    EXPECT_EQ(rec.messages.size(), 1);
    rec.messages.clear();
    // The number is reported while the text is read. The kBadNumber it leaves in the list must not
    // be reported a second time when the same call looks for evaluation problems.
    const tgateinstarr big = gm.CompileFormula("1 A 10002");
    EXPECT_EQ(rec.Texts(), QStringList{"Invalid gate number in gate formula: 10002. Must be between 0-9999"});
    EXPECT_TRUE(gm.TestEvent(MakeCell({200, 200}), big)); // an invalid code: the list is true
    rec.messages.clear();
    gm.CompileFormula("1 & 2");
    EXPECT_EQ(rec.Texts(), QStringList{"Invalid character in gate formula: &"});
    EXPECT_TRUE(gm.TestEventSingleGate(MakeCell({5, 5}), 1));
    EXPECT_FALSE(gm.TestEventSingleGate(MakeCell({105, 5}), 1));
    EXPECT_TRUE(gm.TestEventSingleGate(MakeCell({105, 5}), 2)); // missing gate
}

namespace
{
// Random events held as columns, and the same events as cells.
struct RandomEvents
{
    // The columns hold plain pointers into these vectors. They must not be resized after the
    // constructor, and a copy of the struct would still point into the original.
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<std::vector<uint16_t>> values;
    TGateEventColumns columns;

    RandomEvents(int params, int events, std::mt19937 &rng)
    {
        bytes.assign(size_t(params), std::vector<uint8_t>(size_t(events)));
        values.assign(size_t(params), std::vector<uint16_t>(size_t(events)));
        columns.EventCount = events;
        for (int p = 0; p < params; ++p) {
            for (int e = 0; e < events; ++e) {
                // Values use 10 bits, 0 to 1023, and the gate value is the upper 8 of them: 1023
                // becomes 255 and 516 becomes 129. The gates below are drawn on that 0 to 255
                // scale.
                values[p][e] = uint16_t(rng() & 1023);
                bytes[p][e] = uint8_t(values[p][e] >> 2);
            }
            TGateEventColumns::TParam param;
            param.gateValues = bytes[p].data();
            param.values = values[p].data();
            param.width = 1;
            param.rangeBits = 10;
            param.scale = p == 1 ? scl_log4 : scl_lin;
            columns.Params.push_back(param);
        }
    }

    // Builds the per-event view of event e. Parameters are appended in column order with the same
    // range bits and scale, so a difference between the two forms can only come from the
    // evaluation.
    tCell Cell(int e) const
    {
        tCell c;
        c.count = columns.ParamCount();
        for (int p = 0; p < c.count; ++p) {
            c.range.append(10);
            c.value.append(values[p][e]);
            c.gateValue.append(bytes[p][e]);
            c.scale.append(columns.Params[p].scale);
        }
        return c;
    }
};
} // namespace

TEST_F(GateManager, BulkEvaluationEqualsPerEventEvaluation)
{
    std::mt19937 rng(77);
    gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(20, 30, 180, 200), nullptr);
    gm.CreateEllipseGateRect(2, 2, 3, true, false, TRect::FromLTRB(10, 10, 250, 140), nullptr);
    gm.CreatePolygonGate(3, 3, 1, false, true, {{0, 0}, {255, 40}, {128, 255}, {60, 90}}, nullptr);
    gm.CreateFreeformGate(4, 1, 3, true, true, {{30, 30}, {220, 50}, {40, 210}, {230, 230}}, nullptr);
    gm.CreateMarkerGate(5, 1, nullptr, true, 100, 230);
    gm.CreateMarkerGate(6, 3, nullptr, false, 0, 60);
    gm.CreateRectangleGate(7, 1, 9, false, false, TRect::FromLTRB(0, 0, 1, 1), nullptr); // y on a missing parameter
    gm.CreateRectangleGate(8, 0, 2, false, false, TRect::FromLTRB(0, 0, 10, 256), nullptr); // x without a parameter
    // 3001 events are 46 words of 64 and 57 bits more, so the partly filled last word is compared
    // too.
    const RandomEvents events(3, 3001, rng);

    // 11 names no gate. Tokens are drawn without regard to syntax, so the lists include mismatched
    // brackets and missing operands.
    const int32_t vocabulary[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, gate_formula::kOpen, gate_formula::kClose,
                                  gate_formula::kAnd, gate_formula::kOr, gate_formula::kNot, gate_formula::kXor};
    std::uniform_int_distribution<int> pick(0, int(std::size(vocabulary)) - 1);
    std::uniform_int_distribution<int> length(1, 12);
    // The empty formula and gates 5, 7 and 8 on their own are listed by hand, so these edge cases
    // are met directly and not only inside a random list that might hide their result.
    std::vector<tgateinstarr> formulas = {gm.CompileFormula("1 A (2 O 3) A N 4"), {}, {5}, {7}, {8}};
    for (int i = 0; i < 300; ++i) {
        tgateinstarr t;
        for (int k = length(rng); k > 0; --k)
            t.push_back(vocabulary[pick(rng)]);
        formulas.push_back(t);
    }
    // The cells are built once and shared by the 305 formulas, as each formula is checked against
    // all 3001 events.
    std::vector<tCell> cells;
    for (int e = 0; e < events.columns.EventCount; ++e)
        cells.push_back(events.Cell(e));
    for (const tgateinstarr &t : formulas) {
        const TEventBitSet bulk = gm.EvaluateFormulaBulk(t, events.columns);
        for (int e = 0; e < events.columns.EventCount; ++e)
            ASSERT_EQ(bulk.Test(e), gm.TestEvent(cells[size_t(e)], t)) << "event " << e;
    }
    // The benchmark formula selects a real share of the events, neither none nor all.
    const int64_t n = gm.EvaluateFormulaBulk(formulas[0], events.columns).Count();
    // Agreement alone would also hold if both forms passed nothing or everything.
    EXPECT_GT(n, 0);
    EXPECT_LT(n, events.columns.EventCount);
}

TEST_F(GateManager, StreamRoundTrip)
{
    gm.CreateMarkerGate(3, 2, nullptr, true, 40, 180);
    gm.CreatePolygonGate(300, 1, 2, false, true, {{0, 0}, {100, 10}, {50, 90}}, nullptr);
    TMarkerGateLink key;
    key.PlotID = 8;
    key.MarkerNum = 1;
    gm.linkGate(3, "Histo: marker #1", nullptr, &key);
    gm.gateFormulaAliasList = {"T cells=3 A 300"};
    gm.usedgateforms = {"3 O 300"};
    const QByteArray bytes = Saved();

    tgatemanager other;
    LoadStreamBytes(other, bytes);
    EXPECT_EQ(other.GetGateCount(), 2);
    EXPECT_EQ(other.gateFormulaAliasList, gm.gateFormulaAliasList);
    // After loading, the used list holds the alias name as well, though gm had only "3 O 300"
    // there. The byte comparison below shows that saving again does not add it a second time.
    EXPECT_EQ(other.usedgateforms, (QStringList{"3 O 300", "T cells"}));
    EXPECT_TRUE(other.FindGate(3)->IsLinkedTo(key));
    // The gate's bits are compared word by word, since a matching description would not prove that
    // the loaded polygon selects the same events.
    EXPECT_EQ(other.FindGate(300)->GateBits().Bits().Words(), gm.FindGate(300)->GateBits().Bits().Words());
    // gm had this layout when its bytes were written, so the second manager gets the same one
    // before it is saved for comparison.
    other.Layout = &layout;
    EXPECT_EQ(SavedStreamBytes(other), bytes);

    tgatemanager assigned;
    assigned.Assign(gm);
    EXPECT_EQ(assigned.GetGateCount(), 2);
    EXPECT_EQ(assigned.FindGate(300)->GetDescription(), gm.FindGate(300)->GetDescription());
}

// Every cut of a good stream fails cleanly and leaves the gates that were there.
TEST_F(GateManager, DamagedStreamLeavesTheGatesAsTheyWere)
{
    Rect(1, 0, 0, 10, 10);
    gm.CreateMarkerGate(2, 1, nullptr, false, 1, 2);
    const QByteArray good = Saved();
    // The target holds a gate and an alias that the stream does not, so a load that replaced or
    // added something before it failed would show.
    tgatemanager target;
    target.CreateMarkerGate(9, 1, nullptr, false, 5, 6);
    target.gateFormulaAliasList = {"a=9"};
    int failures = 0;
    // Every length from 0, the empty stream, to 300 is tried, then steps of 997 bytes keep the run
    // short. The same target is reused, so damage from one failed load would also show in the
    // next.
    for (int cut = 0; cut < good.size(); cut += (cut < 300 ? 1 : 997)) {
        try {
            LoadStreamBytes(target, good.left(cut));
            ADD_FAILURE() << "a stream cut at " << cut << " was accepted";
        } catch (const Exception &) {
            ++failures;
        }
        ASSERT_EQ(target.GetGateCount(), 1) << cut;
        ASSERT_EQ(target.FindGate(9)->GetDescription(), "1 - Marker -5,6");
        ASSERT_EQ(target.gateFormulaAliasList, QStringList{"a=9"});
    }
    // The lengths 0 to 300 make 301 failures, so this also proves that the stream was longer than
    // 300 bytes and the finer steps were all used.
    EXPECT_GT(failures, 300);
}

TEST_F(GateManager, VersionOneRegionsAreNumberedAndAppendedOnlyWhenAllTenWereRead)
{
    // Gate 50 is there to show that the old regions are added to the list and do not replace it.
    Rect(50, 0, 0, 1, 1);
    QByteArray v1;
    for (int i = 1; i <= 10; ++i) {
        V1GateWriter g;
        g.legacyKind = i == 4 ? "gtdeleted" : "gtRectangle";
        // Region 7 gets the points 7,7 and 17,17, which is why 8,8 is tested as a point inside it
        // further down.
        g.pointText = QStringLiteral("%1,%1,%2,%2,").arg(i).arg(i + 10);
        v1 += ComponentStreamBytes(g);
    }
    {
        QByteArray copy = v1;
        QBuffer b(&copy);
        b.open(QIODevice::ReadOnly);
        gm.LoadV1Regions(b);
    }
    // Nine of the ten regions become gates beside gate 50. The deleted one still uses up number 4,
    // so the regions after it keep their own places as numbers.
    EXPECT_EQ(gm.GetGateCount(), 1 + 9);
    EXPECT_FALSE(gm.GateNumberExists(4));
    EXPECT_EQ(gm.FindGate(7)->Points[0], (TPoint{7, 7}));
    EXPECT_TRUE(gm.FindGate(7)->PointInGate(8, 8));
    EXPECT_TRUE(gm.FindGate(7)->LegacyRead);

    tgatemanager other;
    // Cutting five bytes damages only the tenth region. The nine that were read before it must not
    // be left in the list.
    QByteArray broken = v1.left(v1.size() - 5);
    QBuffer b(&broken);
    b.open(QIODevice::ReadOnly);
    EXPECT_THROW(other.LoadV1Regions(b), Exception);
    EXPECT_EQ(other.GetGateCount(), 0);
}

// The bulk form through a real data file's columns, against the per-event form through its cells.
TEST_F(GateManager, BulkThroughADataFileEqualsItsCells)
{
    Tfcs fcs;
    constexpr int kEvents = 2000;
    fcs.ParamCount = 3;
    fcs.EventCount = kEvents;
    for (int p = 0; p < 3; ++p) {
        auto parm = std::make_unique<TFCSDataParm>();
        // The third parameter has 18 range bits against 10 for the others, so the scaling of raw
        // values to gate values is tested for two ranges.
        parm->RangeBits = p == 2 ? 18 : 10;
        parm->Bits = 32;
        parm->Count = kEvents;
        parm->Scale = p == 1 ? scl_log4 : scl_lin;
        fcs.Parameters.Add(std::move(parm));
    }
    fcs.AllocateValues(kEvents, 3, sw_32);
    std::mt19937 rng(5);
    // The modulus follows the range bits: 262144 is 2 to the power 18 and 1024 is 2 to the power
    // 10, so each raw value fits its parameter.
    for (int e = 0; e < kEvents; ++e)
        for (int p = 0; p < 3; ++p)
            fcs.SetRawValue(e, p, int32_t(rng() % (p == 2 ? 262144u : 1024u)));
    // Gate values are worked out from the raw values, so this has to follow the loop that sets
    // them and come before the columns and cells are read.
    fcs.CalcAllGateValues();
    fcs.UpdateRanges();
    fcs.UpdateScales();

    gm.CreateRectangleGate(1, 1, 2, true, true, TRect::FromLTRB(100, 20, 240, 200), nullptr);
    gm.CreateEllipseGateRect(2, 3, 1, true, false, TRect::FromLTRB(0, 0, 255, 180), nullptr);
    gm.CreateMarkerGate(3, 3, nullptr, false, 30, 150);
    const TGateEventColumns columns = TGateEventColumns::FromFcs(fcs);
    ASSERT_EQ(columns.EventCount, kEvents);
    for (const char *text : {"1", "2", "3", "1 O (2 A N 3)", "N 1 X 2 O 3"}) {
        const tgateinstarr t = gm.CompileFormula(text);
        const TEventBitSet bulk = gm.EvaluateFormulaBulk(t, columns);
        tCell cell;
        int64_t passed = 0;
        for (int e = 1; e <= kEvents; ++e) {
            // getwholecell counts events from 1 and the bit set from 0, hence e - 1 in the
            // comparison. The one cell is refilled for each event.
            fcs.getwholecell(e, cell);
            const bool one = gm.TestEvent(cell, t);
            ASSERT_EQ(bulk.Test(e - 1), one) << text << " event " << e;
            passed += one;
        }
        // Each formula has to split the events; one that passed all or none would make the
        // comparison above say little.
        EXPECT_GT(passed, 0) << text;
        EXPECT_LT(passed, kEvents) << text;
    }
}

TEST_F(GateManager, StampGrowsWithEveryChangeOfTheGates)
{
    uint64_t last = gm.GatesStamp();
    // Each call compares with the last stamp and then moves it on, so every check covers only the
    // step just before it.
    auto grew = [&] {
        const bool g = gm.GatesStamp() > last;
        last = gm.GatesStamp();
        return g;
    };
    Rect(1, 0, 0, 5, 5);
    EXPECT_TRUE(grew());
    // The gate is copied over itself, so nothing about it differs afterwards, and the stamp still
    // has to grow. A stamp may thus change without a visible difference, but not the other way
    // round in the steps tested here.
    gm.CopyGateIn(*gm.FindGate(1), nullptr);
    EXPECT_TRUE(grew());
    gm.deleteGate(1, nullptr);
    EXPECT_TRUE(grew());
    // Gate 1 is already deleted, so an empty list replaces an empty list, and that counts as a
    // change too.
    gm.AssignGateList(tgatelist());
    EXPECT_TRUE(grew());
    // Nothing happened since the last call: reading the stamp must not move it.
    EXPECT_FALSE(grew());
}
