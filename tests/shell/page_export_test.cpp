// Pages written as picture files: each kind decodes at the page's size, and the metafile
// read back by an independent reader shows the page.

#include "shell/page_export.h"

#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"
#include "support/emf_readback.h"
#include "support/image_compare.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QSize kPage(320, 240);

QPicture PagePicture()
{
    QPicture picture;
    // The bounding rectangle is what fixes the exported size; the shapes lie inside it.
    picture.setBoundingRect(QRect(QPoint(0, 0), kPage));
    QPainter p(&picture);
    p.fillRect(QRect(QPoint(0, 0), kPage), Qt::white);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(30, 90, 200));
    p.drawRect(20, 20, 120, 80);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRect(170, 40, 110, 150));
    p.drawLine(10, 220, 300, 200);
    // The recording must be finished before the picture is returned.
    p.end();
    return picture;
}

// The page drawn directly; a reader of metafiles smooths its edges.
QImage Drawn(const QPicture &picture, bool smooth = false)
{
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.drawPicture(0, 0, picture);
    return image;
}

// EXPECT is used because ASSERT cannot return from a function with a result. A file that fails to
// open gives an empty array, on which the callers' checks fail as well.
QByteArray ReadAll(const QString &name)
{
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

TEST(PageExport, JpegAndBitmapDecodeAtThePageSize)
{
    QTemporaryDir dir;
    const QPicture page = PagePicture();
    const QString jpeg = dir.filePath(QStringLiteral("page.jpg"));
    const QString bmp = dir.filePath(QStringLiteral("page.bmp"));
    // The last argument picks the kind: 1 metafile, 2 JPEG, 3 bitmap.
    ExportPagePicture(page, jpeg, 2);
    ExportPagePicture(page, bmp, 3);
    const QImage fromJpeg = DecodeJpeg(ReadAll(jpeg));
    EXPECT_EQ(fromJpeg.size(), kPage);
    QImage fromBmp;
    ASSERT_TRUE(fromBmp.loadFromData(ReadAll(bmp), "BMP"));
    EXPECT_EQ(fromBmp.size(), kPage);
    // Both pictures are brought to the same pixel format before they are compared.
    EXPECT_TRUE(MatchesWithinRenderingTolerance(fromBmp.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                                Drawn(page), QStringLiteral("page_export_bmp")));
    // JPEG at its default quality stays close to the page.
    EXPECT_LT(DifferentPixels(fromJpeg.convertToFormat(QImage::Format_ARGB32_Premultiplied), Drawn(page), 60),
              kPage.width() * kPage.height() / 50);
}

TEST(PageExport, MetafileReadsBackAsThePage)
{
    QTemporaryDir dir;
    const QPicture page = PagePicture();
    const QString emf = dir.filePath(QStringLiteral("page.emf"));
    ExportPagePicture(page, emf, 1);
    const QByteArray bytes = ReadAll(emf);
    // Makes sure that the bytes read next exist; the metafile signature sits at byte 40 of the
    // header.
    ASSERT_GT(bytes.size(), 88);
    EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
    EXPECT_TRUE(MatchesWithinRenderingTolerance(DrawEmfThroughSvg(bytes, kPage), Drawn(page, true),
                                                QStringLiteral("page_export_emf")));
}

TEST(PageExport, FailureLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("page.bmp"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    // Closed so that the text is on disk and no open handle gets in the way of the export.
    old.close();
    // A picture too wide for a bitmap fails before anything is written.
    QPicture huge;
    // Nothing is drawn; the rectangle alone states the size.
    huge.setBoundingRect(QRect(0, 0, 100000000, 2));
    EXPECT_THROW(ExportPagePicture(huge, target, 3), Exception);
    EXPECT_EQ(ReadAll(target), QByteArray("previous"));
    // Hidden files are listed too, so a temporary file left by the failed export would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.bmp")});
}

} // namespace
