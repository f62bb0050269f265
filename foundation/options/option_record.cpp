/*
 * Builds the collections' index error; index 5 gives "List index out of bounds (5)".
 */
#include "foundation/options/option_record.h"

void RaiseListIndexError(int index)
{
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}
