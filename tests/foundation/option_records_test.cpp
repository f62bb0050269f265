/*
 * Pins down the option records: their initial values, the names and order of their stored
 * properties, and how Assign treats matching and foreign records. Two tables drive the
 * parameterised tests, each row carrying a factory that builds a fresh record, and TPropertyDump
 * turns a record into "name=value" strings that can be compared as lists. TPropertyMutator changes
 * a record first wherever a copy has to be told apart from a new one. Separate tests cover
 * behaviour that belongs to one record, such as visibility events, printable area, font heights
 * and the text box background.
 */
#include "foundation/options/default_size_options.h"
#include "foundation/options/display_stats_options.h"
#include "foundation/options/drop_plot_options.h"
#include "foundation/options/hist_stats_options.h"
#include "foundation/options/news_options.h"
#include "foundation/options/printer_options.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/options/startup_options.h"
#include "foundation/options/twod_stats_options.h"
#include "support/property_dump.h"
#include "support/property_mutator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<std::unique_ptr<TOptionRecord>()>;

// Each call of the returned factory builds a new record holding only what its constructor sets, so
// tests cannot influence each other through a row of the table.
template <class T>
Factory Make()
{
    return [] { return std::unique_ptr<TOptionRecord>(new T()); };
}
// Runs SetDefaults on the concrete type before the pointer is converted to the base. Constructor
// values and defaults can differ: tDisplayStatsOptions is created with font height -11, but its
// defaults give -15.
template <class T>
Factory MakeWithDefaults()
{
    return [] {
        auto r = std::make_unique<T>();
        r->SetDefaults();
        return std::unique_ptr<TOptionRecord>(std::move(r));
    };
}

// One row of the table. The name also becomes part of the test's name, so it must stay unique
// after the characters that are not letters or digits have been replaced.
struct RecordCase
{
    const char *name;
    Factory make;           // the record as the test starts from it
    QStringList expected;   // its stored properties, in stored order
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter;
// otherwise it would fall back to dumping the raw bytes of the struct.
void PrintTo(const RecordCase &c, std::ostream *os)
{
    *os << c.name;
}


// Every record's creation or default values, written out in stored order: the order and
// the names are the stored form, the values are what a new user gets.
const RecordCase kRecords[] = {
    {"tDefaultSizeOptions created", Make<tDefaultSizeOptions>(),
     {"DefaultWidth=1", "DefaultHeight=1", "DefaultSizeUnits=ds_inches", "Autosize=false"}},
    {"TDropPlotOptions defaults", MakeWithDefaults<TDropPlotOptions>(),
     {"openHist=true", "openDot=false", "openColorDot=false", "openSurface=false", "openContour=false",
      "openDensity=false", "applyAll=false"}},
    {"TStartupOptions defaults", MakeWithDefaults<TStartupOptions>(),
     {"choice=sc_New", "defaultLayout=\"\"", "prevLayouts=[]", "showOnStartup=true", "prevIndex=0"}},
    {"THistStatsOptions created", Make<THistStatsOptions>(),
     {"ShowOverlayNumber=true", "ShowFileName=true", "ShowParameter=true", "ShowGate=false",
      "ShowMarkerName=false", "ShowLow=true", "ShowHigh=true", "ShowNumEvents=true", "ShowperTotal=false",
      "ShowPerGated=true", "ShowMedian=true", "ShowMean=true", "Showcv=true", "Showrcv=false",
      "Showp5ile=false", "Showp95ile=false", "Showp25ile=false", "Showp75ile=false", "ShowPeakValue=true",
      "ShowPeakChannel=true", "ShowConcentration=false", "ShowPercPos=false", "MakeM0=false",
      "DefaultSize.DefaultWidth=4", "DefaultSize.DefaultHeight=1", "DefaultSize.DefaultSizeUnits=ds_inches",
      "DefaultSize.Autosize=false", "Decimals=2", "ShowArithMean=false"}},
    {"T2DStatsOptions created", Make<T2DStatsOptions>(),
     {"ShowOvNumber=true", "ShowFileName=true", "ShowGateStr=false", "ShowRegionNum=true",
      "ShowNumEvents=true", "ShowXMean=true", "ShowYMean=true", "ShowpercentGated=true",
      "ShowPercentAll=true", "ShowConcentration=false", "DefaultSize.DefaultWidth=4",
      "DefaultSize.DefaultHeight=2", "DefaultSize.DefaultSizeUnits=ds_inches", "DefaultSize.Autosize=false",
      "Decimals=2", "ShowXArithmean=false", "ShowYArithmean=false"}},
    {"tDisplayStatsOptions created", Make<tDisplayStatsOptions>(),
     {"statFont.Charset=1", "statFont.Color=0", "statFont.Height=-11", "statFont.Name=\"Arial\"",
      "statFont.Style=[]", "autosize=false", "AllowStatsToggle=true"}},
    {"tDisplayStatsOptions defaults", MakeWithDefaults<tDisplayStatsOptions>(),
     {"statFont.Charset=1", "statFont.Color=0", "statFont.Height=-15", "statFont.Name=\"arial\"",
      "statFont.Style=[]", "autosize=false", "AllowStatsToggle=true"}},
    {"tSaveLayoutOptions created", Make<tSaveLayoutOptions>(),
     {"DoAutoSave=false", "AutoSaveTime=0", "FcsStreamType=fst_NoFiles", "SaveItems=[]",
      "savelayoutrelative=false"}},
    {"tSaveLayoutOptions defaults", MakeWithDefaults<tSaveLayoutOptions>(),
     {"DoAutoSave=true", "AutoSaveTime=5", "FcsStreamType=fst_link",
      "SaveItems=[si_Labels,si_BatchTrack,si_Regions]", "savelayoutrelative=true"}},
    {"tSaveLayoutOptionsWrapper created", Make<tSaveLayoutOptionsWrapper>(),
     {"SaveLayoutOptions.DoAutoSave=false", "SaveLayoutOptions.AutoSaveTime=0",
      "SaveLayoutOptions.FcsStreamType=fst_NoFiles", "SaveLayoutOptions.SaveItems=[]",
      "SaveLayoutOptions.savelayoutrelative=false"}},
    {"TPrinterOptionsV2 created", Make<TPrinterOptionsV2>(),
     {"orientation=poPortrait", "margintop=0.5", "marginleft=1", "marginright=1", "marginbottom=0.5",
      "incheswide=8.5", "incheshigh=11"}},
};

class RecordTable : public testing::TestWithParam<RecordCase>
{};

// Compares whole lists, so a property that is added, dropped, renamed or moved fails here, as does
// a changed value. Such a change also alters the stored form of the record.
TEST_P(RecordTable, StoredPropertiesInOrder)
{
    auto record = GetParam().make();
    EXPECT_EQ(TPropertyDump::Of(*record), GetParam().expected);
}

TEST_P(RecordTable, AssignCopiesEveryStoredProperty)
{
    auto source = GetParam().make();
    TPropertyMutator::Apply(*source);
    auto target = GetParam().make();
    // Guards the test itself: if the mutation changed nothing, source and target would be equal
    // from the start and the comparison after Assign would prove nothing.
    ASSERT_NE(TPropertyDump::Of(*target), TPropertyDump::Of(*source));
    target->Assign(*source);
    EXPECT_EQ(TPropertyDump::Of(*target), TPropertyDump::Of(*source));
}

INSTANTIATE_TEST_SUITE_P(OptionRecords, RecordTable, testing::ValuesIn(kRecords),
                         [](const auto &info) {
                             // Test names may not contain spaces, so "TStartupOptions defaults"
                             // becomes "TStartupOptions_defaults".
                             std::string n = info.param.name;
                             // The loop works on a reference to change the copy in place. The cast
                             // inside is needed because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (char &c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// One row for each record that refuses a foreign source. The message is compared in full, so the
// differing wordings and letter case in the table are part of what is checked.
struct WrongAssignCase
{
    const char *name;
    Factory make;
    const char *message;
};

void PrintTo(const WrongAssignCase &c, std::ostream *os)
{
    *os << c.name;
}


const WrongAssignCase kWrongAssign[] = {
    {"drop", Make<TDropPlotOptions>(), "Invalid assign to TDropPlotOptions"},
    {"startup", Make<TStartupOptions>(), "Invalid assign to TStartupOptions"},
    {"hist", Make<THistStatsOptions>(), "Invalid parameter passed to HistStatsOptions.assign"},
    {"twod", Make<T2DStatsOptions>(), "Invalid parameter passed to 2DStatsOptions.assign"},
    {"display", Make<tDisplayStatsOptions>(), "Invalid parameter passed to StatsOptions.assign"},
    {"save", Make<tSaveLayoutOptions>(), "Invalid assign to tSaveLayoutOptions"},
    {"news", Make<tNewsOptions>(), "Invalid assign to tNewsOptions"},
    {"printer", Make<TPrinterOptionsV2>(), "Invalid assign to tprinteroptions"},
    {"size", Make<tDefaultSizeOptions>(), "Invalid assign to tDefaultSizeOptions"},
};

class WrongAssign : public testing::TestWithParam<WrongAssignCase>
{};

TEST_P(WrongAssign, RaisesTheRecordsMessageAndChangesNothing)
{
    auto target = GetParam().make();
    const QStringList before = TPropertyDump::Of(*target);
    // A record of an unrelated class whose properties all differ from the target's.
    TDropPlotOptions dropSource;
    TStartupOptions startupSource;
    // The target's own class must not serve as the source, because that assignment would succeed.
    // Only the "drop" row therefore gets the startup record; the other rows, "startup" included,
    // get the drop plot record.
    TOptionRecord &source = dynamic_cast<TDropPlotOptions *>(target.get())
                                ? static_cast<TOptionRecord &>(startupSource)
                                : static_cast<TOptionRecord &>(dropSource);
    try {
        target->Assign(source);
        // FAIL returns from the test, so the comparison below is reached only after the expected
        // exception was caught.
        FAIL() << "no exception";
    } catch (const EInvalidAssign &e) {
        EXPECT_EQ(e.Message(), QString::fromLatin1(GetParam().message));
    }
    // A record that copied some properties before raising would differ from the dump taken at the
    // start.
    EXPECT_EQ(TPropertyDump::Of(*target), before);
}

// These names consist of letters only, so they can be used as test names unchanged.
INSTANTIATE_TEST_SUITE_P(OptionRecords, WrongAssign, testing::ValuesIn(kWrongAssign),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HistStatsOptions, RaisesTheVisibilityEventOncePerChangeWithTheStatisticCode)
{
    THistStatsOptions options;
    QList<QPair<int, bool>> events;
    // The handler records code and new value in call order, which lets one comparison check the
    // number, the order and the content of the events.
    options.OnStatVisibilityChange = [&](TStats1DType code, bool v) { events.append({int(code), v}); };

    options.SetShowPercPos(true);
    options.SetShowPercPos(true);   // unchanged: nothing
    options.SetShowPerGated(false); // code 25, not its table position
    options.SetMakeM0(true);
    options.Decimals = 4;           // no event for the size and the decimals
    EXPECT_EQ(events, (QList<QPair<int, bool>>{{22, true}, {25, false}, {23, true}}));

    THistStatsOptions other;
    // The two records now differ in both directions: ShowGate is on only in this one and
    // ShowPercPos only in the target. Assign has to turn one on and the other off.
    other.SetShowGate(true);
    // Drops the three earlier events so that only those raised by Assign could appear.
    events.clear();
    options.Assign(other); // copies silently
    EXPECT_TRUE(options.ShowGate());
    EXPECT_FALSE(options.ShowPercPos());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(options.OnStatVisibilityChange) << "the handler belongs to the table, not the values";
}

TEST(StartupOptions, PrevLayoutOnlyForAnIndexInsideTheList)
{
    TStartupOptions s;
    s.SetprevLayouts({"a.cqy", "b.cqy"});
    // Two names make 0 and 1 the valid positions. The first index past the end, one further on and
    // -1 all give an empty name instead of an error.
    const std::pair<int, QString> cases[] = {{0, "a.cqy"}, {1, "b.cqy"}, {2, ""}, {3, ""}, {-1, ""}};
    for (const auto &[index, expected] : cases) {
        s.prevIndex = index;
        EXPECT_EQ(s.GetPrevLayout(), expected) << index;
    }
}

TEST(PrinterOptions, DefaultPrintableAreaIsSixAndAHalfByTenInches)
{
    TPrinterOptionsV2 p;
    // The width is 8.5 less margins of 1 on both sides; the height is 11 less 0.5 at top and
    // bottom.
    EXPECT_FLOAT_EQ(p.PrintableWidth(), 6.5f);
    EXPECT_FLOAT_EQ(p.PrintableHeight(), 10.0f);
    // Without a top margin the height would be 10.5, so getting 10 again shows that SetDefaults
    // restored the margin.
    p.margintop = 0;
    p.SetDefaults();
    EXPECT_FLOAT_EQ(p.PrintableHeight(), 10.0f);
}

TEST(Font, SizeAndStoredHeightConvertAt96PixelsPerInch)
{
    TFont f;
    // Heights are negative pixel counts, points * 96 / 72 rounded. For 8 points that is 10.67,
    // stored as -11; back again, 11 * 72 / 96 is 8.25, which rounds to 8. The sizes 12 and 72
    // convert without a remainder.
    const std::pair<int, int> sizes[] = {{8, -11}, {11, -15}, {12, -16}, {72, -96}};
    for (const auto &[points, height] : sizes) {
        f.SetSize(points);
        EXPECT_EQ(f.Height, height) << points;
        EXPECT_EQ(f.Size(), points) << points;
    }
}

} // namespace

#include "foundation/options/text_box_options.h"

namespace {

// Follows a text box record from creation through SetDefaults and Assign to its dump, because its
// background is a nested value that must take part in each of these steps.
TEST(TextBoxOptions, NewDefaultsCopiesAndTheirStoredForm)
{
    tTextBoxOptions created;
    EXPECT_EQ(created.Backround.Style, br_image) << "an all-zero background until SetDefaults";
    EXPECT_EQ(created.Backround.SolidColor, 0);
    EXPECT_EQ(created.DefaultFont, TFont());

    tTextBoxOptions o;
    // Italic is switched on first so that the empty style checked below proves that SetDefaults
    // resets an existing font and does not merely set its name and size.
    o.DefaultFont.SetStyle(fsItalic, true);
    o.SetDefaults();
    EXPECT_EQ(o.DefaultFont.Name, "arial");
    EXPECT_EQ(o.DefaultFont.Size(), 12);
    EXPECT_EQ(o.DefaultFont.Style, 0);
    EXPECT_EQ(o.Backround.Style, br_none);
    EXPECT_EQ(o.Backround.SolidColor, 0xFFFFFF);
    EXPECT_EQ(o.Backround.Gradient.startColor, 0x0000FF);
    EXPECT_EQ(o.DefaultSize.DefaultWidth, 1.0f);

    tTextBoxOptions source;
    source.SetDefaults();
    TPropertyMutator::Apply(source);
    // Style and direction are set by hand after the mutation, so the direct checks on the copy
    // have known values to expect.
    source.Backround.Style = br_gradient;
    source.Backround.Gradient.direction = 3;
    // The copy stays in its creation state, so matching values can only come from Assign.
    tTextBoxOptions copy;
    copy.Assign(source);
    EXPECT_EQ(TPropertyDump::Of(copy), TPropertyDump::Of(source));
    EXPECT_EQ(copy.Backround.Style, br_gradient);
    EXPECT_EQ(copy.Backround.Gradient.direction, 3);

    // The filter keeps entries containing this text, so the background has to appear as exactly
    // one property.
    EXPECT_EQ(TPropertyDump::Of(o).filter("Backround=").size(), 1) << "the fill is stored with the record";
    TDropPlotOptions other;
    try {
        copy.Assign(other);
        FAIL();
    } catch (const EInvalidAssign &e) {
        EXPECT_EQ(e.Message(), "Invalid assign to tTextBoxOptions");
    }
}

} // namespace
