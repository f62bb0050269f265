#include "pageobjects/plot_1d_fcs_core_form.h"

#include "analysis/statistics/calibration.h"
#include "document/container.h"
#include "document/undo_plot_collection.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/broadcast.h"
#include "foundation/display_names.h"
#include "foundation/layout_interfaces.h"
#include "foundation/options/option_stream.h"
#include "foundation/palette.h"
#include "foundation/text_routines.h"
#include "foundation/typed_lists.h"
#include "document/object_factory.h"
#include "pageobjects/plot_files.h"
#include "pageobjects/plot_requests.h"
#include "pageobjects/plot_undo.h"
#include "pageobjects/plotoptions/parameter_titles.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"

TPlot1DFcsCoreForm::TPlot1DFcsCoreForm()
    : TPlot1DCoreForm(ct_Plot1dFcs), m_fcsOptionsStream(RecordPersistent(plotOptionsFcs)),
      m_fcs1DOptionsStream(RecordPersistent(plotOptionsFcs1D))
{
    plotOptionsFcs.SetDefaults();
    plotOptionsFcs1D.SetDefaults();
    plotOptionsFcs.OnScaleChange = [this](int axis, Tscale scale) { PlotOptionsFcsChanged(axis, scale); };
    TPlot1DCoreForm::Setrestodisp(plotOptionsFcs1D.resToDisp);
    InstallChartHooks();
}

TPlot1DFcsCoreForm::~TPlot1DFcsCoreForm() = default;

QString TPlot1DFcsCoreForm::GetIdentifierText() const
{
    QString text = QString::number(GetInternalID()) + QStringLiteral(" - Histogram - ");
    const T1DFcsOverlay *first = FirstFcsOverlay();
    if (!first)
        return text;
    if (const Tfcs *fcs = first->GetFcs())
        text += displayFileName(fcs->FileName, UserOptions() && UserOptions()->ShowDirectories);
    return text + QStringLiteral("(") + ParameterTitleOf(*first) + QStringLiteral(")");
}

QString TPlot1DFcsCoreForm::ParameterTitleOf(const T1DFcsOverlay &overlay) const
{
    return deriveParameterTitleFromPlotOptions(overlay.GetFcs(), overlay.GetxParm(), &plotOptionsFcs, ParamLabels());
}

// ---- options ---------------------------------------------------------------------------------

void TPlot1DFcsCoreForm::SetplotOptionsFcs(const TPlotOptionsFcs &options)
{
    plotOptionsFcs.Assign(options);
    if (CanUpdate())
        UpdateContents();
}

void TPlot1DFcsCoreForm::PlotOptionsFcsChanged(int kind, Tscale value)
{
    if (kind != 0)
        return;
    bool anyDirty = false;
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i))) {
            o->SetxScale(value);
            anyDirty = anyDirty || o->dirty;
        }
    if (anyDirty && CanUpdate())
        UpdateContents();
}

void TPlot1DFcsCoreForm::SetplotOptionsFcs1D(const TPlotOptionsFcs1D &options)
{
    plotOptionsFcs1D.Assign(options);
    if (plotOptionsFcs1D.resToDisp != restodisp()) {
        int32_t resolution = restodisp();
        if (plotOptionsFcs1D.DefaultResType == dr_manual) {
            resolution = plotOptionsFcs1D.resToDisp;
        } else if (const T1DFcsOverlay *first = FirstFcsOverlay()) {
            // Without its file the range cannot be read: the resolution stays as it is.
            if (const Tfcs *fcs = first->GetFcs())
                resolution = fcs->GetParamRange(first->GetxParm());
        } else {
            resolution = 1024;
        }
        Setrestodisp(resolution);
    }
    for (int i = 0; i < GetOverlayCount(); ++i)
        GetOverlay(i)->SetNormalize(plotOptionsFcs1D.Normalise);
    if (CanUpdate())
        UpdateContents();
}

void TPlot1DFcsCoreForm::Setrestodisp(int32_t value)
{
    TPlot1DCoreForm::Setrestodisp(value);
    plotOptionsFcs1D.resToDisp = value;
}

T1DFcsOverlay *TPlot1DFcsCoreForm::FirstFcsOverlay() const
{
    for (int i = 0; i < Overlays().Count(); ++i)
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(Overlays().GetItem(i)))
            return o;
    return nullptr;
}

bool TPlot1DFcsCoreForm::CalibratedAxisActive() const
{
    const T1DFcsOverlay *first = FirstFcsOverlay();
    const Tscale x = plotOptionsFcs.xscale();
    return first && first->GetFcs() && plotOptionsFcs1D.UseCalibAxis && (x == scl_log4 || x == scl_log3);
}

const TChannelCalibrationColl *TPlot1DFcsCoreForm::ActiveCalibrations() const
{
    if (!CalibratedAxisActive() || !GetNewChild())
        return nullptr;
    const TChannelCalibrationColl *calibrations = GetNewChild()->GetChannelCalibration();
    return calibrations && calibrations->InUseFor(FirstFcsOverlay()->GetxParm()) ? calibrations : nullptr;
}

// ---- overlays ---------------------------------------------------------------------------------

IOverlayFcsSource *TPlot1DFcsCoreForm::FcsSource()
{
    TfcsManager *manager = GetNewChild() ? GetNewChild()->GetFcsManager() : nullptr;
    if (manager != m_fcsSourceManager) {
        m_fcsSource = manager ? std::make_unique<TFcsManagerOverlaySource>(*manager) : nullptr;
        m_fcsSourceManager = manager;
    }
    return m_fcsSource.get();
}

ILayoutWithFcsFiles *TPlot1DFcsCoreForm::Files() const
{
    return QueryLayoutInterface<ILayoutWithFcsFiles>(GetNewChild());
}

void TPlot1DFcsCoreForm::BindOverlay(T1DFcsOverlay &overlay)
{
    overlay.UserOptions = UserOptions();
    if (IBaseLayout *layout = GetNewChild()) {
        overlay.SetGateManager(layout->GetGateManager());
        overlay.SetFcsManager(FcsSource());
    }
    overlay.SetCompensationManager(m_compSource.get());
}

void TPlot1DFcsCoreForm::addoverlay(std::unique_ptr<T1DOverlay> overlay, bool &changed, TUndoableItem *undo,
                                    bool keepFill)
{
    T1DOverlay *added = overlay.get();
    TPlot1DCoreForm::addoverlay(std::move(overlay), changed, undo, keepFill);
    if (!keepFill)
        added->fillArea = plotOptionsFcs1D.fillArea;
    if (auto *o = dynamic_cast<T1DFcsOverlay *>(added)) {
        o->SetxScale(plotOptionsFcs.xscale());
        o->SetCompensationManager(m_compSource.get());
    }
    if (changed)
        added->dirty = true;
    PrepareUpdate();
    if (CanUpdate())
        UpdateContents();
}

bool TPlot1DFcsCoreForm::AddOverlayFromHistInfo(const Thistinfo &info, TUndoableItem *undo)
{
    if (undo && !dynamic_cast<TUndoPlotCollection *>(undo) && !dynamic_cast<TundoAdd1DOverlay *>(undo))
        throw Exception(QStringLiteral("Invalid undoItem type passed to tPlot1DCoreForm.addoverlay"));
    QString problem;
    Tfcs *fcs = OpenPlotFile(Files(), info.filename, &problem);
    if (!fcs) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Could not load ") + info.filename);
        return false;
    }
    auto overlay = std::make_unique<T1DFcsOverlay>();
    BindOverlay(*overlay);
    overlay->UpdateFcsId(fcs);
    overlay->SetxParm(info.xparm);
    overlay->SetGateStr(info.gatestr);
    overlay->color = GetOverlayCount() > 0 ? NextPaletteColor(GetOverlay(GetOverlayCount() - 1)->color) : 0;
    overlay->SetUseComp(defaultCompensationFor(fcs, m_compManager, UserOptions()));
    bool changed = true;
    addoverlay(std::move(overlay), changed, undo, false);
    return true;
}

// ---- gates ------------------------------------------------------------------------------------

bool TPlot1DFcsCoreForm::UsesAnyGate(const tintlist &gateNumbers, bool markDirty)
{
    bool uses = false;
    for (int i = 0; i < GetOverlayCount(); ++i) {
        auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i));
        if (!o || !o->showme)
            continue;
        for (int g = 0; g < gateNumbers.Count(); ++g)
            uses = o->UsesGate(gateNumbers.GetInt(g), markDirty) || uses;
    }
    return uses;
}

bool TPlot1DFcsCoreForm::ApplyGateList(const tintlist &gateNumbers, bool)
{
    bool any = false;
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)))
            for (int g = 0; g < gateNumbers.Count(); ++g)
                any = o->UsesGate(gateNumbers.GetInt(g), true) || any;
    return any;
}

void TPlot1DFcsCoreForm::SetOverlayGateFormula(int overlayIndex, const QString &formula)
{
    bool changed = false;
    for (int i = 0; i < GetOverlayCount(); ++i) {
        if (overlayIndex != -1 && i != overlayIndex)
            continue;
        auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i));
        if (o && o->GetGateStr().compare(formula, Qt::CaseInsensitive) != 0) {
            o->SetGateStr(formula);
            changed = true;
        }
    }
    if (changed)
        UpdateContents();
}

void TPlot1DFcsCoreForm::SetCompensationManager(tCompensationManager *manager)
{
    m_compManager = manager;
    m_compSource = manager ? std::make_unique<TCompensationManagerOverlaySource>(*manager) : nullptr;
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)))
            o->SetCompensationManager(m_compSource.get());
}

// ---- files ------------------------------------------------------------------------------------

bool TPlot1DFcsCoreForm::UsesFcsFile(const Tfcs *fcs) const
{
    for (int i = 0; i < Overlays().Count(); ++i)
        if (auto *o = dynamic_cast<const T1DFcsOverlay *>(Overlays().GetItem(i)); o && fcs && o->GetFcs() == fcs)
            return true;
    return false;
}

void TPlot1DFcsCoreForm::CollectFcsFiles(QStringList &list, int scope)
{
    const int count = scope == 1 ? std::min(1, GetOverlayCount()) : GetOverlayCount();
    for (int i = 0; i < count; ++i)
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)))
            if (const Tfcs *fcs = o->GetFcs())
                list.append(fcs->FileName);
}

bool TPlot1DFcsCoreForm::ContaineeHide(bool ask, TundoCollection *)
{
    return ask ? QueryClosePlotFiles() : true;
}

bool TPlot1DFcsCoreForm::QueryClosePlotFiles()
{
    tInternalIDList ids;
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)); o && o->GetFcs())
            ids.AddID(o->Getfcsid());
    return QueryPlotFilesClose(Files(), ids);
}

Tfcs *TPlot1DFcsCoreForm::GetFirstFcs() const
{
    for (int i = 0; i < Overlays().Count(); ++i)
        if (auto *o = dynamic_cast<const T1DFcsOverlay *>(Overlays().GetItem(i)))
            if (Tfcs *fcs = o->GetFcs())
                return fcs;
    return nullptr;
}

QList<const TFcsOverlaySide *> TPlot1DFcsCoreForm::SteppedOverlays(bool allSlots) const
{
    // The first data overlay, or every one.
    QList<const TFcsOverlaySide *> sides;
    for (int i = 0; i < Overlays().Count() && (allSlots || sides.isEmpty()); ++i)
        if (auto *o = dynamic_cast<const T1DFcsOverlay *>(Overlays().GetItem(i)))
            sides.append(o);
    return sides;
}

bool TPlot1DFcsCoreForm::HasNextFiles(const QStringList &fileList, int step, bool allSlots) const
{
    return CanStepFiles(SteppedOverlays(allSlots), fileList, step, true);
}

bool TPlot1DFcsCoreForm::HasPrevFiles(const QStringList &fileList, int step, bool allSlots) const
{
    return CanStepFiles(SteppedOverlays(allSlots), fileList, step, false);
}

Tfcs *TPlot1DFcsCoreForm::getFcs(int overlayNum) const
{
    if (overlayNum < 0 || overlayNum >= Overlays().Count())
        throw Exception(QStringLiteral("TPlot1DFcsCoreForm.getFcs was called with an invalid overlayNum"));
    auto *o = dynamic_cast<const T1DFcsOverlay *>(Overlays().GetItem(overlayNum));
    return o ? o->GetFcs() : nullptr;
}

bool TPlot1DFcsCoreForm::changemyfcs(const QString &fileName, int changeOnOverlay, TundoCollection *undo)
{
    return ChangeOverlayFile(fileName, changeOnOverlay, undo);
}

bool TPlot1DFcsCoreForm::ChangeOverlayFile(const QString &fileName, int changeOnOverlay, TUndoableItem *undo)
{
    if (changeOnOverlay < 0 || changeOnOverlay >= GetOverlayCount())
        throw Exception(QStringLiteral("Invalid parameter changeOnOverlay passed to tPlot1dFcsCoreForm.changemyfcs."));
    if (undo && !dynamic_cast<TundoCollection *>(undo) && !dynamic_cast<TUndo1DFcsChange *>(undo))
        throw Exception(QStringLiteral("Invalid undoItem type passed to TPlot1DFcsCoreForm.changemyfcs"));
    auto *overlay = dynamic_cast<T1DFcsOverlay *>(GetOverlay(changeOnOverlay));
    if (!overlay)
        return false;
    TPlotFileChange change(GetNewChild(), *overlay);
    if (change.AlreadyShows(fileName))
        return true;
    bool done = false;
    if (change.Open(fileName)) {
        if (change.MayGiveUpOldFile()) {
            if (auto *item = ResolveUndoArgument<TUndo1DFcsChange>(undo, {})) {
                item->SetOnLayout(GetNewChild());
                item->SetPlot(this);
                item->OverlayIndex = changeOnOverlay;
                item->StoreOptions();
                change.KeepOldFileFor(*item);
            } else {
                change.CloseOldFile();
            }
            change.Bind();
            if (const Tfcs *fcs = change.NewFile())
                plotOptionsFcs.Setxscale(ScaleFromPnE(
                    fcs->GetKeywordValue(QStringLiteral("$P%1E").arg(overlay->GetxParm()))));
            done = true;
        } else {
            change.CloseNewFile();
        }
    }
    PrepareUpdate();
    if (CanUpdate())
        UpdateContents();
    return done;
}

bool TPlot1DFcsCoreForm::ChangeFcsByID(int32_t fcsID, int changeOnOverlay, TundoCollection *undo)
{
    return changemyfcs(FileNameOfId(GetNewChild(), fcsID), changeOnOverlay, undo);
}

// ---- messages, loading, copying -------------------------------------------------------------

void TPlot1DFcsCoreForm::OnBroadcastMsg(tBroadcastMsg &message)
{
    TPlot1DCoreForm::OnBroadcastMsg(message);
    switch (message.Kind) {
    case tBroadcastMsg::kAllFcsClosed:
        for (int i = 0; i < GetOverlayCount(); ++i)
            if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)))
                o->Setfcsid(-1);
        if (CanUpdate())
            UpdateContents();
        break;
    case tBroadcastMsg::kCompensationChanged:
        SetForceRecalculation(true);
        UpdateContents();
        break;
    case tBroadcastMsg::kAliasChanged: {
        const QStringList &names = static_cast<tAliasChangedMsg &>(message).Names;
        bool marked = false;
        for (int i = 0; i < GetOverlayCount(); ++i)
            if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)))
                for (const QString &name : names)
                    if (o->GetGateStr().contains(name)) {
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

void TPlot1DFcsCoreForm::AfterLoading(bool pasted)
{
    TPlot1DCoreForm::AfterLoading(pasted);
    if (pasted)
        statsFormID = -1;
    if (IBaseLayout *layout = GetNewChild()) {
        SetParamLabels(layout->GetParamLabelSets());
        SetCompensationManager(layout->GetCompensationManager());
        SetUserOptions(layout->GetUserOptions());
    }
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i))) {
            BindOverlay(*o);
            RebindLoadedOverlay(GetNewChild(), *o);
        }
    if (CanUpdate())
        UpdateContents();
}

void TPlot1DFcsCoreForm::assign(const QObject &source)
{
    const auto *plot = dynamic_cast<const TPlot1DFcsCoreForm *>(&source);
    if (!plot)
        throw Exception(QStringLiteral("Invalid type passed to TPlot1DFcsCoreform.assign"));
    BeginUpdate();
    TPlot1DCoreForm::assign(source);
    SetParamLabels(plot->ParamLabels());
    SetplotOptionsFcs1D(plot->plotOptionsFcs1D);
    SetplotOptionsFcs(plot->plotOptionsFcs);
    SetplotOptionsBasic(plot->plotOptionsBasic);
    MarkerList.Assign(plot->MarkerList);
    SetCompensationManager(plot->m_compManager);
    EndUpdate();
}

void TPlot1DFcsCoreForm::PrepareUpdate()
{
    IContainer *container = GetContainer();
    if (!container)
        return;
    QStringList names;
    for (int i = 0; i < GetOverlayCount(); ++i) {
        T1DOverlay *overlay = GetOverlay(i);
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(overlay)) {
            if (const Tfcs *fcs = o->GetFcs())
                names.append(HintFileName(fcs->FileName));
        } else if (dynamic_cast<T1DOvertonOverlay *>(overlay)) {
            names.append(QStringLiteral("Overton"));
        }
    }
    container->SetHint(names.join(QStringLiteral("\n\r")));
}

// ---- statistics -------------------------------------------------------------------------------

int TPlot1DFcsCoreForm::StatsOverlayIndexOfId(int32_t overlayId)
{
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (GetOverlay(i)->InternalID == overlayId)
            return i;
    return -1;
}

QString TPlot1DFcsCoreForm::StatsDisplayFileName(const Tfcs &file)
{
    return displayFileName(file.FileName, UserOptions() && UserOptions()->ShowDirectories);
}

TStats1DOverlay TPlot1DFcsCoreForm::StatsOverlay(int index)
{
    T1DOverlay *overlay = GetOverlay(index);
    TStats1DOverlay result;
    if (auto *o = dynamic_cast<T1DFcsOverlay *>(overlay))
        result.Fcs = o;
    else if (auto *overton = dynamic_cast<T1DOvertonOverlay *>(overlay))
        result.Overton = overton;
    return result;
}

Tmarkerv2 *TPlot1DFcsCoreForm::StatsMarkerAt(int index)
{
    if (index < 0 || index >= MarkerList.Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return &MarkerList.GetMarkerItem(index)->Marker();
}

QString TPlot1DFcsCoreForm::StatsParameterTitle(const IStatsFcsOverlay &overlay)
{
    auto &o = const_cast<IStatsFcsOverlay &>(overlay);
    return deriveParameterTitleFromPlotOptions(o.StatsFile(), o.StatsXParam(), &plotOptionsFcs, ParamLabels());
}

// ---- streaming --------------------------------------------------------------------------------

void TPlot1DFcsCoreForm::ClearStreamedContent()
{
    TPlot1DCoreForm::ClearStreamedContent();
    MarkerList.Clear();
}

void TPlot1DFcsCoreForm::WriteProperties(TWriter &writer)
{
    TPlot1DCoreForm::WriteProperties(writer);
    WriteOwnedProperties(writer, QStringLiteral("plotOptionsFcs"), *m_fcsOptionsStream);
    WriteOwnedProperties(writer, QStringLiteral("plotOptionsFcs1D"), *m_fcs1DOptionsStream);
    MarkerList.WriteCollection(writer, QStringLiteral("MarkerList"));
    writer.WriteIntegerProperty(QStringLiteral("statsFormID"), statsFormID);
}

bool TPlot1DFcsCoreForm::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("MarkerList"))
        MarkerList.ReadCollection(reader);
    else if (name == QLatin1String("statsFormID"))
        statsFormID = reader.ReadInt32();
    else
        return TPlot1DCoreForm::ReadProperty(name, reader);
    return true;
}

IStreamPersistent *TPlot1DFcsCoreForm::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("plotOptionsFcs"))
        return m_fcsOptionsStream.get();
    if (propertyName == QLatin1String("plotOptionsFcs1D"))
        return m_fcs1DOptionsStream.get();
    return TPlot1DCoreForm::OwnedPersistent(propertyName);
}

void TPlot1DFcsCoreForm::AddFcsOverlay(std::unique_ptr<T1DFcsOverlay> overlay, TUndoableItem *undo)
{
    bool changed = false;
    addoverlay(std::move(overlay), changed, undo, false);
}
