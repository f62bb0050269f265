/*
 * Works out the Edit menu's flags and captions from a snapshot alone. UpdateEditMenu starts with a
 * fresh state, so a flag that no rule sets keeps its default. ObjectCommands decides cut, copy,
 * delete and duplicate and returns the word that ends their captions; an open page sorter comes
 * first, then an active object, then the selection. Pasteable and Grouping judge the same snapshot
 * independently of that result.
 */
#include "document/edit_menu.h"

#include "document/class_factory.h"

#include <algorithm>

namespace
{
using TState = IBaseLayout::TEditMenuState;
using TContainer = TEditMenuSnapshot::TContainer;

void SetObjectCommands(TState &s, bool cut, bool copy, bool del, bool duplicate)
{
    s.Cut = cut;
    s.Copy = copy;
    s.Delete = del;
    s.Duplicate = duplicate;
}

// The match is by substring and case-sensitive, so "Text" does not match "text".
bool ContainsAny(const QString &text, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char *w) { return text.contains(QLatin1String(w)); });
}

// One selected container: what its kind may do.
void OneSelected(TState &s, const TContainer &c)
{
    switch (c.Code) {
    case ct_Plot2dFcs:
    case ct_Plot1dFcs:
    case ct_picture:
    case ct_FcsRichEditCoreForm:
        SetObjectCommands(s, true, true, true, true);
        break;
    case ct_dataCoreForm:
        SetObjectCommands(s, true, true, true, false);
        break;
    // A statistics table selected alone can only be deleted; SeveralSelected allows more when its
    // plot is selected too.
    case ct_Stats1D:
    case ct_stats2DRegion:
    case ct_stats2DQuads:
        SetObjectCommands(s, false, false, true, false);
        break;
    default:
        SetObjectCommands(s, false, false, false, false);
        break;
    }
}

void SeveralSelected(TState &s, const QList<TContainer> &selected)
{
    bool tables = false, tableWithPlot = false, grid = false;
    for (const TContainer &c : selected) {
        grid = grid || c.Code == ct_dataCoreForm;
        if (!IsStatisticsTableCode(c.Code))
            continue;
        tables = true;
        // A table with ForPlotId 7 counts as paired when an object with Id 7 that is not itself a
        // table is in the same selection. One such pair sets the flag for the whole selection.
        tableWithPlot = tableWithPlot || std::any_of(selected.begin(), selected.end(), [&](const TContainer &p) {
                            return p.Id == c.ForPlotId && !IsStatisticsTableCode(p.Code);
                        });
    }
    if (tables)
        SetObjectCommands(s, tableWithPlot, tableWithPlot, true, tableWithPlot);
    else
        SetObjectCommands(s, true, true, true, !grid);
}

// The parts selected inside the active object decide.
void ActiveParts(TState &s, const TEditMenuSnapshot &snap)
{
    const QString &text = snap.ActiveSelectedText;
    // This test comes first, so a text naming both a region and a stat is treated as a region.
    // "region" enables all four commands, whereas "quad" or "1D plot" leaves delete off.
    if (ContainsAny(text, {"1D plot", "region", "2D plot", "marker", "object", "quad", "picture", "Text"}))
        SetObjectCommands(s, true, true, !ContainsAny(text, {"plot", "quad"}), true);
    else if (ContainsAny(text, {"stat", "Data"}))
        SetObjectCommands(s, false, snap.ActiveSelectedCount > 0, false, false);
    else
        SetObjectCommands(s, false, false, false, false);
}

QString ObjectCommands(TState &s, const TEditMenuSnapshot &snap)
{
    if (snap.SorterOpen) {
        const bool page = snap.SorterPageSelected;
        SetObjectCommands(s, page, page, page, page);
        s.CopyAsPicture = page;
        return page ? QStringLiteral("page") : QString();
    }
    if (!snap.PageShown)
        return {};
    // Depends only on something being active or selected, not on the copy flag worked out below.
    s.CopyAsPicture = !snap.Active.isEmpty() || !snap.Selected.isEmpty();
    if (!snap.Active.isEmpty()) {
        ActiveParts(s, snap);
        return snap.ActiveSelectedText;
    }
    if (snap.Selected.size() == 1) {
        OneSelected(s, snap.Selected.first());
        return snap.Selected.first().TypeName;
    }
    if (snap.Selected.size() > 1) {
        SeveralSelected(s, snap.Selected);
        return QStringLiteral("objects");
    }
    return {};
}

bool AllHold(const QList<TContainer> &list, uint8_t code)
{
    // std::all_of is true for an empty list, so without the first test parts could be pasted with
    // nothing selected.
    return !list.isEmpty() &&
           std::all_of(list.begin(), list.end(), [code](const TContainer &c) { return c.Code == code; });
}

// Parts of one kind of plot are pasted into an active plot of that kind, or into selected
// plots all of that kind.
bool PartsPasteable(const TEditMenuSnapshot &snap, uint8_t plotCode)
{
    // Only the first active object counts, and the selection is then ignored.
    if (!snap.Active.isEmpty())
        return snap.Active.first().Code == plotCode;
    return AllHold(snap.Selected, plotCode);
}

bool Pasteable(const TEditMenuSnapshot &snap)
{
    if (snap.ClipboardDescription.isEmpty())
        return false;
    if (snap.SorterOpen)
        return snap.ClipboardDescription.contains(QLatin1String("page"));
    // Sorts the codes into four groups; a code outside them is skipped. Codes 1, 2 and 4 set whole
    // and parts1D, which makes two groups.
    bool whole = false, parts1D = false, parts2D = false, pages = false;
    for (uint8_t code : snap.ClipboardCodes) {
        if ((code >= 1 && code <= 3) || (code >= 7 && code <= 12))
            whole = true;
        else if (code == 4 || code == 13)
            parts1D = true;
        else if (code == 5 || code == 6 || code == 15)
            parts2D = true;
        else if (code == ct_slide)
            pages = true;
    }
    // A mixed clipboard is accepted here, before the target is looked at; the checks below deal
    // with a single group.
    const int groups = int(whole) + int(parts1D) + int(parts2D) + int(pages);
    if (groups > 1)
        return true;
    if (parts1D)
        return PartsPasteable(snap, ct_Plot1dFcs);
    if (parts2D)
        return PartsPasteable(snap, ct_Plot2dFcs);
    if (pages)
        return false;
    // Reached with whole objects, or when no code fell into a group. Both need a shown page with
    // no active object.
    return snap.Active.isEmpty() && snap.PageShown;
}

// Grouping acts on the items selected on the active object's surface, or on the selected
// containers when none is active.
void Grouping(TState &s, const TEditMenuSnapshot &snap)
{
    QList<int32_t> groups = snap.ActiveSurfaceSelectedGroups;
    if (snap.Active.isEmpty()) {
        groups.clear();
        for (const TContainer &c : snap.Selected)
            groups.append(c.GroupId);
    }
    s.Grouping = groups.size() > 1;
    if (!s.Grouping)
        return;
    const bool allSame = std::all_of(groups.begin(), groups.end(), [&](int32_t g) { return g == groups.first(); });
    // An identifier of -1 means no group. Identifiers 5 and 5 allow only Ungroup; 5 and -1, or -1
    // and -1, allow only Group. With two or more items exactly one of the two is set.
    s.Group = groups.first() == -1 || !allSame;
    s.Ungroup = allSame && groups.first() != -1;
}
} // namespace

IBaseLayout::TEditMenuState UpdateEditMenu(const TEditMenuSnapshot &snap)
{
    TState s;
    s.Undo = snap.HasUndo;
    s.UndoCaption = snap.HasUndo ? QStringLiteral("Undo ") + snap.UndoCaption : QStringLiteral("No items to Undo");

    const QString word = ObjectCommands(s, snap);
    s.CutCaption = QStringLiteral("Cut ") + word;
    s.CopyCaption = QStringLiteral("Copy ") + word;
    s.DeleteCaption = QStringLiteral("Delete ") + word;
    s.DuplicateCaption = QStringLiteral("Duplicate ") + word;

    s.Paste = Pasteable(snap);
    s.PasteCaption = QStringLiteral("Paste ") + snap.ClipboardDescription;

    const bool pageView = !snap.SorterOpen;
    s.DeletePage = pageView && snap.PageShown && !snap.MasterPageShown;
    // Either count must exceed one, as a single item has nothing to be aligned with.
    s.Align = pageView && (snap.Selected.size() > 1 ||
                           (!snap.Active.isEmpty() && snap.ActiveSurfaceSelectedGroups.size() > 1));
    s.SelectAll = pageView && snap.PageContainerCount > 0;
    s.Background = pageView && snap.MasterPageShown;
    s.Snap = false;
    Grouping(s, snap);
    return s;
}
