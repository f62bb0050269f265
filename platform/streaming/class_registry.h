#pragma once

// Which classes a stream may create. Each context (layout file, clipboard, undo, option
// file) builds its own registry, so that outside input can only instantiate the classes
// that belong there.

#include "platform/streaming/component_stream.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IStreamPersistent;

// A class name the registry does not list. Message: "Cannot read an object of class
// \"<name>\": this class is not allowed here".
CQ_DECLARE_EXCEPTION(EClassNotFound, EReadError);

class TClassRegistry
{
public:
    using TFactory = std::function<std::unique_ptr<IStreamPersistent>()>;

    // Registers (or replaces) the factory of a class. Names compare exactly.
    void Register(const QString &className, TFactory factory);
    // Registers T by its default constructor.
    template<class T>
    void Register(const QString &className)
    {
        Register(className, [] { return std::unique_ptr<IStreamPersistent>(new T()); });
    }

    bool Contains(const QString &className) const { return m_factories.contains(className); }
    QStringList ClassNames() const; // sorted

    // A new object of the class; EClassNotFound when the class is not registered.
    // A factory that returns nothing raises EReadError as well.
    std::unique_ptr<IStreamPersistent> Create(const QString &className) const;

private:
    QHash<QString, TFactory> m_factories;
};
