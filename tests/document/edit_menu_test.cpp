// The Edit menu's state from a snapshot of the layout window.

#include "document/edit_menu.h"

#include "foundation/shared_types.h"
#include "support/qt_gtest_printers.h"

#include <gtest/gtest.h>

namespace
{
using TC = TEditMenuSnapshot::TContainer;

// Every argument after the code has a default, so a case spells out just what it depends on. In
// these tests -1 for forPlot means a table tied to no plot, and -1 for group means an ungrouped
// object. All ids default to 1, so cases that match a table to its plot pass distinct ids.
TC Kind(uint8_t code, int32_t id = 1, const char *name = "", int32_t forPlot = -1, int32_t group = -1)
{
    TC c;
    c.Code = code;
    c.Id = id;
    c.TypeName = QString::fromLatin1(name);
    c.ForPlotId = forPlot;
    c.GroupId = group;
    return c;
}

// A shown page whose container count is the sum of both lists. The sizes are read before the lists
// are moved into the snapshot, because a moved-from list no longer has a dependable size.
TEditMenuSnapshot OnPage(QList<TC> selected, QList<TC> active = {})
{
    TEditMenuSnapshot s;
    s.PageShown = true;
    s.PageContainerCount = int(selected.size() + active.size());
    s.Selected = std::move(selected);
    s.Active = std::move(active);
    return s;
}

// Cut, Copy, Delete, Duplicate as a string of 0 and 1.
QString Objects(const IBaseLayout::TEditMenuState &s)
{
    // "1110", for example, allows everything except Duplicate. Comparing one string checks four
    // flags at once, and a failure shows all of them.
    return QStringLiteral("%1%2%3%4").arg(int(s.Cut)).arg(int(s.Copy)).arg(int(s.Delete)).arg(int(s.Duplicate));
}

// A table (ct_Stats1D, ct_stats2DRegion) can be cut or copied only together with the plot it
// belongs to. ForPlotId 1 beside a plot with Id 1 gives 1111, while ForPlotId 9 beside that same
// plot gives 0010, just as for tables alone. A single grid is refused only Duplicate, and it takes
// Duplicate away from a plot selected with it.
TEST(EditMenu, WhatTheSelectionAllows)
{
    struct
    {
        const char *name;
        TEditMenuSnapshot snap;
        const char *objects;
        const char *word;
    } const cases[] = {
        {"nothing selected", OnPage({}), "0000", ""},
        {"no page", TEditMenuSnapshot(), "0000", ""},
        {"one 2D plot", OnPage({Kind(ct_Plot2dFcs, 1, "2D Plot")}), "1111", "2D Plot"},
        {"one picture", OnPage({Kind(ct_picture, 1, "Picture")}), "1111", "Picture"},
        {"one grid", OnPage({Kind(ct_dataCoreForm, 1, "Data")}), "1110", "Data"},
        {"one table", OnPage({Kind(ct_Stats1D, 2, "Stats", 1)}), "0010", "Stats"},
        {"tables only", OnPage({Kind(ct_Stats1D, 2, "", 1), Kind(ct_stats2DRegion, 3, "", 4)}), "0010", "objects"},
        {"table with its plot", OnPage({Kind(ct_Stats1D, 2, "", 1), Kind(ct_Plot1dFcs, 1)}), "1111", "objects"},
        {"table with another plot", OnPage({Kind(ct_Stats1D, 2, "", 9), Kind(ct_Plot1dFcs, 1)}), "0010", "objects"},
        {"plots", OnPage({Kind(ct_Plot1dFcs, 1), Kind(ct_Plot2dFcs, 2)}), "1111", "objects"},
        {"a grid among them", OnPage({Kind(ct_Plot1dFcs, 1), Kind(ct_dataCoreForm, 2)}), "1110", "objects"},
    };
    for (const auto &c : cases) {
        const auto s = UpdateEditMenu(c.snap);
        EXPECT_EQ(Objects(s), QLatin1String(c.objects)) << c.name;
        // One object is named by its type and several are "objects". With nothing selected the
        // word is empty, so the caption is "Cut " with its trailing space.
        EXPECT_EQ(s.CutCaption, QStringLiteral("Cut ") + QLatin1String(c.word)) << c.name;
        EXPECT_EQ(s.DuplicateCaption, QStringLiteral("Duplicate ") + QLatin1String(c.word)) << c.name;
        // Copying as a picture needs only a selection, so it is on even for a lone table whose
        // Copy is off.
        EXPECT_EQ(s.CopyAsPicture, !c.snap.Selected.isEmpty()) << c.name;
    }
}

// With an active object the text and the number of selected parts decide. "1D plot" with 0 parts
// still allows all but Delete, while "cells" with 3 parts allows nothing.
TEST(EditMenu, ActiveObjectsSelectedPartsDecideByTheirText)
{
    struct
    {
        const char *text;
        int parts;
        const char *objects;
    } const cases[] = {
        {"marker", 1, "1111"}, {"region", 1, "1111"}, {"1D plot", 0, "1101"}, {"quad", 1, "1101"},
        {"Text", 1, "1111"},   {"stat", 2, "0100"},   {"Data", 0, "0000"},    {"cells", 3, "0000"},
    };
    for (const auto &c : cases) {
        // The active plot is the same in every case, so differing results can come only from the
        // text and the count.
        TEditMenuSnapshot snap = OnPage({}, {Kind(ct_Plot1dFcs)});
        snap.ActiveSelectedText = QLatin1String(c.text);
        snap.ActiveSelectedCount = c.parts;
        const auto s = UpdateEditMenu(snap);
        EXPECT_EQ(Objects(s), QLatin1String(c.objects)) << c.text;
        EXPECT_EQ(s.DeleteCaption, QStringLiteral("Delete ") + QLatin1String(c.text)) << c.text;
        EXPECT_TRUE(s.CopyAsPicture);
    }
}

TEST(EditMenu, PasteByTheClipboardsCodeGroups)
{
    // The snapshot is taken by value, so each call fills its own copy and the base snapshots below
    // stay unchanged.
    const auto paste = [](QList<uint8_t> codes, TEditMenuSnapshot snap) {
        snap.ClipboardDescription = QStringLiteral("stuff");
        snap.ClipboardCodes = std::move(codes);
        return UpdateEditMenu(snap).Paste;
    };
    const TEditMenuSnapshot empty = OnPage({});
    const TEditMenuSnapshot two2D = OnPage({Kind(ct_Plot2dFcs, 1), Kind(ct_Plot2dFcs, 2)});
    const TEditMenuSnapshot mixed = OnPage({Kind(ct_Plot2dFcs, 1), Kind(ct_Plot1dFcs, 2)});
    const TEditMenuSnapshot active2D = OnPage({}, {Kind(ct_Plot2dFcs)});
    const TEditMenuSnapshot active1D = OnPage({}, {Kind(ct_Plot1dFcs)});

    EXPECT_TRUE(paste({ct_SlideContainer}, empty));
    EXPECT_TRUE(paste({}, empty));
    EXPECT_FALSE(paste({ct_SlideContainer}, active2D)); // whole objects not into an active object
    EXPECT_FALSE(paste({ct_SlideContainer}, TEditMenuSnapshot()));
    // Regions only: into an active 2D plot, or selected plots all 2D.
    EXPECT_TRUE(paste({ct_gate, ct_quad}, active2D));
    EXPECT_TRUE(paste({ct_gate}, two2D));
    EXPECT_FALSE(paste({ct_gate}, mixed));
    EXPECT_FALSE(paste({ct_gate}, active1D));
    EXPECT_FALSE(paste({ct_gate}, empty));
    EXPECT_TRUE(paste({ct_marker}, active1D));
    EXPECT_FALSE(paste({ct_slide}, empty));
    // Regions alone are refused on an empty page, but regions mixed with a marker are accepted, so
    // the rule for one group does not apply to a mixture.
    EXPECT_TRUE(paste({ct_gate, ct_marker}, empty)); // two groups
    EXPECT_TRUE(paste({ct_slide, ct_SlideContainer}, empty));

    // No clipboard description is set here, and Paste is off. The same empty page with a
    // description and no codes allowed it above.
    TEditMenuSnapshot none = empty;
    EXPECT_FALSE(UpdateEditMenu(none).Paste);
    EXPECT_EQ(UpdateEditMenu(none).PasteCaption, QStringLiteral("Paste "));
}

TEST(EditMenu, UndoPagesAlignAndGrouping)
{
    // Both plots carry group 5, so they can be ungrouped but not grouped again.
    TEditMenuSnapshot snap = OnPage({Kind(ct_Plot1dFcs, 1, "", -1, 5), Kind(ct_Plot2dFcs, 2, "", -1, 5)});
    snap.HasUndo = true;
    snap.UndoCaption = QStringLiteral("Nudge Objects");
    auto s = UpdateEditMenu(snap);
    EXPECT_TRUE(s.Undo);
    EXPECT_EQ(s.UndoCaption, QStringLiteral("Undo Nudge Objects"));
    EXPECT_TRUE(s.Align);
    EXPECT_TRUE(s.SelectAll);
    EXPECT_TRUE(s.DeletePage);
    EXPECT_FALSE(s.Background);
    EXPECT_FALSE(s.Snap);
    EXPECT_TRUE(s.Grouping);
    EXPECT_FALSE(s.Group);
    EXPECT_TRUE(s.Ungroup);

    // With one plot out of the group the selection is mixed: Group is offered and Ungroup is not.
    snap.Selected[1].GroupId = -1;
    s = UpdateEditMenu(snap);
    EXPECT_TRUE(s.Group);
    EXPECT_FALSE(s.Ungroup);

    snap.HasUndo = false;
    snap.MasterPageShown = true;
    s = UpdateEditMenu(snap);
    EXPECT_EQ(s.UndoCaption, QStringLiteral("No items to Undo"));
    EXPECT_FALSE(s.DeletePage);
    EXPECT_TRUE(s.Background);

    // An active object's own selection.
    TEditMenuSnapshot inside = OnPage({}, {Kind(ct_Plot2dFcs)});
    // Nothing is selected on the page itself, so Align and Group can only come from these two
    // ungrouped parts inside the active plot.
    inside.ActiveSurfaceSelectedGroups = {-1, -1};
    s = UpdateEditMenu(inside);
    EXPECT_TRUE(s.Align);
    EXPECT_TRUE(s.Grouping);
    EXPECT_TRUE(s.Group);

    // The copy still has two selected plots and a shown master page, yet the page selected in the
    // sorter takes over: the caption says "page" instead of "objects", and Align, Select All and
    // Background go off.
    TEditMenuSnapshot sorter = snap;
    sorter.SorterOpen = true;
    sorter.SorterPageSelected = true;
    s = UpdateEditMenu(sorter);
    EXPECT_EQ(Objects(s), QStringLiteral("1111"));
    EXPECT_EQ(s.CopyCaption, QStringLiteral("Copy page"));
    EXPECT_FALSE(s.Align || s.SelectAll || s.Background || s.DeletePage);
}
} // namespace
