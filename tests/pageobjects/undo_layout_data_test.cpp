// The undo items of the layout's own data, on a real layout: each change is undone back to
// the state stored before it, and the binding guards refuse what they cannot work with.

#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/calibration.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/slide_manager.h"
#include "document/undo_layout_data.h"
#include "fcsdata/fcs_file.h"
#include "foundation/background.h"
#include "foundation/options/printer_options.h"
#include "foundation/param_label_sets.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace
{
// Builds a fresh layout for each test and runs undo items against it directly, without going
// through the undo manager. The first test is driven by a table: each row makes and fills an item,
// alters the layout, and reads the altered part back as text, so that one loop can serve every
// kind of data. The rows share one layout and run in order, so the state left by one row's undo is
// where the next begins. The other two tests use items outside the table: one works on a lone file
// object, the other collects the messages of items that are wrongly bound or not bound.
class LayoutDataUndo : public ::testing::Test
{
protected:
    LayoutDataUndo()
    {
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
    }
    RecordingNotifier notifier;
    tMyClassFactory factory;
    TUserOptions options;
    // Declared last so that it is destroyed first: the layout is given the addresses of factory
    // and options, which must outlive it.
    std::unique_ptr<tnewchild> doc;
};

// One row: the item made and filled before the change, the change, and what must hold
// before and after the undo.
struct TCase
{
    // Goes into the trace of each failure, since all rows share the same assertions.
    const char *name;
    QString caption;
    // Must run before change, because the item can only bring back what it was given here. The
    // caller owns the returned item.
    std::function<std::unique_ptr<TUndoableItem>(tnewchild &)> store;
    std::function<void(tnewchild &)> change;
    // Reduces the part under test to a string that must differ once change has run; a difference
    // it does not show goes unnoticed by the loop.
    std::function<QString(tnewchild &)> state;
};

TEST_F(LayoutDataUndo, EachChangeIsUndoneToTheStoredState)
{
    const std::vector<TCase> cases = {
        {"background", QStringLiteral("Background Change"),
         [](tnewchild &d) {
             auto item = std::make_unique<tUndoChangeBackround>();
             item->SetOnLayout(&d);
             item->StoreBackround(d.Slides().Backround());
             return item;
         },
         [](tnewchild &d) {
             tBackround changed;
             changed.Assign(d.Slides().Backround());
             // Picks a style that differs from the current one whatever that is: br_none becomes
             // br_gradient, and everything else becomes br_none.
             changed.Style = changed.Style == br_none ? br_gradient : br_none;
             d.Slides().SetBackround(changed);
         },
         [](tnewchild &d) { return QString::number(int(d.Slides().Backround().Style)); }},
        {"label sets", QStringLiteral("Parameter label change"),
         [](tnewchild &d) {
             auto item = std::make_unique<TUndoParamLabelSetListChange>();
             item->SetOnLayout(&d);
             item->StoreLabelSets(*d.GetParamLabelSets());
             return item;
         },
         [](tnewchild &d) {
             TParamLabelSetList more;
             more.AssignFrom(*d.GetParamLabelSets());
             // One added set is enough for the state to differ, as only the count is read: n
             // becomes n + 1 and must return to n.
             more.AddSet(std::make_unique<TParamLabelSet>());
             d.SetParamLabelSets(more);
         },
         [](tnewchild &d) { return QString::number(d.GetParamLabelSets()->Count()); }},
        {"user options", QStringLiteral("Options change"),
         [](tnewchild &d) {
             auto item = std::make_unique<TUndoOptionsChange>();
             item->SetOnLayout(static_cast<QObject *>(&d));
             item->StoreOptions(*d.GetUserOptions());
             // Flips the flag in the layout's options object itself rather than handing in a
             // changed copy, so the undo depends on values the item took beforehand.
             return item;
         },
         [](tnewchild &d) { d.GetUserOptions()->alwaysopendlg = !d.GetUserOptions()->alwaysopendlg; },
         [](tnewchild &d) { return QString::number(int(d.GetUserOptions()->alwaysopendlg)); }},
        {"printer options", QStringLiteral("Printer setup change"),
         [](tnewchild &d) {
             auto item = std::make_unique<TUndoPrinterOptionsChange>();
             item->SetOnLayout(&d);
             item->StorePrinterOptions(*d.GetPrinterOptions());
             return item;
         },
         [](tnewchild &d) {
             TPrinterOptionsV2 changed = *d.GetPrinterOptions();
             // The step is large enough to show in the text form of the margin, which
             // QString::number gives with six significant digits.
             changed.margintop += 1.25f;
             d.SetPrinterOptions(changed);
         },
         [](tnewchild &d) { return QString::number(d.GetPrinterOptions()->margintop); }},
        {"calibrations", QStringLiteral("Channel calibration items change"),
         [](tnewchild &d) {
             auto item = std::make_unique<TUndoChannelCalibCollChange>();
             item->SetOnLayout(&d);
             item->StoreCalibrations(*d.GetChannelCalibration());
             return item;
         },
         [](tnewchild &d) {
             TChannelCalibrationColl more = *d.GetChannelCalibration();
             more.Add();
             d.SetChannelCalibration(more);
         },
         [](tnewchild &d) { return QString::number(d.GetChannelCalibration()->Count()); }},
        {"imported regions", QStringLiteral("Import region information"),
         [](tnewchild &d) {
             auto item = std::make_unique<TUndoLoadGateManager>();
             item->SetOnLayout(&d);
             item->StoreGateManager(*d.GetGateManager());
             return item;
         },
         [](tnewchild &d) {
             d.GetGateManager()->CreateRectangleGate(4, 1, 2, false, false, TRect::FromLTRB(1, 1, 50, 50), nullptr);
         },
         [](tnewchild &d) { return QString::number(d.GetGateManager()->GetGateCount()); }},
        {"region list", QStringLiteral("Undo region list change"),
         [](tnewchild &d) {
             // The region is created in the store step, ahead of both the stored list and the
             // loop's first reading, so it belongs to the state to be restored. Starting with no
             // regions, the text goes from "1 has 2" to "0" and back to "1 has 2".
             d.GetGateManager()->CreateRectangleGate(2, 1, 2, false, false, TRect::FromLTRB(1, 1, 9, 9), nullptr);
             auto item = std::make_unique<TUndoRegionListChange>();
             item->SetOnLayout(static_cast<QObject *>(&d));
             item->SetGateManager(d.GetGateManager());
             item->StoreGateList(d.GetGateManager()->MyGateList);
             return item;
         },
         [](tnewchild &d) { d.GetGateManager()->deleteGate(2, nullptr); },
         [](tnewchild &d) {
             // The count alone would accept a different region in place of the deleted one, so the
             // text also tells whether number 2 can be found.
             return QString::number(d.GetGateManager()->GetGateCount()) +
                    (d.GetGateManager()->FindGate(2) ? QStringLiteral(" has 2") : QString());
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TUndoableItem> item = c.store(*doc);
        EXPECT_EQ(item->Caption, c.caption);
        const QString before = c.state(*doc);
        c.change(*doc);
        // Without this check a change with no effect would let the last comparison pass even if
        // Undo did nothing. A failure here ends the whole test, so later rows do not run.
        ASSERT_NE(c.state(*doc), before) << "the change changed nothing";
        item->Undo();
        EXPECT_EQ(c.state(*doc), before);
    }
}

TEST_F(LayoutDataUndo, HeaderChangeBringsBackTheKeywordsAndTheModifiedFlag)
{
    Tfcs file;
    file.FileName = QStringLiteral("/data/a.fcs");
    file.SetKeywordValue(QStringLiteral("$FIL"), QStringLiteral("a.fcs"));
    // Set by hand before the item is made, so that the flag to be restored is known to differ from
    // the one set after the edits.
    file.Modified = false;
    // The constructor is the only place where the item receives the file, so it has to come before
    // the edits. The caption starts with the file's name.
    TundoHeaderChange item(file);
    EXPECT_EQ(item.Caption, QStringLiteral("/data/a.fcs Header Change"));
    const QStringList before = file.Keywords;
    file.SetKeywordValue(QStringLiteral("$FIL"), QStringLiteral("b.fcs"));
    // A keyword that was not there before: comparing the whole list shows that undo removes
    // additions as well as resetting changed values.
    file.SetKeywordValue(QStringLiteral("NEW"), QStringLiteral("1"));
    file.Modified = true;
    item.Undo();
    EXPECT_EQ(file.Keywords, before);
    EXPECT_EQ(file.GetKeywordValue(QStringLiteral("$FIL")), QStringLiteral("a.fcs"));
    EXPECT_FALSE(file.Modified);
}

TEST_F(LayoutDataUndo, BindingGuardsNameTheItem)
{
    QObject plain;
    // Turns a thrown Exception into its text and gives an empty string when nothing is thrown, so
    // a guard that lets the call through fails the comparison. Other exception types are not
    // caught here and fail the test.
    const auto message = [](const std::function<void()> &bind) {
        try {
            bind();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    // Hides the fixture's member of the same name for the rest of this test.
    TUndoOptionsChange options;
    EXPECT_EQ(message([&] { options.SetOnLayout(&plain); }),
              QStringLiteral("cannot setOnLayout in TUndoOptionsChange, IbaseLayout not supported"));
    TUndoRegionListChange regions;
    EXPECT_EQ(message([&] { regions.SetOnLayout(&plain); }),
              QStringLiteral("onLayout must support IBaseLayout in TUndoRegionListChange.setOnLayout"));
    // Unbound, an item refuses to undo rather than doing nothing.
    TUndoParamLabelSetListChange labels;
    EXPECT_FALSE(message([&] { labels.Undo(); }).isEmpty());
}
} // namespace
