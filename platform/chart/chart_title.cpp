/*
 * Measures and paints a box of title lines. Height and Draw both ask Shown first, so a hidden or
 * blank title takes no space and paints nothing. Draw gets its box height from Height with the
 * painter's own device, so the band a caller reserves matches the painted box when it measured on
 * that device.
 */
#include "platform/chart/chart_title.h"

#include <QFontMetrics>
#include <QPainter>

namespace chart {

namespace {
constexpr int kPadding = 2;
}

bool TChartTitle::Shown() const
{
    if (!Visible)
        return false;
    for (const QString &line : Text)
        if (!line.isEmpty())
            return true;
    return false;
}

int TChartTitle::Height(QPaintDevice *device) const
{
    if (!Shown())
        return 0;
    const QFontMetrics fm = device ? QFontMetrics(Font, device) : QFontMetrics(Font);
    // Blank lines between filled ones count too: three lines at a font height of 16 give 3 * 16 +
    // 4 = 52.
    return int(Text.size()) * fm.height() + 2 * kPadding;
}

void TChartTitle::Draw(QPainter &painter, int left, int right, int top) const
{
    if (!Shown())
        return;
    const QFontMetrics fm(Font, painter.device());
    int boxWidth = 0;
    for (const QString &line : Text)
        boxWidth = std::max(boxWidth, fm.horizontalAdvance(line));
    boxWidth += 2 * kPadding;
    const int height = Height(painter.device());
    // A box wider than the span gets a negative offset and sticks out evenly on both sides.
    int boxLeft = left + (right - left - boxWidth) / 2;
    if (Alignment == taLeftJustify)
        boxLeft = left;
    else if (Alignment == taRightJustify)
        boxLeft = right - boxWidth;
    const QRect box(boxLeft, top, boxWidth, height);
    if (!Transparent) {
        if (ShadowSize > 0)
            painter.fillRect(box.translated(ShadowSize, ShadowSize), ShadowColor);
        painter.fillRect(box, Color);
    }
    painter.setFont(Font);
    painter.setPen(FontColor);
    int y = top + kPadding;
    for (const QString &line : Text) {
        const int w = fm.horizontalAdvance(line);
        int x = box.left() + kPadding + (boxWidth - 2 * kPadding - w) / 2;
        // QRect::right() is the last pixel inside the box, hence the + 1 in the right-justified
        // case.
        if (Alignment == taLeftJustify)
            x = box.left() + kPadding;
        else if (Alignment == taRightJustify)
            x = box.right() + 1 - kPadding - w;
        // drawText places the baseline, so the ascent moves the text down from the top of its row.
        painter.drawText(x, y + fm.ascent(), line);
        y += fm.height();
    }
}

} // namespace chart
