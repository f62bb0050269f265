// The histogram statistics table: its rows of overlays and markers, the numbers it shows,
// switching columns, and its stream.

#include "analysis/statistics/stats_1d_results.h"
#include "document/class_factory.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/stats_1d_core_form.h"
#include "support/object_stream_bytes.h"

#include <gtest/gtest.h>

namespace {

using TKey = TStats1DCoreForm::TRowKey;
using TRef = TStats1DCoreForm::TMarkerRef;

// RowKeys builds the list of rows from the overlay count, the marker references and the MakeM0
// flag. A reference pairs a marker number with an overlay index, where -1 stands for every
// overlay; a row key pairs an overlay index with a marker number, where -1 stands for the M0 row.
// Overlay indices count from 0, so {2, 1} puts marker 2 on the second overlay.
TEST(Stats1DTable, RowsOfOverlaysAndMarkers)
{
    // Marker 1 applies to every overlay, marker 2 to the second only.
    const QVector<TRef> markers{{1, -1}, {2, 1}};
    // Rows are grouped by overlay, not by marker. No M0 row appears, since both overlays have a
    // marker and the flag is off.
    EXPECT_EQ(TStats1DCoreForm::RowKeys(2, markers, false),
              (QVector<TKey>{{0, 1}, {1, 1}, {1, 2}}));
    // With the flag on, the M0 row comes before the markers of its overlay, which turns three rows
    // into five.
    EXPECT_EQ(TStats1DCoreForm::RowKeys(2, markers, true),
              (QVector<TKey>{{0, -1}, {0, 1}, {1, -1}, {1, 1}, {1, 2}}));
    // An overlay no marker applies to gets its M0 row whatever MakeM0 says.
    EXPECT_EQ(TStats1DCoreForm::RowKeys(2, {{2, 1}}, false), (QVector<TKey>{{0, -1}, {1, 2}}));
    EXPECT_EQ(TStats1DCoreForm::RowKeys(2, {}, false), (QVector<TKey>{{0, -1}, {1, -1}}));
    // Without overlays there is nothing to attach a row to, even with a marker for every overlay
    // and MakeM0 on.
    EXPECT_TRUE(TStats1DCoreForm::RowKeys(0, markers, true).isEmpty());
}

// Overlays are set here but markers are not, so the grid and the results must stay empty. This
// differs from giving an empty marker list, for which RowKeys with two overlays returns two M0
// rows.
TEST(Stats1DTable, RowsOnlyOnceOverlaysAndMarkersAreGiven)
{
    TStats1DCoreForm table;
    table.updateIfInvisible = true;
    table.SetOverlays(2);
    table.UpdateContents();
    table.RebuildContents();
    EXPECT_EQ(table.Grid().RowCount(), 0);
    EXPECT_TRUE(table.Results().isEmpty());
}

// The number is rounded to Decimals places and trailing zeros are dropped, but one digit stays
// after the point, so 7 reads "7.0". Ties go to the even neighbour: 12.5 at zero decimals gives
// "12.0" and 0.25 at one gives "0.2".
TEST(Stats1DTable, FormatStatValueByDecimals)
{
    struct Case { qint32 decimals; double value; const char *text; };
    const Case cases[] = {
        {2, 3.14159, "3.14"}, {2, 2.5, "2.5"}, {2, 7, "7.0"}, {0, 12.4, "12.0"}, {0, 12.5, "12.0"},
        {1, 0.25, "0.2"}, {3, 12.345, "12.345"}, {3, 12.5, "12.5"}, {2, -1.005, "-1.0"},
        // Out of range from a layout: bounded to 0 .. 15.
        {-1, 12.6, "13.0"}, {1000000000, 0.5, "0.5"},
    };
    for (const Case &c : cases) {
        TStats1DCoreForm table;
        THistStatsOptions options;
        options.Decimals = c.decimals;
        table.SetHistStatsOptions(options);
        EXPECT_EQ(table.FormatStatValue(c.value), QString::fromLatin1(c.text)) << c.decimals << " " << c.value;
    }
}

// FillGrid turns a result record into a row without overlays or markers being set, so the texts
// depend on the record and the default options alone. File names of 16 and 15 characters lie on
// either side of the length at which the column is widened.
TEST(Stats1DTable, FillGridWritesEachColumnAndWidensLongFileNames)
{
    TStats1DCoreForm table;
    TStats1DResults r;
    r.HistNum = 2;
    r.FileName = QStringLiteral("sixteen_chars.fc"); // 16 characters
    r.ParamName = QStringLiteral("FL1-H");
    r.GateStr = QStringLiteral("G1");
    r.MarkerText = QStringLiteral("None");
    r.LowBound = 3;
    r.HighBound = 1023;
    r.NumEvents = 9999;
    r.PercentTotal = 3.14159;
    r.PercentGated = 50;
    r.Median = 2.5;
    r.PeakValue = 17;
    r.PeakChannel = 12.75;
    r.PercentPositive = 7;
    table.FillGrid({r});
    ASSERT_EQ(table.Grid().RowCount(), 1);
    // These are the first eleven columns in grid order. The bounds and the event count appear as
    // whole numbers, while percentages and the median are rounded to the default two places.
    const QStringList expected{QStringLiteral("2"), r.FileName, QStringLiteral("FL1-H"), QStringLiteral("G1"),
                               QStringLiteral("None"), QStringLiteral("3"), QStringLiteral("1023"),
                               QStringLiteral("9999"), QStringLiteral("3.14"), QStringLiteral("50.0"),
                               QStringLiteral("2.5")};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(table.Grid().Cell(c, 0), expected[c]) << "column " << c + 1;
    EXPECT_EQ(table.Grid().Cell(19, 0), QStringLiteral("17.0"));
    EXPECT_EQ(table.Grid().Cell(20, 0), QStringLiteral("12.75")) << "the peak channel is not rounded";
    EXPECT_EQ(table.Grid().Cell(22, 0), QStringLiteral("7.0"));
    // Autosizing is off, so the wider file name column comes from FillGrid itself.
    EXPECT_FALSE(table.DisplayStatsOptions().autosize);
    EXPECT_EQ(table.Grid().Column(1).width, 128);

    // A fresh table is needed because the column of the first one already stands at 128.
    TStats1DCoreForm shortName;
    r.FileName = QStringLiteral("fifteen_chars.f");
    shortName.FillGrid({r});
    EXPECT_EQ(shortName.Grid().Column(1).width, 105);
}

// The options hold the show flags and the grid holds the visible columns; the two must agree after
// construction, after SetAllColumns and after SetHistStatsOptions. Flags are looked up by column
// code, so a position is first translated through ColumnCodes.
TEST(Stats1DTable, ColumnsFollowTheShowFlags)
{
    TStats1DCoreForm table;
    // A new table shows the columns its options show.
    for (int c = 0; c < TStats1DCoreForm::kColumnCount; ++c)
        EXPECT_EQ(table.Grid().Column(c).visible, table.HistStatsOptions().Shows(TStats1DCoreForm::ColumnCodes()[c]))
            << "column " << c + 1;
    table.SetAllColumns(false);
    EXPECT_TRUE(table.Grid().VisibleColumns().isEmpty());
    THistStatsOptions options = THistStatsOptions();
    // Assign takes over the table's current flags, which SetAllColumns(false) has just cleared.
    // Default options would bring other columns, such as the median, back into the visible set.
    options.Assign(table.HistStatsOptions());
    options.SetShowp5ile(true);
    options.SetShowp95ile(true);
    table.SetHistStatsOptions(options);
    EXPECT_EQ(table.Grid().VisibleColumns(), (QVector<int>{15, 16}));
    table.SetAllColumns(true);
    EXPECT_EQ(table.Grid().VisibleColumns().size(), TStats1DCoreForm::kColumnCount);
    EXPECT_EQ(TStats1DCoreForm::ColumnCodes()[9], s1d_PerGated);
    EXPECT_EQ(TStats1DCoreForm::ColumnHeading(9), QStringLiteral("% of gated cells"));
}

TEST(Stats1DTable, StreamRoundTripThroughTheFactory)
{
    tMyClassFactory factory;
    RegisterPageObjectClasses(factory);
    TObjectOwner owner{};
    std::unique_ptr<IStreamAble> made = factory.CreateObject(ct_Stats1D, owner);
    // The smart pointer made keeps ownership; table only borrows the object and is null if the
    // factory built some other type.
    auto *table = dynamic_cast<TStats1DCoreForm *>(made.get());
    ASSERT_NE(table, nullptr);

    table->ForPlotID = 4;
    table->scale = scl_log4;
    THistStatsOptions options;
    options.Decimals = 3;
    options.SetMakeM0(true);
    table->SetHistStatsOptions(options);
    table->Grid().Column(22).width = 99;
    table->Grid().SetRowCount(1);
    // The row is created before its height is set. The copy gets neither call and must take the
    // height of 21 from the stream.
    table->Grid().SetRowHeight(0, 21);
    const QByteArray bytes = SavedStreamBytes(*table);

    TStats1DCoreForm copy;
    LoadStreamBytes(copy, bytes);
    EXPECT_EQ(copy.ForPlotID, 4);
    EXPECT_EQ(copy.scale, scl_log4);
    EXPECT_EQ(copy.HistStatsOptions().Decimals, 3);
    EXPECT_TRUE(copy.HistStatsOptions().MakeM0());
    EXPECT_EQ(copy.Grid().Column(22).width, 99);
    EXPECT_EQ(copy.Grid().RowHeight(0), 21);
    // Saving the copy again must give identical bytes, which also covers stored fields that have
    // no check of their own above.
    EXPECT_EQ(SavedStreamBytes(copy), bytes);

    // Decimals out of range in a layout are kept as stored and bounded where numbers are shown.
    for (qint32 decimals : {-1, 1000000000}) {
        // On display -1 acts as 0, and 2.5 then rounds to the even 2, shown as "2.0"; the large
        // value acts as 15 and leaves "2.5".
        options.Decimals = decimals;
        table->SetHistStatsOptions(options);
        TStats1DCoreForm read;
        LoadStreamBytes(read, SavedStreamBytes(*table));
        EXPECT_EQ(read.HistStatsOptions().Decimals, decimals);
        EXPECT_EQ(read.FormatStatValue(2.5), decimals < 0 ? QStringLiteral("2.0") : QStringLiteral("2.5"));
    }
}

} // namespace

// Tables in page containers on a fake layout, where commands record their undo items.
#include "document/container_options.h"
#include "document/on_slide_container.h"
#include "pageobjects/stats_2d_core_form.h"
#include "support/fake_layout.h"
#include "support/fake_surface.h"

namespace {

class StatsTablesOnAPage : public ::testing::Test
{
protected:
    // Builds a container with a T inside it, both with the same bounds. The fixture owns the
    // container and the container takes over the table, so the returned reference is good for the
    // length of a test. The entry in layout.objects points to the container, not to the table.
    template <class T>
    T &Place(int32_t id)
    {
        auto container = std::make_unique<TOnSlideContainer>(&surface);
        container->SetNewChild(&layout);
        auto table = std::make_unique<T>();
        // The reference is taken now because the pointer is empty once it has been moved into the
        // container.
        T &result = *table;
        table->SetNewChild(&layout);
        table->SetInternalID(id);
        table->SetBounds(TRect::FromLTRB(10, 20, 210, 120));
        container->SetBounds(TRect::FromLTRB(10, 20, 210, 120));
        container->SetContainee(std::move(table));
        surface.containers.append(container.get());
        layout.objects[id] = container.get();
        containers.push_back(std::move(container));
        return result;
    }

    // Members are destroyed in reverse order, so the containers go first, while the layout and
    // surface they point to still exist. Keep containers declared last.
    FakeLayout layout;
    FakeSurface surface;
    std::vector<std::unique_ptr<TOnSlideContainer>> containers;
};

// Six fixed entries come before 21 column entries; the 5th and 95th percentiles share one. Format
// is disabled because no dialog factory is installed in this test.
TEST_F(StatsTablesOnAPage, MenuOfTheHistogramTable)
{
    TStats1DCoreForm &table = Place<TStats1DCoreForm>(5);
    TPopupMenu menu = table.PopupMenu();
    ASSERT_EQ(menu.size(), 6 + 21);
    EXPECT_EQ(menu[0].caption, QStringLiteral("Format"));
    EXPECT_FALSE(menu[0].enabled) << "the format dialog is not there yet";
    EXPECT_TRUE(FindPopupEntry(menu, QStringLiteral("Autosize Columns"))->enabled);
    EXPECT_TRUE(FindPopupEntry(menu, QStringLiteral("Median"))->checked);

    tDisplayStatsOptions display;
    display.Assign(table.DisplayStatsOptions());
    display.AllowStatsToggle = false;
    display.autosize = true;
    table.SetDisplayStatsOptions(display);
    // The menu is fetched again because one already returned keeps the state it was built with.
    menu = table.PopupMenu();
    QStringList shown;
    for (const TPopupEntry &e : menu)
        if (e.visible && !e.IsSeparator())
            shown << e.caption;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Format"), QStringLiteral("Autosize Columns")}));
    EXPECT_FALSE(FindPopupEntry(menu, QStringLiteral("Autosize Columns"))->enabled);
}

// A column command must leave one undo item that brings back both the option flags and the visible
// columns. The starting state is remembered first, so the test does not depend on which percentile
// columns are shown by default.
TEST_F(StatsTablesOnAPage, ColumnCommandsRecordOneItemThatRestoresTheOptions)
{
    TStats1DCoreForm &table = Place<TStats1DCoreForm>(5);
    const QVector<int> before = table.Grid().VisibleColumns();
    const bool p5Before = table.HistStatsOptions().Showp5ile();

    // The percentile entry switches both of its columns.
    const TPopupMenu menu = table.PopupMenu();
    FindPopupEntry(menu, QStringLiteral("5th/95th percentile"))->handler();
    EXPECT_EQ(table.HistStatsOptions().Showp5ile(), !p5Before);
    EXPECT_EQ(table.HistStatsOptions().Showp95ile(), !p5Before);
    EXPECT_EQ(table.Grid().Column(15).visible, !p5Before);
    EXPECT_EQ(table.Grid().Column(16).visible, !p5Before);
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("Change Histogram Statistics Options"));
    layout.undo.Undo();
    EXPECT_EQ(table.HistStatsOptions().Showp5ile(), p5Before);
    EXPECT_EQ(table.Grid().VisibleColumns(), before);

    table.SelectAllClick(false);
    EXPECT_TRUE(table.Grid().VisibleColumns().isEmpty());
    table.SelectAllClick(true);
    EXPECT_EQ(table.Grid().VisibleColumns().size(), TStats1DCoreForm::kColumnCount);
    // The percentile item undone above is no longer counted, so the two clicks give 2. Undoing
    // runs backwards: first to the empty set left by the first click, then to the starting
    // columns.
    ASSERT_EQ(layout.undo.Count(), 2);
    layout.undo.Undo();
    EXPECT_TRUE(table.Grid().VisibleColumns().isEmpty());
    layout.undo.Undo();
    EXPECT_EQ(table.Grid().VisibleColumns(), before);
}

// SelectColumnsClick takes a column position and switches that column. Undo has to restore the
// option and the grid, so both are checked.
TEST_F(StatsTablesOnAPage, TwoDColumnCommandsRecordTheirItem)
{
    TStats2DQuadsCoreForm &table = Place<TStats2DQuadsCoreForm>(6);
    const bool shown = table.ColumnShown(2);
    table.SelectColumnsClick(2);
    EXPECT_EQ(table.ColumnShown(2), !shown);
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("Change 2D Plot Statistics Options"));
    layout.undo.Undo();
    EXPECT_EQ(table.ColumnShown(2), shown);
    EXPECT_EQ(table.Grid().Column(2).visible, shown);
}

TEST_F(StatsTablesOnAPage, ExplicitAutosizeRecordsOneItemAndSizesTheContainer)
{
    TStats1DCoreForm &table = Place<TStats1DCoreForm>(5);
    table.Grid().SetRowCount(2);
    table.Grid().SetCell(0, 0, QStringLiteral("1"));
    table.AutosizeGrid(false);
    EXPECT_EQ(layout.undo.Count(), 0) << "the automatic sizing records nothing (and with autosize off does nothing)";
    const int width0 = table.Grid().Column(0).width;
    EXPECT_EQ(width0, 40);

    table.AutosizeColumnsClick();
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("Autosize stats columns and window"));
    const TImageCoreObject &container = *containers.front();
    // The container is fitted around the grid with 4 extra in width and 20 in height, while its
    // left edge stays in place.
    EXPECT_EQ(container.BoundsRect().Width(), table.Grid().TotalWidth() + 4);
    EXPECT_EQ(container.BoundsRect().Height(), table.Grid().TotalHeight() + 20);
    EXPECT_EQ(container.BoundsRect().Left, 10);

    // The single item covers the column widths as well as the container's bounds.
    layout.undo.Undo();
    EXPECT_EQ(table.Grid().Column(0).width, 40);
    EXPECT_EQ(containers.front()->BoundsRect(), TRect::FromLTRB(10, 20, 210, 120));

    // The container's own request sizes the table the same way, with its item.
    EXPECT_FALSE(containers.front()->IsAutoSized());
    containers.front()->AutoSizeNow();
    EXPECT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(containers.front()->BoundsRect().Width(), table.Grid().TotalWidth() + 4);
    tDisplayStatsOptions display;
    display.Assign(table.DisplayStatsOptions());
    display.autosize = true;
    table.SetDisplayStatsOptions(display);
    // Nothing was set on the container: its answer follows the display options of the table inside
    // it.
    EXPECT_TRUE(containers.front()->IsAutoSized());
}

// The column entries follow the six fixed ones in column order, so entry 6 + c belongs to column c
// and menu[9] to column 3.
TEST_F(StatsTablesOnAPage, MenuOfThe2DTables)
{
    TStats2DQuadsCoreForm &quads = Place<TStats2DQuadsCoreForm>(6);
    TStats2DRegionsCoreForm &regions = Place<TStats2DRegionsCoreForm>(7);
    const TPopupMenu menu = quads.PopupMenu();
    ASSERT_EQ(menu.size(), 6 + 12);
    QStringList captions;
    for (const TPopupEntry &e : menu)
        captions << e.caption;
    EXPECT_EQ(captions.mid(0, 6), (QStringList{"Format", "Autosize Columns and Window", "", "Select All",
                                               "Deselect All", ""}));
    EXPECT_EQ(captions.mid(6), TStats2DCoreForm::ColumnEntries());
    // The quadrant table heads its fourth column "Quadrant"; its entry still reads "Region #".
    EXPECT_EQ(quads.Grid().Column(3).heading, QStringLiteral("Quadrant"));
    EXPECT_EQ(regions.Grid().Column(3).heading, QStringLiteral("Region #"));
    EXPECT_EQ(menu[9].caption, QStringLiteral("Region #"));
    EXPECT_EQ(menu[9].checked, quads.ColumnShown(3));

    menu[9].handler();
    // The menu dates from before the click, so its checked flag still holds the old state.
    EXPECT_EQ(quads.ColumnShown(3), !menu[9].checked);
    EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("Change 2D Plot Statistics Options"));

    tDisplayStatsOptions display;
    display.Assign(regions.DisplayStatsOptions());
    display.AllowStatsToggle = false;
    display.autosize = true;
    regions.SetDisplayStatsOptions(display);
    QStringList shown;
    for (const TPopupEntry &e : regions.PopupMenu())
        if (e.visible && !e.IsSeparator())
            shown << e.caption;
    EXPECT_EQ(shown, (QStringList{"Format", "Autosize Columns and Window"}));
    EXPECT_FALSE(FindPopupEntry(regions.PopupMenu(), QStringLiteral("Autosize Columns and Window"))->enabled);
}

// A format dialog that plays a script: it changes the options it was given, may press
// Preview, and answers OK or Cancel.
class ScriptedFormatDialog : public IStatsFormatDialog
{
public:
    // Gets the dialog itself, so a script can change the options and call FormatPreview; returning
    // true means OK. It must be set before Execute, since calling an empty std::function throws.
    std::function<bool(ScriptedFormatDialog &)> script;
    bool Execute() override { return script(*this); }
};

// Installs a factory of scripted dialogs for as long as the object lives. The factory is set
// through a static call and not per table, so the destructor must remove it, or Format would stay
// enabled in tests that expect it disabled.
class FormatDialogs
{
public:
    explicit FormatDialogs(std::function<bool(ScriptedFormatDialog &)> script)
    {
        // The lambda captures this to write into codes, so the object must stay where it is while
        // the factory is installed.
        TStatsCoreForm::SetFormatDialogFactory([this, script](uint8_t code) {
            codes << code;
            auto dialog = std::make_unique<ScriptedFormatDialog>();
            dialog->script = script;
            return dialog;
        });
    }
    ~FormatDialogs() { TStatsCoreForm::SetFormatDialogFactory(nullptr); }
    QList<uint8_t> codes;
};

// Returns a reference, so callers can read or change the value in either kind of options. A record
// of neither kind makes the second cast throw std::bad_cast.
qint32 &DecimalsOf(TOptionRecord &options)
{
    if (auto *hist = dynamic_cast<THistStatsOptions *>(&options))
        return hist->Decimals;
    return dynamic_cast<T2DStatsOptions &>(options).Decimals;
}

// Runs the Format command with OK and Cancel, each with and without Preview. The table must sit in
// a container and start with two decimals, AllowStatsToggle on and the aspect ratio unlocked.
// Every case ends in that state again, through Cancel or through undo, so the next one can follow.
template <class TTable>
void CheckFormatCommand(TTable &table, FakeLayout &layout, const QString &caption)
{
    struct Case
    {
        const char *what;
        bool ok;
        bool preview;
        qint32 decimalsAfter;
        int itemsRecorded;
    };
    // The script changes the decimals from 2 to 4. OK keeps 4 and records one item, even if a
    // preview had already applied the change; Cancel ends at 2 and records none.
    const QList<Case> cases{{"OK", true, false, 4, 1}, {"Cancel after Preview", false, true, 2, 0},
                            {"Cancel", false, false, 2, 0}, {"OK after Preview", true, true, 4, 1}};
    TImageCoreObject &container = *dynamic_cast<TImageCoreObject *>(table.GetContainer()->GetContainerControl());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DecimalsOf(*table.CopyKindOptions()), 2);
        layout.undo.Clear();
        qint32 decimalsInPreview = -1;
        FormatDialogs dialogs([&](ScriptedFormatDialog &d) {
            // Copies of what the table has.
            EXPECT_EQ(DecimalsOf(*d.StatsOptions), 2);
            EXPECT_EQ(d.Width, table.Width());
            EXPECT_EQ(d.Zoom, table.Getzoom());
            EXPECT_NE(d.ContainerOptions, nullptr) << "the table has a container";
            DecimalsOf(*d.StatsOptions) = 4;
            d.DisplayOptions.AllowStatsToggle = false;
            d.ContainerOptions->LockAspectRatio = true;
            if (c.preview) {
                d.FormatPreview();
                // Read while the dialog is still open, because a later Cancel puts the old value
                // back.
                decimalsInPreview = DecimalsOf(*table.CopyKindOptions());
            }
            return c.ok;
        });
        table.PopupMenu()[0].handler();
        ASSERT_EQ(dialogs.codes, QList<uint8_t>{table.GetClassCode()});
        // The plain Cancel case follows one with a preview, so this also checks that the flag is
        // reset for a new run.
        EXPECT_EQ(table.Previewed(), c.preview);
        if (c.preview) {
            EXPECT_EQ(decimalsInPreview, 4) << "the preview shows the dialog's options";
        }
        EXPECT_EQ(DecimalsOf(*table.CopyKindOptions()), c.decimalsAfter);
        EXPECT_EQ(table.DisplayStatsOptions().AllowStatsToggle, !c.ok);
        EXPECT_EQ(container.GetContainerOptions().LockAspectRatio, c.ok);
        ASSERT_EQ(layout.undo.Count(), c.itemsRecorded);
        if (c.itemsRecorded) {
            EXPECT_EQ(layout.undo.GetUndoCaption(), caption);
            // One undo must take back the statistics, display and container options together.
            layout.undo.Undo();
            EXPECT_EQ(DecimalsOf(*table.CopyKindOptions()), 2);
            EXPECT_TRUE(table.DisplayStatsOptions().AllowStatsToggle);
            EXPECT_FALSE(container.GetContainerOptions().LockAspectRatio);
        }
    }
}

TEST_F(StatsTablesOnAPage, FormatAppliesOnOkAndRestoresOnCancelAfterPreview)
{
    CheckFormatCommand(Place<TStats1DCoreForm>(5), layout, QStringLiteral("Change Histogram Statistics Options"));
    CheckFormatCommand(Place<TStats2DRegionsCoreForm>(6), layout, QStringLiteral("Change 2D Plot Statistics Options"));
}

// Without a factory, even a direct call to mniFormatClick records nothing. Once one is installed,
// a newly fetched menu has the entry enabled; the script itself is not run here.
TEST_F(StatsTablesOnAPage, FormatIsDisabledUntilTheDialogsAreInstalled)
{
    TStats1DCoreForm &table = Place<TStats1DCoreForm>(5);
    EXPECT_FALSE(table.PopupMenu()[0].enabled);
    table.mniFormatClick();
    EXPECT_EQ(layout.undo.Count(), 0);
    FormatDialogs dialogs([](ScriptedFormatDialog &) { return true; });
    EXPECT_TRUE(table.PopupMenu()[0].enabled);
}

} // namespace
