// The analysis tools' dialogs offscreen, alone and through the layout window's Tools menu:
// the region list, the concentration calculator, the compensation editor with preview, the
// file commands' choosers and the batch entries.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker_gate_link.h"
#include "analysis/overlays/concentration.h"
#include "analysis/ui/channel_calibration_form.h"
#include "analysis/ui/conc_calc_form.h"
#include "analysis/overlays/stats_sources.h"
#include "analysis/statistics/calibration.h"
#include "analysis/ui/gate_formula_combo.h"
#include "analysis/ui/main_comp_edit_form.h"
#include "analysis/ui/hist_sub_form.h"
#include "analysis/overlays/hist_subtraction.h"
#include "analysis/overlays/histogram_tool_plot.h"
#include "analysis/overlays/overlay_1d.h"
#include "fcsdata/fcs_file.h"
#include "analysis/ui/parameter_math_form.h"
#include "analysis/parammath/math_manager.h"
#include "analysis/ui/region_form.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "document/class_factory.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/layout_batch_windows.h"
#include "document/ui/layout_tools_menu.h"
#include "document/ui/layout_window.h"
#include "fcsdata/fcs_manager.h"
#include "fcsdata/ui/header_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/format/number_format.h"
#include "platform/ui/color_combo.h"
#include "support/fake_page_roles.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPicture>
#include <QPrinter>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// Runs action on the modal dialog of class D once it is up (queued: call it before the
// command that opens the dialog). Another dialog fails the test and is closed.
template <class D>
void OnNextModal(std::function<void(D &)> action)
{
    // A zero timer fires only once an event loop runs. The next loop to run is the one the
    // dialog's own exec starts, so the action runs nested inside the trigger() call that opens the
    // dialog, and trigger() returns after the dialog has closed. The lambda holds its own copy of
    // the action, because OnNextModal has long returned by then.
    QTimer::singleShot(0, [action] {
        // Null when no modal dialog is up. qobject_cast passes the null on, so both "no dialog"
        // and "wrong dialog" end in the failure branch below.
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<D *>(modal);
        if (!dialog) {
            ADD_FAILURE() << "expected dialog " << D::staticMetaObject.className() << ", found "
                          << (modal ? modal->metaObject()->className() : "none");
            // Closing the foreign dialog ends its nested loop. Without that the test would report
            // its failure and then hang, as nobody else answers the dialog.
            if (modal)
                modal->close();
            return;
        }
        // The action has to end the dialog itself, by a button, accept() or reject(); otherwise
        // the trigger() that opened it does not return.
        action(*dialog);
    });
}

// Flattens the gates to the bytes they are saved as, so that a test can compare the complete
// stored state before and after a command with one equality check instead of gate by gate.
QByteArray GateStream(tgatemanager &gates)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    gates.SaveToStream(b);
    return b.data();
}

// Gate 1 is a rectangle gate without a link, gate 2 a marker gate with one, and there are two
// alias lines of the form name=formula. The tests rely on these numbers and on the order of the
// aliases: row 0 is lymph, row 1 is mono.
void TwoGates(tgatemanager &gates)
{
    gates.CreateRectangleGate(1, 1, 2, false, false, TRect{0, 0, 10, 10}, nullptr);
    gates.CreateMarkerGate(2, 1, nullptr, false, 5, 20);
    // The key and the text given to linkGate name the same place, plot 7 and marker 1; the text is
    // what the dialog shows in its link box.
    TMarkerGateLink key;
    key.PlotID = 7;
    key.MarkerNum = 1;
    gates.linkGate(2, "Histogram 7, marker 1", nullptr, &key);
    gates.gateFormulaAliasList = {"lymph=1", "mono=2"};
}
} // namespace

// ---- the region list alone ---------------------------------------------------------------------

class RegionDialog : public ::testing::Test
{
protected:
    // Adds a third region without a link, so that there is a last row to remove and a number that
    // an alias formula can name. The form gets the manager and the gate list separately: edits go
    // to the form's own copies, read back through Gates(), while the manager serves as the
    // untouched original in the checks.
    RegionDialog()
    {
        TwoGates(gates);
        gates.CreateMarkerGate(3, 1, nullptr, false, 30, 40);
        form.GateManager = &gates;
        form.SetGates(gates.MyGateList);
        form.SetAliases(gates.gateFormulaAliasList);
    }
    // Reads the captions from the list widget and not from the form's gate copies, so a list that
    // was not refreshed after a change is noticed.
    QStringList Listed() const
    {
        QStringList out;
        for (int i = 0; i < form.frmRegionInfo1->lstRegions->count(); ++i)
            out << form.frmRegionInfo1->lstRegions->item(i)->text();
        return out;
    }
    // Takes a row, which counts from 0, while regions are numbered from 1: Select(1) shows region
    // 2.
    void Select(int row) { form.frmRegionInfo1->lstRegions->setCurrentRow(row); }

    // The notifier is not handed to the form, yet it receives the form's messages. It is declared
    // before the form so that it exists when the form is built and is still there when the form is
    // destroyed.
    RecordingNotifier notifier;
    tgatemanager gates;
    TRegionForm2 form;
};

// The form opens on the first region, hence the description of gate 1 before anything is selected.
// Removing row 2 (region 3) leaves rows 0 and 1, so the selection falls back to row 1 and the
// panel has to be refilled from gate 2.
TEST_F(RegionDialog, OkWaitsForAChangeAndRemovingTheLastRegionShowsThePreviousOne)
{
    EXPECT_EQ(form.windowTitle(), "Regions");
    EXPECT_EQ(Listed(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(form.frmRegionInfo1->edtDescription->text(), gates.FindGate(1)->GetDescription());
    EXPECT_FALSE(form.btnOk->isEnabled());
    Select(1);
    EXPECT_FALSE(form.btnOk->isEnabled()) << "looking is no change";
    EXPECT_EQ(form.frmRegionInfo1->edtLink->text(), "Histogram 7, marker 1");
    EXPECT_EQ(form.frmRegionInfo1->edtLink->toolTip(), "Histogram 7, marker 1");
    EXPECT_TRUE(form.frmRegionInfo1->btnUnlink->isEnabled());

    Select(2);
    form.frmRegionInfo1->btnRegionRemove->click();
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_EQ(Listed(), (QStringList{"1", "2"}));
    EXPECT_EQ(form.frmRegionInfo1->lstRegions->currentRow(), 1);
    EXPECT_EQ(form.frmRegionInfo1->edtDescription->text(), gates.FindGate(2)->GetDescription());
    // The removed list carries region numbers and not rows: row 2 was removed, and 3 is recorded.
    EXPECT_EQ(form.RemovedNumbers().Count(), 1);
    EXPECT_EQ(form.RemovedNumbers().GetInt(0), 3);
    EXPECT_EQ(form.Gates().Count(), 2);
    // The layout's own gates are untouched.
    EXPECT_TRUE(gates.GateNumberExists(3));
}

// Selecting another row and coming back refills the panel from the copied gate. An unlink that
// merely cleared the widgets would show its old link again here, so the second pair of checks
// proves that the copy was changed.
TEST_F(RegionDialog, AnUnlinkedRegionShowsNoLinkWhenShownAgain)
{
    Select(1);
    form.frmRegionInfo1->btnUnlink->click();
    EXPECT_TRUE(form.frmRegionInfo1->edtLink->text().isEmpty());
    EXPECT_FALSE(form.frmRegionInfo1->btnUnlink->isEnabled());
    Select(0);
    Select(1);
    EXPECT_TRUE(form.frmRegionInfo1->edtLink->text().isEmpty());
    EXPECT_FALSE(form.frmRegionInfo1->btnUnlink->isEnabled());
    ASSERT_EQ(form.UnlinkNumbers().Count(), 1);
    EXPECT_EQ(form.UnlinkNumbers().GetInt(0), 2);
    EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(RegionDialog, CommentAndColourChangeTheCopies)
{
    Select(0);
    form.frmRegionInfo1->edtComment->setText("T cells");
    // setText() emits textChanged but not textEdited, which Qt sends for typing alone. The form
    // listens for the user's edit, so the signal is sent by hand after the text is in place.
    emit form.frmRegionInfo1->edtComment->textEdited("T cells");
    QComboBox *colors = form.frmRegionInfo1->ccbColor;
    const int red = colors->findText("Red");
    ASSERT_GE(red, 0);
    colors->setCurrentIndex(red);
    // As with the comment box, setCurrentIndex() does not emit activated, which stands for a
    // choice made by the user, so it is sent explicitly.
    emit colors->activated(red);
    EXPECT_EQ(form.Gates().Find(1)->name, "T cells");
    // Colours are stored with red in the lowest byte, so pure red is 0x0000FF. The same order
    // makes 0x00FFFF, red plus green, the Yellow of the colour box test.
    EXPECT_EQ(form.Gates().Find(1)->gatecolor, 0x0000FF);
    EXPECT_TRUE(form.ColourChanged());
    EXPECT_TRUE(gates.FindGate(1)->name.isEmpty());
}

// The box holds at most one entry beyond the fixed ones. Traced: 17 entries at first, 18 after
// 0x123456, still 18 after 0x654321 because the old extra entry is replaced, and 17 again after
// 0x00FFFF, which is found among the standard colours.
TEST_F(RegionDialog, ColourBoxListsTheStandardColoursAndOnlyTheShownRegionsOwn)
{
    TfrmRegionInfo &info = *form.frmRegionInfo1;
    QComboBox *colors = info.ccbColor;
    const int standard = colors->count(); // the sixteen colours and "Custom…"
    EXPECT_EQ(standard, 17);
    info.ShowColor(0x123456);
    EXPECT_EQ(colors->count(), standard + 1);
    EXPECT_EQ(info.SelectedColor(), 0x123456);
    // The next region's own colour takes the place of the previous one's.
    info.ShowColor(0x654321);
    EXPECT_EQ(colors->count(), standard + 1);
    EXPECT_EQ(info.SelectedColor(), 0x654321);
    info.ShowColor(0x00FFFF);
    EXPECT_EQ(colors->count(), standard);
    EXPECT_EQ(colors->currentText(), "Yellow");
}

TEST_F(RegionDialog, AliasEditsAreCheckedBeforeTheyChangeTheLines)
{
    // One edit and its expected outcome. The row and text go to the name edit when name is true
    // and to the formula edit when it is false; lines is the complete alias list afterwards, which
    // equals the starting list for a refused edit.
    struct Case
    {
        const char *what;
        int row;
        bool name;
        QString text;
        bool accepted;
        QStringList lines;
        // Three readings: empty means that no message may appear, "*" that some message must
        // appear whatever its wording, and any other text that exactly this one message appears.
        QString message;
    };
    const QStringList start = {"lymph=1", "mono=2"};
    // The first case shows that names are compared without regard to case: LYMPH for row 1
    // collides with lymph in row 0. An empty name and one with an equals sign are refused
    // silently; the latter would make the name=formula line ambiguous, since "a=b=1" can be split
    // in two places.
    const Case cases[] = {
        {"duplicate name", 1, true, "LYMPH", false, start, "The name LYMPH is already being used as an alias."},
        {"empty name", 0, true, "  ", false, start, {}},
        {"name with =", 0, true, "a=b", false, start, {}},
        {"rename keeps the formula", 0, true, "lymphs", true, {"lymphs=1", "mono=2"}, {}},
        {"valid formula", 1, false, "1 A 2", true, {"lymph=1", "mono=1 A 2"}, {}},
        {"invalid formula", 1, false, "1 A (", false, start, "*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The list and the recorded messages are reset for each case, so an accepted edit does not
        // leak into the next one and the cases can be reordered freely.
        form.SetAliases(start);
        notifier.messages.clear();
        // The return value tells whether the edit was taken. It is checked apart from the lines,
        // as a refused edit has to both return false and leave the list alone.
        const bool accepted = c.name ? form.EndAliasNameEdit(c.row, c.text) : form.EndAliasFormulaEdit(c.row, c.text);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(form.Aliases(), c.lines);
        if (c.message == "*")
            EXPECT_FALSE(notifier.messages.isEmpty());
        else if (!c.message.isEmpty())
            EXPECT_EQ(notifier.Texts(), QStringList{c.message});
        else
            EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("\n").toStdString();
    }
}

// The grid can be ahead of the alias list: the added row is visible at once, but it joins the list
// when one of its edits is accepted. A formula entered first is therefore stored under the
// placeholder name, giving "New alias=3".
TEST_F(RegionDialog, AFreshAliasRowTakesAFormulaUnderTheNameItShows)
{
    form.btnAliasAdd->click();
    ASSERT_EQ(form.grdAliases->rowCount(), 3);
    EXPECT_EQ(form.grdAliases->item(2, 0)->text(), "New alias");
    EXPECT_EQ(form.Aliases(), (QStringList{"lymph=1", "mono=2"})) << "nothing until an edit ends";
    EXPECT_TRUE(form.EndAliasFormulaEdit(2, "3"));
    EXPECT_EQ(form.Aliases(), (QStringList{"lymph=1", "mono=2", "New alias=3"}));
    // A second fresh row of that name is the duplicate.
    form.btnAliasAdd->click();
    // The new row is number 3 because the first fresh row has become a real alias in row 2. The
    // placeholder name is checked like a typed one, so even a valid formula is refused while the
    // name is taken.
    EXPECT_FALSE(form.EndAliasFormulaEdit(3, "1"));
    EXPECT_EQ(notifier.Texts(), QStringList{"The name New alias is already being used as an alias."});
}

TEST_F(RegionDialog, RemovingAnAliasAsksFirst)
{
    // Removal works on the grid's current cell, so a row has to be made current before the button
    // is clicked.
    form.grdAliases->setCurrentCell(0, 0);
    form.btnAliasRemove->click();
    EXPECT_EQ(form.grdAliases->rowCount(), 2) << "answered No";
    EXPECT_EQ(notifier.Texts(), QStringList{"Are you sure you wish to remove the selected alias?"});
    // With no answer queued the notifier replies No, which is why the first click kept both rows.
    // This Yes has to be queued before the second click, since the question is answered while
    // click() is still running.
    notifier.answers.push_back(INotifier::Answer::Yes);
    form.btnAliasRemove->click();
    EXPECT_EQ(form.grdAliases->rowCount(), 1);
    EXPECT_EQ(form.Aliases(), QStringList{"mono=2"});
}

// The missing manager is reported by an exception before a dialog opens; an opened dialog would
// block the test, as no OnNextModal is queued here. FAIL() is reached when Execute() returns
// normally.
TEST_F(RegionDialog, ExecuteNeedsAGateManager)
{
    TRegionForm2 bare;
    try {
        bare.Execute();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "GateMangaer was not set before regionForm.execute was invoked");
    }
}

// ---- through the layout window -------------------------------------------------------------------

class ToolsWindow : public ::testing::Test
{
protected:
    // The order matters: the classes have to be in the factory before the window is built with it,
    // and the options are filled in before the document receives their address. The options file
    // name points into the temporary folder, so nothing that saves them reaches a real settings
    // file.
    ToolsWindow()
    {
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        options.SetDefaults();
        options.FileName = QDir(folder.path()).filePath("user.cfg");
        window = std::make_unique<TLayoutWindow>(&factory);
        doc().SetUserOptions(&options);
        window->resize(900, 700);
    }
    // The window and its document hold the addresses of the factory and the options, so they have
    // to go first. Resetting here, in the destructor body, happens before any member of this class
    // is destroyed.
    ~ToolsWindow() override { window.reset(); }

    tnewchild &doc() { return window->Document(); }
    tgatemanager &Gates() { return *doc().GetGateManager(); }
    // Finds a menu command by its action name, not by the caption the user sees, so a change of
    // caption does not affect the tests that call it.
    QAction &Entry(const char *name)
    {
        QAction *action = window->Action(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return *action;
    }
    QString Path(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // Writes a small file of two parameters and four events and returns its path. The start and
    // end arguments become the acquisition times from which the concentration dialog takes the
    // duration; the number of events enters the bead calculation as well.
    QString DataFile(const QString &name, const QString &start, const QString &end)
    {
        return FcsFixtureBuilder()
            .Parameter(16, "1024")
            .Parameter(16, "1024")
            .Keyword("$BTIM", start)
            .Keyword("$ETIM", end)
            .Events({{1, 2}, {3, 4}, {5, 6}, {7, 8}})
            .WriteTo(Path(name));
    }

    // The notifier and the chooser are not passed to the window, but its dialogs use them. Both
    // stand before the window so that they are in place while it is built and until it is gone;
    // keep the window as the last member.
    RecordingNotifier notifier;
    ScriptedFileChooser chooser;
    QTemporaryDir folder;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
};

// The top level is compared as one list, so both the order of the captions and the place of the
// separator are fixed. The second part asks for commands by action name, which also reaches those
// that are not at the top level.
TEST_F(ToolsWindow, ToolsMenuListsTheCommandsAndDisablesThoseWithoutTheirDialog)
{
    QMenu *tools = window->ToolsMenu();
    ASSERT_NE(tools, nullptr);
    QStringList top;
    for (QAction *a : tools->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(top, (QStringList{"Regions", "Parameter Math", "Parameter Labels", "-", "Concentration Calculator",
                                "Histogram Subtraction", "Batch Processing", "Batch Export", "Channel Calibration",
                                "Compensation"}));
    for (const char *enabled : {"mniRegionList", "mniToolsMathSingle", "mniToolsMathSequenceSetup", "mniRegionImport", "mniRegionExport", "mniToolsMathRunTop",
                                "mniToolsMathRunAll", "mniToolsMathImportSeq", "mniToolsMathExportSeq",
                                "mniModifyLabels", "mniLoadLabels", "mniSaveLabels", "mniConcCalc", "mniHistSub", "mniChannelCalib",
                                "mniCompensationInfo", "mniSaveCompensation", "mniLoadCompensation", "mniFcsHeader"})
        EXPECT_TRUE(Entry(enabled).isEnabled()) << enabled;
    // No batch windows registered: their entries stay disabled.
    for (const char *disabled : {"Wizard1", "mniBatchTracking", "SingleWindow1", "mniBatchExport"})
        EXPECT_FALSE(Entry(disabled).isEnabled()) << disabled;
}

// Exports the gates, deletes one, imports the same file and expects the original bytes back. The
// direct deleteGate call and the export leave no undo step, so the count of 1 belongs to the
// import alone.
TEST_F(ToolsWindow, RegionFilesGoThroughTheChooserWithTheirFilters)
{
    TwoGates(Gates());
    const QByteArray before = GateStream(Gates());
    // The answer has to be queued before the command is triggered, because the chooser is asked in
    // the middle of trigger().
    chooser.Answer({Path("r.fmr")});
    Entry("mniRegionExport").trigger();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Filter, "Region File (*.fmr)|*.fmr|All files (*.*)|*.*");
    EXPECT_TRUE(chooser.requests[0].OverwritePrompt);
    EXPECT_EQ(chooser.requests[0].Mode, TFileChooserRequest::TMode::Save);

    Gates().deleteGate(1, nullptr);
    chooser.Answer({Path("r.fmr")});
    Entry("mniRegionImport").trigger();
    ASSERT_EQ(chooser.requests.size(), 2);
    EXPECT_EQ(chooser.requests[1].Title, "Select a Region File");
    EXPECT_EQ(chooser.requests[1].Filter, "Region File (*.fmr)|*.fmr|All Files (*.*)|*.*");
    EXPECT_EQ(chooser.requests[1].DefaultExt, "fmr");
    EXPECT_EQ(GateStream(Gates()), before);
    EXPECT_EQ(doc().GetUndoManager()->Count(), 1);

    // Cancel in the chooser does nothing.
    Entry("mniRegionImport").trigger();
    // No answer was queued for this request, which counts as a cancel, so the count stays at the
    // one step of the earlier import.
    EXPECT_EQ(doc().GetUndoManager()->Count(), 1);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("\n").toStdString();
}

TEST_F(ToolsWindow, RegionInfoOkAfterOneAliasChangeIsOneStepAndTwoNotices)
{
    TwoGates(Gates());
    // The broadcast list may already hold entries from building the window, and it grows. The test
    // remembers its length and addresses the new entries from there: the gate notice at that index
    // and the alias notice at the next.
    const int notices = doc().BroadcastList().Count();
    OnNextModal<TRegionForm2>([](TRegionForm2 &form) {
        // Page 1 of the dialog is the alias page.
        form.pages->setCurrentIndex(1);
        EXPECT_TRUE(form.EndAliasFormulaEdit(1, "2 O 1"));
        EXPECT_TRUE(form.btnOk->isEnabled());
        form.btnOk->click();
    });
    Entry("mniRegionList").trigger();
    EXPECT_EQ(doc().GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc().GetUndoManager()->GetUndoCaption(), "Region List Change");
    ASSERT_EQ(doc().BroadcastList().Count(), notices + 2);
    EXPECT_EQ(doc().BroadcastList().GetItem(notices)->Kind, tBroadcastMsg::kGateChanged);
    // static_cast does not check the type, so the message kind is asserted before Names is read
    // through the cast pointer.
    auto *aliases = static_cast<tAliasChangedMsg *>(doc().BroadcastList().GetItem(notices + 1));
    ASSERT_EQ(aliases->Kind, tBroadcastMsg::kAliasChanged);
    // Names lists the alias whose formula changed and leaves out lymph, which was not edited.
    EXPECT_EQ(aliases->Names, QStringList{"mono"});
    EXPECT_EQ(Gates().gateFormulaAliasList, (QStringList{"lymph=1", "mono=2 O 1"}));
}

// Makes three kinds of edit, a removal, an unlink and an alias rename, before cancelling. The byte
// comparison covers all of them at once, and the notice count shows that no listener was told of a
// change that did not happen.
TEST_F(ToolsWindow, RegionInfoCancelRecordsNothingAndLeavesTheGatesAsTheyWere)
{
    TwoGates(Gates());
    const QByteArray before = GateStream(Gates());
    const int notices = doc().BroadcastList().Count();
    OnNextModal<TRegionForm2>([](TRegionForm2 &form) {
        form.frmRegionInfo1->btnRegionRemove->click();
        form.frmRegionInfo1->btnUnlink->click();
        form.EndAliasNameEdit(0, "renamed");
        form.btnCancel->click();
    });
    Entry("mniRegionList").trigger();
    EXPECT_EQ(doc().GetUndoManager()->Count(), 0);
    EXPECT_EQ(GateStream(Gates()), before);
    EXPECT_EQ(doc().BroadcastList().Count(), notices);
}

// Checks the dialog against numbers that can be worked out by hand and against TConcItem, the
// calculation class, fed with the same inputs. The times 10:00:00 and 10:02:30 give the 0 hours, 2
// minutes and 30 seconds of the duration boxes.
TEST_F(ToolsWindow, ConcentrationDialogShowsTheTimesAndComputesByBeads)
{
    Tfcs *file = doc().FcsFiles().OpenFcs(DataFile("a.fcs", "10:00:00", "10:02:30"), 0);
    ASSERT_NE(file, nullptr);
    TConcCalcForm2 form;
    form.GateManager = &Gates();
    form.UserOptions = &options;
    form.SetFcsList({file});
    form.FileChanged();
    EXPECT_EQ(form.edtStartTime->text(), "10:00:00");
    EXPECT_EQ(form.edtEndTime->text(), "10:02:30");
    EXPECT_EQ(form.nedHours->value(), 0);
    EXPECT_EQ(form.nedMinutes->value(), 2);
    EXPECT_EQ(form.nedSeconds->value(), 30);

    // Every event is a bead here: 4 beads at 3 per ml.
    form.rbIndBeads->setChecked(true);
    // The volume is beads divided by bead concentration: 4 / 3 = 1.3333333 ml. The concentration
    // is events divided by volume, 4 / 1.3333333 = 3.0, which equals the bead concentration
    // because no gate separates beads from the other events.
    form.edtIndBeadConc->setText("3");
    form.Calculate();
    TConcItem direct;
    direct.SetFcs(file);
    direct.SetGateManager(&Gates());
    direct.SetUserOptions(&options);
    direct.SetGatestrToAnalyze("");
    direct.SetConcType(csbeads);
    direct.SetBeadGatestr("");
    direct.SetBeadConc(3);
    direct.myrefresh();
    // The format prints at least one and at most seven decimals, which explains both "1.3333333"
    // and the trailing zero of "3.0".
    EXPECT_EQ(form.edtVolume->text(), FormatFloat("###0.0######", direct.Volume));
    EXPECT_EQ(form.edtVolume->text(), "1.3333333");
    EXPECT_EQ(form.edtConcentration->text(), "3.0");

    form.rbIndTime->setChecked(true);
    // The flow rate counts per minute: 2.5 minutes at 0.5 give the volume of 1.25. The duration is
    // still the one that FileChanged() took from the file.
    form.edtIndFlowRate->setText("0.5");
    form.Calculate();
    EXPECT_EQ(form.edtVolume->text(), "1.25");

    TConcCalcForm2 empty;
    empty.GateManager = &Gates();
    empty.SetFcsList({});
    empty.Calculate();
    // This is the complete list of messages of the test, so it also shows that the two
    // calculations above ran without a complaint.
    EXPECT_EQ(notifier.Texts(), QStringList{"Please choose a file to analyze"});
}

// The end time is earlier in the day than the start, so it is taken as belonging to the next day:
// one minute up to midnight and one and a half after it make 2 minutes 30 seconds, not a negative
// duration.
TEST_F(ToolsWindow, ConcentrationTimesOverMidnightEndTheNextDay)
{
    Tfcs *file = doc().FcsFiles().OpenFcs(DataFile("night.fcs", "23:59:00", "00:01:30"), 0);
    ASSERT_NE(file, nullptr);
    TConcCalcForm2 form;
    form.GateManager = &Gates();
    form.SetFcsList({file});
    form.FileChanged();
    EXPECT_EQ(form.nedHours->value(), 0);
    EXPECT_EQ(form.nedMinutes->value(), 2);
    EXPECT_EQ(form.nedSeconds->value(), 30);
}

// The dialog runs twice on the same document: first the choice of beads is cancelled and the
// document keeps its flow setting, then it is confirmed. The starting values are written straight
// to the document, so the first run also proves that the dialog loads them.
TEST_F(ToolsWindow, ConcentrationSettingsChangeOnlyOnOk)
{
    doc().GetConcentrationData()->concType = csflow;
    doc().GetConcentrationData()->flowRate = 2;
    OnNextModal<TConcCalcForm2>([](TConcCalcForm2 &form) {
        EXPECT_TRUE(form.rbTime->isChecked());
        EXPECT_EQ(form.edtFlowRate->text(), "2");
        form.rbBeads->setChecked(true);
        form.edtBeadConc->setText("1000");
        form.btnCancel->click();
    });
    Entry("mniConcCalc").trigger();
    EXPECT_EQ(doc().GetConcentrationData()->concType, csflow);

    OnNextModal<TConcCalcForm2>([this](TConcCalcForm2 &form) {
        form.rbBeads->setChecked(true);
        form.comBeadGate->setEditText("1");
        // A concentration that is no number keeps the dialog open.
        form.edtBeadConc->setText("many");
        // The first OK meets the text "many": one message appears and the dialog stays. With a
        // number in the box, the second OK closes it and ends the nested loop.
        form.btnOk->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(notifier.messages.size(), 1);
        form.edtBeadConc->setText("1000");
        form.btnOk->click();
    });
    Entry("mniConcCalc").trigger();
    EXPECT_EQ(doc().GetConcentrationData()->concType, csbeads);
    EXPECT_EQ(doc().GetConcentrationData()->beadConc, 1000);
    EXPECT_EQ(doc().GetConcentrationData()->beadGatestr, "1");
    // Switching to beads does not wipe the value of the other method; the flow rate of 2 is kept
    // for a later switch back.
    EXPECT_EQ(doc().GetConcentrationData()->flowRate, 2);
}

// Gives the document two compensation sets that differ in their description, so a test can tell
// which one is left after a deletion.
class ToolsCompensation : public ToolsWindow
{
protected:
    ToolsCompensation()
    {
        for (const char *desc : {"First", "Second"}) {
            tCompensation set;
            set.SetDesc(desc);
            set.SetItem(TTargetParm(2), TSourceParm(1), 0.25, true);
            doc().GetCompensationManager()->AddComp(set);
        }
        // The snapshot is taken after both sets were added, because adding a set gives it its ID
        // and SameAsBefore() compares IDs as well.
        before.Assign(*doc().GetCompensationManager());
    }
    // Compares position by position, including the IDs. Sets that were restored with equal
    // contents but under new IDs would count as changed, and whatever refers to a set by its ID
    // would lose it.
    bool SameAsBefore()
    {
        const tCompensationManager &now = *doc().GetCompensationManager();
        // Checked first so that the loop index is valid for both managers.
        if (now.Count() != before.Count())
            return false;
        for (int i = 0; i < now.Count(); ++i)
            if (!now.GetComp(i)->SameAs(*before.GetComp(i)) || now.GetComp(i)->ID() != before.GetComp(i)->ID())
                return false;
        return true;
    }
    tCompensationManager before;
};

// Preview writes the edited sets into the document while the dialog is still open, so cancelling
// has to put the old ones back actively. The check between the two clicks proves that there was
// something to put back.
TEST_F(ToolsCompensation, PreviewThenCancelLeavesEverySetAndNoUndo)
{
    OnNextModal<TMainCompEditForm>([this](TMainCompEditForm &form) {
        form.frmList->SetSelectedIndex(0);
        form.actDelete->trigger();
        form.actPreview->trigger();
        EXPECT_EQ(doc().GetCompensationManager()->Count(), 1) << "the preview is in effect";
        form.btnCancel->click();
    });
    Entry("mniCompensationInfo").trigger();
    EXPECT_TRUE(SameAsBefore());
    EXPECT_EQ(doc().GetUndoManager()->Count(), 0);
}

// By the time OK is clicked, the preview has already changed the document. The undo step therefore
// has to hold the sets from before the dialog opened; a step taken at the moment of OK would undo
// to the previewed state with one set.
TEST_F(ToolsCompensation, PreviewThenOkIsOneStepThatUndoesToTheStateBeforeTheDialog)
{
    OnNextModal<TMainCompEditForm>([](TMainCompEditForm &form) {
        form.frmList->SetSelectedIndex(0);
        form.actDelete->trigger();
        form.actPreview->trigger();
        form.btnOK->click();
    });
    Entry("mniCompensationInfo").trigger();
    ASSERT_EQ(doc().GetCompensationManager()->Count(), 1);
    EXPECT_EQ(doc().GetCompensationManager()->GetComp(0)->Desc(), "Second");
    ASSERT_EQ(doc().GetUndoManager()->Count(), 1);
    doc().GetUndoManager()->Undo();
    EXPECT_TRUE(SameAsBefore());
}

// The setup function accepts a general dialog pointer and finds out at run time whether it is the
// compensation editor. A plain QDialog is refused with an exception.
TEST_F(ToolsCompensation, SetupRefusesAnotherForm)
{
    QDialog other;
    try {
        setupCompensationManagerForm(doc(), &other, before);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid form passed to Tnewchild.setupCompensationManagerForm");
    }
}

// ---- batch entries -------------------------------------------------------------------------------

class FakeBatchWindows final : public ILayoutBatchWindows
{
public:
    // Installs itself as the program-wide provider of the batch windows and remembers the one it
    // replaced; the destructor puts that one back. Without the restore, later tests would see
    // batch entries enabled and calls would go to a destroyed object. Several of these have to be
    // destroyed in reverse order of creation.
    FakeBatchWindows() : m_previous(SetLayoutBatchWindows(this)) {}
    ~FakeBatchWindows() override { SetLayoutBatchWindows(m_previous); }

    // Offers setup and tracking but not export, so the menu has to ask about each window
    // separately.
    bool Offers(TWindow window) const override { return window != TWindow::Export; }
    // Plays a user who sets the increment to 5, asks for an immediate run and confirms. The
    // positions it was called with are kept for the test; the settings and the run flag go back
    // through the reference parameters.
    bool ExecuteSetup(QWidget *, tnewchild &, int first, int last, int count, TBatchTrackColl &,
                      TBatchProcessItem &settings, bool &runNow) override
    {
        positions = {first, last, count};
        settings.increment = 5;
        runNow = true;
        return true;
    }
    // Returns at once and keeps the callback, as a window that stays open beside the layout would.
    // The test calls it later to play the closing of that window.
    bool ShowTracking(QWidget *, tnewchild &, const TBatchTrackColl &, TTrackingDone done) override
    {
        trackingDone = std::move(done);
        return true;
    }
    // Logging the increment shows that the run receives the settings the setup has just changed,
    // and the length of the list shows how many runs were started.
    void StartRun(QWidget *, tnewchild &, const TBatchProcessItem &settings) override
    {
        runs.append(settings.increment);
    }

    QList<int> positions;
    QList<int> runs;
    TTrackingDone trackingDone;

private:
    ILayoutBatchWindows *m_previous;
};

TEST_F(ToolsWindow, BatchSetupAnsweredWithRunNowIsOneStepAndOneRun)
{
    FakeBatchWindows windows;
    Tfcs *file = doc().FcsFiles().OpenFcs(DataFile("a.fcs", "10:00:00", "10:01:00"), 0);
    ASSERT_NE(file, nullptr);
    // The plotted file is put second, so its position differs from the default 0. Positions count
    // from 0: first and last are both 1 out of 2 files, which is the {1, 1, 2} expected below.
    doc().SetFileList({Path("other.fcs"), file->FileName});
    auto plot = std::make_unique<FakeFileObject>(ct_Plot1dFcs);
    plot->files = {file};
    auto container = std::make_unique<TOnSlideContainer>(&doc());
    container->SetClassFactory(&factory);
    container->SetNewChild(&doc());
    plot->SetInternalID(doc().GetInternalIdManager()->NextID());
    plot->SetBounds(TRect{0, 0, 40, 40});
    // From here the container owns the plot and the local pointer is empty, so the ID and bounds
    // had to be set beforehand.
    container->SetContainee(std::move(plot));
    TOnSlideContainer &added = *doc().AdoptContainer(std::move(container));
    // Places the container on the current slide; the setup command looks there for the file in
    // use.
    added.SetParentSlide(doc().Slides().GetCurrentSlide());

    // Sends the signal by hand, as the menu is not really opened. The fixture built the window
    // before the fake batch windows were registered, so the entries are still disabled until this
    // refresh asks the provider again.
    window->ToolsMenu()->aboutToShow();
    ASSERT_TRUE(Entry("SingleWindow1").isEnabled());
    Entry("SingleWindow1").trigger();
    EXPECT_EQ(windows.positions, (QList<int>{1, 1, 2}));
    ASSERT_EQ(doc().GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc().GetUndoManager()->GetUndoCaption(), "Batch process configuration change");
    EXPECT_EQ(windows.runs, QList<int>{5});
    EXPECT_EQ(doc().BatchSettings().increment, 5);
}

// The disabled state has to survive a further opening of the menu, which refreshes the entries
// from what the provider offers. The entry comes back when the callback reports the end, and the
// confirmed result is recorded as one undo step.
TEST_F(ToolsWindow, TrackingEntryIsDisabledWhileItsWindowIsOpen)
{
    FakeBatchWindows windows;
    window->ToolsMenu()->aboutToShow();
    ASSERT_TRUE(Entry("mniBatchTracking").isEnabled());
    Entry("mniBatchTracking").trigger();
    EXPECT_FALSE(Entry("mniBatchTracking").isEnabled());
    window->ToolsMenu()->aboutToShow();
    EXPECT_FALSE(Entry("mniBatchTracking").isEnabled());
    ASSERT_TRUE(windows.trackingDone);
    TBatchTrackColl edited;
    // The first argument confirms the edit, and the collection is the result the tracking window
    // hands back.
    windows.trackingDone(true, edited);
    EXPECT_TRUE(Entry("mniBatchTracking").isEnabled());
    EXPECT_EQ(doc().GetUndoManager()->Count(), 1);
}

// ---- parameter math ------------------------------------------------------------------------------

class ToolsMath : public ToolsWindow
{
protected:
    // A list-mode file of six parameters.
    Tfcs *SixParameters()
    {
        FcsFixtureBuilder builder;
        for (int i = 0; i < 6; ++i)
            builder.Parameter(16, "1024");
        // Two events are enough here: the math tests look at the number of parameters, which goes
        // from 6 to 7 when a formula adds one.
        const QString path = builder.Events({{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}}).WriteTo(Path("six.fcs"));
        return doc().FcsFiles().OpenFcs(path, 0);
    }
    // A plot of the file on the current page, so that it is the current data file.
    void Plot(Tfcs *file)
    {
        auto plot = std::make_unique<FakeFileObject>(ct_Plot1dFcs);
        // The fake takes the file directly, with no overlay behind it. The file still belongs to
        // the document's file manager, so the pointer is not owned here.
        plot->files = {file};
        auto container = std::make_unique<TOnSlideContainer>(&doc());
        container->SetClassFactory(&factory);
        container->SetNewChild(&doc());
        plot->SetInternalID(doc().GetInternalIdManager()->NextID());
        plot->SetBounds(TRect{0, 0, 40, 40});
        container->SetContainee(std::move(plot));
        TOnSlideContainer &added = *doc().AdoptContainer(std::move(container));
        added.SetParentSlide(doc().Slides().GetCurrentSlide());
    }
    // Replaces the document's math sequence by one item that is given as formula text. It goes
    // straight to the math manager and records no undo step, so the undo counts in the tests
    // belong to the dialog.
    void Sequence(const QString &formula)
    {
        TMathItemCollection list;
        TMathItem &item = list.Add();
        item.useFormulaStrings = true;
        item.SetformulaStrings({formula});
        item.newParmName = "derived";
        doc().GetMathManager()->SetmathList(list);
    }
};

// No file is opened, so New can add nothing: the message appears, and OK stays disabled because
// the sequence is unchanged.
TEST_F(ToolsMath, NewWithoutADataFileSaysSo)
{
    OnNextModal<Tmathformulaform>([](Tmathformulaform &form) {
        form.btnNew->click();
        EXPECT_FALSE(form.btnOk->isEnabled());
        form.btnCancel->click();
    });
    Entry("mniToolsMathSequenceSetup").trigger();
    EXPECT_EQ(notifier.Texts(), QStringList{"Must have an FCS file open before formula can be added"});
}

TEST_F(ToolsMath, ItemDialogKeepsRegionAndCompensationAndReadsTheConstantBack)
{
    Tfcs *file = SixParameters();
    ASSERT_NE(file, nullptr);
    tCompensationManager sets;
    tCompensation a, b;
    a.SetDesc("first");
    b.SetDesc("second");
    sets.AddComp(a);
    // AddComp returns the ID of the added set. Items refer to a set by this ID and not by its
    // place in the list.
    const int32_t second = sets.AddComp(b);

    TParameterMathForm form;
    form.GateManager = &Gates();
    form.UserOptions = &options;
    form.SetFcs(*file);
    form.SetCompensationManager(&sets);
    EXPECT_EQ(form.cmbComp->currentText(), "None");
    // Seven entries are six parameters and one more. In the second input box the extra entry is
    // "Constant", at index 6 behind the parameters at 0 to 5.
    EXPECT_EQ(form.comOutputParam->count(), 7);
    EXPECT_EQ(form.comSecondInputParam->itemText(6), "Constant");
    TMathItem item;
    item.parm1 = 3;
    // A second parameter of 0 selects the constant. The constant itself is 0 as well, to show that
    // it is loaded as "0" and not mistaken for an unset value.
    item.parm2 = 0;
    item.constvalue = 0;
    item.outputparm = 2;
    item.region = "1";
    item.UseComp = second;
    form.LoadItem(item);
    EXPECT_EQ(form.edtConstant->text(), "0");
    // The form is not shown in this test, so isVisible() would be false for all its widgets.
    // isVisibleTo() asks whether the box would be seen if the form were.
    EXPECT_TRUE(form.edtConstant->isVisibleTo(&form));
    EXPECT_EQ(form.comGateFormula->currentText(), "1");
    EXPECT_EQ(form.cmbComp->currentText(), "second");
    // accept() is called without running the dialog. It reads the boxes back into the item, so the
    // checks below prove the full way from item to widgets and back.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Item().region, "1");
    EXPECT_EQ(form.Item().UseComp, second);
    EXPECT_EQ(form.Item().constvalue, 0.0f);
    EXPECT_EQ(form.Item().parm2, 0);
    EXPECT_EQ(form.Item().parm1, 3);
    EXPECT_EQ(form.Item().outputparm, 2);

    // A constant that is no number keeps the dialog open.
    TParameterMathForm other;
    other.GateManager = &Gates();
    other.UserOptions = &options;
    other.SetFcs(*file);
    other.LoadItem(item);
    other.edtConstant->setText("abc");
    // Fixes the starting result, so the check after accept() shows that the refused input did not
    // set it to Accepted.
    other.setResult(QDialog::Rejected);
    notifier.messages.clear();
    other.accept();
    EXPECT_NE(other.result(), QDialog::Accepted);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].text.contains("abc"));
}

// Parameters 9 and 8 do not exist in a file of six, so both boxes stand at index -1. accept() has
// to treat that as "not chosen" and keep the loaded numbers; storing the empty choice would
// silently change the item.
TEST_F(ToolsMath, ParameterTheFileLacksLeavesItsBoxOnNoEntryAndKeepsTheValue)
{
    Tfcs *file = SixParameters();
    TParameterMathForm form;
    form.GateManager = &Gates();
    form.UserOptions = &options;
    form.SetFcs(*file);
    TMathItem item;
    item.parm1 = 9;
    item.parm2 = 8;
    form.LoadItem(item);
    EXPECT_EQ(form.comFirstInputParam->currentIndex(), -1);
    EXPECT_EQ(form.comSecondInputParam->currentIndex(), -1);
    form.accept();
    EXPECT_EQ(form.Item().parm1, 9);
    EXPECT_EQ(form.Item().parm2, 8);
}

// P9 asks for a ninth parameter of a six-parameter file. The error is shown while the dialog stays
// open, and neither the file nor the undo list is touched, so the failure has to come before the
// first change.
TEST_F(ToolsMath, PerformOfAFormulaTheFileCannotTakeShowsItAndPushesNothing)
{
    Tfcs *file = SixParameters();
    ASSERT_NE(file, nullptr);
    Plot(file);
    Sequence("P9 + 1");
    OnNextModal<Tmathformulaform>([](Tmathformulaform &form) {
        // Perform and Delete work on the current row, which has to be set first.
        form.formlistbox->setCurrentRow(0);
        form.btnPerform->click();
        form.btnCancel->click();
    });
    Entry("mniToolsMathSequenceSetup").trigger();
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].text.startsWith("Math formula parameter exceeds the number of parameters in "));
    EXPECT_EQ(doc().GetUndoManager()->Count(), 0);
    EXPECT_EQ(file->ParamCount, 6);
}

// Perform acts on the file at once and is its own undo step, while edits of the sequence wait for
// OK. Cancel therefore drops the deletion, leaving one item, but the derived parameter stays and
// the count remains 7.
TEST_F(ToolsMath, CancelAfterPerformKeepsTheSequenceAndThePerformedChange)
{
    Tfcs *file = SixParameters();
    ASSERT_NE(file, nullptr);
    Plot(file);
    Sequence("P1 + P2");
    OnNextModal<Tmathformulaform>([](Tmathformulaform &form) {
        form.formlistbox->setCurrentRow(0);
        form.btnPerform->click();
        form.btnDelete->click();
        EXPECT_EQ(form.formlistbox->count(), 0);
        form.btnCancel->click();
    });
    Entry("mniToolsMathSequenceSetup").trigger();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("\n").toStdString();
    EXPECT_EQ(doc().GetMathManager()->mathList().Count(), 1);
    EXPECT_EQ(file->ParamCount, 7);
    ASSERT_EQ(doc().GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc().GetUndoManager()->GetUndoCaption(), "Parameter change");

    // OK takes the edited sequence as one step.
    OnNextModal<Tmathformulaform>([](Tmathformulaform &form) {
        form.formlistbox->setCurrentRow(0);
        form.btnDelete->click();
        form.btnOk->click();
    });
    Entry("mniToolsMathSequenceSetup").trigger();
    EXPECT_EQ(doc().GetMathManager()->mathList().Count(), 0);
    EXPECT_EQ(doc().GetUndoManager()->GetUndoCaption(), "Parameter math sequence change");
}

// ---- histogram subtraction -----------------------------------------------------------------------

class FakeHistogramTool final : public QObject, public IHistogramToolPlot
{
public:
    explicit FakeHistogramTool(QString name) : m_name(std::move(name)) {}
    QString GetIdentifierText() const override { return m_name; }
    QPicture HistogramPicture() override { return {}; }
    // Keeps the overlay instead of drawing it, so the test can count what arrives and compare its
    // data. Ownership passes to this object.
    void AddOvertonOverlayWithUndo(std::unique_ptr<T1DOvertonOverlay> overlay) override
    {
        added.push_back(std::move(overlay));
    }
    std::vector<std::unique_ptr<T1DOvertonOverlay>> added;

private:
    QString m_name;
};

class HistSubDialog : public ::testing::Test
{
protected:
    // Loads two recorded data files from the test data folder, the first used as control and the
    // second as sample. EXPECT is used because the ASSERT macros contain a return and cannot stand
    // in a constructor.
    HistSubDialog()
    {
        for (const char *name : {"060909.001", "060909.002"}) {
            auto file = std::make_unique<Tfcs>();
            EXPECT_TRUE(file->LoadFromFile(QStringLiteral(CQ_TESTDATA_DIR "/fcs/controls/") + name, false));
            files.push_back(std::move(file));
        }
    }
    // Lends plain pointers for the form's file list; the files stay owned by the fixture.
    std::vector<Tfcs *> Files() const
    {
        std::vector<Tfcs *> list;
        for (const auto &f : files)
            list.push_back(f.get());
        return list;
    }

    RecordingNotifier notifier;
    tgatemanager gates;
    std::vector<std::unique_ptr<Tfcs>> files;
    FakeHistogramTool plot{"3 - Histogram - 060909.002(FL1-H)"};
    // Declared last and so destroyed first, while the files, the gates and the plot it points to
    // are still alive.
    THistSubForm2 form;
};

// Runs the same inputs through the dialog and through THistSubItem and compares the results as
// text, so no numbers from the data files are written down here. Fill() preselects the first file
// as control and the second as sample.
TEST_F(HistSubDialog, ResultsEqualTheModelsAndTheOvertonGoesOntoTheChosenPlot)
{
    form.SetFcsList(Files());
    form.SetGateManager(&gates);
    form.SetPlotList({&plot});
    form.Fill();
    EXPECT_EQ(form.comCtrlFile->currentIndex(), 0);
    EXPECT_EQ(form.comSampFile->currentIndex(), 1);
    EXPECT_EQ(form.comCtrlParm->count(), files[0]->ParamCount);
    EXPECT_EQ(form.comOvertonOnHist->currentText(), "None");
    ASSERT_EQ(form.comOvertonOnHist->count(), 2);
    // Boxes count from 0 and parameters from 1, so index 2 is parameter 3 in the direct
    // calculation below.
    form.comCtrlParm->setCurrentIndex(2);
    form.comSampParm->setCurrentIndex(2);
    form.nedPercentInput->setValue(2);
    // Entry 0 is "None" and entry 1 the single plot that was passed in, so the overlay goes to
    // that plot.
    form.comOvertonOnHist->setCurrentIndex(1);
    form.btnCalcClick();
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("\n").toStdString();

    THistSubItem direct;
    direct.SetControlFcs(files[0].get());
    direct.SetControlParm(3);
    direct.SetGateStr("");
    direct.SetSampleFcs(files[1].get());
    direct.SetSampleParm(3);
    direct.SetSampleGateStr("");
    direct.SetPercentToCalc(2);
    direct.SetGateManager(&gates);
    direct.myrefresh();
    // Repeats the dialog's display form, two decimals and a percent sign, so 12.5 would read
    // "12.50%".
    const auto percent = [](double v) { return FormatFloat("0.00", v) + "%"; };
    EXPECT_EQ(form.nedChanByChan->text(), percent(direct.ChanByChan));
    EXPECT_EQ(form.nedPercentResult->text(), percent(direct.PercentResult));
    EXPECT_EQ(form.nedOverton->text(), percent(direct.Overton));
    EXPECT_EQ(form.nedPosDiff->text(), percent(direct.PosDiff));
    EXPECT_TRUE(form.nedOverton->text().endsWith("%"));
    ASSERT_EQ(plot.added.size(), 1u);
    EXPECT_EQ(plot.added[0]->Data(), direct.Result->Data());

    form.comOvertonOnHist->setCurrentIndex(0);
    form.btnCalcClick();
    EXPECT_EQ(plot.added.size(), 1u) << "None adds nothing";
}

// The second file has a range of 256 and becomes the sample through the preselection of Fill(),
// while the control has a different resolution. The calculation's error has to arrive as one
// message with the dialog's own words in front of it, not as an exception.
TEST_F(HistSubDialog, DifferentResolutionsAreReportedWithTheModelsMessage)
{
    QTemporaryDir dir;
    auto narrow = std::make_unique<Tfcs>();
    const QString path =
        FcsFixtureBuilder().Parameter(16, "256").Events({{1}, {2}, {3}}).WriteTo(dir.filePath("narrow.fcs"));
    ASSERT_TRUE(narrow->LoadFromFile(path, false));
    form.SetFcsList({files[0].get(), narrow.get()});
    form.SetGateManager(&gates);
    form.SetPlotList({});
    form.Fill();
    form.btnCalcClick();
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].text,
              "Unabled to calculate the histogram subtraction. The error was Cannot calculate Histogram Subtraction "
              "because sample and control resolutions are not identical");
}

TEST_F(HistSubDialog, InputsAreCheckedInOrderAndPlotsMustBeHistograms)
{
    // Turns a thrown exception into its text, and no exception into an empty string, so the
    // sequence of checks below reads as plain comparisons.
    const auto message = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    THistSubForm2 bare;
    EXPECT_EQ(message([&] { bare.Execute(); }), "THistSubForm2.execute was called before fcsList was assigned");
    // An empty file list counts as assigned: the next call gets past this check and complains
    // about the gate manager instead.
    bare.SetFcsList({});
    EXPECT_EQ(message([&] { bare.Execute(); }), "THistSubForm2.execute was called before gateManager was assigned");
    bare.SetGateManager(&gates);
    EXPECT_EQ(message([&] { bare.Execute(); }), "THistSubForm2.execute was called before plotList was assigned");
    QObject notAHistogram;
    // The plot list takes plain QObjects and tests them for the histogram interface when they are
    // set, so a wrong object is refused here and not later in Execute().
    EXPECT_EQ(message([&] { bare.SetPlotList({&notAHistogram}); }), "HistSubForm2 plotlist expects tPlot1DFcsCoreForms");
}

// ---- channel calibration -------------------------------------------------------------------------

// A histogram plot as the calibration dialogs see it: markers and overlays, no data.
class FakeCalibrationPlot final : public QObject, public IStats1DPlot, public IHistogramToolPlot
{
public:
    // Takes the number of markers, as the rows of the calibration dialog depend on it; the marker
    // pointers themselves stay null. The fixed plot ID 41 reappears in the finished calibration.
    FakeCalibrationPlot(int markers, QString name) : markerCount(markers), m_name(std::move(name)) {}

    int32_t StatsPlotId() const override { return 41; }
    int StatsOverlayCount() const override { return 2; }
    int StatsOverlayIndexOfId(int32_t) override { return -1; }
    QString StatsDisplayFileName(const Tfcs &file) override { return file.FileName; }
    TStats1DOverlay StatsOverlay(int) override { return {}; }
    int StatsMarkerCount() const override { return markerCount; }
    Tmarkerv2 *StatsMarkerAt(int) override { return nullptr; }
    Tmarkerv2 *StatsFindMarker(int32_t) override { return nullptr; }
    Tscale StatsXScale() const override { return scl_log4; }
    int32_t StatsCtrlOvNum() const override { return -1; }
    bool StatsUseCalibAxis() const override { return false; }
    QString StatsParameterTitle(const IStatsFcsOverlay &) override { return {}; }
    QString GetIdentifierText() const override { return m_name; }
    QPicture HistogramPicture() override { return QPicture(); }
    void AddOvertonOverlayWithUndo(std::unique_ptr<T1DOvertonOverlay>) override {}

    int markerCount;

private:
    QString m_name;
};

// The sign is part of the layout: a positive or zero intercept gets a plus and two spaces, a
// negative one brings its own minus and no extra space. Zero is printed as 0.0 and falls on the
// plus side.
TEST(CalibrationText, EquationKeepsItsSpacing)
{
    TChannelCalibrationItem item;
    item.slope = 1.5;
    item.intercept = 2.25;
    EXPECT_EQ(CalibrationEquation(item), "y = 1.5x +  2.25");
    item.intercept = -2.25;
    EXPECT_EQ(CalibrationEquation(item), "y = 1.5x -2.25");
    item.intercept = 0;
    EXPECT_EQ(CalibrationEquation(item), "y = 1.5x +  0.0");
}

class CalibrationDialogs : public ::testing::Test
{
protected:
    // Calibrates parameters 2 and 5, leaving a gap between them, so the list of free parameters
    // has to skip single numbers and cannot just start after the highest.
    CalibrationDialogs()
    {
        for (int parm : {2, 5}) {
            TChannelCalibrationItem *c = list.Add();
            c->forParm = parm;
            c->slope = 1.5;
            c->intercept = 2.25;
            c->useMe = true;
        }
        form.SetCalibrations(list);
    }
    QString Path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    RecordingNotifier notifier;
    ScriptedFileChooser chooser;
    QTemporaryDir dir;
    TChannelCalibrationColl list;
    TChannelCalibrationForm form;
};

TEST_F(CalibrationDialogs, GridShowsEachCalibrationAndAddOffersTheFreeParameters)
{
    form.FillGrid();
    ASSERT_EQ(form.grdCcItems->rowCount(), 2);
    EXPECT_EQ(form.grdCcItems->item(0, 0)->text(), "2");
    EXPECT_EQ(form.grdCcItems->item(0, 1)->text(), "y = 1.5x +  2.25");
    EXPECT_EQ(form.grdCcItems->item(1, 6)->checkState(), Qt::Checked);
    QList<int> expected = {1, 3, 4};
    // Parameters run from 1 to 20. Without 2 and 5 that leaves 18: 1, 3, 4 and 6 to 20.
    for (int n = 6; n <= 20; ++n)
        expected << n;
    EXPECT_EQ(form.FreeParameters(), expected);

    EXPECT_FALSE(form.btnOk->isEnabled());
    // Column 6 holds the check box for using the calibration. Changing it writes through to the
    // form's list at once, and this is what enables OK.
    form.grdCcItems->item(1, 6)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form.Calibrations().GetItem(1)->useMe);
    EXPECT_TRUE(form.btnOk->isEnabled());

    // No plots were given to the form, so Add stops with the message and opens no dialog that
    // would need an answer.
    form.btnAdd->click();
    EXPECT_EQ(notifier.Texts(), QStringList{"Error: No histograms open. Cannot generate a calibration"});
}

TEST_F(CalibrationDialogs, ListFileRoundTripsAndANonListKeepsTheList)
{
    chooser.Answer({Path("list.cal")});
    form.btnSave->click();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Filter, "Calibration files (*.cal)|*.cal|All files (*.*)|*.*");
    EXPECT_EQ(chooser.requests[0].DefaultExt, "cal");
    // The chooser is told not to ask about overwriting, because the form asks that question itself
    // and reopens the chooser on No.
    EXPECT_FALSE(chooser.requests[0].OverwritePrompt);
    QFile saved(Path("list.cal"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("TPF0"));
    EXPECT_EQ(bytes, CalibrationFileBytes(list));

    // Reading the bytes and writing them again has to give the same bytes, so nothing is lost or
    // reordered on either way.
    TChannelCalibrationColl read;
    ReadCalibrationFile(bytes, read);
    EXPECT_EQ(CalibrationFileBytes(read), bytes);

    {
        // The inner block closes the file, and so flushes it, before the form tries to read it.
        QFile other(Path("other.cal"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("no calibration list");
    }
    TChannelCalibrationForm empty;
    chooser.Answer({Path("other.cal")});
    empty.btnLoad->click();
    EXPECT_EQ(notifier.Texts(), QStringList{"Unable to load the Channel Calibration list from " + Path("other.cal")});
    EXPECT_EQ(empty.Calibrations().Count(), 0);
    chooser.Answer({Path("list.cal")});
    empty.btnLoad->click();
    // The failed load before this neither disturbed the form nor blocked a second try. The list
    // read from the good file is compared as bytes with what was saved.
    EXPECT_EQ(CalibrationFileBytes(empty.Calibrations()), bytes);
    EXPECT_TRUE(empty.btnOk->isEnabled());
}

// The first answer names an existing file and no reply is queued for the question, so it counts as
// No. The chooser opens again and takes the second answer; the old file keeps its contents and the
// list goes to the new one.
TEST_F(CalibrationDialogs, NoToTheOverwriteQuestionOpensTheChooserAgain)
{
    {
        QFile existing(Path("old.cal"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old");
    }
    chooser.Answer({Path("old.cal")});
    chooser.Answer({Path("new.cal")});
    form.btnSave->click();
    EXPECT_EQ(chooser.requests.size(), 2);
    EXPECT_EQ(notifier.Texts(), QStringList{Path("old.cal") + " already exists. Are you sure you want to replace it?"});
    QFile old(Path("old.cal"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_TRUE(QFileInfo::exists(Path("new.cal")));
}

// Follows a new calibration from the first display to the finished item, without a layout.
// Everything up to the check of the typed values works without one; the fit does not.
TEST_F(CalibrationDialogs, NewCalibrationRowsChecksAndOk)
{
    FakeCalibrationPlot bare(0, "1 - Histogram - beads.fcs(FL1)");
    FakeCalibrationPlot marked(3, "2 - Histogram - beads.fcs(FL2)");
    TEditChannelCalibForm edit;
    edit.SetLayout(nullptr, {&bare, &marked});
    edit.SetParameters({1, 3, 4});
    edit.Fill();
    EXPECT_EQ(edit.cmbParameter->currentText(), "Parameter 1");
    EXPECT_EQ(edit.cmbPlot->count(), 2);
    EXPECT_EQ(edit.lstOverlays->count(), 2);
    EXPECT_EQ(edit.lstOverlays->item(0)->text(), "Overlay #1");
    EXPECT_TRUE(edit.chkUseCalibration->isChecked());
    EXPECT_EQ(edit.nedPeaks->value(), 0);
    // The number of peaks decides the number of rows. The first plot has no markers, so all three
    // rows show the placeholder text.
    edit.nedPeaks->setValue(3);
    ASSERT_EQ(edit.grdPeaks->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(edit.grdPeaks->item(row, 0)->text(), "<No markers defined>");

    // Changing the plot keeps the three rows and renames them after the markers of the new plot.
    edit.cmbPlot->setCurrentIndex(1);
    ASSERT_EQ(edit.grdPeaks->rowCount(), 3);
    EXPECT_EQ(edit.grdPeaks->item(2, 0)->text(), "Marker 3");
    EXPECT_FALSE(edit.btnOk->isEnabled());
    edit.grdPeaks->item(0, 1)->setText("1000");
    edit.grdPeaks->item(1, 1)->setText("12.5");
    edit.grdPeaks->item(2, 1)->setText("30000");
    // 12.5 is no integer, so the check stops there. The message counts rows from 1 for the user:
    // grid row 1 is reported as row 2.
    EXPECT_FALSE(edit.Calculate());
    EXPECT_EQ(notifier.Texts(), QStringList{"The molecules/bead value in row 2 must be a valid integer."});
    EXPECT_FALSE(edit.btnOk->isEnabled());

    edit.grdPeaks->item(1, 1)->setText("5000");
    notifier.messages.clear();
    // The fit needs the layout's plot; the input check has passed all the same.
    EXPECT_THROW(edit.Calculate(), Exception);
    // OK is enabled between the check of the inputs and the fit, so it stays enabled although the
    // fit threw.
    EXPECT_TRUE(edit.btnOk->isEnabled());
    edit.nedDye->setValue(6);
    edit.nedAntibodies->setValue(2);
    edit.accept();
    EXPECT_EQ(edit.Item().forParm, 1);
    // The ratio is dye divided by antibodies: 6 / 2 = 3.0.
    EXPECT_EQ(edit.Item().pRatio, 3.0);
    EXPECT_EQ(edit.Item().Histogram(), 41);
    ASSERT_EQ(edit.Item().RegressionPoints().size(), 3);
    // The point stores the marker's index from 0, so the row labelled "Marker 3" gives 2.
    EXPECT_EQ(edit.Item().RegressionPoints()[2].MarkerIndex, 2);
    EXPECT_EQ(edit.Item().RegressionPoints()[1].KnownValue, 5000.0);
}

// Runs the dialog twice on one calibration: Cancel has to leave the document's check mark set,
// which the second run then finds and clears. Undo brings the mark back, so the step holds the
// list from before the dialog.
TEST_F(ToolsWindow, ChannelCalibrationOkIsOneUndoStepAndCancelNone)
{
    TChannelCalibrationColl calibrations;
    calibrations.Add()->forParm = 3;
    calibrations.GetItem(0)->useMe = true;
    // Set directly on the document without an undo step, so the counts below start at 0.
    doc().SetChannelCalibration(calibrations);
    OnNextModal<TChannelCalibrationForm>([](TChannelCalibrationForm &form) {
        ASSERT_EQ(form.grdCcItems->rowCount(), 1);
        form.grdCcItems->item(0, 6)->setCheckState(Qt::Unchecked);
        form.btnCancel->click();
    });
    Entry("mniChannelCalib").trigger();
    EXPECT_EQ(doc().GetUndoManager()->Count(), 0);
    EXPECT_TRUE(doc().GetChannelCalibration()->GetItem(0)->useMe);

    OnNextModal<TChannelCalibrationForm>([](TChannelCalibrationForm &form) {
        form.grdCcItems->item(0, 6)->setCheckState(Qt::Unchecked);
        form.btnOk->click();
    });
    Entry("mniChannelCalib").trigger();
    EXPECT_FALSE(doc().GetChannelCalibration()->GetItem(0)->useMe);
    ASSERT_EQ(doc().GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc().GetUndoManager()->GetUndoCaption(), "Channel calibration items change");
    doc().GetUndoManager()->Undo();
    EXPECT_TRUE(doc().GetChannelCalibration()->GetItem(0)->useMe);
}

// ---- View Header ---------------------------------------------------------------------------------

TEST_F(ToolsWindow, ViewHeaderOfAFileInUseIsOneUndoStepAndReleasesItsReference)
{
    Tfcs *file = doc().FcsFiles().OpenFcs(DataFile("h.fcs", "10:00:00", "10:01:00"), 0);
    ASSERT_NE(file, nullptr);
    // No plot shows the file here; marking it as the last opened one is what makes the header
    // command choose it.
    doc().LastOpenedFcs = file;
    TfcsManager &files = *doc().GetFcsManager();
    // The number of references before the command is the yardstick. The dialog may hold one while
    // it is open, and after OK, printing or Cancel the count has to be back at this value.
    const int held = files.RefCountOfFcs(file);
    OnNextModal<THeaderForm>([](THeaderForm &form) {
        // The dialog edits a working copy of the file; the change reaches the file itself through
        // accept().
        form.Working.SetKeywordValue("$COM", "edited");
        form.accept();
    });
    Entry("mniFcsHeader").trigger();
    EXPECT_EQ(files.RefCountOfFcs(file), held);
    EXPECT_EQ(file->GetKeywordValue("$COM"), "edited");
    EXPECT_EQ(doc().GetUndoManager()->GetUndoCaption(), file->FileName + " Header Change");

    // The header prints on the printer installed for the program.
    int asked = 0;
    // Counts the requests and returns no printer, so the print button can be clicked without
    // printing anything. The lambda refers to a local variable and is therefore uninstalled again
    // before the test ends.
    SetHeaderPrinterProvider([&asked](QWidget *) {
        ++asked;
        return std::unique_ptr<QPrinter>();
    });
    OnNextModal<THeaderForm>([](THeaderForm &form) {
        // The button is looked up by its object name among the form's children; a null result
        // means that the name does not match.
        auto *print = form.findChild<QPushButton *>("btnPrint");
        ASSERT_NE(print, nullptr);
        print->click();
        form.reject();
    });
    Entry("mniFcsHeader").trigger();
    SetHeaderPrinterProvider({});
    EXPECT_EQ(asked, 1);
    // Still the one step of the header edit: printing and leaving by reject() records nothing.
    EXPECT_EQ(doc().GetUndoManager()->Count(), 1);

    // Cancel changes nothing and gives the reference back too.
    OnNextModal<THeaderForm>([](THeaderForm &form) { form.reject(); });
    Entry("mniFcsHeader").trigger();
    EXPECT_EQ(files.RefCountOfFcs(file), held);
    EXPECT_EQ(doc().GetUndoManager()->Count(), 1);
}
