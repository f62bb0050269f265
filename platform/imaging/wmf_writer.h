#pragma once

// Placeable Windows metafiles (".wmf") of pictures, for programs that read no enhanced
// metafile. The drawing calls are those of the enhanced-metafile writer (the same paint
// engine follows QPainter), written as the older form's records through libuemf.
//
// What the older form cannot hold is approximated: 16-bit coordinates (a large picture is
// scaled down to fit them), paths flattened to polygons, clipping to a path's bounding
// rectangle, text in Latin-1, translucent images composed over white. A picture the
// enhanced-metafile writer could not hold either (gradients, translucency) becomes one
// bitmap inside the metafile.

#include <QByteArray>
#include <QPicture>
#include <QSize>

// The logical units of one pixel, before a large picture is scaled down.
inline constexpr int kWmfUnitsPerPixel = 20;

// The picture played at (0, 0) into a frame of frameSize pixels at 96 dpi (an empty frame
// counts as one pixel). Raises Exception when no metafile can be made.
QByteArray EncodePictureAsWmf(const QPicture &picture, const QSize &frameSize);
