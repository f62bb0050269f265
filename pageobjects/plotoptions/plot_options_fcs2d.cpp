/*
 * Holds the settings of a 2D plot and turns cell counts into level indexes, colours and legend
 * labels. A count goes from CellColor through LevelIndexFor to DensityLevelColor, all working on
 * the list that ActiveLevels picks. The level search and the labels rely on level values that rise
 * with the index.
 */
#include "pageobjects/plotoptions/plot_options_fcs2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

void TPlotOptionsFcs2D::SetDefaults()
{
    contourLevelCollAbs.SetDefaultLevels();
    contourLevelCollPer.SetDefaultPercentileLevels();
    Quads.ResetDefault();
    useColor = uc_Color;
    ShowQuadStat = s2d_PercOfGated;
    UseCalibAxes = true;
    cellsToShowType = sdMan;
    plotFromCell = 1;
    plotToCell = 2000;
    resToDisp = 256;
    TwoDType = dt_Dot;
    smoothing = 0;
    dotcolor = clBlack;
    DefaultSize.DefaultWidth = 3.0f;
    DefaultSize.DefaultHeight = 3.0f;
    DefaultSize.DefaultSizeUnits = ds_inches;
}

// Both lists are kept side by side and the flag only picks one, so switching it loses no levels.
TContourLevelColl &TPlotOptionsFcs2D::ActiveLevels()
{
    return useContourLevelAbs ? contourLevelCollAbs : contourLevelCollPer;
}

const TContourLevelColl &TPlotOptionsFcs2D::ActiveLevels() const
{
    return useContourLevelAbs ? contourLevelCollAbs : contourLevelCollPer;
}

// With percentile levels 1, 2, 5 the labels are "1%", "2 - 2%" and "3 - 5%": each range starts one
// above the previous level. The sum is made in 64 bits so that a previous level at the 32-bit
// maximum does not overflow.
QString TPlotOptionsFcs2D::LevelLabel(int index) const
{
    const TContourLevelColl &levels = ActiveLevels();
    if (index < 0 || index >= levels.Count())
        return {};
    QString text = QString::number(levels.Items(index).Value);
    if (index > 0)
        text = QString::number(qint64(levels.Items(index - 1).Value) + 1) + QStringLiteral(" - ") + text;
    if (!useContourLevelAbs)
        text += QLatin1Char('%');
    return text;
}

// With the levels 1, 2, 5, 10, 20, 35, 50, 75 a value of 3 gives index 2 and a value of 90 gives
// 7. The last level is not compared, so it also takes whatever lies above it. For an empty list
// the loop does not run and last is already -1.
int TPlotOptionsFcs2D::LevelIndexFor(qint64 value, const TContourLevelColl *list) const
{
    const TContourLevelColl &levels = list ? *list : ActiveLevels();
    const int last = levels.Count() - 1;
    for (int i = 0; i < last; ++i)
        if (levels.Items(i).Value >= value)
            return i;
    return last;
}

namespace {

TColor Grey(qint64 g)
{
    const auto channel = static_cast<TColor>(std::clamp<qint64>(g, 0, 255));
    // Repeats the channel in all three colour bytes: 100 is 0x64 and becomes 0x646464. The clamp
    // above keeps one byte from carrying into the next.
    return channel * 0x010101;
}

} // namespace

// For percentile levels 1 cell event of 8 is 12.5 percent, which nearbyint takes to the even 12 in
// the default rounding mode; with the default levels that falls under the value 20, index 4.
TColor TPlotOptionsFcs2D::CellColor(qint64 count, qint64 total, qint64 &levelValue) const
{
    if (useContourLevelAbs)
        levelValue = count;
    else if (total > 0)
        levelValue = static_cast<qint64>(std::nearbyint(double(count) / double(total) * 100.0));
    else
        levelValue = 0; // no events: nothing to take a percentage of
    return DensityLevelColor(LevelIndexFor(levelValue, &ActiveLevels()));
}

TColor TPlotOptionsFcs2D::DensityLevelColor(int index) const
{
    const TContourLevelColl &levels = ActiveLevels();
    switch (useColor) {
    case uc_Color:
        return levels.Items(index).color;
    // With 8 levels the step is 256 / 8 = 32, so the greys run from 0 to 224.
    case uc_grayscale:
        // Cell colours run from black upwards with the level index.
        return levels.Count() == 0 ? clBlack : Grey(qint64(256 / levels.Count()) * index);
    case uc_bw:
        break;
    }
    return clBlack;
}

TColor TPlotOptionsFcs2D::LevelColor(const TContourLevelColl &list, int index) const
{
    switch (useColor) {
    case uc_Color:
        return list.Items(index).color;
    // With 8 levels the step is 236 / 8 = 29, so the greys run from 227 at index 0 down to 24 at
    // index 7, the opposite direction to the cell colours.
    case uc_grayscale:
        // Level colours run from near white downwards; clamped so that more than 236
        // levels stay grey instead of spilling into the next channel.
        return list.Count() == 0 ? clBlack : Grey(256 - qint64(236 / list.Count()) * (qint64(index) + 1));
    case uc_bw:
        break;
    }
    return clBlack;
}

// A level of 5 with a total of 1250 becomes 62, the half being cut off. The target is not cleared
// first, and it must be a different list from the source, whose count is read again on each pass.
void TPlotOptionsFcs2D::AppendScaledLevels(const TContourLevelColl &source, TContourLevelColl &target,
                                           qint64 total)
{
    for (int i = 0; i < source.Count(); ++i) {
        const TContourLevel &level = source.Items(i);
        // 64-bit product: a percentage times more than ~21 million events overflows 32 bits.
        const qint64 scaled = qint64(level.Value) * total / 100;
        target.Add(level.color, static_cast<qint32>(std::clamp<qint64>(
                                    scaled, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
    }
}

void TPlotOptionsFcs2D::VisitProperties(TPropertyVisitor &v)
{
    v.Enum("useColor", useColor);
    v.Enum("ShowQuadStat", ShowQuadStat);
    v.Boolean("UseCalibAxes", UseCalibAxes);
    v.Enum("cellsToShowType", cellsToShowType);
    v.Integer("plotFromCell", plotFromCell);
    v.Integer("plotToCell", plotToCell);
    v.Integer("resToDisp", resToDisp);
    v.Enum("TwoDType", TwoDType);
    // Both lists are visited whichever one is active.
    v.Boolean("useContourLevelAbs", useContourLevelAbs);
    v.Collection("contourLevelCollAbs", contourLevelCollAbs);
    v.Collection("contourLevelCollPer", contourLevelCollPer);
    v.Persistent("Quads", Quads);
    v.Integer("smoothing", smoothing);
    v.Color("dotcolor", dotcolor);
    v.Record("DefaultSize", DefaultSize);
}

void TPlotOptionsFcs2D::Assign(const TOptionRecord &source)
{
    // Callers pass a record of this class; any other source is refused rather than misread.
    const auto &s = AssignSource<TPlotOptionsFcs2D>(source, "Invalid assign to TPlotOptionsFcs2D");
    useColor = s.useColor;
    ShowQuadStat = s.ShowQuadStat;
    UseCalibAxes = s.UseCalibAxes;
    cellsToShowType = s.cellsToShowType;
    plotFromCell = s.plotFromCell;
    plotToCell = s.plotToCell;
    resToDisp = s.resToDisp;
    TwoDType = s.TwoDType;
    useContourLevelAbs = s.useContourLevelAbs;
    contourLevelCollAbs.CopyFrom(s.contourLevelCollAbs);
    contourLevelCollPer.CopyFrom(s.contourLevelCollPer);
    Quads.Assign(s.Quads);
    smoothing = s.smoothing;
    dotcolor = s.dotcolor;
    DefaultSize.Assign(s.DefaultSize);
}
