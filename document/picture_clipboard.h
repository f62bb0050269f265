#pragma once

// Copy as Picture: a page or an object's picture on the clipboard in the format the user
// options choose (TUserOptions::clipCopyMode). The picture goes out as another program
// reads it; nothing of the layout's own format is added.

#include "foundation/shared_types.h"

#include <QPicture>
#include <memory>

class QMimeData;

inline constexpr char kJpegMimeType[] = "image/jpeg";
inline constexpr char kEmfMimeType[] = "image/x-emf";
inline constexpr char kSvgMimeType[] = "image/svg+xml";

// The picture (its bounding rectangle is its frame) as clipboard data:
// - pfJPG: "image/jpeg";
// - pfBitmap: an image (QMimeData::setImageData), on white;
// - pfMetafile: "image/x-emf" and, beside it, "image/svg+xml". A picture an enhanced
//   metafile cannot hold goes as an image instead of the metafile (the SVG stays).
// Raises Exception for an empty picture.
std::unique_ptr<QMimeData> PictureMimeData(const QPicture &picture, TPictureFormat format);
