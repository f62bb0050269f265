/*
 * Checks the size page, which shows an object's width and height in inches and in percent and
 * writes the percentages to a TContainerOptions. Pixels become inches through a static
 * pixels-per-inch source, fixed here at 96, and the current size is first divided by the zoom.
 * Editing inches or scale recomputes the other, and with the aspect ratio locked the other
 * dimension follows. Resolution and original size must be set before SetContainerOptions, which
 * throws otherwise.
 */
#include "document/container_options.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "platform/error.h"
#include "support/dialog_driver.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace
{
// Holds a frame and the options bound to it, with a resolution that makes the sums easy: 192
// pixels are 2 inches.
class SizeFrameTest : public ::testing::Test
{
protected:
    SizeFrameTest()
    {
        TFrmImgOptionsSize::SetPixelsPerInchSource([] { return QPointF(96, 96); });
    }
    // The source is static, so it is taken back for tests outside this fixture.
    ~SizeFrameTest() override { TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr); }

    // An object of w × h unzoomed pixels shown at its own size.
    void Bind(int w, int h, bool locked = false)
    {
        // Set before the options are bound, so a change reported during loading is counted too.
        frame.NotifyChange = [this] { ++changes; };
        options.LockAspectRatio = locked;
        frame.SetOriginalWidth(w);
        frame.SetOriginalHeight(h);
        frame.SetZoom(100);
        frame.SetCurrentWidth(w);
        frame.SetCurrentHeight(h);
        // Comes last, since the frame refuses options until the original size is known.
        frame.SetContainerOptions(&options);
    }

    TContainerOptions options;
    TFrmImgOptionsSize frame;
    // Must be declared after the frame, because members are initialised in order of declaration.
    DialogDriver driver{&frame};
    int changes = 0;
};

TEST_F(SizeFrameTest, ShowsOriginalSizeInInchesAndLoadsWithoutChange)
{
    Bind(192, 96);
    EXPECT_EQ(frame.lblWidth->text(), QStringLiteral("2.0\""));
    EXPECT_EQ(frame.LblHeight->text(), QStringLiteral("1.0\""));
    EXPECT_DOUBLE_EQ(frame.spnWidthInch->value(), 2.0);
    EXPECT_DOUBLE_EQ(frame.spnHeightInch->value(), 1.0);
    EXPECT_DOUBLE_EQ(frame.spnWidthScale->value(), 100.0);
    EXPECT_EQ(changes, 0);
}

// At 200 % zoom, 384 pixels on screen are 192 unzoomed ones, or 2 inches. Against the original 96
// pixels that is a scale of 200 %.
TEST_F(SizeFrameTest, CurrentSizeIsTakenBackThroughTheZoom)
{
    frame.SetOriginalWidth(96);
    frame.SetOriginalHeight(96);
    frame.SetZoom(200);
    frame.SetCurrentWidth(384); // 2 in at 200 %
    frame.SetCurrentHeight(192);
    frame.SetContainerOptions(&options);
    EXPECT_DOUBLE_EQ(frame.spnWidthInch->value(), 2.0);
    EXPECT_DOUBLE_EQ(frame.spnHeightInch->value(), 1.0);
    EXPECT_DOUBLE_EQ(frame.spnWidthScale->value(), 200.0);
}

// 4 inches on an original width of 2 give 200 %. Unlocked, the height stays at 1 inch and 100 %;
// locked, it takes the same 200 % and becomes 2 inches.
TEST_F(SizeFrameTest, InchesOfWidthSetTheScaleAndWithTheLockTheHeight)
{
    struct Case
    {
        bool locked;
        double heightScale, heightInches;
        float percHeight;
    };
    for (const Case c : {Case{false, 100, 1.0, 100.0f}, Case{true, 200, 2.0, 200.0f}})
    {
        SCOPED_TRACE(c.locked);
        TContainerOptions fresh;
        // The options belong to the fixture and still hold the percentages of the previous case.
        options.Assign(fresh);
        Bind(192, 96, c.locked);
        driver.Type(QStringLiteral("spnWidthInch"), QStringLiteral("4"));
        EXPECT_DOUBLE_EQ(frame.spnWidthScale->value(), 200.0);
        EXPECT_FLOAT_EQ(options.PercWidth, 200.0f);
        EXPECT_DOUBLE_EQ(frame.spnHeightScale->value(), c.heightScale);
        EXPECT_DOUBLE_EQ(frame.spnHeightInch->value(), c.heightInches);
        EXPECT_FLOAT_EQ(options.PercHeight, c.percHeight);
        EXPECT_GT(changes, 0);
    }
}

// 2.47 of 2 inches is 123.5 %. The scale box shows the half, but the record gets only the whole
// part, 123.
TEST_F(SizeFrameTest, TypedInchesStoreAWholePercentage)
{
    Bind(192, 192); // 2 in each way
    driver.Type(QStringLiteral("spnHeightInch"), QStringLiteral("2.47"));
    EXPECT_DOUBLE_EQ(frame.spnHeightScale->value(), 123.5);
    EXPECT_FLOAT_EQ(options.PercHeight, 123.0f);
}

// With the lock, 50 % of the height also becomes the width's scale, and both inch boxes are worked
// out again from 2 by 1 inches.
TEST_F(SizeFrameTest, ScaleEditsRecomputeTheInchesAndFollowTheLock)
{
    Bind(192, 96, true);
    driver.Type(QStringLiteral("spnHeightScale"), QStringLiteral("50"));
    EXPECT_FLOAT_EQ(options.PercHeight, 50.0f);
    EXPECT_FLOAT_EQ(options.PercWidth, 50.0f);
    EXPECT_DOUBLE_EQ(frame.spnWidthScale->value(), 50.0);
    EXPECT_DOUBLE_EQ(frame.spnWidthInch->value(), 1.0);
    EXPECT_DOUBLE_EQ(frame.spnHeightInch->value(), 0.5);
}

// Ticking the lock levels the two scales at once, and the height wins: its 150 % replaces the
// width's 100 %, which makes 2 inches into 3.
TEST_F(SizeFrameTest, LockingTakesTheHeightPercentageForTheWidth)
{
    Bind(192, 96);
    driver.Type(QStringLiteral("spnHeightScale"), QStringLiteral("150"));
    driver.Click(QStringLiteral("chkLockAspectRatio"));
    EXPECT_TRUE(options.LockAspectRatio);
    EXPECT_FLOAT_EQ(options.PercWidth, 150.0f);
    EXPECT_DOUBLE_EQ(frame.spnWidthScale->value(), 150.0);
    EXPECT_DOUBLE_EQ(frame.spnWidthInch->value(), 3.0);
}

// Reset brings both scales back to 100 %, in the boxes and in the record.
TEST_F(SizeFrameTest, ResetShowsTheOriginalSize)
{
    Bind(192, 96);
    driver.Type(QStringLiteral("spnWidthScale"), QStringLiteral("300"));
    driver.Type(QStringLiteral("spnHeightScale"), QStringLiteral("40"));
    driver.Click(QStringLiteral("btnReset"));
    EXPECT_DOUBLE_EQ(frame.spnWidthInch->value(), 2.0);
    EXPECT_DOUBLE_EQ(frame.spnHeightInch->value(), 1.0);
    EXPECT_DOUBLE_EQ(frame.spnWidthScale->value(), 100.0);
    EXPECT_DOUBLE_EQ(frame.spnHeightScale->value(), 100.0);
    EXPECT_FLOAT_EQ(options.PercWidth, 100.0f);
    EXPECT_FLOAT_EQ(options.PercHeight, 100.0f);
}

// The lower bounds of the boxes keep a zero size out of the record.
TEST_F(SizeFrameTest, ZeroCannotBeEntered)
{
    Bind(192, 96);
    driver.Type(QStringLiteral("spnWidthScale"), QStringLiteral("0"));
    driver.Type(QStringLiteral("spnHeightInch"), QStringLiteral("0"));
    // interpretText makes the box settle on a value for whatever text was typed, so the bounds are
    // tested on the final number.
    frame.spnWidthScale->interpretText();
    frame.spnHeightInch->interpretText();
    EXPECT_GE(frame.spnWidthScale->value(), TFrmImgOptionsSize::kMinPercent);
    EXPECT_GE(frame.spnHeightInch->value(), TFrmImgOptionsSize::kMinInches);
    EXPECT_GT(options.PercWidth, 0.0f);
    EXPECT_GT(options.PercHeight, 0.0f);
}

// The order of the checks decides which message appears when several inputs are absent: vertical
// resolution, horizontal resolution, original height, original width.
TEST(SizeFrameBinding, RefusesOptionsBeforeTheInputsInOrder)
{
    struct Case
    {
        QPointF ppi;
        bool height, width;
        const char *message;
    };
    // x is the horizontal and y the vertical resolution. The second row lacks everything and still
    // names the vertical one, and the fourth lacks both sizes and names the height.
    const Case cases[] = {
        {{96, 0}, true, true, "cannot assign imageoptions before setting pixelsperinchvert"},
        {{0, 0}, false, false, "cannot assign imageoptions before setting pixelsperinchvert"},
        {{0, 96}, true, true, "cannot assign imageoptions before setting pixelsperinchhorz"},
        {{96, 96}, false, false, "cannot assign imageoptions before setting OriginalHeight"},
        {{96, 96}, true, false, "cannot assign imageoptions before setting OriginalWidth"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.message);
        TFrmImgOptionsSize::SetPixelsPerInchSource([&c] { return c.ppi; });
        TFrmImgOptionsSize frame;
        if (c.height)
            frame.SetOriginalHeight(96);
        if (c.width)
            frame.SetOriginalWidth(96);
        TContainerOptions options;
        try
        {
            frame.SetContainerOptions(&options);
            // Reached only if no exception came, which would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted";
        }
        catch (const Exception &e)
        {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
    }
    TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr);
}
} // namespace
