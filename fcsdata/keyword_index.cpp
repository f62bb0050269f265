/*
 * Maps the hash of a case-folded name to the first line of that name and the first one with a "=",
 * and edits lines and hash in step. Lookups go through Find, which gives a slot, nothing, or an
 * order to scan the lines. Append, Replace and RemoveAt run one course: Prepare makes the index
 * fit and drops its shared copy, lines and slots change together, and Settle takes a new copy.
 * While that copy is held, a write to the list elsewhere detaches it and so moves its data
 * pointer, which is what Fits tests.
 */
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

namespace {

// The units of a name's key, one after the other: QString::compare without case compares the
// simple case folding of each code point (QChar::toCaseFolded), so folding every code point
// the same way gives keys that are equal exactly when the names compare equal.
template <class Out> void FoldedUnits(QStringView name, Out &&out)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // A shortcut for ASCII that gives the same result as toCaseFolded: 'P' (0x50) becomes 'p'
        // (0x70).
        if (unit < 0x80) {
            out(unit >= 'A' && unit <= 'Z' ? char16_t(unit + ('a' - 'A')) : unit);
            continue;
        }
        char32_t point = unit;
        // The ++i consumes the low surrogate too, so a pair is folded as one code point; a
        // surrogate without its partner is folded by itself.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode()))
            point = QChar::surrogateToUcs4(unit, name[++i].unicode());
        const char32_t folded = QChar::toCaseFolded(point);
        if (QChar::requiresSurrogates(folded)) {
            out(QChar::highSurrogate(folded));
            out(QChar::lowSurrogate(folded));
        } else {
            out(char16_t(folded));
        }
    }
}

bool SameName(const QString &a, const QString &b)
{
    return NameOf(a).compare(NameOf(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString TKeywordNameIndex::Key(QStringView name)
{
    QString key;
    key.reserve(name.size());
    FoldedUnits(name, [&](char16_t unit) { key.append(QChar(unit)); });
    return key;
}

quint64 TKeywordNameIndex::KeyHash(QStringView name)
{
    // 64-bit FNV-1a over the key's units.
    quint64 hash = 14695981039346656037ull;
    // Each 16-bit unit is mixed in whole, so the values differ from an FNV-1a taken byte by byte.
    FoldedUnits(name, [&](char16_t unit) { hash = (hash ^ unit) * 1099511628211ull; });
    return hash;
}

bool TKeywordNameIndex::Fits(const QStringList &lines) const
{
    // Takes constant time, as no line is compared. The copy in m_lines keeps the storage alive, so
    // another list cannot turn up at the same address. Empty lists are matched by size alone.
    return m_built && lines.size() == m_lines.size() && (lines.isEmpty() || lines.constData() == m_lines.constData());
}

void TKeywordNameIndex::Build(const QStringList &lines)
{
    m_slots.clear();
    m_slots.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        Add(lines, KeyHash(NameOf(lines[i])), i);
    m_lines = lines;
    m_built = true;
}

const TKeywordNameIndex::TSlot *TKeywordNameIndex::Find(const QStringList &lines, QStringView name) const
{
    // A lookup that must scan the lines: the list changed elsewhere, or its hash is shared.
    static const TSlot scan{-1, -1, true};
    if (!Fits(lines))
        return &scan;
    const auto it = m_slots.constFind(KeyHash(name));
    if (it == m_slots.cend())
        return nullptr;
    const qsizetype representative = it->first >= 0 ? it->first : it->withValue;
    // The name is compared even in an unshared slot: a name that is not in the list may have the
    // hash of one that is, and must not be given its line.
    if (it->shared || representative < 0 || NameOf(lines[representative]).compare(name, Qt::CaseInsensitive) != 0)
        return &scan;
    return &*it;
}

qsizetype TKeywordNameIndex::FirstNamed(const QStringList &lines, QStringView name) const
{
    const TSlot *slot = Find(lines, name);
    if (slot && slot->shared) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (NameOf(lines[i]).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    return slot ? slot->first : -1;
}

qsizetype TKeywordNameIndex::FirstWithValue(const QStringList &lines, QStringView name) const
{
    const TSlot *slot = Find(lines, name);
    if (slot && slot->shared) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (HasValue(lines[i]) && NameOf(lines[i]).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    return slot ? slot->withValue : -1;
}

void TKeywordNameIndex::Assign(QStringList &lines, const QStringList &from)
{
    Release();
    lines = from;
    Build(lines);
}

// The slots must be right before the edit, as the edit only adjusts them. After Release m_lines is
// empty, so each caller must end with Settle, or lookups in a non-empty list would scan until the
// next build.
void TKeywordNameIndex::Prepare(QStringList &lines)
{
    if (!Fits(lines))
        Build(lines);
    // The list alone holds its storage again (unless someone else shares it): the edit then
    // changes it in place instead of copying it.
    Release();
}

void TKeywordNameIndex::Add(const QStringList &lines, quint64 hash, qsizetype at)
{
    TSlot &slot = m_slots[hash];
    const qsizetype representative = slot.first >= 0 ? slot.first : slot.withValue;
    if (representative >= 0 && representative != at && !SameName(lines[representative], lines[at])) {
        // Stays set until the next Build, even if the other name is removed meanwhile.
        slot.shared = true;
        return;
    }
    // Replace can put a name above its present first line: with first at 7, a new line of that
    // name at 3 makes it 3.
    if (slot.first < 0 || at < slot.first)
        slot.first = at;
    if (HasValue(lines[at]) && (slot.withValue < 0 || at < slot.withValue))
        slot.withValue = at;
}

void TKeywordNameIndex::Rescan(const QStringList &lines, quint64 hash, qsizetype from)
{
    const auto it = m_slots.find(hash);
    if (it == m_slots.end())
        return;
    // Starting at the edited line is enough: a forgotten entry was the first of its kind, so no
    // earlier line can qualify. A name without any "=" line is searched for to the end of the
    // list.
    for (qsizetype i = from; i < lines.size() && (it->first < 0 || it->withValue < 0); ++i) {
        if (KeyHash(NameOf(lines[i])) != hash)
            continue;
        const qsizetype representative = it->first >= 0 ? it->first : it->withValue;
        if (representative >= 0 && representative != i && !SameName(lines[representative], lines[i])) {
            it->shared = true;
            continue;
        }
        if (it->first < 0)
            it->first = i;
        if (it->withValue < 0 && HasValue(lines[i]))
            it->withValue = i;
    }
    // No line of the name is left. Without the slot, Find reports the name as absent at once; an
    // empty slot would make it scan.
    if (it->first < 0 && !it->shared)
        m_slots.erase(it);
}

void TKeywordNameIndex::Forget(quint64 hash, qsizetype at)
{
    TSlot &slot = m_slots[hash];
    if (slot.first == at)
        slot.first = -1;
    if (slot.withValue == at)
        slot.withValue = -1;
}

void TKeywordNameIndex::Append(QStringList &lines, const QString &line)
{
    Prepare(lines);
    lines.append(line);
    Add(lines, KeyHash(NameOf(line)), lines.size() - 1);
    Settle(lines);
}

void TKeywordNameIndex::Replace(QStringList &lines, qsizetype at, const QString &line)
{
    Prepare(lines);
    const quint64 old = KeyHash(NameOf(lines[at]));
    Forget(old, at);
    lines[at] = line;
    Add(lines, KeyHash(NameOf(line)), at);
    Rescan(lines, old, at);
    Settle(lines);
}

void TKeywordNameIndex::RemoveAt(QStringList &lines, qsizetype at)
{
    Prepare(lines);
    const quint64 hash = KeyHash(NameOf(lines[at]));
    Forget(hash, at);
    lines.removeAt(at);
    for (TSlot &slot : m_slots) {
        if (slot.first > at)
            --slot.first;
        if (slot.withValue > at)
            --slot.withValue;
    }
    Rescan(lines, hash, at);
    Settle(lines);
}
