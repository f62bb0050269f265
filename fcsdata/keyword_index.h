#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// An index of "NAME=value" lines by name, so that finding a keyword takes constant time
// rather than a scan of every line (a file of 4,000 parameters has 30,000 keywords, and a
// load looks up several per parameter).
//
// A line's name is the text before its first "=", or the whole line when it has none. Names
// are matched as QString::compare without case matches them (Unicode case folding), and the
// first line of a name is the one found; the lines keep their order and duplicates.
//
// The index describes one state of a list: it holds a shallow copy of the list it was built
// for. Changing the list anywhere else makes the list copy its storage (the storage is
// shared with the index), which Fits() notices; lookups on a list the index does not fit fall
// back to a scan, so they are right whatever changed the list. The edits below change the
// list and the index together and keep it fitting.
class TKeywordNameIndex
{
public:
    static qsizetype NameLength(const QString &line);
    // The key of a name: equal for two names exactly when they compare equal without case.
    static QString Key(QStringView name);
    // A hash of Key(name), computed without building it.
    static quint64 KeyHash(QStringView name);

    // Whether the index describes `lines` as they are.
    bool Fits(const QStringList &lines) const;
    void Build(const QStringList &lines);

    // The first line of that name, or -1.
    qsizetype FirstNamed(const QStringList &lines, QStringView name) const;
    // The first line of that name that has a "=", or -1.
    qsizetype FirstWithValue(const QStringList &lines, QStringView name) const;

    // Edits of `lines` that keep the index fitting.
    void Assign(QStringList &lines, const QStringList &from);
    void Append(QStringList &lines, const QString &line);
    void Replace(QStringList &lines, qsizetype at, const QString &line);
    void RemoveAt(QStringList &lines, qsizetype at);
    // Any other change: `change(lines)` changes the list, then the index is built again.
    template <class Change> void Rewrite(QStringList &lines, Change &&change)
    {
        Release();
        change(lines);
        Build(lines);
    }

private:
    // The lines of one name, by the hash of its key; the name itself is that of line `first`,
    // so the index holds no strings. Lines of another name with the same hash (which 64-bit
    // hashes make most unlikely) mark the slot shared: its names are then found by a scan.
    struct TSlot
    {
        qsizetype first = -1;     // the first line of the name
        qsizetype withValue = -1; // the first one with a "="
        bool shared = false;
    };
    void Release() { m_lines = QStringList(); }
    void Prepare(QStringList &lines);
    void Settle(const QStringList &lines) { m_lines = lines; }
    const TSlot *Find(const QStringList &lines, QStringView name) const;
    void Add(const QStringList &lines, quint64 hash, qsizetype at);
    // Entries of the slot that are missing looked up again from line `from` on.
    void Rescan(const QStringList &lines, quint64 hash, qsizetype from);
    void Forget(quint64 hash, qsizetype at);

    QStringList m_lines; // shares the storage of the list described
    bool m_built = false;
    QHash<quint64, TSlot> m_slots;
};
