// The layout document's object list streams and the reading of page containers.

#include "layout_document_fixture.h"

#include "support/qt_gtest_printers.h"

#include <QBuffer>

namespace
{
// Sends objects through memory with the document's own stream methods, so a test can inspect or
// damage the bytes between writing and reading.
class Streams : public LayoutDocumentFixture
{
protected:
    QByteArray Write(const QList<IStreamAble *> &objects, TStreamClassTypeArr *types = nullptr)
    {
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        doc->WriteComponentsToStream(b, objects, types);
        return bytes;
    }
    TObjectList Read(const QByteArray &bytes)
    {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        b.seek(bytes.size()); // reading starts from the start whatever the position
        return doc->ReadComponentsFromStream(b);
    }
};

TEST_F(Streams, TablesTravelAfterEveryOtherObjectAndPastedOnesGetNewIdentifiers)
{
    TOnSlideContainer &plot = Add(std::make_unique<Fake1DPlot>(), TRect::FromLTRB(20, 30, 220, 180));
    TOnSlideContainer &table = Add(std::make_unique<FakeStatsTable>(ct_Stats1D), TRect::FromLTRB(20, 200, 220, 260));
    TStreamClassTypeArr types;
    // The table is passed first on purpose: the plot must still come out first when the stream is
    // read.
    const QByteArray bytes = Write({&table, &plot}, &types);
    EXPECT_EQ(types.size(), 2);

    doc->addnewslide(nullptr, nullptr, true);
    // Taken after the page was added, so that an identifier used by the page cannot shift the
    // expected before + 1 and before + 2.
    const int32_t before = doc->GetInternalIdManager()->Counter();
    TObjectList read = Read(bytes);
    ASSERT_EQ(read.size(), 2u);
    auto *first = dynamic_cast<TOnSlideContainer *>(read[0].get());
    auto *second = dynamic_cast<TOnSlideContainer *>(read[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Containee()->GetClassCode(), ct_Plot1dFcs);
    EXPECT_EQ(second->Containee()->GetClassCode(), ct_Stats1D);
    // Pasted: onto the current page, shown, selected, with identifiers of this layout.
    EXPECT_EQ(first->ParentSlideID(), Page(1).GetInternalID());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(first->GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(first->GetInternalID(), before + 1);
    EXPECT_EQ(second->GetInternalID(), before + 2);
    // Placed from their fractions of the page, as on the page they came from.
    EXPECT_EQ(first->BoundsRect().Width(), 200);
    // Ownership passes from the list to the document. The casts were checked above, and the two
    // originals plus these two make the four containers counted below.
    for (auto &object : read)
        doc->AdoptContainer(std::unique_ptr<TOnSlideContainer>(static_cast<TOnSlideContainer *>(object.release())));
    EXPECT_EQ(doc->Containers().size(), 4u);
}

TEST_F(Streams, ContainerReadFromALayoutGoesToItsOwnPage)
{
    doc->addnewslide(nullptr, nullptr, true);
    TOnSlideContainer &onFirst = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(40, 40, 90, 90),
                                     &Page(0));
    onFirst.UpdatePagePerc();
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        onFirst.SaveToStream(b);
    }
    struct
    {
        int32_t current;
        bool visible;
    } const cases[] = {{0, true}, {1, false}};
    for (const auto &c : cases) {
        // GoToPage counts from 1 while the cases count from 0: case 1 asks for page 2, and the
        // container, still belonging to the first page, must be hidden.
        doc->GoToPage(c.current + 1);
        TOnSlideContainer read(doc.get());
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        doc->ReadPageContainer(read, b, false);
        EXPECT_EQ(read.ParentSlideID(), Page(0).GetInternalID()) << c.current;
        EXPECT_EQ(read.IsVisible(), c.visible) << c.current;
        // The identifier is the stored one here, whereas pasted objects get new ones.
        EXPECT_EQ(read.GetInternalID(), onFirst.GetInternalID()) << c.current;
        // The container is a local of this pass, so it leaves the page before it is destroyed.
        read.SetParentSlide(nullptr);
    }
}

TEST_F(Streams, DamagedStreamsAreRefusedWithTheirMessages)
{
    TOnSlideContainer &box = Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(0, 0, 30, 30));
    QByteArray bytes = Write({&box});
    // Gives the text of the exception, or an empty string when reading raised nothing.
    const auto message = [&](const QByteArray &damaged) {
        try {
            Read(damaged);
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    QByteArray zero = bytes;
    // The class type of the first object starts at offset 4, after the count, so a zero there
    // reads as ct_none.
    zero[4] = 0;
    EXPECT_EQ(message(zero), QStringLiteral("cannot construct instance of classtype ct_none in ReadComponentsFromStream"));
    // Cutting the tail leaves the count and class type whole, so the failure comes while the
    // container itself is read.
    EXPECT_TRUE(message(bytes.left(bytes.size() - 3)).startsWith(QStringLiteral("Unable to read container ")));
    QByteArray count = bytes;
    // The count no longer matches the single object that follows; some message is required, but
    // its wording is left open.
    count[0] = char(0xFF);
    EXPECT_FALSE(message(count).isEmpty());
    // What was read before the failure is gone, the page keeps only its own container.
    EXPECT_EQ(Page(0).GetControlCount(), 1);
}
} // namespace
