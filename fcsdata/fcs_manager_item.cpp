/*
 * Keeps the entry for one data file and the list that owns such entries. An entry takes its name
 * from the file it holds, or from the stored name when it holds none, and derives its lookup key
 * from that name on demand. Four fields stream as plain properties; the reference count goes
 * through DefineProperties.
 */
#include "fcsdata/fcs_manager.h"

#include <QDir>
#include <QFileInfo>

QString FcsFileIdentity(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // Qt returns an empty canonical path for a file that does not exist, so a missing
    // "/d/x/../a.fcs" still gets the key "/d/a.fcs".
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void TFCSitem::SetFcs(std::unique_ptr<Tfcs> fcs)
{
    // The missing name is left alone: after SetFcs(nullptr), Name() falls back to it.
    m_fcs = std::move(fcs);
    ReadProblem.clear();
    KeptData.clear();
}

QString TFCSitem::Name() const
{
    return m_fcs ? m_fcs->FileName : m_missingName;
}

void TFCSitem::SetMissingName(const QString &name)
{
    m_missingName = name;
}

const QString &TFCSitem::Identity() const
{
    const QString name = Name();
    // An empty key under a non-empty name also counts as not yet worked out.
    if (name != m_identityOf || (m_identity.isEmpty() && !name.isEmpty())) {
        m_identityOf = name;
        m_identity = FcsFileIdentity(name);
    }
    return m_identity;
}

void TFCSitem::WriteProperties(TWriter &writer)
{
    writer.WriteIntegerProperty(QStringLiteral("InternalID"), InternalID);
    writer.WriteBooleanProperty(QStringLiteral("allowclose"), allowclose);
    writer.WriteBooleanProperty(QStringLiteral("allowtouse"), allowtouse);
    writer.WriteIntegerProperty(QStringLiteral("NumInUndo"), NumInUndo);
}

bool TFCSitem::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("InternalID"))
        InternalID = reader.ReadInt32();
    else if (name == QLatin1String("allowclose"))
        allowclose = reader.ReadBoolean();
    else if (name == QLatin1String("allowtouse"))
        allowtouse = reader.ReadBoolean();
    else if (name == QLatin1String("NumInUndo"))
        NumInUndo = reader.ReadInt32();
    else
        return false;
    return true;
}

void TFCSitem::DefineProperties(TFiler &filer)
{
    filer.DefineProperty(
        QStringLiteral("CurRefCount"), [this](TReader &reader) { RefCount = reader.ReadInt32(); },
        [this](TWriter &writer) { writer.WriteInteger(RefCount); }, true);
}

TFCSitem &TFCSItemCollection::Add()
{
    // Each item has its own heap allocation, so references returned earlier survive growth of the
    // vector.
    m_items.push_back(std::make_unique<TFCSitem>());
    return *m_items.back();
}

void TFCSItemCollection::Delete(int index)
{
    // Later items move down one index, so a loop that deletes must run from the end.
    m_items.erase(m_items.begin() + index);
}

QList<IStreamPersistent *> TFCSItemCollection::Persistents() const
{
    QList<IStreamPersistent *> out;
    for (const auto &item : m_items)
        out.append(item.get());
    return out;
}
