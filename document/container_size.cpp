/*
 * Converts between shown pixels, unzoomed size and percentage by solving the same equation for
 * different unknowns.
 */
#include "document/container_size.h"

#include "foundation/geometry.h"

#include <cmath>

double DivisorPercentage(float perc)
{
    return perc == 0 || !std::isfinite(perc) ? 100.0 : double(perc);
}

std::optional<int32_t> OrigSizeOf(int32_t shown, int32_t zoom, float perc)
{
    if (zoom == 0)
        return std::nullopt;
    // 150 pixels shown at zoom 150 and 50 percent give 150 ÷ 1.5 ÷ 0.5 = 200.
    return RoundToPixel(double(shown) / (zoom / 100.0) / (DivisorPercentage(perc) / 100.0));
}

int32_t ShownSizeOf(int32_t orig, float perc, int32_t zoom)
{
    return RoundToPixel(double(orig) * double(perc) / 100.0 * zoom / 100.0);
}

std::optional<float> PercentageOf(int32_t shown, int32_t zoom, int32_t orig)
{
    if (zoom == 0)
        return std::nullopt;
    if (orig == 0)
        return 0.0f;
    // 150 pixels shown at zoom 150 for an orig of 200 give 150 ÷ 1.5 ÷ 200 × 100 = 50.
    return float(double(shown) / (zoom / 100.0) / orig * 100.0);
}

std::optional<int32_t> OrigSizeAt100(int32_t shown, int32_t zoom)
{
    if (zoom == 0)
        return std::nullopt;
    const int32_t orig = RoundToPixel(double(shown) / (zoom / 100.0));
    return orig == 0 ? 1 : orig;
}
