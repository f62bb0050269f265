/*
 * Checks that a list of recorded pictures survives saving, loading and assignment. Pictures are
 * built by painting one rectangle, and they are compared by drawing them onto equal white images,
 * so the tests judge the visible result and not the recorded bytes. A stream cut at any point must
 * raise EReadError.
 */
#include "foundation/metafile_list.h"

#include "platform/streaming/component_stream.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<QPicture> PictureOfRect(const QRect &r, QColor colour)
{
    auto picture = std::make_unique<QPicture>();
    QPainter painter(picture.get());
    painter.fillRect(r, colour);
    painter.end();
    return picture;
}

QImage Render(const QPicture &picture)
{
    // A new QImage has undefined pixels; without the fill two renderings of the same picture could
    // differ.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

TEST(MetafileList, StreamRoundTripKeepsEveryPicture)
{
    tMetaFileList list;
    list.AddMetafile(PictureOfRect(QRect(0, 0, 10, 10), Qt::red));
    list.AddMetafile(std::make_unique<QPicture>()); // an empty picture survives as well
    list.AddMetafile(PictureOfRect(QRect(5, 5, 20, 20), Qt::blue));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    list.SaveToStream(buffer);
    // The header is the value 2 followed by the picture count 3, each as four little-endian bytes.
    EXPECT_EQ(buffer.data().left(8).toHex(), QByteArray("0200000003000000"));

    buffer.seek(0);
    tMetaFileList loaded;
    // This picture has to be gone after loading, or the count would be 4.
    loaded.AddMetafile(PictureOfRect(QRect(0, 0, 1, 1), Qt::black));
    loaded.LoadFromStream(buffer);
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(Render(*loaded.GetMetafile(0)), Render(*list.GetMetafile(0)));
    EXPECT_TRUE(loaded.GetMetafile(1)->isNull());
    // The blue rectangle covers 5 to 24 in both directions, while the red one ends at 9, so this
    // pixel tells the two apart.
    EXPECT_EQ(Render(*loaded.GetMetafile(2)).pixelColor(10, 10), QColor(Qt::blue));
}

TEST(MetafileList, TruncatedStreamRaises)
{
    tMetaFileList list;
    list.AddMetafile(PictureOfRect(QRect(0, 0, 10, 10), Qt::red));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    list.SaveToStream(buffer);
    const QByteArray whole = buffer.data();
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        QBuffer part;
        part.setData(whole.left(cut));
        part.open(QIODevice::ReadOnly);
        tMetaFileList loaded;
        EXPECT_THROW(loaded.LoadFromStream(part), EReadError) << cut;
    }
}

TEST(MetafileList, AssignCopiesThePictures)
{
    tMetaFileList source, target;
    source.AddMetafile(PictureOfRect(QRect(0, 0, 10, 10), Qt::red));
    // The target starts with more pictures than the source, so leftovers would show in the count.
    target.AddMetafile(std::make_unique<QPicture>());
    target.AddMetafile(std::make_unique<QPicture>());
    target.Assign(source);
    ASSERT_EQ(target.Count(), 1);
    // Different pointers show that the target owns copies of its own.
    EXPECT_NE(target.GetMetafile(0), source.GetMetafile(0));
    EXPECT_EQ(Render(*target.GetMetafile(0)), Render(*source.GetMetafile(0)));
}

} // namespace
