/*
 * Fills and orders a list of contour levels. Each of the three fill operations clears the list
 * before adding, so earlier levels are lost, and takes its colours from the same palette.
 */
#include "pageobjects/plotoptions/contour_levels.h"

#include <algorithm>

const std::array<TColor, 8> kLevelPalette = {clPurple, clGreen, clBlue, clRed,
                                             clYellow, clFuchsia, clLime, clBlack};

void TContourLevel::VisitProperties(TPropertyVisitor &v)
{
    v.Color("color", color);
    v.Integer("Value", Value);
}

void TContourLevel::Assign(const TOptionRecord &source)
{
    *this = AssignSource<TContourLevel>(source, "Invalid assign to TContourLevel");
}

TContourLevel &TContourLevelColl::Add(TColor color, qint32 value)
{
    TContourLevel &level = Add();
    level.color = color;
    level.Value = value;
    return level;
}

void TContourLevelColl::SortByValue()
{
    auto &items = RawItems();
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a->Value < b->Value; });
}

void TContourLevelColl::SetDefaultLevels()
{
    Clear();
    static constexpr qint32 values[8] = {1, 4, 8, 16, 32, 64, 128, 256};
    for (int i = 0; i < 8; ++i)
        Add(kLevelPalette[i], values[i]);
}

void TContourLevelColl::SetDefaultPercentileLevels()
{
    Clear();
    static constexpr qint32 values[8] = {1, 2, 5, 10, 20, 35, 50, 75};
    for (int i = 0; i < 8; ++i)
        Add(kLevelPalette[i], values[i]);
}

// Step 100 with limit 350 gives 100, 200 and 300 in green, blue and red; counting starts at 1, so
// purple first appears at the eighth level. The product is taken in 64 bits so that a large step
// cannot overflow before the comparison with limit.
void TContourLevelColl::FillIncrements(qint32 step, qint32 limit)
{
    Clear();
    // A step of 0 or less never reaches the limit; it falls through to the single level.
    if (step > 0)
        for (qint64 i = 1; qint64(step) * i < limit; ++i)
            Add(kLevelPalette[i % 8], static_cast<qint32>(qint64(step) * i));
    // Step 50 with limit 50 also ends here, since 50 is not below 50.
    if (Count() == 0)
        Add(kLevelPalette[0], 1);
}
