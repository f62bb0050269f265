#pragma once

#include "analysis/compensation/compensation.h"
#include "foundation/internal_ids.h"
#include "platform/streaming/persistent.h"

#include <QStringList>
#include <memory>
#include <vector>

class Storage;
class tintlist;

// What FillCombo needs of a combo box; the windows adapt theirs to it.
class ICompensationCombo
{
public:
    virtual ~ICompensationCombo() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString &text) = 0;
    virtual void SetItemIndex(int index) = 0;
};

// The compensation sets of one layout, the counter that issues their identifiers (1, 2, 3,
// ... never reused) and the layout's default set. Every set has a distinct ID and a Desc
// distinct without regard to letter case; the list order is that of the combo boxes and of
// the stored sub-storages.
class tCompensationManager : public IStreamPersistent
{
public:
    tCompensationManager() = default;
    tCompensationManager(const tCompensationManager &) = delete;
    tCompensationManager &operator=(const tCompensationManager &) = delete;

    // Sets (identifiers kept), counter and DefaultCompID.
    void Assign(const tCompensationManager &source);
    // Any other class raises "Invalid assign to tCompensationManager".
    void Assign(const IStreamPersistent &source);

    int32_t DefaultCompID = -1;

    int Count() const { return int(m_sets.size()); }
    // nullptr outside 0..Count-1.
    tCompensation *GetComp(int index) const;
    tCompensation *CompByID(int32_t id) const;
    int IndexOfID(int32_t id) const;
    // Without regard to letter case; -1 when absent.
    int IndexOfDesc(const QString &desc) const;
    // The last identifier issued.
    int32_t LastID() const { return m_ids.Counter(); }

    // A copy under a new identifier; returns it. The caller keeps its own set.
    int32_t AddComp(const tCompensation &set);
    // Replaces the set of the same ID (when keepID and one is listed), else appends a copy
    // under a new identifier; returns the identifier it stands under.
    int32_t AddOrReplaceComp(const tCompensation &set, bool keepID);
    // The text itself, or the text followed by 1, 2, ... : the first no set has as Desc.
    QString MakeUniqueDesc(const QString &desc) const;
    void DeleteByID(int32_t id);
    // The counter and DefaultCompID stay.
    void Clear() { m_sets.clear(); }
    void GetDescList(QStringList &list) const;
    // ID of the first set that is SameAs the given one; -1 when none.
    int32_t FindIDOfEqual(const tCompensation &set) const;

    // "None" (identifier -1), then every set's Desc; selects the entry of the identifier, or
    // "None". ids receives the identifiers parallel to the entries.
    void FillCombo(ICompensationCombo &combo, int32_t selectID, tintlist &ids) const;
    static void SelectCompInCombo(ICompensationCombo &combo, int32_t id, const tintlist &ids);

    // Creates or replaces "Compensation Manager": "Version" (Int32 3) and "Comp0", "Comp1",
    // ... one per set in list order.
    void SaveToStorage(Storage &storage) const;
    // Nothing happens without "Compensation Manager". Otherwise the sets are read into a
    // fresh manager and taken only when every one was read: each keeps its stored ID (two
    // sets with one ID are refused), the counter moves above the largest ID, and
    // DefaultCompID stays. Reading stops at the first missing "Comp<i>". A damaged storage
    // or a "Version" other than 3 raises and leaves the manager as it was.
    void LoadFromStorage(const Storage &storage);
    // A compensation collection file (".cmp"): the storage above at the root of a compound file.
    void SaveToFile(const QString &fileName) const;
    void LoadFromFile(const QString &fileName);

    QString ClassName() const override { return QStringLiteral("tCompensationManager"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    // "CompIDManager": Int32 2, then the Int32 counter.
    void DefineProperties(TFiler &filer) override;

private:
    int IndexOfDescExcept(const QString &desc, const tCompensation *except) const;
    QString MakeUniqueDescExcept(const QString &desc, const tCompensation *except) const;
    void AddLoaded(const tCompensation &set);

    std::vector<std::unique_ptr<tCompensation>> m_sets;
    tInternalIdManager m_ids;
};
