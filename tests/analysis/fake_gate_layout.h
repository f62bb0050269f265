/*
 * Gives code that needs an IBaseLayout one that carries a gate manager and no other state. The
 * pointer passed to the constructor is kept in a public field, and GetGateManager hands it back
 * unchanged. The other getters and queries answer with null, zero, false or an empty value, and
 * the setters and commands have empty bodies. Nothing set through the interface can therefore be
 * read back, and the order of calls does not matter. Code that uses another manager or a callback
 * from this layout has to cope with getting none.
 */
#pragma once

#include "analysis/gate_manager.h"
#include "foundation/layout_interfaces.h"

#include <QObject>

// A layout that offers IBaseLayout and nothing else of substance: it answers GetGateManager with
// the manager it is given, which is all the gate undo items ask of a layout.
class FakeGateLayout : public QObject, public IBaseLayout
{
public:
    // Without an argument the manager is null, and GetGateManager then returns null. The QObject
    // base is built without a parent, so whoever creates the layout also has to destroy it.
    explicit FakeGateLayout(tgatemanager *gm = nullptr) : GateManager(gm) {}
    // Not owned: the class never deletes it, so the manager must live as long as the layout is
    // asked for it. A test can change managers by assigning this field.
    tgatemanager *GateManager;

    TParamLabelSetList * GetParamLabelSets() override { return nullptr; }
    // Returns null rather than the list it was given, which is not stored.
    TParamLabelSetList * SetParamLabelSets(const TParamLabelSetList &list) override { return nullptr; }
    // Reports no plot as using the gates, whatever the list holds, and adds nothing to undoItem.
    bool doAnyPlotsHaveGateInList(const tintlist &gateNumbers, bool alsoLinked, TUndoableItem *undoItem, bool applyToPlots, bool refreshColorDot) override { return false; }
    void SetKeywordList(const QStringList &list) override {}
    QStringList GetKeywordList() const override { return {}; }
    QString GetKeywordDir() const override { return {}; }
    void SetKeywordDir(const QString &folder) override {}
    QObject * GetLayoutParent() const override { return nullptr; }
    void SetLayoutParent(QObject *parent) override {}
    void SetCloseQueryCallback(TCloseQueryCallback callback) override {}
    TCloseQueryCallback GetCloseQueryCallback() const override { return {}; }
    tInternalIdManager * GetInternalIdManager() override { return nullptr; }
    void SetInternalIdManager(tInternalIdManager *manager) override {}
    TUserOptions * GetUserOptions() override { return nullptr; }
    void SetUserOptions(TUserOptions *options) override {}
    // The one getter with a real answer. It reads the field on each call, so a newly assigned
    // manager is seen at once.
    tgatemanager * GetGateManager() override { return GateManager; }
    // Ignores its argument, so GetGateManager goes on returning the manager in the field.
    void SetGateManager(tgatemanager *manager) override {}
    int GetZoom() const override { return 0; }
    void SetZoom(int percent) override {}
    TStatsItemManager * GetStatsItemManager() override { return nullptr; }
    tCompensationManager * GetCompensationManager() override { return nullptr; }
    // Leaves undoItem untouched, so no compensation change is recorded for undo.
    void ChangeCompensationManager(const tCompensationManager &manager, TUndoableItem *undoItem) override {}
    QObject * GetPlotById(int32_t id) override { return nullptr; }
    TQuadChangeHandler GetQuadChangeHandler() override { return {}; }
    TOverlayChangeHandler GetOverlayChangeHandler() override { return {}; }
    TOverlayChangeHandler GetOverlayChangeHandler2() override { return {}; }
    TMarkerChangeHandler GetMarkerChangeHandler() override { return {}; }
    QStringList * GetFileList() override { return nullptr; }
    void SetFileList(const QStringList &list) override {}
    bool closeLayoutQuery() override { return false; }
    TRect GetBoundsRect() const override { return {}; }
    void SetBoundsRect(const TRect &rect) override {}
    TfcsManager * GetFcsManager() override { return nullptr; }
    void SetFcsManager(TfcsManager *manager) override {}
    // Writes no file and returns false. The name, passed by reference, stays as the caller set it.
    bool saveLayoutFile(QString &fileName, const tSaveLayoutOptions *options, const QString &folder, bool asCopy) override { return false; }
    QString GetLastUsedDir() const override { return {}; }
    void SetLastUsedDir(const QString &folder) override {}
    void SetChannelCalibration(const TChannelCalibrationColl &calibrations) override {}
    TChannelCalibrationColl * GetChannelCalibration() override { return nullptr; }
    uint8_t QueryInsertTool() override { return 0; }
    void SetSelectionStateOnPages(uint8_t state, QObject *exceptObject, int32_t exceptGroup) override {}
    void SetSelectionStateOnPage(uint8_t state, QObject *exceptObject, int32_t page, int32_t exceptGroup) override {}
    void SetSelectionState(uint8_t state) override {}
    void ReplaceSelectionStateOnPages(uint8_t fromState, uint8_t toState) override {}
    void ReplaceSelectionState(uint8_t fromState, uint8_t toState, int32_t page) override {}
    // Stays 0 even after SetSelectionState, which keeps no state to count.
    int statuscount(uint8_t state, int32_t page) override { return 0; }
    int CurrentPageStatusCount(uint8_t state) override { return 0; }
    TUndoManager * GetUndoManager() override { return nullptr; }
    void SetConcentrationData(const TConcCalcData &data) override {}
    TConcCalcData * GetConcentrationData() override { return nullptr; }
    void RefreshFilesInMemory() override {}
    // The caller's state comes back unchanged, so it must be filled before the call if it is read
    // afterwards.
    void UpdateEditMenu(TEditMenuState &state) override {}
    void NextFileOnSelected() override {}
    void PrevFileOnSelected() override {}
    void mniFcsChangeClick() override {}
    void mniEditDupClick() override {}
    void mniEditCopyClick() override {}
    void mniEditPasteClick() override {}
    void mniEditCutClick() override {}
    TInsertDoneCallback GetInsertDoneCallback() const override { return {}; }
    void SetInsertDoneCallback(TInsertDoneCallback callback) override {}
    tFocusRectMaker * GetFocusRectMaker() override { return nullptr; }
    tSlideManager * GetSlideManager() override { return nullptr; }
    bool IsInQuadLinkChain(int32_t targetId, int32_t startId) override { return false; }
    TStatsClearHandler GetStatsClearHandler() override { return {}; }
    void InsertTextBoxAt(const tDefaultSizeOptions *sizeOptions, const TPoint &point, const TRect &rect) override {}
    // Null for every id, as with GetPlotById, so a lookup by id finds nothing here.
    TOnSlideContainer * GetObjectById(int32_t id) override { return nullptr; }
    QObject * GetHorzScrollBar() override { return nullptr; }
    QObject * GetVertScrollBar() override { return nullptr; }
    void SetMathManager(TMathManager *manager) override {}
    TMathManager * GetMathManager() override { return nullptr; }
    void SavePagesToPresentation(const TPptConvertSettings &settings, const QStringList &fileNames) override {}
};
