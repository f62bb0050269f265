// Fuzz target of the component stream reader.
//
// The input is read as a stream of "TBag" objects: a class that keeps whatever it finds
// (every published value kind, an owned object, collections, extras with several values,
// with no value, with nested components and with a binary block holding a second stream).
// A stream that reads must write again, and what it writes must read back to the same
// bytes. Any exception other than a stream error, and any sanitizer report, is a finding.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_component_stream writes the seed streams of
// fuzz/corpus/component_stream/ into the folder and exits.

#include "fuzz/support/fuzz_entry.h"
#include "platform/streaming/persistent.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Declared ahead because the two types refer to each other: a TValue may own bags as collection
// items, and a TBag holds TValues.
class TBag;

const TClassRegistry &BagClasses();
const TClassRegistry &BlobClasses();

// Any value of the stream, as read.
struct TValue
{
    // Selects which of the fields below carries the value; the others keep their defaults.
    // WriteAnyValue switches on it again, so a value built by hand must set the type and the
    // matching field together.
    TValueType type = TValueType::vaNil;
    qint64 integer = 0;
    double number = 0;
    QString text;
    QStringList names;
    QByteArray bytes;
    std::vector<TValue> list;
    // The owning pointers make a TValue movable but not copyable, which is why the seeds hand over
    // named values with std::move.
    std::vector<std::unique_ptr<TBag>> items;
};

TValue ReadAnyValue(TReader &r);
void WriteAnyValue(TWriter &w, TValue &value);

class TBag : public IStreamPersistent
{
public:
    // With allowBlob false the object calls itself TItem and defines no Blob property; otherwise
    // it is a TBag.
    explicit TBag(bool allowBlob = true) : m_allowBlob(allowBlob) {}

    QString objectName;
    // A list of pairs instead of a map, so that order and repeated names survive rewriting. The
    // seed bag, for one, holds five entries named "Int".
    std::vector<std::pair<QString, TValue>> published;
    std::unique_ptr<TBag> owned;
    // Kept apart from the list, because a Values property with a count of zero was still present
    // and must be written again.
    bool hasValues = false;
    std::vector<TValue> values;
    bool hasNoValue = false;
    std::vector<std::unique_ptr<IStreamPersistent>> nested;
    std::unique_ptr<IStreamPersistent> blob;
    std::vector<std::unique_ptr<IStreamPersistent>> children;

    // Has to agree with the names in BagClasses: the name written here decides which kind of
    // object the next read creates.
    QString ClassName() const override { return m_allowBlob ? QStringLiteral("TBag") : QStringLiteral("TItem"); }
    QString ObjectName() const override { return objectName; }
    void SetObjectName(const QString &name) override { objectName = name; }

    void WriteProperties(TWriter &w) override
    {
        for (auto &[name, value] : published) {
            w.WritePropName(name);
            WriteAnyValue(w, value);
        }
        if (owned)
            WriteOwnedProperties(w, QStringLiteral("Owned"), *owned);
    }

    bool ReadProperty(const QString &name, TReader &r) override
    {
        // Returns before touching the reader, so the value is left to the caller as that of an
        // unknown property. A name such as "SkipWidth" is therefore not stored and is missing from
        // the rewritten stream.
        if (name.startsWith(QLatin1String("Skip")))
            return false;
        published.emplace_back(name, ReadAnyValue(r));
        return true;
    }

    IStreamPersistent *OwnedPersistent(const QString &propertyName) override
    {
        if (propertyName != QLatin1String("Owned"))
            return nullptr;
        // Created at the first request and reused for later ones, so several properties of the
        // owned object land in one bag. If it is never requested it stays null and WriteProperties
        // leaves it out.
        if (!owned)
            owned = std::make_unique<TBag>(m_allowBlob);
        return owned.get();
    }

    void DefineProperties(TFiler &f) override
    {
        f.DefineProperty(QStringLiteral("Values"), [this](TReader &r) { ReadValues(r); },
                         [this](TWriter &w) { WriteValues(w); }, hasValues);
        // Neither side moves any data: the presence of the name alone sets the flag, and the flag
        // alone causes the name to be written.
        f.DefineProperty(QStringLiteral("NoValue"), [this](TReader &) { hasNoValue = true; }, [](TWriter &) {},
                         hasNoValue);
        f.DefineProperty(QStringLiteral("Nested"), [this](TReader &r) { ReadNested(r); },
                         [this](TWriter &w) { WriteNested(w); }, !nested.empty());
        // The write callback dereferences blob, so the last argument must be false while blob is
        // null.
        if (m_allowBlob)
            f.DefineBinaryProperty(
                QStringLiteral("Blob"),
                [this](QIODevice &d) {
                    // The leading number is read and dropped, while writing puts 2 there. An input
                    // with 5 thus differs from its first rewriting, but the first and second
                    // rewritings both hold 2.
                    ReadRawInt32(d);
                    blob = ReadComponentStream(d, BlobClasses());
                },
                [this](QIODevice &d) {
                    WriteRawInt32(d, 2);
                    WriteComponentStream(d, *blob);
                },
                blob != nullptr);
    }

    QList<IStreamPersistent *> ChildComponents() override
    {
        QList<IStreamPersistent *> list;
        for (auto &child : children)
            list.append(child.get());
        return list;
    }
    void InsertChild(std::unique_ptr<IStreamPersistent> child) override { children.push_back(std::move(child)); }

private:
    void ReadValues(TReader &r)
    {
        hasValues = true;
        const qint32 count = r.ReadInt32();
        // The count comes from the input, so it is checked before it controls the loop.
        r.CheckCount(count, 1);
        // If the property occurs twice, the later one replaces the earlier, unlike published
        // properties, which accumulate.
        values.clear();
        for (qint32 i = 0; i < count; ++i)
            values.push_back(ReadAnyValue(r));
    }
    void WriteValues(TWriter &w)
    {
        w.WriteInteger(qint64(values.size()));
        for (TValue &value : values)
            WriteAnyValue(w, value);
    }
    void ReadNested(TReader &r)
    {
        const qint32 count = r.ReadInt32();
        r.CheckCount(count, 4);
        nested.clear();
        // Uses the full registry, so a nested component may be of either kind, even inside a
        // TItem.
        for (qint32 i = 0; i < count; ++i)
            nested.push_back(ReadComponent(r, BagClasses()));
    }
    void WriteNested(TWriter &w)
    {
        w.WriteInteger(qint64(nested.size()));
        for (auto &component : nested)
            WriteComponent(w, *component);
    }

    bool m_allowBlob;
};

TValue ReadAnyValue(TReader &r)
{
    TValue value;
    // Looks at the type without consuming it; the read call chosen below still expects the marker
    // in front of the value.
    value.type = r.NextValue();
    switch (value.type) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: value.integer = r.ReadInteger(); break;
    case TValueType::vaExtended:
    case TValueType::vaDouble: value.number = r.ReadFloat(); break;
    case TValueType::vaSingle: value.number = r.ReadSingle(); break;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String: value.text = r.ReadString(); break;
    // These four share one read. Only vaIdent needs the text later, since the writer produces
    // false, true and nil from the type alone.
    case TValueType::vaIdent:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil: value.text = r.ReadIdent(); break;
    case TValueType::vaSet: value.names = r.ReadSet(); break;
    case TValueType::vaBinary: value.bytes = r.ReadBinary(); break;
    case TValueType::vaList: {
        // Lives until the end of this block, so it covers the recursive reads of the list's
        // elements.
        TReader::TNesting nesting(r);
        r.ReadListBegin();
        while (!r.EndOfList())
            value.list.push_back(ReadAnyValue(r));
        r.ReadListEnd();
        break;
    }
    case TValueType::vaCollection:
        // Each call appends a bag and returns it for filling. The reference stays valid when the
        // vector grows, because the vector moves only the pointers and not the bags.
        ReadCollection(r, [&value]() -> IStreamPersistent & {
            value.items.push_back(std::make_unique<TBag>());
            return *value.items.back();
        });
        break;
    case TValueType::vaNull: r.SkipValue(); break; // raises: an end marker is no value
    }
    return value;
}

void WriteAnyValue(TWriter &w, TValue &value)
{
    switch (value.type) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: w.WriteInteger(value.integer); break;
    case TValueType::vaExtended:
    case TValueType::vaDouble: w.WriteFloat(value.number); break;
    // Narrows the stored double again; the seeds' 0.25 and 37.5 are exact in both widths, so they
    // come back unchanged.
    case TValueType::vaSingle: w.WriteSingle(static_cast<float>(value.number)); break;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String: w.WriteString(value.text); break;
    case TValueType::vaFalse: w.WriteBoolean(false); break;
    case TValueType::vaTrue: w.WriteBoolean(true); break;
    case TValueType::vaNil: w.WriteNil(); break;
    case TValueType::vaIdent: w.WriteIdent(value.text); break;
    case TValueType::vaSet: w.WriteSet(value.names); break;
    case TValueType::vaBinary: w.WriteBinary(value.bytes); break;
    case TValueType::vaList:
        w.WriteListBegin();
        for (TValue &item : value.list)
            WriteAnyValue(w, item);
        w.WriteListEnd();
        break;
    case TValueType::vaCollection: {
        // Items' properties are named without the owner's path, as WriteCollection does.
        TWriter::TPathReset noPath(w);
        w.WriteCollectionBegin();
        for (auto &item : value.items) {
            w.WriteListBegin();
            WriteObjectProperties(w, *item);
            w.WriteEndMarker();
        }
        // Closes the collection itself; the last item has already been closed by its own end
        // marker in the loop.
        w.WriteListEnd();
        break;
    }
    // Writes nothing: reading raises on this type and a new TValue starts as vaNil, so no stored
    // value has it.
    case TValueType::vaNull: break;
    }
}

const TClassRegistry &BagClasses()
{
    // Built on the first call and shared afterwards, so reading nested components does not
    // register the classes again.
    static const TClassRegistry classes = [] {
        TClassRegistry c;
        c.Register(QStringLiteral("TBag"), [] { return std::unique_ptr<IStreamPersistent>(new TBag()); });
        c.Register(QStringLiteral("TItem"), [] { return std::unique_ptr<IStreamPersistent>(new TBag(false)); });
        return c;
    }();
    return classes;
}

const TClassRegistry &BlobClasses()
{
    static const TClassRegistry classes = [] {
        TClassRegistry c;
        // Only TItem is known here, so a blob whose root is named TBag finds no class.
        c.Register(QStringLiteral("TItem"), [] { return std::unique_ptr<IStreamPersistent>(new TBag(false)); });
        return c;
    }();
    return classes;
}

// ---- Seeds -----------------------------------------------------------------------------

TValue Integer(qint64 v)
{
    TValue value;
    // The range picks the tag: 127 becomes vaInt8 and -129 becomes vaInt64. The writer treats all
    // integer tags alike and gets just the number, so the tag need not be the narrowest that fits.
    value.type = v >= -128 && v <= 127 ? TValueType::vaInt8 : TValueType::vaInt64;
    value.integer = v;
    return value;
}

TValue Text(TValueType type, const QString &text)
{
    TValue value;
    value.type = type;
    value.text = text;
    return value;
}

TValue Number(TValueType type, double v)
{
    TValue value;
    value.type = type;
    value.number = v;
    return value;
}

std::unique_ptr<TBag> SeedItem(qint64 width)
{
    auto item = std::make_unique<TBag>(false);
    item->published.emplace_back(QStringLiteral("Width"), Integer(width));
    item->published.emplace_back(QStringLiteral("Label"), Text(TValueType::vaString, QStringLiteral("item")));
    return item;
}

std::unique_ptr<TBag> SeedEverything()
{
    auto bag = std::make_unique<TBag>();
    bag->objectName = QStringLiteral("Everything");
    // Edges of the integer widths: -129 is just below 8 bits, 127 is the largest that fits them,
    // 32768 is one above 16 bits and 1 << 31 one above 32 bits.
    for (qint64 v : {qint64(-129), qint64(127), qint64(32768), qint64(1) << 31, std::numeric_limits<qint64>::max()})
        bag->published.emplace_back(QStringLiteral("Int"), Integer(v));
    bag->published.emplace_back(QStringLiteral("Ext"), Number(TValueType::vaExtended, 1e300));
    bag->published.emplace_back(QStringLiteral("Den"), Number(TValueType::vaExtended, std::numeric_limits<double>::denorm_min()));
    bag->published.emplace_back(QStringLiteral("Sgl"), Number(TValueType::vaSingle, 0.25));
    bag->published.emplace_back(QStringLiteral("Str"), Text(TValueType::vaString, QString::fromUtf8("µm² — CD45")));
    // 300 letters are more than a length held in one byte can count.
    bag->published.emplace_back(QStringLiteral("Long"), Text(TValueType::vaUTF8String, QString(300, QLatin1Char('L'))));
    bag->published.emplace_back(QStringLiteral("Kind"), Text(TValueType::vaIdent, QStringLiteral("dt_Contour")));
    bag->published.emplace_back(QStringLiteral("On"), Text(TValueType::vaTrue, QString()));
    bag->published.emplace_back(QStringLiteral("Menu"), Text(TValueType::vaNil, QString()));
    TValue set;
    set.type = TValueType::vaSet;
    set.names = {QStringLiteral("si_Labels"), QStringLiteral("si_Regions")};
    bag->published.emplace_back(QStringLiteral("Flags"), std::move(set));
    TValue bin;
    bin.type = TValueType::vaBinary;
    // The length is given because the first byte is zero; taken as a C string, the data would end
    // up empty.
    bin.bytes = QByteArray("\x00\x01\x02\xFF", 4);
    bag->published.emplace_back(QStringLiteral("Bin"), std::move(bin));
    TValue list;
    list.type = TValueType::vaList;
    list.list.push_back(Integer(1));
    list.list.push_back(Text(TValueType::vaString, QStringLiteral("two")));
    bag->published.emplace_back(QStringLiteral("List"), std::move(list));
    TValue collection;
    collection.type = TValueType::vaCollection;
    collection.items.push_back(SeedItem(1));
    collection.items.push_back(SeedItem(-40000));
    bag->published.emplace_back(QStringLiteral("Items"), std::move(collection));
    bag->owned = std::make_unique<TBag>();
    bag->owned->published.emplace_back(QStringLiteral("PercWidth"), Number(TValueType::vaSingle, 37.5));
    bag->owned->hasNoValue = true;
    bag->hasValues = true;
    bag->values.push_back(Integer(10));
    bag->values.push_back(Number(TValueType::vaExtended, -0.5));
    bag->hasNoValue = true;
    bag->nested.push_back(SeedItem(5));
    // Must be a TItem, the one class that BlobClasses can create when the seed is read back.
    bag->blob = SeedItem(65536);
    return bag;
}

std::unique_ptr<TBag> SeedTree()
{
    auto root = std::make_unique<TBag>();
    root->objectName = QStringLiteral("root");
    auto child = std::make_unique<TBag>();
    child->objectName = QStringLiteral("child");
    // Filled before the move below, after which child is null. The result has two levels: root
    // holds child and the item of width 4, and child holds the item of width 3.
    child->children.push_back(SeedItem(3));
    root->children.push_back(std::move(child));
    root->children.push_back(SeedItem(4));
    return root;
}

void WriteSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const std::pair<const char *, std::unique_ptr<TBag>> seeds[] = {
        {"everything", SeedEverything()},
        {"item", SeedItem(300)},
        {"tree", SeedTree()},
        {"empty", std::make_unique<TBag>()},
    };
    for (const auto &[name, bag] : seeds) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".tpf"));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        WriteComponentStream(file, *bag);
    }
}

QByteArray Rewritten(IStreamPersistent &object)
{
    return ComponentStreamBytes(object);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps the fuzzer's memory without copying it, so it must not be used after this call
    // returns.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    std::unique_ptr<IStreamPersistent> object;
    try {
        object = ReadComponentStream(input, BagClasses());
    } catch (const EStreamError &) {
        return 0;
    }

    // What was read writes again (unless a name read with broken UTF-8 grew past 255 bytes),
    // and the rewritten stream is a fixed point: read and written once more, it is the same.
    QByteArray first;
    try {
        first = Rewritten(*object);
    } catch (const EWriteError &) {
        return 0;
    }
    // Not guarded: a stream the program wrote itself has to read, so any exception here is a
    // finding.
    std::unique_ptr<IStreamPersistent> again = ReadComponentStream(first, BagClasses());
    if (Rewritten(*again) != first) {
        // Prints both versions as hex when the variable is set, since the abort alone does not
        // tell where they differ.
        if (std::getenv("CQ_FUZZ_DEBUG"))
            fprintf(stderr, "first  %s\nsecond %s\n", first.toHex(' ').constData(), Rewritten(*again).toHex(' ').constData());
        std::abort();
    }
    return 0;
}
