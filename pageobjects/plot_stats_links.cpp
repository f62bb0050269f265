// The plots' side of their statistics tables: opening a table in its own container on the
// current page, linking it, and handing it the plot's data after each rebuild.
//
// A plot and its tables know each other only by internal identifier, looked up through the
// layout when needed: either may be closed, or freed by an undo item, while the other lives.

#include "analysis/gates/gate_manager.h"
#include "document/image_core_object.h"
#include "document/on_slide_container.h"
#include "document/undo_container.h"
#include "foundation/internal_ids.h"
#include "foundation/support_interfaces.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"

namespace {

// A table may be opened with no undo item, a container-open item or a collection. The callers
// raise on any other kind before the host receives the table.
bool AcceptedOpenUndo(TUndoableItem *undo)
{
    return !undo || dynamic_cast<TundoContainerOpen *>(undo) || dynamic_cast<TundoCollection *>(undo);
}

// Callers take nullptr to mean that this layout cannot hold tables, and then make nothing.
IStatsTableHost *TableHost(IBaseLayout *layout)
{
    return QueryLayoutInterface<IStatsTableHost>(dynamic_cast<QObject *>(layout));
}

// The plot is looked up when the table goes, so the callback never outlives what it calls.
template <class TPlot>
TStatsCoreForm::THideCallback ForgetTableCallback(IBaseLayout *layout, int32_t plotId)
{
    // The layout is captured as a bare pointer and must outlive the table. The plot is captured by
    // identifier, and one that is gone or of another type is simply passed over.
    return [layout, plotId](TStatsCoreForm &table) {
        if (auto *plot = layout ? dynamic_cast<TPlot *>(layout->GetPlotById(plotId)) : nullptr)
            plot->StatsFormClosed(table);
    };
}

// What every table takes from the layout it is linked on.
void LinkToLayout(TStatsCoreForm &table, IBaseLayout *layout)
{
    // Set even when it is nullptr; the table then keeps whatever gate manager, options and cache
    // it had before.
    table.SetNewChild(layout);
    if (!layout)
        return;
    table.SetGateManager(layout->GetGateManager());
    if (TUserOptions *options = layout->GetUserOptions())
        table.SetStatsUserOptions(*options);
    table.StatsCache = layout->GetStatsItemManager();
}

// The display options of a new table: the user's, sized automatically as the kind's default
// size says.
tDisplayStatsOptions NewTableDisplay(const TUserOptions &user, const tDefaultSizeOptions &size)
{
    tDisplayStatsOptions display;
    display.Assign(user.DisplayStatsOptions);
    // Follows Assign, which would otherwise overwrite it with the user's general setting.
    display.autosize = size.Autosize;
    return display;
}

// Takes the selection marks off the plot's own container before a new table opens. A missing
// container, or a control of another type, is ignored.
void Deselect(IContainer *container)
{
    if (auto *own = container ? dynamic_cast<TImageCoreObject *>(container->GetContainerControl()) : nullptr)
        own->SetResizeMakerState(cs_NotSelected);
}

const TUserOptions &UserOptionsOf(IBaseLayout &layout)
{
    // Static, so the reference returned for a layout without options stays valid after the call.
    static const TUserOptions defaults;
    TUserOptions *options = layout.GetUserOptions();
    return options ? *options : defaults;
}

} // namespace

// ---- the histogram ---------------------------------------------------------------------------

TStats1DCoreForm *TPlot1DFcsCoreForm::LinkedStatsTable() const
{
    IBaseLayout *layout = GetNewChild();
    if (statsFormID == -1 || !layout)
        return nullptr;
    QObject *object = layout->GetPlotById(statsFormID);
    if (!object)
        return nullptr;
    auto *table = dynamic_cast<TStats1DCoreForm *>(object);
    if (!table)
        throw Exception(QStringLiteral("Invalid Internal ID in get1Dstatsform"));
    return table;
}

// Hands the table everything it needs from the plot: layout services, closing callback, overlays,
// markers and scale. It runs when the table is opened and again at each update, so it must stay
// repeatable. It does not redraw the table; the callers do that with UpdateContents.
void TPlot1DFcsCoreForm::ConfigureLinkedStatsTable(TStats1DCoreForm &table)
{
    IBaseLayout *layout = GetNewChild();
    LinkToLayout(table, layout);
    table.SetForPlot(*this);
    table.OnHide = ForgetTableCallback<TPlot1DFcsCoreForm>(layout, GetInternalID());
    table.SetOverlays(GetOverlayCount());
    table.SetMarkers(MarkerList);
    table.scale = plotOptionsFcs.xscale();
    if (layout)
        table.Setzoom(layout->GetZoom());
}

void TPlot1DFcsCoreForm::UpdateLinkedStatsTable()
{
    if (TStats1DCoreForm *table = LinkedStatsTable()) {
        // The data goes in before UpdateContents, so that the table is rebuilt from the plot's
        // current overlays and markers.
        ConfigureLinkedStatsTable(*table);
        table->UpdateContents();
    }
}

// Checks the type before updating, so an identifier that now belongs to something else is ignored
// here, where UpdateLinkedStatsTable would raise.
void TPlot1DFcsCoreForm::RefreshLinkedStatsTable()
{
    IBaseLayout *layout = GetNewChild();
    if (layout && statsFormID != -1 && dynamic_cast<TStats1DCoreForm *>(layout->GetPlotById(statsFormID)))
        UpdateLinkedStatsTable();
}

void TPlot1DFcsCoreForm::StatsFormClosed(const TStatsCoreForm &table)
{
    // The identifiers are compared so that the closing of an earlier table does not cut the link
    // to the current one.
    if (statsFormID == table.GetInternalID())
        statsFormID = -1;
}

// Takes over a table's new identifier and refreshes the table at once. Codes of other table kinds
// are ignored, and if no table is found yet the identifier is still kept for later lookups.
void TPlot1DFcsCoreForm::RelinkStatsForm(uint8_t tableCode, int32_t tableId)
{
    if (tableCode != ct_Stats1D)
        return;
    statsFormID = tableId;
    UpdateLinkedStatsTable();
}

// Makes a table, links it to the histogram and returns its container. Without a host or an
// identifier manager it returns nullptr and leaves the current link alone.
TOnSlideContainer *TPlot1DFcsCoreForm::OpenStatsForm(TUndoableItem *undo, const TRect &rect)
{
    if (!AcceptedOpenUndo(undo))
        throw Exception(QStringLiteral("Invalid undo passed to TPlot1dFcsCoreForm.OpenStatsForm"));
    IBaseLayout *layout = GetNewChild();
    IStatsTableHost *host = TableHost(layout);
    if (!host || !layout->GetInternalIdManager())
        return nullptr;
    const TUserOptions &user = UserOptionsOf(*layout);
    auto table = std::make_unique<TStats1DCoreForm>();
    table->SetNewChild(layout);
    // The table needs its own identifier before it is linked, because the plot stores that number
    // and not a pointer.
    table->SetInternalID(layout->GetInternalIdManager()->NextID());
    table->SetHistStatsOptions(user.histStatsOptions);
    table->SetDisplayStatsOptions(NewTableDisplay(user, user.histStatsOptions.DefaultSize));
    ConfigureLinkedStatsTable(*table);
    // A rectangle without area, such as 200 by 0, means that the caller has no place in mind; the
    // host then places the table using the user's default size.
    table->SetBounds(rect.Width() > 0 && rect.Height() > 0
                         ? rect
                         : host->DefaultPlacement(user.histStatsOptions.DefaultSize, {0, 0}));
    // Ownership leaves with std::move below, so the lines after it reach the table through this
    // plain pointer.
    TStats1DCoreForm *made = table.get();
    Deselect(GetContainer());
    TOnSlideContainer *container = host->OpenStatsTableContainer(std::move(table), undo);
    // The histogram holds a single identifier, so this replaces any earlier link.
    statsFormID = made->GetInternalID();
    made->UpdateContents();
    return container;
}

// ---- the 2D plot -----------------------------------------------------------------------------

TStats2DRegionsCoreForm *TPlot2dFcsCoreForm::getregionsstatsform() const
{
    IBaseLayout *layout = GetNewChild();
    // Both a missing layout and the identifier -1 give nullptr without a lookup.
    QObject *object = layout && RegionStatsFormId != -1 ? layout->GetPlotById(RegionStatsFormId) : nullptr;
    if (!object)
        return nullptr;
    auto *table = dynamic_cast<TStats2DRegionsCoreForm *>(object);
    if (!table) {
        // The message names the class that was found: the form's own class name if it is one,
        // otherwise the name from Qt's meta object.
        const auto *form = dynamic_cast<const Tcoreform *>(object);
        throw Exception(QStringLiteral("Invalid Internal ID in getregionsstatsform.(%1)")
                            .arg(form ? form->ClassName() : QString::fromLatin1(object->metaObject()->className())));
    }
    return table;
}

TStats2DQuadsCoreForm *TPlot2dFcsCoreForm::getquadsstatsform() const
{
    IBaseLayout *layout = GetNewChild();
    QObject *object = layout && QuadStatsFormId != -1 ? layout->GetPlotById(QuadStatsFormId) : nullptr;
    if (!object)
        return nullptr;
    auto *table = dynamic_cast<TStats2DQuadsCoreForm *>(object);
    if (!table)
        throw Exception(QStringLiteral("Invalid Internal ID in getquadsstatsform"));
    return table;
}

void TPlot2dFcsCoreForm::SetRegionStatsForm(const TStats2DRegionsCoreForm *table)
{
    // nullptr removes the link; the table itself is not touched.
    RegionStatsFormId = table ? table->GetInternalID() : -1;
}

void TPlot2dFcsCoreForm::SetQuadStatsForm(const TStats2DQuadsCoreForm *table)
{
    QuadStatsFormId = table ? table->GetInternalID() : -1;
}

void TPlot2dFcsCoreForm::StatsFormClosed(const TStatsCoreForm &table)
{
    // The callback does not say which kind of table closed, so both links are compared.
    if (RegionStatsFormId == table.GetInternalID())
        RegionStatsFormId = -1;
    if (QuadStatsFormId == table.GetInternalID())
        QuadStatsFormId = -1;
}

// Stores the new identifier, binds the table of that kind and then refreshes both. Binding must
// come first, because UpdateLinkedStatsForms passes on data but does not set the plot, the gate
// manager or the closing callback.
void TPlot2dFcsCoreForm::RelinkStatsForm(uint8_t tableCode, int32_t tableId)
{
    SetStatsFormId(tableCode, tableId);
    if (tableCode == ct_stats2DRegion)
        if (TStats2DRegionsCoreForm *table = getregionsstatsform())
            BindRegionStatsForm(*table);
    if (tableCode == ct_stats2DQuads)
        if (TStats2DQuadsCoreForm *table = getquadsstatsform())
            BindQuadStatsForm(*table);
    UpdateLinkedStatsForms();
}

// Connects the region table to the layout, the plot and the gates. Unlike BindQuadStatsForm it
// neither redraws nor sets the zoom, so its callers have to call UpdateContents afterwards.
void TPlot2dFcsCoreForm::BindRegionStatsForm(TStats2DRegionsCoreForm &table)
{
    IBaseLayout *layout = GetNewChild();
    LinkToLayout(table, layout);
    table.SetForPlot(*this);
    table.OnHide = ForgetTableCallback<TPlot2dFcsCoreForm>(layout, GetInternalID());
    table.SetOverlays();
    // Without a gate manager the table keeps the gates it already had.
    if (tgatemanager *gates = GateManager())
        table.SetGates(gates->MyGateList);
}

void TPlot2dFcsCoreForm::BindQuadStatsForm(TStats2DQuadsCoreForm &table)
{
    IBaseLayout *layout = GetNewChild();
    LinkToLayout(table, layout);
    table.SetForPlot(*this);
    table.OnHide = ForgetTableCallback<TPlot2dFcsCoreForm>(layout, GetInternalID());
    table.SetOverlays();
    table.SetQuads();
    // Redraws the table itself, so a caller that has just bound a quadrant table needs no further
    // update.
    table.UpdateContents();
    if (layout)
        table.Setzoom(layout->GetZoom());
}

// Refreshes whichever of the two tables exist, with new overlays and new gates or quadrants. The
// links and options set at binding are left as they are. An identifier that belongs to another
// kind of object raises in the lookup.
void TPlot2dFcsCoreForm::UpdateLinkedStatsForms()
{
    if (TStats2DRegionsCoreForm *regions = getregionsstatsform()) {
        regions->SetOverlays();
        if (tgatemanager *gates = GateManager())
            regions->SetGates(gates->MyGateList);
        regions->UpdateContents();
    }
    if (TStats2DQuadsCoreForm *quads = getquadsstatsform()) {
        quads->SetOverlays();
        quads->SetQuads();
        quads->UpdateContents();
    }
}

void TPlot2dFcsCoreForm::RefreshLinkedStatsForms()
{
    IBaseLayout *layout = GetNewChild();
    if (!layout)
        return;
    QObject *regions = RegionStatsFormId != -1 ? layout->GetPlotById(RegionStatsFormId) : nullptr;
    QObject *quads = QuadStatsFormId != -1 ? layout->GetPlotById(QuadStatsFormId) : nullptr;
    // Both links are checked before either table is refreshed: a missing table passes, but one
    // object of the wrong type skips both, so the lookups below cannot raise for that reason.
    if ((!regions || dynamic_cast<TStats2DRegionsCoreForm *>(regions)) &&
        (!quads || dynamic_cast<TStats2DQuadsCoreForm *>(quads)))
        UpdateLinkedStatsForms();
}

// Takes ownership of the table and passes it to the host. Without a host the table is freed on
// return, which is why the two creators check for one first: they go on using a plain pointer to
// the table afterwards.
TOnSlideContainer *TPlot2dFcsCoreForm::CreateContainerForStatsForm(std::unique_ptr<TStatsCoreForm> table,
                                                                   TUndoableItem *undo)
{
    if (!AcceptedOpenUndo(undo))
        throw Exception(QStringLiteral("Invalid undo passed to TPlot2dFcsCoreForm.CreateContainerForStatsForm"));
    IStatsTableHost *host = TableHost(GetNewChild());
    if (!host)
        return nullptr;
    Deselect(GetContainer());
    return host->OpenStatsTableContainer(std::move(table), undo);
}

TOnSlideContainer *TPlot2dFcsCoreForm::CreateRegionStatsForm(TUndoableItem *undo)
{
    IBaseLayout *layout = GetNewChild();
    IStatsTableHost *host = TableHost(layout);
    // A plot has at most one linked region table; if it is already there, nothing is made and
    // nullptr is returned.
    if (getregionsstatsform() || !host || !layout->GetInternalIdManager())
        return nullptr;
    const TUserOptions &user = UserOptionsOf(*layout);
    auto table = std::make_unique<TStats2DRegionsCoreForm>();
    table->SetNewChild(layout);
    table->SetInternalID(layout->GetInternalIdManager()->NextID());
    table->SetStats2DOptions(user.twoDStatsOptions);
    BindRegionStatsForm(*table);
    table->SetBounds(host->DefaultPlacement(user.twoDStatsOptions.DefaultSize, {0, 0}));
    table->Setzoom(layout->GetZoom());
    // Starts from the user's display options, with automatic sizing taken from the 2D default
    // size.
    table->SetDisplayStatsOptions(NewTableDisplay(user, user.twoDStatsOptions.DefaultSize));
    TStats2DRegionsCoreForm *made = table.get();
    // Linked before the hand-over, so the plot already knows the table's identifier while the host
    // opens the container.
    SetRegionStatsForm(made);
    TOnSlideContainer *container = CreateContainerForStatsForm(std::move(table), undo);
    // Needed because BindRegionStatsForm fills in the data without redrawing.
    made->UpdateContents();
    return container;
}

TOnSlideContainer *TPlot2dFcsCoreForm::CreateQuadStatsForm(TUndoableItem *undo)
{
    IBaseLayout *layout = GetNewChild();
    IStatsTableHost *host = TableHost(layout);
    // As with the region table, an existing linked table means that nothing new is made.
    if (getquadsstatsform() || !host || !layout->GetInternalIdManager())
        return nullptr;
    const TUserOptions &user = UserOptionsOf(*layout);
    auto table = std::make_unique<TStats2DQuadsCoreForm>();
    table->SetNewChild(layout);
    table->SetInternalID(layout->GetInternalIdManager()->NextID());
    table->SetStats2DOptions(user.twoDStatsOptions);
    table->SetDisplayStatsOptions(NewTableDisplay(user, user.twoDStatsOptions.DefaultSize));
    table->SetBounds(host->DefaultPlacement(user.twoDStatsOptions.DefaultSize, {0, 0}));
    TStats2DQuadsCoreForm *made = table.get();
    SetQuadStatsForm(made);
    TOnSlideContainer *container = CreateContainerForStatsForm(std::move(table), undo);
    // Binding comes after the container is opened here, and it also supplies the zoom and the
    // redraw that the region creator asks for separately.
    BindQuadStatsForm(*made);
    return container;
}

namespace {

// The two commands' frame: one container-open item recorded on the layout for the table the
// creator makes; none when nothing was made.
template <class TCreate>
void OpenWithUndo(IBaseLayout *layout, TCreate create)
{
    // Without an undo manager the table is still opened, but the step cannot be undone.
    if (!layout || !layout->GetUndoManager()) {
        create(nullptr);
        return;
    }
    auto undo = std::make_unique<TundoContainerOpen>();
    // The creator merely borrows the item. It passes to the undo manager once a container exists;
    // if nullptr comes back, the item is freed at the end of this function.
    if (create(undo.get()))
        layout->GetUndoManager()->AddItem(std::move(undo));
}

} // namespace

void TPlot2dFcsCoreForm::mniGateStatsClick()
{
    OpenWithUndo(GetNewChild(), [this](TUndoableItem *undo) { return CreateRegionStatsForm(undo); });
}

void TPlot2dFcsCoreForm::mniQuadStatsClick()
{
    OpenWithUndo(GetNewChild(), [this](TUndoableItem *undo) { return CreateQuadStatsForm(undo); });
}
