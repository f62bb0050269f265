/*
 * Refuses the copy by throwing an Exception that names both classes.
 */
#include "foundation/int_persistent.h"

void tIntPersistent::Assign(const tIntPersistent &source)
{
    throw Exception(QStringLiteral("Cannot assign a %1 to a %2").arg(source.ClassName(), ClassName()));
}
