// Containers: installing an object, its sizes, the composed picture, selection and input,
// maximize and restore.

#include "analysis/gates/marker.h"
#include "document/container_size.h"
#include "document/resize_maker.h"
#include "document/undo_move_resize.h"
#include "document_fixture.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace
{
QColor PixelOf(const QPicture &picture, int x, int y, const QColor &under = Qt::blue)
{
    QImage image(picture.boundingRect().size() + QSize(2, 2), QImage::Format_RGB32);
    image.fill(under);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image.pixelColor(x, y);
}
} // namespace

TEST(ContainerSize, Table)
{
    const float nan = std::nanf("");
    // OrigSizeOf(shown, zoom, perc)
    EXPECT_EQ(OrigSizeOf(250, 100, 100), 250);
    EXPECT_EQ(OrigSizeOf(5, 200, 100), 2);   // 2.5 -> 2
    EXPECT_EQ(OrigSizeOf(7, 200, 100), 4);   // 3.5 -> 4
    EXPECT_EQ(OrigSizeOf(100, 50, 200), 100);
    EXPECT_EQ(OrigSizeOf(100, 100, 0), 100); // percentage 0 divides as 100
    EXPECT_EQ(OrigSizeOf(100, 100, nan), 100);
    EXPECT_EQ(OrigSizeOf(100, 100, INFINITY), 100);
    EXPECT_EQ(OrigSizeOf(100, 0, 100), std::nullopt); // zoom 0 has no unzoomed size
    // ShownSizeOf(orig, perc, zoom)
    EXPECT_EQ(ShownSizeOf(5, 50, 100), 2);
    EXPECT_EQ(ShownSizeOf(7, 50, 100), 4);
    EXPECT_EQ(ShownSizeOf(100, 150, 200), 300);
    EXPECT_EQ(ShownSizeOf(100, 0, 100), 0);
    EXPECT_EQ(ShownSizeOf(100, nan, 100), 0);
    EXPECT_EQ(ShownSizeOf(std::numeric_limits<int32_t>::max(), 1000, 500), std::numeric_limits<int32_t>::max());
    // PercentageOf(shown, zoom, orig)
    EXPECT_EQ(PercentageOf(150, 100, 100), 150.0f);
    EXPECT_EQ(PercentageOf(300, 200, 100), 150.0f);
    EXPECT_EQ(PercentageOf(100, 100, 0), 0.0f); // OrigWidth 0 gives 0
    EXPECT_EQ(PercentageOf(100, 0, 100), std::nullopt);
    // OrigSizeAt100(shown, zoom)
    EXPECT_EQ(OrigSizeAt100(300, 200), 150);
    EXPECT_EQ(OrigSizeAt100(0, 100), 1);
    EXPECT_EQ(OrigSizeAt100(1, 300), 1); // 0.33 rounds to 0, stored as 1
    EXPECT_EQ(OrigSizeAt100(5, 200), 2);
    EXPECT_EQ(OrigSizeAt100(100, 0), std::nullopt);
}

class ContainerTest : public DocumentFixture
{
};

TEST_F(ContainerTest, CreationAndInstallRefusals)
{
    try {
        TOnSlideContainer orphan(nullptr);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("cannot create ImageCoreObject without an owner that supports IBaseSupportsContainer"));
    }
    TOnSlideContainer container(&surface);
    try {
        container.SetContainee(std::make_unique<FakePageObject>(ct_Plot1dFcs));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot set containee when newchild=nil"));
    }
    container.SetNewChild(&layout);
    try {
        container.SetContainee(std::make_unique<Tmarkerv2>());
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Objects set as containee's must support the IContainedItem interface"));
    }
    EXPECT_EQ(container.GetContainee(), nullptr) << "nothing was installed";
    EXPECT_EQ(container.Getzoom(), 0);
    EXPECT_FALSE(container.IsAutoSized());
}

TEST_F(ContainerTest, InstallTakesTheObjectsSizeAtItsZoomAndPercentages)
{
    TOnSlideContainer container(&surface);
    container.SetNewChild(&layout);
    TContainerOptions options;
    options.PercWidth = 50;
    options.PercHeight = 200;
    container.SetContainerOptions(options);
    auto object = std::make_unique<FakePageObject>(ct_Plot2dFcs);
    object->Setzoom(200);
    object->SetBounds(TRect::FromLTRB(10, 20, 310, 220)); // 300 x 200 shown
    FakePageObject *fake = object.get();
    container.SetContainee(std::move(object));
    EXPECT_EQ(fake->GetOrigWidth(), 300);  // 300 / 2 / 0.5
    EXPECT_EQ(fake->GetOrigHeight(), 50);  // 200 / 2 / 2
    EXPECT_EQ(container.BoundsRect(), TRect::FromLTRB(10, 20, 310, 220));
    EXPECT_EQ(fake->BoundsRect(), container.BoundsRect());
    EXPECT_EQ(fake->GetContainer(), &container);
    EXPECT_EQ(fake->GetNewChild(), &layout);
    EXPECT_EQ(container.GetContainerOptions().PercWidth, 50.0f);
    EXPECT_EQ(container.Picture().boundingRect(), QRect(0, 0, 300, 200));
}

TEST_F(ContainerTest, ResizeRecomputesPercentages)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 200, 100));
    container->SetBounds(TRect::FromLTRB(0, 0, 300, 50));
    EXPECT_EQ(container->GetContainerOptions().PercWidth, 150.0f);
    EXPECT_EQ(container->GetContainerOptions().PercHeight, 50.0f);
    EXPECT_EQ(Fake(*container).Width(), 300);

    // Options set through the container size it; they are not recomputed from that resize.
    TContainerOptions options;
    options.PercWidth = 25;
    options.PercHeight = 33.3f;
    container->SetContainerOptions(options);
    EXPECT_EQ(container->BoundsRect(), TRect::FromLTRB(0, 0, 50, 33));
    EXPECT_EQ(container->GetContainerOptions().PercHeight, 33.3f);
}

TEST_F(ContainerTest, ResizeToNothingAndBackDividesByNothing)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 200, 100));
    container->SetBounds(TRect::FromLTRB(0, 0, 0, 0));
    EXPECT_EQ(container->GetContainerOptions().PercWidth, 0.0f);
    container->ResetPercentages();
    EXPECT_EQ(Fake(*container).GetOrigWidth(), 1) << "a width that rounds to 0 stores 1";
    EXPECT_EQ(container->GetContainerOptions().PercWidth, 100.0f);
    container->SetBounds(TRect::FromLTRB(0, 0, 40, 30));
    EXPECT_EQ(container->GetContainerOptions().PercWidth, 4000.0f);
}

TEST_F(ContainerTest, ZoomZeroLeavesSizesAlone)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 200, 100));
    container->Setzoom(0);
    container->SetBounds(TRect::FromLTRB(0, 0, 300, 300));
    container->ResetPercentages();
    EXPECT_EQ(Fake(*container).GetOrigWidth(), 200);
    EXPECT_EQ(container->GetContainerOptions().PercWidth, 100.0f);
    EXPECT_EQ(container->Getzoom(), 0);
}

TEST_F(ContainerTest, ComposedPictureLiesOverTheBackground)
{
    auto container = PageContainer(ct_picture, TRect::FromLTRB(0, 0, 40, 20));
    Fake(*container).paints = false;
    TContainerOptions options;
    options.Backround().Style = br_solid;
    options.Backround().SolidColor = 0x00FF00; // green
    container->SetContainerOptions(options);
    container->UpdateContents();
    EXPECT_FALSE(container->IsTransparent());
    EXPECT_EQ(PixelOf(container->Picture(), 39, 19), QColor(Qt::green));

    options.Backround().Style = br_none;
    container->SetContainerOptions(options);
    EXPECT_TRUE(container->IsTransparent());
    EXPECT_EQ(PixelOf(container->Picture(), 39, 19), QColor(Qt::blue)) << "nothing is filled";

    Fake(*container).paints = true;
    Fake(*container).SetDirty(true);
    container->UpdateContents();
    EXPECT_EQ(PixelOf(container->Picture(), 0, 0), QColor(Qt::red));
    EXPECT_EQ(PixelOf(container->Picture(), 39, 19), QColor(Qt::red));
    EXPECT_EQ(PixelOf(container->Picture(), 40, 19), QColor(Qt::blue));
}

TEST_F(ContainerTest, StretchesTheObjectsPictureOverItsSize)
{
    auto container = PageContainer(ct_picture, TRect::FromLTRB(0, 0, 40, 20));
    QPicture shown;
    container->getMetafile(shown, nullptr);
    EXPECT_EQ(shown.boundingRect(), QRect(0, 0, 40, 20));
    // Zoomed: the container is larger than the object's frame was drawn for.
    container->Setzoom(200);
    container->SetBounds(TRect::FromLTRB(0, 0, 80, 40));
    container->getMetafile(shown, nullptr);
    EXPECT_EQ(shown.boundingRect(), QRect(0, 0, 80, 40));
    EXPECT_EQ(PixelOf(shown, 79, 39), QColor(Qt::red));

    struct Page : ITcoreformID
    {
        void SetInternalID(int32_t) override {}
        int32_t GetInternalID() const override { return 9; }
    } page;
    Fake(*container).drawParamDependent = true;
    QPicture forPage;
    container->getMetafile(forPage, &page);
    EXPECT_EQ(Fake(*container).drawnFor.last(), &page) << "for a page, the object's own picture";
}

TEST_F(ContainerTest, ContentChangedAndUpdates)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 50, 50));
    int fired = 0;
    container->SetOnContentChanged([&](QObject *sender) {
        ++fired;
        EXPECT_EQ(sender, container.get());
    });
    FakePageObject &fake = Fake(*container);
    const int drawings = fake.drawings;
    fake.UpdateContents();
    EXPECT_EQ(fake.rebuilds, 1);
    EXPECT_EQ(fake.drawings, drawings + 1);
    EXPECT_EQ(fired, 1);

    container->SetVisible(false);
    fake.UpdateContents();
    EXPECT_EQ(fake.rebuilds, 1) << "a hidden container does not redraw";
    container->SetVisible(true);
    EXPECT_EQ(fake.rebuilds, 2) << "... until it is shown";
    EXPECT_EQ(fired, 2);
}

TEST_F(ContainerTest, PressActivatesInPlaceOrSelects)
{
    auto first = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 50, 50), 1);
    auto second = PageContainer(ct_picture, TRect::FromLTRB(60, 0, 110, 50), 2);
    first->SetResizeMakerState(cs_Selected);

    second->MouseDown(Qt::LeftButton, Qt::NoModifier, 7, 8);
    EXPECT_EQ(second->GetResizeMakerState(), cs_ActiveInPlace);
    EXPECT_EQ(first->GetResizeMakerState(), cs_NotSelected);
    EXPECT_TRUE(Fake(*second).IsVisible()) << "edited in place";
    EXPECT_EQ(Fake(*second).mouseDowns, 1);
    EXPECT_EQ(Fake(*second).lastPress, (TPoint{7, 8}));

    first->MouseDown(Qt::LeftButton, Qt::NoModifier, 1, 1);
    EXPECT_EQ(second->GetResizeMakerState(), cs_NotSelected);
    EXPECT_FALSE(Fake(*second).IsVisible()) << "the picture shows again";

    // An object with a popup menu is not edited in place: a press selects it.
    auto menu = std::make_unique<FakePageObject>(ct_picture);
    menu->hasPopupMenu = true;
    auto third = std::make_unique<TOnSlideContainer>(&surface);
    third->SetNewChild(&layout);
    third->SetContainee(std::move(menu));
    third->MouseDown(Qt::LeftButton, Qt::NoModifier, 1, 1);
    EXPECT_EQ(third->GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(Fake(*third).mouseDowns, 0);
}

TEST_F(ContainerTest, ShiftPressTogglesTheSelection)
{
    auto first = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 50, 50), 1);
    auto second = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(60, 0, 110, 50), 2);
    first->SetResizeMakerState(cs_Selected);
    second->MouseDown(Qt::LeftButton, Qt::ShiftModifier, 1, 1);
    EXPECT_EQ(second->GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(first->GetResizeMakerState(), cs_Selected) << "the others stay selected";
    second->MouseDown(Qt::LeftButton, Qt::ShiftModifier, 1, 1);
    EXPECT_EQ(second->GetResizeMakerState(), cs_NotSelected);
}

TEST_F(ContainerTest, ClosingAsksTheObject)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 50, 50), 17);
    int32_t closed = 0;
    container->SetOnClosed([&](int32_t id) { closed = id; });
    container->SetResizeMakerState(cs_Selected);
    Fake(*container).agreesToClose = false;
    EXPECT_FALSE(container->ContaineeHide(true, nullptr));
    EXPECT_TRUE(container->IsVisible());
    EXPECT_EQ(closed, 0);
    Fake(*container).agreesToClose = true;
    EXPECT_TRUE(container->ContaineeHide(true, nullptr));
    EXPECT_FALSE(container->IsVisible());
    EXPECT_EQ(closed, 17);
    EXPECT_EQ(container->GetResizeMakerState(), cs_NotSelected);
}

TEST_F(ContainerTest, MaximizeTwiceKeepsTheFirstSavedBounds)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(10, 10, 60, 60));
    container->SetParentSurface(&surface);
    container->Maximize(nullptr);
    EXPECT_TRUE(container->IsMaximized());
    EXPECT_EQ(container->BoundsRect(), surface.maxRect);
    container->SetBounds(TRect::FromLTRB(20, 20, 30, 30)); // a resize ends the maximized state
    EXPECT_FALSE(container->IsMaximized());
    container->Maximize(nullptr);
    container->Maximize(nullptr);
    container->Restore(nullptr);
    EXPECT_EQ(container->BoundsRect(), TRect::FromLTRB(20, 20, 30, 30));
    EXPECT_FALSE(container->IsMaximized());
}

TEST_F(ContainerTest, WithoutParentSurfaceNothingChanges)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(10, 10, 60, 60));
    container->Maximize(nullptr);
    EXPECT_FALSE(container->IsMaximized());
    container->SetBounds(TRect::FromLTRB(0, 0, 5, 5));
    container->Restore(nullptr);
    EXPECT_EQ(container->BoundsRect(), TRect::FromLTRB(0, 0, 5, 5));
}

TEST_F(ContainerTest, MaximizeAndRestoreUndoArguments)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(10, 10, 60, 60));
    container->SetParentSurface(&surface);
    FakePageObject::DropItem wrong;
    try {
        container->Maximize(&wrong);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid undo passed to tImageCoreObject.maximize"));
    }
    try {
        container->Restore(&wrong);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid undo passed to tImageCoreObject.restore"));
    }
    EXPECT_FALSE(container->IsMaximized()) << "a refused argument changes nothing";

    TundoCollection collection(QStringLiteral("Maximize"));
    container->Maximize(&collection);
    ASSERT_EQ(collection.Items.Count(), 1);
    auto *item = dynamic_cast<TundoControlMoveResize *>(collection.Items.GetItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption, QStringLiteral("Resize"));
    EXPECT_EQ(item->OldBounds, TRect::FromLTRB(10, 10, 60, 60));
}

TEST_F(ContainerTest, ForwardsToTheObject)
{
    auto container = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 50, 50), 23);
    EXPECT_EQ(container->GetInternalID(), 23);
    EXPECT_EQ(container->GetIdentifierText(), QStringLiteral("23"));
    container->SetInternalID(24);
    EXPECT_EQ(Fake(*container).GetInternalID(), 24);
    container->Setzoom(150);
    EXPECT_EQ(Fake(*container).Getzoom(), 150);
    Fake(*container).dragAction = 1;
    container->DragDrop(nullptr, 1, 1); // no names from an unknown source
    const int rebuilds = Fake(*container).rebuilds;
    container->DragDrop(nullptr, 1, 1);
    EXPECT_EQ(Fake(*container).rebuilds, rebuilds + 1) << "a drop is followed by an update";
}
