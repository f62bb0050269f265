// Text boxes bound to plots: the token grammar over real plots, statistic numbers, marker and
// region references, and the labels the 2D plot makes through the registered maker.

#include "analysis/statistics/stats_1d.h"
#include "analysis/statistics/stats_2d.h"
#include "analysis/statistics/stats_cache.h"
#include "foundation/broadcast.h"
#include "foundation/palette.h"
#include "document/class_factory.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_rich_core_form.h"
#include "plot_fixture.h"

#include <QBuffer>
#include <QTextCursor>

namespace
{
// Parameter numbers these tests hand to AddOverlay and AddRectangleGate; the histogram overlays
// pass one of them, the 2D ones two.
constexpr int32_t kFSC = 1, kSSC = 2, kFL1 = 3;

// The box is drawn into a throwaway picture before its display text is read, so the caller
// compares what a paint shows and not the source with its tokens.
QString Shown(TRichEditCoreForm &box)
{
    QPicture picture;
    box.getMetafile(picture, nullptr);
    return box.DisplayPlainText();
}

// Reads the colour of the first character of the first occurrence of text. The text has to be
// there: otherwise indexOf gives -1, the cursor lands on position 0 and the colour returned
// belongs to something else.
QColor ColourOf(const TRichEditCoreForm &box, const QString &text)
{
    const qsizetype at = box.DisplayPlainText().indexOf(text);
    // QTextCursor takes a non-const document, hence the cast; the cursor is used for reading only.
    QTextCursor cursor(const_cast<QTextDocument *>(&box.DisplayDocument()));
    // QTextCursor::charFormat describes the character before the cursor. For text found at index 0
    // the cursor must therefore stand at 1.
    cursor.setPosition(int(at + 1));
    return cursor.charFormat().foreground().color();
}

// Hooks up token evaluation for boxes bound to plots. Reporter, locale and plot makers are static
// or global settings that outlive a test, so whatever the constructor installs the destructor has
// to take back.
class PlotBoxFixture : public PlotFixture
{
protected:
    PlotBoxFixture()
    {
        // The reporter captures this fixture, so it must be removed before the fixture is gone.
        TRichEditCoreForm::SetTokenErrorReporter([this](const QString &m) { reports << m; });
        // A fixed locale keeps the expected strings independent of the machine's settings.
        TRichEditCoreForm::SetTokenLocale(QLocale::c());
        cache.SetOnLayout(&layout);
        layout.stats = &cache;
        RegisterPlotTextBoxMakers();
    }
    ~PlotBoxFixture() override
    {
        TRichEditCoreForm::SetTokenErrorReporter({});
        TRichEditCoreForm::SetTokenLocale(QLocale::system());
        SetPlotTextBoxMaker(ct_Plot1dFcs, {});
        SetPlotTextBoxMaker(ct_Plot2dFcs, {});
    }
    // Makes a free-standing box of 300 by 40 that the caller owns. The plot is passed by address,
    // so tests declare the plot first and the box is destroyed before it.
    template <class Box>
    std::unique_ptr<Box> BoxOn(Tcoreform &plot)
    {
        auto box = std::make_unique<Box>();
        box->updateIfInvisible = true;
        box->BindToPlot(&plot);
        box->SetBounds(TRect::FromLTRB(0, 0, 300, 40));
        return box;
    }
    TStatsItemManager cache;
    // Collects token errors over the whole test and is not cleared in between, so a size checked
    // late also counts earlier texts.
    QStringList reports;
};
} // namespace

TEST_F(PlotBoxFixture, HistogramTokens)
{
    auto plot = NewHistogram(1);
    // The key equals the number given to NewHistogram, and it is the first argument of the cache
    // lookups further down.
    layout.plots.insert(1, plot.get());
    AddOverlay(*plot, Data1File(), kFL1, QStringLiteral("G1"));
    // Gives the overlay's gate G1 a second spelling, so that "No Expand" and "Expand Alias" have
    // different results to show: "G1" against "G2 and G3".
    gates.gateFormulaAliasList << QStringLiteral("G1=G2 and G3");
    Tmarkerv2 &marker = plot->MarkerList.AddItem()->Marker();
    marker.SetNumber(1);
    marker.MarkerName = QStringLiteral("Pos");
    marker.color = 0x0000FF;
    marker.resolution = 1024;
    // Channels 512 to 1023 of 1024 are the upper half, which gives marker 1 a statistic of its own
    // beside that of the whole histogram.
    marker.low = 512;
    marker.high = 1023;
    marker.ApplyToOverlay = -1;
    RenderPlot(*plot);
    auto box = BoxOn<TPlot1DFcsRichCoreForm>(*plot);
    // The cache counts overlays from 0 and the tokens from 1: get1DStatItem(1, 0, -1) is the item
    // behind "<Overlay:1:Stat:-1:...>". The last argument is the marker number, with -1 for no
    // marker.
    const TStats1DItem *whole = cache.get1DStatItem(1, 0, -1);
    const TStats1DItem *inside = cache.get1DStatItem(1, 0, 1);
    ASSERT_TRUE(whole && inside);
    const QString fil = plot->FirstFcsOverlay()->GetFcs()->GetKeywordValue(QStringLiteral("$FIL"));

    struct Case
    {
        QString source, shown;
    };
    // A keyword matches in either case and with or without its "$". A token that names a missing
    // keyword, marker or kind stays as typed, while an unknown statistic title on an existing
    // marker shows "0".
    const Case cases[] = {
        {"<Overlay:1:Keyword:$FIL>", fil},
        {"<overlay:1:keyword:FIL>", fil},
        {"<Overlay:1:Keyword:$NOPE>", "<Overlay:1:Keyword:$NOPE>"},
        {"<Overlay:1:Gate Formula:No Expand>", "G1"},
        {"<Overlay:1:Gate Formula:Expand Alias>", "G2 and G3"},
        {"<Overlay:1:Stat:-1:# Events>", QString::number(whole->results.NumEvents)},
        {"<Overlay:1:Stat:1:# Events>", QString::number(inside->results.NumEvents)},
        {"<Overlay:1:Stat:1:No Such Title>", "0"},
        {"<Overlay:1:Stat:7:# Events>", "<Overlay:1:Stat:7:# Events>"},
        {"<Marker:1:Name:MarkerColor>", "Pos"},
        {"<Marker:1:Name:DefaultColor>", "Pos"},
        {"<Marker:2:Name:MarkerColor>", "<Marker:2:Name:MarkerColor>"},
        {"<Other:1>", "<Other:1>"},
    };
    for (const Case &c : cases) {
        box->SetText(c.source);
        EXPECT_EQ(Shown(*box), c.shown) << c.source.toStdString();
    }
    // Tokens left as typed in the cases above are not errors: none of them reached the reporter.
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();

    box->SetText(QStringLiteral("<Marker:1:Name:MarkerColor>"));
    Shown(*box);
    // The expected value goes through ColorToQColor as well, so the check does not depend on the
    // channel order of TColor.
    EXPECT_EQ(ColourOf(*box, QStringLiteral("Pos")), ColorToQColor(0x0000FF));
    box->SetText(QStringLiteral("<Marker:1:Name:DefaultColor>"));
    Shown(*box);
    EXPECT_EQ(ColourOf(*box, QStringLiteral("Pos")), QColor(Qt::black));

    // Overlay 3 of one overlay fails, once; a field that is not a number too.
    box->SetText(QStringLiteral("<Overlay:3:Stat:-1:# Events> <Overlay:x:Keyword:$FIL>"));
    EXPECT_EQ(Shown(*box), QStringLiteral("<Overlay:3:Stat:-1:# Events> <Overlay:x:Keyword:$FIL>"));
    // Evaluates the same text again. Two bad tokens drawn twice must still give 2 reports and not
    // 4.
    box->UpdateContents();
    Shown(*box);
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(PlotBoxFixture, StatisticNumbers)
{
    // Exists to reach FormatStat, which the using declaration makes public here. The function is
    // called through the class name, so no Probe is ever constructed.
    struct Probe : TPlotRichCoreForm
    {
        Probe() : TPlotRichCoreForm(ct_Plot1DFcsRichCoreForm) {}
        QString ClassName() const override { return QStringLiteral("Probe"); }
        using TPlotRichCoreForm::FormatStat;
    };
    // The pattern has no decimal places, yet 123.456 with 2 gives "123.46": the decimals come from
    // the second argument. They are an upper limit, since 5000 with 2 stays "5000".
    const QString pattern = QStringLiteral("########0");
    EXPECT_EQ(Probe::FormatStat(123.456, 2, pattern), QStringLiteral("123.46"));
    EXPECT_EQ(Probe::FormatStat(5000, 2, pattern), QStringLiteral("5000"));
    EXPECT_EQ(Probe::FormatStat(123.456, 0, pattern), QStringLiteral("123"));
    // 0.125 and 2.5 are exact in binary and so are true ties. They go to the even digit, giving
    // 0.12 and 2, where rounding half up would give 0.13 and 3.
    EXPECT_EQ(Probe::FormatStat(0.125, 2, pattern), QStringLiteral("0.12"));
    EXPECT_EQ(Probe::FormatStat(2.5, 0, pattern), QStringLiteral("2"));
}

// The boxes here are bound to no plot, so the answers have to come from the source text alone.
TEST_F(PlotBoxFixture, MarkerAndRegionReferences)
{
    TPlot1DFcsRichCoreForm one;
    one.SetText(QStringLiteral("<Marker:1:Name:MarkerColor>"));
    TPlot1DFcsRichCoreForm ten;
    ten.SetText(QStringLiteral("<marker:10:Name:MarkerColor>"));
    EXPECT_TRUE(one.UsesMarker(1));
    // The number must be compared as a whole: a search for the prefix "marker:1" would also find
    // marker 10. The lower-case token shows that case does not matter.
    EXPECT_FALSE(ten.UsesMarker(1));
    EXPECT_TRUE(ten.UsesMarker(10));
    TPlot2DFcsRichCoreForm region;
    region.SetText(QStringLiteral("R<Region:12:Number:Region Color>"));
    EXPECT_TRUE(region.UsesRegion(12));
    EXPECT_FALSE(region.UsesRegion(1));
}

TEST_F(PlotBoxFixture, TwoDTokensAndTheRegionLabel)
{
    auto plot = NewPlot2D(dt_Dot, 2);
    layout.plots.insert(2, plot.get());
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    plot->GetOverlay(0)->color = 0x00FF00;
    AddRectangleGate(1, kFSC, kSSC, TRect::FromLTRB(10, 10, 200, 200), 0x0000FF, QStringLiteral("Cells"));
    // Gate 2 is given no name, unlike gate 1 with "Cells", to see what a Comment token does
    // without one.
    AddRectangleGate(2, kFSC, kSSC, TRect::FromLTRB(20, 20, 100, 100), 0xFF0000);
    RenderPlot(*plot);
    auto box = BoxOn<TPlot2DFcsRichCoreForm>(*plot);
    const TStats2DRegionItem *region = cache.getRegionStatItem(2, 0, QStringLiteral("G1"));
    ASSERT_TRUE(region);
    // The value is cut to a whole number because the "# of Events" token below must show it
    // without decimals.
    const QString events = QString::number(int64_t(region->GetStatValue(5)));

    struct Case
    {
        QString source, shown;
    };
    // An existing region without a name and a region that does not exist both leave the token as
    // typed. The formula of an ungated overlay is a valid result that happens to be empty, so
    // there the token disappears.
    const Case cases[] = {
        {"<Region:1:Number:Region Color>", "1"},
        {"<Region:1:Comment:Default Color>", "Cells"},
        {"<Region:2:Comment:Default Color>", "<Region:2:Comment:Default Color>"},
        {"<Region:9:Number:Region Color>", "<Region:9:Number:Region Color>"},
        {"<Overlay:3:Stat:Quad:LR:# of Events:Overlay Color>", "<Overlay:3:Stat:Quad:LR:# of Events:Overlay Color>"},
        {"<Overlay:1:Stat:Region:G1:# of Events:Default Color>", events},
        {"<Overlay:1:Gate Formula:Expand Alias>", ""},
    };
    for (const Case &c : cases) {
        box->SetText(c.source);
        EXPECT_EQ(Shown(*box), c.shown) << c.source.toStdString();
    }
    // The quadrant token for overlay 3 is left as typed without a report, whereas the histogram's
    // statistic token for a missing overlay is reported.
    EXPECT_TRUE(reports.isEmpty());
    box->SetText(QStringLiteral("<Region:1:Desc:Region Color>"));
    EXPECT_EQ(Shown(*box), gates.FindGate(1)->GetDescription());
    EXPECT_EQ(ColourOf(*box, QStringLiteral("1")), ColorToQColor(0x0000FF));

    // A gate change broadcast re-evaluates the text.
    gates.FindGate(1)->name = QStringLiteral("Renamed");
    box->SetText(QStringLiteral("<Region:1:Comment:Default Color>"));
    // Draws once with "Renamed", so the box already holds evaluated text when the name changes
    // again.
    Shown(*box);
    gates.FindGate(1)->name = QStringLiteral("Again");
    tGateChangedMsg message;
    box->OnBroadcastMsg(message);
    EXPECT_EQ(Shown(*box), QStringLiteral("Again"));

    // The plot's own label of a region: "R" and the number in the gate's colour.
    plot->CreateRegionLabel(1);
    ASSERT_EQ(plot->RegionLabels().size(), 1u);
    // The label comes from the maker the fixture registered. The reference cast throws if the plot
    // was given another kind of box, which fails the test.
    auto &label = dynamic_cast<TPlot2DFcsRichCoreForm &>(*plot->RegionLabels().front());
    EXPECT_EQ(label.SourceText(), QStringLiteral("R<Region:1:Number:Region Color>"));
    EXPECT_EQ(Shown(label), QStringLiteral("R1"));
    EXPECT_EQ(ColourOf(label, QStringLiteral("1")), ColorToQColor(0x0000FF));
    // "R" stands outside the token, so its colour has to be set by the label itself and not by
    // "Region Color".
    EXPECT_EQ(ColourOf(label, QStringLiteral("R")), ColorToQColor(0x0000FF));
}

TEST_F(PlotBoxFixture, TheThreeBoxesAreInTheClassFactory)
{
    tMyClassFactory factory;
    RegisterPageObjectClasses(factory);
    EXPECT_EQ(factory.ClassNameOf(ct_FcsRichEditCoreForm), QStringLiteral("TFcsRichEditCoreForm"));
    EXPECT_EQ(factory.ClassNameOf(ct_Plot1DFcsRichCoreForm), QStringLiteral("TPlot1DFcsRichCoreForm"));
    EXPECT_EQ(factory.ClassNameOf(ct_Plot2DFcsRichCoreForm), QStringLiteral("TPlot2DFcsRichCoreForm"));
    // The plots' makers give real boxes from then on.
    EXPECT_NE(dynamic_cast<TPlot2DFcsRichCoreForm *>(MakePlotTextBox(ct_Plot2dFcs).get()), nullptr);
    EXPECT_NE(dynamic_cast<TPlot1DFcsRichCoreForm *>(MakePlotTextBox(ct_Plot1dFcs).get()), nullptr);

    // A plot-bound box stores its text and no page tag.
    TPlot2DFcsRichCoreForm box;
    box.SetText(QStringLiteral("R<Region:3:Number:Region Color>"));
    box.SetFirstCharColor(0x00FF00);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    box.SaveToStream(buffer);
    TPlot2DFcsRichCoreForm read;
    // Writing left the buffer at its end; loading has to start from the beginning.
    buffer.seek(0);
    read.LoadFromStream(buffer);
    EXPECT_FALSE(read.AllowPageTag);
    // The bytes are compared and not the plain text, so the colour given to the first character
    // has to survive the round trip too.
    EXPECT_EQ(read.SourceBytes(), box.SourceBytes());
}

namespace
{
// Pixels of the image inside rect within a small distance of colour (the text is smoothed).
int PixelsNear(const QImage &image, const TRect &rect, const QColor &colour)
{
    int count = 0;
    for (int y = std::max(0, rect.Top); y < std::min(image.height(), rect.Bottom); ++y)
        for (int x = std::max(0, rect.Left); x < std::min(image.width(), rect.Right); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                90)
                ++count;
        }
    return count;
}

QImage Repainted(Tcoreform &plot)
{
    // Without the dirty mark a render could not be relied on to show a change made since the last
    // one.
    plot.SetDirty(true);
    return RenderPlot(plot);
}
} // namespace

// The plots' own boxes are painted into the plot's picture (what the page, the printer and the
// exported pictures show), in place, and not while hidden.
TEST_F(PlotBoxFixture, LabelAndQuadrantBoxesArePaintedIntoThePlotsPicture)
{
    auto plot = NewPlot2D(dt_Dot, 2);
    layout.plots.insert(2, plot.get());
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    // Black dots cannot be mistaken for the magenta of the label.
    plot->GetOverlay(0)->color = 0x000000;
    const TColor magenta = 0xFF00FF;
    AddRectangleGate(1, kFSC, kSSC, TRect::FromLTRB(20, 20, 220, 220), magenta);
    plot->ShowGate(1);
    RenderPlot(*plot);
    plot->CreateRegionLabel(1);
    ASSERT_EQ(plot->RegionLabels().size(), 1u);
    const TRect label = plot->RegionLabels().front()->BoxRect();
    // A label without width would make the later count of 0 true for no reason.
    ASSERT_GT(label.Width(), 0);
    EXPECT_GT(PixelsNear(Repainted(*plot), label, ColorToQColor(magenta)), 10) << "R1 in the gate's colour";
    plot->setTextBoxVisForGate(1, false);
    // The rectangle was taken while the label was visible. A count of 0 also means that nothing
    // else magenta, such as the gate itself, runs through it.
    EXPECT_EQ(PixelsNear(Repainted(*plot), label, ColorToQColor(magenta)), 0);
    plot->setTextBoxVisForGate(1, true);

    // The quadrant statistics in the overlay's colour in the four corners.
    const TColor teal = 0x808000;
    plot->GetOverlay(0)->color = teal;
    plot->plotOptionsFcs2D.ShowQuadStat = s2d_PercOfGated;
    plot->CreateQuadTextBoxes(true);
    ASSERT_EQ(plot->QuadTextBoxes().size(), 4u);
    const QImage shown = Repainted(*plot);
    // Saves the picture for viewing when the variable names a path; no check depends on it.
    if (const QByteArray path = qgetenv("CQ_PLOT_BOXES_PNG"); !path.isEmpty())
        shown.save(QString::fromLocal8Bit(path));
    plot->ShowQuadTextBoxes(false);
    const QImage hidden = Repainted(*plot);
    for (const auto &box : plot->QuadTextBoxes()) {
        const TRect r = box->BoxRect();
        // Compares the same rectangle with and without the boxes. This proves that each box paints
        // something in its own corner, but not in which colour.
        EXPECT_NE(shown.copy(r.Left, r.Top, r.Width(), r.Height()), hidden.copy(r.Left, r.Top, r.Width(), r.Height()))
            << box->SourceText().toStdString();
        EXPECT_TRUE(dynamic_cast<TRichEditCoreForm &>(*box).DisplayPlainText().endsWith(u'%'));
    }
}

TEST_F(PlotBoxFixture, MarkerLabelsArePaintedIntoTheHistogramsPicture)
{
    auto plot = NewHistogram(1);
    layout.plots.insert(1, plot.get());
    AddOverlay(*plot, Data1File(), kFL1);
    RenderPlot(*plot);
    Tmarkerv2 marker;
    marker.resolution = 1024;
    marker.low = 300;
    marker.high = 700;
    marker.MarkerName = QStringLiteral("Positive");
    marker.color = 0x00C000;
    // The number is switched on although the marker has a name; the label is still expected to
    // read just "Positive".
    marker.ShowMarkerNum = true;
    marker.ApplyToOverlay = -1;
    const int32_t number = plot->AddMarker(marker, nullptr);
    ASSERT_EQ(plot->MarkerLabels().size(), 1u);
    auto &box = dynamic_cast<TRichEditCoreForm &>(*plot->MarkerLabels().front());
    const TRect rect = plot->MarkerLabels().front()->BoxRect();
    EXPECT_GT(PixelsNear(Repainted(*plot), rect, ColorToQColor(0x00C000)), 10);
    EXPECT_EQ(box.DisplayPlainText(), QStringLiteral("Positive"));
    // The second argument is the zero-based index of the marker just added, the last in the list.
    plot->ShowMarkerLabels(false, plot->MarkerList.Count() - 1);
    EXPECT_EQ(PixelsNear(Repainted(*plot), rect, ColorToQColor(0x00C000)), 0) << number;
}
