/*
 * Tests EncodeJpeg and DecodeJpeg on pictures built in memory, so no sample files are needed.
 * Valid pictures go through both functions and are compared within tolerances, because JPEG is
 * lossy. CMYK input is written with libjpeg directly and then given to DecodeJpeg. The remaining
 * tests damage encoded bytes or pass other data, and expect an EJpegError or, for some flipped
 * bytes, a picture.
 */
#include "platform/imaging/jpeg_codec.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// Red rises with x and green with y, which gives a smooth picture that survives compression with
// small errors. Both sides must be at least 2, since the scaling divides by w - 1 and h - 1.
QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), 128));
    return image;
}

// Largest difference of any channel of any pixel.
int MaxDifference(const QImage &a, const QImage &b)
{
    // Walks over the size of the first picture, so the second must be at least as large; the
    // caller asserts equal sizes first.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// A CMYK picture with one colour everywhere, written by libjpeg itself (with its Adobe marker,
// so the values are stored inverted: 255 is no ink).
QByteArray CmykJpeg(const JSAMPLE cmyk[4])
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the memory itself and enlarges it as
    // needed; the caller must free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // Needs in_color_space to be set already, because the defaults for the file's colour space
    // follow from it.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPLE row[8 * 4];
    for (int i = 0; i < 8 * 4; ++i)
        row[i] = cmyk[i % 4];
    JSAMPROW rows[1] = {row};
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, rows, 1);
    // Flushes the last data and sets the final buffer and size, so neither may be read before this
    // call.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // QByteArray makes its own copy here, which is why the libjpeg buffer can be freed on the next
    // line.
    QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

} // namespace

TEST(JpegCodec, RoundTripKeepsSizeAndPixelsClose)
{
    // Neither 37 nor 23 is a multiple of 8, so the blocks at the right and bottom edges are only
    // partly filled and their padding must not show in the decoded size.
    const QImage original = Gradient(37, 23);
    const QByteArray bytes = EncodeJpeg(original, 95);
    EXPECT_TRUE(LooksLikeJpeg(bytes));
    const QImage decoded = DecodeJpeg(bytes);
    ASSERT_EQ(decoded.size(), original.size());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_LE(MaxDifference(original, decoded), 12);
}

TEST(JpegCodec, QualityChangesTheSizeAndIsClamped)
{
    const QImage original = Gradient(64, 64);
    EXPECT_LT(EncodeJpeg(original, 10).size(), EncodeJpeg(original, 95).size());
    // Qualities outside 1 to 100 act like the nearest end, giving identical bytes.
    EXPECT_EQ(EncodeJpeg(original, 0), EncodeJpeg(original, 1));
    EXPECT_EQ(EncodeJpeg(original, 250), EncodeJpeg(original, 100));
    EXPECT_EQ(EncodeJpeg(original), EncodeJpeg(original, kDefaultJpegQuality));
}

TEST(JpegCodec, TransparencyIsLaidOverWhiteAndGreyAndResolutionKept)
{
    // Qt::transparent has zero in its colour channels as well, so merely dropping the alpha would
    // give black instead of white.
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QImage white = DecodeJpeg(EncodeJpeg(clear, 90));
    EXPECT_GE(qRed(white.pixel(5, 5)), 250);
    EXPECT_GE(qBlue(white.pixel(5, 5)), 250);

    QImage grey(9, 9, QImage::Format_Grayscale8);
    grey.fill(100);
    // The two axes differ so that swapped values would be noticed. The checks below allow 2 dots
    // per metre, because JFIF stores the density as whole numbers per inch or centimetre.
    grey.setDotsPerMeterX(3780); // 96 dpi
    grey.setDotsPerMeterY(11811); // 300 dpi
    const QImage decoded = DecodeJpeg(EncodeJpeg(grey, 90));
    EXPECT_NEAR(qGreen(decoded.pixel(4, 4)), 100, 3);
    EXPECT_NEAR(decoded.dotsPerMeterX(), 3780, 2);
    EXPECT_NEAR(decoded.dotsPerMeterY(), 11811, 2);
}

TEST(JpegCodec, DecodesCmykPictures)
{
    const JSAMPLE noInk[4] = {255, 255, 255, 255};
    // Full cyan ink takes away red only, so red must come out near 0 while green and blue stay
    // near 255.
    const JSAMPLE cyan[4] = {0, 255, 255, 255};
    const QImage white = DecodeJpeg(CmykJpeg(noInk));
    ASSERT_EQ(white.size(), QSize(8, 8));
    EXPECT_GE(qRed(white.pixel(3, 3)), 250);
    const QImage c = DecodeJpeg(CmykJpeg(cyan));
    EXPECT_LE(qRed(c.pixel(3, 3)), 5);
    EXPECT_GE(qGreen(c.pixel(3, 3)), 250);
    EXPECT_GE(qBlue(c.pixel(3, 3)), 250);
}

TEST(JpegCodec, EmptyPictureCannotBeEncoded)
{
    EXPECT_THROW(EncodeJpeg(QImage()), EJpegError);
}

TEST(JpegCodec, GarbageIsRefusedWithAMessage)
{
    // The third sample is a bare start of a JPEG stream with nothing behind it, so matching first
    // bytes alone are not enough.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("hello, world"), QByteArray("\xFF\xD8\xFF"),
                                    QByteArray(1000, '\0')}) {
        try {
            DecodeJpeg(bytes);
            FAIL() << "decoded " << bytes.size() << " bytes of garbage";
        } catch (const EJpegError &e) {
            EXPECT_TRUE(e.Message().startsWith("Invalid JPEG picture: ")) << e.Message().toStdString();
        }
    }
}

// Every cut of a picture, from nothing to one byte short of the whole, is refused.
TEST(JpegCodec, EveryTruncationIsRefused)
{
    const QByteArray bytes = EncodeJpeg(Gradient(24, 16), 80);
    for (qsizetype cut = 0; cut < bytes.size() - 1; ++cut)
        EXPECT_THROW(DecodeJpeg(bytes.left(cut)), EJpegError) << "cut at " << cut << " of " << bytes.size();
}

// Flipped bytes either give an exception or a picture of some size; never a crash.
TEST(JpegCodec, CorruptBytesNeverCrash)
{
    const QByteArray good = EncodeJpeg(Gradient(32, 32), 80);
    // Starts at 2 to keep the leading FF D8 marker, so the damage reaches the decoder proper. XOR
    // with a non-zero value changes the byte in every round.
    for (qsizetype i = 2; i < good.size(); i += 3) {
        QByteArray bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        try {
            const QImage image = DecodeJpeg(bad);
            EXPECT_FALSE(image.isNull());
        } catch (const EJpegError &) {
        }
    }
}

TEST(JpegCodec, HugeClaimedSizeIsRefusedBeforeAllocating)
{
    QByteArray bytes = EncodeJpeg(Gradient(16, 16), 80);
    // The length 2 is given explicitly, so exactly the two marker bytes are searched for. All
    // offsets below count from the FF.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // SOF0: marker, length (2), precision (1), height (2), width (2); 65280 x 65280 pixels
    for (int i : {5, 7}) {
        // FF 00 is 65280, which is below libjpeg's own limit of 65500 per side. At four bytes a
        // pixel the picture would need about 17 GB.
        bytes[sof + i] = static_cast<char>(0xFF);
        bytes[sof + i + 1] = 0;
    }
    try {
        DecodeJpeg(bytes);
        FAIL();
    } catch (const EJpegError &e) {
        EXPECT_TRUE(e.Message().contains("too large")) << e.Message().toStdString();
    }
}
