// The 1D statistics: code and name tables, marker scaling, the statistics of synthetic
// histograms, and the item over in-memory files through markers, gates and calibrations.

#include "analysis/statistics/histogram_stats.h"
#include "analysis/statistics/stats_1d.h"
#include "analysis/statistics/stats_kinds.h"
#include "support/fake_layout.h"
#include "support/stats_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the one-dimensional statistics in layers, from the name tables and pure functions on
// hand-made bins to a complete TStats1DItem. In the item tests myrefresh finds the plot by id
// through the layout, bins the overlay's gated events between the marker bounds and fills results.
// Calibration, compensation, scale and overlay are inputs read at each refresh, so a test changes
// one of them and refreshes the same item again. Results persist between refreshes, which lets a
// test see when a refresh leaves them alone.
TEST(StatsKinds, OneDimensionalNamesMapToCodes)
{
    // Lookup ignores case, and several spellings share one code, so going from name to code loses
    // the spelling.
    const struct
    {
        const char *name;
        TStats1DType kind;
    } cases[] = {
        {"Mean", s1d_Mean},          {"mEaN", s1d_Mean},           {"Geometric Mean", s1d_Mean},
        {"% of Total", s1d_PerTotal}, {"% of all cells", s1d_PerTotal}, {"5 %-ile", s1d_5ile},
        {"5%-ile", s1d_5ile},         {"95%-ile", s1d_95ile},       {"% of Gated", s1d_PerGated},
        {"FileName", s1d_Filename},   {"Low Bound", s1d_Low},       {"Nonsense", s1d_none},
        {"", s1d_none},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stats1DKindFromName(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(StatsKinds, EveryTitleMapsBackAndCodesWithoutTitleLeaveTheText)
{
    // The loop runs past the last titled code on purpose. The prefilled text tells a code without
    // title, such as 0, 23, 24 or 26, from one that writes its title.
    for (int kind = 0; kind < 40; ++kind) {
        QString title = QStringLiteral("untouched");
        stats1DNameFromKind(uint8_t(kind), title);
        const bool titled = kind >= 1 && kind <= 25 && kind != 23 && kind != 24;
        if (titled)
            EXPECT_EQ(stats1DKindFromName(title), kind) << title.toStdString();
        else
            EXPECT_EQ(title, QStringLiteral("untouched")) << kind;
    }
    QString t;
    stats1DNameFromKind(s1d_PerGated, t);
    EXPECT_EQ(t, QStringLiteral("% of gated cells"));
    // "5%-ile" and "5 %-ile" are both read, but only the spelling with the space is written.
    stats1DNameFromKind(s1d_5ile, t);
    EXPECT_EQ(t, QStringLiteral("5 %-ile"));
}

TEST(StatsKinds, TwoDimensionalNamesMapToKinds)
{
    EXPECT_EQ(stats2DKindFromName(QStringLiteral("Y mean")), s2d_ymean);
    EXPECT_EQ(stats2DKindFromName(QStringLiteral("Y Geometric Mean")), s2d_ymean);
    EXPECT_EQ(stats2DKindFromName(QStringLiteral("X MEAN")), s2d_xmean);
    EXPECT_EQ(stats2DKindFromName(QStringLiteral("Num of Events")), s2d_NumOfEvents);
    EXPECT_EQ(stats2DKindFromName(QStringLiteral("Perc of All")), s2D_PercOfAll);
    EXPECT_EQ(stats2DKindFromName(QStringLiteral("Region")), s2d_none);
    // Here the titled codes are 1 to 12 without a gap; 0 and 13 to 19 must leave the text as it
    // was.
    for (int kind = 0; kind < 20; ++kind) {
        QString title = QStringLiteral("untouched");
        stats2DNameFromKind(uint8_t(kind), title);
        if (kind >= 1 && kind <= 12)
            EXPECT_EQ(stats2DKindFromName(title), kind);
        else
            EXPECT_EQ(title, QStringLiteral("untouched"));
    }
}

TEST(Stats1DResults, ValuesAndTextsByCode)
{
    TStats1DResults r;
    r.PeakValue = 1234;
    r.GeoMean = 12.5;
    r.FileName = QStringLiteral("a.fcs");
    r.ParamNum = 3;
    QString text = QStringLiteral("old");
    r.GetStatText(s1d_PeakVal, text);
    EXPECT_EQ(text, QStringLiteral("1234"));
    // The mean code reads GeoMean, not ArithMean, which is why 12.5 was stored there.
    r.GetStatText(s1d_Mean, text);
    EXPECT_EQ(text, QStringLiteral("12.5"));
    // Code 23 has no text, so the 12.5 written by the call before it remains. The expectation
    // depends on this order of calls.
    r.GetStatText(23, text);
    EXPECT_EQ(text, QStringLiteral("12.5"));
    r.GetStatText(s1d_Filename, text);
    EXPECT_EQ(text, QStringLiteral("a.fcs"));

    QVariant v;
    // The variant's type follows the statistic: a whole number for the peak height, a double for a
    // mean, a string for a file name.
    r.GetStatValue(s1d_PeakVal, v);
    EXPECT_EQ(v.typeId(), QMetaType::Int);
    r.GetStatValue(s1d_paramNum, v);
    EXPECT_EQ(v.toInt(), 3);
    r.GetStatValue(s1d_Mean, v);
    EXPECT_EQ(v.typeId(), QMetaType::Double);
    r.GetStatValue(s1d_Filename, v);
    EXPECT_EQ(v.typeId(), QMetaType::QString);
    // An unknown code leaves the variant untouched, so it still holds the file name from the call
    // above.
    r.GetStatValue(30, v);
    EXPECT_EQ(v.toString(), QStringLiteral("a.fcs"));
}

// Scaling up, a marker channel covers a whole block of parameter channels. At 256 against 1024 the
// factor is 4, so 10..20 becomes 40..83: the low bound is 10 * 4 and the high bound is the last
// channel of block 20, 80 + 3. Scaling down, 41..83 becomes 10..20.
TEST(MarkerScaling, BoundsFollowTheParametersChannelCount)
{
    const struct
    {
        // Bounds are doubles because a marker may hold fractions or even NaN. A NaN or negative
        // low bound ends up as 0.
        double low, high;
        int32_t resolution, channels;
        TChannelBounds expected;
    } cases[] = {
        {0, 255, 256, 1024, {0, 1023}},   // the top channels stay inside the marker
        {10, 20, 256, 1024, {40, 83}},
        {10.9, 20.7, 256, 1024, {40, 83}}, // truncated first
        {0, 1023, 1024, 256, {0, 255}},
        {41, 83, 1024, 256, {10, 20}},     // rounding down
        {5, 9, 1024, 1024, {5, 9}},
        {5, 9, 0, 1024, {5, 9}},           // no resolution: taken as the parameter's
        {-3, 9, 1024, 1024, {0, 9}},
        {NAN, 9, 1024, 1024, {0, 9}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScaleMarkerBounds(c.low, c.high, c.resolution, c.channels), c.expected)
            << c.low << ".." << c.high << " at " << c.resolution << " on " << c.channels;
}

// Fills in 1024 channels when the caller gives no conversion. Tests that don't look at percentages
// leave gated and total at 0.
TStats1DResults Compute(const std::vector<int64_t> &bins, int32_t low = 0, THistogramConversion conv = {},
                        int64_t gated = 0, int64_t total = 0)
{
    if (conv.Channels == 0)
        conv.Channels = 1024;
    TStats1DResults r;
    ComputeHistogramStats(bins, low, conv, gated, total, r);
    return r;
}

TEST(HistogramStats, AllEventsInOneChannel)
{
    std::vector<int64_t> bins(100, 0);
    bins[42] = 500;
    const TStats1DResults r = Compute(bins, 0, {}, 1000, 2000);
    // With a single occupied channel every percentile threshold is reached there, and the spread,
    // hence CV and RCV, is 0.
    for (double p : {r.Pct5, r.Pct25, r.Median, r.Pct75, r.Pct95})
        EXPECT_EQ(p, 42);
    EXPECT_EQ(r.PeakChannel, 42);
    EXPECT_EQ(r.PeakValue, 500);
    EXPECT_EQ(r.NumEvents, 500);
    EXPECT_EQ(r.CV, 0);
    EXPECT_EQ(r.RCV, 0);
    EXPECT_EQ(r.GeoMean, 42);
    EXPECT_EQ(r.ArithMean, 42);
    EXPECT_DOUBLE_EQ(r.PercentGated, 50);
    EXPECT_DOUBLE_EQ(r.PercentTotal, 25);
}

TEST(HistogramStats, EmptyRangeGivesZerosAndTheLowBound)
{
    TStats1DResults r;
    r.PeakChannel = 77; // kept: an empty histogram has no peak
    // The bins start at channel 20, so percentiles without events fall back to 20 and not to 0.
    // Zero gated and total counts must give 0 percent instead of a division by zero.
    ComputeHistogramStats(std::vector<int64_t>(10, 0), 20, {1024}, 0, 0, r);
    EXPECT_EQ(r.NumEvents, 0);
    EXPECT_EQ(r.GeoMean, 0);
    EXPECT_EQ(r.ArithMean, 0);
    EXPECT_EQ(r.PercentGated, 0);
    EXPECT_EQ(r.PercentTotal, 0);
    for (double p : {r.Pct5, r.Pct25, r.Median, r.Pct75, r.Pct95})
        EXPECT_EQ(p, 20);
    EXPECT_EQ(r.CV, 0);
    EXPECT_EQ(r.RCV, 0);
    EXPECT_EQ(r.PeakValue, 0);
    EXPECT_EQ(r.PeakChannel, 77);

    // No bins at all behaves like bins without events: the median is the low bound.
    const TStats1DResults none = Compute({}, 5);
    EXPECT_EQ(none.Median, 5);
}

TEST(HistogramStats, KnownHistogram)
{
    // Channels 10..14 with counts 1, 2, 4, 2, 1: N 10, mean 12, variance 1.2.
    const TStats1DResults r = Compute({1, 2, 4, 2, 1}, 10, {}, 20, 40);
    EXPECT_EQ(r.NumEvents, 10);
    EXPECT_DOUBLE_EQ(r.GeoMean, 12);
    // The variance is the sum of squared deviations, 12, divided by N = 10 and not by N - 1.
    EXPECT_DOUBLE_EQ(r.CV, std::sqrt(1.2) / 12 * 100);
    // Thresholds ceil(0.5) = 1, ceil(2.5) = 3, 5, ceil(7.5) = 8, ceil(9.5) = 10.
    EXPECT_EQ(r.Pct5, 10);
    // A percentile is the first channel where the running count reaches its threshold. The running
    // counts are 1, 3, 7, 9, 10, so threshold 3 is met at channel 11, 5 at 12 and 8 at 13.
    EXPECT_EQ(r.Pct25, 11);
    EXPECT_EQ(r.Median, 12);
    EXPECT_EQ(r.Pct75, 13);
    EXPECT_EQ(r.Pct95, 14);
    // RCV is the distance between the quartiles over the median, times 75: 2 / 12 * 75 = 12.5.
    EXPECT_DOUBLE_EQ(r.RCV, (13.0 - 11.0) / 12.0 * 75);
    EXPECT_EQ(r.PeakValue, 4);
    EXPECT_EQ(r.PeakChannel, 12);
    EXPECT_DOUBLE_EQ(r.PercentGated, 50);
    EXPECT_DOUBLE_EQ(r.PercentTotal, 25);
}

TEST(HistogramStats, EqualPeaksGiveTheLowerChannelAndChannelZeroGivesCvZero)
{
    EXPECT_EQ(Compute({0, 5, 1, 5}).PeakChannel, 1);
    // All events in channel 0 make both mean and median 0. CV and RCV would divide by them, so 0
    // is expected instead.
    const TStats1DResults zero = Compute({9, 0, 0});
    EXPECT_EQ(zero.NumEvents, 9);
    EXPECT_EQ(zero.CV, 0);
    EXPECT_EQ(zero.RCV, 0);
}

TEST(HistogramStats, LogarithmicScaleConvertsMeansAndChannels)
{
    // 256 channels on four decades: f(x) = 10^(x / 64).
    THistogramConversion conv{256, scl_log4, true, true};
    std::vector<int64_t> bins(256, 0);
    bins[64] = 1;  // 10
    bins[128] = 1; // 100
    const TStats1DResults r = Compute(bins, 0, conv);
    // The two means differ on a logarithmic scale. GeoMean converts the mean channel 96 to 10^1.5,
    // about 31.6, while ArithMean averages the converted values, (10 + 100) / 2 = 55.
    EXPECT_NEAR(r.GeoMean, std::pow(10.0, 96.0 / 64), 1e-9); // f of the mean channel
    EXPECT_NEAR(r.ArithMean, 55, 1e-9);                      // the mean of f
    EXPECT_NEAR(r.Median, 10, 1e-9);
    EXPECT_NEAR(r.Pct95, 100, 1e-9);
    // Channels 64 and 128 tie with one event each; the lower one wins and is then converted to 10.
    EXPECT_NEAR(r.PeakChannel, 10, 1e-9);
    // CV and RCV stay on channels.
    EXPECT_NEAR(r.CV, 32.0 / 96 * 100, 1e-9);

    // A subtraction result keeps its channels but still averages f.
    conv.ConvertChannels = false;
    const TStats1DResults o = Compute(bins, 0, conv);
    EXPECT_EQ(o.GeoMean, 96);
    EXPECT_NEAR(o.ArithMean, 55, 1e-9);
    EXPECT_EQ(o.Median, 64);

    // No conversion: the arithmetic mean is the mean channel.
    const TStats1DResults lin = Compute(bins, 0, {256, scl_log4, false, true});
    // With the third field false nothing is converted, even though the fourth is true.
    EXPECT_EQ(lin.GeoMean, 96);
    EXPECT_EQ(lin.ArithMean, 96);
}

TEST(HistogramStats, BinningCountsOnlyMembersInsideTheBounds)
{
    const std::vector<uint16_t> values = {5, 6, 7, 5, 900, 6, 5, 4};
    // Event 1, the first 6, is taken out of the gate, so only the 6 at event 5 is counted. Values
    // 900 and 4 are gated but lie outside the three bins, and must be dropped without touching
    // memory beyond them.
    TEventBitSet gated(int64_t(values.size()), true);
    gated.Set(1, false);
    std::vector<int64_t> bins(3, 0); // channels 5..7
    // The 1 is the width code for 16-bit values, and 5 is the channel of the first bin.
    BinGatedEvents(gated, values.data(), 1, 5, bins);
    EXPECT_EQ(bins, (std::vector<int64_t>{3, 1, 1}));
}

// ---- the item ------------------------------------------------------------------------------

struct HistogramFixture : ::testing::Test
{
    // Wires a complete item without computing anything; each test adjusts the parts it needs and
    // then calls myrefresh. The 4096 events spread evenly over 1024 channels, so each channel of
    // parameter 1 holds exactly 4.
    HistogramFixture()
    {
        // Parameter 1: event e has channel e mod 1024; parameter 2 (logarithmic): channel 512.
        file = MakeTestFile({{1024, scl_lin}, {1024, scl_log4}}, 4096,
                            [](int32_t e, int32_t p) { return p == 0 ? e % 1024 : 512; });
        overlay = std::make_unique<TestFcsOverlay>(7, file.get(), 1);
        plot.Overlays.push_back({overlay.get(), nullptr});
        layout.plots.insert(plot.Id, &plot);
        item.Overlay.Fcs = overlay.get();
        // The item refers to its plot by id, and myrefresh looks that id up in the layout. The
        // plot must therefore be in layout.plots beforehand.
        item.PlotId = plot.Id;
        item.setOnLayout(&layout);
    }

    // The overlay, plot, layout and item keep plain pointers to one another, so the file and
    // overlay are declared first and destroyed last.
    std::unique_ptr<Tfcs> file;
    std::unique_ptr<TestFcsOverlay> overlay;
    TestHistogramPlot plot{11};
    FakeLayout layout;
    TStats1DItem item;
};

TEST_F(HistogramFixture, WholeHistogramDescriptiveFields)
{
    item.myrefresh();
    const TStats1DResults &r = item.results;
    // HistNum is the overlay's position in the plot counted from 1, not its id, which is 7.
    EXPECT_EQ(r.HistNum, 1);
    EXPECT_EQ(r.FileName, QStringLiteral("test.fcs"));
    EXPECT_EQ(r.ParamName, QStringLiteral("FL1"));
    EXPECT_EQ(r.ParamNum, 1);
    EXPECT_EQ(r.GateStr, QStringLiteral("None"));
    EXPECT_EQ(r.MarkerText, QStringLiteral("None"));
    EXPECT_EQ(r.LowBound, 0);
    EXPECT_EQ(r.HighBound, 1023);
    EXPECT_EQ(r.NumEvents, 4096);
    EXPECT_DOUBLE_EQ(r.PercentTotal, 100);
    // The mean of channels 0..1023 is 1023 / 2. All channels tie at 4 events, so the peak is the
    // lowest one, 0.
    EXPECT_DOUBLE_EQ(r.GeoMean, 511.5);
    EXPECT_EQ(r.PeakValue, 4);
    EXPECT_EQ(r.PeakChannel, 0);
}

TEST_F(HistogramFixture, MarkerAndGateRestrictTheCount)
{
    // Marker 3 at 256 channels over 0..63 is channels 0..255 of 1024.
    item.Marker = &plot.AddMarker(3, 0, 63, 256);
    // Since 1024 is even, odd events have odd channels. Inside the marker that leaves 128 odd
    // channels from 1 to 255 with 4 events each: 512 events with mean 128, out of 2048 gated and
    // 4096 in total.
    for (int64_t e = 0; e < 4096; e += 2)
        overlay->Gated.Set(e, false); // only odd events pass the gate
    // The formula supplies the reported gate text; the selection comes from the bits cleared
    // above.
    overlay->Formula = QStringLiteral("1");
    item.myrefresh();
    const TStats1DResults &r = item.results;
    EXPECT_EQ(r.MarkerText, QStringLiteral("3"));
    EXPECT_EQ(r.LowBound, 0);
    EXPECT_EQ(r.HighBound, 255);
    EXPECT_EQ(r.GateStr, QStringLiteral("1"));
    EXPECT_EQ(r.NumEvents, 4 * 128);
    EXPECT_DOUBLE_EQ(r.PercentGated, 100.0 * 512 / 2048);
    EXPECT_DOUBLE_EQ(r.PercentTotal, 100.0 * 512 / 4096);
    EXPECT_DOUBLE_EQ(r.GeoMean, 128);
}

TEST_F(HistogramFixture, LogPlotOfLinearParameterConvertsNothingButLogParameterDoes)
{
    // A logarithmic plot scale alone must not convert: parameter 1 is linear, so its channels
    // already are its values.
    item.Scale = scl_log4;
    item.myrefresh();
    EXPECT_DOUBLE_EQ(item.results.GeoMean, 511.5);
    EXPECT_DOUBLE_EQ(item.results.ArithMean, 511.5);

    // Parameter 2 is logarithmic and has all its events at channel 512, so both means and the
    // median convert to the same value and the CV is 0.
    overlay->XParam = 2;
    item.myrefresh();
    EXPECT_NEAR(item.results.GeoMean, 100, 1e-9); // 10^(512 / 256)
    EXPECT_NEAR(item.results.ArithMean, 100, 1e-9);
    EXPECT_NEAR(item.results.Median, 100, 1e-9);
    EXPECT_EQ(item.results.CV, 0);
}

TEST_F(HistogramFixture, CompensatedValuesAreBinned)
{
    TestCompensation comp;
    // Each value is raised by 1 before binning, so the 4 events at channel 1023 leave the range of
    // 0..1023.
    comp.Offset = 1;
    overlay->Compensation = &comp;
    overlay->CompensationId = 4;
    item.myrefresh();
    // Channel 1023 + 1 falls outside the histogram.
    EXPECT_EQ(item.results.NumEvents, 4096 - 4);
    // The refresh also records the id and stamp of the compensation it used.
    EXPECT_EQ(item.Dependencies.CompensationId, 4);
    EXPECT_EQ(item.Dependencies.CompensationStamp, 1);
}

TEST_F(HistogramFixture, CalibrationConvertsMeansPercentilesAndPeak)
{
    TChannelCalibrationColl calibrations;
    // This calibration halves a channel: slope 1, intercept 0 and ratio 2 give Convert(x) = x / 2
    // for x of 1 or more.
    const TChannelCalibrationItem *c = &AddTestCalibration(calibrations, 1, 1, 0, 2);
    item.Calibrations = &calibrations;
    item.myrefresh();
    EXPECT_DOUBLE_EQ(item.results.GeoMean, 511.5 / 2);
    // ArithMean is the converted mean channel too. Averaging converted channels would come out
    // slightly higher, because Convert(0) is 0.5 and not 0.
    EXPECT_DOUBLE_EQ(item.results.ArithMean, 511.5 / 2);
    // The threshold is 2048 of 4096 events; channels 0..511 hold 512 * 4 = 2048, so the median
    // channel is 511.
    EXPECT_DOUBLE_EQ(item.results.Median, c->Convert(511));
    EXPECT_DOUBLE_EQ(item.results.PeakChannel, c->Convert(0));
    EXPECT_TRUE(item.Dependencies.XCalibration.Used);
}

TEST_F(HistogramFixture, UncorrelatedFileTakesTheStoredHistogram)
{
    // A histogram file: channel x of parameter 1 is stored as event x + 1.
    auto hist = MakeTestFile({{8, scl_lin}}, 8, [](int32_t e, int32_t) { return e == 3 ? 10 : 1; });
    hist->Mode = fm_Uncorrelated;
    overlay->File = hist.get();
    item.myrefresh();
    // The stored values are counts, not channels: seven entries of 1 and one of 10 make 17 events.
    EXPECT_EQ(item.results.NumEvents, 17);
    EXPECT_EQ(item.results.PeakChannel, 3);
    // The divisor is the 8 stored entries, not the 17 events they stand for, so the percentage
    // exceeds 100.
    EXPECT_DOUBLE_EQ(item.results.PercentGated, 17.0 / 8 * 100);
}

TEST_F(HistogramFixture, HugeRangeKeywordAllocatesOnlyWhatTheDataHold)
{
    file->Keywords[0] = QStringLiteral("$P1R=2147483647");
    item.myrefresh(); // 16-bit values: at most 65536 bins, not 2^31
    // The reported bound still follows the keyword, range minus 1, although far fewer bins are
    // held.
    EXPECT_EQ(item.results.HighBound, 2147483646);
    EXPECT_EQ(item.results.NumEvents, 4096);
}

TEST_F(HistogramFixture, OvertonResultTakesItsData)
{
    TestOvertonOverlay overton;
    overton.Id = 9;
    overton.Range = 4;
    // Fractional counts are truncated to 1, 3, 0, 2. That gives 6 events, half of the total of 12,
    // whereas rounding would give 7.
    overton.Data = {1.7, 3.2, 0, 2};
    overton.ResultTotal = 12;
    plot.Overlays.push_back({nullptr, &overton});
    TStats1DItem o;
    o.Overlay.Overton = &overton;
    o.PlotId = plot.Id;
    o.setOnLayout(&layout);
    o.myrefresh();
    EXPECT_EQ(o.results.HistNum, 2);
    EXPECT_EQ(o.results.ParamName, QStringLiteral("Overton"));
    EXPECT_EQ(o.results.FileName, QStringLiteral("subtraction"));
    EXPECT_EQ(o.results.GateStr, QStringLiteral("n/a"));
    EXPECT_EQ(o.results.ParamNum, 0);
    EXPECT_EQ(o.results.NumEvents, 6);
    EXPECT_DOUBLE_EQ(o.results.PercentGated, 100);
    EXPECT_DOUBLE_EQ(o.results.PercentTotal, 50);
    EXPECT_EQ(o.results.PeakChannel, 1);

    // On a log plot of a log parameter the mean of f is taken, the channels stay channels.
    overton.ParmScale = scl_log4;
    o.Scale = scl_log4;
    o.myrefresh();
    // Four channels on four decades make f(x) = 10^x, so the sum is 1 * 1 + 3 * 10 + 2 * 1000.
    // GeoMean stays the plain mean channel, (0 + 3 + 6) / 6.
    EXPECT_NEAR(o.results.ArithMean, (1 + 3 * std::pow(10.0, 1.0) + 2 * std::pow(10.0, 3.0)) / 6, 1e-9);
    EXPECT_DOUBLE_EQ(o.results.GeoMean, 9.0 / 6);
    EXPECT_EQ(o.results.Median, 1);
}

TEST_F(HistogramFixture, Failures)
{
    // This item has neither overlay nor layout; the message shows that the overlay is checked
    // first.
    TStats1DItem bare;
    try {
        bare.myrefresh();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TStats1DRegionItem.myrefresh called before Overlay property was set"));
    }
    item.PlotId = 99;
    try {
        item.myrefresh();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Could not find Plot 99  for statistics calculation"));
    }
    // The layout is passed as a QObject, so a wrong type is detected only at run time, when it is
    // set.
    QObject notALayout;
    try {
        item.setOnLayout(&notALayout);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid layout passed to TStats1DItem.setOnLayout"));
    }
}

TEST_F(HistogramFixture, OverlayWithoutFileKeepsResults)
{
    item.myrefresh();
    overlay->File = nullptr;
    // The first refresh left 4096 here. Overwriting it with 1 shows that a refresh without a file
    // returns before writing results.
    item.results.NumEvents = 1;
    item.myrefresh();
    EXPECT_EQ(item.results.NumEvents, 1);
}

} // namespace
