// A page: its stream with "sliderect", placing its containers, its largest rectangle, the
// inches per pixel, cascading, and the binding of page containers to their page.

#include "document/slide_rect.h"
#include "slide_fixture.h"

#include <QBuffer>

class SlideTest : public SlideFixture
{
};

TEST(SlideRect, IsSixteenLittleEndianBytes)
{
    // The fields go out as left, top, right, bottom, four bytes apiece with the lowest byte first:
    // -2 becomes fe ff ff ff, and 864, which is 0x360, becomes 60 03 00 00.
    const QByteArray bytes = SlideRectToBytes(TRect::FromLTRB(1, -2, 0x01020304, 864));
    EXPECT_EQ(bytes.toHex(' '), QByteArray("01 00 00 00 fe ff ff ff 04 03 02 01 60 03 00 00"));
    EXPECT_EQ(SlideRectFromBytes(bytes), TRect::FromLTRB(1, -2, 0x01020304, 864));
    // One byte too few and one too many are refused alike, as is an empty array; the size must be
    // exactly 16.
    for (int size : {0, 15, 17}) {
        try {
            SlideRectFromBytes(QByteArray(size, '\0'));
            // ADD_FAILURE lets the loop go on to the remaining sizes, where FAIL would leave the
            // test.
            ADD_FAILURE() << size << " bytes were read";
        } catch (const EReadError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The page rectangle \"sliderect\" holds %1 bytes instead of 16").arg(size));
        }
    }
}

TEST_F(SlideTest, StreamsZoomIdentifierPictureKeepingAndRectangle)
{
    tslide &page = host.AddPage(TRect::FromLTRB(10, 20, 634, 884));
    page.SetAutoKeepPicture(true);
    manager.SetZoom(150);
    const QByteArray bytes = page.StreamBytes();
    EXPECT_TRUE(bytes.contains("sliderect"));

    std::unique_ptr<tslide> read = manager.NewSlide();
    read->ReadStreamBytes(bytes);
    EXPECT_EQ(read->GetInternalID(), page.GetInternalID());
    EXPECT_EQ(read->zoom(), 150);
    EXPECT_TRUE(read->AutoKeepPicture());
    EXPECT_EQ(read->GetSlideRect(), TRect::FromLTRB(10, 20, 634, 884));
    // Writing the read page again must give the same bytes, which also covers streamed values not
    // compared singly above.
    EXPECT_EQ(read->StreamBytes(), bytes);
}

TEST_F(SlideTest, ContainersFollowThePageRectangleLessTheScrollPositions)
{
    tslide &page = host.AddPage(TRect::FromLTRB(0, 0, 600, 800));
    // On a page of 600 x 800 the edges lie at 60/600, 80/800, 180/600 and 240/800, so the
    // fractions are 0.1, 0.1, 0.3 and 0.3.
    TOnSlideContainer &c = host.AddObject(page, TRect::FromLTRB(60, 80, 180, 240));
    EXPECT_FLOAT_EQ(c.GetPagePerc().Left, 0.1f);
    EXPECT_FLOAT_EQ(c.GetPagePerc().Top, 0.1f);

    // The page twice as large, seen through a window scrolled by (30, 50).
    host.horzScroll = 30;
    host.vertScroll = 50;
    page.SetSlideRect(TRect::FromLTRB(0, 0, 1200, 1600));
    // The fractions give 120, 160, 360 and 480 on the page of 1200 x 1600; the scroll position of
    // the axis is then taken from both of its edges, so the size does not depend on scrolling.
    EXPECT_EQ(c.BoundsRect(), TRect::FromLTRB(120 - 30, 160 - 50, 360 - 30, 480 - 50));
    EXPECT_FLOAT_EQ(c.GetPagePerc().Right, 0.3f) << "the fractions stay where they were";

    // An unchanged rectangle places nothing.
    c.SetBounds(TRect::FromLTRB(0, 0, 10, 10));
    // The container now lies off the place its fractions gave, so a placement would show by
    // bringing it back to (90, 110).
    page.SetSlideRect(TRect::FromLTRB(0, 0, 1200, 1600));
    EXPECT_EQ(c.BoundsRect(), TRect::FromLTRB(0, 0, 10, 10));
    c.AfterPlacement();
    EXPECT_EQ(c.BoundsRect(), TRect::FromLTRB(0, 0, 10, 10)) << "the fractions followed the move";
}

TEST_F(SlideTest, TheLargestRectangleIsThePageLessScrollingInsetByEight)
{
    tslide &page = host.AddPage(TRect::FromLTRB(20, 30, 644, 894));
    host.horzScroll = 5;
    host.vertScroll = 100;
    // In numbers this is (23, -62, 631, 786): scrolling shifts both edges of an axis, the inset
    // moves them towards each other. A negative top is valid and means the page is scrolled up out
    // of view.
    EXPECT_EQ(page.GetMaxRect(), TRect::FromLTRB(20 - 5 + 8, 30 - 100 + 8, 644 - 5 - 8, 894 - 100 - 8));
    TOnSlideContainer &c = host.AddObject(page, TRect::FromLTRB(100, 100, 200, 200));
    c.Maximize(nullptr);
    EXPECT_EQ(c.BoundsRect(), page.GetMaxRect());
}

TEST_F(SlideTest, InchesPerPixelOfThePrintableWidth)
{
    tslide &page = host.AddPage(TRect::FromLTRB(0, 0, 1248, 1728)); // 6.5 inches at 200 %
    manager.SetZoom(200);
    EXPECT_FLOAT_EQ(page.InchesPerPixel(200), 6.5f / 1248);
    // The argument rescales the width from the manager's zoom: 1248 * 100 / 200 = 624 pixels for
    // the same 6.5 inches.
    EXPECT_FLOAT_EQ(page.InchesPerPixel(100), 6.5f / 624);
    // A zoom of zero, whether passed in or held by the manager, yields 0 instead of a division by
    // zero.
    EXPECT_FLOAT_EQ(page.InchesPerPixel(0), 0.0f);
    manager.SetZoom(0);
    EXPECT_FLOAT_EQ(page.InchesPerPixel(100), 0.0f);
}

TEST_F(SlideTest, ElevenObjectsAtOneCornerCascade)
{
    tslide &page = host.AddPage();
    QList<TPoint> corners;
    for (int i = 0; i < 11; ++i) {
        // The eleven start from the same rectangle, so the corners differ through CascadeControl
        // alone.
        TOnSlideContainer &c = host.AddObject(page, TRect::FromLTRB(40, 60, 140, 160));
        page.CascadeControl(&c);
        corners.append({c.BoundsRect().Left, c.BoundsRect().Top});
        EXPECT_EQ(c.BoundsRect().Width(), 100);
        EXPECT_TRUE(c.IsVisible());
    }
    QList<TPoint> expected;
    for (int i = 0; i < 10; ++i)
        expected.append({40 + 20 * i, 60 + 20 * i});
    // The tenth container stands at (220, 240). The eleventh does not go on to (240, 260) but
    // returns to the first corner, although that one is taken.
    expected.append({40, 60});
    EXPECT_EQ(corners, expected);
}

TEST_F(SlideTest, RemovingWhatIsNotAContainerFails)
{
    tslide &page = host.AddPage();
    // RemoveContainer accepts a plain QObject at compile time; whether it is a container is found
    // out at run time.
    QObject plain;
    try {
        page.RemoveContainer(&plain);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot remove control that does not support IContainer"));
    }
}

TEST_F(SlideTest, AContainerJoinsAndLeavesPagesByTheirIdentifier)
{
    tslide &first = host.AddPage();
    tslide &second = host.AddPage();
    TOnSlideContainer &c = host.AddObject(first, TRect::FromLTRB(0, 0, 40, 40));
    EXPECT_EQ(c.GetParentSlide(), &first);
    EXPECT_EQ(c.GetParentSurface(), SupportInterfaceOf<IsupportsWithAccess>(&first));
    EXPECT_TRUE(first.ContainsControl(&c));

    // Setting the identifier is enough to move the container: it leaves the list of the old page
    // and joins that of the new one.
    c.SetParentSlideID(second.GetInternalID());
    EXPECT_FALSE(first.ContainsControl(&c));
    EXPECT_TRUE(second.ContainsControl(&c));
    // -1 stands for no page.
    c.SetParentSlideID(-1);
    EXPECT_FALSE(second.ContainsControl(&c));
    EXPECT_EQ(c.GetParentSlide(), nullptr);

    // This container was given no layout through SetNewChild, so a page cannot be assigned, and
    // the refused call must leave it without one.
    TOnSlideContainer loose(&host);
    try {
        loose.SetParentSlide(&first);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("trying to assign parentslide when newchild is not assigned"));
    }
    EXPECT_EQ(loose.GetParentSlide(), nullptr);
}

TEST_F(SlideTest, AContainerReadFromItsStreamLandsOnItsPage)
{
    tslide &page = host.AddPage(TRect::FromLTRB(0, 0, 600, 800));
    TOnSlideContainer &c = host.AddObject(page, TRect::FromLTRB(60, 80, 180, 240), 0x00FF00);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        c.SaveToStream(buffer);
    }
    auto read = std::make_unique<TOnSlideContainer>(&host);
    read->SetClassFactory(&factory);
    // The layout has to be set before reading, since the stream puts the container on its page and
    // that assignment raises without it.
    read->SetNewChild(&host.layout);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    read->LoadFromStream(buffer, false);
    EXPECT_TRUE(page.ContainsControl(read.get()));
    EXPECT_EQ(read->BoundsRect(), c.BoundsRect());
    EXPECT_EQ(Fake(*read).color, 0x00FF00);
    // Ownership is handed over last, because read is empty after the move.
    host.AdoptContainer(std::move(read));
}

TEST_F(SlideTest, AClosedContainerLeavesItsPage)
{
    tslide &page = host.AddPage();
    TOnSlideContainer &c = host.AddObject(page, TRect::FromLTRB(0, 0, 40, 40));
    // Selected first, so that the check below shows closing to end the selection.
    c.SetResizeMakerState(cs_Selected);
    EXPECT_TRUE(c.ContaineeHide(false, nullptr));
    EXPECT_FALSE(page.ContainsControl(&c));
    EXPECT_EQ(c.ParentSlideID(), page.GetInternalID()) << "kept for undoing the close";
    EXPECT_EQ(c.GetResizeMakerState(), cs_NotSelected);
    EXPECT_FALSE(c.IsVisible());
}

TEST_F(SlideTest, BringingAContainerForwardGoesThroughTheDocumentsZOrder)
{
    tslide &page = host.AddPage();
    TOnSlideContainer &back = host.AddObject(page, TRect::FromLTRB(0, 0, 40, 40));
    TOnSlideContainer &front = host.AddObject(page, TRect::FromLTRB(10, 10, 50, 50));
    // Position 0 is the back, and a container added later lies above the earlier ones.
    EXPECT_EQ(host.ZOrderOf(&back), 0);
    back.BringContainerToFront();
    EXPECT_EQ(host.ZOrderOf(&back), 1);
    EXPECT_EQ(host.ZOrderOf(&front), 0);
}
