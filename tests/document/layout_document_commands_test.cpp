// The layout document's data-file commands, deleting, keys, the Edit menu it reports, Undo,
// and the undo items of opening and closing containers.

#include "layout_document_fixture.h"

#include "document/export_data_info.h"
#include "document/undo_container.h"
#include "document/undo_layout_changes.h"
#include "support/file_size_limit.h"
#include "support/qt_gtest_printers.h"

#include <QFile>
#include <QFileInfo>

namespace
{
class Commands : public LayoutDocumentFixture
{
protected:
    // A histogram of the file in a container of the current page, as the drop road makes it.
    TOnSlideContainer &Histogram(const QString &path, TundoCollection &undo)
    {
        // Open's result is dereferenced unchecked, so the path must name a file that loads. The
        // opening is recorded in the caller's collection, which keeps the document's own undo list
        // empty for the counts the tests make.
        return *doc->insert1DPlot(TRect::FromLTRB(10, 10, 200, 150), {-1, -1}, *Open(path), &undo);
    }
};

TEST_F(Commands, SaveTellsWhatItSavedAndNothingWithoutAFile)
{
    doc->Save1Click();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Nothing to Save!!!")});
    EXPECT_EQ(prompts.beeps, 1);

    const QString path = DataFile(QStringLiteral("saved.fcs"));
    Tfcs *file = Open(path);
    file->Modified = true;
    // The notifier accumulates, so the first message has to go before the whole list can be
    // compared with the single text of the second save.
    notifier.messages.clear();
    doc->Save1Click();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("You just saved saved.fcs")});
    EXPECT_FALSE(file->Modified);
}

TEST_F(Commands, SaveAsRefusesAnythingButListModeAndNamesTheDialog)
{
    Tfcs *file = Open(DataFile(QStringLiteral("c.fcs")));
    file->SetKeywordValue(QStringLiteral("$MODE"), QStringLiteral("C"));
    // Null stands for the current file: the refusal concerns the file just opened. It comes before
    // the dialog, as no save title was recorded.
    doc->SaveAs1Click(nullptr);
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Cytoquill currently can only save listmode files")});
    EXPECT_TRUE(prompts.saveTitles.isEmpty());

    file->SetKeywordValue(QStringLiteral("$MODE"), QStringLiteral("L"));
    file->Modified = true;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("copy.fcs"));
    // The recording prompt returns this queued path as the user's choice. After the save the file
    // object takes over the new name and counts as unmodified.
    prompts.saveAnswers.push_back(target);
    doc->SaveAs1Click(file);
    EXPECT_EQ(prompts.saveTitles, QStringList{QStringLiteral("Save c.fcs As")});
    EXPECT_EQ(file->FileName, target);
    EXPECT_FALSE(file->Modified);
    EXPECT_TRUE(QFile::exists(target));
}

TEST_F(Commands, FailingWriteLeavesTheFileChangedAndTheOldFileWhole)
{
    const QString path = DataFile(QStringLiteral("big.fcs"));
    // Takes the bytes on disk before anything is changed, for the comparison after the failed
    // save.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Tfcs *file = Open(path);
    file->Modified = true;
    // A value of 4000 characters alone is larger than the 512 bytes allowed below, so the write is
    // bound to fail.
    file->SetKeywordValue(QStringLiteral("LONG"), QString(4000, QLatin1Char('x')));
    {
        // The limit lasts only for this block, so nothing after the save runs under it.
        ScopedFileSizeLimit limit(512);
        doc->Save1Click();
    }
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Kind::Error);
    EXPECT_TRUE(file->Modified);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // The old content must survive byte for byte, which rules out a save that truncates or
    // overwrites the file before the new data is complete.
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(Commands, EachExportKindGivesAFileTheReaderAccepts)
{
    Tfcs *file = Open(DataFile(QStringLiteral("source.fcs")));
    struct
    {
        uint8_t kind;
        const char *name;
    } const cases[] = {{TExportDataInfo::ek_Text, "out.txt"},
                       {TExportDataInfo::ek_4Quor, "out.d8"},
                       {TExportDataInfo::ek_6Quor, "out.d16"},
                       {TExportDataInfo::ek_Fcs, "out.fcs"}};
    // Each pass exports the same selection of the current file, parameters 1 and 2 of events 1 to
    // 3, and reads the result back with the reader for that format.
    for (const auto &c : cases) {
        TExportDataInfo info;
        info.recType = c.kind;
        info.destFile = QDir(folder.path()).filePath(QLatin1String(c.name));
        info.params.AddInt(1);
        info.params.AddInt(2);
        info.firstCell = 1;
        // Both ends of the range are included: cells 1 to 3 give 3 events, the count every branch
        // below expects.
        info.lastCell = 3;
        info.bitsToSave = -1;
        info.separator = QLatin1Char('\t');
        prompts.exportAnswer = info;
        doc->Export1Click();
        ASSERT_TRUE(QFile::exists(info.destFile)) << c.name;
        Tfcs back;
        switch (c.kind) {
        case TExportDataInfo::ek_Text: {
            QFile f(info.destFile);
            f.open(QIODevice::ReadOnly);
            // Trimming first drops the final line break, which would otherwise add an empty
            // element to the split: one line of names plus three events makes 4.
            const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
            ASSERT_EQ(lines.size(), 4) << c.name; // the parameters' names, then one line per event
            EXPECT_EQ(lines[1].trimmed().split('\t').size(), 2) << c.name;
            break;
        }
        case TExportDataInfo::ek_4Quor:
            EXPECT_TRUE(back.LoadQuor(info.destFile, QStringLiteral("4QUOR"))) << c.name;
            EXPECT_EQ(back.EventCount, 3);
            break;
        case TExportDataInfo::ek_6Quor:
            // This reader gets the number of parameters through the callback. It answers 2,
            // matching the two exported above, and returning true lets the load go on.
            EXPECT_TRUE(back.LoadQuor(info.destFile, QStringLiteral("6QUOR"), [](const QString &, qint64, int &n) {
                n = 2;
                return true;
            })) << c.name;
            EXPECT_EQ(back.EventCount, 3);
            break;
        default:
            EXPECT_TRUE(back.LoadFromFile(info.destFile, false)) << c.name;
            EXPECT_EQ(back.EventCount, 3);
            EXPECT_EQ(back.ParamCount, 2);
            // The export starts at event 1 with parameter 1, so the first value of the copy must
            // be the first value of the source.
            EXPECT_EQ(back.GetValue(1, 1), file->GetValue(1, 1));
            break;
        }
    }
    // Every parameter preselected when the caller names none.
    EXPECT_EQ(prompts.exportPreselected, (QList<int32_t>{1, 2}));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

TEST_F(Commands, ExportWithoutACurrentFileDoesNothing)
{
    // An answer is ready, so a document that did ask would get one. The empty preselection shows
    // that the question was not reached.
    prompts.exportAnswer = TExportDataInfo();
    doc->Export1Click();
    EXPECT_TRUE(prompts.exportPreselected.isEmpty());
    EXPECT_FALSE(doc->HasCurrentFcs());
}

TEST_F(Commands, DeletingAHistogramClosesItsTableFirstInOneStep)
{
    TundoCollection open;
    TOnSlideContainer &plot = Histogram(DataFile(QStringLiteral("h.fcs")), open);
    auto table = std::make_unique<FakeStatsTable>(ct_Stats1D);
    // The link runs both ways: the table names its plot here, and the plot is given the table's
    // identifier below. Closing the plot has to follow that link to find the table.
    table->forPlot = plot.GetInternalID();
    TOnSlideContainer &tableContainer = Add(std::move(table), TRect::FromLTRB(10, 160, 200, 220));
    Object<Fake1DPlot>(plot).SetStatsFormId(ct_Stats1D, tableContainer.GetInternalID());
    const int32_t plotId = plot.GetInternalID(), tableId = tableContainer.GetInternalID();
    // Only the plot ends up selected, so the table can be closed only as a consequence of the
    // plot's closing.
    doc->SetSelectionState(cs_NotSelected);
    plot.SetResizeMakerState(cs_Selected);

    doc->FormKeyDown(vk_Delete, Qt::NoModifier);
    ASSERT_EQ(doc->GetUndoManager()->Count(), 1);
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("Close Window"));
    // The step is nested: the manager's item holds one collection, and that one holds the two
    // closes. The static casts rely on this shape, and the table's close comes before its plot's.
    auto *step = static_cast<TundoCollection *>(doc->GetUndoManager()->GetItem(0));
    ASSERT_EQ(step->Items.Count(), 1);
    auto *closes = static_cast<TundoCollection *>(step->Items.GetItem(0));
    ASSERT_EQ(closes->Items.Count(), 2);
    EXPECT_EQ(closes->Items.GetItem(0)->Caption, QStringLiteral("Stats Form Close"));
    EXPECT_EQ(closes->Items.GetItem(1)->Caption, QStringLiteral("1D Plot Close"));
    EXPECT_TRUE(doc->Containers().empty());
    // The plot's file is kept for undo, not usable meanwhile.
    EXPECT_EQ(doc->GetFcsManager()->UsableCount(), 0);
    EXPECT_EQ(doc->GetFcsManager()->Count(), 1);

    // One undo must bring back both containers with their old identifiers, page, bounds and mutual
    // link, and make the file usable again.
    doc->mniEditUndoClick();
    ASSERT_EQ(doc->Containers().size(), 2u);
    EXPECT_EQ(doc->GetFcsManager()->UsableCount(), 1);
    TOnSlideContainer *back = doc->GetObjectById(plotId);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsVisible());
    EXPECT_EQ(back->ParentSlideID(), Page(0).GetInternalID());
    EXPECT_EQ(doc->GetObjectById(tableId)->BoundsRect(), TRect::FromLTRB(10, 160, 200, 220));
    // The table is its plot's table again.
    EXPECT_EQ(Object<Fake1DPlot>(*back).GetStatsFormId(ct_Stats1D), tableId);
    // In the z-order where they were.
    EXPECT_EQ(doc->ZOrderOf(back), 0);
}

TEST_F(Commands, ClosedContainerFallingOffTheUndoListReleasesItsFile)
{
    // With room for one step, the next one added drops the close. Until then the closed container
    // still keeps its file in the manager, hence the count of 1 after the key.
    options.MaxUndoItems = 1;
    doc->SetUserOptions(&options);
    TundoCollection open;
    TOnSlideContainer &plot = Histogram(DataFile(QStringLiteral("gone.fcs")), open);
    plot.SetResizeMakerState(cs_Selected);
    doc->FormKeyDown(vk_Delete, Qt::NoModifier);
    ASSERT_EQ(doc->GetFcsManager()->Count(), 1);
    // Any next step pushes the close out: its cleanup releases the file.
    doc->GetUndoManager()->AddItem(std::make_unique<TundoCollection>(QStringLiteral("next")));
    EXPECT_EQ(doc->GetFcsManager()->Count(), 0);
}

TEST_F(Commands, InsertDataTwiceMovesTheGridToTheCurrentPage)
{
    Tfcs *file = Open(DataFile(QStringLiteral("grid.fcs")));
    ASSERT_NE(file, nullptr);
    // The first call opens a grid for the current file. The second one, from another page, must
    // find that grid and move it instead of opening another.
    doc->mniInsertDataClick();
    ASSERT_EQ(doc->Containers().size(), 1u);
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("Data Form Open"));
    TOnSlideContainer *grid = doc->Containers()[0].get();
    EXPECT_EQ(Object<FakeDataGrid>(*grid).Fcs(), file);

    doc->addnewslide(nullptr, nullptr, true);
    doc->mniInsertDataClick();
    EXPECT_EQ(doc->Containers().size(), 1u);
    EXPECT_EQ(grid->ParentSlideID(), Page(1).GetInternalID());
    // One step for the opening and one for the move. The new page was added with null undo
    // arguments and left no step of its own.
    EXPECT_EQ(doc->GetUndoManager()->Count(), 2);
    // The grid's own reference and the one of the first opening, no more.
    EXPECT_EQ(doc->GetFcsManager()->RefCountOfFcs(file), 2);
    // Takes back the move alone, so the grid stays open and returns to the first page.
    doc->mniEditUndoClick();
    EXPECT_EQ(grid->ParentSlideID(), Page(0).GetInternalID());
}

TEST_F(Commands, EachArrowKeyIsItsOwnNudgeStepInOrder)
{
    TOnSlideContainer &box = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(100, 100, 150, 150));
    box.SetResizeMakerState(cs_Selected);
    // A plain arrow moves by 5 and one with Shift by 1. Left goes 100, 105, 105, 100 and top goes
    // 100, 100, 101, 101, and the undos walk the same values backwards.
    doc->FormKeyDown(vk_Right, Qt::NoModifier);
    doc->FormKeyDown(vk_Down, Qt::ShiftModifier);
    doc->FormKeyDown(vk_Left, Qt::NoModifier);
    EXPECT_EQ(box.BoundsRect(), TRect::FromLTRB(100, 101, 150, 151));
    EXPECT_EQ(doc->GetUndoManager()->Count(), 3);
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("Nudge Objects"));
    doc->mniEditUndoClick();
    EXPECT_EQ(box.BoundsRect(), TRect::FromLTRB(105, 101, 155, 151));
    doc->mniEditUndoClick();
    EXPECT_EQ(box.BoundsRect(), TRect::FromLTRB(105, 100, 155, 150));
    // Every selected container hears the key as well.
    EXPECT_EQ(doc->WindowLocker().LockCount(), 0);
}

TEST_F(Commands, PageKeysAndEscape)
{
    doc->addnewslide(nullptr, nullptr, true);
    // The new page has index 1 and is current, so page up leads to 0 and page down back to 1.
    doc->FormKeyDown(vk_Prior, Qt::NoModifier);
    EXPECT_EQ(doc->Slides().GetCurrentSlideNum(), 0);
    doc->FormKeyDown(vk_Next, Qt::NoModifier);
    EXPECT_EQ(doc->Slides().GetCurrentSlideNum(), 1);
    EXPECT_NO_THROW(doc->FormKeyDown(vk_Escape, Qt::NoModifier));
}

TEST_F(Commands, EditMenuOfTheDocument)
{
    IBaseLayout::TEditMenuState state;
    // The state is filled by the call and reused further down, so the later checks also depend on
    // the flags being written afresh each time.
    doc->UpdateEditMenu(state);
    EXPECT_EQ(state.UndoCaption, QStringLiteral("No items to Undo"));
    // The trailing space belongs to the caption when nothing is selected.
    EXPECT_EQ(state.CutCaption, QStringLiteral("Cut "));
    EXPECT_FALSE(state.Paste);
    EXPECT_TRUE(state.DeletePage);

    TundoCollection open;
    TOnSlideContainer &plot = Histogram(DataFile(QStringLiteral("m.fcs")), open);
    // The statistics table is the sole selection once the plot is deselected below. Such a table
    // can be deleted but not cut, which is why the two flags differ.
    Add(std::make_unique<FakeStatsTable>(ct_Stats1D), TRect::FromLTRB(0, 0, 9, 9)).SetResizeMakerState(cs_Selected);
    plot.SetResizeMakerState(cs_NotSelected);
    doc->UpdateEditMenu(state);
    EXPECT_FALSE(state.Cut);
    EXPECT_TRUE(state.Delete);
    EXPECT_TRUE(state.SelectAll);
}

TEST_F(Commands, UndoOfAnOpenClosesTheFilesItOpened)
{
    const QString path = DataFile(QStringLiteral("opened.fcs"));
    TundoContainerOpen item;
    Tfcs *file = Open(path);
    // The item is passed in directly, so the creator fills it: the outer caption names the object
    // and the inner item carries the opening itself.
    TOnSlideContainer *grid = doc->openNewDataForm(TRect(), file, 40, &item);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(item.Caption, QStringLiteral("Data Form Open"));
    ASSERT_NE(item.InnerItem(), nullptr);
    EXPECT_EQ(item.InnerItem()->Caption, QStringLiteral("Open data form"));
    // Undo takes away the grid and also the file, down to a manager count of 0, so the file
    // pointer must not be used after this.
    item.Undo();
    EXPECT_TRUE(doc->Containers().empty());
    EXPECT_EQ(doc->GetFcsManager()->Count(), 0);

    TundoContainerOpen second;
    // The layout has to be set before the container, as the identifier can only be looked up
    // through it.
    EXPECT_THROW(second.SetContainer(40), Exception);
    second.SetOnLayout(doc.get());
    try {
        // Identifier 40 belonged to the grid undone above, so the layout finds no container for
        // it. FAIL is reached only if the call wrongly returns.
        second.SetContainer(40);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("UndoContainerOpen cannot accept something that does not support Icontainer"));
    }
    // A plain QObject lacks the layout interface and must be refused, even though the item already
    // has a valid layout.
    QObject notALayout;
    try {
        second.SetOnLayout(&notALayout);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot setOnLayout in tUndoContainerOpen, ICmopLayout not supported"));
    }
}

TEST_F(Commands, CloseItemsRefuseWhatTheyCannotKeep)
{
    TundoContainerClose item(QStringLiteral("Picture"));
    EXPECT_EQ(item.Caption, QStringLiteral("Picture Close"));
    // Gives the message of the Exception thrown by the call, or an empty string if none came, so a
    // missing refusal fails the comparison.
    const auto message = [](auto &&call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    // Null is passed both times, yet the messages differ: the missing layout is checked before the
    // missing container.
    EXPECT_EQ(message([&] { item.SetContainer(nullptr); }),
              QStringLiteral("Cannot assign a container to UndoContainerClose before OnLayout is set"));
    item.SetOnLayout(doc.get());
    EXPECT_EQ(message([&] { item.SetContainer(nullptr); }), QStringLiteral("nil container in tUndoContainerClose"));
    TOnSlideContainer &box = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 9, 9));
    tUndoZoomChange wrong;
    bool yes = false;
    // An undoable item of an unrelated kind must be turned down before the container is touched,
    // so the box is still in the document afterwards.
    EXPECT_EQ(message([&] { doc->CloseContainer(box, true, &wrong, yes); }),
              QStringLiteral("Invalid Undoableitem passed to CloseContainer"));
    EXPECT_EQ(doc->Containers().size(), 1u);
}
} // namespace
