#pragma once

// The parameter-math sequence of one layout: its items, whether it runs on newly loaded data
// files, its stored forms (inside the layout file and as a ".fcf" payload) and the runs that
// add or overwrite parameters of data files, each undoable.
//
// The ".fcf" payload: the 7 bytes "mathmgr", one byte version 2, then the component stream
// of the manager ("TPF0", class TMathManager, performOnLoad, mathList). Inside a layout file
// the sub-storage "Math Manager" holds "Version" (Int32 2) and "Data" (the payload).

#include "analysis/parammath/math_item.h"
#include "platform/streaming/persistent.h"

#include <QIODevice>

class Storage;
class Tfcs;
class tfcslist;
class IBaseLayout;
class IFcsEventGate;
class tCompensationManager;

// The user options a run reads; the layout copies them from its user options.
struct TMathOptions
{
    bool mathrange = false;        // results above the range become its largest channel
    bool nameOrStainLabel = false; // a new parameter's name goes to $PnS instead of $PnN
};

class TMathManager final : public IStreamPersistent
{
public:
    TMathManager();
    ~TMathManager() override;
    TMathManager(const TMathManager &) = delete;
    TMathManager &operator=(const TMathManager &) = delete;

    // mathList and performOnLoad; any other class raises "Invalid type passed to
    // TMathManager.assign".
    void Assign(const TMathManager &source);
    void Assign(const IStreamPersistent &source);

    bool performOnLoad = false;
    const TMathItemCollection &mathList() const { return m_mathList; }
    void SetmathList(const TMathItemCollection &list) { m_mathList.Assign(list); }

    // --- set by the layout ------------------------------------------------------------------
    // Undo manager and ILayoutWithFcsFiles come from here; nullptr runs without undo and
    // without change notices.
    IBaseLayout *Layout = nullptr;
    // Tests the items' regions (the layout's gate manager).
    IFcsEventGate *RegionGate = nullptr;
    // The layout's compensation sets: an item's UseComp names one by internal id.
    tCompensationManager *CompensationManager = nullptr;
    TMathOptions Options;

    // --- stored forms ---------------------------------------------------------------------
    void SaveToPayload(QIODevice &device);
    // Raises "The file is not a valid Parameter Math Sequence file." without the "mathmgr"
    // tag and "The file is not a valid version 2 Parameter Math Sequence file." for another
    // version byte; stream errors pass through. The manager changes only when the whole
    // payload was read.
    void LoadFromPayload(QIODevice &device);
    void SaveToStorage(Storage &storage);
    // Nothing without "Math Manager"; a "Version" other than 2 (or none) loads nothing and
    // says nothing. A damaged "Data" raises as LoadFromPayload does.
    void LoadFromStorage(const Storage &storage);

    // --- runs -----------------------------------------------------------------------------
    // Every item on every file (nullptr entries skipped), later items seeing the parameters
    // earlier ones added; one compound undo item "Run parameter math sequence" and one change
    // notice for the files. When an item fails the steps done so far stay, are pushed as that
    // compound item and notified, and the error reaches the caller.
    void RunOnFcsList(const tfcslist &files);
    void RunOnFcs(Tfcs *fcs);
    // One item with its own undo item "Parameter change" and a change notice: what the
    // single-calculation dialog does on OK. The undo item is pushed only after success.
    void PerformItem(Tfcs &fcs, const TMathItem &item, IFcsEventGate *gate);
    // The sequence dialog's OK: records the list as it was, then takes the new one.
    void ChangeSequence(const TMathItemCollection &list, bool newPerformOnLoad);

    // Computes one item on a file and stores it (no undo). Raises for a formula that cannot
    // be evaluated or names a parameter the file lacks; a division by zero is reported once.
    // False when the file refused the values (already reported).
    bool EvaluateItem(Tfcs &fcs, const TMathItem &item, IFcsEventGate *gate);

    QString ClassName() const override { return QStringLiteral("TMathManager"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;

private:
    void NotifyChanged(const tfcslist &files) const;

    TMathItemCollection m_mathList;
};
