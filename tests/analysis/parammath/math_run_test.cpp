/*
 * Runs math sequences on small in-memory data files and checks the values, the undo list and the
 * change notices together. A snapshot taken before a run is compared with one taken after undoing
 * it, so anything a step fails to restore shows up. A whole run becomes a single undo item that
 * wraps its steps, while a single calculation pushes its own. Undo and notices go through the
 * layout, so the manager's Layout must be set before the run for them to be recorded.
 */
#include "math_test_support.h"

#include "analysis/parammath/math_undo.h"
#include "fcsdata/fcs_manager.h"
#include "support/fake_layout_with_files.h"
#include "support/recording_notifier.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Everything about a file that undo must give back, held by value so that later runs cannot alter
// it.
struct Snapshot
{
    qint32 params;
    QStringList keywords;
    bool modified;
    std::vector<std::vector<qint32>> values;
    std::vector<qint32> rangeBits;

    static Snapshot Of(const Tfcs &fcs)
    {
        Snapshot s{fcs.ParamCount, fcs.Keywords, fcs.Modified, {}, {}};
        for (int p = 1; p <= fcs.ParamCount; ++p) {
            s.values.push_back(ParamValues(fcs, p));
            // ParamValues counts parameters from 1, but the Parameters list counts from 0.
            s.rangeBits.push_back(fcs.Parameters.Get(p - 1)->RangeBits);
        }
        return s;
    }
    // Compares all members, so a field added here is checked by every undo test without further
    // work.
    bool operator==(const Snapshot &) const = default;
};

class MathRun : public ::testing::Test
{
protected:
    MathRun()
    {
        manager.Layout = &layout;
        a = MathFcs(2, 16, "1024", {{1, 2}, {3, 4}});
        b = MathFcs(3, 16, "1024", {{5, 6, 7}});
        // One file starts out modified, so undo has to restore the earlier flag and cannot simply
        // clear it.
        b->Modified = true;
        files.Add(a.get());
        files.Add(nullptr); // empty entries are skipped
        files.Add(b.get());
    }

    void SetSequence(std::initializer_list<TMathItem> items)
    {
        TMathItemCollection list;
        for (const TMathItem &item : items)
            list.Add() = item;
        manager.SetmathList(list);
    }

    // Members are destroyed in reverse order, so the manager goes before the layout it points to.
    FakeLayoutWithFiles layout;
    TMathManager manager;
    std::unique_ptr<Tfcs> a, b;
    tfcslist files;
};

TEST_F(MathRun, ASequenceIsOneUndoItemAndLaterItemsSeeEarlierResults)
{
    const Snapshot beforeA = Snapshot::Of(*a), beforeB = Snapshot::Of(*b);
    TMathItem sum = OperationItem(1, mt_plus, 2);
    TMathItem twice = FormulaItem({"P3 * 2"}); // the parameter the first item adds
    SetSequence({sum, twice});
    manager.RunOnFcsList(files);

    // For a, the first item adds P3 = 1 + 2 = 3 and 3 + 4 = 7, and the second doubles these. In b,
    // P3 already exists, so its sum becomes P4 and the formula doubles the original 7.
    EXPECT_EQ(ParamValues(*a, 4), (std::vector<qint32>{6, 14}));
    EXPECT_EQ(ParamValues(*b, 5), (std::vector<qint32>{14})); // b's own P3
    ASSERT_EQ(layout.undo.Count(), 1);
    auto *compound = dynamic_cast<TundoCollection *>(layout.undo.GetItem(0));
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->Caption, "Run parameter math sequence");
    // Two items on two files make four steps.
    EXPECT_EQ(compound->Items.Count(), 4);
    EXPECT_EQ(compound->Items.GetItem(0)->Caption, "Parameter change");
    ASSERT_EQ(layout.notices.size(), 1);
    EXPECT_EQ(layout.notices[0], (QList<Tfcs *>{a.get(), b.get()}));

    layout.undo.Undo();
    EXPECT_EQ(Snapshot::Of(*a), beforeA);
    EXPECT_EQ(Snapshot::Of(*b), beforeB);
    // One notice came from the run and four more from undoing its steps.
    EXPECT_EQ(layout.notices.size(), 5); // one per step undone
}

TEST_F(MathRun, AFailedRunKeepsItsCompletedStepsUndoableAndNotifiesThem)
{
    const Snapshot beforeA = Snapshot::Of(*a);
    SetSequence({OperationItem(1, mt_plus, 2), FormulaItem({"P9 + 1"}), OperationItem(1, mt_times, 2)});
    try {
        manager.RunOnFcsList(files);
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Math formula parameter exceeds the number of parameters in run.fcs");
    }
    EXPECT_EQ(a->ParamCount, 3); // the first step stays, nothing after the failure ran
    // b had three parameters from the start, so it was not touched: the sequence is finished on
    // one file before the next begins, and the failure in a's second item stopped the run.
    EXPECT_EQ(b->ParamCount, 3);
    ASSERT_EQ(layout.undo.Count(), 1);
    ASSERT_EQ(layout.notices.size(), 1);
    EXPECT_EQ(layout.notices[0], (QList<Tfcs *>{a.get()}));

    layout.undo.Undo();
    EXPECT_EQ(Snapshot::Of(*a), beforeA);
}

TEST_F(MathRun, ARunThatFailsAtOnceRecordsAndNotifiesNothing)
{
    SetSequence({FormulaItem({"P1 +"})});
    EXPECT_THROW(manager.RunOnFcsList(files), Exception);
    // A failure in the very first step must not leave an empty undo item behind.
    EXPECT_EQ(layout.undo.Count(), 0);
    EXPECT_TRUE(layout.notices.isEmpty());
}

TEST_F(MathRun, AFailedSingleCalculationPushesNoItemSoUndoCannotTakeARealParameter)
{
    const Snapshot before = Snapshot::Of(*a);
    // Undoing an added parameter removes it again. Had the failed step been recorded, undo would
    // remove a parameter that was there before.
    EXPECT_THROW(manager.PerformItem(*a, FormulaItem({"P1 / / P2"}), nullptr), Exception);
    EXPECT_EQ(layout.undo.Count(), 0);
    EXPECT_EQ(Snapshot::Of(*a), before);

    manager.PerformItem(*a, OperationItem(1, mt_plus, 2), nullptr);
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetItem(0)->Caption, "Parameter change");
    EXPECT_EQ(layout.notices.size(), 1);
    layout.undo.Undo();
    EXPECT_EQ(Snapshot::Of(*a), before);
}

TEST_F(MathRun, UndoOfAnOverwriteRestoresValuesWidthAndRange)
{
    const Snapshot before = Snapshot::Of(*a);
    TMathItem big = FormulaItem({"P1 * 1000"});
    big.outputparm = 2;
    manager.PerformItem(*a, big, nullptr);
    EXPECT_EQ(ParamValues(*a, 2), (std::vector<qint32>{1000, 3000}));
    // The largest result, 3000, does not fit the old range of 1024, so the range grows to the next
    // power of two above it, 4096.
    EXPECT_EQ(a->GetKeywordValue("$P2R"), "4096");
    EXPECT_EQ(a->ParamCount, 2);
    layout.undo.Undo();
    EXPECT_EQ(Snapshot::Of(*a), before);
}

TEST_F(MathRun, RunOnFcsRunsTheSequenceOnOneFile)
{
    SetSequence({OperationItem(2, mt_minus, 1)});
    manager.RunOnFcs(a.get());
    EXPECT_EQ(ParamValues(*a, 3), (std::vector<qint32>{1, 1}));
    EXPECT_EQ(b->ParamCount, 3);
    EXPECT_EQ(layout.undo.Count(), 1);
}

TEST(MathRunLayout, UndoFindsTheFileByTheManagersIdentifier)
{
    QTemporaryDir dir;
    FcsFixtureBuilder b;
    b.Parameter(16, "1024").Events({{5}, {6}});
    const QString path = b.WriteTo(dir.filePath("a.fcs"));
    TfcsManager files;
    bool allowLoad = true;
    Tfcs *fcs = files.OpenFcs(path, TfcsManager::kFcs, allowLoad);
    ASSERT_NE(fcs, nullptr);

    FakeLayoutWithFiles layout;
    // The undo item finds its file through this manager, so it must be set before the step is
    // recorded.
    layout.fcsManager = &files;
    TMathManager manager;
    manager.Layout = &layout;
    manager.PerformItem(*fcs, OperationItem(1, mt_times, 0, 2), nullptr);
    ASSERT_EQ(fcs->ParamCount, 2);
    auto *item = dynamic_cast<TUndoFcsParameterChange *>(layout.undo.GetItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->File(), fcs);
    layout.undo.Undo();
    EXPECT_EQ(fcs->ParamCount, 1);
    EXPECT_FALSE(fcs->Modified);
}

TEST(MathRunLayout, AStepNeedsALayoutWithDataFiles)
{
    FakeLayout plain;
    TMathManager manager;
    manager.Layout = &plain;
    auto fcs = MathFcs(1, 16, "1024", {{1}});
    try {
        manager.PerformItem(*fcs, OperationItem(1, mt_plus, 0, 1), nullptr);
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "error in setting onlayout in TUndoFcsParameterChange.");
    }
    // The refusal comes before the calculation changes the file, since a step that could not be
    // undone must not be applied.
    EXPECT_EQ(fcs->ParamCount, 1);

    TMathManager alone; // without a layout: computed, nothing recorded
    alone.PerformItem(*fcs, OperationItem(1, mt_plus, 0, 1), nullptr);
    EXPECT_EQ(ParamValues(*fcs, 2), (std::vector<qint32>{2}));
}

TEST(MathSequenceChange, UndoGivesBackTheListAndPerformOnLoad)
{
    FakeLayoutWithFiles layout;
    TMathManager manager;
    manager.Layout = &layout;
    TMathItemCollection first;
    first.Add() = OperationItem(1, mt_plus, 2);
    // SetmathList records nothing; the single undo item counted below comes from ChangeSequence.
    manager.SetmathList(first);

    TMathItemCollection second;
    second.Add() = FormulaItem({"P1"});
    second.Add() = FormulaItem({"P2"});
    manager.ChangeSequence(second, true);
    EXPECT_TRUE(manager.mathList().SameAs(second));
    EXPECT_TRUE(manager.performOnLoad);
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetItem(0)->Caption, "Parameter math sequence change");

    layout.undo.Undo();
    EXPECT_TRUE(manager.mathList().SameAs(first));
    // The flag returns together with the list, because both were changed in one step.
    EXPECT_FALSE(manager.performOnLoad);
}

} // namespace
