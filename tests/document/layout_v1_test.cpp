// First-generation layouts: the header and the save options it gives, the placement of old
// windows on the pages, the old component streams and what a layout without plots becomes.

#include "document/layout_file.h"
#include "document/layout_v1.h"
#include "document/slide_manager.h"
#include "foundation/background.h"
#include "foundation/options/printer_options.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/param_label_sets.h"
#include "layout_document_fixture.h"
#include "support/layout_v1_builder.h"

#include <QDir>

#include <algorithm>

namespace
{
TLayoutV1MemoryEntries MemoryEntries(const TV1LayoutBuilder &builder)
{
    TLayoutV1MemoryEntries entries;
    for (const auto &entry : V1Entries(builder))
        entries.Add(entry.first, entry.second);
    return entries;
}

// Ties the shared document fixture to files on disk: a test describes a layout with
// TV1LayoutBuilder, Write turns it into an archive inside the fixture's folder, and the returned
// path goes to the open call under test.
class LayoutV1Test : public LayoutDocumentFixture
{
protected:
    QString PathOf(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // The default name is the same for each call, so a second Write in one test lands on the same
    // path. A test that needs two archives passes its own name for the second.
    QString Write(const TV1LayoutBuilder &builder, const QString &name = QStringLiteral("old.cqy"))
    {
        const QString path = PathOf(name);
        builder.WriteArchive(path);
        return path;
    }
};
} // namespace

// Parses header text directly, without an archive, then passes the result through SaveOptionsInto
// to see which save options it sets, clears or leaves at fixed values.
TEST(LayoutV1Header, CountsLinkModeAndSaveOptions)
{
    struct Case
    {
        QByteArray text;
        int32_t plots, hists, stats, boxes;
        TFcsStreamType mode;
        bool regions, labels;
    };
    // The rows fix the tolerance of the parser. Line ends may be CRLF or a bare LF, " 5 " reads as
    // 5, while "x" and -4 both give 0. Values are matched exactly: "link" gives fst_link but
    // "Link" falls back to fst_NoFiles, and "yes" does not switch regions on as "1" does.
    const QList<Case> cases = {
        {"dotplotnum=2\r\nhistNum=1\r\nstatsNum=3\r\ntextboxes=2\r\nlinkmode=link\r\nregion=1\r\nlabel=1\r\n", 2, 1, 3,
         2, fst_link, true, true},
        {"linkmode=embed\nregion=0\nlabel=1\n", 0, 0, 0, 0, fst_Embed, false, true},
        {"linkmode=Link\r\nregion=yes\r\n", 0, 0, 0, 0, fst_NoFiles, false, false},
        {"linkmode=\r\ndotplotnum=x\r\nhistNum=-4\r\nstatsNum= 5 \r\n", 0, 0, 5, 0, fst_NoFiles, false, false},
        {"", 0, 0, 0, 0, fst_NoFiles, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TLayoutV1Header header = TLayoutV1Header::Parse(c.text);
        EXPECT_EQ(header.dotplotnum, c.plots);
        EXPECT_EQ(header.histNum, c.hists);
        EXPECT_EQ(header.statsNum, c.stats);
        EXPECT_EQ(header.textboxes, c.boxes);
        EXPECT_EQ(header.linkMode, c.mode);
        tSaveLayoutOptions options;
        options.SetDefaults();
        // Included beforehand so that the last check of the loop means something: SaveOptionsInto
        // has to take si_BatchTrack out, not merely refrain from adding it.
        options.SaveItems.Include(si_BatchTrack);
        header.SaveOptionsInto(options);
        EXPECT_EQ(options.FcsStreamType, c.mode);
        // None of the header texts mentions automatic saving, so these two values must come out
        // the same for each row, the empty header included.
        EXPECT_TRUE(options.DoAutoSave);
        EXPECT_EQ(options.AutoSaveTime, 5);
        EXPECT_EQ(options.SaveItems.Contains(si_Regions), c.regions);
        EXPECT_EQ(options.SaveItems.Contains(si_Labels), c.labels);
        EXPECT_FALSE(options.SaveItems.Contains(si_BatchTrack));
    }
    // Keys with a number at the end become map entries, number to value: dpstat1=2 gives {1: 2}.
    // Unlike the plain counts, where "x" becomes 0, an unreadable value here leaves no entry, so
    // dpstat2 is absent.
    const TLayoutV1Header keyed = TLayoutV1Header::Parse("dpstat1=2\r\nhistStat3=1\r\ndpstat2=x\r\n");
    EXPECT_EQ(keyed.dpstat, (QMap<int32_t, int32_t>{{1, 2}}));
    EXPECT_EQ(keyed.histStat, (QMap<int32_t, int32_t>{{3, 1}}));
}

// A window's top left corner picks its page, counted from 1 across and then down: column 1, row 1
// of a 2x2 grid is 1 * 2 + 1 + 1 = page 4. The edges are then stored as fractions of that page.
TEST(LayoutV1Placement, PagesAcrossThenDown)
{
    struct Case
    {
        const char *what;
        TRect rect;
        int across, down;
        int32_t page;
        // The order here is top, left, right, bottom, while the rectangles are given as left, top,
        // right, bottom. In the second row left 150 is 50 pixels into page 2, hence left 0.5 and
        // top 0.
        float top, left, right, bottom;
    };
    // Pages of 100 x 200 pixels.
    const QList<Case> cases = {
        {"2x1 first page", TRect::FromLTRB(10, 20, 60, 120), 2, 1, 1, 0.1f, 0.1f, 0.6f, 0.6f},
        {"2x1 second page width", TRect::FromLTRB(150, 0, 200, 100), 2, 1, 2, 0.0f, 0.5f, 1.0f, 0.5f},
        {"2x1 beyond the grid", TRect::FromLTRB(250, 0, 300, 100), 2, 1, 2, 0.3f, 0.3f, 0.5f, 0.5f},
        {"2x1 below the grid", TRect::FromLTRB(0, 250, 50, 300), 2, 1, 2, 0.3f, 0.3f, 0.5f, 0.5f},
        {"2x2 upper left", TRect::FromLTRB(0, 0, 50, 100), 2, 2, 1, 0, 0, 0.5f, 0.5f},
        {"2x2 upper right", TRect::FromLTRB(100, 0, 150, 100), 2, 2, 2, 0, 0, 0.5f, 0.5f},
        {"2x2 lower left", TRect::FromLTRB(0, 200, 50, 300), 2, 2, 3, 0, 0, 0.5f, 0.5f},
        {"2x2 lower right", TRect::FromLTRB(100, 200, 150, 300), 2, 2, 4, 0, 0, 0.5f, 0.5f},
        {"negative left", TRect::FromLTRB(-5, 0, 45, 100), 2, 2, 4, 0.3f, 0.3f, 0.5f, 0.5f},
        {"negative top", TRect::FromLTRB(0, -1, 50, 100), 2, 2, 4, 0.3f, 0.3f, 0.5f, 0.5f},
        {"0 across is one page", TRect::FromLTRB(10, 20, 60, 120), 0, 1, 1, 0.1f, 0.1f, 0.6f, 0.6f},
        {"0 across, second width", TRect::FromLTRB(110, 20, 160, 120), 0, 1, 1, 0.3f, 0.3f, 0.5f, 0.5f},
        {"overhanging its cell", TRect::FromLTRB(50, 100, 250, 300), 1, 1, 1, 0.5f, 0.5f, 2.5f, 1.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A corner outside the grid, negative ones included, goes to the last page with the fixed
        // fractions 0.3, 0.3, 0.5, 0.5. Only the corner matters: the overhanging window stays on
        // page 1 and keeps right 250 / 100 = 2.5, unclipped. An across of 0 works as 1.
        const TV1Placement p = PlaceV1Window(c.rect, 100, 200, c.across, c.down);
        EXPECT_EQ(p.page, c.page);
        EXPECT_FLOAT_EQ(p.perc.Top, c.top);
        EXPECT_FLOAT_EQ(p.perc.Left, c.left);
        EXPECT_FLOAT_EQ(p.perc.Right, c.right);
        EXPECT_FLOAT_EQ(p.perc.Bottom, c.bottom);
    }
    // Pages of no extent count as one pixel: nothing divides by zero.
    EXPECT_EQ(PlaceV1Window(TRect::FromLTRB(1, 0, 2, 1), 0, 0, 2, 1).page, 2);
}

// Builds component streams in memory and reads them into the window classes. Many getters take a
// fallback as second argument, and the checks pass the opposite of the expected value where they
// must prove that it came from the reading.
TEST(LayoutV1Streams, WindowsResourceHeadersMenusAndMemo)
{
    // A text window stored as an MDI child reads as a hidden ordinary window, behind a
    // resource header; its memo keeps its lines.
    const TV1Component text =
        TV1Component(QStringLiteral("TTextForm"), QStringLiteral("textform"))
            .Bounds(10, 20, 300, 100)
            .Ident(QStringLiteral("FormStyle"), QStringLiteral("fsMDIChild"))
            .Bool(QStringLiteral("Visible"), true)
            .Str(QStringLiteral("textFont.Name"), QStringLiteral("Arial"))
            .Int(QStringLiteral("textFont.Height"), -13)
            .Child(TV1Component(QStringLiteral("TMemo"), QStringLiteral("textmemo"))
                       .StringList(QStringLiteral("Lines.Strings"), {QStringLiteral("one"), QStringLiteral("two")}));
    TTextForm form;
    ReadV1Window(text.BytesWithResourceHeader(), form);
    EXPECT_EQ(form.Str(QStringLiteral("FormStyle")), QStringLiteral("fsNormal"));
    // The stream says Visible is true and the fallback is true as well, so false can only come
    // from the reader forcing the window hidden.
    EXPECT_FALSE(form.Bool(QStringLiteral("Visible"), true));
    EXPECT_EQ(form.Str(QStringLiteral("textFont.Name")), QStringLiteral("Arial"));
    EXPECT_EQ(form.Int(QStringLiteral("textFont.Height")), -13);
    EXPECT_EQ(form.MemoLines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    // Bounds takes left, top, width and height, whereas the rectangle holds edges: 10 + 300 = 310
    // and 20 + 100 = 120.
    EXPECT_EQ(V1WindowRect(form), TRect::FromLTRB(10, 20, 310, 120));

    // A resource header whose size runs past the end is refused.
    QByteArray cut = text.BytesWithResourceHeader();
    // Cutting the tail leaves the header intact, so the size it states is now three bytes more
    // than what follows.
    cut.chop(3);
    TTextForm damaged;
    EXPECT_THROW(ReadV1Window(cut, damaged), E_LayoutFile);
    // A stream of another class is refused.
    TStatsForm wrong;
    // The bytes carry no resource header here, so the class mismatch alone causes the refusal. It
    // surfaces as EReadError, not as the E_LayoutFile of a bad header.
    EXPECT_THROW(ReadV1Window(text.Bytes(), wrong), EReadError);

    // Statistics columns come from the checked items of the popup menus, "&" ignored.
    const auto item = [](const char *caption, bool checked) {
        // The items have no component name, so a lookup can rely on the caption alone.
        return TV1Component(QStringLiteral("TMenuItem"))
            .Str(QStringLiteral("Caption"), QString::fromLatin1(caption))
            .Bool(QStringLiteral("Checked"), checked);
    };
    const TV1Component stats = TV1Component(QStringLiteral("TStatsForm"), QStringLiteral("stats"))
                                   .Int(QStringLiteral("pwindownum"), 3)
                                   .Child(TV1Component(QStringLiteral("TPopupMenu"), QStringLiteral("Histpopup"))
                                              .Child(item("&Mean", true))
                                              .Child(item("Me&dian", false))
                                              .Child(item("5th/95th &Percentile", true)));
    TStatsForm statsForm;
    ReadV1Window(stats.Bytes(), statsForm);
    EXPECT_EQ(statsForm.Int(QStringLiteral("pwindownum")), 3);
    EXPECT_TRUE(statsForm.MenuItemChecked(QStringLiteral("Histpopup"), QStringLiteral("Mean")));
    // The fallback of true shows that the unchecked state was read from the item. "Me&dian" also
    // shows that the ampersand is dropped from the middle of a caption, not just from its start.
    EXPECT_FALSE(statsForm.MenuItemChecked(QStringLiteral("Histpopup"), QStringLiteral("Median"), true));
    EXPECT_TRUE(statsForm.MenuItemChecked(QStringLiteral("Histpopup"), QStringLiteral("5th/95th Percentile")));
    // The stream has no Dotpopup menu, so the answer is the fallback passed in.
    EXPECT_TRUE(statsForm.MenuItemChecked(QStringLiteral("Dotpopup"), QStringLiteral("Mean"), true));

    // The plot window's defaults, its title list and its gate flags.
    const TV1Component plot = TV1Component(QStringLiteral("TDotPlotForm"), QStringLiteral("dp"))
                                  .Str(QStringLiteral("pgateshow"), QStringLiteral("101"))
                                  .Bool(QStringLiteral("pshowtitle"), false)
                                  .StringList(QStringLiteral("pdflttitlelist"),
                                              {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("$")});
    TDotPlotForm dot;
    ReadV1Window(plot.Bytes(), dot);
    // The stream lists B, A, $ and the result is in ascending character code: 36, 65, 66. Each
    // one-character string becomes its code.
    EXPECT_EQ(dot.DefaultTitleList(), (QList<int>{'$', 'A', 'B'}));
    // Each character of "101" is the flag of the gate at that position, counted from 0. Positions
    // past the end of the text count as not shown.
    EXPECT_TRUE(dot.GateShown(0));
    EXPECT_FALSE(dot.GateShown(1));
    EXPECT_TRUE(dot.GateShown(2));
    EXPECT_FALSE(dot.GateShown(3)); // beyond the text
    EXPECT_FALSE(dot.GateShown(9));
    EXPECT_FALSE(dot.Bool(QStringLiteral("pshowtitle"), true));
    // This property and the two after it are not in the stream, so their values are the defaults
    // of the window class.
    EXPECT_TRUE(dot.Bool(QStringLiteral("pshowxlabel")));
    EXPECT_TRUE(dot.Bool(QStringLiteral("pcalibxaxis")));
    EXPECT_EQ(dot.Int(QStringLiteral("pbackgroundcolor")), 0xFFFFFF);

    // Dot overlays copy only from each other.
    tdotoverlay overlay, copy;
    overlay.SetValue(QStringLiteral("fxparm"), qint64(3));
    copy.Assign(overlay);
    EXPECT_EQ(copy.Int(QStringLiteral("fxparm")), 3);
    EXPECT_THROW(copy.Assign(dot), E_LayoutFile);
}

TEST_F(LayoutV1Test, OpenGivesTheCountsAndOptions)
{
    TV1LayoutBuilder builder;
    // The number of slides is not a header key: it follows from the print options, 3 across times
    // 2 down, which makes the 6 checked below.
    builder.Header(QStringLiteral("dotplotnum"), QStringLiteral("2"))
        .Header(QStringLiteral("histNum"), QStringLiteral("3"))
        .Header(QStringLiteral("statsNum"), QStringLiteral("1"))
        .Header(QStringLiteral("linkmode"), QStringLiteral("embed"))
        .Header(QStringLiteral("region"), QStringLiteral("1"))
        .PrintOptions(3, 2);
    const QString path = Write(builder);
    RecordingNotifier heard;
    TLayoutFile file;
    ASSERT_TRUE(file.Open(path, TLayoutFile::om_Read, heard)) << heard.Texts().join('\n').toStdString();
    EXPECT_EQ(file.Version(), 1);
    EXPECT_EQ(file.NumOfSlides(), 6);
    EXPECT_EQ(file.NumOf2D(), 2);
    EXPECT_EQ(file.NumOfHists(), 3);
    EXPECT_EQ(file.NumOfStats(), 1);
    EXPECT_EQ(file.LinkMode(), fst_Embed);
    tSaveLayoutOptions options;
    options.SetDefaults();
    // The defaults are set first because the header covers just part of the options. Its missing
    // label key must leave si_Labels out of the items.
    file.ReadSaveOptions(options);
    EXPECT_EQ(options.FcsStreamType, fst_Embed);
    EXPECT_TRUE(options.DoAutoSave);
    EXPECT_EQ(options.AutoSaveTime, 5);
    EXPECT_TRUE(options.SaveItems.Contains(si_Regions));
    EXPECT_FALSE(options.SaveItems.Contains(si_Labels));
    QStringList summary;
    // The version is asked of a fresh TLayoutFile that was never opened, so this call has to work
    // from the path alone.
    EXPECT_EQ(TLayoutFile().GetLayoutVersion(path, &summary, heard), 1);

    // Without print options the file does not open, and says what is missing.
    TV1LayoutBuilder bare;
    bare.Header(QStringLiteral("linkmode"), QStringLiteral("link"));
    TLayoutFile missing;
    // The separate name keeps the first archive, on which the other TLayoutFile was opened, from
    // being overwritten. The notifier is shared with that earlier open, which is why the check
    // looks at the last text.
    EXPECT_FALSE(missing.Open(Write(bare, QStringLiteral("bare.cqy")), TLayoutFile::om_Read, heard));
    EXPECT_EQ(heard.Texts().last(), QStringLiteral("The layout has no entry \"printOpts.tmp\""));
}

// Opens a whole layout through the document and follows each part to its place: print options to
// slides, zoom and printer settings, labels.tmp to a label set, header to save options.
TEST_F(LayoutV1Test, LayoutWithoutPlotsGetsPagesLabelsAndPrintOptions)
{
    TV1LayoutBuilder builder;
    builder.Header(QStringLiteral("linkmode"), QStringLiteral("none"))
        .Header(QStringLiteral("label"), QStringLiteral("1"))
        .Entry(QStringLiteral("labels.tmp"), "CD3\r\nCD4\r\n\r\nCD8\r\n")
        .PrintOptions(2, 2, 75);
    const QString path = Write(builder);
    ASSERT_TRUE(doc->openLayoutFile(path)) << notifier.Texts().join('\n').toStdString();
    // Two pages across times two down. The third argument of PrintOptions, 75, is the zoom checked
    // next.
    EXPECT_EQ(doc->Slides().GetSlideCount(), 4);
    EXPECT_EQ(doc->GetZoom(), 75);
    EXPECT_EQ(doc->Slides().Backround().Style, br_solid);
    EXPECT_EQ(doc->Slides().Backround().SolidColor, TColor(0xFFFFFF));
    const TPrinterOptionsV2 &print = *doc->GetPrinterOptions();
    EXPECT_FLOAT_EQ(print.marginleft, 0.5f);
    EXPECT_FLOAT_EQ(print.incheshigh, 11.0f);

    const TParamLabelSetList &labels = *doc->GetParamLabelSets();
    // Fatal on failure because the next line takes the set at index 0.
    ASSERT_EQ(labels.Count(), 1);
    const TParamLabelSet &set = *labels.GetSet(0);
    EXPECT_EQ(set.nameOfSet, QStringLiteral("Default"));
    QList<int32_t> numbers;
    QStringList names;
    for (int i = 0; i < set.Count(); ++i) {
        numbers.append(set.GetLabel(i)->paramNumber);
        names.append(set.GetLabel(i)->paramName);
        EXPECT_TRUE(set.GetLabel(i)->useMe);
    }
    // A label's parameter number is its line number in labels.tmp. The blank third line yields no
    // label but still uses up its number, so CD8 is 4 and not 3.
    EXPECT_EQ(numbers, (QList<int32_t>{1, 2, 4}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("CD3"), QStringLiteral("CD4"), QStringLiteral("CD8")}));
    EXPECT_EQ(doc->SaveOptions().FcsStreamType, fst_NoFiles);
    EXPECT_TRUE(doc->SaveOptions().SaveItems.Contains(si_Labels));
}

// Each case starts from a layout that opens and spoils one thing, so the message heard can be put
// down to that one change.
TEST_F(LayoutV1Test, DamagedParts)
{
    struct Case
    {
        const char *what;
        std::function<void(TV1LayoutBuilder &)> edit;
        // The expected end of the message. The text before it is left open, as the check uses
        // endsWith.
        QString reason;
    };
    const QList<Case> cases = {
        {"labels missing", [](TV1LayoutBuilder &b) { b.Header(QStringLiteral("label"), QStringLiteral("1")); },
         QStringLiteral("The layout has no entry \"labels.tmp\"")},
        {"regions missing", [](TV1LayoutBuilder &b) { b.Header(QStringLiteral("region"), QStringLiteral("1")); },
         QStringLiteral("The layout has no entry \"regions.tmp\"")},
        {"no printable page",
         [](TV1LayoutBuilder &b) {
             // Runs after the loop's PrintOptions(1, 1), so this entry has to take the place of
             // the one written there. The two side margins of 5 add up to 10, which uses up the
             // width of the page.
             b.Entry(QStringLiteral("printOpts.tmp"), TV1Component(QStringLiteral("TPrinterOptions"))
                                                          .Float(QStringLiteral("fmarginleft"), 5)
                                                          .Float(QStringLiteral("fmarginright"), 5)
                                                          .Bytes());
         },
         QStringLiteral("The layout's printer options leave no printable page")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TV1LayoutBuilder builder;
        builder.PrintOptions(1, 1);
        c.edit(builder);
        // A new document for each case keeps the remains of one failed open out of the next. It
        // gets the fixture's options and prompts before opening.
        auto other = std::make_unique<tnewchild>(&factory);
        other->SetUserOptions(&options);
        other->SetPrompts(&prompts);
        // Without this the messages of earlier cases would add up and the count of exactly one
        // would fail from the second case on.
        notifier.messages.clear();
        EXPECT_FALSE(other->openLayoutFile(Write(builder, QStringLiteral("damaged.cqy"))));
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].text.endsWith(c.reason)) << notifier.messages[0].text.toStdString();
    }
}

// After the content the main window's zoom and page displays are told the layout's present
// zoom and page count afresh (no old values), as on activation.
TEST_F(LayoutV1Test, StatusDisplayStartsAgainAfterTheContent)
{
    // The layout holds 2 x 2 pages at zoom 75, the two numbers that the displays must hear at the
    // end.
    TV1LayoutBuilder builder;
    builder.Header(QStringLiteral("linkmode"), QStringLiteral("none")).PrintOptions(2, 2, 75);
    QList<QPair<int32_t, int32_t>> zooms;
    struct PageCall
    {
        int32_t value, index, count;
    };
    QList<PageCall> pageCalls;
    doc->SetZoomCallback([&](int32_t old, int32_t now) { zooms.append({old, now}); });
    doc->SetPageChangeCallback([&](int32_t value, int32_t index, QObject *layout, int32_t count) {
        EXPECT_EQ(layout, doc.get());
        pageCalls.append({value, index, count});
    });
    // Drops whatever was reported while the callbacks were being set, so the lists hold just the
    // calls made by the opening.
    zooms.clear();
    pageCalls.clear();
    ASSERT_TRUE(doc->openLayoutFile(Write(builder))) << notifier.Texts().join('\n').toStdString();
    ASSERT_FALSE(zooms.isEmpty());
    // An old value of -1 stands for no earlier zoom. The last call is the one checked, since
    // loading may report other zooms before it.
    EXPECT_EQ(zooms.last(), (QPair<int32_t, int32_t>{-1, 75}));
    // Any matching call will do, wherever it comes in the sequence: value 0 together with the full
    // count of 4 pages. The index is not compared.
    const auto fresh = std::find_if(pageCalls.cbegin(), pageCalls.cend(),
                                    [](const PageCall &c) { return c.value == 0 && c.count == 4; });
    EXPECT_NE(fresh, pageCalls.cend()) << "the page display hears the four pages afresh";
}
