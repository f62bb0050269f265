// What the page view paints: the master page's kept picture under the current page's
// containers, from pixels kept between paints, in the document's z-order.

#include "document/page_view.h"
#include "slide_fixture.h"
#include "support/image_compare.h"

#include <QImage>
#include <QPainter>

namespace
{
// The lowest byte of a TColor is red and the third is blue, the reverse of the order in QColor's
// arguments; 0x00C000 is therefore QColor(0, 0xC0, 0).
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00C000;
constexpr TColor kPurple = 0x800080;
} // namespace

// Sets up one page of 624 by 864 with two objects that overlap from (250, 350) to (300, 400), and
// a master page with a purple object that neither of them covers.
class PageViewTest : public SlideFixture
{
protected:
    PageViewTest()
    {
        tBackround background;
        background.Style = br_gradient;
        background.Gradient = {0xFF0000, 0xFFFFFF, 1};
        manager.SetBackround(background);
        page = &host.AddPage(TRect::FromLTRB(0, 0, 624, 864));
        host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(524, 20, 604, 100), kPurple);
        red = &host.AddObject(*page, TRect::FromLTRB(100, 200, 300, 400), kRed);
        green = &host.AddObject(*page, TRect::FromLTRB(250, 350, 450, 600), kGreen);
    }

    QImage Paint(const QSize &size = QSize(624, 864))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPageView(painter, manager);
        return image;
    }

    // Replays the page's own metafile into an image, a way round PaintPageView, so the two results
    // can be compared.
    QImage PagePicture()
    {
        QPicture picture;
        page->DrawToMetafile(picture, true);
        QImage image(picture.boundingRect().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        return image;
    }

    tslide *page = nullptr;
    TOnSlideContainer *red = nullptr;
    TOnSlideContainer *green = nullptr;
};

TEST_F(PageViewTest, AtOneHundredPercentTheViewShowsThePagePicture)
{
    EXPECT_TRUE(MatchesWithinRenderingTolerance(Paint(), PagePicture(), QStringLiteral("page_view_100")));
}

TEST_F(PageViewTest, PaintsInZOrderAndFollowsChangesOfTheObjects)
{
    // The point lies in the overlap, where green is on top because it was added last.
    EXPECT_EQ(Paint().pixelColor(275, 375), QColor(0, 0xC0, 0));
    host.BringToFront(red);
    EXPECT_EQ(Paint().pixelColor(275, 375), QColor(Qt::red));

    // An object that draws itself anew shows anew; a hidden container is not painted.
    Fake(*green).color = 0xFF0000;
    // The kept pixels have to be renewed through this call after the fake's colour changes. The
    // point checked next lies in the green object only.
    green->UpdateContents();
    EXPECT_EQ(Paint().pixelColor(400, 550), QColor(Qt::blue));
    red->SetVisible(false);
    EXPECT_NE(Paint().pixelColor(150, 250), QColor(Qt::red));
}

TEST_F(PageViewTest, TheMasterPageUnderThePageAndOnItsOwn)
{
    EXPECT_EQ(Paint().pixelColor(560, 60), QColor(0x80, 0, 0x80));
    host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(10, 10, 40, 40), kGreen);
    // The paint above already made the master's picture, so a stale one would lack this object.
    EXPECT_EQ(Paint().pixelColor(20, 20), QColor(0, 0xC0, 0)) << "the kept picture was drawn again";

    manager.ShowMasterSlide(true);
    const QImage master = Paint();
    EXPECT_EQ(master.pixelColor(560, 60), QColor(0x80, 0, 0x80));
    EXPECT_NE(master.pixelColor(150, 250), QColor(Qt::red)) << "the page's objects are not shown";
    // The gradient starts at blue, which has almost no red; the white the image was filled with
    // would give 255.
    EXPECT_LT(master.pixelColor(300, 2).red(), 20) << "the background";
}

TEST_F(PageViewTest, ScrollingShiftsPageAndObjects)
{
    host.horzScroll = 50;
    host.vertScroll = 10;
    // Must follow the new scroll values, as it works the bounds out from them: 100 - 50 = 50 and
    // 200 - 10 = 190.
    page->RepositionContainers();
    EXPECT_EQ(red->BoundsRect(), TRect::FromLTRB(50, 190, 250, 390));
    const QImage image = Paint();
    EXPECT_EQ(image.pixelColor(55, 195), QColor(Qt::red));
    // This point was inside the red object before scrolling and is now just past its corner at
    // (250, 390).
    EXPECT_NE(image.pixelColor(255, 395), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(480, 15), QColor(0x80, 0, 0x80)) << "the master's object moved with the page";
    // Inside the purple object's old place, but outside its new one, which ends at (554, 90).
    EXPECT_NE(image.pixelColor(600, 95), QColor(0x80, 0, 0x80));
}
