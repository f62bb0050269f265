// The statistics tables' format dialogs, run through the tables' own Format command on a
// histogram and a dot plot of the shared data file; and their option frames on their own.

#include "plot_fixture.h"

#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/popup_menu_model.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "pageobjects/ui/font_chooser.h"
#include "pageobjects/ui/format_stats_form.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "pageobjects/ui/stats_options_frames.h"
#include "support/dialog_driver.h"
#include "support/format_dialog_checks.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace
{
// Turns a statistic's code into its column number in the histogram table's grid, or -1 if the
// table has no such column. Tests use it so that they don't depend on the order of the columns.
int ColumnOf(TStats1DType code)
{
    const auto &codes = TStats1DCoreForm::ColumnCodes();
    for (int c = 0; c < int(codes.size()); ++c)
        if (codes[c] == code)
            return c;
    return -1;
}

// Provides a document with the page object classes registered and the statistics dialogs
// installed. Tests create tables through real plots, then run the Format command with a script in
// the user's place.
class StatsFormatDialogs : public ::testing::Test
{
protected:
    StatsFormatDialogs()
    {
        TFrmImgOptionsSize::SetPixelsPerInchSource([] { return QPointF(96, 96); });
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        // The document is given the factory's address, and the classes are registered before it is
        // used to create anything.
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        InstallStatsFormatDialogs();
    }
    ~StatsFormatDialogs() override
    {
        // These hooks are static and may refer to locals of a finished test, so they are cleared
        // whether or not the test set them.
        TStatsFormatDialog::SetRunner(nullptr);
        TStatsCoreForm::SetFormatDialogFactory(nullptr);
        TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr);
        SetFontChooser(nullptr);
        doc.reset();
    }

    Tfcs &Open() { return *doc->FcsFiles().OpenFcs(Data1File(), 0); }

    // Inserts a histogram and lets the plot open its own statistics table. The result is the table
    // inside the new container, so the test works on an object that really sits on the page.
    TStats1DCoreForm &HistogramTable()
    {
        TOnSlideContainer *c = doc->insert1DPlot(TRect::FromLTRB(20, 20, 320, 260), {-1, -1}, Open(), nullptr);
        auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(c->Containee());
        TundoContainerOpen open;
        TOnSlideContainer *container = plot->OpenStatsForm(&open, {});
        // A cast to a reference throws if the container holds something else, so a wrong object
        // ends the test here.
        return *dynamic_cast<TStats1DCoreForm *>(container->Containee());
    }
    TPlot2dFcsCoreForm &DotPlotWithTables()
    {
        // Starts at x 340, right of the histogram's edge at 320, so both plots can share a page.
        TOnSlideContainer *c = doc->insert2DPlot(dt_Dot, TRect::FromLTRB(340, 20, 640, 260), Open(), {-1, -1}, nullptr);
        auto *plot = dynamic_cast<TPlot2dFcsCoreForm *>(c->Containee());
        plot->plotOptionsFcs2D.Quads.visible = true;
        plot->mniGateStatsClick();
        plot->mniQuadStatsClick();
        return *plot;
    }
    // Each call inserts another dot plot with its tables; a test needing both tables of one plot
    // has to keep the plot instead.
    TStats2DRegionsCoreForm &RegionsTable() { return *DotPlotWithTables().getregionsstatsform(); }
    static TOnSlideContainer &ContainerOf(Tcoreform &object)
    {
        // Usable only for an object on a page, since the way to the container is followed without
        // a null check.
        return *dynamic_cast<TOnSlideContainer *>(object.GetContainer()->GetContainerControl());
    }
    TUndoManager &Undo() { return *doc->GetUndoManager(); }

    // The table's Format command with the script as the user's work on the shown dialog; the
    // script ends the dialog.
    void Format(TStatsCoreForm &table, const std::function<void(TFormatStatsForm &, DialogDriver &)> &script)
    {
        int runs = 0;
        // The runner is called with the dialog in place of a user session. It refers to locals of
        // this call, so it must not run after Format returns; the next Format or the fixture's
        // destructor replaces it.
        TStatsFormatDialog::SetRunner([&](TFormatStatsForm &form) {
            ++runs;
            DialogDriver driver(&form);
            script(form, driver);
            // A script that forgot to end the dialog, or left early through a failed ASSERT, is
            // treated as Cancel.
            if (form.isVisible())
                form.reject();
        });
        // The menu is kept in a variable because the entry found next points into it.
        const TPopupMenu menu = table.PopupMenu();
        const TPopupEntry *entry = FindPopupEntry(menu, QStringLiteral("Format"));
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->enabled);
        entry->handler();
        // Shows that the command opened exactly one dialog; without it a script that never ran
        // would go unnoticed.
        EXPECT_EQ(runs, 1);
    }

    RecordingNotifier notifier;
    tMyClassFactory factory;
    TUserOptions options;
    // Declared last and so destroyed first, while the factory and the options it points to still
    // exist.
    std::unique_ptr<tnewchild> doc;
};

// Preview writes to the real table while the dialog is open, and Cancel has to take that back. The
// median is hidden beforehand, so its column tells the two states apart.
TEST_F(StatsFormatDialogs, HistogramTablePreviewsTheMedianAndCancelLeavesEverything)
{
    TStats1DCoreForm &table = HistogramTable();
    // The options are changed on a copy and handed back through the setter, which also updates the
    // grid, as the check on the column below confirms.
    THistStatsOptions noMedian;
    noMedian.Assign(table.HistStatsOptions());
    noMedian.SetShowMedian(false);
    table.SetHistStatsOptions(noMedian);
    const int median = ColumnOf(s1d_Median);
    ASSERT_FALSE(table.Grid().Column(median).visible);
    // The helper gets the table, its container and the undo manager along with the action, since a
    // cancelled dialog must leave its mark on none of them.
    ExpectFormatCancelLeavesObject(table, &ContainerOf(table), &Undo(), [&] {
        Format(table, [&](TFormatStatsForm &form, DialogDriver &d) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Format 1D Stats"));
            EXPECT_EQ(d.Pages(), (QStringList{"tabSize", "tabStats"}));
            d.ShowPage(QStringLiteral("tabStats"));
            EXPECT_FALSE(d.Enabled(QStringLiteral("btnOk"))) << "loading the page changed nothing";
            EXPECT_FALSE(d.Enabled(QStringLiteral("btnPreview")));
            d.Click(QStringLiteral("hmediancheck"));
            EXPECT_TRUE(d.Enabled(QStringLiteral("btnOk")));
            d.Click(QStringLiteral("btnPreview"));
            EXPECT_TRUE(table.Grid().Column(median).visible) << "the preview shows the median column";
            // Once the change has been applied there is nothing more to preview.
            EXPECT_FALSE(d.Enabled(QStringLiteral("btnPreview")));
            d.Click(QStringLiteral("btnCancel"));
        });
    });
    EXPECT_FALSE(table.Grid().Column(median).visible);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

// Two edits confirmed with one OK make one undo item, and undoing it gives back the same stream
// bytes for the table and for its container.
TEST_F(StatsFormatDialogs, HistogramTableOkRecordsOneItemWhoseUndoRestoresTheBytes)
{
    TStats1DCoreForm &table = HistogramTable();
    THistStatsOptions noMedian;
    noMedian.Assign(table.HistStatsOptions());
    noMedian.SetShowMedian(false);
    table.SetHistStatsOptions(noMedian);
    // Taken after the median was hidden, because that is the state the undo must reach.
    const QByteArray tableBefore = ComponentStreamBytes(table);
    const QByteArray containerBefore = ComponentStreamBytes(ContainerOf(table));
    const int itemsBefore = Undo().Count();
    Format(table, [&](TFormatStatsForm &, DialogDriver &d) {
        d.ShowPage(QStringLiteral("tabStats"));
        d.Click(QStringLiteral("hmediancheck"));
        d.Find<QSpinBox>(QStringLiteral("spnDecimals"))->setValue(4);
        d.Click(QStringLiteral("btnOk"));
    });
    EXPECT_TRUE(table.HistStatsOptions().ShowMedian());
    EXPECT_EQ(table.HistStatsOptions().Decimals, 4);
    EXPECT_TRUE(table.Grid().Column(ColumnOf(s1d_Median)).visible);
    // The median and the decimals were both changed, yet the count grows by one.
    ASSERT_EQ(Undo().Count(), itemsBefore + 1);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Change Histogram Statistics Options"));
    Undo().Undo();
    EXPECT_EQ(ComponentStreamBytes(table), tableBefore);
    EXPECT_EQ(ComponentStreamBytes(ContainerOf(table)), containerBefore);
}

// A single box governs a pair of percentiles, 95 with 5 and 75 with 25. It shows the state of the
// upper one, and a click gives both the new state.
TEST_F(StatsFormatDialogs, OnePercentileBoxShowsTheUpperStateAndSwitchesBoth)
{
    TStats1DCoreForm &table = HistogramTable();
    THistStatsOptions differing;
    // Each pair is made unequal on purpose: 95 on with 5 off, 75 off with 25 on. A box that showed
    // the lower member would read the opposite way.
    differing.Assign(table.HistStatsOptions());
    differing.SetShowp95ile(true);
    differing.SetShowp5ile(false);
    differing.SetShowp75ile(false);
    differing.SetShowp25ile(true);
    table.SetHistStatsOptions(differing);
    Format(table, [&](TFormatStatsForm &, DialogDriver &d) {
        d.ShowPage(QStringLiteral("tabStats"));
        EXPECT_TRUE(d.Find<QCheckBox>(QStringLiteral("hptile95check"))->isChecked());
        EXPECT_FALSE(d.Find<QCheckBox>(QStringLiteral("hptile75check"))->isChecked());
        // The 95 box is on, so the click switches off 95 and leaves 5 off. The 75 box is off, so
        // its click turns on 75 and keeps 25 on.
        d.Click(QStringLiteral("hptile95check")); // off: both off
        d.Click(QStringLiteral("hptile75check")); // on: both on
        d.Click(QStringLiteral("btnOk"));
    });
    const THistStatsOptions &o = table.HistStatsOptions();
    EXPECT_FALSE(o.Showp95ile());
    EXPECT_FALSE(o.Showp5ile());
    EXPECT_TRUE(o.Showp75ile());
    EXPECT_TRUE(o.Showp25ile());
    EXPECT_TRUE(table.Grid().Column(ColumnOf(s1d_75ile)).visible);
    EXPECT_TRUE(table.Grid().Column(ColumnOf(s1d_25ile)).visible);
    EXPECT_FALSE(table.Grid().Column(ColumnOf(s1d_5ile)).visible);
}

// With AllowStatsToggle off, the boxes that choose statistics are disabled, while autosize, the
// decimals and the font button stay usable. The histogram table and the regions table must behave
// alike.
TEST_F(StatsFormatDialogs, WithoutStatsToggleOnlySizingDecimalsAndFontAreUsable)
{
    TStats1DCoreForm &hist = HistogramTable();
    TStats2DRegionsCoreForm &regions = RegionsTable();
    for (TStatsCoreForm *table : std::initializer_list<TStatsCoreForm *>{&hist, &regions})
    {
        SCOPED_TRACE(table->ClassName().toStdString());
        tDisplayStatsOptions display;
        display.Assign(table->DisplayStatsOptions());
        display.AllowStatsToggle = false;
        table->SetDisplayStatsOptions(display);
        Format(*table, [&](TFormatStatsForm &form, DialogDriver &d) {
            d.ShowPage(QStringLiteral("tabStats"));
            const QList<QCheckBox *> boxes = form.PageFrame()->findChildren<QCheckBox *>();
            // Guards the loop below, which would pass without checking anything if the page had no
            // boxes.
            ASSERT_GT(boxes.size(), 10);
            // chkAutosize is the one box expected to be enabled; the comparison covers both
            // outcomes in one line.
            for (QCheckBox *box : boxes)
                EXPECT_EQ(box->isEnabled(), box->objectName() == QStringLiteral("chkAutosize"))
                    << box->objectName().toStdString();
            EXPECT_TRUE(form.PageFrame()->findChild<QSpinBox *>()->isEnabled());
            EXPECT_TRUE(d.Enabled(QStringLiteral("btnFont")));
            d.Click(QStringLiteral("btnCancel"));
        });
    }
}

// The chooser writes a font name even when it is cancelled, so the dialog may take over the font
// only after an accepted answer.
TEST_F(StatsFormatDialogs, FontTakesOnlyAnAcceptedChoiceAndAutosizeIsStored)
{
    TStats2DRegionsCoreForm &table = RegionsTable();
    bool accept = false;
    // accept is captured by reference, so the script can turn a cancelled choice into an accepted
    // one while the dialog stays open.
    SetFontChooser([&](TFont &font, QWidget *) {
        font.Name = QStringLiteral("Liberation Serif");
        return accept;
    });
    Format(table, [&](TFormatStatsForm &form, DialogDriver &d) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Format 2D Stats"));
        d.ShowPage(QStringLiteral("tabStats"));
        d.Click(QStringLiteral("btnFont"));
        EXPECT_FALSE(d.Enabled(QStringLiteral("btnOk"))) << "a cancelled font dialog changes nothing";
        // Looks at the dialog's own copy, as the table would not have changed before OK in either
        // case.
        EXPECT_NE(form.DisplayOptions.statFont.Name, QStringLiteral("Liberation Serif"));
        accept = true;
        d.Click(QStringLiteral("btnFont"));
        d.Click(QStringLiteral("chkAutosize"));
        EXPECT_TRUE(d.Enabled(QStringLiteral("btnOk")));
        d.Click(QStringLiteral("btnOk"));
    });
    EXPECT_EQ(table.DisplayStatsOptions().statFont.Name, QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(table.DisplayStatsOptions().autosize);
}

// The regions table and the quadrants table of one plot go through the same dialog, and OK on
// either adds one undo item of its own.
TEST_F(StatsFormatDialogs, BothTwoDTablesRecordTheirItemOnOk)
{
    TPlot2dFcsCoreForm &plot = DotPlotWithTables();
    for (TStats2DCoreForm *table :
         std::initializer_list<TStats2DCoreForm *>{plot.getregionsstatsform(), plot.getquadsstatsform()})
    {
        ASSERT_NE(table, nullptr);
        SCOPED_TRACE(table->ClassName().toStdString());
        T2DStatsOptions none;
        none.Assign(table->Stats2DOptions());
        // Set directly beforehand, so the box starts unticked and the click has a known direction.
        none.ShowPercentAll = false;
        table->SetStats2DOptions(none);
        // Read anew for each table, because the first one's item is already on the list.
        const int itemsBefore = Undo().Count();
        Format(*table, [&](TFormatStatsForm &form, DialogDriver &d) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Format 2D Stats"));
            d.ShowPage(QStringLiteral("tabStats"));
            EXPECT_FALSE(d.Find<QCheckBox>(QStringLiteral("chkShow2DPercOfAll"))->isChecked());
            d.Click(QStringLiteral("chkShow2DPercOfAll"));
            d.Click(QStringLiteral("btnOk"));
        });
        EXPECT_TRUE(table->Stats2DOptions().ShowPercentAll);
        ASSERT_EQ(Undo().Count(), itemsBefore + 1);
        EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Change 2D Plot Statistics Options"));
    }
}

// Covers a preview followed by a change of page: the table has the new values, the page shows them
// again after coming back, and Cancel must still restore the table.
TEST_F(StatsFormatDialogs, TwoDTableCancelAfterPreviewLeavesEverything)
{
    TStats2DRegionsCoreForm &table = RegionsTable();
    ExpectFormatCancelLeavesObject(table, &ContainerOf(table), &Undo(), [&] {
        Format(table, [&](TFormatStatsForm &, DialogDriver &d) {
            d.ShowPage(QStringLiteral("tabStats"));
            d.Click(QStringLiteral("chkShow2DGatestr"));
            d.Find<QSpinBox>(QStringLiteral("nedDecimals"))->setValue(5);
            d.Click(QStringLiteral("btnPreview"));
            EXPECT_TRUE(table.Stats2DOptions().ShowGateStr);
            EXPECT_EQ(table.Stats2DOptions().Decimals, 5);
            // Leaving and returning makes the page show its content anew, which would lose the
            // edit if it were held only in the widgets.
            d.ShowPage(QStringLiteral("tabSize"));
            d.ShowPage(QStringLiteral("tabStats"));
            EXPECT_TRUE(d.Find<QCheckBox>(QStringLiteral("chkShow2DGatestr"))->isChecked())
                << "the page shows the dialog's copy again";
            d.Click(QStringLiteral("btnCancel"));
        });
    });
}

// ---- the dialogs and frames on their own -------------------------------------------------

TEST(StatsFormatForms, WithoutContainerOptionsNoSizePageAndNoAutosize)
{
    // Both dialogs get the same checks, since each creates its own statistics page.
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind);
        std::unique_ptr<TFormatStatsForm> form;
        if (kind == 0)
            form = std::make_unique<TFormatStats1DForm>();
        else
            form = std::make_unique<TFormatStats2DForm>();
        // Opened without container options, so the size page is left out and the statistics page
        // comes first. Autosize has no container to act on and is disabled.
        form->Open();
        DialogDriver d(form.get());
        EXPECT_EQ(d.Pages(), QStringList{"tabStats"});
        EXPECT_EQ(form->PageControl1->currentWidget(), form->tabStats) << "the first page is shown";
        EXPECT_NE(form->PageFrame(), nullptr);
        EXPECT_FALSE(d.Enabled(QStringLiteral("chkAutosize")));
        EXPECT_TRUE(d.Enabled(QStringLiteral("btnFont")));
        // Open returns at once instead of waiting for the user, so the test has to end the dialog
        // itself.
        form->reject();
    }
}

// The statistics page is shown second here, when the dialog already has the size it took for the
// size page. The boxes must still get their full height.
TEST(StatsFormatForms, StatisticsPageShownAfterTheSizePageIsNotCutOff)
{
    TFormatStats1DForm form;
    // Having container options is what brings in the size page, and it becomes the first one.
    form.SetContainerOptions(TContainerOptions());
    form.Open();
    ASSERT_EQ(form.PageControl1->currentWidget(), form.tabSize);
    QCoreApplication::processEvents();
    form.PageControl1->setCurrentWidget(form.tabStats);
    // Lets the pending layout events run; heights read before that could still be the old ones.
    QCoreApplication::processEvents();
    QWidget *frame = form.PageFrame();
    ASSERT_NE(frame, nullptr);
    // A widget lower than its size hint would be squeezed or clipped, so the frame and then its
    // boxes are compared with their own hints.
    EXPECT_GE(frame->height(), frame->sizeHint().height());
    for (QCheckBox *box : frame->findChildren<QCheckBox *>())
        EXPECT_GE(box->height(), box->sizeHint().height()) << box->objectName().toStdString();
    form.reject();
}

// A table that lies on no page can still be formatted: the dialog leaves out the size page, and OK
// stores the changed options.
TEST(StatsFormatForms, ATableWithoutContainerFormatsWithoutSizePage)
{
    // This test does not use the fixture, so it installs the dialogs and removes them again
    // itself.
    InstallStatsFormatDialogs();
    TStats1DCoreForm table; // on no page
    const bool median = table.HistStatsOptions().ShowMedian();
    QStringList pages;
    // Starts as true, so that a runner that was never called fails the test.
    bool autosizeEnabled = true;
    TStatsFormatDialog::SetRunner([&](TFormatStatsForm &form) {
        DialogDriver d(&form);
        pages = d.Pages();
        autosizeEnabled = d.Enabled(QStringLiteral("chkAutosize"));
        d.Click(QStringLiteral("hmediancheck"));
        d.Click(QStringLiteral("btnOk"));
    });
    table.mniFormatClick();
    // The runner refers to locals of this test and must not outlast them.
    TStatsFormatDialog::SetRunner(nullptr);
    TStatsCoreForm::SetFormatDialogFactory(nullptr);
    EXPECT_EQ(pages, QStringList{"tabStats"});
    EXPECT_FALSE(autosizeEnabled);
    // Compared with the negated start value, because the click inverts whatever the default is.
    EXPECT_EQ(table.HistStatsOptions().ShowMedian(), !median);
}

// A click compares the boxes with the record and passes the differences through the setters, which
// report them to OnStatVisibilityChange. The order of the reports is fixed by the record and not
// by which box was clicked.
TEST(StatsOptionFrames, HistogramBoxesWriteThroughTheSettersInTheirOrder)
{
    THistStatsOptions options;
    options.SetShowp95ile(false);
    options.SetShowp5ile(false);
    QList<QPair<TStats1DType, bool>> heard;
    // Attached after the percentiles are set, so only the frame's own writes are heard.
    options.OnStatVisibilityChange = [&](TStats1DType code, bool visible) { heard.append({code, visible}); };
    TStatsOptions1dBasicFrame frame;
    int changes = 0;
    frame.OnChange = [&](TfrmOptionsTemplate &) { ++changes; };
    frame.SetOptions(&options);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(heard.isEmpty()) << "loading stores nothing";

    frame.hptile95check->click();
    // One percentile box writes two statistics, the upper before the lower.
    EXPECT_EQ(heard, (QList<QPair<TStats1DType, bool>>{{s1d_95ile, true}, {s1d_5ile, true}}));
    heard.clear();
    // Two boxes differ from the record at one write: the record's order, the mean first.
    const bool mean = options.ShowMean(), median = options.ShowMedian();
    // setChecked emits no clicked signal, so the box now differs from the record until the next
    // write.
    frame.hmediancheck->setChecked(!median); // no click: nothing written yet
    EXPECT_TRUE(heard.isEmpty());
    // The click on the mean also carries the waiting median along.
    frame.hmeancheck->click();
    EXPECT_EQ(heard, (QList<QPair<TStats1DType, bool>>{{s1d_Mean, !mean}, {s1d_Median, !median}}));
    heard.clear();
    frame.spnDecimals->setValue(7);
    EXPECT_EQ(options.Decimals, 7);
    EXPECT_TRUE(heard.isEmpty());
    // One each for the percentile click, the mean click and the decimals. The median set by code
    // adds none, although it was written.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(frame.spnDecimals->maximum(), 8);
    EXPECT_EQ(frame.spnDecimals->minimum(), 0);
}

// Pairs each box with its field and shows that a click changes this field and leaves the other
// listed ones alone, so two crossed boxes would be found.
TEST(StatsOptionFrames, EveryTwoDBoxWritesItsField)
{
    struct Case
    {
        const char *box;
        // A pointer to member lets one loop reach a different field of the record for each row.
        bool T2DStatsOptions::*field;
    };
    const Case cases[] = {
        {"chkShow2DOvNum", &T2DStatsOptions::ShowOvNumber},
        {"chkShow2DFilenames", &T2DStatsOptions::ShowFileName},
        {"chkShow2DGatestr", &T2DStatsOptions::ShowGateStr},
        {"chkShow2DRegNum", &T2DStatsOptions::ShowRegionNum},
        {"chkShow2DNumEvents", &T2DStatsOptions::ShowNumEvents},
        {"chkShow2DXMean", &T2DStatsOptions::ShowXMean},
        {"chkShow2DYMean", &T2DStatsOptions::ShowYMean},
        {"chkShowXArithMean", &T2DStatsOptions::ShowXArithmean},
        {"chkShowYArithMean", &T2DStatsOptions::ShowYArithmean},
        {"chkShow2DPercGated", &T2DStatsOptions::ShowpercentGated},
        {"chkShow2DPercOfAll", &T2DStatsOptions::ShowPercentAll},
        {"chkShow2DConc", &T2DStatsOptions::ShowConcentration},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.box);
        T2DStatsOptions options;
        TStatsOptions2DBasicFrame frame;
        frame.SetOptions(&options);
        T2DStatsOptions before;
        // A copy is needed because the frame writes straight into the options it was given.
        before.Assign(options);
        DialogDriver(&frame).Click(QString::fromLatin1(c.box));
        EXPECT_NE(options.*(c.field), before.*(c.field));
        // The clicked field is put back first, so the loop can compare the whole list, this row
        // included, without an exception.
        options.*(c.field) = before.*(c.field);
        for (const Case &other : cases)
            EXPECT_EQ(options.*(other.field), before.*(other.field)) << other.box;
    }
}
} // namespace
