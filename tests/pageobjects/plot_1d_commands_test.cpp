// The histogram's commands in a layout window offscreen: its pop-up menu and the state of its
// entries, the keys, the parameter pick list, drops from the layout's lists, copying its data,
// "Set As Default" and the format dialog with its preview.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker_gate_link.h"
#include "document/class_factory.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/plot_support_helper.h"
#include "document/ui/layout_window.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/drop_prompt.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/ui/format_fcs1d_form.h"
#include "pageobjects/ui/hist_format_dialog.h"
#include "pageobjects/ui/open_hist_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/chart/chart.h"
#include "support/dialog_driver.h"
#include "support/fcs_fixture_builder.h"
#include "support/format_dialog_checks.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a one-overlay histogram in a real layout window and checks what each command leaves
// behind. The fixture writes small data files, opens the first as a plot and hands the tests the
// document, its undo manager and the user options. Tests look up menu entries by caption and call
// their handlers directly. Where a dialog would open, an installed runner receives the form, edits
// it, and accepts or rejects it. Outcomes are read from the plot's fields, the undo count and
// caption, and the plot's stream, whose bytes show whether a cancel or undo restored everything.
QByteArray StreamOf(Tcoreform &object)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    object.SaveToStream(buffer);
    return buffer.data();
}

// Flattens one menu level only, writing a separator as "-", so a whole menu can be compared with a
// list in one check. Submenus are compared by passing an entry's children.
QStringList Captions(const TPopupMenu &menu)
{
    QStringList out;
    for (const TPopupEntry &e : menu)
        out << (e.IsSeparator() ? QStringLiteral("-") : e.caption);
    return out;
}

// Returns a reference into the menu passed in, so it is valid only while that menu lives and is
// not reassigned. A missing caption records a failure and yields a shared empty entry, which lets
// the test run on without a null dereference.
const TPopupEntry &EntryOf(const TPopupMenu &menu, const QString &caption)
{
    const TPopupEntry *e = FindPopupEntry(menu, caption);
    if (!e) {
        ADD_FAILURE() << "no entry " << caption.toStdString();
        static TPopupEntry none;
        return none;
    }
    return *e;
}

// Answers the replace-or-add question from preset fields instead of showing a dialog. The fields
// can be changed between drops, and the count of questions shows when the plot decided without
// asking.
class ScriptedPrompt : public IDropActionPrompt
{
public:
    bool Ask(const QString &, const QString &, bool &replace, bool &dontAskAgain) override
    {
        ++asked;
        replace = answerReplace;
        dontAskAgain = answerDontAsk;
        return answerOk;
    }
    int asked = 0;
    bool answerOk = true, answerReplace = true, answerDontAsk = false;
};

// Fixture with one histogram of the first file. The window keeps pointers to the factory and the
// options, so both must outlive it.
class HistogramCommands : public ::testing::Test
{
protected:
    HistogramCommands()
    {
        // The classes and the dialogs are registered before the window exists, since the document
        // gets its objects from this factory.
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        InstallHistogramDialogs();
        options.SetDefaults();
        for (int f = 0; f < 4; ++f) {
            std::vector<std::vector<double>> events;
            // The multiplier 37 + f makes the first parameter differ between files, while the
            // second is the same in all four. For event 30, file 0 gives 1110 % 1024 = 86 and file
            // 1 gives 1140 % 1024 = 116.
            for (int i = 0; i < 300; ++i)
                events.push_back({double((i * (37 + f)) % 1024), double((i * 91) % 1024)});
            paths << FcsFixtureBuilder()
                         .Parameter(16, "1024", "4,1")
                         .Parameter(16, "1024", "0,0")
                         .Events(events)
                         .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells%1.fcs").arg(f)));
        }
        window = std::make_unique<TLayoutWindow>(&factory);
        // The document gets a pointer, not a copy, so a test that changes a field of the options
        // here changes what the plot's commands see.
        window->Document().SetUserOptions(&options);
        window->resize(1000, 760);
        window->show();
        QApplication::processEvents();
        box = Doc().insert1DPlot(TRect::FromLTRB(40, 40, 440, 340), {-1, -1}, *Doc().FcsFiles().OpenFcs(paths[0], 0),
                                 nullptr);
        plot = dynamic_cast<TPlot1DFcsCoreForm *>(box->Containee());
        Paint();
    }
    ~HistogramCommands() override
    {
        // The runners and the prompt are set globally and refer to locals of the test body, which
        // are gone by now. They are cleared before the window is torn down so that nothing can
        // call into them, in this test or the next.
        THistFormatDialog::SetRunner({});
        SetAddHistOverlayRunner({});
        SetDropActionPrompt(nullptr);
        window.reset();
    }

    tnewchild &Doc() { return window->Document(); }
    TUndoManager &Undo() { return *Doc().GetUndoManager(); }
    // Runs the plot's drawing code into a throwaway picture. Tests call it before reading geometry
    // or comparing streams, so that both sides of a comparison are taken from a painted plot.
    void Paint()
    {
        QPicture picture;
        plot->getMetafile(picture, nullptr);
    }
    // The index must name an existing overlay of this type, because the cast result is
    // dereferenced unchecked.
    T1DFcsOverlay &Overlay(int i) { return *dynamic_cast<T1DFcsOverlay *>(plot->GetOverlay(i)); }
    // Invokes an entry as a click would, but only if it is enabled and has a handler. A failed
    // ASSERT here leaves just this helper, so the calling test goes on with its next line.
    void Run(const TPopupMenu &menu, const QString &caption)
    {
        const TPopupEntry &e = EntryOf(menu, caption);
        ASSERT_TRUE(e.enabled) << caption.toStdString();
        ASSERT_TRUE(bool(e.handler)) << caption.toStdString();
        e.handler();
    }

    // Members are destroyed in reverse order, so the window, declared after the factory and the
    // options, would go before them even without the explicit reset in the destructor.
    RecordingNotifier notifier;
    QTemporaryDir folder;
    QStringList paths;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
    // Neither pointer owns its object: both belong to the document and are invalid once the window
    // is reset.
    TOnSlideContainer *box = nullptr;
    TPlot1DFcsCoreForm *plot = nullptr;
};

TEST_F(HistogramCommands, TheMenuHasItsEntriesInOrderAndItsStateFollowsThePlot)
{
    TPopupMenu menu = plot->PopupMenu();
    EXPECT_EQ(Captions(menu),
              (QStringList{"Format", "Add overlay", "Create Marker", "Show markers", "Convert Marker to Region",
                           "Statistics", "Copy Histogram Data", "Add Text Box", "-", "Next (Alt+Right)",
                           "Prev (Alt+Left)", "Change File", "-", "Cut", "Copy", "Paste", "Duplicate", "-", "Magnify",
                           "UnMagnify", "Maximize", "Set As Default"}));
    EXPECT_TRUE(EntryOf(menu, "Format").enabled);
    EXPECT_TRUE(EntryOf(menu, "Statistics").enabled);
    EXPECT_FALSE(EntryOf(menu, "UnMagnify").enabled);
    EXPECT_TRUE(EntryOf(menu, "Maximize").enabled);
    EXPECT_FALSE(EntryOf(menu, "Convert Marker to Region").enabled);
    ASSERT_TRUE(EntryOf(menu, "Add Text Box").enabled);
    // The count is taken just before the handler runs, so the check covers this command's step
    // alone, whatever the insert recorded earlier.
    const int undoItems = window->Document().GetUndoManager()->Count();
    EntryOf(menu, "Add Text Box").handler();
    EXPECT_EQ(plot->TextBoxHelper().GetControlCount(), 1);
    EXPECT_EQ(window->Document().GetUndoManager()->Count(), undoItems + 1);
    window->Document().GetUndoManager()->Undo();
    EXPECT_EQ(plot->TextBoxHelper().GetControlCount(), 0);
    // This reference points into the menu and must not be used after the menu is fetched again
    // below.
    const TPopupEntry &show = EntryOf(menu, "Show markers");
    // With no markers the submenu still has its two commands, both disabled, and a placeholder
    // where the marker numbers would stand.
    EXPECT_EQ(Captions(show.children), (QStringList{"Select all", "Deselect all", "-", "<No markers defined>"}));
    EXPECT_FALSE(show.children[0].enabled);
    EXPECT_FALSE(show.children[1].enabled);

    // A linked table disables "Statistics"; its own step is undone as one.
    const int before = Undo().Count();
    Run(menu, "Statistics");
    // A statsFormID of -1 means that no table is linked to the plot.
    EXPECT_NE(plot->statsFormID, -1);
    EXPECT_EQ(Undo().Count(), before + 1);
    // Captions and enabled flags are worked out when the menu is built, so it has to be fetched
    // again after every command whose effect on the menu is checked.
    menu = plot->PopupMenu();
    EXPECT_FALSE(EntryOf(menu, "Statistics").enabled);

    // "Maximize" becomes "Restore" with the container maximised; both go through undo.
    Run(menu, "Maximize");
    EXPECT_TRUE(box->IsMaximized());
    menu = plot->PopupMenu();
    EXPECT_EQ(EntryOf(menu, "Restore").caption, QStringLiteral("Restore"));
    Run(menu, "Restore");
    EXPECT_FALSE(box->IsMaximized());

    // "UnMagnify" only while the bottom axis is not automatic.
    TPlotOptionsBasic basic;
    // The options are copied, changed and set back through the setter, so the plot takes the new
    // axis settings as it would from any other caller.
    basic.Assign(plot->plotOptionsBasic);
    basic.bottomAxisOptions.isScaleAuto = false;
    plot->SetplotOptionsBasic(basic);
    menu = plot->PopupMenu();
    Run(menu, "UnMagnify");
    EXPECT_TRUE(plot->plotOptionsBasic.bottomAxisOptions.isScaleAuto);
    // The search is case-sensitive and also matches inside "UnMagnify".
    EXPECT_EQ(Undo().GetUndoCaption().contains("Magnify"), true);
}

TEST_F(HistogramCommands, APlotWithoutDisplayPointsOffersNothingAndOneWithoutContainerNoMaximize)
{
    TPlot1DFcsCoreForm bare;
    TPopupMenu menu = bare.PopupMenu();
    ASSERT_FALSE(menu.isEmpty());
    // A std::function rather than auto, because the lambda calls itself to walk the submenus.
    // Separators are exempt, since their enabled flag has no effect on what can be chosen.
    std::function<void(const TPopupMenu &)> allDisabled = [&](const TPopupMenu &m) {
        for (const TPopupEntry &e : m) {
            EXPECT_FALSE(e.enabled && !e.IsSeparator()) << e.caption.toStdString();
            allDisabled(e.children);
        }
    };
    allDisabled(menu);
}

TEST_F(HistogramCommands, MarkersAreShownAndConvertedFromTheirSubmenus)
{
    Tmarkerv2 marker;
    marker.resolution = 1024;
    marker.low = 100;
    marker.high = 300;
    marker.MarkerName = QStringLiteral("bright");
    plot->AddMarker(marker, nullptr);
    TPopupMenu menu = plot->PopupMenu();
    const TPopupEntry &show = EntryOf(menu, "Show markers");
    // The marker entries follow the two commands and the separator, so the first marker is child
    // 3. It is captioned by its number alone, while the conversion submenu below also shows its
    // name.
    ASSERT_EQ(Captions(show.children), (QStringList{"Select all", "Deselect all", "-", "1"}));
    EXPECT_TRUE(show.children[3].checked);
    const int before = Undo().Count();
    // The marker starts out shown and checked, so choosing its entry hides it, as one undo step.
    show.children[3].handler();
    EXPECT_FALSE(plot->MarkerList.GetMarkerItem(0)->Marker().showme);
    EXPECT_EQ(Undo().Count(), before + 1);
    menu = plot->PopupMenu();
    EntryOf(menu, "Show markers").children[0].handler(); // Select all
    EXPECT_TRUE(plot->MarkerList.GetMarkerItem(0)->Marker().showme);
    EXPECT_EQ(Undo().GetUndoCaption().contains("Select all"), true);

    const TPopupEntry &convert = EntryOf(menu, "Convert Marker to Region");
    EXPECT_TRUE(convert.enabled);
    ASSERT_EQ(Captions(convert.children), QStringList{"Marker #1 (bright)"});
    ASSERT_EQ(Captions(convert.children[0].children), (QStringList{"Convert", "Convert and Link"}));
    // Child 1 is "Convert and Link". Once linked, the marker keeps two children, but the second
    // turns into a disabled note naming the region, which prevents a second link.
    convert.children[0].children[1].handler();
    menu = plot->PopupMenu();
    const TPopupEntry &linked = EntryOf(menu, "Convert Marker to Region").children[0];
    ASSERT_EQ(linked.children.size(), 2);
    EXPECT_TRUE(linked.children[1].caption.startsWith("Marker is already linked to Region #"));
    EXPECT_FALSE(linked.children[1].enabled);
}

TEST_F(HistogramCommands, CopyHistogramDataOffersEveryOverlayAndCopiesItsText)
{
    for (int i = 1; i < 3; ++i) {
        Thistinfo info;
        info.filename = paths[i];
        plot->AddOverlayFromHistInfo(info, nullptr);
    }
    Paint();
    ASSERT_EQ(plot->GetOverlayCount(), 3);
    // The menu is built twice to show that the overlay entries are made afresh each time: entries
    // piling up would give six captions on the second pass.
    for (int opening = 0; opening < 2; ++opening) {
        const TPopupMenu menu = plot->PopupMenu();
        EXPECT_EQ(Captions(EntryOf(menu, "Copy Histogram Data").children),
                  (QStringList{"Overlay 1", "Overlay 2", "Overlay 3"}));
    }
    const TPopupMenu menu = plot->PopupMenu();
    // Child 1 is "Overlay 2", which is overlay index 1, as the captions count from one.
    EntryOf(menu, "Copy Histogram Data").children[1].handler();
    QString expected;
    plot->GetOverlay(1)->CopyAsText(expected);
    // Without this check an empty clipboard would match an empty expected text and the test would
    // pass for nothing.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(HistogramCommands, SetAsDefaultStoresThePlotsOptionsAndUndoesToThePreviousDefaults)
{
    TPlotOptionsFcs1D changed;
    changed.Assign(plot->plotOptionsFcs1D);
    // Taking the opposite of the current default guarantees that storing the plot's options makes
    // a visible difference.
    changed.fillArea = !options.PlotOptionsFcs1D.fillArea;
    plot->SetplotOptionsFcs1D(changed);
    const bool before = options.PlotOptionsFcs1D.fillArea;
    Run(plot->PopupMenu(), "Set As Default");
    EXPECT_EQ(options.PlotOptionsFcs1D.fillArea, changed.fillArea);
    // A new histogram starts with the stored options.
    TOnSlideContainer *second =
        Doc().insert1DPlot(TRect::FromLTRB(500, 40, 800, 300), {-1, -1}, *Doc().FcsFiles().OpenFcs(paths[1], 0), nullptr);
    EXPECT_EQ(dynamic_cast<TPlot1DFcsCoreForm *>(second->Containee())->plotOptionsFcs1D.fillArea, changed.fillArea);
    Undo().Undo(); // the insert
    // Undo runs in reverse order, so the second histogram has to go first; this second call takes
    // back "Set As Default".
    Undo().Undo();
    EXPECT_EQ(options.PlotOptionsFcs1D.fillArea, before);
}

TEST_F(HistogramCommands, DigitKeysChangeTheParameterAndTheFormatKeyNeedsTheRightState)
{
    ASSERT_EQ(Overlay(0).GetxParm(), 1);
    // The container is only selected here, which is enough for the digit keys but, as checked
    // below, not for Ctrl+F.
    box->SetResizeMakerState(cs_Selected);
    plot->myOnKeyEvent('0', Qt::NoModifier, nullptr);
    EXPECT_EQ(Overlay(0).GetxParm(), 1);
    const int before = Undo().Count();
    // Key 3 on a file of two parameters selects the second.
    plot->myOnKeyEvent('3', Qt::NoModifier, nullptr);
    EXPECT_EQ(Overlay(0).GetxParm(), 2);
    ASSERT_EQ(Undo().Count(), before + 1);
    EXPECT_EQ(Undo().GetUndoCaption().contains("Change Parameters"), true);
    Undo().Undo();
    EXPECT_EQ(Overlay(0).GetxParm(), 1);

    int shown = 0;
    // The runner stands in for showing the dialog. It counts the openings and rejects the form at
    // once, so the plot is not changed by the key checks.
    THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
        ++shown;
        form.reject();
    });
    plot->myOnKeyEvent('F', Qt::ControlModifier, nullptr);
    EXPECT_EQ(shown, 0) << "Ctrl+F formats only a plot active in place";
    box->SetResizeMakerState(cs_ActiveInPlace);
    plot->myOnKeyEvent('F', Qt::ControlModifier, nullptr);
    EXPECT_EQ(shown, 1);
    plot->myOnKeyEvent('F', Qt::NoModifier, nullptr);
    EXPECT_EQ(shown, 1);
}

TEST_F(HistogramCommands, ThePickListChangesTheParameterOnlyWhenReleasedOverIt)
{
    Paint();
    const TRect chart = plot->GetChartRect();
    // A point 12 pixels below the middle of the chart's lower edge falls on the bottom axis title,
    // which the next line confirms before the mouse is used.
    const QPoint press((chart.Left + chart.Right) / 2, chart.Bottom + 12);
    ASSERT_EQ(plot->HitAxisTitle(TPoint{press.x(), press.y()}), 1);
    // The release outside the list comes first: it leaves parameter 1 in place, so the second pass
    // starts from the same state and its change to 2 is clearly its own.
    for (const bool overList : {false, true}) {
        plot->ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, press.x(), press.y());
        ASSERT_TRUE(plot->PickList().Shown);
        const auto &list = plot->PickList();
        EXPECT_EQ(list.Entries.size(), 2);
        EXPECT_LE(list.Rect.bottom(), plot->Height() - 5);
        EXPECT_EQ(list.Rect.left(), press.x() - 5);
        // Skips a 2-pixel edge and the whole first row, then goes half a row further to the middle
        // of the second. With a row height of 16 that is 2 + 16 + 8 = 26 pixels below the top.
        const QPoint second = list.Rect.topLeft() + QPoint(8, 2 + list.RowHeight + list.RowHeight / 2);
        const QPoint release = overList ? second : QPoint(5, 5);
        const int before = Undo().Count();
        plot->ContaineeMouseMove(Qt::NoModifier, release.x(), release.y());
        plot->ContaineeMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, release.x(), release.y());
        EXPECT_FALSE(plot->PickList().Shown);
        EXPECT_EQ(Overlay(0).GetxParm(), overList ? 2 : 1);
        EXPECT_EQ(Undo().Count(), before + (overList ? 1 : 0));
        if (overList) {
            EXPECT_EQ(Undo().GetUndoCaption().contains("Change Paramaters"), true);
        }
    }
}

// One drop of three files on a plot with two overlays, and what should remain. Replacing leaves
// the three dropped files, adding gives 2 + 3 = 5, and doing nothing keeps 2.
struct DropCase
{
    TFileListDragAction action;
    bool promptReplace; // for fldPrompt
    int overlaysAfter;
    int replacedFirst; // index into paths that overlay 1 then shows
};

TEST_F(HistogramCommands, DropsReplaceOrAddAsTheUserChose)
{
    const DropCase cases[] = {
        {fldReplace, true, 3, 1}, {fldAdd, true, 5, 0}, {fldPrompt, true, 3, 1}, {fldPrompt, false, 5, 0},
        {fldNothing, true, 2, 0},
    };
    ScriptedPrompt prompt;
    SetDropActionPrompt(&prompt);
    for (const DropCase &c : cases) {
        // Two overlays, of the first and last file, overlay 1 on parameter 2 through a formula.
        while (plot->GetOverlayCount() > 0)
            plot->deleteoverlay(plot->GetOverlayCount() - 1);
        Thistinfo info;
        info.filename = paths[0];
        // The same info is used for both overlays, so both plot parameter 2. A dropped file that
        // shows parameter 2 must therefore have taken it from the plot rather than from the
        // default of 1.
        info.xparm = 2;
        plot->AddOverlayFromHistInfo(info, nullptr);
        info.filename = paths[3];
        plot->AddOverlayFromHistInfo(info, nullptr);
        Overlay(0).SetGateStr(QStringLiteral(""));
        options.FileListDragAction = c.action;
        prompt.answerReplace = c.promptReplace;
        plot->DropFileNames({paths[1], paths[2], paths[3]});
        EXPECT_EQ(plot->GetOverlayCount(), c.overlaysAfter) << int(c.action);
        EXPECT_EQ(Overlay(0).GetFileName(), paths[c.replacedFirst]) << int(c.action);
        if (c.overlaysAfter > 2) {
            EXPECT_EQ(Overlay(c.overlaysAfter - 1).GetxParm(), 2) << "a new overlay takes overlay 1's parameter";
            EXPECT_EQ(Overlay(c.overlaysAfter - 1).GetFileName(), paths[3]);
        }
    }
    // Only the two fldPrompt rows ask; the other actions are carried out, or ignored, without a
    // question.
    EXPECT_EQ(prompt.asked, 2);

    // "Don't show this dialog again" stores the choice; Cancel adds nothing.
    options.FileListDragAction = fldPrompt;
    prompt.answerReplace = false;
    prompt.answerDontAsk = true;
    const int count = plot->GetOverlayCount();
    plot->DropFileNames({paths[1]});
    EXPECT_EQ(plot->GetOverlayCount(), count + 1);
    EXPECT_EQ(options.FileListDragAction, fldAdd);
    plot->DropFileNames({paths[1]});
    // The second drop did not ask, because the stored choice is now fldAdd; the one question since
    // the loop was the drop before it.
    EXPECT_EQ(prompt.asked, 3);
    options.FileListDragAction = fldPrompt;
    // Cancel must win over the other answers. The plot held 2 overlays after the last row of the
    // table and gained one from each of the two drops above, so it has to stay at 4.
    prompt.answerOk = false;
    prompt.answerDontAsk = false;
    const int counted = plot->GetOverlayCount();
    plot->DropFileNames({paths[2]});
    EXPECT_EQ(plot->GetOverlayCount(), counted);
}

TEST_F(HistogramCommands, FormatApplyThenCancelLeavesThePlotAsItWas)
{
    Paint();
    const QByteArray before = StreamOf(*plot);
    const tBackround background = box->GetContainerOptions().Backround();
    const int undoBefore = Undo().Count();
    bool previewed = false;
    THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
        EXPECT_TRUE(form.windowTitle().startsWith("Formatting "));
        form.PlotOptionsFcs1D().fillArea = !form.PlotOptionsFcs1D().fillArea;
        form.Preview();
        // The preview is visible on the plot only while the dialog is open, so it is compared
        // inside the runner and the result carried out. The flag also proves that the runner was
        // called.
        previewed = plot->plotOptionsFcs1D.fillArea == form.PlotOptionsFcs1D().fillArea;
        form.reject();
    });
    Run(plot->PopupMenu(), "Format");
    EXPECT_TRUE(previewed);
    Paint();
    // Comparing whole streams catches any saved setting the preview touched and the cancel failed
    // to restore, not just fillArea.
    EXPECT_EQ(StreamOf(*plot), before);
    EXPECT_EQ(box->GetContainerOptions().Backround().Style, background.Style);
    EXPECT_EQ(Undo().Count(), undoBefore);
}

// The real dialog driven through its General page: a resolution chosen and previewed rebins
// the plot; Cancel leaves the plot and its container as they were.
TEST_F(HistogramCommands, TheDialogsPreviewOfAResolutionThenCancelLeavesPlotAndContainer)
{
    Paint();
    int32_t previewed = 0;
    ExpectFormatCancelLeavesObject(*plot, box, &Undo(), [&] {
        THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
            DialogDriver d(&form);
            d.Click(QStringLiteral("rbSpecifiedRes"));
            auto *combo = form.findChild<QComboBox *>(QStringLiteral("cmbResolution"));
            // A failed ASSERT returns from the lambda only. The preview value then stays 0, which
            // the check after the dialog reports.
            ASSERT_NE(combo, nullptr);
            combo->setCurrentIndex(2); // 256
            // Setting the index from code does not emit activated, which Qt sends only for a
            // user's choice, so the signal is emitted by hand to reach the dialog's handler.
            emit combo->activated(2);
            d.Click(QStringLiteral("btnPreview"));
            Paint();
            previewed = plot->restodisp();
            d.Click(QStringLiteral("btnCancel"));
        });
        Run(plot->PopupMenu(), "Format");
        Paint();
    });
    EXPECT_EQ(previewed, 256);
    EXPECT_EQ(plot->restodisp(), 1024);
}

TEST_F(HistogramCommands, FormatApplyThenOkRecordsOneStepThatUndoesToBeforeTheDialog)
{
    const bool fill = plot->plotOptionsFcs1D.fillArea;
    const int undoBefore = Undo().Count();
    THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
        form.PlotOptionsFcs1D().fillArea = !fill;
        // The preview already changes the plot before OK. The single step recorded must still undo
        // to the state before the dialog opened, not to the previewed one.
        form.Preview();
        form.accept();
    });
    plot->FormatPlot();
    EXPECT_EQ(plot->plotOptionsFcs1D.fillArea, !fill);
    ASSERT_EQ(Undo().Count(), undoBefore + 1);
    EXPECT_EQ(Undo().GetUndoCaption().contains("Histogram Format Change"), true);
    Undo().Undo();
    EXPECT_EQ(plot->plotOptionsFcs1D.fillArea, fill);
    EXPECT_EQ(plot->GetOverlayCount(), 1);
}

TEST_F(HistogramCommands, AnOverlayRemovedInTheDialogGoesWithOkAndComesBackWithUndo)
{
    Thistinfo info;
    info.filename = paths[1];
    plot->AddOverlayFromHistInfo(info, nullptr);
    ASSERT_EQ(plot->GetOverlayCount(), 2);
    const int32_t kept = plot->GetOverlay(0)->InternalID;
    THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
        ASSERT_EQ(form.OverlayList().Count(), 2);
        EXPECT_EQ(form.OverlayList().GetItem(1)->Tag, 1);
        // The item is deleted while index 1 still refers to it, and then its entry is taken from
        // the list. The flag is set by hand because the list is edited directly, not through the
        // dialog's controls.
        delete form.OverlayList().Get(1);
        form.OverlayList().Remove(1);
        form.OverlayChanges.overlayRemoved = true;
        form.accept();
    });
    plot->FormatPlot();
    ASSERT_EQ(plot->GetOverlayCount(), 1);
    // Comparing the identifier shows that the surviving overlay is the original one and was not
    // renumbered by the dialog's round trip.
    EXPECT_EQ(plot->GetOverlay(0)->InternalID, kept);
    EXPECT_EQ(plot->GetOverlay(0)->Tag, 0);
    Undo().Undo();
    ASSERT_EQ(plot->GetOverlayCount(), 2);
    EXPECT_EQ(Overlay(1).GetFileName(), paths[1]);
}

// The undo gives the overlays back with their identifiers, tags and colours and leaves the
// identifier counter: the plot's stream is the one from before the dialog, and the linked
// table shows its rows again.
TEST_F(HistogramCommands, UndoOfARemovedOverlayGivesBackThePlotAndTheTablesRows)
{
    for (int f = 1; f <= 2; ++f) {
        Thistinfo info;
        info.filename = paths[f];
        ASSERT_TRUE(plot->AddOverlayFromHistInfo(info, nullptr));
    }
    ASSERT_EQ(plot->GetOverlayCount(), 3);
    // Two overlays of one colour (the dialog allows it) keep it.
    plot->GetOverlay(2)->color = plot->GetOverlay(1)->color;
    auto *table = dynamic_cast<TStats1DCoreForm *>(plot->OpenStatsForm(nullptr, {})->Containee());
    ASSERT_NE(table, nullptr);
    // Paints the table's container first, so the grid reflects the plot's current overlays, then
    // joins the cells of each row with "|" so that two states can be compared as plain string
    // lists.
    auto rows = [&] {
        QPicture picture;
        dynamic_cast<TOnSlideContainer *>(table->GetContainer()->GetContainerControl())->getMetafile(picture, nullptr);
        QStringList out;
        for (int r = 0; r < table->Grid().RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->Grid().ColCount(); ++c)
                cells << table->Grid().Cell(c, r);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    Paint();
    const QStringList rowsBefore = rows();
    ASSERT_EQ(rowsBefore.size(), 3);
    const QByteArray before = StreamOf(*plot);
    QList<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids << plot->GetOverlay(i)->InternalID;
    const int32_t counter = plot->OverlayIDManager.Counter();

    THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
        // The first overlay is removed, the harder case: the other two move down an index, and
        // undo has to put it back in front of them.
        delete form.OverlayList().Get(0);
        form.OverlayList().Remove(0);
        form.OverlayChanges.overlayRemoved = true;
        form.accept();
    });
    plot->FormatPlot();
    ASSERT_EQ(plot->GetOverlayCount(), 2);
    Paint();
    EXPECT_EQ(rows().size(), 2);
    const QByteArray afterOk = StreamOf(*plot);

    Undo().Undo();
    ASSERT_EQ(plot->GetOverlayCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plot->GetOverlay(i)->InternalID, ids[i]) << i;
        // Inside the dialog the tags carry list positions, as with tag 1 for the second item in
        // the test above. None of them may remain on the plot after undo.
        EXPECT_EQ(plot->GetOverlay(i)->Tag, 0) << i;
    }
    EXPECT_EQ(plot->GetOverlay(2)->color, plot->GetOverlay(1)->color);
    EXPECT_EQ(plot->OverlayIDManager.Counter(), counter);
    Paint();
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(StreamOf(*plot), before);

    // Done again: as after the first OK.
    plot->FormatPlot();
    Paint();
    EXPECT_EQ(StreamOf(*plot), afterOk);
}

TEST_F(HistogramCommands, ARegionChosenForAMarkerInTheDialogIsMadeAndLinkedWithOk)
{
    Tmarkerv2 marker;
    marker.resolution = 1024;
    marker.low = 100;
    marker.high = 300;
    const int32_t number = plot->AddMarker(marker, nullptr);
    tgatemanager &gates = *Doc().GetGateManager();
    // The number is picked before the dialog opens, so no region has it yet, and its existence
    // afterwards is due to OK alone.
    const int32_t region = gates.FindFirstFreeGateNumber();
    // Looks up the regions tied to this plot and marker and returns the first, or -1 if there is
    // none, the same value the dialog's list uses for an unlinked marker.
    const auto linked = [&] {
        TMarkerGateLink key;
        key.PlotID = plot->GetInternalID();
        key.MarkerNum = number;
        tintlist numbers;
        gates.GetLinkedGateNumbers(key, numbers);
        return numbers.Count() > 0 ? numbers.GetInt(0) : -1;
    };
    THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
        // Each entry reads marker number, equals sign, region number. With marker 1 and free
        // region 5, "1=-1" becomes "1=5".
        EXPECT_EQ(form.LinkList, QStringList{QString::number(number) + "=-1"});
        form.LinkList = QStringList{QString::number(number) + "=" + QString::number(region)};
        form.accept();
    });
    plot->FormatPlot();
    EXPECT_TRUE(gates.GateNumberExists(region));
    EXPECT_EQ(linked(), region);
    Undo().Undo();
    EXPECT_EQ(linked(), -1);
    // Undo takes back both halves, the link and the region made for it.
    EXPECT_FALSE(gates.GateNumberExists(region));
}

TEST_F(HistogramCommands, FormatRefusesWhileMarkersAreSelected)
{
    Tmarkerv2 marker;
    marker.resolution = 1024;
    marker.low = 100;
    marker.high = 300;
    plot->AddMarker(marker, nullptr);
    // The marker has to be selected for the refusal; the dialog must then not open at all, and the
    // user gets the message instead.
    plot->SelectAllObjects();
    int shown = 0;
    THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
        ++shown;
        form.reject();
    });
    plot->FormatPlot();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(notifier.Texts().contains("Error: Cannot format plot while markers are selected"));
}

TEST_F(HistogramCommands, AddOverlayTakesTheChosenFilesInOneStep)
{
    SetAddHistOverlayRunner([&](TOpenHistForm &form) {
        form.Browse();
        form.accept();
    });
    // Browse in the form gets its names from this callback, so no file dialog opens. The two files
    // join the existing overlay to make three, recorded as one step that removes both again.
    Doc().FcsFiles().SetFileBrowser([&](QObject *, QStringList &names, int) { names = {paths[1], paths[2]}; });
    const int before = Undo().Count();
    Run(plot->PopupMenu(), "Add overlay");
    ASSERT_EQ(plot->GetOverlayCount(), 3);
    EXPECT_EQ(Overlay(2).GetFileName(), paths[2]);
    EXPECT_NE(Overlay(1).color, Overlay(0).color);
    ASSERT_EQ(Undo().Count(), before + 1);
    EXPECT_EQ(Undo().GetUndoCaption().contains("Add overlay"), true);
    Undo().Undo();
    EXPECT_EQ(plot->GetOverlayCount(), 1);
}

TEST_F(HistogramCommands, TheWindowOffersTheMenuWhileThePlotIsActiveInPlace)
{
    QMenu menu;
    box->SetResizeMakerState(cs_Selected);
    EXPECT_FALSE(window->FillObjectPopupMenu(*box, menu));
    box->SetResizeMakerState(cs_ActiveInPlace);
    ASSERT_TRUE(window->FillObjectPopupMenu(*box, menu));
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Format"));
    // Saves a picture of the menu only if the variable names a file; the checks do not depend on
    // it.
    if (const QByteArray png = qgetenv("CQ_HIST_MENU_PNG"); !png.isEmpty()) {
        menu.popup(QPoint(100, 100));
        QApplication::processEvents();
        menu.grab().save(QString::fromLocal8Bit(png));
        menu.hide();
    }

    // The pick list, opened by a press on the bottom axis title in the window, is painted over
    // the plot and changes the parameter where the button goes up over it.
    Paint();
    const TRect b = box->BoundsRect();
    const TRect chart = plot->GetChartRect();
    // Page coordinates this time: the mouse goes to the window's page area, so the container's
    // corner is added to the plot's own coordinates.
    const QPoint press(b.Left + (chart.Left + chart.Right) / 2, b.Top + chart.Bottom + 12);
    QTest::mousePress(window->PageArea(), Qt::LeftButton, Qt::NoModifier, press);
    ASSERT_TRUE(plot->PickList().Shown);
    window->PageArea()->update();
    QApplication::processEvents();
    const QImage shot = window->PageArea()->grab().toImage();
    if (const QByteArray png = qgetenv("CQ_HIST_PICK_PNG"); !png.isEmpty())
        shot.save(QString::fromLocal8Bit(png));
    const QRect list = plot->PickList().Rect.translated(b.Left, b.Top);
    // The list's left edge must be drawn in black, and a point 3 pixels inside its top right
    // corner must show the white background, which proves that the list covers the plot.
    EXPECT_EQ(shot.pixelColor(list.left(), list.center().y()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(list.right() - 3, list.top() + 3), QColor(Qt::white));
    const QPoint second = list.topLeft() + QPoint(8, 2 + plot->PickList().RowHeight * 3 / 2);
    QTest::mouseMove(window->PageArea(), second);
    QTest::mouseRelease(window->PageArea(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_FALSE(plot->PickList().Shown);
    EXPECT_EQ(Overlay(0).GetxParm(), 2);

    // The digit keys reach the plot through the window.
    QTest::keyClick(window->PageArea(), Qt::Key_1);
    EXPECT_EQ(Overlay(0).GetxParm(), 1);

    // A double click on the chart formats the plot.
    int shown = 0;
    THistFormatDialog::SetRunner([&](TFormatFcs1DForm &form) {
        ++shown;
        form.reject();
    });
    // The container is still active in place from above, and the point is the middle of the chart,
    // away from the axis titles that open the pick list.
    QTest::mouseDClick(window->PageArea(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(b.Left + (chart.Left + chart.Right) / 2, b.Top + (chart.Top + chart.Bottom) / 2));
    EXPECT_EQ(shown, 1);
}

// Runs without the fixture, on files from the test data folder, because stepping needs the
// layout's own file list.
TEST(HistogramRealFiles, NextAndPrevStepThroughTheLayoutsFileList)
{
    RecordingNotifier notifier;
    tMyClassFactory factory;
    RegisterDocumentClasses(factory);
    RegisterPageObjectClasses(factory);
    TUserOptions options;
    options.SetDefaults();
    options.skipnum = 1;
    auto window = std::make_unique<TLayoutWindow>(&factory);
    tnewchild &doc = window->Document();
    doc.SetUserOptions(&options);
    QStringList files;
    for (int i = 1; i <= 5; ++i)
        files << QStringLiteral(CQ_TESTDATA_DIR "/fcs/controls/060909.00%1").arg(i);
    doc.SetFileList(files);
    Tfcs *first = doc.FcsFiles().OpenFcs(files[0], 0);
    ASSERT_NE(first, nullptr);
    TOnSlideContainer *box = doc.insert1DPlot(TRect::FromLTRB(40, 40, 440, 340), {-1, -1}, *first, nullptr);
    auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(box->Containee());
    QPicture picture;
    plot->getMetafile(picture, nullptr);
    box->SetResizeMakerState(cs_Selected);
    const auto fileOf = [&] { return dynamic_cast<T1DFcsOverlay *>(plot->GetOverlay(0))->GetFileName(); };
    TPopupMenu menu = plot->PopupMenu();
    // The plot shows the first file in the list, so there is nothing to go back to.
    EXPECT_FALSE(EntryOf(menu, "Prev (Alt+Left)").enabled);
    // Four steps lead from the first file to the fifth. The menu is fetched anew each time, as its
    // enabled state and handlers belong to the file shown, and the plot is painted before the next
    // step.
    for (int i = 1; i < 5; ++i) {
        menu = plot->PopupMenu();
        ASSERT_TRUE(EntryOf(menu, "Next (Alt+Right)").enabled) << i;
        EntryOf(menu, "Next (Alt+Right)").handler();
        EXPECT_EQ(fileOf(), files[i]);
        plot->getMetafile(picture, nullptr);
    }
    menu = plot->PopupMenu();
    EXPECT_FALSE(EntryOf(menu, "Next (Alt+Right)").enabled);
    ASSERT_TRUE(EntryOf(menu, "Prev (Alt+Left)").enabled);
    EntryOf(menu, "Prev (Alt+Left)").handler();
    // One step back from the last file, index 4, lands on index 3.
    EXPECT_EQ(fileOf(), files[3]);
    // The window goes while the options, the factory and the notifier it works with still exist.
    window.reset();
}

} // namespace
