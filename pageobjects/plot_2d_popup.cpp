// The 2D plot's pop-up menu, built afresh each time it opens, and the commands behind its
// simpler entries: copying an overlay's matrix, maximize and restore, the layout's file and
// edit commands, and making the plot's options the user's default.

#include "analysis/compensation/compensation_manager.h"
#include "document/container.h"
#include "document/undo_layout_data.h"
#include "document/undo_move_resize.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_2d_dialogs.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The entry gets no command of its own, only a caption, an enabled state and its children.
TPopupEntry Submenu(const QString &caption, bool enabled, TPopupMenu children)
{
    TPopupEntry entry;
    entry.caption = caption;
    entry.enabled = enabled;
    entry.children = std::move(children);
    return entry;
}

// The clipboard of the running application; none without a graphical application.
QClipboard *SystemClipboard()
{
    // The cast also yields null when no application object exists at all, so callers must test the
    // result.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

// Reads the layout, options and plot state once and fixes each entry's enabled state from them.
// The commands run later, so the handlers in this file check their own preconditions again.
TPopupMenu TPlot2dFcsCoreForm::PopupMenu()
{
    // A right press on a placed text box opens the box's own menu.
    if (TPopupMenu box = PlacedTextBoxPopupMenu(); !box.isEmpty())
        return box;
    IBaseLayout *layout = GetNewChild();
    // Inside a layout its options win; UserOptions() serves only a plot without one. The result
    // may still be null, which the step and overlay settings below allow for.
    TUserOptions *user = layout ? layout->GetUserOptions() : UserOptions();
    const bool surface = plotOptionsFcs2D.TwoDType == dt_Surface;
    const bool quadVisible = plotOptionsFcs2D.Quads.visible;
    const T2DPlotDialogs &dialogs = Get2DPlotDialogs();

    TPopupMenu menu;
    menu << MenuEntry(QStringLiteral("Format"), CanFormat(), [this] { Format1Click(); });
    // A default-constructed entry serves as the separator between groups.
    menu << TPopupEntry{};
    menu << MenuEntry(QStringLiteral("Add Overlay"), plotOptionsFcs2D.TwoDType == dt_ColorDot && layout &&
                                                     bool(dialogs.AddOverlays),
                  [this] { mniAddOverlayClick(); });
    menu << MenuEntry(QStringLiteral("Add Text Box"), layout != nullptr, [this] { mniAddTextClick(); });
    menu << TPopupEntry{};
    menu << Submenu(QStringLiteral("Create Gate"), true, CreateGateMenu());
    menu << Submenu(QStringLiteral("Show gates"), true, ShowGatesMenu());
    // LinkTo is -1 when the quadrants follow no other plot. A linked plot cannot switch them here,
    // nor can a surface plot.
    TPopupEntry quads = MenuEntry(QStringLiteral("Show quadrants"), plotOptionsFcs2D.Quads.LinkTo == -1 && !surface,
                              [this] { mniShowQuadrantsClick(); });
    quads.checked = quadVisible;
    menu << quads;
    menu << Submenu(QStringLiteral("Convert Quads To Regions"), quadVisible, ConvertQuadsMenu());
    menu << TPopupEntry{};
    menu << MenuEntry(QStringLiteral("Region statistics"), AllowRegionStatsMenu && !surface && RegionStatsFormId == -1,
                  [this] { mniGateStatsClick(); });
    menu << MenuEntry(QStringLiteral("Quadrant statistics"), AllowQuadStatsMenu && quadVisible && QuadStatsFormId == -1,
                  [this] { mniQuadStatsClick(); });
    menu << TPopupEntry{};
    menu << Submenu(QStringLiteral("Compensation"), true, CompensationMenu());
    menu << Submenu(QStringLiteral("Copy 2D Plot Data"), true, CopyDataMenu());
    menu << TPopupEntry{};

    const QStringList *files = layout ? layout->GetFileList() : nullptr;
    const int step = user ? user->skipnum : 0;
    const bool allOverlays = user && user->incrementoverlays;
    // Filled only when there is a layout. The edit entries test layout before reading it, so that
    // order of the conditions must stay.
    IBaseLayout::TEditMenuState edit;
    if (layout)
        layout->UpdateEditMenu(edit);
    // Wraps a layout method as a menu command. The pointer is captured by value, so the layout
    // must outlive the menu; the inner test covers a plot that has no layout.
    const auto command = [layout](void (IBaseLayout::*run)()) {
        return [layout, run] {
            if (layout)
                (layout->*run)();
        };
    };
    menu << MenuEntry(QStringLiteral("Next (Alt+Right)"), files && HasNextFiles(*files, step, allOverlays),
                  command(&IBaseLayout::NextFileOnSelected));
    menu << MenuEntry(QStringLiteral("Prev (Alt+Left)"), files && HasPrevFiles(*files, step, allOverlays),
                  command(&IBaseLayout::PrevFileOnSelected));
    menu << MenuEntry(QStringLiteral("Change File"), layout != nullptr, command(&IBaseLayout::mniFcsChangeClick));
    menu << TPopupEntry{};
    menu << MenuEntry(QStringLiteral("Cut"), layout && edit.Cut, command(&IBaseLayout::mniEditCutClick));
    menu << MenuEntry(QStringLiteral("Copy"), layout && edit.Copy, command(&IBaseLayout::mniEditCopyClick));
    menu << MenuEntry(QStringLiteral("Paste"), layout && edit.Paste, command(&IBaseLayout::mniEditPasteClick));
    menu << MenuEntry(QStringLiteral("Duplicate"), layout && edit.Duplicate, command(&IBaseLayout::mniEditDupClick));
    menu << TPopupEntry{};

    IContainer *container = GetContainer();
    TPopupEntry maximize = MenuEntry(QStringLiteral("Maximize"), container != nullptr, [this] { mniMaximizeClick(); });
    TPopupEntry restore = MenuEntry(QStringLiteral("Restore"), container != nullptr, [this] { mniRestoreClick(); });
    // Exactly one of the two entries is visible. Without a container that is Restore, and it is
    // disabled.
    maximize.visible = container && !container->IsMaximized();
    restore.visible = !maximize.visible;
    menu << maximize << restore;
    // Asks the layout itself rather than user, because mniSetAsDefaultClick does nothing without
    // the layout's options, even where UserOptions() supplied some.
    menu << MenuEntry(QStringLiteral("Set As Default"), layout && layout->GetUserOptions(),
                  [this] { mniSetAsDefaultClick(); });
    return menu;
}

// Lists the creation entry, a separator, then one entry for each overlay whose compensation is
// found. Two overlays sharing a compensation give two entries.
TPopupMenu TPlot2dFcsCoreForm::CompensationMenu()
{
    TPopupMenu menu;
    menu << MenuEntry(QStringLiteral("Create New"), GetNewChild() && m_compManager &&
                                                    bool(Get2DPlotDialogs().NewCompensation),
                  [this] { CreateNew1Click(); });
    // Starts hidden so that the menu does not end in a bare line when no compensation follows.
    TPopupEntry separator;
    separator.visible = false;
    menu << separator;
    const bool canEdit = GetNewChild() && bool(Get2DPlotDialogs().EditCompensation);
    for (int i = 0; i < OverlayCount(); ++i) {
        const auto *overlay = dynamic_cast<const T2DFcsOverlay *>(OverlayAt(i));
        const tCompensation *comp =
            overlay && m_compManager ? m_compManager->CompByID(overlay->GetUseComp()) : nullptr;
        if (!comp)
            continue;
        // The command keeps the id and not the pointer, so it does not depend on the compensation
        // object still existing when it is chosen.
        const int32_t id = comp->ID();
        menu << MenuEntry(comp->Desc(), canEdit, [this, id] { EditCompensation(id); });
        // Index 1 is the separator added above; putting another entry before it would break this.
        // With three overlays of which only the second is compensated, the menu ends up with three
        // entries and the separator shown.
        menu[1].visible = true;
    }
    return menu;
}

TPopupMenu TPlot2dFcsCoreForm::CopyDataMenu()
{
    TPopupMenu menu;
    // A plot without overlays still offers "Overlay 1", disabled, so the submenu is not empty.
    const int count = std::max(1, OverlayCount());
    for (int i = 0; i < count; ++i)
        menu << MenuEntry(QStringLiteral("Overlay ") + QString::number(i + 1), i < OverlayCount(),
                      [this, i] { CopyDataOverlayClick(i); });
    return menu;
}

void TPlot2dFcsCoreForm::CopyDataOverlayClick(int overlay)
{
    // The index was fixed when the menu was built, and the overlays may have changed since.
    if (overlay < 0 || overlay >= OverlayCount())
        return;
    const auto *o = dynamic_cast<const T2Doverlay *>(OverlayAt(overlay));
    if (!o)
        return;
    QString text;
    o->write2DOverlayMatrixText(text);
    if (QClipboard *clipboard = SystemClipboard())
        clipboard->setText(text);
}

void TPlot2dFcsCoreForm::mniMaximizeClick()
{
    IContainer *container = GetContainer();
    if (!container)
        return;
    // The container gets the undo item on loan while it resizes; ownership passes on only
    // afterwards, through RecordUndo. Moving the item earlier would leave get() returning null.
    auto item = std::make_unique<TundoControlMoveResize>(TundoControlMoveResize::kResize);
    container->Maximize(item.get());
    RecordUndo(std::move(item));
}

// Mirrors mniMaximizeClick, with the same kind of undo item and the same order of steps.
void TPlot2dFcsCoreForm::mniRestoreClick()
{
    IContainer *container = GetContainer();
    if (!container)
        return;
    auto item = std::make_unique<TundoControlMoveResize>(TundoControlMoveResize::kResize);
    container->Restore(item.get());
    RecordUndo(std::move(item));
}

// Copies this plot's basic and 2D options into the layout's user options as one undoable change.
// The plot's own options, its quadrant link included, stay as they are.
void TPlot2dFcsCoreForm::mniSetAsDefaultClick()
{
    IBaseLayout *layout = GetNewChild();
    TUserOptions *user = layout ? layout->GetUserOptions() : nullptr;
    if (!user)
        return;
    auto item = std::make_unique<TUndoOptionsChange>();
    item->SetOnLayout(dynamic_cast<QObject *>(layout));
    // Must come before the assignments below, or the undo item would hold the new options instead
    // of the previous ones.
    item->StoreOptions(*user);
    user->PlotOptions.Assign(plotOptionsBasic);
    user->PlotOptionsFcs2D.Assign(plotOptionsFcs2D);
    // A default that kept the link would make every new plot follow whichever plot happens
    // to have that identifier, in any layout.
    user->PlotOptionsFcs2D.Quads.LinkTo = -1;
    RecordUndo(std::move(item));
}
