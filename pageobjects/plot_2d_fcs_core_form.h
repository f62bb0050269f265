#pragma once

// The 2D plot: two parameters of one or more data files against each other as a dot, density,
// contour, colour-dot or surface plot, with the layout's gates that the user chose to show
// drawn over it. Class code 2 of the object streams.
//
// Each overlay bins the events of its file that pass its gate formula and its event window
// into an N x N matrix (N = restodisp). The rebuild (plot_2d_render.cpp) bins the overlays
// whose data changed and builds the series of the plot's kind; gates are drawn after the
// chart in chart pixels.
//
// Component stream: the 2D base's properties, then "plotOptionsFcs.", "plotOptionsFcs2D.",
// RegionStatsFormId, QuadStatsFormId, AllowQuadStatsMenu, AllowRegionStatsMenu; the extras
// after the base's: "showgates" (a stream integer count, then each gate number) and
// "QuadTextBoxes" (binary: Int32 2, Int32 count, count Int32 identifiers).

#include "batch/tracking/batch_track_plot.h"
#include "analysis/overlays/overlay_source_adapters.h"
#include "analysis/overlays/read_ahead.h"
#include "analysis/overlays/stats_sources.h"
#include "document/fcs_changeable.h"
#include "document/in_place_input.h"
#include "document/in_place_selection.h"
#include "document/page_object_roles.h"
#include "document/paste_roles.h"
#include "foundation/typed_lists.h"
#include "pageobjects/gate_edit_state.h"
#include "pageobjects/gate_region_holder.h"
#include "pageobjects/plot_2d_core_form.h"
#include "pageobjects/plot_2d_format_dialog.h"
#include "pageobjects/plot_text_box.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "document/popup_menu_model.h"
#include "pageobjects/quad_edit_state.h"

#include <QList>
#include <random>

class Tdotinfo;
class IEditCompFrom2DDialog;
class TUndoFormatFCS2DChange;
class TOnSlideContainer;
class TStats2DQuadsCoreForm;
class TStats2DRegionsCoreForm;
class TStatsCoreForm;
class Tgate;
class ILayoutWithFcsFiles;
class TChannelCalibrationColl;
class tCompensationManager;
class tgatemanager;
class tQuadChangedMsg;
namespace chart {
class TChartAxis;
}

// The display values of a version-1 2D plot window, as the version-1 layout reader hands them
// over (its reader fills them; their meaning is the window's).
struct TDotPlotFormValues
{
    bool pshowmaxcells = true;
    int32_t pbegcell = 1, pendcell = 2000;
    bool pquadshow = false;
    int32_t prestodisp = 256;
    int32_t pquadptx = 512, pquadpty = 512; // quadrant centre in 1024 channels
    int32_t pdottype = 0;                   // 0 dot, 1 density, 2 contour, 3 colour dot
    bool pshowxgrid = false, pshowygrid = false;
    int32_t pxscale = 0, pyscale = 0; // 0 linear, 1 four decades, other three decades
    bool pshowxlabel = true, pshowylabel = true, pshowtitle = true;
    QString pmantitle, pmanxlabel, pmanylabel;
    bool gateShown[10] = {}; // gates 1 to 10
    TFont plabelfont, ptickfont;
    TColor pbackgroundcolor = 0xFFFFFF;
    TColor pplotlineclr = 0;
    int32_t pxparm = 1, pyparm = 2;
    QString pgatestr;
};

class TPlot2dFcsCoreForm : public Tplot2dcoreform,
                           public IHasPlotOptionsFcs,
                           public I2DPlotSetup,
                           public I2DPlotGateUse,
                           public IHasStatsForms,
                           public IHasQuads,
                           public IFcsChangeable,
                           public IStats2DPlot,
                           public I2DOverlayPlot,
                           public IReadsAhead,
                           public IInPlaceInput,
                           public IBatchTrackPlot,
                           public I2DPlotPasteTarget,
                           public IPopupMenuSource,
                           public IInPlaceSelection
{
    Q_OBJECT

public:

    // IBatchTrackPlot (plot_batch_track.cpp)
    TPlotKind BatchPlotKind() const override;
    int BatchOverlayCount() const override;
    QString BatchOverlayKeyword(int overlay, const QString &keyword) const override;
    QString BatchOverlayFileName(int overlay) const override;
    bool BatchHasMarker(int32_t number) const override;
    bool BatchShowsGate(int32_t number) const override;
    bool BatchQuadrantsVisible() const override;
    QString BatchIdentifierText() const override;
    QPicture BatchCurrentPicture() override;
    TPlot2dFcsCoreForm();
    ~TPlot2dFcsCoreForm() override;

    // Published. Change them through their setters.
    TPlotOptionsFcs plotOptionsFcs;
    TPlotOptionsFcs2D plotOptionsFcs2D;
    int32_t RegionStatsFormId = -1;
    int32_t QuadStatsFormId = -1;
    bool AllowQuadStatsMenu = true;
    bool AllowRegionStatsMenu = true;

    QString ClassName() const override { return QStringLiteral("TPlot2dFcsCoreForm"); }
    QString GetObjectTypeName() const override { return QStringLiteral("2D Plot"); }
    // "<id> - 2D Plot - <file> (<x title> vs. <y title>)"; the identifier alone without a file.
    QString GetIdentifierText() const override;

    // --- options ---
    void SetplotOptionsFcs(const TPlotOptionsFcs &options) override;
    TPlotOptionsFcs &GetplotOptionsFcs() override { return plotOptionsFcs; }
    // Copies the record and applies its resolution and event window.
    void SetplotOptionsFcs2D(const TPlotOptionsFcs2D &options) override;
    // The resolution also goes into plotOptionsFcs2D.
    void Setrestodisp(int32_t value) override;
    // Which events every overlay shows; with store also into plotOptionsFcs2D.
    void SetCellWindow(tshowdots kind, int32_t fromCell, int32_t toCell, bool store);
    // The data options' scale of axis 0 (x) or 1 (y) changed.
    void SetOverlayScale(int axis, Tscale scale);
    void SetTwoDType(T2dtype kind) override;
    T2dtype GetTwoDType() const override { return plotOptionsFcs2D.TwoDType; }

    // --- overlays ---
    // The base's addoverlay, then the plot's event window, scales and compensation.
    void AddOverlay(std::unique_ptr<T2DFcsOverlay> overlay, bool &changed, TUndoableItem *undo) override;
    // A data overlay for the record's file ("Could not load <name>" when it cannot be
    // opened), parameters and gate formula, in the colour after the last overlay's.
    bool AddOverlayFromInfo(const Tdotinfo &info, TUndoableItem *undo);
    void deleteoverlay(int index) override;
    T2DFcsOverlay *GetFirstOverlay() const;
    T2DFcsOverlay *FirstFcsOverlay() const { return Overlays().FindFirstFcsOverlay(); }

    // --- I2DOverlayPlot ---
    int GetOverlayCount() const override { return OverlayCount(); }
    T2DFcsOverlay *GetOverlay(int index) override;
    void RedrawPlot() override { UpdateContents(); }

    // --- gates ---
    // A gate number used by an overlay's formula or shown on the plot (markDirty: the
    // overlays using one are marked for binning again).
    bool UsesAnyGate(const tintlist &gateNumbers, bool markDirty) override;
    // A gate the gate manager no longer has leaves the shown gates (with a
    // TUndoShowGateChange); otherwise the colour-dot display is recomputed.
    void ApplyGateChange(int32_t number, TUndoableItem *undo) override;
    void SetOverlayGateFormula(int overlayIndex, const QString &formula) override;
    const tintlist &ShownGates() const { return m_shownGates; }
    void ShowGate(int32_t number) override;
    // undo: nullptr, a compound (a TUndoShowGateChange is added) or a TUndoShowGateChange;
    // anything else raises "Invalid undo passed to ToggleGate".
    void HideGate(int32_t number, TUndoableItem *undo);
    void ToggleGate(int32_t number, TUndoableItem *undo);
    // The gate's points in bins of this plot (closing point included for polygons), empty
    // when the gate cannot be shown on the plot's parameters.
    QVector<QPoint> GateToBinPoints(const Tgate &gate) const;
    // The same in chart pixels of the last layout.
    QVector<QPoint> GateToScreenPoints(const Tgate &gate) const;
    const tGateRegionHolderList &RegionHolders() const { return m_holders; }

    void SetCompensationManager(tCompensationManager *manager) override;
    tCompensationManager *CompensationManager() const { return m_compManager; }
    // The layout's calibrations for each logarithmic axis when the plot shows calibrated
    // axes and its first overlay has a file; nullptr otherwise.
    void GetCalibrations(TChannelCalibrationColl *&x, TChannelCalibrationColl *&y) const;

    // --- colour-dot display ---
    bool ColorDotRecompute() const { return m_recomputeColorDot; }
    void SetColorDotRecompute() override { m_recomputeColorDot = true; }

    // ---- what the layout's creators and gate changes ask (page_object_roles.h) ----------
    void SetplotOptionsBasic(const TPlotOptionsBasic &options) override { Tplot2dcoreform::SetplotOptionsBasic(options); }
    void SetParamLabels(TParamLabelSetList *labelSets) override { Tplot2dcoreform::SetParamLabels(labelSets); }
    // Also the handler told after the quadrant changed (it broadcasts the change).
    void SetPlotHandlers(const TPlotHandlers &handlers) override
    {
        SetOverlayHandlers(handlers.OverlayChange, handlers.OverlayChange2);
        m_quadChange = handlers.QuadChange;
    }
    bool HasRegionStatsForm() const override { return RegionStatsFormId != -1; }
    // 8 the region table, 9 the quadrant table.
    int32_t GetStatsFormId(uint8_t tableCode) const override;
    void SetStatsFormId(uint8_t tableCode, int32_t tableId) override;
    void RelinkStatsForm(uint8_t tableCode, int32_t tableId) override;

    // --- the linked statistics tables (plot_stats_links.cpp) ---
    // The tables RegionStatsFormId and QuadStatsFormId name (nullptr for none or without a
    // layout); an object of another kind raises "Invalid Internal ID in
    // getregionsstatsform.(<class>)" or "Invalid Internal ID in getquadsstatsform".
    TStats2DRegionsCoreForm *getregionsstatsform() const;
    TStats2DQuadsCoreForm *getquadsstatsform() const;
    // Store the table's identifier, -1 for nullptr.
    void SetRegionStatsForm(const TStats2DRegionsCoreForm *table);
    void SetQuadStatsForm(const TStats2DQuadsCoreForm *table);
    // The closing callback of both tables: forgets whichever link names the table.
    void StatsFormClosed(const TStatsCoreForm &table);
    // The linked tables get the overlays and the gates (the region table) or the quadrant
    // (the quadrant table) again and rebuild.
    void UpdateLinkedStatsForms();
    // After a rebuild: UpdateLinkedStatsForms, unless an identifier names another kind of
    // object (a damaged layout), for painting must not fail.
    void RefreshLinkedStatsForms();
    // "Region statistics": a new region table with a TundoContainerOpen recorded on the
    // layout. Nothing when one is linked or without a layout.
    void mniGateStatsClick();
    // A new region table of the user's 2D and display statistics options, linked, in a new
    // container (CreateContainerForStatsForm). Nothing when a region table is linked.
    TOnSlideContainer *CreateRegionStatsForm(TUndoableItem *undo);
    void BindRegionStatsForm(TStats2DRegionsCoreForm &table);
    // "Quadrant statistics": the same for the quadrant table.
    void mniQuadStatsClick();
    TOnSlideContainer *CreateQuadStatsForm(TUndoableItem *undo);
    void BindQuadStatsForm(TStats2DQuadsCoreForm &table);
    // The table in a new selected container on the current page in front of the others, the
    // plot's own deselected. undo: nullptr, a TundoContainerOpen or a TundoCollection (which
    // gets one); anything else raises "Invalid undo passed to
    // TPlot2dFcsCoreForm.CreateContainerForStatsForm".
    TOnSlideContainer *CreateContainerForStatsForm(std::unique_ptr<TStatsCoreForm> table, TUndoableItem *undo);

    Tquad *GetQuads() override { return &plotOptionsFcs2D.Quads; }
    int32_t GetQuadLinkTo() const override { return plotOptionsFcs2D.Quads.LinkTo; }
    // The generator of the one-half overwrite of cells that two colours reach.
    void SetRandomSeed(uint32_t seed) { m_random.seed(seed); }

    // --- files ---
    bool UsesFcsFile(const Tfcs *fcs) const override;
    void CollectFcsFiles(QStringList &list, int scope) override;
    bool ContaineeHide(bool ask, TundoCollection *undo) override;

    // --- IFcsChangeable ---
    Tfcs *GetFirstFcs() const override;
    bool HasNextFiles(const QStringList &fileList, int step, bool allSlots) const override;
    bool HasPrevFiles(const QStringList &fileList, int step, bool allSlots) const override;
    // Raises "TPlot2DFcsCoreForm.getFcs was called with an invalid overlayNum".
    Tfcs *getFcs(int overlayNum) const override;
    // changeOnOverlay -1 changes every overlay (skipping those that already show the file).
    // A file that cannot be opened changes nothing and gives false.
    bool changemyfcs(const QString &fileName, int changeOnOverlay, TundoCollection *undo) override;
    bool ChangeFcsByID(int32_t fcsID, int changeOnOverlay, TundoCollection *undo) override;
    int32_t GetFcsCount() const override { return OverlayCount(); }
    // changemyfcs with any undo argument (a TUndo2DFcsChange to fill, too); raises "Invalid
    // undoItem type passed to TPlot2DFcsCoreForm.changemyfcs" for other classes and
    // "UndoCollection required when changing more than one overlay on 2D Plot" for a single
    // item with -1.
    bool ChangeOverlayFile(const QString &fileName, int changeOnOverlay, TUndoableItem *undo);

    void UpdateContents() override { Tplot2dcoreform::UpdateContents(); }
    void BeginUpdate() override { Tplot2dcoreform::BeginUpdate(); }
    void EndUpdate() override { Tplot2dcoreform::EndUpdate(); }

    void OnBroadcastMsg(tBroadcastMsg &message) override;
    void AfterLoading(bool pasted) override;
    // From another 2D plot, or from a version-1 plot window's values (AssignLegacy).
    // Anything else raises "Invalid type passed to TPlot2DFcsCoreform.assign".
    void assign(const QObject &source) override;
    void AssignLegacy(const TDotPlotFormValues &values);

    void RebuildContents() override;
    // The overlays the next rebuild bins again are read ahead.
    bool PrepareReadAhead(TReadAheadBatch &batch) override;
    void ReadAhead() override;
    void DiscardReadAhead() override;

    // --- IStats2DPlot ---
    int32_t StatsPlotId() const override { return GetInternalID(); }
    int StatsOverlayCount() const override { return OverlayCount(); }
    int StatsOverlayIndexOfId(int32_t overlayId) override;
    QString StatsDisplayFileName(const Tfcs &file) override;
    IStatsFcsOverlay *StatsOverlay(int index) override { return GetOverlay(index); }
    Tquad *StatsQuads() override { return &plotOptionsFcs2D.Quads; }
    void StatsCalibrations(TChannelCalibrationColl *&x, TChannelCalibrationColl *&y) override { GetCalibrations(x, y); }

    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;

    // --- drawing and editing gates with the mouse (plot_2d_gate_mouse.cpp) ---------------
    // Positions are chart pixels. The active tool is the layout's tool when it reports one,
    // else the plot's own.
    void ContaineeMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                            int y) override;
    void ContaineeMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                          int y) override;
    void ContaineeMouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    void PaintInPlaceFeedback(QPainter &painter) override;
    Qt::CursorShape ContaineeCursor() const override { return m_edit.Cursor; }
    void ContaineeKeyDown(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *undo) override;
    // undo: nullptr (the handler records its own collection when it holds items) or a
    // TundoCollection; anything else raises "Invalid undo passed to myOnKeyEvent".
    void myOnKeyEvent(uint16_t key, Qt::KeyboardModifiers shift, TUndoableItem *undo);
    const TGateEditState &EditState() const { return m_edit; }
    int32_t SelectedGateNumber() const { return m_edit.SelectedNumber; }
    void SelectGate(int32_t number);
    void mniCreateRectGateClick() { m_edit.OwnTool = gt_rectangle; }
    void mniCreateEllipseGateClick() { m_edit.OwnTool = gt_ellipse; }
    void mniCreatePolygonGateClick() { m_edit.OwnTool = gt_polygon; }
    void mniCreateFreeformGateClick() { m_edit.OwnTool = gt_freeform; }
    // "Create Gate": Rectangle, Ellipse, Polygon, Freeform.
    TPopupMenu CreateGateMenu();
    // "Show gates": Select all, Deselect all, a separator, then one checked entry per gate of
    // the layout, or "<No gates defined>" with the first two disabled.
    TPopupMenu ShowGatesMenu();
    void GateChecked(int32_t number);
    void mniShowGatesSelAllClick() { ShowAllGates(true); }
    void mniShowGatesDeselAllClick() { ShowAllGates(false); }
    // A polygon (kind 4) or freeform gate (kind 5) from the points drawn so far.
    void CreateDrawnGate(tgatetype kind, TundoCollection *undo);
    void NotifyToolDone(QObject *sender, int kind);
    // Yes deletes the gate from the layout, No hides it on this plot, Cancel keeps it.
    void ConfirmDeleteGate(int32_t number, TundoCollection *undo);
    // --- boxes bound to the plot (plot_2d_labels.cpp) -----------------------------------
    // A hidden-then-shown box "R<Region:" + n + ":Number:Region Color>" centred on the gate,
    // its first character in the gate's colour. Nothing while no box maker is registered.
    void CreateRegionLabel(int32_t number);
    // Shows or hides the boxes that label region `number`.
    void setTextBoxVisForGate(int32_t number, bool visible);
    // Deletes the boxes that label region `number`.
    void DeleteRegion(int32_t number, TUndoableItem *undo);
    // The four statistic boxes of the quarters (UL, UR, LL, LR), unless ShowQuadStat is
    // s2d_none or there is no data overlay.
    void CreateQuadTextBoxes(bool visible);
    void EnsureQuadTextBoxes();
    // After the plot was made: the quadrant boxes it should show.
    void AfterCreate() { EnsureQuadTextBoxes(); }
    void ShowQuadTextBoxes(bool visible);
    const std::vector<std::unique_ptr<IPlotTextBox>> &RegionLabels() const { return m_regionLabels; }
    const std::vector<std::unique_ptr<IPlotTextBox>> &QuadTextBoxes() const { return m_quadBoxes; }
    // The layout deleted the gate.
    void RemoveGateFromPlot(int32_t number, TUndoableItem *undo);
    void deleteSelectedObjects(TundoCollection *undo) override;
    QString GetSelectedObjectsText() const override;
    void GetSelectedObjects(TSelectedObjects &list) override;
    void SelectAllObjects() override;
    // Leaving in-place editing: the selected gate or cross is deselected.
    void RefreshView() override;


    // --- the quadrant cross (plot_2d_quadrants.cpp) ---------------------------------------
    // Shows or hides the cross with an undo item "Make Quads Visible" / "Make Quads Invisible".
    void mniShowQuadrantsClick();
    // undo: nullptr or a TundoCollection (gets a tUndoQuadVisibleChange); anything else raises
    // "Invalid undo passed to setQuadsVisibleChanged".
    void setQuadsVisibleChanged(bool visible, TUndoableItem *undo);
    // The plot takes a copy of the cross; a link that would lead back to this plot is dropped.
    // undo: nullptr or a TundoCollection (gets a TUndoQuadChange).
    void SetQuads(const Tquad &quad, bool visible, TUndoableItem *undo) override;
    // Regions linked to the quarters follow the cross; the layout hears of the change.
    void UpdateQuadRegionLinks();
    // Quarter `quarter` (0..7) as polygon region `number` (-1: the first free one).
    void convertQuadToRegion(int32_t number, int quarter, TUndoableItem *undo, bool link, bool message);
    void ConvertQuadMenu(int quarter, bool link);
    // "Convert Quads To Regions": per quarter "Convert" and "Convert and Link".
    TPopupMenu ConvertQuadsMenu();
    void ClearQuadSelection();
    bool QuadSelected() const { return m_quad.Selected; }
    const TQuadEditState &QuadEditState() const { return m_quad; }

    // --- the commands: pop-up menu, keys, parameters, compensation (plot_2d_popup.cpp,
    // plot_2d_commands.cpp) ------------------------------------------------------------------
    bool GetPopupMenu() const override { return true; }
    // The menu as the plot stands now: every entry's state is worked out when it opens.
    TPopupMenu PopupMenu() override;
    // "Compensation": "Create New", then a separator and one entry per overlay whose
    // compensation exists (captioned with its description), the separator shown only then.
    TPopupMenu CompensationMenu();
    // "Copy 2D Plot Data": "Overlay 1", "Overlay 2", ... one per overlay.
    TPopupMenu CopyDataMenu();
    // The matrix of the overlay at that position as tab-separated text on the clipboard.
    void CopyDataOverlayClick(int overlay);
    // "Maximize" / "Restore" of the plot's container, recorded as one move-resize step.
    void mniMaximizeClick();
    void mniRestoreClick();
    // "Set As Default": the plot's basic and 2D options become the user's defaults, with a
    // "Options change" step; the stored quadrant follows no other plot.
    void mniSetAsDefaultClick();
    // The chart's double-click: the format dialog, unless the cross is selected.
    void ContaineeDblClick() override
    {
        if (!EditSelectedPlacedTextBox())
            tchPlotChartDblClick();
    }
    void tchPlotChartDblClick();
    // "Add Overlay" (colour-dot plots): the "Open 2D Plots" dialog for this plot; its files
    // become overlays as one "Add overlay" step. False when the dialog is missing or cancelled.
    bool mniAddOverlayClick();
    // Placed text boxes (plot_2d_text_boxes.cpp). createTextBox: a new 2D plot text box in
    // rect (see Tplotcoreform::PlaceTextBox); undo nullptr, a tUndoInsertControlOnPlot or a
    // TundoCollection, else "Invalid undo passed to tplot2dfcscoreform.createTextBox".
    TImageCoreObject *createTextBox(const TRect &rect, bool select, TUndoableItem *undo);
    // A pasted container holding a 2D plot text box (else "Invalid ImageCoreObject passed to
    // tplot1dfcscoreform.addTextBox"): a copy at its bounds, shown and selected. The given
    // container stays the caller's.
    TImageCoreObject *addTextBox(TImageCoreObject &control, TUndoableItem *undo);
    uint8_t PastedTextBoxCode() const override { return ct_Plot2DFcsRichCoreForm; }
    TImageCoreObject *PasteTextBox(TImageCoreObject &container, TUndoableItem *undo) override
    {
        return addTextBox(container, undo);
    }
    // "Add Text Box": a selected box at (0, 0, 20, 20), recorded as one step.
    void mniAddTextClick();
    TImageCoreObject *CreatePlacedTextBox(const TRect &rect, bool select, TUndoableItem *undo) override
    {
        return createTextBox(rect, select, undo);
    }
    // New x and y parameters (-1 keeps one) for every data overlay; the first overlay with a
    // loaded file gives a changed axis its scale from its file's $PnE. With undo (a
    // collection) the options and each changed overlay are recorded. True when any changed.
    bool ChangePlotParameters(int32_t x, int32_t y, TundoCollection *undo);

    // The parameter pick list opened by a press on an axis title (chart pixels).
    struct TParameterPickList
    {
        bool Visible = false;
        int Axis = 0; // 1 the bottom (x) axis, 2 the left (y) axis
        QStringList Items;
        TRect Bounds;
        int ItemHeight = 13;
        int Hot = -1; // the entry under the mouse
        int ItemAt(const QPoint &p) const;
    };
    const TParameterPickList &ParameterPickList() const { return m_pickList; }
    // Opens the list for axis 1 or 2 at the press point; false without a loaded data file.
    bool OpenParameterList(int axis, const QPoint &p);
    // Released over the list: its entry becomes the axis's parameter ("Parameter Change").
    // The list hides in every case.
    void lstParmsMouseUp(const QPoint &p);

    // "Create New" of "Compensation": a new compensation from the dialog, "Create new
    // compensation" recorded, then edited (EditCompensation).
    bool CreateNew1Click();
    // Edits the two terms of the plot's parameters in compensation `id`, previewed live on a
    // working copy of the layout's compensations; OK records "Compensation Change".
    void EditCompensation(int32_t id);
    void FillCompensationDialog(IEditCompFrom2DDialog &dialog);
    void ApplyCompensationEdit(const IEditCompFrom2DDialog &dialog);
    void ResetCompensationEdit(IEditCompFrom2DDialog &dialog);
    bool EditingCompensation() const { return m_compWorking != nullptr; }
    // --- the format dialog (plot_2d_format.cpp) -------------------------------------------
    // Installed by the windows at start-up; without one "Format" is not offered.
    static void SetFormatDialogFactory(TFcs2DFormatDialogFactory factory);
    static bool CanFormat();
    // "Format": refused while a gate or the cross is being edited; otherwise the dialog over
    // a working copy of the plot, with preview and restore, and on OK one undo item
    // "Format 2D Plot".
    void Format1Click();
    // The dialog's copies from the working copy (the plot before the dialog), its sizes, the
    // plots whose cross this one may follow and the regions linked to each quarter.
    void FillFormatDialog(IFcs2DFormatDialog &dialog);
    // The dialog's Preview: the plot shows the dialog's copies.
    void ApplyFormatPreview(IFcs2DFormatDialog &dialog);
    // The dialog's Restore: the dialog is filled again and a preview taken back.
    void ResetFormatPreview(IFcs2DFormatDialog &dialog);
    // The other 2D plots of the layout's pages whose chain of quadrant links does not lead
    // back to this plot, each with its picture, identifier and identifying text.
    std::unique_ptr<tQuadLinkColl> QuadLinkChoices();
    // "quarter=gate" for the quarters 0 … 7: the first region linked to the quarter, or -1.
    QStringList QuarterRegionLinks() const;

protected:
    std::unique_ptr<Tplotcoreform> CreateBlank() const override { return std::make_unique<TPlot2dFcsCoreForm>(); }
    void ClearStreamedContent() override;
    void PrepareUpdate() override;
    int GetDragAction() const override;
    void ApplyDroppedFiles(const QStringList &names, int action, TundoCollection *undo) override;
    void BeforeDrawSeries(QPainter &painter) override;
    void AfterDraw(QPainter &painter) override;
    void PaintTextBoxes(QPainter &painter) override;

private:
    struct TLegendEntry
    {
        QString title;
        TColor color = 0;
    };

    void BindOverlay(T2DFcsOverlay &overlay);
    IOverlayFcsSource *FcsSource();
    ILayoutWithFcsFiles *Files() const;
    tgatemanager *GateManager() const;
    QString ParameterTitle(const T2DFcsOverlay &overlay, int32_t parameter) const;
    bool ChangeOne(T2DFcsOverlay &overlay, int index, const QString &fileName, TUndoableItem *undo);
    QList<const TFcsOverlaySide *> SteppedOverlays(bool allSlots) const;

    // plot_2d_render.cpp
    void InstallChartHooks();
    bool RecalculateOverlays();
    void SetTitles();
    chart::TChartAxis &VerticalDataAxis();
    void SetValueAxes();
    void SetAxisRanges();
    void SetAxisTitles();
    QString SeriesTitle(const T2DFcsOverlay &overlay) const;
    void BuildSeries();
    void BuildDotSeries(const T2DFcsOverlay &overlay);
    void BuildDensitySeries(const T2DFcsOverlay &overlay);
    void BuildContourSeries(const T2DFcsOverlay &overlay);
    void BuildSurfaceSeries(const T2DFcsOverlay &overlay);
    void BuildColorDotSeries();
    void RecomputeColorDot();
    void ColorDotByOverlays();
    void ColorDotByGates(const T2DFcsOverlay &overlay);
    void PaintCell(int cell, TColor color);
    void AddLegendSeries(const QString &title, TColor color);
    void SizePointSeries();
    void AxisLabel(const chart::TChartAxis &axis, double value, QString &text) const;
    void DrawGate(QPainter &painter, const Tgate &gate);

    // plot_2d_gate_mouse.cpp
    tgatetype ActiveTool() const;
    void EnsureHolders();
    QPoint ToGateSpace(const QPoint &pixel) const;
    bool AxisIsLog(int axis) const;
    void GateParameters(int32_t &x, int32_t &y) const;
    void RepaintPicture();
    bool PressWhileIdle(QObject *sender, const QPoint &p);
    bool PressOnSelection(const QPoint &p);
    void PressWhileDrawing(const QPoint &p);
    void HoverSelectedGate(const QPoint &p);
    void DragSelectedGate(const QPoint &p);
    void FinishEdit();
    void FinishRectangleOrEllipse(QObject *sender);
    void DeselectGate();
    void AbandonDrawing(QObject *sender);
    void ShowAllGates(bool show);
    void GatesChangedOnPlot(int32_t number);

    TGateEditState m_edit;
    // plot_2d_quadrants.cpp
    void DrawQuads(QPainter &painter);
    void ReapplyQuads();
    void PlaceQuad(QObject *sender, const QPoint &p);
    bool PressOnQuad(const QPoint &p, bool &handled);
    void HoverQuad(const QPoint &p);
    void BeginQuadDrag(const QPoint &p);
    std::array<QPoint, 5> DragQuadPoints(const QPoint &p) const;
    void FinishQuadDrag(const QPoint &p);
    void DrawQuadOutline(QPainter &painter, const std::array<QPoint, 5> &points) const;
    void QuadChangedMessage(tQuadChangedMsg &message);
    bool QuadAxisRebinned(int axis) const;

    TQuadEditState m_quad;
    // plot_2d_commands.cpp
    bool CommandKey(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *collection);
    bool PressOnAxisTitle(const QPoint &p);
    bool ParameterListMouseUp(const QPoint &p);
    void PaintParameterList(QPainter &painter) const;
    void OpenFormat();
    TParameterPickList m_pickList;
    bool m_inDblClick = false;
    bool m_dblClickOpenedFormat = false;
    std::unique_ptr<tCompensationManager> m_compWorking;
    int32_t m_compEditId = -1;
    bool m_compChanged = false;
    void UseCompensationManager(tCompensationManager *manager);
    // plot_2d_format.cpp
    // The dialog's overlays into the plot's, matched by tag: a plot overlay whose tag the
    // dialog no longer has is removed (snapshot given: its copy there is tagged -1, and the
    // layout is asked about its file first).
    void TakeDialogOverlays(IFcs2DFormatDialog &dialog, t2doverlaylist *snapshot, TUndoFormatFCS2DChange *item);
    void TakeDialogContainerOptions(IFcs2DFormatDialog &dialog);
    void RestoreFromFormatCopy();
    void RestoreOverlayIdsBeforeFormat();
    void RebindOverlay(T2Doverlay &overlay);
    void RestoreContainerOptionsBeforeFormat();
    void RelinkQuarters(IFcs2DFormatDialog &dialog, TUndoableItem *undo);
    // While the format dialog is open: the plot before it (never shown nor rebuilt), its
    // container's options, the overlays' tags, the number of quadrant boxes, and whether a
    // preview changed the plot.
    std::unique_ptr<TPlot2dFcsCoreForm> m_formatCopy;
    std::unique_ptr<TContainerOptions> m_formatContainer;
    QList<int32_t> m_formatTags, m_formatIds;
    size_t m_formatQuadBoxes = 0;
    bool m_formatApplied = false;

    std::vector<std::unique_ptr<IPlotTextBox>> m_regionLabels;
    std::vector<std::unique_ptr<IPlotTextBox>> m_quadBoxes;
    TQuadChangeHandler m_quadChange;
    std::unique_ptr<IStreamPersistent> m_fcsOptionsStream;
    std::unique_ptr<IStreamPersistent> m_fcs2DOptionsStream;
    tintlist m_shownGates;
    QList<int32_t> m_quadTextBoxes;
    tshowdots m_cellKind = sdMan;
    int32_t m_fromCell = 0, m_toCell = 0;
    // Colour-dot display: a colour and an occupied flag per cell, kept between rebuilds.
    std::vector<TColor> m_colorGrid;
    std::vector<uint8_t> m_occupied;
    std::vector<TLegendEntry> m_colorDotLegend;
    bool m_recomputeColorDot = false;
    std::mt19937 m_random{20240611u};
    tGateRegionHolderList m_holders;
    tCompensationManager *m_compManager = nullptr;
    std::unique_ptr<TCompensationManagerOverlaySource> m_compSource;
    std::unique_ptr<TFcsManagerOverlaySource> m_fcsSource;
    const TfcsManager *m_fcsSourceManager = nullptr;
};

// The settings a new 2D plot of a kind starts with, after the user's default options: the
// resolution (dot and colour dot 256, density 128, contour 64, surface 32), the event window
// (the user's for dot, colour dot and density; all events, cells 1 to 2000, for contour and
// surface), contour smoothing 2 and the surface's 3D view. A kind above 4 keeps the window
// sdMan 1 to 2000 and gets no resolution.
void ApplyTwoDKindDefaults(TPlot2dFcsCoreForm &plot, uint8_t kind, const TUserOptions *userOptions);
