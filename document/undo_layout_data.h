#pragma once

// Undo items of changes to the layout's own data: the pages' background, the parameter label
// sets, the user options, the printer options, the channel calibrations, the gates and the
// parameter-math sequence read from files, the region list, and the keywords of a data file.
// Each keeps a copy of what the change replaces, made before the change, and gives it back
// through the layout's ordinary setter, recording nothing.

#include "foundation/undo.h"

#include <QStringList>
#include <memory>

class IBaseLayout;
class IPrintLayout;
class QObject;
class TChannelCalibrationColl;
class TMathManager;
class TParamLabelSetList;
class TPrinterOptionsV2;
class TUserOptions;
class Tfcs;
class tBackround;
class tgatelist;
class tgatemanager;

// "Background Change": every page and the master page take the copy back; the window repaints.
class tUndoChangeBackround final : public TUndoableItem
{
public:
    tUndoChangeBackround();
    ~tUndoChangeBackround() override;
    void SetOnLayout(IBaseLayout *layout) { m_layout = layout; }
    void StoreBackround(const tBackround &background);
    const tBackround &StoredBackround() const { return *m_copy; }
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoChangeBackround"); }

private:
    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<tBackround> m_copy;
};

// "Parameter label change".
class TUndoParamLabelSetListChange final : public TUndoableItem
{
public:
    TUndoParamLabelSetListChange();
    ~TUndoParamLabelSetListChange() override;
    void SetOnLayout(IBaseLayout *layout) { m_layout = layout; }
    void StoreLabelSets(const TParamLabelSetList &sets);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoParamLabelSetListChange"); }

private:
    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<TParamLabelSetList> m_copy;
};

// "Options change": the user options the layout returns are assigned from the copy.
class TUndoOptionsChange final : public TUndoableItem
{
public:
    TUndoOptionsChange();
    ~TUndoOptionsChange() override;
    // Raises "cannot setOnLayout in TUndoOptionsChange, IbaseLayout not supported".
    void SetOnLayout(QObject *layout);
    void StoreOptions(const TUserOptions &options);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoOptionsChange"); }

private:
    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<TUserOptions> m_copy;
};

// "Printer setup change".
class TUndoPrinterOptionsChange final : public TUndoableItem
{
public:
    TUndoPrinterOptionsChange();
    ~TUndoPrinterOptionsChange() override;
    void SetOnLayout(IPrintLayout *layout) { m_layout = layout; }
    void StorePrinterOptions(const TPrinterOptionsV2 &options);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoPrinterOptionsChange"); }

private:
    IPrintLayout *m_layout = nullptr;
    std::unique_ptr<TPrinterOptionsV2> m_copy;
};

// "Channel calibration items change".
class TUndoChannelCalibCollChange final : public TUndoableItem
{
public:
    TUndoChannelCalibCollChange();
    ~TUndoChannelCalibCollChange() override;
    void SetOnLayout(IBaseLayout *layout) { m_layout = layout; }
    void StoreCalibrations(const TChannelCalibrationColl &calibrations);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoChannelCalibCollChange"); }

private:
    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<TChannelCalibrationColl> m_copy;
};

// "Import region information": the layout's gate manager is assigned from the copy, then
// every object refreshes.
class TUndoLoadGateManager final : public TUndoableItem
{
public:
    TUndoLoadGateManager();
    ~TUndoLoadGateManager() override;
    void SetOnLayout(IBaseLayout *layout) { m_layout = layout; }
    void StoreGateManager(const tgatemanager &gates);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoLoadGateManager"); }

private:
    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<tgatemanager> m_copy;
};

// "Import parameter math sequence".
class TUndoLoadMathManager final : public TUndoableItem
{
public:
    TUndoLoadMathManager();
    ~TUndoLoadMathManager() override;
    void SetOnLayout(IBaseLayout *layout) { m_layout = layout; }
    void StoreMathManager(const TMathManager &math);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoLoadMathManager"); }

private:
    IBaseLayout *m_layout = nullptr;
    std::unique_ptr<TMathManager> m_copy;
};

// "Undo region list change": the gate manager takes copies of the stored gates back; then
// the plots showing any of them are told (linked ones too, the colour-dot display redone).
class TUndoRegionListChange final : public TUndoableItem
{
public:
    TUndoRegionListChange();
    ~TUndoRegionListChange() override;
    // Raises "onLayout must support IBaseLayout in TUndoRegionListChange.setOnLayout".
    void SetOnLayout(QObject *layout);
    void SetGateManager(tgatemanager *gates) { m_gates = gates; }
    void StoreGateList(const tgatelist &gates);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoRegionListChange"); }

private:
    IBaseLayout *m_layout = nullptr;
    tgatemanager *m_gates = nullptr;
    std::unique_ptr<tgatemanager> m_copy; // holds the stored list
};

// The data file's name + " Header Change": its keyword lines and modified flag come back.
class TundoHeaderChange final : public TUndoableItem
{
public:
    explicit TundoHeaderChange(Tfcs &file);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TundoHeaderChange"); }

private:
    Tfcs &m_file;
    QStringList m_keywords;
    bool m_modified;
};
