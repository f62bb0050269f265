// FormatFloat: picture patterns such as "#0.0##", "#,##0.00", "##E-0" and "0.0;(0.0);zero".

#include "platform/format/decimal_digits.h"
#include "platform/format/number_format.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kFixedPrecision = 18;
constexpr int kUnlimitedDecimals = 100000;
constexpr int kMaxExponentDigits = 4;

// The item does not tell '0' from '#'; the section's firstZero and lastZeroEnd hold that
// difference.
struct PatternItem
{
    enum Kind { Digit, Point, Exponent, Literal } kind;
    QString text; // Literal only
};

// One ';'-separated section of a pattern, scanned once.
struct Section
{
    QList<PatternItem> items;
    int digitCount = 0;     // '0' and '#' placeholders
    int decimalIndex = -1;  // placeholders before the decimal point
    int firstZero = -1;     // index of the first '0' among the placeholders
    int lastZeroEnd = 0;    // index after the last '0'
    bool thousands = false;
    bool scientific = false;
    bool exponentPlus = false;
    int exponentDigits = 0;

    // The widths hold once ScanSection has set decimalIndex. "#0.0##" has digitCount 5,
    // decimalIndex 2, firstZero 1 and lastZeroEnd 3, so at least one integer digit, at least one
    // decimal and at most three.
    int MinIntDigits() const { return firstZero >= 0 ? std::max(0, decimalIndex - firstZero) : 0; }
    int MinFracDigits() const { return std::max(0, lastZeroEnd - decimalIndex); }
    int FracSlots() const { return digitCount - decimalIndex; }
};

// Splits at ';' outside quoted text.
QStringList SplitSections(const QString &pattern)
{
    // There is always a first section, even for an empty pattern. The quotes stay in the text, as
    // ScanSection needs them to tell literals from placeholders.
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

void AddLiteral(Section &s, const QString &text)
{
    if (!s.items.isEmpty() && s.items.last().kind == PatternItem::Literal)
        s.items.last().text += text;
    else
        s.items.append(PatternItem{PatternItem::Literal, text});
}

// Reads "E+00" / "e-0" at text[i] (text[i] is 'E' or 'e'); returns false when no sign follows.
bool ScanExponent(const QString &text, qsizetype &i, Section &s)
{
    // i moves only on success, so the caller reads the letter of a refused or second exponent as a
    // literal.
    if (s.scientific || i + 1 >= text.size() || (text[i + 1] != u'+' && text[i + 1] != u'-'))
        return false;
    s.scientific = true;
    s.exponentPlus = text[i + 1] == u'+';
    i += 2;
    while (i < text.size() && text[i] == u'0') {
        s.exponentDigits = std::min(s.exponentDigits + 1, kMaxExponentDigits);
        ++i;
    }
    s.items.append(PatternItem{PatternItem::Exponent, {}});
    return true;
}

Section ScanSection(const QString &text)
{
    Section s;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the text.
            const qsizetype stop = end < 0 ? text.size() : end;
            AddLiteral(s, text.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if ((c == u'E' || c == u'e') && ScanExponent(text, i, s))
            continue;
        if (c == u'0' || c == u'#') {
            if (c == u'0') {
                if (s.firstZero < 0)
                    s.firstZero = s.digitCount;
                s.lastZeroEnd = s.digitCount + 1;
            }
            ++s.digitCount;
            s.items.append(PatternItem{PatternItem::Digit, {}});
        } else if (c == u'.') {
            if (s.decimalIndex < 0) {
                s.decimalIndex = s.digitCount;
                s.items.append(PatternItem{PatternItem::Point, {}});
            }
        } else if (c == u',') {
            // A comma anywhere outside quotes asks for grouping and prints nothing itself.
            s.thousands = true;
        } else {
            AddLiteral(s, QString(c));
        }
        ++i;
    }
    if (s.decimalIndex < 0)
        s.decimalIndex = s.digitCount;
    if (s.scientific)
        s.thousands = false;
    return s;
}

// The digits that go into the placeholders: the integer part (already padded to its minimum
// width), the fraction (padded to its minimum length) and, for scientific sections, the exponent.
struct Filling
{
    std::string intText;
    std::string frac;
    int exponent = 0;
};

// Digits stand for 0.d1d2... times ten to the exponent: 12345 with exponent 4 splits into 1234 and
// 5, 12 with exponent 4 becomes 1200, and 5 with exponent -1 gives the fraction 05.
Filling FixedFilling(const Section &s, const DecimalDigits &d)
{
    Filling f;
    const int len = static_cast<int>(d.digits.size());
    if (d.exponent > 0) {
        f.intText = d.digits.substr(0, std::min(d.exponent, len));
        f.intText.append(std::max(0, d.exponent - len), '0');
        f.frac = d.digits.substr(std::min(d.exponent, len));
    } else if (!d.IsZero()) {
        f.frac = std::string(-d.exponent, '0') + d.digits;
    }
    // Only '0' placeholders force digits, so one half prints as 0.5 under "0.0" and as .5 under
    // "#.0".
    const int minInt = s.MinIntDigits();
    if (static_cast<int>(f.intText.size()) < minInt)
        f.intText.insert(0, minInt - f.intText.size(), '0');
    return f;
}

// All integer placeholders are filled and the exponent makes up the rest: 1234 under "0.00E+00"
// arrives as 123 with exponent 4 and gives 1, 23 and exponent 3, hence 1.23E+03. Zero gives zeros
// and exponent 0.
Filling ScientificFilling(const Section &s, const DecimalDigits &d)
{
    Filling f;
    const int intSlots = s.decimalIndex;
    f.intText = d.digits.substr(0, std::min<size_t>(intSlots, d.digits.size()));
    f.intText.append(intSlots - f.intText.size(), '0');
    if (static_cast<int>(d.digits.size()) > intSlots)
        f.frac = d.digits.substr(intSlots);
    f.exponent = d.IsZero() ? 0 : d.exponent - intSlots;
    return f;
}

QString ExponentText(const Section &s, int exponent)
{
    QString digits = QString::number(std::abs(exponent));
    // The pattern sets a minimum width; a longer exponent is written in full.
    if (digits.size() < s.exponentDigits)
        digits.prepend(QString(s.exponentDigits - digits.size(), u'0'));
    QString sign = exponent < 0 ? QStringLiteral("-") : (s.exponentPlus ? QStringLiteral("+") : QString());
    return QStringLiteral("E") + sign + digits;
}

// Writes the integer digits of places first..last (place 1 is the units digit) with their
// thousands separators.
void PutIntegerPlaces(QString &out, const Section &s, const std::string &intText, int first, int last)
{
    const int len = static_cast<int>(intText.size());
    for (int place = first; place >= last; --place) {
        if (place > len)
            continue;
        out += QChar::fromLatin1(intText[len - place]);
        // A comma follows places 4, 7 and so on: 1234567 becomes 1,234,567. Places beyond the
        // number's length were skipped above, so an unused '#' leaves no stray comma.
        if (s.thousands && place > 1 && (place - 1) % 3 == 0)
            out += u',';
    }
}

QString Render(const Section &s, const Filling &f)
{
    QString out;
    const int intSlots = s.decimalIndex;
    const int len = static_cast<int>(f.intText.size());
    int slot = 0;
    for (const PatternItem &item : s.items) {
        switch (item.kind) {
        case PatternItem::Digit:
            // slot counts placeholders on both sides of the point. For 1234 under "#0", the first
            // slot writes places 4 to 2 and the second writes place 1, so no digit is lost.
            if (slot < intSlots) {
                const int place = intSlots - slot;
                // Digits beyond the integer placeholders all go into the first one.
                PutIntegerPlaces(out, s, f.intText, slot == 0 ? std::max(len, place) : place, place);
            } else if (slot - intSlots < static_cast<int>(f.frac.size())) {
                out += QChar::fromLatin1(f.frac[slot - intSlots]);
            }
            ++slot;
            break;
        case PatternItem::Point:
            // With no integer placeholder the integer part has no slot, so it goes out here: 12.5
            // under ".00" gives 12.50.
            if (intSlots == 0)
                PutIntegerPlaces(out, s, f.intText, len, 1);
            // 12 under "#.##" prints without a point.
            if (!f.frac.empty())
                out += u'.';
            break;
        case PatternItem::Exponent:
            out += ExponentText(s, f.exponent);
            break;
        case PatternItem::Literal:
            out += item.text;
            break;
        }
    }
    return out;
}

DecimalDigits DigitsFor(const Section &s, double value)
{
    // Scientific sections round to as many significant digits as there are placeholders, fixed
    // ones to the decimals they can show, so Render has no rounding to do.
    if (s.scientific)
        return ToDecimalDigits(value, s.digitCount, kUnlimitedDecimals);
    return ToDecimalDigits(value, kFixedPrecision, s.FracSlots());
}

Filling FillingFor(const Section &s, DecimalDigits d)
{
    Filling f = s.scientific ? ScientificFilling(s, d) : FixedFilling(s, d);
    // ToDecimalDigits strips trailing zeros; those the pattern demands return here, so 1.5 under
    // "0.00" gets the fraction 50.
    if (static_cast<int>(f.frac.size()) < s.MinFracDigits())
        f.frac.append(s.MinFracDigits() - f.frac.size(), '0');
    return f;
}

} // namespace

QString FormatFloat(const QString &pattern, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const QStringList texts = SplitSections(pattern);
    int index = 0;
    // An empty negative section falls back to the first one, with a minus sign.
    if (value < 0 && texts.size() > 1 && !texts[1].isEmpty())
        index = 1;
    if (texts[index].isEmpty())
        return FloatToStr(value);

    Section section = ScanSection(texts[index]);
    // 1e17 has exponent 18 and still follows the pattern; 1e18 has 19 and does not.
    if (!section.scientific && DecimalExponent(value) > kFixedPrecision)
        return FloatToStr(value);
    DecimalDigits digits = DigitsFor(section, value);
    // Zero is judged after rounding, so 0.001 under "0.00;;zero" prints the third section. The
    // digits need no second rounding, being zero already.
    if (digits.IsZero() && texts.size() > 2 && !texts[2].isEmpty()) {
        index = 2;
        section = ScanSection(texts[2]);
    }
    const QString body = Render(section, FillingFor(section, digits));
    // The second section brings its own sign, as in "(0.0)", which turns -2.5 into (2.5). A value
    // that rounded to zero gets no minus: -0.001 under "0.00" is 0.00.
    const bool minus = index == 0 && digits.negative && !digits.IsZero();
    return minus ? QStringLiteral("-") + body : body;
}
