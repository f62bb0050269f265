#pragma once

// The layout's batch settings and batch-tracking list, held byte for byte until the batch
// classes take their place: a layout that is read and saved again keeps them unchanged.

#include "platform/streaming/persistent.h"

#include <QByteArray>
#include <QList>
#include <map>
#include <memory>
#include <utility>

// The published properties of an object, each kept as its name (below the object) and the
// encoded value exactly as read, and written back in the order read. Properties of objects
// it owns are kept under their dotted names.
class TKeptProperties : public IStreamPersistent
{
public:
    explicit TKeptProperties(QString className);
    ~TKeptProperties() override;

    QString ClassName() const override { return m_className; }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

    bool IsEmpty() const { return m_values.isEmpty(); }
    // Names below the object, in the order read.
    QStringList Names() const;
    void Assign(const TKeptProperties &source) { m_values = source.m_values; }
    void Clear() { m_values.clear(); }

private:
    // An owned object of the kept one: it keeps its properties in the root's list.
    class TOwned;
    void Keep(const QString &name, TReader &reader);

    QString m_className;
    QList<std::pair<QString, QByteArray>> m_values;
    std::map<QString, std::unique_ptr<TOwned>> m_owned;
};

// The batch settings (published property batchProcessItem of the layout window).
class TKeptBatchSettings final : public TKeptProperties
{
public:
    TKeptBatchSettings() : TKeptProperties(QStringLiteral("TBatchProcessItem")) {}
};

// The batch-tracking list: the bytes of its stream in the layout file.
class TKeptBatchTracking
{
public:
    const QByteArray &StreamBytes() const { return m_bytes; }
    void SetStreamBytes(const QByteArray &bytes) { m_bytes = bytes; }
    void Assign(const TKeptBatchTracking &source) { m_bytes = source.m_bytes; }
    void Clear() { m_bytes.clear(); }

private:
    QByteArray m_bytes;
};
