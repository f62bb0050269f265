// The tracking list in windows: the list frame's commands, the set-up window's OK and Cancel
// and the tracking options frame's texts and choices.

#include "analysis/gates/gate_manager.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "batch/tracking/batch_track_plot.h"
#include "batch/ui/batch_tracker_form.h"
#include "batch/ui/bt_item_edit_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "pageobjects/stats_grid.h"
#include "platform/error.h"
#include "support/fake_layout.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// Stands in for a histogram with two overlays, so overlayNum 0 and 1 refer to something and -1
// does not. It has every marker asked for, which keeps marker numbers from making an item invalid.
class TrackerPlot : public QObject, public IBatchTrackPlot
{
public:
    TPlotKind BatchPlotKind() const override { return pkHistogram; }
    int BatchOverlayCount() const override { return 2; }
    QString BatchOverlayKeyword(int, const QString &) const override { return {}; }
    QString BatchOverlayFileName(int) const override { return {}; }
    bool BatchHasMarker(int32_t) const override { return true; }
    bool BatchShowsGate(int32_t) const override { return false; }
    bool BatchQuadrantsVisible() const override { return false; }
    QString BatchIdentifierText() const override { return QStringLiteral("Histogram 5"); }
    QPicture BatchCurrentPicture() override { return QPicture(); }
};

// The list is declared last and so destroyed first, while the layout it points to still exists.
class Tracker : public ::testing::Test
{
protected:
    RecordingNotifier notifier;
    FakeLayout layout;
    TrackerPlot plot;
    TBatchTrackColl list;

    void SetUp() override
    {
        // The key has to match the forPlotID that AddStat writes; it is how an item finds its
        // plot.
        layout.plots.insert(5, &plot);
        list.layout = &layout;
    }
    // The item belongs to the list. The reference is for setting further fields right after the
    // call and must not be used once the list has been cleared.
    TBatchTrack1DStatItem &AddStat(TStats1DType stat, int overlay = 0)
    {
        auto &item = list.Add<TBatchTrack1DStatItem>();
        item.forPlotID = 5;
        item.overlayNum = overlay;
        item.stat = stat;
        return item;
    }
    // QTableWidget returns null for a cell that was never filled. Such a cell reads as empty text
    // here, so a comparison cannot tell it from a cell with an empty item.
    static QString Cell(const QTableWidget *grid, int row, int column)
    {
        const QTableWidgetItem *item = grid->item(row, column);
        return item ? item->text() : QString();
    }
};
} // namespace

TEST_F(Tracker, GridShowsTheItemsAndUpDownStopAtTheEnds)
{
    AddStat(s1d_Mean).useInReport = true;
    list.Items(0)->targetCell = QStringLiteral("C3");
    // The invalid item lies between two valid ones, so leaving it out also has to move the CV item
    // up to row 1.
    AddStat(s1d_Median, -1);
    AddStat(s1d_CV, 1);
    TBatchTrackerForm form;
    form.SetLayout(&layout);
    form.SetBatchTrackColl(list);
    TfrmBatchTracker &frame = *form.frame();
    QTableWidget *grid = frame.grdTrackItems;
    // The overlay of -1 is the median's invalid item: reported once and left out.
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(form.List().Count(), 2);
    ASSERT_EQ(grid->rowCount(), 2);
    // Dropping the invalid item counts as a change to the list, so OK is enabled before the user
    // has done anything. In the next test, where both items are valid, it starts disabled.
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_EQ(Cell(grid, 0, 2), QStringLiteral("Histogram 5"));
    // The grid counts overlays from 1: overlayNum 0 appears as "1", and the 1 of the CV item as
    // "2".
    EXPECT_EQ(Cell(grid, 0, 3), QStringLiteral("1"));
    EXPECT_EQ(Cell(grid, 0, 4), QStringLiteral("C3"));
    EXPECT_EQ(Cell(grid, 1, 3), QStringLiteral("2"));
    // The name in column 0 can be typed over, while the text beside it in column 1 is only
    // displayed.
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    // The source list is a different list: it keeps all three.
    EXPECT_EQ(list.Count(), 3);

    // The texts of column 1 identify the two rows through the moves below.
    const QString first = Cell(grid, 0, 1), second = Cell(grid, 1, 1);
    grid->setCurrentCell(0, 0);
    frame.btnUpClick();
    EXPECT_EQ(Cell(grid, 0, 1), first);
    grid->setCurrentCell(1, 0);
    frame.btnDownClick();
    EXPECT_EQ(Cell(grid, 1, 1), second);
    // The current row follows the moved item from 1 to 0, so the Down click further on takes the
    // same item back and restores the order.
    frame.btnUpClick();
    EXPECT_EQ(Cell(grid, 0, 1), second);
    EXPECT_EQ(grid->currentRow(), 0);
    frame.btnDownClick();
    EXPECT_EQ(Cell(grid, 1, 1), second);
    EXPECT_EQ(grid->currentRow(), 1);
}

TEST_F(Tracker, EmptyNameShowsTheDefaultAgainAndDeleteAndClearAsk)
{
    AddStat(s1d_Mean);
    AddStat(s1d_CV);
    TBatchTrackerForm form;
    form.SetBatchTrackColl(list);
    TfrmBatchTracker &frame = *form.frame();
    QTableWidget *grid = frame.grdTrackItems;
    // Nothing was left out while loading and nothing has been edited, so there is no change to
    // confirm yet.
    EXPECT_FALSE(form.btnOK->isEnabled());
    const QString defaultName = Cell(grid, 0, 0);
    // Setting the text of a cell item emits the table's change signal just as typing does, and
    // through it the frame writes the name to the list.
    grid->item(0, 0)->setText(QStringLiteral("Mean of CD4"));
    EXPECT_EQ(form.List().Items(0)->getName(), QStringLiteral("Mean of CD4"));
    EXPECT_TRUE(form.btnOK->isEnabled());
    grid->item(0, 0)->setText(QString());
    // Rebuilds the rows from the list, which shows that the emptied name falls back to the default
    // there and not just in the cell.
    frame.FillGrid();
    EXPECT_EQ(Cell(grid, 0, 0), defaultName);

    grid->setCurrentCell(1, 0);
    frame.btnDeleteClick(); // answered No
    EXPECT_EQ(form.List().Count(), 2);
    // An answer serves one question. With none queued the delete above was refused, and the clear
    // below needs another one.
    notifier.answers.push_back(INotifier::Answer::Yes);
    frame.btnDeleteClick();
    ASSERT_EQ(form.List().Count(), 1);
    // The cast holds because AddStat puts in this one class only. Mean being left shows that the
    // current row 1, the CV item, was deleted.
    EXPECT_EQ(static_cast<TBatchTrack1DStatItem *>(form.List().Items(0))->stat, s1d_Mean);
    notifier.answers.push_back(INotifier::Answer::Yes);
    frame.btnClearClick();
    EXPECT_EQ(form.List().Count(), 0);
    EXPECT_EQ(grid->rowCount(), 0);
    // The refused question is listed as well, hence the same text twice.
    EXPECT_EQ(notifier.Texts(), QStringList({QStringLiteral("Are you sure you want to delete the selected item?"),
                                             QStringLiteral("Are you sure you want to delete the selected item?"),
                                             QStringLiteral("Are you sure you want to delete all items?")}));
}

TEST_F(Tracker, ModalWindowChecksTheCountBeforeClosing)
{
    // One item more than the maximum, so that a single deletion is enough to pass the check.
    for (int i = 0; i < TBatchTrackColl::kMaxStatItems + 1; ++i)
        AddStat(s1d_Mean);
    TBatchTrackerForm form;
    form.SetBatchTrackColl(list);
    // The list is unchanged, which leaves the button disabled, and click() does nothing on a
    // disabled button.
    form.btnOK->setEnabled(true);
    bool closed = false;
    QObject::connect(&form, &QDialog::finished, [&closed] { closed = true; });
    // open() returns at once, unlike exec(), so the test can click and look at the window without
    // a queued handler.
    form.open();
    form.btnOK->click();
    EXPECT_FALSE(closed);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages.first().text.startsWith(QStringLiteral("There are too many")));
    // Brings the count down to exactly kMaxStatItems, which is still accepted. It works on the
    // window's own list, as the buttons do.
    form.List().Delete(0);
    form.btnOK->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(Tracker, OptionsFrameCountsTheItemsAndFollowsTheChoices)
{
    TBatchProcessItem settings;
    settings.TrackBatchItems = true;
    settings.trackStatsText = true;
    settings.TrackStatsExcel = false;
    settings.TrackStatsTextFile = QString();
    TfrmBatchTrackingOptions frame;
    QList<bool> complete;
    // The frame gets pointers and writes to these settings at once; there is no OK step in
    // between, which is why the checks below read the test's own record.
    frame.SetBatchProcessItem(&settings);
    frame.SetBatchTrackColl(&list);
    frame.SetLayout(&layout);
    frame.SetStatusCallback([&complete](bool ok, const QString &) { complete << ok; });

    // Covers the three forms of the text: none (bold, as a warning to the reader), the singular
    // and the plural.
    const struct
    {
        int items;
        const char *text;
        bool bold;
    } counts[] = {{0, "You have no batch tracking items defined.", true},
                  {1, "You have 1 batch tracking item defined.", false},
                  {3, "You have 3 batch tracking items defined.", false}};
    for (const auto &c : counts) {
        list.Clear();
        for (int i = 0; i < c.items; ++i)
            AddStat(s1d_Mean);
        // The items were added behind the frame's back, so it has to read the list again before
        // its label can be checked.
        frame.Load();
        EXPECT_EQ(frame.lblNumItems->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(frame.lblNumItems->font().bold(), c.bold) << c.items;
    }
    EXPECT_TRUE(frame.radTrackStatsText->isChecked());
    EXPECT_FALSE(frame.radExcelColumn->isChecked());
    ASSERT_FALSE(complete.isEmpty());

    // Column mode: Excel on, text off, tracking on.
    settings.TrackBatchItems = false;
    // Tracking was switched off before this reload, so its being on below can only come from the
    // click on the Excel button.
    frame.Load();
    frame.radExcelColumn->click();
    EXPECT_TRUE(settings.TrackStatsExcel);
    EXPECT_TRUE(settings.TrackStatsExcelColumn);
    EXPECT_FALSE(settings.trackStatsText);
    EXPECT_TRUE(settings.TrackBatchItems);
    EXPECT_TRUE(frame.chkBatch->isChecked());
    EXPECT_FALSE(frame.radTrackStatsText->isChecked());
    // The two Excel choices differ in TrackStatsExcelColumn: true for the column, false for the
    // report.
    frame.radExcelReport->click();
    EXPECT_FALSE(settings.TrackStatsExcelColumn);
    EXPECT_TRUE(frame.radExcelReport->isChecked());
    EXPECT_FALSE(frame.radExcelColumn->isChecked());

    // A typed file name switches to text output; leaving the field adds ".txt".
    frame.show();
    frame.edtStatsTextFile->setFocus();
    QTest::keyClicks(frame.edtStatsTextFile, QStringLiteral("stats"));
    // The setting follows each key, so it holds the bare "stats" until the field is left.
    EXPECT_EQ(settings.TrackStatsTextFile, QStringLiteral("stats"));
    EXPECT_TRUE(settings.trackStatsText);
    EXPECT_FALSE(settings.TrackStatsExcel);
    EXPECT_TRUE(frame.radTrackStatsText->isChecked());
    // Sent straight to the field, so the extension does not depend on whether the window system
    // really moves the focus.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(frame.edtStatsTextFile, &leave);
    EXPECT_EQ(settings.TrackStatsTextFile, QStringLiteral("stats.txt"));
    EXPECT_EQ(frame.edtStatsTextFile->text(), QStringLiteral("stats.txt"));
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        frame.grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/tracking_options.png"));

    frame.chkBatch->click();
    EXPECT_FALSE(settings.TrackBatchItems);
    // With tracking off there is nothing left to fill in, and the last status reported is
    // therefore complete.
    EXPECT_TRUE(complete.last());
}

TEST_F(Tracker, OptionsFrameItemsButtonTakesTheWindowsListOnOk)
{
    TBatchProcessItem settings;
    AddStat(s1d_Mean);
    AddStat(s1d_CV);
    TfrmBatchTrackingOptions frame;
    frame.SetBatchProcessItem(&settings);
    frame.SetBatchTrackColl(&list);
    frame.SetLayout(&layout);
    frame.Load();
    // Meant for the question that the Delete button asks inside the window.
    notifier.answers.push_back(INotifier::Answer::Yes);
    // Queued before the click on btnItems, because that click does not return until the window has
    // been closed.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TBatchTrackerForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        // The delete command works on the current row, here the Mean item, so CV is what has to
        // come back.
        form->frame()->grdTrackItems->setCurrentCell(0, 0);
        form->frame()->btnDeleteClick();
        form->btnOK->click();
    });
    frame.btnItems->click();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(static_cast<TBatchTrack1DStatItem *>(list.Items(0))->stat, s1d_CV);
    // Taking over the window's items must leave the list tied to its own layout, through which the
    // items find their plots.
    EXPECT_EQ(list.layout, &layout);
    // No Load() was called: the frame renews its label itself after the window's OK.
    EXPECT_EQ(frame.lblNumItems->text(), QStringLiteral("You have 1 batch tracking item defined."));
}

// ---- drops of statistics cells ---------------------------------------------------------------

namespace
{
// A regions table of plot 5 with rows (overlay, region text).
void FillRegions(TStats2DRegionsCoreForm &table, const QList<QPair<QString, QString>> &rows)
{
    // Column 0 holds the overlay as displayed, counted from 1, and column 3 the region text. The
    // plot ID comes from the table, not from a row.
    table.ForPlotID = 5;
    TStatsGrid &grid = table.Grid();
    grid.SetRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid.SetCell(0, r, rows[r].first);
        grid.SetCell(3, r, rows[r].second);
    }
}
} // namespace

TEST_F(Tracker, TwoDCellsOfOneRowBecomeOneItemEach)
{
    tgatemanager gates;
    // Gives the layout a gate for the region 3 that the dropped row names.
    gates.CreateRectangleGate(3, 0, 1, false, false, TRect(0, 0, 10, 10), nullptr);
    layout.gates = &gates;
    TStats2DRegionsCoreForm table;
    FillRegions(table, {{"1", "2"}, {"2", "3"}});
    // "# of Events" and "% of Gated Cells" are columns 4 and 9; the columns between are hidden.
    for (int c = 5; c < 9; ++c)
        table.Grid().Column(c).visible = false;
    // Row 1 from column 4 to 9. Of these six columns the four hidden ones yield nothing, so two
    // items are expected.
    table.Grid().SelectBlock(4, 1, 9, 1);
    TfrmBatchTracker frame;
    frame.SetLayout(&layout);
    frame.SetBatchTrackColl(&list);
    frame.DropTable(table);
    ASSERT_EQ(list.Count(), 2);
    // In the order of the columns, since items are added from left to right.
    const TStats2DType expected[] = {s2d_NumOfEvents, s2d_PercOfGated};
    for (int i = 0; i < 2; ++i) {
        auto *item = dynamic_cast<TBatchTrack2DStatItem *>(list.Items(i));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->regionQuad, rq_Region);
        EXPECT_EQ(item->regionNum, 3);
        // The overlay text "2" of row 1 becomes the index 1.
        EXPECT_EQ(item->overlayNum, 1);
        EXPECT_EQ(item->forPlotID, 5);
        EXPECT_EQ(item->stat, expected[i]);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
    // The gate manager is local and is destroyed before the fixture's layout, which must not keep
    // a pointer to it.
    layout.gates = nullptr;
}

TEST_F(Tracker, RegionTextsDecideTheAreaAndABadOneStopsTheDrop)
{
    // The side names are recognised in mixed spellings ("UPPER", "lower", "Left"), the corner
    // names only in capitals. A number selects a region, and -1 is the region number of whatever
    // is not one. The expected values of "ul" are not used, since its row leaves the loop early.
    const struct
    {
        const char *text;
        TRegionQuadType quad;
        int number;
    } cases[] = {{"UL", rq_UL, -1},    {"ul", rq_Region, 0}, {"UPPER", rq_Upper, -1}, {"lower", rq_Lower, -1},
                 {"Left", rq_Left, -1}, {"RIGHT", rq_Right, -1}, {"", rq_None, -1},    {"None", rq_None, -1},
                 {"12", rq_Region, 12}, {"LR", rq_LR, -1}};
    TStats2DRegionsCoreForm table;
    QList<QPair<QString, QString>> rows;
    for (const auto &c : cases)
        rows << qMakePair(QStringLiteral("x"), QString::fromLatin1(c.text));
    FillRegions(table, rows);
    for (int r = 0; r < int(std::size(cases)); ++r) {
        list.Clear();
        // "ul" is not exact-case UL and no number: it raises and adds nothing.
        if (QLatin1String(cases[r].text) == QLatin1String("ul")) {
            EXPECT_THROW(makeTrackItem(table, r, 4, list), Exception);
            EXPECT_EQ(list.Count(), 0);
            continue;
        }
        // Called directly, makeTrackItem lets its exception through; DropTable further down
        // catches the same error and reports it.
        makeTrackItem(table, r, 4, list);
        ASSERT_EQ(list.Count(), 1) << cases[r].text;
        auto *item = static_cast<TBatchTrack2DStatItem *>(list.Items(0));
        EXPECT_EQ(item->regionQuad, cases[r].quad) << cases[r].text;
        EXPECT_EQ(item->regionNum, cases[r].number) << cases[r].text;
        EXPECT_EQ(item->overlayNum, 0) << "an overlay text that is no number gives 0";
    }

    // A whole column dropped: the items before the bad row stay, the error is shown once.
    list.Clear();
    // The rows are taken from top to bottom: "UR" becomes an item, "x" stops the drop, and "LL" is
    // never reached. So one item and one message remain.
    FillRegions(table, {{"1", "UR"}, {"1", "x"}, {"1", "LL"}});
    table.Grid().SelectColumns(4, 4);
    TfrmBatchTracker frame;
    frame.SetLayout(&layout);
    frame.SetBatchTrackColl(&list);
    frame.DropTable(table);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(static_cast<TBatchTrack2DStatItem *>(list.Items(0))->regionQuad, rq_UR);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages.first().text, QStringLiteral("'x' is not a valid integer value"));
}

TEST_F(Tracker, OneDCellsTakeHistogramAndMarkerFromTheirRow)
{
    TStats1DCoreForm table;
    table.ForPlotID = 5;
    table.Grid().SetRowCount(2);
    table.Grid().SetCell(0, 0, QStringLiteral("2"));
    // In this table the marker is in column 4, not in column 3 as the region text is in the other
    // one.
    table.Grid().SetCell(4, 0, QStringLiteral("3"));
    table.Grid().SetCell(0, 1, QStringLiteral("1"));
    table.Grid().SetCell(4, 1, QStringLiteral("All"));
    // The arguments are row, then column. The column picks the statistic: 11 is the mean and 9 the
    // gated percentage.
    makeTrackItem(table, 0, 11, list);
    makeTrackItem(table, 1, 9, list);
    ASSERT_EQ(list.Count(), 2);
    auto *first = static_cast<TBatchTrack1DStatItem *>(list.Items(0));
    EXPECT_EQ(first->stat, s1d_Mean);
    // Only the histogram number is shifted: "2" becomes index 1, whereas the marker "3" stays 3.
    EXPECT_EQ(first->overlayNum, 1);
    EXPECT_EQ(first->markerNum, 3);
    auto *second = static_cast<TBatchTrack1DStatItem *>(list.Items(1));
    EXPECT_EQ(second->stat, s1d_PerGated);
    EXPECT_EQ(second->overlayNum, 0);
    // "All" in the marker column stands for no single marker and is stored as -1.
    EXPECT_EQ(second->markerNum, -1);
}

TEST_F(Tracker, DropsFromOutsideTheProgramAreIgnored)
{
    TBatchTrackerForm form;
    form.SetLayout(&layout);
    form.SetBatchTrackColl(list);
    // In a QTableWidget, drag and drop events arrive at the viewport, not at the table itself.
    QWidget *viewport = form.frame()->grdTrackItems->viewport();
    // Data naming a table, but without a drag source of this program.
    QMimeData data;
    // The format name is the right one, so only the missing source can be the reason for refusing:
    // an event built by hand, with no QDrag running, has a null source().
    data.setData(TStatsCoreForm::kSelectionDragFormat, QByteArray("anything"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Sent although the enter event was refused, to show that the drop handler makes the check on
    // its own.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(form.List().Count(), 0);
    EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(Tracker, EditOpensTheItemsDialogAndRefillsOnOk)
{
    AddStat(s1d_Mean);
    TBatchTrackerForm form;
    form.SetBatchTrackColl(list);
    TfrmBatchTracker &frame = *form.frame();
    frame.grdTrackItems->setCurrentCell(0, 0);
    frame.btnEditClick(); // no editor installed: nothing opens, nothing changes
    EXPECT_FALSE(form.btnOK->isEnabled());

    TBTItemEditorInstaller editors;
    // Waits for the modal dialog that the Edit click opens, and so has to be queued before that
    // click.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TBTItemEditForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // The item decides which dialog opens; the first cast only shows that it is one of the
        // item dialogs.
        EXPECT_TRUE(dynamic_cast<TBT1DStatItemEditForm *>(dialog));
        // Typing a report cell has two effects checked below: "d4" is stored as "D4", and the item
        // is marked for use in the report.
        QTest::keyClicks(dialog->Frame()->edtRepModeCell, QStringLiteral("d4"));
        dialog->btnOK->click();
    });
    frame.btnEditClick();
    // FillGrid is not called here: the frame refills its rows itself once the dialog has been
    // accepted.
    EXPECT_EQ(Cell(frame.grdTrackItems, 0, 4), QStringLiteral("D4"));
    EXPECT_TRUE(form.List().Items(0)->useInReport);
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_TRUE(list.Items(0)->targetCell.isEmpty()) << "the layout's list waits for the window's OK";
}
