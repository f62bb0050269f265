/*
 * Formats, measures and draws the labels of the axes. FormatAxisValue makes the text;
 * AxisLabelSize and DrawAxisLabel both split it with SplitExponentLabel and take the same fonts,
 * so the box measured is the box drawn. That agreement holds only when both get the same exponent
 * flag and device.
 */
#include "platform/chart/axis_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace chart {

namespace {

QFont ExponentFont(const QFont &font)
{
    // A font has either a point size or a pixel size, and the unset one reads as -1, so the one in
    // use is scaled: 10 points become 7. The floor of 1 keeps the size valid.
    QFont small(font);
    if (font.pointSizeF() > 0)
        small.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.7));
    else if (font.pixelSize() > 0)
        small.setPixelSize(std::max(1, int(font.pixelSize() * 0.7)));
    return small;
}

QFontMetricsF Metrics(const QFont &font, QPaintDevice *device)
{
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

} // namespace

QString FormatAxisValue(double value, double increment)
{
    if (!std::isfinite(value))
        return QString();
    // Three decimals, more when the increment itself is finer.
    int decimals = 3;
    // An increment of 0.0005 gives 3.3, rounded up to 4 decimals. The 1e-9 keeps rounding noise
    // from turning an exact 4 (0.0001) into 5.
    if (increment > 0 && std::isfinite(increment))
        decimals = std::clamp(int(std::ceil(-std::log10(increment) - 1e-9)), 3, 10);
    // Values that are whole up to rounding noise read as integers.
    if (std::fabs(value - std::nearbyint(value)) < 1e-9 * std::max(1.0, std::fabs(value)))
        decimals = 0;
    QString text = QString::number(value, 'f', decimals);
    // Zeros are cut only behind a decimal point: "2.500" becomes "2.5", while "100" must stay
    // whole.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.0001 at three decimals arrives here as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool SplitExponentLabel(const QString &text, QString &mantissa, QString &exponent)
{
    // "1.5E+03" gives "1.5" and "03": only the plus sign is dropped. A mantissa needs a digit, so
    // "E5" does not match, and on failure both outputs stay untouched.
    static const QRegularExpression pattern(QStringLiteral("^([+-]?[0-9]*[.,]?[0-9]+)[eE]([+-]?[0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    mantissa = m.captured(1);
    exponent = m.captured(2);
    if (exponent.startsWith(QLatin1Char('+')))
        exponent.remove(0, 1);
    return true;
}

QSizeF AxisLabelSize(const QString &text, const QFont &font, bool exponent, QPaintDevice *device)
{
    const QFontMetricsF fm = Metrics(font, device);
    QString mantissa, power;
    if (exponent && SplitExponentLabel(text, mantissa, power)) {
        const QFontMetricsF small = Metrics(ExponentFont(font), device);
        return QSizeF(fm.horizontalAdvance(mantissa) + small.horizontalAdvance(power),
                      fm.height() + small.height() * 0.35);
    }
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

void DrawAxisLabel(QPainter &painter, const QPointF &centre, const QString &text, const QFont &font,
                   bool exponent, int angle)
{
    if (text.isEmpty())
        return;
    const QSizeF size = AxisLabelSize(text, font, exponent, painter.device());
    painter.save();
    // Moving the origin to the centre first makes the label turn about its own middle. QPainter
    // turns clockwise, so the negated angle makes positive angles counter-clockwise.
    painter.translate(centre);
    if (angle != 0)
        painter.rotate(-angle);
    const QFontMetricsF fm(font, painter.device());
    const double left = -size.width() / 2;
    // The baseline sits one descent above the bottom of the box, which leaves the extra height of
    // an exponent label at the top.
    const double baseline = size.height() / 2 - fm.descent();
    painter.setFont(font);
    QString mantissa, power;
    if (exponent && SplitExponentLabel(text, mantissa, power)) {
        painter.drawText(QPointF(left, baseline), mantissa);
        const QFont smallFont = ExponentFont(font);
        painter.setFont(smallFont);
        const double raise = fm.ascent() * 0.45;
        painter.drawText(QPointF(left + fm.horizontalAdvance(mantissa), baseline - raise), power);
    } else {
        painter.drawText(QPointF(left, baseline), text);
    }
    painter.restore();
}

} // namespace chart
