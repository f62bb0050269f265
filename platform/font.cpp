#include "platform/font.h"

#include <cstdlib>
#include <limits>

namespace {

// Integer a * b / c rounded half away from zero, as stored heights and sizes convert.
int MulDivRound(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    const long long q = (std::llabs(p) + c / 2) / c;
    return static_cast<int>(p < 0 ? -q : q);
}

} // namespace

int TFont::Size() const
{
    return -MulDivRound(Height, 72, kPixelsPerInch);
}

void TFont::SetSize(int points)
{
    Height = -MulDivRound(points, kPixelsPerInch, 72);
}

void TFont::SetStyle(TFontStyle s, bool on)
{
    if (on)
        Style = static_cast<quint8>(Style | (1u << s));
    else
        Style = static_cast<quint8>(Style & ~(1u << s));
}

QFont TFont::ToQFont() const
{
    // An empty name keeps the default family: a font of an empty family cannot be recorded
    // into a picture.
    QFont f;
    if (!Name.isEmpty())
        f.setFamily(Name);
    if (Height < 0)
        f.setPixelSize(Height == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -Height);
    else if (Height > 0)
        f.setPixelSize(Height);
    f.setBold(HasStyle(fsBold));
    f.setItalic(HasStyle(fsItalic));
    f.setUnderline(HasStyle(fsUnderline));
    f.setStrikeOut(HasStyle(fsStrikeOut));
    return f;
}
