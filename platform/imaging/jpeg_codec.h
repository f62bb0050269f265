#pragma once

// JPEG pictures, through libjpeg-turbo: the JPEG form of backgrounds, copied plots and
// exported pages.

#include "platform/error.h"

#include <QByteArray>
#include <QImage>

// A picture that could not be encoded, or bytes that are not a complete JPEG picture.
CQ_DECLARE_EXCEPTION(EJpegError, Exception);

// libjpeg's own default; used where no quality is chosen.
inline constexpr int kDefaultJpegQuality = 75;

// Pictures larger than this many pixels are refused when decoding, before anything is allocated.
inline constexpr qint64 kMaxJpegPixels = qint64(1) << 26;

// A baseline JFIF picture of image, quality 1 (smallest) to 100 (best); values outside are
// clamped. Transparent parts are laid over white (JPEG has no alpha). The image's resolution,
// when it has one, is written as dots per inch. Raises EJpegError for a null image.
QByteArray EncodeJpeg(const QImage &image, int quality = kDefaultJpegQuality);

// The picture in bytes as a QImage of Format_RGB32 (greyscale, YCbCr, RGB and CMYK/YCCK
// pictures). Raises EJpegError with libjpeg's message for anything that is not a complete
// JPEG picture: an unknown or corrupt header, data that ends early or has lost entropy data.
QImage DecodeJpeg(const QByteArray &bytes);

// Whether bytes start with the JPEG start-of-image marker.
bool LooksLikeJpeg(const QByteArray &bytes);
