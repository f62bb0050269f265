/*
 * Maps class names to factory functions and builds objects from them on request.
 */
#include "platform/streaming/class_registry.h"

#include "platform/streaming/persistent.h"

#include <algorithm>

void TClassRegistry::Register(const QString &className, TFactory factory)
{
    m_factories.insert(className, std::move(factory));
}

QStringList TClassRegistry::ClassNames() const
{
    QStringList names = m_factories.keys();
    // QHash returns its keys in no fixed order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<IStreamPersistent> TClassRegistry::Create(const QString &className) const
{
    const auto it = m_factories.constFind(className);
    // An entry holding an empty function is refused too, since calling it would throw
    // std::bad_function_call.
    if (it == m_factories.constEnd() || !it.value())
        throw EClassNotFound(
            QStringLiteral("Cannot read an object of class \"%1\": this class is not allowed here").arg(className));
    std::unique_ptr<IStreamPersistent> object = it.value()();
    if (!object)
        throw EReadError(QStringLiteral("Cannot create an object of class \"%1\"").arg(className));
    return object;
}
