// First-generation layouts with plots: the old 2D plot windows become current plots with
// their files and overlays, on the pages their places give; what cannot be read fails the
// whole layout; a read layout saves and opens again as a current one.

#include "analysis/overlays/overlay_2d.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/layout_file.h"
#include "document/layout_v1.h"
#include "document/on_slide_container.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "analysis/gates/gate_manager.h"
#include "foundation/file_routines.h"
#include "foundation/options/printer_options.h"
#include "foundation/param_label_sets.h"
#include "foundation/options/save_layout_options.h"
#include "pageobjects/layout_v1_content.h"
#include "pageobjects/page_object_classes.h"
#include "analysis/gates/marker.h"
#include "analysis/overlays/overlay_1d.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/rich_edit_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/chart/chart.h"
#include "support/fcs_fixture_builder.h"
#include "support/layout_v1_builder.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Gives each test a temporary folder with one small data file, a document to load into, and
// builders for old layouts. TwoPlots is the base; WithHistogram and several tests add entries to
// it, so a change there reaches most of the tests below.
class V1PlotsInALayout : public ::testing::Test
{
protected:
    V1PlotsInALayout()
    {
        // The reader for old content and the class registrations must be in place before a layout
        // is opened: opening turns the old windows into objects that the factory makes.
        InstallLayoutV1ContentReader();
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        // After the registrations and SetDefaults, because the document is given the addresses of
        // both the factory and the options.
        doc = NewDocument();
        std::vector<std::vector<double>> events;
        // The remainder keeps the first two parameters within 0 to 1023, the range declared below.
        // Event 30 has 1110 % 1024 = 86 and 2730 % 1024 = 682; the third parameter is the event's
        // own number.
        for (int i = 0; i < 200; ++i)
            events.push_back({double((i * 37) % 1024), double((i * 91) % 1024), double(i)});
        // Written to the same folder as the layouts, so the bare name cells.fcs in a layout can be
        // found beside it.
        dataPath = FcsFixtureBuilder()
                       .Parameter(16, "1024", "0,0")
                       .Parameter(16, "1024", "0,0")
                       .Parameter(16, "1024", "0,0")
                       .Events(events)
                       .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells.fcs")));
    }
    // The document works with the factory and the options by address, so it goes before them.
    ~V1PlotsInALayout() override { doc.reset(); }

    // Each document made here shares the fixture's factory and options and must not outlive the
    // fixture. Tests use it for a second, untouched document to load into.
    std::unique_ptr<tnewchild> NewDocument()
    {
        auto made = std::make_unique<tnewchild>(&factory);
        made->SetUserOptions(&options);
        return made;
    }
    QString PathOf(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // Two pages across; plot 1 on the first (linked by a relative name, with a second
    // overlay), plot 2 on the second page naming a file of an old drive.
    TV1LayoutBuilder TwoPlots()
    {
        // A page is 96 * 7.5 = 720 pixels wide. Plot 1 at left 96 is on the first page; plot 2 at
        // 720 + 48 = 768 is past it and belongs to the second. The first window is stored behind a
        // resource header and the second without one, so both forms are read.
        TV1LayoutBuilder b;
        // This count decides which numbered window entries are looked for: raised to 3 without a
        // third window, the load fails on ~~dp3.tmp. The entry ~~dpadd1.tmp holds the further
        // overlay of plot 1 and has its number.
        b.Header(QStringLiteral("dotplotnum"), QStringLiteral("2"))
            .Header(QStringLiteral("linkmode"), QStringLiteral("link"))
            .Header(QStringLiteral("relative"), QStringLiteral("1"))
            .PrintOptions(2, 1)
            .Entry(QStringLiteral("~~dp1.tmp"),
                   TV1Component(QStringLiteral("TDotPlotForm"), QStringLiteral("dotplot1"))
                       .Bounds(96, 96, 240, 192)
                       .Ident(QStringLiteral("FormStyle"), QStringLiteral("fsMDIChild"))
                       .Int(QStringLiteral("pdottype"), 1)
                       .Bool(QStringLiteral("pquadshow"), true)
                       .Int(QStringLiteral("pquadptx"), 400)
                       .Int(QStringLiteral("pquadpty"), 202)
                       .Int(QStringLiteral("pxparm"), 2)
                       .Int(QStringLiteral("pyparm"), 3)
                       .Str(QStringLiteral("pgateshow"), QStringLiteral("01"))
                       .Str(QStringLiteral("ploadfromfile"), QStringLiteral("cells.fcs"))
                       .BytesWithResourceHeader())
            .Entry(QStringLiteral("~~dpadd1.tmp"),
                   TV1Component(QStringLiteral("tdotoverlay"))
                           .Int(QStringLiteral("pbegcell"), 5)
                           .Int(QStringLiteral("pendcell"), 50)
                           .Int(QStringLiteral("foverlaycolor"), 0xFF)
                           .Int(QStringLiteral("fxparm"), 1)
                           .Int(QStringLiteral("fyparm"), 3)
                           .Str(QStringLiteral("ffilename"), QStringLiteral("cells.fcs"))
                           .Bytes())
            .Entry(QStringLiteral("~~dp2.tmp"),
                   TV1Component(QStringLiteral("TDotPlotForm"), QStringLiteral("dotplot2"))
                       .Bounds(PageWidth() + 48, 0, 240, 192)
                       .Str(QStringLiteral("ploadfromfile"), QStringLiteral("C:\\old\\gone.fcs"))
                       .Bytes());
        return b;
    }
    // TwoPlots and a histogram on the first page with a second overlay and two markers.
    TV1LayoutBuilder WithHistogram(qint64 channels = 255)
    {
        // The default of 255 stands for 256 channels, as the stored value is one less than the
        // resolution.
        TV1LayoutBuilder b = TwoPlots();
        // The base overlay and the added one share file and channel count and differ in parameter
        // and colour, so a mix-up of the two would show.
        const auto hist = [channels](int param, int color) {
            return TV1Component(QStringLiteral("THist"))
                .Int(QStringLiteral("pparam"), param)
                .Str(QStringLiteral("pfilename"), QStringLiteral("cells.fcs"))
                .Int(QStringLiteral("pnumchannels"), channels)
                .Int(QStringLiteral("phcolor"), color)
                .Bool(QStringLiteral("pshowme"), true)
                .Str(QStringLiteral("pgatestr"), QString());
        };
        const auto marker = [](double low, double high, const char *desc) {
            return TV1Component(QStringLiteral("Tmarkers"))
                .Float(QStringLiteral("flowbound"), low)
                .Float(QStringLiteral("fhighbound"), high)
                .Float(QStringLiteral("fyops"), 0.5)
                .Str(QStringLiteral("Desc"), QString::fromLatin1(desc));
        };
        // The histogram is spread over four entries with the same number: the window, its base
        // overlay, the added overlay and the markers. Both markers lie back to back in one entry,
        // so the reader has to go on after the first component ends.
        b.Header(QStringLiteral("histNum"), QStringLiteral("1"))
            .Entry(QStringLiteral("~~hist1.tmp"), TV1Component(QStringLiteral("THistForm"), QStringLiteral("hist1"))
                                                      .Bounds(400, 300, 240, 192)
                                                      .Int(QStringLiteral("pnormalizeto"), 1)
                                                      .Bool(QStringLiteral("pshowmarkernumbers"), true)
                                                      .Str(QStringLiteral("pmanxlabel"), QStringLiteral("CD4"))
                                                      .Int(QStringLiteral("pfirstchtodisp"), 40)
                                                      .Int(QStringLiteral("plastchtodisp"), 200)
                                                      .Bytes())
            .Entry(QStringLiteral("~~histbase1.tmp"), hist(2, 0xFF0000).Bytes())
            .Entry(QStringLiteral("~~histadd1.tmp"), hist(3, 0xFF).Bytes())
            .Entry(QStringLiteral("~~markers1.tmp"),
                   marker(10, 20, "M1").Bytes() + marker(30, 200, "high").Bytes());
        // Old statistics windows kept their choices as ticks in a popup menu. The ampersand in a
        // caption marks the access key and is part of the stored text.
        const auto item = [](const char *caption, bool checked) {
            return TV1Component(QStringLiteral("TMenuItem"))
                .Str(QStringLiteral("Caption"), QString::fromLatin1(caption))
                .Bool(QStringLiteral("Checked"), checked);
        };
        // The header values 1 and 2 match the numbers of the entries: ~~stat1.tmp holds the table
        // with the histogram menu and ~~stat2.tmp the one with the dot plot menu.
        b.Header(QStringLiteral("histStat1"), QStringLiteral("1"))
            .Header(QStringLiteral("dpstat1"), QStringLiteral("2"))
            .Entry(QStringLiteral("~~stat1.tmp"),
                   TV1Component(QStringLiteral("TStatsForm"), QStringLiteral("stats1"))
                       .Bounds(400, 520, 300, 80)
                       .Child(TV1Component(QStringLiteral("TPopupMenu"), QStringLiteral("Histpopup"))
                                  .Child(item("&Mean", false))
                                  .Child(item("&Median", true))
                                  .Child(item("5th/95th &Percentile", true))
                                  .Child(item("C&V", false)))
                       .Bytes())
            .Entry(QStringLiteral("~~stat2.tmp"),
                   TV1Component(QStringLiteral("TStatsForm"), QStringLiteral("stats2"))
                       .Bounds(96, 300, 300, 80)
                       .Child(TV1Component(QStringLiteral("TPopupMenu"), QStringLiteral("Dotpopup"))
                                  .Child(item("&File Names", false))
                                  .Child(item("Gating &Formula", true)))
                       .Bytes());
        return b;
    }
    // One old page at 96 pixels per inch and zoom 100 (letter less half-inch margins).
    static int PageWidth() { return 96 * 7.5; }

    // Members are destroyed from last to first, so the notifier outlives the document and can
    // still take messages while it closes.
    RecordingNotifier notifier;
    QTemporaryDir folder;
    QString dataPath;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
};

// Gives null when the container holds something other than a 2D plot or nothing at all, so callers
// assert before they use it.
TPlot2dFcsCoreForm *PlotOf(const TOnSlideContainer &container)
{
    return dynamic_cast<TPlot2dFcsCoreForm *>(container.Containee());
}
} // namespace

TEST_F(V1PlotsInALayout, OldDotPlotsBecomePlotsOnTheirPages)
{
    const QString layout = PathOf(QStringLiteral("old.cqy"));
    TwoPlots().WriteArchive(layout);
    // On failure the recorded messages are printed, which gives the reason the load was refused.
    ASSERT_TRUE(doc->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(doc->Slides().GetSlideCount(), 2);
    ASSERT_EQ(doc->Containers().size(), 2u);

    const TOnSlideContainer &first = *doc->Containers()[0];
    TPlot2dFcsCoreForm *plot = PlotOf(first);
    ASSERT_NE(plot, nullptr);
    // Pages count from 0 here: the first page is 0, and the plot placed past the page width is
    // expected on 1.
    EXPECT_EQ(doc->FindObjectPage(plot->GetInternalID()), 0);
    EXPECT_EQ(plot->GetTwoDType(), dt_Density);
    EXPECT_TRUE(plot->plotOptionsFcs2D.Quads.visible);
    // The layout holds only the bare name; the file is looked up under its full path, so the
    // relative name must have been resolved against the layout's folder.
    EXPECT_EQ(plot->GetFirstFcs(), doc->GetFcsManager()->FindByName(dataPath));
    // Overlay 0 comes from the window's own parameters, 2 and 3; overlay 1 comes from
    // ~~dpadd1.tmp.
    ASSERT_EQ(plot->GetOverlayCount(), 2);
    EXPECT_EQ(plot->GetOverlay(0)->GetxParm(), 2);
    EXPECT_EQ(plot->GetOverlay(0)->Getyparm(), 3);
    EXPECT_EQ(plot->GetOverlay(1)->Getyparm(), 3);
    EXPECT_EQ(plot->GetOverlay(1)->color, TColor(0xFF));

    // The plot on the second page width goes to page 2, without a file: its name is told
    // once after the load.
    TPlot2dFcsCoreForm *second = PlotOf(*doc->Containers()[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(doc->FindObjectPage(second->GetInternalID()), 1);
    // A linked file that cannot be found does not fail the load: the plot is made and stays empty,
    // unlike a missing entry, which refuses the whole layout.
    EXPECT_EQ(second->GetFirstFcs(), nullptr);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].text.contains(QStringLiteral("C:\\old\\gone.fcs")));

    // Saved as a current layout and opened again: the same pages, kinds and places.
    tSaveLayoutOptions save;
    save.Assign(doc->SaveOptions());
    // The link mode of the old header has come through to the document's save options, so the
    // layout saved below links its data files too.
    EXPECT_EQ(save.FcsStreamType, fst_link);
    QString saved = PathOf(QStringLiteral("now.cqy"));
    ASSERT_TRUE(doc->saveLayoutFile(saved, &save, QString(), true)) << notifier.Texts().join('\n').toStdString();
    // A second document does the reading, so the first stays open to compare with.
    auto again = NewDocument();
    ASSERT_TRUE(again->openLayoutFile(saved)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(again->Slides().GetSlideCount(), 2);
    ASSERT_EQ(again->Containers().size(), 2u);
    // Comparing by index works because the containers are already in page order: a current layout
    // stores objects page by page, and plot 1 is on the first page and plot 2 on the second.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TPlot2dFcsCoreForm *before = PlotOf(*doc->Containers()[i]);
        TPlot2dFcsCoreForm *after = PlotOf(*again->Containers()[i]);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(again->FindObjectPage(after->GetInternalID()), doc->FindObjectPage(before->GetInternalID()));
        EXPECT_EQ(after->GetOverlayCount(), before->GetOverlayCount());
        EXPECT_EQ(after->GetTwoDType(), before->GetTwoDType());
    }
}

TEST_F(V1PlotsInALayout, WhatCannotBeReadFailsTheWholeLayout)
{
    // Each case edits a fresh TwoPlots layout and names a piece of text that the one message must
    // contain.
    struct Case
    {
        const char *what;
        std::function<void(TV1LayoutBuilder &)> edit;
        QString reason;
    };
    const QList<Case> cases = {
        {"histogram of -1 channels",
         [](TV1LayoutBuilder &b) {
             // -1 plus 1 is 0 channels, and the message gives that result and not the stored
             // number.
             b.Header(QStringLiteral("histNum"), QStringLiteral("1"))
                 .Entry(QStringLiteral("~~hist1.tmp"), TV1Component(QStringLiteral("THistForm")).Bytes())
                 .Entry(QStringLiteral("~~histbase1.tmp"),
                        TV1Component(QStringLiteral("THist")).Int(QStringLiteral("pnumchannels"), -1).Bytes());
         },
         QStringLiteral("has 0 channels")},
        {"histogram of 2^31 channels",
         [](TV1LayoutBuilder &b) {
             // 2147483647 plus 1 is 2147483648, which needs 64 bits; in 32 bits it would wrap to a
             // negative count and the message would be wrong.
             b.Header(QStringLiteral("histNum"), QStringLiteral("1"))
                 .Entry(QStringLiteral("~~hist1.tmp"), TV1Component(QStringLiteral("THistForm")).Bytes())
                 .Entry(QStringLiteral("~~histbase1.tmp"), TV1Component(QStringLiteral("THist"))
                                                               .Int(QStringLiteral("pnumchannels"), 2147483647)
                                                               .Bytes());
         },
         QStringLiteral("has 2147483648 channels")},
        {"plot entry missing", [](TV1LayoutBuilder &b) { b.Header(QStringLiteral("dotplotnum"), QStringLiteral("3")); },
         QStringLiteral("The layout has no entry \"~~dp3.tmp\"")},
        {"value beyond 32 bits",
         [](TV1LayoutBuilder &b) {
             // The stream can carry 2^40, but the property is limited to 32 bits. The message has
             // to name the property so that the bad value can be found. The case counts on this
             // later ~~dp2.tmp being the entry that is read.
             b.Entry(QStringLiteral("~~dp2.tmp"), TV1Component(QStringLiteral("TDotPlotForm"))
                                                      .Int(QStringLiteral("prestodisp"), qint64(1) << 40)
                                                      .Bytes());
         },
         QStringLiteral("prestodisp")},
        {"window of another class",
         [](TV1LayoutBuilder &b) {
             // The entry's name promises a dot plot but the component in it is a histogram window,
             // so the class is checked and not taken from the name.
             b.Entry(QStringLiteral("~~dp2.tmp"), TV1Component(QStringLiteral("THistForm")).Bytes());
         },
         QStringLiteral("THistForm")},
        {"embedded entry missing",
         [](TV1LayoutBuilder &b) {
             // In embed mode the text between # and ! names the entry, with ~~ before it and .tmp
             // after. It is looked up in the archive just as it stands, dots and slash included,
             // so the message repeats it unchanged.
             b.Header(QStringLiteral("linkmode"), QStringLiteral("embed"));
             b.Entry(QStringLiteral("~~dp2.tmp"),
                     TV1Component(QStringLiteral("TDotPlotForm"))
                         .Str(QStringLiteral("ploadfromfile"), QStringLiteral("#embed/../x!/data/x.fcs"))
                         .Bytes());
         },
         QStringLiteral("The layout has no entry \"~~embed/../x.tmp\"")},
        {"failure after an embedded file was read",
         [this](TV1LayoutBuilder &b) {
             QFile data(dataPath);
             // An ASSERT may be used here because the lambda returns nothing; it leaves only the
             // lambda, and the case then goes on with the layout as edited so far.
             ASSERT_TRUE(data.open(QIODevice::ReadOnly));
             // Plot 2 takes its data from the archive and the load then fails on the third plot,
             // so a file that was already read in has to be given up again.
             b.Header(QStringLiteral("linkmode"), QStringLiteral("embed"))
                 .Header(QStringLiteral("dotplotnum"), QStringLiteral("3"))
                 .Entry(QStringLiteral("~~embed1.tmp"), data.readAll())
                 .Entry(QStringLiteral("~~dp2.tmp"),
                        TV1Component(QStringLiteral("TDotPlotForm"))
                            .Str(QStringLiteral("ploadfromfile"), QStringLiteral("#embed1!/data/x.fcs"))
                            .Bytes());
         },
         QStringLiteral("The layout has no entry \"~~dp3.tmp\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so the edits do not add up.
        TV1LayoutBuilder builder = TwoPlots();
        c.edit(builder);
        const QString layout = PathOf(QStringLiteral("bad.cqy"));
        builder.WriteArchive(layout);
        // Listed after the archive is written, so that the archive itself is in the list and a
        // later difference can only come from the load.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        auto target = NewDocument();
        notifier.messages.clear();
        EXPECT_FALSE(target->openLayoutFile(layout));
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].text.contains(c.reason)) << notifier.messages[0].text.toStdString();
        // The document must hold no data file after a refused load, also in the cases where one
        // was read before the failure.
        EXPECT_EQ(target->GetFcsManager()->Count(), 0);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    }
}

TEST_F(V1PlotsInALayout, OldHistogramsKeepOverlaysAndMarkers)
{
    const QString layout = PathOf(QStringLiteral("hist.cqy"));
    WithHistogram().WriteArchive(layout);
    ASSERT_TRUE(doc->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    // Two dot plots, the histogram and its two statistics tables.
    ASSERT_EQ(doc->Containers().size(), 5u);
    TPlot1DFcsCoreForm *hist = nullptr;
    TStats1DCoreForm *histTable = nullptr;
    TStats2DCoreForm *dotTable = nullptr;
    // The objects are found by type, so the test does not depend on the order in which the load
    // makes them. The layout has one of each of these kinds.
    for (const auto &container : doc->Containers()) {
        if (auto *h = dynamic_cast<TPlot1DFcsCoreForm *>(container->Containee()))
            hist = h;
        if (auto *t = dynamic_cast<TStats1DCoreForm *>(container->Containee()))
            histTable = t;
        if (auto *t = dynamic_cast<TStats2DCoreForm *>(container->Containee()))
            dotTable = t;
    }
    // The statistics tables take the checked items of the old menus; the others keep theirs.
    ASSERT_NE(histTable, nullptr);
    EXPECT_FALSE(histTable->HistStatsOptions().ShowMean());
    EXPECT_TRUE(histTable->HistStatsOptions().ShowMedian());
    // One old menu item covers both the 5th and the 95th percentile, so its single tick sets two
    // options.
    EXPECT_TRUE(histTable->HistStatsOptions().Showp5ile());
    EXPECT_TRUE(histTable->HistStatsOptions().Showp95ile());
    EXPECT_FALSE(histTable->HistStatsOptions().Showcv());
    // No menu item in the old window carries the number of decimals, so the table's own value
    // stays.
    EXPECT_EQ(histTable->HistStatsOptions().Decimals, 2);
    ASSERT_NE(dotTable, nullptr);
    EXPECT_FALSE(dotTable->Stats2DOptions().ShowFileName);
    EXPECT_TRUE(dotTable->Stats2DOptions().ShowGateStr);
    ASSERT_NE(hist, nullptr);
    EXPECT_EQ(doc->FindObjectPage(hist->GetInternalID()), 0);
    EXPECT_EQ(hist->plotOptionsFcs1D.Normalise, 1);
    EXPECT_TRUE(hist->plotOptionsFcs1D.ShowMarkerNums);
    EXPECT_EQ(hist->plotOptionsBasic.bottomAxisOptions.titleText, QStringLiteral("CD4"));
    ASSERT_NE(hist->FirstFcsOverlay(), nullptr);
    EXPECT_EQ(hist->FirstFcsOverlay()->restodisp, 256);
    EXPECT_EQ(hist->FirstFcsOverlay()->GetxParm(), 2);
    EXPECT_EQ(hist->FirstFcsOverlay()->color, TColor(0xFF0000));
    ASSERT_EQ(hist->MarkerList.Count(), 2);
    const Tmarkerv2 &m1 = hist->MarkerList.GetMarkerItem(0)->Marker();
    // The marker gets the histogram's resolution, 255 + 1 = 256. Its bounds are in the same
    // channels, so the stored 10 and 20 come out unchanged.
    EXPECT_EQ(m1.resolution, 256);
    EXPECT_DOUBLE_EQ(m1.low, 10);
    EXPECT_DOUBLE_EQ(m1.high, 20);
    EXPECT_DOUBLE_EQ(m1.yPos, 0.5);
    // The marker's own stream has no such flag; it comes from the window's pshowmarkernumbers.
    EXPECT_TRUE(m1.ShowMarkerNum);
    EXPECT_EQ(hist->MarkerList.GetMarkerItem(1)->Marker().MarkerName, QStringLiteral("high"));
    // The old window showed channels 40 to 200 of its 256: the chart stays zoomed to them.
    hist->UpdateContents();
    const chart::TChart &chart = hist->Chart();
    EXPECT_TRUE(chart.Zoomed());
    // The zoom goes through pixels, so the ends are only met to within two channels.
    EXPECT_NEAR(chart.BottomAxis.Minimum, 40, 2);
    EXPECT_NEAR(chart.BottomAxis.Maximum, 200, 2);
}

TEST_F(V1PlotsInALayout, OldTextWindowsBecomeTextBoxes)
{
    // Two text windows: one on the first page behind a resource header, stored as an MDI
    // child with a bold 12-point font; one on the second page with no font of its own.
    const auto memo = [](const QStringList &lines) {
        return TV1Component(QStringLiteral("TMemo"), QStringLiteral("textmemo"))
            .StringList(QStringLiteral("Lines.Strings"), lines);
    };
    // Two components joined into one entry, the first behind a resource header and the second
    // bare. The reader has to find where the first one ends. The second box starts at 720 + 10 =
    // 730, just inside the second page.
    const QByteArray boxes =
        TV1Component(QStringLiteral("TTextForm"), QStringLiteral("textform1"))
            .Bounds(48, 480, 300, 96)
            .Ident(QStringLiteral("FormStyle"), QStringLiteral("fsMDIChild"))
            .Bool(QStringLiteral("Visible"), true)
            .Int(QStringLiteral("textFont.Charset"), 1)
            .Ident(QStringLiteral("textFont.Color"), QStringLiteral("clBlack"))
            .Int(QStringLiteral("textFont.Height"), -16)
            .Str(QStringLiteral("textFont.Name"), QStringLiteral("Times New Roman"))
            .Set(QStringLiteral("textFont.Style"), {QStringLiteral("fsBold")})
            .Child(memo({QStringLiteral("Sample 12"), QString(), QStringLiteral("<b>not a tag</b>")}))
            .BytesWithResourceHeader() +
        TV1Component(QStringLiteral("TTextForm"), QStringLiteral("textform2"))
            .Bounds(PageWidth() + 10, 10, 200, 50)
            .Child(memo({QStringLiteral("second")}))
            .Bytes();
    TV1LayoutBuilder b = TwoPlots();
    b.Header(QStringLiteral("textboxes"), QStringLiteral("2")).Entry(QStringLiteral("~~txtboxes.tmp"), boxes);
    const QString layout = PathOf(QStringLiteral("text.cqy"));
    b.WriteArchive(layout);
    ASSERT_TRUE(doc->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    QList<TRichEditCoreForm *> found;
    // The layout holds the two dot plots as well, so the boxes are picked out by type. They are
    // expected in the order they have in the stream.
    for (const auto &container : doc->Containers())
        if (auto *box = dynamic_cast<TRichEditCoreForm *>(container->Containee()))
            found.append(box);
    ASSERT_EQ(found.size(), 2);
    // Lines are joined with a line feed, so the empty middle line shows as two in a row. The angle
    // brackets must survive as plain text and not be taken as formatting.
    EXPECT_EQ(found[0]->SourcePlainText(), QStringLiteral("Sample 12\n\n<b>not a tag</b>"));
    EXPECT_EQ(found[0]->GetEditFont().family(), QStringLiteral("Times New Roman"));
    // The stored height of -16 is 16 pixels without the sign, which is 12 points at 96 pixels per
    // inch: 12 * 96 / 72.
    EXPECT_EQ(found[0]->GetEditFont().pixelSize(), 16);
    EXPECT_TRUE(found[0]->GetEditFont().bold());
    EXPECT_EQ(doc->FindObjectPage(found[0]->GetInternalID()), 0);
    EXPECT_EQ(found[1]->SourcePlainText(), QStringLiteral("second"));
    // With no font in the stream the box takes the default font of the user options, not the font
    // of the box before it.
    EXPECT_EQ(found[1]->GetEditFont().family(), options.FcsTextBoxOptions.DefaultFont.ToQFont().family());
    EXPECT_EQ(doc->FindObjectPage(found[1]->GetInternalID()), 1);

    // A text box entry that is missing, or one that breaks off, fails the whole layout.
    TV1LayoutBuilder missing = TwoPlots();
    missing.Header(QStringLiteral("textboxes"), QStringLiteral("1"));
    TV1LayoutBuilder cut = b;
    // The header still announces two boxes, but the last five bytes of the second are gone, so the
    // stream ends inside a component.
    cut.Entry(QStringLiteral("~~txtboxes.tmp"), boxes.left(boxes.size() - 5));
    // Builders are held by reference here, so both must live as long as this table.
    const struct
    {
        const char *what;
        const TV1LayoutBuilder &builder;
        QString reason;
    } cases[] = {{"entry missing", missing, QStringLiteral("~~txtboxes.tmp")}, {"stream cut", cut, QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = PathOf(QStringLiteral("broken.cqy"));
        c.builder.WriteArchive(path);
        // A refused load is always tried on a new document, because the fixture's own already
        // holds the layout opened above.
        auto target = NewDocument();
        notifier.messages.clear();
        EXPECT_FALSE(target->openLayoutFile(path));
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].text.contains(c.reason)) << notifier.messages[0].text.toStdString();
        EXPECT_EQ(target->GetFcsManager()->Count(), 0);
    }
}

TEST_F(V1PlotsInALayout, EmbeddedDataFilesAreReadFromTheArchive)
{
    std::vector<std::vector<double>> events;
    for (int i = 0; i < 50; ++i)
        events.push_back({double(i), double(2 * i)});
    // Built in memory and not written to the folder, so the archive is the only place the load can
    // take the data from.
    const QByteArray data =
        FcsFixtureBuilder().Parameter(16, "1024", "0,0").Parameter(16, "1024", "0,0").Events(events).Build();
    const QString stored = QStringLiteral("/data/x.fcs");
    // The plot and its overlay name the same embedded entry. Reading it must give one file that
    // both share, not two copies.
    TV1LayoutBuilder b;
    b.Header(QStringLiteral("dotplotnum"), QStringLiteral("1"))
        .Header(QStringLiteral("linkmode"), QStringLiteral("embed"))
        .PrintOptions(1, 1)
        .Entry(QStringLiteral("~~dp1.tmp"), TV1Component(QStringLiteral("TDotPlotForm"))
                                                .Bounds(10, 10, 200, 200)
                                                .Str(QStringLiteral("ploadfromfile"), QStringLiteral("#embed1!") + stored)
                                                .Bytes())
        .Entry(QStringLiteral("~~dpadd1.tmp"), TV1Component(QStringLiteral("tdotoverlay"))
                                                   .Str(QStringLiteral("ffilename"), QStringLiteral("#embed1!") + stored)
                                                   .Bytes())
        .Entry(QStringLiteral("~~embed1.tmp"), data);
    const QString layout = PathOf(QStringLiteral("embedded.cqy"));
    b.WriteArchive(layout);
    // What an extraction would leave: a file named after the entry or the stored name, in the
    // shared or the private temporary folder or in the current folder (other tests may write
    // other files there meanwhile).
    const auto extracted = [] {
        // Gives the full paths of matching files in all three folders, so that two listings can be
        // compared as they are.
        QStringList found;
        for (const QString &folder : {QDir::tempPath(), PrivateTempFolder(), QDir::currentPath()})
            for (const QString &name :
                 QDir(folder).entryList({QStringLiteral("*embed1*"), QStringLiteral("x.fcs*")}, QDir::Files))
                found.append(QDir(folder).filePath(name));
        return found;
    };
    // Taken before the first load: matching files may already lie in these folders, so only a
    // difference counts.
    const QStringList extractedBefore = extracted();

    ASSERT_TRUE(doc->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    TfcsManager &files = *doc->GetFcsManager();
    ASSERT_EQ(files.Count(), 1);
    Tfcs *file = files.FindByName(stored);
    ASSERT_NE(file, nullptr);
    // The file is known by the stored name after the exclamation mark; the part that names the
    // entry is dropped.
    EXPECT_EQ(file->FileName, stored);
    EXPECT_EQ(file->EventCount, 50);
    // It carries a name like any file on disk, but it came from the archive and must not be taken
    // as a place to save to.
    EXPECT_FALSE(files.IsSaveTarget(file));
    TPlot2dFcsCoreForm *plot = PlotOf(*doc->Containers()[0]);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetFirstFcs(), file);
    ASSERT_EQ(plot->GetOverlayCount(), 2);
    // The pointers are compared, so an equal second copy of the data would not pass.
    EXPECT_EQ(plot->GetOverlay(1)->GetFcs(), file);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();

    // A file of that name already loaded is shared.
    auto shared = NewDocument();
    // Loading the same data first under the stored name lets the layout meet a file that is
    // already there. It has to use that object, which the count of 1 and the pointer comparison
    // below confirm.
    Tfcs *loaded = shared->GetFcsManager()->OpenFromData(data, stored);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(shared->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(shared->GetFcsManager()->Count(), 1);
    EXPECT_EQ(PlotOf(*shared->Containers()[0])->GetFirstFcs(), loaded);

    // Data that is not a data file leaves the plot without one and is told after the load.
    b.Entry(QStringLiteral("~~embed1.tmp"), "not FCS");
    b.WriteArchive(layout);
    auto unreadable = NewDocument();
    notifier.messages.clear();
    // The load still succeeds: an entry that is there but cannot be read as data costs only the
    // file, while a missing entry refuses the whole layout.
    ASSERT_TRUE(unreadable->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(unreadable->GetFcsManager()->Count(), 0);
    // Both the plot and its overlay ask for the unreadable entry, yet it is reported once.
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].text.contains(stored));

    // Nothing was written anywhere on the way.
    EXPECT_EQ(extracted(), extractedBefore);
}

TEST_F(V1PlotsInALayout, WholeOldLayoutSavesAndOpensAsACurrentOne)
{
    // Plots, a histogram with markers and both statistics tables, two text boxes, ten old
    // regions (the fourth deleted), labels and print options.
    TV1LayoutBuilder b = WithHistogram();
    QByteArray regions;
    // A region's number is its place in the stream, counted from 1. The arg calls fill each marker
    // in both places: region 1 gets "10,10,60,60," and region 7 gets "70,70,120,120,", so each
    // region has points of its own and a mix-up would show.
    for (int i = 1; i <= 10; ++i)
        regions += TV1Component(QStringLiteral("Tgate"))
                       .Int(QStringLiteral("bitsize"), 0)
                       .Str(QStringLiteral("propName"), QStringLiteral("region %1").arg(i))
                       .Int(QStringLiteral("propparmx"), 2)
                       .Int(QStringLiteral("propparmy"), 3)
                       .Ident(QStringLiteral("proptype"), i == 4 ? QStringLiteral("gtdeleted") : QStringLiteral("gtRectangle"))
                       .StringList(QStringLiteral("strpts"), {QStringLiteral("%1,%1,%2,%2,").arg(i * 10).arg(i * 10 + 50)})
                       .Bytes();
    const auto textForm = [](int left, int top, const QString &line) {
        return TV1Component(QStringLiteral("TTextForm"))
            .Bounds(left, top, 200, 60)
            .Child(TV1Component(QStringLiteral("TMemo"), QStringLiteral("textmemo"))
                       .StringList(QStringLiteral("Lines.Strings"), {line}));
    };
    // PageWidth assumes half-inch margins on a letter page, which these print options do not have.
    // The test therefore compares page numbers between the two documents and states none itself.
    b.Header(QStringLiteral("region"), QStringLiteral("1"))
        .Header(QStringLiteral("label"), QStringLiteral("1"))
        .Header(QStringLiteral("textboxes"), QStringLiteral("2"))
        .Entry(QStringLiteral("regions.tmp"), regions)
        .Entry(QStringLiteral("labels.tmp"), "FSC\r\nSSC\r\nCD4\r\n")
        .Entry(QStringLiteral("~~txtboxes.tmp"), textForm(20, 700, QStringLiteral("first")).Bytes() +
                                                     textForm(PageWidth() + 20, 20, QStringLiteral("second")).Bytes())
        .Entry(QStringLiteral("printOpts.tmp"), TV1Component(QStringLiteral("TPrinterOptions"))
                                                    .Ident(QStringLiteral("porientation"), QStringLiteral("poLandscape"))
                                                    .Int(QStringLiteral("fplacross"), 2)
                                                    .Int(QStringLiteral("fpldown"), 1)
                                                    .Float(QStringLiteral("fmargintop"), 0.25)
                                                    .Float(QStringLiteral("fmarginleft"), 0.75)
                                                    .Float(QStringLiteral("fmarginright"), 0.5)
                                                    .Float(QStringLiteral("fmarginbot"), 1)
                                                    .Float(QStringLiteral("fincheswide"), 8.5)
                                                    .Float(QStringLiteral("fincheshigh"), 11)
                                                    .Int(QStringLiteral("fzoom"), 100)
                                                    .Bytes());
    const QString layout = PathOf(QStringLiteral("whole.cqy"));
    b.WriteArchive(layout);
    ASSERT_TRUE(doc->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    // Two dot plots, the histogram, two statistics tables and two text boxes.
    ASSERT_EQ(doc->Containers().size(), 7u);
    // Ten regions less the deleted one. The others keep their numbers: 4 stays free and 10 is
    // still there, so a gate that refers to a region by number keeps its meaning.
    EXPECT_EQ(doc->GetGateManager()->GetGateCount(), 9);
    EXPECT_FALSE(doc->GetGateManager()->GateNumberExists(4));

    tSaveLayoutOptions save;
    save.Assign(doc->SaveOptions());
    QString saved = PathOf(QStringLiteral("whole-now.cqy"));
    ASSERT_TRUE(doc->saveLayoutFile(saved, &save, QString(), true)) << notifier.Texts().join('\n').toStdString();
    auto again = NewDocument();
    ASSERT_TRUE(again->openLayoutFile(saved)) << notifier.Texts().join('\n').toStdString();

    EXPECT_EQ(again->Slides().GetSlideCount(), doc->Slides().GetSlideCount());
    // The objects page by page (a current layout stores them so), each with its kind and place.
    const auto objects = [](tnewchild &layout) {
        // Each object becomes one line of text with page, class and the four edges. The lists are
        // sorted because a reloaded layout may hold the same objects in another order.
        QStringList list;
        for (const auto &container : layout.Containers()) {
            const TRect r = container->BoundsRect();
            list.append(QStringLiteral("page %1 %2 %3,%4,%5,%6")
                            .arg(layout.FindObjectPage(container->Containee()->GetInternalID()))
                            .arg(QLatin1String(container->Containee()->metaObject()->className()))
                            .arg(r.Left)
                            .arg(r.Top)
                            .arg(r.Right)
                            .arg(r.Bottom));
        }
        list.sort();
        return list;
    };
    const QStringList before = objects(*doc);
    EXPECT_EQ(objects(*again), before);
    // The class name comes from the meta-object, so it is the actual class of the box,
    // TFcsRichEditCoreForm. The cast to TRichEditCoreForm below finds the same objects through
    // their base class.
    EXPECT_EQ(before.filter(QStringLiteral("TFcsRichEditCoreForm")).size(), 2);
    EXPECT_EQ(before.filter(QStringLiteral("Stats")).size(), 2);
    QStringList texts;
    for (const auto &container : again->Containers())
        if (auto *box = dynamic_cast<TRichEditCoreForm *>(container->Containee()))
            texts.append(box->SourcePlainText());
    // Sorted for the same reason as the object lists, so only the texts count and not their order.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    const tgatemanager &gates = *again->GetGateManager();
    EXPECT_EQ(gates.GetGateCount(), 9);
    // One region before the deleted one and two after it: if numbers closed up on saving, 7 and 10
    // would show other names and points or be gone.
    for (int32_t n : {1, 7, 10}) {
        SCOPED_TRACE(n);
        ASSERT_NE(gates.FindGate(n), nullptr);
        EXPECT_EQ(gates.FindGate(n)->GetDescription(), doc->GetGateManager()->FindGate(n)->GetDescription());
        EXPECT_EQ(gates.FindGate(n)->Points, doc->GetGateManager()->FindGate(n)->Points);
    }
    ASSERT_EQ(again->GetParamLabelSets()->Count(), 1);
    const TParamLabelSet &labels = *again->GetParamLabelSets()->GetSet(0);
    ASSERT_EQ(labels.Count(), 3);
    // Labels are indexed from 0 while parameters are numbered from 1, so the third line of the old
    // list is index 2 and parameter 3.
    EXPECT_EQ(labels.GetLabel(2)->paramName, QStringLiteral("CD4"));
    EXPECT_EQ(labels.GetLabel(2)->paramNumber, 3);
    const TPrinterOptionsV2 &print = *again->GetPrinterOptions();
    EXPECT_EQ(print.orientation, poLandscape);
    // Compared as floats, which allows for a few units in the last place. The paper stays 8.5 wide
    // and 11 high although the orientation is landscape: the two sizes are not swapped.
    EXPECT_FLOAT_EQ(print.margintop, 0.25f);
    EXPECT_FLOAT_EQ(print.marginleft, 0.75f);
    EXPECT_FLOAT_EQ(print.marginright, 0.5f);
    EXPECT_FLOAT_EQ(print.marginbottom, 1.0f);
    EXPECT_FLOAT_EQ(print.incheswide, 8.5f);
    EXPECT_FLOAT_EQ(print.incheshigh, 11.0f);
}
