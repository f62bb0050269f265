#pragma once

// The layout document: one open layout, with every service it owns for its whole life (data
// files and the data-file service, gates, compensation, parameter math, the statistics
// cache, the pages, undo, identifiers, the file and keyword lists, the change notices it
// received, label sets, calibrations, concentration data, printer and save options) and
// every page container, in one list in z-order (back to front). Page objects, the pages,
// dialogs, the print manager, the batch run and the main window reach it through the layout
// interfaces; its window (document/ui) shows it through ILayoutView and asks the user
// through ILayoutPrompts. Without a window it runs headless: nothing is shown, every dialog
// is cancelled, and messages go to the notifier.
//
// Component stream (class tnewchild): the published properties FileList (through the
// file-list setter on reading), KeywordList, ShowGrid, Zoom (through SetZoom),
// LastUsedDir and batchProcessItem.

#include "document/current_fcs_finder.h"
#include "document/layout_fcs_files_host.h"
#include "document/layout_prompts.h"
#include "document/object_list_stream.h"
#include "document/page_object_roles.h"
#include "document/slide_host.h"
#include "document/undo_container.h"
#include "foundation/broadcast.h"
#include "foundation/layout_interfaces.h"
#include "foundation/support_interfaces.h"
#include "foundation/undo.h"
#include "foundation/window_locker.h"
#include "platform/streaming/persistent.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

class IOverlayFcsSource;
class T1DFcsOverlay;
class TFcsManagerOverlaySource;
class T2DFcsOverlay;
class TChannelCalibrationColl;
class TConcCalcData;
class Tcoreform;
class TBatchProcessItem;
class TBatchTrackColl;
class TLayoutFileClasses;
class TLayoutWithFcsFiles;
class TMathManager;
class TParamLabelSetList;
class TPrinterOptionsV2;
class TStatsItemManager;
class TfcsManager;
class TundoContainerClose;
class tCompensationManager;
class tSaveLayoutOptions;
class tfocusrectmaker;
class tgatelist;
class tgatemanager;
class tintlist;
class tlogtablelookup;
class tslide;
class tslidemanager;
struct TEditMenuSnapshot;
struct TPrintRangeChoice;

// The fixed order in which a dropped data file's plots are made.
enum : uint8_t { dk_Histogram, dk_Dot, dk_ColorDot, dk_Surface, dk_Contour, dk_Density };

// The key codes the layout and its objects are given.
enum : uint16_t {
    vk_Escape = 27,
    vk_Prior = 33, // Page Up
    vk_Next = 34,  // Page Down
    vk_Left = 37,
    vk_Up = 38,
    vk_Right = 39,
    vk_Down = 40,
    vk_Delete = 46
};

class tnewchild : public QObject,
                  public IBaseLayout,
                  public ILayoutToolState,
                  public IPrintLayout,
                  public IWindowLocker,
                  public IBaseSupportsContainer,
                  public IUndoPageHost,
                  public ISlideHost,
                  public IInterfaceProvider,
                  public ILayoutFcsFilesHost,
                  public ICurrentFcsHost,
                  public IContainerUndoHost,
                  public IStatsTableHost,
                  public IStreamPersistent
{
    Q_OBJECT

public:
    // factory: the class table the layout's streams are read with (outlives the document).
    explicit tnewchild(const tMyClassFactory *factory);
    // Clears the undo items first (they release into the managers), then frees the
    // containers, the pages, the statistics cache, the data-file service and the managers.
    ~tnewchild() override;
    tnewchild(const tnewchild &) = delete;
    tnewchild &operator=(const tnewchild &) = delete;

    // ---- the window ----------------------------------------------------------------------
    // Not owned; nullptr restores the headless defaults.
    void SetView(ILayoutView *view);
    void SetPrompts(ILayoutPrompts *prompts);
    ILayoutView &View() const { return *m_view; }
    ILayoutPrompts &Prompts() const { return *m_prompts; }

    // ---- what the document owns -----------------------------------------------------------
    TLayoutWithFcsFiles &FcsFiles() { return *m_fcsFiles; }
    tslidemanager &Slides() { return *m_slides; }
    const tMyClassFactory *ClassFactory() const { return m_factory; }
    tBroadcastMsgList &BroadcastList() { return m_broadcasts; }
    tWindowLocker &WindowLocker() { return m_locker; }
    tSaveLayoutOptions &SaveOptions() { return *m_saveOptions; }
    tlogtablelookup &LogTable() { return *m_logTable; }
    TBatchProcessItem &BatchSettings() { return *m_batchSettings; }
    TBatchTrackColl &BatchTracking() { return *m_batchTracking; }
    // Every page container, back to front.
    const std::vector<std::unique_ptr<TOnSlideContainer>> &Containers() const { return m_containers; }
    TOnSlideContainer *ContainerOf(const QObject *object) const;

    bool ShowGrid = false;
    QString LayoutFileName; // empty: untitled
    // The file most recently opened by FCS File > Open.
    Tfcs *LastOpenedFcs = nullptr;

    // ---- pages ---------------------------------------------------------------------------
    // n clamped to 1 .. page count; goes to page n - 1 when that is not the current page.
    // Returns n; 0 for a layout without pages.
    int32_t GoToPage(int32_t n);
    // -2 for id <= 0 or not found, -1 for an object on the master page, else the index of
    // the first page holding it.
    int32_t FindObjectPage(int32_t id);
    // A new page (or the given one) inserted after the current page and shown. undo:
    // nullptr, a TundoCollection (gets a new TundoInsertSlide) or a TundoInsertSlide; any
    // other raises "Tnewchild.addnewslide: undoItem must be TUndoCollection or
    // TUndoInsertSlide".
    tslide *addnewslide(std::unique_ptr<tslide> page, TUndoableItem *undo, bool newIdentifier);
    // Replaces the page manager (a layout being read); the old one and its pages go.
    void ReplaceSlideManager(std::unique_ptr<tslidemanager> manager);
    // The page's rectangle in the page area at the zoom (the page's printable size, centred
    // in the visible area and at least 10 pixels from its top and left edges), before
    // scrolling. page nullptr: with the page manager's printer options.
    TRect CalcSlideRect(const tslide *page) const;
    // The current page and the master page take that rectangle (placing their containers).
    void PlaceCurrentPage();
    void ClearLayoutName();
    void SetSaveLayoutOptions(const tSaveLayoutOptions &options);
    // From another layout document: the file and keyword lists, ShowGrid, the identifier
    // counter and the zoom value. Raises "trying to assign a non-tnewchild object to a
    // tnewchild" for anything else.
    void Assign(const QObject &source);
    // Every object that uses one of the files refreshes (all of them: RefreshAllObjects).
    void RefreshAllObjects(const TRect *rect = nullptr);
    void RedrawAll2DPlots();
    // The main window's zoom and page displays; each is called at once when set, and again
    // when the window is activated (Activated).
    using TZoomCallback = std::function<void(int32_t oldZoom, int32_t newZoom)>;
    using TPageChangeCallback = std::function<void(int32_t value, int32_t pageIndex, QObject *layout, int32_t count)>;
    void SetZoomCallback(TZoomCallback callback);
    void SetPageChangeCallback(TPageChangeCallback callback);
    void Activated();
    // Called with (layout, modified) when the undo manager's modified state changes.
    std::function<void(QObject *layout, bool modified)> OnModifiedChange;

    // ---- zoom and compensation ---------------------------------------------------------------
    // undo: nullptr, a tUndoZoomChange, or a TundoCollection (gets one); any other raises
    // "Invalid undo passed to tNewchild.changeZoom". An unchanged zoom only calls the zoom
    // callback (old = new).
    void changeZoom(int32_t percent, TUndoableItem *undo);

    // ---- statistics upkeep (the handlers every new plot gets) ------------------------------
    void QuadChanged(int32_t plotId);
    void OverlayChanged(int32_t plotId, int overlay);
    void MarkerChanged(int32_t plotId, int overlay, int marker);
    void StatsCleared(int32_t plotId);
    void GateChanged(int32_t gateNumber);
    void GatesDeleted(const tintlist &numbers, TUndoableItem *undo);

    // ---- object factory --------------------------------------------------------------------
    // Each makes the object, puts it into a new selected container on the current page with
    // identifier id and returns the container; nullptr when it cannot. undo: nullptr, a
    // TundoContainerOpen to fill, or a TundoCollection that gets one.
    TOnSlideContainer *openNewDataForm(const TRect &rect, Tfcs *file, int32_t id, TUndoableItem *undo);
    TOnSlideContainer *OpenNewImageForm(TUndoableItem *undo, int32_t id, const QString &fileName);
    TOnSlideContainer *openNewTextBoxForm(const TRect &rect, int32_t id, TUndoableItem *undo,
                                          TUserOptions *userOptions);
    TOnSlideContainer *openNew2dFcsForm(uint8_t kind, const TRect &rect, int32_t id, TUndoableItem *undo,
                                        TUserOptions *userOptions, std::unique_ptr<T2DFcsOverlay> overlay);
    TOnSlideContainer *openNew1dFcsForm(const TRect &rect, std::unique_ptr<T1DFcsOverlay> overlay, int32_t id,
                                        TUndoableItem *undo, TUserOptions *userOptions);
    // The insert commands' path without a dialog, for a data file given: one plot of the
    // file (x 1, y 2; a histogram of parameter 1) at the point (-1 keeps the default place).
    TOnSlideContainer *insert2DPlot(uint8_t kind, const TRect &rect, Tfcs &file, const TPoint &position,
                                    TUndoableItem *undo);
    TOnSlideContainer *insert1DPlot(const TRect &rect, const TPoint &position, Tfcs &file, TUndoableItem *undo);
    // The data-file manager as new overlays read it (for readers that build plots).
    IOverlayFcsSource *OverlaySourceForReaders() { return OverlayFcsSource(); }
    // Where a new object of that default size goes: at point, or centred in the visible
    // page area when point is (0, 0).
    TRect DefaultPlacement(const tDefaultSizeOptions &size, const TPoint &point) const override;
    TOnSlideContainer *OpenStatsTableContainer(std::unique_ptr<Tcoreform> table, TUndoableItem *undo) override;

    // ---- drops ---------------------------------------------------------------------------
    // Names dropped at the point (window coordinates): onto an object the object takes
    // them; elsewhere they become plots.
    void DropFiles(const QStringList &names, const TPoint &point);
    // One undo step "create forms"; every data file asked for with "Open Plot" until "Apply
    // to all" is ticked; the user options are written afterwards (errors ignored).
    void openDroppedFiles(const QStringList &names, int32_t x, int32_t y);
    void openDroppedFile(const QString &name, int32_t x, bool several, bool &ask, TundoCollection &undo,
                         int32_t y);

    // ---- data-file commands ----------------------------------------------------------------
    void Open1Click();
    void Save1Click();
    // file nullptr: the current data file.
    void SaveAs1Click(Tfcs *file);
    // Whether Export can run (the FCS File menu enables it so).
    bool HasCurrentFcs();
    void Export1Click() { ExportFcsData(nullptr); }
    // parameters: the numbers to preselect, or all of the file's.
    void ExportFcsData(const tintlist *parameters);
    // Writes the file's events as the request says (WriteExportData with the layout's gate
    // manager); false when the feedback stopped it.
    bool ExportFcsDataTo(Tfcs &file, const TExportDataInfo &info, const std::function<bool(double)> &feedback = {});
    void NextFileOnSelected() override;
    void PrevFileOnSelected() override;
    void NextFileOnAll();
    void PrevFileOnAll();
    void mniFcsChangeClick() override;
    void mniInsertDataClick();
    // Insert > Text Box: a text box on the current page, one undo step. An empty rectangle
    // places it at the text boxes' default size in the middle of the view.
    TOnSlideContainer *InsertTextBox(const TRect &rect);
    void mniInsertTextBoxClick() { InsertTextBox(TRect()); }

    // ---- analysis tools (layout_document_tools.cpp) -------------------------------------------
    // Each command's work without its dialog: the window asks the user, then calls these.
    // Saves write a temporary file beside the target and rename it, so that a failed save keeps
    // the old file; every failure is shown with its message and gives false. Loads read into a
    // fresh object and change the layout (one undo step) only once the whole file was read.
    //
    // Region file (".fmr"): "gatemgr", the byte 2, then the gate manager's component stream.
    bool SaveRegionsTo(const QString &fileName);
    // The 8 leading bytes are skipped unchecked; a stream the manager cannot read is read again
    // from offset 0 as ten version-1 regions, which replace the gates (aliases and remembered
    // formulas stay). One undo step "Import region information".
    bool LoadRegionsFrom(const QString &fileName);
    // Parameter-math sequence file (".fcf"): the math payload.
    bool SaveSequenceTo(const QString &fileName);
    bool LoadSequenceFrom(const QString &fileName);
    // Parameter label file (".lbl"); a load records no undo step.
    bool SaveLabelsTo(const QString &fileName);
    bool LoadLabelsFrom(const QString &fileName);
    // Compensation collection file (".cmp").
    bool SaveCompensationTo(const QString &fileName);
    // undo: nullptr, a tUndoCompensationChange (filled) or a TundoCollection (gets one when the
    // load succeeds); any other raises "invalid undo passed to Tnewchild.LoadCompensationFile".
    // The sets are read into a fresh manager and put into effect only when the whole file was
    // read. True only then.
    bool LoadCompensationFile(const QString &fileName, TUndoableItem *undo);
    // Load Compensation Info: LoadCompensationFile with its own undo step, pushed on success;
    // "Error loading " + name otherwise.
    bool LoadCompensationInfoFrom(const QString &fileName);
    // The compensation editor's preview puts its sets into effect without undo; OK and Cancel
    // end with the sets as before the dialog (saved) and, on OK, one undo step to the dialog's.
    void PreviewCompensation(const tCompensationManager &sets);
    void EndCompensationEdit(const tCompensationManager &saved, const tCompensationManager *accepted, bool previewed);
    // Region Info's OK: the region list dialog's results, as one undo step "Region List Change".
    void ApplyRegionList(const tgatelist &gates, const QStringList &aliases, const tintlist &removed,
                         const tintlist &unlinked, bool colourChanged);
    // Modify Labels' OK: one undo step, then the label sets are the given ones.
    void ApplyLabelSets(const TParamLabelSetList &sets);
    // Channel Calibration's OK: one undo step, then the calibrations are the given ones.
    void ApplyChannelCalibrations(const TChannelCalibrationColl &calibrations);
    // Run Sequence: on the current data file, or on every file in memory; "Error: No FCS files
    // are open" without one. A failing item is shown; what ran before it stays, undoable.
    void RunMathSequenceOnTopFile();
    void RunMathSequenceOnAllFiles();
    // View Header: the data file to show (one reference added for the caller), nullptr when
    // there is none.
    Tfcs *ChooseHeaderFile();
    // Ends View Header for the file ChooseHeaderFile gave: edited nullptr is Cancel. The
    // reference the choice added is released on every path. A file nothing else uses takes the
    // keywords and, when the user says so, is saved (a failed save keeps it loaded and
    // modified); a file in use takes them as one undo step "<name> Header Change".
    void EndHeaderEdit(Tfcs &file, const QStringList *edited);
    // Batch Processing's checks: every plotted data file must be in the file list. The highest
    // file-list positions of the files of every object (first) and of every overlay (last);
    // false after the message when the check fails.
    bool CheckBatchFiles(int &firstPosition, int &lastPosition);
    // The batch settings as the set-up dialogs start from them (increment -1: the user's step).
    void PrepareBatchSettings(TBatchProcessItem &settings);
    // The set-up dialog's OK: one undo step "Batch process configuration change".
    void ApplyBatchSetup(const TBatchProcessItem &settings, const TBatchTrackColl &tracking);
    // The wizard's finish: one undo step "batch process configuration change" with the file list.
    void ApplyBatchWizard(const TBatchProcessItem &settings, const QStringList &fileList, const TBatchTrackColl &tracking);
    // The tracking window's acceptance: one undo step, then the tracking list is the given one.
    void ApplyBatchTracking(const TBatchTrackColl &tracking);

    // ---- closing and deleting --------------------------------------------------------------
    // Asks the container to close and, when it did, takes it off its page and frees it; with
    // undo (a TundoCollection gets a TundoContainerClose, a TundoContainerClose is filled,
    // anything else raises "Invalid Undoableitem passed to CloseContainer") the close can be
    // undone. Without undo nothing of it is kept.
    bool CloseContainer(TOnSlideContainer &container, bool ask, TUndoableItem *undo, bool &yesToAll) override;
    // The containers in the states (a set of state bits) on every page and the master page,
    // with the statistics tables bound to plots among them, closed tables first inside one
    // "Close Window" added to undo (which must be a TundoCollection: "Invalid undo passed to
    // TNewChild.DeleteSelectedContainers"). Without undo they are closed and freed.
    void DeleteSelectedContainers(TUndoableItem *undo, TStateFilter states = StateBit(cs_Selected));
    // Takes the container off its page and frees it (no close, no undo).
    void FreeContainer(TOnSlideContainer *container) override;
    // ---- IContainerUndoHost ---------------------------------------------------------------
    TOnSlideContainer *RestoreContainer(const QByteArray &stream, int place) override;
    void ProcessPendingEvents() override;

    // ---- keys and the Edit menu ------------------------------------------------------------
    // Esc, Page Up and Down, the arrow keys (one "Nudge Objects" per key, 5 pixels, 1 with
    // Shift), Delete; then every selected or active container gets the key.
    void FormKeyDown(uint16_t key, Qt::KeyboardModifiers shift);
    TEditMenuSnapshot EditMenuSnapshot();
    // The clipboard as the Edit menu sees it: its description and class codes, read again
    // from the clipboard each time the menu's snapshot is taken.
    QString ClipboardDescription;
    QList<uint8_t> ClipboardCodes;

    // ---- the clipboard (layout_document_clipboard.cpp) ---------------------------------
    // Puts the whole stream, the description and the class codes on the clipboard in the
    // layout's own format (and nothing else).
    void CopyStreamToClipboard(QIODevice &stream, const QString &description, const TStreamClassTypeArr &classTypes);
    // The clipboard's objects appended to stream, when it holds the layout's format; else
    // the stream stays empty and the outputs unchanged. A damaged payload raises.
    void ReadClipboard(QIODevice &stream, QString &description, TStreamClassTypeArr &classTypes);
    void GetClipboardClassTypes(TStreamClassTypeArr &classTypes);
    void GetClipboardDescription(QString &text);
    // The selection (selected containers, or the active object's selected parts, or the
    // active container itself) written as an object list; with cut it is deleted into undo
    // (a TundoCollection). Cells of an active table or grid go to the clipboard as text.
    void CopyAndCutToStream(QIODevice &stream, QString &description, TUndoableItem *undo, bool cut,
                            TStreamClassTypeArr &classTypes);
    // Every container of the page; with cut, undo must be a TUndoDeleteSlide ("TNewChild.
    // CopyAndCutSlideToStream: undoItem must be of type TUndoDeleteSlide").
    void CopyAndCutSlideToStream(int32_t index, QIODevice &stream, TUndoableItem *undo, bool cut,
                                 TStreamClassTypeArr &classTypes, QString &description);
    // Reads the whole object list first (nothing changes when it fails), then hands each
    // object to its targets; the pasted containers become the selection.
    void PasteObjects(QIODevice &stream, const QString &description, TundoCollection &undo);
    void PastePages(int32_t index, QIODevice &stream, TundoCollection &undo, const QString &description);
    // A payload of the layout's clipboard format pasted as Paste does (raises on failure).
    void PasteClipboardPayload(const QByteArray &payload, TundoCollection &undo);
    // Object order for copying: statistics tables after all others (stable).
    static void SortForCopy(TContainerList &list);
    // Object order for deleting: statistics tables before all others (stable).
    static void SortForDelete(TContainerList &list);
    // Told true when a paste starts and false when it ended (autosave waits meanwhile).
    std::function<void(bool running)> OnPasteRunning;
    void mniEditUndoClick();

    // ---- object streams --------------------------------------------------------------------
    // The object list stream of the objects (statistics tables last).
    void WriteComponentsToStream(QIODevice &stream, const QList<IStreamAble *> &objects,
                                 TStreamClassTypeArr *classTypes = nullptr);
    // The objects of an object list stream (from its start): page containers read pasted
    // onto the current page; the others read as they are. Page containers are not yet the
    // document's: the caller adopts those it keeps.
    TObjectList ReadComponentsFromStream(QIODevice &stream);
    // Reads a page container's stream into a container the factory made and places it:
    // pasted, onto the current page with a new identifier, selected; otherwise onto the page
    // its stream names, visible when that is the current page. Raises "Unable to read
    // container " and the reason.
    void ReadPageContainer(TOnSlideContainer &container, QIODevice &stream, bool pasted);

    // ---- IBaseLayout -----------------------------------------------------------------------
    TParamLabelSetList *GetParamLabelSets() override;
    TParamLabelSetList *SetParamLabelSets(const TParamLabelSetList &list) override;
    bool doAnyPlotsHaveGateInList(const tintlist &gateNumbers, bool alsoLinked, TUndoableItem *undoItem,
                                  bool applyToPlots, bool refreshColorDot) override;
    void SetKeywordList(const QStringList &list) override { m_keywordList = list; }
    QStringList GetKeywordList() const override { return m_keywordList; }
    QString GetKeywordDir() const override { return m_keywordDir; }
    void SetKeywordDir(const QString &folder) override { m_keywordDir = folder; }
    QObject *GetLayoutParent() const override { return m_layoutParent; }
    void SetLayoutParent(QObject *parent) override;
    void SetCloseQueryCallback(TCloseQueryCallback callback) override { m_closeQuery = std::move(callback); }
    TCloseQueryCallback GetCloseQueryCallback() const override { return m_closeQuery; }
    tInternalIdManager *GetInternalIdManager() override { return m_ids; }
    void SetInternalIdManager(tInternalIdManager *manager) override { m_ids = manager; }
    TUserOptions *GetUserOptions() override { return m_userOptions; }
    void SetUserOptions(TUserOptions *options) override;
    tgatemanager *GetGateManager() override { return m_gates; }
    void SetGateManager(tgatemanager *manager) override;
    int GetZoom() const override { return m_zoom; }
    void SetZoom(int percent) override { changeZoom(percent, nullptr); }
    TStatsItemManager *GetStatsItemManager() override { return m_stats.get(); }
    tCompensationManager *GetCompensationManager() override { return m_compensation.get(); }
    // undo: nullptr, a tUndoCompensationChange, or a TundoCollection (gets one); any other
    // raises "Invalid Undo passed to tNewchild.ChangeCompensationManager".
    void ChangeCompensationManager(const tCompensationManager &manager, TUndoableItem *undoItem) override;
    QObject *GetPlotById(int32_t id) override;
    TQuadChangeHandler GetQuadChangeHandler() override;
    TOverlayChangeHandler GetOverlayChangeHandler() override;
    TOverlayChangeHandler GetOverlayChangeHandler2() override;
    TMarkerChangeHandler GetMarkerChangeHandler() override;
    QStringList *GetFileList() override { return &m_fileList; }
    // Keeps every name in order, with one message when any file is missing or unreadable.
    void SetFileList(const QStringList &list) override;
    // Before the layout closes: a changed layout is offered for saving, then the loaded data
    // files. Cancel at either, or a save that failed, gives false with nothing changed; only
    // then the pages are removed, undo emptied and the data files closed.
    bool closeLayoutQuery() override;
    TRect GetBoundsRect() const override { return m_view->BoundsRect(); }
    void SetBoundsRect(const TRect &rect) override { m_view->SetBoundsRect(rect); }
    TfcsManager *GetFcsManager() override { return m_fcsManager; }
    void SetFcsManager(TfcsManager *manager) override;
    // Writes the layout to fileName with the options (the layout's own when nullptr). An
    // empty fileName asks for one (starting in folder, or the last used folder) and gets the
    // name chosen. True only when the file was written; a failed save keeps the old file and
    // says why once. Unless asCopy, the layout then takes the name and options and is no
    // longer modified, and its autosave file is deleted.
    bool saveLayoutFile(QString &fileName, const tSaveLayoutOptions *options, const QString &folder,
                        bool asCopy) override;
    // Reads a layout file into this (new, empty) document; false with one message when it
    // cannot be read, no data file then staying loaded. The caller drops the document then.
    bool openLayoutFile(const QString &fileName);
    // The classes a layout file may create (not owned); nullptr: every page object of the
    // class factory.
    void SetLayoutFileClasses(const TLayoutFileClasses *classes) { m_layoutFileClasses = classes; }
    // The autosave copy of this layout, when one was written; deleted after a save.
    QString AutoSaveFileName;
    // Set once closeLayoutQuery has torn the layout down.
    bool Closing = false;
    QString GetLastUsedDir() const override { return m_lastUsedDir; }
    void SetLastUsedDir(const QString &folder) override { m_lastUsedDir = folder; }
    void SetChannelCalibration(const TChannelCalibrationColl &calibrations) override;
    TChannelCalibrationColl *GetChannelCalibration() override { return m_calibrations.get(); }
    uint8_t QueryInsertTool() override { return m_insertToolQuery ? m_insertToolQuery() : 0; }
    void SetInsertToolQuery(TInsertToolQuery query) { m_insertToolQuery = std::move(query); }
    void SetSelectionStateOnPages(uint8_t state, QObject *exceptObject, int32_t exceptGroup) override;
    void SetSelectionStateOnPage(uint8_t state, QObject *exceptObject, int32_t page, int32_t exceptGroup) override;
    void SetSelectionState(uint8_t state) override { SetSelectionStateOnPages(state, nullptr, -1); }
    void ReplaceSelectionStateOnPages(uint8_t fromState, uint8_t toState) override;
    void ReplaceSelectionState(uint8_t fromState, uint8_t toState, int32_t page) override;
    // page -1: every page (never the master page).
    int statuscount(uint8_t state, int32_t page) override;
    int CurrentPageStatusCount(uint8_t state) override;
    TUndoManager *GetUndoManager() override { return &m_undo; }
    void SetConcentrationData(const TConcCalcData &data) override;
    TConcCalcData *GetConcentrationData() override { return m_concentration.get(); }
    void RefreshFilesInMemory() override { m_view->RefreshFilesInMemory(); }
    void UpdateEditMenu(TEditMenuState &state) override;
    // The clipboard commands (layout_document_clipboard.cpp). Each is one undo step; a
    // failure is shown as "Error occured while ..." with the reason, keeping what was done.
    void mniEditDupClick() override;
    void mniEditCopyClick() override;
    void mniEditPasteClick() override;
    void mniEditCutClick() override;
    TInsertDoneCallback GetInsertDoneCallback() const override { return m_insertDone; }
    void SetInsertDoneCallback(TInsertDoneCallback callback) override { m_insertDone = std::move(callback); }
    tfocusrectmaker *GetFocusRectMaker() override { return m_focusRect.get(); }
    tslidemanager *GetSlideManager() override { return m_slides.get(); }
    bool IsInQuadLinkChain(int32_t targetId, int32_t startId) override;
    TStatsClearHandler GetStatsClearHandler() override;
    // A new text box with undo (layout_insert_commands.cpp): in rect, or, for an empty one,
    // of the size (the user's text-box default when nullptr) at the point.
    void InsertTextBoxAt(const tDefaultSizeOptions *sizeOptions, const TPoint &point, const TRect &rect) override;
    TOnSlideContainer *GetObjectById(int32_t id) override;
    QObject *GetHorzScrollBar() override { return m_view->HorzScrollBar(); }
    QObject *GetVertScrollBar() override { return m_view->VertScrollBar(); }
    void SetMathManager(TMathManager *manager) override { m_math = manager; }
    TMathManager *GetMathManager() override { return m_math; }
    // The settings' pages as a slide deck (see SavePagesAsDeck). The picture files made on
    // the way are deleted once the deck is written; a failure raises, the old deck kept.
    void SavePagesToPresentation(const TPptConvertSettings &settings, const QStringList &fileNames) override;

    // ---- ILayoutToolState ------------------------------------------------------------------
    TToolStateNotification GetToolStateNotification() const override { return m_toolNotification; }
    void SetToolStateNotification(TToolStateNotification n) override { m_toolNotification = std::move(n); }
    void SetToolStateByte(uint8_t value) override { m_toolState = value; }
    uint8_t GetToolStateByte() const override { return m_toolState; }

    // ---- IPrintLayout -----------------------------------------------------------------------
    void PreparePrintPages(TBasePrintJobInfo &job, QStringList &fileNames) override;
    void AbortPrintPreparation() override { m_printAborted = true; }
    int GetLastPageIndex() const override;
    TPrinterOptionsV2 *GetPrinterOptions() override { return m_printerOptions.get(); }
    void SetPrinterOptions(const TPrinterOptionsV2 &options) override;
    // Through the print manager; nothing without one.
    void Print(TBasePrintJobInfo &job) override;
    void SetPrintManager(tPrintManager *manager) override { m_printManager = manager; }
    tPrintManager *GetPrintManager() override { return m_printManager; }
    // The print dialog over pages 1 to the page count (the prompt below); on OK a new job
    // (the caller's to free) of that range and copies with a copy of the printer options.
    // Without a prompt, or on Cancel, false and no job.
    bool ExecutePrintDialog(TBasePrintJobInfo *&job) override;
    // Asks for the range and copies of a print job, starting from every page of pageCount.
    using TPrintDialogPrompt = std::function<bool(int32_t pageCount, TPrintRangeChoice &choice)>;
    void SetPrintDialogPrompt(TPrintDialogPrompt prompt) { m_printDialogPrompt = std::move(prompt); }
    bool HasPrintDialogPrompt() const { return bool(m_printDialogPrompt); }
    void SetPrintProgressCallback(TPrintProgressCallback callback) override { m_printProgress = std::move(callback); }
    TPrintProgressCallback GetPrintProgressCallback() const override { return m_printProgress; }
    void FillJobAllPages(TBasePrintJobInfo &job) override;
    bool PrintAborted() const { return m_printAborted; }

    // ---- IWindowLocker ---------------------------------------------------------------------
    void Lock() override { m_locker.Lock(); }
    void Unlock() override { m_locker.Unlock(); }

    // ---- IBaseSupportsContainer: the current page ------------------------------------------
    int32_t CountInState(uint8_t state) override { return CurrentPageStatusCount(state); }
    void SetStateOfOthers(uint8_t state, TContainerRef exceptControl, int32_t exceptGroup) override
    {
        SetSelectionStateOnPages(state, exceptControl, exceptGroup);
    }
    void switchstatus(uint8_t from, uint8_t to) override { ReplaceSelectionStateOnPages(from, to); }
    QObject *GetOwnerSurface() override { return nullptr; }
    void getBoundingRect(TContainerRef control, TRect &rect) override;
    void GetSelected(TContainerList &list) override;
    void BroadcastToContainers(tBroadcastMsg &message) override;
    void CascadeControl(TContainerRef control) override;
    int32_t GetVertScrollPos() override { return m_view->VertScrollPos(); }
    int32_t GetHorzScrollPos() override { return m_view->HorzScrollPos(); }

    // ---- IUndoPageHost ---------------------------------------------------------------------
    int32_t CurrentPageIndex() const override;
    void GoToPageIndex(int32_t index) override;

    // ---- ISlideHost ------------------------------------------------------------------------
    IBaseLayout *GetLayout() override { return this; }
    IBaseSupportsContainer *GetDocumentSurface() override { return this; }
    const tMyClassFactory *GetClassFactory() override { return m_factory; }
    TOnSlideContainer *AdoptContainer(std::unique_ptr<TOnSlideContainer> container) override;
    int ZOrderOf(const QObject *container) const override;
    void BringToFront(QObject *container) override;
    void InvalidateWindow() override { m_view->Invalidate(); }
    void BringToolWindowsToFront() override { m_view->BringToolWindowsToFront(); }
    // The page sorter of the window, while shown.
    bool IsPageSorterShown() const override { return m_view->PageSorterShown(); }
    void RemovePageThumbnail(int32_t index) override { m_view->RemovePageThumbnail(index); }
    void InsertPageThumbnail(int32_t index) override { m_view->InsertPageThumbnail(index); }

    // ---- IInterfaceProvider: ILayoutWithFcsFiles is the data-file service ------------------
    void *DelegatedInterface(const std::type_info &type) override;

    // ---- ILayoutFcsFilesHost ---------------------------------------------------------------
    void CollectFileNames(QStringList &names, bool flag1, bool flag2) override;
    void CollectIncrementTargets(QStringList &names, QList<IFcsChangeable *> &objects, bool allObjects,
                                 bool allOverlays) override;
    void NotifyFilesChanged(const tfcslist &files, bool flag, const TRect *rect) override;
    Tfcs *FindCurrentFcs(bool askIfNone, bool useLastLoaded, bool noReference) override;
    QString AskSaveFcsName(const Tfcs &file) override;

    // ---- ICurrentFcsHost -------------------------------------------------------------------
    std::vector<TCurrentFcsCandidate> CurrentFcsCandidates() override;
    QString AskForDataFile(const QString &folder) override { return m_prompts->AskForDataFile(folder); }
    QString LastUsedDir() const override { return m_lastUsedDir; }

    // ---- the component stream --------------------------------------------------------------
    QString ClassName() const override { return QStringLiteral("tnewchild"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

    // Receives a change notice: kind 4 applies the undo limit first; the list keeps it (the
    // oldest of 100 goes), every page and object gets it, pending events run once.
    void OnBroadcastMsg(std::unique_ptr<tBroadcastMsg> message);

private:
    class THeadless;
    struct TContainerSetup;

    void CreateServices();
    void BindServices();
    void BindSlideManager();
    void DeselectAll();
    TOnSlideContainer *PlaceNewContainer(std::unique_ptr<Tcoreform> object, const TContainerSetup &setup);
    std::unique_ptr<Tcoreform> CreatePageObject(uint8_t code);
    std::unique_ptr<TOnSlideContainer> TakeContainer(TOnSlideContainer *container);
    void AddBoundTables(TContainerList &list);
    void NudgeSelection(uint8_t direction, int step);
    void EndMoves();
    // Applies the gate change to the object; appends it to toUpdate when it is to update.
    bool MarkForGates(QObject *object, const tintlist &gates, bool alsoLinked, TUndoableItem *undo,
                      bool applyToPlots, bool refreshColorDot, std::vector<Tcoreform *> &toUpdate);
    void ApplyPlotDefaults(Tcoreform &object, TUserOptions *options);
    void MoveToPosition(TOnSlideContainer &container, const TPoint &position);
    // The data-file manager as the overlays read it.
    IOverlayFcsSource *OverlayFcsSource();

    const tMyClassFactory *m_factory;
    std::unique_ptr<THeadless> m_headless;
    ILayoutView *m_view;
    ILayoutPrompts *m_prompts;

    // Declared in the order of their making; the destructor frees them in its own order.
    tWindowLocker m_locker;
    std::unique_ptr<tCompensationManager> m_compensation;
    tBroadcastMsgList m_broadcasts;
    std::unique_ptr<tSaveLayoutOptions> m_saveOptions;
    std::unique_ptr<tfocusrectmaker> m_focusRect;
    std::unique_ptr<tInternalIdManager> m_ownIds;
    tInternalIdManager *m_ids = nullptr;
    std::unique_ptr<TMathManager> m_ownMath;
    TMathManager *m_math = nullptr;
    QStringList m_keywordList;
    std::unique_ptr<TPrinterOptionsV2> m_printerOptions;
    std::unique_ptr<tslidemanager> m_slides;
    std::unique_ptr<TfcsManager> m_ownFcsManager;
    TfcsManager *m_fcsManager = nullptr;
    std::unique_ptr<tlogtablelookup> m_logTable;
    TUndoManager m_undo;
    QStringList m_fileList;
    std::unique_ptr<tgatemanager> m_ownGates;
    tgatemanager *m_gates = nullptr;
    std::unique_ptr<TConcCalcData> m_concentration;
    std::unique_ptr<TBatchTrackColl> m_batchTracking;
    std::unique_ptr<TBatchProcessItem> m_batchSettings;
    std::unique_ptr<TChannelCalibrationColl> m_calibrations;
    std::unique_ptr<TParamLabelSetList> m_labelSets;
    std::unique_ptr<TStatsItemManager> m_stats;
    std::unique_ptr<TLayoutWithFcsFiles> m_fcsFiles;
    // One per data-file manager the layout had: overlays made for an earlier one keep theirs.
    std::vector<std::unique_ptr<TFcsManagerOverlaySource>> m_fcsSources;
    const TfcsManager *m_fcsSourceOf = nullptr;
    std::vector<std::unique_ptr<TOnSlideContainer>> m_containers; // back to front

    TUserOptions *m_userOptions = nullptr;
    QObject *m_layoutParent = nullptr;
    TCloseQueryCallback m_closeQuery;
    TInsertToolQuery m_insertToolQuery;
    TInsertDoneCallback m_insertDone;
    TToolStateNotification m_toolNotification;
    TPrintProgressCallback m_printProgress;
    TPrintDialogPrompt m_printDialogPrompt;
    TZoomCallback m_zoomCallback;
    TPageChangeCallback m_pageChangeCallback;
    tPrintManager *m_printManager = nullptr;
    const TLayoutFileClasses *m_layoutFileClasses = nullptr;
    QString m_keywordDir;
    QString m_lastUsedDir;
    int32_t m_zoom = 100;
    uint8_t m_toolState = 0;
    bool m_printAborted = false;
    // The clipboard's state as the Edit menu reads it.
    void RefreshClipboardState();
    void WriteContainers(QIODevice &stream, TContainerList containers, TStreamClassTypeArr &classTypes);
    bool m_duplicating = false;
    // Held around a whole undo step.
    std::recursive_mutex m_undoSection;
    bool m_undoing = false;
};
