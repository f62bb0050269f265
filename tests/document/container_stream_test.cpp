// The container stream: its bytes, its versions, and the place a read container takes.

#include "document_fixture.h"
#include "support/object_stream_bytes.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

class ContainerStreamTest : public DocumentFixture
{
protected:
    // Builds the container most tests here write out. Its group, parent slide, options and colour
    // differ from what a new container holds, so the reading side can tell loaded values from
    // initial ones.
    std::unique_ptr<TOnSlideContainer> Written()
    {
        auto container = PageContainer(ct_Stats1D, TRect::FromLTRB(100, 200, 300, 350), 31);
        TContainerOptions options;
        options.LockAspectRatio = true;
        options.Backround().Style = br_gradient;
        container->SetContainerOptions(options);
        container->GroupID = 4;
        container->SetParentSlideID(12);
        Fake(*container).color = 0x123456;
        return container;
    }

    // Builds a container to read into. It has no containee yet; the factory makes one from the
    // class code found in the stream. The caller picks the surface, since the final position
    // depends on its scrolling.
    std::unique_ptr<TOnSlideContainer> Empty(FakeSurface &on)
    {
        auto container = std::make_unique<TOnSlideContainer>(&on);
        container->SetClassFactory(&factory);
        container->SetNewChild(&layout);
        return container;
    }
};

TEST_F(ContainerStreamTest, Bytes)
{
    auto container = Written();
    const QByteArray bytes = SavedStreamBytes(*container);
    // The version 2 is a little-endian Int32, followed by the signature that opens the component
    // stream. The length 8 is spelled out because the literal holds zero bytes.
    ASSERT_TRUE(bytes.startsWith(QByteArray("\x02\x00\x00\x00TPF0", 8)));
    const QByteArray component = ComponentStreamBytes(*container);
    EXPECT_EQ(bytes.mid(4, component.size()), component);
    EXPECT_EQ(uint8_t(bytes.at(4 + component.size())), ct_Stats1D) << "the code right after the component stream";
    // With n bytes of component stream, the code sits at 4 + n and the object's own stream starts
    // at 5 + n. mid without a length runs to the end, so nothing may follow the object.
    EXPECT_EQ(bytes.mid(5 + component.size()), SavedStreamBytes(Fake(*container)));

    // The name is preceded by its length: 0x11 is 17 letters.
    EXPECT_TRUE(component.contains("\x11TOnSlideContainer"));
    for (const char *name : {"ContainerOptions.LockAspectRatio", "ContainerOptions.Backround.ColorGrad",
                             "PagePerc.pperc", "GroupID", "ParentSlideID"})
        EXPECT_TRUE(component.contains(name)) << name;
    const QByteArray perc = container->GetPagePerc().ToBytes();
    // 20 bytes of prefix: 1 for the length 0x0e, 14 for the name, 1 for the type and 4 for the
    // size 16.
    EXPECT_TRUE(component.contains(QByteArray("\x0ePagePerc.pperc\x0a\x10\x00\x00\x00", 20) + perc));
}

TEST_F(ContainerStreamTest, RoundTrip)
{
    auto written = Written();
    const QByteArray bytes = SavedStreamBytes(*written);
    auto read = Empty(surface);
    LoadStreamBytes(*read, bytes);
    EXPECT_EQ(read->BoundsRect(), written->BoundsRect());
    EXPECT_TRUE(read->GetPagePerc() == written->GetPagePerc());
    EXPECT_EQ(read->GroupID, 4);
    EXPECT_EQ(read->ParentSlideID(), 12);
    EXPECT_TRUE(read->GetContainerOptions().LockAspectRatio);
    EXPECT_EQ(read->GetContainerOptions().Backround().Style, br_gradient);
    ASSERT_NE(read->Containee(), nullptr);
    FakePageObject &object = Fake(*read);
    EXPECT_EQ(object.GetClassCode(), ct_Stats1D);
    EXPECT_EQ(object.color, 0x123456);
    // The ID the object was written with, 31, comes back as oldID.
    EXPECT_EQ(object.oldID, 31);
    EXPECT_EQ(object.BoundsRect(), read->BoundsRect());
    EXPECT_EQ(object.GetContainer(), read.get());
    EXPECT_FALSE(object.IsLoading());
    EXPECT_FALSE(read->IsLoading());
    EXPECT_EQ(object.updates, 2) << "installed and updated once read";
    // The picture has the size of the bounds, 300 - 100 by 350 - 200, but starts at the origin
    // instead of the page position.
    EXPECT_EQ(read->Picture().boundingRect(), QRect(0, 0, 200, 150));
}

TEST_F(ContainerStreamTest, OtherVersionsChangeNothing)
{
    QByteArray bytes = SavedStreamBytes(*Written());
    // The target differs from the stream in class, bounds and ID, so even a partly applied load
    // would be seen.
    auto target = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(1, 2, 3, 4), 5);
    for (char version : {'\x01', '\x03'}) {
        // Changes only the low byte of the version, to the neighbours of the accepted 2.
        bytes[0] = version;
        try {
            LoadStreamBytes(*target, bytes);
            FAIL() << int(version);
        } catch (const EReadError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid version number when loading ImageCoreObject"));
        }
        EXPECT_EQ(target->BoundsRect(), TRect::FromLTRB(1, 2, 3, 4));
        EXPECT_EQ(target->GetInternalID(), 5);
        // The stream holds 12 here, so -1 shows that the version is checked before any property is
        // applied.
        EXPECT_EQ(target->ParentSlideID(), -1);
        // The loading state has to be left even when the load ends in an exception.
        EXPECT_FALSE(target->IsLoading());
    }
}

TEST_F(ContainerStreamTest, ReadOnAScrolledSurfaceLandsAtTheSamePagePosition)
{
    auto written = Written(); // at (100, 200) on an unscrolled page
    const QByteArray bytes = SavedStreamBytes(*written);
    FakeSurface scrolled;
    scrolled.horzScroll = 20;
    scrolled.vertScroll = 50;
    auto read = Empty(scrolled);
    LoadStreamBytes(*read, bytes);
    // The scroll offsets are subtracted from the page position: 100 - 20 = 80 and 200 - 50 = 150.
    // The size stays 200 by 150.
    EXPECT_EQ(read->BoundsRect(), TRect::FromLTRB(80, 150, 280, 300));
    // The fractions relate to the page, not to the visible part, so scrolling does not alter them.
    EXPECT_TRUE(read->GetPagePerc() == written->GetPagePerc());

    // Written on the scrolled surface, read on the unscrolled one: back where it was.
    const QByteArray again = SavedStreamBytes(*read);
    auto back = Empty(surface);
    LoadStreamBytes(*back, again);
    EXPECT_EQ(back->BoundsRect(), TRect::FromLTRB(100, 200, 300, 350));
}

TEST_F(ContainerStreamTest, EmptyPageFractionsKeepTheStreamsBounds)
{
    FakeSurface noArea;
    noArea.pageArea = TRect();
    auto container = std::make_unique<TOnSlideContainer>(&noArea);
    container->SetNewChild(&layout);
    auto object = std::make_unique<FakePageObject>(ct_picture);
    object->SetBounds(TRect::FromLTRB(7, 8, 57, 48));
    container->SetContainee(std::move(object));
    EXPECT_TRUE(container->GetPagePerc() == tpercclass()) << "no page area, no fractions";
    const QByteArray bytes = SavedStreamBytes(*container);
    auto read = Empty(surface);
    LoadStreamBytes(*read, bytes);
    // With no fractions to place it by, the reading container takes the bounds stored in the
    // stream, even though it sits on another surface.
    EXPECT_EQ(read->BoundsRect(), TRect::FromLTRB(7, 8, 57, 48));
}

TEST_F(ContainerStreamTest, ContaineeMustBeAPageObject)
{
    const QByteArray bytes = SavedStreamBytes(*Written());
    // The position of the class code: behind the 4 version bytes and the component stream.
    const qsizetype codeAt = 4 + ComponentStreamBytes(*Written()).size();
    // Up to 16 these are exactly the codes that IsPageObjectCode rejects; 200 lies far outside.
    for (uint8_t code : {0, 4, 5, 6, 12, 14, 16, 200}) {
        QByteArray changed = bytes;
        changed[codeAt] = char(code);
        auto read = Empty(surface);
        try {
            LoadStreamBytes(*read, changed);
            FAIL() << int(code);
        } catch (const EReadError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Objects set as containee's must support the IContainedItem interface"))
                << int(code);
        }
        EXPECT_EQ(read->GetContainee(), nullptr);
    }
    // A page-object code the factory does not know, and a stream of another page object.
    tMyClassFactory documentOnly;
    RegisterDocumentClasses(documentOnly);
    auto unknown = Empty(surface);
    // Replaces the factory that Empty has set. Code 7 passes the page object check but is not
    // registered here, so the error comes from the factory and has a different text.
    unknown->SetClassFactory(&documentOnly);
    try {
        LoadStreamBytes(*unknown, bytes);
        FAIL();
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot construct instance of classtype 7 in ReadComponentsFromStream"));
    }
    QByteArray other = bytes;
    // The factory knows this code and makes an object for it, but the bytes that follow still
    // belong to the class of code 7, so the mismatch appears only when the object reads its own
    // stream.
    other[codeAt] = char(ct_stats2DQuads);
    auto mismatched = Empty(surface);
    try {
        LoadStreamBytes(*mismatched, other);
        FAIL();
    } catch (const EReadError &e) {
        EXPECT_THAT(e.Message().toStdString(), HasSubstr("class \"TFakeForm9\" but found class \"TFakeForm7\""));
    }
    // The object had already been made when the read failed; it must not stay behind in the
    // container.
    EXPECT_EQ(mismatched->GetContainee(), nullptr);
}
