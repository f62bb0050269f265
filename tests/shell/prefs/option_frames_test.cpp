// The option frames of the Preferences dialog offscreen: each writes its record at once and
// announces the change.

#include "shell/ui/default_size_frames.h"
#include "shell/ui/main_layout_save_options_frame.h"
#include "shell/ui/main_stats_frame.h"
#include "shell/ui/option_form.h"
#include "shell/ui/plot_main_options_frames.h"
#include "shell/ui/text_box_main_options_frame.h"

#include "foundation/options/save_layout_options.h"
#include "pageobjects/ui/fcs2d_general_frame.h"
#include "pageobjects/ui/plot_levels_2d_frame.h"
#include "pageobjects/ui/font_chooser.h"
#include "pageobjects/ui/options_template_frame.h"
#include "pageobjects/ui/quad_options_frames.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "support/dialog_driver.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// ---- default size --------------------------------------------------------------------------------

TEST(DefaultSizeFrame, UnitsChooseTheNumberFormat)
{
    tDefaultSizeOptions size(2.5f, 1.25f);
    TfrmDefaultSizeOptions frame;
    int changes = 0;
    // The callback is set before the record, so the count of 0 below proves that filling the
    // controls is not announced as a change.
    frame.SetOnChange([&] { ++changes; });
    frame.SetDefaultSizeOptions(&size);
    EXPECT_EQ(changes, 0);
    // The pattern asks for at least one decimal and at most two, which gives "2.5" and "1.25" for
    // the two sizes.
    EXPECT_EQ(frame.WidthBox()->Pattern(), QStringLiteral("#0.0#"));
    EXPECT_EQ(frame.WidthBox()->text(), QStringLiteral("2.5"));
    EXPECT_EQ(frame.HeightBox()->text(), QStringLiteral("1.25"));
    EXPECT_EQ(frame.UnitsBox()->currentText(), QStringLiteral("Inches"));

    frame.UnitsBox()->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, the signal Qt keeps for a user's choice, so
    // it is emitted by hand.
    emit frame.UnitsBox()->activated(1);
    EXPECT_EQ(size.DefaultSizeUnits, ds_pixels);
    EXPECT_EQ(frame.WidthBox()->Pattern(), QStringLiteral("###0"));
    EXPECT_EQ(frame.WidthBox()->decimals(), 0);
    // Switching to pixels also reformats the number boxes, but the whole step is announced once.
    EXPECT_EQ(changes, 1);
    DialogDriver(&frame).Type(QStringLiteral("nedWidth"), QStringLiteral("300"));
    // Commits the typed 300 at once; only then are the record and the second change checked.
    frame.WidthBox()->interpretText();
    EXPECT_FLOAT_EQ(size.DefaultWidth, 300.0f);
    EXPECT_EQ(frame.WidthBox()->text(), QStringLiteral("300"));
    EXPECT_EQ(changes, 2);

    // A frame opened on a record that is already in pixels must pick the whole-number format while
    // loading, without any unit being chosen: 640 shows as "640".
    size.DefaultSizeUnits = ds_pixels;
    size.DefaultWidth = 640;
    TfrmDefaultSizeOptions pixels;
    pixels.SetDefaultSizeOptions(&size);
    EXPECT_EQ(pixels.WidthBox()->text(), QStringLiteral("640"));
}

TEST(AutosizeFrame, AutosizeDisablesTheSize)
{
    tDefaultSizeOptions size(4, 2);
    // Set before the frame gets the record, so the size controls have to be disabled by loading
    // alone, not by a click.
    size.Autosize = true;
    TfrmAutosizeOptions frame;
    int changes = 0;
    frame.SetOnChange([&] { ++changes; });
    frame.SetDefaultSizeOptions(&size);
    EXPECT_TRUE(frame.AutosizeBox()->isChecked());
    EXPECT_FALSE(frame.WidthBox()->isEnabled());
    EXPECT_FALSE(frame.HeightBox()->isEnabled());
    EXPECT_FALSE(frame.UnitsBox()->isEnabled());
    // One click clears the flag in the record and enables the size controls again; enabling them
    // adds no change of its own, hence the count of 1.
    frame.AutosizeBox()->click();
    EXPECT_FALSE(size.Autosize);
    EXPECT_TRUE(frame.WidthBox()->isEnabled());
    EXPECT_TRUE(frame.UnitsBox()->isEnabled());
    EXPECT_EQ(changes, 1);
}

// ---- save options --------------------------------------------------------------------------------

QStringList Checked(QWidget *frame)
{
    // Names come out in the fixed order of the list below, whatever order the boxes were clicked
    // in, so expected lists must follow it.
    QStringList out;
    for (const char *name : {"chkSaveRegions", "chkSaveBatch", "chkSaveChanCalib", "ChkSaveParmlbl"})
        if (DialogDriver(frame).Find<QCheckBox>(QString::fromLatin1(name))->isChecked())
            out << QString::fromLatin1(name);
    return out;
}

TEST(LayoutSaveOptionsFrame, ItemBitsAndStreamType)
{
    tSaveLayoutOptions options;
    // SaveItems holds one bit per item, at the position of its enum value; this sets the regions
    // bit and no other.
    options.SaveItems = tsaveitems::FromByte(1 << si_Regions);
    options.FcsStreamType = fst_link;
    TFrmLayoutSaveOptions frame;
    int changes = 0;
    frame.SetOnChange([&] { ++changes; });
    frame.SetSaveLayoutOptions(&options);
    EXPECT_EQ(Checked(&frame), QStringList{QStringLiteral("chkSaveRegions")});
    EXPECT_TRUE(frame.isEnabled());
    DialogDriver d(&frame);
    d.Click(QStringLiteral("chkSaveRegions"));
    // Regions was the only bit set, so unticking it leaves 0. The next two clicks each add their
    // own bit to the same record.
    EXPECT_EQ(options.SaveItems.ToByte(), 0);
    d.Click(QStringLiteral("ChkSaveParmlbl"));
    d.Click(QStringLiteral("chkSaveChanCalib"));
    EXPECT_EQ(options.SaveItems.ToByte(), (1 << si_Labels) | (1 << si_ChanCalib));
    // The buttons come back in child order: position 1 matches fst_link and position 2 fst_Embed,
    // so reordering them in the frame would break these indexes.
    const QList<QRadioButton *> radios = frame.StreamGroup()->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(radios[1]->isChecked());
    radios[2]->click();
    EXPECT_EQ(options.FcsStreamType, fst_Embed);
    // Three checkbox clicks and one radio click, each announced once.
    EXPECT_EQ(changes, 4);
}

TEST(LayoutSaveOptionsFrame, InputModeOnlyDisplays)
{
    TFrmLayoutSaveOptions frame;
    // While input mode is off a null record is refused with an exception, instead of leaving the
    // frame without data.
    try {
        frame.SetSaveLayoutOptions(nullptr);
        ADD_FAILURE() << "a missing record was taken outside input mode";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot pass a nil savelayoutoptions when on input mode"));
    }
    // Input mode has to be switched on first; after that the same null record is accepted and
    // shows as a disabled, empty frame.
    frame.SetInputMode(true);
    frame.SetSaveLayoutOptions(nullptr);
    EXPECT_FALSE(frame.isEnabled());
    EXPECT_TRUE(Checked(&frame).isEmpty());
    EXPECT_EQ(frame.ItemGroup()->title(), QStringLiteral("Layout Items"));
    QStringList captions;
    for (const char *name : {"chkSaveRegions", "chkSaveBatch", "chkSaveChanCalib", "ChkSaveParmlbl"})
        captions << DialogDriver(&frame).Find<QCheckBox>(QString::fromLatin1(name))->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Regions"), QStringLiteral("Batch Items"),
                                     QStringLiteral("Channel Calibrations"), QStringLiteral("Parameter Labels")}));
    // Without a record no stream type is picked, so a missing record cannot be mistaken for one of
    // the three choices.
    for (auto *radio : frame.StreamGroup()->findChildren<QRadioButton *>())
        EXPECT_FALSE(radio->isChecked());
    // A layout's record is shown, still disabled.
    tSaveLayoutOptions stored;
    // Contains a different bit from the earlier tests' regions, so the tick must come from this
    // record.
    stored.SaveItems = tsaveitems::FromByte(1 << si_BatchTrack);
    frame.SetSaveLayoutOptions(&stored);
    EXPECT_EQ(Checked(&frame), QStringList{QStringLiteral("chkSaveBatch")});
    EXPECT_FALSE(frame.isEnabled());
}

TEST(MainLayoutSaveOptionsFrame, AutosavePathsAndDirtyFiles)
{
    TUserOptions user;
    user.SetDefaults();
    user.SaveLayoutOptions.DoAutoSave = false;
    user.SaveLayoutOptions.savelayoutrelative = false;
    user.PromptForDirtyFcsSave = true;
    TFrmMainLayoutSaveOptions frame;
    int changes = 0;
    frame.SetOnChange([&] { ++changes; });
    frame.SetUserOptions(&user);
    EXPECT_EQ(changes, 0);
    // The two groups map opposite ways: button 0 stands for savelayoutrelative being false, but
    // for PromptForDirtyFcsSave being true. Button 1 therefore sets the first flag and clears the
    // second.
    EXPECT_EQ(frame.PathOptions()->checkedId(), 0);
    EXPECT_EQ(frame.DirtyFcsOnClose()->checkedId(), 0);
    frame.AutoSaveBox()->click();
    EXPECT_TRUE(user.SaveLayoutOptions.DoAutoSave);
    frame.AutoSaveTimeBox()->setValue(25);
    EXPECT_EQ(user.SaveLayoutOptions.AutoSaveTime, 25);
    // The box limits the value to its maximum, so 900 reaches the record as 500.
    frame.AutoSaveTimeBox()->setValue(900);
    EXPECT_EQ(user.SaveLayoutOptions.AutoSaveTime, 500);
    frame.PathOptions()->button(1)->click();
    EXPECT_TRUE(user.SaveLayoutOptions.savelayoutrelative);
    frame.DirtyFcsOnClose()->button(1)->click();
    EXPECT_FALSE(user.PromptForDirtyFcsSave);
    // One for the autosave box, two for the times 25 and 500, and one for each radio group.
    EXPECT_EQ(changes, 5);
}

// ---- 2D plots ------------------------------------------------------------------------------------

TEST(Main2DPlotFrame, QuadStatEntries)
{
    struct Case
    {
        TStats2DType stored;
        const char *shown; // nullptr: no entry
    };
    const Case cases[] = {
        {s2d_none, "None"},
        {s2d_xmean, "X-Mean"},
        {s2d_ymean, "Y-Mean"},
        {s2d_NumOfEvents, "Num of Events"},
        {s2d_PercOfGated, "Percent of Gated"},
        {s2D_PercOfAll, "Percent of All"},
        {s2d_Concentration, "Concentration"},
        {s2d_xArithMean, nullptr},
        {s2d_yArithMean, nullptr},
        {s2d_RegName, nullptr},
    };
    // Options and frame are made anew for each value, so no selection is left over from the case
    // before.
    for (const Case &c : cases) {
        TPlotOptionsFcs2D options;
        options.SetDefaults();
        options.ShowQuadStat = c.stored;
        TfrmMain2DPlotOptions frame;
        int changes = 0;
        frame.SetOnChange([&] { ++changes; });
        frame.SetOptions(&options);
        QComboBox *box = frame.QuadStatBox();
        if (c.shown)
            EXPECT_EQ(box->currentText(), QString::fromLatin1(c.shown));
        else
            EXPECT_EQ(box->currentIndex(), -1) << int(c.stored);
        EXPECT_EQ(changes, 0);
    }
    TPlotOptionsFcs2D options;
    options.SetDefaults();
    EXPECT_EQ(options.ShowQuadStat, s2d_PercOfGated);
    TfrmMain2DPlotOptions frame;
    frame.SetOptions(&options);
    EXPECT_EQ(frame.QuadStatBox()->currentText(), QStringLiteral("Percent of Gated"));
    // The current entry is still "Percent of Gated" here, so the stored value has to come from the
    // index in the signal: entry 3 is "Num of Events".
    emit frame.QuadStatBox()->activated(3);
    EXPECT_EQ(options.ShowQuadStat, s2d_NumOfEvents);
}

TEST(Main2DPlotFrame, MadeSubFramesAnnounceChanges)
{
    struct TFakeFrame final : TfrmOptionsTemplate
    {
        void LoadControls() override {}
    };
    TFakeFrame *made = nullptr;
    Tquad *quadsGiven = nullptr;
    // MakeQuadPage is shared by all forms. The old maker is kept because the replacement refers to
    // locals of this test and must not outlive it.
    const auto previous = Toptionform::MakeQuadPage;
    Toptionform::MakeQuadPage = [&](QWidget *parent, Tquad *quads) {
        quadsGiven = quads;
        made = new TFakeFrame;
        // The page passed in becomes the parent and so owns the frame; the test keeps a plain
        // pointer and does not delete it.
        made->setParent(parent);
        return made;
    };
    TPlotOptionsFcs2D options;
    options.SetDefaults();
    TfrmMain2DPlotOptions frame;
    int changes = 0;
    frame.SetOnChange([&] { ++changes; });
    frame.SetOptions(&options);
    // Put back as soon as SetOptions has used it, and before the first ASSERT, which could leave
    // the test early.
    Toptionform::MakeQuadPage = previous;
    ASSERT_NE(made, nullptr);
    // The same address, not equal contents: the sub-frame edits the quads inside the plot record
    // directly.
    EXPECT_EQ(quadsGiven, &options.Quads);
    // A change raised in the sub-frame has to travel up to the callback set on the outer frame.
    made->DoChange();
    EXPECT_EQ(changes, 1);
}

TEST(Main2DPlotFrame, HoldsTheFormatDialogsFramesAndTheyAnnounceChanges)
{
    TPlotOptionsFcs2D options;
    options.SetDefaults();
    TfrmMain2DPlotOptions frame;
    int changes = 0;
    frame.SetOnChange([&] { ++changes; });
    frame.SetOptions(&options);
    EXPECT_EQ(frame.findChild<QWidget *>(QStringLiteral("lblNoFrame")), nullptr);
    ASSERT_NE(frame.findChild<TPlotOptions2DLevelsFrame *>(), nullptr);
    ASSERT_NE(frame.findChild<TfrmFcs2DPlotGeneral *>(), nullptr);
    auto *quads = frame.findChild<TQuadOptionsBasicFrame *>();
    ASSERT_NE(quads, nullptr);
    // The old state is noted instead of assuming a default, so the check only asks that the click
    // flips it.
    const bool shown = options.Quads.visible;
    quads->chkShowQuad->click();
    EXPECT_NE(options.Quads.visible, shown);
    EXPECT_EQ(changes, 1);
}

TEST(PlotMainOptionsFrame, NeedsItsRecordsAndMakesOneSubPageAtATime)
{
    TUserOptions user;
    user.SetDefaults();
    TfrmPlotMainOptionsAllTypes frame;
    try {
        // One null among the four records is enough for the exception. The same frame is then used
        // again with all four, so a refused call must leave it usable.
        frame.SetOptions(&user.PlotOptions, &user.PlotOptionsFcs, nullptr, &user.PlotOptionsFcs2D);
        ADD_FAILURE() << "shown without the histogram record";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Did not set proper options in frmPlotMainOptionsAllTypes"));
    }
    int changes = 0;
    frame.SetOnChange([&] { ++changes; });
    frame.SetOptions(&user.PlotOptions, &user.PlotOptionsFcs, &user.PlotOptionsFcs1D, &user.PlotOptionsFcs2D);
    QStringList captions;
    for (int n = 0; n < frame.SubPages()->count(); ++n)
        captions << frame.SubPages()->tabText(n);
    // tabText returns the captions with the ampersand that marks the shortcut letter.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Titles"), QStringLiteral("&Axes"), QStringLiteral("&Background"),
                                     QStringLiteral("&Legend"), QStringLiteral("&3D"), QStringLiteral("&1D Plots"),
                                     QStringLiteral("&2D Plots")}));
    for (int n = 0; n < frame.SubPages()->count(); ++n) {
        // For n = 0 the page is normally current already and no page change is signalled, so
        // SetOptions must have made the first frame itself.
        frame.SubPages()->setCurrentIndex(n);
        ASSERT_NE(frame.SubPageFrame(), nullptr) << n;
        EXPECT_EQ(frame.SubPageFrame()->parentWidget(), frame.SubPages()->widget(n));
        // Only the page shown has a frame.
        int frames = 0;
        // Only direct children are counted, since a frame's own controls would otherwise be
        // included. Summed over all seven pages the result must be 1, so the page just left has to
        // lose its frame at once; no event loop runs here to delete it later.
        for (int m = 0; m < frame.SubPages()->count(); ++m)
            frames += frame.SubPages()->widget(m)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
        EXPECT_EQ(frames, 1) << n;
    }
    // The histogram page writes the line colour and fill.
    frame.SubPages()->setCurrentIndex(5);
    auto *histograms = qobject_cast<TfrmMain1DPlotOptions *>(frame.SubPageFrame());
    ASSERT_NE(histograms, nullptr);
    histograms->FillAreaBox()->click();
    // Compared with the box rather than a fixed value, so the test does not depend on the default
    // fill.
    EXPECT_EQ(user.PlotOptionsFcs1D.fillArea, histograms->FillAreaBox()->isChecked());
    // Walking through the seven pages and loading their frames added nothing; the one change is
    // the fill click.
    EXPECT_EQ(changes, 1);
}

// ---- text boxes and statistics ------------------------------------------------------------------------

TEST(TextBoxMainFrame, FontLabelAndFontChoice)
{
    tTextBoxOptions options;
    options.SetDefaults();
    TfrmTextBoxMainOptions frame;
    int changes = 0;
    frame.SetOnPageChange([&] { ++changes; });
    frame.SetTextBoxOptions(&options);
    EXPECT_EQ(frame.FontLabel()->text(), options.DefaultFont.Name + QStringLiteral(" 12pt"));
    EXPECT_TRUE(frame.TransparentButton()->isVisibleTo(&frame));
    // Takes the place of the font dialog, which would wait for a user. It edits the font it is
    // given, and returning true accepts the choice.
    SetFontChooser([](TFont &font, QWidget *) {
        font.Name = QStringLiteral("Courier");
        font.SetSize(9);
        return true;
    });
    frame.btnFontClick();
    // The chooser is global, so it is reset before later tests can run into it.
    SetFontChooser(nullptr);
    EXPECT_EQ(options.DefaultFont.Name, QStringLiteral("Courier"));
    EXPECT_EQ(frame.FontLabel()->text(), QStringLiteral("Courier 9pt"));
    // Name and size both changed, but one accepted choice is one change.
    EXPECT_EQ(changes, 1);
    // The size part edits the record's default size.
    EXPECT_EQ(frame.SizeFrame()->DefaultSizeOptions(), &options.DefaultSize);
}

TEST(MainStatsFrame, SizesHeadingsAndFont)
{
    TUserOptions user;
    user.SetDefaults();
    user.copystatsheader = false;
    TfrmMainStats frame;
    int changes = 0;
    frame.SetOnChange([&] { ++changes; });
    frame.SetUserOptions(&user);
    EXPECT_EQ(frame.Size2D()->Group()->title(), QStringLiteral("2D Statistics Default Size"));
    EXPECT_EQ(frame.Size1D()->Group()->title(), QStringLiteral("Histogram Statistics Default Size"));
    // Each size frame holds the address of its own record, so swapping the two would show up here
    // even though their default sizes might be equal.
    EXPECT_EQ(frame.Size2D()->DefaultSizeOptions(), &user.twoDStatsOptions.DefaultSize);
    EXPECT_EQ(frame.Size1D()->DefaultSizeOptions(), &user.histStatsOptions.DefaultSize);
    frame.CopyStatsHeaderBox()->click();
    EXPECT_TRUE(user.copystatsheader);
    // Only the name is altered; the font's other properties are not part of this check.
    SetFontChooser([](TFont &font, QWidget *) {
        font.Name = QStringLiteral("Courier");
        return true;
    });
    frame.btnStatFontClick();
    SetFontChooser(nullptr);
    EXPECT_EQ(user.DisplayStatsOptions.statFont.Name, QStringLiteral("Courier"));
    // One change from the heading checkbox and one from the accepted font.
    EXPECT_EQ(changes, 2);
}

} // namespace
