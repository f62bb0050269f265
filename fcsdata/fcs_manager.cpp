// Opening, sharing, counting and closing the data files of a layout.

#include "fcsdata/fcs_manager.h"

#include "platform/notify/notifier.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

// A usable item holding a file: what the layout shows and lookups by name find.
bool Listed(const TFCSitem &item)
{
    return item.allowtouse && item.Fcs();
}

const QString kErrorCaption = QStringLiteral("Error");

} // namespace

TfcsManager::TfcsManager() = default;

TfcsManager::~TfcsManager() = default;

// --- opening and finding ---------------------------------------------------------------

std::unique_ptr<Tfcs> TfcsManager::LoadFile(const QString &path, int kind) const
{
    auto fcs = std::make_unique<Tfcs>();
    // Indexed by kind, so the order must follow the values of the kind constants. The range check
    // below keeps the index inside the table, and kFcs takes the other loader and never reads it.
    static const char *const kQuorTags[] = {nullptr, "4QUOR", "5QUOR", "6QUOR"};
    if (kind < kFcs || kind > k6Quor)
        return nullptr;
    const QFileInfo info(path);
    // A path that does not exist passes this test and is left to the load call.
    if (info.exists() && !info.isFile()) {
        // Only regular files: a folder, a device or a pipe is no data file.
        Notifier().Error(kErrorCaption, path + QStringLiteral(" is not a data file"));
        return nullptr;
    }
    // An Exception is shown to the user and becomes a null result, while a load that returns false
    // gives null without a message from here. Exceptions of other types pass through to the
    // caller.
    try {
        const bool loaded = kind == kFcs ? fcs->LoadFromFile(path, false)
                                         : fcs->LoadQuor(path, QString::fromLatin1(kQuorTags[kind]), QuorParamCountPrompt);
        if (!loaded)
            return nullptr;
    } catch (const Exception &e) {
        Notifier().Error(kErrorCaption, e.Message());
        return nullptr;
    }
    return fcs;
}

// Each requirement is a "name=value" line, and its value must occur, case-sensitively, somewhere
// in the file's keyword: "$SRC=blood" accepts "Whole blood" but not "Blood". A requirement with no
// value fails every file; an empty list accepts every file.
bool TfcsManager::MeetsRequirements(const Tfcs &fcs) const
{
    for (const QString &line : Requirements) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (value.isEmpty() || !fcs.GetKeywordValue(name).contains(value, Qt::CaseSensitive))
            return false;
    }
    return true;
}

// allowLoad works in both directions. On entry it permits reading from disk; on return with a
// file, true means newly loaded and false means an open one was shared. A failed or rejected load
// also sets it to false, but the Locked exit leaves it untouched, so test the returned pointer
// first.
Tfcs *TfcsManager::OpenFcs(const QString &path, int kind, bool &allowLoad)
{
    if (Locked)
        return nullptr;
    int index = -1;
    if (Tfcs *shared = FindByName(path, index)) {
        // Sharing takes a reference of its own, which has to be given back through ReleaseFcsId.
        ++FcsItemCollection.Items(index)->RefCount;
        allowLoad = false;
        return shared;
    }
    if (!allowLoad)
        return nullptr;
    // Requirements are tested before an item exists, so a rejected file is destroyed here without
    // using up an ID or reaching OnFileOpened.
    std::unique_ptr<Tfcs> fcs = LoadFile(path, kind);
    if (!fcs || !MeetsRequirements(*fcs)) {
        allowLoad = false;
        return nullptr;
    }
    TFCSitem &item = FcsItemCollection.Add();
    item.InternalID = InternalIDManager.NextID();
    item.RefCount = 1;
    item.SetFcs(std::move(fcs));
    // Called last, when the item already has its ID, its reference and its file, so the handler
    // can look the file up in the manager.
    if (OnFileOpened)
        OnFileOpened(item.Fcs());
    return item.Fcs();
}

// Same sharing and requirements as OpenFcs, but for bytes already in memory. Nothing is caught
// here: an exception from the load reaches the caller, and no item has been added by then.
Tfcs *TfcsManager::OpenFromData(const QByteArray &data, const QString &name)
{
    if (Locked)
        return nullptr;
    int index = -1;
    if (Tfcs *shared = FindByName(name, index)) {
        ++FcsItemCollection.Items(index)->RefCount;
        return shared;
    }
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    auto fcs = std::make_unique<Tfcs>();
    fcs->LoadFromStream(device, false);
    fcs->FileName = name;
    if (!MeetsRequirements(*fcs))
        return nullptr;
    TFCSitem &item = FcsItemCollection.Add();
    item.InternalID = InternalIDManager.NextID();
    item.RefCount = 1;
    // This mark is what makes IsSaveTarget answer false for the file.
    item.FromDocument = true;
    item.SetFcs(std::move(fcs));
    if (OnFileOpened)
        OnFileOpened(item.Fcs());
    return item.Fcs();
}

Tfcs *TfcsManager::FindByName(const QString &path) const
{
    int index = -1;
    return FindByName(path, index);
}

// Finds usable items only, by file identity rather than by the text of the path. A file whose item
// has allowtouse off is therefore not found, and OpenFcs would load it again as a separate item.
// When nothing matches, index is -1.
Tfcs *TfcsManager::FindByName(const QString &path, int &index) const
{
    index = -1;
    const QString identity = FcsFileIdentity(path);
    if (identity.isEmpty())
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        const TFCSitem &item = *FcsItemCollection.Items(i);
        if (Listed(item) && item.Identity() == identity) {
            index = i;
            return item.Fcs();
        }
    }
    return nullptr;
}

// Unlike FindByName, this also finds items that are not allowed to be used. An empty identity
// matches nothing and gives -1.
int32_t TfcsManager::IdOfFileName(const QString &path) const
{
    const QString identity = FcsFileIdentity(path);
    for (int i = 0; i < Count() && !identity.isEmpty(); ++i) {
        const TFCSitem &item = *FcsItemCollection.Items(i);
        if (item.Fcs() && item.Identity() == identity)
            return item.InternalID;
    }
    return -1;
}

int32_t TfcsManager::IdOfFcs(const Tfcs *fcs) const
{
    for (int i = 0; i < Count() && fcs; ++i)
        if (FcsItemCollection.Items(i)->Fcs() == fcs)
            return FcsItemCollection.Items(i)->InternalID;
    return -1;
}

TFCSitem *TfcsManager::ItemOfId(int32_t id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FcsItemCollection.Items(i)->InternalID == id)
            return FcsItemCollection.Items(i);
    return nullptr;
}

// The gate for taking references by ID: items with allowtouse off are treated as absent, although
// ItemOfId still finds them.
TFCSitem *TfcsManager::UsableItemOfId(int32_t id) const
{
    TFCSitem *item = ItemOfId(id);
    return item && item->allowtouse ? item : nullptr;
}

TFCSitem *TfcsManager::UsableItemOf(const Tfcs *fcs) const
{
    for (int i = 0; i < Count() && fcs; ++i) {
        TFCSitem *item = FcsItemCollection.Items(i);
        if (item->Fcs() == fcs && item->allowtouse)
            return item;
    }
    return nullptr;
}

// Ignores allowtouse, so a file withdrawn from use can still be reached by its ID. The result is
// also null for an item that holds no file.
Tfcs *TfcsManager::FcsOfId(int32_t id) const
{
    if (id <= 0)
        return nullptr;
    const TFCSitem *item = ItemOfId(id);
    return item ? item->Fcs() : nullptr;
}

int32_t TfcsManager::IdAtIndex(int index) const
{
    return index >= 0 && index < Count() ? FcsItemCollection.Items(index)->InternalID : -1;
}

int TfcsManager::UsableCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += Listed(*FcsItemCollection.Items(i)) ? 1 : 0;
    return count;
}

// The index counts listed items only, matching UsableCount. It is decremented only when Listed is
// true: with items A, B, C and B not listed, index 1 passes A, skips B and returns C. An index out
// of range, negative ones included, gives null.
Tfcs *TfcsManager::UsableFcs(int index) const
{
    for (int i = 0; i < Count(); ++i) {
        const TFCSitem &item = *FcsItemCollection.Items(i);
        if (Listed(item) && index-- == 0)
            return item.Fcs();
    }
    return nullptr;
}

void TfcsManager::GetUsableFiles(tfcslist &list) const
{
    list.Clear();
    for (int i = 0; i < Count(); ++i)
        if (Listed(*FcsItemCollection.Items(i)))
            list.Add(FcsItemCollection.Items(i)->Fcs());
}

// -1 means the manager does not hold this file, which differs from 0, a held file without
// references.
int32_t TfcsManager::RefCountOfFcs(const Tfcs *fcs) const
{
    for (int i = 0; i < Count() && fcs; ++i)
        if (FcsItemCollection.Items(i)->Fcs() == fcs)
            return FcsItemCollection.Items(i)->RefCount;
    return -1;
}

// A file the manager does not hold counts as a save target; only null and files opened from
// document data do not.
bool TfcsManager::IsSaveTarget(const Tfcs *fcs) const
{
    for (int i = 0; i < Count() && fcs; ++i)
        if (FcsItemCollection.Items(i)->Fcs() == fcs)
            return !FcsItemCollection.Items(i)->FromDocument;
    return fcs != nullptr;
}

// Gives text only for an item that has no file; an unknown ID and a loaded file both give an empty
// string.
QString TfcsManager::ReadProblemOfId(int32_t id) const
{
    const TFCSitem *item = ItemOfId(id);
    return item && !item->Fcs() ? item->ReadProblem : QString();
}

// --- references ------------------------------------------------------------------------

bool TfcsManager::AddRefById(int32_t id)
{
    if (Locked)
        return false;
    TFCSitem *item = UsableItemOfId(id);
    if (!item)
        return false;
    ++item->RefCount;
    return true;
}

// A usable item must exist for the file, otherwise this throws, where AddRefById just returns
// false. While Locked it returns false before looking.
bool TfcsManager::AddRefFcs(const Tfcs *fcs)
{
    if (Locked)
        return false;
    TFCSitem *item = UsableItemOf(fcs);
    if (!item)
        throw Exception(QStringLiteral("Error: trying to register an fcs that does not exist"));
    ++item->RefCount;
    return true;
}

void TfcsManager::FreeItem(int index)
{
    TFCSitem *item = FcsItemCollection.Items(index);
    // The handler runs before the deletion so that it still receives a live file. After Delete the
    // item pointer must not be used.
    if (item->Fcs() && OnFileClosing)
        OnFileClosing(item->Fcs());
    FcsItemCollection.Delete(index);
}

// Gives back one reference and closes the file when none remain and allowclose is set: a count of
// 2 drops to 1 and the file stays, the next release frees it. Locked does not hold releases back.
// An ID of -1 stands for no file and is ignored.
void TfcsManager::ReleaseFcsId(int32_t id)
{
    if (id == -1)
        return;
    int index = -1;
    for (int i = 0; i < Count() && index < 0; ++i)
        if (FcsItemCollection.Items(i)->InternalID == id)
            index = i;
    if (index < 0) {
        Notifier().Error(kErrorCaption, QStringLiteral("fcs id %1 not found in the fcs manager for release").arg(id));
        return;
    }
    TFCSitem *item = FcsItemCollection.Items(index);
    if (item->RefCount > 0)
        --item->RefCount;
    else
        Notifier().Error(kErrorCaption,
                         QStringLiteral("Error: trying to decrement refcount for: %1 below 0").arg(item->Name()));
    // Also reached when the count was already 0, for instance after ResetRefCounts: the error is
    // reported and the item is still freed if allowclose is set.
    if (item->RefCount == 0 && item->allowclose)
        FreeItem(index);
}

// Changes only the flag. The references stay, but the item drops out of FindByName, the usable
// lists and new AddRef calls until it is allowed again.
void TfcsManager::SetAllowToUse(int32_t id, bool value)
{
    if (id == -1)
        return;
    TFCSitem *item = ItemOfId(id);
    if (!item)
        throw Exception(QStringLiteral("Internal ID %1 not found in the fcs manager (setallowtouse)").arg(id));
    item->allowtouse = value;
}

int32_t TfcsManager::IncNumInUndo(int32_t id)
{
    if (id == -1)
        return -1;
    TFCSitem *item = ItemOfId(id);
    if (!item)
        throw Exception(QStringLiteral("Internal ID %1 not found in the fcs manager (incNumInUndo)").arg(id));
    // Returns the count after the increment; this counter is separate from RefCount and does not
    // keep the item from being freed by ReleaseFcsId.
    return ++item->NumInUndo;
}

int32_t TfcsManager::DecNumInUndo(int32_t id)
{
    if (id == -1)
        return -1;
    TFCSitem *item = ItemOfId(id);
    if (!item)
        throw Exception(QStringLiteral("Internal ID %1 not found in the fcs manager (decNumInUndo)").arg(id));
    // Undo items that give back more than they took must not make the file look released
    // by undo while another item still holds it: the count stops at 0.
    if (item->NumInUndo > 0)
        --item->NumInUndo;
    return item->NumInUndo;
}

// An unknown or unusable ID also counts as single use. A held item with a count of 0 does not.
bool TfcsManager::IsSingleUse(int32_t id) const
{
    const TFCSitem *item = UsableItemOfId(id);
    return !item || item->RefCount == 1;
}

// Closes nothing, even where allowclose is set: items at 0 stay until a release or FreeAll removes
// them.
void TfcsManager::ResetRefCounts()
{
    for (int i = 0; i < Count(); ++i)
        FcsItemCollection.Items(i)->RefCount = 0;
}

// --- closing ---------------------------------------------------------------------------

void TfcsManager::FreeAll()
{
    // Drops every item whatever its RefCount or allowclose, and without going through FreeItem, so
    // OnFileClosing is not called from here.
    FcsItemCollection.Clear();
}

// The message goes out after the collection is emptied, so receivers that ask the manager find no
// files.
void TfcsManager::CloseAll()
{
    FreeAll();
    if (OnBroadcast)
        OnBroadcast(std::make_unique<tAllFcsClosedMsg>());
}

void TfcsManager::ClearCompensations()
{
    // Covers items with allowtouse off as well; items without a file are skipped.
    for (int i = 0; i < Count(); ++i)
        if (Tfcs *fcs = FcsItemCollection.Items(i)->Fcs())
            fcs->SetCompensation(nullptr);
}
