/*
 * Checks how identifiers are numbered and stored: a manager hands out numbers from 1 upward, and a
 * list keeps identifiers by position. Both are saved as 32-bit little-endian integers led by the
 * value 2, compared byte for byte before the same buffer is rewound and loaded. Input that does
 * not hold what its count promises must raise and leave the list as it was.
 */
#include "foundation/internal_ids.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
QByteArray Int32s(std::initializer_list<int32_t> values)
{
    QByteArray out;
    for (int32_t v : values) {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        out.append(b, 4);
    }
    return out;
}
} // namespace

TEST(InternalIdManager, IssuesFromOneAndContinuesAfterLoad)
{
    tInternalIdManager m;
    EXPECT_EQ(m.NextID(), 1);
    EXPECT_EQ(m.NextID(), 2);
    EXPECT_EQ(m.NextID(), 3);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    tInternalIdManager saved;
    saved.SetCounter(17);
    saved.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), Int32s({2, 17}));

    buffer.seek(0);
    m.LoadFromStream(buffer);
    // The stream holds the last number issued, not the next one, so 17 gives 18 and the manager's
    // own count of 3 is dropped.
    EXPECT_EQ(m.NextID(), 18);

    tInternalIdManager copy;
    copy.Assign(m);
    EXPECT_EQ(copy.NextID(), 19);
}

TEST(InternalIDList, StreamOfThreeIdentifiersIsTwentyBytes)
{
    tInternalIDList list;
    list.AddID(5);
    list.AddID(9);
    list.AddID(-1);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    list.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), Int32s({2, 3, 5, 9, -1}));
    EXPECT_EQ(buffer.data().size(), 20);

    tInternalIDList loaded;
    // Loading has to replace this entry; appending would leave four identifiers.
    loaded.AddID(77);
    buffer.seek(0);
    loaded.LoadFromStream(buffer);
    EXPECT_EQ(loaded, list);
    EXPECT_EQ(loaded.IndexOfID(9), 1);
    EXPECT_EQ(loaded.IndexOfID(4), -1);
    loaded.PutID(1, 10);
    EXPECT_EQ(loaded.GetID(1), 10);
}

TEST(InternalIDList, CountBeyondTheDataIsRefusedAndTheListKept)
{
    // In turn: three promised but two present, a negative count, a huge count, no count, and a cut
    // first integer.
    const QByteArray cases[] = {Int32s({2, 3, 5, 9}), Int32s({2, -1}), Int32s({2, 0x7FFFFFFF}), Int32s({2}),
                                QByteArray("\x02\x00", 2)};
    for (const QByteArray &bytes : cases) {
        tInternalIDList list;
        list.AddID(42);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(list.LoadFromStream(buffer), Exception) << bytes.toHex().toStdString();
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.GetID(0), 42);
    }
}
