#pragma once

#include "analysis/gates/quad.h"
#include "foundation/options/default_size_options.h"
#include "pageobjects/plotoptions/contour_levels.h"

// Settings of a 2D plot: its kind, events and resolution, the density and contour levels,
// the quadrant cross and the size of a new plot. A new record is all zero with empty level
// lists until SetDefaults.
class TPlotOptionsFcs2D : public TOptionRecord
{
public:
    TUseColor useColor = uc_Color;
    TStats2DType ShowQuadStat = s2d_none; // statistic shown in the quadrants
    bool UseCalibAxes = false;
    tshowdots cellsToShowType = sdMan;
    qint32 plotFromCell = 0;
    qint32 plotToCell = 0;
    qint32 resToDisp = 0;  // matrix size N of the N x N binning
    T2dtype TwoDType = dt_Dot;
    bool useContourLevelAbs = false; // levels are event counts, else percentiles of the total
    TContourLevelColl contourLevelCollAbs;
    TContourLevelColl contourLevelCollPer;
    Tquad Quads; // the plot's quadrant cross
    qint32 smoothing = 0;
    TColor dotcolor = 0;
    tDefaultSizeOptions DefaultSize;

    // Both level lists to their defaults, then the percentile values 1, 2, 5, 10, 20, 35,
    // 50, 75; the quadrant's defaults; then the other values. useContourLevelAbs and
    // DefaultSize.Autosize are left as they are.
    void SetDefaults();

    // The absolute list when useContourLevelAbs, else the percentile list.
    TContourLevelColl &ActiveLevels();
    const TContourLevelColl &ActiveLevels() const;
    int ActiveLevelCount() const { return ActiveLevels().Count(); }
    // "v" for level 0, "(previous + 1) - v" above it, with "%" for percentile levels;
    // empty outside the active list.
    QString LevelLabel(int index) const;
    // The first level among all but the last whose value is at least v, else the last;
    // -1 for an empty list. Without a list the active one.
    int LevelIndexFor(qint64 value, const TContourLevelColl *list = nullptr) const;
    // Colour of a matrix cell with count events of total. levelValue receives the value
    // compared with the levels (the count, or its percentage of total).
    TColor CellColor(qint64 count, qint64 total, qint64 &levelValue) const;
    // Colour of the density plot's cells at level index of the active list (its legend too).
    TColor DensityLevelColor(int index) const;
    // Colour of level index of list for the contour lines, their legend and the level list.
    TColor LevelColor(const TContourLevelColl &list, int index) const;
    // Appends to target each source level scaled to value x total / 100 (truncated).
    static void AppendScaledLevels(const TContourLevelColl &source, TContourLevelColl &target, qint64 total);

    QString ClassName() const override { return QStringLiteral("TPlotOptionsFcs2D"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
