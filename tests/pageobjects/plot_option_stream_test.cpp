#include "foundation/options/option_stream.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "support/property_dump.h"
#include "support/property_mutator.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(read.backroundOptions.image.ToImage().convertToFormat(QImage::Format_RGB32), picture);

    TPlotOptionsBasic withoutPicture;
    withoutPicture.SetDefaults();
    EXPECT_FALSE(WriteRecordStream(withoutPicture, {}).contains("image.Data")) << "an empty picture has no data";
}

TEST(PlotOptionStream, LevelListsKeepTheirOrderAndColours)
{
    TPlotOptionsFcs2D saved;
    saved.SetDefaults();
    saved.contourLevelCollAbs.FillIncrements(7, 60);
    saved.contourLevelCollPer.Clear();
    TPlotOptionsFcs2D read;
    read.SetDefaults();
    ReadRecordStream(WriteRecordStream(saved, {}), read);
    ASSERT_EQ(read.contourLevelCollAbs.Count(), 8);
    EXPECT_EQ(read.contourLevelCollAbs.Items(7).Value, 56);
    EXPECT_EQ(read.contourLevelCollAbs.Items(7).color, kLevelPalette[0]);
    EXPECT_EQ(read.contourLevelCollPer.Count(), 0) << "an empty list is read as empty, not as the defaults";
}

} // namespace
