// The plots' rules: fonts at a zoom, the axis-title hit test, colours of new overlays,
// normalisation, which series make the legend, density and contour colours, colour dots,
// gates on 2D plots, the defaults of a new 2D plot and the version-1 mapping.

#include "plot_fixture.h"

#include "document/undo_plot_collection.h"
#include "foundation/palette.h"
#include "foundation/value_conversions.h"
#include "platform/chart/area_series.h"
#include "platform/chart/chart.h"
#include "platform/chart/contour_series.h"
#include "platform/chart/point_series.h"
#include "platform/chart/surface_series.h"

namespace {

// Test cases that build histograms and 2D plots, mostly through the shared fixture, and check what
// their options, overlays and gates turn into. The usual path is to copy an option record from the
// plot, change the copy, hand it back through its setter, add overlays and call RenderPlot. The
// outcome is then read from the chart object: its series, legend entries, axes and fonts. Gates
// are checked as points in bins and as regions with handles. Order matters in many cases, because
// an overlay takes over options when it is added and the chart's series follow only at a rebuild.
constexpr int32_t kFSC = 1, kSSC = 2, kFL1 = 3, kFL2 = 4, kFL3 = 5;

// ---- fonts and the axis titles ---------------------------------------------------------------

TEST(PlotFonts, SizesScaleWithTheZoomTruncated)
{
    struct Case
    {
        int size, zoom, expected;
    };
    // The result is size x zoom / 100 with the fraction dropped: 8 at 33 gives 2.64 and so 2, 9 at
    // 50 gives 4.5 and so 4. There is no lower limit, so 8 at 5 becomes 0.
    for (const Case &c : {Case{10, 150, 15}, Case{8, 33, 2}, Case{8, 100, 8}, Case{9, 50, 4}, Case{8, 5, 0}})
        EXPECT_EQ(Tplotcoreform::ZoomedFontSize(c.size, c.zoom), c.expected) << c.size << " at " << c.zoom;
}

TEST_F(PlotFixture, ChartFontsFollowTheZoom)
{
    auto plot = NewHistogram();
    // The record is edited as a copy and handed back through the setter, which is the step that
    // brings the new sizes to the plot.
    TPlotOptionsBasic basic = plot->plotOptionsBasic;
    basic.headTitleOptions.font.SetSize(10);
    basic.legendOptions.font.SetSize(8);
    basic.bottomAxisOptions.labelFont.SetSize(12);
    plot->SetplotOptionsBasic(basic);
    plot->Setzoom(150);
    EXPECT_EQ(plot->Chart().Title.Font.pointSize(), 15);
    EXPECT_EQ(plot->Chart().BottomAxis.LabelsFont.pointSize(), 18);
    // The second zoom starts again from the stored sizes, not from the scaled ones. The title's 10
    // at 33 % gives 3; taken from the 15 points of the previous zoom it would give 4.
    plot->Setzoom(33);
    EXPECT_EQ(plot->Chart().Legend.Font.pointSize(), 2);
    EXPECT_EQ(plot->Chart().Title.Font.pointSize(), 3);
}

// Checks the hit test around the chart rectangle, where 1 stands for the title below it, 2 for the
// title to its left and 0 for no hit.
TEST_F(PlotFixture, AxisTitleHitsAreStrictlyInsideTheMiddleHalves)
{
    auto plot = NewHistogram();
    // The chart rectangle depends on the layout, so the layout is made before the rectangle is
    // read; nothing needs to be painted for it.
    plot->LayoutChart();
    const TRect r = plot->GetChartRect();
    // Guards the cases below: with a width over 40 a quarter is at least 10 pixels, so points one
    // pixel apart at a limit fall clearly on its two sides.
    ASSERT_GT(r.Width(), 40);
    const int w = r.Width() / 4, h = r.Height() / 4;
    const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
    struct Case
    {
        TPoint point;
        int expected;
    };
    // Limits belong to the outside. Below the chart, Bottom itself misses and Bottom + 1 hits;
    // along the axis, Left + w misses and Left + w + 1 hits, and Right - w misses again. The left
    // title follows the same rule with Left, Top + h and Bottom - h. A point inside the chart hits
    // neither title.
    for (const Case &c : {Case{{midX, r.Bottom + 1}, 1}, Case{{midX, r.Bottom}, 0}, Case{{r.Left + w, r.Bottom + 5}, 0},
                          Case{{r.Left + w + 1, r.Bottom + 5}, 1}, Case{{r.Right - w, r.Bottom + 5}, 0},
                          Case{{r.Left - 1, midY}, 2}, Case{{r.Left, midY}, 0}, Case{{r.Left - 5, r.Top + h}, 0},
                          Case{{r.Left - 5, r.Top + h + 1}, 2}, Case{{r.Left - 5, r.Bottom - h}, 0},
                          Case{{midX, midY}, 0}})
        EXPECT_EQ(plot->HitAxisTitle(c.point), c.expected) << c.point.X << "," << c.point.Y;
}

// ---- overlays --------------------------------------------------------------------------------

std::unique_ptr<T1DFcsOverlay> ColouredOverlay(TColor color)
{
    auto overlay = std::make_unique<T1DFcsOverlay>();
    overlay->color = color;
    return overlay;
}

// One pass over the list: a replacement colour is compared only with the overlays after the
// one that caused it.
TEST_F(PlotFixture, ANewOverlayColourMovesOnPastClashes)
{
    // TColor holds blue in the high byte and red in the low one, so 0x0000FF is red and 0x00FFFF
    // is yellow.
    const TColor red = 0x0000FF, blue = 0xFF0000, purple = 0x800080, yellow = 0x00FFFF;
    struct Case
    {
        std::vector<TColor> existing;
        TColor added, expected;
    };
    // In the second case red meets red and becomes purple, then meets purple and becomes yellow.
    // In the third, purple is passed while the new colour is still red; the clash with red comes
    // after it, so the result is purple and equals the first overlay's colour. Blue alone causes
    // no clash, and red stays.
    for (const Case &c : {Case{{red, blue}, red, purple}, Case{{red, purple}, red, yellow},
                          Case{{purple, red}, red, purple}, Case{{blue}, red, red}}) {
        auto plot = NewHistogram();
        bool changed = false;
        for (TColor colour : c.existing)
            plot->addoverlay(ColouredOverlay(colour), changed, nullptr, false);
        // The existing overlays go through the same call; their colours differ from one another,
        // so they keep them and the list is as the case states.
        plot->addoverlay(ColouredOverlay(c.added), changed, nullptr, false);
        EXPECT_EQ(plot->GetOverlay(plot->GetOverlayCount() - 1)->color, c.expected);
    }
}

// Covers the limits of the overlay list: reading and deleting past its end, an undo item of the
// wrong class, and a 2D plot that has no overlay yet.
TEST_F(PlotFixture, OverlayListGuards)
{
    auto plot = NewHistogram();
    bool changed = false;
    plot->addoverlay(ColouredOverlay(0), changed, nullptr, false);
    EXPECT_TRUE(changed) << "the overlay took the plot's user options and resolution";
    // Identifiers start at 1 while positions start at 0, so the two must not be mixed up.
    EXPECT_EQ(plot->GetOverlay(0)->InternalID, 1);
    try {
        plot->GetOverlay(1);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TPlotFrame1D.getoverlay: attempted to access invalid overlay"));
    }
    try {
        // The last number in the message is the highest valid position, not the count: with one
        // overlay in the list it reads "of 0".
        plot->deleteoverlay(1);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid delete in deleteoverlay. Cannot delete item 1 of 0"));
    }
    // A plain collection is not the undo class that the plot works with. The refusal has to come
    // before the overlay is put into the list, which the unchanged count shows.
    TundoCollection plain;
    EXPECT_THROW(plot->addoverlay(ColouredOverlay(0), changed, &plain, false), Exception);
    EXPECT_EQ(plot->GetOverlayCount(), 1) << "a wrong undo item changes nothing";
    plot->deleteoverlay(0);
    EXPECT_EQ(plot->GetOverlayCount(), 0);

    auto plot2 = NewPlot2D(dt_Dot);
    EXPECT_THROW(plot2->GetOverlay(0), Exception);
    // On an empty plot GetOverlay throws, while GetFirstOverlay answers with null, so callers of
    // the latter have to test the result.
    EXPECT_EQ(plot2->GetFirstOverlay(), nullptr);
}

// Adds up the bins as they are held after rendering, so the sum shows whether the values were
// scaled.
double SumOf(const T1DOverlay &overlay)
{
    double sum = 0;
    for (const T1DItem &item : overlay.Items)
        sum += item.value;
    return sum;
}

TEST_F(PlotFixture, NormalisationScalesToTheReferenceOverlay)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    AddOverlay(*plot, ControlFile(), kFL1);
    // One plot goes through all the references in turn. After 0 and 1 have scaled an overlay, the
    // values 2, -1 and -5, which name no overlay here, must also take that scaling away again.
    for (int32_t reference : {0, 1, 2, -1, -5}) {
        TPlotOptionsFcs1D options = plot->plotOptionsFcs1D;
        options.Normalise = reference;
        plot->SetplotOptionsFcs1D(options);
        RenderPlot(*plot);
        T1DOverlay &a = *plot->GetOverlay(0), &b = *plot->GetOverlay(1);
        if (reference == 0 || reference == 1) {
            // The reference keeps its own counts and reports -1, meaning not normalised. The other
            // overlay reports the reference's Total as its target, and its scaled bins add up to
            // that total.
            T1DOverlay &ref = reference == 0 ? a : b, &other = reference == 0 ? b : a;
            EXPECT_EQ(ref.GetNormalize(), -1);
            EXPECT_EQ(other.GetNormalize(), ref.Total);
            // Scaled bins are fractions, so their sum is compared within one event and not
            // exactly.
            EXPECT_NEAR(SumOf(other), double(ref.Total), 1.0);
        } else {
            // Without a valid reference neither overlay is normalised, and the bins of b add up to
            // its own Total again.
            EXPECT_EQ(a.GetNormalize(), -1) << reference;
            EXPECT_EQ(b.GetNormalize(), -1) << reference;
            EXPECT_DOUBLE_EQ(SumOf(b), double(b.Total));
        }
    }
}

// A filled overlay in 2D view: an area behind its line, only the area in the legend, fills
// in front of the series list; in 3D only the area, with its own points.
TEST_F(PlotFixture, LegendShowsTheAreaOfAFilledOverlay)
{
    for (bool view3D : {false, true}) {
        auto plot = NewHistogram();
        TPlotOptionsBasic basic = plot->plotOptionsBasic;
        basic.threeDOptions.view3D = view3D;
        plot->SetplotOptionsBasic(basic);
        // This overlay is added before fillArea is set and stays a plain line. Only the overlay
        // added after the setter becomes filled, so the order of these steps makes the case.
        AddOverlay(*plot, ControlFile(), kFL1);
        TPlotOptionsFcs1D options = plot->plotOptionsFcs1D;
        options.fillArea = true;
        plot->SetplotOptionsFcs1D(options);
        AddOverlay(*plot, Data1File(), kFL1);
        RenderPlot(*plot);
        const chart::TChart &chart = plot->Chart();
        const auto entries = chart.LegendEntries();
        ASSERT_EQ(entries.size(), 2u);
        // The legend follows the series: the fill moved in front of the control's line.
        EXPECT_EQ(entries[view3D ? 1 : 0]->Title, QStringLiteral("gml2_set1__data1.fcs"));
        EXPECT_EQ(entries[view3D ? 0 : 1]->Title, QStringLiteral("060909.002"));
        EXPECT_TRUE(dynamic_cast<const chart::TAreaSeries *>(entries[view3D ? 1 : 0]));
        // In 2D there are three series: the fill, the control's line and the line of the filled
        // overlay. In 3D the filled overlay has no line of its own, which leaves two.
        ASSERT_EQ(chart.SeriesCount(), view3D ? 2u : 3u);
        if (!view3D) {
            const auto *area = dynamic_cast<const chart::TAreaSeries *>(&chart.Series(0));
            ASSERT_TRUE(area) << "fills are painted first";
            // In 2D the area takes its points from another series through DataSource, and its
            // count still has to cover the 1024 channels.
            ASSERT_TRUE(area->DataSource);
            EXPECT_EQ(area->Count(), 1024u);
        } else {
            // No reordering takes place in 3D, so the area stands second, in the order in which
            // the overlays were added.
            const auto *area = dynamic_cast<const chart::TAreaSeries *>(&chart.Series(1));
            ASSERT_TRUE(area);
            EXPECT_EQ(area->DataSource, nullptr);
            EXPECT_EQ(area->Count(), 1024u);
        }
    }
}

TEST_F(PlotFixture, APlotWithoutShownOverlaysHasNoSeries)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    // The field is written directly and does not tell the plot, so UpdateContents has to ask for
    // the rebuild before rendering.
    plot->GetOverlay(0)->showme = false;
    plot->UpdateContents();
    RenderPlot(*plot);
    EXPECT_EQ(plot->Chart().SeriesCount(), 0u);
    // With no series to measure, the left axis ends at 0 and keeps nothing of an earlier range.
    EXPECT_DOUBLE_EQ(plot->Chart().LeftAxis.Maximum, 0);
}

// ---- density and contour colours --------------------------------------------------------------

// A density plot built from the given cells (the overlay's binning is bypassed).
void Rebuild(TPlot2dFcsCoreForm &plot, const T2DItemList &cells)
{
    // Rendering comes first so that the overlay's pending binning is over before its cells are
    // replaced. RebuildContents then works from the given cells.
    RenderPlot(plot);
    plot.GetOverlay(0)->Items = cells;
    plot.RebuildContents();
}

// Collects the titles in the order of the legend, so comparisons with it check order as well as
// content.
std::vector<QString> LegendTitles(const chart::TChart &chart)
{
    std::vector<QString> titles;
    for (const auto *entry : chart.LegendEntries())
        titles.push_back(entry->Title);
    return titles;
}

// Checks the choice of level for a cell: the first level whose upper limit is not below the cell's
// value, with absolute counts first and percentages of the largest cell after them.
TEST_F(PlotFixture, DensityCellsTakeTheColourOfTheirLevel)
{
    auto plot = NewPlot2D(dt_Density);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    TPlotOptionsFcs2D options;
    options.Assign(plot->plotOptionsFcs2D);
    options.useContourLevelAbs = true;
    plot->SetplotOptionsFcs2D(options);
    // The last number of a cell is its count; 1, 5 and 20 fall into the first, third and fifth
    // level.
    Rebuild(*plot, {{1, 1, {}, 1}, {2, 2, {}, 5}, {3, 3, {}, 20}});
    const chart::TChart &chart = plot->Chart();
    const auto &cells = dynamic_cast<const chart::TPointSeries &>(chart.Series(0));
    const TContourLevelColl &levels = plot->plotOptionsFcs2D.contourLevelCollAbs;
    ASSERT_EQ(cells.Colors.size(), 3u);
    EXPECT_EQ(cells.Colors[0], ColorToQColor(levels.Items(0).color).rgba()); // 1 <= 1
    EXPECT_EQ(cells.Colors[1], ColorToQColor(levels.Items(2).color).rgba()); // 5 <= 8
    EXPECT_EQ(cells.Colors[2], ColorToQColor(levels.Items(4).color).rgba()); // 20 <= 32
    // Legend from the first level up to the one that holds the maximum, 20.
    EXPECT_EQ(LegendTitles(chart), (std::vector<QString>{"1", "2 - 4", "5 - 8", "9 - 16", "17 - 32"}));

    // An empty overlay: no cells, and with absolute levels the first level only.
    Rebuild(*plot, {});
    EXPECT_EQ(dynamic_cast<const chart::TPointSeries &>(chart.Series(0)).Count(), 0u);
    EXPECT_EQ(LegendTitles(chart), (std::vector<QString>{"1"}));

    // Percentile levels: the maximum counts as 100, so every level is listed.
    options.useContourLevelAbs = false;
    plot->SetplotOptionsFcs2D(options);
    Rebuild(*plot, {{1, 1, {}, 1}, {2, 2, {}, 50}});
    EXPECT_EQ(LegendTitles(chart).size(), 8u);
    // The series is looked up again after the rebuild and no older reference to it is used; the
    // reference to the chart itself stays valid throughout.
    const auto &percent = dynamic_cast<const chart::TPointSeries &>(chart.Series(0));
    const TContourLevelColl &per = plot->plotOptionsFcs2D.contourLevelCollPer;
    EXPECT_EQ(percent.Colors[0], ColorToQColor(per.Items(1).color).rgba()) << "1 of 50 is 2 %: level 2 - 2%";
    EXPECT_EQ(percent.Colors[1], ColorToQColor(per.Items(7).color).rgba()) << "100 %: the last level";
}

// The three colourings change the level colours, and the legend has to change with the cells. The
// colours are compared with each other instead of with fixed values, so the rule holds for
// whatever a colouring yields.
TEST_F(PlotFixture, DensityLegendShowsTheColoursTheCellsAreDrawnIn)
{
    auto plot = NewPlot2D(dt_Density);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    TPlotOptionsFcs2D options;
    options.Assign(plot->plotOptionsFcs2D);
    options.useContourLevelAbs = true;
    for (TUseColor colouring : {uc_Color, uc_grayscale, uc_bw}) {
        SCOPED_TRACE(int(colouring));
        options.useColor = colouring;
        plot->SetplotOptionsFcs2D(options);
        Rebuild(*plot, {{1, 1, {}, 1}, {2, 2, {}, 5}});
        const chart::TChart &chart = plot->Chart();
        const auto &cells = dynamic_cast<const chart::TPointSeries &>(chart.Series(0));
        const auto legend = chart.LegendEntries();
        ASSERT_EQ(legend.size(), 3u); // "1", "2 - 4", "5 - 8"
        // The counts 1 and 5 belong to the first and third level. The entry between them, "2 - 4",
        // is listed though no cell uses it, hence the step from entry 0 to entry 2.
        EXPECT_EQ(legend[0]->Color.rgba(), cells.Colors[0]);
        EXPECT_EQ(legend[2]->Color.rgba(), cells.Colors[1]);
    }
}

TEST_F(PlotFixture, ContourLevelsInGreysRunFromNearWhiteDown)
{
    auto plot = NewPlot2D(dt_Contour);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    TPlotOptionsFcs2D options;
    options.Assign(plot->plotOptionsFcs2D);
    options.useColor = uc_grayscale;
    plot->SetplotOptionsFcs2D(options);
    // The largest cell, 200, sets the scale of the percentile levels checked at the end.
    Rebuild(*plot, {{1, 1, {}, 10}, {2, 2, {}, 200}});
    const auto &contour = dynamic_cast<const chart::TContourSeries &>(plot->Chart().Series(0));
    ASSERT_EQ(contour.Levels.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        // 236 / 8 is a whole-number division and gives 29, so the greys run from 256 - 29 = 227
        // for the first level to 256 - 232 = 24 for the last. Dividing as a fraction would shift
        // the later levels.
        const int grey = 256 - (236 / 8) * int(i + 1);
        EXPECT_EQ(contour.Levels[i].Color, QColor(grey, grey, grey)) << i;
    }
    // Percentile levels become counts of the largest cell: 200 x p div 100.
    EXPECT_DOUBLE_EQ(contour.Levels[0].UpToValue, 2);
    // The last level lies at 75 % of the largest cell and not at its top: 200 x 75 div 100 = 150.
    EXPECT_DOUBLE_EQ(contour.Levels[7].UpToValue, 150);
    EXPECT_EQ(contour.NumXValues, 64);
}

// ---- colour dots --------------------------------------------------------------------------------

TEST_F(PlotFixture, ColourDotWithoutGatesListsOnlyNotInGate)
{
    auto plot = NewPlot2D(dt_ColorDot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    const TColor colour = plot->GetOverlay(0)->color;
    RenderPlot(*plot);
    const chart::TChart &chart = plot->Chart();
    EXPECT_EQ(LegendTitles(chart), (std::vector<QString>{"Not in gate"}));
    // The drawing series is the last one in the chart. It is fetched anew at each use because a
    // rebuild may replace it, and a kept reference would then dangle.
    const auto drawing = [&]() -> const chart::TPointSeries & {
        return dynamic_cast<const chart::TPointSeries &>(chart.Series(chart.SeriesCount() - 1));
    };
    // Without this check an empty series would pass the loop over the colours unnoticed.
    ASSERT_GT(drawing().Count(), 0u);
    for (QRgb c : drawing().Colors)
        EXPECT_EQ(c, ColorToQColor(colour).rgba());
    // Rebuilding without a data change keeps one drawing series and the legend.
    plot->UpdateContents();
    RenderPlot(*plot);
    plot->UpdateContents();
    RenderPlot(*plot);
    int drawingSeries = 0;
    // Series with Tag -1 are left out of the count. A rebuild that added a second drawing series
    // without removing the first would give 2 here.
    for (size_t i = 0; i < chart.SeriesCount(); ++i)
        drawingSeries += chart.Series(i).Tag != -1;
    EXPECT_EQ(drawingSeries, 1);
    EXPECT_EQ(LegendTitles(chart), (std::vector<QString>{"Not in gate"}));
}

TEST_F(PlotFixture, ColourDotLegendListsUsedGatesByNumber)
{
    // The gates are made in the order 7, 3, 5, so a legend in order of creation would differ from
    // one in order of number. Gate 3 lies within gate 7, and both still get an entry. Gate 3 is
    // listed by its name, gate 7 has none and appears as "Gate #7".
    AddRectangleGate(7, kFSC, kSSC, TRect::FromLTRB(0, 0, 255, 255), 0x00FF00);
    AddRectangleGate(3, kFSC, kSSC, TRect::FromLTRB(60, 20, 140, 90), 0xFF0000, QStringLiteral("lymphocytes"));
    AddRectangleGate(5, kFL1, kFL2, TRect::FromLTRB(250, 250, 255, 255), 0x0000FF);
    auto plot = NewPlot2D(dt_ColorDot);
    // Events inside both gate 3 and gate 7 are coloured by the random generator, so a fixed seed
    // keeps this case repeatable.
    plot->SetRandomSeed(3);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    RenderPlot(*plot);
    // Ascending gate numbers; gate 5 (of other parameters) holds none of the events and is
    // not listed; the events at channel 1023 lie outside gate 7.
    EXPECT_EQ(LegendTitles(plot->Chart()), (std::vector<QString>{"lymphocytes", "Gate #7", "Not in gate"}));

    // Two overlays: colour by overlay, one legend entry each.
    AddOverlay(*plot, ControlFile(), kFSC, kSSC);
    RenderPlot(*plot);
    EXPECT_EQ(LegendTitles(plot->Chart()), (std::vector<QString>{"gml2_set1__data1.fcs", "060909.002"}));
}

// The one-half overwrite comes from the seeded generator: equal seeds, equal pictures.
TEST_F(PlotFixture, ColourDotIsReproducibleWithASeed)
{
    // The two gates overlap between 50 and 128 in x. Only events that lie in more than one gate
    // leave something to chance; with separate gates two different seeds would give the same
    // colours and the last check would fail.
    AddRectangleGate(1, kFSC, kSSC, TRect::FromLTRB(0, 0, 128, 128), 0xFF0000);
    AddRectangleGate(2, kFSC, kSSC, TRect::FromLTRB(50, 0, 255, 128), 0x00FF00);
    // Each call makes a fresh plot and seeds it before rendering, so no generator state carries
    // over. The colours are returned as a copy because the plot ends with the call.
    const auto colours = [&](uint32_t seed) {
        auto plot = NewPlot2D(dt_ColorDot);
        plot->SetRandomSeed(seed);
        AddOverlay(*plot, Data1File(), kFSC, kSSC);
        RenderPlot(*plot);
        const chart::TChart &chart = plot->Chart();
        return dynamic_cast<const chart::TPointSeries &>(chart.Series(chart.SeriesCount() - 1)).Colors;
    };
    EXPECT_EQ(colours(11), colours(11));
    EXPECT_NE(colours(11), colours(12));
}

// ---- gates on 2D plots ------------------------------------------------------------------------

TEST_F(PlotFixture, GatesShowOnPlotsOfTheirParameters)
{
    // The gate has FL1 in x and FL3 in y. Its corners are kept in 256 bins per axis and are
    // converted by GateToBinPoints to the axes and the resolution of the plot at hand.
    Tgate &rect = AddRectangleGate(1, kFL1, kFL3, TRect::FromLTRB(40, 80, 120, 200), 0xFF0000);
    const auto pointsOn = [&](int32_t x, int32_t y, int32_t resolution) {
        auto plot = NewPlot2D(dt_Dot, 10 + x * 10 + y);
        plot->Setrestodisp(resolution);
        AddOverlay(*plot, Data1File(), x, y);
        return plot->GateToBinPoints(rect);
    };
    // At 256 bins the corners come back unchanged. With the parameters swapped x and y change
    // places, and a plot that shares just one of the two parameters gets no points.
    EXPECT_EQ(pointsOn(kFL1, kFL3, 256), (QVector<QPoint>{{40, 80}, {120, 200}}));
    EXPECT_EQ(pointsOn(kFL3, kFL1, 256), (QVector<QPoint>{{80, 40}, {200, 120}})) << "transposed";
    EXPECT_TRUE(pointsOn(kFL1, kFL2, 256).isEmpty());
    EXPECT_EQ(pointsOn(kFL1, kFL3, 64), (QVector<QPoint>{{10, 20}, {30, 50}})) << "shifted right by 2";
    // 32 bins are an eighth of 256, so the shift is by 3: 40 becomes 5, 80 becomes 10, 120 becomes
    // 15 and 200 becomes 25.
    EXPECT_EQ(pointsOn(kFL1, kFL3, 32), (QVector<QPoint>{{5, 10}, {15, 25}}));

    // A marker band lies across the plot on the axis of its parameter.
    gates.CreateMarkerGate(2, kFL1, nullptr, false, 40, 120);
    Tgate &band = *gates.FindGate(2);
    auto onX = NewPlot2D(dt_Dot, 90);
    onX->Setrestodisp(128);
    AddOverlay(*onX, Data1File(), kFL1, kFL2);
    // Along the marker's parameter the limits are shifted to 128 bins, 40 to 20 and 120 to 60.
    // Across it the band keeps 0 and 255 whatever the resolution, so these ends must not be read
    // as bins of the plot.
    EXPECT_EQ(onX->GateToBinPoints(band), (QVector<QPoint>{{20, 255}, {60, 0}}));
    auto onY = NewPlot2D(dt_Dot, 91);
    onY->Setrestodisp(128);
    AddOverlay(*onY, Data1File(), kFL2, kFL1);
    EXPECT_EQ(onY->GateToBinPoints(band), (QVector<QPoint>{{0, 20}, {255, 60}}));

    // Polygons are closed.
    gates.CreatePolygonGate(3, kFL1, kFL3, false, false, {{10, 10}, {100, 10}, {50, 90}}, nullptr);
    auto polygon = NewPlot2D(dt_Dot, 92);
    AddOverlay(*polygon, Data1File(), kFL1, kFL3);
    // Three corners give four points, the first one being repeated at the end.
    EXPECT_EQ(polygon->GateToBinPoints(*gates.FindGate(3)), (QVector<QPoint>{{10, 10}, {100, 10}, {50, 90}, {10, 10}}));
}

// A gate drawn on linear axes of linear data is re-binned onto a log axis of this plot.
TEST_F(PlotFixture, LinearGatesAreRebinnedOntoLogAxes)
{
    Tgate &gate = AddRectangleGate(1, kFSC, kSSC, TRect::FromLTRB(64, 32, 192, 128), 0xFF0000);
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    // Only the x axis becomes logarithmic, so the same gate shows a converted and an unconverted
    // axis side by side.
    plot->plotOptionsFcs.Setxscale(scl_log4);
    const QVector<QPoint> points = plot->GateToBinPoints(gate);
    ASSERT_EQ(points.size(), 2);
    // The expected bin comes from the shared conversion function, truncated to a whole bin, so the
    // gate has to agree with the way values are placed on the log axis.
    EXPECT_EQ(points[0].x(), int(Trunc(scaleValueToBin(scl_log4, 256, 256, 64))));
    EXPECT_EQ(points[1].x(), int(Trunc(scaleValueToBin(scl_log4, 256, 256, 192))));
    EXPECT_EQ(points[0].y(), 32) << "the linear axis keeps its bins";
    // The flag on the gate states how its x axis was scaled when it was drawn. Changing it takes
    // effect at the next call, since the points are worked out afresh.
    gate.pxislog = true;
    EXPECT_EQ(plot->GateToBinPoints(gate)[0].x(), 64) << "a gate drawn on a log axis is not re-binned";
}

TEST_F(PlotFixture, ShownGatesAreDrawnWithTheirHandles)
{
    AddRectangleGate(1, kFSC, kSSC, TRect::FromLTRB(60, 20, 140, 90), 0xFF0000);
    AddEllipseGate(2, kFSC, kSSC, TRect::FromLTRB(10, 50, 60, 150), 0x00FF00);
    AddRectangleGate(3, kFL1, kFL2, TRect::FromLTRB(10, 10, 20, 20), 0x0000FF);
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    // ShowGate accepts numbers of gates that do not exist or do not fit the plot. They are sorted
    // out when the regions are built, during rendering.
    for (int32_t g : {1, 2, 3, 4})
        plot->ShowGate(g);
    RenderPlot(*plot);
    const tGateRegionHolderList &holders = plot->RegionHolders();
    ASSERT_EQ(holders.Count(), 2) << "gate 3 is of other parameters, gate 4 does not exist";
    const tGateRegionHolder *rect = holders.HolderOfGate(1);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->Kind, gt_rectangle);
    ASSERT_EQ(rect->Handles.size(), 4);
    const QPoint a = rect->Points[0], b = rect->Points[1];
    // Handle 1 sits on the corner that has the x of the second point and the y of the first, and
    // reaches 3 pixels to each side. A corner at (100, 50) gives the square from (97, 47) to (103,
    // 53).
    EXPECT_EQ(rect->Handles[1], TRect::FromLTRB(b.x() - 3, a.y() - 3, b.x() + 3, a.y() + 3));
    EXPECT_TRUE(rect->Region.contains(QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2)));
    EXPECT_EQ(holders.HolderOfGate(2)->Kind, gt_ellipse);
    // No quadrant markers are visible on this plot, so there is no holder for them.
    EXPECT_EQ(holders.QuadHolder(), nullptr);
}

// ---- new plots and version-1 plots ------------------------------------------------------------

TEST_F(PlotFixture, KindDefaultsOfNewTwoDPlots)
{
    // The user's choice differs from the values that contour and surface plots force, so the table
    // shows which kinds keep it and which override it.
    user.PlotOptionsFcs2D.cellsToShowType = sdShow50;
    struct Case
    {
        uint8_t kind;
        int32_t resolution;
        tshowdots window;
        int32_t smoothing;
        bool view3D;
    };
    // Dot, colour dot and density plots keep the user's 50 % window; contour and surface plots set
    // 100 %. A contour plot also gets smoothing 2 and 64 bins, a surface plot 32 bins and the 3D
    // view. Kind 7 is unknown and falls back to 256 bins and a manual window.
    for (const Case &c : {Case{dt_Dot, 256, sdShow50, 0, false}, Case{dt_ColorDot, 256, sdShow50, 0, false},
                          Case{dt_Density, 128, sdShow50, 0, false}, Case{dt_Contour, 64, sdShow100, 2, false},
                          Case{dt_Surface, 32, sdShow100, 0, true}, Case{7, 256, sdMan, 0, false}}) {
        // The plot is built bare, so that the defaults come from the one call under test and not
        // from the fixture.
        auto plot = std::make_unique<TPlot2dFcsCoreForm>();
        plot->SetplotOptionsFcs2D(user.PlotOptionsFcs2D);
        ApplyTwoDKindDefaults(*plot, c.kind, &user);
        EXPECT_EQ(plot->restodisp(), c.resolution) << int(c.kind);
        // The resolution is held both by the plot and in its 2D options, and the two must agree.
        EXPECT_EQ(plot->plotOptionsFcs2D.resToDisp, c.resolution);
        EXPECT_EQ(plot->plotOptionsFcs2D.cellsToShowType, c.window) << int(c.kind);
        EXPECT_EQ(plot->plotOptionsFcs2D.smoothing, c.smoothing);
        EXPECT_EQ(plot->plotOptionsBasic.threeDOptions.view3D, c.view3D);
        // Kinds past the last known one have no matching T2dtype, so the type is compared only for
        // known kinds.
        if (c.kind <= dt_Surface) {
            EXPECT_EQ(plot->GetTwoDType(), T2dtype(c.kind));
        }
        if (c.kind == dt_Contour || c.kind == dt_Surface) {
            EXPECT_EQ(plot->plotOptionsFcs2D.plotFromCell, 1);
            EXPECT_EQ(plot->plotOptionsFcs2D.plotToCell, 2000);
        }
    }
}

// Fills a version-1 record with values that differ from those of the plot, assigns it, and follows
// them into the options, the shown gates, the first overlay and the chart.
TEST_F(PlotFixture, VersionOnePlotValuesMapOntoThePlot)
{
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    TDotPlotFormValues v;
    // With the maximum switched off, the window becomes manual and takes the cell range from 10 to
    // 500.
    v.pshowmaxcells = false;
    v.pbegcell = 10;
    v.pendcell = 500;
    v.pquadshow = true;
    v.prestodisp = 128;
    // The old quadrant position is on a finer scale: 402 arrives as 100 and 201 as 50, a quarter
    // with the fraction dropped.
    v.pquadptx = 402;
    v.pquadpty = 201;
    v.pdottype = 3;
    v.pshowxgrid = true;
    // Code 1 stands for the four-decade log scale and code 2 for the three-decade one.
    v.pxscale = 1;
    v.pyscale = 2;
    v.pmanylabel = QStringLiteral("side scatter");
    v.pmantitle = QStringLiteral("tube A");
    v.gateShown[0] = true;
    // The array counts from 0 and gates from 1, so index 9 shows gate 10.
    v.gateShown[9] = true;
    v.pbackgroundcolor = 0x00FFFF;
    v.pplotlineclr = 0x0000FF;
    // The parameters and the gate string go to the plot's first overlay, which therefore has to
    // exist before the record is assigned.
    v.pxparm = 3;
    v.pyparm = 4;
    v.pgatestr = QStringLiteral("1");
    plot->AssignLegacy(v);
    const TPlotOptionsFcs2D &o = plot->plotOptionsFcs2D;
    EXPECT_EQ(o.cellsToShowType, sdMan);
    EXPECT_EQ(o.plotFromCell, 10);
    EXPECT_EQ(o.plotToCell, 500);
    EXPECT_TRUE(o.Quads.visible);
    EXPECT_EQ(o.Quads.QuadType(), qt_standard);
    EXPECT_EQ(o.Quads.Points()[Tquad::kCentre], (TDblPoint{100, 50}));
    EXPECT_EQ(plot->restodisp(), 128);
    EXPECT_EQ(plot->GetTwoDType(), dt_ColorDot);
    // Changing the kind to colour dot leaves a request to work the dots out again; without it they
    // would keep colours from before the change.
    EXPECT_TRUE(plot->ColorDotRecompute());
    EXPECT_EQ(plot->plotOptionsFcs.xscale(), scl_log4);
    EXPECT_EQ(plot->plotOptionsFcs.yscale(), scl_log3);
    EXPECT_EQ(plot->plotOptionsFcs.deriveTitlesFrom, dptSpecifiedText);
    EXPECT_TRUE(plot->plotOptionsBasic.bottomAxisOptions.showGridLines);
    EXPECT_EQ(plot->plotOptionsBasic.headTitleOptions.text, QStringList{QStringLiteral("tube A")});
    EXPECT_EQ(plot->plotOptionsBasic.backroundOptions.solidColor, 0x00FFFF);
    EXPECT_EQ(plot->plotOptionsBasic.leftAxisOptions.axisColor, 0x0000FF);
    EXPECT_EQ(plot->ShownGates().Count(), 2);
    EXPECT_EQ(plot->ShownGates().GetInt(1), 10);
    EXPECT_EQ(plot->GetOverlay(0)->GetxParm(), 3);
    EXPECT_EQ(plot->GetOverlay(0)->Getyparm(), 4);
    EXPECT_EQ(plot->GetOverlay(0)->GetGateStr(), QStringLiteral("1"));
    EXPECT_EQ(plot->Chart().Background.Color, QColor(255, 255, 0)) << "applied to the chart";
    v.pdottype = 9;
    plot->AssignLegacy(v);
    EXPECT_EQ(plot->GetTwoDType(), dt_ColorDot) << "an unknown kind leaves the kind";
    // Plots of different classes cannot be assigned to one another, and the attempt throws.
    EXPECT_THROW(plot->assign(*NewHistogram(5)), Exception);
}

// Applies an option record to a chart without any plot around it, so the mapping of the fields is
// checked apart from locks and rebuilds.
TEST(PlotOptionsApply, RecordsReachTheChart)
{
    TPlotOptionsBasic o;
    o.SetDefaults();
    o.headTitleOptions.text = QStringList{QStringLiteral("head")};
    o.headTitleOptions.alignment = taRightJustify;
    o.footTitleOptions.isVisible = true;
    o.bottomAxisOptions.isScaleAuto = false;
    o.bottomAxisOptions.scaleMax = 500;
    o.bottomAxisOptions.axisColor = 0x0000FF;
    o.leftAxisOptions.showGridLines = true;
    o.backroundOptions.solidOrGradient = pbGradient;
    o.legendOptions.position = laBottom;
    o.legendOptions.margin = 7;
    o.threeDOptions.SetSurfaceDefaults();
    o.LeftMargin = 9;
    chart::TChart chart;
    // The series has to be in the chart before the options are applied, because the depth factor
    // is written to the surface series itself and not to the chart.
    chart.AddSeries<chart::TSurfaceSeries>();
    o.ApplyToChart(chart);
    EXPECT_EQ(chart.Title.Text, QStringList{QStringLiteral("head")});
    EXPECT_EQ(chart.Title.Alignment, chart::taRightJustify);
    EXPECT_FALSE(chart.Title.Transparent);
    EXPECT_TRUE(chart.Foot.Visible);
    EXPECT_FALSE(chart.BottomAxis.Automatic);
    EXPECT_DOUBLE_EQ(chart.BottomAxis.Maximum, 500);
    EXPECT_EQ(chart.BottomAxis.AxisColor, QColor(255, 0, 0));
    // The grid has no colour of its own in the options and takes over the colour of its axis.
    EXPECT_EQ(chart.BottomAxis.GridColor, QColor(255, 0, 0));
    EXPECT_TRUE(chart.LeftAxis.GridVisible);
    EXPECT_EQ(chart.LeftAxis.Title.Angle, 90);
    EXPECT_TRUE(chart.Background.Gradient.Visible);
    EXPECT_EQ(chart.Legend.Alignment, chart::laBottom);
    // The options hold one margin, which goes to both the vertical and the horizontal margin of
    // the legend.
    EXPECT_EQ(chart.Legend.VertMargin, 7);
    EXPECT_EQ(chart.Legend.HorizMargin, 7);
    EXPECT_TRUE(chart.View3DOptions.View3D);
    EXPECT_EQ(chart.View3DOptions.Rotation, 325);
    EXPECT_EQ(dynamic_cast<chart::TSurfaceSeries &>(chart.Series(0)).TimesZOrder, 20);
    EXPECT_EQ(chart.MarginLeft, 9);
}

// Options given while the plot is locked reach the chart at the next rebuild at the latest.
TEST_F(PlotFixture, OptionsGivenUnderALockReachTheChartAtTheRebuild)
{
    auto plot = NewHistogram();
    plot->BeginUpdate();
    TPlotOptionsBasic basic = plot->plotOptionsBasic;
    basic.legendOptions.isVisible = false;
    plot->SetplotOptionsBasic(basic);
    // While the lock is held the chart keeps its old state, although the plot has already accepted
    // the record.
    EXPECT_TRUE(plot->Chart().Legend.Visible);
    plot->EndUpdate();
    RenderPlot(*plot);
    EXPECT_FALSE(plot->Chart().Legend.Visible);
}

TEST_F(PlotFixture, ALockedPlotDrawsAnEmptyPicture)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    plot->BeginUpdate();
    // A rebuild is requested while the lock is held, so there is pending work that must not be
    // drawn yet.
    plot->SetDirty(true);
    QPicture picture;
    plot->getMetafile(picture, nullptr);
    // The picture still gets its full frame of 400 by 300, so whoever places it finds a valid size
    // even with nothing drawn.
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 400, 300));
    const QImage locked = RenderPlot(*plot);
    QImage white(locked.size(), QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    EXPECT_EQ(DifferentPixels(locked, white, 0), 0) << "nothing drawn";
    plot->EndUpdate();
    plot->getMetafile(picture, nullptr);
    // The same comparison after unlocking has to find many different pixels; otherwise an always
    // blank plot would pass the check above.
    EXPECT_GT(DifferentPixels(RenderPlot(*plot), white, 0), 1000);
}

TEST(UndoPlotCollection, NeedsItsPlot)
{
    // The item is made without being tied to a plot, so Undo has nothing to act on and must throw
    // instead of following a null pointer.
    TUndoPlotCollection item(QStringLiteral("Add overlay"));
    try {
        item.Undo();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Trying to Undo tUndoPlotCollection when fOnPlot=nil"));
    }
}

} // namespace

namespace {

// The mouse never zooms a plot; a zoom of its chart (ZoomRect) stays inside the matrix and is
// kept by rebuilds until it is undone.
TEST_F(PlotFixture, TwoDZoomStaysInsideTheMatrix)
{
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), 1, 2);
    RenderPlot(*plot);
    chart::TChart &chart = plot->Chart();
    EXPECT_FALSE(chart.AllowZoom);
    const QRect r = chart.ChartRect();
    // The rectangle runs from the middle of the chart to 60 pixels past its right edge and 40
    // pixels past its top and bottom. Unlimited, it would take the axes beyond the matrix.
    chart.ZoomRect(QRect(QPoint(r.left() + r.width() / 2, r.top() - 40), QPoint(r.right() + 60, r.bottom() + 40)));
    EXPECT_TRUE(plot->IsZoomed());
    // A zoomed axis ends at the last bin, 255, whereas the axis without a zoom ends at 256, as the
    // last check shows.
    EXPECT_DOUBLE_EQ(chart.BottomAxis.Maximum, 255);
    EXPECT_DOUBLE_EQ(chart.LeftAxis.Minimum, 0);
    EXPECT_DOUBLE_EQ(chart.LeftAxis.Maximum, 255);
    EXPECT_GT(chart.BottomAxis.Minimum, 100);
    const double zoomedMinimum = chart.BottomAxis.Minimum;
    plot->UpdateContents();
    RenderPlot(*plot);
    EXPECT_DOUBLE_EQ(chart.BottomAxis.Minimum, zoomedMinimum) << "a rebuild keeps the zoomed range";
    chart.UndoZoom();
    EXPECT_FALSE(plot->IsZoomed());
    // UndoZoom clears the zoomed state; the full range from 0 to 256 is checked after the next
    // rebuild.
    plot->UpdateContents();
    RenderPlot(*plot);
    EXPECT_DOUBLE_EQ(chart.BottomAxis.Minimum, 0);
    EXPECT_DOUBLE_EQ(chart.BottomAxis.Maximum, 256);
}

// Negative positions are refused with the messages of positions past the end.
TEST_F(PlotFixture, NegativePositionsAreRefusedLikePositionsPastTheEnd)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), 3);
    EXPECT_THROW(plot->GetOverlay(-1), Exception);
    try {
        plot->deleteoverlay(-1);
        FAIL();
    } catch (const Exception &e) {
        // The message has the same form as for a position past the end, with the refused position
        // first and the highest valid one after it.
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid delete in deleteoverlay. Cannot delete item -1 of 0"));
    }
    EXPECT_THROW(plot->changemyfcs(Data1File(), -1, nullptr), Exception);
    auto plot2 = NewPlot2D(dt_Dot);
    AddOverlay(*plot2, Data1File(), 1, 2);
    EXPECT_THROW(plot2->GetOverlay(-1), Exception);
    EXPECT_THROW(plot2->deleteoverlay(-1), Exception);
    EXPECT_THROW(plot2->changemyfcs(Data1File(), -2, nullptr), Exception);
    // Both plots still hold their single overlay, so the refused calls took nothing out of the
    // lists.
    EXPECT_EQ(plot->GetOverlayCount(), 1);
    EXPECT_EQ(plot2->GetOverlayCount(), 1);
}

} // namespace
