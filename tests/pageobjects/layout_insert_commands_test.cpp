// The Insert commands, Align, Copy as Picture and Delete on a real layout: what each makes,
// the one undo step it leaves, and what it does when there is nothing to act on.

#include "document/layout_document.h"
#include "document/layout_edit_commands.h"
#include "document/layout_fcs_files.h"
#include "document/layout_insert_commands.h"
#include "document/on_slide_container.h"
#include "document/picture_clipboard.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "platform/error.h"
#include "real_layout_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <set>

namespace
{
// The Align and Delete tests read the undo count as the number of steps the command left, so the
// helpers here must leave none themselves.
class InsertCommands : public RealLayoutFixture
{
protected:
    InsertCommands() : RealLayoutFixture(300, "1024") {}

    // Puts a 150 by 120 plot straight on the document, past the commands. No undo step comes from
    // it: tests that call it twice still expect a count of 0. The opened file is dereferenced at
    // once, so the fixture's data file has to load.
    TOnSlideContainer *Histogram(int left, int top)
    {
        return doc->insert1DPlot(TRect::FromLTRB(left, top, left + 150, top + 120), {-1, -1},
                                 *doc->FcsFiles().OpenFcs(path, 0), nullptr);
    }
    int UndoCount() { return doc->GetUndoManager()->Count(); }
    QString UndoCaption() { return doc->GetUndoManager()->GetUndoCaption(); }
};

TEST_F(InsertCommands, ThreeHistogramsFromTheDialogAreOneStepAtOneDefaultPlace)
{
    // With this option off and no file at hand the command asks nothing and makes nothing, so it
    // has to be on for the callback to run.
    options.alwaysopendlg = true;
    TLayoutInsertCommands commands(*doc);
    int asked = 0;
    // Stands in for the dialog: the entries it appends become the plots and the returned true
    // means accepted. The second value runs 1, 2, 1, so the first and third entries are equal and
    // must still give two separate plots.
    commands.ChooseHistograms = [&](uint8_t, QList<TPlotEntry> &entries) {
        ++asked;
        for (int i = 0; i < 3; ++i)
            entries.append(TPlotEntry{path, 1 + i % 2, 0, {}});
        return true;
    };
    commands.mniInsertHistogramClick();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(doc->Containers().size(), 3u);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(UndoCaption(), QStringLiteral("Open Histogram"));
    // One rectangle for all three; the page cascades new objects that would cover another
    // exactly, 20 pixels at a time.
    std::set<int32_t> ids, lefts;
    const TRect first = doc->Containers().front()->BoundsRect();
    for (const auto &c : doc->Containers()) {
        ids.insert(c->GetInternalID());
        EXPECT_EQ(c->BoundsRect().Width(), first.Width());
        EXPECT_EQ(c->BoundsRect().Height(), first.Height());
        // A cascade moves right and down by the same amount, so left minus top stays the same:
        // corners at (10, 10), (30, 30) and (50, 50) would all give 0.
        EXPECT_EQ(c->BoundsRect().Left - c->BoundsRect().Top, first.Left - first.Top);
        lefts.insert(c->BoundsRect().Left);
    }
    EXPECT_EQ(ids.size(), 3u);
    ASSERT_EQ(lefts.size(), 3u);
    // The set is ordered, so this is the rightmost less the leftmost edge: three plots make two
    // shifts of 20.
    EXPECT_EQ(*lefts.rbegin() - *lefts.begin(), 40);
    EXPECT_GT(doc->Containers().front()->BoundsRect().Width(), 0);

    // Undone, the plots go and so do their files' references.
    doc->mniEditUndoClick();
    EXPECT_TRUE(doc->Containers().empty());
    EXPECT_EQ(UndoCount(), 0);
    TfcsManager &files = *doc->GetFcsManager();
    Tfcs *file = files.FindByName(path);
    // After the undo the manager may have dropped the file or may keep it unreferenced. Both pass,
    // and the count is asked only for a file that was found.
    EXPECT_TRUE(!file || files.RefCountOfFcs(file) == 0);
}

TEST_F(InsertCommands, TwoDPlotsFromTheDialogTakeTheirParametersAndReportFilesThatDoNotLoad)
{
    options.alwaysopendlg = true;
    TLayoutInsertCommands commands(*doc);
    // A path in the fixture's folder where no file is ever written, so the second entry has to
    // fail to load.
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("gone.fcs"));
    commands.Choose2DPlots = [&](uint8_t kind, QList<TPlotEntry> &entries) {
        EXPECT_EQ(kind, 3);
        entries.append(TPlotEntry{path, 2, 1, {}});
        entries.append(TPlotEntry{missing, 1, 2, {}});
        return true;
    };
    commands.Open2DPlotClick(3);
    // One bad entry does not cancel the others: the plot that loaded stays, its step is recorded,
    // and the missing file is only reported.
    ASSERT_EQ(doc->Containers().size(), 1u);
    EXPECT_EQ(UndoCaption(), QStringLiteral("Open 2D Plot"));
    EXPECT_TRUE(notifier.Texts().contains(QStringLiteral("Could not load ") + missing));

    // Cancel makes nothing and leaves no step.
    commands.Choose2DPlots = [](uint8_t, QList<TPlotEntry> &) { return false; };
    commands.Open2DPlotClick(0);
    EXPECT_EQ(doc->Containers().size(), 1u);
    // Still the one step of the first call; the cancelled command added nothing to it.
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(InsertCommands, WithoutADialogAndWithoutAFileNothingIsMade)
{
    options.alwaysopendlg = false;
    TLayoutInsertCommands commands(*doc);
    bool asked = false;
    // Both dialogs share one callback, so the flag catches whichever of the two is asked. It would
    // accept if called, which makes a wrongly opened dialog show up in the checks below.
    commands.Choose2DPlots = commands.ChooseHistograms = [&](uint8_t, QList<TPlotEntry> &) {
        asked = true;
        return true;
    };
    for (uint8_t kind = 0; kind < 5; ++kind)
        commands.Open2DPlotClick(kind);
    commands.mniInsertHistogramClick();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(doc->Containers().empty());
    EXPECT_EQ(UndoCount(), 0);
    // noDialog without a file does not look for the current one either.
    EXPECT_EQ(commands.insert2DPlot(0, TRect(), false, true, nullptr, nullptr, {-1, -1}), nullptr);

    // A file given is plotted at the position asked for.
    Tfcs *file = doc->FcsFiles().OpenFcs(path, 0);
    ASSERT_NE(file, nullptr);
    // With an empty rectangle the point alone gives the place, so only left and top are checked;
    // the size is the command's own choice.
    TOnSlideContainer *made = commands.insert2DPlot(1, TRect(), false, true, nullptr, file, {40, 70});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->BoundsRect().Left, 40);
    EXPECT_EQ(made->BoundsRect().Top, 70);
}

TEST_F(InsertCommands, TextBoxIsOneStepAtTheDefaultPlace)
{
    TLayoutInsertCommands commands(*doc);
    TOnSlideContainer *box = commands.InsertTextBox(TRect());
    // A null box ends the whole test as skipped, including the part further down that goes through
    // the layout interface.
    if (!box)
        GTEST_SKIP() << "text boxes are not registered";
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_GT(box->BoundsRect().Width(), 0);
    // Emptying the page here lets the second half take the front container as its new box and
    // count one step again.
    doc->mniEditUndoClick();
    EXPECT_TRUE(doc->Containers().empty());

    // Through the layout interface: an empty rectangle takes the size given, at the point.
    tDefaultSizeOptions size(120, 80);
    // In pixels the size can be compared directly with the bounds: from (30, 40), 120 across gives
    // a right edge of 150 and 80 down gives a bottom of 120.
    size.DefaultSizeUnits = ds_pixels;
    doc->InsertTextBoxAt(&size, {30, 40}, TRect());
    ASSERT_EQ(doc->Containers().size(), 1u);
    EXPECT_EQ(doc->Containers().front()->BoundsRect(), TRect::FromLTRB(30, 40, 150, 120));
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(InsertCommands, AlignMovesTheSelectionInOneStepOrSaysThereIsNothing)
{
    // The plots differ in both left (20 and 220) and top (20 and 80), so aligning in either
    // direction has to move at least one of them.
    TOnSlideContainer *a = Histogram(20, 20), *b = Histogram(220, 80);
    ASSERT_TRUE(a && b);
    const TRect oldA = a->BoundsRect(), oldB = b->BoundsRect();
    TLayoutEditCommands commands(*doc);

    // Nothing selected: the message, no step.
    doc->SetSelectionState(cs_NotSelected);
    // The choice comes back through the two references. A 1 in both is expected to give equal left
    // edges and equal tops.
    const auto lefts = [](uint8_t &horizontal, uint8_t &vertical) {
        horizontal = 1;
        vertical = 1;
        return true;
    };
    commands.mniEditAlignClick(lefts);
    EXPECT_EQ(notifier.Texts().back(), QStringLiteral("Nothing found to align"));
    EXPECT_EQ(UndoCount(), 0);
    // Cancel: nothing at all.
    const int messages = int(notifier.Texts().size());
    // Nothing is selected here either, yet no message follows: a cancelled dialog ends the command
    // before it reports an empty selection.
    commands.mniEditAlignClick([](uint8_t &, uint8_t &) { return false; });
    EXPECT_EQ(int(notifier.Texts().size()), messages);

    a->SetResizeMakerState(cs_Selected);
    b->SetResizeMakerState(cs_Selected);
    commands.mniEditAlignClick(lefts);
    EXPECT_EQ(a->BoundsRect().Left, b->BoundsRect().Left);
    EXPECT_EQ(a->BoundsRect().Top, b->BoundsRect().Top);
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_EQ(UndoCaption(), QStringLiteral("Align"));
    // Both pointers are read again after this undo, so it has to move the same containers back and
    // not make new ones.
    doc->mniEditUndoClick();
    EXPECT_EQ(a->BoundsRect(), oldA);
    EXPECT_EQ(b->BoundsRect(), oldB);
}

TEST_F(InsertCommands, CopyAsPictureGivesTheFormatOfTheUserOptionsOrLeavesTheClipboard)
{
    // The clipboard needs a QGuiApplication; a plain QCoreApplication would not do, so the test
    // stops here before touching it.
    ASSERT_NE(qobject_cast<QGuiApplication *>(QCoreApplication::instance()), nullptr);
    QClipboard *clipboard = QGuiApplication::clipboard();
    TOnSlideContainer *hist = Histogram(20, 20);
    ASSERT_NE(hist, nullptr);
    TLayoutEditCommands commands(*doc);

    doc->SetSelectionState(cs_NotSelected);
    // Known text on the clipboard shows whether the command left it alone.
    clipboard->setText(QStringLiteral("kept"));
    EXPECT_FALSE(commands.mniCopyAsPictureClick());
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));

    hist->SetResizeMakerState(cs_Selected);
    struct Case
    {
        TPictureFormat mode;
        bool jpeg, image, emfOrImage, svg;
    };
    // One row for each format: JPEG under its own type, the bitmap as a Qt image, and the metafile
    // as SVG together with either EMF or an image.
    const Case cases[] = {{pfJPG, true, false, false, false},
                          {pfBitmap, false, true, false, false},
                          {pfMetafile, false, false, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        options.clipCopyMode = c.mode;
        // Putting the text back before each copy makes the later hasText check prove that the
        // picture replaced the old contents and was not added beside them.
        clipboard->setText(QStringLiteral("kept"));
        ASSERT_TRUE(commands.mniCopyAsPictureClick());
        // The clipboard owns this object and may drop it when its contents change, so it is
        // fetched anew after each copy.
        const QMimeData *data = clipboard->mimeData();
        EXPECT_EQ(data->hasFormat(QString::fromLatin1(kJpegMimeType)), c.jpeg);
        EXPECT_EQ(data->hasFormat(QString::fromLatin1(kSvgMimeType)), c.svg);
        if (c.image) {
            EXPECT_TRUE(data->hasImage());
        }
        if (c.emfOrImage) {
            EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kEmfMimeType)) || data->hasImage());
        }
        EXPECT_FALSE(data->hasText());
        if (c.jpeg) {
            // A JPEG stream begins with these two bytes, so the data is checked and not only the
            // name of its format.
            EXPECT_TRUE(data->data(QString::fromLatin1(kJpegMimeType)).startsWith("\xFF\xD8"));
        }
    }
    // The bitmap has the container's size.
    options.clipCopyMode = pfBitmap;
    ASSERT_TRUE(commands.mniCopyAsPictureClick());
    // If the variant held no image, the cast would give a null QImage of width 0 and the size
    // checks would fail.
    const QImage image = qvariant_cast<QImage>(clipboard->mimeData()->imageData());
    EXPECT_EQ(image.width(), hist->BoundsRect().Width());
    EXPECT_EQ(image.height(), hist->BoundsRect().Height());
}

TEST_F(InsertCommands, PictureOfNothingRaises)
{
    // A default QPicture has nothing recorded; the call must raise and not hand back empty data
    // that would then replace the clipboard.
    EXPECT_THROW(PictureMimeData(QPicture(), pfJPG), Exception);
}

TEST_F(InsertCommands, DeleteClosesTheSelectionInOneStepAndNothingWithoutOne)
{
    TOnSlideContainer *a = Histogram(20, 20), *b = Histogram(220, 80);
    ASSERT_TRUE(a && b);
    TLayoutEditCommands commands(*doc);
    doc->SetSelectionState(cs_NotSelected);
    commands.mniEditDeleteClick();
    EXPECT_EQ(doc->Containers().size(), 2u);
    EXPECT_EQ(UndoCount(), 0);

    a->SetResizeMakerState(cs_Selected);
    b->SetResizeMakerState(cs_Selected);
    commands.mniEditDeleteClick();
    EXPECT_TRUE(doc->Containers().empty());
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_EQ(UndoCaption(), QStringLiteral("Close Window"));
    // The test only counts containers from here on. Unlike after Align, the old pointers are not
    // read again, since their containers left the page.
    doc->mniEditUndoClick();
    EXPECT_EQ(doc->Containers().size(), 2u);
}
} // namespace
