#pragma once

#include "foundation/shared_types.h"

#include <QColor>

// The colour two places further on in the eleven-colour overlay palette (red, blue, purple,
// green, yellow, maroon, teal, silver, navy, lime, black), wrapping round; 0 (black) for a
// colour that is not in the palette. Successive overlays get colours far apart this way.
TColor NextPaletteColor(TColor color);

// Conversions between the stored 0x00BBGGRR form and Qt colours.
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor &color);
