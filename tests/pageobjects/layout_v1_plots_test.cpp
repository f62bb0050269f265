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
#include "foundation/options/save_layout_options.h"
#include "pageobjects/layout_v1_content.h"
#include "pageobjects/page_object_classes.h"
#include "analysis/gates/marker.h"
#include "analysis/overlays/overlay_1d.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"
#include "support/layout_v1_builder.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
class V1PlotsInALayout : public ::testing::Test
{
protected:
    V1PlotsInALayout()
    {
        InstallLayoutV1ContentReader();
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        doc = NewDocument();
        std::vector<std::vector<double>> events;
        for (int i = 0; i < 200; ++i)
            events.push_back({double((i * 37) % 1024), double((i * 91) % 1024), double(i)});
        dataPath = FcsFixtureBuilder()
                       .Parameter(16, "1024", "0,0")
                       .Parameter(16, "1024", "0,0")
                       .Parameter(16, "1024", "0,0")
                       .Events(events)
                       .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells.fcs")));
    }
    ~V1PlotsInALayout() override { doc.reset(); }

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
        TV1LayoutBuilder b;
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
        TV1LayoutBuilder b = TwoPlots();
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
        b.Header(QStringLiteral("histNum"), QStringLiteral("1"))
            .Entry(QStringLiteral("~~hist1.tmp"), TV1Component(QStringLiteral("THistForm"), QStringLiteral("hist1"))
                                                      .Bounds(400, 300, 240, 192)
                                                      .Int(QStringLiteral("pnormalizeto"), 1)
                                                      .Bool(QStringLiteral("pshowmarkernumbers"), true)
                                                      .Str(QStringLiteral("pmanxlabel"), QStringLiteral("CD4"))
                                                      .Bytes())
            .Entry(QStringLiteral("~~histbase1.tmp"), hist(2, 0xFF0000).Bytes())
            .Entry(QStringLiteral("~~histadd1.tmp"), hist(3, 0xFF).Bytes())
            .Entry(QStringLiteral("~~markers1.tmp"),
                   marker(10, 20, "M1").Bytes() + marker(30, 200, "high").Bytes());
        const auto item = [](const char *caption, bool checked) {
            return TV1Component(QStringLiteral("TMenuItem"))
                .Str(QStringLiteral("Caption"), QString::fromLatin1(caption))
                .Bool(QStringLiteral("Checked"), checked);
        };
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

    RecordingNotifier notifier;
    QTemporaryDir folder;
    QString dataPath;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
};

TPlot2dFcsCoreForm *PlotOf(const TOnSlideContainer &container)
{
    return dynamic_cast<TPlot2dFcsCoreForm *>(container.Containee());
}
} // namespace

TEST_F(V1PlotsInALayout, OldDotPlotsBecomePlotsOnTheirPages)
{
    const QString layout = PathOf(QStringLiteral("old.cqy"));
    TwoPlots().WriteArchive(layout);
    ASSERT_TRUE(doc->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(doc->Slides().GetSlideCount(), 2);
    ASSERT_EQ(doc->Containers().size(), 2u);

    const TOnSlideContainer &first = *doc->Containers()[0];
    TPlot2dFcsCoreForm *plot = PlotOf(first);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(doc->FindObjectPage(plot->GetInternalID()), 0);
    EXPECT_EQ(plot->GetTwoDType(), dt_Density);
    EXPECT_TRUE(plot->plotOptionsFcs2D.Quads.visible);
    EXPECT_EQ(plot->GetFirstFcs(), doc->GetFcsManager()->FindByName(dataPath));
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
    EXPECT_EQ(second->GetFirstFcs(), nullptr);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].text.contains(QStringLiteral("C:\\old\\gone.fcs")));

    // Saved as a current layout and opened again: the same pages, kinds and places.
    tSaveLayoutOptions save;
    save.Assign(doc->SaveOptions());
    EXPECT_EQ(save.FcsStreamType, fst_link);
    QString saved = PathOf(QStringLiteral("now.cqy"));
    ASSERT_TRUE(doc->saveLayoutFile(saved, &save, QString(), true)) << notifier.Texts().join('\n').toStdString();
    auto again = NewDocument();
    ASSERT_TRUE(again->openLayoutFile(saved)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(again->Slides().GetSlideCount(), 2);
    ASSERT_EQ(again->Containers().size(), 2u);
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
    struct Case
    {
        const char *what;
        std::function<void(TV1LayoutBuilder &)> edit;
        QString reason;
    };
    const QList<Case> cases = {
        {"histogram of -1 channels",
         [](TV1LayoutBuilder &b) {
             b.Header(QStringLiteral("histNum"), QStringLiteral("1"))
                 .Entry(QStringLiteral("~~hist1.tmp"), TV1Component(QStringLiteral("THistForm")).Bytes())
                 .Entry(QStringLiteral("~~histbase1.tmp"),
                        TV1Component(QStringLiteral("THist")).Int(QStringLiteral("pnumchannels"), -1).Bytes());
         },
         QStringLiteral("has 0 channels")},
        {"histogram of 2^31 channels",
         [](TV1LayoutBuilder &b) {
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
             b.Entry(QStringLiteral("~~dp2.tmp"), TV1Component(QStringLiteral("TDotPlotForm"))
                                                      .Int(QStringLiteral("prestodisp"), qint64(1) << 40)
                                                      .Bytes());
         },
         QStringLiteral("prestodisp")},
        {"window of another class",
         [](TV1LayoutBuilder &b) {
             b.Entry(QStringLiteral("~~dp2.tmp"), TV1Component(QStringLiteral("THistForm")).Bytes());
         },
         QStringLiteral("THistForm")},
        {"embedded entry missing",
         [](TV1LayoutBuilder &b) {
             b.Header(QStringLiteral("linkmode"), QStringLiteral("embed"));
             b.Entry(QStringLiteral("~~dp2.tmp"),
                     TV1Component(QStringLiteral("TDotPlotForm"))
                         .Str(QStringLiteral("ploadfromfile"), QStringLiteral("#embed/../x!/data/x.fcs"))
                         .Bytes());
         },
         QStringLiteral("The layout has no entry \"~~embed/../x.tmp\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TV1LayoutBuilder builder = TwoPlots();
        c.edit(builder);
        const QString layout = PathOf(QStringLiteral("bad.cqy"));
        builder.WriteArchive(layout);
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        auto target = NewDocument();
        notifier.messages.clear();
        EXPECT_FALSE(target->openLayoutFile(layout));
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].text.contains(c.reason)) << notifier.messages[0].text.toStdString();
        EXPECT_EQ(target->GetFcsManager()->Count(), 0);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    }
}

TEST_F(V1PlotsInALayout, OldHistogramsKeepOverlaysAndMarkers)
{
    const QString layout = PathOf(QStringLiteral("hist.cqy"));
    WithHistogram().WriteArchive(layout);
    ASSERT_TRUE(doc->openLayoutFile(layout)) << notifier.Texts().join('\n').toStdString();
    ASSERT_EQ(doc->Containers().size(), 5u);
    TPlot1DFcsCoreForm *hist = nullptr;
    TStats1DCoreForm *histTable = nullptr;
    TStats2DCoreForm *dotTable = nullptr;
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
    EXPECT_TRUE(histTable->HistStatsOptions().Showp5ile());
    EXPECT_TRUE(histTable->HistStatsOptions().Showp95ile());
    EXPECT_FALSE(histTable->HistStatsOptions().Showcv());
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
    EXPECT_EQ(m1.resolution, 256);
    EXPECT_DOUBLE_EQ(m1.low, 10);
    EXPECT_DOUBLE_EQ(m1.high, 20);
    EXPECT_DOUBLE_EQ(m1.yPos, 0.5);
    EXPECT_TRUE(m1.ShowMarkerNum);
    EXPECT_EQ(hist->MarkerList.GetMarkerItem(1)->Marker().MarkerName, QStringLiteral("high"));
}
