#include "fcsdata/keyword_index.h"

#include <QChar>

namespace {

QStringView NameOf(const QString &line)
{
    return QStringView(line).left(TKeywordNameIndex::NameLength(line));
}

bool HasValue(const QString &line)
{
    return line.contains(QLatin1Char('='));
}

} // namespace

qsizetype TKeywordNameIndex::NameLength(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line.size() : eq;
}

QString TKeywordNameIndex::Key(QStringView name)
{
    // QString::compare without case compares the simple case folding of each code point
    // (QChar::toCaseFolded); folding every code point the same way gives keys that are equal
    // exactly when the names compare equal.
    QString key;
    key.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (unit < 0x80) {
            key.append(QChar(unit >= 'A' && unit <= 'Z' ? char16_t(unit + ('a' - 'A')) : unit));
            continue;
        }
        char32_t point = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode()))
            point = QChar::surrogateToUcs4(unit, name[++i].unicode());
        const char32_t folded = QChar::toCaseFolded(point);
        if (QChar::requiresSurrogates(folded)) {
            key.append(QChar(QChar::highSurrogate(folded)));
            key.append(QChar(QChar::lowSurrogate(folded)));
        } else {
            key.append(QChar(char16_t(folded)));
        }
    }
    return key;
}

bool TKeywordNameIndex::Fits(const QStringList &lines) const
{
    return m_built && lines.size() == m_lines.size() && (lines.isEmpty() || lines.constData() == m_lines.constData());
}

void TKeywordNameIndex::Build(const QStringList &lines)
{
    m_slots.clear();
    m_slots.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        Add(Key(NameOf(lines[i])), lines[i], i);
    m_lines = lines;
    m_built = true;
}

qsizetype TKeywordNameIndex::FirstNamed(const QStringList &lines, QStringView name) const
{
    if (!Fits(lines)) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (NameOf(lines[i]).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    const auto it = m_slots.constFind(Key(name));
    return it == m_slots.cend() ? -1 : it->first;
}

qsizetype TKeywordNameIndex::FirstWithValue(const QStringList &lines, QStringView name) const
{
    if (!Fits(lines)) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (HasValue(lines[i]) && NameOf(lines[i]).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    const auto it = m_slots.constFind(Key(name));
    return it == m_slots.cend() ? -1 : it->withValue;
}

void TKeywordNameIndex::Assign(QStringList &lines, const QStringList &from)
{
    Release();
    lines = from;
    Build(lines);
}

void TKeywordNameIndex::Prepare(QStringList &lines)
{
    if (!Fits(lines))
        Build(lines);
    // The list alone holds its storage again (unless someone else shares it): the edit then
    // changes it in place instead of copying it.
    Release();
}

void TKeywordNameIndex::Add(const QString &key, const QString &line, qsizetype at)
{
    TSlot &slot = m_slots[key];
    if (slot.first < 0 || at < slot.first)
        slot.first = at;
    if (HasValue(line) && (slot.withValue < 0 || at < slot.withValue))
        slot.withValue = at;
}

void TKeywordNameIndex::Rescan(const QStringList &lines, const QString &key, qsizetype from)
{
    const auto it = m_slots.find(key);
    if (it == m_slots.end())
        return;
    for (qsizetype i = from; i < lines.size() && (it->first < 0 || it->withValue < 0); ++i) {
        if (Key(NameOf(lines[i])) != key)
            continue;
        if (it->first < 0)
            it->first = i;
        if (it->withValue < 0 && HasValue(lines[i]))
            it->withValue = i;
    }
    if (it->first < 0)
        m_slots.erase(it);
}

void TKeywordNameIndex::Append(QStringList &lines, const QString &line)
{
    Prepare(lines);
    lines.append(line);
    Add(Key(NameOf(line)), line, lines.size() - 1);
    Settle(lines);
}

void TKeywordNameIndex::Replace(QStringList &lines, qsizetype at, const QString &line)
{
    Prepare(lines);
    const QString oldKey = Key(NameOf(lines[at]));
    TSlot &old = m_slots[oldKey];
    const bool lost = old.first == at || old.withValue == at;
    if (old.first == at)
        old.first = -1;
    if (old.withValue == at)
        old.withValue = -1;
    lines[at] = line;
    Add(Key(NameOf(line)), line, at);
    if (lost)
        Rescan(lines, oldKey, at);
    Settle(lines);
}

void TKeywordNameIndex::RemoveAt(QStringList &lines, qsizetype at)
{
    Prepare(lines);
    const QString key = Key(NameOf(lines[at]));
    lines.removeAt(at);
    TSlot &removed = m_slots[key];
    const bool lost = removed.first == at || removed.withValue == at;
    if (removed.first == at)
        removed.first = -1;
    if (removed.withValue == at)
        removed.withValue = -1;
    for (TSlot &slot : m_slots) {
        if (slot.first > at)
            --slot.first;
        if (slot.withValue > at)
            --slot.withValue;
    }
    if (lost)
        Rescan(lines, key, at);
    Settle(lines);
}
