// Channel calibration: the fit, the conversion, the collection and its stream.

#include "analysis/statistics/calibration.h"
#include "support/fake_layout.h"
#include "support/stats_fakes.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks channel calibration from the bare line fit up to a fit over measured bead peaks. A fit
// yields slope and intercept, Convert inverts that line on logarithms and divides by pRatio, and
// the collection picks the item that applies to a parameter. RegressionFixture joins file,
// overlay, plot and layout by raw pointers, so that calcRegression can reach the events through
// the item's layout and histogram id. The tests also pin down which fields survive a stream, which
// survive Assign, and that a failed regression leaves the earlier slope alone.
TEST(LeastSquares, FitsALineAndItsCorrelation)
{
    double slope = 9, intercept = 9;
    LeastSquaresFit({1, 2, 3}, {1, 3, 5}, slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 2);
    EXPECT_DOUBLE_EQ(intercept, -1);
    EXPECT_DOUBLE_EQ(PearsonCorrelation({1, 2, 3}, {1, 3, 5}), 1);
    EXPECT_DOUBLE_EQ(PearsonCorrelation({1, 2, 3}, {5, 3, 1}), -1);

    // With one x for all points the slope has no defined value. The outputs are then overwritten
    // with 0 instead of keeping the 2 and -1 of the fit above.
    LeastSquaresFit({2, 2, 2}, {1, 3, 5}, slope, intercept);
    EXPECT_EQ(slope, 0);
    EXPECT_EQ(intercept, 0);
    EXPECT_EQ(PearsonCorrelation({2, 2, 2}, {1, 3, 5}), 0);

    try {
        LeastSquaresFit({1, 2}, {1}, slope, intercept);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("arrays must be equal length for Least Squares Fitting"));
    }
}

// Convert computes 10^((log10(x) - intercept) / slope) / pRatio. For 1000 that is 10^((3 - 0.5) /
// 2) / 4, about 4.45. Inputs 0 and -5 have no logarithm and count as log10 = 0, about 0.14 here.
TEST(ChannelCalibration, Convert)
{
    TChannelCalibrationItem c;
    c.slope = 2;
    c.intercept = 0.5;
    c.pRatio = 4;
    EXPECT_DOUBLE_EQ(c.Convert(0), std::pow(10.0, -0.5 / 2) / 4);
    EXPECT_DOUBLE_EQ(c.Convert(1000), std::pow(10.0, (3 - 0.5) / 2) / 4);
    EXPECT_DOUBLE_EQ(c.Convert(-5), c.Convert(0));
    c.slope = 0; // a fit through points of one x has no conversion
    EXPECT_EQ(c.Convert(10), 0);
    // The slope becomes usable again, so the 0 expected below can come only from pRatio.
    c.slope = 1;
    c.pRatio = 0;
    EXPECT_EQ(c.Convert(10), 0);
}

TEST(ChannelCalibration, CollectionLookups)
{
    TChannelCalibrationColl coll;
    EXPECT_FALSE(coll.InUseFor(1));
    TChannelCalibrationItem *a = coll.Add();
    a->forParm = 3;
    TChannelCalibrationItem *b = coll.Add();
    b->forParm = 3;
    b->useMe = true;
    EXPECT_EQ(coll.FindForParm(3), a);
    EXPECT_FALSE(coll.InUseFor(3)); // the first for the parameter decides
    a->useMe = true;
    EXPECT_TRUE(coll.InUseFor(3));
    EXPECT_FALSE(coll.InUseFor(4));
    EXPECT_EQ(coll.FindForParm(4), nullptr);

    // The copy owns items of its own: the pointers differ while the useMe and forParm values carry
    // over.
    TChannelCalibrationColl copy(coll);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.GetItem(0), a);
    EXPECT_TRUE(copy.InUseFor(3));
}

// The histogram id and the points are set before writing so that finding them empty afterwards
// proves they were left out. The fit itself must come back bit for bit, since the doubles are
// compared with EXPECT_EQ.
TEST(ChannelCalibration, StreamKeepsTheFitButNotThePoints)
{
    TChannelCalibrationWrapper w;
    TChannelCalibrationItem *c = w.ccColl.Add();
    c->SetHistogramId(12);
    c->SetRegressionPoints({{0, 100}, {1, 1000}});
    c->OverlayNum = 2;
    c->slope = 1.25;
    c->intercept = -0.75;
    c->Correlation = 0.99;
    c->scale = scl_log3;
    c->pRatio = 3.5;
    c->useMe = true;
    c->forParm = 4;
    c->numOfDecades = 4.5f;
    const QByteArray bytes = ComponentStreamBytes(w);

    TChannelCalibrationWrapper back;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(buffer, back);
    ASSERT_EQ(back.ccColl.Count(), 1);
    const TChannelCalibrationItem *r = back.ccColl.GetItem(0);
    EXPECT_EQ(r->Histogram(), 0);
    EXPECT_TRUE(r->RegressionPoints().isEmpty());
    EXPECT_EQ(r->OverlayNum, 2);
    EXPECT_EQ(r->slope, 1.25);
    EXPECT_EQ(r->intercept, -0.75);
    EXPECT_EQ(r->Correlation, 0.99);
    EXPECT_EQ(r->scale, scl_log3);
    EXPECT_EQ(r->pRatio, 3.5);
    EXPECT_TRUE(r->useMe);
    EXPECT_EQ(r->forParm, 4);
    EXPECT_EQ(r->numOfDecades, 4.5f);
    EXPECT_DOUBLE_EQ(r->Convert(500), c->Convert(500));
}

// Unlike the stream, Assign also carries the histogram id and the regression points.
TEST(ChannelCalibration, AssignCopiesEverything)
{
    TChannelCalibrationItem a, b;
    a.SetHistogramId(5);
    a.SetRegressionPoints({{2, 7}});
    a.slope = 3;
    a.numOfDecades = 2;
    a.forParm = 6;
    b.Assign(a);
    EXPECT_EQ(b.Histogram(), 5);
    EXPECT_EQ(b.RegressionPoints(), a.RegressionPoints());
    EXPECT_EQ(b.slope, 3);
    EXPECT_EQ(b.numOfDecades, 2);
    EXPECT_EQ(b.forParm, 6);
}

struct RegressionFixture : ::testing::Test
{
    RegressionFixture()
    {
        // Logarithmic parameter of 1024 channels (f(x) = 10^(x / 256)): three bead
        // populations at channels 256, 512 and 768, that is 10, 100 and 1000.
        file = MakeTestFile({{1024, scl_log4}}, 300, [](int32_t e, int32_t) { return 256 * (1 + e / 100); });
        overlay = std::make_unique<TestFcsOverlay>(1, file.get(), 1);
        plot.Overlays.push_back({overlay.get(), nullptr});
        // Each marker encloses just one population: 256 lies in 200..300, 512 in 500..520 and 768
        // in 700..800.
        plot.AddMarker(1, 200, 300, 1024);
        plot.AddMarker(2, 500, 520, 1024);
        plot.AddMarker(3, 700, 800, 1024);
        layout.plots.insert(plot.Id, &plot);
        item.SetHistogram(&plot);
        item.Layout = &layout;
        item.forParm = 1;
        item.pRatio = 1;
    }

    // Members are destroyed in reverse order, so the file and the overlay outlive the plot, layout
    // and item that point to them.
    std::unique_ptr<Tfcs> file;
    std::unique_ptr<TestFcsOverlay> overlay;
    TestHistogramPlot plot{8};
    FakeLayout layout;
    TChannelCalibrationItem item;
};

TEST_F(RegressionFixture, FitsTheBeadsKnownValues)
{
    // Known values half the measured ones: log10(measured) = log10(known) + log10(2).
    item.SetRegressionPoints({{0, 5}, {1, 50}, {2, 500}});
    // The fit runs over (log10 known, log10 measured), here (0.699, 1), (1.699, 2) and (2.699, 3).
    // Convert(100) then gives 10^(2 - 0.301) = 50.
    item.calcRegression();
    EXPECT_NEAR(item.slope, 1, 1e-9);
    EXPECT_NEAR(item.intercept, std::log10(2.0), 1e-9);
    EXPECT_NEAR(item.Correlation, 1, 1e-9);
    EXPECT_NEAR(item.Convert(100), 50, 1e-6);
    // A logarithmic bead parameter spans 10000: log10(5000 / 0.5) decades.
    EXPECT_NEAR(item.numOfDecades, 4, 1e-5);
    EXPECT_EQ(item.Histogram(), 8);
}

TEST_F(RegressionFixture, Failures)
{
    QObject notAPlot;
    try {
        item.SetHistogram(&notAPlot);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Must pass tPlot1DFcsCoreForm to the ChannelCalibrationItem histogram property"));
    }
    item.SetHistogramId(99);
    try {
        item.calcRegression();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Count not find IContainer in TChannelCalibrationItem.calcRegression"));
    }
    // The id goes back to 8 so that the plot is found again and the overlay's kind is what fails.
    TestOvertonOverlay overton;
    plot.Overlays[0] = {nullptr, &overton};
    item.SetHistogramId(8);
    try {
        item.calcRegression();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create a calibration from a non Fcs Overlay"));
    }
    plot.Overlays[0] = {overlay.get(), nullptr};
    // The 7 is a marker value: point 0 could be resolved, so a fit written before point 9 fails
    // would show here.
    item.slope = 7;
    item.SetRegressionPoints({{0, 5}, {9, 50}}); // no marker 9: the earlier fit stays
    EXPECT_THROW(item.calcRegression(), Exception);
    EXPECT_EQ(item.slope, 7);
}

} // namespace
