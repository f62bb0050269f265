/*
 * Loads explanation lines into a hash keyed by upper-cased name, then answers a lookup from the
 * keyword's own entry or, failing that, from a pattern entry picked by the keyword's letters.
 * Until LoadFrom has succeeded once, Explain gives "" for any name. IsRequiredKeyword stands apart
 * and uses none of the loaded data.
 */
#include "fcsdata/keyword_explainer.h"

#include "foundation/text_routines.h"

#include <QFile>
#include <QRegularExpression>

void TFCSKeywordExplainer::LoadFrom(const QString &folder)
{
    const QString path = folder + QStringLiteral("fcs.keywords");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    // The members change only once the file has opened, so a failed open leaves the earlier
    // explanations in place.
    m_folder = folder;
    m_lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    m_entries.clear();
    for (const QString &line : std::as_const(m_lines)) {
        const QString key = NameOfLine(line).toUpper();
        // QHash::insert replaces an existing value, so without this test the last duplicate would
        // win.
        if (!m_entries.contains(key))
            m_entries.insert(key, ValueOfLine(line));
    }
}

QString TFCSKeywordExplainer::EntryText(const QString &name) const
{
    return m_entries.value(name.toUpper());
}

QString TFCSKeywordExplainer::Pattern(const QString &pattern, const QString &number) const
{
    QString text = EntryText(pattern);
    return text.replace(u'#', number);
}

QString TFCSKeywordExplainer::Explain(const QString &name) const
{
    const QString own = EntryText(name);
    if (!own.isEmpty())
        return own;

    const QString rest = name.startsWith(u'$') ? name.mid(1).toUpper() : name.toUpper();
    // The tests below read rest[1] and rest[2], so shorter names must leave here.
    if (rest.size() <= 2)
        return {};
    const QChar last = rest.back();
    const QString number = FirstNumberIn(rest);
    if (rest.startsWith(QStringLiteral("DFC"))) {
        // "$DFC1TO3" takes the entry "$DFC#TO%", with 1 put for "#" and 3 for "%".
        QString text = Pattern(QStringLiteral("$DFC#TO%"), number);
        return text.replace(u'%', LastNumberIn(rest));
    }
    switch (rest.front().unicode()) {
    case 'P':
        // These names carry their number at the end, so the last letter cannot pick the pattern:
        // "$PK3" has its digit at index 2, "$PKN3" at index 3, and "$PKN" alone gives "".
        if (rest[1] == u'K') {
            if (rest[2] == u'N')
                return rest.size() > 3 ? Pattern(QStringLiteral("$PKN#"), rest.mid(3, 1)) : QString();
            return Pattern(QStringLiteral("$PK#"), rest.mid(2, 1));
        }
        // "$P12N" ends in N and holds the number 12, so it is explained by "$P#N" with 12 put in.
        if (QStringLiteral("BRNSFELOPTV").contains(last))
            return Pattern(QStringLiteral("$P#") + last, number);
        return {};
    case 'G':
        if (QStringLiteral("NSFELOPTV").contains(last))
            return Pattern(QStringLiteral("$G#") + last, number);
        return {};
    case 'R':
        if (last == u'I' || last == u'W')
            return Pattern(QStringLiteral("$R#") + last, number);
        return {};
    default:
        return {};
    }
}

bool IsRequiredKeyword(const QString &name)
{
    const QString rest = name.startsWith(u'$') ? name.mid(1) : name;
    static const QStringList fixed = {QStringLiteral("BYTEORD"), QStringLiteral("DATATYPE"),
                                      QStringLiteral("NEXTDATA"), QStringLiteral("TOT"),
                                      QStringLiteral("MODE"),     QStringLiteral("PAR")};
    // This match is case-sensitive, unlike the one for 16BITFLAG.
    if (fixed.contains(rest))
        return true;
    if (rest.compare(QStringLiteral("16BITFLAG"), Qt::CaseInsensitive) == 0)
        return true;
    if (rest.size() >= 3 && rest[0] == u'P' && (rest[2] == u'R' || rest[2] == u'B'))
        return true;
    // $P10B, $P123R: the parameter number may have any number of digits.
    if (rest.size() >= 3 && rest[0] == u'P' && (rest.back() == u'B' || rest.back() == u'R')) {
        // All characters between the P and the last letter must be digits: "P123R" passes, "P12AR"
        // does not.
        for (qsizetype i = 1; i < rest.size() - 1; ++i)
            if (!IsDigitChar(rest[i]))
                return false;
        return true;
    }
    return false;
}
