#pragma once

#include "platform/streaming/persistent.h"

// The marker and quadrant wrappers stand in for visual controls that are never placed: their
// streams carry the position and size a control writes (Left, Top, Width, Height, all 0) in
// front of the wrapped object's properties.
namespace control_wrapper
{

void WriteUnplacedBounds(TWriter &w);
// Reads one of the four bounds (its value is of no use) and returns true; false for any other name.
bool ReadUnplacedBound(const QString &name, TReader &r);

} // namespace control_wrapper
