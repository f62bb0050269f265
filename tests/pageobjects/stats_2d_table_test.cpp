// The region and quadrant tables of a 2D plot: numbers at three decimals, the rows they show,
// switching columns, a table whose plot is gone, and their streams.

#include "analysis/statistics/stats_2d_results.h"
#include "document/class_factory.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/stats_2d_core_form.h"
#include "platform/format/number_format.h"
#include "support/fake_layout.h"
#include "support/object_stream_bytes.h"

#include <QPicture>
#include <gtest/gtest.h>

namespace {

// Builds a row with a fixed file, gate, count and percentage, so tests vary the overlay, the
// region and the X mean. The overlay number is passed as text, which allows one that is not a
// number.
tStats2DResults Result(const char *overlay, const char *region, double xMean)
{
    tStats2DResults r;
    r.OverlayNum = QString::fromLatin1(overlay);
    r.FileName = QStringLiteral("a.fcs");
    r.GateStr = QStringLiteral("G2");
    r.RegionName = QString::fromLatin1(region);
    r.NumEvents = 120;
    r.XGeoMean = xMean;
    r.PercentGated = 50;
    return r;
}

// Decimals takes effect between 1 and 3: 5 gives three places, "12.346", while 0 still keeps one,
// so 12.44 reads "12.4". At three places 0.0005 counts as a tie and goes to the even 0.000, shown
// as "0.0".
TEST(Stats2DTable, ValuesAtThreeDecimalsWhateverDecimalsSays)
{
    struct Case { qint32 decimals; double value; const char *text; };
    const Case cases[] = {{5, 12.345678, "12.346"}, {1, 12.345678, "12.3"}, {2, 7, "7.0"},
                          {0, 12.44, "12.4"},      {-1, 2.5, "2.5"},       {1000000000, 0.0005, "0.0"}};
    for (const Case &c : cases) {
        TStats2DRegionsCoreForm table;
        T2DStatsOptions options;
        options.Decimals = c.decimals;
        table.SetStats2DOptions(options);
        EXPECT_EQ(table.FormatStatValue(c.value), QString::fromLatin1(c.text)) << c.decimals << " " << c.value;
    }
}

// SetResults writes the rows into the grid at once, with no plot and no call to UpdateContents.
// The default options round to two places, so 12.345678 reads "12.35".
TEST(Stats2DTable, FillGridWritesTheRows)
{
    TStats2DRegionsCoreForm table;
    table.SetResults({Result("1", "None", 12.345678), Result("1", "3", 4)});
    ASSERT_EQ(table.Grid().RowCount(), 2);
    EXPECT_EQ(table.Grid().Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(table.Grid().Cell(1, 0), QStringLiteral("a.fcs"));
    EXPECT_EQ(table.Grid().Cell(3, 0), QStringLiteral("None"));
    EXPECT_EQ(table.Grid().Cell(3, 1), QStringLiteral("3"));
    EXPECT_EQ(table.Grid().Cell(4, 0), QStringLiteral("120"));
    EXPECT_EQ(table.Grid().Cell(5, 0), QStringLiteral("12.35"));
    EXPECT_EQ(table.Grid().Cell(9, 0), QStringLiteral("50.0"));
    EXPECT_EQ(table.Grid().Column(1).width, 109) << "long names leave the column alone";

    // The overlay text has to convert to a number; "x" does not, and the exception reaches the
    // caller.
    EXPECT_THROW(table.SetResults({Result("x", "None", 1)}), EConvertError);
}

// Both tables share a base class; the class code and the heading of column 3 tell them apart here.
TEST(Stats2DTable, QuadrantTableHeadsItsRegionColumn)
{
    TStats2DQuadsCoreForm quads;
    TStats2DRegionsCoreForm regions;
    EXPECT_EQ(quads.Grid().Column(3).heading, QStringLiteral("Quadrant"));
    EXPECT_EQ(regions.Grid().Column(3).heading, QStringLiteral("Region #"));
    EXPECT_EQ(quads.GetClassCode(), ct_stats2DQuads);
    EXPECT_EQ(regions.GetClassCode(), ct_stats2DRegion);
}

TEST(Stats2DTable, ColumnsFollowTheShowFlags)
{
    TStats2DRegionsCoreForm table;
    table.SetAllColumns(false);
    EXPECT_TRUE(table.Grid().VisibleColumns().isEmpty());
    // Switching a column by its position must change the matching option flag and the grid
    // together.
    table.SetColumnShown(9, true);
    EXPECT_TRUE(table.Stats2DOptions().ShowpercentGated);
    EXPECT_EQ(table.Grid().VisibleColumns(), QVector<int>{9});
    table.SetAllColumns(true);
    EXPECT_EQ(table.Grid().VisibleColumns().size(), TStats2DCoreForm::kColumnCount);
    // Positions and column codes are separate numberings: position 3 carries code 12.
    EXPECT_EQ(TStats2DCoreForm::ColumnCodes()[3], 12);
}

// No object is registered in the fake layout, so plot 8 cannot be found, and the gate manager is
// null. UpdateContents must then keep the rows from SetResults instead of clearing them, and
// drawing must work from those rows.
TEST(Stats2DTable, TableWhosePlotIsGoneKeepsItsRowsAndDraws)
{
    FakeLayout layout;
    TStats2DQuadsCoreForm table;
    table.SetNewChild(&layout);
    table.updateIfInvisible = true;
    table.ForPlotID = 8; // no such plot
    table.SetOverlays();
    table.SetQuads();
    table.SetGateManager(nullptr);
    table.SetBounds(TRect(0, 0, 300, 120));
    table.SetResults({Result("1", "UL", 1), Result("1", "UR", 2)});
    table.UpdateContents();
    QPicture picture;
    EXPECT_NO_THROW(table.getMetafile(picture, nullptr));
    EXPECT_EQ(table.Grid().RowCount(), 2);
    EXPECT_EQ(table.Grid().Cell(3, 1), QStringLiteral("UR"));
    // A non-empty rectangle shows that something was drawn, not merely that nothing was thrown.
    EXPECT_FALSE(picture.boundingRect().isEmpty());
}

// Both kinds go through the same steps by way of their base class, with only the class code
// deciding which table the factory makes.
TEST(Stats2DTable, StreamRoundTripOfBothKinds)
{
    tMyClassFactory factory;
    RegisterPageObjectClasses(factory);
    for (uint8_t code : {uint8_t(ct_stats2DRegion), uint8_t(ct_stats2DQuads)}) {
        std::unique_ptr<IStreamAble> made = factory.CreateObject(code, TObjectOwner{});
        auto *table = dynamic_cast<TStats2DCoreForm *>(made.get());
        ASSERT_NE(table, nullptr) << int(code);
        T2DStatsOptions options;
        options.Decimals = 4;
        options.ShowGateStr = true;
        table->SetStats2DOptions(options);
        table->ForPlotID = 3;
        table->Grid().Column(11).width = 71;
        const QByteArray bytes = SavedStreamBytes(*table);

        // The target is made from the same code, so the stream is read by the kind of table that
        // wrote it.
        std::unique_ptr<IStreamAble> other = factory.CreateObject(code, TObjectOwner{});
        auto *copy = dynamic_cast<TStats2DCoreForm *>(other.get());
        LoadStreamBytes(*copy, bytes);
        EXPECT_EQ(copy->ForPlotID, 3);
        EXPECT_EQ(copy->Stats2DOptions().Decimals, 4);
        EXPECT_TRUE(copy->Stats2DOptions().ShowGateStr);
        EXPECT_EQ(copy->Grid().Column(11).width, 71);
        // Equal bytes on a second save also cover stored fields that are not compared one by one.
        EXPECT_EQ(SavedStreamBytes(*copy), bytes) << int(code);
    }
}

} // namespace
