/*
 * Converts zoom text to a number and back, keeping parsing, the range check and the typing filter
 * apart.
 */
#include "shell/zoom_rule.h"

std::optional<int> ZoomFromText(const QString &text)
{
    QString plain = text;
    // The sign may stand anywhere: " 75 % " gives 75 and "1%50" gives 150, while "12.5" and "%"
    // alone give nullopt.
    plain.remove(QLatin1Char('%'));
    bool ok = false;
    const int value = plain.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<int> AcceptedZoom(const QString &text)
{
    const std::optional<int> value = ZoomFromText(text);
    if (!value || *value < kMinZoom || *value > kMaxZoom)
        return std::nullopt;
    return value;
}

bool IsZoomCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('%');
}

QString ZoomText(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

QString InvalidZoomMessage(const QString &text)
{
    return text + QStringLiteral(" is not a valid zoom value");
}
