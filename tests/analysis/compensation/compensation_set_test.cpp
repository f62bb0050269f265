/*
 * Checks the arithmetic of compensation, from editing the terms of a set to the corrected channels
 * of whole data files. A term subtracts a factor times the source's linear value from the target's
 * linear value; log parameters are converted to linear and back, and may get a random dither on
 * the way. The same result must come from CompensateEvent for one event and from the bulk pass
 * that a data file runs over its matrices. Stamps tell the data file when its computed values are
 * out of date. Expected values come from the Linear and Channel helpers or are worked out by hand.
 */
#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_channels.h"
#include "analysis/compensation/dither_generator.h"
#include "compensation_test_support.h"
#include "foundation/typed_lists.h"

#include <gtest/gtest.h>

#include <random>

using namespace comp_test;

namespace
{

// An empty mask stands for correcting every parameter. The mask is taken by value because it is
// filled in here.
tCell Compensated(const tCompensation &set, const tCell &in, tBoolArr mask = {})
{
    if (mask.isEmpty())
        mask = tBoolArr(in.count, true);
    tCell out;
    out.count = in.count;
    set.CompensateEvent(in, mask, out);
    return out;
}

} // namespace

TEST(CompensationItems, SetItemUpdatesTheFirstTermOfThePairElseAppends)
{
    tCompensation set;
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.1, true);
    set.SetItem(TTargetParm(3), TSourceParm(1), 0.2, false);
    // The pair of target 2 and source 1 exists already, so its flag and factor change in place and
    // it stays at index 0.
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.3, false);
    ASSERT_EQ(set.CompColl().Count(), 2);
    EXPECT_EQ(set.GetItemRec(0), (tCompensationItemRec{1, 2, false, 0.3}));
    tCompensationItemRec rec;
    EXPECT_TRUE(set.FindItem(TTargetParm(3), TSourceParm(1), rec));
    EXPECT_EQ(rec, (tCompensationItemRec{1, 3, false, 0.2}));
    EXPECT_FALSE(set.FindItem(TTargetParm(1), TSourceParm(3), rec));
    // DeleteItem takes the source first, the other way round from SetItem and FindItem.
    set.DeleteItem(TSourceParm(1), TTargetParm(3));
    EXPECT_EQ(set.CompColl().Count(), 1);
    // An index past the end gives a default record instead of failing.
    EXPECT_EQ(set.GetItemRec(5), tCompensationItemRec{});
}

TEST(CompensationItems, TargetOperations)
{
    tCompensation set;
    set.SetItem(TTargetParm(4), TSourceParm(2), 0.1, true);
    set.SetItem(TTargetParm(3), TSourceParm(1), 0.1, true);
    set.SetItem(TTargetParm(4), TSourceParm(1), 0.1, true);
    set.SetItem(TTargetParm(0), TSourceParm(1), 0.1, true);
    // This term and the one before it are invalid, with target 0 and source -1. They count as
    // ordinary terms until RemoveInvalidItems drops them, which is why GetTargets finds four
    // targets: 4, 3, 0 and 5.
    set.SetItem(TTargetParm(5), TSourceParm(-1), 0.1, true);
    EXPECT_EQ(set.CountSourcesOfTarget(TTargetParm(4)), 2);
    tintlist list;
    set.GetSourcesOfTarget(TTargetParm(4), list, false);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetInt(0), 2);
    // With true the sources come sorted, with false in the order of the terms. The list is emptied
    // on each call, or its first entry would still be 2.
    set.GetSourcesOfTarget(TTargetParm(4), list, true);
    EXPECT_EQ(list.GetInt(0), 1);
    set.GetTargets(list, false);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetInt(0), 4);
    EXPECT_EQ(list.GetInt(1), 3);
    set.RemoveInvalidItems();
    EXPECT_EQ(set.CompColl().Count(), 3);

    // The inner handler checks the text and rethrows, so that EXPECT_THROW still sees the
    // exception and a call that throws nothing fails the test.
    EXPECT_THROW(
        {
            try {
                set.ChangeTarget(TTargetParm(4), TTargetParm(3));
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(),
                          "Cannot replace targets in TCompensationManager.ChangeTarget because newTarget exists");
                throw;
            }
        },
        Exception);
    // Target 3 has a term already, so the change was refused, and it must be refused before the
    // first term is altered.
    EXPECT_EQ(set.CountSourcesOfTarget(TTargetParm(4)), 2);
    set.ChangeTarget(TTargetParm(4), TTargetParm(6));
    EXPECT_EQ(set.CountSourcesOfTarget(TTargetParm(6)), 2);
    set.DeleteTarget(TTargetParm(6));
    EXPECT_EQ(set.CompColl().Count(), 1);
}

TEST(CompensationItems, AssignAndSameAs)
{
    tCompensation a, b;
    a.SetItem(TTargetParm(2), TSourceParm(1), 0.1, true);
    a.SetItem(TTargetParm(1), TSourceParm(2), 0.2, false);
    a.SetRandomVal(3);
    a.SetDesc("Set");
    a.SetID(7);
    b.Assign(a);
    EXPECT_EQ(b.ID(), 7);
    EXPECT_TRUE(b.SameAs(a));
    b.SetID(9);
    EXPECT_TRUE(b.SameAs(a)) << "the identifier is not compared";
    b.SetDesc("set");
    EXPECT_FALSE(b.SameAs(a)) << "Desc compares with case";
    b.SetDesc("Set");
    // Only the flag of this term changes, which is enough to make the sets differ.
    b.SetItem(TTargetParm(1), TSourceParm(2), 0.2, true);
    EXPECT_FALSE(b.SameAs(a));

    tCompensationItem item;
    EXPECT_THROW(
        {
            try {
                // The cast selects the overload for the general interface, so the mismatch shows
                // at run time. It is tried in both directions, set from item and item from set.
                a.Assign(static_cast<const IStreamPersistent &>(item));
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), "Invalid assign to TCompensation");
                throw;
            }
        },
        Exception);
    EXPECT_THROW(item.Assign(static_cast<const IStreamPersistent &>(a)), Exception);
}

TEST(CompensationStamp, EveryChangeTakesANewStampThatNoOtherSetHad)
{
    tCompensation a;
    const uint64_t first = a.Stamp();
    a.SetItem(TTargetParm(1), TSourceParm(2), 0.1, true);
    const uint64_t second = a.Stamp();
    EXPECT_GT(second, first);
    a.SetRandomVal(1);
    a.SetDesc("x");
    EXPECT_GT(a.Stamp(), second);
    tCompensation b;
    // Stamps come from one sequence shared by the sets, so a new set starts above the latest stamp
    // of a.
    EXPECT_GT(b.Stamp(), a.Stamp()) << "a new set never repeats an earlier stamp";
    b.Assign(a);
    // Assign takes a new stamp instead of copying one, although the contents are now equal.
    EXPECT_NE(b.Stamp(), a.Stamp());
}

TEST(CompensateEvent, ASetWithoutTermsLeavesTheEventExactlyAsItWas)
{
    tCompensation set;
    // A dither amount alone must not alter anything, because only corrected parameters are
    // dithered.
    set.SetRandomVal(10);
    const tCell in = Cell({{10, scl_log4}, {8, scl_lin}}, {517, 33});
    const tCell out = Compensated(set, in);
    EXPECT_EQ(out.value, in.value);
    EXPECT_EQ(out.gateValue, in.gateValue);
    EXPECT_EQ(out.range, in.range);
    EXPECT_EQ(out.scale, in.scale);
}

// Several terms on one target subtract from the uncorrected linear values, whatever the order.
TEST(CompensateEvent, LinearTermsUseUncorrectedValues)
{
    tCompensation set;
    set.SetItem(TTargetParm(1), TSourceParm(2), 0.1, true);
    set.SetItem(TTargetParm(1), TSourceParm(3), 0.25, true);
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.5, true);
    const tCell in = Cell({{10, scl_lin}, {10, scl_lin}, {10, scl_lin}}, {800, 600, 400});
    const tCell out = Compensated(set, in);
    EXPECT_EQ(out.value[0], int32_t(800 - 0.1 * 600 - 0.25 * 400)); // 640
    EXPECT_EQ(out.value[1], int32_t(600 - 0.5 * 800));               // from 800, not 640
    EXPECT_EQ(out.value[2], 400);
    // The gate value is the channel reduced to 8 bits: 10 bits lose two, so 640 becomes 160.
    EXPECT_EQ(out.gateValue[0], uint8_t(640 >> 2));
    EXPECT_EQ(out.gateValue[2], in.gateValue[2]);
}

TEST(CompensateEvent, LogTargetsConvertThroughLinearValues)
{
    tCompensation set;
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.2, true);
    set.SetItem(TTargetParm(1), TSourceParm(2), 0.01, true);
    const std::vector<Param> params{{10, scl_log4}, {10, scl_log3}};
    const tCell in = Cell(params, {700, 650});
    const tCell out = Compensated(set, in);
    // Both sources enter with their linear values from before the correction, although each
    // parameter is also the target of the other. Feeding a corrected value into the second term
    // would make the result depend on the order of the terms.
    const double l1 = Linear(scl_log4, 10, 700), l2 = Linear(scl_log3, 10, 650);
    EXPECT_EQ(out.value[0], Channel(scl_log4, 10, l1 - 0.01 * l2));
    EXPECT_EQ(out.value[1], Channel(scl_log3, 10, l2 - 0.2 * l1));
    EXPECT_EQ(out.gateValue[1], uint8_t(out.value[1] >> 2));
}

TEST(CompensateEvent, InactiveTermsMaskedTargetsAndForeignParametersChangeNothing)
{
    tCompensation set;
    set.SetItem(TTargetParm(1), TSourceParm(2), 0.5, false);
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.5, true);
    set.SetItem(TTargetParm(3), TSourceParm(9), 0.5, true);
    const tCell in = Cell({{10, scl_lin}, {10, scl_lin}, {10, scl_lin}}, {500, 500, 500});
    // The mask switches off target 2, the only one with an active term and a source within the
    // event, so the whole event stays as it was. Without the mask it drops to 500 - 0.5 * 500 =
    // 250.
    const tCell masked = Compensated(set, in, tBoolArr{true, false, true});
    EXPECT_EQ(masked.value, in.value);
    const tCell out = Compensated(set, in);
    EXPECT_EQ(out.value[0], 500);
    EXPECT_EQ(out.value[1], 250);
    EXPECT_EQ(out.value[2], 500) << "a term whose source is no parameter of the event is left out";
}

TEST(CompensateEvent, ResultsAreClampedToTheRange)
{
    struct Case
    {
        Param param;
        double factor;
        int32_t expected;
    };
    const Case cases[] = {
        {{10, scl_lin}, 2.0, 0},      // below 0
        {{10, scl_lin}, -5.0, 1023},  // above the range
        {{10, scl_log4}, 2.0, 0},
        {{10, scl_log4}, -50.0, 1023},
        {{8, scl_lin}, 0.5, 100},     // 8-bit: the byte value is the channel
        {{6, scl_lin}, 0.5, 25},      // 6-bit: shifted left by 2
    };
    for (const Case &c : cases) {
        tCompensation set;
        set.SetItem(TTargetParm(1), TSourceParm(2), c.factor, true);
        // Source and target hold the same value, so the result is v * (1 - factor) before
        // clamping. For 10-bit linear data, factor 2 gives -900 and ends at 0, while factor -5
        // gives 5400 and ends at 1023.
        const int32_t v = c.param.bits == 6 ? 50 : c.param.bits == 8 ? 200 : 900;
        const tCell out = Compensated(set, Cell({c.param, {c.param.bits, c.param.scale}}, {v, v}));
        EXPECT_EQ(out.value[0], c.expected) << c.param.bits << " bits, factor " << c.factor;
        // Both narrow cases arrive at 100: the 8-bit channel 100 is used as it is, and the 6-bit
        // channel 25 is shifted to 25 * 4.
        if (c.param.bits <= 8) {
            EXPECT_EQ(out.gateValue[0], 100);
        }
    }
}

TEST(CompensateEvent, NotANumberFactorGivesChannelZeroNotUndefinedBehaviour)
{
    tCompensation set;
    // The first target becomes not a number and the second minus infinity. Converting either to an
    // integer is undefined in C++, so the code must settle on channel 0 before the conversion.
    set.SetItem(TTargetParm(1), TSourceParm(2), std::nan(""), true);
    set.SetItem(TTargetParm(2), TSourceParm(1), std::numeric_limits<double>::infinity(), true);
    const tCell out = Compensated(set, Cell({{10, scl_lin}, {10, scl_log4}}, {500, 500}));
    EXPECT_EQ(out.value[0], 0);
    EXPECT_EQ(out.value[1], 0);
}

TEST(CompensateEvent, DitherGoesOnlyToCorrectedLogParametersInAscendingOrder)
{
    tCompensation set;
    set.SetRandomVal(4);
    // The terms are added for targets 3, 1, 2 on purpose. Dither numbers are drawn by ascending
    // parameter, not in the order of the terms.
    set.SetItem(TTargetParm(3), TSourceParm(1), 0.1, true);
    set.SetItem(TTargetParm(1), TSourceParm(3), 0.1, true);
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.1, true);
    TDitherGenerator generator(42);
    set.SetDitherGenerator(&generator);
    const std::vector<Param> params{{10, scl_log4}, {10, scl_lin}, {10, scl_log4}};
    const tCell in = Cell(params, {800, 600, 700});
    const tCell out = Compensated(set, in);

    TDitherGenerator expected(42);
    // A second generator with the same seed repeats the numbers. Parameter 2 is linear and must
    // not draw one, or parameter 3 would get the third number instead of the second.
    const double u1 = expected.Next(), u3 = expected.Next();
    const double l1 = Linear(scl_log4, 10, 800), l3 = Linear(scl_log4, 10, 700);
    // The number, from 0 up to but not including 1, is scaled by RandomVal and added to the linear
    // value before the conversion to a channel.
    EXPECT_EQ(out.value[0], Channel(scl_log4, 10, l1 - 0.1 * l3 + u1 * 4));
    EXPECT_EQ(out.value[1], Channel(scl_lin, 10, 600 - 0.1 * l1)) << "linear parameters are never dithered";
    EXPECT_EQ(out.value[2], Channel(scl_log4, 10, l3 - 0.1 * l1 + u3 * 4));

    set.SetRandomVal(0);
    const tCell plain = Compensated(set, in);
    EXPECT_EQ(plain.value[0], Channel(scl_log4, 10, l1 - 0.1 * l3));
}

TEST(DitherGenerator, SameSeedSameSequenceInZeroToOne)
{
    TDitherGenerator a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const double u = a.Next();
        ASSERT_EQ(u, b.Next());
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

// The bulk pass fills runs of any length, starting at any lane of the interleaved generators;
// they must continue the sequence that Next gives one number at a time.
TEST(DitherGenerator, FillContinuesTheSequenceOfNext)
{
    TDitherGenerator filled(9), single(9);
    std::vector<double> run(40);
    // The runs start after 0, 3, 11, 24, 25, 65 and 65 numbers, so they begin at varied positions.
    // The run of 0 must not advance the generator, which the following 17 would reveal. The buffer
    // holds the longest run, 40.
    for (int64_t count : {3, 8, 13, 1, 40, 0, 17}) {
        filled.Fill(run.data(), count);
        for (int64_t i = 0; i < count; ++i)
            ASSERT_EQ(run[size_t(i)], single.Next()) << "run of " << count << ", number " << i;
    }
    EXPECT_EQ(filled.Next(), single.Next());
}

// The tables of the converter answer exactly what the formula answers, also right at the
// channel boundaries, where a table built from an approximation would be one channel off.
TEST(CompChannelConverter, TableEqualsFormulaEverywhere)
{
    // The fixed seed makes a failing value come back on the next run.
    std::mt19937_64 random(5);
    for (const auto &[scale, bits] : std::vector<std::pair<Tscale, int32_t>>{
             {scl_log4, 10}, {scl_log3, 10}, {scl_log4, 8}, {scl_log4, 16}, {scl_log3, 12}, {scl_log4, 1}}) {
        const TCompChannelConverter &conv = TCompChannelConverter::For(scale, bits);
        const double top = std::ldexp(1.0, bits);
        // Drawing exponents instead of values covers each decade equally. The range goes from
        // 0.001 to about three times the top, roughly 3200 for 10 bits, so values past the upper
        // end are tested too.
        std::uniform_real_distribution<double> logs(-3.0, std::log10(top) + 0.5);
        for (int i = 0; i < 200000; ++i) {
            const double v = std::pow(10.0, logs(random));
            ASSERT_EQ(conv.ToChannel(v), conv.ChannelByFormula(v)) << scale << "/" << bits << " at " << v;
        }
        // Up to 512 channels are visited, spread over the range: each one at 8 bits, every second
        // at 10 bits, every 128th at 16 bits.
        for (int64_t c = 0; c < int64_t(top); c += std::max<int64_t>(1, int64_t(top) / 512)) {
            // Values of exact channels and their neighbouring doubles.
            const double v = conv.LinearByFormula(c);
            for (double w : {std::nextafter(v, 0.0), v, std::nextafter(v, 1e300)})
                ASSERT_EQ(conv.ToChannel(w), conv.ChannelByFormula(w)) << scale << "/" << bits << " at " << w;
            ASSERT_DOUBLE_EQ(conv.ToLinear(c), Linear(scale, bits, double(c)));
        }
        // These inputs have no ordinary place in a table, being negative, zero, not a number or
        // far too large, yet the answer must still match the formula.
        for (double w : {-1.0, 0.0, std::nan(""), 1e300, std::numeric_limits<double>::infinity()})
            ASSERT_EQ(conv.ToChannel(w), conv.ChannelByFormula(w));
    }
}

// Per event and in bulk, a data file's compensated values are the same, dither included.
TEST(CompensateMatrices, BulkEqualsPerEvent)
{
    for (const QString &width : {QStringLiteral("256"), QStringLiteral("1024"), QStringLiteral("65536")}) {
        FcsFixtureBuilder builder;
        const int bits = width == "256" ? 8 : 16;
        builder.Parameter(bits, width, "4,1").Parameter(bits, width, "0,0").Parameter(bits, width, "3,1")
            .Parameter(bits, width, "4,1");
        std::mt19937 random(11);
        std::uniform_int_distribution<int> value(0, width.toInt() - 1);
        std::vector<std::vector<double>> events(3000);
        for (auto &e : events)
            e = {double(value(random)), double(value(random)), double(value(random)), double(value(random))};
        auto fcs = LoadFcs(builder.Events(events).Build());

        tCompensation set;
        set.SetRandomVal(2.5);
        set.SetItem(TTargetParm(1), TSourceParm(2), 0.05, true);
        set.SetItem(TTargetParm(1), TSourceParm(4), 0.3, true);
        set.SetItem(TTargetParm(4), TSourceParm(1), 0.2, true);
        set.SetItem(TTargetParm(2), TSourceParm(3), 0.1, true);
        // A parameter may be its own source: the factor -0.1 raises its linear value by a tenth.
        set.SetItem(TTargetParm(3), TSourceParm(3), -0.1, true);
        TDitherGenerator bulkGenerator(3), eventGenerator(3);
        set.SetDitherGenerator(&bulkGenerator);
        // The bulk pass has to draw its dither here, while bulkGenerator is set. The switch below
        // then gives the single events a generator with the same seed that is still at its start.
        fcs->SetCompensation(&set);

        set.SetDitherGenerator(&eventGenerator);
        const tBoolArr all(fcs->ParamCount, true);
        tCell in, out;
        // The events must be taken in ascending order, because the dither sequence runs on from
        // one to the next. Event numbers start at 1 for getwholecell but at 0 in the matrices,
        // hence e - 1.
        for (qint32 e = 1; e <= fcs->EventCount; ++e) {
            fcs->getwholecell(e, in);
            set.CompensateEvent(in, all, out);
            for (qint32 p = 0; p < fcs->ParamCount; ++p) {
                ASSERT_EQ(fcs->GetCompValue(e - 1, p), out.value[p]) << width.toStdString() << " event " << e;
                ASSERT_EQ(fcs->CompGateValues.Get(e - 1, p), out.gateValue[p]) << "event " << e;
            }
        }
    }
}

TEST(CompensateMatrices, DataFileRecomputesOnEveryChangeOfTheSet)
{
    auto fcs = LoadFcs(FcsFixtureBuilder().Parameter(16, "1024").Parameter(16, "1024").Events({{500, 400}}).Build());
    tCompensation set;
    set.SetItem(TTargetParm(1), TSourceParm(2), 0.5, true);
    tCell cell;
    fcs->GetWholeCellCompensated(1, &set, cell);
    // 500 - 0.5 * 400 = 300.
    EXPECT_EQ(cell.value[0], 300);
    set.SetItem(TTargetParm(1), TSourceParm(2), 0.25, true);
    fcs->GetWholeCellCompensated(1, &set, cell);
    EXPECT_EQ(cell.value[0], 400) << "the same object with a new stamp is recomputed";

    // Another set at the address of a freed one is still told apart by its stamp.
    auto first = std::make_unique<tCompensation>();
    first->SetItem(TTargetParm(1), TSourceParm(2), 1.0, true);
    fcs->GetWholeCellCompensated(1, first.get(), cell);
    EXPECT_EQ(cell.value[0], 100);
    // Freeing the first set before making the second allows the allocator to hand out the same
    // address again. A data file that remembered only the pointer could then keep the old values.
    first.reset();
    auto second = std::make_unique<tCompensation>();
    second->SetItem(TTargetParm(2), TSourceParm(1), 0.5, true);
    fcs->GetWholeCellCompensated(1, second.get(), cell);
    // Parameter 1 is back at its raw 500, since the second set corrects only parameter 2: 400 -
    // 0.5 * 500 = 150.
    EXPECT_EQ(cell.value[0], 500);
    EXPECT_EQ(cell.value[1], 150);
}
