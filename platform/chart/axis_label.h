#pragma once

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;
class QPaintDevice;

namespace chart {

// The text the chart proposes for an axis value before the label hook sees it: the value
// with at most three decimals (fewer when the increment needs none), "." as the decimal
// separator, no digit grouping, trailing zeros dropped.
QString FormatAxisValue(double value, double increment);

// Splits "<mantissa>E<exponent>" (either case of E, a signed integer exponent) as the
// exponent label format draws it; false for any other text.
bool SplitExponentLabel(const QString &text, QString &mantissa, QString &exponent);

// Size and drawing of one axis label. With exponent set, a label that splits is drawn as
// its mantissa followed by the exponent in a smaller font, raised.
QSizeF AxisLabelSize(const QString &text, const QFont &font, bool exponent, QPaintDevice *device);
// Draws the label with its box's centre at centre, rotated by angle degrees.
void DrawAxisLabel(QPainter &painter, const QPointF &centre, const QString &text, const QFont &font,
                   bool exponent, int angle);

} // namespace chart
