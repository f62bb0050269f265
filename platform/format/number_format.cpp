/*
 * Converts numbers to text and back and rounds doubles to integers, with results that do not
 * depend on the process locale. On the way out, FloatToStr goes through FloatToStrGeneral, which
 * takes the decimal digits from ToDecimalDigits and lays them out with FixedText or
 * ScientificText. On the way in, StrToFloat wraps TryStrToFloat, where NormaliseNumberText checks
 * the syntax before strtod_l converts. Round and Trunc share the range check in CheckedToInt64.
 */
#include "platform/format/number_format.h"

#include "platform/format/decimal_digits.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

constexpr int kGeneralPrecision = 15;
constexpr int kMaxPrecision = 18;
// Exponents (0.ddd form) from -3 to the precision are written in fixed notation:
// 0.0001 is fixed, 0.00001 is 1E-5; with 15 digits 999999999999999 is fixed, 1E15 is not.
constexpr int kLowestFixedExponent = -3;

// 2^63: the first double that does not fit into std::int64_t.
constexpr double kInt64Limit = 9223372036854775808.0;

// integral is the value already rounded by the caller; original serves the error text alone, so
// the message shows the number that was passed in.
std::int64_t CheckedToInt64(double integral, double original, const char *operation)
{
    // The negated form makes NaN fail as well. -2^63 is accepted and 2^63 refused; casting a
    // double outside that range would be undefined behaviour.
    if (!(integral >= -kInt64Limit && integral < kInt64Limit))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation: %1(%2) has no 64-bit integer value")
                             .arg(QLatin1String(operation), FloatToStr(original)));
    return static_cast<std::int64_t>(integral);
}

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The digits stand for 0.ddd times 10^exponent. "125" gives 0.00125 with exponent -2, 1.25 with
// exponent 1 and 12500 with exponent 5.
QString FixedText(const DecimalDigits &d)
{
    const std::string &digits = d.digits;
    const int len = static_cast<int>(digits.size());
    std::string text;
    if (d.exponent <= 0) {
        text = "0." + std::string(-d.exponent, '0') + digits;
    } else if (d.exponent >= len) {
        text = digits + std::string(d.exponent - len, '0');
    } else {
        text = digits.substr(0, d.exponent) + "." + digits.substr(d.exponent);
    }
    return QString::fromLatin1(text);
}

QString ScientificText(const DecimalDigits &d)
{
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1)
        text += "." + d.digits.substr(1);
    // The point sits after the first digit here, not before it, hence one less: "15" with exponent
    // 21 gives 1.5E20.
    text += "E" + std::to_string(d.exponent - 1);
    return QString::fromLatin1(text);
}

// Checks the whole text against the accepted number syntax and gives it back with "." as
// the separator and without blanks, ready for the C conversion.
bool NormaliseNumberText(const QString &text, std::string &out)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digitsFrom = [&](qsizetype &pos) {
        const qsizetype start = pos;
        while (pos < n && t[pos] >= u'0' && t[pos] <= u'9')
            out.push_back(static_cast<char>(t[pos++].unicode()));
        return pos - start;
    };
    out.clear();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        out.push_back(static_cast<char>(t[i++].unicode()));
    qsizetype mantissa = digitsFrom(i);
    if (i < n && (t[i] == u'.' || t[i] == u',')) {
        out.push_back('.');
        ++i;
        mantissa += digitsFrom(i);
    }
    // The count covers both sides of the separator, so "5." and ".5" pass while "." and "-" fail.
    if (mantissa == 0)
        return false;
    if (i < n && (t[i] == u'E' || t[i] == u'e')) {
        out.push_back('e');
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            out.push_back(static_cast<char>(t[i++].unicode()));
        // An exponent mark needs a digit after it: "1E" is refused here, whereas strtod would
        // quietly read it as 1.
        if (digitsFrom(i) == 0)
            return false;
    }
    // Leftover characters make the text invalid; "1 000" stops at the inner blank.
    return i == n;
}

// The process may run under a locale whose decimal point is ","; the conversion must not see it.
locale_t CLocale()
{
    // Created on the first call and kept for the life of the process, so later conversions share
    // it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

std::int64_t Round(double value)
{
    return CheckedToInt64(std::nearbyint(value), value, "Round");
}

std::int64_t Trunc(double value)
{
    return CheckedToInt64(std::trunc(value), value, "Trunc");
}

double RoundToDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // If the scale or the product overflows, value comes back as it was. That also covers 0 times
    // an infinite scale, which is NaN.
    const double scale = std::pow(10.0, std::max(decimals, 0));
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    return std::nearbyint(scaled) / scale;
}

QString FloatToStrGeneral(double value, int precision)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    precision = std::clamp(precision, 1, kMaxPrecision);
    const DecimalDigits d = ToDecimalDigits(value, precision, 100000);
    if (d.IsZero())
        return QStringLiteral("0");
    // With precision 3, 1234 has exponent 4 and is written as 1.23E3.
    const bool fixed = d.exponent >= kLowestFixedExponent && d.exponent <= precision;
    const QString body = fixed ? FixedText(d) : ScientificText(d);
    return d.negative ? QStringLiteral("-") + body : body;
}

QString FloatToStr(double value)
{
    return FloatToStrGeneral(value, kGeneralPrecision);
}

QString IntToStr(std::int64_t value)
{
    return QString::number(value);
}

bool TryStrToFloat(const QString &text, double &value)
{
    std::string normalised;
    if (!NormaliseNumberText(text, normalised))
        return false;
    // strtod_l sets errno on failure but does not clear it on success, so an old ERANGE could
    // otherwise be mistaken for a new one.
    errno = 0;
    const double result = strtod_l(normalised.c_str(), nullptr, CLocale());
    // ERANGE is also set on underflow; only an overflow (to infinity) is refused.
    if (errno == ERANGE && std::isinf(result))
        return false;
    value = result;
    return true;
}

double StrToFloat(const QString &text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// One pass over the characters keeps the two replacements apart. With "," as point and "." as
// group, "1,234.5" becomes "1.234,5"; two replacements in a row would mix them up.
QString ToLocaleSeparators(const QString &text, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'.')
            out += point;
        else if (c == u',')
            out += group;
        else
            out += c;
    }
    return out;
}
