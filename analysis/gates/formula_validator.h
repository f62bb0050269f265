#pragma once

#include <QString>

namespace gate_formula
{

// The text checks of a formula the user typed, in order: bracket count, at least one gate
// number, the order of characters, the last character; then, for texts those let through,
// brackets closing in order and nested at most kMaxBracketDepth deep, and gate numbers of at
// most 9999. Returns the message of the first failure, or an empty text when the
// formula passes. An empty text passes; aliases and missing gates are the gate manager's part.
QString FormulaTextError(const QString &text);

} // namespace gate_formula
