/*
 * Keeps a plot's state from before a format change and puts it back on undo. The base class holds
 * the shared options, the overlay identities and the files held for undo; the histogram and 2D
 * classes add their own options and a copy of the overlay list. Undo works between BeginUpdate and
 * EndUpdate: options are set, held files returned, present overlays removed and copies of the
 * stored ones added. Cleanup gives up the files an item still holds. A smaller item restores one
 * overlay's compensation setting by its index.
 */
#include "pageobjects/plot_format_undo.h"

#include "document/container.h"
#include "document/container_options.h"
#include "document/core_form.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "platform/error.h"

#include <algorithm>

namespace
{
// The overlays of the copy, handed out one by one: the copy no longer frees them.
template <class TList, class TOverlay>
std::vector<std::unique_ptr<TOverlay>> TakeOverlays(TList &copy)
{
    std::vector<std::unique_ptr<TOverlay>> taken;
    // Ownership is switched off before Clear, which would otherwise free the very objects the
    // unique pointers now hold. The cast is unchecked, so the list may hold nothing but TOverlay
    // objects.
    copy.OwnsObjects = false;
    for (int i = 0; i < copy.Count(); ++i)
        taken.emplace_back(static_cast<TOverlay *>(copy.Get(i)));
    copy.Clear();
    return taken;
}

// Every overlay of the plot goes (the last first).
template <class TPlot>
void RemoveOverlays(TPlot &plot, int count)
{
    // Going down keeps the remaining indexes valid: with three overlays, 2, 1 and 0 are deleted.
    // Going up, deleting 0 would shift the others under the loop.
    for (int i = count - 1; i >= 0; --i)
        plot.deleteoverlay(i);
}
} // namespace

// ---- TUndoFormatFcsChange --------------------------------------------------------------------

TUndoFormatFcsChange::TUndoFormatFcsChange(QString caption)
    : TUndoableItem(std::move(caption)), m_basic(std::make_unique<TPlotOptionsBasic>()),
      m_fcs(std::make_unique<TPlotOptionsFcs>()), m_container(std::make_unique<TContainerOptions>())
{
}

TUndoFormatFcsChange::~TUndoFormatFcsChange() = default;

void TUndoFormatFcsChange::SetOnLayout(QObject *layout)
{
    auto *base = dynamic_cast<IBaseLayout *>(layout);
    // Without a layout there is no file manager, and the held files could be neither returned nor
    // released.
    if (!base)
        throw Exception(NoLayoutMessage());
    m_layout = base;
}

void TUndoFormatFcsChange::StorePlotOptionsBasic(const TPlotOptionsBasic &options)
{
    m_basic->Assign(options);
}

void TUndoFormatFcsChange::StorePlotOptionsFcs(const TPlotOptionsFcs &options)
{
    m_fcs->Assign(options);
}

void TUndoFormatFcsChange::StoreContainerOptions(const TContainerOptions &options)
{
    m_container->Assign(options);
    // Tells stored options from the default ones made in the constructor, which must not overwrite
    // a container's settings on undo.
    m_hasContainer = true;
}

void TUndoFormatFcsChange::AddHeldFile(int32_t fcsID)
{
    // Each file is listed once, because every entry later lowers its undo count by one. Adding 7,
    // 7, -1 and 9 leaves 7 and 9, so two counts go down.
    if (fcsID != -1 && !m_heldFiles.contains(fcsID))
        m_heldFiles.append(fcsID);
}

TfcsManager *TUndoFormatFcsChange::FileManager() const
{
    return m_layout ? m_layout->GetFcsManager() : nullptr;
}

void TUndoFormatFcsChange::ReturnHeldFiles()
{
    TfcsManager *manager = FileManager();
    // The flag lets the files go back only once, whether through Undo or Cleanup. With no manager
    // it stays unset, so a later call can still return them.
    if (m_filesReturned || !manager)
        return;
    for (int32_t id : m_heldFiles) {
        manager->SetAllowToUse(id, true);
        manager->DecNumInUndo(id);
    }
    m_filesReturned = true;
}

void TUndoFormatFcsChange::RestoreContainerOptions(Tcoreform &plot)
{
    if (IContainer *container = plot.GetContainer(); container && m_hasContainer)
        container->SetContainerOptions(*m_container);
}

// Entry i belongs to stored overlay i, which is how Undo matches them again. A tag given by the
// caller wins; otherwise the overlay's own is taken, with -1 turned into 0. With tags holding just
// 5, overlay 0 gets 5, and an overlay 1 tagged -1 gets 0.
void TUndoFormatFcsChange::StoreOverlayIdentities(const tOverlayList &overlays, const QList<int32_t> &tags)
{
    m_identities.clear();
    for (int i = 0; i < overlays.Count(); ++i) {
        const toverlay &overlay = *overlays.Get(i);
        TOverlayIdentity identity;
        identity.InternalID = overlay.InternalID;
        identity.Tag = tags.value(i, overlay.Tag == -1 ? 0 : overlay.Tag);
        m_identities.append(identity);
    }
}

// Puts back the identifier and tag that the overlay had when stored. The counter is raised, never
// lowered, so it ends no smaller than any restored identifier: starting at 4, identifiers 2 and 6
// leave it at 4 and then 6. An index without an entry changes nothing.
void TUndoFormatFcsChange::RestoreOverlayIdentity(int index, toverlay &overlay, int32_t &counter) const
{
    if (index < 0 || index >= m_identities.size())
        return;
    overlay.InternalID = m_identities[index].InternalID;
    overlay.Tag = m_identities[index].Tag;
    counter = std::max(counter, overlay.InternalID);
}

void TUndoFormatFcsChange::Cleanup()
{
    TfcsManager *manager = FileManager();
    if (!manager)
        return;
    // Files that Undo has already returned are skipped, since a second decrement would spoil their
    // count. Unlike ReturnHeldFiles, this does not allow the files to be used again.
    if (!m_filesReturned)
        for (int32_t id : m_heldFiles)
            manager->DecNumInUndo(id);
    m_filesReturned = true;
    const tOverlayList &stored = StoredOverlays();
    for (int i = 0; i < stored.Count(); ++i) {
        const auto *side = dynamic_cast<const TFcsOverlaySide *>(stored.Get(i));
        // Only stored overlays still tagged -1 give up a reference, one for each overlay, so two
        // on the same file release it twice. The test reads the stored list, not the identities,
        // where -1 has become 0.
        if (side && stored.Get(i)->Tag == -1 && side->Getfcsid() != -1)
            manager->ReleaseFcsId(side->Getfcsid());
    }
}

// ---- TUndoFormatFCS1DChange ------------------------------------------------------------------

TUndoFormatFCS1DChange::TUndoFormatFCS1DChange()
    : TUndoFormatFcsChange(QStringLiteral("Histogram format change")),
      m_options1D(std::make_unique<TPlotOptionsFcs1D>())
{
}

TUndoFormatFCS1DChange::~TUndoFormatFCS1DChange() = default;

void TUndoFormatFCS1DChange::StorePlot(TPlot1DFcsCoreForm &plot)
{
    m_plot.Set(&plot);
    StorePlotOptionsBasic(plot.plotOptionsBasic);
    StorePlotOptionsFcs(plot.plotOptionsFcs);
    StoreHistogramOptions(plot.plotOptionsFcs1D);
    StoreOverlays(plot.Overlays());
    if (IContainer *container = plot.GetContainer())
        StoreContainerOptions(container->GetContainerOptions());
}

void TUndoFormatFCS1DChange::StoreHistogramOptions(const TPlotOptionsFcs1D &options)
{
    m_options1D->Assign(options);
}

void TUndoFormatFCS1DChange::StoreOverlays(const t1doverlaylist &overlays, const QList<int32_t> &tags)
{
    // The list and its identities are taken from the same overlays in the same order, so that
    // their indexes agree.
    m_overlays.AssignFrom(overlays);
    StoreOverlayIdentities(overlays, tags);
}

void TUndoFormatFCS1DChange::Undo()
{
    TPlot1DFcsCoreForm *plot = m_plot.Get();
    if (!plot)
        throw Exception(QStringLiteral("The plot of TUndoFormatFCS1DChange no longer exists"));
    plot->BeginUpdate();
    // Ends the update on every way out, including an exception from one of the steps below;
    // otherwise the plot would stay in its update state.
    struct TEnd
    {
        TPlot1DFcsCoreForm *plot;
        ~TEnd() { plot->EndUpdate(); }
    } end{plot};
    plot->SetplotOptionsBasic(*m_basic);
    plot->SetplotOptionsFcs(*m_fcs);
    plot->SetplotOptionsFcs1D(*m_options1D);
    // The files first, so that the copies of the overlays find theirs.
    ReturnHeldFiles();
    RemoveOverlays(*plot, plot->GetOverlayCount());
    // The plot receives a second copy, so the stored list stays whole for Cleanup, which still
    // looks through it.
    t1doverlaylist copy;
    copy.AssignFrom(m_overlays);
    int32_t counter = plot->OverlayIDManager.Counter();
    int index = 0;
    for (std::unique_ptr<T1DOverlay> &overlay : TakeOverlays<t1doverlaylist, T1DOverlay>(copy)) {
        // Dirty: binned again at the plot's rebuild. The colour stays the stored one, also
        // where it equals another overlay's.
        bool changed = false;
        overlay->dirty = true;
        // The reference is taken before the move, because the unique pointer no longer gives
        // access to the overlay that is finished below.
        T1DOverlay &added = *overlay;
        const TColor colour = added.color;
        plot->addoverlay(std::move(overlay), changed, nullptr, true);
        added.color = colour;
        RestoreOverlayIdentity(index++, added, counter);
    }
    // Written after the last overlay is added, so it replaces whatever the additions did to the
    // manager's counter.
    plot->OverlayIDManager.SetCounter(counter);
    RestoreContainerOptions(*plot);
}

// ---- TUndoFormatFCS2DChange ------------------------------------------------------------------

TUndoFormatFCS2DChange::TUndoFormatFCS2DChange()
    : TUndoFormatFcsChange(QStringLiteral("2D plot format change")),
      m_options2D(std::make_unique<TPlotOptionsFcs2D>())
{
}

TUndoFormatFCS2DChange::~TUndoFormatFCS2DChange() = default;

void TUndoFormatFCS2DChange::StorePlot(TPlot2dFcsCoreForm &plot)
{
    m_plot.Set(&plot);
    StorePlotOptionsBasic(plot.plotOptionsBasic);
    StorePlotOptionsFcs(plot.plotOptionsFcs);
    Store2DOptions(plot.plotOptionsFcs2D);
    StoreOverlays(plot.Overlays());
    if (IContainer *container = plot.GetContainer())
        StoreContainerOptions(container->GetContainerOptions());
}

void TUndoFormatFCS2DChange::Store2DOptions(const TPlotOptionsFcs2D &options)
{
    m_options2D->Assign(options);
}

void TUndoFormatFCS2DChange::StoreOverlays(const t2doverlaylist &overlays, const QList<int32_t> &tags)
{
    m_overlays.assign(overlays);
    StoreOverlayIdentities(overlays, tags);
}

// Follows the same course as the histogram's undo, but restores the container options before the
// overlays are replaced and does not reapply the overlay colours.
void TUndoFormatFCS2DChange::Undo()
{
    TPlot2dFcsCoreForm *plot = m_plot.Get();
    if (!plot)
        throw Exception(QStringLiteral("The plot of TUndoFormatFCS2DChange no longer exists"));
    plot->BeginUpdate();
    struct TEnd
    {
        TPlot2dFcsCoreForm *plot;
        ~TEnd() { plot->EndUpdate(); }
    } end{plot};
    plot->SetplotOptionsBasic(*m_basic);
    plot->SetplotOptionsFcs(*m_fcs);
    plot->SetplotOptionsFcs2D(*m_options2D);
    RestoreContainerOptions(*plot);
    ReturnHeldFiles();
    RemoveOverlays(*plot, plot->OverlayCount());
    t2doverlaylist copy;
    copy.assign(m_overlays);
    int32_t counter = plot->OverlayIDManager.Counter();
    int index = 0;
    for (std::unique_ptr<T2Doverlay> &overlay : TakeOverlays<t2doverlaylist, T2Doverlay>(copy)) {
        // Dirty: binned again at the plot's rebuild.
        bool changed = false;
        overlay->dirty = true;
        T2Doverlay &added = *overlay;
        plot->addoverlay(std::move(overlay), changed, nullptr);
        RestoreOverlayIdentity(index++, added, counter);
    }
    plot->OverlayIDManager.SetCounter(counter);
    // Still inside the update, as EndUpdate runs only when end goes out of scope.
    plot->SetColorDotRecompute();
}

// ---- tUndoFcsOverlayCompChange ---------------------------------------------------------------

namespace
{
int OverlayIndexIn(Tcoreform *plot, const toverlay *overlay)
{
    if (auto *histogram = dynamic_cast<TPlot1DCoreForm *>(plot))
        return histogram->Overlays().IndexOf(overlay);
    if (auto *twoD = dynamic_cast<Tplot2dcoreform *>(plot))
        return twoD->Overlays().IndexOf(overlay);
    return -1;
}

// The index was noted earlier and the list may have become shorter since, hence the range check. A
// null plot fails both casts and gives nullptr.
toverlay *OverlayAtIndex(Tcoreform *plot, int index)
{
    if (auto *histogram = dynamic_cast<TPlot1DCoreForm *>(plot))
        return index >= 0 && index < histogram->Overlays().Count() ? histogram->Overlays().Get(index) : nullptr;
    if (auto *twoD = dynamic_cast<Tplot2dcoreform *>(plot))
        return index >= 0 && index < twoD->Overlays().Count() ? twoD->Overlays().Get(index) : nullptr;
    return nullptr;
}
} // namespace

// Keeps the overlay's index and not its address: a format undo replaces the overlay objects with
// copies, and the index still finds the one in that place. Everything is checked before a member
// is set, so a refused overlay leaves the item as it was.
void tUndoFcsOverlayCompChange::SetOverlay(toverlay *overlay, Tcoreform *plot)
{
    auto *fcs = dynamic_cast<IFcsOverlay *>(overlay);
    const int index = fcs ? OverlayIndexIn(plot, overlay) : -1;
    if (!fcs || index < 0)
        throw Exception(QStringLiteral("Overlay passed to tUndoFcsOverlayCompChange must support IFcsOverlay"));
    m_plot.Set(plot);
    m_overlayIndex = index;
    m_oldComp = fcs->GetUseComp();
}

void tUndoFcsOverlayCompChange::Undo()
{
    Tcoreform *plot = m_plot.Get();
    auto *fcs = dynamic_cast<IFcsOverlay *>(OverlayAtIndex(plot, m_overlayIndex));
    // Also catches a plot that is gone, since OverlayAtIndex then returns nullptr; plot may
    // therefore be used below without its own check.
    if (!fcs)
        throw Exception(QStringLiteral("The overlay of tUndoFcsOverlayCompChange no longer exists"));
    fcs->SetUseComp(m_oldComp);
    plot->UpdateContents();
}
