// Pictures of plots of a real file, compared with committed goldens (400 x 300, Liberation
// Sans). Regenerate with scripts/regenerate-chart-goldens.sh and look at each image.

#include "plot_fixture.h"

#include "platform/chart/chart.h"

namespace {

// Parameter numbers count from 1, as AddOverlay expects.
constexpr int32_t kFSC = 1, kSSC = 2, kFL1 = 3, kFL2 = 4;

class PlotGolden : public PlotFixture
{
};

// FL1-H of the sample on four decades, filled, and the control's FL1-H dashed over it.
TEST_F(PlotGolden, HistogramOnFourDecadesWithAControlOverlay)
{
    auto plot = NewHistogram();
    plot->plotOptionsFcs.Setxscale(scl_log4);
    // A copy, changed and handed back whole through the setter.
    TPlotOptionsFcs1D options = plot->plotOptionsFcs1D;
    options.fillArea = true;
    plot->SetplotOptionsFcs1D(options);
    AddOverlay(*plot, Data1File(), kFL1);
    plot->GetOverlay(0)->color = 0xC08040;
    // Filling is on only while the first overlay is added. Moving this below the second AddOverlay
    // would leave it on for the control too, which is meant to be a dashed line.
    options.fillArea = false;
    plot->SetplotOptionsFcs1D(options);
    AddOverlay(*plot, ControlFile(), kFL1);
    plot->GetOverlay(1)->lineType = psDash;
    plot->GetOverlay(1)->color = 0x0000C0;
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*plot), QStringLiteral("histogram_log4")));
}

TEST_F(PlotGolden, HistogramLinearAndOnThreeDecades)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFSC);
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*plot), QStringLiteral("histogram_linear")));
    // The same plot is painted again, so this also checks that a new scale reaches an overlay that
    // was added and drawn on the linear one.
    plot->plotOptionsFcs.Setxscale(scl_log3);
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*plot), QStringLiteral("histogram_log3")));
}

TEST_F(PlotGolden, HistogramWithACalibratedAxis)
{
    // The fixture's layout already points to this collection, so filling in the new entry is
    // enough. It is done before the plot is made and painted.
    TChannelCalibrationItem &c = *calibrations.Add();
    c.forParm = kFL1;
    c.slope = 1.1;
    c.intercept = 0.2;
    c.pRatio = 1;
    c.useMe = true;
    auto plot = NewHistogram();
    plot->plotOptionsFcs.Setxscale(scl_log4);
    AddOverlay(*plot, Data1File(), kFL1);
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*plot), QStringLiteral("histogram_calibrated")));
}

TEST_F(PlotGolden, DotPlot)
{
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*plot), QStringLiteral("dot_256")));
}

TEST_F(PlotGolden, DensityAndContour)
{
    auto density = NewPlot2D(dt_Density);
    density->plotOptionsFcs.Setxscale(scl_log4);
    density->plotOptionsFcs.Setyscale(scl_log4);
    AddOverlay(*density, Data1File(), kFL1, kFL2);
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*density), QStringLiteral("density_128")));

    // The density plot is still alive under the default id 2, so this one takes 3 to have its own
    // entry in the layout.
    auto contour = NewPlot2D(dt_Contour, 3);
    contour->plotOptionsFcs.Setxscale(scl_log4);
    contour->plotOptionsFcs.Setyscale(scl_log4);
    AddOverlay(*contour, Data1File(), kFL1, kFL2);
    contour->GetOverlay(0)->SetSmoothing(2);
    // Smoothing was changed on the overlay after it was added, so the contents are updated before
    // the picture is taken.
    contour->UpdateContents();
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*contour), QStringLiteral("contour_64")));
}

TEST_F(PlotGolden, ColourDotWithTwoGates)
{
    // The two gates overlap: the rectangle's corner at (60, 90) lies inside the ellipse, which is
    // centred on (45, 110) with half-axes 30 and 55. An event can therefore belong to both.
    AddRectangleGate(1, kFSC, kSSC, TRect::FromLTRB(60, 20, 140, 90), 0x0000FF, QStringLiteral("lymphocytes"));
    AddEllipseGate(2, kFSC, kSSC, TRect::FromLTRB(15, 55, 75, 165), 0x00A000, QStringLiteral("granulocytes"));
    auto plot = NewPlot2D(dt_ColorDot);
    // A fixed seed, set before the data is added, keeps the plot's random choices the same in
    // every run; otherwise the picture could not be compared with a golden.
    plot->SetRandomSeed(7);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    plot->GetOverlay(0)->color = 0x808080;
    // ShowGate takes the numbers given to the gates above, so the gates have to exist first.
    plot->ShowGate(1);
    plot->ShowGate(2);
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*plot), QStringLiteral("colour_dot")));
}

TEST_F(PlotGolden, Surface)
{
    auto plot = NewPlot2D(dt_Surface);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    EXPECT_TRUE(MatchesPlotGolden(RenderPlot(*plot), QStringLiteral("surface_32")));
}

} // namespace
