#pragma once

// The sizes of an object in its container. An object has an unzoomed size (OrigWidth,
// OrigHeight: its size at zoom 100 and 100 percent); the container shows it at
//   shown = orig × perc ÷ 100 × zoom ÷ 100
// with the percentages of its options and the zoom in percent. All results are whole pixels
// (RoundToPixel). A zoom of 0 has no unzoomed size: the functions that would divide by it
// give nothing, and the caller keeps what it had. A percentage of 0 or not finite (after a
// resize to nothing, or from a damaged stream) counts as 100 where it divides.

#include <cstdint>
#include <optional>

// perc itself, or 100 when it cannot be divided by.
double DivisorPercentage(float perc);

// orig from a shown size: shown ÷ (zoom ÷ 100) ÷ (perc ÷ 100); nothing for zoom 0.
std::optional<int32_t> OrigSizeOf(int32_t shown, int32_t zoom, float perc);
// The shown size of orig.
int32_t ShownSizeOf(int32_t orig, float perc, int32_t zoom);
// The percentage at which orig is shown at shown pixels: shown ÷ (zoom ÷ 100) ÷ orig × 100;
// 0 when orig is 0, nothing for zoom 0.
std::optional<float> PercentageOf(int32_t shown, int32_t zoom, int32_t orig);
// orig when the present size becomes 100 percent: shown ÷ (zoom ÷ 100), at least 1; nothing
// for zoom 0.
std::optional<int32_t> OrigSizeAt100(int32_t shown, int32_t zoom);
