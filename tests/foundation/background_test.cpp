/*
 * Tests backgrounds, pictures and some stored components by their exact results. Drawing tests
 * paint on a grey canvas and probe single pixels at and just past the expected edges, where
 * leftover grey shows that nothing was painted. Storage tests write an object to bytes, read these
 * into a second object and compare the two. The editor of tBackround is static and so shared by
 * all backgrounds, which is why the test that installs one also removes it.
 */
#include "foundation/background.h"
#include "foundation/batch_skeleton.h"
#include "foundation/internal_ids.h"
#include "foundation/palette.h"
#include "foundation/picture_routines.h"
#include "foundation/stream_clip_container.h"
#include "platform/imaging/jpeg_codec.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr QRgb kGrey = 0xFF808080;

QImage Canvas(int w = 20, int h = 20)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kGrey);
    return image;
}

// The painter ends with this function, so the canvas may be read or replaced as soon as it
// returns.
void DrawOn(QImage &canvas, const tBackround &b, const TRect &r, int zoom = 100)
{
    QPainter painter(&canvas);
    b.Draw(painter, r, zoom);
}

// Green where x + y is even and blue where it is odd: (0, 0) is green, (1, 0) blue.
QImage Checker(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFF0000FF : 0xFF00FF00);
    return image;
}

template <class T> void RoundTrip(T &source, T &target)
{
    const QByteArray bytes = ComponentStreamBytes(source);
    QBuffer buffer;
    // Has to come before open, since QBuffer ignores setData on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(buffer, target);
}

} // namespace

TEST(Background, NewIsAllZeroUntilDefaults)
{
    tBackround b;
    EXPECT_EQ(b.Style, br_image);
    EXPECT_EQ(b.SolidColor, 0);
    EXPECT_TRUE(b.Image().IsEmpty());
    b.SetDefaults();
    EXPECT_EQ(b.Style, br_solid);
    EXPECT_EQ(b.SolidColor, 0xFFFFFF);
    EXPECT_EQ(b.Gradient, (TGradientRecord{0x0000FF, 0x00FFFF, 0}));
}

TEST(Background, SolidFillReachesOnePixelBeyond)
{
    tBackround b;
    b.SetDefaults();
    // These colours hold red in the lowest byte, the reverse of QRgb: 0x0000FF is painted as
    // 0xFFFF0000.
    b.SolidColor = 0x0000FF;
    QImage canvas = Canvas();
    // Left 2, top 2, right 5, bottom 6: the fill includes the right column and the bottom row, so
    // (5, 6) is its last pixel.
    DrawOn(canvas, b, {2, 2, 5, 6});
    EXPECT_EQ(canvas.pixel(2, 2), 0xFFFF0000);
    EXPECT_EQ(canvas.pixel(5, 6), 0xFFFF0000);
    EXPECT_EQ(canvas.pixel(6, 6), kGrey);
    EXPECT_EQ(canvas.pixel(1, 2), kGrey);

    // A rectangle of the largest width (a damaged layout) fills to its edge without overflow.
    QImage wide = Canvas();
    DrawOn(wide, b, {0, 1, std::numeric_limits<int32_t>::max(), 2});
    EXPECT_EQ(wide.pixel(0, 1), 0xFFFF0000);
    EXPECT_EQ(wide.pixel(wide.width() - 1, 2), 0xFFFF0000);
    EXPECT_EQ(wide.pixel(0, 3), kGrey);
}

TEST(Background, EmptyRectangleDrawsNothing)
{
    tBackround b;
    b.SetDefaults();
    b.Style = br_gradient;
    QImage canvas = Canvas();
    // Top equals bottom here, and left equals right in the next call. Either one makes the
    // rectangle empty, even though a gradient otherwise paints its far edge.
    DrawOn(canvas, b, {2, 5, 10, 5});
    DrawOn(canvas, b, {4, 2, 4, 10});
    EXPECT_EQ(canvas, Canvas());
}

TEST(Background, GradientOfHeightOneRunsOntoTheRowBelow)
{
    tBackround b;
    b.Style = br_gradient;
    b.Gradient = {0x000000, 0xFFFFFF, 1};
    QImage canvas = Canvas();
    // The length is 5 - 4 = 1, which gives two steps: row 4 gets the start colour and row 5, the
    // bottom edge, the end colour. Across, the lines cover columns 3 to 7.
    DrawOn(canvas, b, {3, 4, 8, 5});
    EXPECT_EQ(canvas.pixel(3, 4), 0xFF000000);
    EXPECT_EQ(canvas.pixel(7, 4), 0xFF000000);
    EXPECT_EQ(canvas.pixel(3, 5), 0xFFFFFFFF);
    EXPECT_EQ(canvas.pixel(8, 4), kGrey) << "lines end before the right edge";
    EXPECT_EQ(canvas.pixel(3, 6), kGrey);
}

TEST(Background, GradientDirectionsAndHalfToEvenSteps)
{
    // Red 0 -> 5 over L = 4: k x 5 / 4 = 0, 1.25, 2.5, 3.75, 5 -> 0, 1, 2, 4, 5 (2.5 to even).
    const int expected[] = {0, 1, 2, 4, 5};
    tBackround b;
    b.Style = br_gradient;
    b.Gradient = {0x000000, 0x000005, 0};
    QImage canvas = Canvas();
    // Direction 0 starts at the bottom edge: row 6 is k = 0 and row 2 is k = 4.
    DrawOn(canvas, b, {0, 2, 3, 6});
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(qRed(canvas.pixel(1, 6 - k)), expected[k]) << "bottom up, k=" << k;

    b.Gradient.direction = 2;
    canvas = Canvas();
    // Now the length is the width, 14 - 10 = 4, and the right edge, column 14, holds the start
    // colour.
    DrawOn(canvas, b, {10, 0, 14, 3});
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(qRed(canvas.pixel(14 - k, 1)), expected[k]) << "right to left, k=" << k;
    EXPECT_EQ(canvas.pixel(12, 3), kGrey) << "vertical lines end above the bottom edge";

    b.Gradient.direction = 3;
    canvas = Canvas();
    DrawOn(canvas, b, {10, 0, 14, 3});
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(qRed(canvas.pixel(10 + k, 1)), expected[k]) << "left to right, k=" << k;
}

TEST(Background, CentredPictureWithBandsAndOutline)
{
    tBackround b;
    b.Style = br_image;
    b.ImagePlace = ip_center;
    b.SolidColor = 0x00FF00;
    TPicture picture;
    picture.SetBitmap(Checker(4, 2));
    b.SetImage(picture);
    QImage canvas = Canvas();
    // The left edge is (12 - 8) / 2 = 2 and the top (10 - 4) / 2 = 3. The space around the picture
    // takes the solid colour, and the outline covers the outermost pixels.
    DrawOn(canvas, b, {0, 0, 12, 10}, 200); // picture 8 x 4 at (2, 3)
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF000000) << "outline";
    EXPECT_EQ(canvas.pixel(11, 9), 0xFF000000) << "outline";
    EXPECT_EQ(canvas.pixel(12, 9), kGrey);
    EXPECT_EQ(canvas.pixel(1, 1), 0xFF00FF00) << "band above";
    EXPECT_EQ(canvas.pixel(1, 4), 0xFF00FF00) << "band left";
    EXPECT_EQ(canvas.pixel(10, 4), 0xFF00FF00) << "band right";
    EXPECT_EQ(canvas.pixel(5, 8), 0xFF00FF00) << "band below";
    EXPECT_EQ(canvas.pixel(2, 3), 0xFF00FF00) << "picture's first pixel (green)";
    // (4 - 2) / 2 = 1, so this is source column 1, the blue one. The bands are green like the
    // first pixel, which makes this the probe that shows place and zoom.
    EXPECT_EQ(canvas.pixel(4, 3), 0xFF0000FF) << "picture's second pixel, zoomed twice";
}

TEST(Background, CentredEmptyPictureFillsAndOutlines)
{
    // Style is not set, because a new background starts as br_image with an empty picture.
    tBackround b;
    b.ImagePlace = ip_center;
    b.SolidColor = 0x0000FF;
    QImage canvas = Canvas();
    DrawOn(canvas, b, {0, 0, 6, 6});
    EXPECT_EQ(canvas.pixel(3, 3), 0xFFFF0000);
    EXPECT_EQ(canvas.pixel(0, 3), 0xFF000000);
    // Stretched, an empty picture draws nothing.
    b.ImagePlace = ip_stretch;
    canvas = Canvas();
    DrawOn(canvas, b, {0, 0, 6, 6});
    EXPECT_EQ(canvas, Canvas());
}

TEST(Background, DrawRestoresPenAndBrush)
{
    tBackround b;
    b.ImagePlace = ip_center;
    QImage canvas = Canvas();
    // Paints without DrawOn, as pen and brush have to be read from the same painter after Draw.
    QPainter painter(&canvas);
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::blue);
    b.Draw(painter, {0, 0, 10, 10}, 100);
    EXPECT_EQ(painter.pen(), QPen(Qt::red, 3));
    EXPECT_EQ(painter.brush(), QBrush(Qt::blue));
}

TEST(Background, AssignCopiesEverythingAndRefusesOtherClasses)
{
    tBackround source;
    source.SetDefaults();
    source.Style = br_gradient;
    source.Gradient = {1, 2, 3};
    source.ImagePlace = ip_center;
    TPicture picture;
    picture.SetBitmap(Checker(3, 3));
    source.SetImage(picture);
    tBackround target;
    // The cast passes the source as its base class, so its real class has to be found out at run
    // time.
    target.Assign(static_cast<const tIntPersistent &>(source));
    EXPECT_EQ(target, source);

    tInternalIdManager other;
    try {
        target.Assign(static_cast<const tIntPersistent &>(other));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "invalid assign to tslidebackround");
    }
    try {
        other.Assign(static_cast<const tIntPersistent &>(source));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Invalid assign to tInternalIDManager");
    }
}

TEST(Background, StreamRoundTripWithPictureAndGradient)
{
    tBackround source;
    source.SetDefaults();
    source.Style = br_gradient;
    source.ImagePlace = ip_center;
    source.Gradient = {0x112233, 0x445566, 3};
    TPicture picture;
    picture.SetJpeg(EncodeJpeg(Checker(16, 8), 90));
    source.SetImage(picture);
    const QByteArray bytes = ComponentStreamBytes(source);
    EXPECT_TRUE(bytes.contains("ColorGrad"));
    EXPECT_TRUE(bytes.contains("Image.Data"));
    // Start, end and direction are stored as three little-endian 32-bit numbers: 0x112233 becomes
    // 33 22 11 00. The length 12 is given because the bytes contain zeros, at which a plain
    // literal would end.
    EXPECT_TRUE(bytes.contains(QByteArray("\x33\x22\x11\x00\x66\x55\x44\x00\x03\x00\x00\x00", 12)));

    tBackround target;
    RoundTrip(source, target);
    EXPECT_EQ(target, source);
    EXPECT_EQ(target.Image().Width(), 16);
    // Equal bytes show that the JPEG data is kept as it was; encoding the pixels again could
    // change it.
    EXPECT_EQ(ComponentStreamBytes(target), bytes);
}

TEST(Background, ImageFileNameLoadsThePictureFirst)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("back.jpg");
    {
        QFile f(jpg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeJpeg(Checker(5, 7)));
    }
    tBackround b;
    b.SetImageFileName(jpg);
    EXPECT_EQ(b.ImageFileName(), jpg);
    EXPECT_EQ(b.Image().Height(), 7);

    const QString bad = dir.filePath("bad.jpg");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // A failed load must change neither name nor picture, so the name may be stored only after the
    // picture has loaded. The checks below still find the first file and its height of 7.
    EXPECT_THROW(b.SetImageFileName(bad), Exception);
    EXPECT_THROW(b.SetImageFileName(dir.filePath("missing.jpg")), Exception);
    EXPECT_EQ(b.ImageFileName(), jpg);
    EXPECT_EQ(b.Image().Height(), 7);
}

TEST(Background, EditGoesThroughTheInstalledEditor)
{
    tBackround b;
    b.SetDefaults();
    EXPECT_FALSE(b.Edit()) << "no editor installed";
    tBackround::SetEditor([](tBackround &copy) {
        copy.SolidColor = 0x123456;
        return false;
    });
    // Edit hands the editor a copy and takes it over when the editor returns true, so a cancelled
    // change does not reach b.
    EXPECT_FALSE(b.Edit());
    EXPECT_EQ(b.SolidColor, 0xFFFFFF) << "Cancel keeps the background";
    tBackround::SetEditor([](tBackround &copy) {
        copy.SolidColor = 0x123456;
        return true;
    });
    EXPECT_TRUE(b.Edit());
    EXPECT_EQ(b.SolidColor, 0x123456);
    tBackround::SetEditor({});
}

TEST(Picture, DamagedDataRaises)
{
    TPicture p;
    // Apart from the empty entry, each starts with a length byte and a class name. The first
    // promises 32 characters where five follow; the others give a complete name and fail on the
    // data behind it.
    const QByteArray cases[] = {QByteArray(), QByteArray("\x20TJPEG"), QByteArray("\x0ATJPEGImage") + "garbage",
                                QByteArray("\x07TBitmap") + "BMxx", QByteArray("\x05TIcon") + "x",
                                QByteArray("\x09TMetafile") + "nope"};
    for (const QByteArray &data : cases)
        EXPECT_THROW(p.LoadData(data), Exception) << data.toHex().toStdString();
    EXPECT_TRUE(p.IsEmpty());
}

TEST(Picture, BitmapAndMetafileRoundTrip)
{
    TPicture bitmap;
    bitmap.SetBitmap(Checker(3, 2));
    TPicture loaded;
    loaded.LoadData(bitmap.SaveData());
    EXPECT_EQ(loaded, bitmap);
    EXPECT_EQ(loaded.ToImage().pixel(1, 0), 0xFF0000FF);

    QPicture drawing;
    {
        // The drawing is complete only when its painter has ended, hence the inner block.
        QPainter p(&drawing);
        p.fillRect(QRect(0, 0, 10, 5), Qt::red);
    }
    TPicture meta;
    meta.SetMetafile(drawing);
    // The target still holds the bitmap, so this also shows that LoadData replaces one kind by
    // another.
    loaded.LoadData(meta.SaveData());
    EXPECT_EQ(loaded.GetKind(), TPicture::Kind::Metafile);
    EXPECT_EQ(loaded.Width(), 10);

    const QImage fromJpeg = DecodeJpeg(MetafileToJpeg(drawing));
    EXPECT_EQ(fromJpeg.size(), QSize(10, 5));
    // JPEG is lossy, so red is checked with a margin rather than as exactly 255.
    EXPECT_GT(qRed(fromJpeg.pixel(5, 2)), 200);
}

TEST(PictureRoutines, BitmapFrame)
{
    QImage image = Canvas(40, 40);
    DrawBitmapFrame(image, Qt::blue);
    // The frame reaches column 1 at the left edge, while the middle of the image stays as it was.
    EXPECT_EQ(image.pixel(1, 20), 0xFF0000FF);
    EXPECT_EQ(image.pixel(20, 20), kGrey);
}

TEST(StreamClipContainer, RoundTripOfPayloadAndCodes)
{
    tStreamClipContainer source;
    source.Desc = "page";
    source.SetElements({ct_SlideContainer, ct_Plot1dFcs, ct_slide});
    QBuffer payload;
    payload.setData(QByteArray("\x00\x01payload\xFF", 10));
    payload.open(QIODevice::ReadOnly);
    // Moves off the start to show that SetStream takes the whole stream, all 10 bytes, and not
    // just the 6 left from here.
    payload.seek(4);
    source.SetStream(payload);
    EXPECT_EQ(source.Payload().size(), 10);

    tStreamClipContainer target;
    RoundTrip(source, target);
    EXPECT_EQ(target.Desc, "page");
    EXPECT_EQ(target.GetElements(), source.GetElements());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // GetStream writes from the current position on, so this x has to stay in front of the
    // payload.
    out.write("x");
    target.GetStream(out);
    EXPECT_EQ(out.data(), QByteArray("x") + source.Payload());
}

TEST(PersistentRecords, IdManagerAndSkeletonStreams)
{
    tInternalIdManager ids;
    ids.SetCounter(41);
    tInternalIdManager idsBack;
    RoundTrip(ids, idsBack);
    // The stored counter is the number before the next one, so 41 has to give 42 after reading
    // back.
    EXPECT_EQ(idsBack.NextID(), 42);
    EXPECT_TRUE(ComponentStreamBytes(ids).contains("nextid"));

    TBatchDirFileSkel skel;
    skel.outputDir = "/data/out";
    skel.fileNameSkel = "run#.fcs";
    TBatchDirFileSkel skelBack;
    RoundTrip(skel, skelBack);
    EXPECT_EQ(skelBack.outputDir, skel.outputDir);
    EXPECT_EQ(skelBack.fileNameSkel, skel.fileNameSkel);
}
