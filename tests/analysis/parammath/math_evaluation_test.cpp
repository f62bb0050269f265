/*
 * Evaluates math items on small generated files and checks the values, keywords and messages that
 * result. An item is either an operation on a parameter with a second parameter or a constant, or
 * a formula; EvaluateItem appends its result as a new parameter unless outputparm names an
 * existing one. Later evaluations on the same file therefore see the earlier results, and the
 * expected parameter numbers depend on the order of calls. Gates limit the events computed,
 * compensation changes the values read, and invalid items raise before the file is touched.
 */
#include "math_test_support.h"

#include "analysis/parammath/math_result_format.h"
#include "analysis/compensation/compensation_manager.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace {

const QString kDivisionMessage =
    QStringLiteral("A division by zero error occurred. All values divided by zero will result in zero.");

int CountOf(const RecordingNotifier &n, const QString &text) { return int(n.Texts().count(text)); }

// Turns a raised Exception into its message so that it can be compared. An empty string means that
// nothing was raised, whatever EvaluateItem returned.
QString ErrorOf(TMathManager &manager, Tfcs &fcs, const TMathItem &item, IFcsEventGate *gate = nullptr)
{
    try {
        manager.EvaluateItem(fcs, item, gate);
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

TEST(MathEvaluation, LogConversionsOfA1024ChannelParameter)
{
    auto fcs = MathFcs(1, 16, "1024", {{0}, {1}, {10}, {1023}, {0}});
    // Event and parameter count from 0 here, so this replaces the fifth event's 0.
    fcs->SetRawValue(4, 0, 1024); // the top channel, which a 1024 range cannot read from a file
    TMathManager manager;
    ASSERT_TRUE(manager.EvaluateItem(*fcs, OperationItem(1, mt_tolog4, 0), nullptr));
    // The result is 1023 * (1 + log10(v / 1024) / 4), truncated: 10 gives 508.9 and so 508, and
    // only 1024 itself reaches 1023. An input of 0 is expected as 1.
    EXPECT_EQ(ParamValues(*fcs, 2), (std::vector<qint32>{1, 253, 508, 1022, 1023}));
    ASSERT_TRUE(manager.EvaluateItem(*fcs, OperationItem(1, mt_tolog3, 0), nullptr));
    // Three decades start at 1024 / 1000 = 1.024, so the value 1 lies below the scale and becomes
    // 0.
    EXPECT_EQ(ParamValues(*fcs, 3), (std::vector<qint32>{1, 0, 337, 1022, 1023}));
    EXPECT_EQ(fcs->GetKeywordValue("$P2R"), "1024");
    EXPECT_EQ(fcs->GetKeywordValue("$P2B"), "16");
    EXPECT_EQ(fcs->GetKeywordValue("$PAR"), "3");
    EXPECT_TRUE(fcs->Modified);
}

TEST(MathEvaluation, OperationsOnTwoParametersAndOnAConstant)
{
    auto fcs = MathFcs(2, 16, "1024", {{7, 2}, {9, 4}, {3, 5}});
    TMathManager manager;
    struct Case { TMathItem item; std::vector<qint32> expected; };
    // A second parameter of 0 selects the constant. Fractions are cut after the operation, not
    // before: 7 * 2.5 = 17.5 gives 17, where a constant truncated to 2 would give 14.
    const Case cases[] = {
        {OperationItem(1, mt_plus, 2), {9, 13, 8}},
        {OperationItem(1, mt_minus, 2), {5, 5, 0}},      // negative results become 0
        {OperationItem(1, mt_times, 2), {14, 36, 15}},
        {OperationItem(1, mt_divide, 2), {3, 2, 0}},     // integer division
        {OperationItem(1, mt_plus, 0, 0.5f), {7, 9, 3}}, // real arithmetic, truncated
        {OperationItem(1, mt_minus, 0, 3.5f), {3, 5, 0}},
        {OperationItem(1, mt_times, 0, 2.5f), {17, 22, 7}},
        {OperationItem(1, mt_divide, 0, 2), {3, 4, 1}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(manager.EvaluateItem(*fcs, c.item, nullptr));
        // Each evaluation appends a parameter, so the newest result is always the last one.
        EXPECT_EQ(ParamValues(*fcs, fcs->ParamCount), c.expected) << c.item.Description().toStdString();
    }
}

TEST(MathEvaluation, DivisionByZeroGivesZeroAndOneMessagePerEvaluation)
{
    auto fcs = MathFcs(2, 16, "1024", {{8, 0}, {6, 3}, {5, 0}, {0, 0}});
    TMathManager manager;
    struct Case { TMathItem item; std::vector<qint32> expected; };
    // The first row has three zero divisors and still expects one message. In the last row
    // log10(3) + 5 = 5.48 gives 5, while the infinite logarithm of 0 makes the whole result 0
    // rather than 5.
    const Case cases[] = {
        {OperationItem(1, mt_divide, 2), {0, 2, 0, 0}},
        {OperationItem(1, mt_divide, 0, 0), {0, 0, 0, 0}}, // by the constant 0: reported the same way
        {FormulaItem({"P1 / P2"}), {0, 2, 0, 0}},
        {FormulaItem({"log10(P2) + 5"}), {0, 5, 0, 0}},     // log of 0 is not finite either
    };
    for (const Case &c : cases) {
        // A new notifier per case starts the count at zero. One message in total and one with this
        // text together rule out any other report.
        RecordingNotifier notifier;
        ASSERT_TRUE(manager.EvaluateItem(*fcs, c.item, nullptr));
        EXPECT_EQ(ParamValues(*fcs, fcs->ParamCount), c.expected) << c.item.Description().toStdString();
        EXPECT_EQ(notifier.messages.size(), 1);
        EXPECT_EQ(CountOf(notifier, kDivisionMessage), 1);
        EXPECT_EQ(notifier.messages.value(0).kind, RecordingNotifier::Kind::Error);
    }
    RecordingNotifier quiet;
    ASSERT_TRUE(manager.EvaluateItem(*fcs, FormulaItem({"P1 + P2"}), nullptr));
    EXPECT_TRUE(quiet.messages.isEmpty());
}

TEST(MathEvaluation, MathrangeHoldsResultsAtTheLargestChannelOfTheRange)
{
    auto fcs = MathFcs(2, 16, "1024", {{1000, 1000}, {10, 20}});
    TMathManager manager;
    manager.Options.mathrange = true;
    ASSERT_TRUE(manager.EvaluateItem(*fcs, OperationItem(1, mt_plus, 2), nullptr));
    // With mathrange on, 1000 + 1000 is cut to 1023 and the parameter keeps its 16 bits and its
    // range of 1024.
    EXPECT_EQ(ParamValues(*fcs, 3), (std::vector<qint32>{1023, 30}));
    EXPECT_EQ(fcs->GetKeywordValue("$P3R"), "1024");
    EXPECT_EQ(fcs->GetKeywordValue("$P3B"), "16");
    ASSERT_TRUE(manager.EvaluateItem(*fcs, FormulaItem({"P1 * 5"}), nullptr));
    EXPECT_EQ(ParamValues(*fcs, 4), (std::vector<qint32>{1023, 50}));
}

TEST(MathEvaluation, ResultsAboveTheRangeWidenTheParameterTo32BitsAndARangeThatHoldsThem)
{
    auto fcs = MathFcs(2, 16, "1024", {{1000, 1000}, {10, 20}});
    TMathManager manager;
    ASSERT_TRUE(manager.EvaluateItem(*fcs, OperationItem(1, mt_plus, 2), nullptr));
    EXPECT_EQ(ParamValues(*fcs, 3), (std::vector<qint32>{2000, 30}));
    EXPECT_EQ(fcs->GetKeywordValue("$P3B"), "32");
    // 2048 is the smallest power of two above the largest result, 2000, and equals 2 to the 11th,
    // hence the RangeBits of 11.
    EXPECT_EQ(fcs->GetKeywordValue("$P3R"), "2048");
    EXPECT_EQ(fcs->Parameters.Get(2)->RangeBits, 11);
}

TEST(MathEvaluation, ProductsTooLargeForAnyRangeAreHeldAtTheLargestResult)
{
    auto fcs = MathFcs(2, 16, "65536", {{65535, 65535}, {2, 3}});
    TMathManager manager;
    // 65535 * 65535 = 4294836225 does not fit a signed 32-bit value, so the product must be
    // limited before it is stored; a wrapped value would turn negative.
    ASSERT_TRUE(manager.EvaluateItem(*fcs, OperationItem(1, mt_times, 2), nullptr));
    EXPECT_EQ(ParamValues(*fcs, 3), (std::vector<qint32>{kMathLargestResult, 6}));
    ASSERT_TRUE(manager.EvaluateItem(*fcs, FormulaItem({"P1 * P2 * 1e6"}), nullptr));
    EXPECT_EQ(ParamValues(*fcs, 4), (std::vector<qint32>{kMathLargestResult, 6000000}));
    EXPECT_EQ(fcs->GetKeywordValue("$P4R"), QString::number(kMathLargestRange));
}

TEST(MathEvaluation, EventsExcludedByTheRegionKeepTheirValue)
{
    auto fcs = MathFcs(3, 16, "1024", {{1, 10, 100}, {7, 20, 200}, {3, 30, 300}, {9, 40, 400}});
    TMathManager manager;
    BelowGate gate;
    // The first and third events pass the gate. They get 1 + 10 and 3 + 30, while the others keep
    // 7 and 9.
    TMathItem op = OperationItem(1, mt_plus, 2);
    op.region = "below 5";
    ASSERT_TRUE(manager.EvaluateItem(*fcs, op, &gate));
    EXPECT_EQ(gate.compiled, "below 5");
    EXPECT_EQ(ParamValues(*fcs, 4), (std::vector<qint32>{11, 7, 33, 9})); // operation mode: parm1's value

    TMathItem formula = FormulaItem({"P2 * 2"});
    formula.region = "below 5";
    ASSERT_TRUE(manager.EvaluateItem(*fcs, formula, &gate));
    EXPECT_EQ(ParamValues(*fcs, 5), (std::vector<qint32>{20, 0, 60, 0})); // a new parameter: 0 outside

    formula.outputparm = 3; // an existing parameter keeps its values outside the region
    ASSERT_TRUE(manager.EvaluateItem(*fcs, formula, &gate));
    EXPECT_EQ(ParamValues(*fcs, 3), (std::vector<qint32>{20, 200, 60, 400}));

    // The copy still carries its region. Without a gate the region cannot be tested, so the
    // evaluation raises instead of computing all events.
    TMathItem noGate = op;
    EXPECT_EQ(ErrorOf(manager, *fcs, noGate), "No gate manager to test the region \"below 5\"");
}

TEST(MathEvaluation, MissingParametersAndInvalidFormulasRaiseBeforeAnythingChanges)
{
    auto fcs = MathFcs(6, 16, "1024", {{1, 2, 3, 4, 5, 6}});
    TMathManager manager;
    const QString exceeds = "Math formula parameter exceeds the number of parameters in run.fcs";
    // Formula lines are joined with a space, and a lower-case p names a parameter too.
    EXPECT_EQ(ErrorOf(manager, *fcs, FormulaItem({"P1 +", "p7"})), exceeds);
    // The number does not fit 32 bits. It must be reported as too high and not wrap round to a
    // parameter that exists.
    EXPECT_EQ(ErrorOf(manager, *fcs, FormulaItem({"P99999999999"})), exceeds);
    EXPECT_EQ(ErrorOf(manager, *fcs, FormulaItem({"P0 * 2"})), "Math formula parameter 0 does not exist in run.fcs");
    EXPECT_EQ(ErrorOf(manager, *fcs, OperationItem(7, mt_plus, 1)), exceeds);
    EXPECT_EQ(ErrorOf(manager, *fcs, OperationItem(1, mt_plus, 7)), exceeds);
    EXPECT_EQ(ErrorOf(manager, *fcs, OperationItem(0, mt_plus, 1)),
              "Math formula parameter 0 does not exist in run.fcs");
    EXPECT_EQ(ErrorOf(manager, *fcs, FormulaItem({"P1 +", "(P2"})), "P1 + (P2 is an invalid expression.");
    // A zero divisor among constants fails the formula itself, unlike a zero found in an event,
    // which gives 0 and a message.
    EXPECT_EQ(ErrorOf(manager, *fcs, FormulaItem({"2 / 0"})), "2 / 0 cannot be calculated.  Division by 0 will occur.");
    // After all the failures above the file has no added parameter and is not marked as modified,
    // so checking must come before any write.
    EXPECT_EQ(fcs->ParamCount, 6);
    EXPECT_FALSE(fcs->Modified);
}

TEST(MathEvaluation, TheNewParameterIsNamedInTheNameOrTheStainKeyword)
{
    auto fcs = MathFcs(1, 16, "1024", {{1}});
    TMathManager manager;
    TMathItem item = FormulaItem({"P1 + 1"});
    // The option picks one keyword for the name and the other stays empty. The same item is
    // evaluated twice, so the second name belongs to parameter 3.
    item.newParmName = "CD4/CD8";
    ASSERT_TRUE(manager.EvaluateItem(*fcs, item, nullptr));
    EXPECT_EQ(fcs->GetKeywordValue("$P2N"), "CD4/CD8");
    EXPECT_EQ(fcs->GetKeywordValue("$P2S"), "");
    manager.Options.nameOrStainLabel = true;
    ASSERT_TRUE(manager.EvaluateItem(*fcs, item, nullptr));
    EXPECT_EQ(fcs->GetKeywordValue("$P3S"), "CD4/CD8");
    EXPECT_EQ(fcs->GetKeywordValue("$P3N"), "");
}

TEST(MathEvaluation, AFileWithDerivedParametersSavesAndReadsBackTheSameValues)
{
    // 10-bit packed source values: a result must not be stored in 10 div 8 = 1 byte.
    FcsFixtureBuilder b;
    b.Parameter(10, "1024").Parameter(10, "1024").Events({{1000, 3}, {1023, 0}, {0, 1}, {512, 700}});
    auto fcs = MathFcs(b);
    TMathManager manager;
    // 1023 + 1 = 1024 is one past the top channel of range 1024, enough to widen the result to 32
    // bits and range 2048.
    ASSERT_TRUE(manager.EvaluateItem(*fcs, OperationItem(1, mt_plus, 0, 1), nullptr));      // up to 1024
    // The largest value is 1023 * 300 = 306900, which lies above 262144 and so needs a range of
    // 524288.
    ASSERT_TRUE(manager.EvaluateItem(*fcs, FormulaItem({"P1 * 300 + P2"}), nullptr));      // beyond 16 bits
    ASSERT_TRUE(manager.EvaluateItem(*fcs, OperationItem(2, mt_tolog4, 0), nullptr));
    // This runs last because the formula and the log conversion above read the original values of
    // parameter 2. The largest product, 1023 * 3 = 3069, raises its range to 4096.
    TMathItem overwrite = OperationItem(1, mt_times, 0, 3); // into the 10-bit source parameter 2
    overwrite.outputparm = 2;
    ASSERT_TRUE(manager.EvaluateItem(*fcs, overwrite, nullptr));

    const auto reread = ReadBack(SavedFcs(*fcs));
    // The loop below reads five parameters, so a wrong count has to stop the test here.
    ASSERT_EQ(reread->ParamCount, 5);
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(ParamValues(*reread, p), ParamValues(*fcs, p)) << "parameter " << p;
    EXPECT_EQ(ParamValues(*reread, 2), (std::vector<qint32>{3000, 3069, 0, 1536}));
    EXPECT_EQ(reread->GetKeywordValue("$P3B"), "32");
    EXPECT_EQ(reread->GetKeywordValue("$P3R"), "2048");
    EXPECT_EQ(reread->GetKeywordValue("$P4R"), "524288");
    EXPECT_EQ(reread->GetKeywordValue("$P5B"), "16");
    EXPECT_EQ(reread->GetKeywordValue("$P5R"), "1024");
    EXPECT_EQ(reread->GetKeywordValue("$P2R"), "4096");
}

TEST(MathEvaluation, ValuesAreReadThroughTheItemsCompensation)
{
    auto fcs = MathFcs(2, 16, "1024", {{100, 200}, {300, 40}, {500, 600}});
    tCompensationManager compensations;
    tCompensation set;
    set.SetDesc("Spill");
    set.SetItem(TTargetParm(2), TSourceParm(1), 10, true);
    const int32_t id = compensations.AddComp(set);
    TMathManager manager;
    // The item carries only an id; the set itself is looked up through this manager.
    manager.CompensationManager = &compensations;
    TMathItem item = FormulaItem({"P2"});
    item.UseComp = id;
    ASSERT_TRUE(manager.EvaluateItem(*fcs, item, nullptr));

    std::vector<qint32> compensated;
    tCell cell;
    // Events count from 1 in this call, but cell.value counts from 0, so index 1 is P2.
    for (qint32 e = 1; e <= 3; ++e) {
        fcs->GetWholeCellCompensated(e, compensations.CompByID(id), cell);
        compensated.push_back(cell.value[1]);
    }
    EXPECT_EQ(ParamValues(*fcs, 3), compensated);
    // Shows that the set really changes P2; otherwise the comparison above would also hold for
    // uncompensated values.
    EXPECT_NE(compensated, (std::vector<qint32>{200, 40, 600}));

    item.UseComp = id + 1; // names no set: the values as they are
    ASSERT_TRUE(manager.EvaluateItem(*fcs, item, nullptr));
    EXPECT_EQ(ParamValues(*fcs, 4), (std::vector<qint32>{200, 40, 600}));
}

} // namespace

#include "analysis/gates/gate_event_gate.h"

namespace {

TEST(MathEvaluationGates, ARegionOfTheGateManagerSelectsTheEventsComputed)
{
    // Range 1024: byte value = value / 4. Marker 1 holds byte values 0..10 of parameter 1.
    auto fcs = MathFcs(2, 16, "1024", {{4, 10}, {400, 20}, {8, 30}, {1000, 40}});
    tgatemanager gates;
    gates.CreateMarkerGate(1, 1, nullptr, false, 0, 10);
    TGateManagerEventGate regions(gates);
    TMathManager manager;
    manager.RegionGate = &regions;

    TMathItem item = OperationItem(2, mt_times, 0, 3);
    item.region = "1";
    ASSERT_TRUE(manager.EvaluateItem(*fcs, item, &regions));
    // The byte values of parameter 1 are 1, 100, 2 and 250, so events 1 and 3 lie in the marker
    // and get P2 * 3. The others keep P2.
    EXPECT_EQ(ParamValues(*fcs, 3), (std::vector<qint32>{30, 20, 90, 40}));

    item.region = "N1"; // the events outside marker 1
    ASSERT_TRUE(manager.EvaluateItem(*fcs, item, &regions));
    EXPECT_EQ(ParamValues(*fcs, 4), (std::vector<qint32>{10, 60, 30, 120}));

    item.region = "77"; // a gate that does not exist lets every event pass
    ASSERT_TRUE(manager.EvaluateItem(*fcs, item, &regions));
    EXPECT_EQ(ParamValues(*fcs, 5), (std::vector<qint32>{30, 60, 90, 120}));
}

} // namespace

namespace {

TEST(MathEvaluationHistograms, TheEventsOfAnUncorrelatedFileAreItsChannels)
{
    QByteArray counts;
    // Two histograms of four 16-bit counts, one after the other, low byte first: 1 to 4 for
    // parameter 1 and 10 to 40 for parameter 2.
    for (int v : {1, 2, 3, 4, 10, 20, 30, 40}) {
        counts.append(char(v & 0xff));
        counts.append(char(v >> 8));
    }
    FcsFixtureBuilder b;
    // The event count of 100 differs from the 4 channels on purpose of the check below: the
    // evaluation has to run over channels, adding the two counts of a channel, as in 1 + 10 = 11.
    b.Mode("U").Parameter(16, "4").Parameter(16, "4").RawData(counts).EventCount("100");
    auto fcs = MathFcs(b);
    BelowGate gate; // a region is not tested on histograms
    TMathItem item = OperationItem(1, mt_plus, 2);
    item.region = "below 2";
    TMathManager manager;
    ASSERT_TRUE(manager.EvaluateItem(*fcs, item, &gate));
    ASSERT_EQ(fcs->ParamCount, 3);
    std::vector<qint32> channels;
    for (int c = 0; c < 4; ++c)
        channels.push_back(fcs->Values.Get(c, 2));
    EXPECT_EQ(channels, (std::vector<qint32>{11, 22, 33, 44}));
    // An empty text shows that the region never reached the gate.
    EXPECT_TRUE(gate.compiled.isEmpty());
}

} // namespace
