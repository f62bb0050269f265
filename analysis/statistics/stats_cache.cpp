/*
 * Answers requests for statistics from two owning lists, and computes and appends an item when no
 * valid one is held. A request finds the plot through the layout, takes a snapshot of the
 * conditions that hold now and compares it with the one stored in the item of the same key; a
 * stale item is deleted before its successor is built. The snapshot doesn't cover edited gates,
 * moved quadrants or concentration settings, so those changes need the matching delete call. The
 * layout must be set before the first request, and a returned pointer is valid only until its item
 * is dropped.
 */
#include "analysis/statistics/stats_cache.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker.h"
#include "analysis/overlays/hist_subtraction.h"
#include "fcsdata/compensation_source.h"

#include <QObject>

namespace {

// An unknown scale counts as not logarithmic, so no calibration is applied to it.
bool IsLogarithmic(Tscale s) { return s != scl_lin && s != scl_unknown; }

QString PlotMissing(const char *operation, int32_t plotId)
{
    return QStringLiteral("TStatsItemManager.%1: Plot %2 does not exist.").arg(QLatin1String(operation)).arg(plotId);
}

QString OverlayMissing(const char *operation, int overlayIndex)
{
    return QStringLiteral("TStatsItemManager.%1: Overlay %2 does not exist.")
        .arg(QLatin1String(operation))
        .arg(overlayIndex);
}

// A plot that exists but doesn't offer the requested interface, such as a histogram asked for
// region statistics, raises the same message as a missing plot.
template <class Plot>
Plot &RequirePlot(QObject *object, const char *operation, int32_t plotId)
{
    Plot *plot = QueryLayoutInterface<Plot>(object);
    if (!plot)
        throw Exception(PlotMissing(operation, plotId));
    return *plot;
}

// Without a compensation set the pair is -1 and 0, so adding or removing a set changes the
// snapshot. The stamp reveals an edit within a set whose identifier stays the same.
void CompensationOf(IStatsFcsOverlay *overlay, TStatsDependencies &d)
{
    const ICompensationSet *compensation = overlay ? overlay->StatsCompensation() : nullptr;
    d.CompensationId = compensation ? overlay->StatsCompensationId() : -1;
    d.CompensationStamp = compensation ? compensation->ChangeStamp() : 0;
}

} // namespace

IBaseLayout &TStatsItemManager::Layout() const
{
    if (!m_layout)
        throw Exception(QStringLiteral("Layout object does not implement IBaseLayout"));
    return *m_layout;
}

QObject *TStatsItemManager::FindPlotObject(int32_t plotId) const { return Layout().GetPlotById(plotId); }

// The result is compared for equality with what an item's refresh recorded, so both must follow
// the same rules; a difference would make every request recompute. m_layout is used unchecked
// because the caller has already gone through Layout().
TStatsDependencies TStatsItemManager::Current1DDependencies(IStats1DPlot &plot, const TStats1DOverlay &overlay,
                                                            const Tmarkerv2 *marker) const
{
    TStatsDependencies d;
    // An overlay without a data file keeps the default compensation and calibration values; only
    // the marker bounds can then tell two snapshots apart.
    if (overlay.Fcs) {
        CompensationOf(overlay.Fcs, d);
        const bool calibrated = plot.StatsUseCalibAxis() && IsLogarithmic(plot.StatsXScale());
        d.XCalibration = TChannelCalibrationColl::StateFor(calibrated ? m_layout->GetChannelCalibration() : nullptr,
                                                           overlay.Fcs->StatsXParam());
    }
    d.MarkerLow = marker ? marker->low : 0;
    d.MarkerHigh = marker ? marker->high : 0;
    d.MarkerResolution = marker ? marker->resolution : 0;
    return d;
}

// Each axis gets its own calibration state, because the plot may calibrate one, both or neither; a
// collection left at nullptr means an uncalibrated axis.
TStatsDependencies TStatsItemManager::Current2DDependencies(IStats2DPlot &plot, IStatsFcsOverlay &overlay) const
{
    TStatsDependencies d;
    CompensationOf(&overlay, d);
    TChannelCalibrationColl *x = nullptr, *y = nullptr;
    plot.StatsCalibrations(x, y);
    d.XCalibration = TChannelCalibrationColl::StateFor(x, overlay.StatsXParam());
    d.YCalibration = TChannelCalibrationColl::StateFor(y, overlay.StatsYParam());
    return d;
}

// Looks the overlay up by identifier instead of using the item's stored pointer, since the overlay
// may have been removed after the item was computed. A histogram overlay without a data file also
// gives nullptr.
IStatsFcsOverlay *TStatsItemManager::CurrentFcsOverlay(int32_t plotId, int32_t overlayId) const
{
    QObject *object = m_layout ? m_layout->GetPlotById(plotId) : nullptr;
    if (auto *plot1 = QueryLayoutInterface<IStats1DPlot>(object)) {
        const int index = plot1->StatsOverlayIndexOfId(overlayId);
        return index >= 0 ? plot1->StatsOverlay(index).Fcs : nullptr;
    }
    if (auto *plot2 = QueryLayoutInterface<IStats2DPlot>(object)) {
        const int index = plot2->StatsOverlayIndexOfId(overlayId);
        return index >= 0 ? plot2->StatsOverlay(index) : nullptr;
    }
    return nullptr;
}

void TStatsItemManager::ReportEmptyControl(int32_t plotId)
{
    // The insertion succeeds only for the first empty control since the plot's mark was last
    // erased, which limits the message to one per refresh.
    if (m_emptyControlReported.insert(plotId).second)
        ::ReportEmptyControl();
}

template <class Pred>
void TStatsItemManager::Delete1DWhere(Pred &&pred)
{
    // Walking from the end keeps the indexes still to be visited valid after a deletion.
    for (int i = m_1d.Count() - 1; i >= 0; --i)
        if (pred(*m_1d.GetItem(i))) {
            // The plot identifier has to be read before Delete destroys the item.
            NewRefresh(m_1d.GetItem(i)->PlotId);
            m_1d.Delete(i);
        }
}

// No refresh mark is reset here, because 2D requests don't report an empty control.
template <class Pred>
void TStatsItemManager::Delete2DWhere(Pred &&pred)
{
    for (int i = m_2d.Count() - 1; i >= 0; --i)
        if (pred(*m_2d.GetItem(i)))
            m_2d.Delete(i);
}

// ---- requests ----------------------------------------------------------------------------

TStats1DItem *TStatsItemManager::get1DStatItem(int32_t plotId, int overlayIndex, int32_t markerNumber)
{
    auto &plot = RequirePlot<IStats1DPlot>(FindPlotObject(plotId), "get1DStatItem", plotId);
    const TStats1DOverlay overlay = plot.StatsOverlay(overlayIndex);
    if (!overlay.IsSet())
        throw Exception(OverlayMissing("get1DStatItem", overlayIndex));
    Tmarkerv2 *marker = markerNumber == -1 ? nullptr : plot.StatsFindMarker(markerNumber);
    // A number that names no marker is stored as -1, so it shares the item of the whole histogram.
    // If the plot has no marker 7, requests for 7 and for -1 return the same item.
    const int32_t markerKey = marker ? markerNumber : -1;
    const int32_t overlayId = overlay.Id();
    const Tscale scale = plot.StatsXScale();
    const TStatsDependencies now = Current1DDependencies(plot, overlay, marker);

    // Newest first; a match computed under other conditions is dropped on the way.
    for (int i = m_1d.Count() - 1; i >= 0; --i) {
        TStats1DItem *item = m_1d.GetItem(i);
        // The overlay is matched by identifier, as its index can change when other overlays are
        // added, removed or moved.
        if (item->PlotId != plotId || item->OverlayId != overlayId || item->MarkerNumber != markerKey)
            continue;
        // The scale is compared separately because it isn't part of the dependencies.
        if (item->Scale == scale && item->Dependencies == now)
            return item;
        NewRefresh(plotId);
        m_1d.Delete(i);
    }

    auto item = std::make_unique<TStats1DItem>();
    item->Overlay = overlay;
    item->OverlayId = overlayId;
    item->Marker = marker;
    item->MarkerNumber = markerKey;
    item->Calculators = Calculators;
    item->Scale = scale;
    // This repeats the axis test of Current1DDependencies and has to change together with it.
    // DeleteStatsWithCalibration later recognises the item by this pointer.
    if (plot.StatsUseCalibAxis() && IsLogarithmic(scale))
        item->Calibrations = m_layout->GetChannelCalibration();
    item->PlotId = plotId;
    item->setOnLayout(m_layout);
    // The item joins the list only after a successful refresh: if this raises, the unique_ptr
    // frees it and no half-computed item stays in the cache.
    item->myrefresh();
    item->Marker = nullptr; // read by the refresh only: the marker may go before the item
    if (item->ControlEmpty)
        ReportEmptyControl(plotId);
    return m_1d.Add(std::move(item));
}

TStats2DRegionItem *TStatsItemManager::getRegionStatItem(int32_t plotId, int overlayIndex, const QString &regionText)
{
    auto &plot = RequirePlot<IStats2DPlot>(FindPlotObject(plotId), "getRegionStatItem", plotId);
    IStatsFcsOverlay *overlay = plot.StatsOverlay(overlayIndex);
    if (!overlay)
        throw Exception(OverlayMissing("getRegionStatItem", overlayIndex));
    const int32_t overlayId = overlay->StatsOverlayId();
    const TStatsDependencies now = Current2DDependencies(plot, *overlay);

    for (int i = 0; i < m_2d.Count(); ++i) {
        // The list holds region and quadrant items together, so the cast filters out the other
        // kind.
        auto *item = dynamic_cast<TStats2DRegionItem *>(m_2d.GetItem(i));
        // Region formulas are compared as plain text, so two spellings of one formula get separate
        // items.
        if (!item || item->PlotId != plotId || item->OverlayId != overlayId || item->RegionText != regionText)
            continue;
        if (item->Dependencies == now)
            return item;
        m_2d.Delete(i);
        // Stopping is enough because a new item is added only after its stale predecessor is gone,
        // which leaves at most one per key.
        break;
    }

    auto item = std::make_unique<TStats2DRegionItem>();
    item->Overlay = overlay;
    item->OverlayId = overlayId;
    item->OverlayIndexText = QString::number(overlayIndex);
    item->PlotId = plotId;
    item->RegionText = regionText;
    item->GateManager = m_layout->GetGateManager();
    item->Plot = &plot;
    plot.StatsCalibrations(item->XCalibrations, item->YCalibrations);
    item->Calculators = Calculators;
    item->myrefresh();
    item->Plot = nullptr; // read by the refresh only
    return static_cast<TStats2DRegionItem *>(m_2d.Add(std::move(item)));
}

TStats2DRegionItem *TStatsItemManager::getRegionStatItemByNum(int32_t plotId, int overlayIndex, int32_t regionNumber)
{
    // Number 5 becomes the text "5" and shares its item with a text request for "5"; -1 becomes
    // the empty text.
    return getRegionStatItem(plotId, overlayIndex, regionNumber == -1 ? QString() : QString::number(regionNumber));
}

TStats2DQuadItem *TStatsItemManager::getQuadStatItem(int32_t plotId, int overlayIndex)
{
    auto &plot = RequirePlot<IStats2DPlot>(FindPlotObject(plotId), "getQuadStatItem", plotId);
    IStatsFcsOverlay *overlay = plot.StatsOverlay(overlayIndex);
    if (!overlay)
        throw Exception(OverlayMissing("getQuadStatItem", overlayIndex));
    const int32_t overlayId = overlay->StatsOverlayId();
    const TStatsDependencies now = Current2DDependencies(plot, *overlay);

    for (int i = 0; i < m_2d.Count(); ++i) {
        auto *item = dynamic_cast<TStats2DQuadItem *>(m_2d.GetItem(i));
        if (!item || item->PlotId != plotId || item->OverlayId != overlayId)
            continue;
        // The position of the quadrant isn't compared, so after it moves DeleteQuadStatsForPlot
        // must run or the old figures are returned.
        if (item->Dependencies == now)
            return item;
        m_2d.Delete(i);
        break;
    }

    // Quadrant items get no Calculators, which is why DeleteStatsWithConcentration can leave them
    // in place.
    auto item = std::make_unique<TStats2DQuadItem>();
    item->OverlayIndexText = QString::number(overlayIndex);
    item->Overlay = overlay;
    item->OverlayId = overlayId;
    item->PlotId = plotId;
    item->Quads = plot.StatsQuads();
    item->GateManager = m_layout->GetGateManager();
    item->Plot = &plot;
    plot.StatsCalibrations(item->XCalibrations, item->YCalibrations);
    item->myrefresh();
    item->Plot = nullptr;
    return static_cast<TStats2DQuadItem *>(m_2d.Add(std::move(item)));
}

// ---- dropping ----------------------------------------------------------------------------

void TStatsItemManager::DeleteQuadStatsForPlot(int32_t plotId)
{
    Delete2DWhere([&](TStats2DItem &i) { return i.PlotId == plotId && dynamic_cast<TStats2DQuadItem *>(&i); });
}

void TStatsItemManager::DeleteStatsForPlot(int32_t plotId)
{
    // Needed even though Delete1DWhere resets the mark too: that happens only when it finds an
    // item, and the plot may have none.
    NewRefresh(plotId);
    Delete2DWhere([&](TStats2DItem &i) { return i.PlotId == plotId; });
    Delete1DWhere([&](TStats1DItem &i) { return i.PlotId == plotId; });
}

void TStatsItemManager::DeleteStatsForOverlay(int32_t plotId, int overlayIndex)
{
    QObject *object = Layout().GetPlotById(plotId);
    if (!object)
        throw Exception(PlotMissing("DeleteStatsForOverlay", plotId));
    NewRefresh(plotId);
    if (auto *plot1 = QueryLayoutInterface<IStats1DPlot>(object)) {
        const TStats1DOverlay overlay = plot1->StatsOverlay(overlayIndex);
        if (!overlay.IsSet())
            throw Exception(OverlayMissing("DeleteStatsForOverlay", overlayIndex));
        // The index is turned into an identifier while the overlay still exists, so this has to be
        // called before the overlay is removed from the plot.
        const int32_t id = overlay.Id();
        Delete1DWhere([&](TStats1DItem &i) { return i.PlotId == plotId && i.OverlayId == id; });
    } else if (auto *plot2 = QueryLayoutInterface<IStats2DPlot>(object)) {
        IStatsFcsOverlay *overlay = plot2->StatsOverlay(overlayIndex);
        if (!overlay)
            throw Exception(OverlayMissing("DeleteStatsForOverlay", overlayIndex));
        const int32_t id = overlay->StatsOverlayId();
        Delete2DWhere([&](TStats2DItem &i) { return i.PlotId == plotId && i.OverlayId == id; });
    }
}

void TStatsItemManager::deleteStatsWithMarker(int32_t plotId, int32_t markerNumber)
{
    auto *plot = QueryLayoutInterface<IStats1DPlot>(Layout().GetPlotById(plotId));
    if (!plot)
        throw Exception(QStringLiteral("invalid plotID passed to deleteStatsWithMarker"));
    NewRefresh(plotId);
    const bool exists = markerNumber != -1 && plot->StatsFindMarker(markerNumber);
    // A number that names no marker (any more) stands for the whole histogram, as in a
    // request; the items of a marker of that number that was just deleted go too.
    Delete1DWhere([&](TStats1DItem &i) {
        if (i.PlotId != plotId)
            return false;
        // With marker 3 still present, a call for 3 drops only the items of 3. Once it is gone,
        // the same call drops those of 3 and of the whole histogram, but keeps those of marker 2.
        return exists ? i.MarkerNumber == markerNumber : (i.MarkerNumber == -1 || i.MarkerNumber == markerNumber);
    });
}

void TStatsItemManager::DeleteStatsWithGate(int32_t gateNumber)
{
    tgatemanager *gates = Layout().GetGateManager();
    if (!gates)
        return;
    // Tests the formula the overlay has now, while the 1D test below also checks the formula
    // recorded in the item, so a gate used before or after a change of formula is found.
    const auto overlayUses = [&](int32_t plotId, int32_t overlayId) {
        IStatsFcsOverlay *overlay = CurrentFcsOverlay(plotId, overlayId);
        return overlay && gates->FormulaUsesGate(overlay->StatsGatingFormula(), gateNumber);
    };
    // An item computed without a gating formula ("None") stays even when its overlay has
    // since been given one that uses the gate.
    Delete1DWhere([&](TStats1DItem &i) {
        if (i.results.GateStr.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            return false;
        return gates->FormulaUsesGate(i.results.GateStr, gateNumber) || overlayUses(i.PlotId, i.OverlayId);
    });
    Delete2DWhere([&](TStats2DItem &i) {
        if (overlayUses(i.PlotId, i.OverlayId))
            return true;
        // A region item also depends on the gates named in its own region formula, whatever the
        // overlay's gating.
        auto *region = dynamic_cast<TStats2DRegionItem *>(&i);
        return region && gates->FormulaUsesGate(region->RegionText, gateNumber);
    });
}

void TStatsItemManager::DeleteStatsWithCompensation(int32_t compensationId)
{
    // The identifier is the one recorded at the refresh, so items are found even if their overlay
    // has since switched to another set.
    Delete1DWhere([&](TStats1DItem &i) { return i.Dependencies.CompensationId == compensationId; });
    Delete2DWhere([&](TStats2DItem &i) { return i.Dependencies.CompensationId == compensationId; });
}

void TStatsItemManager::DeleteStatsWithCalibration()
{
    // The pointer is set whenever the axis was calibrated, even if the parameter had no
    // calibration of its own, so items affected by a newly added one go as well.
    Delete1DWhere([](TStats1DItem &i) { return i.Calibrations != nullptr; });
    Delete2DWhere([](TStats2DItem &i) { return i.XCalibrations != nullptr || i.YCalibrations != nullptr; });
}

void TStatsItemManager::DeleteStatsWithConcentration()
{
    // m_1d.Clear() bypasses Delete1DWhere and its reset per plot, so the marks of all plots are
    // cleared here.
    m_emptyControlReported.clear();
    m_1d.Clear();
    Delete2DWhere([](TStats2DItem &i) { return dynamic_cast<TStats2DRegionItem *>(&i) != nullptr; });
}

void TStatsItemManager::Clear()
{
    m_emptyControlReported.clear();
    m_1d.Clear();
    m_2d.Clear();
}
