// The page manager: its pages, going to a page, the master page, adding, inserting and
// deleting pages, moving containers between pages, broadcasts and container queries.

#include "document/page_object_roles.h"
#include "document/undo_slide_insert.h"
#include "foundation/broadcast.h"
#include "slide_fixture.h"
#include "support/recording_notifier.h"

#include <QBuffer>

namespace
{
// What a failing call raised: its message, and whether it was of the kind eInvalidSlide.
struct TRaised
{
    QString message;
    bool invalidSlide = false;
};

// Runs the call and reports its error as a value, so that a test can compare the text and the
// kind. eInvalidSlide is tried before the general Exception, which lets the flag tell them apart.
// The text for a call that raises nothing makes such a comparison fail with a clear message.
template <class F>
TRaised Raised(F &&call)
{
    try {
        call();
    } catch (const eInvalidSlide &e) {
        return {e.Message(), true};
    } catch (const Exception &e) {
        return {e.Message(), false};
    }
    return {QStringLiteral("(nothing raised)"), false};
}

// A text box whose page-number tokens are evaluated again when asked.
class FakeTextBox : public FakePageObject, public IReevaluateTokens
{
public:
    FakeTextBox() : FakePageObject(ct_FcsRichEditCoreForm) {}
    // Adds 1 for true and 0 for false, so only real requests to evaluate the tokens are counted.
    void SetReevaluateTokens(bool value) override { reevaluations += value; }
    void UpdateContents() override
    {
        ++contentUpdates;
        FakePageObject::UpdateContents();
    }
    int reevaluations = 0;
    int contentUpdates = 0;
};
} // namespace

// The manager starts without pages. Identifiers are given out from 1, so the page at index i has
// the identifier i + 1 until pages are inserted or deleted; the tests rely on this to tell which
// page moved where.
class SlideManagerTest : public SlideFixture
{
protected:
    // Pages with the identifiers 1..n, the last one shown.
    void AddPages(int n)
    {
        for (int i = 0; i < n; ++i)
            host.AddPage();
    }
    QList<int32_t> PageIds() const
    {
        QList<int32_t> ids;
        // Walks the pages in their order, so the result shows both which pages are there and how
        // they are arranged. The master page is not among them.
        for (int32_t i = 0; i < manager.GetSlideCount(); ++i)
            ids.append(manager.getslide(i)->GetInternalID());
        return ids;
    }
    struct TChange
    {
        // The page left, the page shown and the number of pages, in the order in which
        // OnSlideChange passes them.
        int32_t oldNumber, newNumber, count;
        bool operator==(const TChange &) const = default;
    };
    // Changes are collected in the member changes from this call on, so a test sets up its pages
    // first and leaves their changes out of the record.
    QList<TChange> RecordChanges()
    {
        manager.OnSlideChange = [this](int32_t o, int32_t n, int32_t c) { changes.append({o, n, c}); };
        return {};
    }
    QList<TChange> changes;
};

TEST(SlideManagerOwner, NeedsADocument)
{
    try {
        tslidemanager orphan(nullptr);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error: Slidemanager owner must be a newchild"));
    }
}

// The master page stands outside the list of pages: it answers to the number and identifier -2 but
// is not counted, and IndexOfSlide gives -1 for it. As a current number, -1 means that no page is
// shown.
TEST_F(SlideManagerTest, ANewManagerHasOnlyItsMasterPage)
{
    EXPECT_EQ(manager.GetSlideCount(), 0);
    EXPECT_EQ(manager.GetCurrentSlideNum(), -1);
    EXPECT_EQ(manager.GetCurrentSlide(), nullptr);
    ASSERT_NE(manager.GetMasterSlide(), nullptr);
    EXPECT_EQ(manager.GetMasterSlide()->GetInternalID(), -2);
    EXPECT_TRUE(manager.GetMasterSlide()->AutoKeepPicture());
    EXPECT_TRUE(manager.GetMasterSlide()->IsMasterSlide());
    EXPECT_EQ(manager.getslide(-2), manager.GetMasterSlide());
    EXPECT_EQ(manager.FindSlideById(-2), manager.GetMasterSlide());
    EXPECT_EQ(manager.FindSlideById(-1), nullptr);
    EXPECT_EQ(manager.IndexOfSlide(manager.GetMasterSlide()), -1);
    const TRaised raised = Raised([&] { manager.getslide(0); });
    EXPECT_EQ(raised.message, QStringLiteral("Invalid getslide index number"));
    EXPECT_TRUE(raised.invalidSlide);
    EXPECT_EQ(manager.Backround().Style, br_solid) << "the background's defaults";
}

TEST_F(SlideManagerTest, GoingToAPageThatIsNotThereFails)
{
    AddPages(3);
    struct Case
    {
        int32_t number;
        const char *message;
    };
    // The messages name the last index, not the number of pages: 2 for three pages, and -1 for a
    // document without any. A refused number must leave the page shown as it was.
    for (const Case &c : {Case{5, "Cannot go to slide 5 of 2"}, Case{3, "Cannot go to slide 3 of 2"},
                          Case{-3, "Cannot go to slide -3 of 2"}}) {
        const TRaised raised = Raised([&] { manager.setCurrentSlideNum(c.number); });
        EXPECT_EQ(raised.message, QString::fromLatin1(c.message));
        EXPECT_TRUE(raised.invalidSlide);
    }
    EXPECT_EQ(manager.GetCurrentSlideNum(), 2) << "nothing changed";
    FakeSlideHost empty(&factory);
    EXPECT_EQ(Raised([&] { empty.manager->setCurrentSlideNum(0); }).message,
              QStringLiteral("Cannot go to slide 0 of -1"));
}

TEST_F(SlideManagerTest, GoingToAPageShowsItsContainersAndDeselectsThoseOfThePageLeft)
{
    tslide &first = host.AddPage();
    TOnSlideContainer &a = host.AddObject(first, TRect::FromLTRB(10, 10, 60, 60));
    tslide &second = host.AddPage();
    TOnSlideContainer &b = host.AddObject(second, TRect::FromLTRB(10, 10, 60, 60));
    // By now both pages exist and the second is shown, so the first change recorded is from 1 to 0
    // with 2 pages.
    RecordChanges();
    manager.setCurrentSlideNum(0);
    a.SetResizeMakerState(cs_Selected);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(b.IsVisible());

    // Setting up has already caused invalidations, so only the difference made by the next page
    // change is checked.
    const int invalidations = host.invalidations;
    manager.setCurrentSlideNum(1);
    EXPECT_FALSE(a.IsVisible());
    EXPECT_EQ(a.GetResizeMakerState(), cs_NotSelected);
    EXPECT_TRUE(b.IsVisible());
    EXPECT_EQ(host.invalidations, invalidations + 1);
    EXPECT_EQ(changes, (QList<TChange>{{1, 0, 2}, {0, 1, 2}}));

    // The page already shown: nothing, unless the force flag asks for it once.
    manager.setCurrentSlideNum(1);
    EXPECT_EQ(changes.size(), 2);
    manager.ForceFlag = 1;
    manager.setCurrentSlideNum(1);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(manager.ForceFlag, 0);
    manager.setCurrentSlideNum(1);
    EXPECT_EQ(changes.size(), 3);
}

// NextSlide returns the page it ends on: null when no page or the master page is shown, and the
// last page again once it is reached. PreviousSlide likewise stays on the first page and leaves
// the master page shown.
TEST_F(SlideManagerTest, StepsThroughThePagesAndTheMasterPage)
{
    EXPECT_EQ(manager.NextSlide(), nullptr) << "no page shown";
    AddPages(3);
    manager.GoToFirstSlide();
    EXPECT_EQ(manager.NextSlide(), manager.getslide(1));
    EXPECT_EQ(manager.NextSlide(), manager.getslide(2));
    EXPECT_EQ(manager.NextSlide(), manager.getslide(2)) << "the last page stays";
    manager.PreviousSlide();
    EXPECT_EQ(manager.GetCurrentSlideNum(), 1);

    manager.ShowMasterSlide(true);
    EXPECT_TRUE(manager.IsMasterSlideShown());
    EXPECT_EQ(manager.GetCurrentSlide(), manager.GetMasterSlide());
    EXPECT_EQ(manager.NextSlide(), nullptr);
    manager.PreviousSlide();
    EXPECT_TRUE(manager.IsMasterSlideShown());
    // Showing the master page a second time must not replace the remembered page number with the
    // master page's own, or the way back to page 1 would be lost.
    manager.ShowMasterSlide(true);
    EXPECT_TRUE(manager.IsMasterSlideShown());
    manager.ShowMasterSlide(false);
    EXPECT_EQ(manager.GetCurrentSlideNum(), 1) << "back to the page shown before";
    manager.ShowMasterSlide(false);
    EXPECT_EQ(manager.GetCurrentSlideNum(), 1);
    manager.PreviousSlide();
    manager.PreviousSlide();
    EXPECT_EQ(manager.GetCurrentSlideNum(), 0);
}

// The number 2 is remembered as the page to go back to. After the deletion just 0 and 1 are left,
// so the return has to be limited to the new last page, 1.
TEST_F(SlideManagerTest, HidingTheMasterPageAfterItsPageWasDeletedShowsTheLastPage)
{
    AddPages(3);
    manager.ShowMasterSlide(true);
    bool answer = false;
    ASSERT_TRUE(manager.deleteslide(manager.getslide(2), nullptr, answer));
    EXPECT_TRUE(manager.IsMasterSlideShown());
    manager.ShowMasterSlide(false);
    EXPECT_EQ(manager.GetCurrentSlideNum(), 1);
}

TEST_F(SlideManagerTest, TextBoxesOnTheMasterPageFollowThePageShown)
{
    AddPages(2);
    TOnSlideContainer &box = host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(0, 0, 50, 20));
    auto tokens = std::make_unique<FakeTextBox>();
    // Kept because the container takes over the object below; the pointer stays valid, as only the
    // ownership moves.
    FakeTextBox *text = tokens.get();
    tokens->SetBounds(TRect::FromLTRB(0, 0, 50, 20));
    box.SetContainee(std::move(tokens));
    // The pages were added before the text box, so this is the one page change it sees, and
    // exactly one new evaluation is expected.
    manager.setCurrentSlideNum(0);
    EXPECT_EQ(text->reevaluations, 1);
    EXPECT_GE(text->contentUpdates, 1);
}

TEST_F(SlideManagerTest, AddingAndInsertingSetUpThePageAndShowIt)
{
    TPrinterOptionsV2 options;
    options.incheswide = 11;
    manager.SetPrinterOptions(&options);
    manager.SetZoom(150);
    tslide &first = host.AddPage();
    // Addresses are compared here, not values: the pages refer to the caller's options and to the
    // manager's own background and hold no copies, so a later change there is seen by every page.
    EXPECT_EQ(first.PrinterOptions(), &options);
    EXPECT_EQ(first.Backround(), &manager.Backround());
    EXPECT_EQ(first.zoom(), 150);
    EXPECT_EQ(first.LayoutWindow(), &host);
    EXPECT_EQ(first.SupportHelper().GetGroupIDManager(), &manager.GroupIDManager);
    host.AddPage();
    EXPECT_EQ(manager.GetCurrentSlideNum(), 1);

    // Inserting at or before the current page moves it along, then shows the new page.
    RecordChanges();
    // NewSlide makes a page that is not yet in the list, and the caller gives it its identifier.
    // Two pages have taken 1 and 2, so this one gets 3.
    auto page = manager.NewSlide();
    page->SetInternalID(manager.InternalIDManager.NextID());
    TundoInsertNewSlide undo;
    // The page is moved into the manager, so from here on it is reached through the returned
    // pointer. The undo item receives the identifier and index of the page, as checked below.
    tslide *inserted = manager.InsertNewSlide(0, std::move(page), &undo);
    EXPECT_EQ(PageIds(), (QList<int32_t>{3, 1, 2}));
    EXPECT_EQ(manager.GetCurrentSlide(), inserted);
    EXPECT_EQ(changes, (QList<TChange>{{2, 0, 3}})) << "the page shown had moved to 2";
    EXPECT_EQ(inserted->OnFrontOrder != nullptr, true);
    EXPECT_EQ(undo.PageID, 3);
    EXPECT_EQ(undo.Index, 0);
    // Calls the page's hook by hand to show that it leads to the document, which then brings its
    // tool windows to the front.
    inserted->OnFrontOrder(*inserted);
    EXPECT_EQ(host.toolWindowsToFront, 1);

    // Past the last page appends.
    manager.InsertNewSlide(17, manager.NewSlide(), nullptr);
    EXPECT_EQ(manager.GetSlideCount(), 4);
    EXPECT_EQ(manager.GetCurrentSlideNum(), 3);

    // An undo item of the wrong class and a negative position are both refused before the page
    // enters the list, so the count is still 4 at the end. Only the position counts as an invalid
    // slide.
    const TRaised wrongItem = Raised([&] {
        TundoCollection collection;
        manager.InsertNewSlide(0, manager.NewSlide(), &collection);
    });
    EXPECT_EQ(wrongItem.message, QStringLiteral("Invalid undoitem passed to InsertNewSlide"));
    EXPECT_FALSE(wrongItem.invalidSlide);
    const TRaised position = Raised([&] { manager.InsertNewSlide(-1, manager.NewSlide(), nullptr); });
    EXPECT_EQ(position.message, QStringLiteral("Invalid Slide Insert position"));
    EXPECT_TRUE(position.invalidSlide);
    EXPECT_EQ(manager.GetSlideCount(), 4);
}

TEST_F(SlideManagerTest, SettingsReachEveryPageAndTheMasterPage)
{
    AddPages(2);
    manager.SetZoom(200);
    TPrinterOptionsV2 options;
    manager.SetPrinterOptions(&options);
    tBackround background;
    background.Style = br_gradient;
    // The values go into the manager's own background object. The pages are therefore compared
    // with the address of that object below, not with this local one.
    manager.SetBackround(background);
    for (tslide *page : {manager.getslide(0), manager.getslide(1), manager.GetMasterSlide()}) {
        EXPECT_EQ(page->zoom(), 200);
        EXPECT_EQ(page->PrinterOptions(), &options);
        EXPECT_EQ(page->Backround(), &manager.Backround());
    }
    EXPECT_EQ(manager.Backround().Style, br_gradient);
    // The master page keeps a picture of itself, so new settings must mark it as out of date.
    EXPECT_TRUE(manager.GetMasterSlide()->IsPictureStale());
}

// The page shown after a deletion: the page that was shown stays shown when it is still there;
// a table of (pages, shown, deleted) → shown afterwards.
TEST_F(SlideManagerTest, ThePageShownAfterADeletion)
{
    struct Case
    {
        int pages;
        int32_t shown;
        int32_t deleted; // -2 the master page
        int32_t shownAfter;
        int32_t pageShownAfter; // its identifier, 0 for none
    };
    // In the first case the identifiers 1 to 4 stand at the indices 0 to 3, and index 2 shows page
    // 3. Taking out index 1 moves page 3 down to index 1, so the number changes while the page
    // shown does not.
    const Case cases[] = {
        {4, 2, 1, 1, 3},   // a page before the shown one: the same page stays shown
        {4, 2, 2, 2, 4},   // the shown page: the one now at its index
        {4, 3, 3, 2, 3},   // the shown last page: the new last page
        {4, 1, 3, 1, 2},   // a page after the shown one
        {1, 0, 0, -1, 0},  // the only page
        {3, -2, 1, -2, -2}, // while the master page is shown
        {3, 1, -2, 1, 2},  // the master page while a page is shown
        {3, -2, -2, -2, -2}, // the master page while shown: a fresh one, shown
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, " << c.shown << " shown, " << c.deleted << " deleted");
        // Each case has a document of its own, so its identifiers start from 1 again.
        FakeSlideHost document(&factory);
        tslidemanager &pages = *document.manager;
        for (int i = 0; i < c.pages; ++i)
            document.AddPage();
        // Also takes -2, which shows the master page, as getslide does for the page to delete.
        pages.setCurrentSlideNum(c.shown);
        QList<TChange> seen;
        pages.OnSlideChange = [&](int32_t o, int32_t n, int32_t count) { seen.append({o, n, count}); };
        tslide *master = pages.GetMasterSlide();
        bool answer = false;
        ASSERT_TRUE(pages.deleteslide(pages.getslide(c.deleted), nullptr, answer));
        EXPECT_EQ(pages.GetCurrentSlideNum(), c.shownAfter);
        tslide *shown = pages.GetCurrentSlide();
        EXPECT_EQ(shown ? shown->GetInternalID() : 0, c.pageShownAfter);
        ASSERT_FALSE(seen.isEmpty());
        // Only the last report is compared, so others may come before it. It has to give the
        // number shown before the deletion, the number shown after it and the reduced count.
        EXPECT_EQ(seen.last(), (TChange{c.shown, c.shownAfter, pages.GetSlideCount()}));
        if (c.deleted == -2) {
            EXPECT_NE(pages.GetMasterSlide(), master) << "a fresh master page";
            EXPECT_EQ(pages.GetMasterSlide()->GetInternalID(), -2);
        }
    }
}

// The second object is closed first and the first one then refuses. By that time the second is
// gone, so the deletion must bring it back, keep the page and leave nothing in the caller's undo
// collection.
TEST_F(SlideManagerTest, ADeletionThatAnObjectRefusesPutsBackWhatWasClosed)
{
    tslide &page = host.AddPage();
    TOnSlideContainer &refusing = host.AddObject(page, TRect::FromLTRB(0, 0, 40, 40), 0xFF0000);
    host.AddObject(page, TRect::FromLTRB(50, 0, 90, 40), 0x00FF00);
    Fake(refusing).agreesToClose = false;
    const QList<int32_t> before = Ids(page);
    bool answer = false;
    TundoCollection undo;
    EXPECT_FALSE(manager.deleteslide(&page, &undo, answer));
    EXPECT_EQ(host.closeRequests, 2) << "closing runs from the last object to the first";
    EXPECT_EQ(manager.GetSlideCount(), 1);
    EXPECT_EQ(Ids(page), before) << "the object closed first came back";
    EXPECT_EQ(host.zOrder.size(), 2u);
    EXPECT_EQ(undo.Items.Count(), 0);
    EXPECT_EQ(manager.GetCurrentSlide(), &page);
    // The object closed first may have come back as a new instance, so it is looked up by its
    // identifier and not through an older reference.
    TOnSlideContainer *back = host.ObjectById(before.at(1));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsVisible());
}

TEST_F(SlideManagerTest, DeletionWithoutUndoFreesThePageAndItsObjects)
{
    tslide &page = host.AddPage();
    host.AddObject(page, TRect::FromLTRB(0, 0, 40, 40));
    host.AddPage();
    bool answer = false;
    EXPECT_TRUE(manager.deleteslide(&page, nullptr, answer));
    EXPECT_EQ(PageIds(), QList<int32_t>{2});
    EXPECT_TRUE(host.zOrder.empty());
    // The page has been freed by now. deleteslide may compare its address with the list, but must
    // not read through it.
    const TRaised twice = Raised([&] { manager.deleteslide(&page, nullptr, answer); });
    EXPECT_EQ(twice.message, QStringLiteral("Invalid slide passed to deleteslide"));
    EXPECT_TRUE(twice.invalidSlide);
}

TEST_F(SlideManagerTest, DeletingEverythingIsOneStepThatComesBackWhole)
{
    AddPages(3);
    // Objects get the identifiers 1, 2 and 3 in this order: 1 on the first page, 2 on the third
    // and 3 on the master page. The second page stays empty.
    host.AddObject(*manager.getslide(0), TRect::FromLTRB(0, 0, 40, 40));
    host.AddObject(*manager.getslide(2), TRect::FromLTRB(0, 0, 40, 40));
    host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(0, 0, 40, 40));
    manager.setCurrentSlideNum(1);
    bool answer = false;

    // A refusal on the first page: the master page and the pages after it come back.
    Fake(*host.zOrder.front()).agreesToClose = false;
    TundoCollection refused;
    EXPECT_FALSE(manager.DeleteAllSlides(answer, &refused));
    EXPECT_EQ(PageIds(), (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(manager.GetCurrentSlideNum(), 1);
    EXPECT_EQ(Ids(*manager.GetMasterSlide()), QList<int32_t>{3});
    EXPECT_EQ(Ids(*manager.getslide(2)), QList<int32_t>{2});
    EXPECT_EQ(refused.Items.Count(), 0);

    // Objects that were closed and put back may stand elsewhere in the order, so the one that
    // refused is found by its identifier.
    Fake(*host.ObjectById(1)).agreesToClose = true;
    TundoCollection undo;
    EXPECT_TRUE(manager.DeleteAllSlides(answer, &undo));
    EXPECT_EQ(manager.GetSlideCount(), 0);
    EXPECT_EQ(manager.GetCurrentSlideNum(), -1);
    EXPECT_TRUE(host.zOrder.empty());
    // A single Undo has to restore the pages, their order and their objects, the master page's
    // included, all under their old identifiers. Other data that refers to an identifier would
    // otherwise point to nothing.
    undo.Undo();
    EXPECT_EQ(PageIds(), (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(Ids(*manager.getslide(0)), QList<int32_t>{1});
    EXPECT_EQ(Ids(*manager.getslide(2)), QList<int32_t>{2});
    EXPECT_EQ(Ids(*manager.GetMasterSlide()), QList<int32_t>{3});
}

TEST_F(SlideManagerTest, MovesAContainerToAnotherPage)
{
    tslide &first = host.AddPage();
    tslide &second = host.AddPage();
    TOnSlideContainer &c = host.AddObject(first, TRect::FromLTRB(0, 0, 40, 40));
    TundoCollection collection;
    // Given a collection, the manager adds a step of its own to it. Any other unsuitable undo
    // item, such as the one tried below, is refused before the container leaves its page.
    manager.movecontroltoslide(&c, &second, &collection);
    EXPECT_EQ(c.GetParentSlide(), &second);
    EXPECT_EQ(c.ParentSlideID(), second.GetInternalID());
    EXPECT_EQ(Ids(first), QList<int32_t>{});
    EXPECT_EQ(Ids(second), QList<int32_t>{1});
    EXPECT_TRUE(c.IsVisible()) << "the second page is shown";
    ASSERT_EQ(collection.Items.Count(), 1);
    EXPECT_EQ(collection.Items.GetItem(0)->Caption, QStringLiteral("Move Control"));

    const TRaised wrongItem = Raised([&] {
        TundoInsertSlide other;
        manager.movecontroltoslide(&c, &first, &other);
    });
    EXPECT_EQ(wrongItem.message, QStringLiteral("invalid undoitem passed to movecontroltoslide"));
    EXPECT_EQ(c.GetParentSlide(), &second);
    // Containers of the master page are not found by this call, so they cannot be moved to a page
    // with it.
    TOnSlideContainer &onMaster = host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(0, 0, 9, 9));
    EXPECT_EQ(Raised([&] { manager.movecontroltoslide(&onMaster, &first, nullptr); }).message,
              QStringLiteral("Control not found in movecontrol"));
}

TEST_F(SlideManagerTest, BroadcastsReachEveryPageAndThenTheMasterPage)
{
    AddPages(2);
    TOnSlideContainer &one = host.AddObject(*manager.getslide(0), TRect::FromLTRB(0, 0, 9, 9));
    TOnSlideContainer &two = host.AddObject(*manager.getslide(1), TRect::FromLTRB(0, 0, 9, 9));
    TOnSlideContainer &master = host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(0, 0, 9, 9));
    tGateChangedMsg gates;
    tCompensationChangedMsg compensation;
    manager.BroadcastToSlides(gates);
    manager.BroadcastToSlides(compensation);
    // Every object, on either page or on the master page, must have received both messages, in the
    // order in which they were sent.
    for (TOnSlideContainer *c : {&one, &two, &master})
        EXPECT_EQ(Fake(*c).broadcasts, (QList<int32_t>{tBroadcastMsg::kGateChanged, tBroadcastMsg::kCompensationChanged}));
}

TEST_F(SlideManagerTest, ContainerQueriesByPageAndState)
{
    AddPages(2);
    TOnSlideContainer &a = host.AddObject(*manager.getslide(0), TRect::FromLTRB(0, 0, 9, 9));
    TOnSlideContainer &b = host.AddObject(*manager.getslide(1), TRect::FromLTRB(0, 0, 9, 9), 0xFF, ct_Plot2dFcs);
    TOnSlideContainer &m = host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(0, 0, 9, 9));
    TOnSlideContainer &n = host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(20, 0, 29, 9));
    // Runs a query on a fresh list and returns the identifiers it found. The containers a, b, m
    // and n have the identifiers 1 to 4 in that order.
    auto ids = [&](auto query) {
        TContainerList list;
        query(list);
        return Ids(list);
    };
    // Active in place: one at a time, here the master page's.
    n.SetResizeMakerState(cs_ActiveInPlace);
    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetActiveContainers(-1, l); }), QList<int32_t>{})
        << "not the master page";
    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetActiveContainers(-2, l); }), QList<int32_t>{4});
    b.SetResizeMakerState(cs_ActiveInPlace);
    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetActiveContainers(-1, l); }), QList<int32_t>{2});
    a.SetResizeMakerState(cs_Selected);
    m.SetResizeMakerState(cs_Selected);

    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetAllContainers(l, 0); }), (QList<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetContainers(-2, l, 0); }), (QList<int32_t>{3, 4}));
    // A number that names no page gives an empty list here, whereas getslide raises an error for
    // one.
    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetContainers(-5, l, 0); }), QList<int32_t>{});
    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetContainers(-1, l, 0, {QStringLiteral("tfakeform2")}); }),
              QList<int32_t>{2})
        << "class names compare without case";
    // For this query -1 takes in the master page, whose selected container is 3.
    // GetActiveContainers above leaves the master page out for the same number.
    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetSelectedContainers(-1, l); }), (QList<int32_t>{1, 3}));
    EXPECT_EQ(ids([&](TContainerList &l) { manager.GetSelectedContainers(0, l); }), QList<int32_t>{1});

    manager.DeselectAll();
    EXPECT_EQ(a.GetResizeMakerState(), cs_NotSelected);
    EXPECT_EQ(b.GetResizeMakerState(), cs_NotSelected);
    EXPECT_EQ(m.GetResizeMakerState(), cs_Selected) << "the master page is left alone";
}

TEST_F(SlideManagerTest, TheManagersStreamKeepsItsIdentifiersAndBackground)
{
    AddPages(3);
    manager.GroupIDManager.SetCounter(7);
    tBackround background;
    background.Style = br_gradient;
    background.Gradient = {0x0000FF, 0x00FF00, 2};
    manager.SetBackround(background);
    // The bytes are read into the manager of a second document, so the values compared below can
    // have come only from the stream.
    const QByteArray bytes = ComponentStreamBytes(manager);

    FakeSlideHost other(&factory);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(buffer, *other.manager);
    // Three pages took three identifiers. The counter has to travel with the document, or pages
    // added after loading could get an identifier already in use.
    EXPECT_EQ(other.manager->InternalIDManager.Counter(), 3);
    EXPECT_EQ(other.manager->GroupIDManager.Counter(), 7);
    EXPECT_EQ(other.manager->Backround(), manager.Backround());
}

namespace
{
// An object that names its data files by its identifier and the scope asked for.
class FakeFileUser : public FakePageObject
{
public:
    FakeFileUser() : FakePageObject(ct_Plot1dFcs) {}
    // A name such as "file2.0" holds the identifier and the scope, so the lists below show which
    // object was asked, in which order and with what scope.
    void CollectFcsFiles(QStringList &list, int scope) override
    {
        list.append(QStringLiteral("file%1.%2").arg(GetInternalID()).arg(scope));
    }
};
} // namespace

TEST_F(SlideManagerTest, CollectsTheDataFilesOfOnePageOrOfEveryPage)
{
    AddPages(2);
    QList<TOnSlideContainer *> containers;
    // The first page is named twice and so gets two objects, 1 and 2. The second page gets 3 and
    // the master page 4.
    for (tslide *page : {manager.getslide(0), manager.getslide(0), manager.getslide(1), manager.GetMasterSlide()}) {
        TOnSlideContainer &c = host.AddObject(*page, TRect::FromLTRB(0, 0, 9, 9));
        auto user = std::make_unique<FakeFileUser>();
        // The new object takes over the identifier of the one it replaces, so the file names still
        // match the containers.
        user->SetInternalID(Fake(c).GetInternalID());
        user->SetBounds(TRect::FromLTRB(0, 0, 9, 9));
        c.SetContainee(std::move(user));
        containers.append(&c);
    }
    containers[1]->SetResizeMakerState(cs_Selected); // and first on its page from now on
    struct Case
    {
        int32_t index;
        TStateFilter filter;
        bool firstOnly;
        QStringList files;
    };
    // A filter of 0 lets every state through. An index past the last page, here 7, collects from
    // all pages just as -1 does. The scope passed to the objects is 1 only in the case with
    // firstOnly set.
    const Case cases[] = {
        {0, 0, false, {"file2.0", "file1.0"}},
        {1, 0, true, {"file3.1"}},
        {-1, 0, false, {"file2.0", "file1.0", "file3.0"}}, // never the master page
        {7, 0, false, {"file2.0", "file1.0", "file3.0"}},
        {-1, StateBit(cs_Selected), false, {"file2.0"}},
    };
    for (const Case &c : cases) {
        QStringList files;
        manager.CollectSlideFcsFiles(c.index, files, c.filter, c.firstOnly);
        EXPECT_EQ(files, c.files) << c.index;
    }
}

// The second page is the one shown, so the container a lies on a hidden page. Its move must end as
// well, or it would still count as being dragged when its page is shown again.
TEST_F(SlideManagerTest, EndingMovesOnEveryPageSelectsTheDraggedContainers)
{
    AddPages(2);
    TOnSlideContainer &a = host.AddObject(*manager.getslide(0), TRect::FromLTRB(0, 0, 9, 9));
    TOnSlideContainer &b = host.AddObject(*manager.getslide(1), TRect::FromLTRB(0, 0, 9, 9));
    a.SetResizeMakerState(cs_Moving);
    b.SetResizeMakerState(cs_Resizing);
    manager.EndMoveResizeOnAllSlides();
    EXPECT_EQ(a.GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(b.GetResizeMakerState(), cs_Selected);
    // No result is compared here; the call just has to run through with containers on shown and
    // hidden pages.
    manager.RepaintHandlesOnAllSlides();
}
