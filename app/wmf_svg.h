#pragma once

// A plain Windows metafile (".wmf") drawn as SVG: the records of pictures (window origin and
// extent, pens, solid brushes, fonts, rectangles, ellipses, polygons, polylines, poly-polygons,
// text, clipping rectangles, saved states). Bitmaps and the records of other uses are passed
// over. Every record is checked against the bytes that hold it; false for bytes that are no
// metafile.

#include <string>
#include <vector>

bool WmfToSvg(const std::vector<char> &bytes, std::string &svg);
