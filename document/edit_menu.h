#pragma once

// The Edit menu's state, worked out from what the layout window shows when the menu opens.
// The window takes the snapshot; the rules live here, apart from any window, so that each
// can be checked on its own.

#include "foundation/layout_interfaces.h"

#include <QList>
#include <QString>

struct TEditMenuSnapshot
{
    // A container of the current page, as the rules look at it.
    struct TContainer
    {
        uint8_t Code = 0;       // the class code of the object it holds
        QString TypeName;       // the object's type name ("1D Plot", "Picture", ...)
        int32_t Id = 0;         // the object's identifier
        int32_t ForPlotId = -1; // a statistics table: the identifier of its plot
        int32_t GroupId = -1;
    };

    QString UndoCaption; // the newest undo item's caption
    bool HasUndo = false;

    bool PageShown = false;       // a page (or the master page) is current
    bool MasterPageShown = false; // the current page is the master page
    bool SorterOpen = false;
    bool SorterPageSelected = false;
    int PageContainerCount = 0; // containers on the current page

    QList<TContainer> Active;   // state 4, on the current page
    QList<TContainer> Selected; // state 3, on the current page

    // The first active container's object: its selected parts as text, how many it lists,
    // and the group identifiers of the items selected on its surface (empty when its object
    // holds no objects of its own).
    QString ActiveSelectedText;
    int ActiveSelectedCount = 0;
    QList<int32_t> ActiveSurfaceSelectedGroups;

    // The clipboard: its description ("" for none) and the class codes it holds.
    QString ClipboardDescription;
    QList<uint8_t> ClipboardCodes;
};

IBaseLayout::TEditMenuState UpdateEditMenu(const TEditMenuSnapshot &snapshot);
