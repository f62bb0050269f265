#pragma once

// Picture files as the picture objects read them: the file's extension (any case) names its
// kind, and the bytes must decode as that kind.
//
//   jpg, jpeg        JPEG, through the JPEG codec and its pixel limit
//   bmp, png         a bitmap, through QImageReader under an allocation limit, its size checked
//                    before anything is decoded
//   ico              an icon (its bytes kept as they are)
//   emf, wmf         a metafile: the converter program turns the bytes into SVG, which is
//                    played into a QPicture
//
// Files come from the user or from a layout, which is outside input: only a regular file of
// at most kMaxPictureFileBytes is opened, read-only (a FIFO or a device would hang the read).
// The metafile decoders are not hardened, so they run in a program of their own with limits
// on input, output and time; whatever goes wrong there is an unrecognised picture here.

#include <QByteArray>
#include <QPicture>
#include <QSize>
#include <QString>

class TPicture;

inline constexpr qint64 kMaxPictureFileBytes = qint64(64) * 1024 * 1024;
// Decoded pictures larger than this many pixels are refused.
inline constexpr qint64 kMaxPicturePixels = qint64(1) << 26;

// The converter's limits: the input it is given, the SVG it may answer, the time it may take.
inline constexpr qint64 kMaxMetafileInputBytes = qint64(32) * 1024 * 1024;
inline constexpr qint64 kMaxMetafileSvgBytes = qint64(64) * 1024 * 1024;
inline constexpr int kMetafileConverterMilliseconds = 10000;

// The bytes of a picture file. False, with the reason in words, for a name that is no regular
// file, one larger than kMaxPictureFileBytes, or one that cannot be opened or read.
bool ReadPictureFileBytes(const QString &fileName, QByteArray &bytes, QString &reason);

// Whether the extension (without the dot, any case) is one of the kinds above.
bool IsPictureExtension(const QString &extension);

// Decodes bytes as the kind the extension names into picture. False, the picture unchanged,
// for bytes that are not that kind or an extension that names none.
bool DecodePictureBytes(const QByteArray &bytes, const QString &extension, TPicture &picture);

// Reads and decodes a file (its own extension naming the kind). False, the picture unchanged,
// when it cannot be read (reason set) or does not decode (reason empty).
bool LoadPictureFileInto(const QString &fileName, TPicture &picture, QString &reason);

// ---- the metafile converter ----------------------------------------------------------------

// The converter program: metafile bytes on its standard input, SVG on its standard output,
// the kind ("emf" or "wmf") as its one argument. By default the program installed beside the
// running one; tests install their own.
void SetMetafileConverterProgram(const QString &path);
QString MetafileConverterProgram();
// How long the converter may take (kMetafileConverterMilliseconds unless a test sets less;
// 0 restores it).
void SetMetafileConverterMilliseconds(int milliseconds);
// The converter's answer for the bytes; false when it fails, crashes, is late, answers too
// much, or the input is too large.
bool ConvertMetafileToSvg(const QByteArray &bytes, const QString &kind, QByteArray &svg);
// SVG played into a picture whose bounding rectangle is size (the drawing's own size when
// size is empty); false for SVG that does not parse or has no size.
bool SvgToPicture(const QByteArray &svg, QPicture &picture, QSize size = {});
// The frame of an enhanced metafile as pixels at 96 dpi, from its header; empty for bytes
// without a sound header.
QSize EmfFrameSize(const QByteArray &bytes);
