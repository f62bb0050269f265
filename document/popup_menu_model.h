#pragma once

// A pop-up menu described by a page object: the window side turns the tree into a QMenu, so
// that the objects stay free of widgets. A separator is an entry with no caption.

#include <QList>
#include <QString>
#include <functional>

struct TPopupEntry
{
    QString caption;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    std::function<void()> handler;
    QList<TPopupEntry> children;

    bool IsSeparator() const { return caption.isEmpty(); }
};

using TPopupMenu = QList<TPopupEntry>;

// An entry that runs handler when chosen.
inline TPopupEntry MenuEntry(const QString &caption, bool enabled, std::function<void()> handler)
{
    TPopupEntry entry;
    entry.caption = caption;
    entry.enabled = enabled;
    entry.handler = std::move(handler);
    return entry;
}

// A page object that describes its pop-up menu.
class IPopupMenuSource
{
public:
    virtual ~IPopupMenuSource() = default;
    // The menu as it stands now (checks and enabled states included).
    virtual TPopupMenu PopupMenu() = 0;
};

// The first entry of that caption, or nullptr.
inline const TPopupEntry *FindPopupEntry(const TPopupMenu &menu, const QString &caption)
{
    for (const TPopupEntry &e : menu)
        if (e.caption == caption)
            return &e;
    return nullptr;
}
