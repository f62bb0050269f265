// The new-item wizard and the item edit dialogs, driven through their controls.

#include "batch/tracking/batch_track.h"
#include "batch/tracking/batch_track_plot.h"
#include "batch/ui/bt_item_edit_form.h"
#include "batch/ui/wizard_bt_item_form.h"
#include "foundation/batch_skeleton.h"
#include "pageobjects/ui/keyword_chooser.h"
#include "platform/error.h"
#include "support/fake_layout.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// Drives the new-item wizard and the item edit dialogs as a user would, and checks the batch items
// they fill. Plots come in two forms: this class is the one the layout finds under id 5, and
// AddPlot makes the candidates that the wizard lists through its collector. The wizard tests add
// candidates, call Start, and move with Next and Back, using Find to reach the controls of the
// current page. The dialog tests compare the form's working copy with the item, which changes only
// on OK.
class WizardPlot : public QObject, public IBatchTrackPlot
{
public:
    TPlotKind BatchPlotKind() const override { return pk2D; }
    // Agrees with the two overlay files that AddPlot gives each candidate, so both overlay
    // indexes, 0 and 1, exist.
    int BatchOverlayCount() const override { return 2; }
    QString BatchOverlayKeyword(int, const QString &) const override { return {}; }
    QString BatchOverlayFileName(int) const override { return {}; }
    // Says yes for every marker, and the next two do the same for gates and quadrants, so an item
    // is never turned down for an area its plot lacks.
    bool BatchHasMarker(int32_t) const override { return true; }
    bool BatchShowsGate(int32_t) const override { return true; }
    bool BatchQuadrantsVisible() const override { return true; }
    QString BatchIdentifierText() const override { return QStringLiteral("Dot plot 5"); }
    QPicture BatchCurrentPicture() override { return QPicture(); }
};

QPicture RedPicture()
{
    QPicture picture;
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 40, 30), Qt::red);
    // The recording has to be closed before the picture is returned, while the painter still
    // refers to it.
    painter.end();
    return picture;
}

class ItemWizard : public ::testing::Test
{
protected:
    RecordingNotifier notifier;
    QTemporaryDir dir;
    FakeLayout layout;
    WizardPlot plot;
    QList<TBTPlotCandidate> candidates;
    // Declared last and so destroyed first, while the layout, the plot and the candidates it uses
    // still exist.
    std::unique_ptr<TWizardBTItemForm> wizard;

    void SetUp() override
    {
        // The key is the same 5 that AddPlot gives its candidates and that the dialog tests put in
        // forPlotID.
        layout.plots.insert(5, &plot);
        // The closing slash is part of the value: the picture test expects the item's folder to
        // match this string exactly.
        layout.lastUsedDir = dir.path() + QStringLiteral("/");
    }
    TBTPlotCandidate &AddPlot(bool histogram)
    {
        // This local candidate hides the fixture's member of the same name inside the function.
        TBTPlotCandidate plot;
        plot.id = 5;
        // Counted from zero; the wizard shows it as "on page 2".
        plot.pageIndex = 1;
        plot.histogram = histogram;
        plot.identifier = histogram ? QStringLiteral("Histogram 5") : QStringLiteral("Dot plot 5");
        plot.overlayFiles = {QStringLiteral("/data/a.fcs"), QStringLiteral("/data/b.fcs")};
        // The function itself is stored, not a finished picture.
        plot.picture = RedPicture;
        candidates << plot;
        // The reference points into the list, so it holds only until the next AddPlot. Callers
        // complete the candidate through it before Start.
        return candidates.last();
    }
    void Start()
    {
        wizard = std::make_unique<TWizardBTItemForm>();
        wizard->SetLayout(&layout);
        // The collector replaces the search through the layout and reads the list when it is
        // called, so candidates have to be added before the wizard reaches its plot page.
        wizard->SetCollector([this](IBaseLayout &) { return candidates; });
        wizard->show();
    }
    template <class W>
    W *Find(const char *name)
    {
        // Only the current page is searched, and the result is null when there is no page or no
        // control of that name and type. Controls must be looked up again after Next or Back.
        return wizard->Content() ? wizard->Content()->findChild<W *>(QString::fromLatin1(name)) : nullptr;
    }
    void Next() { wizard->btnNext->click(); }
    void Back() { wizard->btnBack->click(); }
    void ChooseKind(const char *radio)
    {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(Find<QRadioButton>(radio));
        Find<QRadioButton>(radio)->click();
    }
    static QStringList Texts(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void Shot(const char *name)
    {
        // The caller gives the file name with its extension, which also selects the image format.
        if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
            wizard->grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QLatin1Char('/') + QLatin1String(name));
    }
};
} // namespace

TEST_F(ItemWizard, HistogramMarkersAreListedAndTheChoiceSurvivesBackAndNext)
{
    // The marker numbers have a gap on purpose: row 2 of the list is Marker 4, so a row number
    // taken for a marker number would be noticed.
    AddPlot(true).markers = {1, 4};
    Start();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("New Batch Track Item Wizard"));
    EXPECT_EQ(wizard->size(), QSize(550, 465));
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    Next();
    auto *plots = Find<QListWidget>("lstPlots");
    ASSERT_TRUE(plots);
    EXPECT_EQ(Texts(plots), QStringList{QStringLiteral("Histogram 5")});
    EXPECT_EQ(Find<QLabel>("lblPage")->text(), QStringLiteral("on page 2"));
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    Shot("bt_wizard_plot.png");
    Next();
    auto *areas = Find<QListWidget>("lstRegions");
    ASSERT_TRUE(areas);
    EXPECT_EQ(Texts(areas), QStringList({QStringLiteral("None"), QStringLiteral("Marker 1"), QStringLiteral("Marker 4")}));
    // Overlays are numbered from 1 for the user and shown without their folder, while the item
    // stores them from 0.
    EXPECT_EQ(Texts(Find<QListWidget>("lstOverlays")),
              QStringList({QStringLiteral("1 (a.fcs)"), QStringLiteral("2 (b.fcs)")}));
    EXPECT_EQ(Find<QListWidget>("lstStats")->count(), 23);
    EXPECT_EQ(Find<QListWidget>("lstStats")->currentRow(), 0); // s1d_none became the first
    areas->setCurrentRow(2);
    // Row 11 stands for s1d_Mean, as the check on the item shows.
    Find<QListWidget>("lstStats")->setCurrentRow(11);
    Shot("bt_wizard_stat.png");
    Next();
    // The wizard keeps ownership of the item. The cast also proves that a histogram gave the
    // one-dimensional kind.
    auto *item = dynamic_cast<TBatchTrack1DStatItem *>(wizard->Item());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->markerNum, 4);
    EXPECT_EQ(item->stat, s1d_Mean);
    EXPECT_EQ(item->forPlotID, 5);
    EXPECT_EQ(wizard->btnNext->text(), QStringLiteral("&Finish"));
    Back();
    EXPECT_EQ(wizard->btnNext->text(), QStringLiteral("&Next >"));
    EXPECT_EQ(wizard->Item(), item); // going back keeps the item
    ASSERT_TRUE(Find<QListWidget>("lstRegions"));
    // The page is filled from the item when it is shown again, so the earlier choices must come
    // back as selected rows.
    EXPECT_EQ(Find<QListWidget>("lstRegions")->currentItem()->text(), QStringLiteral("Marker 4"));
    EXPECT_EQ(Find<QListWidget>("lstStats")->currentRow(), 11);
    // The first click leads to the last page and the second one finishes.
    Next();
    Next();
    EXPECT_TRUE(wizard->Finished());
    EXPECT_EQ(item->markerNum, 4);
}

TEST_F(ItemWizard, TwoDPlotListsQuadrantsAndShownGatesInOrder)
{
    TBTPlotCandidate &candidate = AddPlot(false);
    candidate.quadsVisible = true;
    // Given out of order on purpose; the list shows Region 3 before Region 7.
    candidate.shownGates = {7, 3};
    Start();
    Next();
    Next();
    auto *areas = Find<QListWidget>("lstRegions");
    ASSERT_TRUE(areas);
    EXPECT_EQ(Texts(areas), QStringList({"None", "UL Quad", "UR Quad", "LL Quad", "LR Quad", "Region 3", "Region 7"}));
    EXPECT_EQ(Find<QListWidget>("lstStats")->count(), 12);
    // Row 6 comes after None, the four quadrants and Region 3, so it is Region 7.
    areas->setCurrentRow(6);
    Find<QListWidget>("lstOverlays")->setCurrentRow(1);
    Next();
    auto *item = dynamic_cast<TBatchTrack2DStatItem *>(wizard->Item());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->regionQuad, rq_Region);
    EXPECT_EQ(item->regionNum, 7);
    EXPECT_EQ(item->overlayNum, 1);
    // No statistic was picked, so the item takes the first row of the list.
    EXPECT_EQ(item->stat, s2d_OvName);
    Back();
    Find<QListWidget>("lstRegions")->setCurrentRow(2);
    Next();
    EXPECT_EQ(item->regionQuad, rq_UR);
    // Changing from a region to a quadrant must also clear the region number, or the item would
    // still carry 7.
    EXPECT_EQ(item->regionNum, -1);
}

TEST_F(ItemWizard, PictureFormatChangesTheSkeletonAndLeavingAddsTheDefault)
{
    AddPlot(false);
    Start();
    ChooseKind("radPicture");
    Next();
    Next();
    auto *picture = dynamic_cast<TBatchTrackPictureItem *>(wizard->Item());
    ASSERT_TRUE(picture);
    // A new picture item has no folder of its own and takes the last used one.
    EXPECT_EQ(picture->dirFileSkel().outputDir, layout.lastUsedDir);
    auto *skeleton = Find<QLineEdit>("edtFileSkel");
    ASSERT_TRUE(skeleton);
    skeleton->setFocus();
    // The keys arrive one by one, and the item follows the field without waiting for it to lose
    // focus.
    QTest::keyClicks(skeleton, QStringLiteral("plot#.jpg"));
    EXPECT_EQ(picture->dirFileSkel().fileNameSkel, QStringLiteral("plot#.jpg"));
    // Index 2 is the metafile format. Choosing it swaps the known extension .jpg for .wmf in both
    // the item and the field.
    Find<QComboBox>("comPictureFormat")->setCurrentIndex(2);
    EXPECT_EQ(picture->format, pfMetafile);
    EXPECT_EQ(picture->dirFileSkel().fileNameSkel, QStringLiteral("plot#.wmf"));
    EXPECT_EQ(skeleton->text(), QStringLiteral("plot#.wmf"));
    // Starts again without an extension, to try the other way of getting one.
    skeleton->clear();
    skeleton->setFocus();
    QTest::keyClicks(skeleton, QStringLiteral("plot#"));
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(skeleton, &leave);
    // Leaving the field adds .emf, while the format change above wrote .wmf. Both belong to the
    // metafile format, so the two paths must not be expected to agree.
    EXPECT_EQ(picture->dirFileSkel().fileNameSkel, QStringLiteral("plot#.emf"));
    Shot("bt_wizard_picture.png");
    EXPECT_TRUE(wizard->btnNext->isEnabled()) << wizard->lblStatus->text().toStdString();
}

TEST_F(ItemWizard, KindChangeReplacesTheItemAndABadCellBlocksBothWays)
{
    AddPlot(true);
    Start();
    Next();
    Next();
    ASSERT_TRUE(dynamic_cast<TBatchTrack1DStatItem *>(wizard->Item()));
    // Two steps back lead to the page where the kind is chosen. The new kind needs a new item, so
    // the old pointer must not be used after this.
    Back();
    Back();
    ChooseKind("radKeyword");
    Next();
    Next();
    auto *keyword = dynamic_cast<TBatchTrackKeywordItem *>(wizard->Item());
    ASSERT_TRUE(keyword);
    EXPECT_EQ(keyword->overlayNum, 0);
    EXPECT_FALSE(wizard->btnNext->isEnabled()) << "no keyword yet";
    QTest::keyClicks(Find<QLineEdit>("edtKeyword"), QStringLiteral("$FIL"));
    EXPECT_EQ(keyword->keyword, QStringLiteral("$FIL"));
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    Next();

    auto *cell = Find<QLineEdit>("edtTargetCell");
    ASSERT_TRUE(cell);
    // The cell is stored in upper case, and typing it switches on its use in the report. 7B has
    // the digit before the letter, so it is no cell name, and both directions are blocked.
    QTest::keyClicks(cell, QStringLiteral("7b"));
    EXPECT_EQ(keyword->targetCell, QStringLiteral("7B"));
    EXPECT_TRUE(keyword->useInReport);
    EXPECT_TRUE(Find<QCheckBox>("chkUseInReport")->isChecked());
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    EXPECT_FALSE(wizard->lblStatus->text().isEmpty());
    // The bad text may stay in the field: once the item is not used in the report, the cell is no
    // longer checked and both buttons work again.
    Find<QCheckBox>("chkUseInReport")->click();
    EXPECT_TRUE(wizard->btnNext->isEnabled());
    EXPECT_TRUE(wizard->btnBack->isEnabled());
    EXPECT_TRUE(wizard->lblStatus->text().isEmpty());
}

TEST_F(ItemWizard, NoPlotsSaysSoAndBlocksNext)
{
    // Start without AddPlot gives the collector an empty list.
    Start();
    Next();
    auto *label = Find<QLabel>("lblSelect");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("There are no plots on the layout"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    EXPECT_EQ(wizard->lblStatus->text(), QStringLiteral("A plot must be selected"));
}

TEST_F(ItemWizard, CancelledWizardAddsNothing)
{
    AddPlot(true);
    TBatchTrackColl target;
    target.layout = &layout;
    // The call further down blocks in a modal loop, so the clicks must be queued before it and
    // reach the wizard through the active modal widget.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TWizardBTItemForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        // More clicks than needed do no harm, because a disabled Next ignores them.
        for (int i = 0; i < 4; ++i)
            form->btnNext->click();
    });
    // The real plot list of a fake layout is empty: the collector is not reachable here, so
    // the wizard stops on the plot page and nothing is added.
    QTimer::singleShot(50, [] {
        if (auto *form = qobject_cast<TWizardBTItemForm *>(QApplication::activeModalWidget()))
            form->btnCancel->click();
    });
    EXPECT_FALSE(RunNewBTItemWizard(&layout, target, nullptr));
    EXPECT_EQ(target.Count(), 0);
}

// ---- edit dialogs ----------------------------------------------------------------------------

TEST_F(ItemWizard, EditDialogUpperCasesTheCellAndHandsTheCopyBackOnOk)
{
    TBatchTrackColl list;
    list.layout = &layout;
    auto &item = list.Add<TBatchTrack2DStatItem>();
    item.forPlotID = 5;
    item.overlayNum = 0;
    item.stat = s2d_NumOfEvents;

    // The item's own type decides which form is created, and the cast below checks the match.
    auto form = CreateBTItemEditForm(item, nullptr);
    ASSERT_TRUE(form);
    EXPECT_TRUE(dynamic_cast<TBT2DStatItemEditForm *>(form.get()));
    form->SetLayout(&layout);
    form->SetItem(item);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit Batch Track Item"));
    EXPECT_TRUE(form->btnOK->isEnabled());
    TfrmBTItemEdit &frame = *form->Frame();
    // Ticking the box while the cell is empty blocks OK. It is unticked again so that typing the
    // cell can be seen to tick it.
    frame.chkUseInReport->click();
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_EQ(form->lblStatus->text(), QStringLiteral("Please specify a target cell."));
    frame.chkUseInReport->click();
    QTest::keyClicks(frame.edtRepModeCell, QStringLiteral("b7"));
    EXPECT_EQ(frame.edtRepModeCell->text(), QStringLiteral("B7"));
    EXPECT_EQ(form->WorkingCopy().targetCell, QStringLiteral("B7"));
    EXPECT_TRUE(frame.chkUseInReport->isChecked());
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_TRUE(item.targetCell.isEmpty()) << "the item waits for OK";

    // The name: typed, then restored.
    const QString defaultName = item.getName();
    frame.edtDisplayName->selectAll();
    QTest::keyClicks(frame.edtDisplayName, QStringLiteral("Events"));
    EXPECT_EQ(form->WorkingCopy().getName(), QStringLiteral("Events"));
    // The button brings back the name the item had before anything was typed, and the field shows
    // it at once.
    frame.btnDefault->click();
    EXPECT_EQ(frame.edtDisplayName->text(), defaultName);

    // The timer fires inside the modal loop that EditBatchTrackItem starts, so it must be set
    // first.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TBTItemEditForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->Frame()->edtRepModeCell, QStringLiteral("c9"));
        dialog->btnOK->click();
    });
    // The earlier form never handed back its B7, so the item still has an empty cell here and
    // typing c9 gives exactly C9.
    ASSERT_TRUE(EditBatchTrackItem(item));
    EXPECT_EQ(item.targetCell, QStringLiteral("C9"));
    EXPECT_TRUE(item.useInReport);
    EXPECT_EQ(item.stat, s2d_NumOfEvents);

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TBTItemEditForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->Frame()->chkUseInReport->click();
        dialog->btnCancel->click();
    });
    // The box was unticked in the copy only, and Cancel drops that copy, so the item keeps its
    // value.
    EXPECT_FALSE(EditBatchTrackItem(item));
    EXPECT_TRUE(item.useInReport);
}

TEST_F(ItemWizard, PictureEditorReplacesOrAppendsTheExtension)
{
    TBatchTrackColl list;
    list.layout = &layout;
    auto &item = list.Add<TBatchTrackPictureItem>();
    item.forPlotID = 5;
    item.dirFileSkel().outputDir = dir.path() + QStringLiteral("/");
    // Each row gives a skeleton, the format chosen and the result. A known extension is replaced,
    // a missing one is added, and one that already fits stays as typed, even in capitals. In the
    // last row the dot belongs to the folder, so .jpg is appended to the file name.
    const struct
    {
        const char *before;
        int format;
        const char *after;
    } cases[] = {{"plate#.jpg", 1, "plate#.bmp"}, {"plate#", 1, "plate#.bmp"}, {"plate#.BMP", 1, "plate#.BMP"},
                 {"plate#.bmp", 2, "plate#.wmf"}, {"a.b/plate#", 0, "a.b/plate#.jpg"}};
    for (const auto &c : cases) {
        // The item must start in another format than the one chosen, since a combo box reports no
        // change when its index stays the same.
        item.format = c.format == 0 ? pfBitmap : pfJPG;
        item.dirFileSkel().fileNameSkel = QString::fromLatin1(c.before);
        TBTPictureItemEditForm form;
        form.SetLayout(&layout);
        form.SetItem(item);
        auto *frame = static_cast<TfrmBTPictureItemEdit *>(form.Frame());
        frame->comPictureFormat->setCurrentIndex(c.format);
        auto &copy = static_cast<TBatchTrackPictureItem &>(form.WorkingCopy());
        EXPECT_EQ(copy.dirFileSkel().fileNameSkel, QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(frame->edtFileSkel->text(), QString::fromLatin1(c.after)) << c.before;
        // The index in the box equals the enum value, so the list and the enum have to keep the
        // same order.
        EXPECT_EQ(int(copy.format), c.format);
    }
    // Typing a skeleton turns saving on.
    item.saveToFile = false;
    // With saving off and no skeleton, only the typing below can tick the box.
    item.dirFileSkel().fileNameSkel.clear();
    TBTPictureItemEditForm form;
    form.SetLayout(&layout);
    form.SetItem(item);
    auto *frame = static_cast<TfrmBTPictureItemEdit *>(form.Frame());
    EXPECT_FALSE(frame->chkSaveFile->isChecked());
    QTest::keyClicks(frame->edtFileSkel, QStringLiteral("p#.jpg"));
    EXPECT_TRUE(frame->chkSaveFile->isChecked());
    EXPECT_TRUE(form.btnOK->isEnabled()) << form.lblStatus->text().toStdString();
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        form.grab().save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/bt_picture_editor.png"));
}

namespace
{
class ScriptedKeywords final : public IKeywordChooser
{
public:
    // Installs itself for its own lifetime and remembers the chooser that was set before, which
    // the destructor puts back. Nested instances must therefore end in reverse order.
    ScriptedKeywords() : m_previous(SetKeywordChooser(this)) {}
    ~ScriptedKeywords() override { SetKeywordChooser(m_previous); }
    QStringList Choose(const TKeywordChoice &choice, QWidget *) override
    {
        // The request is recorded before the possible throw, so a test can still read it after a
        // failure.
        seen = choice;
        if (fail)
            throw Exception(QStringLiteral("no keywords here"));
        return answer;
    }
    QStringList answer;
    bool fail = false;
    TKeywordChoice seen;

private:
    // Only borrowed: the earlier chooser must outlive this object, which gives it back without
    // deleting it.
    IKeywordChooser *m_previous;
};
} // namespace

TEST_F(ItemWizard, KeywordFieldsPickThroughTheChooser)
{
    ScriptedKeywords chooser;
    layout.keywordDir = QStringLiteral("/keywords");
    TBatchTrackColl list;
    list.layout = &layout;
    auto &item = list.Add<TBatchTrackKeywordItem>();
    item.forPlotID = 5;
    item.overlayNum = 0;
    item.keyword = QStringLiteral("$FIL");
    TBTKeywordItemEditForm form;
    form.SetLayout(&layout);
    form.SetItem(item);
    auto *frame = static_cast<TfrmBTKeywordItemEdit *>(form.Frame());
    EXPECT_EQ(frame->edtKeyword->text(), QStringLiteral("$FIL"));

    // Two keywords are offered to a single-choice request, and the first one is taken.
    chooser.answer = {QStringLiteral("$DATE"), QStringLiteral("$BTIM")};
    frame->btnKeyword->click();
    EXPECT_FALSE(chooser.seen.multiSelect);
    // The keyword now in the item is passed along, so the chooser can open with it selected.
    EXPECT_EQ(chooser.seen.preselected, QStringList{QStringLiteral("$FIL")});
    EXPECT_EQ(chooser.seen.keywordDir, QStringLiteral("/keywords"));
    auto &copy = static_cast<TBatchTrackKeywordItem &>(form.WorkingCopy());
    EXPECT_EQ(copy.keyword, QStringLiteral("$DATE"));
    EXPECT_EQ(frame->edtKeyword->text(), QStringLiteral("$DATE"));

    chooser.answer.clear(); // cancelled: nothing changes
    frame->btnKeyword->click();
    EXPECT_EQ(copy.keyword, QStringLiteral("$DATE"));
    chooser.fail = true;
    frame->btnKeyword->click();
    EXPECT_EQ(copy.keyword, QStringLiteral("$DATE"));
    // The exception stops at the button and becomes one message. A list of exactly one also shows
    // that the cancelled choice before it reported nothing.
    EXPECT_EQ(notifier.Texts(),
              QStringList{QStringLiteral("Unable to launch the keyword dialog.  The error was no keywords here")});

    // The wizard's keyword page asks the same chooser.
    chooser.fail = false;
    chooser.answer = {QStringLiteral("$CELLS")};
    // The candidate is needed here because the wizard lists plots from the collector, unlike the
    // dialog above, which was given a ready item.
    AddPlot(false);
    Start();
    ChooseKind("radKeyword");
    Next();
    Next();
    ASSERT_TRUE(Find<QPushButton>("btnKeyword"));
    // A new keyword item is empty, so Next waits for the chooser's answer.
    EXPECT_FALSE(wizard->btnNext->isEnabled());
    Find<QPushButton>("btnKeyword")->click();
    EXPECT_EQ(static_cast<TBatchTrackKeywordItem *>(wizard->Item())->keyword, QStringLiteral("$CELLS"));
    EXPECT_EQ(Find<QLineEdit>("edtKeyword")->text(), QStringLiteral("$CELLS"));
    EXPECT_TRUE(wizard->btnNext->isEnabled());
}
