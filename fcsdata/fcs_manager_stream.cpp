// The manager inside a layout file: the stream "FCS Manager" with the items and, by stream
// type, the links to the files or the files themselves.

#include "fcsdata/fcs_manager.h"

#include "platform/notify/notifier.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kLinkProperty = QStringLiteral("FCSDataLink");
const QString kEmbedName = QStringLiteral("EmbedExtraData");
const QString kEmbedData = QStringLiteral("EmbedFcsData");

// The n of "<prefix>n", or -1.
int IndexAfter(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return -1;
    bool ok = false;
    const int index = QStringView(name).mid(prefix.size()).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

bool IsRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

// --- published properties --------------------------------------------------------------

void TfcsManager::WriteProperties(TWriter &writer)
{
    WriteOwnedProperties(writer, QStringLiteral("InternalIDManager"), InternalIDManager);
    WriteCollection(writer, QStringLiteral("FcsItemCollection"), FcsItemCollection.Persistents());
    writer.WriteIdentProperty(QStringLiteral("StreamType"), QString::fromLatin1(kTFcsStreamTypeNames[StreamType]));
    writer.WriteBooleanProperty(QStringLiteral("saveRelative"), saveRelative);
}

bool TfcsManager::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("FcsItemCollection")) {
        FcsItemCollection.Clear();
        ReadCollection(reader, [this]() -> IStreamPersistent & { return FcsItemCollection.Add(); });
    } else if (name == QLatin1String("StreamType")) {
        const QString ident = reader.ReadIdent();
        int type = 0;
        while (type < int(kTFcsStreamTypeNames.size()) && ident != QLatin1String(kTFcsStreamTypeNames[type]))
            ++type;
        if (type == int(kTFcsStreamTypeNames.size()))
            reader.Fail(QStringLiteral("Unknown data-file storage \"%1\"").arg(ident));
        StreamType = TFcsStreamType(type);
    } else if (name == QLatin1String("saveRelative")) {
        saveRelative = reader.ReadBoolean();
    } else {
        return ReadEmbeddedProperty(name, reader);
    }
    return true;
}

IStreamPersistent *TfcsManager::OwnedPersistent(const QString &propertyName)
{
    return propertyName == QLatin1String("InternalIDManager") ? &InternalIDManager : nullptr;
}

// --- extra properties ------------------------------------------------------------------

void TfcsManager::DefineProperties(TFiler &filer)
{
    if (filer.IsReading()) {
        // The embedded files' names carry their item's index, which is not known before the
        // items are read: ReadProperty takes them (see ReadEmbeddedProperty).
        filer.DefineProperty(kLinkProperty, [this](TReader &reader) { ReadLinks(reader); }, {}, true);
        return;
    }
    if (StreamType == fst_link)
        filer.DefineProperty(kLinkProperty, {}, [this](TWriter &writer) { WriteLinks(writer); }, true);
    if (StreamType != fst_Embed)
        return;
    for (int n = 0; n < Count(); ++n) {
        const TFCSitem &item = *FcsItemCollection.Items(n);
        if (!item.allowtouse || !item.Fcs() || item.NumInUndo >= item.RefCount)
            continue;
        const QString name = item.Name();
        filer.DefineProperty(kEmbedName + QString::number(n), {}, [name](TWriter &writer) { writer.WriteString(name); },
                             true);
        const auto blob = m_embedded.find(n);
        if (blob != m_embedded.end())
            filer.DefineBinaryProperty(
                kEmbedData + QString::number(n), {},
                [bytes = blob->second](QIODevice &device) { WriteRawBytes(device, bytes); }, true);
    }
}

QString TfcsManager::StoredLinkName(const TFCSitem &item) const
{
    const QString name = item.Name();
    if (!saveRelative || m_baseFolder.isEmpty() || !QFileInfo(name).isAbsolute())
        return name;
    return QDir(m_baseFolder).relativeFilePath(name);
}

QString TfcsManager::ResolvedLinkName(const QString &stored) const
{
    // Against the layout's folder; the process's current folder is never changed.
    if (!saveRelative || m_baseFolder.isEmpty() || QFileInfo(stored).isAbsolute())
        return stored;
    return QDir::cleanPath(QDir(m_baseFolder).absoluteFilePath(stored));
}

void TfcsManager::WriteLinks(TWriter &writer)
{
    writer.WriteInteger(Count());
    for (int i = 0; i < Count(); ++i) {
        const TFCSitem &item = *FcsItemCollection.Items(i);
        writer.WriteString(StoredLinkName(item));
        if (item.Fcs() && !IsRegularFile(item.Name()))
            m_notOnDisk << item.Name();
    }
}

void TfcsManager::LinkItem(TFCSitem &item, const QString &path)
{
    item.SetMissingName(path);
    if (!IsRegularFile(path)) {
        m_missing << path;
        return;
    }
    auto fcs = std::make_unique<Tfcs>();
    try {
        if (fcs->LoadFromFile(path, false))
            item.SetFcs(std::move(fcs));
    } catch (const Exception &e) {
        m_failed << path + QStringLiteral(": ") + e.Message();
    }
}

void TfcsManager::ReadLinks(TReader &reader)
{
    const qint64 count = reader.ReadInteger();
    if (count < 0)
        reader.Fail(QStringLiteral("Invalid data-file count %1").arg(count));
    reader.CheckCount(count, 1);
    for (qint64 i = 0; i < count; ++i) {
        const QString stored = reader.ReadString();
        if (i < Count() && !stored.isEmpty())
            LinkItem(*FcsItemCollection.Items(int(i)), ResolvedLinkName(stored));
    }
}

bool TfcsManager::ReadEmbeddedProperty(const QString &name, TReader &reader)
{
    if (const int n = IndexAfter(name, kEmbedName); n >= 0) {
        reader.ReadListBegin();
        m_embeddedNames[n] = reader.ReadString();
        while (!reader.EndOfList())
            reader.SkipValue();
        reader.ReadListEnd();
        return true;
    }
    const int n = IndexAfter(name, kEmbedData);
    if (n < 0)
        return false;
    QBuffer data;
    data.setData(reader.ReadBinary());
    data.open(QIODevice::ReadOnly);
    const QString fileName = m_embeddedNames.count(n) ? m_embeddedNames[n] : QString();
    m_embeddedNames.erase(n);
    if (n >= Count())
        return true;
    auto fcs = std::make_unique<Tfcs>();
    try {
        fcs->LoadFromStream(data, false);
    } catch (const Exception &e) {
        m_failed << fileName + QStringLiteral(": ") + e.Message();
        return true;
    }
    fcs->FileName = fileName;
    TFCSitem &item = *FcsItemCollection.Items(n);
    item.FromDocument = true;
    item.SetFcs(std::move(fcs));
    return true;
}

// --- saving and loading ----------------------------------------------------------------

void TfcsManager::PrepareEmbedding()
{
    m_embedded.clear();
    if (StreamType != fst_Embed)
        return;
    for (int n = 0; n < Count(); ++n) {
        TFCSitem &item = *FcsItemCollection.Items(n);
        if (!item.allowtouse || !item.Fcs() || item.NumInUndo >= item.RefCount)
            continue;
        // Only list-mode files can be written; the others keep their name in the layout
        // and are looked for on disk when it is opened.
        if (item.Fcs()->GetKeywordValue(QStringLiteral("$MODE")) != QLatin1String("L")) {
            m_notEmbedded << item.Name();
            continue;
        }
        QBuffer blob;
        blob.open(QIODevice::WriteOnly);
        try {
            if (item.Fcs()->SaveToStream(blob))
                m_embedded[n] = blob.data();
            else
                m_notEmbedded << item.Name();
        } catch (const Exception &e) {
            m_notEmbedded << item.Name() + QStringLiteral(": ") + e.Message();
        }
    }
}

void TfcsManager::SaveToStorageStream(QIODevice &stream, const QString &baseFolder)
{
    m_baseFolder = baseFolder;
    m_notEmbedded.clear();
    m_notOnDisk.clear();
    PrepareEmbedding();
    WriteRawInt32(stream, 2);
    try {
        WriteComponentStream(stream, *this);
    } catch (...) {
        m_embedded.clear();
        throw;
    }
    m_embedded.clear();
    ReportProblems();
}

void TfcsManager::LoadFromStorageStream(QIODevice &stream, const QString &baseFolder)
{
    const qint32 version = ReadRawInt32(stream);
    m_baseFolder = baseFolder;
    if (version != 2)
        return;
    m_missing.clear();
    m_failed.clear();
    m_embeddedNames.clear();
    ReadComponentStreamInto(stream, *this);
    CleanItemsAfterLoad();
    ReportProblems();
}

void TfcsManager::CleanItemsAfterLoad()
{
    // An embedded name without its data: a file that could not be embedded, looked for on disk.
    for (const auto &[n, name] : m_embeddedNames)
        if (n < Count() && !FcsItemCollection.Items(n)->Fcs() && !name.isEmpty())
            LinkItem(*FcsItemCollection.Items(n), name);
    m_embeddedNames.clear();
    for (int i = Count() - 1; i >= 0; --i) {
        TFCSitem &item = *FcsItemCollection.Items(i);
        const bool onlyUndo = item.RefCount == item.NumInUndo;
        // A link that failed keeps its item and name, so that the next save keeps it too.
        const bool lost = !item.Fcs() && StreamType != fst_NoFiles && item.MissingName().isEmpty();
        if (!item.allowtouse || onlyUndo || lost)
            FcsItemCollection.Delete(i);
    }
}

void TfcsManager::ReportProblems()
{
    const auto report = [](QStringList &names, const QString &caption, const QString &intro) {
        if (!names.isEmpty())
            Notifier().Warning(caption, intro + QStringLiteral("\n\n") + names.join(QLatin1Char('\n')));
        names.clear();
    };
    report(m_missing, QStringLiteral("Missing data files"),
           QStringLiteral("These data files of the layout were not found. Their names are kept:"));
    report(m_failed, QStringLiteral("Data files not read"), QStringLiteral("These data files of the layout could not be read:"));
    report(m_notEmbedded, QStringLiteral("Data files not embedded"),
           QStringLiteral("These data files cannot be embedded in the layout (only list-mode files can). "
                          "The layout keeps their names and looks for them on disk:"));
    report(m_notOnDisk, QStringLiteral("Data files not on disk"),
           QStringLiteral("These data files are not on disk. The layout keeps only their names:"));
}
