// Page pictures: the page at 100 % with its background and objects in z-order, the master
// page under it, the kept picture, the pictures of a range of pages, and a golden picture.

#include "document/slide_picture.h"
#include "foundation/metafile_list.h"
#include "slide_fixture.h"
#include "support/image_compare.h"
#include "support/recording_notifier.h"

#include <QImage>
#include <QPainter>

namespace
{
// The canvas takes only the size of the bounding rectangle and the picture is drawn at 0, 0, so
// pixel coordinates equal page coordinates as long as that rectangle starts at the origin, which
// the 100 % test checks.
QImage Render(const QPicture &picture)
{
    QImage image(picture.boundingRect().size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so whatever the picture leaves unpainted has to be
    // given a colour first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image;
}

QString GoldenPath(const QString &name)
{
    // CQ_SOURCE_DIR has to be a string literal, because the preprocessor joins it to the path that
    // follows it.
    return QStringLiteral(CQ_SOURCE_DIR "/tests/document/golden/") + name + QStringLiteral(".png");
}

// TColor keeps red in the lowest byte: 0x0000FF is red, and 0x00C000 reads back as QColor(0, 0xC0,
// 0).
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00C000;
constexpr TColor kPurple = 0x800080;
} // namespace

class SlidePictureTest : public SlideFixture
{
protected:
    // A page of 624 x 864 at 100 % under a gradient from blue at the top to white, with a
    // purple object on the master page at the top right and two overlapping objects, the
    // green one in front.
    tslide &GradientPage()
    {
        tBackround background;
        background.Style = br_gradient;
        // Start colour, end colour and direction: blue to white, where 1 puts the start colour at
        // the top.
        background.Gradient = {0xFF0000, 0xFFFFFF, 1};
        manager.SetBackround(background);
        tslide &page = host.AddPage(TRect::FromLTRB(0, 0, 624, 864));
        // The order of these three calls fixes the indices used by the tests: zOrder[0] is the
        // master's purple object, zOrder[1] the red one and zOrder[2] the green one.
        host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(524, 20, 604, 100), kPurple);
        host.AddObject(page, TRect::FromLTRB(100, 200, 300, 400), kRed);
        // Red and green share the area from 250, 350 to 300, 400, so the pixel at 275, 375 tells
        // which of them is in front.
        host.AddObject(page, TRect::FromLTRB(250, 350, 450, 600), kGreen);
        return page;
    }
};

TEST_F(SlidePictureTest, APageAtZoomZeroHasAnEmptyPicture)
{
    tslide &page = GradientPage();
    manager.SetZoom(0);
    QPicture picture;
    page.DrawToMetafile(picture, true);
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(picture.boundingRect().isEmpty());
}

TEST_F(SlidePictureTest, ThePictureIsThePageAt100PercentWhateverTheZoom)
{
    tslide &page = GradientPage();
    QPicture at100;
    page.DrawToMetafile(at100, true);
    EXPECT_EQ(at100.boundingRect(), QRect(0, 0, 624, 864));

    manager.SetZoom(200);
    // The test doubles both page rectangles itself to match the zoom: 624 x 864 becomes 1248 x
    // 1728.
    page.SetSlideRect(TRect::FromLTRB(0, 0, 1248, 1728));
    manager.GetMasterSlide()->SetSlideRect(TRect::FromLTRB(0, 0, 1248, 1728));
    for (const auto &c : host.zOrder)
        EXPECT_EQ(c->Getzoom(), 200);
    QPicture at200;
    page.DrawToMetafile(at200, true);
    EXPECT_EQ(at200.boundingRect(), QRect(0, 0, 624, 864));
    EXPECT_EQ(DifferentPixels(Render(at200), Render(at100), 8), 0);
    // Drawing has to work at 100 % while the live objects stand at 200 %, so zoom and bounds are
    // checked again afterwards. Green's 250, 350, 450, 600 must still be doubled to 500, 700, 900,
    // 1200.
    for (const auto &c : host.zOrder)
        EXPECT_EQ(c->Getzoom(), 200) << "the objects keep their zoom";
    EXPECT_EQ(host.zOrder.back()->BoundsRect(), TRect::FromLTRB(500, 700, 900, 1200))
        << "and the containers their place";
}

TEST_F(SlidePictureTest, ObjectsAreDrawnBackToFrontAndTheMasterPageUnderThePage)
{
    tslide &page = GradientPage();
    QPicture picture;
    page.DrawToMetafile(picture, true);
    QImage image = Render(picture);
    EXPECT_EQ(image.pixelColor(275, 375), QColor(0, 0xC0, 0)) << "green lies in front of red";
    EXPECT_EQ(image.pixelColor(150, 250), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(560, 60), QColor(0x80, 0, 0x80)) << "the master page's object";

    // Red moves from the middle to the end of the z-order, so the same pixel in the overlap
    // changes from green to red.
    host.BringToFront(host.zOrder[1].get());
    page.DrawToMetafile(picture, true);
    EXPECT_EQ(Render(picture).pixelColor(275, 375), QColor(Qt::red)) << "now red is in front";

    // Passing false drops the master's objects but not the background, which is why the gradient
    // is still expected below.
    page.DrawToMetafile(picture, false);
    image = Render(picture);
    EXPECT_NE(image.pixelColor(560, 60), QColor(0x80, 0, 0x80)) << "without the master page";
    // At y = 2 red is about 255 * 2.5 / 864, less than 1, and at y = 860 it is about 254, so both
    // limits leave ample room for rounding.
    EXPECT_LT(image.pixelColor(600, 2).red(), 20) << "the gradient starts blue at the top";
    EXPECT_GT(image.pixelColor(600, 860).red(), 235) << "and ends white at the bottom";
}

TEST_F(SlidePictureTest, MasterObjectsAreDrawnForThePageShown)
{
    tslide &first = host.AddPage();
    tslide &second = host.AddPage();
    TOnSlideContainer &onMaster = host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(0, 0, 20, 20));
    TOnSlideContainer &onFirst = host.AddObject(first, TRect::FromLTRB(0, 0, 20, 20));
    Fake(onMaster).drawParamDependent = true;
    Fake(onFirst).drawParamDependent = true;
    QPicture picture;
    first.DrawToMetafile(picture, true);
    // An object on the master has no page of its own to draw for, so it must be given the page
    // being drawn. Only the last entry counts here, whatever was drawn earlier.
    EXPECT_EQ(Fake(onMaster).drawnFor.last(), &first);
    EXPECT_EQ(Fake(onFirst).drawnFor.last(), &first);

    // The master page's own picture draws its objects for the page shown.
    manager.setCurrentSlideNum(1);
    // Page numbers start at 0, so 1 selects the second page. The master is drawn directly here,
    // and the current page decides what its objects are drawn for.
    manager.GetMasterSlide()->DrawToMetafile(picture, true);
    EXPECT_EQ(Fake(onMaster).drawnFor.last(), &second);
}

TEST_F(SlidePictureTest, AControlThatIsNotAContainerIsReportedAndSkipped)
{
    RecordingNotifier notifier;
    tslide &page = GradientPage();
    QObject plain;
    // The plain object comes first, so finding red in the result proves that the loop goes on
    // after reporting it.
    TContainerList list{&plain, host.zOrder[1].get()};
    QPicture picture;
    DrawPagePicture(picture, page.GetSlideRect(), 100, page.Backround(), list, &page);
    EXPECT_EQ(notifier.Texts(),
              QStringList{QStringLiteral("Cannot process Object because it is not an IContainer in tslide.getmetafile")});
    EXPECT_EQ(Render(picture).pixelColor(150, 250), QColor(Qt::red)) << "the picture is still made";
    // The picture still holds the previous drawing, so the null check also proves that a missing
    // background empties it.
    DrawPagePicture(picture, page.GetSlideRect(), 100, nullptr, list, &page);
    EXPECT_TRUE(picture.isNull()) << "no background, no picture";
}

TEST_F(SlidePictureTest, SortsByTheDocumentsZOrderWithStrangersFirst)
{
    GradientPage();
    // Built directly and not through AddObject, so the z-order of the host doesn't contain it.
    TOnSlideContainer stranger(&host);
    TContainerList list{host.zOrder[2].get(), host.zOrder[0].get(), &stranger, host.zOrder[1].get()};
    SortByZOrder(list, host);
    EXPECT_EQ(list, (TContainerList{&stranger, host.zOrder[0].get(), host.zOrder[1].get(), host.zOrder[2].get()}));
}

TEST_F(SlidePictureTest, TheKeptPictureIsDrawnOnlyWhenStale)
{
    tslide &page = GradientPage();
    tslide &master = *manager.GetMasterSlide();
    ASSERT_TRUE(master.AutoKeepPicture());
    // Fetching the picture draws it if needed, which is why the master is no longer stale on the
    // next line.
    const QPicture &kept = master.GetKeptPicture();
    EXPECT_FALSE(master.IsPictureStale());
    EXPECT_EQ(Render(kept).pixelColor(560, 60), QColor(0x80, 0, 0x80));
    EXPECT_NE(Render(kept).pixelColor(150, 250), QColor(Qt::red)) << "the master page only";

    // The address of the picture's data serves as a mark: a second fetch that returns the same
    // buffer has not replaced the picture.
    const char *drawn = kept.data();
    EXPECT_EQ(master.GetKeptPicture().data(), drawn) << "nothing changed, nothing drawn";

    host.AddObject(master, TRect::FromLTRB(0, 0, 10, 10));
    EXPECT_TRUE(master.IsPictureStale());
    EXPECT_EQ(Render(master.GetKeptPicture()).pixelColor(5, 5), QColor(Qt::red)) << "drawn again";
    EXPECT_FALSE(master.IsPictureStale());

    // Going to another page marks the master page stale (its page-number tokens change).
    host.AddPage();
    EXPECT_TRUE(master.IsPictureStale());

    EXPECT_FALSE(page.AutoKeepPicture());
    page.MarkPictureStale();
    EXPECT_FALSE(page.IsPictureStale()) << "a page that keeps no picture is never stale";
    // Switching the keeping off also gives up the picture already held, and a later fetch returns
    // a null one instead of drawing.
    master.SetAutoKeepPicture(false);
    EXPECT_TRUE(master.GetKeptPicture().isNull());
}

TEST_F(SlidePictureTest, PicturesOfARangeOfPages)
{
    tMetaFileList list;
    // One dummy entry makes an untouched list (count 1) distinguishable from a cleared one (count
    // 0).
    list.AddMetafile(std::make_unique<QPicture>());
    manager.GetAllSlideMetafiles(list);
    EXPECT_EQ(list.Count(), 1) << "a layout without pages leaves the list as it was";

    for (int i = 0; i < 3; ++i)
        host.AddPage();
    try {
        manager.getSlideMetafiles(list, 2, 1);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid firstSlide and lastSlide passed to SlideManager.getSlideMetafiles"));
    }
    // With three pages the last valid index is 2, so 3 is refused.
    EXPECT_THROW(manager.getSlideMetafiles(list, 0, 3), Exception);
    // Both ends are included and the old entries are replaced: pages 1 and 2 give a count of 2,
    // where appending would give 3.
    manager.getSlideMetafiles(list, 1, 2);
    EXPECT_EQ(list.Count(), 2);
    manager.GetAllSlideMetafiles(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetMetafile(2)->boundingRect(), QRect(0, 0, 624, 864));
}

TEST_F(SlidePictureTest, GoldenPageAt100Percent)
{
    tslide &page = GradientPage();
    QPicture picture;
    page.DrawToMetafile(picture, true);
    // The whole page is compared here, not single pixels, so changing a colour or rectangle in
    // GradientPage also calls for a new page_100.png.
    EXPECT_TRUE(MatchesGoldenFile(Render(picture), GoldenPath(QStringLiteral("page_100")), QStringLiteral("page_100")));
}
