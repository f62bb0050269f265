/*
 * Drives the save-options frame with mouse clicks and compares the outcome with the
 * tSaveLayoutOptions record it was handed by pointer. The frame writes straight into that record,
 * so the tests read the fixture's options after a click without asking the frame for anything. A
 * change callback counts edits, and input mode turns the same widget into a disabled display that
 * also accepts no record.
 */
#include "document/ui/layout_save_options_frame.h"
#include "foundation/options/save_layout_options.h"
#include "platform/error.h"
#include "support/qt_gtest_printers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct SaveOptionsFrameFixture : ::testing::Test
{
    SaveOptionsFrameFixture()
    {
        frame.SetOnChange([this] { ++changes; });
        frame.show();
    }
    QCheckBox *Box(const char *name) { return frame.findChild<QCheckBox *>(QString::fromLatin1(name)); }
    QRadioButton *Radio(const QString &text)
    {
        // The caption must match as a whole, so asking for "Link" does not find "No Link".
        for (auto *radio : frame.findChildren<QRadioButton *>())
            if (radio->text() == text)
                return radio;
        return nullptr;
    }
    // The checked radio button's caption, or empty.
    QString CheckedStream()
    {
        for (auto *radio : frame.findChildren<QRadioButton *>())
            if (radio->isChecked())
                return radio->text();
        return {};
    }

    // The record and the counter are declared before the frame and so outlive it: the frame holds
    // a pointer to the one and a callback that touches the other.
    tSaveLayoutOptions options;
    int changes = 0;
    TFrmLayoutSaveOptions frame;
};

// Each box is the bit of its item in the stored byte; clicking sets or clears only that bit
// and reports one change.
TEST_F(SaveOptionsFrameFixture, BoxesAreTheirItemBits)
{
    struct Case
    {
        const char *box;
        uint8_t bit;
    };
    const Case cases[] = {{"ChkSaveParmlbl", 1}, {"chkSaveBatch", 2}, {"chkSaveRegions", 4}, {"chkSaveChanCalib", 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        // All items but the tested one start set. For chkSaveRegions (4) the byte is 0x0B; the
        // first click gives 0x0F and the second 0x0B again.
        options.SaveItems = tsaveitems::FromByte(0x0F & ~c.bit);
        frame.SetSaveLayoutOptions(&options);
        EXPECT_FALSE(Box(c.box)->isChecked());
        // The counter runs on across the cases, so it is cleared before the two clicks that are
        // counted.
        changes = 0;
        QTest::mouseClick(Box(c.box), Qt::LeftButton);
        EXPECT_EQ(options.SaveItems, tsaveitems::FromByte(0x0F));
        QTest::mouseClick(Box(c.box), Qt::LeftButton);
        EXPECT_EQ(options.SaveItems, tsaveitems::FromByte(0x0F & ~c.bit));
        EXPECT_EQ(changes, 2);
    }
}

TEST_F(SaveOptionsFrameFixture, RadioGroupIsTheStreamType)
{
    options.FcsStreamType = fst_Embed;
    frame.SetSaveLayoutOptions(&options);
    EXPECT_EQ(CheckedStream(), QStringLiteral("Embed"));
    EXPECT_TRUE(frame.isEnabled());
    QTest::mouseClick(Radio(QStringLiteral("No Link")), Qt::LeftButton);
    EXPECT_EQ(options.FcsStreamType, fst_NoFiles);
    QTest::mouseClick(Radio(QStringLiteral("Link")), Qt::LeftButton);
    EXPECT_EQ(options.FcsStreamType, fst_link);
    // Nothing resets the counter here, so a total of 2 also shows that loading the record reported
    // no change and that moving the selection counts once, not once per button.
    EXPECT_EQ(changes, 2);
}

// Editing needs a record; display (input mode) may show none: nothing selected, disabled.
TEST_F(SaveOptionsFrameFixture, MissingRecord)
{
    EXPECT_THROW(frame.SetSaveLayoutOptions(nullptr), Exception);
    try {
        frame.SetSaveLayoutOptions(nullptr);
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot pass a nil savelayoutoptions when on input mode"));
    }

    options.FcsStreamType = fst_link;
    options.SaveItems = tsaveitems::FromByte(0x0F);
    // Input mode has to be on before the null record below; outside it the same call throws, as
    // above.
    frame.SetInputMode(true);
    frame.SetSaveLayoutOptions(&options);
    EXPECT_EQ(CheckedStream(), QStringLiteral("Link"));
    EXPECT_TRUE(Box("chkSaveRegions")->isChecked());
    EXPECT_FALSE(frame.isEnabled());
    // The previous record had Link and all four boxes checked, so this shows that a null record
    // clears them rather than leaving old values.
    frame.SetSaveLayoutOptions(nullptr);
    EXPECT_EQ(CheckedStream(), QString());
    for (auto *box : frame.findChildren<QCheckBox *>())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(frame.isEnabled());
}

TEST_F(SaveOptionsFrameFixture, InputModeShowsWhatALayoutHolds)
{
    frame.SetSaveLayoutOptions(&options);
    // The record is set while still editing, so the captions have to follow the later switch of
    // mode.
    frame.SetInputMode(true);
    EXPECT_EQ(Box("chkSaveRegions")->text(), QStringLiteral("Regions"));
    EXPECT_EQ(Box("chkSaveBatch")->text(), QStringLiteral("Batch Items"));
    EXPECT_EQ(Box("chkSaveChanCalib")->text(), QStringLiteral("Channel Calibrations"));
    EXPECT_EQ(Box("ChkSaveParmlbl")->text(), QStringLiteral("Parameter Labels"));
    EXPECT_EQ(frame.findChild<QGroupBox *>(QStringLiteral("grpSaveOptions"))->title(), QStringLiteral("Layout Items"));
    EXPECT_FALSE(frame.isEnabled());
}

} // namespace
