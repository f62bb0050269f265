/*
 * Drives the histogram format dialog through its own widgets and checks what each edit does to the
 * options, overlays, markers and links that the dialog holds. The fixture builds one plot; Fill
 * hands its data to a form, Open shows the form without blocking, and ShowPage brings up the frame
 * of one page. The tests then read the form's lists, its change flags, its button states and the
 * messages collected by the notifier. Edits belong to the form's copies, so several tests look
 * back at the plot to see that it kept its contents.
 */
#include "plot_fixture.h"

#include "analysis/ui/gate_formula_combo.h"
#include "pageobjects/ui/format_fcs1d_form.h"
#include "pageobjects/ui/hist_gen_options_complete_frame.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "pageobjects/ui/marker_info_frame.h"
#include "pageobjects/ui/overlays_1d_frame.h"
#include "pageobjects/ui/plot_axis_fcs1d_frame.h"
#include "pageobjects/ui/keyword_chooser.h"
#include "platform/ui/color_combo.h"
#include "support/dialog_driver.h"
#include "support/format_dialog_checks.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

namespace
{
const QString kNoOverlays = QStringLiteral("Error: No Overlays are selected.");
const QString kFirstOverlay = QStringLiteral("The first overlay cannot be deleted.");

// A real histogram of the shared data file with three overlays (FL1-H, FSC-H and SSC-H; the
// second dashed, the third dotted) and markers 1 and 3.
class HistogramFormatTest : public PlotFixture
{
protected:
    // Gates 1 and 2 are the ones named by the first overlay's formula "1 O 2". Gates 5 and 6 have
    // the same bounds as markers 1 and 3 (10 to 50 and 100 to 200) and supply the entries of the
    // marker page's link box.
    HistogramFormatTest()
    {
        // A fixed 96 by 96 pixels per inch keeps the size page from depending on the screen the
        // tests run on.
        TFrmImgOptionsSize::SetPixelsPerInchSource([] { return QPointF(96, 96); });
        AddRectangleGate(1, 1, 2, TRect::FromLTRB(0, 0, 500, 500), 0x0000FF);
        AddRectangleGate(2, 1, 2, TRect::FromLTRB(100, 100, 600, 600), 0x00FF00);
        gates.CreateMarkerGate(5, 3, nullptr, true, 10, 50);
        gates.CreateMarkerGate(6, 3, nullptr, true, 100, 200);
        plot = NewHistogram(1);
        AddOverlay(*plot, Data1File(), 3, QStringLiteral("1 O 2"));
        AddOverlay(*plot, Data1File(), 1);
        AddOverlay(*plot, Data1File(), 2);
        // The differing line patterns make a joint selection of rows 1 and 2 a mixed one, which
        // the mixed-overlay test needs.
        plot->Overlays().GetItem(1)->lineType = psDash;
        plot->Overlays().GetItem(2)->lineType = psDot;
        AddMarker(1, 10, 50);
        AddMarker(3, 100, 200);
    }
    // The source is set on the class and not on a form, so it would stay in force for later tests
    // if it were not cleared here.
    ~HistogramFormatTest() override { TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr); }

    void AddMarker(int32_t number, double low, double high)
    {
        // The number is stored in the marker and is independent of its position: the fixture's
        // second marker sits at index 1 but has number 3.
        Tmarkerv2 &m = plot->MarkerList.AddItem()->Marker();
        m.resolution = 256;
        m.low = low;
        m.high = high;
        m.SetNumber(number);
    }

    // What the plot's Format command gives the dialog.
    void Fill(TFormatFcs1DForm &form)
    {
        form.SetPlotOptionsBasic(plot->plotOptionsBasic);
        form.SetPlotOptionsFcs(plot->plotOptionsFcs);
        form.SetPlotOptionsFcs1D(plot->plotOptionsFcs1D);
        form.SetMarkerList(plot->MarkerList);
        // The form gets addresses of fixture members here, so it must be gone before the fixture
        // is. The tests ensure this by keeping their forms as locals.
        form.LabelSets = &labelSets;
        form.Layout = &layout;
        form.SetUndoManager(&layout.undo);
        form.SetOverlayList(plot->Overlays());
        form.SetGateManager(&gates);
        form.UserOptions = &user;
        form.OrigWidth = form.CurrentWidth = 400;
        form.OrigHeight = form.CurrentHeight = 300;
        form.SetContainerOptions(TContainerOptions());
        form.CompensationManager = &compensation;
        form.PlotID = plot->GetInternalID();
        // Each link is text of the form marker number=gate number, with -1 for no gate. The key is
        // the marker's number and not its index, hence "3" for the second marker.
        form.SetLinkList({QStringLiteral("1=-1"), QStringLiteral("3=-1")});
    }

    // Switches to the page first, because PageFrame gives the frame of the current page. The
    // result is null when that frame is not an F, so callers assert on it before use.
    template <class F>
    F *ShowPage(TFormatFcs1DForm &form, QWidget *page)
    {
        form.PageControl1->setCurrentWidget(page);
        return dynamic_cast<F *>(form.PageFrame());
    }

    // Leaves exactly the given rows selected, whatever was selected before. Each row must exist,
    // since item returns null beyond the end of the list, and more than one row stays selected
    // only if the list allows multiple selection.
    static void SelectRows(QListWidget *list, std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (int r : rows)
            list->item(r)->setSelected(true);
    }

    // One notifier serves the whole test, so loops that compare messages for each case clear it at
    // the start of a round.
    RecordingNotifier notifier;
    std::unique_ptr<TPlot1DFcsCoreForm> plot;
};

// Each round leaves out one input and assigns the other five, so the exception has to name exactly
// that one.
TEST_F(HistogramFormatTest, ExecuteNamesTheFirstMissingInput)
{
    struct Case
    {
        int missing; // 0 basic, 1 fcs, 2 fcs1d, 3 gates, 4 markers, 5 undo
        const char *what;
    };
    const Case cases[] = {{0, "PlotOptionsBasic"}, {1, "PlotOptionsFcs"}, {2, "PlotOptionsFcs1D"},
                          {3, "GateManager"},      {4, "MarkerList"},     {5, "UndoManager"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TFormatFcs1DForm form;
        if (c.missing != 0)
            form.SetPlotOptionsBasic(plot->plotOptionsBasic);
        if (c.missing != 1)
            form.SetPlotOptionsFcs(plot->plotOptionsFcs);
        if (c.missing != 2)
            form.SetPlotOptionsFcs1D(plot->plotOptionsFcs1D);
        if (c.missing != 3)
            form.SetGateManager(&gates);
        if (c.missing != 4)
            form.SetMarkerList(plot->MarkerList);
        // Assigned in every round because the undo manager is demanded only along with a layout.
        // Without this line the last case would open the dialog instead of raising.
        form.Layout = &layout;
        if (c.missing != 5)
            form.SetUndoManager(&layout.undo);
        try
        {
            form.Open();
            // Reached only when Open did not raise. ADD_FAILURE records that without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "opened";
        }
        catch (const Exception &e)
        {
            EXPECT_EQ(e.Message(), QStringLiteral("FormatFcs1DForm.execute was called before %1 was assigned.")
                                       .arg(QString::fromLatin1(c.what)));
        }
    }
    TFormatFcs1DForm withoutLayout; // no layout services: no undo manager needed
    Fill(withoutLayout);
    withoutLayout.Layout = nullptr;
    withoutLayout.SetUndoManager(nullptr);
    // Open returns while the dialog is still up, which lets the test inspect it and obliges the
    // test to close it with reject.
    withoutLayout.Open();
    EXPECT_EQ(withoutLayout.PageControl1->currentWidget(), withoutLayout.tabGeneral);
    withoutLayout.reject();
}

TEST_F(HistogramFormatTest, PagesAndTheSizePage)
{
    for (bool showSize : {true, false})
    {
        SCOPED_TRACE(showSize);
        // Set on the plot before Fill, because Fill passes the plot's basic options to the form
        // and the choice of pages follows from them.
        plot->plotOptionsBasic.formatShowSize = showSize;
        TFormatFcs1DForm form;
        Fill(form);
        form.Open();
        DialogDriver d(&form);
        QStringList pages{"tabGeneral", "TabOverlays", "tabMarkers", "tabTitles", "tabAxes",
                          "tabBackround", "tabLegend", "tab3d"};
        // The size page comes last and depends on formatShowSize; the other eight pages are
        // expected in both rounds.
        if (showSize)
            pages << QStringLiteral("tabSize");
        EXPECT_EQ(d.Pages(), pages);
        for (const char *b : {"btnOk", "btnPreview", "btnRestore"})
            EXPECT_FALSE(d.Enabled(QString::fromLatin1(b))) << b;
        // Every page builds its frame and loading one enables nothing.
        for (int i = 0; i < form.PageControl1->count(); ++i)
            if (form.PageControl1->isTabVisible(i))
            {
                form.PageControl1->setCurrentIndex(i);
                EXPECT_NE(form.PageFrame(), nullptr) << i;
                EXPECT_EQ(form.PageFrame()->parentWidget(), form.PageControl1->widget(i));
            }
        EXPECT_FALSE(d.Enabled(QStringLiteral("btnOk")));
        EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
        form.reject();
    }
}

// Tries three selections in turn: none, one that includes the first overlay, and one that may be
// removed. The first two must change nothing and give one message each.
TEST_F(HistogramFormatTest, RemoveOverlays)
{
    TFormatFcs1DForm form;
    Fill(form);
    form.Open();
    auto *page = ShowPage<TOverlays1DFrame>(form, form.TabOverlays);
    ASSERT_NE(page, nullptr);
    // Drops any selection the page made while loading, so that the click really meets an empty
    // one.
    page->grdOverlays->clearSelection();
    page->RemoveClicked();
    // A selection containing row 0 is refused as a whole: row 2 could go on its own, yet the count
    // stays at 3.
    SelectRows(page->grdOverlays, {0, 2});
    page->RemoveClicked();
    EXPECT_EQ(notifier.Texts(), (QStringList{kNoOverlays, kFirstOverlay}));
    EXPECT_EQ(form.OverlayList().Count(), 3);
    EXPECT_FALSE(form.OverlayChanges.overlayRemoved);
    // Two neighbouring rows go in one click. Taking out index 1 moves the old index 2 down to 1,
    // so a removal that ignored the shift would leave the wrong overlay behind.
    SelectRows(page->grdOverlays, {1, 2});
    page->RemoveClicked();
    EXPECT_EQ(form.OverlayList().Count(), 1);
    ASSERT_EQ(page->grdOverlays->count(), 1);
    // Row labels count from 1, so the surviving overlay at index 0 reads "1 - ", and it is
    // selected so that the page still has something to edit.
    EXPECT_TRUE(page->grdOverlays->item(0)->text().startsWith(QStringLiteral("1 - ")));
    EXPECT_TRUE(page->grdOverlays->item(0)->isSelected());
    EXPECT_TRUE(form.OverlayChanges.overlayRemoved);
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_EQ(plot->Overlays().Count(), 3); // only the copy
    form.reject();
}

TEST_F(HistogramFormatTest, MixedOverlaysShowNoValueAndTakeAChosenColour)
{
    TFormatFcs1DForm form;
    Fill(form);
    form.Open();
    auto *page = ShowPage<TOverlays1DFrame>(form, form.TabOverlays);
    ASSERT_NE(page, nullptr);
    // Changed directly in the form's list and before the rows are selected, since selecting is
    // what loads the values into the boxes. The two widths now differ as the colours and patterns
    // already do.
    form.OverlayList().GetItem(2)->lineWidth = 3;
    SelectRows(page->grdOverlays, {1, 2});
    // Where the selected overlays disagree, the boxes show a blank state: no colour, index -1,
    // width 0. These are display values and must never be written into the overlays.
    EXPECT_FALSE(page->cmbColor->HasColor());
    EXPECT_EQ(page->cmbLinePattern->currentIndex(), -1);
    EXPECT_EQ(page->spnLineWidth->value(), 0);
    // Filling the boxes with blanks must not count as an edit.
    EXPECT_FALSE(form.btnOk->isEnabled());
    page->cmbColor->Choose(page->cmbColor->findText(QStringLiteral("Red")));
    // The lowest byte holds red, so the entry "Red" is stored as 0x0000FF.
    EXPECT_EQ(form.OverlayList().GetItem(1)->color, 0x0000FF);
    EXPECT_EQ(form.OverlayList().GetItem(2)->color, 0x0000FF);
    EXPECT_NE(form.OverlayList().GetItem(0)->color, 0x0000FF);
    // Choosing a colour writes the colour alone. If the blank pattern box were stored as well,
    // dash and dot would be lost.
    EXPECT_EQ(form.OverlayList().GetItem(1)->lineType, psDash);
    EXPECT_EQ(form.OverlayList().GetItem(2)->lineType, psDot);
    // Colour has a flag of its own, so a colour edit must leave otherChanged unset.
    EXPECT_TRUE(form.OverlayChanges.colorChanged);
    EXPECT_FALSE(form.OverlayChanges.otherChanged);
    EXPECT_TRUE(form.btnOk->isEnabled());
    form.reject();
}

TEST_F(HistogramFormatTest, GateFormulaIsCheckedWhenTheBoxIsLeft)
{
    struct Case
    {
        const char *typed;
        QString stored;
        bool flag;
        QStringList messages;
        QString shown;
    };
    // The overlay starts with "1 O 2". Typing "2" replaces it. "1 A (2" has an unclosed bracket,
    // so the old formula stays and returns to the box. "1 o 2" differs from the stored text only
    // in case: it counts as no change, and the box keeps what was typed.
    const Case cases[] = {
        {"2", QStringLiteral("2"), true, {}, QStringLiteral("2")},
        {"1 A (2", QStringLiteral("1 O 2"), false, {QStringLiteral("Invalid Gate Formula")}, QStringLiteral("1 O 2")},
        {"1 o 2", QStringLiteral("1 O 2"), false, {}, QStringLiteral("1 o 2")},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.typed);
        notifier.messages.clear();
        // A new form for each case, so that a flag or formula left by one case cannot influence
        // the next.
        TFormatFcs1DForm form;
        Fill(form);
        form.Open();
        auto *page = ShowPage<TOverlays1DFrame>(form, form.TabOverlays);
        ASSERT_NE(page, nullptr);
        SelectRows(page->grdOverlays, {0});
        DialogDriver d(&form);
        // The event is sent straight to the box, so the box sees focus arrive even if the platform
        // never activates the test window.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(page->comGate, &in);
        d.TypeAndLeave(QStringLiteral("comGate"), QString::fromLatin1(c.typed));
        auto *fcs = dynamic_cast<T1DFcsOverlay *>(form.OverlayList().GetItem(0));
        EXPECT_EQ(fcs->GetGateStr(), c.stored);
        EXPECT_EQ(form.OverlayChanges.gateFormulaChanged, c.flag);
        EXPECT_EQ(notifier.Texts(), c.messages);
        EXPECT_EQ(page->comGate->currentText(), c.shown);
        form.reject();
    }
}

// Typing does not commit a formula by itself, and here the box never loses focus before the dialog
// closes. OK has to pick up the pending text, or the "1" would be lost.
TEST_F(HistogramFormatTest, OkByKeyboardStoresTheFormulaStillBeingTyped)
{
    TFormatFcs1DForm form;
    Fill(form);
    form.Open();
    auto *page = ShowPage<TOverlays1DFrame>(form, form.TabOverlays);
    ASSERT_NE(page, nullptr);
    SelectRows(page->grdOverlays, {1});
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(page->comGate, &in);
    DialogDriver(&form).Type(QStringLiteral("comGate"), QStringLiteral("1"));
    QTest::keyClick(page->comGate->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The form's lists remain readable after it was accepted, which is how a caller gets the
    // result.
    EXPECT_EQ(dynamic_cast<T1DFcsOverlay *>(form.OverlayList().GetItem(1))->GetGateStr(), QStringLiteral("1"));
    EXPECT_TRUE(form.OverlayChanges.gateFormulaChanged);
}

TEST_F(HistogramFormatTest, MarkerBoundsLinksAndRemoval)
{
    TFormatFcs1DForm form;
    Fill(form);
    // Replaces the links given by Fill, before Open, so that marker 1 starts out linked to gate 5.
    form.SetLinkList({QStringLiteral("1=5"), QStringLiteral("3=-1")});
    form.Open();
    auto *page = ShowPage<TMarkerInfoFrame>(form, form.tabMarkers);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->grdMarkerList->count(), 2);
    // Rows are labelled by position: the second row reads "Marker 2" although the marker's number
    // is 3.
    EXPECT_EQ(page->grdMarkerList->item(1)->text(), QStringLiteral("Marker 2"));
    SelectRows(page->grdMarkerList, {0, 1});
    // With both markers selected their low bounds 10 and 100 differ, which the box shows as -1.
    // The link box is disabled because a link belongs to a single marker.
    EXPECT_EQ(page->spnLow->value(), -1);
    EXPECT_FALSE(page->cmbLinkedRegion->isEnabled());
    struct Case
    {
        const char *box, *typed, *message;
    };
    // Both rows are still selected. A low bound of 60 would suit marker 3 (100 to 200) but exceeds
    // marker 1's high bound of 50; a high bound of 5 lies below marker 1's low bound of 10.
    const Case cases[] = {
        {"spnLow", "60", "Cannot set the value, error is Marker 1: Low marker bound cannot be greater than high "
                         "marker bound"},
        {"spnHigh", "5", "Cannot set the value, error is Marker 1:High marker bound cannot be less than low marker "
                         "bound"},
    };
    DialogDriver d(&form);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.box);
        notifier.messages.clear();
        QSpinBox *box = d.Find<QSpinBox>(QString::fromLatin1(c.box));
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &in);
        d.TypeAndLeave(QString::fromLatin1(c.box), QString::fromLatin1(c.typed));
        // One message for the whole selection, and afterwards neither marker has moved: a value
        // refused for one marker must not be stored in the other.
        EXPECT_EQ(notifier.Texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(box->value(), -1); // the markers differ
        EXPECT_EQ(form.MarkerList().GetMarkerItem(0)->Marker().low, 10);
        EXPECT_EQ(form.MarkerList().GetMarkerItem(1)->Marker().low, 100);
        EXPECT_EQ(form.MarkerList().GetMarkerItem(0)->Marker().high, 50);
    }
    // Gate 5 belongs to marker 1: marker 3 is offered only gate 6.
    SelectRows(page->grdMarkerList, {1});
    // Only the first word of an entry is kept: the gate's number, or "No" for the entry without a
    // link.
    QStringList offered;
    for (int i = 0; i < page->cmbLinkedRegion->count(); ++i)
        offered << page->cmbLinkedRegion->itemText(i).section(' ', 0, 0);
    EXPECT_EQ(offered, (QStringList{"No", "6"}));
    page->cmbLinkedRegion->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt reserves for a user's choice,
    // so the signal is emitted by hand. The later tests do the same with their boxes.
    emit page->cmbLinkedRegion->activated(1);
    EXPECT_EQ(form.LinkList, (QStringList{"1=5", "3=6"}));
    // Selecting the other marker rebuilds the offer: "No" and its own gate 5.
    SelectRows(page->grdMarkerList, {0});
    EXPECT_EQ(page->cmbLinkedRegion->currentText().section(' ', 0, 0), QStringLiteral("5"));
    EXPECT_EQ(page->cmbLinkedRegion->count(), 2); // gate 6 went to marker 3
    SelectRows(page->grdMarkerList, {1});
    page->RemoveClicked();
    EXPECT_EQ(form.MarkerList().Count(), 1);
    // Removing a marker takes its link "3=6" with it, and the link of marker 1 is left as it was.
    EXPECT_EQ(form.LinkList, QStringList{"1=5"});
    EXPECT_EQ(plot->MarkerList.Count(), 2);
    form.reject();
}

TEST_F(HistogramFormatTest, AxisScaleFromTheFirstOverlaysFile)
{
    // The first overlay shows parameter 3, so $P3E of its file decides which scales the page
    // offers.
    Tfcs *file = dynamic_cast<T1DFcsOverlay *>(plot->Overlays().GetItem(0))->GetFcs();
    ASSERT_NE(file, nullptr);
    // The cases rewrite this keyword in the file object the plot is using, so its value is kept
    // here and put back at the end.
    const QString original = file->GetKeywordValue(QStringLiteral("$P3E"));
    struct Case
    {
        const char *name;
        bool remove;
        QString pne;
        QStringList entries;
        QString chosen;
        Tscale stored;
    };
    // Without the keyword the user picks the number of decades. With it the choice is linear or
    // logarithmic, and the file supplies the decades: "3,1" gives three, while "0,0" names none
    // and gives four. The last case shows that a file with "4,0" can still be set to linear.
    const Case cases[] = {
        {"missing", true, {}, {"Linear", "4 Decade Log", "3 Decade Log"}, "3 Decade Log", scl_log3},
        {"missing, 4 decades", true, {}, {"Linear", "4 Decade Log", "3 Decade Log"}, "4 Decade Log", scl_log4},
        {"linear", false, "0,0", {"Linear", "Logarithmic"}, "Logarithmic", scl_log4},
        {"three decades", false, "3,1", {"Linear", "Logarithmic"}, "Logarithmic", scl_log3},
        {"back to linear", false, "4,0", {"Linear", "Logarithmic"}, "Linear", scl_lin},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The keyword has to be in place before the form is opened, since the page reads it when
        // it fills the scale box.
        if (c.remove)
            file->DeleteKeyword(QStringLiteral("$P3E"), true);
        else
            file->SetKeywordValue(QStringLiteral("$P3E"), c.pne);
        TFormatFcs1DForm form;
        Fill(form);
        form.Open();
        auto *page = ShowPage<TfrmPlotAxisOptionsFcs1D>(form, form.tabAxes);
        ASSERT_NE(page, nullptr);
        QStringList entries;
        for (int i = 0; i < page->cmbAxisScale->count(); ++i)
            entries << page->cmbAxisScale->itemText(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_TRUE(page->cmbAxisScale->isEnabled());
        const int index = page->cmbAxisScale->findText(c.chosen);
        page->cmbAxisScale->setCurrentIndex(index);
        emit page->cmbAxisScale->activated(index);
        // The scale goes into the options and into every overlay of the form, because all of them
        // are drawn on the same axis.
        EXPECT_EQ(form.PlotOptionsFcs().xscale(), c.stored);
        for (int i = 0; i < form.OverlayList().Count(); ++i)
            EXPECT_EQ(dynamic_cast<T1DFcsOverlay *>(form.OverlayList().GetItem(i))->GetxScale(), c.stored) << i;
        EXPECT_TRUE(form.btnOk->isEnabled());
        form.reject();
    }
    file->SetKeywordValue(QStringLiteral("$P3E"), original);
}

TEST_F(HistogramFormatTest, NormaliseStoresTheOverlaysPositionInTheWholeList)
{
    t1doverlaylist overlays;
    overlays.AssignFrom(plot->Overlays());
    // A subtraction result in second place, before the second data-file overlay.
    auto *subtraction = new T1DOvertonOverlay;
    subtraction->description = QStringLiteral("1 - 2");
    // Fetched before the removal, because afterwards index 1 holds the former third overlay.
    // Adding the subtraction and then this one gives the order listed below.
    toverlay *second = overlays.Get(1);
    overlays.Remove(1);
    overlays.Add(subtraction);
    overlays.Add(static_cast<T1DOverlay *>(second));
    // positions: 0 data file, 1 data file (third), 2 subtraction, 3 data file
    TFormatFcs1DForm form;
    Fill(form);
    TPlotOptionsFcs1D options;
    options.Assign(plot->plotOptionsFcs1D);
    // Normalise is a position in the whole list, counted from 0, so 3 means the last overlay.
    options.Normalise = 3;
    form.SetPlotOptionsFcs1D(options);
    form.SetOverlayList(overlays);
    form.Open();
    auto *page = dynamic_cast<THistGenOptionsCompleteFrame *>(form.PageFrame());
    ASSERT_NE(page, nullptr);
    // Four entries for four overlays is a coincidence: one entry means no normalising, and the
    // other three are the data-file overlays at positions 0, 1 and 3. The subtraction is not
    // offered.
    ASSERT_EQ(page->comGenNormalize->count(), 4);
    // Labels count from 1 in the whole list, so position 3 is shown as "4".
    EXPECT_EQ(page->comGenNormalize->currentText().section(' ', 0, 0), QStringLiteral("4"));
    EXPECT_EQ(page->comGenCtrlFcsFile->count(), 4);
    struct Step
    {
        int entry, stored;
    };
    // Entry 3 is the data-file overlay after the subtraction result: position 3, not 2.
    for (const Step s : {Step{0, -1}, Step{3, 3}, Step{2, 1}, Step{1, 0}})
    {
        page->comGenNormalize->setCurrentIndex(s.entry);
        emit page->comGenNormalize->activated(s.entry);
        EXPECT_EQ(form.PlotOptionsFcs1D().Normalise, s.stored) << s.entry;
    }
    // The control histogram counts among the data-file overlays only.
    page->comGenCtrlFcsFile->setCurrentIndex(3);
    emit page->comGenCtrlFcsFile->activated(3);
    // The same entry 3 that stored 3 above stores 2 here: it is the third data-file overlay, and
    // the subtraction is not counted. The two boxes therefore cannot share one conversion from
    // entry to number.
    EXPECT_EQ(form.PlotOptionsFcs1D().ctrlOvNum, 2);
    EXPECT_TRUE(form.GenChanges.changed);
    form.reject();
}

TEST_F(HistogramFormatTest, PreviewThenRestore)
{
    int previews = 0, restores = 0;
    TFormatFcs1DForm form;
    Fill(form);
    form.FormatPreview = [&](TFormatFcs1DForm &) { ++previews; };
    // Plays the part of the caller, which hands the plot's values to the form again. Only what
    // this test may have changed is given back.
    form.FormatRestore = [&](TFormatFcs1DForm &f) {
        ++restores;
        f.SetPlotOptionsFcs1D(plot->plotOptionsFcs1D);
        f.SetOverlayList(plot->Overlays());
    };
    form.Open();
    auto *general = dynamic_cast<THistGenOptionsCompleteFrame *>(form.PageFrame());
    ASSERT_NE(general, nullptr);
    // Read from the plot and not assumed, so the test holds whichever way the option is set.
    const bool calibrated = plot->plotOptionsFcs1D.UseCalibAxis;
    DialogDriver d(&form);
    d.Click(QStringLiteral("chkUseCalibAxis"));
    EXPECT_EQ(form.PlotOptionsFcs1D().UseCalibAxis, !calibrated);
    EXPECT_TRUE(d.Enabled(QStringLiteral("btnRestore")));
    d.Click(QStringLiteral("btnPreview"));
    EXPECT_EQ(previews, 1);
    // A preview shows the current state, so its button stays disabled until another edit.
    EXPECT_FALSE(d.Enabled(QStringLiteral("btnPreview")));
    // Set by hand to give restoring a second, unrelated change to clear.
    form.OverlayChanges.colorChanged = true;
    d.Click(QStringLiteral("btnRestore"));
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(previews, 1);
    for (const char *b : {"btnOk", "btnPreview", "btnRestore"})
        EXPECT_FALSE(d.Enabled(QString::fromLatin1(b))) << b;
    EXPECT_FALSE(form.OverlayChanges.AnyChanged());
    // The frame is asked for again, so the check does not depend on the earlier pointer outliving
    // the restore.
    auto *reloaded = dynamic_cast<THistGenOptionsCompleteFrame *>(form.PageFrame());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->chkUseCalibAxis->isChecked(), calibrated);
    form.reject();

    TFormatFcs1DForm unset;
    Fill(unset);
    unset.Open();
    // Nothing was edited in this form, and a disabled button ignores clicks, so the buttons are
    // enabled first. Each click must then give a message in place of the callback that was not
    // set.
    unset.EnableButtons();
    DialogDriver(&unset).Click(QStringLiteral("btnPreview"));
    DialogDriver(&unset).Click(QStringLiteral("btnRestore"));
    EXPECT_EQ(notifier.Texts(), (QStringList{"FormatPreview event has not been assigned",
                                             "FormatRestore event has not been assigned"}));
    unset.reject();
}

TEST_F(HistogramFormatTest, EditsPreviewAndCancelLeaveThePlot)
{
    // The whole session runs inside the helper, with the plot and the undo manager handed to it
    // for the comparison.
    ExpectFormatCancelLeavesObject(*plot, nullptr, &layout.undo, [&] {
        TFormatFcs1DForm form;
        Fill(form);
        // Does nothing, but it must be set: without it the preview click would only report a
        // missing callback.
        form.FormatPreview = [](TFormatFcs1DForm &) {};
        form.Open();
        DialogDriver d(&form);
        d.Click(QStringLiteral("chkUseCalibAxis"));
        auto *overlays = ShowPage<TOverlays1DFrame>(form, form.TabOverlays);
        // All three rows may be recoloured together; it is only removal that the first overlay
        // refuses.
        SelectRows(overlays->grdOverlays, {0, 1, 2});
        overlays->cmbColor->Choose(overlays->cmbColor->findText(QStringLiteral("Lime")));
        SelectRows(overlays->grdOverlays, {2});
        overlays->RemoveClicked();
        auto *markers = ShowPage<TMarkerInfoFrame>(form, form.tabMarkers);
        SelectRows(markers->grdMarkerList, {0});
        d.Type(QStringLiteral("edtName"), QStringLiteral("renamed"));
        markers->RemoveClicked();
        // Called just for the change of page, so the plain QWidget type is enough and the result
        // is not used.
        ShowPage<QWidget>(form, form.tabSize);
        d.Type(QStringLiteral("spnWidthScale"), QStringLiteral("150"));
        d.Click(QStringLiteral("btnPreview"));
        d.Click(QStringLiteral("btnCancel"));
        EXPECT_EQ(form.result(), QDialog::Rejected);
        // Shows that the edits did take place in the form: one of its two markers is gone, so the
        // unchanged plot is not due to clicks without effect.
        EXPECT_EQ(form.MarkerList().Count(), 1);
    });
}

TEST_F(HistogramFormatTest, OkByKeyboardCommitsAPendingMarkerBound)
{
    struct Case
    {
        const char *typed;
        double low;
        QStringList messages;
    };
    // Marker 1 runs from 10 to 50. A low bound of 20 fits and is stored; 70 lies above the high
    // bound, so 10 stays and one message appears.
    const Case cases[] = {
        {"20", 20, {}},
        {"70", 10, {QStringLiteral("Cannot set the value, error is Marker 1: Low marker bound cannot be greater than "
                                   "high marker bound")}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.typed);
        notifier.messages.clear();
        TFormatFcs1DForm form;
        Fill(form);
        form.Open();
        auto *page = ShowPage<TMarkerInfoFrame>(form, form.tabMarkers);
        ASSERT_NE(page, nullptr);
        SelectRows(page->grdMarkerList, {0});
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(page->spnLow, &in);
        DialogDriver(&form).Type(QStringLiteral("spnLow"), QString::fromLatin1(c.typed));
        // OK has to be enabled for Return to press it, and the number typed has not yet been
        // committed as an edit.
        form.EnableButtons();
        QTest::keyClick(&form, Qt::Key_Return); // the default button, focus still in the box
        EXPECT_EQ(form.result(), QDialog::Accepted); // a refused value is not stored; the dialog closes
        EXPECT_EQ(form.MarkerList().GetMarkerItem(0)->Marker().low, c.low);
        EXPECT_EQ(notifier.Texts(), c.messages);
    }
}

// Answers at once in place of the keyword dialog and notes what it was asked for.
class ScriptedKeyword final : public IKeywordChooser
{
public:
    QStringList Choose(const TKeywordChoice &choice, QWidget *) override
    {
        files = int(choice.files.size());
        multi = choice.multiSelect;
        return {QStringLiteral("$FIL")};
    }
    // Both start with values the test does not expect, so a chooser that was never called fails
    // the checks.
    int files = -1;
    bool multi = true;
};

TEST_F(HistogramFormatTest, LegendTextTakesAKeywordOfTheSelectedFiles)
{
    TFormatFcs1DForm form;
    Fill(form);
    form.Open();
    auto *page = ShowPage<TOverlays1DFrame>(form, form.TabOverlays);
    ASSERT_NE(page, nullptr);
    SelectRows(page->grdOverlays, {0, 1});
    ScriptedKeyword keywords;
    // The chooser is shared by the whole program. The previous one goes back before the checks, so
    // no pointer to the local object remains after the test.
    IKeywordChooser *previous = SetKeywordChooser(&keywords);
    page->LegendButtonClicked();
    SetKeywordChooser(previous);
    // Both overlays were added from Data1File, yet two files are passed: one for each selected
    // overlay, with no merging.
    EXPECT_EQ(keywords.files, 2);
    EXPECT_FALSE(keywords.multi);
    // The legend takes the keyword's name as its text and not the value found in the file.
    EXPECT_EQ(form.OverlayList().GetItem(0)->LegendText, QStringLiteral("$FIL"));
    EXPECT_EQ(form.OverlayList().GetItem(1)->LegendText, QStringLiteral("$FIL"));
    EXPECT_TRUE(form.OverlayChanges.otherChanged);
    form.reject();
}
} // namespace
