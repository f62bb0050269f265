/*
 * Writes objects to a component stream and reads them back through the virtual methods of
 * IStreamPersistent. When writing, DefineProperties gets a filer that emits each extra at once.
 * When reading, it runs before the first property with a filer that merely collects callbacks; a
 * dispatcher then matches the names in the stream against them, follows dotted names into owned
 * objects and falls back to ReadProperty. Loaded comes after an object's properties and, for a
 * component, after its children. Values go straight into the target, so an exception midway leaves
 * an existing object partly filled.
 */
#include "platform/streaming/persistent.h"

#include <QBuffer>
#include <QHash>

#include <vector>

namespace {

// ---- Writing ---------------------------------------------------------------------------

class TWritingFiler final : public TFiler
{
public:
    explicit TWritingFiler(TWriter &writer) : m_writer(writer) {}

    bool IsWriting() const override { return true; }

    // An empty write callback still yields the name and an empty frame, which reads back as a
    // present extra without values. With hasData false not even the name is written.
    void DefineProperty(const QString &name, TReadProc, TWriteProc write, bool hasData) override
    {
        if (!hasData)
            return;
        m_writer.WritePropName(name);
        m_writer.WriteListBegin();
        if (write) {
            // Names written inside the frame are resolved by whatever reads the frame's content,
            // so the prefix of an enclosing owned object must not reach them. The extra's own name
            // was written before this reset and keeps its prefix.
            TWriter::TPathReset noPath(m_writer);
            write(m_writer);
        }
        m_writer.WriteListEnd();
    }

    void DefineBinaryProperty(const QString &name, TBinaryReadProc, TBinaryWriteProc write, bool hasData) override
    {
        if (!hasData)
            return;
        // The bytes are gathered in memory first because their count precedes them in the stream.
        QByteArray blob;
        if (write) {
            QBuffer buffer(&blob);
            buffer.open(QIODevice::WriteOnly);
            write(buffer);
        }
        m_writer.WriteBinaryProperty(name, blob);
    }

private:
    TWriter &m_writer;
};

// Keeps an owner's property name on the writer's path for one scope. The destructor pops it even
// when writing a property throws, and copying is disabled because a copy would pop a second time.
class TPathScope
{
public:
    TPathScope(TWriter &writer, const QString &name) : m_writer(writer) { m_writer.PushPath(name); }
    ~TPathScope() { m_writer.PopPath(); }
    TPathScope(const TPathScope &) = delete;
    TPathScope &operator=(const TPathScope &) = delete;

private:
    TWriter &m_writer;
};

// ---- Reading ---------------------------------------------------------------------------

struct TExtra
{
    TFiler::TReadProc read;
    TFiler::TBinaryReadProc binaryRead;
    // Decides how ReadExtra consumes the value, which must happen even if the matching callback is
    // empty.
    bool binary = false;
};

class TReadingFiler final : public TFiler
{
public:
    bool IsWriting() const override { return false; }

    // hasData describes what the object holds now, not what the stream contains, so it is ignored
    // here. Defining a name again replaces the earlier entry: a derived class that calls its base
    // first overrides the base's callback.
    void DefineProperty(const QString &name, TReadProc read, TWriteProc, bool) override
    {
        m_extras.insert(name, TExtra{std::move(read), {}, false});
    }

    void DefineBinaryProperty(const QString &name, TBinaryReadProc read, TBinaryWriteProc, bool) override
    {
        m_extras.insert(name, TExtra{{}, std::move(read), true});
    }

    const TExtra *Find(const QString &name) const
    {
        const auto it = m_extras.constFind(name);
        return it == m_extras.constEnd() ? nullptr : &it.value();
    }

private:
    QHash<QString, TExtra> m_extras;
};

// One object whose properties are being read: the root, or an owned object reached
// through a dotted name.
struct TObjectState
{
    // Not owned. The pointer is used again in NotifyLoaded, so an object must not replace an owned
    // part while its own properties are still being read.
    IStreamPersistent *object;
    TReadingFiler filer;
    TLoadInfo info;
};

// Reads a property list ("name value ... 0x00") into an object and its owned objects.
class TPropertyDispatcher
{
public:
    // The root's state has to be the first entry: Dispatch starts from front(), and the reverse
    // walk in NotifyLoaded ends there.
    TPropertyDispatcher(TReader &reader, IStreamPersistent &root) : m_reader(reader) { StateOf(&root); }

    void ReadAll()
    {
        while (!m_reader.EndOfList())
            Dispatch(m_reader.ReadPropName());
        m_reader.ReadListEnd();
    }

    // Owned objects first, the root last: an owner may rely on its parts being complete.
    void NotifyLoaded()
    {
        for (auto it = m_states.rbegin(); it != m_states.rend(); ++it)
            (*it)->object->Loaded((*it)->info);
    }

private:
    // One state per object, found by address. DefineProperties therefore runs once per object, and
    // its TLoadInfo collects all its names even when they are interleaved with those of other
    // objects.
    TObjectState &StateOf(IStreamPersistent *object)
    {
        for (const auto &state : m_states)
            if (state->object == object)
                return *state;
        // Allocated separately so that the reference returned here, and the pointer Dispatch
        // keeps, survive growth of the vector.
        m_states.push_back(std::make_unique<TObjectState>());
        TObjectState &state = *m_states.back();
        state.object = object;
        object->DefineProperties(state.filer);
        return state;
    }

    // Resolves a name one owner at a time. For "A.B.C" the root is asked for an extra "A.B.C",
    // then for the owned object "A"; that object is asked for an extra "B.C", then for "B", which
    // finally gets "C". If "A" has no "B", the value is skipped and "B.C" is noted in A's info.
    void Dispatch(const QString &fullName)
    {
        TObjectState *state = m_states.front().get();
        QString name = fullName;
        for (;;) {
            // The whole remaining name is tried before it is split, so an extra whose own name
            // contains a dot wins over an owned object.
            if (const TExtra *extra = state->filer.Find(name)) {
                ReadExtra(*extra);
                state->info.extrasPresent.append(name);
                return;
            }
            const qsizetype dot = name.indexOf(QLatin1Char('.'));
            if (dot <= 0)
                break;
            IStreamPersistent *owned = state->object->OwnedPersistent(name.left(dot));
            if (!owned) {
                Skip(*state, name);
                return;
            }
            state = &StateOf(owned);
            name = name.mid(dot + 1);
            if (name.isEmpty()) {
                Skip(*state, fullName); // "Owner." names nothing
                return;
            }
        }
        // The next read expects a property name, so the value must be gone by then. Comparing
        // positions detects a value left entirely unread, not one read in part.
        const qint64 before = m_reader.Position();
        if (!state->object->ReadProperty(name, m_reader))
            Skip(*state, name);
        else if (m_reader.Position() == before)
            m_reader.SkipValue(); // the class took the name but left its value
    }

    void Skip(TObjectState &state, const QString &name)
    {
        m_reader.SkipValue();
        state.info.skipped.append(name);
    }

    void ReadExtra(const TExtra &extra)
    {
        TReader::TNesting nesting(m_reader);
        if (extra.binary) {
            QBuffer blob;
            // The whole blob leaves the reader before the callback runs, so a callback that reads
            // only part of it, or a missing one, cannot shift the position in the stream.
            blob.setData(m_reader.ReadBinary());
            blob.open(QIODevice::ReadOnly);
            if (extra.binaryRead)
                extra.binaryRead(blob);
            return;
        }
        m_reader.ReadListBegin();
        if (extra.read)
            extra.read(m_reader);
        while (!m_reader.EndOfList())
            m_reader.SkipValue(); // written by a newer version, or not wanted by this reader
        m_reader.ReadListEnd();
    }

    TReader &m_reader;
    std::vector<std::unique_ptr<TObjectState>> m_states;
};

// Continues after the class name, which the caller has already consumed. ReadAll takes the first
// end marker, the loop over the children stops at the second.
void ReadComponentBody(TReader &reader, IStreamPersistent &object, const TClassRegistry *childClasses)
{
    object.SetObjectName(reader.ReadShortString());
    TPropertyDispatcher properties(reader, object);
    properties.ReadAll();
    while (!reader.EndOfList()) {
        // Relies on Fail throwing, since childClasses is dereferenced right after it.
        if (!childClasses)
            reader.Fail(QStringLiteral("unexpected child component in an object of class \"%1\"").arg(object.ClassName()));
        // The child is complete, its Loaded included, before the parent receives it, so a child's
        // Loaded cannot count on having a parent.
        object.InsertChild(ReadComponent(reader, *childClasses));
    }
    reader.ReadListEnd();
    properties.NotifyLoaded();
}

} // namespace

void IStreamPersistent::InsertChild(std::unique_ptr<IStreamPersistent> child)
{
    throw EReadError(QStringLiteral("An object of class \"%1\" cannot hold the child component of class \"%2\"")
                         .arg(ClassName(), child ? child->ClassName() : QString()));
}

// ---- Writing ---------------------------------------------------------------------------

void WriteObjectProperties(TWriter &writer, IStreamPersistent &object)
{
    object.WriteProperties(writer);
    TWritingFiler filer(writer);
    object.DefineProperties(filer);
}

void WriteOwnedProperties(TWriter &writer, const QString &propertyName, IStreamPersistent &owned)
{
    TPathScope scope(writer, propertyName);
    WriteObjectProperties(writer, owned);
}

void WriteCollection(TWriter &writer, const QString &propertyName, const QList<IStreamPersistent *> &items)
{
    // Written before the path reset: the collection's name needs the owner's prefix, while the
    // names in its items start afresh, as each item is read as a root of its own.
    writer.WritePropName(propertyName);
    TWriter::TPathReset noPath(writer);
    writer.WriteCollectionBegin();
    for (IStreamPersistent *item : items) {
        writer.WriteListBegin();
        WriteObjectProperties(writer, *item);
        writer.WriteEndMarker();
    }
    writer.WriteListEnd();
}

// The first end marker closes the properties, the second the children, so a component without
// children ends with two markers in a row.
void WriteComponent(TWriter &writer, IStreamPersistent &object)
{
    TWriter::TPathReset noPath(writer);
    writer.WriteName(object.ClassName());
    writer.WriteShortString(object.ObjectName());
    WriteObjectProperties(writer, object);
    writer.WriteEndMarker();
    for (IStreamPersistent *child : object.ChildComponents())
        WriteComponent(writer, *child);
    writer.WriteEndMarker();
}

void WriteComponentStream(QIODevice &device, IStreamPersistent &object)
{
    TWriter writer(device);
    writer.WriteSignature();
    WriteComponent(writer, object);
}

QByteArray ComponentStreamBytes(IStreamPersistent &object)
{
    QByteArray bytes;
    TWriter writer(bytes);
    writer.WriteSignature();
    WriteComponent(writer, object);
    return bytes;
}

// ---- Reading ---------------------------------------------------------------------------

void ReadObjectProperties(TReader &reader, IStreamPersistent &object)
{
    TPropertyDispatcher properties(reader, object);
    properties.ReadAll();
    properties.NotifyLoaded();
}

void ReadCollection(TReader &reader, const std::function<IStreamPersistent &()> &addItem)
{
    TReader::TNesting nesting(reader);
    reader.ReadCollectionBegin();
    while (!reader.EndOfList()) {
        TReader::TNesting item(reader);
        reader.ReadListBegin();
        // The reference from addItem is used until the item's Loaded returns and not beyond, so
        // appending the next item may move the earlier ones.
        ReadObjectProperties(reader, addItem());
    }
    reader.ReadListEnd();
}

void ReadComponentInto(TReader &reader, IStreamPersistent &object, const TClassRegistry *childClasses)
{
    TReader::TNesting nesting(reader);
    const QString className = reader.ReadName();
    if (!object.AcceptsClassName(className))
        reader.Fail(QStringLiteral("expected an object of class \"%1\" but found class \"%2\"")
                        .arg(object.ClassName(), className));
    ReadComponentBody(reader, object, childClasses);
}

std::unique_ptr<IStreamPersistent> ReadComponent(TReader &reader, const TClassRegistry &classes)
{
    TReader::TNesting nesting(reader);
    // Held by the unique_ptr from the start, so an exception while reading the body frees the
    // object and the children it has taken over.
    std::unique_ptr<IStreamPersistent> object = classes.Create(reader.ReadName());
    ReadComponentBody(reader, *object, &classes);
    return object;
}

void ReadComponentStreamInto(QIODevice &device, IStreamPersistent &object, const TClassRegistry *childClasses)
{
    TReader reader(device);
    reader.ReadSignature();
    ReadComponentInto(reader, object, childClasses);
}

std::unique_ptr<IStreamPersistent> ReadComponentStream(QIODevice &device, const TClassRegistry &classes)
{
    TReader reader(device);
    reader.ReadSignature();
    return ReadComponent(reader, classes);
}

std::unique_ptr<IStreamPersistent> ReadComponentStream(const QByteArray &bytes, const TClassRegistry &classes)
{
    TReader reader(bytes);
    reader.ReadSignature();
    return ReadComponent(reader, classes);
}
