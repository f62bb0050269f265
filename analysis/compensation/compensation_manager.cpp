/*
 * Keeps an ordered list of compensation sets that it owns, and copies, finds, names, saves and
 * loads them. Lookups scan the list from the front and give an index, -1 or nullptr. Sets enter
 * the list as copies that get a distinct description first, and an identifier from the shared
 * counter where they need one. Loading fills a second manager and hands it to Assign, so the live
 * list changes only in that last step.
 */
#include "analysis/compensation/compensation_manager.h"

#include "foundation/typed_lists.h"
#include "platform/storage/compound_document.h"
#include "platform/storage/storage_error.h"

#include <QBuffer>

#include <algorithm>
#include <set>

namespace
{

const QString kManagerStorage = QStringLiteral("Compensation Manager");
const QString kVersion = QStringLiteral("Version");
constexpr qint32 kStorageVersion = 3;

QString SetStorageName(int index)
{
    return QStringLiteral("Comp%1").arg(index);
}

} // namespace

void tCompensationManager::Assign(const tCompensationManager &source)
{
    if (&source == this)
        return;
    // The copies are complete before m_sets is touched, so an exception while copying leaves the
    // old list in place. The swap destroys the old sets, and pointers obtained earlier from
    // GetComp or CompByID dangle afterwards.
    std::vector<std::unique_ptr<tCompensation>> copies;
    for (const auto &set : source.m_sets) {
        copies.push_back(std::make_unique<tCompensation>());
        copies.back()->Assign(*set);
    }
    m_sets = std::move(copies);
    m_ids.Assign(source.m_ids);
    DefaultCompID = source.DefaultCompID;
}

void tCompensationManager::Assign(const IStreamPersistent &source)
{
    Assign(AssignSourceAs<tCompensationManager>(source, "Invalid assign to tCompensationManager"));
}

tCompensation *tCompensationManager::GetComp(int index) const
{
    return index >= 0 && index < Count() ? m_sets[size_t(index)].get() : nullptr;
}

tCompensation *tCompensationManager::CompByID(int32_t id) const
{
    // An absent identifier arrives as index -1, which GetComp's range check turns into nullptr.
    return GetComp(IndexOfID(id));
}

int tCompensationManager::IndexOfID(int32_t id) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_sets[size_t(i)]->ID() == id)
            return i;
    return -1;
}

int tCompensationManager::IndexOfDescExcept(const QString &desc, const tCompensation *except) const
{
    for (int i = 0; i < Count(); ++i) {
        const tCompensation *set = m_sets[size_t(i)].get();
        // The excepted set is passed over so that a set being replaced may keep its own
        // description instead of clashing with itself.
        if (set != except && set->Desc().compare(desc, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int tCompensationManager::IndexOfDesc(const QString &desc) const
{
    return IndexOfDescExcept(desc, nullptr);
}

QString tCompensationManager::MakeUniqueDescExcept(const QString &desc, const tCompensation *except) const
{
    // The number is appended to the given text, never counted up inside it: Comp1 taken
    // gives Comp11, not Comp2.
    QString candidate = desc;
    // With "comp" and "Comp1" listed, "Comp" clashes, "Comp1" clashes, and "Comp2" is returned.
    // The loop ends because the list is finite and each n gives a different text.
    for (int n = 1; IndexOfDescExcept(candidate, except) >= 0; ++n)
        candidate = desc + QString::number(n);
    return candidate;
}

QString tCompensationManager::MakeUniqueDesc(const QString &desc) const
{
    return MakeUniqueDescExcept(desc, nullptr);
}

int32_t tCompensationManager::AddComp(const tCompensation &set)
{
    return AddOrReplaceComp(set, false);
}

int32_t tCompensationManager::AddOrReplaceComp(const tCompensation &set, bool keepID)
{
    auto copy = std::make_unique<tCompensation>();
    copy->Assign(set);
    // -1 matches no listed set as long as listed identifiers are positive, so the lookup below
    // fails and the copy is appended.
    if (!keepID)
        copy->SetID(-1);
    tCompensation *listed = CompByID(copy->ID());
    if (!listed) {
        copy->SetDesc(MakeUniqueDesc(copy->Desc()));
        // Reached with keepID too when the identifier is not listed: a set with ID 7 arriving at
        // counter 3 is stored under 4.
        copy->SetID(m_ids.NextID());
        m_sets.push_back(std::move(copy));
        return m_sets.back()->ID();
    }
    copy->SetDesc(MakeUniqueDescExcept(copy->Desc(), listed));
    // Assigning into the listed object keeps its place in the list and its address, so pointers to
    // it stay valid.
    listed->Assign(*copy);
    return listed->ID();
}

void tCompensationManager::DeleteByID(int32_t id)
{
    const int at = IndexOfID(id);
    // Erasing destroys the set and shifts later ones down by one index. DefaultCompID is left
    // alone and may then name no listed set.
    if (at >= 0)
        m_sets.erase(m_sets.begin() + at);
}

void tCompensationManager::GetDescList(QStringList &list) const
{
    for (const auto &set : m_sets)
        list.append(set->Desc());
}

int32_t tCompensationManager::FindIDOfEqual(const tCompensation &set) const
{
    for (const auto &listed : m_sets)
        if (listed->SameAs(set))
            return listed->ID();
    return -1;
}

void tCompensationManager::FillCombo(ICompensationCombo &combo, int32_t selectID, tintlist &ids) const
{
    combo.Clear();
    ids.Clear();
    combo.AddItem(QStringLiteral("None"));
    ids.AddInt(-1);
    int selected = 0;
    for (const auto &set : m_sets) {
        // Read before this set's identifier is added, so the count equals the index its entry is
        // about to get: 1 for the first set, as "None" holds 0.
        if (set->ID() == selectID)
            selected = ids.Count();
        combo.AddItem(set->Desc());
        ids.AddInt(set->ID());
    }
    combo.SetItemIndex(selected);
}

void tCompensationManager::SelectCompInCombo(ICompensationCombo &combo, int32_t id, const tintlist &ids)
{
    // Selecting "None" first leaves it selected when ids does not contain the identifier.
    combo.SetItemIndex(0);
    const int at = ids.IndexOfInt(id);
    if (at >= 0)
        combo.SetItemIndex(at);
}

void tCompensationManager::SaveToStorage(Storage &storage) const
{
    Storage &own = storage.CreateStorage(kManagerStorage);
    own.WriteInt32(kVersion, kStorageVersion);
    // The number in the name is the list position, not the identifier, so the names have no gaps
    // after a deletion.
    for (int i = 0; i < Count(); ++i)
        m_sets[size_t(i)]->SaveToStorage(own.CreateStorage(SetStorageName(i)));
}

void tCompensationManager::LoadFromStorage(const Storage &storage)
{
    const Storage *own = storage.FindStorage(kManagerStorage);
    if (!own)
        return;
    const qint32 version = own->ReadInt32(kVersion);
    if (version != kStorageVersion)
        throw E_StorageCorrupt(QStringLiteral("Unknown version %1 of the stored compensation sets").arg(version));
    std::vector<std::unique_ptr<tCompensation>> read;
    for (int i = 0; const Storage *sub = own->FindStorage(SetStorageName(i)); ++i) {
        auto set = std::make_unique<tCompensation>();
        if (!set->LoadFromStorage(*sub))
            throw E_StorageCorrupt(QStringLiteral("%1 holds no compensation set").arg(SetStorageName(i)));
        read.push_back(std::move(set));
    }
    tCompensationManager loaded;
    // Starting from the current counter keeps identifiers issued earlier from being issued again,
    // even if the stored ones are all smaller.
    loaded.m_ids.Assign(m_ids);
    loaded.DefaultCompID = DefaultCompID;
    std::set<int32_t> seen;
    // The counter must pass every stored identifier before the first AddLoaded. Otherwise, at
    // counter 0, a set without an identifier followed by one stored as 1 would both end up as 1.
    // With counter 5 and stored identifiers 2 and 9, the next one issued is 10.
    for (const auto &set : read) {
        // Zero and negative values count as no identifier, so several sets may share them without
        // being refused as duplicates.
        if (set->ID() <= 0)
            continue;
        if (!seen.insert(set->ID()).second)
            throw E_StorageCorrupt(QStringLiteral("Two stored compensation sets have the identifier %1").arg(set->ID()));
        loaded.m_ids.SetCounter(std::max(loaded.m_ids.Counter(), set->ID()));
    }
    for (const auto &set : read)
        loaded.AddLoaded(*set);
    Assign(loaded);
}

// Stored identifiers are kept: plots refer to their set by the ID they were saved with, and
// issuing new ones in storage order would point them at the wrong set once a set had been
// deleted. A set stored without an identifier gets a new one.
void tCompensationManager::AddLoaded(const tCompensation &set)
{
    auto copy = std::make_unique<tCompensation>();
    copy->Assign(set);
    // Of stored sets whose descriptions differ only in case, the first keeps its text and later
    // ones get a number appended.
    copy->SetDesc(MakeUniqueDesc(copy->Desc()));
    if (copy->ID() <= 0)
        copy->SetID(m_ids.NextID());
    m_sets.push_back(std::move(copy));
}

void tCompensationManager::SaveToFile(const QString &fileName) const
{
    CompoundDocument document = CompoundDocument::Create(fileName);
    SaveToStorage(document.Root());
    // Reached only when SaveToStorage has written every set without an exception.
    document.Commit();
}

void tCompensationManager::LoadFromFile(const QString &fileName)
{
    const CompoundDocument document = CompoundDocument::Open(fileName);
    LoadFromStorage(document.Root());
}

void tCompensationManager::WriteProperties(TWriter &writer)
{
    writer.WriteIntegerProperty(QStringLiteral("DefaultCompID"), DefaultCompID);
}

bool tCompensationManager::ReadProperty(const QString &name, TReader &reader)
{
    // Returning false before touching the reader leaves the value of an unknown property unread.
    if (name != QLatin1String("DefaultCompID"))
        return false;
    DefaultCompID = reader.ReadInt32();
    return true;
}

void tCompensationManager::DefineProperties(TFiler &filer)
{
    // Both callbacks capture this, so the manager must outlive their use by the filer. Only the
    // counter passes through here, not the sets.
    filer.DefineBinaryProperty(
        QStringLiteral("CompIDManager"), [this](QIODevice &device) { m_ids.LoadFromStream(device); },
        [this](QIODevice &device) { m_ids.SaveToStream(device); }, true);
}
