/*
 * Checks the text of a gating formula with one-letter operators and gives back a message for the
 * user, where an empty string means no failure. FormulaTextError runs the checks one after another
 * and stops at the first message. The order matters: CharacterOrderError needs a non-empty text,
 * and BracketOrderError and LargeNumberError rely on what the earlier checks have already refused.
 * No state is kept between calls.
 */
#include "analysis/gates/formula_validator.h"

#include "analysis/gates/gate_formula.h"

namespace gate_formula
{
namespace
{

// Each string lists the characters that may follow one kind of character. 0 appears only in
// kAfterDigit, so a number cannot start with it: "10" passes, "05" fails at its first character.
const QString kAfterOperator = QStringLiteral(" (123456789Nn");
const QString kAfterDigit = QStringLiteral(" )0123456789AOXaox");
const QString kAfterBlankOrOpen = QStringLiteral(" (123456789ANOXanox");
const QString kAfterClose = QStringLiteral(" )123456789AOXaox");
const QString kAfterNot = QStringLiteral(" (123456789");

const QString &AllowedAfter(QChar prev)
{
    switch (prev.toLatin1()) {
    case 'A':
    case 'a':
    case 'O':
    case 'o':
    case 'X':
    case 'x':
        return kAfterOperator;
    case 'N':
    case 'n':
        return kAfterNot;
    case ' ':
    case '(':
        return kAfterBlankOrOpen;
    case ')':
        return kAfterClose;
    default:
        return kAfterDigit; // only digits remain: anything else has failed before it
    }
}

QString NameOf(QChar c)
{
    switch (c.toLatin1()) {
    case 'A':
    case 'a':
        return QStringLiteral("AND");
    case 'N':
    case 'n':
        return QStringLiteral("NOT");
    case 'O':
    case 'o':
        return QStringLiteral("OR");
    case 'X':
    case 'x':
        return QStringLiteral("XOR");
    default:
        return QString(c);
    }
}

QString OrderError(const QString &text, int at)
{
    const QChar ch = text[at];
    const QString prefix = NameOf(ch) + QStringLiteral(" is not allowed ");
    // A 0 straight after a blank is refused because of the blank itself, so "1 A 05" names the
    // SPACE; the loop below would skip it and blame AND.
    if (ch == u'0' && at > 0 && text[at - 1] == u' ')
        return prefix + QStringLiteral("after a SPACE");
    for (int k = at - 1; k >= 0; --k)
        if (text[k] != u' ')
            return prefix + QStringLiteral("after ") + NameOf(text[k]);
    return prefix + QStringLiteral("at the beginning of a gating formula");
}

QString BracketCountError(const QString &text)
{
    if (text.count(u'(') != text.count(u')'))
        return QStringLiteral("The number of open brackets is not equal to the number of close brackets");
    return {};
}

// Equal counts still let "1) (2" through the character order; the evaluator would skip the
// stray close bracket and read the rest as another formula than the user sees.
QString BracketOrderError(const QString &text)
{
    // The depth left at the end needs no test, since BracketCountError has already matched the
    // totals.
    int depth = 0;
    for (QChar c : text) {
        depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (depth < 0)
            return QStringLiteral("A close bracket comes before its open bracket in the gating formula");
        if (depth > kMaxBracketDepth)
            return QStringLiteral("Brackets are nested deeper than %1 levels in the gating formula").arg(kMaxBracketDepth);
    }
    return {};
}

QString CharacterOrderError(const QString &text)
{
    // A formula starts as if an operator stood before it. "1 AND 2" fails at D: A and N are read
    // as AND and NOT, and kAfterNot has no D.
    const QString *allowed = &kAfterOperator;
    for (int i = 0; i < text.size(); ++i) {
        if (!allowed->contains(text[i]))
            return OrderError(text, i);
        allowed = &AllowedAfter(text[i]);
    }
    const QChar last = text.back();
    if (QStringLiteral("(ANOXanox").contains(last))
        return QStringLiteral("\"") + last + QStringLiteral("\" cannot be the last character in a gating formula");
    return {};
}

QString LargeNumberError(const QString &text)
{
    // Needs a text that CharacterOrderError has passed: isDigit also accepts digits outside 0-9,
    // on which the inner loop would not move and i would stay put.
    for (int i = 0; i < text.size();) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
            ++end;
        const QString digits = text.mid(i, end - i);
        // Length stands for value because no number starts with 0: 9999 has four digits, 10000 has
        // five.
        if (digits.size() > 4)
            return QStringLiteral("Gate number %1 is not allowed. Gate numbers must be between 0-9999").arg(digits);
        i = end;
    }
    return {};
}

bool HasGateDigit(const QString &text)
{
    for (QChar c : text)
        if (c >= u'1' && c <= u'9')
            return true;
    return false;
}

} // namespace

QString FormulaTextError(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (QString e = BracketCountError(text); !e.isEmpty())
        return e;
    if (!HasGateDigit(text))
        return QStringLiteral("There must be at least 1 gate number in the gating formula");
    if (QString e = CharacterOrderError(text); !e.isEmpty())
        return e;
    // What the evaluator needs beyond the character checks comes last: a text those refuse
    // keeps the message users know for it.
    if (QString e = BracketOrderError(text); !e.isEmpty())
        return e;
    return LargeNumberError(text);
}

} // namespace gate_formula
