/*
 * Checks the subtraction of a control histogram from a sample histogram and the percentages drawn
 * from it. The arithmetic is tested first on small vectors: SubtractHistograms scales the control
 * to the sample's total, takes the difference per channel and reports it in several ways, one of
 * them by way of OvertonSubtract. THistSubItem is the layer above, which gets files, parameters
 * and gates through setters, builds both histograms and runs the same arithmetic. Its myrefresh
 * also reports an empty control to the user, while Calculate just sets a flag.
 */
#include "analysis/overlays/hist_subtraction.h"

#include "overlay_test_support.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace {

TEST(OvertonSubtract, DeficitsArePaidFromTheEarliestPositiveChannels)
{
    struct Case
    {
        std::vector<double> d, clipped;
    };
    // In the first case channel 0 pays 3 and then 1, so 5 drops to 1 and channel 2 keeps its 2. In
    // the second the deficit of 4 takes the last 2 from channel 0 and then 2 from channel 2.
    const Case cases[] = {
        {{5, -3, 2, -1}, {1, 0, 2, 0}},
        {{5, -3, 2, -4}, {0, 0, 0, 0}},
        {{-2, 3, -1}, {0, 2, 0}},      // a deficit before any positive channel stays unpaid
        {{1, 1, -5, 4}, {0, 0, 0, 4}}, // the first channels pay what they can
        {{0, 0, -1}, {0, 0, 0}},       // the top channel's deficit with nothing to pay it
        {{}, {}},
    };
    for (const Case &c : cases) {
        // OvertonSubtract works in place and the table is const, so each case is copied first.
        std::vector<double> d = c.d;
        OvertonSubtract(d);
        // Deficits that could not be paid may remain as negative values. They are set to 0 here,
        // and the table lists the vectors after that step.
        for (double &v : d)
            v = std::max(v, 0.0);
        EXPECT_EQ(d, c.clipped);
    }
}

TEST(SubtractHistograms, IdenticalHistogramsGiveZero)
{
    const std::vector<int64_t> samp{0, 5, 20, 7, 1};
    const THistSubResults r = SubtractHistograms({0, 5, 20, 7, 1}, samp, 10);
    EXPECT_EQ(r.ChanByChan, 0);
    EXPECT_EQ(r.Overton, 0);
    EXPECT_EQ(r.PosDiff, 0);
    EXPECT_EQ(r.Difference, (std::vector<double>(5, 0)));
}

TEST(SubtractHistograms, ASmallerControlIsScaledToTheSample)
{
    // 1000 control events against 2000 sample events: every control channel doubles.
    const THistSubResults same = SubtractHistograms({0, 500, 500, 0}, {0, 1000, 1000, 0}, 50);
    EXPECT_EQ(same.ChanByChan, 0);
    EXPECT_EQ(same.Overton, 0);

    // The control has half as many events, so its 1000 in channel 1 count as 2000. The gain of
    // 1000 in channel 3 is then 50 % of the 2000 sample events.
    const THistSubResults r = SubtractHistograms({0, 1000, 0, 0}, {0, 1000, 0, 1000}, 50);
    EXPECT_DOUBLE_EQ(r.ChanByChan, 50);  // d = (0, -1000, 0, 1000)
    EXPECT_DOUBLE_EQ(r.Overton, 50);     // nothing before channel 1 can pay its deficit
    EXPECT_DOUBLE_EQ(r.PosDiff, 50);     // tails from channel 2: 1000 - 0
    EXPECT_DOUBLE_EQ(r.PercentResult, 100); // half the control lies in channel 1 and up
}

TEST(SubtractHistograms, ThresholdFromTheControlsUpperTail)
{
    // 10 % of a 1001-event control lies in channels 900 and up; the sample has 500 of its 1001
    // events there.
    std::vector<double> ctrl(1024, 0);
    std::vector<int64_t> samp(1024, 0);
    for (int j = 0; j < 900; ++j)
        ctrl[size_t(j)] = 1;
    ctrl[900] = 101;
    for (int j = 0; j <= 500; ++j)
        samp[size_t(j)] = 1;
    samp[950] = 500;
    // Both totals are 1001, so nothing is scaled. Channel 900 is the highest from which the
    // control's tail reaches 10 %: 101 of 1001 is about 10.09 %, and from 901 on it is 0.
    const THistSubResults r = SubtractHistograms(ctrl, samp, 10);
    EXPECT_DOUBLE_EQ(r.PercentResult, 500 * 100.0 / 1001);

    // Above 100 % no channel reaches the fraction: the walk stops at channel 0.
    EXPECT_DOUBLE_EQ(SubtractHistograms(ctrl, samp, 150).PercentResult, 100);
}

// Decision 3: an empty control is tested before the scale factor and gives zeros, not NaN.
TEST(SubtractHistograms, EmptyHistogramsGiveZeroResults)
{
    const THistSubResults r = SubtractHistograms({0, 0, 0}, {1, 2, 3}, 10);
    EXPECT_EQ(r.ChanByChan, 0);
    EXPECT_EQ(r.PercentResult, 0);
    EXPECT_EQ(r.Overton, 0);
    EXPECT_EQ(r.PosDiff, 0);
    // The empty vector shows that the function returned before working out a difference, unlike
    // identical histograms, which give a vector of zeros.
    EXPECT_TRUE(r.Difference.empty());
    EXPECT_EQ(SubtractHistograms({1, 2}, {0, 0}, 10).Overton, 0);
}

class HistSubtraction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ctrl = LoadFcsBytes(RandomListFile(1000, 2, 1), "ctrl.fcs");
        samp = LoadFcsBytes(RandomListFile(2000, 2, 2), "samp.fcs");
        // The gate lies on parameter 2 while the histograms are of parameter 1, so gating thins
        // the sample without simply cutting off its channels.
        gm.CreateMarkerGate(1, 2, nullptr, false, 0, 120);
    }

    // Sets every input that myrefresh asks for, so a test can replace just the one it is about.
    // The control is not gated and the sample uses gate 1.
    void Fill(THistSubItem &item)
    {
        item.SetControlFcs(ctrl.get());
        item.SetControlParm(1);
        item.SetGateStr("");
        item.SetSampleFcs(samp.get());
        item.SetSampleParm(1);
        item.SetSampleGateStr("1");
        item.SetPercentToCalc(5);
        item.SetGateManager(&gm);
    }

    // Counts events per channel without a bounds check, so r has to be greater than the highest
    // channel in the list.
    static std::vector<int64_t> Histogram(const T1DItemList &items, int32_t r)
    {
        std::vector<int64_t> h(size_t(r), 0);
        for (const T1DItem &i : items)
            ++h[size_t(i.channel)];
        return h;
    }

    std::unique_ptr<Tfcs> ctrl, samp;
    tgatemanager gm;
    // No item is handed this object; it collects the messages simply by existing while the test
    // runs.
    RecordingNotifier notifier;
};

TEST_F(HistSubtraction, ItemEqualsTheArithmeticOnPerEventHistograms)
{
    THistSubItem item;
    Fill(item);
    item.myrefresh();
    // The expected histograms are counted event by event, a different route from the item's own,
    // so an error in the item's counting is not repeated in the expected values.
    const std::vector<int64_t> c = Histogram(PerEventItems1D(*ctrl, gm, "", nullptr, 1), 1024);
    const std::vector<int64_t> s = Histogram(PerEventItems1D(*samp, gm, "1", nullptr, 1), 1024);
    const THistSubResults expected = SubtractHistograms(std::vector<double>(c.begin(), c.end()), s, 5);
    EXPECT_DOUBLE_EQ(item.ChanByChan, expected.ChanByChan);
    EXPECT_DOUBLE_EQ(item.PercentResult, expected.PercentResult);
    EXPECT_DOUBLE_EQ(item.Overton, expected.Overton);
    EXPECT_DOUBLE_EQ(item.PosDiff, expected.PosDiff);
    // Rules out a match of two zeros, which would say nothing about the arithmetic.
    EXPECT_GT(item.Overton, 0);
    EXPECT_EQ(item.Result->Data(), expected.Difference);
    EXPECT_EQ(item.Result->xfullRes, 1024);
    EXPECT_EQ(item.Result->range, 1024);
    EXPECT_EQ(item.Result->description, "samp.fcs,1 - ctrl.fcs,1");
    EXPECT_TRUE(notifier.messages.isEmpty());

    THistSubItem copy;
    copy.Assign(item);
    // The figures are copied and the curve is not. The refresh below needs no further setters, so
    // the inputs have come along too.
    EXPECT_EQ(copy.Overton, item.Overton);
    EXPECT_TRUE(copy.Result->Data().empty()) << "Result is not copied";
    copy.myrefresh();
    EXPECT_EQ(copy.Overton, item.Overton);
}

TEST_F(HistSubtraction, MissingInputsAreNamedInOrder)
{
    THistSubItem item;
    // The lambda works on the same item throughout, so each call meets the first input that has
    // not been assigned yet. The order of the checks is therefore part of what is tested.
    const auto message = [&] {
        try {
            item.myrefresh();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message(), "THistSubItem.myrefresh was called before CtrlFile was assigned.");
    item.SetControlFcs(ctrl.get());
    EXPECT_EQ(message(), "THistSubItem.myrefresh was called before CtrlParm was assigned.");
    item.SetControlParm(1);
    item.SetGateStr("");
    item.SetSampleFcs(samp.get());
    item.SetSampleParm(1);
    EXPECT_EQ(message(), "THistSubItem.myrefresh was called before SampGatestr was assigned.");
    // An empty gate formula counts as assigned, which moves the complaint on to the next input.
    item.SetSampleGateStr("");
    EXPECT_EQ(message(), "THistSubItem.myrefresh was called before PercentToCalc was assigned.");
    item.SetPercentToCalc(1);
    EXPECT_EQ(message(), "THistSubItem.myrefresh was called before GateManager was assigned.");
}

TEST_F(HistSubtraction, HistogramsThatCannotBeComparedRaise)
{
    // This file is built with range 256 while the control's histogram has 1024 channels, so the
    // two cannot be subtracted channel by channel.
    auto coarse = LoadFcsBytes(RandomListFile(100, 2, 4, false, "256"), "coarse.fcs");
    auto logs = LoadFcsBytes(RandomListFile(100, 3, 4, true), "logs.fcs");
    THistSubItem item;
    Fill(item);
    item.SetSampleFcs(coarse.get());
    try {
        item.myrefresh();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  "Cannot calculate Histogram Subtraction because sample and control resolutions are not identical");
    }
    // The item can be used again after the exception; just the sample changes, now to a parameter
    // whose scaling differs from the control's.
    item.SetSampleFcs(logs.get());
    item.SetSampleParm(3);
    try {
        item.myrefresh();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Cannot calculat Histogram Substraction because parameter scaling is not identical");
    }
}

TEST_F(HistSubtraction, AnEmptyControlGivesZerosWithAMessage)
{
    // The rectangle has neither width nor height and no control event falls into it, which leaves
    // the control histogram empty.
    gm.CreateRectangleGate(2, 1, 2, false, false, TRect::FromLTRB(0, 0, 0, 0), nullptr);
    THistSubItem item;
    Fill(item);
    item.SetGateStr("2");
    item.myrefresh();
    EXPECT_EQ(item.ChanByChan, 0);
    EXPECT_EQ(item.Overton, 0);
    EXPECT_EQ(item.PosDiff, 0);
    EXPECT_EQ(item.PercentResult, 0);
    EXPECT_TRUE(item.ControlEmpty);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Warning);
    // Calculate leaves the report to its caller.
    item.Calculate();
    EXPECT_TRUE(item.ControlEmpty);
    EXPECT_EQ(notifier.messages.size(), 1);
    item.SetGateStr("");
    item.Calculate();
    // The flag is written again on each run and does not stick once the control has events.
    EXPECT_FALSE(item.ControlEmpty);
}

TEST_F(HistSubtraction, HistogramModeFilesUseTheirStoredChannels)
{
    // Each stored count takes 16 bits, low byte first, so a 4 becomes the bytes 4 and 0. Four
    // channels make eight bytes per file.
    QByteArray c, s;
    for (int v : {4, 4, 0, 0})
        c += char(v), c += '\0';
    for (int v : {2, 2, 2, 2})
        s += char(v), s += '\0';
    auto hc = LoadFcsBytes(FcsFixtureBuilder().Mode("U").Parameter(16, "4").RawData(c).EventCount("8").Build(), "c");
    auto hs = LoadFcsBytes(FcsFixtureBuilder().Mode("U").Parameter(16, "4").RawData(s).EventCount("8").Build(), "s");
    THistSubItem item;
    Fill(item);
    item.SetControlFcs(hc.get());
    item.SetSampleFcs(hs.get());
    item.SetSampleGateStr("1"); // histogram files are not gated
    item.myrefresh();
    // Both files add up to 8, so the control is not scaled and the difference is (-2, -2, 2, 2).
    // The gain of 4 is half the sample, and Overton agrees because the deficits come before any
    // channel that could pay them.
    EXPECT_DOUBLE_EQ(item.ChanByChan, 50);
    EXPECT_DOUBLE_EQ(item.Overton, 50);
    EXPECT_EQ(item.Result->Data(), (std::vector<double>{0, 0, 2, 2}));
}

} // namespace
