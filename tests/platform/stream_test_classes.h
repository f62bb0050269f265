/*
 * Gives the streaming tests a set of classes whose fields are written through a TWriter and read
 * back through a TReader. Plain values go through WriteProperties and ReadProperty, while extras
 * are declared in DefineProperties as a pair of reader and writer callbacks that must agree on the
 * order and kind of values. TSample combines all of this with an owned TOptions, collections and
 * nested components, and Fill and SameAs supply and compare its contents. The registry functions
 * map class names to the types a reader may create. TFolder covers trees of components, and
 * TNewerItem and TGreedyItem produce mismatches between writer and reader.
 */
#pragma once

// Small persistent classes shaped like the program's own: published properties of every
// kind, an owned object written under its property name, a collection, extras with several
// values, with no value, with nested components and with a binary block holding a whole
// component stream.

#include "platform/streaming/persistent.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>

#include <cstring>
#include <limits>
#include <vector>

namespace streamtest {

// A collection item and a plain component.
class TItem : public IStreamPersistent
{
public:
    // The defaults matter: a property absent from the stream leaves its member as it was.
    qint64 width = 0;
    QString label;
    qint64 curRefCount = 0;
    TLoadInfo loadInfo;

    QString ClassName() const override { return QStringLiteral("TItem"); }
    void WriteProperties(TWriter &w) override
    {
        w.WriteIntegerProperty(QStringLiteral("Width"), width);
        w.WriteStringProperty(QStringLiteral("Label"), label);
    }
    // The name decides which kind of value is read. For an unknown name it returns false without
    // touching the reader, so the value is still there for the caller to deal with.
    bool ReadProperty(const QString &name, TReader &r) override
    {
        if (name == QLatin1String("Width"))
            width = r.ReadInteger();
        else if (name == QLatin1String("Label"))
            label = r.ReadString();
        else
            return false;
        return true;
    }
    void DefineProperties(TFiler &f) override
    {
        // One integer is written and one is read. TNewerItem and TGreedyItem use the same name but
        // break this balance on purpose, one by writing two integers and the other by reading two.
        f.DefineProperty(
            QStringLiteral("CurRefCount"), [this](TReader &r) { curRefCount = r.ReadInteger(); },
            [this](TWriter &w) { w.WriteInteger(curRefCount); }, true);
    }
    // Keeps what the loader reports so that a test can inspect it afterwards.
    void Loaded(const TLoadInfo &info) override { loadInfo = info; }

    // Compares the streamed values only. loadInfo describes one particular load and would differ
    // between an original and its copy.
    bool operator==(const TItem &o) const
    {
        return width == o.width && label == o.label && curRefCount == o.curRefCount;
    }
};

// The same class as a later version would write it: properties TItem does not know
// between those it knows, and a longer "CurRefCount".
class TNewerItem : public IStreamPersistent
{
public:
    // Uses TItem's name, so a registry that knows "TItem" creates the older class for this stream.
    QString ClassName() const override { return QStringLiteral("TItem"); }
    void WriteProperties(TWriter &w) override
    {
        w.WriteIntegerProperty(QStringLiteral("Width"), 7);
        w.WriteIntegerProperty(QStringLiteral("NewNumber"), 1);
        w.WriteStringsProperty(QStringLiteral("NewList"), {QStringLiteral("x"), QStringLiteral("y")});
        // The path has to be popped before Label is written, or Label would be written under
        // "Owned" as well and TItem would not recognise it.
        w.PushPath(QStringLiteral("Owned"));
        w.WriteFloatProperty(QStringLiteral("Field"), 2.5);
        w.PopPath();
        w.WriteStringProperty(QStringLiteral("Label"), QStringLiteral("after unknown"));
        // The collection is given pointers to these locals, which live until the function returns.
        TItem a, b;
        WriteCollection(w, QStringLiteral("NewItems"), {&a, &b});
    }
    void DefineProperties(TFiler &f) override
    {
        // There is no read callback, as this class is only meant for writing. TItem's callback
        // reads the 5 and leaves the 99 behind, which the loader has to pass over before the next
        // extra.
        f.DefineProperty(
            QStringLiteral("CurRefCount"), nullptr,
            [](TWriter &w) {
                w.WriteInteger(5);
                w.WriteInteger(99);
            },
            true);
        // An unknown extra with three values of different kinds, the last one a list, so skipping
        // it takes more than dropping a single value.
        f.DefineProperty(
            QStringLiteral("NewExtra"), nullptr,
            [](TWriter &w) {
                w.WriteInteger(1);
                w.WriteString(QStringLiteral("x"));
                w.WriteStrings({QStringLiteral("nested")});
            },
            true);
        f.DefineBinaryProperty(
            QStringLiteral("NewBlob"), nullptr, [](QIODevice &d) { WriteRawInt32(d, 42); }, true);
    }
};

// Reads more of "CurRefCount" than was written.
class TGreedyItem : public TItem
{
public:
    // Replaces TItem's definition instead of adding to it. When the stream comes from a TItem, the
    // first ReadInteger takes the only value there and the second one runs past the end of the
    // extra. There is no write callback, so the class is for reading only.
    void DefineProperties(TFiler &f) override
    {
        f.DefineProperty(
            QStringLiteral("CurRefCount"),
            [this](TReader &r) {
                curRefCount = r.ReadInteger();
                r.ReadInteger();
            },
            nullptr, true);
    }
};

class TLink : public IStreamPersistent
{
public:
    // A field and not a constant, so a test can write a link under a class name that LinkClasses
    // does not register.
    QString className = QStringLiteral("TLink");
    QString linkDesc;

    QString ClassName() const override { return className; }
    void WriteProperties(TWriter &w) override
    {
        // An empty description is left out of the stream. A newly created link then keeps its
        // empty linkDesc on reading, so the value still comes back the same.
        if (!linkDesc.isEmpty())
            w.WriteStringProperty(QStringLiteral("LinkDesc"), linkDesc);
    }
    bool ReadProperty(const QString &name, TReader &r) override
    {
        if (name != QLatin1String("LinkDesc"))
            return false;
        linkDesc = r.ReadString();
        return true;
    }
};

inline const TClassRegistry &LinkClasses()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. It knows TLink alone, which limits what the "Link" extra may contain.
    static const TClassRegistry classes = [] {
        TClassRegistry c;
        c.Register<TLink>(QStringLiteral("TLink"));
        return c;
    }();
    return classes;
}

inline const TClassRegistry &ItemClasses()
{
    // Same pattern as LinkClasses, for TItem alone; the "MyItems" extra is read with it.
    static const TClassRegistry classes = [] {
        TClassRegistry c;
        c.Register<TItem>(QStringLiteral("TItem"));
        return c;
    }();
    return classes;
}

// Owned by TSample, streamed as "ContainerOptions.<name>".
class TOptions : public IStreamPersistent
{
public:
    float percWidth = 100.0f;
    bool lockAspectRatio = false;
    QByteArray gradient = QByteArray(12, 0); // a raw record inside a typed extra
    TLoadInfo loadInfo;
    // Points to the owner's loadedCalled flag, or is null when the object has no owner. The object
    // does not own it and reads it only in Loaded.
    const bool *ownerLoaded = nullptr;
    bool loadedBeforeOwner = false;

    QString ClassName() const override { return QStringLiteral("TOptions"); }
    void WriteProperties(TWriter &w) override
    {
        w.WriteBooleanProperty(QStringLiteral("LockAspectRatio"), lockAspectRatio);
        w.WriteSingleProperty(QStringLiteral("PercWidth"), percWidth);
    }
    bool ReadProperty(const QString &name, TReader &r) override
    {
        if (name == QLatin1String("LockAspectRatio"))
            lockAspectRatio = r.ReadBoolean();
        else if (name == QLatin1String("PercWidth"))
            percWidth = r.ReadSingle();
        else
            return false;
        return true;
    }
    void DefineProperties(TFiler &f) override
    {
        f.DefineProperty(
            QStringLiteral("ColorGrad"),
            [this](TReader &r) {
                // The writer puts an integer ahead of the record. It has to be read to reach the
                // record, but its value is not used.
                r.ReadInteger();
                const QByteArray record = r.ReadBinary();
                // Fill and the default both supply 12 bytes, so every other length is reported as
                // a failure before the record is taken over.
                if (record.size() != 12)
                    r.Fail(QStringLiteral("gradient record of %1 bytes").arg(record.size()));
                gradient = record;
            },
            [this](TWriter &w) {
                w.WriteInteger(2);
                w.WriteBinary(gradient);
            },
            true);
    }
    void Loaded(const TLoadInfo &info) override
    {
        loadInfo = info;
        // True only if an owner is set and its flag is still false at this moment, which shows
        // that the owned object was told first. Without an owner it stays false.
        loadedBeforeOwner = ownerLoaded && !*ownerLoaded;
    }
};

class TSample : public IStreamPersistent
{
public:
    QString objectName;
    qint64 number = 0, big = 0, small = 0;
    QString name, empty;
    double ratio = 0, tiny = 0, negative = 0;
    float scale = 0;
    QString kind = QStringLiteral("dt_Dot");
    QStringList flags, lines;
    bool visible = false;
    QByteArray picture;
    TOptions options;
    std::vector<TItem> items;
    std::vector<std::pair<qint32, qint32>> points;
    bool hasLink = true;
    TLink link;
    TItem bits;
    std::vector<TItem> nested;

    // Counts how often the read callback of "strpts" runs, since that extra carries no value that
    // could show it was found.
    int strptsCalls = 0;
    bool loadedCalled = false;
    TLoadInfo loadInfo;

    // Lets options see whether this object's Loaded has already run.
    TSample() { options.ownerLoaded = &loadedCalled; }
    // A member-wise copy would leave options.ownerLoaded pointing at the flag of the object copied
    // from.
    TSample(const TSample &) = delete;

    // Most integers lie just outside a smaller type: 2147483648 is one more than a signed 32-bit
    // integer holds, -129 is one below the 8-bit minimum, and the item widths -32769 and 32768 are
    // one beyond each end of the 16-bit range. A writer that picks too narrow a form would change
    // them.
    void Fill()
    {
        objectName = QStringLiteral("Sample1");
        number = 2147483648LL;
        big = std::numeric_limits<qint64>::max();
        small = -129;
        name = QString::fromUtf8("Région µ-2 — CD45⁺");
        ratio = 1e300;
        // The smallest positive double; a detour through float or a short decimal text would turn
        // it into another value.
        tiny = std::numeric_limits<double>::denorm_min();
        negative = -0.5;
        scale = 0.25f;
        kind = QStringLiteral("dt_Contour");
        flags = {QStringLiteral("si_Labels"), QStringLiteral("si_ChanCalib")};
        // The empty string in the middle shows whether a list keeps its empty entries and their
        // positions.
        lines = {QStringLiteral("1 AND 2"), QString(), QStringLiteral("NOT 3")};
        visible = true;
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end: three bytes, then a space and three letters make 7.
        picture = QByteArray("\x00\x01\xFF pic", 7);
        options.percWidth = 37.5f;
        options.lockAspectRatio = true;
        options.gradient = QByteArray("\xFF\x00\x00\x00\xFF\xFF\x00\x00\x01\x00\x00\x00", 12);
        items.resize(2);
        items[0].width = -32769;
        items[0].label = QStringLiteral("first");
        items[0].curRefCount = 3;
        items[1].width = 32768;
        // Holds negative values, one beyond 16 bits and a pair of zeros, so order and sign both
        // show up in a comparison.
        points = {{10, 20}, {-300, 70000}, {0, 0}};
        link.linkDesc = QStringLiteral("marker link");
        bits.width = 65536;
        bits.label = QStringLiteral("raster");
        nested.resize(2);
        nested[0].label = QStringLiteral("gate 1");
        nested[1].label = QStringLiteral("gate 2");
        nested[1].curRefCount = -1;
    }

    // Compares the streamed contents exactly, with no tolerance for floating-point values. The
    // sign bit of negative is compared too because -0.0 == 0.0 is true. objectName, hasLink and
    // the records of loading are left out, so a test interested in them must check them itself.
    bool SameAs(const TSample &o) const
    {
        return number == o.number && big == o.big && small == o.small && name == o.name && empty == o.empty
            && ratio == o.ratio && tiny == o.tiny && negative == o.negative && std::signbit(negative) == std::signbit(o.negative)
            && scale == o.scale && kind == o.kind && flags == o.flags && lines == o.lines && visible == o.visible
            && picture == o.picture && options.percWidth == o.options.percWidth
            && options.lockAspectRatio == o.options.lockAspectRatio && options.gradient == o.options.gradient
            && items == o.items && points == o.points && link.linkDesc == o.link.linkDesc && bits == o.bits
            && nested == o.nested;
    }

    QString ClassName() const override { return QStringLiteral("TSample"); }
    QString ObjectName() const override { return objectName; }
    void SetObjectName(const QString &n) override { objectName = n; }

    void WriteProperties(TWriter &w) override
    {
        w.WriteIntegerProperty(QStringLiteral("Number"), number);
        w.WriteIntegerProperty(QStringLiteral("Big"), big);
        w.WriteIntegerProperty(QStringLiteral("Small"), small);
        w.WriteStringProperty(QStringLiteral("Name"), name);
        w.WriteStringProperty(QStringLiteral("Empty"), empty);
        w.WriteFloatProperty(QStringLiteral("Ratio"), ratio);
        w.WriteFloatProperty(QStringLiteral("Tiny"), tiny);
        w.WriteFloatProperty(QStringLiteral("Negative"), negative);
        w.WriteSingleProperty(QStringLiteral("Scale"), scale);
        w.WriteIdentProperty(QStringLiteral("Kind"), kind);
        w.WriteSetProperty(QStringLiteral("Flags"), flags);
        w.WriteStringsProperty(QStringLiteral("Lines"), lines);
        w.WriteBooleanProperty(QStringLiteral("Visible"), visible);
        w.WriteBinaryProperty(QStringLiteral("Picture"), picture);
        // Name and value are written in two steps here; a name must be followed by its value, in
        // this case nil, which ReadProperty consumes with ReadNil.
        w.WritePropName(QStringLiteral("PopupMenu"));
        w.WriteNil();
        // The counterpart on reading is OwnedPersistent, not a branch in ReadProperty.
        WriteOwnedProperties(w, QStringLiteral("ContainerOptions"), options);
        // Borrowed pointers into items; they hold as long as the vector is not resized, which is
        // the case during this call.
        QList<IStreamPersistent *> list;
        for (TItem &item : items)
            list.append(&item);
        WriteCollection(w, QStringLiteral("Items"), list);
    }

    bool ReadProperty(const QString &n, TReader &r) override
    {
        if (n == QLatin1String("Number")) number = r.ReadInteger();
        else if (n == QLatin1String("Big")) big = r.ReadInteger();
        else if (n == QLatin1String("Small")) small = r.ReadInteger();
        else if (n == QLatin1String("Name")) name = r.ReadString();
        else if (n == QLatin1String("Empty")) empty = r.ReadString();
        else if (n == QLatin1String("Ratio")) ratio = r.ReadFloat();
        else if (n == QLatin1String("Tiny")) tiny = r.ReadFloat();
        else if (n == QLatin1String("Negative")) negative = r.ReadFloat();
        else if (n == QLatin1String("Scale")) scale = r.ReadSingle();
        else if (n == QLatin1String("Kind")) kind = r.ReadIdent();
        else if (n == QLatin1String("Flags")) flags = r.ReadSet();
        else if (n == QLatin1String("Lines")) lines = r.ReadStrings();
        else if (n == QLatin1String("Visible")) visible = r.ReadBoolean();
        else if (n == QLatin1String("Picture")) picture = r.ReadBinary();
        else if (n == QLatin1String("PopupMenu")) r.ReadNil();
        else if (n == QLatin1String("Items")) {
            // Emptied first so that loading into a filled object replaces its items. Each
            // reference given out is good only until the next emplace_back, which may move the
            // vector's storage.
            items.clear();
            ReadCollection(r, [this]() -> IStreamPersistent & { return items.emplace_back(); });
        } else
            return false;
        return true;
    }

    // Finds the object for the part of a property name before the dot. Null means that this class
    // owns nothing of that name.
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override
    {
        return propertyName == QLatin1String("ContainerOptions") ? &options : nullptr;
    }

    // Serves both directions: the filer gets a read and a write callback for each extra. The final
    // argument is true for all but "Link", where hasLink decides.
    void DefineProperties(TFiler &f) override
    {
        f.DefineProperty(QStringLiteral("PtsArray"), [this](TReader &r) { ReadPoints(r); },
                         [this](TWriter &w) { WritePoints(w); }, true);
        // Written as the name alone; a reader of today consumes nothing.
        f.DefineProperty(QStringLiteral("strpts"), [this](TReader &) { ++strptsCalls; }, [](TWriter &) {}, true);
        f.DefineProperty(
            QStringLiteral("Link"),
            [this](TReader &r) {
                r.ReadInteger();
                // The component is read into a temporary object, and only its description is
                // copied to link.
                std::unique_ptr<TLink> read = ReadComponentAs<TLink>(r, LinkClasses());
                link.linkDesc = read->linkDesc;
            },
            [this](TWriter &w) {
                w.WriteInteger(2);
                WriteComponent(w, link);
            },
            hasLink);
        // Inside the binary block the raw 32-bit number comes first and a complete component
        // stream follows. Both callbacks must keep that order. Reading fills the existing bits
        // object instead of creating a new one.
        f.DefineBinaryProperty(
            QStringLiteral("GateBitProp"),
            [this](QIODevice &d) {
                ReadRawInt32(d);
                ReadComponentStreamInto(d, bits);
            },
            [this](QIODevice &d) {
                WriteRawInt32(d, 2);
                WriteComponentStream(d, bits);
            },
            true);
        f.DefineProperty(
            QStringLiteral("MyItems"),
            [this](TReader &r) {
                const qint32 n = r.ReadInt32();
                // The count comes from the stream, so it is checked before the loop, counting at
                // least three bytes for each component.
                r.CheckCount(n, 3);
                nested.clear();
                for (qint32 i = 0; i < n; ++i) {
                    // The object created by the reader is copied into the vector and then freed at
                    // the end of each round.
                    std::unique_ptr<TItem> item = ReadComponentAs<TItem>(r, ItemClasses());
                    nested.push_back(*item);
                }
            },
            [this](TWriter &w) {
                w.WriteInteger(qint64(nested.size()));
                for (TItem &item : nested)
                    WriteComponent(w, item);
            },
            true);
    }

    void Loaded(const TLoadInfo &info) override
    {
        loadInfo = info;
        loadedCalled = true;
    }

private:
    // Layout: the count, then x and y of each point. Two points (10, 20) and (-300, 70000) give 2,
    // 10, 20, -300, 70000.
    void WritePoints(TWriter &w)
    {
        w.WriteInteger(qint64(points.size()));
        for (const auto &[x, y] : points) {
            w.WriteInteger(x);
            w.WriteInteger(y);
        }
    }
    void ReadPoints(TReader &r)
    {
        const qint32 n = r.ReadInt32();
        r.CheckCount(n, 4); // two integers of at least two bytes each
        points.clear();
        // Must come after the check: the cast to size_t would turn a negative count into a huge
        // one.
        points.reserve(size_t(n));
        for (qint32 i = 0; i < n; ++i) {
            const qint32 x = r.ReadInt32();
            const qint32 y = r.ReadInt32();
            points.emplace_back(x, y);
        }
    }
};

// Returned by value, so each caller has its own registry and can add classes without affecting
// other tests.
inline TClassRegistry SampleClasses()
{
    TClassRegistry c;
    c.Register<TSample>(QStringLiteral("TSample"));
    c.Register<TItem>(QStringLiteral("TItem"));
    c.Register<TLink>(QStringLiteral("TLink"));
    return c;
}

// A component with children.
class TFolder : public IStreamPersistent
{
public:
    QString objectName;
    // Held by pointer so that a folder's address stays the same when the vector grows; AddFolder's
    // results and ChildComponents rely on that.
    std::vector<std::unique_ptr<TFolder>> children;

    QString ClassName() const override { return QStringLiteral("TFolder"); }
    QString ObjectName() const override { return objectName; }
    void SetObjectName(const QString &n) override { objectName = n; }
    // The pointers in the list are borrowed; children remains the owner.
    QList<IStreamPersistent *> ChildComponents() override
    {
        QList<IStreamPersistent *> list;
        for (auto &child : children)
            list.append(child.get());
        return list;
    }
    void InsertChild(std::unique_ptr<IStreamPersistent> child) override
    {
        // The type is tested while the unique_ptr still owns the object. Another class, or a null
        // pointer, is passed on to the base class with its ownership.
        if (!dynamic_cast<TFolder *>(child.get())) {
            IStreamPersistent::InsertChild(std::move(child));
            return;
        }
        children.emplace_back(static_cast<TFolder *>(child.release()));
    }
    // The new folder belongs to this one; the returned pointer allows nested calls and is valid
    // while the child stays in children.
    TFolder *AddFolder(const QString &n)
    {
        children.push_back(std::make_unique<TFolder>());
        children.back()->objectName = n;
        return children.back().get();
    }
    // Puts a tree into one line for comparison: a root "a" with children "b" and "c", where "c"
    // holds "d", gives "a(b,c(d))". A folder without children is its name alone.
    QString Describe() const
    {
        QStringList parts;
        for (const auto &child : children)
            parts.append(child->Describe());
        return parts.isEmpty() ? objectName : objectName + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
};

} // namespace streamtest
