// The 2D plot's commands that change what it shows: new parameters (the digit keys and the
// parameter pick list of the axis titles), new overlays through the "Open 2D Plots" dialog,
// and compensations created or edited from the plot with a live preview.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "document/container.h"
#include "document/undo_layout_changes.h"
#include "document/undo_object_options.h"
#include "document/undo_plot_collection.h"
#include "fcsdata/fcs_file.h"
#include "foundation/layout_interfaces.h"
#include "foundation/support_interfaces.h"
#include "foundation/text_routines.h"
#include "pageobjects/plot_2d_dialogs.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_format_undo.h"
#include "platform/chart/chart.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

// The list's own frame and spacing around its entries.
constexpr int kListFrame = 2;

// A term of the pair (target, source) at the factor given; a missing term is created only
// for a value other than 0.
void SetTerm(tCompensation &comp, int32_t target, int32_t source, double factor)
{
    tCompensationItemRec rec;
    // The lookup comes first, so an existing term can be set back to 0, while a pair without a
    // term stays without one at 0.
    if (comp.FindItem(TTargetParm(target), TSourceParm(source), rec) || factor != 0)
        comp.SetItem(TTargetParm(target), TSourceParm(source), factor, true);
}

double TermPercent(const tCompensation *comp, int32_t target, int32_t source)
{
    tCompensationItemRec rec;
    // SubPerc is a fraction: 0.125 is returned as 12.5. A null compensation or a missing term
    // gives 0.
    return comp && comp->FindItem(TTargetParm(target), TSourceParm(source), rec) ? rec.SubPerc * 100 : 0;
}

} // namespace

// ---- parameters -----------------------------------------------------------------------------

bool TPlot2dFcsCoreForm::ChangePlotParameters(int32_t x, int32_t y, TundoCollection *undo)
{
    // The options item gets its plot before the loop writes new scales into plotOptionsFcs. It
    // joins the collection only if some overlay changed.
    std::unique_ptr<tUndoPlotOptionsFcsChange> options;
    if (undo) {
        options = std::make_unique<tUndoPlotOptionsFcsChange>();
        options->SetPlot(this);
    }
    bool changed = false;
    bool scalesTaken = false;
    BeginUpdate();
    try {
        for (int i = 0; i < OverlayCount(); ++i) {
            auto *overlay = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i));
            if (!overlay)
                continue;
            std::unique_ptr<tUndo2DFcsOverlayParameterChange> item;
            if (undo) {
                item = std::make_unique<tUndo2DFcsOverlayParameterChange>();
                item->Layout = GetNewChild();
                item->PlotID = GetInternalID();
                item->OverlayIndex = i;
            }
            // -1 leaves that axis alone. The comparison is made per overlay, so one that already
            // shows the parameter keeps its scale.
            const bool newX = x != -1 && x != overlay->GetxParm();
            const bool newY = y != -1 && y != overlay->Getyparm();
            const Tfcs *fcs = overlay->GetFcs();
            if (!scalesTaken && fcs) {
                // The first overlay with a file sets the plot's scales (the others follow them).
                scalesTaken = true;
                const auto scaleOf = [fcs](int32_t p) {
                    // The number is limited to the file's parameter count: with 8 parameters, a
                    // request for 9 reads the keyword P8E.
                    return ScaleFromPnE(fcs->GetKeywordValue(QStringLiteral("P%1E").arg(std::min(p, fcs->ParamCount))));
                };
                if (newX) {
                    overlay->SetxScale(scaleOf(x));
                    plotOptionsFcs.Setxscale(scaleOf(x));
                }
                if (newY) {
                    overlay->SetyScale(scaleOf(y));
                    plotOptionsFcs.Setyscale(scaleOf(y));
                }
            } else {
                if (newX)
                    overlay->SetxScale(plotOptionsFcs.xscale());
                if (newY)
                    overlay->SetyScale(plotOptionsFcs.yscale());
            }
            // The scales are set before the parameters change. The undo item is lent as a raw
            // pointer and moves to the collection only when the overlay reports a change;
            // otherwise it is freed at the end of this pass.
            if (overlay->changeparameters(x, y, item.get())) {
                changed = true;
                if (undo)
                    undo->Items.AddItem(std::move(item));
            }
        }
    } catch (...) {
        // Balances BeginUpdate before the exception leaves, so the plot is not left inside an open
        // update.
        EndUpdate();
        throw;
    }
    if (changed && undo)
        undo->Items.AddItem(std::move(options));
    if (changed) {
        // The recompute request for colour dots goes out before UpdateContents, and both fall
        // inside the update bracket.
        if (plotOptionsFcs2D.TwoDType == dt_ColorDot)
            SetColorDotRecompute();
        UpdateContents();
    }
    EndUpdate();
    return changed;
}

bool TPlot2dFcsCoreForm::CommandKey(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *collection)
{
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    // A digit sets the x parameter, and with Ctrl the y parameter: 3 calls ChangePlotParameters(3,
    // -1), Ctrl+3 calls it with (-1, 3).
    if (key >= '1' && key <= '9') {
        // Parameters are numbered from 1: the digit 0 names none.
        if (!FirstFcsOverlay())
            return false;
        const int32_t parameter = key - '0';
        // The collection must not be null here, although ChangePlotParameters itself accepts null.
        collection->Caption = QStringLiteral("Change Parameters");
        ChangePlotParameters(ctrl ? -1 : parameter, ctrl ? parameter : -1, collection);
        return true;
    }
    if (key == 'F') {
        IContainer *container = GetContainer();
        // With a placed box picked, Ctrl+F is the box's.
        if (ctrl && FormatSelectedPlacedTextBox())
            return true;
        // Ctrl+F while the plot is active for editing; F alone on a plot without a container.
        if (ctrl ? container && container->GetResizeMakerState() == cs_ActiveInPlace : !container)
            OpenFormat();
        // F counts as handled even when neither condition let the format dialog open.
        return true;
    }
    return false;
}

int TPlot2dFcsCoreForm::TParameterPickList::ItemAt(const QPoint &p) const
{
    // The right and bottom edges lie outside the list, and a hidden list has no entry at any
    // point.
    if (!Visible || p.x() < Bounds.Left || p.x() >= Bounds.Right || p.y() < Bounds.Top || p.y() >= Bounds.Bottom)
        return -1;
    // With an ItemHeight of 16, a point 20 pixels below the top gives (20 - 2) / 16 = entry 1. The
    // division truncates towards zero, so the top frame counts as entry 0; the spare pixels below
    // the last entry give an index equal to the size and hence -1.
    const int index = (p.y() - Bounds.Top - kListFrame) / ItemHeight;
    return index >= 0 && index < Items.size() ? index : -1;
}

bool TPlot2dFcsCoreForm::PressOnAxisTitle(const QPoint &p)
{
    const int axis = HitAxisTitle(TPoint{p.x(), p.y()});
    if (axis == 0) {
        // A press beside the axes ends what a double-click began.
        m_dblClickOpenedFormat = false;
        return false;
    }
    // The press counts as handled only if the list really opened.
    return OpenParameterList(axis, p);
}

bool TPlot2dFcsCoreForm::OpenParameterList(int axis, const QPoint &p)
{
    const T2DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    // The names come from the first overlay's file, so without one there is no list. Axis 1 is x
    // and 2 is y, as lstParmsMouseUp reads them.
    if (!fcs || (axis != 1 && axis != 2))
        return false;
    // The order of the entries matters: on release, an entry's index plus 1 is used as its
    // parameter number.
    m_pickList.Items = FillParameterList(fcs, plotOptionsFcs);
    if (m_pickList.Items.isEmpty())
        return false;
    const QFontMetrics metrics{QFont()};
    int widest = 0;
    for (const QString &item : m_pickList.Items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    // The 8 pixels cover the frame on both sides (2 each) and the text's inset of 2, which leaves
    // 2 spare.
    const int width = widest + 8;
    const int height = int(m_pickList.Items.size()) * m_pickList.ItemHeight + 5;
    // The list is centred on the press, then moved up to end 5 pixels above the plot's bottom. Ten
    // entries of 16 give a height of 165; a press at y 180 in a plot 200 high gives top 98, which
    // becomes 200 - 5 - 165 = 30.
    int top = p.y() - height / 2;
    if (top + height > Height() - 5)
        top = Height() - 5 - height;
    // This limit comes last, so a list taller than the plot starts at its top edge and runs over
    // the bottom instead.
    top = std::max(0, top);
    // Starting 5 pixels left of the press keeps the pointer inside the list.
    const int left = std::max(0, p.x() - 5);
    m_pickList.Bounds = TRect::FromLTRB(left, top, left + width, top + height);
    m_pickList.Axis = axis;
    m_pickList.Hot = m_pickList.ItemAt(p);
    m_pickList.Visible = true;
    return true;
}

bool TPlot2dFcsCoreForm::ParameterListMouseUp(const QPoint &p)
{
    if (!m_pickList.Visible)
        return false;
    // While the list is open it takes each release, including one outside its entries, which just
    // closes it.
    lstParmsMouseUp(p);
    return true;
}

void TPlot2dFcsCoreForm::lstParmsMouseUp(const QPoint &p)
{
    // The entry must be looked up before the list is hidden, because ItemAt returns -1 for a
    // hidden list.
    const int index = m_pickList.ItemAt(p);
    const int axis = m_pickList.Axis;
    m_pickList.Visible = false;
    m_pickList.Hot = -1;
    if (index < 0)
        return;
    auto collection = std::make_unique<TUndoPlotCollection>(QStringLiteral("Parameter Change"), this);
    // Entry 4 on the y axis becomes the call (-1, 5): indexes start at 0, parameters at 1.
    ChangePlotParameters(axis == 1 ? index + 1 : -1, axis == 2 ? index + 1 : -1, collection.get());
    // Picking the parameter already shown adds no items, so no empty undo step is recorded.
    if (collection->Items.Count() > 0)
        RecordUndo(std::move(collection));
}

void TPlot2dFcsCoreForm::PaintParameterList(QPainter &painter) const
{
    if (!m_pickList.Visible)
        return;
    painter.save();
    const QRect frame = m_pickList.Bounds.ToQRect();
    painter.fillRect(frame, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // With a pen of one pixel, drawRect paints one pixel beyond the given width and height; the
    // smaller rectangle keeps the outline inside Bounds.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setFont(QFont());
    for (int i = 0; i < m_pickList.Items.size(); ++i) {
        // These row positions must agree with the arithmetic in ItemAt, or a release would pick a
        // different entry from the one drawn there.
        const QRect line(frame.left() + kListFrame, frame.top() + kListFrame + i * m_pickList.ItemHeight,
                         frame.width() - 2 * kListFrame, m_pickList.ItemHeight);
        // The pen is set in both branches because it carries over from one row to the next.
        if (i == m_pickList.Hot) {
            painter.fillRect(line, QColor(0, 0, 0x80));
            painter.setPen(Qt::white);
        } else {
            painter.setPen(Qt::black);
        }
        painter.drawText(line.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_pickList.Items[i]);
    }
    painter.restore();
}

// ---- the double-click and the format dialog --------------------------------------------------

void TPlot2dFcsCoreForm::tchPlotChartDblClick()
{
    // The flag stops a second double-click from opening the dialog again while OpenFormat is still
    // running. A selected quad also suppresses it.
    if (m_inDblClick || m_quad.Selected)
        return;
    m_inDblClick = true;
    m_dblClickOpenedFormat = true;
    try {
        OpenFormat();
    } catch (...) {
        // Without this reset, one failed dialog would block later double-clicks.
        m_inDblClick = false;
        throw;
    }
    m_inDblClick = false;
}

void TPlot2dFcsCoreForm::OpenFormat()
{
    Format1Click();
}

// ---- overlays -----------------------------------------------------------------------------------

bool TPlot2dFcsCoreForm::mniAddOverlayClick()
{
    IBaseLayout *layout = GetNewChild();
    const TAdd2DOverlaysDialog &dialog = Get2DPlotDialogs().AddOverlays;
    if (!layout || !dialog)
        return false;
    TAdd2DOverlaysRequest request;
    request.Layout = layout;
    request.Plot = this;
    request.PlotName = GetIdentifierText();
    request.PlotKind = plotOptionsFcs2D.TwoDType;
    request.GateManager = layout->GetGateManager();
    request.LabelSets = ParamLabels();
    if (ILayoutWithFcsFiles *files = Files())
        request.FileBrowser = files->GetFileBrowser();
    TDotInfoList chosen;
    // Cancelling returns before any update or undo item is begun.
    if (!dialog(request, chosen))
        return false;
    auto collection = std::make_unique<TUndoPlotCollection>(QStringLiteral("Add overlay"), this);
    BeginUpdate();
    try {
        for (int i = 0; i < chosen.Count(); ++i)
            AddOverlayFromInfo(*chosen.GetItem(i), collection.get());
    } catch (...) {
        EndUpdate();
        throw;
    }
    // The recompute is requested once after all overlays are added, still inside the update
    // bracket.
    SetColorDotRecompute();
    EndUpdate();
    // OK with no files chosen still returns true, but records nothing.
    if (collection->Items.Count() > 0)
        RecordUndo(std::move(collection));
    return true;
}

// ---- compensation -------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::UseCompensationManager(tCompensationManager *manager)
{
    SetCompensationManager(manager);
    // Overlays are marked dirty because whatever they worked out under the former manager no
    // longer holds.
    for (int i = 0; i < OverlayCount(); ++i)
        OverlayAt(i)->dirty = true;
}

bool TPlot2dFcsCoreForm::CreateNew1Click()
{
    IBaseLayout *layout = GetNewChild();
    const auto &factory = Get2DPlotDialogs().NewCompensation;
    tCompensationManager *current = layout ? layout->GetCompensationManager() : nullptr;
    if (!current || !factory)
        return false;
    std::unique_ptr<INewCompFrom2DDialog> dialog = factory();
    if (!dialog || !dialog->Execute(*current))
        return false;
    // The new compensation goes into a copy, so the layout's manager changes only through
    // ChangeCompensationManager, which also receives the undo collection.
    auto copy = std::make_unique<tCompensationManager>();
    copy->Assign(*current);
    const int32_t id = copy->AddComp(dialog->GetCompensation());
    if (dialog->GetUseAsDefault())
        copy->DefaultCompID = id;
    auto collection = std::make_unique<TUndoPlotCollection>(QStringLiteral("Create new compensation"), this);
    // The layout gets the compensation before any overlay is given its ID, so the ID already has
    // something to refer to.
    layout->ChangeCompensationManager(*copy, collection.get());
    copy.reset();
    const int scope = dialog->GetApplyTo();
    BeginUpdate();
    try {
        for (int i = 0; i < OverlayCount(); ++i) {
            // Scope 1 takes every overlay and scope 0 only the one at index 0; with another value
            // none is switched.
            if (scope != 1 && !(scope == 0 && i == 0))
                continue;
            auto *overlay = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i));
            if (!overlay || overlay->GetUseComp() == id)
                continue;
            auto item = std::make_unique<tUndoFcsOverlayCompChange>();
            // The undo item is tied to the overlay before SetUseComp replaces the old ID.
            item->SetOverlay(overlay, this);
            collection->Items.AddItem(std::move(item));
            overlay->SetUseComp(id);
            overlay->dirty = true;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    UpdateContents();
    EndUpdate();
    // The creation is recorded before the term dialog opens, so it is an undo step of its own and
    // remains if that dialog is cancelled.
    RecordUndo(std::move(collection));
    EditCompensation(id);
    return true;
}

void TPlot2dFcsCoreForm::EditCompensation(int32_t id)
{
    IBaseLayout *layout = GetNewChild();
    const auto &factory = Get2DPlotDialogs().EditCompensation;
    tCompensationManager *layoutManager = layout ? layout->GetCompensationManager() : nullptr;
    // m_compWorking also marks an edit in progress, so a nested call returns here.
    if (!layoutManager || !factory || m_compWorking)
        return;
    std::unique_ptr<IEditCompFrom2DDialog> dialog = factory();
    if (!dialog)
        return;
    m_compWorking = std::make_unique<tCompensationManager>();
    m_compChanged = false;
    m_compEditId = id;
    // During the dialog the overlays use the working manager, so previews leave the layout's terms
    // untouched.
    UseCompensationManager(m_compWorking.get());
    IEditCompFrom2DDialog &shown = *dialog;
    // The callbacks hold the dialog by reference and are valid only while it exists.
    dialog->OnChange = [this, &shown] { ApplyCompensationEdit(shown); };
    dialog->OnReset = [this, &shown] { ResetCompensationEdit(shown); };
    bool recalculate = false;
    const auto finish = [&] {
        // The overlays always end on the layout's compensations.
        UseCompensationManager(layoutManager);
        m_compWorking.reset();
        m_compEditId = -1;
    };
    try {
        // Needs m_compWorking and m_compEditId to be set already: it fills the manager, which
        // starts empty, and looks up the edited compensation.
        FillCompensationDialog(shown);
        if (dialog->Execute()) {
            auto item = std::make_unique<tUndoCompensationChange>();
            // The overlays return to the layout's manager before its contents are replaced; finish
            // repeats the switch on every way out.
            UseCompensationManager(layoutManager);
            layout->ChangeCompensationManager(*m_compWorking, item.get());
            RecordUndo(std::move(item));
        } else {
            // After a cancel, the plot needs recalculating only if a preview was shown.
            recalculate = m_compChanged;
        }
    } catch (...) {
        finish();
        SetForceRecalculation(true);
        UpdateContents();
        throw;
    }
    finish();
    dialog.reset();
    // This waits until finish has run, so the recalculation uses the layout's terms and not the
    // previewed ones.
    if (recalculate) {
        SetForceRecalculation(true);
        UpdateContents();
    }
}

void TPlot2dFcsCoreForm::FillCompensationDialog(IEditCompFrom2DDialog &dialog)
{
    IBaseLayout *layout = GetNewChild();
    tCompensationManager *layoutManager = layout ? layout->GetCompensationManager() : nullptr;
    // Copying the layout's terms afresh is what lets a reset discard all previewed edits.
    if (m_compWorking && layoutManager)
        m_compWorking->Assign(*layoutManager);
    dialog.SetXCaption(Chart().BottomAxis.Title.Caption);
    dialog.SetYCaption(VerticalDataAxis().Title.Caption);
    const T2DFcsOverlay *first = FirstFcsOverlay();
    const tCompensation *comp = m_compWorking ? m_compWorking->CompByID(m_compEditId) : nullptr;
    const int32_t x = first ? first->GetxParm() : 0;
    const int32_t y = first ? first->Getyparm() : 0;
    // The X value is the term with x as target and y as source, the Y value the reverse: for
    // parameters 3 and 5, the pairs (3, 5) and (5, 3).
    dialog.SetXCompValue(first ? TermPercent(comp, x, y) : 0);
    dialog.SetYCompValue(first ? TermPercent(comp, y, x) : 0);
}

void TPlot2dFcsCoreForm::ApplyCompensationEdit(const IEditCompFrom2DDialog &dialog)
{
    m_compChanged = true;
    SetForceRecalculation(true);
    tCompensation *comp = m_compWorking ? m_compWorking->CompByID(m_compEditId) : nullptr;
    const T2DFcsOverlay *first = FirstFcsOverlay();
    if (comp && first) {
        const int32_t x = first->GetxParm();
        const int32_t y = first->Getyparm();
        // The dialog works in percent and the terms in fractions, so 12.5 is stored as 0.125.
        SetTerm(*comp, x, y, dialog.GetXCompValue() / 100);
        SetTerm(*comp, y, x, dialog.GetYCompValue() / 100);
    }
    for (int i = 0; i < OverlayCount(); ++i)
        OverlayAt(i)->dirty = true;
    if (CanUpdate())
        UpdateContents();
}

void TPlot2dFcsCoreForm::ResetCompensationEdit(IEditCompFrom2DDialog &dialog)
{
    // The flag is read before it is cleared: this reset still has to redraw, but a cancel straight
    // after it need not.
    const bool previewed = m_compChanged;
    m_compChanged = false;
    FillCompensationDialog(dialog);
    // The plot no longer shows the terms it previewed.
    if (previewed) {
        SetForceRecalculation(true);
        if (CanUpdate())
            UpdateContents();
    }
}
