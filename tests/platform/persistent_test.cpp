/*
 * Writes objects to component streams, reads them back, and checks both the restored values and
 * the bytes. Reading goes two ways: through a class registry, which creates the object from the
 * class name in the stream, or into an object that exists already and whose class name has to
 * match. After a read, the object's loadInfo tells which extras were present and which names were
 * skipped. Data that cannot be read is expected to raise EReadError or EClassNotFound, not to give
 * a partly filled object.
 */
#include "platform/streaming/persistent.h"
#include "platform/streaming/raw_io.h"

#include "stream_test_classes.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>

using namespace streamtest;

TEST(PersistentStream, EveryKindOfPropertyRoundTrips)
{
    TSample original;
    original.Fill();
    const QByteArray bytes = ComponentStreamBytes(original);
    // A whole stream opens with this signature. WriteComponent alone does not write it, as the
    // byte layout test shows.
    ASSERT_TRUE(bytes.startsWith("TPF0"));

    const TClassRegistry classes = SampleClasses();
    std::unique_ptr<IStreamPersistent> read = ReadComponentStream(bytes, classes);
    // The cast gives null for any other class, and the assertion then stops the test before copy
    // is used.
    auto *copy = dynamic_cast<TSample *>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->SameAs(original));
    EXPECT_EQ(copy->objectName, QStringLiteral("Sample1"));
    // Written again, the copy gives the same bytes.
    EXPECT_EQ(ComponentStreamBytes(*copy), bytes);
}

TEST(PersistentStream, ExtrasAreReportedAndANameWithoutValueReadsNothing)
{
    TSample original;
    original.Fill();
    const TClassRegistry classes = SampleClasses();
    auto copy = ReadComponentStream(ComponentStreamBytes(original), classes);
    auto *sample = static_cast<TSample *>(copy.get());
    // Comparing lists checks the order of the names as well as their presence.
    EXPECT_EQ(sample->loadInfo.extrasPresent,
              (QStringList{QStringLiteral("PtsArray"), QStringLiteral("strpts"), QStringLiteral("Link"),
                           QStringLiteral("GateBitProp"), QStringLiteral("MyItems")}));
    EXPECT_TRUE(sample->loadInfo.skipped.isEmpty());
    EXPECT_EQ(sample->strptsCalls, 1);
    EXPECT_TRUE(sample->loadedCalled);
    // The owned object got its own report, before its owner.
    EXPECT_EQ(sample->options.loadInfo.extrasPresent, QStringList{QStringLiteral("ColorGrad")});
    EXPECT_TRUE(sample->options.loadedBeforeOwner);

    // Without data the extra is not written and not reported.
    TSample bare;
    bare.hasLink = false;
    auto bareCopy = ReadComponentStream(ComponentStreamBytes(bare), classes);
    EXPECT_FALSE(static_cast<TSample *>(bareCopy.get())->loadInfo.HasExtra(QStringLiteral("Link")));
    // Leaving out one extra must not affect another: strpts is still reported, although this
    // object was never filled.
    EXPECT_TRUE(static_cast<TSample *>(bareCopy.get())->loadInfo.HasExtra(QStringLiteral("strpts")));
}

// The exact bytes of a small object: files written today must open in every later version.
TEST(PersistentStream, ByteLayoutOfASmallObject)
{
    TItem item;
    item.width = 3;
    item.label = QStringLiteral("a");
    item.curRefCount = 2;
    QByteArray bytes;
    {
        // The block ends the writer before the bytes are compared, so the result does not depend
        // on when it hands over its data.
        TWriter w(bytes);
        WriteComponent(w, item);
    }
    QByteArray expected;
    // A name is preceded by its length, here 5, which makes 6 bytes. The sizes are passed because
    // some of these literals hold zero bytes, where a constructor without a size would stop.
    expected += QByteArray("\x05TItem", 6);           // class name
    expected += QByteArray("\x00", 1);                // empty object name
    expected += QByteArray("\x05Width\x02\x03", 8);   // published Width = 3 (vaInt8)
    // The literal is split because a hex escape takes every hex digit that follows: "\x01a" would
    // be the single byte 1A, not 01 and the letter a.
    expected += QByteArray("\x05Label\x06\x01" "a", 9); // published Label = "a" (vaString)
    // The split is needed here as well, since the C of the name is a hex digit. The size is 1
    // length byte, 11 letters and 4 bytes of value, 16 in all.
    expected += QByteArray("\x0B" "CurRefCount\x01\x02\x02\x00", 16); // extra: list frame, int 2, end
    expected += QByteArray("\x00\x00", 2);            // end of properties, end of children
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST(PersistentStream, UnknownPropertiesAreSkipped)
{
    // A newer version of the class writes more than this one knows.
    TNewerItem newer;
    const QByteArray bytes = ComponentStreamBytes(newer);

    TClassRegistry classes;
    // The newer object has to be written under the name TItem, as the registry knows no other.
    classes.Register<TItem>(QStringLiteral("TItem"));
    auto read = ReadComponentStream(bytes, classes);
    auto *item = static_cast<TItem *>(read.get());
    EXPECT_EQ(item->width, 7);
    // This value stands behind unknown data, so it is right only if skipping consumed exactly the
    // bytes of the unknown values.
    EXPECT_EQ(item->label, QStringLiteral("after unknown"));
    EXPECT_EQ(item->curRefCount, 5);
    // Unknown properties and unknown extras end up in the same list, and a dotted name is reported
    // whole.
    EXPECT_EQ(item->loadInfo.skipped,
              (QStringList{QStringLiteral("NewNumber"), QStringLiteral("NewList"), QStringLiteral("Owned.Field"),
                           QStringLiteral("NewItems"), QStringLiteral("NewExtra"), QStringLiteral("NewBlob")}));
    EXPECT_EQ(item->loadInfo.extrasPresent, QStringList{QStringLiteral("CurRefCount")});
}

TEST(PersistentStream, AnExtraReaderThatReadsLessLeavesTheRestSkipped)
{
    // TNewerItem writes "CurRefCount" as two values; TItem reads one.
    TNewerItem newer;
    TClassRegistry classes;
    classes.Register<TItem>(QStringLiteral("TItem"));
    // Finishing without an exception shows that the unread second value was passed over and not
    // taken for the next name.
    auto read = ReadComponentStream(ComponentStreamBytes(newer), classes);
    EXPECT_EQ(static_cast<TItem *>(read.get())->curRefCount, 5);
}

TEST(PersistentStream, AnExtraReaderThatReadsTooMuchFails)
{
    TItem item;
    QByteArray bytes = ComponentStreamBytes(item);
    TGreedyItem greedy;
    // QBuffer works directly on the array it is given, so bytes must outlive device.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // Reading past the extra's own values has to be an error, because the data that follows would
    // otherwise be read from the wrong place.
    EXPECT_THROW(ReadComponentStreamInto(device, greedy), EReadError);
}

TEST(PersistentStream, AClassOutsideTheRegistryIsRefusedByName)
{
    TSample sample;
    sample.Fill();
    const QByteArray bytes = ComponentStreamBytes(sample);

    TClassRegistry onlyItems;
    onlyItems.Register<TItem>(QStringLiteral("TItem"));
    // FAIL makes a read that succeeds a failure too, and the message has to quote the class that
    // was refused.
    try {
        ReadComponentStream(bytes, onlyItems);
        FAIL() << "no exception";
    } catch (const EClassNotFound &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("\"TSample\""))) << e.what();
    }

    // A nested component inside an extra property is checked against the registry its
    // reader uses: "Link" reads through one that holds TLink only.
    TSample foreign;
    foreign.Fill();
    // Only the name of the nested object changes. TSample itself is still found, so the refusal
    // comes from the inner read.
    foreign.link.className = QStringLiteral("TForeignLink");
    try {
        ReadComponentStream(ComponentStreamBytes(foreign), SampleClasses());
        FAIL() << "no exception";
    } catch (const EClassNotFound &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("\"TForeignLink\""))) << e.what();
    }
}

TEST(PersistentStream, ReadingIntoAnObjectChecksTheClassName)
{
    TItem item;
    QByteArray bytes = ComponentStreamBytes(item);
    TSample sample;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        ReadComponentStreamInto(device, sample);
        FAIL() << "no exception";
    } catch (const EReadError &e) {
        // The message quotes the name found in the stream, not the class of the object that was to
        // be filled.
        EXPECT_TRUE(e.Message().contains(QLatin1String("\"TItem\""))) << e.what();
    }
}

TEST(PersistentStream, ChildrenAreCreatedThroughTheRegistry)
{
    TFolder root;
    root.objectName = QStringLiteral("root");
    // AddFolder returns the new child, so the chained call puts a1 below a, while b goes below the
    // root.
    root.AddFolder(QStringLiteral("a"))->AddFolder(QStringLiteral("a1"));
    root.AddFolder(QStringLiteral("b"));
    const QByteArray bytes = ComponentStreamBytes(root);

    TClassRegistry classes;
    classes.Register<TFolder>(QStringLiteral("TFolder"));
    auto read = ReadComponentStream(bytes, classes);
    auto *copy = static_cast<TFolder *>(read.get());
    EXPECT_EQ(copy->Describe(), QStringLiteral("root(a(a1),b)"));

    // Reading children needs a registry; without one the stream is refused, not truncated.
    TFolder into;
    QByteArray copyBytes = bytes;
    QBuffer device(&copyBytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadComponentStreamInto(device, into), EReadError);
    // A class that holds no children refuses one.
    QByteArray wrong = bytes;
    // Both names have seven characters, so the length bytes in front of them stay right. The new
    // name creates a TItem, which then meets the children of a folder.
    wrong.replace("TFolder", "TItemX_");
    TClassRegistry items;
    items.Register<TItem>(QStringLiteral("TItemX_"));
    EXPECT_THROW(ReadComponentStream(wrong, items), EReadError);
}

TEST(PersistentStream, ObjectStreamFramedByRawNumbersReadsBack)
{
    // The common shape of an object's own stream: Int32 version, component stream, more data.
    TSample sample;
    sample.Fill();
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    WriteRawInt32(device, 2);
    WriteComponentStream(device, sample);
    WriteRawUInt8(device, 12);
    // Writing leaves the position at the end, so the device is rewound before the parts are read
    // in the order they were written.
    device.seek(0);
    EXPECT_EQ(ReadRawInt32(device), 2);
    TSample copy;
    const TClassRegistry classes = SampleClasses();
    ReadComponentStreamInto(device, copy, &classes);
    EXPECT_TRUE(copy.SameAs(sample));
    // The component reader must stop exactly behind its own data; if it read ahead, this byte
    // would be lost to the caller.
    EXPECT_EQ(ReadRawUInt8(device), 12);
    EXPECT_TRUE(device.atEnd());
}

TEST(ClassRegistry, ListsItsClassesAndCreatesOnlyThose)
{
    TClassRegistry classes = SampleClasses();
    EXPECT_TRUE(classes.Contains(QStringLiteral("TSample")));
    // Class names are compared with regard to case.
    EXPECT_FALSE(classes.Contains(QStringLiteral("tsample")));
    EXPECT_EQ(classes.ClassNames(), (QStringList{QStringLiteral("TItem"), QStringLiteral("TLink"), QStringLiteral("TSample")}));
    EXPECT_EQ(classes.Create(QStringLiteral("TItem"))->ClassName(), QStringLiteral("TItem"));
    EXPECT_THROW(classes.Create(QStringLiteral("TOther")), EClassNotFound);
    classes.Register(QStringLiteral("TBroken"), [] { return std::unique_ptr<IStreamPersistent>(); });
    // A factory that returns null is reported as a read error, so Create does not hand a null
    // pointer to its caller.
    EXPECT_THROW(classes.Create(QStringLiteral("TBroken")), EReadError);
}

namespace {

// Claims "Width" but reads nothing of its value.
class TForgetfulItem : public TItem
{
public:
    // Returning true tells the stream reader that the name was handled. For Width the || stops
    // before the base class is asked, so the value is still unread in the stream.
    bool ReadProperty(const QString &name, TReader &r) override
    {
        return name == QLatin1String("Width") || TItem::ReadProperty(name, r);
    }
};

} // namespace

TEST(PersistentStream, APropertyTakenButNotReadIsSkipped)
{
    TItem item;
    // 1000 does not fit the one-byte form that the layout test shows for 3, so more than one byte
    // of value has to be skipped.
    item.width = 1000;
    item.label = QStringLiteral("kept");
    item.curRefCount = 4;
    QByteArray bytes = ComponentStreamBytes(item);
    TForgetfulItem forgetful;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(device, forgetful);
    EXPECT_EQ(forgetful.width, 0);
    // The label and the count are written after the width, so their values prove that reading went
    // on at the right place.
    EXPECT_EQ(forgetful.label, QStringLiteral("kept"));
    EXPECT_EQ(forgetful.curRefCount, 4);
}

TEST(PersistentStream, AWriterOnAByteArrayAppends)
{
    QByteArray bytes("head");
    TItem item;
    {
        TWriter w(bytes);
        WriteComponent(w, item);
    }
    ASSERT_TRUE(bytes.startsWith("head"));
    // "head" is 4 bytes long, so the rest is the component alone. It has no signature, which is
    // why it is read with ReadComponentInto.
    TReader r(bytes.mid(4));
    TItem copy;
    ReadComponentInto(r, copy);
    EXPECT_TRUE(r.AtEnd());
}
