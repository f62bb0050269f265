/*
 * Manages the options, overlays, gates, data files and streaming of a plot that sets two
 * parameters of data files against each other. Setters write into the option records and the
 * overlays, mark stale results through an overlay's dirty flag or m_recomputeColorDot, and then
 * rebuild when CanUpdate allows it. Overlays reach the layout's file and compensation managers
 * through adapters owned by the plot, so they have to be bound again when a manager is replaced.
 * File changes, whether asked for by name, by identifier or by a drop, run through
 * ChangeOverlayFile and ChangeOne, which hand the old file to an undo item or close it. After
 * streaming, AfterLoading reconnects the managers first, then the overlays, and only then asks for
 * a rebuild.
 */
#include "pageobjects/plot_2d_fcs_core_form.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/calibration.h"
#include "document/container.h"
#include "document/undo_plot_collection.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/broadcast.h"
#include "foundation/display_names.h"
#include "foundation/layout_interfaces.h"
#include "foundation/options/option_stream.h"
#include "foundation/text_routines.h"
#include "document/object_factory.h"
#include "pageobjects/drop_prompt.h"
#include "pageobjects/plot_files.h"
#include "pageobjects/plot_requests.h"
#include "pageobjects/plot_undo.h"
#include "pageobjects/plotoptions/parameter_titles.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/chart/chart.h"
#include "platform/notify/notifier.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>

namespace {

// The two names are part of the stored format: DefineProperties both writes and looks up its
// entries by them, so a changed spelling or letter case would no longer match documents already
// saved.
const QString kShowGates = QStringLiteral("showgates");
const QString kQuadTextBoxes = QStringLiteral("QuadTextBoxes");

} // namespace

// The two persistent wrappers are built over plotOptionsFcs and plotOptionsFcs2D in the
// initialiser list. This works because the class declares both records before the wrappers, so
// they are already constructed; moving the records below the wrappers would break it.
TPlot2dFcsCoreForm::TPlot2dFcsCoreForm()
    : Tplot2dcoreform(ct_Plot2dFcs), m_fcsOptionsStream(RecordPersistent(plotOptionsFcs)),
      m_fcs2DOptionsStream(RecordPersistent(plotOptionsFcs2D))
{
    plotOptionsFcs.SetDefaults();
    plotOptionsFcs2D.SetDefaults();
    plotOptionsFcs.OnScaleChange = [this](int axis, Tscale scale) { SetOverlayScale(axis, scale); };
    // These three members mirror the event window last handed to the overlays. SetCellWindow
    // compares against them, and AddOverlay gives them to each new overlay, so they have to start
    // out equal to the option record.
    m_cellKind = plotOptionsFcs2D.cellsToShowType;
    m_fromCell = plotOptionsFcs2D.plotFromCell;
    m_toCell = plotOptionsFcs2D.plotToCell;
    // A default resolution of zero or less falls back to 256. The value is then read back with
    // restodisp(), so the option record holds what the base class really took and not merely what
    // was asked for.
    Tplot2dcoreform::Setrestodisp(plotOptionsFcs2D.resToDisp > 0 ? plotOptionsFcs2D.resToDisp : 256);
    plotOptionsFcs2D.resToDisp = restodisp();
    Chart().Legend.SymbolWidth = 10;
    InstallChartHooks();
    // Only the layout's lists of data files may be dropped on the plot; the names come from
    // that window's selection, never from the drag's own data.
    OnDragOver = [](QObject *, QObject *source, int, int, int, bool &accept) {
        accept = !NamesFromDragSource(source).isEmpty();
    };
}

TPlot2dFcsCoreForm::~TPlot2dFcsCoreForm() = default;

QString TPlot2dFcsCoreForm::ParameterTitle(const T2DFcsOverlay &overlay, int32_t parameter) const
{
    return deriveParameterTitleFromPlotOptions(overlay.GetFcs(), parameter, &plotOptionsFcs, ParamLabels());
}

// The file and both titles come from the overlay that FirstFcsOverlay finds, which need not be the
// one at position 0. Without user options the file name is shown without its directories.
QString TPlot2dFcsCoreForm::GetIdentifierText() const
{
    const QString id = QString::number(GetInternalID());
    const T2DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    if (!fcs)
        return id;
    return id + QStringLiteral(" - 2D Plot - ") +
           displayFileName(fcs->FileName, UserOptions() && UserOptions()->ShowDirectories) + QStringLiteral(" (") +
           ParameterTitle(*first, first->GetxParm()) + QStringLiteral(" vs. ") +
           ParameterTitle(*first, first->Getyparm()) + QStringLiteral(")");
}

// ---- options ---------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::SetplotOptionsFcs(const TPlotOptionsFcs &options)
{
    plotOptionsFcs.Assign(options);
    if (CanUpdate())
        UpdateContents();
}

void TPlot2dFcsCoreForm::SetplotOptionsFcs2D(const TPlotOptionsFcs2D &options)
{
    plotOptionsFcs2D.Assign(options);
    plotOptionsFcs.OnScaleChange = [this](int axis, Tscale scale) { SetOverlayScale(axis, scale); };
    // The resolution and the event window also live outside the record, in the base class and in
    // the overlays, so copying the record is not enough. Both are pushed through their setters,
    // which write the same values back into the record.
    Setrestodisp(plotOptionsFcs2D.resToDisp);
    SetCellWindow(plotOptionsFcs2D.cellsToShowType, plotOptionsFcs2D.plotFromCell, plotOptionsFcs2D.plotToCell, true);
    ReapplyQuads();
    m_recomputeColorDot = true;
    if (CanUpdate())
        UpdateContents();
}

void TPlot2dFcsCoreForm::Setrestodisp(int32_t value)
{
    Tplot2dcoreform::Setrestodisp(value);
    plotOptionsFcs2D.resToDisp = restodisp();
}

// Two separate effects: the overlays are told only when the window really differs, while store
// writes the arguments into the option record in either case. Callers that change a window for
// good pass store as true; otherwise the record keeps the old values.
void TPlot2dFcsCoreForm::SetCellWindow(tshowdots kind, int32_t fromCell, int32_t toCell, bool store)
{
    // The cell numbers count only for sdMan. Going from sdMan 1 to 2000 to sdMan 1 to 500 reaches
    // the overlays, but a second sdShow100 call with other numbers does not, since the kind is the
    // same and the range is ignored.
    if (kind != m_cellKind || (kind == sdMan && (fromCell != m_fromCell || toCell != m_toCell))) {
        m_cellKind = kind;
        m_fromCell = fromCell;
        m_toCell = toCell;
        for (int i = 0; i < OverlayCount(); ++i)
            if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
                o->setShowType(kind, fromCell, toCell);
    }
    if (store) {
        plotOptionsFcs2D.cellsToShowType = kind;
        plotOptionsFcs2D.plotFromCell = fromCell;
        plotOptionsFcs2D.plotToCell = toCell;
    }
}

// Reached from the OnScaleChange handler of the data options. It rebuilds only if some data
// overlay is dirty after taking the scale. An axis other than 0 or 1 is ignored.
void TPlot2dFcsCoreForm::SetOverlayScale(int axis, Tscale scale)
{
    if (axis != 0 && axis != 1)
        return;
    bool anyDirty = false;
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i))) {
            if (axis == 0)
                o->SetxScale(scale);
            else
                o->SetyScale(scale);
            anyDirty = anyDirty || o->dirty;
        }
    if (anyDirty && CanUpdate())
        UpdateContents();
}

void TPlot2dFcsCoreForm::SetTwoDType(T2dtype kind)
{
    // Asking for the kind already shown does nothing at all, not even marking the colour-dot
    // display. A caller that needs the colours worked out again for an unchanged kind has to call
    // SetColorDotRecompute itself.
    if (kind == plotOptionsFcs2D.TwoDType)
        return;
    plotOptionsFcs2D.TwoDType = kind;
    m_recomputeColorDot = true;
    if (CanUpdate())
        UpdateContents();
}

void TPlot2dFcsCoreForm::GetCalibrations(TChannelCalibrationColl *&x, TChannelCalibrationColl *&y) const
{
    // Both results are cleared first, so every early return leaves the caller with two null
    // pointers. When both axes are logarithmic, x and y point to the same collection, which
    // belongs to the layout.
    x = y = nullptr;
    const T2DFcsOverlay *first = GetFirstOverlay();
    IBaseLayout *layout = GetNewChild();
    if (!first || !first->GetFcs() || !layout || !plotOptionsFcs2D.UseCalibAxes)
        return;
    TChannelCalibrationColl *calibrations = layout->GetChannelCalibration();
    const auto isLog = [](Tscale s) { return s == scl_log4 || s == scl_log3; };
    if (isLog(plotOptionsFcs.xscale()))
        x = calibrations;
    if (isLog(plotOptionsFcs.yscale()))
        y = calibrations;
}

// ---- overlays ---------------------------------------------------------------------------------

IOverlayFcsSource *TPlot2dFcsCoreForm::FcsSource()
{
    // The adapter is made on first use and kept until the layout reports another manager.
    // Comparing with m_fcsSourceManager avoids a new adapter on each call, which would destroy the
    // one already handed to bound overlays. Without a layout or manager the result is null.
    TfcsManager *manager = GetNewChild() ? GetNewChild()->GetFcsManager() : nullptr;
    if (manager != m_fcsSourceManager) {
        m_fcsSource = manager ? std::make_unique<TFcsManagerOverlaySource>(*manager) : nullptr;
        m_fcsSourceManager = manager;
    }
    return m_fcsSource.get();
}

ILayoutWithFcsFiles *TPlot2dFcsCoreForm::Files() const
{
    return QueryLayoutInterface<ILayoutWithFcsFiles>(GetNewChild());
}

tgatemanager *TPlot2dFcsCoreForm::GateManager() const
{
    return GetNewChild() ? GetNewChild()->GetGateManager() : nullptr;
}

// Connects an overlay to the user options, the managers and the compensation adapter. Without a
// layout the gate and file managers stay as they were. m_compSource has to be current before this
// runs, which is why AfterLoading calls SetCompensationManager first.
void TPlot2dFcsCoreForm::BindOverlay(T2DFcsOverlay &overlay)
{
    overlay.UserOptions = UserOptions();
    if (IBaseLayout *layout = GetNewChild()) {
        overlay.SetGateManager(layout->GetGateManager());
        overlay.SetFcsManager(FcsSource());
    }
    overlay.SetCompensationManager(m_compSource.get());
}

// Ownership passes to addoverlay, so the raw pointer is taken beforehand to finish the set-up. The
// overlay receives the plot's own window and scales, whatever it carried before, and is marked
// dirty so that it is binned with them.
void TPlot2dFcsCoreForm::AddOverlay(std::unique_ptr<T2DFcsOverlay> overlay, bool &changed, TUndoableItem *undo)
{
    T2DFcsOverlay *added = overlay.get();
    addoverlay(std::move(overlay), changed, undo);
    added->setShowType(m_cellKind, m_fromCell, m_toCell);
    added->SetxScale(plotOptionsFcs.xscale());
    added->SetyScale(plotOptionsFcs.yscale());
    added->SetCompensationManager(m_compSource.get());
    added->dirty = true;
    m_recomputeColorDot = true;
    if (CanUpdate())
        UpdateContents();
}

bool TPlot2dFcsCoreForm::AddOverlayFromInfo(const Tdotinfo &info, TUndoableItem *undo)
{
    // The undo type is checked before the file is opened, so a wrong argument raises while nothing
    // has been loaded or added. A null undo is accepted.
    if (undo && !dynamic_cast<TUndoPlotCollection *>(undo) && !dynamic_cast<TundoAdd2DOverlay *>(undo))
        throw Exception(QStringLiteral("Invalid undoItem type passed to tplot2dcoreform.addoverlay"));
    QString problem;
    Tfcs *fcs = OpenPlotFile(Files(), info.FileName, &problem);
    if (!fcs) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Could not load ") + info.FileName);
        return false;
    }
    auto overlay = std::make_unique<T2DFcsOverlay>();
    // Binding comes before the file identifier, parameters and gate formula are set, so the
    // overlay already has its managers when these values arrive.
    BindOverlay(*overlay);
    overlay->UpdateFcsId(fcs);
    overlay->Setxparm(info.xparm);
    overlay->Setyparm(info.yparm);
    overlay->Setgatestr(info.GateFormula);
    // The colour follows that of the last overlay in the list, not the overlay's position: with
    // three overlays, it is the palette colour after the one at index 2. The first overlay of an
    // empty plot starts from 0.
    overlay->color = overlay->nextPaletteColour(OverlayCount() > 0 ? OverlayAt(OverlayCount() - 1)->color : 0);
    overlay->SetUseComp(defaultCompensationFor(fcs, m_compManager, UserOptions()));
    bool changed = true;
    AddOverlay(std::move(overlay), changed, undo);
    return true;
}

// The kept colour grid may still hold cells painted for the removed overlay, so a colour-dot plot
// has to work it out again. Other kinds get the mark when SetTwoDType switches them to colour dot.
void TPlot2dFcsCoreForm::deleteoverlay(int index)
{
    Tplot2dcoreform::deleteoverlay(index);
    if (plotOptionsFcs2D.TwoDType == dt_ColorDot)
        m_recomputeColorDot = true;
}

// Looks at position 0 only and gives null when the plot is empty or that overlay is not a data
// overlay. Callers therefore test the result before using it.
T2DFcsOverlay *TPlot2dFcsCoreForm::GetFirstOverlay() const
{
    return OverlayCount() > 0 ? dynamic_cast<T2DFcsOverlay *>(OverlayAt(0)) : nullptr;
}

// The index has to lie within 0 to OverlayCount() - 1, because it goes straight to OverlayAt. An
// overlay of another class gives null.
T2DFcsOverlay *TPlot2dFcsCoreForm::GetOverlay(int index)
{
    return dynamic_cast<T2DFcsOverlay *>(OverlayAt(index));
}

// ---- gates ------------------------------------------------------------------------------------

bool TPlot2dFcsCoreForm::UsesAnyGate(const tintlist &gateNumbers, bool markDirty)
{
    bool uses = false;
    for (int g = 0; g < gateNumbers.Count(); ++g) {
        const int32_t number = gateNumbers.GetInt(g);
        // UsesGate stands on the left of the || on purpose. With the operands swapped, the first
        // hit would stop the calls, and later overlays using the same gate would not be marked
        // dirty when markDirty is set.
        for (int i = 0; i < OverlayCount(); ++i)
            if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
                uses = o->UsesGate(number, markDirty) || uses;
        uses = uses || m_shownGates.IndexOfInt(number) >= 0;
    }
    return uses;
}

void TPlot2dFcsCoreForm::ApplyGateChange(int32_t number, TUndoableItem *undo)
{
    const tgatemanager *gates = GateManager();
    // Only a gate that is shown here and no longer known to the gate manager is removed; a missing
    // manager counts as the gate being gone. HideGate runs first, as it needs the number still in
    // m_shownGates to record the undo step.
    if (m_shownGates.IndexOfInt(number) >= 0 && (!gates || !gates->GateNumberExists(number))) {
        HideGate(number, undo);
        RemoveGateFromPlot(number, undo);
        return;
    }
    m_recomputeColorDot = true;
}

// Index -1 means every overlay, and any other index outside the list is ignored. Formulas are
// compared without regard to case, so replacing "R1 and R2" by "r1 AND r2" changes nothing and
// starts no rebuild.
void TPlot2dFcsCoreForm::SetOverlayGateFormula(int overlayIndex, const QString &formula)
{
    if (overlayIndex < -1 || overlayIndex >= OverlayCount())
        return;
    bool changed = false;
    for (int i = 0; i < OverlayCount(); ++i) {
        if (overlayIndex != -1 && i != overlayIndex)
            continue;
        auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i));
        if (o && o->GetGateStr().compare(formula, Qt::CaseInsensitive) != 0) {
            o->Setgatestr(formula);
            changed = true;
        }
    }
    if (changed)
        UpdateContents();
}

// Records no undo step; ToggleGate does that before calling it. A gate already shown is not added
// twice, but its labels are still made visible and the plot is still refreshed.
void TPlot2dFcsCoreForm::ShowGate(int32_t number)
{
    if (m_shownGates.IndexOfInt(number) < 0)
        m_shownGates.AddInt(number);
    setTextBoxVisForGate(number, true);
    m_recomputeColorDot = true;
    if (CanUpdate())
        UpdateContents();
}

void TPlot2dFcsCoreForm::HideGate(int32_t number, TUndoableItem *undo)
{
    // A gate that is not shown returns before the undo argument is looked at, so no step is
    // recorded for a change that does not happen.
    const int index = m_shownGates.IndexOfInt(number);
    if (index < 0)
        return;
    if (auto *item = ResolveUndoArgument<TUndoShowGateChange>(undo, QStringLiteral("Invalid undo passed to ToggleGate"))) {
        item->Plot.Set(this);
        item->GateNumber = number;
    }
    m_shownGates.Delete(index);
    setTextBoxVisForGate(number, false);
    // A hidden gate must not stay selected, since the mouse and key handling would otherwise go on
    // editing something that is no longer drawn.
    if (m_edit.SelectedNumber == number)
        DeselectGate();
    m_recomputeColorDot = true;
    if (CanUpdate())
        UpdateContents();
}

// Hiding leaves the undo step to HideGate, and only the showing branch records one here. Recording
// before the branch would give two steps for a single hide.
void TPlot2dFcsCoreForm::ToggleGate(int32_t number, TUndoableItem *undo)
{
    if (m_shownGates.IndexOfInt(number) >= 0) {
        HideGate(number, undo);
        return;
    }
    if (auto *item = ResolveUndoArgument<TUndoShowGateChange>(undo, QStringLiteral("Invalid undo passed to ToggleGate"))) {
        item->Plot.Set(this);
        item->GateNumber = number;
    }
    ShowGate(number);
}

void TPlot2dFcsCoreForm::SetCompensationManager(tCompensationManager *manager)
{
    m_compManager = manager;
    // Replacing m_compSource destroys the previous adapter, so every data overlay is handed the
    // new pointer straight away. A null manager gives the overlays a null adapter.
    m_compSource = manager ? std::make_unique<TCompensationManagerOverlaySource>(*manager) : nullptr;
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
            o->SetCompensationManager(m_compSource.get());
}

// ---- files ------------------------------------------------------------------------------------

bool TPlot2dFcsCoreForm::UsesFcsFile(const Tfcs *fcs) const
{
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)); o && fcs && o->GetFcs() == fcs)
            return true;
    return false;
}

// Appends to the caller's list without clearing it. A file shown by two overlays appears twice,
// and overlays without a file add nothing.
void TPlot2dFcsCoreForm::CollectFcsFiles(QStringList &list, int)
{
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
            if (const Tfcs *fcs = o->GetFcs())
                list.append(fcs->FileName);
}

// With ask set, the files of all data overlays are put to the user in a single question. A refusal
// returns false and leaves the plot visible; without ask the plot is hidden at once.
bool TPlot2dFcsCoreForm::ContaineeHide(bool ask, TundoCollection *)
{
    if (ask) {
        tInternalIDList ids;
        for (int i = 0; i < OverlayCount(); ++i)
            if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)); o && o->GetFcs())
                ids.AddID(o->Getfcsid());
        const bool agreed = QueryPlotFilesClose(Files(), ids);
        Notifier().ProcessPendingEvents();
        if (!agreed)
            return false;
    }
    SetVisible(false);
    return true;
}

Tfcs *TPlot2dFcsCoreForm::GetFirstFcs() const
{
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
            if (Tfcs *fcs = o->GetFcs())
                return fcs;
    return nullptr;
}

// Chooses the overlays whose files next and previous stepping looks at: all data overlays with
// allSlots, otherwise only the one at position 0. The pointers are borrowed from the plot, and the
// list may be empty.
QList<const TFcsOverlaySide *> TPlot2dFcsCoreForm::SteppedOverlays(bool allSlots) const
{
    QList<const TFcsOverlaySide *> sides;
    for (int i = 0; i < OverlayCount() && (allSlots || i == 0); ++i)
        if (auto *o = dynamic_cast<const T2DFcsOverlay *>(OverlayAt(i)))
            sides.append(o);
    return sides;
}

bool TPlot2dFcsCoreForm::HasNextFiles(const QStringList &fileList, int step, bool allSlots) const
{
    return CanStepFiles(SteppedOverlays(allSlots), fileList, step, true);
}

bool TPlot2dFcsCoreForm::HasPrevFiles(const QStringList &fileList, int step, bool allSlots) const
{
    return CanStepFiles(SteppedOverlays(allSlots), fileList, step, false);
}

Tfcs *TPlot2dFcsCoreForm::getFcs(int overlayNum) const
{
    if (overlayNum < 0 || overlayNum >= OverlayCount())
        throw Exception(QStringLiteral("TPlot2DFcsCoreForm.getFcs was called with an invalid overlayNum"));
    auto *o = dynamic_cast<const T2DFcsOverlay *>(OverlayAt(overlayNum));
    return o ? o->GetFcs() : nullptr;
}

bool TPlot2dFcsCoreForm::changemyfcs(const QString &fileName, int changeOnOverlay, TundoCollection *undo)
{
    return ChangeOverlayFile(fileName, changeOnOverlay, undo);
}

bool TPlot2dFcsCoreForm::ChangeOverlayFile(const QString &fileName, int changeOnOverlay, TUndoableItem *undo)
{
    if (changeOnOverlay < -1 || changeOnOverlay >= OverlayCount())
        throw Exception(QStringLiteral("Invalid parameter changeOnOverlay passed to tPlot2dFcsCoreForm.changemyfcs."));
    // All argument checks run before the first overlay is touched, so a raised error leaves the
    // plot as it was. A single TUndo2DFcsChange has one OverlayIndex and so can describe only one
    // overlay, which is why -1 needs a collection.
    if (undo && !dynamic_cast<TundoCollection *>(undo)) {
        if (!dynamic_cast<TUndo2DFcsChange *>(undo))
            throw Exception(QStringLiteral("Invalid undoItem type passed to TPlot2DFcsCoreForm.changemyfcs"));
        if (changeOnOverlay == -1)
            throw Exception(QStringLiteral("UndoCollection required when changing more than one overlay on 2D Plot"));
    }
    bool result = false;
    for (int i = 0; i < OverlayCount(); ++i) {
        if (changeOnOverlay != -1 && i != changeOnOverlay)
            continue;
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
            result = ChangeOne(*o, i, fileName, undo);
    }
    // The rebuild waits until the loop has ended, so changing several overlays costs one rebuild
    // and not one for each.
    if (CanUpdate()) {
        m_recomputeColorDot = true;
        UpdateContents();
    }
    return result;
}

// Changes the file of one overlay in a fixed order: open the new file, ask whether the old one may
// go, store or close the old one, then bind the new one. Until that question is answered the
// overlay is untouched, so a failed open or a refusal only has to close the new file.
bool TPlot2dFcsCoreForm::ChangeOne(T2DFcsOverlay &overlay, int index, const QString &fileName, TUndoableItem *undo)
{
    TPlotFileChange change(GetNewChild(), overlay);
    // An overlay that already shows the file counts as a success, but records no undo step and
    // leaves the scales alone.
    if (change.AlreadyShows(fileName))
        return true;
    if (!change.Open(fileName))
        return false;
    if (!change.MayGiveUpOldFile()) {
        change.CloseNewFile();
        return false;
    }
    // With undo, the old file is kept for the item so that the change can be taken back; without
    // undo nothing refers to it here any more and it is closed. This has to come before Bind,
    // which puts the new file in its place.
    if (auto *item = ResolveUndoArgument<TUndo2DFcsChange>(undo, {})) {
        item->SetOnLayout(GetNewChild());
        item->SetPlot(this);
        item->OverlayIndex = index;
        change.KeepOldFileFor(*item);
    } else {
        change.CloseOldFile();
    }
    change.Bind();
    if (const Tfcs *fcs = change.NewFile()) {
        // The scales come from the new file's $PnE keywords: for x parameter 3 the keyword is
        // "$P3E". They are set on the plot's options and not on one overlay, so when several
        // overlays change, the values of the last one remain.
        plotOptionsFcs.Setxscale(ScaleFromPnE(fcs->GetKeywordValue(QStringLiteral("$P%1E").arg(overlay.GetxParm()))));
        plotOptionsFcs.Setyscale(ScaleFromPnE(fcs->GetKeywordValue(QStringLiteral("$P%1E").arg(overlay.Getyparm()))));
    }
    return true;
}

// Turns the identifier into a file name and takes the same path as changemyfcs, so the same
// checks, undo rules and errors apply.
bool TPlot2dFcsCoreForm::ChangeFcsByID(int32_t fcsID, int changeOnOverlay, TundoCollection *undo)
{
    return changemyfcs(FileNameOfId(GetNewChild(), fcsID), changeOnOverlay, undo);
}

// ---- drops ------------------------------------------------------------------------------------

int TPlot2dFcsCoreForm::GetDragAction() const
{
    // Only a colour-dot plot can take dropped files as further overlays, so the user's choice
    // matters only there. Every other kind replaces without asking.
    if (plotOptionsFcs2D.TwoDType != dt_ColorDot)
        return fldReplace;
    TUserOptions *user = UserOptions();
    return ChooseDropAction(user);
}

void TPlot2dFcsCoreForm::ApplyDroppedFiles(const QStringList &names, int action, TundoCollection *undo)
{
    if (action == fldNothing || names.isEmpty())
        return;
    const bool colorDot = plotOptionsFcs2D.TwoDType == dt_ColorDot;
    // The steps are gathered in a collection of their own, so that a drop of many files is undone
    // as one. It reaches the caller's undo only when it holds something, and is dropped at the end
    // if no undo was given.
    auto collection = std::make_unique<TUndoPlotCollection>(QStringLiteral("drag and drop"), this);
    BeginUpdate();
    // Plots of other kinds take the first file only, on overlay 0 or as a new overlay.
    int next = 0;
    bool done = false;
    // A colour-dot plot with two overlays that receives three files puts the first two on overlays
    // 0 and 1, leaving next at 2. The loop further down then adds the third as a new overlay. For
    // other kinds done becomes true after the first file, so nothing more is taken.
    if (action == fldReplace)
        for (; next < OverlayCount() && next < names.size() && !done; ++next) {
            ChangeOverlayFile(names[next], next, collection.get());
            done = !colorDot;
        }
    const T2DFcsOverlay *first = GetFirstOverlay();
    if (!done && first && (action == fldReplace || action == fldAdd)) {
        // New overlays copy the parameters and gate formula of the first overlay, so that all
        // files are shown under the same conditions. Without a first data overlay there is nothing
        // to copy and no file is added.
        Tdotinfo info;
        info.xparm = first->GetxParm();
        info.yparm = first->Getyparm();
        info.GateFormula = first->GetGateStr();
        for (; next < names.size() && !done; ++next) {
            info.FileName = names[next];
            AddOverlayFromInfo(info, collection.get());
            done = !colorDot;
        }
    }
    if (colorDot)
        m_recomputeColorDot = true;
    EndUpdate();
    if (collection->Items.Count() > 0 && undo)
        undo->Items.AddItem(std::move(collection));
}

// ---- messages, loading, copying -------------------------------------------------------------

void TPlot2dFcsCoreForm::OnBroadcastMsg(tBroadcastMsg &message)
{
    Tplot2dcoreform::OnBroadcastMsg(message);
    switch (message.Kind) {
    case tBroadcastMsg::kGateChanged:
        // In a colour-dot plot the gates can decide the colours of the cells, so the plot is
        // rebuilt. In the other kinds it is enough to paint the chart again, as gates are drawn
        // over it.
        if (plotOptionsFcs2D.TwoDType == dt_ColorDot) {
            m_recomputeColorDot = true;
            UpdateContents();
        } else {
            Chart().Repaint();
            SetDirty(true);
        }
        break;
    case tBroadcastMsg::kQuadChanged:
        QuadChangedMessage(static_cast<tQuadChangedMsg &>(message));
        break;
    case tBroadcastMsg::kAllFcsClosed:
        // Identifier -1 cuts the link to the closed file, so that no overlay goes on referring to
        // it when the plot is rebuilt.
        for (int i = 0; i < OverlayCount(); ++i)
            if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
                o->Setfcsid(-1);
        if (CanUpdate())
            UpdateContents();
        break;
    case tBroadcastMsg::kCompensationChanged:
        SetForceRecalculation(true);
        UpdateContents();
        break;
    case tBroadcastMsg::kAliasChanged: {
        bool marked = false;
        // Only overlays whose gate formula contains a changed name are marked. The test looks for
        // the text anywhere in the formula and respects case, so the name "CD4" also marks a
        // formula with "CD45", which costs an extra binning.
        for (const QString &name : static_cast<tAliasChangedMsg &>(message).Names)
            for (int i = 0; i < OverlayCount(); ++i)
                if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)); o && o->GetGateStr().contains(name)) {
                    o->dirty = true;
                    marked = true;
                }
        if (marked)
            UpdateContents();
        break;
    }
    default:
        break;
    }
}

void TPlot2dFcsCoreForm::AfterLoading(bool pasted)
{
    Tplot2dcoreform::AfterLoading(pasted);
    // The stored identifiers name the tables linked to the plot that was copied. Setting them to
    // -1 leaves the pasted plot without linked tables, so that new ones can be made for it.
    if (pasted) {
        RegionStatsFormId = -1;
        QuadStatsFormId = -1;
    }
    // The options, labels and compensation have to be in place before the loop below, because
    // BindOverlay passes UserOptions() and m_compSource on to each overlay.
    if (IBaseLayout *layout = GetNewChild()) {
        SetUserOptions(layout->GetUserOptions());
        SetParamLabels(layout->GetParamLabelSets());
        SetCompensationManager(layout->GetCompensationManager());
    }
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i))) {
            BindOverlay(*o);
            RebindLoadedOverlay(GetNewChild(), *o);
        }
    m_recomputeColorDot = true;
    if (CanUpdate())
        UpdateContents();
    ShowQuadTextBoxes(plotOptionsFcs2D.Quads.visible);
    // Label visibility is brought into line with m_shownGates for every gate of the layout, hidden
    // ones included, so boxes of gates that are not shown do not stay visible after loading.
    if (const tgatemanager *gates = GateManager())
        for (int i = 0; i < gates->MyGateList.Count(); ++i) {
            const int32_t number = gates->MyGateList.GetGate(i)->number;
            setTextBoxVisForGate(number, m_shownGates.IndexOfInt(number) >= 0);
        }
}

void TPlot2dFcsCoreForm::assign(const QObject &source)
{
    const auto *plot = dynamic_cast<const TPlot2dFcsCoreForm *>(&source);
    if (!plot)
        throw Exception(QStringLiteral("Invalid type passed to TPlot2DFcsCoreform.assign"));
    // The update bracket joins the setters below, several of which would otherwise rebuild the
    // plot while it is only half copied. The type check comes before it, so a wrong source cannot
    // leave the bracket open.
    BeginUpdate();
    Tplot2dcoreform::assign(source);
    m_shownGates.AssignList(plot->m_shownGates);
    m_recomputeColorDot = plot->m_recomputeColorDot;
    m_cellKind = plot->m_cellKind;
    m_fromCell = plot->m_fromCell;
    m_toCell = plot->m_toCell;
    SetplotOptionsFcs2D(plot->plotOptionsFcs2D);
    SetplotOptionsFcs(plot->plotOptionsFcs);
    SetplotOptionsBasic(plot->plotOptionsBasic);
    m_colorGrid = plot->m_colorGrid;
    m_occupied = plot->m_occupied;
    m_colorDotLegend = plot->m_colorDotLegend;
    SetCompensationManager(plot->m_compManager);
    EndUpdate();
}

// Translates the values of a version-1 window into today's option records. The overlay parameters
// and gate formula are applied only if the plot already has a data overlay; none is created here.
void TPlot2dFcsCoreForm::AssignLegacy(const TDotPlotFormValues &v)
{
    BeginUpdate();
    SetCellWindow(v.pshowmaxcells ? sdShow100 : sdMan, v.pbegcell, v.pendcell, true);
    Tquad &quads = plotOptionsFcs2D.Quads;
    quads.visible = v.pquadshow;
    quads.SetQuadType(qt_standard);
    // The stored centre counts in 1024 channels and is divided by 4 as an integer before it
    // becomes a double: 512 gives 128.0, and 510 gives 127.0 and not 127.5. Recompute then follows
    // from the new type and centre.
    quads.SetCenter({double(v.pquadptx / 4), double(v.pquadpty / 4)});
    quads.Recompute();
    Setrestodisp(v.prestodisp);
    static constexpr T2dtype kKinds[] = {dt_Dot, dt_Density, dt_Contour, dt_ColorDot};
    // The range test guards the index into kKinds. A value outside 0 to 3 leaves the plot's
    // present kind as it is.
    if (v.pdottype >= 0 && v.pdottype <= 3) {
        plotOptionsFcs2D.TwoDType = kKinds[v.pdottype];
        if (plotOptionsFcs2D.TwoDType == dt_ColorDot)
            m_recomputeColorDot = true;
    }
    const auto scaleOf = [](int32_t s) { return s == 0 ? scl_lin : s == 1 ? scl_log4 : scl_log3; };
    plotOptionsFcs.Setxscale(scaleOf(v.pxscale));
    plotOptionsFcs.Setyscale(scaleOf(v.pyscale));
    TPlotOptionsBasic &basic = plotOptionsBasic;
    basic.bottomAxisOptions.showGridLines = v.pshowxgrid;
    basic.leftAxisOptions.showGridLines = v.pshowygrid;
    basic.bottomAxisOptions.labelVisible = v.pshowxlabel;
    basic.leftAxisOptions.labelVisible = v.pshowylabel;
    basic.headTitleOptions.isVisible = v.pshowtitle;
    basic.headTitleOptions.text = QStringList{v.pmantitle};
    basic.bottomAxisOptions.titleText = v.pmanxlabel;
    basic.leftAxisOptions.titleText = v.pmanylabel;
    plotOptionsFcs.deriveTitlesFrom = v.pmanylabel.isEmpty() ? dptFcsFile : dptSpecifiedText;
    m_shownGates.Clear();
    // The flags count from 0 and gate numbers from 1, so gateShown[0] stands for gate 1 and
    // gateShown[9] for gate 10.
    for (int g = 0; g < 10; ++g)
        if (v.gateShown[g])
            m_shownGates.AddInt(g + 1);
    for (TPlotAxisOptions *axis : {&basic.bottomAxisOptions, &basic.leftAxisOptions}) {
        axis->titleFont = v.plabelfont;
        axis->labelFont = v.ptickfont;
        axis->axisColor = v.pplotlineclr;
    }
    basic.backroundOptions.solidOrGradient = pbSolid;
    basic.backroundOptions.solidColor = v.pbackgroundcolor;
    if (T2DFcsOverlay *first = FirstFcsOverlay()) {
        first->Setxparm(v.pxparm);
        first->Setyparm(v.pyparm);
        first->Setgatestr(v.pgatestr);
    }
    ApplyBasicOptions();
    EndUpdate();
}

// Refreshes the container's hint with the names of the files on show, one per data overlay that
// has a file. A plot outside a container has nowhere to put a hint and skips this.
void TPlot2dFcsCoreForm::PrepareUpdate()
{
    IContainer *container = GetContainer();
    if (!container)
        return;
    QStringList names;
    for (int i = 0; i < OverlayCount(); ++i)
        if (auto *o = dynamic_cast<T2DFcsOverlay *>(OverlayAt(i)))
            if (const Tfcs *fcs = o->GetFcs())
                names.append(HintFileName(fcs->FileName));
    container->SetHint(names.join(QStringLiteral("\n\r")));
}

// ---- statistics -------------------------------------------------------------------------------

int TPlot2dFcsCoreForm::StatsOverlayIndexOfId(int32_t overlayId)
{
    // Compares identifiers, not positions: a position shifts when an earlier overlay is deleted,
    // while the identifier still finds the overlay. An unknown identifier gives -1.
    for (int i = 0; i < OverlayCount(); ++i)
        if (OverlayAt(i)->InternalID == overlayId)
            return i;
    return -1;
}

QString TPlot2dFcsCoreForm::StatsDisplayFileName(const Tfcs &file)
{
    return displayFileName(file.FileName, UserOptions() && UserOptions()->ShowDirectories);
}

// ---- streaming --------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::ClearStreamedContent()
{
    // Both lists are emptied so that a stream without a "showgates" or "QuadTextBoxes" entry ends
    // with empty lists and not with what the plot held before.
    Tplot2dcoreform::ClearStreamedContent();
    m_shownGates.Clear();
    m_quadTextBoxes.clear();
}

void TPlot2dFcsCoreForm::WriteProperties(TWriter &writer)
{
    Tplot2dcoreform::WriteProperties(writer);
    WriteOwnedProperties(writer, QStringLiteral("plotOptionsFcs"), *m_fcsOptionsStream);
    WriteOwnedProperties(writer, QStringLiteral("plotOptionsFcs2D"), *m_fcs2DOptionsStream);
    writer.WriteIntegerProperty(QStringLiteral("RegionStatsFormId"), RegionStatsFormId);
    writer.WriteIntegerProperty(QStringLiteral("QuadStatsFormId"), QuadStatsFormId);
    writer.WriteBooleanProperty(QStringLiteral("AllowQuadStatsMenu"), AllowQuadStatsMenu);
    writer.WriteBooleanProperty(QStringLiteral("AllowRegionStatsMenu"), AllowRegionStatsMenu);
}

// Handles the four plain values and passes every other name to the base class, whose answer is
// returned. A value added in WriteProperties needs a matching branch here.
bool TPlot2dFcsCoreForm::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("RegionStatsFormId"))
        RegionStatsFormId = reader.ReadInt32();
    else if (name == QLatin1String("QuadStatsFormId"))
        QuadStatsFormId = reader.ReadInt32();
    else if (name == QLatin1String("AllowQuadStatsMenu"))
        AllowQuadStatsMenu = reader.ReadBoolean();
    else if (name == QLatin1String("AllowRegionStatsMenu"))
        AllowRegionStatsMenu = reader.ReadBoolean();
    else
        return Tplot2dcoreform::ReadProperty(name, reader);
    return true;
}

// The reading side of the two option records: the names have to match the prefixes used in
// WriteProperties, or the stored options would not find their record.
IStreamPersistent *TPlot2dFcsCoreForm::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("plotOptionsFcs"))
        return m_fcsOptionsStream.get();
    if (propertyName == QLatin1String("plotOptionsFcs2D"))
        return m_fcs2DOptionsStream.get();
    return Tplot2dcoreform::OwnedPersistent(propertyName);
}

void TPlot2dFcsCoreForm::DefineProperties(TFiler &filer)
{
    Tplot2dcoreform::DefineProperties(filer);
    filer.DefineProperty(
        kShowGates,
        [this](TReader &reader) {
            // The list is emptied first, so the entry replaces the shown gates and does not add to
            // them. A negative count is refused before CheckCount and the loop use it.
            m_shownGates.Clear();
            const qint64 count = reader.ReadInteger();
            if (count < 0)
                reader.Fail(QStringLiteral("Invalid number of shown gates %1").arg(count));
            // Every number takes a tag and at least one byte.
            reader.CheckCount(count, 2);
            for (qint64 i = 0; i < count; ++i)
                m_shownGates.AddInt(reader.ReadInt32());
        },
        [this](TWriter &writer) { m_shownGates.WriteInts(writer); }, true);
    filer.DefineBinaryProperty(
        kQuadTextBoxes,
        [this](QIODevice &device) {
            ReadRawInt32(device); // version
            const qint32 count = ReadRawInt32(device);
            // The count is checked against the bytes that remain, four for each identifier, before
            // any is read. In a block of 20 bytes the version and count take 8, so 12 remain and a
            // count of up to 3 is accepted; 4 raises an error.
            if (count < 0 || count > (device.size() - device.pos()) / 4)
                throw EReadError(QStringLiteral("Invalid number of quadrant text boxes in QuadTextBoxes"));
            m_quadTextBoxes.clear();
            for (qint32 i = 0; i < count; ++i)
                m_quadTextBoxes.append(ReadRawInt32(device));
        },
        [this](QIODevice &device) {
            WriteRawInt32(device, 2);
            WriteRawInt32(device, qint32(m_quadTextBoxes.size()));
            for (int32_t id : m_quadTextBoxes)
                WriteRawInt32(device, id);
        },
        true);
}

// ---- defaults of a new plot -------------------------------------------------------------------

void ApplyTwoDKindDefaults(TPlot2dFcsCoreForm &plot, uint8_t kind, const TUserOptions *userOptions)
{
    // The manual window 1 to 2000 is set first as a base, and stays for the dot, colour-dot and
    // density kinds when no user options are given. The contour and surface branches replace it
    // themselves.
    plot.BeginUpdate();
    plot.SetCellWindow(sdMan, 1, 2000, true);
    const auto userWindow = [&] {
        if (userOptions) {
            const TPlotOptionsFcs2D &o = userOptions->PlotOptionsFcs2D;
            plot.SetCellWindow(o.cellsToShowType, o.plotFromCell, o.plotToCell, true);
        }
    };
    switch (kind) {
    case dt_Dot:
    case dt_ColorDot:
        // The resolution counts per axis, so the matrix grows with its square: 256 gives 65536
        // cells, 128 gives 16384, 64 gives 4096 and 32 gives 1024.
        plot.Setrestodisp(256);
        userWindow();
        // Needed because SetTwoDType below returns early when the plot is already a colour-dot
        // plot, and would then not mark the colours itself.
        if (kind == dt_ColorDot)
            plot.SetColorDotRecompute();
        break;
    case dt_Density:
        plot.Setrestodisp(128);
        userWindow();
        break;
    case dt_Contour:
        plot.Setrestodisp(64);
        plot.SetCellWindow(sdShow100, 1, 2000, true);
        plot.plotOptionsFcs2D.smoothing = 2;
        break;
    case dt_Surface: {
        plot.Setrestodisp(32);
        plot.SetCellWindow(sdShow100, 1, 2000, true);
        // The basic options are changed on a copy and handed over whole, so that the change goes
        // through SetplotOptionsBasic and not past it.
        TPlotOptionsBasic basic;
        basic.Assign(plot.plotOptionsBasic);
        basic.threeDOptions.SetSurfaceDefaults();
        plot.SetplotOptionsBasic(basic);
        break;
    }
    default:
        break;
    }
    // The test keeps the cast within the known kinds. A larger number leaves the plot's kind as it
    // was.
    if (kind <= dt_Surface)
        plot.SetTwoDType(T2dtype(kind));
    plot.EndUpdate();
}

int32_t TPlot2dFcsCoreForm::GetStatsFormId(uint8_t tableCode) const
{
    // Any code other than the region or quadrant table gives -1, the same value as a table that is
    // not linked. SetStatsFormId ignores such codes.
    return tableCode == ct_stats2DRegion ? RegionStatsFormId : tableCode == ct_stats2DQuads ? QuadStatsFormId : -1;
}

void TPlot2dFcsCoreForm::SetStatsFormId(uint8_t tableCode, int32_t tableId)
{
    if (tableCode == ct_stats2DRegion)
        RegionStatsFormId = tableId;
    else if (tableCode == ct_stats2DQuads)
        QuadStatsFormId = tableId;
}
