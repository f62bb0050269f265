// tCompensation in compound storages and compensation files (".fsc").
#include "analysis/compensation/compensation.h"

#include "platform/notify/notifier.h"
#include "platform/storage/compound_document.h"
#include "platform/storage/storage_error.h"
#include "platform/streaming/persistent.h"

#include <QBuffer>

namespace
{

const QString kSetStorage = QStringLiteral("Ind. Compensation");
const QString kVersion = QStringLiteral("Version");
const QString kComp = QStringLiteral("Comp");

} // namespace

void tCompensation::SaveToStorage(Storage &storage)
{
    Storage &own = storage.CreateStorage(kSetStorage);
    own.WriteInt32(kVersion, 2);
    own.WriteStream(kComp, ComponentStreamBytes(*this));
}

bool tCompensation::LoadFromStorage(const Storage &storage)
{
    const Storage *own = storage.FindStorage(kSetStorage);
    if (!own)
        return false;
    // "Version" is not consulted: every version holds the same component stream.
    QByteArray bytes = own->ReadStream(kComp);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    tCompensation read;
    ReadComponentStreamInto(device, read);
    Assign(read);
    return true;
}

void tCompensation::SaveToFile(const QString &fileName)
{
    CompoundDocument document = CompoundDocument::Create(fileName);
    SaveToStorage(document.Root());
    document.Commit();
}

bool tCompensation::LoadFromFile(const QString &fileName)
{
    const CompoundDocument document = CompoundDocument::Open(fileName);
    return LoadFromStorage(document.Root());
}

bool tCompensation::IsCompensationFile(const QString &fileName, bool showError)
{
    if (CompoundDocument::IsCompoundFile(fileName)) {
        try {
            return CompoundDocument::Open(fileName).Root().StorageExists(kSetStorage);
        } catch (const E_Storage &) {
            // A damaged compound file is no compensation file either; it is told like a
            // file of another kind.
        }
    }
    if (showError)
        Notifier().Error(QStringLiteral("Error"), fileName + QStringLiteral(" is not a valid compensation file"));
    return false;
}
