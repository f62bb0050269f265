/*
 * Answers layout calls from public fields that a test fills in beforehand and inspects afterwards.
 * Most setters and getters share one such field, while operations that would need a real window do
 * nothing or return a fixed neutral result. Page state is shared between interfaces: pageCount
 * limits GoToPageIndex and also determines GetLastPageIndex. Stored callbacks are kept and handed
 * back but not called here. Tests that need more behaviour derive from the class and override
 * single methods.
 */
#pragma once

// A layout for tests of the model: implements the layout interfaces with plain fields, so
// that statistics, parameter math, undo items and page objects can be tested without the
// layout window. Each test sets what it needs (managers, options, label sets, files).

#include "foundation/layout_interfaces.h"
#include "foundation/undo.h"

#include <QHash>
#include <QObject>

class FakeLayout : public IBaseLayout, public ILayoutToolState, public IPrintLayout, public IUndoPageHost
{
public:
    // The undo manager is a member tied to this layout from construction on, so GetUndoManager
    // never gives null, unlike the getters whose pointer fields start out null.
    FakeLayout() { undo.SetOnLayout(this); }

    // IUndoPageHost
    int32_t CurrentPageIndex() const override { return currentPage; }
    void GoToPageIndex(int32_t index) override
    {
        // With pageCount 3 the indexes 0, 1, 2 and the special value -2 are accepted, while -1 and
        // 3 throw. The check comes before the assignment, so a refused index leaves currentPage as
        // it was. An accepted -2 is stored as it is, and CurrentPageIndex then returns -2.
        if (index != -2 && (index < 0 || index >= pageCount))
            throw Exception(QStringLiteral("Cannot go to slide %1").arg(index));
        currentPage = index;
    }

    // ILayoutToolState
    TToolStateNotification GetToolStateNotification() const override { return toolNotification; }
    void SetToolStateNotification(TToolStateNotification n) override { toolNotification = std::move(n); }
    // Stores the byte without calling toolNotification; a test that expects the notice has to call
    // it itself.
    void SetToolStateByte(uint8_t v) override { toolState = v; }
    uint8_t GetToolStateByte() const override { return toolState; }

    // IBaseLayout
    TParamLabelSetList *GetParamLabelSets() override { return labelSets; }
    // Ignores the sets passed in and returns the labelSets pointer, which is null until a test
    // sets it.
    TParamLabelSetList *SetParamLabelSets(const TParamLabelSetList &) override { return labelSets; }
    bool doAnyPlotsHaveGateInList(const tintlist &, bool, TUndoableItem *, bool, bool) override { return false; }
    void SetKeywordList(const QStringList &list) override { keywords = list; }
    QStringList GetKeywordList() const override { return keywords; }
    QString GetKeywordDir() const override { return keywordDir; }
    void SetKeywordDir(const QString &folder) override { keywordDir = folder; }
    QObject *GetLayoutParent() const override { return parent; }
    void SetLayoutParent(QObject *p) override
    {
        // Null is accepted and clears the parent. Any other object must also implement
        // ILayoutParent, which the cross-cast finds out at run time; on a throw the former parent
        // stays.
        if (p && !dynamic_cast<ILayoutParent *>(p))
            throw Exception(QStringLiteral("trying to assign a LayoutParent that does not support ILayoutParent"));
        parent = p;
    }
    void SetCloseQueryCallback(TCloseQueryCallback c) override { closeQuery = std::move(c); }
    TCloseQueryCallback GetCloseQueryCallback() const override { return closeQuery; }
    tInternalIdManager *GetInternalIdManager() override { return ids; }
    void SetInternalIdManager(tInternalIdManager *m) override { ids = m; }
    TUserOptions *GetUserOptions() override { return userOptions; }
    void SetUserOptions(TUserOptions *o) override { userOptions = o; }
    tgatemanager *GetGateManager() override { return gates; }
    void SetGateManager(tgatemanager *m) override { gates = m; }
    int GetZoom() const override { return zoom; }
    void SetZoom(int percent) override { zoom = percent; }
    TStatsItemManager *GetStatsItemManager() override { return stats; }
    tCompensationManager *GetCompensationManager() override { return compensation; }
    // Drops its arguments, so GetCompensationManager keeps returning the pointer the test placed
    // in the field. SetChannelCalibration, SetConcentrationData and SetPrinterOptions behave the
    // same way with theirs.
    void ChangeCompensationManager(const tCompensationManager &, TUndoableItem *) override {}
    // Looks up any identifier and gives null for an unknown one.
    QObject *GetPlotById(int32_t id) override { return plots.value(id); }
    TQuadChangeHandler GetQuadChangeHandler() override { return {}; }
    TOverlayChangeHandler GetOverlayChangeHandler() override { return {}; }
    TOverlayChangeHandler GetOverlayChangeHandler2() override { return {}; }
    TMarkerChangeHandler GetMarkerChangeHandler() override { return {}; }
    // Hands out the address of the field, so changes made through the pointer show up in fileList
    // directly; it is valid as long as the layout lives.
    QStringList *GetFileList() override { return &fileList; }
    void SetFileList(const QStringList &list) override { fileList = list; }
    // Agrees to close without consulting the closeQuery callback.
    bool closeLayoutQuery() override { return true; }
    TRect GetBoundsRect() const override { return bounds; }
    void SetBoundsRect(const TRect &r) override { bounds = r; }
    TfcsManager *GetFcsManager() override { return fcsManager; }
    void SetFcsManager(TfcsManager *m) override { fcsManager = m; }
    // Reports failure and writes nothing; a test of saving must override it.
    bool saveLayoutFile(QString &, const tSaveLayoutOptions *, const QString &, bool) override { return false; }
    QString GetLastUsedDir() const override { return lastUsedDir; }
    void SetLastUsedDir(const QString &folder) override { lastUsedDir = folder; }
    void SetChannelCalibration(const TChannelCalibrationColl &) override {}
    TChannelCalibrationColl *GetChannelCalibration() override { return calibrations; }
    uint8_t QueryInsertTool() override { return 0; }
    // Selection changes leave no trace: this group of setters is empty and both status counts
    // below stay 0 whatever was selected before.
    void SetSelectionStateOnPages(uint8_t, QObject *, int32_t) override {}
    void SetSelectionStateOnPage(uint8_t, QObject *, int32_t, int32_t) override {}
    void SetSelectionState(uint8_t) override {}
    void ReplaceSelectionStateOnPages(uint8_t, uint8_t) override {}
    void ReplaceSelectionState(uint8_t, uint8_t, int32_t) override {}
    int statuscount(uint8_t, int32_t) override { return 0; }
    int CurrentPageStatusCount(uint8_t) override { return 0; }
    TUndoManager *GetUndoManager() override { return &undo; }
    void SetConcentrationData(const TConcCalcData &) override {}
    TConcCalcData *GetConcentrationData() override { return concentration; }
    void RefreshFilesInMemory() override {}
    void UpdateEditMenu(TEditMenuState &) override {}
    void NextFileOnSelected() override {}
    void PrevFileOnSelected() override {}
    void mniFcsChangeClick() override {}
    void mniEditDupClick() override {}
    void mniEditCopyClick() override {}
    void mniEditPasteClick() override {}
    void mniEditCutClick() override {}
    TInsertDoneCallback GetInsertDoneCallback() const override { return insertDone; }
    void SetInsertDoneCallback(TInsertDoneCallback c) override { insertDone = std::move(c); }
    tfocusrectmaker *GetFocusRectMaker() override { return focusRect; }
    tslidemanager *GetSlideManager() override { return slides; }
    bool IsInQuadLinkChain(int32_t, int32_t) override { return false; }
    TStatsClearHandler GetStatsClearHandler() override { return {}; }
    void InsertTextBoxAt(const tDefaultSizeOptions *, const TPoint &, const TRect &) override {}
    // Identifiers of 0 or less give null even if objects has an entry for them, unlike
    // GetPlotById, which has no such check.
    TOnSlideContainer *GetObjectById(int32_t id) override { return id > 0 ? objects.value(id) : nullptr; }
    QObject *GetHorzScrollBar() override { return nullptr; }
    QObject *GetVertScrollBar() override { return nullptr; }
    void SetMathManager(TMathManager *m) override { math = m; }
    TMathManager *GetMathManager() override { return math; }
    void SavePagesToPresentation(const TPptConvertSettings &, const QStringList &) override {}

    // IPrintLayout
    void PreparePrintPages(TBasePrintJobInfo &, QStringList &) override {}
    // Nothing here resets the flag, so a test that checks for a second abort must clear it in
    // between.
    void AbortPrintPreparation() override { printAborted = true; }
    // One page gives 0; a pageCount of 0 gives -1.
    int GetLastPageIndex() const override { return pageCount - 1; }
    TPrinterOptionsV2 *GetPrinterOptions() override { return printerOptions; }
    void SetPrinterOptions(const TPrinterOptionsV2 &) override {}
    void Print(TBasePrintJobInfo &) override {}
    void SetPrintManager(tPrintManager *m) override { printManager = m; }
    tPrintManager *GetPrintManager() override { return printManager; }
    // Acts like a dialog that was cancelled. The caller's pointer is overwritten with null and the
    // job it named is not deleted, so the caller must hold another reference to it.
    bool ExecutePrintDialog(TBasePrintJobInfo *&job) override
    {
        job = nullptr;
        return false;
    }
    void SetPrintProgressCallback(TPrintProgressCallback c) override { printProgress = std::move(c); }
    TPrintProgressCallback GetPrintProgressCallback() const override { return printProgress; }
    void FillJobAllPages(TBasePrintJobInfo &) override {}

    // State the tests set and read.
    TUndoManager undo;
    int32_t currentPage = 0;
    // Lowering this does not move currentPage: a layout on page 2 stays there when the count drops
    // to 1.
    int32_t pageCount = 1;
    uint8_t toolState = 0;
    int zoom = 100;
    bool printAborted = false;
    QStringList keywords, fileList;
    QString keywordDir, lastUsedDir;
    TRect bounds;
    // What GetPlotById and GetObjectById answer, by internal identifier.
    QHash<int32_t, QObject *> plots;
    // Neither table is filled by the layout; a test enters the objects it wants found and removes
    // them before they are destroyed.
    QHash<int32_t, TOnSlideContainer *> objects;
    QObject *parent = nullptr;
    // This and the pointers below are not owned: the class deletes none of them, so the test must
    // keep what it sets alive while the layout is in use.
    TParamLabelSetList *labelSets = nullptr;
    tInternalIdManager *ids = nullptr;
    TUserOptions *userOptions = nullptr;
    tgatemanager *gates = nullptr;
    TStatsItemManager *stats = nullptr;
    tCompensationManager *compensation = nullptr;
    TfcsManager *fcsManager = nullptr;
    TChannelCalibrationColl *calibrations = nullptr;
    TConcCalcData *concentration = nullptr;
    tslidemanager *slides = nullptr;
    tfocusrectmaker *focusRect = nullptr;
    TMathManager *math = nullptr;
    TPrinterOptionsV2 *printerOptions = nullptr;
    tPrintManager *printManager = nullptr;
    TToolStateNotification toolNotification;
    TCloseQueryCallback closeQuery;
    TInsertDoneCallback insertDone;
    TPrintProgressCallback printProgress;
};
