// What the objects of first-generation layouts hand over to the current classes: overlays
// of old histograms and 2D plots, the old histogram window's settings, and the fonts and
// colours of old windows.

#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "document/layout_file.h"
#include "document/layout_v1.h"
#include "pageobjects/layout_v1_content.h"
#include "plot_fixture.h"
#include "platform/chart/chart.h"
#include "support/layout_v1_builder.h"

#include <limits>

namespace
{
using V1Assign = PlotFixture;

// Writes the component to bytes and reads them back through ReadV1Window, so the tests take the
// same way in as a stored window and do not set fields by hand. A property the component does not
// name keeps the form's default.
std::unique_ptr<THistForm> HistFormOf(const TV1Component &component)
{
    auto form = std::make_unique<THistForm>();
    ReadV1Window(component.Bytes(), *form);
    return form;
}
} // namespace

TEST(V1OverlayAssign, HistogramOverlaysTakeTheOldValues)
{
    // Channel counts: pnumchannels + 1 in 64 bits, a resolution the overlay bins into.
    struct Case
    {
        qint64 pnumchannels;
        int32_t restodisp; // 0: refused
    };
    // The resolution is the stored value plus 1: 255 gives 256, and -1 gives 0, which is refused.
    // The accepted values end at 65535, which gives 65536; 65536 would give 65537. The 32-bit
    // maximum plus 1 no longer fits in 32 bits, and the 64-bit maximum cannot be raised by 1 at
    // all, yet both must be refused and not wrap round.
    const Case cases[] = {{-2, 0},     {-1, 0},     {0, 1},
                          {255, 256},  {1023, 1024}, {65535, 65536},
                          {65536, 0},  {std::numeric_limits<int32_t>::max(), 0},
                          {std::numeric_limits<qint64>::max(), 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pnumchannels);
        T1DFcsOverlay overlay;
        // No accepted case gives 77, so finding it after the exception shows that the refusal came
        // before the field was written.
        overlay.restodisp = 77;
        THistV1Values v1;
        v1.pnumchannels = c.pnumchannels;
        if (c.restodisp == 0) {
            EXPECT_THROW(overlay.AssignV1(v1), Exception);
            EXPECT_EQ(overlay.restodisp, 77) << "a refused value changes nothing";
        } else {
            overlay.AssignV1(v1);
            EXPECT_EQ(overlay.restodisp, c.restodisp);
        }
    }

    T1DFcsOverlay overlay;
    // Each field starts with something other than what is expected afterwards, for example a line
    // width of 4 against 1, so a setting that AssignV1 forgot to reset would show.
    overlay.LegendText = QStringLiteral("old legend");
    overlay.SetSmoothing(3);
    overlay.lineWidth = 4;
    overlay.lineType = psDot;
    overlay.CalcType1D = ct_cdf;
    overlay.SetNormalize(2);
    overlay.fillArea = true;
    // Cleared after the setters, so that a true further down can only come from AssignV1.
    overlay.dirty = false;
    THistV1Values v1;
    v1.pparam = 3;
    v1.pgatestr = QStringLiteral("1 and 2");
    v1.pshowme = false;
    v1.phcolor = 0x00FF00;
    overlay.AssignV1(v1);
    EXPECT_FALSE(overlay.showme);
    EXPECT_EQ(overlay.color, TColor(0x00FF00));
    EXPECT_TRUE(overlay.LegendText.isEmpty());
    EXPECT_TRUE(overlay.dirty);
    EXPECT_EQ(overlay.GetSmoothing(), 0);
    EXPECT_EQ(overlay.lineWidth, 1);
    EXPECT_EQ(overlay.lineType, psSolid);
    EXPECT_EQ(overlay.CalcType1D, ct_standard);
    EXPECT_EQ(overlay.GetNormalize(), -1);
    EXPECT_FALSE(overlay.fillArea);
    EXPECT_EQ(overlay.GetGateStr(), QStringLiteral("1 and 2"));
    EXPECT_EQ(overlay.GetxParm(), 3);
}

TEST(V1OverlayAssign, DotOverlaysTakeTheOldValues)
{
    T2DFcsOverlay overlay;
    // Starting in another show type with first cell 1 makes both changes visible: AssignV1 has to
    // switch to sdMan and put 20 in as the first cell.
    overlay.setShowType(sdShow100, 1, 2000);
    TDotOverlayV1Values v1;
    v1.fshowme = false;
    v1.pbegcell = 20;
    v1.pendcell = 400;
    v1.foverlaycolor = 0xFF0000;
    v1.fxparm = 4;
    v1.fyparm = 5;
    overlay.AssignV1(v1);
    EXPECT_FALSE(overlay.showme);
    EXPECT_EQ(overlay.GetShowType(), sdMan);
    EXPECT_EQ(overlay.begcell(), 20);
    EXPECT_EQ(overlay.color, TColor(0xFF0000));
    EXPECT_EQ(overlay.GetxParm(), 4);
    EXPECT_EQ(overlay.Getyparm(), 5);
}

TEST_F(V1Assign, HistogramWindowSettingsMapOntoThePlot)
{
    struct Case
    {
        qint64 pxscale;
        Tscale scale;
        QString xTitle;
        TDerivePlotTitles derive;
    };
    // Scale 0 is linear and 1 is four decades, while 2 and even -7 fall to three. The title source
    // follows the x title: with one the plot uses specified text, without one it derives titles
    // from the data file. The y title is the same in each row and does not decide it.
    const Case cases[] = {{0, scl_lin, QString(), dptFcsFile},
                          {1, scl_log4, QStringLiteral("CD4"), dptSpecifiedText},
                          {2, scl_log3, QString(), dptFcsFile},
                          {-7, scl_log3, QStringLiteral("x"), dptSpecifiedText}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pxscale);
        // A new plot for each row, so no setting of the row before can make a check pass.
        auto plot = NewHistogram();
        const auto form = HistFormOf(TV1Component(QStringLiteral("THistForm"))
                                              .Int(QStringLiteral("pxscale"), c.pxscale)
                                              .Str(QStringLiteral("pmanxlabel"), c.xTitle)
                                              .Str(QStringLiteral("pmanylabel"), QStringLiteral("count"))
                                              .Str(QStringLiteral("pmantitle"), QStringLiteral("tube"))
                                              .Int(QStringLiteral("pnormalizeto"), 2)
                                              .Int(QStringLiteral("psmoothing"), 3)
                                              .Bool(QStringLiteral("pshowmarkernumbers"), true)
                                              .Bool(QStringLiteral("pshowxgrid"), true)
                                              .Bool(QStringLiteral("pshowylabel"), false)
                                              .Ident(QStringLiteral("pplotlineclr"), QStringLiteral("clRed"))
                                              .Int(QStringLiteral("pbackgroundcolor"), 0xC0C0C0)
                                              .Str(QStringLiteral("plabelfont.Name"), QStringLiteral("Courier New"))
                                              .Int(QStringLiteral("plabelfont.Height"), -16)
                                              .Set(QStringLiteral("plabelfont.Style"),
                                                   {QStringLiteral("fsItalic"), QStringLiteral("fsUnderline")})
                                              .Int(QStringLiteral("ptickfont.Color"), 0x0000FF));
        // Taken by value: a reference would follow the change that AssignLegacy makes, and the
        // comparison further down would prove nothing.
        const TFont tickBefore = plot->plotOptionsBasic.bottomAxisOptions.labelFont;
        plot->AssignLegacy(*form);
        EXPECT_EQ(plot->plotOptionsFcs.xscale(), c.scale);
        EXPECT_EQ(plot->plotOptionsFcs.deriveTitlesFrom, c.derive);
        EXPECT_EQ(plot->plotOptionsFcs1D.Normalise, 2);
        EXPECT_EQ(plot->plotOptionsFcs1D.smoothing, 3);
        EXPECT_TRUE(plot->plotOptionsFcs1D.ShowMarkerNums);
        const TPlotOptionsBasic &basic = plot->plotOptionsBasic;
        EXPECT_TRUE(basic.bottomAxisOptions.showGridLines);
        // Of the grid and label flags only the x grid and the y label were stored. The left grid
        // must come out off and the bottom labels on without being named.
        EXPECT_FALSE(basic.leftAxisOptions.showGridLines);
        EXPECT_TRUE(basic.bottomAxisOptions.labelVisible);
        EXPECT_FALSE(basic.leftAxisOptions.labelVisible);
        // The old title is one string, the current one a list of lines, so it becomes a list of
        // one.
        EXPECT_EQ(basic.headTitleOptions.text, QStringList{QStringLiteral("tube")});
        EXPECT_EQ(basic.bottomAxisOptions.titleText, c.xTitle);
        EXPECT_EQ(basic.leftAxisOptions.titleText, QStringLiteral("count"));
        EXPECT_EQ(basic.backroundOptions.solidOrGradient, pbSolid);
        EXPECT_EQ(basic.backroundOptions.solidColor, TColor(0xC0C0C0));
        for (const TPlotAxisOptions *axis : {&basic.bottomAxisOptions, &basic.leftAxisOptions}) {
            // TColor keeps red in its lowest byte, so the stored name clRed is 0x0000FF. The one
            // old line colour and the one old label font go to both axes.
            EXPECT_EQ(axis->axisColor, TColor(0x0000FF));
            EXPECT_EQ(axis->titleFont.Name, QStringLiteral("Courier New"));
            EXPECT_EQ(axis->titleFont.Height, -16);
            EXPECT_TRUE(axis->titleFont.HasStyle(fsItalic));
            EXPECT_TRUE(axis->titleFont.HasStyle(fsUnderline));
            EXPECT_FALSE(axis->titleFont.HasStyle(fsBold));
            // Only the colour of the tick font was stored: the rest stays the plot's.
            EXPECT_EQ(axis->labelFont.Color, 0x0000FF);
            EXPECT_EQ(axis->labelFont.Name, tickBefore.Name);
            EXPECT_EQ(axis->labelFont.Height, tickBefore.Height);
        }
    }
}

// An old window that showed part of its channels zooms the chart's bottom axis to them; the
// plot's rebuilds keep the zoom until its scale is set by hand.
TEST_F(V1Assign, HistogramWindowChannelRangeZoomsTheChart)
{
    struct Case
    {
        qint64 first, last;
        bool zoomed;
        double low, high; // the zoomed range; a high of -1 stands for the plot's channel count
    };
    // The chart zooms only in the rows where the first channel is above 0 and below the last.
    // Starting at 0, reversed, negative and equal ranges leave the full axis. A last channel of
    // 2^40 is cut to the plot's channel count, so that row shows 100 up to the end.
    const Case cases[] = {{0, 500, false, 0, -1},
                          {100, 600, true, 100, 600},
                          {600, 100, false, 0, -1},
                          {-5, 300, false, 0, -1},
                          {100, qint64(1) << 40, true, 100, -1},
                          {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), false, 0, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " .. " << c.last);
        auto plot = NewHistogram();
        AddOverlay(*plot, Data1File(), 3);
        RenderPlot(*plot);
        // Read once the plot has an overlay, and before the old settings go in, so it is the full
        // width that an unzoomed axis must show.
        const double channels = plot->restodisp();
        const auto form = HistFormOf(TV1Component(QStringLiteral("THistForm"))
                                         .Int(QStringLiteral("pfirstchtodisp"), c.first)
                                         .Int(QStringLiteral("plastchtodisp"), c.last));
        plot->AssignLegacy(*form);
        RenderPlot(*plot);
        // The reference is read again after UpdateContents, so a rebuild has to keep the same
        // chart object.
        const chart::TChart &chart = plot->Chart();
        EXPECT_EQ(chart.Zoomed(), c.zoomed);
        const double high = c.high < 0 ? channels : c.high;
        // The zoom goes through pixels: two pixels' worth of channels either way.
        const double near = 2 * channels / std::max(1, chart.ChartRect().width());
        // The tolerance depends on the drawn width: 1024 channels over 512 pixels would allow 4
        // channels either way. The lower limit of 1 keeps a chart without width from dividing by
        // zero.
        EXPECT_NEAR(chart.BottomAxis.Minimum, c.low, near);
        EXPECT_NEAR(chart.BottomAxis.Maximum, high, near);
        plot->UpdateContents();
        RenderPlot(*plot);
        EXPECT_NEAR(chart.BottomAxis.Minimum, c.low, near) << "a rebuild keeps the range";
        EXPECT_NEAR(chart.BottomAxis.Maximum, high, near);
        // The counts axis still follows the data.
        EXPECT_GT(chart.LeftAxis.Maximum, 0);
    }

    // A scale set by hand replaces the zoom.
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), 3);
    RenderPlot(*plot);
    plot->AssignLegacy(*HistFormOf(TV1Component(QStringLiteral("THistForm"))
                                       .Int(QStringLiteral("pfirstchtodisp"), 100)
                                       .Int(QStringLiteral("plastchtodisp"), 600)));
    // The plot's options are copied, changed and set as a whole. The same copy serves both steps
    // below, so between them only the scale settings differ.
    TPlotOptionsBasic options;
    options.Assign(plot->plotOptionsBasic);
    options.bottomAxisOptions.isScaleAuto = true;
    plot->SetplotOptionsBasic(options);
    plot->UpdateContents();
    RenderPlot(*plot);
    EXPECT_TRUE(plot->Chart().Zoomed()) << "an automatic scale keeps the zoom";
    // The range began at 100; asking for more than 90 leaves room for the rounding to pixels and
    // still tells it from an unzoomed axis, which starts at 0.
    EXPECT_GT(plot->Chart().BottomAxis.Minimum, 90);
    options.bottomAxisOptions.isScaleAuto = false;
    options.bottomAxisOptions.scaleMin = 0;
    options.bottomAxisOptions.scaleMax = 500;
    plot->SetplotOptionsBasic(options);
    plot->UpdateContents();
    RenderPlot(*plot);
    // This minimum is set directly and does not pass through pixels, so it can be compared
    // exactly.
    EXPECT_DOUBLE_EQ(plot->Chart().BottomAxis.Minimum, 0);
}

TEST(V1Windows, FontsAndColoursOfOldWindows)
{
    TDotPlotForm form;
    // The font is stored in part and with one bad member: a character set of 400 does not fit a
    // byte. Name, size and style must still be taken, so one unusable value does not discard the
    // font.
    ReadV1Window(TV1Component(QStringLiteral("TDotPlotForm"))
                     .Str(QStringLiteral("ptickfont.Name"), QStringLiteral("Verdana"))
                     .Int(QStringLiteral("ptickfont.Size"), 14)
                     .Int(QStringLiteral("ptickfont.Charset"), 400)
                     .Set(QStringLiteral("ptickfont.Style"), {QStringLiteral("fsBold")})
                     .Ident(QStringLiteral("pbackgroundcolor"), QStringLiteral("clYellow"))
                     .Ident(QStringLiteral("pplotlineclr"), QStringLiteral("clNoSuchColour"))
                     .Bytes(),
                 form);
    const TDotPlotFormValues v = DotPlotFormValues(form);
    EXPECT_EQ(v.ptickfont.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(v.ptickfont.Size(), 14);
    EXPECT_EQ(v.ptickfont.Charset, TFont().Charset) << "a character set beyond a byte is not taken";
    EXPECT_TRUE(v.ptickfont.HasStyle(fsBold));
    EXPECT_EQ(v.plabelfont, TFont()) << "a font not stored keeps the defaults";
    // Yellow is red and green together, with red in the lowest byte: 0x00FFFF.
    EXPECT_EQ(v.pbackgroundcolor, TColor(0x00FFFF));
    EXPECT_EQ(v.pplotlineclr, TColor(0)) << "an unknown colour name keeps the default";

    TDotPlotForm wide;
    // Reading the window has to accept 2^33, since it stands outside the expected exception. The
    // refusal belongs to DotPlotFormValues, which turns the stored properties into typed ones. An
    // unknown colour name falls back to the default, but a number too wide for the field raises.
    ReadV1Window(TV1Component(QStringLiteral("TDotPlotForm")).Int(QStringLiteral("pplotlineclr"), qint64(1) << 33).Bytes(),
                 wide);
    EXPECT_THROW(DotPlotFormValues(wide), E_LayoutFile);
}
