#pragma once

// Enumerations of the chart engine. Their names and ordinals are those the plot option
// records store, so a plot maps its option values onto the chart one to one.
namespace chart {

enum TGradientDirection { gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft, gdFromBottomLeft };

enum TTeeBackImageMode { pbmStretch, pbmTile, pbmCenter };

enum TLegendAlignment { laLeft, laRight, laTop, laBottom };

// Horizontal alignment of a title's lines.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TSeriesPointerStyle { psRectangle, psCircle };

// Order of a value list's values, as its owner declares it.
enum TChartListOrder { loNone, loAscending, loDescending };

} // namespace chart
