// Keyword editing of a data file: the header editor, the keyword dialogs, compensation,
// parameter math and undo change keywords through these.

#include "fcsdata/fcs_writer.h"

#include "foundation/text_routines.h"

namespace {

// The result is a view into line's own characters, so the caller must keep that string alive and
// unchanged while using it. A line without '=' is all name.
QStringView LineName(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QStringView(line) : QStringView(line).left(eq);
}

} // namespace

// Splits names such as "$P12E" into dollar = true, number = 12 and suffix = "E". "P12" fails for
// lack of a suffix, "$P0B" because numbers start at 1.
std::optional<TParamKeywordName> ParseParamKeywordName(QStringView name)
{
    TParamKeywordName result;
    qsizetype at = 0;
    if (name.startsWith(QLatin1Char('$'))) {
        result.dollar = true;
        ++at;
    }
    if (at >= name.size() || name[at].toUpper() != QLatin1Char('P'))
        return std::nullopt;
    ++at;
    const qsizetype digits = at;
    while (at < name.size() && name[at].isDigit() && name[at].unicode() < 128)
        ++at;
    // At most nine digits are accepted, so toInt below cannot overflow.
    if (at == digits || at - digits > 9 || at >= name.size() || !name[at].isLetter())
        return std::nullopt;
    result.number = name.mid(digits, at - digits).toInt();
    result.suffix = name.mid(at).toString();
    if (result.number < 1)
        return std::nullopt;
    return result;
}

// The name is tried as given, then with a leading '$'. An empty value removes the line that was
// found, and a keyword found under neither name is appended as given, without '$'.
void Tfcs::SetKeywordValue(const QString &name, const QString &value)
{
    QString used = name;
    qsizetype at = m_keywordIndex.FirstNamed(Keywords, name);
    if (at < 0) {
        const QString dollar = QLatin1Char('$') + name;
        at = m_keywordIndex.FirstNamed(Keywords, dollar);
        if (at >= 0)
            used = dollar;
    }
    if (value.isEmpty()) {
        if (at >= 0)
            m_keywordIndex.RemoveAt(Keywords, at);
    } else if (at >= 0) {
        // The line keeps its own spelling of the name; only the value changes.
        m_keywordIndex.Replace(Keywords, at, LineName(Keywords[at]).toString() + QLatin1Char('=') + value);
    } else {
        m_keywordIndex.Append(Keywords, used + QLatin1Char('=') + value);
    }
    // Runs after a removal too, because the parameters hold a Scale derived from their E keyword.
    const auto parsed = ParseParamKeywordName(used);
    if (parsed && parsed->suffix.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0)
        UpdateParamScales();
}

// Matches the name only as given, without the '$' fallback of SetKeywordValue. The search restarts
// after each removal because the positions have shifted.
void Tfcs::DeleteKeyword(const QString &name, bool all)
{
    for (qsizetype at = m_keywordIndex.FirstNamed(Keywords, name); at >= 0;
         at = m_keywordIndex.FirstNamed(Keywords, name)) {
        m_keywordIndex.RemoveAt(Keywords, at);
        if (!all)
            break;
    }
}

void Tfcs::GetKeywordNames(QStringList &list) const
{
    // Appends without clearing the list, and repeated keywords give repeated names.
    for (const QString &line : Keywords)
        list.append(LineName(line).toString());
}

void Tfcs::UpdateParamScales()
{
    for (int i = 0; i < Parameters.Count(); ++i)
        Parameters.Get(i)->Scale = ScaleFromPnE(GetKeywordValue(QStringLiteral("$P%1E").arg(i + 1)));
    UpdateScales();
}
