// A pop-up description as a menu the user sees and uses.

#include "document/ui/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

TEST(PopupMenu, DescriptionBecomesTheMenu)
{
    QStringList called;
    // The three flags read as checked, enabled and visible, in that order: "Format" below is
    // disabled, "Median" is checked and this entry is invisible.
    TPopupEntry hidden{QStringLiteral("Hidden"), false, true, false, {}, {}};
    TPopupEntry sub{QStringLiteral("Copy Data"), false, true, true, {}, {}};
    sub.children << TPopupEntry{QStringLiteral("Overlay 1"), false, true, true, [&] { called << "Overlay 1"; }, {}};
    // The second, empty entry is expected as a separator. It and the hidden entry still take a
    // place each, so five entries give five actions and the indexes below match this list.
    const TPopupMenu description{{QStringLiteral("Format"), false, false, true, [&] { called << "Format"; }, {}},
                                 {},
                                 {QStringLiteral("Median"), true, true, true, [&] { called << "Median"; }, {}},
                                 hidden,
                                 sub};
    QMenu menu;
    FillPopupMenu(menu, description);
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Format"));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[2]->isChecked());
    EXPECT_FALSE(actions[3]->isVisible());
    ASSERT_NE(actions[4]->menu(), nullptr);

    // Triggering an action runs its entry's callback. The callbacks hold a reference to the list,
    // which is declared ahead of the menu and so outlives it.
    actions[2]->trigger();
    actions[4]->menu()->actions().at(0)->trigger();
    EXPECT_EQ(called, (QStringList{"Median", "Overlay 1"}));
}

} // namespace
