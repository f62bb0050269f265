/*
 * Drives the plot option frames and the colour combo without a dialog around them, checking what
 * they show, what they store and when they announce a change. A test fills an option record, hands
 * its address to a frame through SetOptions, then acts on the widgets and reads the same record
 * back. Entries picked by code need two calls, setCurrentIndex and an explicit activated signal,
 * because Qt emits activated only for a user's choice. The font chooser, keyword chooser and
 * custom colour picker are replaced through global setters, so a test that installs one must put
 * it back before its locals go out of scope.
 */
#include "foundation/param_label_sets.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/ui/font_chooser.h"
#include "pageobjects/ui/hist_gen_options_frame.h"
#include "pageobjects/ui/keyword_chooser.h"
#include "pageobjects/ui/marker_options_frame.h"
#include "pageobjects/ui/plot_3d_frame.h"
#include "pageobjects/ui/plot_axis_frame.h"
#include "pageobjects/ui/plot_backround_frame.h"
#include "pageobjects/ui/plot_legend_frame.h"
#include "pageobjects/ui/plot_titles_frame.h"
#include "platform/ui/color_combo.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
TPlotOptionsBasic DefaultBasic()
{
    TPlotOptionsBasic options;
    options.SetDefaults();
    return options;
}

// Counts the frame's change announcements.
struct ChangeCounter
{
    int count = 0;
    // The handler keeps this counter's address and replaces an OnChange set earlier on the frame.
    // The counter must therefore not be moved, nor end while the frame can still announce.
    void Attach(TfrmOptionsTemplate &frame)
    {
        frame.OnChange = [this](TfrmOptionsTemplate &) { ++count; };
    }
};

// Handlers are attached before the records are bound, so an announcement made while a frame fills
// its widgets would be counted. A frame that took loading for editing would mark an untouched
// dialog as changed.
TEST(OptionFrames, LoadingAnnouncesNothing)
{
    TPlotOptionsBasic basic = DefaultBasic();
    // The third combo entry stands for this direction, so the load has to move the combo away from
    // its first entry.
    basic.backroundOptions.gradientDirection = gdRightLeft;
    TPlotOptionsFcs fcs;
    TfrmPlotOptionsTitlesFcs titles;
    TfrmPlotAxisOptionsWithParam axis;
    TfrmPlotBackroundOptionsBasic background;
    TfrmPlotLegendOptionsBasic legend;
    TfrmPlot3DOptionsBasic view;
    ChangeCounter counter;
    for (TfrmOptionsTemplate *f : std::initializer_list<TfrmOptionsTemplate *>{&titles, &axis, &background, &legend, &view})
        counter.Attach(*f);
    titles.SetOptions(&basic);
    axis.SetOptions(&basic);
    axis.SetFcsOptions(&fcs);
    TParamLabelSetList sets;
    sets.AddSet(std::make_unique<TParamLabelSet>(QStringLiteral("Set A")));
    axis.SetParamLabelSetList(&sets);
    background.SetOptions(&basic);
    legend.SetOptions(&basic.legendOptions);
    view.SetOptions(&basic.threeDOptions);
    // Taking back a forced view that was never forced has to be as silent as loading.
    view.Force3DView(false);
    EXPECT_EQ(counter.count, 0);
    TPlotOptionsFcs1D hist;
    hist.SetDefaults();
    TfrmMarkerOptions markers;
    THistGenOptionsBasicFrame general;
    int plainChanges = 0;
    // These two frames call a handler without arguments, which ChangeCounter cannot supply, so a
    // plain integer counts for both.
    markers.OnChange = [&] { ++plainChanges; };
    general.SetOnChange([&] { ++plainChanges; });
    markers.SetOptions(&hist);
    general.SetOptions(&hist);
    EXPECT_EQ(plainChanges, 0);
}

// The record takes a typed limit only if the minimum does not exceed the maximum. A refused value
// raises one message, and both boxes are filled again from the record, so screen and record agree
// after each step.
TEST(OptionFrames, AxisScaleIsValidatedWhenABoxIsLeft)
{
    RecordingNotifier notifier;
    TPlotOptionsBasic basic = DefaultBasic();
    basic.leftAxisOptions.scaleMin = 0;
    basic.leftAxisOptions.scaleMax = 1024;
    TfrmPlotAxisOptionsBasic frame;
    frame.SetOptions(&basic);
    DialogDriver d(&frame);
    struct Step
    {
        const char *box, *text;
        int storedMin, storedMax;
        int shownMin, shownMax;
        bool message;
    };
    // The steps build on one another and cannot be reordered. From 0..1024, a maximum of 10 gives
    // 0..10 and a minimum of 10 gives 10..10. Then 5 as maximum lies below 10 and 11 as minimum
    // lies above 10, so both are refused and 10..10 stays.
    const Step steps[] = {
        {"spnMaximum", "10", 0, 10, 0, 10, false},
        {"spnMinimum", "10", 10, 10, 10, 10, false}, // an equal pair is accepted
        {"spnMaximum", "5", 10, 10, 10, 10, true},   // both boxes come back from the record
        {"spnMinimum", "11", 10, 10, 10, 10, true},
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(std::string(s.box) + " " + s.text);
        // Messages accumulate in the notifier; without clearing, the refusal of the third step
        // would still be listed when the fourth is compared.
        notifier.messages.clear();
        // Leaving the box matters, since the check belongs to the end of editing and not to the
        // single keystroke: typing 10 passes through 1.
        d.TypeAndLeave(QString::fromLatin1(s.box), QString::fromLatin1(s.text));
        EXPECT_EQ(basic.leftAxisOptions.scaleMin, s.storedMin);
        EXPECT_EQ(basic.leftAxisOptions.scaleMax, s.storedMax);
        EXPECT_EQ(frame.spnMinimum->value(), s.shownMin);
        EXPECT_EQ(frame.spnMaximum->value(), s.shownMax);
        EXPECT_EQ(notifier.Texts(), s.message ? QStringList{QStringLiteral(
                                                    "The maximum value must be greater than the minimum value")}
                                              : QStringList{});
    }
}

TEST(OptionFrames, AxisPickedIsEditedAndAutomaticSetsAllThree)
{
    TPlotOptionsBasic basic = DefaultBasic();
    // The three flags start off, so that one click on the box has to switch them on together.
    basic.bottomAxisOptions.isScaleAuto = basic.bottomAxisOptions.isScaleMaxAuto = false;
    basic.bottomAxisOptions.isScaleMinAuto = false;
    TfrmPlotAxisOptionsBasic frame;
    frame.SetOptions(&basic);
    EXPECT_EQ(frame.cmbAxis->currentText(), QStringLiteral("Y Axis"));
    // Moving the index alone stays silent towards a handler of activated, so the signal is sent by
    // hand to make the frame edit the bottom axis.
    frame.cmbAxis->setCurrentIndex(1);
    emit frame.cmbAxis->activated(1);
    DialogDriver d(&frame);
    d.Click(QStringLiteral("chkAutomatic"));
    EXPECT_TRUE(basic.bottomAxisOptions.isScaleAuto);
    EXPECT_TRUE(basic.bottomAxisOptions.isScaleMaxAuto);
    EXPECT_TRUE(basic.bottomAxisOptions.isScaleMinAuto);
    d.Type(QStringLiteral("edtTitleText"), QStringLiteral("FL1"));
    EXPECT_EQ(basic.bottomAxisOptions.titleText, QStringLiteral("FL1"));
    // The left axis was shown first; an edit that still went to it would show up here.
    EXPECT_NE(basic.leftAxisOptions.titleText, QStringLiteral("FL1"));
}

// Entry numbers and enum values are mapped by an explicit table in both directions: picking an
// entry stores its direction, and loading that direction selects the entry again. A change to one
// mapping without the other breaks the round trip.
TEST(OptionFrames, GradientDirectionsAreCrossed)
{
    struct Case
    {
        int entry;
        TGradientDirection stored;
    };
    const Case cases[] = {{0, gdBottomTop}, {1, gdTopBottom}, {2, gdRightLeft}, {3, gdLeftRight}};
    TPlotOptionsBasic basic = DefaultBasic();
    TfrmPlotBackroundOptionsBasic frame;
    frame.SetOptions(&basic);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.entry);
        frame.cmbDirection->setCurrentIndex(c.entry);
        emit frame.cmbDirection->activated(c.entry);
        EXPECT_EQ(basic.backroundOptions.gradientDirection, c.stored);
        basic.backroundOptions.gradientDirection = gdFromTopLeft;
        basic.backroundOptions.gradientDirection = c.stored;
        frame.SetOptions(&basic);
        EXPECT_EQ(frame.cmbDirection->currentIndex(), c.entry);
    }
    // The combo has no entry for these directions, and loading them falls back to the text Left
    // Right.
    for (TGradientDirection other : {gdFromCenter, gdFromTopLeft, gdFromBottomLeft})
    {
        basic.backroundOptions.gradientDirection = other;
        frame.SetOptions(&basic);
        EXPECT_EQ(frame.cmbDirection->currentText(), QStringLiteral("Left Right"));
    }
}

// A file name that cannot be loaded must leave both the flag and the picture already in the record
// as they were. Only unticking the box drops the picture.
TEST(OptionFrames, BackgroundImageFailureKeepsThePicture)
{
    TPlotOptionsBasic basic = DefaultBasic();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    basic.backroundOptions.image.SetBitmap(image);
    basic.backroundOptions.hasImage = true;
    // Kept as a separate value, because the frame edits the record in place and the comparison
    // needs the picture from before.
    const TPicture kept = basic.backroundOptions.image;
    TfrmPlotBackroundOptionsBasic frame;
    frame.SetOptions(&basic);
    EXPECT_TRUE(frame.edtImage->text().isEmpty()); // the record keeps no file name
    DialogDriver d(&frame);
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing writes the buffered bytes to disk, so the frame finds a file that exists but does
    // not decode as an image.
    junk.close();
    // Three ways to fail: no name, a name without a file, and a file whose content is not a
    // picture.
    for (const QString &name : {QString(), dir.filePath(QStringLiteral("missing.jpg")), junk.fileName()})
    {
        SCOPED_TRACE(name.toStdString());
        d.TypeAndLeave(QStringLiteral("edtImage"), name);
        EXPECT_TRUE(basic.backroundOptions.hasImage);
        EXPECT_TRUE(basic.backroundOptions.image == kept);
    }
    d.Click(QStringLiteral("chkImage"));
    EXPECT_FALSE(basic.backroundOptions.hasImage);
    EXPECT_TRUE(basic.backroundOptions.image.IsEmpty());
}

// Loading corrects what cannot be shown. An index outside the list selects the first set, and a
// record that derives titles from a label set falls back to the specified text when label sets are
// hidden.
TEST(OptionFrames, LabelSetsAndTheirVisibility)
{
    TParamLabelSetList sets;
    sets.AddSet(std::make_unique<TParamLabelSet>(QStringLiteral("Set A")));
    sets.AddSet(std::make_unique<TParamLabelSet>(QStringLiteral("Set B")));
    struct Case
    {
        const char *name;
        bool showLabels;
        TDerivePlotTitles stored;
        int index;
        TDerivePlotTitles after;
        int shownSet;
    };
    // Two sets make 0 and 1 the valid indexes. Index 2 and index -1 both show set 0 and leave the
    // source of the titles alone. In the last row index 1 is valid and stays selected, while only
    // the source changes to dptSpecifiedText.
    const Case cases[] = {
        {"valid index", true, dptParamLabelSet, 1, dptParamLabelSet, 1},
        {"index past the end", true, dptParamLabelSet, 2, dptParamLabelSet, 0},
        {"negative index", true, dptFcsFile, -1, dptFcsFile, 0},
        {"label sets hidden", false, dptParamLabelSet, 1, dptSpecifiedText, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        TPlotOptionsBasic basic = DefaultBasic();
        TPlotOptionsFcs fcs;
        fcs.formatShowParamLabels = c.showLabels;
        fcs.deriveTitlesFrom = c.stored;
        fcs.paramLabelSetListIndex = c.index;
        TfrmPlotAxisOptionsWithParam frame;
        frame.SetOptions(&basic);
        frame.SetFcsOptions(&fcs);
        frame.SetParamLabelSetList(&sets);
        EXPECT_EQ(fcs.deriveTitlesFrom, c.after);
        EXPECT_EQ(frame.cmbLabelSet->currentIndex(), c.shownSet);
        // The frame itself is never shown, so isVisible would be false in each case; isVisibleTo
        // asks whether the button would appear if the frame did.
        EXPECT_EQ(frame.rbParamLabelSet->isVisibleTo(&frame), c.showLabels);
        EXPECT_EQ(frame.rbSpecifiedText->isChecked(), c.after == dptSpecifiedText);
    }
    TPlotOptionsBasic basic = DefaultBasic();
    TPlotOptionsFcs fcs;
    TfrmPlotAxisOptionsWithParam frame;
    ChangeCounter counter;
    counter.Attach(frame);
    frame.SetOptions(&basic);
    frame.SetFcsOptions(&fcs);
    frame.SetParamLabelSetList(&sets);
    frame.rbParamLabelSet->setChecked(true);
    frame.cmbLabelSet->setCurrentIndex(1);
    emit frame.cmbLabelSet->activated(1);
    EXPECT_EQ(fcs.deriveTitlesFrom, dptParamLabelSet);
    EXPECT_EQ(fcs.paramLabelSetListIndex, 1);
    // Binding, checking the radio button, moving the combo and activating the entry add up to a
    // single announcement.
    EXPECT_EQ(counter.count, 1);
    // With no set to choose from, both the radio button and the combo are disabled, although the
    // record still names a label set.
    TParamLabelSetList none;
    frame.SetParamLabelSetList(&none);
    EXPECT_FALSE(frame.rbParamLabelSet->isEnabled());
    EXPECT_FALSE(frame.cmbLabelSet->isEnabled());
}

// A stored resolution need not be one of the entries. The index is that of the largest power of
// two not above it, counted from 64, and -1 outside the range.
TEST(OptionFrames, HistogramResolutionEntries)
{
    struct Case
    {
        int32_t stored;
        int index;
    };
    // 1000 lies between 512 and 1024, and 512 is 64 doubled three times, hence 3. 65536 is 64
    // doubled ten times, and 65537 still rounds down to it. 131072 would need an eleventh doubling
    // and gives -1, as does 63, which is below the first entry.
    for (const Case c : {Case{1000, 3}, Case{64, 0}, Case{65536, 10}, Case{63, -1}, Case{65537, 10},
                         Case{131072, -1}, Case{0, -1}, Case{-5, -1}})
    {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(THistGenOptionsBasicFrame::ResolutionIndex(c.stored), c.index);
    }
    TPlotOptionsFcs1D options;
    options.SetDefaults();
    options.resToDisp = 1000;
    options.DefaultResType = dr_automatic;
    THistGenOptionsBasicFrame frame;
    int changes = 0;
    frame.SetOptions(&options);
    // Attached after loading, so that the count covers only the user's steps.
    frame.SetOnChange([&] { ++changes; });
    EXPECT_EQ(frame.cmbResolution->currentText(), QStringLiteral("512"));
    // The combo is usable only with a manual resolution; the automatic mode keeps showing the
    // entry but disables it.
    EXPECT_FALSE(frame.cmbResolution->isEnabled());
    DialogDriver d(&frame);
    d.Click(QStringLiteral("rbSpecifiedRes"));
    EXPECT_EQ(options.DefaultResType, dr_manual);
    EXPECT_TRUE(frame.cmbResolution->isEnabled());
    const int entry = frame.cmbResolution->findText(QStringLiteral("2048"));
    frame.cmbResolution->setCurrentIndex(entry);
    emit frame.cmbResolution->activated(entry);
    EXPECT_EQ(options.resToDisp, 2048);
    emit frame.cmbResolution->activated(entry); // the same value again stores nothing
    // One change for switching to manual and one for 2048.
    EXPECT_EQ(changes, 2);
}

// Switching the 3D view off disables the percentage and the view sliders, but not the surface
// depth. Forcing the view is a matter of display: it ticks and locks the box and enables the
// sliders without announcing a change.
TEST(OptionFrames, ThreeDEnablingAndForcedView)
{
    TPlot3DOptions options;
    options.SetDefaults();
    options.view3D = true;
    TfrmPlot3DOptionsBasic frame;
    ChangeCounter counter;
    counter.Attach(frame);
    frame.SetOptions(&options);
    DialogDriver d(&frame);
    d.Click(QStringLiteral("chkView3D"));
    EXPECT_FALSE(options.view3D);
    for (QWidget *w : std::initializer_list<QWidget *>{frame.spn3DPercent, frame.trkZoom, frame.trkRotation,
                                                       frame.trkElevation, frame.trkHorizOffset, frame.trkVertOffset,
                                                       frame.trkPerspective})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(frame.spnSurfaceDepth->isEnabled());
    EXPECT_EQ(counter.count, 1);
    frame.trkZoom->setEnabled(true);
    // setValue emits valueChanged, which is enough to store the zoom and renew the label beside
    // the slider.
    frame.trkZoom->setValue(150);
    EXPECT_EQ(frame.lblZoom->text(), QStringLiteral("150%"));
    EXPECT_EQ(options.zoom, 150);
    // The zoom edit has already been counted, so the forced view is measured against this value
    // and not against zero.
    const int before = counter.count;
    frame.Force3DView(true);
    EXPECT_TRUE(frame.chkView3D->isChecked());
    EXPECT_FALSE(frame.chkView3D->isEnabled());
    EXPECT_TRUE(frame.trkRotation->isEnabled());
    EXPECT_EQ(counter.count, before);
    frame.Force3DView(false);
    EXPECT_TRUE(frame.chkView3D->isEnabled());
}

// The two frames differ on Cancel: the legend frame announces a change anyway, the titles frame
// only after an accepted choice. Neither may keep the font of a cancelled dialog.
TEST(OptionFrames, FontButtons)
{
    struct Case
    {
        bool accept;
        int legendChanges, titleChanges;
    };
    for (const Case c : {Case{true, 1, 1}, Case{false, 1, 0}})
    {
        SCOPED_TRACE(c.accept);
        // The name is written before the answer is given, so a frame that handed out the record's
        // own font without restoring it would end up with Courier after Cancel.
        SetFontChooser([&](TFont &font, QWidget *) {
            font.Name = QStringLiteral("Courier");
            return c.accept;
        });
        TPlotOptionsBasic basic = DefaultBasic();
        TfrmPlotLegendOptionsBasic legend;
        TfrmPlotOptionsTitlesBasic titles;
        ChangeCounter legendCount, titleCount;
        legendCount.Attach(legend);
        titleCount.Attach(titles);
        legend.SetOptions(&basic.legendOptions);
        titles.SetOptions(&basic);
        DialogDriver(&legend).Click(QStringLiteral("btnFont"));
        DialogDriver(&titles).Click(QStringLiteral("btnFont"));
        EXPECT_EQ(legendCount.count, c.legendChanges); // even after Cancel
        EXPECT_EQ(titleCount.count, c.titleChanges);
        EXPECT_EQ(basic.legendOptions.font.Name == QStringLiteral("Courier"), c.accept);
        EXPECT_EQ(basic.headTitleOptions.font.Name == QStringLiteral("Courier"), c.accept);
    }
    // The installed chooser refers to the loop variable, which no longer exists here, so it must
    // not stay behind.
    SetFontChooser(nullptr);
}

// Stands in for the keyword dialog: it returns a prepared answer and keeps the request, so a test
// can check what the frame asked for.
class ScriptedKeywords final : public IKeywordChooser
{
public:
    QStringList Choose(const TKeywordChoice &choice, QWidget *) override
    {
        last = choice;
        return answer;
    }
    QStringList answer;
    TKeywordChoice last;
};

// The second combo entry edits the foot title, and both inserted texts must arrive there in the
// order of the calls.
TEST(OptionFrames, TitlesStoreAndInsertKeywords)
{
    TPlotOptionsBasic basic = DefaultBasic();
    basic.footTitleOptions.ShadowSize = 7;
    TfrmPlotOptionsTitlesFcs frame;
    frame.KeywordDir = QStringLiteral("/kw/");
    frame.SetOptions(&basic);
    frame.cmbTitle->setCurrentIndex(1);
    emit frame.cmbTitle->activated(1);
    DialogDriver d(&frame);
    EXPECT_EQ(frame.edtShadowSize->text(), QStringLiteral("7"));
    d.Type(QStringLiteral("edtShadowSize"), QStringLiteral("x"));
    // Text that is not a number leaves the stored size untouched, so 7 survives the x.
    EXPECT_EQ(basic.footTitleOptions.ShadowSize, 7);
    d.Type(QStringLiteral("edtShadowSize"), QStringLiteral("3"));
    EXPECT_EQ(basic.footTitleOptions.ShadowSize, 3);
    frame.memText->setPlainText(QStringLiteral("A "));
    // setPlainText leaves the cursor at the start; without this move the keywords would land
    // before the A.
    frame.memText->moveCursor(QTextCursor::End);
    ScriptedKeywords keywords;
    keywords.answer = {QStringLiteral("$FIL"), QStringLiteral("<b>$DATE</b>")};
    IKeywordChooser *previous = SetKeywordChooser(&keywords);
    // The two answers are joined with a comma and a space and go in at the cursor. The file name
    // placeholder then follows directly, giving "A " plus "$FIL, <b>$DATE</b>" plus
    // "$CYQL_FILENAME", with the tags kept as plain text.
    frame.InsertFcsKeyword();
    frame.InsertFileName();
    // The chooser is held by address, so the previous one returns before the scripted one goes out
    // of scope.
    SetKeywordChooser(previous);
    EXPECT_TRUE(keywords.last.multiSelect);
    EXPECT_EQ(keywords.last.keywordDir, QStringLiteral("/kw/"));
    EXPECT_TRUE(keywords.last.files.empty());
    EXPECT_EQ(basic.footTitleOptions.text,
              QStringList{QStringLiteral("A $FIL, <b>$DATE</b>$CYQL_FILENAME")});
    EXPECT_EQ(frame.btnInsertKeyword->menu()->actions().size(), 2);
}

// Only a real difference is stored and announced.
TEST(OptionFrames, MarkerDefaultsStoreOnlyChanges)
{
    TPlotOptionsFcs1D options;
    options.SetDefaults();
    options.MarkerWidth = 2;
    TfrmMarkerOptions frame;
    frame.SetOptions(&options);
    int changes = 0;
    frame.OnChange = [&] { ++changes; };
    // The box already shows 2, and a QSpinBox sends no valueChanged for an equal value.
    frame.spnMarkerWidth->setValue(2);
    EXPECT_EQ(changes, 0);
    frame.spnMarkerWidth->setValue(5);
    EXPECT_EQ(options.MarkerWidth, 5);
    frame.cmbMarkerColor->Choose(frame.cmbMarkerColor->findText(QStringLiteral("Red")));
    // Red sits in the lowest byte, so colours in the record are ordered blue, green, red from the
    // high byte down.
    EXPECT_EQ(options.MarkerColor, 0x0000FF);
    const bool shown = options.ShowMarkerNums;
    DialogDriver(&frame).Click(QStringLiteral("chkShowMarkerNums"));
    EXPECT_EQ(options.ShowMarkerNums, !shown);
    // Width, colour and the number box count once each; the repeated width does not.
    EXPECT_EQ(changes, 3);
}

// Setting a colour by code is silent, while Choose acts as the user's pick and emits colorChosen.
// The last entry opens the custom picker, and an empty result from it means Cancel.
TEST(ColorCombo, SwatchesCustomColoursAndTheEmptyState)
{
    TColorCombo combo;
    int chosen = 0;
    QObject::connect(&combo, &TColorCombo::colorChosen, [&](int32_t) { ++chosen; });
    combo.SetColor(0x123456); // not a basic colour: an entry of its own
    EXPECT_TRUE(combo.HasColor());
    EXPECT_EQ(combo.Color(), 0x123456);
    EXPECT_EQ(chosen, 0);
    combo.SetEmpty();
    EXPECT_FALSE(combo.HasColor());
    TColorCombo::SetCustomPicker([](int32_t, QWidget *) { return std::optional<int32_t>(); });
    combo.Choose(combo.count() - 1); // cancelled
    // A cancelled picker returns the combo to its state before the pick, here no colour at all.
    EXPECT_FALSE(combo.HasColor());
    EXPECT_EQ(chosen, 0);
    TColorCombo::SetCustomPicker([](int32_t, QWidget *) { return std::optional<int32_t>(0x00ABCDEF); });
    // count is read again, because the number of entries may change when a colour gets an entry of
    // its own.
    combo.Choose(combo.count() - 1);
    EXPECT_EQ(combo.Color(), 0x00ABCDEF);
    EXPECT_EQ(chosen, 1);
    // The picker is static and would otherwise serve combos in later tests.
    TColorCombo::SetCustomPicker(nullptr);
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_FALSE(combo.itemText(i).startsWith(QStringLiteral("cl"))); // no system colours
}
} // namespace
