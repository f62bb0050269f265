#pragma once

// The contracts by which statistics, parameter math, dialogs, page objects, the print
// manager, the batch run and the main window reach a layout. The layout window implements
// ICmopLayout (with its parent IBaseLayout), ILayoutToolState and IPrintLayout; its data-file
// service implements ILayoutWithFcsFiles. Nothing here counts references: the layout window
// owns every object involved. A caller that needs an interface asks for it with
// QueryLayoutInterface<I>() and treats a missing one as its own error, with its own message.
//
// The types passed are those of the layers above; they are only declared here.

#include "foundation/shared_types.h"
#include "platform/notify/notifier.h" // TQuerySaveButtons

#include <QString>
#include <QStringList>
#include <functional>
#include <typeinfo>

class QObject;
class Tfcs;
class TfcsManager;
class tgatemanager;
class TUserOptions;
class TStatsItemManager;
class tCompensationManager;
class TParamLabelSetList;
class tInternalIdManager;
class TUndoManager;
class TUndoableItem;
class TChannelCalibrationColl;
class TConcCalcData;
class TMathManager;
class tfocusrectmaker;
class tslidemanager;
class tPrintManager;
class TPrinterOptionsV2;
class TBasePrintJobInfo;
class TPptConvertSettings;
class tDefaultSizeOptions;
class tSaveLayoutOptions;
class TOnSlideContainer;
class Tquad;
class tintlist;
class tInternalIDList;
class tfcslist;

// Returns the interface I of a layout-side object, or nullptr when it does not offer it.
// Implementers that answer an interface through another object (the layout window answers
// ILayoutWithFcsFiles with its data-file service) override IInterfaceProvider.
class IInterfaceProvider
{
public:
    virtual ~IInterfaceProvider() = default;
    // Answer for interfaces held by another object; nullptr when not delegated.
    virtual void *DelegatedInterface(const std::type_info &) { return nullptr; }
};

template <class I, class T>
I *QueryLayoutInterface(T *object)
{
    if (!object)
        return nullptr;
    if (auto *direct = dynamic_cast<I *>(object))
        return direct;
    if (auto *provider = dynamic_cast<IInterfaceProvider *>(object))
        return static_cast<I *>(provider->DelegatedInterface(typeid(I)));
    return nullptr;
}

// Callback types (method pointers of the original: called only when assigned).
using TToolStateNotification = std::function<void(QObject *sender, int value)>;
using TCloseQueryCallback = std::function<bool(QObject *layout)>;
using TInsertToolQuery = std::function<uint8_t()>;
using TInsertDoneCallback = std::function<void(QObject *layout)>;
using TQuadChangeHandler = std::function<void(int32_t plotId)>;
using TOverlayChangeHandler = std::function<void(int32_t plotId, int overlay)>;
using TMarkerChangeHandler = std::function<void(int32_t plotId, int overlay, int marker)>;
using TStatsClearHandler = std::function<void(int32_t plotId)>;
using TPrintProgressCallback = std::function<void(int page, int pageCount, bool &abort)>;
// Fills names with the data files chosen instead of the open dialogs' own choice (the
// sender: the asking dialog or nullptr; flag 1 asks for several files).
using TFileBrowser = std::function<void(QObject *sender, QStringList &names, int flag)>;

class ILayoutToolState
{
public:
    virtual ~ILayoutToolState() = default;
    virtual TToolStateNotification GetToolStateNotification() const = 0;
    virtual void SetToolStateNotification(TToolStateNotification notification) = 0;
    virtual void SetToolStateByte(uint8_t value) = 0;
    virtual uint8_t GetToolStateByte() const = 0;
};

// The window that holds layouts (the main window).
class ILayoutParent
{
public:
    virtual ~ILayoutParent() = default;
    // Ends the program as File > Exit does (layouts may still refuse to close). A parent
    // that cannot end the program ignores it.
    virtual void EndProgram() {}
};

// ICmopLayout and its parent IBaseLayout are one table: asking for either yields the same
// object, so both are this one class.
class IBaseLayout
{
public:
    virtual ~IBaseLayout() = default;

    virtual TParamLabelSetList *GetParamLabelSets() = 0;
    // Copies into the layout's own list and returns that list.
    virtual TParamLabelSetList *SetParamLabelSets(const TParamLabelSetList &list) = 0;
    virtual bool doAnyPlotsHaveGateInList(const tintlist &gateNumbers, bool alsoLinked, TUndoableItem *undoItem,
                                          bool applyToPlots, bool refreshColorDot) = 0;
    virtual void SetKeywordList(const QStringList &list) = 0;
    virtual QStringList GetKeywordList() const = 0;
    virtual QString GetKeywordDir() const = 0;
    virtual void SetKeywordDir(const QString &folder) = 0;

    virtual QObject *GetLayoutParent() const = 0;
    // Raises "trying to assign a LayoutParent that does not support ILayoutParent" when the
    // parent does not implement ILayoutParent.
    virtual void SetLayoutParent(QObject *parent) = 0;
    virtual void SetCloseQueryCallback(TCloseQueryCallback callback) = 0;
    virtual TCloseQueryCallback GetCloseQueryCallback() const = 0;

    virtual tInternalIdManager *GetInternalIdManager() = 0;
    virtual void SetInternalIdManager(tInternalIdManager *manager) = 0;
    virtual TUserOptions *GetUserOptions() = 0;
    // Stores the reference, applies its undo limit and hands it to the data-file service.
    virtual void SetUserOptions(TUserOptions *options) = 0;
    virtual tgatemanager *GetGateManager() = 0;
    virtual void SetGateManager(tgatemanager *manager) = 0;
    virtual int GetZoom() const = 0;
    virtual void SetZoom(int percent) = 0;
    virtual TStatsItemManager *GetStatsItemManager() = 0;
    virtual tCompensationManager *GetCompensationManager() = 0;
    virtual void ChangeCompensationManager(const tCompensationManager &manager, TUndoableItem *undoItem) = 0;
    // The object held by the container with that identifier on any page or the master page.
    virtual QObject *GetPlotById(int32_t id) = 0;
    virtual TQuadChangeHandler GetQuadChangeHandler() = 0;
    virtual TOverlayChangeHandler GetOverlayChangeHandler() = 0;
    virtual TOverlayChangeHandler GetOverlayChangeHandler2() = 0;
    virtual TMarkerChangeHandler GetMarkerChangeHandler() = 0;
    virtual QStringList *GetFileList() = 0;
    virtual void SetFileList(const QStringList &list) = 0;
    virtual bool closeLayoutQuery() = 0;
    virtual TRect GetBoundsRect() const = 0;
    virtual void SetBoundsRect(const TRect &rect) = 0;
    virtual TfcsManager *GetFcsManager() = 0;
    virtual void SetFcsManager(TfcsManager *manager) = 0;
    virtual bool saveLayoutFile(QString &fileName, const tSaveLayoutOptions *options, const QString &folder,
                                bool asCopy) = 0;
    virtual QString GetLastUsedDir() const = 0;
    virtual void SetLastUsedDir(const QString &folder) = 0;
    virtual void SetChannelCalibration(const TChannelCalibrationColl &calibrations) = 0;
    virtual TChannelCalibrationColl *GetChannelCalibration() = 0;
    // The insert-tool query's answer, 0 when no query is set.
    virtual uint8_t QueryInsertTool() = 0;

    // Selection states of containers: 0 moving, 1 resizing, 2 not selected, 3 selected,
    // 4 active in place. exceptGroup -1 excepts no group.
    virtual void SetSelectionStateOnPages(uint8_t state, QObject *exceptObject, int32_t exceptGroup) = 0;
    virtual void SetSelectionStateOnPage(uint8_t state, QObject *exceptObject, int32_t page, int32_t exceptGroup) = 0;
    virtual void SetSelectionState(uint8_t state) = 0;
    virtual void ReplaceSelectionStateOnPages(uint8_t fromState, uint8_t toState) = 0;
    virtual void ReplaceSelectionState(uint8_t fromState, uint8_t toState, int32_t page) = 0;
    virtual int statuscount(uint8_t state, int32_t page) = 0;
    virtual int CurrentPageStatusCount(uint8_t state) = 0;

    virtual TUndoManager *GetUndoManager() = 0;
    virtual void SetConcentrationData(const TConcCalcData &data) = 0;
    virtual TConcCalcData *GetConcentrationData() = 0;
    virtual void RefreshFilesInMemory() = 0;

    // Enabled state of the 14 Edit menu entries, in menu order, then Undo's, and the
    // captions of the entries whose caption changes.
    struct TEditMenuState
    {
        bool Cut = false, Copy = false, Paste = false, Delete = false, Duplicate = false, CopyAsPicture = false,
             SelectAll = false, Snap = false, Grouping = false, Group = false, Ungroup = false, Align = false,
             Background = false, DeletePage = false;
        bool Undo = false;
        QString UndoCaption, CutCaption, CopyCaption, PasteCaption, DeleteCaption, DuplicateCaption;
    };
    virtual void UpdateEditMenu(TEditMenuState &state) = 0;
    virtual void NextFileOnSelected() = 0;
    virtual void PrevFileOnSelected() = 0;
    virtual void mniFcsChangeClick() = 0;
    virtual void mniEditDupClick() = 0;
    virtual void mniEditCopyClick() = 0;
    virtual void mniEditPasteClick() = 0;
    virtual void mniEditCutClick() = 0;
    virtual TInsertDoneCallback GetInsertDoneCallback() const = 0;
    virtual void SetInsertDoneCallback(TInsertDoneCallback callback) = 0;
    // The layout window's own outline: the rubber band and the outline around a dragged group.
    virtual tfocusrectmaker *GetFocusRectMaker() = 0;
    virtual tslidemanager *GetSlideManager() = 0;
    // Follows the quadrant links from startId; true when the chain reaches targetId.
    virtual bool IsInQuadLinkChain(int32_t targetId, int32_t startId) = 0;
    virtual TStatsClearHandler GetStatsClearHandler() = 0;
    virtual void InsertTextBoxAt(const tDefaultSizeOptions *sizeOptions, const TPoint &point, const TRect &rect) = 0;
    // The container with that identifier (master page first, then the pages), nullptr for id <= 0.
    virtual TOnSlideContainer *GetObjectById(int32_t id) = 0;
    virtual QObject *GetHorzScrollBar() = 0;
    virtual QObject *GetVertScrollBar() = 0;
    virtual void SetMathManager(TMathManager *manager) = 0;
    virtual TMathManager *GetMathManager() = 0;
    virtual void SavePagesToPresentation(const TPptConvertSettings &settings, const QStringList &fileNames) = 0;
};

using ICmopLayout = IBaseLayout;

class IPrintLayout
{
public:
    virtual ~IPrintLayout() = default;
    // Writes one page file per page of the job's range.
    virtual void PreparePrintPages(TBasePrintJobInfo &job, QStringList &fileNames) = 0;
    // The page loop stops before its next page.
    virtual void AbortPrintPreparation() = 0;
    virtual int GetLastPageIndex() const = 0;
    virtual TPrinterOptionsV2 *GetPrinterOptions() = 0;
    virtual void SetPrinterOptions(const TPrinterOptionsV2 &options) = 0;
    virtual void Print(TBasePrintJobInfo &job) = 0;
    virtual void SetPrintManager(tPrintManager *manager) = 0;
    virtual tPrintManager *GetPrintManager() = 0;
    // False on Cancel; on OK job is a new job the caller owns.
    virtual bool ExecutePrintDialog(TBasePrintJobInfo *&job) = 0;
    virtual void SetPrintProgressCallback(TPrintProgressCallback callback) = 0;
    virtual TPrintProgressCallback GetPrintProgressCallback() const = 0;
    virtual void FillJobAllPages(TBasePrintJobInfo &job) = 0;
};

class ILayoutWithFcsFiles
{
public:
    virtual ~ILayoutWithFcsFiles() = default;
    // Format 0 FCS, 1 4Quor, 3 6Quor.
    virtual Tfcs *OpenFcs(const QString &fileName, int format) = 0;
    virtual bool CloseFcsById(int32_t id, bool prompt) = 0;
    virtual bool CloseFcsList(const tInternalIDList &ids, bool prompt) = 0;
    virtual bool CloseFcs(Tfcs *file, bool prompt) = 0;
    virtual TfcsManager *GetFcsList() = 0;
    virtual void SetFcsList(TfcsManager *manager) = 0;
    virtual bool QuerySaveFcs(tInternalIDList &ids, bool unload, TQuerySaveButtons buttons, bool &yesToAll) = 0;
    virtual bool QuerySaveFcsById(int32_t id, bool unload, TQuerySaveButtons buttons, bool &yesToAll,
                                  bool &notSaved) = 0;
    virtual void UnloadFcs(int32_t id) = 0;
    // nullptr when no finder is set.
    virtual Tfcs *GetCurrentFcs(bool askIfNone, bool useLastLoaded, bool noReference) = 0;
    virtual void NotifyFilesChanged(const tfcslist &files, bool flag, const TRect *rect) = 0;
    virtual void NotifyFileChanged(Tfcs *file, bool flag, const TRect *rect) = 0;
    virtual void IncrementFiles(const QString &fileName, int step, bool allObjects, bool allOverlays) = 0;
    virtual void CollectFileNames(QStringList &names, bool flag1, bool flag2) = 0;
    virtual void SetFileBrowser(TFileBrowser browser) = 0;
    virtual TFileBrowser GetFileBrowser() const = 0;
};
