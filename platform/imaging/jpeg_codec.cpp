#include "platform/imaging/jpeg_codec.h"

#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

// jpeglib.h first: it sets the version and options that jerror.h looks at.
#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports a fatal error by calling error_exit, which must not return. We jump back
// with longjmp. To keep that well defined, no C++ object with a destructor is alive in the
// frames it jumps over or out of while libjpeg runs, and what libjpeg changes lives in a state
// record owned by the caller (not in locals of the function that called setjmp).

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRX; // QImage::Format_RGB32 in memory
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_XRGB;
#endif

constexpr double kMetresPerInch = 0.0254;

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnFatalError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// libjpeg only warns about data it had to make up: a picture cut short is padded with grey,
// a bad entropy code skipped. We take those as the corrupt input they are; the harmless
// warnings (unknown JFIF revision, extra bytes between markers) are ignored, and nothing is
// printed to stderr.
bool LosesImageData(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

void OnMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && LosesImageData(cinfo->err->msg_code))
        OnFatalError(cinfo);
}

jpeg_error_mgr *InstallErrorManager(ErrorManager &err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnFatalError;
    err.pub.emit_message = OnMessage;
    err.message[0] = '\0';
    return &err.pub;
}

void SetMessage(ErrorManager &err, const char *text)
{
    std::snprintf(err.message, sizeof err.message, "%s", text);
}

// ---- decoding ----

struct DecodeState
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
};

void ConvertCmykRow(const JSAMPLE *cmyk, uchar *rgb32, JDIMENSION width, bool inverted)
{
    auto *out = reinterpret_cast<QRgb *>(rgb32);
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        // Adobe writes CMYK inverted (0 = full ink); others write it straight.
        const int c = inverted ? cmyk[0] : 255 - cmyk[0];
        const int m = inverted ? cmyk[1] : 255 - cmyk[1];
        const int y = inverted ? cmyk[2] : 255 - cmyk[2];
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

bool ReadRows(DecodeState &s, QImage &image)
{
    jpeg_decompress_struct &cinfo = s.cinfo;
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    JSAMPARRAY scratch = nullptr;
    if (cmyk)
        scratch = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             cinfo.output_width * 4, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        uchar *line = image.scanLine(static_cast<int>(cinfo.output_scanline));
        JSAMPROW row = cmyk ? scratch[0] : line;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            SetMessage(s.err, "The JPEG data ends early");
            return false;
        }
        if (cmyk)
            ConvertCmykRow(row, line, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    return true;
}

bool RunDecode(DecodeState &s, const QByteArray &bytes, QImage &image)
{
    jpeg_decompress_struct &cinfo = s.cinfo;
    if (setjmp(s.err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (qint64(cinfo.image_width) * cinfo.image_height > kMaxJpegPixels) {
        SetMessage(s.err, "The JPEG picture is too large");
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : kRgb32Space;
    jpeg_start_decompress(&cinfo);
    image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   QImage::Format_RGB32);
    if (image.isNull()) {
        SetMessage(s.err, "Not enough memory for the JPEG picture");
        return false;
    }
    if (!ReadRows(s, image))
        return false;
    jpeg_finish_decompress(&cinfo);
    return true;
}

void ApplyDensity(const jpeg_decompress_struct &cinfo, QImage &image)
{
    if (cinfo.X_density == 0 || cinfo.Y_density == 0)
        return;
    const double perMetre = cinfo.density_unit == 1 ? 1 / kMetresPerInch : cinfo.density_unit == 2 ? 100 : 0;
    if (perMetre == 0)
        return;
    image.setDotsPerMeterX(qRound(cinfo.X_density * perMetre));
    image.setDotsPerMeterY(qRound(cinfo.Y_density * perMetre));
}

// ---- encoding ----

struct EncodeState
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char *buffer;
    unsigned long size;
};

void SetDensity(jpeg_compress_struct &cinfo, const QImage &image)
{
    const int dpiX = qRound(image.dotsPerMeterX() * kMetresPerInch);
    const int dpiY = qRound(image.dotsPerMeterY() * kMetresPerInch);
    if (dpiX <= 0 || dpiY <= 0 || dpiX > 65535 || dpiY > 65535)
        return;
    cinfo.density_unit = 1;
    cinfo.X_density = static_cast<UINT16>(dpiX);
    cinfo.Y_density = static_cast<UINT16>(dpiY);
}

bool RunEncode(EncodeState &s, const QImage &rgb32, int quality)
{
    jpeg_compress_struct &cinfo = s.cinfo;
    if (setjmp(s.err.jump))
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &s.buffer, &s.size);
    cinfo.image_width = static_cast<JDIMENSION>(rgb32.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb32.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = kRgb32Space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    SetDensity(cinfo, rgb32);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads the row; its API just is not const.
        JSAMPROW row = const_cast<uchar *>(rgb32.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

QImage OpaqueRgb32(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

} // namespace

QByteArray EncodeJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        throw EJpegError(QStringLiteral("An empty picture cannot be saved as JPEG"));
    const QImage rgb32 = OpaqueRgb32(image);
    auto state = std::make_unique<EncodeState>();
    state->cinfo.err = InstallErrorManager(state->err);
    const bool ok = RunEncode(*state, rgb32, std::clamp(quality, 1, 100));
    jpeg_destroy_compress(&state->cinfo);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char *>(state->buffer), static_cast<qsizetype>(state->size));
    std::free(state->buffer);
    if (!ok)
        throw EJpegError(QStringLiteral("The picture could not be saved as JPEG: ") +
                         QString::fromLocal8Bit(state->err.message));
    return bytes;
}

QImage DecodeJpeg(const QByteArray &bytes)
{
    auto state = std::make_unique<DecodeState>();
    state->cinfo.err = InstallErrorManager(state->err);
    QImage image;
    const bool ok = RunDecode(*state, bytes, image);
    if (ok)
        ApplyDensity(state->cinfo, image);
    jpeg_destroy_decompress(&state->cinfo);
    if (!ok)
        throw EJpegError(QStringLiteral("Invalid JPEG picture: ") + QString::fromLocal8Bit(state->err.message));
    return image;
}

bool LooksLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}
