// Data files of the plots: changing them (with and without undo), stepping through a list,
// drops on a 2D plot, the layout's change notices, gate changes, and the plots' undo items.

#include "plot_fixture.h"

#include "document/undo_plot_collection.h"
#include "foundation/broadcast.h"
#include "pageobjects/drop_prompt.h"
#include "pageobjects/plot_undo.h"
#include "support/recording_notifier.h"

#include <QFileInfo>
#include <QObject>

namespace {

// Drives histograms and 2D plots through file changes, drops, notices, gate changes and undo, and
// checks what these leave in the overlays, the undo items and the fixture's layout. The layout
// records the files it opens and closes and the save questions it is asked, and allowGiveUp sets
// its answer. These records run through a whole test, so an expectation on them covers the earlier
// steps too. A file change given an undo item keeps the old file open for a later undo; given
// null, it closes the file at once. Tests of dirty flags render first, so that a flag seen later
// comes from the step under test.
constexpr int32_t kFSC = 1, kSSC = 2, kFL1 = 3;

// Takes a single digit, because the number is appended after two fixed zeros: 2 gives 060909.002,
// while 10 would give 060909.0010. The drop tests spell these names out in their expected lists.
QString Control(int n)
{
    return TestDataPath(QStringLiteral("fcs/controls/060909.00%1").arg(n));
}

// The name has to stay absent from the test data, since the failure paths below rely on its
// opening failing.
QString Missing()
{
    return TestDataPath(QStringLiteral("fcs/no_such_file.fcs"));
}

// Runs f and returns the message of the Exception it raises. The placeholder makes a call that
// raises nothing show up as a plain text mismatch. Other exception types are not caught here and
// pass on to the caller.
template <class F>
QString MessageOf(F &&f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("(nothing raised)");
}

class PlotFiles : public PlotFixture
{
protected:
    // Looks the identifier up by file name, so tests read it while the file is still open and keep
    // it in a variable if a later step closes that file.
    int32_t IdOf(const QString &name) const { return files.IdOfFileName(name); }
};

// ---- changemyfcs ----------------------------------------------------------------------------------

TEST_F(PlotFiles, ChangeFileGuards)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    // The plot has one overlay, so index 1 is the first one out of range.
    EXPECT_EQ(MessageOf([&] { plot->changemyfcs(Control(2), 1, nullptr); }),
              QStringLiteral("Invalid parameter changeOnOverlay passed to tPlot1dFcsCoreForm.changemyfcs."));
    // This is a real undo item, but of a kind that cannot hold a file change. Both plot kinds have
    // to tell by its type and refuse it.
    TundoAdd1DOverlay wrong;
    EXPECT_EQ(MessageOf([&] { plot->ChangeOverlayFile(Control(2), 0, &wrong); }),
              QStringLiteral("Invalid undoItem type passed to TPlot1DFcsCoreForm.changemyfcs"));
    // The one entry comes from AddOverlay above. A second one would mean that the arguments were
    // checked only after the new file had been opened, which would leave that file open with no
    // overlay using it.
    EXPECT_TRUE(layout.opened.size() == 1) << "nothing was opened for a refused call";

    auto plot2 = NewPlot2D(dt_Dot);
    AddOverlay(*plot2, Data1File(), kFSC, kSSC);
    EXPECT_EQ(MessageOf([&] { plot2->changemyfcs(Control(2), 1, nullptr); }),
              QStringLiteral("Invalid parameter changeOnOverlay passed to tPlot2dFcsCoreForm.changemyfcs."));
    TUndo2DFcsChange single;
    // The index -1 addresses every overlay, and a single item can record only one of them. A
    // collection is required even here, where the plot has just one overlay.
    EXPECT_EQ(MessageOf([&] { plot2->ChangeOverlayFile(Control(2), -1, &single); }),
              QStringLiteral("UndoCollection required when changing more than one overlay on 2D Plot"));
    EXPECT_EQ(MessageOf([&] { plot2->ChangeOverlayFile(Control(2), 0, &wrong); }),
              QStringLiteral("Invalid undoItem type passed to TPlot2DFcsCoreForm.changemyfcs"));
    EXPECT_EQ(plot2->getFcs(0)->FileName, Data1File());
    EXPECT_EQ(MessageOf([&] { plot2->getFcs(1); }),
              QStringLiteral("TPlot2DFcsCoreForm.getFcs was called with an invalid overlayNum"));
    EXPECT_EQ(MessageOf([&] { plot->getFcs(-1); }),
              QStringLiteral("TPlot1DFcsCoreForm.getFcs was called with an invalid overlayNum"));
}

TEST_F(PlotFiles, TheFileAlreadyShownIsKeptWithoutUndo)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    TundoCollection undo;
    // The answer is true although nothing is done: it tells that the overlay shows the requested
    // file, not that a change took place. The expectations below check that no undo item, second
    // opening or save question comes with it.
    EXPECT_TRUE(plot->changemyfcs(Data1File(), 0, &undo));
    EXPECT_EQ(undo.Items.Count(), 0);
    EXPECT_EQ(layout.opened.size(), 1);
    EXPECT_TRUE(layout.saveQueries.isEmpty());
}

// A file that cannot be opened changes nothing: the overlay keeps its file.
TEST_F(PlotFiles, AFileThatCannotBeOpenedChangesNothing)
{
    RecordingNotifier notifier;
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    auto plot2 = NewPlot2D(dt_Dot);
    AddOverlay(*plot2, Data1File(), kFSC, kSSC);
    // Both plot kinds are driven through their shared interface, so the same failure rules hold
    // for either. The undo collection is new in each pass, and its count of 0 shows that no item
    // was left for a change that never happened.
    for (IFcsChangeable *p : std::initializer_list<IFcsChangeable *>{plot.get(), plot2.get()}) {
        TundoCollection undo;
        EXPECT_FALSE(p->changemyfcs(Missing(), 0, &undo));
        EXPECT_EQ(undo.Items.Count(), 0);
        ASSERT_TRUE(p->getFcs(0));
        EXPECT_EQ(p->getFcs(0)->FileName, Data1File());
    }
    EXPECT_TRUE(layout.closed.isEmpty());
    // An empty name still unbinds the overlay.
    EXPECT_TRUE(plot->changemyfcs(QString(), 0, nullptr));
    EXPECT_EQ(plot->getFcs(0), nullptr);
    // The 2D plot still holds the same file, which is why its identifier can be looked up by name
    // even after the histogram has let go of it.
    EXPECT_EQ(layout.closed, QList<int32_t>{IdOf(Data1File())});
}

TEST_F(PlotFiles, HistogramChangesFileWithUndo)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Control(2), kFL1);
    // Sets a scale that differs from the one the new file brings. Without this, neither the switch
    // to scl_log4 nor the return to scl_lin on undo could be told from no change at all.
    plot->plotOptionsFcs.Setxscale(scl_lin);
    const int32_t oldID = IdOf(Control(2));
    auto undo = std::make_unique<TUndoPlotCollection>(QStringLiteral("Change File"), plot.get());
    ASSERT_TRUE(plot->changemyfcs(Data1File(), 0, undo.get()));
    EXPECT_EQ(plot->getFcs(0)->FileName, Data1File());
    EXPECT_EQ(plot->plotOptionsFcs.xscale(), scl_log4) << "from $P3E of the new file";
    // The layout is asked about the old file even though undo will keep that file open.
    EXPECT_EQ(layout.saveQueries, QList<TQuerySaveButtons>{TQuerySaveButtons::YesNoCancel});
    EXPECT_TRUE(layout.closed.isEmpty()) << "the old file is kept for undo";
    ASSERT_EQ(undo->Items.Count(), 1);
    auto *item = dynamic_cast<TUndo1DFcsChange *>(undo->Items.GetItem(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->OldFcsID, oldID);
    EXPECT_EQ(item->Options().xscale(), scl_lin);
    // Read before the undo, which closes the new file; afterwards the name might no longer be
    // found.
    const int32_t newID = IdOf(Data1File());

    undo->Undo();
    EXPECT_EQ(plot->getFcs(0)->FileName, Control(2));
    EXPECT_EQ(plot->plotOptionsFcs.xscale(), scl_lin);
    EXPECT_EQ(layout.closed, QList<int32_t>{newID});
    // While the change stands, the undo item keeps the old file open. After the undo only the plot
    // may hold it: a count of 2 would keep the file open after the plot has let it go.
    EXPECT_EQ(files.RefCountOfFcs(files.FcsOfId(oldID)), 1) << "the plot holds its old file once";
}

TEST_F(PlotFiles, WithoutUndoTheOldFileIsClosedAndARefusalKeepsIt)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Control(2), kFL1);
    const int32_t oldID = IdOf(Control(2));
    ASSERT_TRUE(plot->changemyfcs(Data1File(), 0, nullptr));
    EXPECT_EQ(layout.closed, QList<int32_t>{oldID});

    // From here on the layout refuses to give a file up. Control(3) has already been opened when
    // the refusal takes effect, so the change has to close it again as well as leave the overlay
    // on its present file.
    layout.allowGiveUp = false;
    EXPECT_FALSE(plot->changemyfcs(Control(3), 0, nullptr));
    EXPECT_EQ(plot->getFcs(0)->FileName, Data1File());
    EXPECT_EQ(layout.opened.back(), Control(3));
    EXPECT_EQ(files.FindByName(Control(3)), nullptr) << "the file opened for the change is closed again";
}

// Undo items that are dropped close the old file through the layout.
TEST_F(PlotFiles, ACleanedUpFileChangeClosesTheOldFile)
{
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Control(2), kFSC, kSSC);
    const int32_t oldID = IdOf(Control(2));
    TundoCollection undo;
    ASSERT_TRUE(plot->changemyfcs(Data1File(), 0, &undo));
    EXPECT_TRUE(layout.closed.isEmpty());
    // Until this call the item owns the right to go back, so the old file must stay open. Cleanup
    // ends that right, and only then may the file be closed.
    undo.Cleanup();
    EXPECT_EQ(layout.closed, QList<int32_t>{oldID});
}

// Every overlay (-1): overlays that already show the file are skipped, the others change.
TEST_F(PlotFiles, TwoDChangesEveryOverlaySkippingThoseThatShowTheFile)
{
    auto plot = NewPlot2D(dt_ColorDot);
    AddOverlay(*plot, Control(2), kFSC, kSSC);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    auto undo = std::make_unique<TUndoPlotCollection>(QStringLiteral("Change File"), plot.get());
    EXPECT_TRUE(plot->changemyfcs(Control(2), -1, undo.get()));
    EXPECT_EQ(plot->getFcs(0)->FileName, Control(2));
    EXPECT_EQ(plot->getFcs(1)->FileName, Control(2));
    // An item for the skipped overlay 0 would make this 2. The item carries the overlay's index
    // because undo has to know which of the overlays gets its file back.
    ASSERT_EQ(undo->Items.Count(), 1);
    EXPECT_EQ(dynamic_cast<TUndo2DFcsChange &>(*undo->Items.GetItem(0)).OverlayIndex, 1);
    undo->Undo();
    EXPECT_EQ(plot->getFcs(1)->FileName, Data1File());
}

TEST_F(PlotFiles, ChangeByIdentifier)
{
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    AddOverlay(*plot, Control(2), kFSC, kSSC);
    // Overlay 1 already holds this file, so after the change both overlays share one open file
    // under the same identifier.
    EXPECT_TRUE(plot->ChangeFcsByID(IdOf(Control(2)), 0, nullptr));
    EXPECT_EQ(plot->getFcs(0)->FileName, Control(2));
    EXPECT_TRUE(plot->ChangeFcsByID(9999, 0, nullptr)) << "an unknown identifier binds no file";
    EXPECT_EQ(plot->getFcs(0), nullptr);
    EXPECT_EQ(plot->GetFirstFcs()->FileName, Control(2)) << "the first overlay that has a file";
}

TEST_F(PlotFiles, SteppingThroughTheFolderList)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Control(2), kFL1);
    // The overlay's file is listed in upper case, so the search has to ignore case. It stands at
    // index 1 of 3: one step either way stays inside the list, while two steps lead to 1 + 2 = 3
    // or 1 - 2 = -1, both outside it.
    const QStringList list{Control(1), Control(2).toUpper(), Control(3)};
    EXPECT_TRUE(plot->HasNextFiles(list, 1, false));
    EXPECT_FALSE(plot->HasNextFiles(list, 2, false));
    EXPECT_TRUE(plot->HasPrevFiles(list, 1, false));
    EXPECT_FALSE(plot->HasPrevFiles(list, 2, false));
    EXPECT_FALSE(plot->HasNextFiles({}, 1, false));
    AddOverlay(*plot, Data1File(), kFL1);
    EXPECT_TRUE(plot->HasNextFiles(list, 1, false)) << "the first overlay only";
    // With true as the last argument the second overlay counts too, and its file being absent from
    // the list is enough to make the answer false.
    EXPECT_FALSE(plot->HasNextFiles(list, 1, true)) << "the second overlay's file is not listed";

    auto plot2 = NewPlot2D(dt_Dot);
    AddOverlay(*plot2, Control(3), kFSC, kSSC);
    EXPECT_FALSE(plot2->HasNextFiles(list, 1, false));
    // Control(3) stands at index 2, the end of the list. Nothing follows it, but two steps back
    // still reach index 0.
    EXPECT_TRUE(plot2->HasPrevFiles(list, 2, false));
}

TEST_F(PlotFiles, ClosingAPlotAsksAboutItsFiles)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Control(2), kFL1);
    EXPECT_TRUE(plot->ContaineeHide(true, nullptr));
    AddOverlay(*plot, Data1File(), kFL1);
    // The plot now has two files, so the question also offers an answer for all of them; the
    // expected queries below show the difference between one file and two.
    layout.allowGiveUp = false;
    EXPECT_FALSE(plot->ContaineeHide(true, nullptr));
    // Passing false hides the plot without a question. The layout would still refuse, yet the
    // answer is true and no third query is recorded.
    EXPECT_TRUE(plot->ContaineeHide(false, nullptr));
    EXPECT_EQ(layout.saveQueries,
              (QList<TQuerySaveButtons>{TQuerySaveButtons::YesNoCancel, TQuerySaveButtons::YesNoCancelYesToAll}));

    auto plot2 = NewPlot2D(dt_Dot);
    AddOverlay(*plot2, Control(2), kFSC, kSSC);
    EXPECT_FALSE(plot2->ContaineeHide(true, nullptr));
    layout.allowGiveUp = true;
    EXPECT_TRUE(plot2->ContaineeHide(true, nullptr));
}

TEST_F(PlotFiles, FilesTitlesAndIdentifiers)
{
    auto plot = NewHistogram(31);
    EXPECT_EQ(plot->GetIdentifierText(), QStringLiteral("31 - Histogram - "));
    AddOverlay(*plot, Data1File(), kFL1);
    AddOverlay(*plot, Control(2), kFL1);
    EXPECT_EQ(plot->GetIdentifierText(), QStringLiteral("31 - Histogram - gml2_set1__data1.fcs(FL1-H)"));
    QStringList list;
    // The second argument limits the number of files collected: 1 stops after the first overlay's
    // file, and 0 sets no limit.
    plot->CollectFcsFiles(list, 1);
    EXPECT_EQ(list, QStringList{Data1File()});
    list.clear();
    plot->CollectFcsFiles(list, 0);
    EXPECT_EQ(list, (QStringList{Data1File(), Control(2)}));
    EXPECT_TRUE(plot->UsesFcsFile(files.FindByName(Control(2))));
    EXPECT_FALSE(plot->UsesFcsFile(nullptr));

    auto plot2 = NewPlot2D(dt_Dot, 32);
    // An empty 2D plot shows its number alone, whereas the empty histogram above already shows its
    // type. With a file the texts differ as well: the 2D plot puts a space before the bracket and
    // the histogram does not.
    EXPECT_EQ(plot2->GetIdentifierText(), QStringLiteral("32"));
    AddOverlay(*plot2, Data1File(), kFSC, kSSC);
    EXPECT_EQ(plot2->GetIdentifierText(), QStringLiteral("32 - 2D Plot - gml2_set1__data1.fcs (FSC-H vs. SSC-H)"));
    EXPECT_EQ(plot2->GetObjectTypeName(), QStringLiteral("2D Plot"));
    EXPECT_EQ(plot->GetObjectTypeName(), QStringLiteral("1D Plot"));
}

TEST_F(PlotFiles, GateFormulasChangeWhereTheyDifferIgnoringCase)
{
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC, QStringLiteral("1 a 2"));
    AddOverlay(*plot, Control(2), kFSC, kSSC, QStringLiteral("3"));
    // Drawing clears the dirty flags. The flag of overlay 0 can therefore show below that a
    // formula differing only in case did not touch it.
    RenderPlot(*plot);
    plot->SetOverlayGateFormula(-1, QStringLiteral("1 A 2"));
    EXPECT_EQ(plot->GetOverlay(0)->GetGateStr(), QStringLiteral("1 a 2")) << "equal ignoring case";
    EXPECT_FALSE(plot->GetOverlay(0)->dirty);
    EXPECT_EQ(plot->GetOverlay(1)->GetGateStr(), QStringLiteral("1 A 2"));
    plot->SetOverlayGateFormula(5, QStringLiteral("7"));
    EXPECT_EQ(plot->GetOverlay(1)->GetGateStr(), QStringLiteral("1 A 2")) << "an index past the overlays does nothing";

    auto histogram = NewHistogram();
    AddOverlay(*histogram, Data1File(), kFL1);
    AddOverlay(*histogram, Control(2), kFL1);
    histogram->SetOverlayGateFormula(1, QStringLiteral("4"));
    EXPECT_EQ(dynamic_cast<T1DFcsOverlay &>(*histogram->GetOverlay(0)).GetGateStr(), QString());
    EXPECT_EQ(dynamic_cast<T1DFcsOverlay &>(*histogram->GetOverlay(1)).GetGateStr(), QStringLiteral("4"));
}

// ---- drops ------------------------------------------------------------------------------------

class PromptAnswer : public IDropActionPrompt
{
public:
    // Answers from the preset fields without showing anything. The result tells whether to go on
    // with the drop, and false cancels it. The count lets a test see whether the question was put
    // at all.
    bool Ask(const QString &, const QString &, bool &replace, bool &dontAskAgain) override
    {
        ++asked;
        replace = answerReplace;
        dontAskAgain = remember;
        return ok;
    }
    int asked = 0;
    bool ok = true, answerReplace = false, remember = false;
};

// Writes a dash for an overlay without a file, so that a position in the list is always the
// overlay's index.
QStringList FilesOf(TPlot2dFcsCoreForm &plot)
{
    QStringList names;
    for (int i = 0; i < plot.GetOverlayCount(); ++i)
        names << (plot.getFcs(i) ? QFileInfo(plot.getFcs(i)->FileName).fileName() : QStringLiteral("-"));
    return names;
}

TEST_F(PlotFiles, DropsOnTwoDPlots)
{
    struct Case
    {
        const char *name;
        T2dtype kind;
        TFileListDragAction userAction;
        QStringList expected;
    };
    const QStringList dropped{Control(3), Control(4), Control(5)};
    // The colour dot plot takes the three dropped files: replace leaves 3 overlays, and add leaves
    // 2 + 3 = 5. The dot and density plots take only the first dropped file, put it on overlay 0
    // and keep their overlay count, the dot plot even though the action is add.
    const Case cases[] = {
        {"colour dot, replace", dt_ColorDot, fldReplace, {"060909.003", "060909.004", "060909.005"}},
        {"colour dot, add", dt_ColorDot, fldAdd, {"060909.001", "060909.002", "060909.003", "060909.004", "060909.005"}},
        {"colour dot, nothing", dt_ColorDot, fldNothing, {"060909.001", "060909.002"}},
        {"dot plot: overlay 0 only", dt_Dot, fldAdd, {"060909.003", "060909.002"}},
        {"density plot", dt_Density, fldReplace, {"060909.003", "060909.002"}},
    };
    for (const Case &c : cases) {
        user.FileListDragAction = c.userAction;
        auto plot = NewPlot2D(c.kind, 40);
        AddOverlay(*plot, Control(1), kFSC, kSSC, QStringLiteral("1"));
        AddOverlay(*plot, Control(2), kFSC, kSSC);
        // The undo stack belongs to the layout and is shared by the cases, so each case compares
        // with the count it started from.
        const int undoBefore = layout.undo.Count();
        plot->DropFileNames(dropped);
        EXPECT_EQ(FilesOf(*plot), c.expected) << c.name;
        // Overlays from index 2 on can only come from the drop, since the plot starts with two.
        // Overlay 1 was given no formula, so a formula of 1 here has to be taken from overlay 0.
        for (int i = 2; i < plot->GetOverlayCount(); ++i) {
            EXPECT_EQ(plot->GetOverlay(i)->GetGateStr(), QStringLiteral("1")) << "overlay 0's formula";
            EXPECT_EQ(plot->GetOverlay(i)->Getyparm(), kSSC);
        }
        const bool changed = c.userAction != fldNothing;
        ASSERT_EQ(layout.undo.Count(), undoBefore + (changed ? 1 : 0)) << c.name;
        if (changed) {
            EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("drag and drop"));
            // One undo has to bring back both starting files, and drop added overlays, however
            // many files the drop brought in.
            layout.undo.Undo();
            EXPECT_EQ(FilesOf(*plot), (QStringList{"060909.001", "060909.002"})) << c.name;
        }
        // The plot is destroyed at the end of this pass, and the next pass creates another one
        // under number 40, so the layout must not keep the old entry.
        layout.plots.remove(40);
    }
}

TEST_F(PlotFiles, TheDropPromptDecidesAndCanBeRemembered)
{
    PromptAnswer prompt;
    // The prompt is a local object, so the one it replaces is kept and put back at the end;
    // otherwise a later drop could reach a destroyed prompt.
    IDropActionPrompt *previous = SetDropActionPrompt(&prompt);
    user.FileListDragAction = fldPrompt;
    auto plot = NewPlot2D(dt_ColorDot);
    AddOverlay(*plot, Control(1), kFSC, kSSC);
    prompt.ok = false;
    plot->DropFileNames({Control(2)});
    EXPECT_EQ(plot->GetOverlayCount(), 1) << "Cancel ends the drop";
    prompt.ok = true;
    prompt.remember = true;
    plot->DropFileNames({Control(2)});
    EXPECT_EQ(FilesOf(*plot), (QStringList{"060909.001", "060909.002"}));
    // The prompt answered with replace off, so add is the action remembered. The earlier cancelled
    // drop left the setting at fldPrompt, which is why the second drop still asked.
    EXPECT_EQ(user.FileListDragAction, fldAdd);
    plot->DropFileNames({Control(3)});
    EXPECT_EQ(prompt.asked, 2) << "not asked again";
    EXPECT_EQ(plot->GetOverlayCount(), 3);
    SetDropActionPrompt(previous);
}

// Drops are accepted from the layout's lists of data files only (the source is checked).
TEST_F(PlotFiles, DragsAreAcceptedFromTheLayoutsFileListsOnly)
{
    QObject fileList, other;
    // Maps a drag source to the files it carries. An empty list stands for a source that is not a
    // file list, and it makes the plot refuse the drag.
    Tcoreform::SetDragSourceNames([&](QObject *source) {
        return source == &fileList ? QStringList{Control(3)} : QStringList();
    });
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Control(1), kFSC, kSSC);
    bool accept = true;
    plot->DoContaineeDragOver(plot.get(), &other, 5, 5, 0, accept);
    EXPECT_FALSE(accept);
    plot->DoContaineeDragOver(plot.get(), &fileList, 5, 5, 0, accept);
    EXPECT_TRUE(accept);
    // Sent although the drag over was refused, because the drop has to check the source for
    // itself.
    plot->DoContaineeDragDrop(plot.get(), &other, 5, 5);
    EXPECT_EQ(FilesOf(*plot), QStringList{"060909.001"});
    plot->DoContaineeDragDrop(plot.get(), &fileList, 5, 5);
    EXPECT_EQ(FilesOf(*plot), QStringList{"060909.003"});
    // The function holds a reference to the local fileList, so it has to be removed before that
    // object goes away.
    Tcoreform::SetDragSourceNames({});
}

// ---- change notices ------------------------------------------------------------------------------

TEST_F(PlotFiles, ChangeNotices)
{
    gates.gateFormulaAliasList << QStringLiteral("cells=1");
    auto histogram = NewHistogram();
    AddOverlay(*histogram, Data1File(), kFL1, QStringLiteral("cells"));
    AddOverlay(*histogram, Control(2), kFL1);
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC, QStringLiteral("cells"));
    AddOverlay(*plot, Control(2), kFSC, kSSC);
    auto colourDot = NewPlot2D(dt_ColorDot, 3);
    AddOverlay(*colourDot, Data1File(), kFSC, kSSC);
    for (Tcoreform *p : std::initializer_list<Tcoreform *>{histogram.get(), plot.get(), colourDot.get()})
        RenderPlot(*p);

    // 1: gates changed.
    tGateChangedMsg gatesChanged;
    plot->OnBroadcastMsg(gatesChanged);
    EXPECT_TRUE(plot->GetDirty());
    // The gate notice makes a dot plot dirty without asking for a rebuild. A colour dot plot,
    // checked next, also has to work out its colours again and be rebuilt.
    EXPECT_FALSE(plot->GetRebuildFlag());
    colourDot->OnBroadcastMsg(gatesChanged);
    EXPECT_TRUE(colourDot->ColorDotRecompute());
    EXPECT_TRUE(colourDot->GetRebuildFlag());

    // 7: aliases changed: the overlays whose formula names one are binned again.
    tAliasChangedMsg aliases;
    aliases.Names << QStringLiteral("cells");
    histogram->OnBroadcastMsg(aliases);
    plot->OnBroadcastMsg(aliases);
    EXPECT_TRUE(histogram->GetOverlay(0)->dirty);
    EXPECT_FALSE(histogram->GetOverlay(1)->dirty);
    EXPECT_TRUE(plot->GetOverlay(0)->dirty);
    EXPECT_FALSE(plot->GetOverlay(1)->dirty);
    // Drawn again so that the next notice starts from overlays that are no longer dirty.
    RenderPlot(*histogram);
    RenderPlot(*plot);

    // 3: compensation changed: every overlay is binned again.
    histogram->GetOverlay(1)->Items.clear();
    // With the items emptied by hand, only a new binning can fill them again. Overlay 1 has no
    // formula, so this also shows that the compensation notice reaches overlays the alias notice
    // left alone.
    plot->GetOverlay(1)->Items.clear();
    tCompensationChangedMsg compensationChanged;
    histogram->OnBroadcastMsg(compensationChanged);
    plot->OnBroadcastMsg(compensationChanged);
    RenderPlot(*histogram);
    RenderPlot(*plot);
    EXPECT_FALSE(histogram->GetOverlay(1)->Items.empty());
    EXPECT_FALSE(plot->GetOverlay(1)->Items.empty());

    // 2: all files closed.
    tAllFcsClosedMsg closed;
    histogram->OnBroadcastMsg(closed);
    plot->OnBroadcastMsg(closed);
    EXPECT_EQ(histogram->GetFirstFcs(), nullptr);
    EXPECT_EQ(plot->GetFirstFcs(), nullptr);
}

// ---- gates -------------------------------------------------------------------------------------

// A gate that is replaced makes every overlay using it bin again, shown or not, so that an
// overlay shown later (or counted by the statistics) does not keep the old events.
TEST_F(PlotFiles, AReplacedGateRebinsOverlaysThatAreNotShown)
{
    AddRectangleGate(1, kFL1, kFL1, TRect::FromLTRB(0, 0, 100, 255), 0xFF);
    gates.CreateMarkerGate(1, kFL1, nullptr, false, 0, 100);
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1, QStringLiteral("1"));
    // This overlay negates gate 1 and so holds the events outside it. Widening the marker from 0
    // to 100 to 0 to 200 has to lower its total.
    AddOverlay(*plot, Data1File(), kFL1, QStringLiteral("N 1"));
    RenderPlot(*plot);
    T1DOverlay &hidden = *plot->GetOverlay(1);
    hidden.showme = false;
    const int64_t before = hidden.Total;
    tintlist numbers;
    numbers.AddInt(1);
    EXPECT_TRUE(plot->UsesAnyGate(numbers, false)) << "the shown overlay uses it";
    plot->GetOverlay(0)->showme = false;
    EXPECT_FALSE(plot->UsesAnyGate(numbers, false)) << "only shown overlays count";

    gates.CreateMarkerGate(1, kFL1, nullptr, false, 0, 200);
    // No overlay is shown at this point, and UsesAnyGate has just answered false for the same
    // list. ApplyGateList has to answer true all the same, because it also covers hidden overlays.
    EXPECT_TRUE(plot->ApplyGateList(numbers, true));
    EXPECT_TRUE(hidden.dirty);
    plot->UpdateContents(); // what the layout does for a plot that answered true
    RenderPlot(*plot);
    EXPECT_FALSE(hidden.dirty);
    EXPECT_LT(hidden.Total, before) << "fewer events lie outside the wider marker";
    tintlist other;
    other.AddInt(7);
    EXPECT_FALSE(plot->ApplyGateList(other, true));
}

TEST_F(PlotFiles, ADeletedShownGateLeavesThePlotAndUndoShowsItAgain)
{
    AddRectangleGate(1, kFSC, kSSC, TRect::FromLTRB(10, 10, 100, 100), 0xFF);
    AddRectangleGate(2, kFSC, kSSC, TRect::FromLTRB(10, 10, 50, 50), 0xFF00);
    auto plot = NewPlot2D(dt_Dot);
    AddOverlay(*plot, Data1File(), kFSC, kSSC);
    plot->ShowGate(1);
    plot->ShowGate(2);
    tintlist numbers;
    numbers.AddInt(2);
    // The overlay has no gate formula, so this answer can only come from the list of shown gates,
    // which the second argument includes.
    EXPECT_TRUE(plot->UsesAnyGate(numbers, true)) << "shown gates count";

    // The gate goes from the collection first; the plot learns of it only through ApplyGateChange
    // below. Gate 2 still exists, so its notice must neither shorten the shown list nor add a
    // second undo item.
    gates.deleteGate(1, nullptr);
    auto undo = std::make_unique<TUndoPlotCollection>(QStringLiteral("Delete Gate"), plot.get());
    plot->ApplyGateChange(1, undo.get());
    plot->ApplyGateChange(2, undo.get());
    EXPECT_EQ(plot->ShownGates().Count(), 1);
    EXPECT_EQ(plot->ShownGates().GetInt(0), 2);
    ASSERT_EQ(undo->Items.Count(), 1);
    EXPECT_EQ(undo->Items.GetItem(0)->Caption, QStringLiteral("Show gate change"));
    EXPECT_TRUE(plot->ColorDotRecompute());
    undo->Undo();
    EXPECT_EQ(plot->ShownGates().Count(), 2);
}

TEST_F(PlotFiles, TogglingAGateTwiceAndUndoingOnce)
{
    auto plot = NewPlot2D(dt_Dot);
    TundoCollection undo;
    plot->ToggleGate(3, &undo);
    plot->ToggleGate(3, &undo);
    EXPECT_EQ(plot->ShownGates().Count(), 0);
    ASSERT_EQ(undo.Items.Count(), 2);
    // Undoes the newer item alone. The list went from empty to 3 and back to empty, so each item
    // has to hold the state just before its own toggle.
    undo.Items.GetItem(1)->Undo();
    EXPECT_EQ(plot->ShownGates().IndexOfInt(3), 0) << "the state after the first toggle";
    TundoAdd1DOverlay wrong;
    EXPECT_EQ(MessageOf([&] { plot->ToggleGate(4, &wrong); }), QStringLiteral("Invalid undo passed to ToggleGate"));
    // The wrong undo item has to be refused before the list changes, or gate 4 would be shown with
    // no way to undo it.
    EXPECT_EQ(plot->ShownGates().IndexOfInt(4), -1);
}

// ---- adding overlays -----------------------------------------------------------------------------

TEST_F(PlotFiles, AddedOverlaysTakeTheNextColoursAndUndoRemovesThem)
{
    auto plot = NewHistogram();
    AddOverlay(*plot, Data1File(), kFL1);
    Thistinfo info;
    info.filename = Control(2);
    info.xparm = kFL1;
    auto undo = std::make_unique<TUndoPlotCollection>(QStringLiteral("Add overlay"), plot.get());
    ASSERT_TRUE(plot->AddOverlayFromHistInfo(info, undo.get()));
    EXPECT_EQ(plot->GetOverlay(0)->color, 0) << "the first histogram overlay is black";
    EXPECT_EQ(plot->GetOverlay(1)->color, 0xFF0000) << "then the palette, two places on";
    ASSERT_EQ(undo->Items.Count(), 1);
    EXPECT_EQ(undo->Items.GetItem(0)->Caption, QStringLiteral("Add Overlay"));
    undo->Undo();
    EXPECT_EQ(plot->GetOverlayCount(), 1);

    auto single = std::make_unique<T1DFcsOverlay>();
    // Unlike the call above, this one is given no collection and records its undo on the layout's
    // own stack. The overlay it adds has no file.
    AddOverlayWithUndo(*plot, std::move(single));
    EXPECT_EQ(plot->GetOverlayCount(), 2);
    EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("Add Overlay"));
    layout.undo.Undo();
    EXPECT_EQ(plot->GetOverlayCount(), 1);

    // Created only now, just ahead of the failing load, so the last text it holds is the message
    // from that load.
    RecordingNotifier notifier;
    info.filename = Missing();
    EXPECT_FALSE(plot->AddOverlayFromHistInfo(info, nullptr));
    ASSERT_FALSE(notifier.Texts().isEmpty());
    EXPECT_EQ(notifier.Texts().back(), QStringLiteral("Could not load ") + Missing());

    auto plot2 = NewPlot2D(dt_Dot);
    AddOverlay(*plot2, Data1File(), kFSC, kSSC);
    AddOverlay(*plot2, Control(2), kFSC, kSSC);
    EXPECT_EQ(plot2->GetOverlay(0)->color, 0x0000FF) << "the first 2D overlay is red";
    EXPECT_EQ(plot2->GetOverlay(1)->color, 0xFF0000) << "then blue";
    auto undo2 = std::make_unique<TUndoPlotCollection>(QStringLiteral("Add overlay"), plot2.get());
    Tdotinfo dot;
    dot.FileName = Control(3);
    ASSERT_TRUE(plot2->AddOverlayFromInfo(dot, undo2.get()));
    EXPECT_EQ(plot2->GetOverlayCount(), 3);
    undo2->Undo();
    EXPECT_EQ(plot2->GetOverlayCount(), 2);
}

} // namespace

namespace {

// The file-change items reach the layout's files: a layout without the service is refused.
TEST_F(PlotFiles, FileChangeItemsNeedTheLayoutsDataFileService)
{
    FakeLayout plain;
    TUndo1DFcsChange one;
    TUndo2DFcsChange two;
    EXPECT_EQ(MessageOf([&] { one.SetOnLayout(&plain); }), QStringLiteral("cannot setOnLayout in TUndo1DFcsChange"));
    EXPECT_EQ(MessageOf([&] { two.SetOnLayout(&plain); }), QStringLiteral("cannot setOnLayout in TUndo2DFcsChange"));
    // The layout is checked when it is set rather than when the item is undone, so an unsuitable
    // one is refused before any file is touched.
    EXPECT_NO_THROW(one.SetOnLayout(&layout));
    EXPECT_EQ(one.Caption, QStringLiteral("Fcs change"));
}

} // namespace
