/*
 * Measures the legend box and draws it, as a row for top and bottom alignment and as a column
 * otherwise. Size and Draw work out symbol, gap, padding and line height separately but by the
 * same sums, so both must change together or entries no longer fit the box.
 */
#include "platform/chart/chart_legend.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/chart/chart_series.h"

namespace chart {

namespace {
constexpr int kPadding = 3;
constexpr int kGap = 4; // between symbol and text
}

QSize TChartLegend::Size(const std::vector<const TChartSeries *> &entries, QPaintDevice *device) const
{
    if (entries.empty())
        return QSize();
    const QFontMetrics fm = device ? QFontMetrics(Font, device) : QFontMetrics(Font);
    const int symbol = SymbolWidth > 0 ? SymbolWidth + kGap : 0;
    if (Alignment == laTop || Alignment == laBottom) {
        int width = 0;
        for (const TChartSeries *s : entries)
            width += symbol + fm.horizontalAdvance(s->Title) + 2 * kPadding;
        return QSize(width + kPadding * 2, fm.height() + 2 * kPadding);
    }
    int text = 0;
    for (const TChartSeries *s : entries)
        text = std::max(text, fm.horizontalAdvance(s->Title));
    // With 20-pixel symbols, a longest title of 50 and three lines of 14, the column is 24 + 50 +
    // 6 = 80 wide and 42 + 6 = 48 high.
    return QSize(symbol + text + 2 * kPadding, int(entries.size()) * fm.height() + 2 * kPadding);
}

void TChartLegend::Draw(QPainter &painter, const std::vector<const TChartSeries *> &entries, const QRect &box) const
{
    if (entries.empty() || box.isEmpty())
        return;
    // Painted before the box, which then covers all of it but a strip at the right and bottom.
    // That strip lies outside box.
    if (ShadowSize > 0)
        painter.fillRect(box.translated(ShadowSize, ShadowSize), ShadowColor);
    painter.fillRect(box, Color);
    if (FrameVisible) {
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    const QFontMetrics fm(Font, painter.device());
    const bool horizontal = Alignment == laTop || Alignment == laBottom;
    int x = box.left() + kPadding, y = box.top() + kPadding;
    for (const TChartSeries *s : entries) {
        int textX = x;
        if (SymbolWidth > 0) {
            // A line height of 14 gives a symbol 10 high, set 2 pixels down; the lower limit of 2
            // keeps it visible with tiny fonts.
            const int h = std::max(2, fm.height() - 4);
            const QRect symbol(x, y + (fm.height() - h) / 2, SymbolWidth, h);
            // Drawing the symbol changes the painter's pen and brush, so its state is restored
            // before the title is drawn.
            painter.save();
            s->DrawLegendSymbol(painter, symbol);
            painter.restore();
            textX += SymbolWidth + kGap;
        }
        painter.setFont(Font);
        painter.setPen(FontColor);
        painter.drawText(textX, y + fm.ascent(), s->Title);
        if (horizontal)
            x = textX + fm.horizontalAdvance(s->Title) + 2 * kPadding;
        else
            y += fm.height();
    }
}

} // namespace chart
