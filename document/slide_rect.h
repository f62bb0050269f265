#pragma once

// "sliderect", the page's rectangle in the layout window as a page streams it: a binary
// extra of exactly 16 bytes, the four edges as little-endian Int32 in the order Left, Top,
// Right, Bottom (window pixels at the page's zoom, before scrolling).

#include "foundation/shared_types.h"

#include <QByteArray>

QByteArray SlideRectToBytes(const TRect &rect);
// Any length but 16 raises EReadError.
TRect SlideRectFromBytes(const QByteArray &bytes);
