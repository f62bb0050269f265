#pragma once

// The histogram plot: one parameter of one or more data files, each through its gate formula,
// drawn as lines or filled areas with decade or linear tick labels, keyword titles and a
// legend. Class code 3 of the object streams.
//
// The overlays bin their events (Populate); the plot chooses the normalisation reference,
// decides which overlays are binned again, and builds the chart series at every rebuild
// (plot_1d_chart.cpp). Files are reached only through the layout: its data-file manager for
// the overlays' identifiers, ILayoutWithFcsFiles to open and close files.
//
// Component stream: the 1D base's properties, then "plotOptionsFcs.", "plotOptionsFcs1D.",
// the marker collection MarkerList and statsFormID; the 1D base's extras.

#include "analysis/overlays/histogram_tool_plot.h"
#include "batch/tracking/batch_track_plot.h"
#include "analysis/gates/marker.h"
#include "analysis/overlays/overlay_source_adapters.h"
#include "analysis/overlays/read_ahead.h"
#include "analysis/overlays/stats_sources.h"
#include "document/fcs_changeable.h"
#include "document/in_place_input.h"
#include "document/page_object_roles.h"
#include "document/paste_roles.h"
#include "document/popup_menu_model.h"
#include "pageobjects/marker_edit_state.h"
#include "pageobjects/plot_1d_core_form.h"
#include "pageobjects/plot_1d_dialogs.h"
#include "pageobjects/plot_text_box.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"

#include <QRect>

class IHistFormatDialog;
class ILayoutWithFcsFiles;
class TChannelCalibrationColl;
class Thistinfo;
class TOnSlideContainer;
class TStats1DCoreForm;
class TStatsCoreForm;
class tCompensationManager;
class tintlist;
class tMyFastLineSeries;
namespace chart {
class TChartAxis;
class TChartSeries;
}

class TPlot1DFcsCoreForm : public TPlot1DCoreForm,
                           public IHasPlotOptionsFcs,
                           public I1DPlotSetup,
                           public I1DPlotGateList,
                           public IHasStatsForms,
                           public IFcsChangeable,
                           public IStats1DPlot,
                           public IReadsAhead,
                           public IInPlaceInput,
                           public IBatchTrackPlot,
                           public I1DPlotPasteTarget,
                           public IHistogramToolPlot,
                           public IPopupMenuSource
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
    // Placed text boxes (plot_1d_text_boxes.cpp). createTextBox: a new histogram text box in
    // rect (see Tplotcoreform::PlaceTextBox); undo nullptr, a tUndoInsertControlOnPlot or a
    // TundoCollection, else "Invalid Undo passed to tplot1dfcscoreform.createTextBox".
    TImageCoreObject *createTextBox(const TRect &rect, bool select, TUndoableItem *undo);
    // A pasted container holding a histogram text box (else "Invalid ImageCoreObject passed
    // to tplot1dfcscoreform.addTextBox"): a copy at its bounds, shown, selected, refreshed.
    // The given container stays the caller's.
    TImageCoreObject *AddTextBox(TImageCoreObject &control, TUndoableItem *undo);
    uint8_t PastedTextBoxCode() const override { return ct_Plot1DFcsRichCoreForm; }
    TImageCoreObject *PasteTextBox(TImageCoreObject &container, TUndoableItem *undo) override
    {
        return AddTextBox(container, undo);
    }
    // "Add Text Box": a selected box at (0, 0, 20, 20), recorded as one step.
    void mniAddTextBoxClick();
    TImageCoreObject *CreatePlacedTextBox(const TRect &rect, bool select, TUndoableItem *undo) override
    {
        return createTextBox(rect, select, undo);
    }
    // IHistogramToolPlot (plot_1d_hist_tools.cpp)
    QPicture HistogramPicture() override;
    void AddOvertonOverlayWithUndo(std::unique_ptr<T1DOvertonOverlay> overlay) override;
    TPlot1DFcsCoreForm();
    ~TPlot1DFcsCoreForm() override;

    // Published. Change them through their setters.
    TPlotOptionsFcs plotOptionsFcs;
    TPlotOptionsFcs1D plotOptionsFcs1D;
    tmarkerV2Collection MarkerList;
    // Internal identifier of the linked 1D statistics table; -1 for none.
    int32_t statsFormID = -1;

    QString ClassName() const override { return QStringLiteral("TPlot1DFcsCoreForm"); }
    QString GetObjectTypeName() const override { return QStringLiteral("1D Plot"); }
    // "<id> - Histogram - <file>(<parameter title>)".
    QString GetIdentifierText() const override;

    // Copies the record; every data overlay then follows its x scale.
    void SetplotOptionsFcs(const TPlotOptionsFcs &options) override;
    TPlotOptionsFcs &GetplotOptionsFcs() override { return plotOptionsFcs; }
    // Copies the record. A different resolution becomes the file's $PnR (automatic; 1024
    // without a data overlay; unchanged while its file is not loaded) or the record's own
    // (manual). Every overlay takes the normalisation.
    void SetplotOptionsFcs1D(const TPlotOptionsFcs1D &options) override;
    // The x scale (change kind 0) of the data options changed.
    void PlotOptionsFcsChanged(int kind, Tscale value);
    // The resolution also goes into plotOptionsFcs1D.
    void Setrestodisp(int32_t value) override;

    // The first data-file overlay in list order; titles, ranges, labels and the resolution
    // come from it and its file.
    T1DFcsOverlay *FirstFcsOverlay() const;
    bool CalibratedAxisActive() const;
    // The layout's calibration of the x parameter when the axis shows calibrated values.
    const TChannelCalibrationColl *ActiveCalibrations() const;

    // After the base: the overlay takes the plot's fill (unless keepFill, for stored
    // overlays), a data overlay the x scale and the compensation; changed overlays are binned
    // again at the next rebuild.
    void addoverlay(std::unique_ptr<T1DOverlay> overlay, bool &changed, TUndoableItem *undo, bool keepFill) override;
    // A data overlay for the record's file (opened through the layout; "Could not load
    // <name>" when it cannot be), parameter and gate formula, in the next colour. False when
    // nothing was added.
    bool AddOverlayFromHistInfo(const Thistinfo &info, TUndoableItem *undo);

    // --- gates ---
    // Whether a shown data overlay's formula uses one of the gates (markDirty: those are
    // marked for binning again).
    bool UsesAnyGate(const tintlist &gateNumbers, bool markDirty) override;
    // Marks for binning again every data overlay, shown or not, whose formula uses one of the
    // gates; true when any does.
    bool ApplyGateList(const tintlist &gateNumbers, bool alsoLinked) override;
    void SetOverlayGateFormula(int overlayIndex, const QString &formula) override;

    void SetCompensationManager(tCompensationManager *manager) override;

    // ---- what the layout's creators ask (page_object_roles.h) ----------------------------
    void SetplotOptionsBasic(const TPlotOptionsBasic &options) override { TPlot1DCoreForm::SetplotOptionsBasic(options); }
    void SetParamLabels(TParamLabelSetList *labelSets) override { TPlot1DCoreForm::SetParamLabels(labelSets); }
    // Also the handler told of every changed or deleted marker.
    void SetPlotHandlers(const TPlotHandlers &handlers) override
    {
        SetOverlayHandlers(handlers.OverlayChange, handlers.OverlayChange2);
        m_markerChange = handlers.MarkerChange;
    }
    void AddFcsOverlay(std::unique_ptr<T1DFcsOverlay> overlay, TUndoableItem *undo) override;
    // 7, the histogram's statistics table.
    int32_t GetStatsFormId(uint8_t tableCode) const override { return tableCode == ct_Stats1D ? statsFormID : -1; }
    void SetStatsFormId(uint8_t tableCode, int32_t tableId) override
    {
        if (tableCode == ct_Stats1D)
            statsFormID = tableId;
    }
    tCompensationManager *CompensationManager() const { return m_compManager; }
    void RelinkStatsForm(uint8_t tableCode, int32_t tableId) override;

    // --- the linked statistics table (plot_stats_links.cpp) ---
    // A new table of the user's histogram and display statistics options in a new selected
    // container on the current page, linked to this plot; rect empty: the layout's default
    // size for the histogram table. undo: nullptr, a TundoContainerOpen or a TundoCollection
    // (which gets one); anything else raises "Invalid undo passed to
    // TPlot1dFcsCoreForm.OpenStatsForm". Nothing without a layout.
    TOnSlideContainer *OpenStatsForm(TUndoableItem *undo, const TRect &rect);
    // Links the table to this plot and hands it the overlays, markers and x scale.
    void ConfigureLinkedStatsTable(TStats1DCoreForm &table);
    // The linked table gets the data again and rebuilds.
    void UpdateLinkedStatsTable();
    // The table statsFormID names, nullptr when there is none; an identifier of another kind
    // of object raises "Invalid Internal ID in get1Dstatsform".
    TStats1DCoreForm *LinkedStatsTable() const;
    // The table is going: the plot forgets it when it is its own.
    void StatsFormClosed(const TStatsCoreForm &table);
    // After a rebuild: UpdateLinkedStatsTable, except that an identifier naming another kind
    // of object (a damaged layout) is left alone, for painting must not fail.
    void RefreshLinkedStatsTable();

    // --- files ---
    bool UsesFcsFile(const Tfcs *fcs) const override;
    // Scope 0 every data overlay's loaded file, 1 the first overlay's.
    void CollectFcsFiles(QStringList &list, int scope) override;
    // With ask, the layout offers to save the plot's files first (QueryClosePlotFiles).
    bool ContaineeHide(bool ask, TundoCollection *undo) override;
    bool QueryClosePlotFiles();

    // --- IFcsChangeable ---
    // The file of the first data overlay whose file is loaded.
    Tfcs *GetFirstFcs() const override;
    bool HasNextFiles(const QStringList &fileList, int step, bool allSlots) const override;
    bool HasPrevFiles(const QStringList &fileList, int step, bool allSlots) const override;
    // Raises "TPlot1DFcsCoreForm.getFcs was called with an invalid overlayNum" outside the list.
    Tfcs *getFcs(int overlayNum) const override;
    // The overlay shows the named file (none for an empty name). A file that cannot be opened
    // changes nothing and gives false. undo: nullptr, a compound (a TUndo1DFcsChange is added)
    // or a TUndo1DFcsChange; anything else raises "Invalid undoItem type passed to
    // TPlot1DFcsCoreForm.changemyfcs". An index outside the list raises "Invalid parameter
    // changeOnOverlay passed to tPlot1dFcsCoreForm.changemyfcs.".
    bool changemyfcs(const QString &fileName, int changeOnOverlay, TundoCollection *undo) override;
    bool ChangeFcsByID(int32_t fcsID, int changeOnOverlay, TundoCollection *undo) override;
    int32_t GetFcsCount() const override { return GetOverlayCount(); }
    // changemyfcs with any undo argument (a TUndo1DFcsChange to fill, too).
    bool ChangeOverlayFile(const QString &fileName, int changeOnOverlay, TUndoableItem *undo);

    void UpdateContents() override { TPlot1DCoreForm::UpdateContents(); }
    void BeginUpdate() override { TPlot1DCoreForm::BeginUpdate(); }
    void EndUpdate() override { TPlot1DCoreForm::EndUpdate(); }

    void OnBroadcastMsg(tBroadcastMsg &message) override;
    void AfterLoading(bool pasted) override;
    // From another histogram: the 1D base's part, label sets, the three option records,
    // markers and compensation manager. Anything else raises "Invalid type passed to
    // TPlot1DFcsCoreform.assign".
    void assign(const QObject &source) override;
    // The display settings of a first-generation histogram window, inside one update: the
    // normalisation, x scale, grids, labels, smoothing, titles, marker numbers, fonts,
    // background and axis colours; then the zoom to its channel range when it had one.
    void AssignLegacy(const THistForm &form) override;

    void RebuildContents() override;
    // The overlays the next rebuild bins again are read ahead.
    bool PrepareReadAhead(TReadAheadBatch &batch) override;
    void ReadAhead() override;
    void DiscardReadAhead() override;

    // --- IStats1DPlot ---
    int32_t StatsPlotId() const override { return GetInternalID(); }
    int StatsOverlayCount() const override { return GetOverlayCount(); }
    int StatsOverlayIndexOfId(int32_t overlayId) override;
    QString StatsDisplayFileName(const Tfcs &file) override;
    TStats1DOverlay StatsOverlay(int index) override;
    int StatsMarkerCount() const override { return MarkerList.Count(); }
    Tmarkerv2 *StatsMarkerAt(int index) override;
    Tmarkerv2 *StatsFindMarker(int32_t number) override { return MarkerList.FindByNumber(number); }
    Tscale StatsXScale() const override { return plotOptionsFcs.xscale(); }
    int32_t StatsCtrlOvNum() const override { return plotOptionsFcs1D.ctrlOvNum; }
    bool StatsUseCalibAxis() const override { return plotOptionsFcs1D.UseCalibAxis; }
    QString StatsParameterTitle(const IStatsFcsOverlay &overlay) override;

    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;


    // --- markers on the plot (plot_1d_marker_mouse.cpp) ---------------------------------
    // Where a marker is drawn, in chart pixels: the line's ends (kept inside the plotting
    // rectangle), its height, and the ends before they were kept inside.
    struct TMarkerGeometry
    {
        int LowX = 0, HighX = 0, Y = 0, RawLowX = 0, RawHighX = 0;
    };
    TMarkerGeometry MarkerScreenGeometry(const Tmarkerv2 &marker) const;
    // The marker range of a line from x1 to x2 at height y (chart pixels).
    void ScreenToMarkerPoints(int x1, int x2, int y, int32_t &resolution, double &low, double &high,
                              double &height) const;
    int BinToPixel(double value) const;
    int PixelToBin(int x) const;
    // undo: nullptr or a TundoCollection (gets a tUndoMarkerAdd). A marker numbered -1 or with
    // a number in use gets the lowest free number. Returns the number given.
    int32_t AddMarker(const Tmarkerv2 &marker, TUndoableItem *undo) override;
    // undo: nullptr, a TundoCollection (gets a tUndoMarkerChange) or a tUndoMarkerChange.
    void changeMarker(int32_t number, const Tmarkerv2 &marker, TUndoableItem *undo);
    // undo: nullptr or a TundoCollection (gets a tUndoMarkerDelete). Linked regions are
    // unlinked and kept.
    void DeleteMarker(int32_t number, TUndoableItem *undo);
    Tmarkerv2 *FindMarker(int32_t number) const { return MarkerList.FindByNumber(number); }
    int32_t LowestFreeMarkerNumber() const;
    // Region `regionNumber` (-1: the first free one) from marker `markerIndex`'s range.
    void ConvertMarkerToRegion(int32_t regionNumber, int markerIndex, TUndoableItem *undo, bool link, bool message);
    // Toggles the marker's display. undo: nullptr, a TundoCollection or a TUndoShowMarkerChange.
    void SetMarkerShown(int markerIndex, TUndoableItem *undo);
    // The label boxes of marker `markerIndex` show or hide.
    void ShowMarkerLabels(bool shown, int markerIndex);
    const std::vector<std::unique_ptr<IPlotTextBox>> &MarkerLabels() const { return m_markerLabels; }
    // The next press creates a marker (the menu's marker creation) or starts magnifying.
    void StartMarkerCreation() { m_markers.MenuCreation = true; }
    void ArmMagnify() { m_markers.MagnifyArmed = true; }
    const TMarkerEditState &MarkerEditState() const { return m_markers; }
    const QList<int> &SelectedMarkers() const { return m_markers.Selected; }

    void ContaineeMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                            int y) override;
    void ContaineeMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                          int y) override;
    void ContaineeMouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    void PaintInPlaceFeedback(QPainter &painter) override;
    Qt::CursorShape ContaineeCursor() const override { return m_markers.Cursor; }
    // While magnifying: a drawn magnifying glass.
    QCursor ContaineeQCursor() const override;
    void ContaineeKeyDown(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *undo) override;
    void myOnKeyEvent(uint16_t key, Qt::KeyboardModifiers shift, TUndoableItem *undo);
    void GetSelectedObjects(TSelectedObjects &list) override;
    QString GetSelectedObjectsText() const override;
    void deleteSelectedObjects(TundoCollection *undo) override;
    void SelectAllObjects() override;
    void RefreshView() override;

    // --- the commands (plot_1d_commands.cpp, plot_1d_format.cpp) ---------------------------
    // The pop-up menu as it stands now; shown by the window while the plot is active in place.
    TPopupMenu PopupMenu() override;
    // Parameter n of every data overlay (1-based; limited to each file's count). undo: nullptr
    // or a compound that receives the option and overlay items.
    void ChangeParameter(int32_t n, TundoCollection *undo);
    // "Format": the format dialog with a preview on the plot itself.
    void FormatPlot();
    void ApplyFormatPreview(IHistFormatDialog &dialog);
    void RevertFormatPreview(IHistFormatDialog &dialog);
    void ContaineeDblClick() override
    {
        if (!EditSelectedPlacedTextBox())
            FormatPlot();
    }
    // "Add overlay": the chosen files become overlays in one "Add overlay" step.
    void AddOverlayClick();
    // Overlay `index`'s display points as text on the clipboard.
    void CopyHistogramData(int index);
    // The plot's basic and histogram options become the user's defaults ("Set As Default").
    void SetAsDefault();
    void UnMagnify();
    // The container maximises itself or restores its size.
    void MaximizeClick();
    // Drops of data files from the layout's file lists.
    int GetDragAction() const override;
    void ApplyDroppedFiles(const QStringList &names, int action, TundoCollection *undo) override;

    static void SetFormatDialogFactory(std::function<std::unique_ptr<IHistFormatDialog>()> factory);
    static void SetAddOverlayDialog(std::function<bool(TPlot1DFcsCoreForm &, THistInfoList &)> dialog);
    // Whether the factories are installed.
    static bool CanFormat();
    static bool CanAddOverlays();

    // --- the parameter pick list (a press on the bottom axis title) ------------------------
    struct TParameterPickList
    {
        bool Shown = false;
        QStringList Entries;
        // In chart pixels.
        QRect Rect;
        int RowHeight = 16;
        int Hot = -1;
    };
    const TParameterPickList &PickList() const { return m_pickList; }

protected:
    void AfterDraw(QPainter &painter) override;
    void PaintTextBoxes(QPainter &painter) override;
protected:
    std::unique_ptr<Tplotcoreform> CreateBlank() const override { return std::make_unique<TPlot1DFcsCoreForm>(); }
    void ClearStreamedContent() override;
    // The container's hint: the overlays' file names.
    void PrepareUpdate() override;

private:
    void BindOverlay(T1DFcsOverlay &overlay);
    IOverlayFcsSource *FcsSource();
    ILayoutWithFcsFiles *Files() const;
    QString ParameterTitleOf(const T1DFcsOverlay &overlay) const;
    QList<const TFcsOverlaySide *> SteppedOverlays(bool allSlots) const;

    // plot_1d_chart.cpp
    void InstallChartHooks();
    void Normalise();
    void SetBottomAxis();
    void SetAxisTitles();
    double AddOverlaySeries(T1DOverlay &overlay);
    QString SeriesTitle(T1DOverlay &overlay) const;
    void SetLeftAxis(double tallest);
    void FinishRebuild();
    void BottomAxisLabel(double value, QString &text) const;

    // plot_1d_marker_mouse.cpp
    void DrawMarkers(QPainter &painter);
    void NotifyToolUsed();
    void PressForMarkers(Qt::KeyboardModifiers shift, const QPoint &p);
    void FinishMarkerDrag();
    void FinishMarkerCreation(const QPoint &p);
    void FinishMagnify(const QPoint &p);
    void StopMarkerInteraction();
    bool LogFromLinearFile() const;

    // plot_1d_commands.cpp
    bool ShowPickList(const QPoint &p);
    void MovePickList(const QPoint &p);
    void ReleasePickList(const QPoint &p);
    void PaintPickList(QPainter &painter) const;
    void ShowMarkersMenu(TPopupEntry &entry);
    TPopupEntry ConvertMarkersMenu();
    TParameterPickList m_pickList;
    // plot_1d_format.cpp
    void FillFormatDialog(IHistFormatDialog &dialog, TPlot1DFcsCoreForm &backup);
    // Overlays from the dialog (by Tag) take their settings; the others go.
    void TakeDialogOverlays(IHistFormatDialog &dialog, TUndoableItem *undo);
    void DropPlotStatistics();
    void RestoreFromBackup(TPlot1DFcsCoreForm &backup);
    void CommitFormat(IHistFormatDialog &dialog);
    std::unique_ptr<TPlot1DFcsCoreForm> m_formatBackup;
    TContainerOptions m_formatBackupContainer;
    bool m_formatApplied = false;
    // The bottom range of a zoom of the chart (channels), put back at every rebuild while the
    // chart stays zoomed and the bottom scale is automatic.
    double m_zoomMinimum = 0;
    double m_zoomMaximum = 0;
    TMarkerEditState m_markers;
    std::vector<std::unique_ptr<IPlotTextBox>> m_markerLabels;
    TMarkerChangeHandler m_markerChange;
    std::unique_ptr<IStreamPersistent> m_fcsOptionsStream;
    std::unique_ptr<IStreamPersistent> m_fcs1DOptionsStream;
    tCompensationManager *m_compManager = nullptr;
    std::unique_ptr<TCompensationManagerOverlaySource> m_compSource;
    std::unique_ptr<TFcsManagerOverlaySource> m_fcsSource;
    const TfcsManager *m_fcsSourceManager = nullptr;
};
