/*
 * Builds a QMenu from a list of entries by recursion: an entry with children becomes a sub-menu
 * filled by the same function. The enabled and visible flags are applied last, alike to
 * separators, sub-menus and plain actions.
 */
#include "document/ui/popup_menu.h"

#include <QAction>
#include <QMenu>

void FillPopupMenu(QMenu &menu, const TPopupMenu &entries)
{
    for (const TPopupEntry &entry : entries) {
        QAction *action = nullptr;
        if (entry.IsSeparator()) {
            action = menu.addSeparator();
        } else if (!entry.children.isEmpty()) {
            QMenu *sub = menu.addMenu(entry.caption);
            FillPopupMenu(*sub, entry.children);
            // The sub-menu's own action stands for it in the parent, so disabling or hiding it
            // affects the whole branch.
            action = sub->menuAction();
        } else {
            action = menu.addAction(entry.caption);
            // Unchecked entries look the same either way; only a check mark needs the flag.
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
            if (entry.handler)
                QObject::connect(action, &QAction::triggered, action, [handler = entry.handler] { handler(); });
        }
        action->setEnabled(entry.enabled);
        action->setVisible(entry.visible);
    }
}
