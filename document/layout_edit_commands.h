#pragma once

// The layout window's editing and page commands that act on the selection and the pages:
// Select All, Group and UnGroup, Delete Page, New Page, the master page, and the enabling
// of the Insert menu. Each change is one undo step on the layout's undo manager.

#include <cstdint>

class tnewchild;

// Which Insert entries are enabled when the menu opens.
struct TInsertMenuState
{
    bool NewPage = false;
    bool Plot2D = false;
    bool Histogram = false;
    bool Data = false;
    bool TextBox = false;
    bool Picture = false;
};

class TLayoutEditCommands
{
public:
    explicit TLayoutEditCommands(tnewchild &layout) : m_layout(layout) {}

    // With a container in in-place editing its object selects all of its content; otherwise
    // every container of the current page is selected.
    void mniEditSelectAllClick();
    // The selected containers of every page and the master page under a new group
    // identifier (one "Group Change"); the parts selected inside an object in in-place
    // editing that holds objects of its own, when at least two are.
    void mniGroupClick();
    // The same containers (or parts) leave their groups.
    void mniUngroupClick();
    // The current page deleted with undo "Delete page".
    void mniDeleteSlideClick();
    // False when the page was not deleted (a container refused to close).
    bool DeleteSlide(int32_t index);
    // A new page after the current one, with undo.
    void mniNewSlideClick();
    void mniToggleMasterSlideClick();
    TInsertMenuState View1Click() const;

private:
    void Regroup(bool group);
    tnewchild &m_layout;
};
