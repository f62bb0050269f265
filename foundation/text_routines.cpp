#include "foundation/text_routines.h"

#include <QLocale>

bool IsIntegerText(const QString &text)
{
    bool ok = false;
    text.toInt(&ok, 10);
    return ok;
}

double DigitsToFloat(const QString &text)
{
    const QString sep = QLocale().decimalPoint();
    return DigitsToFloat(text, sep.isEmpty() ? QChar(u'.') : sep.at(0));
}

double DigitsToFloat(const QString &text, QChar decimalSeparator)
{
    QString kept;
    for (QChar c : text) {
        if (IsDigitChar(c))
            kept += c;
        else if (c == decimalSeparator)
            kept += u'.';
    }
    return StrToFloat(kept);
}

QString NameOfLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

QString ValueOfLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QString JoinWithBlanks(const QStringList &items)
{
    return items.join(u' ');
}

QString intToExcelColumn(int number)
{
    if (number > 702 || number < 1)
        throw Exception(QStringLiteral("invalide parameter to intToExcelColumn: %1").arg(number));
    const int high = (number - 1) / 26;
    QString out;
    if (high > 0)
        out += QChar(64 + high);
    out += QChar(65 + (number - 1) % 26);
    return out;
}

bool IsCellReference(const QString &text)
{
    if (text.size() < 2 || !IsUpperLetter(text[0]))
        return false;
    if (text.size() == 2)
        return IsDigitChar(text[1]);
    if (!IsUpperLetter(text[1]) && !IsDigitChar(text[1]))
        return false;
    for (qsizetype i = 2; i < text.size(); ++i)
        if (!IsDigitChar(text[i]))
            return false;
    return true;
}

namespace {

// Start and length of every run of digits, in order.
QList<QPair<qsizetype, qsizetype>> DigitRuns(const QString &text)
{
    QList<QPair<qsizetype, qsizetype>> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!IsDigitChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && IsDigitChar(text[i]))
            ++i;
        runs.append({start, i - start});
    }
    return runs;
}

} // namespace

QString FirstNumberIn(const QString &text)
{
    const auto runs = DigitRuns(text);
    return runs.isEmpty() ? QStringLiteral("0") : text.mid(runs.first().first, runs.first().second);
}

QString LastNumberIn(const QString &text)
{
    const auto runs = DigitRuns(text);
    return runs.isEmpty() ? QStringLiteral("0") : text.mid(runs.last().first, runs.last().second);
}

QString ReplaceIterationMark(const QString &skeleton, int number)
{
    const qsizetype mark = skeleton.indexOf(u'#');
    const QString digits = QString::number(number);
    if (mark < 0)
        return digits + skeleton;
    QString out = skeleton;
    out.replace(mark, 1, digits);
    return out;
}

int LongestWordOf(const QString &text, QString &longest)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    longest.clear();
    for (const QString &w : words)
        if (w.size() > longest.size())
            longest = w;
    return int(words.size());
}

void AddExtensionIfNone(QString &name, const QString &extension)
{
    if (name.isEmpty())
        return;
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (dot < 0 || dot < slash)
        name += u'.' + extension;
}

Tscale ScaleFromPnE(const QString &text)
{
    if (text.isEmpty())
        return scl_unknown;
    switch (text[0].unicode()) {
    case u'0': return scl_lin;
    case u'4': return scl_log4;
    case u'3': return scl_log3;
    default: return scl_unknown;
    }
}
