// The object list stream: order, round trips, and refused input.

#include "analysis/gates/gate.h"
#include "analysis/gates/marker.h"
#include "analysis/gates/quad.h"
#include "document_fixture.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Works on lists held in memory: Write turns objects into bytes, Read turns bytes back into
// objects, and Refusal runs Read for the message of its failure. The layout the tests rely on is a
// four-byte count, then for each element one byte of class code followed by the element's own
// stream.
class ObjectListTest : public DocumentFixture
{
protected:
    // When types is given, it is filled with the class code of each element; the tests compare it
    // with the codes they expect.
    QByteArray Write(const QList<IStreamAble *> &objects, TStreamClassTypeArr *types = nullptr)
    {
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        WriteObjectList(b, objects, factory, types);
        return bytes;
    }

    // The buffer is gone when this returns, so the objects in the list cannot lean on the stream
    // they came from.
    TObjectList Read(const QByteArray &bytes)
    {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        return ReadObjectList(b, Context());
    }

    // The message of a refused list.
    QString Refusal(const QByteArray &bytes)
    {
        // Only Exception is caught, so an error of another type escapes and fails the test. A list
        // that reads without error gives "(read)", which matches none of the expected messages.
        try {
            Read(bytes);
        } catch (const Exception &e) {
            return e.Message();
        }
        return QStringLiteral("(read)");
    }

    // The bytes are in the machine's own memory order. QByteArray copies them, so the address of
    // the parameter need not outlast the call.
    static QByteArray Int32(qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); }

    // Casts across from the stream interface to the container interface. The reference form throws
    // std::bad_cast for an object that is no container, and the container must hold something, as
    // the containee is used without a check.
    static uint8_t HeldCode(IStreamAble &object)
    {
        return dynamic_cast<IContainer &>(object).GetContainee()->GetClassCode();
    }
};

TEST_F(ObjectListTest, TablesComeLastWrittenInEitherOrder)
{
    auto plot = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 100, 100), 1);
    auto table = PageContainer(ct_Stats1D, TRect::FromLTRB(0, 200, 100, 300), 2);
    auto picture = PageContainer(ct_picture, TRect::FromLTRB(200, 0, 300, 100), 3);
    // In both orders the picture comes after the table, so the table has to move back by at least
    // one place to end up last.
    for (const QList<IStreamAble *> &order : {QList<IStreamAble *>{table.get(), plot.get(), picture.get()},
                                              QList<IStreamAble *>{plot.get(), table.get(), picture.get()}}) {
        TStreamClassTypeArr types;
        const QByteArray bytes = Write(order, &types);
        // The codes are those of the outer containers, three times the same, so they cannot tell
        // where the table went. That is why the checks below look at the held object.
        EXPECT_EQ(types, (TStreamClassTypeArr{ct_SlideContainer, ct_SlideContainer, ct_SlideContainer}));
        EXPECT_EQ(bytes.left(4), Int32(3)) << "the count, no version before it";
        const TObjectList read = Read(bytes);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(HeldCode(*read[2]), ct_Stats1D) << "the table last";
        // The order of the two other containers is left open here; neither may be the table.
        EXPECT_NE(HeldCode(*read[0]), ct_Stats1D);
        EXPECT_NE(HeldCode(*read[1]), ct_Stats1D);
    }
}

TEST_F(ObjectListTest, TablesAreHeldBackWhenReadFirst)
{
    // A list written by hand with the table first still gives it last.
    auto plot = PageContainer(ct_Plot2dFcs, TRect::FromLTRB(0, 0, 100, 100), 1);
    auto table = PageContainer(ct_stats2DRegion, TRect::FromLTRB(0, 200, 100, 300), 2);
    QByteArray bytes = Int32(2);
    for (TOnSlideContainer *c : {table.get(), plot.get()}) {
        QBuffer b(&bytes);
        // Append continues at the end of bytes. A buffer opened with WriteOnly alone would start
        // at position 0 and overwrite the count.
        b.open(QIODevice::Append);
        // The class code goes in front of the container's own stream, as SaveToStream does not
        // write it in this layout.
        WriteRawUInt8(b, ct_SlideContainer);
        c->SaveToStream(b);
    }
    const TObjectList read = Read(bytes);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(HeldCode(*read[0]), ct_Plot2dFcs);
    EXPECT_EQ(HeldCode(*read[1]), ct_stats2DRegion);
}

TEST_F(ObjectListTest, EveryKindRoundTrips)
{
    auto page = PageContainer(ct_FcsRichEditCoreForm, TRect::FromLTRB(10, 10, 60, 40), 5);
    auto plotContainer = std::make_unique<TImageCoreObject>(&surface);
    plotContainer->SetNewChild(&layout);
    plotContainer->SetContainee(std::make_unique<FakePageObject>(ct_Plot1DFcsRichCoreForm));
    Tmarkerv2 marker;
    marker.resolution = 256;
    marker.high = 100;
    marker.MarkerName = QStringLiteral("M1");
    Tquad quad;
    quad.LinkTo = 77;
    Tgate gate;
    gate.number = 3;
    gate.name = QStringLiteral("R3");

    TStreamClassTypeArr types;
    const QByteArray bytes = Write({page.get(), plotContainer.get(), &marker, &quad, &gate}, &types);
    EXPECT_EQ(types, (TStreamClassTypeArr{ct_SlideContainer, ct_ImageCoreObject, ct_marker, ct_quad, ct_gate}));
    const TObjectList read = Read(bytes);
    ASSERT_EQ(read.size(), 5u);
    // The positions in read and types line up because nothing in this list is held back to the
    // end, unlike the tables in the tests above.
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(factory.GetClassCode(*read[i]), types[qsizetype(i)]) << i;
    auto &readPage = dynamic_cast<TOnSlideContainer &>(*read[0]);
    EXPECT_EQ(readPage.BoundsRect(), TRect::FromLTRB(10, 10, 60, 40));
    EXPECT_FALSE(readPage.IsVisible()) << "read hidden; the document places it";
    // The layout is an object of this test and cannot come out of the bytes, so reading has to
    // attach it again.
    EXPECT_EQ(readPage.GetNewChild(), &layout);
    EXPECT_EQ(HeldCode(*read[1]), ct_Plot1DFcsRichCoreForm);
    EXPECT_EQ(dynamic_cast<Tmarkerv2 &>(*read[2]).MarkerName, QStringLiteral("M1"));
    EXPECT_EQ(dynamic_cast<Tquad &>(*read[3]).LinkTo, 77);
    EXPECT_EQ(dynamic_cast<Tgate &>(*read[4]).name, QStringLiteral("R3"));

    // An empty list is the count alone: four zero bytes and no element after them.
    EXPECT_EQ(Read(Int32(0)).size(), 0u);
}

TEST_F(ObjectListTest, PageContainersGoThroughTheContextsReader)
{
    auto page = PageContainer(ct_picture, TRect::FromLTRB(0, 0, 10, 10));
    const QByteArray bytes = Write({page.get()});
    tObjectStreamContext context = Context();
    int calls = 0;
    // Stands in for the context's reader and passes the work on with the same stream, so the
    // element is still consumed and the list still reads. The counter then shows that the
    // container took this route exactly once.
    context.readPageContainer = [&](TOnSlideContainer &container, QIODevice &stream, bool pasted) {
        ++calls;
        EXPECT_TRUE(pasted);
        ReadPageContainerStream(container, stream, pasted, &layout, &surface);
    };
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadObjectList(b, context).size(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(ObjectListTest, RefusedLists)
{
    auto page = PageContainer(ct_Plot1dFcs, TRect::FromLTRB(0, 0, 10, 10));
    const QByteArray good = Write({page.get()});
    // Skips the four bytes of the count and the one byte of the class code.
    const QByteArray element = good.mid(5); // the container stream
    // The same container stream under the code of a plot container: its class name is wrong.
    QByteArray wrongClass = Int32(1) + QByteArray(1, char(ct_ImageCoreObject)) + element;
    // A page container holding a marker.
    QByteArray holdsMarker = good;
    // Overwrites the class code of the held object: 5 bytes for count and outer code, 4 more, then
    // the length of the component stream lead to it. The rest stays intact, so the refusal is
    // about the kind of object held.
    holdsMarker[5 + 4 + ComponentStreamBytes(*page).size()] = char(ct_marker);

    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *message;
    };
    // Codes 0 and 255 have no data after them, so the code must be judged before the element is
    // read; code 16 has a full element after it, so missing data is not the reason. The count of 5
    // is compared with the bytes left: three bytes cannot hold five elements that take at least a
    // code byte each. The last case has a readable first element, so one good object does not save
    // the list.
    const Case cases[] = {
        {"code 0", Int32(1) + QByteArray(1, '\0'), "cannot construct instance of classtype ct_none in ReadComponentsFromStream"},
        {"code 16", Int32(1) + QByteArray(1, '\x10') + element, "cannot construct instance of classtype 16 in ReadComponentsFromStream"},
        {"code 255", Int32(1) + QByteArray(1, '\xff'), "cannot construct instance of classtype 255 in ReadComponentsFromStream"},
        {"wrong class", wrongClass, "expected an object of class \"TImageCoreObject\" but found class \"TOnSlideContainer\""},
        {"count beyond the data", Int32(5) + good.mid(4, 3), "Error reading the stream: count 5 exceeds the 3 bytes left"},
        {"negative count", Int32(-1), "Error reading the stream: negative count -1"},
        {"truncated element", good.left(good.size() - 3), "Unable to read container "},
        {"a marker in a container", holdsMarker, "Unable to read container Objects set as containee's must support the IContainedItem interface"},
        {"good, then code 0", Int32(2) + good.mid(4) + QByteArray(1, '\0'), "cannot construct instance of classtype ct_none"},
    };
    for (const Case &c : cases)
        EXPECT_THAT(Refusal(c.bytes).toStdString(), HasSubstr(c.message)) << c.what;

    // The altered lists are built from this one, so its reading shows that the refusals come from
    // the alterations.
    EXPECT_EQ(Read(good).size(), 1u) << "the good list reads";
}

TEST_F(ObjectListTest, UnknownObjectsAreNotWritten)
{
    TBaseGate raster;
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // The objects must be checked before the count goes out; otherwise four bytes would already be
    // in the buffer when the exception is thrown.
    EXPECT_THROW(WriteObjectList(b, {&raster}, factory), Exception);
    EXPECT_TRUE(bytes.isEmpty()) << "nothing written";
}

TEST_F(ObjectListTest, FuzzSeedsRead)
{
    // CQ_SOURCE_DIR has to be a string literal from the build, as it is joined to the rest of the
    // path at compile time.
    const QDir folder(QStringLiteral(CQ_SOURCE_DIR "/fuzz/corpus/object_list_stream"));
    const QStringList seeds = folder.entryList(QDir::Files);
    // Without this check a missing or empty folder would let the loop run zero times and the test
    // pass.
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString &name : seeds) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_NO_THROW(Read(file.readAll())) << name.toStdString();
    }
}
