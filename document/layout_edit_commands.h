#pragma once

// The layout window's editing and page commands that act on the selection and the pages:
// Select All, Group and UnGroup, Delete, Align, Copy as Picture, Delete Page, New Page, the
// master page, and the enabling of the Insert menu. Each change is one undo step on the
// layout's undo manager.

#include <QPicture>
#include <cstdint>
#include <functional>

class TUndoableItem;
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

// The "Alignment" dialog's two choices (0 no change .. 4 the extent); false on Cancel.
using TAlignChooser = std::function<bool(uint8_t &horizontal, uint8_t &vertical)>;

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
    // Edit > Delete: with no container selected on the current page every container in
    // in-place editing gets the Delete key (its object deletes inside its own content);
    // otherwise the selected containers are closed in one "Close Window".
    void mniEditDeleteClick();
    // The chooser runs first; on OK the current page aligns its selection when at least two
    // of its containers are selected, else the object of the first container in in-place
    // editing aligns its own selected parts when it holds objects. One "Align" step, kept
    // when anything moved. With no target: "Nothing found to align".
    void mniEditAlignClick(const TAlignChooser &choose);
    // What Copy as Picture copies: the object of the first container in in-place editing,
    // else of the first selected container, drawn for the current page at 100 %. False (the
    // picture untouched) when there is nothing to draw.
    bool PictureForCopy(QPicture &picture);
    // That picture on the clipboard in the user options' clipCopyMode; nothing is copied
    // when there is nothing to draw (false).
    bool mniCopyAsPictureClick();
    // The pages' background (one for every page and the master page) in the background
    // editor. undo is a compound item (a new "Background Change" is added to it), a
    // tUndoChangeBackround or nullptr; any other item raises "Invalid undo passed to
    // tNewChild.EditSlideBackround". True when the background changed (the window repaints).
    bool EditSlideBackround(TUndoableItem *undo);
    // Edit > Background: one "Background Change" step, kept only when the background changed.
    void mniBackgroundClick();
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
