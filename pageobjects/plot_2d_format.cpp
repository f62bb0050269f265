// The 2D plot's Format command: the dialog over a working copy of the plot, its preview and
// restore, and the commit with its undo item.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/quad_gate_link.h"
#include "document/container.h"
#include "document/image_core_object.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/undo_plot_collection.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_format_undo.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {
// A function-local static is built on first use, so a factory may be registered during another
// file's static initialization whatever the order. Returning a reference lets
// SetFormatDialogFactory assign into it.
TFcs2DFormatDialogFactory &FormatDialogFactory()
{
    static TFcs2DFormatDialogFactory factory;
    return factory;
}

// The hourglass while the dialog is prepared (only with a graphical application).
class TBusyCursor
{
public:
    // qobject_cast gives null both when there is no application object and when it is a plain
    // QCoreApplication, so no cursor is touched in either case.
    TBusyCursor() : m_set(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TBusyCursor() { Restore(); }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Clearing m_set
    // makes a second call, such as the destructor after an explicit Restore, do nothing.
    void Restore()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
        m_set = false;
    }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    bool m_set;
};

// One update bracket of the plot.
class TUpdateBracket
{
public:
    // The destructor closes what the constructor opened, so BeginUpdate and EndUpdate stay paired
    // on every way out of the scope. The plot is held by reference and must outlive the bracket.
    explicit TUpdateBracket(Tcoreform &plot) : m_plot(plot) { m_plot.BeginUpdate(); }
    ~TUpdateBracket() { m_plot.EndUpdate(); }
    TUpdateBracket(const TUpdateBracket &) = delete;
    TUpdateBracket &operator=(const TUpdateBracket &) = delete;

private:
    Tcoreform &m_plot;
};

tQuadGateLink QuarterKey(int32_t plotId, int quarter)
{
    tQuadGateLink key;
    key.PlotID = plotId;
    key.QuadType = TQuadPos(quarter);
    return key;
}

// The gate of quarter q in "quarter=gate" lines, -1 when none.
int32_t ChosenGate(const QStringList &links, int quarter)
{
    // The first line for the quarter decides. With "2=7", quarter 2 gives 7; with "2=abc" it gives
    // -1 and later lines are not tried. A line with nothing before the equals sign is skipped.
    for (const QString &line : links) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().toInt() == quarter) {
            bool ok = false;
            const int32_t gate = line.mid(eq + 1).trimmed().toInt(&ok);
            return ok ? gate : -1;
        }
    }
    return -1;
}
} // namespace

// The factory is shared by all plots in the process. Setting an empty one makes CanFormat false,
// and Format1Click then returns without doing anything.
void TPlot2dFcsCoreForm::SetFormatDialogFactory(TFcs2DFormatDialogFactory factory)
{
    FormatDialogFactory() = std::move(factory);
}

bool TPlot2dFcsCoreForm::CanFormat()
{
    return bool(FormatDialogFactory());
}

// The result is never null: without a layout or slide manager it is an empty collection. Otherwise
// it walks every page, so plots on other pages are offered too.
std::unique_ptr<tQuadLinkColl> TPlot2dFcsCoreForm::QuadLinkChoices()
{
    auto choices = std::make_unique<tQuadLinkColl>();
    IBaseLayout *layout = GetNewChild();
    tslidemanager *pages = layout ? layout->GetSlideManager() : nullptr;
    if (!pages)
        return choices;
    for (int32_t page = 0; page < pages->GetSlideCount(); ++page) {
        TContainerList list;
        pages->GetContainers(page, list, 0);
        for (QObject *control : list) {
            auto *container = dynamic_cast<TImageCoreObject *>(control);
            auto *other = container ? dynamic_cast<TPlot2dFcsCoreForm *>(container->Containee()) : nullptr;
            if (!other || other == this || other->GetInternalID() == GetInternalID())
                continue;
            // Plots that the layout already reports as being in a quad link chain with this one
            // are left out of the choices.
            if (layout->IsInQuadLinkChain(GetInternalID(), other->GetInternalID()))
                continue;
            tQuadLinkItem *item = choices->AddLinkItem();
            item->PlotName = other->GetIdentifierText();
            item->PlotID = other->GetInternalID();
            item->SetPicture(other->BatchCurrentPicture());
        }
    }
    return choices;
}

// Always gives eight lines, in the form ChosenGate reads back, for example "3=12" or "3=-1" when
// nothing is linked or there is no gate manager. Only the first linked gate of a quarter is
// reported, while RelinkQuarters releases all of them.
QStringList TPlot2dFcsCoreForm::QuarterRegionLinks() const
{
    QStringList links;
    const tgatemanager *gates = GateManager();
    for (int quarter = 0; quarter < 8; ++quarter) {
        tintlist linked;
        if (gates)
            gates->GetLinkedGateNumbers(QuarterKey(GetInternalID(), quarter), linked);
        links << QString::number(quarter) + QLatin1Char('=') +
                     QString::number(linked.Count() > 0 ? linked.GetInt(0) : -1);
    }
    return links;
}

void TPlot2dFcsCoreForm::FillFormatDialog(IFcs2DFormatDialog &dialog)
{
    // Options and overlays come from the working copy while one exists, so a reset after a preview
    // shows the values from before the dialog. Size, zoom, labels and links are read from the live
    // plot.
    TPlot2dFcsCoreForm &copy = m_formatCopy ? *m_formatCopy : *this;
    dialog.SetBasicOptions(copy.plotOptionsBasic);
    dialog.SetFcsOptions(copy.plotOptionsFcs);
    dialog.SetFcs2DOptions(copy.plotOptionsFcs2D);
    dialog.OrigWidth = GetOrigWidth();
    dialog.OrigHeight = GetOrigHeight();
    dialog.Zoom = Getzoom();
    dialog.CurrentWidth = Width();
    dialog.CurrentHeight = Height();
    dialog.SetOverlays(copy.Overlays());
    dialog.SetContainerOptions(m_formatContainer ? *m_formatContainer : ContainerOptions());
    dialog.CompensationManager = m_compManager;
    dialog.LabelSets = ParamLabels();
    dialog.UserOptions = UserOptions();
    dialog.PlotID = GetInternalID();
    IBaseLayout *layout = GetNewChild();
    dialog.KeywordDir = layout ? layout->GetKeywordDir() : QString();
    dialog.SetPlotLinkChoices(QuadLinkChoices());
    dialog.SetRegionLinks(QuarterRegionLinks());
}

// Pairs the plot's overlays with the dialog's by Tag, which Format1Click has set to each overlay's
// place. With a null snapshot (preview) unmatched overlays are deleted without asking about files;
// with a snapshot (commit) the files are settled first and the removals are marked for undo.
void TPlot2dFcsCoreForm::TakeDialogOverlays(IFcs2DFormatDialog &dialog, t2doverlaylist *snapshot,
                                            TUndoFormatFCS2DChange *item)
{
    const t2doverlaylist &chosen = dialog.GetOverlays();
    // Files of removed overlays: Yes to All is offered when more than one will be asked about.
    int asked = 0;
    for (int i = 0; snapshot && i < OverlayCount(); ++i) {
        const auto *fcs = dynamic_cast<const T2DFcsOverlay *>(OverlayAt(i));
        if (fcs && fcs->Getfcsid() != -1 && chosen.IndexOfTagFcs(OverlayAt(i)->Tag) < 0)
            ++asked;
    }
    ILayoutWithFcsFiles *files = snapshot ? Files() : nullptr;
    bool yesToAll = false;
    // Runs from the end because deleteoverlay shifts the later indexes; those have already been
    // visited.
    for (int i = OverlayCount() - 1; i >= 0; --i) {
        T2Doverlay *overlay = OverlayAt(i);
        const int match = chosen.IndexOfTagFcs(overlay->Tag);
        if (match >= 0) {
            overlay->Assign(*chosen.GetItem(match));
            overlay->dirty = true;
            RebindOverlay(*overlay);
            continue;
        }
        if (snapshot) {
            const auto *fcs = dynamic_cast<const T2DFcsOverlay *>(overlay);
            if (fcs && fcs->Getfcsid() != -1 && files) {
                // A file the layout must keep (the user cancelled, a save failed) keeps its overlay.
                bool notSaved = false;
                const TQuerySaveButtons buttons = asked > 1 ? TQuerySaveButtons::YesNoYesToAll : TQuerySaveButtons::YesNo;
                // On refusal the overlay stays in the plot and its snapshot entry keeps its tag,
                // so undo does not see it as given up. yesToAll is declared outside the loop so
                // that it carries over from one question to the next.
                if (!files->QuerySaveFcsById(fcs->Getfcsid(), true, buttons, yesToAll, notSaved))
                    continue;
                if (item)
                    item->AddHeldFile(fcs->Getfcsid());
            }
            // Must come before deleteoverlay, since the overlay's tag is still needed to find its
            // snapshot entry.
            if (const int kept = snapshot->IndexOfTagFcs(overlay->Tag); kept >= 0)
                snapshot->GetItem(kept)->Tag = -1;
        }
        deleteoverlay(i);
    }
}

void TPlot2dFcsCoreForm::TakeDialogContainerOptions(IFcs2DFormatDialog &dialog)
{
    // The options go both to the container and to the plot's own set, so the two agree. A plot
    // without a container takes nothing.
    if (IContainer *container = GetContainer()) {
        container->SetContainerOptions(dialog.GetContainerOptions());
        AssignContainerOptions(dialog.GetContainerOptions());
    }
}

void TPlot2dFcsCoreForm::RestoreContainerOptionsBeforeFormat()
{
    if (IContainer *container = GetContainer(); container && m_formatContainer) {
        container->SetContainerOptions(*m_formatContainer);
        AssignContainerOptions(*m_formatContainer);
    }
}

// Copies of overlays are new overlays: each takes back the identifier of the overlay at its
// place before the dialog, which the statistics tables know it by.
void TPlot2dFcsCoreForm::RestoreOverlayIdsBeforeFormat()
{
    // Works by place, so the overlays must be in the order they had when m_formatIds was filled.
    // The shorter of the two lists sets the limit.
    for (int i = 0; i < OverlayCount() && i < m_formatIds.size(); ++i) {
        OverlayAt(i)->InternalID = m_formatIds[i];
        RebindOverlay(*OverlayAt(i));
    }
}

// A copy carries the sources of the plot it was copied from (the working copy, freed after
// the dialog): it reads through this plot's own.
void TPlot2dFcsCoreForm::RebindOverlay(T2Doverlay &overlay)
{
    if (auto *fcs = dynamic_cast<T2DFcsOverlay *>(&overlay))
        BindOverlay(*fcs);
}

// The plot as it was before the dialog, including the quadrant boxes a preview made.
void TPlot2dFcsCoreForm::RestoreFromFormatCopy()
{
    // Needs a working copy, and callers hold an update bracket around it. The assign comes first
    // because it replaces the overlays whose identifiers are put back next, and the quadrant
    // visibility used below is the restored one.
    assign(*m_formatCopy);
    RestoreOverlayIdsBeforeFormat();
    // A preview creates boxes only when there were none, so with a saved count of 0 all of them
    // are dropped. Boxes that existed before the dialog are kept.
    if (m_quadBoxes.size() > m_formatQuadBoxes)
        m_quadBoxes.resize(m_formatQuadBoxes);
    ShowQuadTextBoxes(plotOptionsFcs2D.Quads.visible);
    RestoreContainerOptionsBeforeFormat();
    SetForceRecalculation(true);
    SetColorDotRecompute();
}

// Changes the live plot itself, not a copy, so a cancel has to undo it through
// RestoreFromFormatCopy. The options are set before the quads are read, because the box creation
// depends on the new visibility.
void TPlot2dFcsCoreForm::ApplyFormatPreview(IFcs2DFormatDialog &dialog)
{
    TUpdateBracket update(*this);
    if (dialog.GetOverlayChanges().AnyChanged())
        TakeDialogOverlays(dialog, nullptr, nullptr);
    SetplotOptionsBasic(dialog.GetBasicOptions());
    SetplotOptionsFcs(dialog.GetFcsOptions());
    SetplotOptionsFcs2D(dialog.GetFcs2DOptions());
    Tquad &quads = plotOptionsFcs2D.Quads;
    if (quads.visible && m_quadBoxes.empty()) {
        TDblPoint centre = quads.Points()[Tquad::kCentre];
        // Each negative coordinate is replaced on its own: (-1, 40) becomes (128, 40). Recompute
        // follows so the quads match the new centre before the boxes are made.
        if (centre.X < 0 || centre.Y < 0) {
            if (centre.X < 0)
                centre.X = 128;
            if (centre.Y < 0)
                centre.Y = 128;
            quads.SetCenter(centre);
            quads.Recompute();
        }
        CreateQuadTextBoxes(false);
    }
    ShowQuadTextBoxes(quads.visible);
    TakeDialogContainerOptions(dialog);
    SetForceRecalculation(true);
    SetColorDotRecompute();
}

void TPlot2dFcsCoreForm::ResetFormatPreview(IFcs2DFormatDialog &dialog)
{
    FillFormatDialog(dialog);
    if (m_formatApplied && m_formatCopy) {
        TUpdateBracket update(*this);
        RestoreFromFormatCopy();
    }
    // With the flag cleared, a later cancel does not restore a second time, and an accept does not
    // treat the plot as previewed.
    m_formatApplied = false;
}

void TPlot2dFcsCoreForm::RelinkQuarters(IFcs2DFormatDialog &dialog, TUndoableItem *undo)
{
    tgatemanager *gates = GateManager();
    if (!gates)
        return;
    const QStringList chosen = dialog.GetRegionLinks();
    for (int quarter = 0; quarter < 8; ++quarter) {
        tintlist linked;
        // The links are gathered before any is released. If gates 5 and 7 are linked and 7 is
        // chosen, both are unlinked and 7 is then converted and linked; with -1 chosen the quarter
        // ends with no link.
        gates->GetLinkedGateNumbers(QuarterKey(GetInternalID(), quarter), linked);
        const int32_t gate = ChosenGate(chosen, quarter);
        // Every gate linked to the quarter lets go; the chosen one is converted and linked once.
        for (int i = 0; i < linked.Count(); ++i)
            gates->unlinkGate(linked.GetInt(i), undo);
        if (gate != -1)
            convertQuadToRegion(gate, quarter, undo, true, false);
    }
}

// Runs the whole command: saves the state in the m_format members, shows the dialog, then either
// puts the plot back or commits the choices and records one undo item. Previews work on the live
// plot in between, with m_formatApplied telling whether one is in effect.
void TPlot2dFcsCoreForm::Format1Click()
{
    if (m_edit.DrawingNumber != 0 || m_edit.SelectedNumber != 0) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Cannot enter the format screen while editing a gate"));
        return;
    }
    if (m_quad.Selected) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Cannot enter the format screen while editing a quad"));
        return;
    }
    // m_formatCopy exists for as long as the command runs, so a second call while the dialog is
    // open is ignored instead of overwriting the saved state.
    if (!CanFormat() || m_formatCopy)
        return;
    TBusyCursor busy;
    m_formatApplied = false;

    // The working copy: the plot before the dialog. Its update lock is never released, so it
    // never rebuilds.
    m_formatTags.clear();
    m_formatIds.clear();
    for (int i = 0; i < OverlayCount(); ++i) {
        m_formatTags << OverlayAt(i)->Tag;
        m_formatIds << OverlayAt(i)->InternalID;
        // The place serves as a key shared by plot, working copy and dialog, so it must be set
        // before the copy is made. Tags 7 and 3 become 0 and 1; if the dialog drops the first, the
        // second is still found as 1 and gets 3 back at the end.
        OverlayAt(i)->Tag = i;
    }
    m_formatCopy = std::make_unique<TPlot2dFcsCoreForm>();
    m_formatCopy->BeginUpdate();
    m_formatCopy->SetUserOptions(UserOptions());
    m_formatCopy->assign(*this);
    m_formatQuadBoxes = m_quadBoxes.size();
    if (IContainer *container = GetContainer())
        AssignContainerOptions(container->GetContainerOptions());
    m_formatContainer = std::make_unique<TContainerOptions>();
    m_formatContainer->Assign(ContainerOptions());

    // Runs on every return below, including a cancel or a missing dialog. It is declared before
    // the dialog and the undo objects, so those are destroyed first, while the working copy still
    // exists.
    struct TCleanup
    {
        TPlot2dFcsCoreForm &plot;
        ~TCleanup()
        {
            // Each overlay takes back the tag it had before the dialog.
            for (int i = 0; i < plot.OverlayCount(); ++i) {
                T2Doverlay *overlay = plot.OverlayAt(i);
                if (overlay->Tag >= 0 && overlay->Tag < plot.m_formatTags.size())
                    overlay->Tag = plot.m_formatTags[overlay->Tag];
            }
            plot.m_formatTags.clear();
            plot.m_formatIds.clear();
            plot.m_formatCopy.reset();
            plot.m_formatContainer.reset();
            plot.m_formatApplied = false;
        }
    } cleanup{*this};

    std::unique_ptr<IFcs2DFormatDialog> dialog = FormatDialogFactory()(nullptr);
    if (!dialog)
        return;
    FillFormatDialog(*dialog);
    // The dialog is destroyed before this method returns, so the captured pointer to the plot
    // stays valid for both callbacks.
    dialog->FormatPreview = [this](IFcs2DFormatDialog &shown) {
        ApplyFormatPreview(shown);
        m_formatApplied = true;
    };
    dialog->FormatRestore = [this](IFcs2DFormatDialog &shown) { ResetFormatPreview(shown); };
    dialog->SetGateManager(GateManager());
    dialog->SetCaption(QStringLiteral("Formatting ") + GetIdentifierText());
    dialog->LabelSets = ParamLabels();
    if (GetContainer())
        dialog->SetContainerOptions(*m_formatContainer);
    // The wait cursor must go before Execute, or it would stay up while the user works in the
    // dialog.
    busy.Restore();

    if (!dialog->Execute()) {
        if (m_formatApplied) {
            TUpdateBracket update(*this);
            RestoreFromFormatCopy();
        }
        return;
    }

    IBaseLayout *layout = GetNewChild();
    auto collection = std::make_unique<TUndoPlotCollection>(QStringLiteral("Format 2D Plot"), this);
    auto snapshot = std::make_unique<TUndoFormatFCS2DChange>();
    if (auto *layoutObject = dynamic_cast<QObject *>(layout))
        snapshot->SetOnLayout(layoutObject);
    snapshot->StorePlot(*this);
    // The old options are taken from the working copy because a preview may already have changed
    // the live plot.
    snapshot->StorePlotOptionsBasic(m_formatCopy->plotOptionsBasic);
    snapshot->StorePlotOptionsFcs(m_formatCopy->plotOptionsFcs);
    snapshot->Store2DOptions(m_formatCopy->plotOptionsFcs2D);
    if (GetContainer())
        snapshot->StoreContainerOptions(*m_formatContainer);
    // The overlays before the dialog, each tagged with its place as the dialog's are; the
    // removed ones get -1 below.
    t2doverlaylist before;
    before.assign(m_formatCopy->Overlays());
    {
        TUpdateBracket update(*this);
        // A differing count means a preview removed overlays without asking about their files.
        // With 3 before and 2 now, all three are rebuilt from the working copy, so
        // TakeDialogOverlays meets the removed one again, asks about its file and marks it for
        // undo.
        if (m_formatApplied && OverlayCount() != m_formatCopy->OverlayCount()) {
            while (OverlayCount() > 0)
                deleteoverlay(OverlayCount() - 1);
            t2doverlaylist copy;
            copy.assign(m_formatCopy->Overlays());
            // Each pointer is handed to the plot through a unique_ptr. Without this the list would
            // delete the same overlays again; Clear then merely forgets them.
            copy.OwnsObjects = false;
            for (int i = 0; i < copy.Count(); ++i) {
                bool changed = false;
                addoverlay(std::unique_ptr<T2Doverlay>(copy.GetItem(i)), changed, nullptr);
            }
            copy.Clear();
            RestoreOverlayIdsBeforeFormat();
            // The identifiers the copies took in passing were never seen: the counter goes back.
            OverlayIDManager.Assign(m_formatCopy->OverlayIDManager);
        }
        if (dialog->GetOverlayChanges().AnyChanged())
            TakeDialogOverlays(*dialog, &before, snapshot.get());
        // Stored with their tags cleared (-1 marks the files given up); undo gives each its
        // tag and identifier from before the dialog.
        QList<int32_t> tagsBefore;
        for (int i = 0; i < before.Count(); ++i) {
            tagsBefore << m_formatTags.value(i, 0);
            if (before.GetItem(i)->Tag != -1)
                before.GetItem(i)->Tag = 0;
            before.GetItem(i)->InternalID = m_formatIds.value(i, 0);
            // The undo item outlives the working copy, so its overlays must not keep reading
            // through the copy's sources.
            RebindOverlay(*before.GetItem(i));
        }
        snapshot->StoreOverlays(before, tagsBefore);
        SetplotOptionsBasic(dialog->GetBasicOptions());
        SetplotOptionsFcs(dialog->GetFcsOptions());
        SetplotOptionsFcs2D(dialog->GetFcs2DOptions());
        // The raw pointer lets the gate changes be recorded in the same collection as the format
        // change. The snapshot is moved in first and must be complete by then, since the local
        // pointer is empty afterwards.
        TUndoableItem *undo = collection.get();
        collection->Items.AddItem(std::move(snapshot));
        RelinkQuarters(*dialog, undo);
        TakeDialogContainerOptions(*dialog);
        SetForceRecalculation(true);
        SetColorDotRecompute();
    }
    // Recorded after the bracket has closed, so the plot's update is finished. Ownership of the
    // collection passes on here.
    RecordUndo(std::move(collection));
}
