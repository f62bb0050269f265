#pragma once

// Persistent objects on the component stream.
//
// An object is written as its class name, its object name, its published properties in
// their fixed order, then its named extra properties (each written by the class itself),
// an end marker, its child components and a second end marker. Reading dispatches every
// property name found: a named extra property goes to the reader callback its class
// defined, any other name to ReadProperty; a name the class does not know is skipped with
// its value, so that newer files still open.
//
// Encoding of the properties (ours; the names and their order are what other programs'
// files and our older files rely on):
//   published property   name + one value (component_stream.h)
//   named extra          name + vaList + whatever the class wrote + vaNull. The frame lets a
//                        reader skip an extra it does not know, and lets an extra consist of
//                        several values or of none at all (a name written with no value).
//                        A reader callback that reads less than was written leaves the rest
//                        to be skipped; one that reads more hits the end of the frame and
//                        raises EReadError.
//                        Raw bytes of a class's own record go into such a frame as one
//                        WriteBinary value (there is no raw write: a frame must stay
//                        skippable value by value).
//   binary extra         name + vaBinary (Int32 count + bytes)
//   owned object         its published and extra properties inline, each name prefixed by
//                        the owner's property name and a dot ("ContainerOptions.PercWidth")
//   collection           name + vaCollection; per item vaList + the item's properties + 0x00;
//                        closing vaNull
//
// Example of a class:
//
//   class Tmarker : public IStreamPersistent {
//   public:
//       QString ClassName() const override { return "Tmarker"; }
//       void WriteProperties(TWriter &w) override {
//           w.WriteStringProperty("MarkerName", MarkerName);
//           w.WriteIntegerProperty("Number", Number);
//       }
//       bool ReadProperty(const QString &name, TReader &r) override {
//           if (name == "MarkerName") MarkerName = r.ReadString();
//           else if (name == "Number") Number = r.ReadInt32();
//           else return false;
//           return true;
//       }
//       void DefineProperties(TFiler &f) override {
//           f.DefineProperty("markerPoints",
//               [this](TReader &r) { resolution = r.ReadInt32(); low = r.ReadFloat(); },
//               [this](TWriter &w) { w.WriteInteger(resolution); w.WriteFloat(low); },
//               true);
//       }
//   };

#include "platform/streaming/class_registry.h"
#include "platform/streaming/component_stream.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IStreamPersistent;

// What the reader found for one object, handed to IStreamPersistent::Loaded.
struct TLoadInfo
{
    QStringList extrasPresent; // named extra properties found, in stream order
    QStringList skipped;       // property names the class did not know (skipped with their values)

    bool HasExtra(const QString &name) const { return extrasPresent.contains(name); }
};

// Handed to DefineProperties: while writing it writes each defined extra property that
// has data, in the order of the calls; while reading it records the reader callbacks.
class TFiler
{
public:
    using TReadProc = std::function<void(TReader &)>;
    using TWriteProc = std::function<void(TWriter &)>;
    // Binary extras: the reader callback gets a device holding exactly the blob's bytes,
    // positioned at its start; the writer callback writes the blob into the device it gets.
    using TBinaryReadProc = std::function<void(QIODevice &)>;
    using TBinaryWriteProc = std::function<void(QIODevice &)>;

    virtual ~TFiler() = default;

    virtual bool IsWriting() const = 0;
    bool IsReading() const { return !IsWriting(); }

    // An extra property of typed values. Written only when hasData is true. A writer that
    // writes nothing gives a property with no value; its reader is then called with
    // nothing to consume (and must read nothing).
    virtual void DefineProperty(const QString &name, TReadProc read, TWriteProc write, bool hasData) = 0;
    // An extra property holding one block of bytes of the class's own format.
    virtual void DefineBinaryProperty(const QString &name, TBinaryReadProc read, TBinaryWriteProc write,
                                      bool hasData) = 0;
};

// The contract of everything that is written to a component stream. The methods are not
// const: DefineProperties hands out callbacks that change the object while reading, and
// writing uses the same definitions. Writing changes nothing.
class IStreamPersistent
{
public:
    virtual ~IStreamPersistent() = default;

    // The class name written into the stream and looked up in the registry on reading.
    virtual QString ClassName() const = 0;
    // Whether a stream object of this class name may be read into this object
    // (ReadComponentInto). Defaults to the own class name only.
    virtual bool AcceptsClassName(const QString &className) const { return className == ClassName(); }

    virtual QString ObjectName() const { return {}; }
    virtual void SetObjectName(const QString &) {}

    // The published properties, in their fixed order (TWriter::Write...Property,
    // WriteOwnedProperties, WriteCollection).
    virtual void WriteProperties(TWriter &) {}
    // One published property found in the stream: read its single value and return true,
    // or return false for a name the class does not know (the value is then skipped).
    virtual bool ReadProperty(const QString & /*name*/, TReader &) { return false; }
    // The owned object whose properties are written under "<propertyName>."; nullptr when
    // there is none (its properties are then skipped).
    virtual IStreamPersistent *OwnedPersistent(const QString & /*propertyName*/) { return nullptr; }

    // The named extra properties (after the published ones). Derived classes call their
    // base's DefineProperties first, as its extras come first in the stream.
    virtual void DefineProperties(TFiler &) {}

    // Child components, written after the properties. Most classes have none.
    virtual QList<IStreamPersistent *> ChildComponents() { return {}; }
    // Takes a child read from the stream (created through the registry given to the
    // read). The default refuses with EReadError: the class has no children.
    virtual void InsertChild(std::unique_ptr<IStreamPersistent> child);

    // Called after the object's properties (and, for a component, its children) were read.
    virtual void Loaded(const TLoadInfo &) {}
};

// ---- Writing ---------------------------------------------------------------------------

// A component without signature: class name, object name, properties, end marker,
// children, end marker. Used for nested components inside extra properties.
void WriteComponent(TWriter &writer, IStreamPersistent &object);
// "TPF0" and the component.
void WriteComponentStream(QIODevice &device, IStreamPersistent &object);
QByteArray ComponentStreamBytes(IStreamPersistent &object);

// Published properties, then extras, of an object (no end marker). The building block of
// the functions above; for a class that writes another object's properties as its own.
void WriteObjectProperties(TWriter &writer, IStreamPersistent &object);
// An owned object's properties inline, under "<propertyName>.".
void WriteOwnedProperties(TWriter &writer, const QString &propertyName, IStreamPersistent &owned);
// A collection property: the name, then every item's properties.
void WriteCollection(TWriter &writer, const QString &propertyName, const QList<IStreamPersistent *> &items);

// ---- Reading ---------------------------------------------------------------------------

// Reads a component (no signature) into an existing object. The class name must be one
// the object accepts (EReadError otherwise). Children are created through childClasses;
// without it, a stream holding children is refused.
void ReadComponentInto(TReader &reader, IStreamPersistent &object, const TClassRegistry *childClasses = nullptr);
// Reads a component (no signature) whose class the registry creates; EClassNotFound names
// a class outside the registry. Children come from the same registry.
std::unique_ptr<IStreamPersistent> ReadComponent(TReader &reader, const TClassRegistry &classes);

// The same after checking the "TPF0" signature.
void ReadComponentStreamInto(QIODevice &device, IStreamPersistent &object,
                             const TClassRegistry *childClasses = nullptr);
std::unique_ptr<IStreamPersistent> ReadComponentStream(QIODevice &device, const TClassRegistry &classes);
std::unique_ptr<IStreamPersistent> ReadComponentStream(const QByteArray &bytes, const TClassRegistry &classes);

// Reads a component of the registry and checks that it is a T; EReadError naming the
// class found otherwise.
template<class T>
std::unique_ptr<T> ReadComponentAs(TReader &reader, const TClassRegistry &classes)
{
    std::unique_ptr<IStreamPersistent> object = ReadComponent(reader, classes);
    T *typed = dynamic_cast<T *>(object.get());
    if (!typed)
        reader.Fail(QStringLiteral("Unexpected object of class \"%1\" in the stream").arg(object->ClassName()));
    object.release();
    return std::unique_ptr<T>(typed);
}

// Reads the properties of an object up to and including their end marker (the inverse of
// WriteObjectProperties plus WriteEndMarker), then calls its Loaded.
void ReadObjectProperties(TReader &reader, IStreamPersistent &object);

// Inside ReadProperty of a collection property: reads every item. addItem is called once
// per item and returns the object (appended to the collection by the caller) that the
// item's properties are read into.
void ReadCollection(TReader &reader, const std::function<IStreamPersistent &()> &addItem);
