// The layout document headless: its services, change notices, zoom, pages, compensation,
// gates and its destruction with undo items still held.

#include "layout_document_fixture.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "foundation/batch_skeleton.h"
#include "foundation/options/save_layout_options.h"
#include "document/undo_layout_changes.h"
#include "foundation/broadcast.h"
#include "foundation/typed_lists.h"
#include "support/qt_gtest_printers.h"

#include <QBuffer>

namespace
{
// Records the undo limit in force when a message reaches it.
class LimitWatcher : public FakePageObject
{
public:
    explicit LimitWatcher(TUndoManager &undo) : FakePageObject(ct_FcsRichEditCoreForm), m_undo(undo) {}
    void OnBroadcastMsg(tBroadcastMsg &message) override
    {
        // The base records the message first, so broadcasts and limits run in step: entry i of
        // both belongs to the same message.
        FakePageObject::OnBroadcastMsg(message);
        limits.append(m_undo.MaxItems());
    }
    QList<int32_t> limits;

private:
    TUndoManager &m_undo;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LayoutDocument : public LayoutDocumentFixture
{
};

TEST_F(LayoutDocument, NewDocumentOwnsOnePageAtZoom100AndAnswersTheDataFileService)
{
    EXPECT_EQ(doc->Slides().GetSlideCount(), 1);
    EXPECT_EQ(doc->Slides().GetCurrentSlideNum(), 0);
    EXPECT_EQ(doc->GetZoom(), 100);
    // HundredAndFirstMessageDropsTheOldest relies on this capacity.
    EXPECT_EQ(doc->BroadcastList().Capacity(), 100);
    // The lookup starts from a plain QObject pointer and must arrive at the same service object
    // that FcsFiles returns.
    EXPECT_EQ(QueryLayoutInterface<ILayoutWithFcsFiles>(static_cast<QObject *>(doc.get())),
              static_cast<ILayoutWithFcsFiles *>(&doc->FcsFiles()));
    // Compares addresses: the service and the document work on one shared list, not on two equal
    // ones.
    EXPECT_EQ(doc->FcsFiles().FileList(), doc->GetFileList());
    EXPECT_EQ(doc->GetGateManager()->Layout, doc.get());
    // US letter less its margins at 96 pixels per inch, 10 pixels in.
    EXPECT_EQ(Page(0).GetSlideRect(), TRect::FromLTRB(10, 10, 10 + 624, 10 + 960));
}

TEST_F(LayoutDocument, UserOptionsMessageSetsTheUndoLimitBeforeObjectsSeeIt)
{
    auto watcher = std::make_unique<LimitWatcher>(*doc->GetUndoManager());
    // Taken before the move, because Add hands the watcher to its container.
    LimitWatcher &seen = *watcher;
    Add(std::move(watcher), TRect::FromLTRB(20, 20, 100, 80));
    // The document holds a pointer to these options, so the new value is in place before the
    // message announces it.
    options.MaxUndoItems = 7;
    doc->OnBroadcastMsg(std::make_unique<tUserOptionsChangedMsg>());
    EXPECT_EQ(seen.broadcasts, QList<int32_t>{tBroadcastMsg::kUserOptionsChanged});
    // A document that passed the message on before updating its undo manager would leave the old
    // limit here.
    EXPECT_EQ(seen.limits, QList<int32_t>{7});
}

TEST_F(LayoutDocument, HundredAndFirstMessageDropsTheOldest)
{
    TOnSlideContainer &onMaster = Add(std::make_unique<FakePageObject>(ct_FcsRichEditCoreForm),
                                      TRect::FromLTRB(0, 0, 10, 10), &Master());
    auto first = std::make_unique<tGateChangedMsg>();
    // Kept for comparing addresses only; the message must not be dereferenced once the list has
    // dropped it.
    const tBroadcastMsg *oldest = first.get();
    doc->OnBroadcastMsg(std::move(first));
    // One gate message and 100 alias messages make 101, one more than the list holds, so the gate
    // message has to go and an alias message moves to index 0.
    for (int i = 0; i < 100; ++i)
        doc->OnBroadcastMsg(std::make_unique<tAliasChangedMsg>());
    ASSERT_EQ(doc->BroadcastList().Count(), 100);
    EXPECT_NE(doc->BroadcastList().GetItem(0), oldest);
    EXPECT_EQ(doc->BroadcastList().GetItem(0)->Kind, tBroadcastMsg::kAliasChanged);
    // The master page's objects hear every message too.
    EXPECT_EQ(Object(onMaster).broadcasts.size(), 101);
}

TEST_F(LayoutDocument, ZoomToTheSameValueOnlyCallsBack)
{
    QList<std::pair<int32_t, int32_t>> calls;
    doc->SetZoomCallback([&](int32_t o, int32_t n) { calls.append({o, n}); });
    // Discards whatever was recorded while the callback was being set, leaving the calls made by
    // changeZoom.
    calls.clear();
    const TRect before = Page(0).GetSlideRect();
    doc->changeZoom(100, nullptr);
    EXPECT_EQ(calls, (QList<std::pair<int32_t, int32_t>>{{100, 100}}));
    EXPECT_EQ(Page(0).GetSlideRect(), before);
    EXPECT_EQ(doc->GetUndoManager()->Count(), 0);
}

TEST_F(LayoutDocument, CompoundItemGetsOneZoomItemThatUndoes)
{
    // With a compound given, the zoom item goes into it and the caller decides what becomes of the
    // compound; here it is a local and is undone directly.
    TundoCollection compound(QStringLiteral("zoom"));
    doc->changeZoom(150, &compound);
    ASSERT_EQ(compound.Items.Count(), 1);
    auto *item = dynamic_cast<tUndoZoomChange *>(compound.Items.GetItem(0));
    ASSERT_NE(item, nullptr);
    // The item keeps the zoom to return to, not the new one.
    EXPECT_EQ(item->StoredZoom(), 100);
    EXPECT_EQ(item->Caption, QStringLiteral("Zoom Change"));
    EXPECT_EQ(doc->GetZoom(), 150);
    EXPECT_EQ(doc->Slides().GetZoom(), 150);
    // The page is 624 pixels wide at 100, and 624 * 150 / 100 is 936.
    EXPECT_EQ(Page(0).GetSlideRect().Width(), 936);
    compound.Undo();
    EXPECT_EQ(doc->GetZoom(), 100);
}

TEST_F(LayoutDocument, WrongUndoItemsRaiseTheirMessages)
{
    tUndoCompensationChange compensation;
    tUndoZoomChange zoom;
    // Returns the exception's text, or an empty string if the call went through, which then fails
    // the comparison.
    const auto message = [](auto &&call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    // Each call below gets an undo item of a kind meant for another operation.
    EXPECT_EQ(message([&] { doc->changeZoom(120, &compensation); }),
              QStringLiteral("Invalid undo passed to tNewchild.changeZoom"));
    EXPECT_EQ(message([&] { doc->ChangeCompensationManager(*doc->GetCompensationManager(), &zoom); }),
              QStringLiteral("Invalid Undo passed to tNewchild.ChangeCompensationManager"));
    EXPECT_EQ(message([&] { doc->addnewslide(nullptr, &zoom, true); }),
              QStringLiteral("Tnewchild.addnewslide: undoItem must be TUndoCollection or TUndoInsertSlide"));
    EXPECT_EQ(message([&] { doc->DeleteSelectedContainers(&zoom); }),
              QStringLiteral("Invalid undo passed to TNewChild.DeleteSelectedContainers"));
    // The refused changeZoom(120) must not have changed the zoom before it raised.
    EXPECT_EQ(doc->GetZoom(), 100);
}

TEST_F(LayoutDocument, FindObjectPageAndGoToPageClamp)
{
    doc->addnewslide(nullptr, nullptr, true);
    doc->addnewslide(nullptr, nullptr, true);
    ASSERT_EQ(doc->Slides().GetSlideCount(), 3);
    TOnSlideContainer &onSecond = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 9, 9), &Page(1));
    TOnSlideContainer &onMaster =
        Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 9, 9), &Master());
    // The answer is a page index from 0, with -1 for the master page and -2 for an identifier that
    // no object has.
    EXPECT_EQ(doc->FindObjectPage(0), -2);
    EXPECT_EQ(doc->FindObjectPage(-3), -2);
    EXPECT_EQ(doc->FindObjectPage(999), -2);
    EXPECT_EQ(doc->FindObjectPage(onSecond.GetInternalID()), 1);
    EXPECT_EQ(doc->FindObjectPage(onMaster.GetInternalID()), -1);

    struct
    {
        // asked and answered count pages from 1, current from 0. With three pages, asking for 10
        // answers 3 and makes index 2 current; asking for -5 answers 1 and makes index 0 current.
        int32_t asked, answered, current;
    } const cases[] = {{10, 3, 2}, {2, 2, 1}, {0, 1, 0}, {-5, 1, 0}, {3, 3, 2}};
    for (const auto &c : cases) {
        EXPECT_EQ(doc->GoToPage(c.asked), c.answered) << c.asked;
        EXPECT_EQ(doc->Slides().GetCurrentSlideNum(), c.current) << c.asked;
    }
}

TEST_F(LayoutDocument, AssignTakesOnlyALayoutDocument)
{
    QObject other;
    try {
        doc->Assign(other);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("trying to assign a non-tnewchild object to a tnewchild"));
    }
    tnewchild source(&factory);
    source.GetFileList()->append(QStringLiteral("/data/a.fcs"));
    source.SetKeywordList({QStringLiteral("$DATE")});
    source.ShowGrid = true;
    // The counter holds the last identifier given out, so after the assignment the next one must
    // be 42.
    source.GetInternalIdManager()->SetCounter(41);
    source.SetZoom(75);
    doc->Assign(source);
    EXPECT_EQ(*doc->GetFileList(), QStringList{QStringLiteral("/data/a.fcs")});
    EXPECT_EQ(doc->GetKeywordList(), QStringList{QStringLiteral("$DATE")});
    EXPECT_TRUE(doc->ShowGrid);
    EXPECT_EQ(doc->GetInternalIdManager()->NextID(), 42);
    EXPECT_EQ(doc->GetZoom(), 75);
}

TEST_F(LayoutDocument, CompensationChangeIsBroadcastAndUndone)
{
    TOnSlideContainer &object = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 9, 9));
    tCompensationManager changed;
    tCompensation set;
    set.SetDesc(QStringLiteral("beads"));
    changed.AddComp(set);
    TundoCollection compound(QStringLiteral("compensation"));
    doc->ChangeCompensationManager(changed, &compound);
    EXPECT_EQ(doc->GetCompensationManager()->Count(), 1);
    // One change sends one message, although an undo item is recorded with it.
    EXPECT_EQ(Object(object).broadcasts, QList<int32_t>{tBroadcastMsg::kCompensationChanged});
    ASSERT_EQ(compound.Items.Count(), 1);
    EXPECT_FALSE(compound.Items.GetItem(0)->GoToPage);
    compound.Undo();
    EXPECT_EQ(doc->GetCompensationManager()->Count(), 0);
    // Undoing is a change as well and sends a second message, so that objects can follow the
    // restored compensation.
    EXPECT_EQ(Object(object).broadcasts.size(), 2);
}

TEST_F(LayoutDocument, QuadChangeBroadcastsThePlotsQuadrant)
{
    TOnSlideContainer &plot = Add(std::make_unique<Fake2DPlot>(), TRect::FromLTRB(0, 0, 90, 90));
    TOnSlideContainer &other = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 9, 9));
    // Calls the handler directly with the plot's identifier; the document has to find the plot and
    // its quadrant from that alone.
    doc->GetQuadChangeHandler()(plot.GetInternalID());
    EXPECT_EQ(Object(other).broadcasts, QList<int32_t>{tBroadcastMsg::kQuadChanged});
    // This is the first message sent in the test, so it sits at index 0.
    auto *message = dynamic_cast<tQuadChangedMsg *>(doc->BroadcastList().GetItem(0));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->PlotId, plot.GetInternalID());
    // Compares addresses: the message points at the plot's own quadrant rather than at a copy, so
    // it must not be read after the plot is gone.
    EXPECT_EQ(message->Quad, &Object<Fake2DPlot>(plot).quad);
}

TEST_F(LayoutDocument, GateListRedrawsUsersColourDotAndRegionTablePlots)
{
    // Adds a plot with the given kind and gates and returns the fake itself, so the test can read
    // its counters after the container has taken it over.
    auto make = [&](uint8_t kind, QList<int32_t> gates, bool regionTable, tslide *page = nullptr) -> Fake2DPlot & {
        auto plot = std::make_unique<Fake2DPlot>();
        plot->kind = kind;
        plot->gates = gates;
        if (regionTable)
            plot->SetStatsFormId(ct_stats2DRegion, 77);
        return Object<Fake2DPlot>(Add(std::move(plot), TRect::FromLTRB(0, 0, 50, 50), page));
    };
    Fake2DPlot &user = make(dt_Dot, {4}, false);
    Fake2DPlot &colourDot = make(dt_ColorDot, {}, false);
    Fake2DPlot &withTable = make(dt_Density, {}, true);
    Fake2DPlot &untouched = make(dt_Dot, {}, false);
    Fake2DPlot &onMaster = make(dt_Dot, {4}, false, &Master());
    auto histogram = std::make_unique<Fake1DPlot>();
    histogram->gates = {4};
    Fake1DPlot &hist = Object<Fake1DPlot>(Add(std::move(histogram), TRect::FromLTRB(0, 0, 50, 50)));
    FakeStatsTable &regions =
        Object<FakeStatsTable>(Add(std::make_unique<FakeStatsTable>(ct_stats2DRegion), TRect::FromLTRB(0, 0, 9, 9)));
    // Clears redraws counted while the objects were set up, so the numbers below come from the
    // gate call alone.
    for (Fake2DPlot *p : {&user, &colourDot, &withTable, &untouched, &onMaster})
        p->redraws = 0;
    hist.redraws = regions.redraws = 0;

    tintlist gates;
    gates.AddInt(4);
    TundoCollection undo;
    // Gate 4 is used by user, onMaster and hist. colourDot is redrawn for its kind and withTable
    // for its region table, while untouched has no reason to be.
    EXPECT_TRUE(doc->doAnyPlotsHaveGateInList(gates, true, &undo, true, true));
    EXPECT_EQ(user.appliedGates, QList<int32_t>{4});
    EXPECT_EQ(onMaster.appliedGates, QList<int32_t>{4});
    // A plot that uses the gate is redrawn once, not once for the gate and again for the undo.
    EXPECT_EQ(user.redraws, 1);
    EXPECT_EQ(colourDot.redraws, 1);
    EXPECT_EQ(colourDot.recolors, 1);
    EXPECT_EQ(withTable.redraws, 1);
    EXPECT_EQ(untouched.redraws, 0);
    EXPECT_EQ(hist.redraws, 1);
    EXPECT_EQ(regions.redraws, 1);

    tintlist unused;
    unused.AddInt(9);
    // No plot uses gate 9, so the answer is false, yet withTable is redrawn again: the result
    // tells whether a gate was in use, not whether anything was redrawn.
    EXPECT_FALSE(doc->doAnyPlotsHaveGateInList(unused, true, nullptr, false, false));
    EXPECT_EQ(colourDot.redraws, 1); // no colour-dot refresh asked for
    EXPECT_EQ(withTable.redraws, 2);
}

TEST_F(LayoutDocument, StatusCountAndSelectionStatesByScope)
{
    doc->addnewslide(nullptr, nullptr, true); // page 1 is current
    TOnSlideContainer &a = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 9, 9), &Page(0));
    TOnSlideContainer &b = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 9, 9), &Page(1));
    TOnSlideContainer &m = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 9, 9), &Master());
    // Here -1 takes in the pages and the master page; b is passed as the one container to leave
    // out.
    doc->SetSelectionStateOnPages(cs_Selected, &b, -1);
    EXPECT_EQ(a.GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(m.GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(b.GetResizeMakerState(), cs_NotSelected);
    // a and m are both selected, and a alone is counted.
    EXPECT_EQ(doc->statuscount(cs_Selected, -1), 1); // the master page does not count
    // The current page holds b, which was left out of the selection.
    EXPECT_EQ(doc->CurrentPageStatusCount(cs_Selected), 0);
    doc->ReplaceSelectionStateOnPages(cs_Selected, cs_NotSelected);
    EXPECT_EQ(a.GetResizeMakerState(), cs_NotSelected);
    EXPECT_EQ(m.GetResizeMakerState(), cs_Selected); // nor is it replaced
    // Whatever locks the calls above took must have been released again.
    EXPECT_EQ(doc->WindowLocker().LockCount(), 0);
}

TEST_F(LayoutDocument, BatchSettingsTravelInTheLayoutsOwnStream)
{
    // A stream as a layout file holds it, with batch properties among the layout's own.
    QByteArray stream;
    {
        TWriter w(stream);
        w.WriteSignature();
        w.WriteName(QStringLiteral("tnewchild"));
        // The component is written with an empty name.
        w.WriteShortString({});
        w.WriteStringsProperty(QStringLiteral("KeywordList"), {QStringLiteral("$CELLS")});
        w.WriteIntegerProperty(QStringLiteral("Zoom"), 80);
        w.WriteBooleanProperty(QStringLiteral("batchProcessItem.convertToPpt"), true);
        // The dotted name leads through nested objects: the batch item, its folder skeleton, then
        // the property.
        w.WriteStringProperty(QStringLiteral("batchProcessItem.saveLayoutDirSkel.outputDir"), QStringLiteral("/out"));
        w.WriteIntegerProperty(QStringLiteral("batchProcessItem.SaveLayoutOptions.AutoSaveTime"), 9);
        w.WriteSetProperty(QStringLiteral("batchProcessItem.SaveLayoutOptions.SaveItems"),
                           {QStringLiteral("si_Labels"), QStringLiteral("si_Regions")});
        // Larger than 65535, so a reader that kept 16 bits would not return the same number.
        w.WriteIntegerProperty(QStringLiteral("batchProcessItem.numIter"), 70000);
        // The first marker ends the properties, the second the empty list of child components.
        w.WriteEndMarker();
        w.WriteEndMarker();
    }
    QBuffer in(&stream);
    in.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(in, *doc);
    EXPECT_EQ(doc->GetZoom(), 80);
    TBatchProcessItem &batch = doc->BatchSettings();
    EXPECT_TRUE(batch.convertToPpt);
    EXPECT_EQ(batch.saveLayoutDirSkel().outputDir, QStringLiteral("/out"));
    EXPECT_EQ(batch.SaveLayoutOptions().AutoSaveTime, 9);
    EXPECT_EQ(batch.SaveLayoutOptions().SaveItems, (tsaveitems{si_Labels, si_Regions}));
    EXPECT_EQ(batch.numIter, 70000);

    const QByteArray again = ComponentStreamBytes(*doc);
    EXPECT_TRUE(again.contains("batchProcessItem.saveLayoutDirSkel.outputDir"));
    EXPECT_FALSE(again.contains("batchProcessItem.saveLayoutDirSkel.fileNameSkel")); // empty: not written
    // A fresh document, so equal bytes at the end can only come from what the stream carried.
    auto other = std::make_unique<tnewchild>(&factory);
    QBuffer back;
    back.setData(again);
    back.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(back, *other);
    // Comparing the batch settings as bytes covers the stored properties that are not checked one
    // by one above.
    EXPECT_EQ(other->BatchSettings().StreamBytes(), batch.StreamBytes());
}

TEST_F(LayoutDocument, DestroyingAFullLayoutWithUndoItemsIsClean)
{
    const QString a = DataFile(QStringLiteral("a.fcs"));
    const QString b = DataFile(QStringLiteral("b.fcs"));
    doc->addnewslide(nullptr, nullptr, true);
    auto open = std::make_unique<TundoCollection>(QStringLiteral("create forms"));
    for (const QString &name : {a, b}) {
        // Both plots open their file by themselves, which makes four opens for two paths; the
        // manager still counts two files at the end, as a path opened again shares its entry.
        doc->insert1DPlot(TRect::FromLTRB(10, 10, 200, 150), {-1, -1}, *Open(name), open.get());
        doc->insert2DPlot(dt_Contour, TRect::FromLTRB(210, 10, 400, 150), *Open(name), {-1, -1}, open.get());
    }
    // The four insertions become a single undo item; the deletion adds the second, and the zoom
    // change, called without an undo item, adds none.
    doc->GetUndoManager()->AddItem(std::move(open));
    // nullptr leaves no container out, so the delete key reaches all four plots.
    doc->SetSelectionStateOnPages(cs_Selected, nullptr, -1);
    doc->FormKeyDown(vk_Delete, Qt::NoModifier); // closes with undo: the files stay for it
    doc->changeZoom(125, nullptr);
    EXPECT_EQ(doc->Containers().size(), 0u);
    EXPECT_EQ(doc->GetUndoManager()->Count(), 2);
    // No plot is left, so the files are still loaded only on account of the undo items.
    EXPECT_EQ(doc->GetFcsManager()->Count(), 2);
    // Destroys the document inside the test body while its undo items still refer to closed plots
    // and loaded files; the fixture's destructor then finds nothing to do.
    doc.reset();
}
} // namespace
