/*
 * Writes plot option records to a stream and reads them into fresh records, which must then hold
 * what was saved. The generic round trip compares whole property dumps; the other tests look at
 * what needs closer checks: an embedded picture, the level lists and the quadrants. In several of
 * them the reading record gets defaults first, so that the stream has to replace values and not
 * merely fill gaps.
 */
#include "foundation/options/option_stream.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "support/property_dump.h"
#include "support/property_mutator.h"

#include <gtest/gtest.h>

namespace {

// The record read into has only its constructor's values, not the defaults or the mutated ones, so
// a property the stream leaves out can show up as a difference.
template <class T>
void ExpectRoundTrip()
{
    T saved;
    saved.SetDefaults();
    TPropertyMutator::Apply(saved);
    T read;
    ReadRecordStream(WriteRecordStream(saved, {}), read);
    EXPECT_EQ(TPropertyDump::Of(read), TPropertyDump::Of(saved)) << saved.ClassName().toStdString();
}

TEST(PlotOptionStream, EveryPlotRecordReadsBackAsSaved)
{
    ExpectRoundTrip<TPlotOptionsBasic>();
    ExpectRoundTrip<TPlotOptionsFcs>();
    ExpectRoundTrip<TPlotOptionsFcs1D>();
    ExpectRoundTrip<TPlotOptionsFcs2D>();
}

TEST(PlotOptionStream, ABackgroundPictureIsStoredItselfNotAsAFileName)
{
    TPlotOptionsBasic saved;
    saved.SetDefaults();
    // Small, with the red and green parts varying by column and row, so swapped or shifted pixels
    // would be noticed.
    QImage picture(5, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgb(x * 50, y * 60, 90));
    saved.backroundOptions.image.SetBitmap(picture);
    saved.backroundOptions.hasImage = true;
    const QByteArray bytes = WriteRecordStream(saved, {});
    EXPECT_TRUE(bytes.contains("backroundOptions.image.Data"));

    TPlotOptionsBasic read;
    ReadRecordStream(bytes, read);
    EXPECT_TRUE(read.backroundOptions.hasImage);
    // Converted first because QImage compares formats as well as pixels, and the decoded image may
    // have another format.
    EXPECT_EQ(read.backroundOptions.image.ToImage().convertToFormat(QImage::Format_RGB32), picture);

    TPlotOptionsBasic withoutPicture;
    withoutPicture.SetDefaults();
    EXPECT_FALSE(WriteRecordStream(withoutPicture, {}).contains("image.Data")) << "an empty picture has no data";
}

TEST(PlotOptionStream, LevelListsKeepTheirOrderAndColours)
{
    TPlotOptionsFcs2D saved;
    saved.SetDefaults();
    // Gives 7, 14 and so on to 56, eight levels, as 63 passes 60. Colours start at the palette's
    // second entry, so the eighth level wraps round to entry 0.
    saved.contourLevelCollAbs.FillIncrements(7, 60);
    saved.contourLevelCollPer.Clear();
    TPlotOptionsFcs2D read;
    // Fills both lists with eight levels, so a reader that appended, or skipped the emptied list,
    // would be caught.
    read.SetDefaults();
    ReadRecordStream(WriteRecordStream(saved, {}), read);
    ASSERT_EQ(read.contourLevelCollAbs.Count(), 8);
    EXPECT_EQ(read.contourLevelCollAbs.Items(7).Value, 56);
    EXPECT_EQ(read.contourLevelCollAbs.Items(7).color, kLevelPalette[0]);
    EXPECT_EQ(read.contourLevelCollPer.Count(), 0) << "an empty list is read as empty, not as the defaults";
}

} // namespace

namespace {

TEST(PlotOptionsFcs2DQuadrant, DefaultsCopiesAndStoredForm)
{
    TPlotOptionsFcs2D d;
    d.SetDefaults();
    EXPECT_EQ(d.Quads.QuadType(), qt_standard);
    EXPECT_EQ(d.Quads.Points()[Tquad::kCentre], (TDblPoint{128, 128}));
    EXPECT_EQ(d.Quads.penWidth, 1);
    EXPECT_EQ(d.Quads.LinkTo, -1);

    TPlotOptionsFcs2D source;
    source.SetDefaults();
    source.Quads.SetQuadType(qt_floating);
    // The fractions .5 and .25 are exact in binary, so the points can be compared for equality
    // after the stream.
    source.Quads.SetPoints({TDblPoint{100.5, 60.25}, {90, 255}, {255, 70}, {110, 0}, {0, 50}});
    source.Quads.visible = true;
    source.Quads.quadColor = 0x123456;
    source.Quads.LinkTo = 42;

    TPlotOptionsFcs2D copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Quads.Points(), source.Quads.Points());
    EXPECT_EQ(copy.Quads.QuadType(), qt_floating);
    EXPECT_EQ(copy.Quads.LinkTo, 42);

    // With qat_link set on the target, Assign must leave its quadrant colour and its link as they
    // are, although the source has others.
    TPlotOptionsFcs2D follower;
    follower.Quads.AssignType = qat_link;
    follower.Quads.quadColor = 0xABCDEF;
    follower.Quads.LinkTo = 7;
    follower.Assign(source);
    EXPECT_EQ(follower.Quads.quadColor, 0xABCDEF) << "a quadrant that follows another keeps its colour";
    EXPECT_EQ(follower.Quads.LinkTo, 7);

    const QByteArray bytes = WriteRecordStream(source, {});
    EXPECT_TRUE(bytes.contains("Quads.points"));
    TPlotOptionsFcs2D read;
    read.SetDefaults();
    ReadRecordStream(bytes, read);
    EXPECT_EQ(read.Quads.Points(), source.Quads.Points());
    EXPECT_EQ(read.Quads.QuadType(), qt_floating);
    EXPECT_TRUE(read.Quads.visible);
    EXPECT_EQ(read.Quads.quadColor, 0x123456);
    EXPECT_EQ(TPropertyDump::Of(read), TPropertyDump::Of(source));
}

} // namespace
