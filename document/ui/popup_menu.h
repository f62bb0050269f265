#pragma once

// A page object's pop-up description turned into a menu: entries in order, a separator for
// each entry without a caption, sub-menus for entries with children; a triggered entry calls
// its handler.

#include "document/popup_menu_model.h"

class QMenu;

void FillPopupMenu(QMenu &menu, const TPopupMenu &entries);
