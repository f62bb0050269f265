/*
 * Checks the option records of the plots: their defaults, what Assign carries over or refuses, the
 * scale event, and the contour levels with their labels and colours. Records are made by factories
 * behind the common base type and turned by a property dump into "name=value" lines, so whole
 * records compare as string lists. A record to be copied is first changed by the mutator, because
 * two fresh records would already be equal. The later tests call the concrete classes directly,
 * with small numbers that can be followed by hand.
 */
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "support/property_dump.h"
#include "support/property_mutator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<std::unique_ptr<TOptionRecord>()>;

// Gives a factory and not a record: each call builds a new T and runs SetDefaults on it, so two
// calls give independent records that start out equal.
template <class T>
Factory WithDefaults()
{
    return [] {
        auto r = std::make_unique<T>();
        r->SetDefaults();
        return std::unique_ptr<TOptionRecord>(std::move(r));
    };
}

// Property lines shared by the font blocks below. Their order counts, since the dumps are compared
// as ordered lists.
const QStringList kArialFont = {"Charset=1", "Color=0", "Height=-11", "Name=\"Arial\"", "Style=[]"};

// Puts the prefix before each line and keeps the order; the caller supplies the dot, so
// "titleFont." and "Color=0" give "titleFont.Color=0".
QStringList Prefixed(const QString &prefix, const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << prefix + l;
    return out;
}

struct RecordCase
{
    const char *name;
    // A factory can be copied, which a test parameter needs and a unique_ptr could not offer; the
    // record itself is built when the test runs.
    Factory make;
    QStringList expected; // every stored property, in stored order
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RecordCase &c, std::ostream *os)
{
    *os << c.name;
}


// Must stay below kArialFont: objects in one source file are initialised in the order of
// definition, and Prefixed reads that list while this table is built.
const RecordCase kRecords[] = {
    {"Title", WithDefaults<TPlotTitleOptions>(),
     QStringList{"ShadowColor=0", "ShadowSize=3", "isVisible=true", "text=[$FIL]"}
         + Prefixed("font.", kArialFont)
         + QStringList{"alignment=taCenter", "BackroundColor=12632256", "isBackroundVisible=true"}},
    {"Axis", WithDefaults<TPlotAxisOptions>(),
     QStringList{"axisColor=0", "showGridLines=false", "isScaleAuto=true", "isScaleMaxAuto=true",
                 "scaleMax=1024", "isScaleMinAuto=true", "scaleMin=0", "numTickMarks=4", "isVisible=true",
                 "titleText=\"\""}
         + Prefixed("titleFont.", kArialFont)
         + QStringList{"titleAngle=0", "titleSize=10", "labelVisible=true"}
         + Prefixed("labelFont.", kArialFont) + QStringList{"labelAngle=0"}},
    {"Backround", WithDefaults<TPlotBackroundOptions>(),
     {"solidOrGradient=pbSolid", "solidColor=16777215", "gradientStartColor=16776960",
      "gradientEndColor=16711680", "gradientDirection=gdTopBottom", "hasImage=false", "image=",
      "imageStyle=pbmStretch"}},
    {"ThreeD", WithDefaults<TPlot3DOptions>(),
     {"view3D=false", "threeDPercent=15", "zoom=100", "rotation=340", "elevation=345", "horizOffset=0",
      "vertOffset=0", "perspective=15", "surfaceDepth=10"}},
    {"Legend", WithDefaults<TPlotLegendOptions>(),
     QStringList{"isVisible=true", "position=laRight", "margin=0", "topPos=10", "backColor=16777215",
                 "shadowSize=3", "shadowColor=0", "resizeChart=true"}
         + Prefixed("font.", kArialFont)},
    {"Fcs", WithDefaults<TPlotOptionsFcs>(),
     {"formatShowParamLabels=true", "paramLabelSetListIndex=0", "deriveTitlesFrom=dptFcsFile",
      "nameOrStainLabel=0", "xscale=scl_lin", "yscale=scl_lin"}},
    {"Fcs1D", WithDefaults<TPlotOptionsFcs1D>(),
     {"fillArea=false", "resToDisp=1024", "smoothing=0", "UseCalibAxis=true", "ShowMarkerNums=true",
      "PlotFromCell=0", "PlotToCell=0", "Normalise=-1", "DefaultResType=dr_automatic", "MarkerColor=128",
      "MarkerWidth=3", "ctrlOvNum=-1", "DefaultSize.DefaultWidth=3", "DefaultSize.DefaultHeight=4",
      "DefaultSize.DefaultSizeUnits=ds_inches", "DefaultSize.Autosize=false", "LineColor=0"}},
};

class PlotRecordTable : public testing::TestWithParam<RecordCase>
{};

// Comparing the whole list makes a missing, additional, renamed or moved property fail, not just a
// wrong value.
TEST_P(PlotRecordTable, DefaultsInStoredOrder)
{
    // The record from make() is a temporary that lives until the end of this full expression, long
    // enough for the dump to read it.
    EXPECT_EQ(TPropertyDump::Of(*GetParam().make()), GetParam().expected);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PlotOptions, PlotRecordTable, testing::ValuesIn(kRecords),
                         [](const auto &info) { return std::string(info.param.name); });

// Every record of the plots: Assign must carry every stored property.
const std::pair<const char *, Factory> kAssignable[] = {
    {"Title", WithDefaults<TPlotTitleOptions>()},   {"Axis", WithDefaults<TPlotAxisOptions>()},
    {"Backround", WithDefaults<TPlotBackroundOptions>()}, {"ThreeD", WithDefaults<TPlot3DOptions>()},
    {"Legend", WithDefaults<TPlotLegendOptions>()}, {"Basic", WithDefaults<TPlotOptionsBasic>()},
    {"Fcs", WithDefaults<TPlotOptionsFcs>()},       {"Fcs1D", WithDefaults<TPlotOptionsFcs1D>()},
    {"Fcs2D", WithDefaults<TPlotOptionsFcs2D>()},
};

// Source and target come from the same factory, so the mutator makes the difference that Assign
// must then remove.
TEST(PlotOptionsAssign, CopiesEveryStoredProperty)
{
    for (const auto &[name, make] : kAssignable) {
        auto source = make();
        TPropertyMutator::Apply(*source);
        auto target = make();
        // Proves that the mutator changed something; without this check an Assign that did nothing
        // could pass.
        ASSERT_NE(TPropertyDump::Of(*target), TPropertyDump::Of(*source)) << name;
        target->Assign(*source);
        EXPECT_EQ(TPropertyDump::Of(*target), TPropertyDump::Of(*source)) << name;
    }
}

TEST(PlotOptionsAssign, SubRecordsIgnoreOtherClassesWhileTheRecordsRaise)
{
    TPlotTitleOptions title;
    title.SetDefaults();
    const QStringList before = TPropertyDump::Of(title);
    TPlotAxisOptions axis;
    title.Assign(axis);
    EXPECT_EQ(TPropertyDump::Of(title), before);

    TPlotOptionsFcs fcs;
    // Raw pointers are held here just until the loop wraps them; the texts are compared exactly,
    // including their differing spelling of "assign" and the class names.
    const std::pair<TOptionRecord *, QString> raising[] = {
        {new TPlotOptionsBasic, "Invalid assign to tPlotOptionsBasic"},
        {new TPlotOptionsFcs1D, "Invalid parameter to TPlotOptionsFcs1D.assign"},
        {new tDefaultSizeOptions, "Invalid assign to tDefaultSizeOptions"},
        {new TPlotOptionsFcs2D, "Invalid assign to TPlotOptionsFcs2D"},
    };
    for (const auto &[record, message] : raising) {
        // Takes ownership before Assign can raise, so the record is freed on either way out of the
        // loop body.
        std::unique_ptr<TOptionRecord> owned(record);
        try {
            owned->Assign(fcs);
            // Reached when Assign returned without raising; the expected text tells which record
            // did so.
            ADD_FAILURE() << message.toStdString();
        } catch (const EInvalidAssign &e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    TPlotOptionsBasic basic;
    EXPECT_THROW(fcs.Assign(basic), EInvalidAssign) << "an unrelated source is refused, not misread";
}

TEST(PlotOptionsBasic, DefaultsShowTheUsualPlot)
{
    TPlotOptionsBasic b;
    // The constructor gives true, as the fresh record below shows, so only a false set beforehand
    // can prove that SetDefaults keeps the value.
    b.formatShowSize = false;
    b.SetDefaults();
    EXPECT_FALSE(b.formatShowSize) << "SetDefaults leaves the size page choice";
    EXPECT_EQ(b.headTitleOptions.text, QStringList{"$FIL"});
    EXPECT_EQ(b.headTitleOptions.BackroundColor, clSilver);
    EXPECT_TRUE(b.headTitleOptions.isVisible);
    EXPECT_FALSE(b.footTitleOptions.isVisible);
    // The axis record's own default angle is 0, as the table above has it; the plot's defaults
    // turn the left axis title to 90 and leave the bottom one level.
    EXPECT_EQ(b.leftAxisOptions.titleAngle, 90);
    EXPECT_EQ(b.bottomAxisOptions.titleAngle, 0);
    EXPECT_TRUE(b.bottomAxisOptions.isScaleAuto);
    EXPECT_EQ(b.bottomAxisOptions.scaleMin, 0);
    EXPECT_EQ(b.bottomAxisOptions.scaleMax, 1024);
    EXPECT_FALSE(b.threeDOptions.view3D);
    EXPECT_EQ(b.threeDOptions.zoom, 100);
    EXPECT_EQ(b.threeDOptions.rotation, 340);
    EXPECT_EQ(b.threeDOptions.elevation, 345);
    EXPECT_EQ((std::array{b.LeftMargin, b.TopMargin, b.RightMargin, b.BottomMargin}), (std::array{3, 4, 3, 4}));

    // Without SetDefaults the constructor's values stand: the top margin is 0 and not 4, and the
    // head title has no text.
    TPlotOptionsBasic fresh;
    EXPECT_TRUE(fresh.formatShowSize);
    EXPECT_EQ(fresh.TopMargin, 0);
    EXPECT_TRUE(fresh.headTitleOptions.text.isEmpty());
}

TEST(PlotOptionsBasic, AxisSettersCopyTheGivenRecord)
{
    TPlotOptionsBasic b;
    TPlotAxisOptions axis;
    axis.SetDefaults();
    axis.titleText = "CD4";
    b.SetleftAxisOptions(axis);
    axis.titleText = "changed later";
    EXPECT_EQ(b.leftAxisOptions.titleText, "CD4");
}

// Compared with the plain defaults in the table, four values differ: view3D is on, zoom is 90 for
// 100, rotation 325 for 340 and surfaceDepth 20 for 10.
TEST(Plot3DOptions, SurfaceDefaults)
{
    TPlot3DOptions d;
    d.SetSurfaceDefaults();
    EXPECT_EQ(TPropertyDump::Of(d),
              (QStringList{"view3D=true", "threeDPercent=15", "zoom=90", "rotation=325", "elevation=345",
                           "horizOffset=0", "vertOffset=0", "perspective=15", "surfaceDepth=20"}));
}

TEST(PlotOptionsFcs, ScaleChangesRaiseTheEventOncePerAxis)
{
    TPlotOptionsFcs target;
    QList<QPair<int, int>> events;
    // Records each event as (axis, scale), with axis 0 for x, so the lists below show both how
    // often and for what the event came.
    target.OnScaleChange = [&](int axis, Tscale s) { events.append({axis, int(s)}); };
    TPlotOptionsFcs source;
    source.Setxscale(scl_log4);

    // Only x differs between the two records, so Assign raises one event and none for y.
    target.Assign(source);
    EXPECT_EQ(events, (QList<QPair<int, int>>{{0, int(scl_log4)}}));
    events.clear();
    target.Assign(source);
    target.Setyscale(scl_lin);
    EXPECT_TRUE(events.isEmpty()) << "equal scales raise nothing";
    EXPECT_TRUE(target.OnScaleChange) << "the event is not copied";

    // SetDefaults leaves the label switch alone but puts x back from scl_log4 to scl_lin, which
    // raises the event once more.
    target.formatShowParamLabels = false;
    target.SetDefaults();
    EXPECT_FALSE(target.formatShowParamLabels);
    EXPECT_EQ(target.xscale(), scl_lin);
    EXPECT_EQ(events, (QList<QPair<int, int>>{{0, int(scl_lin)}}));
}

TEST(PlotOptionsDefaults, KeepWhatTheirResetLeaves)
{
    // Each value is set away from what a new record holds, so a reset that touched it would show.
    TPlotOptionsFcs1D h;
    h.smoothing = 5;
    h.PlotFromCell = 10;
    h.PlotToCell = 20;
    h.DefaultSize.Autosize = true;
    h.SetDefaults();
    EXPECT_EQ(h.smoothing, 5);
    EXPECT_EQ(h.PlotFromCell, 10);
    EXPECT_EQ(h.PlotToCell, 20);
    EXPECT_TRUE(h.DefaultSize.Autosize);

    TPlotOptionsFcs2D d;
    d.useContourLevelAbs = true;
    d.SetDefaults();
    EXPECT_TRUE(d.useContourLevelAbs);
}

// Flattens a level list to (value, colour) pairs, so that order, values and colours are compared
// in one step.
QList<QPair<int, TColor>> Levels(const TContourLevelColl &c)
{
    QList<QPair<int, TColor>> out;
    for (int i = 0; i < c.Count(); ++i)
        out.append({c.Items(i).Value, c.Items(i).color});
    return out;
}

TEST(PlotOptionsFcs2D, DefaultsFillBothLevelListsAndThePlotSettings)
{
    TPlotOptionsFcs2D d;
    EXPECT_EQ(d.contourLevelCollAbs.Count(), 0);
    d.SetDefaults();
    const QList<TColor> palette = {clPurple, clGreen, clBlue, clRed, clYellow, clFuchsia, clLime, clBlack};
    const int abs[] = {1, 4, 8, 16, 32, 64, 128, 256};
    const int per[] = {1, 2, 5, 10, 20, 35, 50, 75};
    QList<QPair<int, TColor>> expectedAbs, expectedPer;
    // Both lists take the same palette: level 2, for example, is blue at 8 events and at 5
    // percent.
    for (int i = 0; i < 8; ++i) {
        expectedAbs.append({abs[i], palette[i]});
        expectedPer.append({per[i], palette[i]});
    }
    EXPECT_EQ(Levels(d.contourLevelCollAbs), expectedAbs);
    EXPECT_EQ(Levels(d.contourLevelCollPer), expectedPer);
    const QStringList dump = TPropertyDump::Of(d);
    for (const char *line : {"useColor=uc_Color", "ShowQuadStat=s2d_PercOfGated", "UseCalibAxes=true",
                             "cellsToShowType=sdMan", "plotFromCell=1", "plotToCell=2000", "resToDisp=256",
                             "TwoDType=dt_Dot", "smoothing=0", "dotcolor=0", "DefaultSize.DefaultWidth=3",
                             "DefaultSize.DefaultHeight=3"})
        EXPECT_TRUE(dump.contains(line)) << line;
}

TEST(ContourLevels, IncrementsSortingAndCopies)
{
    TContourLevelColl c;
    // Multiples of the step up to the limit: 10, 20 and 30, as 40 would pass 35. The colours start
    // at the second palette entry, green.
    c.FillIncrements(10, 35);
    EXPECT_EQ(Levels(c), (QList<QPair<int, TColor>>{{10, clGreen}, {20, clBlue}, {30, clRed}}));
    // The first step of 50 already passes the limit of 20, so a single level of 1 in the first
    // palette colour stands in.
    c.FillIncrements(50, 20);
    EXPECT_EQ(Levels(c), (QList<QPair<int, TColor>>{{1, clPurple}}));
    c.FillIncrements(0, 100); // would never reach the limit
    EXPECT_EQ(Levels(c), (QList<QPair<int, TColor>>{{1, clPurple}}));

    TContourLevelColl u;
    // Add takes the colour first and the value second, the reverse of the pairs that Levels
    // returns.
    u.Add(1, 30);
    u.Add(2, 10);
    u.Add(3, 20);
    u.SortByValue();
    EXPECT_EQ(Levels(u), (QList<QPair<int, TColor>>{{10, 2}, {20, 3}, {30, 1}}));
    TContourLevelColl copy;
    // Gives the copy an entry of its own, so CopyFrom has something to replace.
    copy.Add();
    copy.CopyFrom(u);
    u.Items(0).Value = 99;
    EXPECT_EQ(Levels(copy).front().first, 10) << "a deep copy";
    EXPECT_THROW(u.Items(3), Exception);
}

TEST(PlotOptionsFcs2D, LevelLookupAndLabels)
{
    TPlotOptionsFcs2D d;
    d.SetDefaults();
    // A range starts one above the level before it: level 1 runs from 1 + 1 to 2, level 7 from 50
    // + 1 to 75. Index 8 lies past the last level and gives an empty label.
    EXPECT_EQ(d.LevelLabel(0), "1%");
    EXPECT_EQ(d.LevelLabel(1), "2 - 2%");
    EXPECT_EQ(d.LevelLabel(7), "51 - 75%");
    EXPECT_EQ(d.LevelLabel(8), "");
    d.useContourLevelAbs = true;
    EXPECT_EQ(d.LevelLabel(0), "1");
    EXPECT_EQ(d.LevelLabel(2), "5 - 8");
    EXPECT_EQ(d.LevelLabel(7), "129 - 256");
    // A value belongs to the first level that is not below it: with absolute levels 1, 4, 8 the
    // value 5 goes to index 2. Above the last level, 300 stays in the last one, and an empty list
    // gives -1.
    EXPECT_EQ(d.LevelIndexFor(300), 7);
    EXPECT_EQ(d.LevelIndexFor(0), 0);
    EXPECT_EQ(d.LevelIndexFor(5), 2);
    TContourLevelColl empty;
    EXPECT_EQ(d.LevelIndexFor(5, &empty), -1);
}

TEST(PlotOptionsFcs2D, ColoursOfCellsAndLevels)
{
    TPlotOptionsFcs2D d;
    d.SetDefaults();
    qint64 p = 0;
    // 25 of 1000 is 2.5 percent; rounded up to 3 it would fall in the third level, blue. The
    // rounded percentage comes back through p.
    EXPECT_EQ(d.CellColor(25, 1000, p), clGreen) << "2.5% rounds half to even: 2, the second level";
    EXPECT_EQ(p, 2);
    EXPECT_EQ(d.CellColor(5, 0, p), clPurple) << "no total: level 0, no division by zero";

    d.useColor = uc_grayscale;
    d.useContourLevelAbs = true;
    // With absolute levels the count itself is looked up, so the total of 0 plays no part. The
    // greys run from 0 at level 0 to 224 at level 7, 32 a level, while LevelColor runs the other
    // way, from 227 down to 24.
    EXPECT_EQ(d.CellColor(1, 0, p), 0);
    EXPECT_EQ(d.CellColor(300, 0, p), 224 * 0x010101);
    EXPECT_EQ(d.LevelColor(d.contourLevelCollAbs, 0), 227 * 0x010101);
    EXPECT_EQ(d.LevelColor(d.contourLevelCollAbs, 7), 24 * 0x010101);

    // More levels than a byte has shades. A shade of 256 would carry into the next channel, and
    // the equal-bytes check below would fail.
    TContourLevelColl many;
    for (int i = 0; i < 300; ++i)
        many.Add(0, i + 1);
    for (int i : {0, 150, 299}) {
        const TColor c = d.LevelColor(many, i);
        EXPECT_EQ(c, (c & 0xFF) * 0x010101) << "a grey within one byte per channel, level " << i;
    }
    TContourLevelColl none;
    EXPECT_EQ(d.LevelColor(none, 0), clBlack);

    d.useColor = uc_bw;
    EXPECT_EQ(d.CellColor(300, 0, p), clBlack);
}

TEST(PlotOptionsFcs2D, ScaledLevelsDoNotOverflowForLargeFiles)
{
    TPlotOptionsFcs2D d;
    d.SetDefaults();
    TContourLevelColl target;
    target.Add(7, 7);
    // 75 times 30,000,000 is 2.25 billion, above the 2,147,483,647 that a signed 32-bit integer
    // holds, so the product needs a wider type before the division by 100.
    TPlotOptionsFcs2D::AppendScaledLevels(d.contourLevelCollPer, target, 30'000'000);
    ASSERT_EQ(target.Count(), 9) << "appended, not replaced";
    EXPECT_EQ(target.Items(1).Value, 300'000);
    EXPECT_EQ(target.Items(8).Value, 22'500'000) << "75% of 30 million events";
    EXPECT_EQ(target.Items(8).color, clBlack);
    TContourLevelColl odd;
    TContourLevelColl one;
    one.Add(0, 75);
    TPlotOptionsFcs2D::AppendScaledLevels(one, odd, 3);
    EXPECT_EQ(odd.Items(0).Value, 2) << "225 / 100 truncates";
}

} // namespace
