#pragma once

// The recently used layouts, most recent first, and their file "fcshis.fci" in the user's
// configuration folder: UTF-8 text, one path a line, every line (the last one too) ended by
// CR LF; lines are read split at CR LF, CR or LF. Every stored entry is kept; the File menu
// shows only the first kMenuItems.

#include <QString>
#include <QStringList>

class TRecentLayouts
{
public:
    static constexpr int kMenuItems = 5;
    static const QString kFileName; // "fcshis.fci"

    const QStringList &Items() const { return m_items; }

    // A missing or unreadable file gives an empty list.
    void LoadFromFile(const QString &fileName);
    // Written atomically: a failed write leaves the previous file. False on failure.
    bool SaveToFile(const QString &fileName) const;
    static QStringList Parse(const QByteArray &bytes);
    QByteArray Serialize() const;

    // A name already in the list moves to the front; a new one goes first, and when five or
    // more are stored the last one goes (one). Paths compare with case: on this file system
    // two names that differ in case are two files. A file whose name begins with "~~" is
    // never added.
    void Add(const QString &fileName);

    // "&1 path" .. "&5 path" for the shown entries.
    QStringList MenuCaptions() const;
    // The path a menu caption stands for (the caption after its first three characters).
    static QString PathOfCaption(const QString &caption);
    // Menu positions (0-based) of the shown entries that name one of the open layouts.
    QList<int> OpenPositions(const QStringList &openFiles) const;

private:
    QStringList m_items;
};
