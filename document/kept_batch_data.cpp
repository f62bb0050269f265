/*
 * Keeps property values as raw bytes without interpreting them, so that they can be written back
 * as they were read. The root and its nested TOwned objects all read through Keep, which files
 * each value in the root's one flat list under its full dotted name.
 */
#include "document/kept_batch_data.h"

class TKeptProperties::TOwned final : public IStreamPersistent
{
public:
    TOwned(TKeptProperties &root, QString prefix) : m_root(root), m_prefix(std::move(prefix)) {}
    QString ClassName() const override { return m_root.ClassName(); }
    bool ReadProperty(const QString &name, TReader &reader) override
    {
        m_root.Keep(m_prefix + name, reader);
        return true;
    }
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override
    {
        // Deeper nesting goes through the root too: for C inside B inside A, this asks for A.B,
        // and the value is kept as A.B.C.
        return m_root.OwnedPersistent(m_prefix + propertyName);
    }

private:
    TKeptProperties &m_root;
    QString m_prefix;
};

TKeptProperties::TKeptProperties(QString className) : m_className(std::move(className)) {}
TKeptProperties::~TKeptProperties() = default;

void TKeptProperties::WriteProperties(TWriter &writer)
{
    for (const auto &[name, value] : m_values) {
        writer.WritePropName(name);
        if (writer.Device().write(value) != value.size())
            throw EWriteError(QStringLiteral("Cannot write the property ") + name);
    }
}

bool TKeptProperties::ReadProperty(const QString &name, TReader &reader)
{
    Keep(name, reader);
    return true;
}

IStreamPersistent *TKeptProperties::OwnedPersistent(const QString &propertyName)
{
    // Asking again for the same path returns the same object, which the root owns.
    std::unique_ptr<TOwned> &owned = m_owned[propertyName];
    if (!owned)
        owned = std::make_unique<TOwned>(*this, propertyName + QLatin1Char('.'));
    return owned.get();
}

QStringList TKeptProperties::Names() const
{
    QStringList names;
    for (const auto &value : m_values)
        names.append(value.first);
    return names;
}

// The value is skipped by the reader (which checks it) inside a transaction of the device,
// which then gives the same bytes once more to be kept.
void TKeptProperties::Keep(const QString &name, TReader &reader)
{
    QIODevice &device = reader.Device();
    device.startTransaction();
    const qint64 before = reader.Position();
    try {
        reader.SkipValue();
    } catch (...) {
        device.rollbackTransaction();
        throw;
    }
    const qint64 size = reader.Position() - before;
    // The rollback returns the device to the value's first byte; the read that follows leaves it
    // past the value, ready for the next property.
    device.rollbackTransaction();
    const QByteArray value = device.read(size);
    if (value.size() != size)
        reader.Fail(QStringLiteral("Cannot keep the property ") + name);
    // A repeated name replaces its bytes in place, so it keeps its first position and is written
    // once.
    for (auto &kept : m_values)
        if (kept.first == name) {
            kept.second = value;
            return;
        }
    m_values.append({name, value});
}
