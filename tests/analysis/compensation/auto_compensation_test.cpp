/*
 * Checks the LU routines on small matrices and then the compensation calculator built on them,
 * mostly with synthetic control files. Calc wires a layout, gates and a control list to a
 * calculator; its layout serves files by name and counts how often they are opened and closed. The
 * expected terms follow one pattern: the spill means are divided by their row's sum, the diagonal
 * is 1, and the inverse of that matrix supplies the terms. Later tests cover failures, list
 * copying, real files and cancelling.
 */
#include "analysis/compensation/auto_compensation.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/compensation/lu_decomposition.h"
#include "compensation_test_support.h"
#include "support/recording_notifier.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace comp_test;

namespace
{

// A 1-based matrix from rows.
tDoubleArray2D OneBased(const std::vector<std::vector<double>> &rows)
{
    // Square input only: the column count is taken from the row count. Row 0 and column 0 are
    // padding, so indices run from 1 to n.
    const int n = int(rows.size());
    tDoubleArray2D a(n + 1, tDoubleArray(n + 1, 0.0));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            a[r + 1][c + 1] = rows[size_t(r)][size_t(c)];
    return a;
}

// Four 10-bit linear parameters.
QByteArray Control(const std::vector<std::vector<double>> &events)
{
    FcsFixtureBuilder builder;
    // Parameters count from 1, so in an event {0, 0, 800, 100} parameter 3 is 800 and parameter 4
    // is 100.
    for (int p = 0; p < 4; ++p)
        builder.Parameter(16, "1024");
    return builder.Events(events).Build();
}

// One complete set of objects for a test. The calculator is declared last and therefore destroyed
// first, while the layout and gates it was given still exist.
struct Calc
{
    FilesLayout layout;
    tgatemanager gates;
    tAutoCompensationInfoList infos;
    tAutoCompensationCalculator calculator;

    tAutoCompensationInfo &Add(const QString &stained, int32_t parameter, const QString &unstained = {},
                               const QString &unstainedGate = {}, const QString &stainedGate = {})
    {
        tAutoCompensationInfo &info = infos.Add();
        info.StainedFile = stained;
        info.Parameter = parameter;
        info.UnstainedFile = unstained;
        info.UnstainedGate = unstainedGate;
        info.StainedGate = stainedGate;
        return info;
    }
    void Run()
    {
        calculator.SetOnLayout(&layout);
        calculator.SetGateManager(&gates);
        // The list is handed over on each run, so a test may change infos between two runs.
        calculator.SetInfoList(infos);
        calculator.calculateCompItems();
    }
    // An empty result means that nothing was thrown; a test looking for part of a message then
    // fails as it should.
    QString RunError()
    {
        try {
            Run();
        } catch (const Exception &e) {
            return e.Message();
        }
        return {};
    }
};

// Stained means (0, 0, 700, 80) for parameter 3 and (0, 0, 40, 800) for parameter 4.
void TwoControls(Calc &s)
{
    // Two events per file make the means easy to follow: (800 + 600) / 2 = 700 and (100 + 60) / 2
    // = 80.
    s.layout.files["p3"] = Control({{0, 0, 800, 100}, {0, 0, 600, 60}});
    s.layout.files["p4"] = Control({{0, 0, 50, 900}, {0, 0, 30, 700}});
}

} // namespace

TEST(LUDecomposition, InverseOfAKnownMatrix)
{
    // The determinant is 4 * 13 - 3 * 30 = -38, so an inverse exists. The copy keeps the check
    // independent of what InvertMatrix leaves in a.
    tDoubleArray2D a = OneBased({{4, 3, 0}, {6, 3, 1}, {0, 2, 5}});
    const tDoubleArray2D original = a;
    tDoubleArray2D b;
    EXPECT_EQ(InvertMatrix(a, b), 0);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            double product = 0;
            for (int k = 1; k <= 3; ++k)
                product += original[r][k] * b[k][c];
            EXPECT_NEAR(product, r == c ? 1.0 : 0.0, 1e-12) << r << "," << c;
        }
}

TEST(LUDecomposition, EqualScaledCandidatesChooseTheLaterRow)
{
    tDoubleArray2D a = OneBased({{1, 2}, {1, 3}}); // both rows scale column 1 to 1/2, 1/3: row 1 wins
    tIntArray index;
    double parity = 0;
    LUDecompose(a, index, parity);
    EXPECT_EQ(index[1], 1);
    tDoubleArray2D tie = OneBased({{2, 1}, {2, 1.5}}); // scaled: 2/2 = 1 and 2/2 = 1
    LUDecompose(tie, index, parity);
    // On equal scaled values the later row becomes the pivot, and that single row exchange turns
    // the parity to -1.
    EXPECT_EQ(index[1], 2);
    EXPECT_EQ(parity, -1.0);
}

TEST(LUDecomposition, ZeroPivotIsReplacedAndZeroRowRaises)
{
    // Row 2 is twice row 1, so the scaled candidates tie at 1/2 and row 2 becomes the pivot row.
    // Elimination leaves 2 - 0.5 * 4 = 0 in the last place, which is replaced by 1e-20 and counted
    // in the return value.
    tDoubleArray2D a = OneBased({{1, 2}, {2, 4}});
    tIntArray index;
    double parity = 0;
    EXPECT_EQ(LUDecompose(a, index, parity), 1);
    EXPECT_EQ(a[2][2], 1e-20);
    // A row of zeros has no largest element to scale by, so it raises instead of getting a
    // substitute pivot.
    tDoubleArray2D zero = OneBased({{1, 2}, {0, 0}});
    EXPECT_THROW(LUDecompose(zero, index, parity), ESingularMatrix);
}

TEST(LUDecomposition, BackSubstitutionSolves)
{
    tDoubleArray2D a = OneBased({{2, 1}, {1, 3}});
    tIntArray index;
    double parity = 0;
    LUDecompose(a, index, parity);
    // Slot 0 is padding. The solution replaces the right-hand side in b, and index must come from
    // the decomposition of the same matrix, since it records the row exchanges. Check: 2 * 1 + 3 =
    // 5 and 1 + 3 * 3 = 10.
    tDoubleArray b{0, 5, 10}; // 2x + y = 5, x + 3y = 10
    LUBackSubstitute(a, index, b);
    EXPECT_NEAR(b[1], 1.0, 1e-12);
    EXPECT_NEAR(b[2], 3.0, 1e-12);
}

TEST(AutoCompensation, TwoControlsGiveTheTermsOfTheFormulas)
{
    Calc s;
    TwoControls(s);
    s.Add("p3", 3);
    s.Add("p4", 4);
    s.Run();
    // Each spill is a share of its row: 80 / (700 + 80) is about 0.1026 and 40 / (40 + 800) about
    // 0.0476. Inverting [[1, a], [b, 1]] gives off-diagonals -a / det and -b / det, and the terms
    // are these with the sign turned: about 0.1031 and 0.0479.
    const double a = 80.0 / 780.0, b = 40.0 / 840.0, det = 1 - a * b;
    const tCompensationCollection &result = s.calculator.Result();
    ASSERT_EQ(result.Count(), 2);
    EXPECT_EQ(result.Item(0)->SourceParm, 3);
    EXPECT_EQ(result.Item(0)->TargetParm, 4);
    EXPECT_NEAR(result.Item(0)->SubPerc, a / det, 1e-12);
    EXPECT_TRUE(result.Item(0)->Active);
    EXPECT_EQ(result.Item(1)->SourceParm, 4);
    EXPECT_EQ(result.Item(1)->TargetParm, 3);
    EXPECT_NEAR(result.Item(1)->SubPerc, b / det, 1e-12);
    EXPECT_EQ(s.layout.opened, 2);
    EXPECT_EQ(s.layout.closed, 2);
}

// The blank's means are 10 in parameter 3 and 20 in parameter 4, and each is taken off the column
// of its parameter. The row sums become 690 + 60 = 750 and 30 + 780 = 810.
TEST(AutoCompensation, BackgroundIsTheUnstainedMeanInTheControlsOwnParameter)
{
    Calc s;
    TwoControls(s);
    s.layout.files["blank"] = Control({{0, 0, 10, 20}});
    s.Add("p3", 3, "blank");
    s.Add("p4", 4, "blank");
    s.Run();
    // M = [[700 - 10, 80 - 20], [40 - 10, 800 - 20]]
    const double a = 60.0 / 750.0, b = 30.0 / 810.0, det = 1 - a * b;
    ASSERT_EQ(s.calculator.Result().Count(), 2);
    EXPECT_NEAR(s.calculator.Result().Item(0)->SubPerc, a / det, 1e-12);
    EXPECT_NEAR(s.calculator.Result().Item(1)->SubPerc, b / det, 1e-12);
    // The blank is opened anew for each control that names it: two stained and two unstained
    // reads.
    EXPECT_EQ(s.layout.closed, 4);
}

TEST(AutoCompensation, AGateThatNoEventPassesGivesZeroMeans)
{
    Calc s;
    TwoControls(s);
    s.layout.files["blank"] = Control({{0, 0, 10, 20}});
    // The gate asks for 100 to 200, so it lets no blank event through. The background means are
    // then 0 and the terms equal those without an unstained file.
    s.gates.CreateMarkerGate(1, 1, nullptr, false, 100, 200); // parameter 1 is 0 in every event
    s.Add("p3", 3, "blank", "1");
    s.Add("p4", 4, "blank", "1");
    s.Run();
    const double a = 80.0 / 780.0, b = 40.0 / 840.0, det = 1 - a * b;
    EXPECT_NEAR(s.calculator.Result().Item(0)->SubPerc, a / det, 1e-12) << "no background through the gate";
    EXPECT_NEAR(s.calculator.Result().Item(1)->SubPerc, b / det, 1e-12);
}

TEST(AutoCompensation, ControlsOfOneParameterGiveNoTermBetweenThem)
{
    Calc s;
    TwoControls(s);
    s.layout.files["p3b"] = Control({{0, 0, 900, 50}});
    s.Add("p3", 3);
    s.Add("p3b", 3);
    s.Add("p4", 4);
    s.Run();
    const tCompensationCollection &result = s.calculator.Result();
    // Three controls form six ordered pairs. The two between p3 and p3b would have parameter 3 as
    // both source and target and are left out, which leaves four.
    ASSERT_EQ(result.Count(), 4);
    for (int i = 0; i < result.Count(); ++i)
        EXPECT_NE(result.Item(i)->SourceParm, result.Item(i)->TargetParm);
    for (int i = 0; i < result.Count(); ++i)
        EXPECT_TRUE(std::isfinite(result.Item(i)->SubPerc));
}

// Each case first gets a good result, then a list that must fail. The old result has to survive,
// and files opened before the failure have to be closed.
TEST(AutoCompensation, FailuresLeaveTheResultUntouched)
{
    struct Case
    {
        const char *name;
        std::function<void(Calc &)> arrange;
        const char *message; // part of the error
    };
    const Case cases[] = {
        {"stained file missing", [](Calc &s) { s.Add("p3", 3), s.Add("nowhere", 4); }, "could not be opened"},
        {"row sum 0 (no event through the gate)",
         [](Calc &s) {
             // Here the gate is on the stained side: without events the means of p3 are 0, and so
             // is the row sum it would be divided by.
             s.gates.CreateMarkerGate(1, 1, nullptr, false, 100, 200);
             s.Add("p3", 3, {}, {}, "1"), s.Add("p4", 4);
         },
         "add up to 0"},
        {"no signal at all",
         [](Calc &s) {
             s.layout.files["dark"] = Control({{0, 0, 0, 0}});
             s.Add("p3", 3), s.Add("dark", 4);
         },
         "add up to 0"},
        {"singular: the two controls swapped",
         [](Calc &s) {
             // Each file shows its dye only in the other control's parameter: A = [[1, 1], [1, 1]].
             s.layout.files["only4"] = Control({{0, 0, 0, 500}});
             s.layout.files["only3"] = Control({{0, 0, 500, 0}});
             // Each spill is the whole row, 500 / 500 = 1, so the determinant is 1 - 1 * 1 = 0.
             s.Add("only4", 3), s.Add("only3", 4);
         },
         "singular"},
        {"parameter outside the file", [](Calc &s) { s.Add("p3", 3), s.Add("p4", 9); }, "not a parameter"},
    };
    for (const Case &c : cases) {
        // A fresh set for each case, so files and gates added by one do not reach the next.
        Calc s;
        TwoControls(s);
        // A result of an earlier run that must survive.
        s.Add("p3", 3);
        s.Add("p4", 4);
        s.Run();
        ASSERT_EQ(s.calculator.Result().Count(), 2);
        // Only the list is emptied; the calculator keeps the result of the run above.
        s.infos.Clear();
        c.arrange(s);
        const QString error = s.RunError();
        EXPECT_TRUE(error.contains(c.message)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(s.calculator.Result().Count(), 2) << c.name;
        EXPECT_EQ(s.layout.opened, s.layout.closed) << c.name << ": every opened control is closed";
    }
}

TEST(AutoCompensation, RequiredObjects)
{
    // Compares the whole message, and reports a call that throws nothing as a failure without
    // ending the test.
    const auto expectMessage = [](const std::function<void()> &call, const char *message) {
        try {
            call();
            ADD_FAILURE() << "no exception: " << message;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), message);
        }
    };
    tAutoCompensationCalculator calculator;
    expectMessage([&] { calculator.calculateCompItems(); }, "Cannot calculateCompItems before setting required objects");
    // A plain QObject lacks the layout interface, and the setter itself refuses it, before any
    // calculation starts.
    QObject notALayout;
    expectMessage([&] { calculator.SetOnLayout(&notALayout); },
                  "onLayout does not support IlayoutWithFcsFiles in tAutoCompensationCalculator.setOnLayout");
    tAutoCompensationInfo info;
    expectMessage([&] { info.SetOnLayout(&notALayout); },
                  "onLayout does not support IlayoutWithFcsFiles in tAutoCompensationInfo.setOnLayout");
}

TEST(AutoCompensationInfoList, CopiesAndLookups)
{
    tAutoCompensationInfoList list;
    list.Add().Parameter = 3;
    list.Add().Parameter = 4;
    list.Add().Parameter = 3;
    list.Item(0)->StainedFile = "a";
    // Parameter 3 stands at indices 0 and 2, and the lookup returns the last match.
    EXPECT_EQ(list.IndexOfParameter(3), 2);
    EXPECT_EQ(list.IndexOfParameter(7), -1);
    tAutoCompensationInfoList copy;
    copy.SetInfoList(list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Item(0)->StainedFile, "a");
    // The copy has items of its own, so changing one list leaves the other as it is. An index just
    // past the end gives null instead of failing.
    EXPECT_NE(copy.Item(0), list.Item(0));
    EXPECT_EQ(copy.Item(3), nullptr);
}

// Single-stain controls of a four-colour instrument (FL1-H .. FL4-H are parameters 3, 4, 5
// and 7; .001 is unstained).
TEST(AutoCompensation, RealSingleStainControls)
{
    Calc s;
    const QString blank = TestDataPath("fcs/controls/060909.001");
    s.Add(TestDataPath("fcs/controls/060909.002"), 3, blank);
    s.Add(TestDataPath("fcs/controls/060909.003"), 4, blank);
    s.Add(TestDataPath("fcs/controls/060909.005"), 5, blank);
    s.Add(TestDataPath("fcs/controls/060909.004"), 7, blank);
    RecordingNotifier notifier;
    s.Run();
    const tCompensationCollection &result = s.calculator.Result();
    // Four controls with three other parameters each.
    ASSERT_EQ(result.Count(), 12);
    // Each dye spills most into the next channel up (FITC into PE, PE into PerCP, PerCP into
    // APC): those terms are positive, of the order of 0.1 to 0.2, and the largest of their
    // source; every other term is small.
    const std::map<int32_t, int32_t> neighbour{{3, 4}, {4, 5}, {5, 7}};
    for (int i = 0; i < result.Count(); ++i) {
        const tCompensationItem &item = *result.Item(i);
        SCOPED_TRACE(QStringLiteral("%1 -> %2: %3").arg(item.SourceParm).arg(item.TargetParm).arg(item.SubPerc).toStdString());
        EXPECT_TRUE(std::isfinite(item.SubPerc));
        // Parameter 7 is the last channel and has no entry, so its terms all fall under the small
        // limit.
        const auto next = neighbour.find(item.SourceParm);
        if (next != neighbour.end() && next->second == item.TargetParm) {
            EXPECT_GT(item.SubPerc, 0.05);
            EXPECT_LT(item.SubPerc, 0.5);
        } else {
            EXPECT_LT(std::fabs(item.SubPerc), 0.15);
        }
    }
    // Four stained files, and the shared blank once for each of them.
    EXPECT_EQ(s.layout.opened, 8);
    EXPECT_EQ(s.layout.opened, s.layout.closed);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("; ").toStdString();
}

namespace
{

// Records the progress calls and asks to stop once cancelAfter steps are done. The default of 1000
// lies far above the three files used here, and a total of -1 would show that Started was not
// called.
struct CountingFeedback : IAutoCompensationFeedback
{
    void Started(int files) override { total = files; }
    void FileDone(int done) override { steps.push_back(done); }
    bool Cancelled() override { return int(steps.size()) >= cancelAfter; }
    int total = -1;
    int cancelAfter = 1000;
    std::vector<int> steps;
};

TEST(AutoCompensationFeedback, OneStepPerFileAndCancelKeepsTheResult)
{
    Calc s;
    TwoControls(s);
    s.layout.files["blank"] = Control({{0, 0, 10, 20}});
    s.Add("p3", 3, "blank");
    s.Add("p4", 4);
    CountingFeedback feedback;
    s.calculator.SetFeedback(&feedback);
    s.Run();
    // Progress counts file reads and not controls: two stained files and one blank.
    EXPECT_EQ(feedback.total, 3);
    EXPECT_EQ(feedback.steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(s.calculator.Result().Count(), 2);
    // Kept for the comparison at the end. The replaced p3 shows 400 beside 800, a far larger
    // spill, so a recalculated term could not equal it by chance.
    const double first = s.calculator.Result().Item(0)->SubPerc;

    // Given up after the first file: no further file is read and the last result stays.
    s.layout.files["p3"] = Control({{0, 0, 800, 400}});
    CountingFeedback cancelling;
    cancelling.cancelAfter = 1;
    s.calculator.SetFeedback(&cancelling);
    // Called directly instead of through Run, because the return value matters: cancelling gives
    // false and throws nothing.
    s.calculator.SetInfoList(s.infos);
    const int opened = s.layout.opened;
    EXPECT_FALSE(s.calculator.calculateCompItems());
    // The request to stop is honoured after the first file, so exactly one more is opened.
    EXPECT_EQ(s.layout.opened, opened + 1);
    ASSERT_EQ(s.calculator.Result().Count(), 2);
    EXPECT_EQ(s.calculator.Result().Item(0)->SubPerc, first);
}

} // namespace
