// The histogram's "Format" command: the format dialog over a hidden backup of the plot, its
// Apply (a preview on the plot itself) and Revert, and the commit of OK as one undoable step.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker_gate_link.h"
#include "document/container.h"
#include "document/layout_document.h"
#include "document/undo_plot_collection.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/plot_1d_dialogs.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_format_undo.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

// The overlays' identifiers by position (the copies of a list do not take them).
void CopyOverlayIds(const t1doverlaylist &from, const t1doverlaylist &to)
{
    for (int i = 0; i < from.Count() && i < to.Count(); ++i)
        to.GetItem(i)->InternalID = from.GetItem(i)->InternalID;
}

// The region linked to the marker first, -1 for none.
int32_t FirstLinkedRegion(tgatemanager *gates, int32_t plotId, int32_t markerNumber, tintlist *all = nullptr)
{
    // Without a gate manager the list behind all is left untouched, so CommitFormat, which passes
    // a fresh list, sees it empty and makes no unlink call.
    if (!gates)
        return -1;
    TMarkerGateLink key;
    key.PlotID = plotId;
    key.MarkerNum = markerNumber;
    tintlist linked;
    gates->GetLinkedGateNumbers(key, linked);
    if (all)
        *all = linked;
    return linked.Count() > 0 ? linked.GetInt(0) : -1;
}

// Shows the wait cursor for the length of a scope. Qt stacks override cursors, so the destructor
// must undo exactly the one pushed here; this also covers the early return when no dialog can be
// made. Without a QGuiApplication both ends do nothing.
struct TBusyCursor
{
    TBusyCursor()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TBusyCursor()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
};

} // namespace

void TPlot1DFcsCoreForm::DropPlotStatistics()
{
    if (IBaseLayout *layout = GetNewChild())
        if (const TStatsClearHandler clear = layout->GetStatsClearHandler())
            clear(GetInternalID());
}

// Options, markers and overlays come from the backup, while size, zoom, ID and caption come from
// the live plot. That is why RevertFormatPreview can call this again to put the dialog back to the
// state before it opened, even after a preview has changed the plot.
void TPlot1DFcsCoreForm::FillFormatDialog(IHistFormatDialog &dialog, TPlot1DFcsCoreForm &backup)
{
    IBaseLayout *layout = GetNewChild();
    IContainer *container = GetContainer();
    THistFormatInput input;
    input.Basic = &backup.plotOptionsBasic;
    input.Fcs = &backup.plotOptionsFcs;
    input.Fcs1D = &backup.plotOptionsFcs1D;
    input.Markers = &backup.MarkerList;
    input.Overlays = &backup.Overlays();
    input.LabelSets = ParamLabels();
    input.Layout = layout;
    input.UndoManager = layout ? layout->GetUndoManager() : nullptr;
    input.GateManager = layout ? layout->GetGateManager() : nullptr;
    input.UserOptions = UserOptions() ? UserOptions() : layout ? layout->GetUserOptions() : nullptr;
    input.OrigWidth = GetOrigWidth();
    input.OrigHeight = GetOrigHeight();
    input.Zoom = Getzoom();
    input.CurrentWidth = Width();
    input.CurrentHeight = Height();
    TContainerOptions none;
    input.ContainerOptions = container ? &container->GetContainerOptions() : &none;
    input.CompensationManager = m_compManager;
    input.PlotID = GetInternalID();
    input.KeywordDir = layout ? layout->GetKeywordDir() : QString();
    for (int i = 0; i < backup.MarkerList.Count(); ++i) {
        // Each marker gives one entry of number and region: marker 2 linked to region 5 gives
        // "2=5", and an unlinked marker 2 gives "2=-1". CommitFormat reads the dialog's list back
        // with LinkedRegionOf.
        const int32_t number = backup.MarkerList.GetMarkerItem(i)->Marker().Number();
        input.LinkList << QString::number(number) + QLatin1Char('=') +
                              QString::number(FirstLinkedRegion(input.GateManager, GetInternalID(), number));
    }
    input.Caption = QStringLiteral("Formatting ") + GetIdentifierText();
    dialog.Fill(input);
}

// Copies the backup over the live plot, then restores what the copy leaves open: the overlay
// identifiers, which a list copy does not take, and the binding of the FCS overlays, which
// BindOverlay makes anew. The update lock is released on the error path too.
void TPlot1DFcsCoreForm::RestoreFromBackup(TPlot1DFcsCoreForm &backup)
{
    BeginUpdate();
    try {
        assign(backup);
        CopyOverlayIds(backup.Overlays(), Overlays());
        for (int i = 0; i < GetOverlayCount(); ++i) {
            GetOverlay(i)->dirty = true;
            if (auto *o = dynamic_cast<T1DFcsOverlay *>(GetOverlay(i)))
                BindOverlay(*o);
        }
        SetForceRecalculation(true);
        DropPlotStatistics();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Matches by Tag, which FormatPlot set to the overlay's position before the backup was copied.
// With three overlays tagged 0, 1, 2 and a dialog list holding 0 and 2, IndexOfTag(1) is negative
// and the middle overlay is deleted. The walk runs from the end so that a deletion does not shift
// positions still to be visited.
void TPlot1DFcsCoreForm::TakeDialogOverlays(IHistFormatDialog &dialog, TUndoableItem *)
{
    const t1doverlaylist &shown = dialog.OverlayList();
    for (int i = GetOverlayCount() - 1; i >= 0; --i) {
        T1DOverlay *overlay = GetOverlay(i);
        const int at = shown.IndexOfTag(overlay->Tag);
        if (at < 0) {
            deleteoverlay(i);
            continue;
        }
        // The display resolution and the identifier belong to the live overlay, so they are put
        // back after Assign has taken the dialog's settings.
        const int32_t resolution = overlay->restodisp;
        const int32_t id = overlay->InternalID;
        overlay->Assign(*shown.GetItem(at));
        overlay->restodisp = resolution;
        overlay->InternalID = id;
        overlay->dirty = true;
        if (auto *o = dynamic_cast<T1DFcsOverlay *>(overlay))
            BindOverlay(*o);
    }
}

// Writes the dialog's settings straight to the plot with no undo item. It may run several times;
// it leaves the backup alone, so Cancel, Revert and CommitFormat can still start from the state
// before the dialog.
void TPlot1DFcsCoreForm::ApplyFormatPreview(IHistFormatDialog &dialog)
{
    BeginUpdate();
    try {
        if (dialog.OverlayChanges().AnyChanged())
            TakeDialogOverlays(dialog, nullptr);
        SetplotOptionsBasic(dialog.PlotOptionsBasic());
        SetplotOptionsFcs(dialog.PlotOptionsFcs());
        SetplotOptionsFcs1D(dialog.PlotOptionsFcs1D());
        if (IContainer *container = GetContainer())
            container->SetContainerOptions(dialog.ContainerOptions());
        // The markers are replaced as a whole here, past changeMarker and DeleteMarker, so linked
        // regions do not follow a preview. CommitFormat puts the old list back first and then goes
        // through those methods.
        MarkerList.Assign(dialog.MarkerList());
        if (dialog.StatisticsChanged())
            DropPlotStatistics();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TPlot1DFcsCoreForm::RevertFormatPreview(IHistFormatDialog &dialog)
{
    if (!m_formatBackup)
        return;
    FillFormatDialog(dialog, *m_formatBackup);
    if (!m_formatApplied)
        return;
    RestoreFromBackup(*m_formatBackup);
    if (IContainer *container = GetContainer())
        container->SetContainerOptions(m_formatBackupContainer);
    m_formatApplied = false;
}

void TPlot1DFcsCoreForm::FormatPlot()
{
    // Selected holds positions in MarkerList, and the preview and the commit replace or delete its
    // entries, so the positions could end up on other markers.
    if (!m_markers.Selected.isEmpty()) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Error: Cannot format plot while markers are selected"));
        return;
    }
    // A backup in place means the dialog is already up, so a second call returns.
    if (!CanFormat() || m_formatBackup)
        return;
    std::unique_ptr<IHistFormatDialog> dialog;
    QList<int32_t> oldTags;
    {
        TBusyCursor busy;
        dialog = MakeHistFormatDialog();
        if (!dialog)
            return;
        // The backup never shows and never rebuilds: its update lock stays held.
        m_formatBackup = std::make_unique<TPlot1DFcsCoreForm>();
        m_formatBackup->SetUserOptions(UserOptions());
        m_formatBackup->BeginUpdate();
        // The tags must be numbered before assign, so that the backup, the dialog's list and the
        // plot share one key per overlay. The old tags are kept for Cancel.
        for (int i = 0; i < GetOverlayCount(); ++i) {
            oldTags << GetOverlay(i)->Tag;
            GetOverlay(i)->Tag = i;
        }
        m_formatBackup->assign(*this);
        CopyOverlayIds(Overlays(), m_formatBackup->Overlays());
        if (IContainer *container = GetContainer())
            m_formatBackupContainer.Assign(container->GetContainerOptions());
        m_formatApplied = false;
        FillFormatDialog(*dialog, *m_formatBackup);
    }
    // The plot may go while the dialog is up (its layout closed under it): nothing is done then.
    struct TFreeBackup
    {
        // Turns null when the plot is destroyed, so neither the destructor nor the test after
        // Execute touches a plot that is gone.
        QPointer<TPlot1DFcsCoreForm> plot;
        ~TFreeBackup()
        {
            if (!plot)
                return;
            if (plot->m_formatBackup)
                plot->m_formatBackup->EndUpdate();
            plot->m_formatBackup.reset();
            plot->m_formatApplied = false;
        }
    } freeBackup{this};
    dialog->Apply = [this](IHistFormatDialog &shown) {
        ApplyFormatPreview(shown);
        m_formatApplied = true;
    };
    dialog->Revert = [this](IHistFormatDialog &shown) { RevertFormatPreview(shown); };

    const bool ok = dialog->Execute();
    if (!freeBackup.plot)
        return;
    if (!ok) {
        if (m_formatApplied) {
            RestoreFromBackup(*m_formatBackup);
            if (IContainer *container = GetContainer())
                container->SetContainerOptions(m_formatBackupContainer);
        }
        for (int i = 0; i < GetOverlayCount() && i < oldTags.size(); ++i)
            GetOverlay(i)->Tag = oldTags[i];
        return;
    }
    CommitFormat(*dialog);
}

// Stores the old state from the backup, not from the plot, because a preview may already have
// changed the plot. Then overlays, options, markers and region links are changed in that order,
// with their undo items gathered in compound, which goes to the undo manager at the end.
void TPlot1DFcsCoreForm::CommitFormat(IHistFormatDialog &dialog)
{
    TPlot1DFcsCoreForm &backup = *m_formatBackup;
    IBaseLayout *layout = GetNewChild();
    tgatemanager *gates = layout ? layout->GetGateManager() : nullptr;
    ILayoutWithFcsFiles *files = Files();
    BeginUpdate();
    // Declared before compound, so it is destroyed after it: the update lock is held until the
    // undo step has been handed over.
    struct TEnd
    {
        TPlot1DFcsCoreForm &plot;
        ~TEnd() { plot.EndUpdate(); }
    } end{*this};
    auto compound = std::make_unique<TUndoPlotCollection>(QStringLiteral("Histogram Format Change"), this);
    auto item = std::make_unique<TUndoFormatFCS1DChange>();
    if (layout)
        item->SetOnLayout(dynamic_cast<QObject *>(layout));
    item->StorePlot(*this);
    item->StorePlotOptionsBasic(backup.plotOptionsBasic);
    item->StorePlotOptionsFcs(backup.plotOptionsFcs);
    item->StoreHistogramOptions(backup.plotOptionsFcs1D);
    // After a preview the container already has the new options, so the old ones are read from
    // their backup.
    if (IContainer *container = GetContainer())
        item->StoreContainerOptions(m_formatApplied ? m_formatBackupContainer : container->GetContainerOptions());

    // A preview that deleted overlays is rolled back here, so that the loop below finds them again
    // and can ask about their files before they go.
    if (m_formatApplied && GetOverlayCount() != backup.GetOverlayCount())
        RestoreFromBackup(backup);
    // The marker items record the change from the state before the dialog.
    if (m_formatApplied)
        MarkerList.Assign(backup.MarkerList);

    // The stored copies: tag 0 for the overlays kept, -1 for those whose files were given up.
    t1doverlaylist stored;
    stored.AssignFrom(backup.Overlays());
    CopyOverlayIds(backup.Overlays(), stored);
    for (int i = 0; i < stored.Count(); ++i)
        stored.GetItem(i)->Tag = 0;
    if (dialog.OverlayChanges().AnyChanged()) {
        const t1doverlaylist &shown = dialog.OverlayList();
        QList<int> removed;
        for (int i = GetOverlayCount() - 1; i >= 0; --i)
            if (shown.IndexOfTag(GetOverlay(i)->Tag) < 0)
                removed << i;
        bool yesToAll = false;
        for (int i = GetOverlayCount() - 1; i >= 0; --i) {
            T1DOverlay *overlay = GetOverlay(i);
            const int at = shown.IndexOfTag(overlay->Tag);
            if (at >= 0) {
                const int32_t resolution = overlay->restodisp;
                const int32_t id = overlay->InternalID;
                overlay->Assign(*shown.GetItem(at));
                overlay->restodisp = resolution;
                overlay->InternalID = id;
                overlay->dirty = true;
                if (auto *o = dynamic_cast<T1DFcsOverlay *>(overlay))
                    BindOverlay(*o);
                continue;
            }
            bool allowed = true;
            auto *fcsOverlay = dynamic_cast<T1DFcsOverlay *>(overlay);
            if (files && fcsOverlay && fcsOverlay->GetFcs()) {
                bool notSaved = false;
                const TQuerySaveButtons buttons =
                    removed.size() >= 2 ? TQuerySaveButtons::YesNoYesToAll : TQuerySaveButtons::YesNo;
                // Once yesToAll is set, the remaining overlays go without a further question.
                allowed = yesToAll || files->QuerySaveFcsById(fcsOverlay->Getfcsid(), false, buttons, yesToAll, notSaved);
            }
            // A refused overlay stays on the plot with its present settings, though the dialog's
            // list no longer has it.
            if (!allowed)
                continue;
            // The tag is still the overlay's position in the backup, so it indexes stored:
            // deleting the overlay tagged 1 marks stored item 1 with -1.
            if (overlay->Tag >= 0 && overlay->Tag < stored.Count())
                stored.GetItem(overlay->Tag)->Tag = -1;
            deleteoverlay(i);
        }
    }
    item->StoreOverlays(stored);
    for (int i = 0; i < GetOverlayCount(); ++i)
        GetOverlay(i)->Tag = 0;

    SetplotOptionsBasic(dialog.PlotOptionsBasic());
    SetplotOptionsFcs(dialog.PlotOptionsFcs());
    SetplotOptionsFcs1D(dialog.PlotOptionsFcs1D());
    compound->Items.AddItem(std::move(item));

    // Markers: those the dialog kept take its settings, the others go with their links.
    const tmarkerV2Collection &markers = dialog.MarkerList();
    if (m_markerChange)
        for (int i = 0; i < MarkerList.Count(); ++i) {
            const Tmarkerv2 &m = MarkerList.GetMarkerItem(i)->Marker();
            m_markerChange(GetInternalID(), m.ApplyToOverlay, m.Number());
        }
    // Backwards, because DeleteMarker takes entries out of the list.
    for (int i = MarkerList.Count() - 1; i >= 0; --i) {
        const int32_t number = MarkerList.GetMarkerItem(i)->Marker().Number();
        if (const Tmarkerv2 *changed = markers.FindByNumber(number))
            changeMarker(number, *changed, compound.get());
        else
            DeleteMarker(number, compound.get());
    }
    // The regions the dialog links to the markers, by marker number.
    const QStringList links = dialog.LinkList();
    for (int i = 0; i < MarkerList.Count(); ++i) {
        const int32_t number = MarkerList.GetMarkerItem(i)->Marker().Number();
        const int32_t wanted = LinkedRegionOf(links, number);
        tintlist linked;
        FirstLinkedRegion(gates, GetInternalID(), number, &linked);
        if (linked.Count() == 0) {
            // ConvertMarkerToRegion throws without a gate manager, hence the test. Further down it
            // is not needed, as a filled linked list proves there is a manager.
            if (wanted >= 0 && gates)
                ConvertMarkerToRegion(wanted, i, compound.get(), true, false);
            continue;
        }
        // The old links go first, then the wanted region is created and linked anew, even if it
        // was already the linked one.
        for (int k = 0; k < linked.Count(); ++k)
            gates->unlinkGate(linked.GetInt(k), compound.get());
        if (wanted >= 0)
            ConvertMarkerToRegion(wanted, i, compound.get(), true, false);
    }
    if (IContainer *container = GetContainer())
        container->SetContainerOptions(dialog.ContainerOptions());
    if (dialog.StatisticsChanged() || dialog.OverlayChanges().AnyChanged())
        DropPlotStatistics();
    // Without an undo manager the changes stand and compound is simply freed.
    if (layout)
        if (TUndoManager *undo = layout->GetUndoManager())
            undo->AddItem(std::move(compound));
}
