// The manager inside a layout file: the stream "FCS Manager" with the items and, by stream
// type, the links to the files or the files themselves.

#include "fcsdata/fcs_manager.h"

#include "foundation/file_routines.h"
#include "platform/notify/notifier.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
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

// The reason a file could not be read, for a list that names the file in front of it.
QString ProblemOf(const Exception &e)
{
    if (dynamic_cast<const E_InvalidByteOrder *>(&e))
        return QStringLiteral("I cannot recognize this byte order: ") + e.Message();
    return e.Message();
}

// A linked file is read without a message box of its own (unlike LoadFromFile): every
// failure comes back as the reason for the load's summary.
std::unique_ptr<Tfcs> ReadLinkedFile(const QString &path, QString &problem)
{
    if (!IsUsableFileName(path)) {
        problem = QStringLiteral("Not a valid file name");
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return nullptr;
    }
    auto fcs = std::make_unique<Tfcs>();
    try {
        fcs->LoadFromStream(file, false);
    } catch (const Exception &e) {
        problem = ProblemOf(e);
        return nullptr;
    }
    fcs->FileName = path;
    return fcs;
}

// While the layout's files are read or written, what the reader and the writer tell the user
// about one of them goes into the one summary instead of a box per file. Questions still
// reach the user.
class CollectedMessages final : public INotifier
{
public:
    explicit CollectedMessages(QStringList &texts) : m_texts(texts), m_user(Notifier()), m_scope(this) {}

    void Information(const QString &, const QString &text) override { m_texts << text; }
    void Warning(const QString &, const QString &text) override { m_texts << text; }
    void Error(const QString &, const QString &text) override { m_texts << text; }
    Answer Ask(const QString &caption, const QString &text, TQuerySaveButtons buttons) override
    {
        return m_user.Ask(caption, text, buttons);
    }
    void ProcessPendingEvents() override { m_user.ProcessPendingEvents(); }

private:
    QStringList &m_texts;
    INotifier &m_user;
    ScopedNotifier m_scope;
};

// Embedded on save: usable, holding its file or the kept bytes of one that could not be
// read, and referred to by more than undo items.
bool IsEmbedded(const TFCSitem &item)
{
    return item.allowtouse && (item.Fcs() || !item.KeptData.isEmpty()) && item.NumInUndo < item.RefCount;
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
        if (!IsEmbedded(item))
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
        if ((item.Fcs() || !item.KeptData.isEmpty()) && !IsRegularFile(item.Name()))
            m_notOnDisk << item.Name();
    }
}

void TfcsManager::LinkItem(TFCSitem &item, const QString &path)
{
    item.SetMissingName(path);
    if (!IsRegularFile(path)) {
        item.ReadProblem = QStringLiteral("The file was not found");
        m_missing << path;
        return;
    }
    QString problem;
    if (auto fcs = ReadLinkedFile(path, problem)) {
        item.SetFcs(std::move(fcs));
        return;
    }
    item.ReadProblem = problem;
    m_failed << path + QStringLiteral(": ") + problem;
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
    const QByteArray bytes = reader.ReadBinary();
    const QString fileName = m_embeddedNames.count(n) ? m_embeddedNames[n] : QString();
    m_embeddedNames.erase(n);
    if (n >= Count())
        return true;
    TFCSitem &item = *FcsItemCollection.Items(n);
    item.FromDocument = true;
    QBuffer data;
    data.setData(bytes);
    data.open(QIODevice::ReadOnly);
    auto fcs = std::make_unique<Tfcs>();
    try {
        fcs->LoadFromStream(data, false);
    } catch (const Exception &e) {
        item.SetFcs(nullptr);
        item.SetMissingName(fileName);
        item.KeptData = bytes;
        item.ReadProblem = ProblemOf(e);
        const QString shown = fileName.isEmpty() ? QStringLiteral("Embedded file %1").arg(n + 1) : fileName;
        m_failed << shown + QStringLiteral(": ") + item.ReadProblem;
        return true;
    }
    fcs->FileName = fileName;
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
        if (!IsEmbedded(item))
            continue;
        if (!item.Fcs()) {
            m_embedded[n] = item.KeptData;
            continue;
        }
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
    ClearReports();
    {
        const CollectedMessages collect(m_fileMessages);
        PrepareEmbedding();
    }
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
    ClearReports();
    m_embeddedNames.clear();
    {
        const CollectedMessages collect(m_fileMessages);
        ReadComponentStreamInto(stream, *this);
        CleanItemsAfterLoad();
    }
    ReportProblems();
}

void TfcsManager::CleanItemsAfterLoad()
{
    // An embedded name without its data: a file that could not be embedded, looked for on disk.
    for (const auto &[n, name] : m_embeddedNames) {
        TFCSitem *item = n < Count() ? FcsItemCollection.Items(n) : nullptr;
        if (item && !item->Fcs() && item->KeptData.isEmpty() && !name.isEmpty())
            LinkItem(*item, name);
    }
    m_embeddedNames.clear();
    for (int i = Count() - 1; i >= 0; --i) {
        TFCSitem &item = *FcsItemCollection.Items(i);
        const bool onlyUndo = item.RefCount == item.NumInUndo;
        // A file that could not be read keeps its item, its name and its embedded bytes, so
        // that the next save keeps them too.
        const bool lost = !item.Fcs() && StreamType != fst_NoFiles && item.MissingName().isEmpty() &&
                          item.KeptData.isEmpty();
        if (!item.allowtouse || onlyUndo || lost)
            FcsItemCollection.Delete(i);
    }
}

void TfcsManager::ClearReports()
{
    for (QStringList *list : {&m_missing, &m_failed, &m_fileMessages, &m_notEmbedded, &m_notOnDisk})
        list->clear();
}

void TfcsManager::ReportProblems()
{
    struct Section
    {
        QStringList &names;
        const char *caption;
        const char *intro;
    };
    const Section sections[] = {
        {m_missing, "Missing data files", "These data files of the layout were not found. Their names are kept:"},
        {m_failed, "Data files not read",
         "These data files of the layout could not be read. They are kept as they are, without events:"},
        {m_notEmbedded, "Data files not embedded",
         "These data files cannot be embedded in the layout (only list-mode files can). "
         "The layout keeps their names and looks for them on disk:"},
        {m_notOnDisk, "Data files not on disk", "These data files are not on disk. The layout keeps only their names:"},
        {m_fileMessages, "Data files of the layout", "About the data files of the layout:"},
    };
    QStringList parts;
    QString caption;
    for (const Section &section : sections) {
        if (section.names.isEmpty())
            continue;
        caption = parts.isEmpty() ? QString::fromUtf8(section.caption) : QStringLiteral("Data files of the layout");
        parts << QString::fromUtf8(section.intro) + QStringLiteral("\n\n") + section.names.join(QLatin1Char('\n'));
    }
    ClearReports();
    if (!parts.isEmpty())
        Notifier().Warning(caption, parts.join(QStringLiteral("\n\n")));
}
