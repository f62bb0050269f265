// The undo items of the pages: each one recorded, undone through the layout's undo manager,
// and the document compared with what it was.

#include "document/undo_move_control_to_slide.h"
#include "document/undo_slide_delete.h"
#include "document/undo_slide_insert.h"
#include "slide_fixture.h"

namespace
{
// What a page is made of, for comparing a page with the one an undo rebuilt.
struct TPageState
{
    // The page's own stream, compared byte for byte.
    QByteArray stream;
    // Identifiers in the order of the page's list, so a changed order counts as a difference too;
    // bounds runs parallel to it.
    QList<int32_t> objects;
    QList<TRect> bounds;
    bool operator==(const TPageState &) const = default;
};

TPageState StateOf(tslide &page)
{
    TPageState state{page.StreamBytes(), {}, {}};
    TContainerList list;
    // The filter 0 is the empty set of states, which lets containers of every state through.
    page.GetContainers(list, 0);
    for (QObject *c : list) {
        auto *container = dynamic_cast<TImageCoreObject *>(c);
        state.objects.append(container->GetInternalID());
        state.bounds.append(container->BoundsRect());
    }
    return state;
}
} // namespace

class SlideUndoTest : public SlideFixture
{
protected:
    // host belongs to the base fixture and is therefore constructed before this reference is bound
    // to it.
    TUndoManager &undo = host.layout.undo;
};

TEST_F(SlideUndoTest, InsertingAPageIsUndoneByDeletingIt)
{
    host.AddPage();
    host.AddPage();
    manager.setCurrentSlideNum(0);
    host.pageSorterShown = true;
    auto item = std::make_unique<TundoInsertNewSlide>();
    auto page = manager.NewSlide();
    // NewSlide is followed here by an explicit identifier; the two pages added before hold 1 and
    // 2, so this one gets 3.
    page->SetInternalID(manager.InternalIDManager.NextID());
    manager.InsertNewSlide(1, std::move(page), item.get());
    // The item was filled in by InsertNewSlide. It is examined before the move below, which leaves
    // the pointer empty.
    EXPECT_EQ(item->Caption, QStringLiteral("Insert Page"));
    EXPECT_FALSE(item->GoToPage);
    undo.AddItem(std::move(item));
    EXPECT_EQ(manager.GetSlideCount(), 3);

    undo.Undo();
    EXPECT_EQ(manager.GetSlideCount(), 2);
    EXPECT_EQ(manager.FindSlideById(3), nullptr);
    // The value is the index of the removed page, not its identifier 3.
    EXPECT_EQ(host.removedThumbnails, QList<int32_t>{1});
    EXPECT_EQ(manager.GetCurrentSlideNum(), 1) << "the page now at the inserted page's index";

    // The item looks its page up by identifier, and page 3 went with the undo above, so undoing
    // once more has nothing to delete.
    TundoInsertSlide again;
    again.PageID = 3;
    again.Layout = &host.layout;
    try {
        again.Undo();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TundoInsertSlide: no page with the identifier 3"));
    }
}

TEST_F(SlideUndoTest, DeletingAPageIsUndoneWithItsObjects)
{
    host.AddPage();
    // The middle of three pages is deleted, so the undo must put it back at index 1 and not merely
    // append it.
    tslide &page = host.AddPage(TRect::FromLTRB(0, 0, 624, 864));
    host.AddPage();
    page.SetAutoKeepPicture(true);
    host.AddObject(page, TRect::FromLTRB(10, 10, 60, 60), 0x00FF00);
    host.AddObject(page, TRect::FromLTRB(100, 10, 160, 90), 0xFF0000);
    manager.setCurrentSlideNum(1);
    // The state is held by value, since the page is rebuilt as another object and page is not used
    // after the deletion.
    const TPageState before = StateOf(page);

    auto collection = std::make_unique<TundoCollection>(QStringLiteral("Delete Page"));
    bool answer = false;
    ASSERT_TRUE(manager.deleteslide(&page, collection.get(), answer));
    // A collection undoes its items last to first. With the page recorded after the closes, the
    // page is back before its objects return to it.
    ASSERT_EQ(collection->Items.Count(), 3) << "two closes, then the page";
    EXPECT_EQ(collection->Items.GetItem(2)->Caption, QStringLiteral("Delete Page"));
    EXPECT_EQ(collection->Items.GetItem(2)->ClassName(), QStringLiteral("TundoSlideDelete"));
    EXPECT_EQ(manager.GetSlideCount(), 2);
    undo.AddItem(std::move(collection));

    undo.Undo();
    ASSERT_EQ(manager.GetSlideCount(), 3);
    tslide *rebuilt = manager.getslide(1);
    EXPECT_EQ(rebuilt->GetInternalID(), 2);
    EXPECT_EQ(StateOf(*rebuilt), before);
    EXPECT_EQ(manager.GetCurrentSlide(), rebuilt);
    // The links to the shared background and to the host are not part of the compared state, so
    // they are checked apart.
    EXPECT_EQ(rebuilt->Backround(), &manager.Backround());
    EXPECT_EQ(rebuilt->LayoutWindow(), &host);
    for (QObject *c : QList<QObject *>{rebuilt->GetControl(0), rebuilt->GetControl(1)})
        EXPECT_TRUE(dynamic_cast<TImageCoreObject *>(c)->IsVisible());
}

TEST_F(SlideUndoTest, DeletingTheMasterPageIsUndoneWithItsObjects)
{
    host.AddPage();
    // The master page exists without having been added, and it is not among the pages counted by
    // index.
    tslide *master = manager.GetMasterSlide();
    host.AddObject(*master, TRect::FromLTRB(500, 10, 600, 60), 0x800080);
    const TPageState before = StateOf(*master);

    auto collection = std::make_unique<TundoCollection>(QStringLiteral("Delete Page"));
    bool answer = false;
    ASSERT_TRUE(manager.deleteslide(master, collection.get(), answer));
    // The master page has an undo class of its own; as with ordinary pages, its item comes after
    // those of the objects.
    EXPECT_EQ(collection->Items.GetItem(collection->Items.Count() - 1)->ClassName(),
              QStringLiteral("tUndoMasterSlideDelete"));
    EXPECT_EQ(manager.GetMasterSlide()->GetControlCount(), 0) << "a fresh master page";
    undo.AddItem(std::move(collection));

    undo.Undo();
    // The master page is fetched anew, because both the deletion and the undo replace it.
    tslide *back = manager.GetMasterSlide();
    EXPECT_EQ(back->GetInternalID(), -2);
    EXPECT_TRUE(back->IsMasterSlide());
    EXPECT_EQ(StateOf(*back), before);
    EXPECT_TRUE(back->AutoKeepPicture());
    QPicture picture;
    manager.getslide(0)->DrawToMetafile(picture, true);
    // The master page's object spans 500 to 600 by 10 to 60 and so lies within the page, which
    // leaves the picture's bounds at the page's 624 x 864.
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 624, 864));
}

TEST_F(SlideUndoTest, MovingAContainerIsUndoneOntoThePageItCameFrom)
{
    tslide &first = host.AddPage();
    tslide &second = host.AddPage();
    manager.setCurrentSlideNum(0);
    TOnSlideContainer &c = host.AddObject(first, TRect::FromLTRB(10, 10, 60, 60));
    TundoCollection collection(QStringLiteral("Move Control"));
    manager.movecontroltoslide(&c, &second, &collection);
    EXPECT_FALSE(c.IsVisible());

    // Undone directly, without the undo manager, so the current page is the one the item itself
    // switches to.
    collection.Undo();
    EXPECT_EQ(c.GetParentSlide(), &first);
    EXPECT_EQ(c.ParentSlideID(), first.GetInternalID()) << "its page identifier went back with it";
    EXPECT_TRUE(first.ContainsControl(&c));
    EXPECT_FALSE(second.ContainsControl(&c));
    EXPECT_EQ(manager.GetCurrentSlide(), &second) << "the page where it was found";
    EXPECT_FALSE(c.IsVisible());
    // The undo manager then returns to the page the move was made on, where it lies again.
    auto recorded = std::make_unique<TundoCollection>(QStringLiteral("Move Control"));
    // The direct undo left the second page current, so the move is made again from the first.
    manager.setCurrentSlideNum(0);
    manager.movecontroltoslide(&c, &second, recorded.get());
    undo.AddItem(std::move(recorded));
    undo.Undo();
    EXPECT_EQ(manager.GetCurrentSlide(), &first);
    EXPECT_TRUE(c.IsVisible());

    TundoMoveControlToSlide lost;
    lost.Record(c, second);
    // The item is recorded while the container still has a page; taking the page away afterwards
    // makes the lookup during the undo fail.
    c.SetParentSlideID(-1);
    try {
        lost.Undo();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("slide not found in UndoMoveControlToSlide"));
    }
}

TEST_F(SlideUndoTest, ItemsOfALayoutWithoutPagesRaise)
{
    TundoSlideDelete item;
    // Without a layout there is no page manager to rebuild the page in, and the item must say so
    // by an exception.
    item.Layout = nullptr;
    try {
        item.Undo();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TundoSlideDelete: the layout has no pages"));
    }
}
