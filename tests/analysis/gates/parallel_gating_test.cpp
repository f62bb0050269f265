// Gate membership spread over threads: the same bits with one thread and with eight, and the
// bits the per-event rule gives, also at the events where blocks meet.

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "support/thread_count_files.h"

#include <gtest/gtest.h>

namespace
{

const char *const kFormulas[] = {"1 A (2 O 3) A N 4", "5 X 6", "N 7", "1 O 2 O 3 O 4 O 5 O 6 O 7",
                                 "(1 A 3) O (N 5 A 6)", "8", "1 A 9 A 3"};

// Gates on every kind of axis: linear and logarithmic byte values, linear values re-binned on a
// logarithmic axis (3, 6), a marker, and a parameter that some files lack (9 reads P7).
void MakeGates(tgatemanager &gm)
{
    gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(40, 30, 200, 190), nullptr);
    gm.CreateEllipseGateRect(2, 2, 3, false, true, TRect::FromLTRB(30, 60, 220, 230), nullptr);
    gm.CreatePolygonGate(3, 3, 4, true, true, {{10, 40}, {250, 20}, {200, 250}, {60, 200}}, nullptr);
    gm.CreateFreeformGate(4, 1, 4, false, false, {{100, 0}, {255, 80}, {180, 255}, {20, 160}, {120, 120}}, nullptr);
    gm.CreateMarkerGate(5, 5, nullptr, false, 60, 140);
    gm.CreateMarkerGate(6, 4, nullptr, true, 200, 232);
    gm.CreateRectangleGate(7, 6, 1, true, false, TRect::FromLTRB(120, 0, 255, 255), nullptr);
    gm.CreateRectangleGate(9, 7, 2, false, false, TRect::FromLTRB(0, 0, 128, 128), nullptr);
}

// Events at the ends of blocks, the last events, and every 997th.
std::vector<int64_t> SampleEvents(int64_t count)
{
    std::vector<int64_t> sample;
    for (int64_t b = parallel::kEventBlock; b < count; b += parallel::kEventBlock)
        for (int64_t e = b - 65; e < b + 65; ++e)
            sample.push_back(e);
    for (int64_t e = std::max<int64_t>(count - 130, 0); e < count; ++e)
        sample.push_back(e);
    for (int64_t e = 0; e < count; e += 997)
        sample.push_back(e);
    return sample;
}

void ExpectSameAsOneThreadAndPerEvent(const Tfcs &fcs, bool everyEvent)
{
    tgatemanager gm;
    MakeGates(gm);
    const TGateEventColumns columns = TGateEventColumns::FromFcs(fcs);
    ASSERT_EQ(columns.EventCount, fcs.EventCount);
    std::vector<int64_t> events;
    if (everyEvent)
        for (int64_t e = 0; e < columns.EventCount; ++e)
            events.push_back(e);
    else
        events = SampleEvents(columns.EventCount);
    tCell cell;
    for (const char *text : kFormulas) {
        const tgateinstarr formula = gm.CompileFormula(text);
        const auto [one, eight] = WithOneAndEightThreads([&] { return gm.EvaluateFormulaBulk(formula, columns); });
        ASSERT_EQ(one.Size(), columns.EventCount) << text;
        EXPECT_TRUE(one == eight) << text;
        for (int64_t e : events) {
            fcs.getwholecell(int32_t(e + 1), cell);
            ASSERT_EQ(eight.Test(e), gm.TestEvent(cell, formula)) << text << ", event " << e;
        }
    }
}

} // namespace

TEST(ParallelGating, GeneratedFileGivesTheSameBitsWithAnyThreadCount)
{
    const Tfcs &fcs = GeneratedFcs();
    ASSERT_EQ(fcs.EventCount, kGeneratedEvents);
    ExpectSameAsOneThreadAndPerEvent(fcs, false);

    // The formulas select real shares of the events, so that the comparison means something.
    tgatemanager gm;
    MakeGates(gm);
    const TGateEventColumns columns = TGateEventColumns::FromFcs(fcs);
    for (const char *text : {"1 A (2 O 3) A N 4", "5 X 6", "3", "6"}) {
        const int64_t n = gm.EvaluateFormulaBulk(gm.CompileFormula(text), columns).Count();
        EXPECT_GT(n, kGeneratedEvents / 50) << text;
        EXPECT_LT(n, kGeneratedEvents - kGeneratedEvents / 50) << text;
    }
}

TEST(ParallelGating, RealFilesGiveTheSameBitsWithAnyThreadCount)
{
    const auto files = LoadRealFcsFiles();
    ASSERT_GE(files.size(), 4u);
    for (const auto &fcs : files) {
        SCOPED_TRACE(fcs->FileName.toStdString());
        ExpectSameAsOneThreadAndPerEvent(*fcs, true);
    }
}

// One gate alone, and the formula program over the gates' own sets, agree with the pass that
// looks up all gates at once.
TEST(ParallelGating, SingleGatesAndTheProgramOverSetsAgreeWithTheOnePass)
{
    const Tfcs &fcs = GeneratedFcs();
    tgatemanager gm;
    MakeGates(gm);
    const TGateEventColumns columns = TGateEventColumns::FromFcs(fcs);
    const tgateinstarr formula = gm.CompileFormula("(1 A 3) O (N 5 A 6)");
    const TFormulaProgram program = TFormulaProgram::FromTokens(formula);
    const auto [one, eight] = WithOneAndEightThreads([&] {
        std::vector<TEventBitSet> sets;
        for (int32_t number : program.Gates())
            sets.push_back(GateMembership(*gm.FindGate(number), columns, gm.LogTable()));
        std::vector<const TEventBitSet *> inputs;
        for (const TEventBitSet &s : sets)
            inputs.push_back(&s);
        return program.Evaluate(inputs, columns.EventCount);
    });
    EXPECT_TRUE(one == eight);
    EXPECT_TRUE(eight == gm.EvaluateFormulaBulk(formula, columns));
}
