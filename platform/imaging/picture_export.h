#pragma once

// Pictures leaving the program as files for other programs (presentations, the clipboard,
// page export): an enhanced metafile when the picture can be one, else a bitmap.

#include <QByteArray>
#include <QPicture>
#include <QSize>
#include <QString>

enum class PictureFileKind { Emf, Png };

// The resolution of the bitmap that stands in for a picture a metafile cannot hold.
inline constexpr int kFallbackPictureDpi = 300;

struct ExportedPicture
{
    PictureFileKind kind = PictureFileKind::Emf;
    QByteArray bytes;    // the whole file
    QString unsupported; // for a PNG: the first drawing operation a metafile cannot hold

    // ".emf" or ".png".
    QString Suffix() const;
};

// The picture played at (0, 0) into a frame of frameSize pixels of the picture's own
// resolution (what falls outside the frame is kept but lies outside the picture's
// rectangle). An enhanced metafile (see platform/imaging/emf_paint_device.h), or, for a
// picture that draws something a metafile cannot hold, a PNG picture of the frame at
// kFallbackPictureDpi with a transparent background. An empty frame counts as one pixel.
// Raises Exception when the bitmap would be too large to make.
ExportedPicture EncodePictureForExport(const QPicture &picture, const QSize &frameSize);
