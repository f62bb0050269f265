/*
 * The number itself stays in QDoubleSpinBox; these overrides turn it into text by the pattern and
 * read typed text back with TryStrToFloat, while validate judges each edit and fixup restores the
 * last value's text.
 */
#include "analysis/ui/format_spin_box.h"

#include "platform/format/number_format.h"

#include <QLineEdit>

TFormatSpinBox::TFormatSpinBox(const QString &pattern, double minimum, double maximum, QWidget *parent)
    : QDoubleSpinBox(parent), m_pattern(pattern)
{
    // QDoubleSpinBox rounds every value to decimals(); the pattern decides what is shown.
    setDecimals(10);
    setRange(minimum, maximum);
    setSingleStep(0.1);
}

QString TFormatSpinBox::textFromValue(double value) const
{
    return FormatFloat(m_pattern, value);
}

double TFormatSpinBox::valueFromText(const QString &text) const
{
    double value = 0;
    // Text that cannot be parsed yields the current value, so a half-typed "-" does not turn into
    // 0.
    return TryStrToFloat(text, value) ? value : this->value();
}

QValidator::State TFormatSpinBox::validate(QString &text, int &) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-") || trimmed == QLatin1String("+"))
        return QValidator::Intermediate;
    for (QChar ch : trimmed)
        if (!ch.isDigit() && ch != u'.' && ch != u',' && ch != u'-' && ch != u'+' && ch != u'e' && ch != u'E')
            return QValidator::Invalid;
    double value = 0;
    if (!TryStrToFloat(trimmed, value))
        return QValidator::Intermediate;
    // Out of range is Intermediate because typing may pass through it: with a minimum of 10, the
    // "1" of "15" must be let in.
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void TFormatSpinBox::fixup(QString &text) const
{
    text = textFromValue(value());
}
