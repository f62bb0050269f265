#pragma once

// The one-byte statistic codes of the 1D and 2D statistics with their titles and the names
// that tables, text-box tokens and batch tracking may use for them. Names compare without
// regard to case; every title maps back to its own code.

#include "foundation/shared_types.h"

#include <QString>

// The title of a 1D statistic; codes without a title (0, 23, 24, above 25) leave name as it was.
void stats1DNameFromKind(uint8_t kind, QString &name);
// The code whose accepted names contain name; s1d_none for a name no statistic has.
TStats1DType stats1DKindFromName(const QString &name);

void stats2DNameFromKind(uint8_t kind, QString &name);
TStats2DType stats2DKindFromName(const QString &name);
