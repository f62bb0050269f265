/*
 * Lets option records be written and read as component streams by wrapping each in a
 * TRecordAdapter. The adapter holds no property list of its own: it answers each request of the
 * stream by walking the record's VisitProperties with a visitor made for that request. One visitor
 * writes published values, one reads a single named value, one finds an owned object and one
 * defines the extras. Records inside records and collection items get adapters of their own, so
 * the same steps repeat down the tree. Adapters refer to their records without owning them, so the
 * record must outlive its adapter.
 */
#include "foundation/options/option_stream.h"

#include "foundation/options/property_visitor.h"
#include "platform/streaming/persistent.h"
#include "platform/streaming/raw_io.h"

#include <map>

namespace {

[[noreturn]] void BadValue(const QString &owner, const char *name)
{
    throw EOptionRead(QStringLiteral("Error reading %1.%2: Invalid property value").arg(owner, QLatin1String(name)));
}

class TRecordAdapter;

// Owned objects reached through dotted names must keep one address while a stream is read.
class TOwnedCache
{
public:
    IStreamPersistent &Record(const QString &name, TOptionRecord &record);
    IStreamPersistent &Font(const QString &name, TFont &font);

private:
    // Holds the font records that adapters in m_objects refer to. It is declared first so that it
    // is destroyed last, after those adapters.
    std::map<QString, std::unique_ptr<TOptionRecord>> m_fonts;
    std::map<QString, std::unique_ptr<IStreamPersistent>> m_objects;
};

class TRecordAdapter final : public IStreamPersistent
{
public:
    explicit TRecordAdapter(TOptionRecord &record, QString objectName = {})
        : m_record(record), m_objectName(std::move(objectName))
    {}
    QString ClassName() const override { return m_record.ClassName(); }
    QString ObjectName() const override { return m_objectName; }
    void SetObjectName(const QString &name) override { m_objectName = name; }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    IStreamPersistent *OwnedPersistent(const QString &name) override;
    void DefineProperties(TFiler &f) override;
    void Loaded(const TLoadInfo &info) override
    {
        // A property this version does not know means the data came from a newer one;
        // reading on would silently drop the user's setting.
        if (!info.skipped.isEmpty())
            throw EOptionRead(QStringLiteral("Error reading %1.%2: Property does not exist")
                                  .arg(ClassName(), info.skipped.front()));
    }

private:
    // Borrowed, not owned; values read from a stream go straight into this record.
    TOptionRecord &m_record;
    QString m_objectName;
    TOwnedCache m_owned;
};

// Creates the adapter on the first request for a name and returns that same one afterwards. A
// later call ignores its record argument, so a name must stand for the same object throughout the
// adapter's life.
IStreamPersistent &TOwnedCache::Record(const QString &name, TOptionRecord &record)
{
    auto &slot = m_objects[name];
    if (!slot)
        slot = std::make_unique<TRecordAdapter>(record);
    return *slot;
}

// A TFont is not a TOptionRecord, so it needs a TFontRecord around it, kept here because the
// adapter made by Record only refers to it.
IStreamPersistent &TOwnedCache::Font(const QString &name, TFont &font)
{
    auto &record = m_fonts[name];
    if (!record)
        record = std::make_unique<TFontRecord>(font);
    return Record(name, *record);
}

// Lists the names of the set bits, lowest bit first: bits 5 (binary 101) gives names[0] and
// names[2]. Bits beyond the end of names are left out.
QStringList SetMembers(quint32 bits, std::span<const char *const> names)
{
    QStringList members;
    for (size_t i = 0; i < names.size(); ++i)
        if (bits & (1u << i))
            members << QString::fromLatin1(names[i]);
    return members;
}

// Visits without doing anything; the visitors below override what they look at.
class TNullVisitor : public TPropertyVisitor
{
public:
    void Boolean(const char *, bool &) override {}
    void Integer(const char *, qint32 &) override {}
    void Single(const char *, float &) override {}
    void DateTime(const char *, double &) override {}
    void String(const char *, QString &) override {}
    void Strings(const char *, QStringList &) override {}
    void Enumeration(const char *, int &, std::span<const char *const>) override {}
    void Set(const char *, quint32 &, std::span<const char *const>) override {}
    // A font reaches Record through the base class, so a font is a record here too.
    void Record(const char *, TOptionRecord &) override {}
    void Collection(const char *, TRecordCollection &) override {}
    void Persistent(const char *, IStreamPersistent &) override {}
    void ExtraString(const char *, QString &) override {}
    void ExtraInteger(const char *, qint32 &) override {}
    void ExtraBinary(const char *, const std::function<QByteArray()> &,
                     const std::function<void(const QByteArray &)> &) override
    {}
};

// Published properties only; extras are written through DefineProperties.
class TWriteVisitor final : public TNullVisitor
{
public:
    explicit TWriteVisitor(TWriter &w) : m_w(w) {}
    void Boolean(const char *n, bool &v) override { m_w.WriteBooleanProperty(n, v); }
    void Integer(const char *n, qint32 &v) override { m_w.WriteIntegerProperty(n, v); }
    void Single(const char *n, float &v) override { m_w.WriteSingleProperty(n, v); }
    void DateTime(const char *n, double &v) override { m_w.WriteFloatProperty(n, v); }
    void String(const char *n, QString &v) override { m_w.WriteStringProperty(n, v); }
    void Strings(const char *n, QStringList &v) override { m_w.WriteStringsProperty(n, v); }
    void Enumeration(const char *n, int &o, std::span<const char *const> names) override
    {
        // The ordinal indexes the table directly, so it must be below names.size().
        m_w.WriteIdentProperty(n, QString::fromLatin1(names[static_cast<size_t>(o)]));
    }
    void Set(const char *n, quint32 &bits, std::span<const char *const> names) override
    {
        m_w.WriteSetProperty(n, SetMembers(bits, names));
    }
    void Record(const char *n, TOptionRecord &record) override
    {
        // A local adapter is enough here, as it is needed only while the properties are written;
        // reading needs the cache instead.
        TRecordAdapter adapter(record);
        WriteOwnedProperties(m_w, n, adapter);
    }
    void Collection(const char *n, TRecordCollection &items) override
    {
        // Owns the adapters while list holds bare pointers to them, so it must live until
        // WriteCollection returns. Growth of the vector moves only the unique_ptrs, not the
        // adapters.
        std::vector<std::unique_ptr<TRecordAdapter>> adapters;
        QList<IStreamPersistent *> list;
        for (int i = 0; i < items.Count(); ++i) {
            adapters.push_back(std::make_unique<TRecordAdapter>(items.ItemAt(i)));
            list << adapters.back().get();
        }
        WriteCollection(m_w, n, list);
    }
    void Persistent(const char *n, IStreamPersistent &object) override { WriteOwnedProperties(m_w, n, object); }

private:
    TWriter &m_w;
};

// Reads the one published property of the given name, if the record has it.
class TReadVisitor final : public TNullVisitor
{
public:
    TReadVisitor(const QString &owner, const QString &name, TReader &r) : m_owner(owner), m_name(name), m_r(r) {}
    bool Found() const { return m_found; }

    void Boolean(const char *n, bool &v) override
    {
        if (Match(n))
            v = m_r.ReadBoolean();
    }
    void Integer(const char *n, qint32 &v) override
    {
        if (Match(n))
            v = m_r.ReadInt32();
    }
    void Single(const char *n, float &v) override
    {
        if (Match(n))
            v = m_r.ReadSingle();
    }
    void DateTime(const char *n, double &v) override
    {
        if (Match(n))
            v = m_r.ReadFloat();
    }
    void String(const char *n, QString &v) override
    {
        if (Match(n))
            v = m_r.ReadString();
    }
    void Strings(const char *n, QStringList &v) override
    {
        if (Match(n))
            v = m_r.ReadStrings();
    }
    void Enumeration(const char *n, int &o, std::span<const char *const> names) override
    {
        if (!Match(n))
            return;
        const QString ident = m_r.ReadIdent();
        // The position of the name is the ordinal: "as_read" in {"as_unread", "as_read"} gives 1.
        // An unknown name raises EOptionRead and leaves the value as it was.
        for (size_t i = 0; i < names.size(); ++i)
            if (ident == QLatin1String(names[i])) {
                o = static_cast<int>(i);
                return;
            }
        BadValue(m_owner, n);
    }
    void Set(const char *n, quint32 &bits, std::span<const char *const> names) override
    {
        if (!Match(n))
            return;
        // Gathered apart from bits, so an unknown member raises before the record's value is
        // touched. Members names[0] and names[2] give 1 | 4 = 5, and an empty set gives 0.
        quint32 read = 0;
        for (const QString &member : m_r.ReadSet()) {
            size_t i = 0;
            while (i < names.size() && member != QLatin1String(names[i]))
                ++i;
            if (i == names.size())
                BadValue(m_owner, n);
            read |= 1u << i;
        }
        bits = read;
    }
    void Collection(const char *n, TRecordCollection &items) override
    {
        if (!Match(n))
            return;
        // Stored items replace those present; without this they would be appended to them.
        items.Clear();
        std::vector<std::unique_ptr<TRecordAdapter>> adapters;
        ReadCollection(m_r, [&]() -> IStreamPersistent & {
            // Each call adds one item to the record and hands out an adapter for it. The adapters
            // are kept until the whole collection is read, since the caller gets only a reference.
            adapters.push_back(std::make_unique<TRecordAdapter>(items.AddItem()));
            return *adapters.back();
        });
    }

private:
    bool Match(const char *n)
    {
        // After the first match the rest are refused, so one call reads at most one value from the
        // stream. Names are compared with regard to case.
        if (m_found || m_name != QLatin1String(n))
            return false;
        m_found = true;
        return true;
    }

    QString m_owner;
    QString m_name;
    TReader &m_r;
    bool m_found = false;
};

// Finds the owned object written under a property name.
class TOwnedFinder final : public TNullVisitor
{
public:
    TOwnedFinder(const QString &name, TOwnedCache &cache) : m_name(name), m_cache(cache) {}
    IStreamPersistent *Result() const { return m_result; }

    void Record(const char *n, TOptionRecord &record) override
    {
        if (Match(n))
            m_result = &m_cache.Record(m_name, record);
    }
    // Overridden because the base class would wrap the font in a local TFontRecord that is gone
    // when the visit ends, while the result found here is used afterwards.
    void Font(const char *n, TFont &font) override
    {
        if (Match(n))
            m_result = &m_cache.Font(m_name, font);
    }
    void Persistent(const char *n, IStreamPersistent &object) override
    {
        // The object already has the stream's interface, so it is returned as it is, without an
        // adapter or a cache entry.
        if (Match(n))
            m_result = &object;
    }

private:
    bool Match(const char *n) const { return !m_result && m_name == QLatin1String(n); }

    QString m_name;
    TOwnedCache &m_cache;
    IStreamPersistent *m_result = nullptr;
};

// The named extras of a record, for both directions.
class TExtrasVisitor final : public TNullVisitor
{
public:
    explicit TExtrasVisitor(TFiler &f) : m_f(f) {}

    void ExtraString(const char *n, QString &v) override
    {
        // The callbacks refer to the record's own field, not to a copy, so the field must still
        // exist whenever the filer runs them.
        m_f.DefineProperty(
            n, [&v](TReader &r) { v = r.ReadString(); }, [&v](TWriter &w) { w.WriteString(v); }, true);
    }
    void ExtraInteger(const char *n, qint32 &v) override
    {
        m_f.DefineProperty(
            n, [&v](TReader &r) { v = r.ReadInt32(); }, [&v](TWriter &w) { w.WriteInteger(v); }, true);
    }
    void ExtraBinary(const char *n, const std::function<QByteArray()> &write,
                     const std::function<void(const QByteArray &)> &read) override
    {
        // The two functions are captured by copy, because the references passed in may end with
        // the visit.
        m_f.DefineBinaryProperty(
            n, [read](QIODevice &d) { read(d.readAll()); }, [write](QIODevice &d) { WriteRawBytes(d, write()); },
            true);
    }

private:
    TFiler &m_f;
};

void TRecordAdapter::WriteProperties(TWriter &w)
{
    TWriteVisitor v(w);
    m_record.VisitProperties(v);
}

// Returns false when no published property has the name. The class name is passed along for error
// texts such as "Error reading tArticleHeader.Status: Invalid property value".
bool TRecordAdapter::ReadProperty(const QString &name, TReader &r)
{
    TReadVisitor v(ClassName(), name, r);
    m_record.VisitProperties(v);
    return v.Found();
}

// Gives null when the record has no owned object of that name. Results for records and fonts live
// in m_owned, so they last as long as this adapter.
IStreamPersistent *TRecordAdapter::OwnedPersistent(const QString &name)
{
    TOwnedFinder v(name, m_owned);
    m_record.VisitProperties(v);
    return v.Result();
}

void TRecordAdapter::DefineProperties(TFiler &f)
{
    TExtrasVisitor v(f);
    m_record.VisitProperties(v);
}

} // namespace

// The caller owns the returned adapter but must keep the record alive for as long as it is used.
std::unique_ptr<IStreamPersistent> RecordPersistent(TOptionRecord &record, const QString &objectName)
{
    return std::make_unique<TRecordAdapter>(record, objectName);
}

QByteArray WriteRecordStream(TOptionRecord &record, const QString &objectName)
{
    TRecordAdapter root(record, objectName);
    return ComponentStreamBytes(root);
}

void ReadRecordStream(const QByteArray &stream, TOptionRecord &record)
{
    TRecordAdapter root(record);
    TReader reader(stream);
    // The signature stands ahead of the component, so it has to be taken off the reader before the
    // component is read.
    reader.ReadSignature();
    ReadComponentInto(reader, root);
}
