// What the user does with a histogram through its pop-up menu, its keys and its parameter
// pick list: the commands reach the layout through its interfaces and record their undo items
// in the layout's undo manager.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker_gate_link.h"
#include "document/container.h"
#include "document/layout_document.h"
#include "document/undo_container.h"
#include "document/undo_layout_data.h"
#include "document/undo_move_resize.h"
#include "document/undo_object_options.h"
#include "document/undo_plot_collection.h"
#include "fcsdata/fcs_file.h"
#include "foundation/text_routines.h"
#include "pageobjects/drop_prompt.h"
#include "pageobjects/marker_undo.h"
#include "pageobjects/plot_1d_dialogs.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/chart/chart.h"
#include "platform/error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace {

// Lives in a function-local static, so it exists from the first call on, even when that comes from
// another file's static initialiser. The reference lets the setter replace it in place, and it is
// empty until then.
std::function<std::unique_ptr<IHistFormatDialog>()> &FormatFactory()
{
    static std::function<std::unique_ptr<IHistFormatDialog>()> factory;
    return factory;
}

// Kept the same way as the format factory. The dialog fills the list it is given and returns false
// when nothing is to be added.
std::function<bool(TPlot1DFcsCoreForm &, THistInfoList &)> &AddOverlayDialog()
{
    static std::function<bool(TPlot1DFcsCoreForm &, THistInfoList &)> dialog;
    return dialog;
}

// Clears only the enabled flag and goes down into the submenus, so a parent and its children are
// switched off together. Texts, check marks and commands stay as they were.
void DisableAll(TPopupMenu &menu)
{
    for (TPopupEntry &e : menu) {
        e.enabled = false;
        DisableAll(e.children);
    }
}

// The window paints the list over the picture: the picture itself is drawn again only.
void Repaint(Tcoreform &plot)
{
    plot.SetDirty(true);
    if (IContainer *container = plot.GetContainer())
        container->ContaineeChanged();
}

// Builds the keyword for a parameter number counted from 1: 3 gives "$P3E".
QString KeyText(int32_t n)
{
    return QStringLiteral("$P") + QString::number(n) + QLatin1Char('E');
}

} // namespace

// Looks for a line of the form "marker=region" and returns the region: with marker 2, the line
// "2=7" gives 7. The first matching line decides, so when its right side is not a number the
// result is -1 and later lines are not tried.
int32_t LinkedRegionOf(const QStringList &links, int32_t markerNumber)
{
    // The equals sign belongs to the key. Without it marker 1 would also match a line such as
    // "12=5".
    const QString key = QString::number(markerNumber) + QLatin1Char('=');
    for (const QString &line : links)
        if (line.startsWith(key)) {
            bool ok = false;
            const int32_t region = line.mid(key.size()).toInt(&ok);
            return ok ? region : -1;
        }
    return -1;
}

// Returns null as long as no factory is set, so callers have to test the result or ask CanFormat
// first.
std::unique_ptr<IHistFormatDialog> MakeHistFormatDialog()
{
    return FormatFactory() ? FormatFactory()() : nullptr;
}

// Setting an empty function takes the dialog away again, and CanFormat then greys out the Format
// entry.
void TPlot1DFcsCoreForm::SetFormatDialogFactory(std::function<std::unique_ptr<IHistFormatDialog>()> factory)
{
    FormatFactory() = std::move(factory);
}

void TPlot1DFcsCoreForm::SetAddOverlayDialog(std::function<bool(TPlot1DFcsCoreForm &, THistInfoList &)> dialog)
{
    AddOverlayDialog() = std::move(dialog);
}

bool TPlot1DFcsCoreForm::CanFormat()
{
    return bool(FormatFactory());
}

bool TPlot1DFcsCoreForm::CanAddOverlays()
{
    return bool(AddOverlayDialog());
}

// ---- the pop-up menu --------------------------------------------------------------------------

void TPlot1DFcsCoreForm::ShowMarkersMenu(TPopupEntry &entry)
{
    const bool any = MarkerList.Count() > 0;
    // Captures only the plot pointer, by value, because the copies held by the two menu entries
    // run long after this method has returned. The plot must still exist at that time.
    const auto all = [this](bool show) {
        auto item = std::make_unique<TUndoPlotCollection>(
            show ? QStringLiteral("Show markers -> Select all") : QStringLiteral("Show markers -> Deselect all"), this);
        BeginUpdate();
        try {
            // SetMarkerShown is given no target state, so markers that already have the wanted one
            // are passed over. With markers shown, hidden, shown, "Select all" touches only the
            // second.
            for (int i = 0; i < MarkerList.Count(); ++i)
                if (MarkerList.GetMarkerItem(i)->Marker().showme != show)
                    SetMarkerShown(i, item.get());
        } catch (...) {
            // BeginUpdate needs its EndUpdate on the failure path too, otherwise the plot would
            // stay in its update state.
            EndUpdate();
            throw;
        }
        EndUpdate();
        // When every marker already had the wanted state the collection is empty, and no undo step
        // without effect is recorded.
        if (item->Items.Count() > 0)
            RecordUndo(std::move(item));
    };
    entry.children << MenuEntry(QStringLiteral("Select all"), any, [all] { all(true); });
    entry.children << MenuEntry(QStringLiteral("Deselect all"), any, [all] { all(false); });
    entry.children << TPopupEntry{};
    if (!any) {
        entry.children << MenuEntry(QStringLiteral("<No markers defined>"), true, {});
        return;
    }
    for (int i = 0; i < MarkerList.Count(); ++i) {
        const Tmarkerv2 &marker = MarkerList.GetMarkerItem(i)->Marker();
        // The command keeps the list index, not the marker reference, and looks the marker up when
        // it runs. The index is good only while the list stays as it was when the menu was built.
        TPopupEntry item = MenuEntry(QString::number(marker.Number()), true, [this, i] {
            auto undo = std::make_unique<TUndoShowMarkerChange>();
            SetMarkerShown(i, undo.get());
            RecordUndo(std::move(undo));
        });
        item.checked = marker.showme;
        entry.children << item;
    }
}

// Gives each marker a submenu with "Convert" and a second entry that depends on the gate manager:
// "Convert and Link" while no region is linked, or else a disabled line naming the linked one.
TPopupEntry TPlot1DFcsCoreForm::ConvertMarkersMenu()
{
    TPopupEntry entry = MenuEntry(QStringLiteral("Convert Marker to Region"), MarkerList.Count() > 0, {});
    // Without a layout there is no gate manager. The list of linked regions then stays empty and
    // the marker counts as not linked.
    tgatemanager *gates = GetNewChild() ? GetNewChild()->GetGateManager() : nullptr;
    for (int i = 0; i < MarkerList.Count(); ++i) {
        const Tmarkerv2 &marker = MarkerList.GetMarkerItem(i)->Marker();
        // The caption counts list positions from 1, whereas the link lookup below goes by
        // marker.Number().
        TPopupEntry item = MenuEntry(QStringLiteral("Marker #") + QString::number(i + 1) + QStringLiteral(" (") +
                                     marker.MarkerName + QLatin1Char(')'),
                                 true, {});
        // Both entries share this code and differ only in the link flag. An undo step is recorded
        // only if the conversion put something into the collection.
        const auto convert = [this, i](bool link) {
            auto undo = std::make_unique<TUndoPlotCollection>(
                link ? QStringLiteral("Create and Link Gate From Marker") : QStringLiteral("Create Gate From Marker"),
                this);
            ConvertMarkerToRegion(-1, i, undo.get(), link, true);
            if (undo->Items.Count() > 0)
                RecordUndo(std::move(undo));
        };
        item.children << MenuEntry(QStringLiteral("Convert"), true, [convert] { convert(false); });
        tintlist linked;
        if (gates) {
            // A link is looked up by plot ID together with marker number, since marker numbers
            // alone do not tell two plots apart.
            TMarkerGateLink key;
            key.PlotID = GetInternalID();
            key.MarkerNum = marker.Number();
            gates->GetLinkedGateNumbers(key, linked);
        }
        // One link is enough to block another. If there are several, the disabled line names the
        // first.
        if (linked.Count() == 0)
            item.children << MenuEntry(QStringLiteral("Convert and Link"), true, [convert] { convert(true); });
        else
            item.children << MenuEntry(QStringLiteral("Marker is already linked to Region #") +
                                       QString::number(linked.GetInt(0)),
                                   false, {});
        entry.children << item;
    }
    return entry;
}

// Builds the menu from the state at this moment, so enabled flags, check marks and captions are
// not kept up to date afterwards. The check for missing display points comes last because it has
// to override the flags set before it, and it tests the overlay count first because GetOverlay
// throws on a bad index.
TPopupMenu TPlot1DFcsCoreForm::PopupMenu()
{
    // A right press on a placed text box opens the box's own menu.
    if (TPopupMenu box = PlacedTextBoxPopupMenu(); !box.isEmpty())
        return box;
    IBaseLayout *layout = GetNewChild();
    // The plot's own options go before those of the layout. If both are missing, the file step
    // below is 0 and overlays are not advanced together.
    TUserOptions *user = UserOptions() ? UserOptions() : layout ? layout->GetUserOptions() : nullptr;
    IContainer *container = GetContainer();
    // Wraps a layout method as a menu command. The layout pointer is copied into the inner
    // function and tested when the command runs, so an entry made without a layout does nothing.
    const auto command = [layout](void (IBaseLayout::*run)()) {
        return [layout, run] {
            if (layout)
                (layout->*run)();
        };
    };

    TPopupMenu menu;
    menu << MenuEntry(QStringLiteral("Format"), CanFormat(), [this] { FormatPlot(); });
    menu << MenuEntry(QStringLiteral("Add overlay"), CanAddOverlays() && layout, [this] { AddOverlayClick(); });
    menu << MenuEntry(QStringLiteral("Create Marker"), true, [this] { StartMarkerCreation(); });
    TPopupEntry show = MenuEntry(QStringLiteral("Show markers"), true, {});
    ShowMarkersMenu(show);
    menu << show;
    menu << ConvertMarkersMenu();
    // Enabled only while statsFormID is -1, so a second statistics form cannot be asked for here.
    // Undo is recorded only when OpenStatsForm reports success.
    menu << MenuEntry(QStringLiteral("Statistics"), statsFormID == -1 && layout, [this] {
        auto undo = std::make_unique<TundoContainerOpen>();
        if (OpenStatsForm(undo.get(), TRect{}))
            RecordUndo(std::move(undo));
    });
    // At least one entry is made even with no overlays, and CopyHistogramData ignores the index in
    // that case.
    TPopupEntry copy = MenuEntry(QStringLiteral("Copy Histogram Data"), true, {});
    // Built afresh at every opening: "Overlay 1" and one item for every further overlay.
    for (int i = 0; i < std::max(1, GetOverlayCount()); ++i)
        copy.children << MenuEntry(QStringLiteral("Overlay ") + QString::number(i + 1), true,
                               [this, i] { CopyHistogramData(i); });
    menu << copy;
    menu << MenuEntry(QStringLiteral("Add Text Box"), layout != nullptr, [this] { mniAddTextBoxClick(); });
    menu << TPopupEntry{};
    // Without a file list both Next and Prev are greyed out before the plot is asked whether there
    // are more files.
    const QStringList *files = layout ? layout->GetFileList() : nullptr;
    const int step = user ? user->skipnum : 0;
    const bool allOverlays = user && user->incrementoverlays;
    menu << MenuEntry(QStringLiteral("Next (Alt+Right)"), files && HasNextFiles(*files, step, allOverlays),
                  command(&IBaseLayout::NextFileOnSelected));
    menu << MenuEntry(QStringLiteral("Prev (Alt+Left)"), files && HasPrevFiles(*files, step, allOverlays),
                  command(&IBaseLayout::PrevFileOnSelected));
    menu << MenuEntry(QStringLiteral("Change File"), layout != nullptr, command(&IBaseLayout::mniFcsChangeClick));
    menu << TPopupEntry{};
    // If there is no layout to fill it in, the state keeps its defaults for the four edit entries.
    IBaseLayout::TEditMenuState edit;
    if (layout)
        layout->UpdateEditMenu(edit);
    menu << MenuEntry(QStringLiteral("Cut"), edit.Cut, command(&IBaseLayout::mniEditCutClick));
    menu << MenuEntry(QStringLiteral("Copy"), edit.Copy, command(&IBaseLayout::mniEditCopyClick));
    menu << MenuEntry(QStringLiteral("Paste"), edit.Paste, command(&IBaseLayout::mniEditPasteClick));
    menu << MenuEntry(QStringLiteral("Duplicate"), edit.Duplicate, command(&IBaseLayout::mniEditDupClick));
    menu << TPopupEntry{};
    menu << MenuEntry(QStringLiteral("Magnify"), true, [this] { ArmMagnify(); });
    // There is a magnification to undo only while the bottom axis has a fixed scale, and UnMagnify
    // sets it back to automatic.
    menu << MenuEntry(QStringLiteral("UnMagnify"), !plotOptionsBasic.bottomAxisOptions.isScaleAuto, [this] { UnMagnify(); });
    const bool maximized = container && container->IsMaximized();
    menu << MenuEntry(maximized ? QStringLiteral("Restore") : QStringLiteral("Maximize"), container != nullptr,
                  [this] { MaximizeClick(); });
    menu << MenuEntry(QStringLiteral("Set As Default"), layout && layout->GetUserOptions(), [this] { SetAsDefault(); });

    // A plot without display points offers nothing (the layout's own file commands still act).
    if (GetOverlayCount() == 0 || GetOverlay(0)->Items.empty())
        DisableAll(menu);
    return menu;
}

// ---- the commands ----------------------------------------------------------------------------

void TPlot1DFcsCoreForm::AddOverlayClick()
{
    if (!AddOverlayDialog() || !GetNewChild())
        return;
    THistInfoList entries;
    // A cancelled dialog returns here, before any update or undo item has been started.
    if (!AddOverlayDialog()(*this, entries))
        return;
    // All chosen overlays go into one collection, so a single undo takes the whole selection back.
    auto undo = std::make_unique<TUndoPlotCollection>(QStringLiteral("Add overlay"), this);
    BeginUpdate();
    try {
        for (int i = 0; i < entries.Count(); ++i)
            AddOverlayFromHistInfo(entries.GetItem(i), undo.get());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (undo->Items.Count() > 0)
        RecordUndo(std::move(undo));
}

void TPlot1DFcsCoreForm::CopyHistogramData(int index)
{
    // GetOverlay would throw for such an index. A menu command for an overlay that is not there
    // should simply do nothing.
    if (index < 0 || index >= GetOverlayCount())
        return;
    QString text;
    GetOverlay(index)->CopyAsText(text);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// Copies this plot's basic and 1D options into the user options of the layout, as one undoable
// step.
void TPlot1DFcsCoreForm::SetAsDefault()
{
    IBaseLayout *layout = GetNewChild();
    TUserOptions *user = layout ? layout->GetUserOptions() : nullptr;
    if (!user)
        return;
    auto undo = std::make_unique<TUndoOptionsChange>();
    // Casts from the layout interface across to QObject, which gives null if the layout object is
    // not one.
    undo->SetOnLayout(dynamic_cast<QObject *>(layout));
    // Must come before the two Assign calls, or the undo item would hold the new defaults instead
    // of the old ones.
    undo->StoreOptions(*user);
    user->PlotOptions.Assign(plotOptionsBasic);
    user->PlotOptionsFcs1D.Assign(plotOptionsFcs1D);
    RecordUndo(std::move(undo));
}

void TPlot1DFcsCoreForm::UnMagnify()
{
    auto item = std::make_unique<tUndoMagnifyChange>();
    item->Plot.Set(this);
    // The axis is stored while it still has the magnified range. After SetplotOptionsBasic that
    // range could not be read from the plot any more.
    item->StoreBottom(plotOptionsBasic.bottomAxisOptions);
    // The change is made in a copy and handed over through the setter, so the plot's own options
    // are not altered behind its back.
    TPlotOptionsBasic options;
    options.Assign(plotOptionsBasic);
    options.bottomAxisOptions.isScaleAuto = true;
    RecordUndo(std::move(item));
    SetplotOptionsBasic(options);
    UpdateContents();
}

void TPlot1DFcsCoreForm::MaximizeClick()
{
    IContainer *container = GetContainer();
    if (!container)
        return;
    // The same resize item serves both directions, and the container gets it along with the
    // request.
    auto item = std::make_unique<TundoControlMoveResize>(TundoControlMoveResize::kResize);
    if (container->IsMaximized())
        container->Restore(item.get());
    else
        container->Maximize(item.get());
    RecordUndo(std::move(item));
}

// ---- the parameter ----------------------------------------------------------------------------

void TPlot1DFcsCoreForm::ChangeParameter(int32_t n, TundoCollection *undo)
{
    // Prepared before the loop can change the scale in plotOptionsFcs, but added to the collection
    // only if at least one overlay really changed. With a null undo the change is made without a
    // record.
    std::unique_ptr<tUndoPlotOptionsFcsChange> options;
    if (undo) {
        options = std::make_unique<tUndoPlotOptionsFcsChange>();
        options->SetPlot(this);
    }
    bool changed = false;
    bool first = true;
    // Starts from the plot's present scale, which is what the overlays receive if the first one
    // has no file loaded.
    Tscale scale = plotOptionsFcs.xscale();
    for (int i = 0; i < GetOverlayCount(); ++i) {
        auto *overlay = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i));
        // Overlays of other kinds are skipped and do not count as the first, so the scale comes
        // from the first FCS overlay wherever it stands in the list.
        if (!overlay)
            continue;
        std::unique_ptr<tUndo1DFcsOverlayParameterChange> item;
        if (undo) {
            item = std::make_unique<tUndo1DFcsOverlayParameterChange>();
            // The item refers to the overlay by plot ID and list index, not by pointer.
            item->Layout = GetNewChild();
            item->PlotID = GetInternalID();
            item->OverlayIndex = i;
            item->Redraw = true;
        }
        if (first) {
            first = false;
            // The scale stays while the file (and so its keyword) is not there.
            if (const Tfcs *fcs = overlay->GetFcs()) {
                // A number past the last parameter is cut down to it: with 8 parameters and n = 10
                // the keyword read is "$P8E". The resulting scale is used for all FCS overlays,
                // since they share one bottom axis.
                scale = ScaleFromPnE(fcs->GetKeywordValue(KeyText(std::min(n, fcs->ParamCount))));
                plotOptionsFcs.Setxscale(scale);
            }
        }
        overlay->SetxScale(scale);
        // The item joins the collection only if the overlay reports a change; otherwise it is
        // freed at the end of this pass.
        if (overlay->changeparameters(n, item.get())) {
            changed = true;
            if (undo)
                undo->Items.AddItem(std::move(item));
        }
    }
    if (!changed)
        return;
    if (undo && options)
        undo->Items.AddItem(std::move(options));
    // Inside a running update the redraw is left to whoever ends that update.
    if (CanUpdate())
        UpdateContents();
}

// ---- drops -----------------------------------------------------------------------------------

int TPlot1DFcsCoreForm::GetDragAction() const
{
    // Same order as in the pop-up menu: the plot's own options first, then those of the layout.
    TUserOptions *user = UserOptions() ? UserOptions() : GetNewChild() ? GetNewChild()->GetUserOptions() : nullptr;
    return ChooseDropAction(user);
}

// Replacing hands the names to the overlays in order and adds what is left over. With 2 overlays
// and 3 names, the first two names replace and the third becomes a new overlay. When adding, next
// stays 0 and all names are added.
void TPlot1DFcsCoreForm::ApplyDroppedFiles(const QStringList &names, int action, TundoCollection *undo)
{
    if ((action != fldReplace && action != fldAdd) || names.isEmpty())
        return;
    auto collection = std::make_unique<TUndoPlotCollection>(QStringLiteral("drag and drop"), this);
    BeginUpdate();
    try {
        int next = 0;
        // With fewer names than overlays, the remaining overlays keep their files.
        if (action == fldReplace)
            for (; next < GetOverlayCount() && next < names.size(); ++next)
                ChangeOverlayFile(names[next], next, collection.get());
        // Read after the replacing loop, so new overlays take parameter and gate from overlay 0 as
        // it is now. If there is no overlay 0, or it is of another kind, the names left over are
        // not used.
        const auto *first = GetOverlayCount() > 0 ? dynamic_cast<T1DFcsOverlay *>(GetOverlay(0)) : nullptr;
        if (first) {
            Thistinfo info;
            info.xparm = first->GetxParm();
            info.gatestr = first->GetGateStr();
            for (; next < names.size(); ++next) {
                info.filename = names[next];
                AddOverlayFromHistInfo(info, collection.get());
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The whole drop becomes one entry in the caller's collection. If the caller passed null, the
    // changes stay and their record is discarded.
    if (collection->Items.Count() > 0 && undo)
        undo->Items.AddItem(std::move(collection));
}

// ---- the pick list ----------------------------------------------------------------------------

bool TPlot1DFcsCoreForm::ShowPickList(const QPoint &p)
{
    // Without a loaded file there are no parameters to list; false tells the caller that no list
    // was opened.
    T1DFcsOverlay *first = FirstFcsOverlay();
    if (!first || !first->GetFcs())
        return false;
    m_pickList.Entries = FillParameterList(first->GetFcs(), plotOptionsFcs);
    if (m_pickList.Entries.isEmpty())
        return false;
    const QFontMetrics metrics(Chart().BottomAxis.LabelsFont);
    // MovePickList divides by this height and PaintPickList spaces the rows with it, so hit test
    // and picture agree.
    m_pickList.RowHeight = metrics.height() + 2;
    int width = 40;
    // The 12 extra pixels are the spacing used in painting: 2 of margin and 4 of indent on the
    // left, which leaves 6 on the right.
    for (const QString &e : std::as_const(m_pickList.Entries))
        width = std::max(width, metrics.horizontalAdvance(e) + 12);
    // Two pixels of margin above and below the rows. With rows of 16 and 10 entries the height is
    // 164, and a press at y = 100 puts the top at 18.
    const int height = m_pickList.RowHeight * int(m_pickList.Entries.size()) + 4;
    int top = p.y() - height / 2;
    // It ends 5 pixels above the chart's bottom when it would run over.
    if (top + height > Height() - 5)
        top = Height() - 5 - height;
    // Has to follow the bottom adjustment, which can give a negative top. A list taller than the
    // chart then starts at 0 and runs over at the bottom instead.
    top = std::max(0, top);
    // Begins 5 pixels left of the press, so that the pointer is horizontally inside the list from
    // the start.
    m_pickList.Rect = QRect(p.x() - 5, top, width, height);
    m_pickList.Hot = -1;
    m_pickList.Shown = true;
    return true;
}

void TPlot1DFcsCoreForm::MovePickList(const QPoint &p)
{
    if (!m_pickList.Rect.contains(p)) {
        m_pickList.Hot = -1;
        return;
    }
    // With the top at 20 and rows of 16, y = 55 gives 33 / 16 = 2, the third entry. In the upper
    // margin the negative value divides to 0, the first row; in the lower margin the minimum keeps
    // the result on the last row.
    m_pickList.Hot = std::min(int(m_pickList.Entries.size()) - 1, (p.y() - m_pickList.Rect.top() - 2) / m_pickList.RowHeight);
}

void TPlot1DFcsCoreForm::ReleasePickList(const QPoint &p)
{
    // Brings Hot up to the point of release, which may differ from the last mouse move.
    MovePickList(p);
    const int chosen = m_pickList.Rect.contains(p) ? m_pickList.Hot : -1;
    // The list is closed before the parameter changes, so a redraw caused by the change no longer
    // shows it. The choice had to be saved first, because this resets Hot too.
    m_pickList = TParameterPickList{};
    if (chosen >= 0) {
        auto undo = std::make_unique<TUndoPlotCollection>(QStringLiteral("Change Paramaters"), this);
        // Rows count from 0 and parameters from 1.
        ChangeParameter(chosen + 1, undo.get());
        if (undo->Items.Count() > 0)
            RecordUndo(std::move(undo));
    }
    // Needed also when nothing was chosen, since the closed list must vanish from the window.
    Repaint(*this);
}

void TPlot1DFcsCoreForm::PaintPickList(QPainter &painter) const
{
    if (!m_pickList.Shown)
        return;
    painter.save();
    const QRect r = m_pickList.Rect;
    painter.setPen(QColor(Qt::black));
    painter.setBrush(QColor(Qt::white));
    // A one-pixel outline reaches one pixel beyond the rectangle on the right and bottom, so both
    // are drawn in to keep the frame inside the list.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    // Must be the font ShowPickList measured with, or texts would not fit the rows and width
    // worked out there.
    painter.setFont(Chart().BottomAxis.LabelsFont);
    for (int i = 0; i < m_pickList.Entries.size(); ++i) {
        const QRect row(r.left() + 2, r.top() + 2 + i * m_pickList.RowHeight, r.width() - 4, m_pickList.RowHeight);
        if (i == m_pickList.Hot) {
            // Both branches set the pen because it carries over: after a highlighted row the next
            // text would otherwise be white on white.
            painter.fillRect(row, QColor(0, 120, 215));
            painter.setPen(QColor(Qt::white));
        } else {
            painter.setPen(QColor(Qt::black));
        }
        painter.drawText(row.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_pickList.Entries[i]);
    }
    painter.restore();
}
