// The stream of a parameter label set list (also the ".lbl" file).

#include "foundation/param_label_sets.h"

#include "platform/streaming/persistent.h"
#include "platform/streaming/raw_io.h"

#include <QFile>
#include <QSaveFile>

namespace {

// LoadFromStream takes the number of bytes to read from this tag's size, so the tag fixes the
// length of the first header field.
const QByteArray kTag("PRMLBL");
constexpr quint8 kVersion = 1;

// One label as a collection item: paramNumber, useMe, paramName.
class TParamLabelItem final : public IStreamPersistent
{
public:
    // Keeps a reference, not a copy: reading fills the caller's label directly, and the label must
    // outlive the adapter.
    explicit TParamLabelItem(TParamLabel &label) : m_label(label) {}
    QString ClassName() const override { return QStringLiteral("TParamLabel"); }
    void WriteProperties(TWriter &w) override
    {
        w.WriteIntegerProperty(QStringLiteral("paramNumber"), m_label.paramNumber);
        w.WriteBooleanProperty(QStringLiteral("useMe"), m_label.useMe);
        w.WriteStringProperty(QStringLiteral("paramName"), m_label.paramName);
    }
    bool ReadProperty(const QString &name, TReader &r) override
    {
        // The names must match those in WriteProperties. Returning false tells the caller that the
        // property is not one of this item's.
        if (name == QLatin1String("paramNumber"))
            m_label.paramNumber = r.ReadInt32();
        else if (name == QLatin1String("useMe"))
            m_label.useMe = r.ReadBoolean();
        else if (name == QLatin1String("paramName"))
            m_label.paramName = r.ReadString();
        else
            return false;
        return true;
    }

private:
    TParamLabel &m_label;
};

} // namespace

// Streams one set: published paramLabelSet (the items) and nameOfSet.
class TParamLabelSetWrapper final : public IStreamPersistent
{
public:
    TParamLabelSet paramLabelSet;

    QString ClassName() const override { return QStringLiteral("TParamLabelSetWrapper"); }
    void WriteProperties(TWriter &w) override
    {
        // The adapters own the items while the list holds plain pointers to them, so they must
        // live until WriteCollection returns. Each adapter is allocated on its own, which keeps
        // those pointers valid when the vector grows.
        std::vector<std::unique_ptr<TParamLabelItem>> adapters;
        QList<IStreamPersistent *> items;
        for (int i = 0; i < paramLabelSet.Count(); ++i) {
            adapters.push_back(std::make_unique<TParamLabelItem>(*paramLabelSet.GetLabel(i)));
            items.append(adapters.back().get());
        }
        WriteCollection(w, QStringLiteral("paramLabelSet"), items);
        w.WriteStringProperty(QStringLiteral("nameOfSet"), paramLabelSet.nameOfSet);
    }
    bool ReadProperty(const QString &name, TReader &r) override
    {
        if (name == QLatin1String("paramLabelSet")) {
            // The collection replaces the labels present; without this, the items read would be
            // appended to them.
            paramLabelSet.Clear();
            m_readers.clear();
            ReadCollection(r, [this]() -> IStreamPersistent & {
                // The callback supplies the object for the next item: a new label at the end of
                // the set and an adapter for it. m_readers keeps the adapter alive after the
                // callback returns its reference.
                m_readers.push_back(std::make_unique<TParamLabelItem>(*paramLabelSet.AddLabel()));
                return *m_readers.back();
            });
            // The adapters refer to labels of this set and are of no use once the collection is
            // read.
            m_readers.clear();
        } else if (name == QLatin1String("nameOfSet")) {
            paramLabelSet.nameOfSet = r.ReadString();
        } else {
            return false;
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<TParamLabelItem>> m_readers;
};

void TParamLabelSetList::SaveToStream(QIODevice &stream) const
{
    WriteRawBytes(stream, kTag);
    WriteRawUInt8(stream, kVersion);
    WriteRawInt32(stream, m_current);
    // The count fits one byte because AddSet stops at MaxSets, 255.
    WriteRawUInt8(stream, quint8(Count()));
    for (const auto &set : m_sets) {
        TParamLabelSetWrapper wrapper;
        // The wrapper streams a set of its own, so each set is copied into it first.
        wrapper.paramLabelSet.Assign(*set);
        WriteComponentStream(stream, wrapper);
    }
}

void TParamLabelSetList::LoadFromStream(QIODevice &stream)
{
    if (ReadRawBytes(stream, kTag.size()) != kTag)
        throw EParamLableSetListReadTypeException(QStringLiteral("Not a parameter label set stream"));
    if (ReadRawUInt8(stream) != kVersion)
        throw EParamLabelSetListReadVerException(QStringLiteral("Unknown parameter label set stream version"));
    // The rest of the header is read before ClearSets, so the old sets stay until the header has
    // been taken in.
    const qint32 storedCurrent = ReadRawInt32(stream);
    const int count = ReadRawUInt8(stream);
    ClearSets();
    for (int i = 0; i < count; ++i) {
        TParamLabelSetWrapper wrapper;
        ReadComponentStreamInto(stream, wrapper);
        // Stored one by one, so a failure in a later set keeps those already read. The current
        // index is still -1 at that point, as ClearSets left it.
        m_sets.push_back(std::make_unique<TParamLabelSet>(wrapper.paramLabelSet));
    }
    SetCurrent(storedCurrent); // an index outside the sets read leaves -1
}

void TParamLabelSetList::SaveToFile(const QString &path) const
{
    // QSaveFile writes to a temporary file and puts it in place on commit. If SaveToStream throws,
    // the file is never committed and an existing one keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    SaveToStream(file);
    // Also fails when an earlier write failed, so errors during SaveToStream surface here.
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

void TParamLabelSetList::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // Tag, version and read errors pass through to the caller unchanged.
    LoadFromStream(file);
}
