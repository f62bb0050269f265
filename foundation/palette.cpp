/*
 * Steps through a fixed palette and converts between packed and Qt colours.
 */
#include "foundation/palette.h"

#include <array>

TColor NextPaletteColor(TColor color)
{
    static constexpr std::array<TColor, 11> palette{
        0x0000FF, 0xFF0000, 0x800080, 0x008000, 0x00FFFF, 0x000080,
        0x808000, 0xC0C0C0, 0x800000, 0x00FF00, 0x000000};
    // As 11 is odd, steps of two reach each entry before repeating: 0x00FF00 at index 9 leads to
    // (9 + 2) % 11 = 0, which is 0x0000FF.
    for (size_t k = 0; k < palette.size(); ++k)
        if (palette[k] == color)
            return palette[(k + 2) % palette.size()];
    return 0;
}

QColor ColorToQColor(TColor color)
{
    // Red sits in the lowest byte, so 0x800000 gives red 0, green 0, blue 128.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return TColor(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}
